// axe-core on the page, for WCAG 2.1 A and AA, empty and holding code.
'use strict';

const { it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { launch, generate } = require('./browser.cjs');
const table = require('./expectations.cjs');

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
    await page.evaluate((source) => {
        // Through the driver, which the page's policy does not govern, so axe
        // needs no exception in it.
        (0, eval)(source);
    }, axeSource);
    const results = await page.evaluate(() =>
        axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }).then((r) =>
            r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)
        )
    );
    return results.filter((v) => v !== 'scrollable-region-focusable: #编辑框3');
}

it('reports no WCAG 2.1 A or AA violation, empty or holding code', async () => {
    const page = await browser.open();
    assert.deepEqual(await violations(page), []);
    const start = table.find('start');
    await page.evaluate((c) => {
        document.getElementById('编辑框1').value = c.button;
        document.getElementById('编辑框2').value = c.function;
        document.getElementById('组合框1').value = c.items[0];
    }, start);
    await generate(page, 1);
    await generate(page, 2);
    assert.deepEqual(await violations(page), []);
});
