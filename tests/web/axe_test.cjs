// axe-core on the page, for WCAG 2.1 A and AA, empty and holding code.
'use strict';

const { it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { launch, open, generate } = require('./browser.cjs');

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});

// The violations, each as "rule: ids of the elements", less the one the form
// makes on purpose: the output box is scrollable but, as specified, no Tab stop.
async function violations(page) {
    // Evaluated through the DevTools protocol, which the page's policy does not
    // govern, so axe needs no exception in it.
    await page.evaluate(axeSource);
    const results = await page.evaluate(() =>
        axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } })
    );
    return results.violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)
        .filter((v) => v !== 'scrollable-region-focusable: #编辑框3');
}

it('reports no WCAG 2.1 A or AA violation, empty or holding code', async () => {
    const { page, record } = await open(browser);
    assert.deepEqual(await violations(page), []);
    await page.type('#编辑框1', 'btnPlay');
    await page.type('#编辑框2', 'onPlay');
    await page.select('#组合框1', '开始');
    await generate(page, 1);
    await generate(page, 2);
    assert.deepEqual(await violations(page), []);
    assert.deepEqual(record.errors, []);
});
