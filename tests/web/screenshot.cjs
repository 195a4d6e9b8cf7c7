// Opens the page as the tests do, types names, generates two snippets and saves
// the form, with a margin of the page around it, as a PNG.
// Usage: node screenshot.cjs OUT.png (with NODE_PATH, BREVANTA_PAGE and
// BREVANTA_ENGINE as for the tests)
'use strict';

const fs = require('node:fs');
const { execFileSync } = require('node:child_process');
const { launch, generate } = require('./browser.cjs');
const table = require('./expectations.cjs');

(async () => {
    const browser = await launch();
    try {
        const page = await browser.open();
        let blocks = 0;
        for (const c of [table.find('start'), table.find('jump')]) {
            for (const [id, text] of [['编辑框1', c.button], ['编辑框2', c.function], ['编辑框4', c.scene]]) {
                await page.click(`#${id}`, 3);
                await page.press('Backspace');
                await page.type(text);
            }
            await page.evaluate((item) => {
                document.getElementById('组合框1').value = item;
            }, c.items[0]);
            await generate(page, ++blocks);
        }
        await page.click('#编辑框4');
        const form = await page.evaluate(() => {
            const r = document.getElementById('MainWindow').getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
        });
        // The whole viewport, cut down to the form and its margin.
        const margin = 16;
        const out = process.argv[2];
        fs.writeFileSync(out, await page.screenshot());
        const crop = `${form.width + 2 * margin}x${form.height + 2 * margin}+${form.x - margin}+${form.y - margin}`;
        execFileSync('convert', [out, '-crop', crop, '+repage', out]);
    } finally {
        await browser.close();
    }
})();
