// Opens the page as the tests do, types names, generates two snippets and saves
// the form, with a margin of the page around it, as a PNG.
// Usage: node screenshot.cjs OUT.png (with NODE_PATH and BREVANTA_PAGE as for the tests)
'use strict';

const { launch, open, generate } = require('./browser.cjs');

(async () => {
    const browser = await launch();
    try {
        const { page } = await open(browser);
        await page.click('#编辑框1');
        await page.keyboard.type('btnPlay');
        await page.keyboard.press('Enter');
        await page.keyboard.type('onPlay');
        await page.select('#组合框1', '开始');
        await generate(page, 1);
        await page.click('#编辑框1', { clickCount: 3 });
        await page.keyboard.type('btnGo');
        await page.click('#编辑框2', { clickCount: 3 });
        await page.keyboard.type('onGo');
        await page.click('#编辑框4');
        await page.keyboard.type('第二幕');
        await page.select('#组合框1', '跳转');
        await generate(page, 2);
        await page.click('#编辑框4');
        const form = await page.$eval('#MainWindow', (element) => {
            const r = element.getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
        });
        const margin = 16;
        await page.screenshot({
            path: process.argv[2],
            clip: { x: form.x - margin, y: form.y - margin, width: form.width + 2 * margin, height: form.height + 2 * margin },
        });
    } finally {
        await browser.close();
    }
})();
