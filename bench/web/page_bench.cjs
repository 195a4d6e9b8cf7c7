// The page in headless Chromium: how long until it can generate, against a bare
// page with one Chinese label; and one click at 0, 1k, 10k and 100k snippets, the
// frame that shows it included, against a <textarea> of the same size and font
// whose whole value is set on each click. Prints CSV lines.
// Usage: node page_bench.cjs (NODE_PATH and BREVANTA_PAGE as for the tests)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launch, open, clickTime } = require('../../tests/web/browser.cjs');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// From the start of navigation to the first snippet shown, for a click made as
// soon as the form is there: clicks before the generator is ready wait for it.
async function readyTime(browser) {
    const { page } = await open(browser, () => {
        document.addEventListener('DOMContentLoaded', () => {
            const output = document.getElementById('编辑框3');
            new MutationObserver(() => {
                window.shownAt = performance.now();
            }).observe(output, { childList: true });
            document.getElementById('编辑框1').value = 'btnPlay';
            document.getElementById('编辑框2').value = 'onPlay';
            document.getElementById('组合框1').selectedIndex = 1;
            document.getElementById('按钮1').click();
        });
    });
    await page.waitForFunction(() => window.shownAt !== undefined);
    const time = await page.evaluate(() => window.shownAt);
    await page.close();
    return time;
}

// The floor: from the start of navigation to a bare page with one Chinese label
// being laid out.
async function bareTime(browser, url) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('DOMContentLoaded', () => {
            void document.body.offsetHeight;
            window.shownAt = performance.now();
        });
    });
    await page.goto(url, { waitUntil: 'load' });
    const time = await page.evaluate(() => window.shownAt);
    await page.close();
    return time;
}

async function startTimes(browser) {
    const bare = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'brevanta-bench-')), 'bare.html');
    fs.writeFileSync(bare, '<!DOCTYPE html><html lang="zh-CN"><meta charset="utf-8"><title>Bare</title><label>按钮名称：</label>');
    const url = pathToFileURL(bare).href;
    const page = [];
    const floor = [];
    for (let run = 0; run < 11; ++run) {
        page.push(await readyTime(browser));
        floor.push(await bareTime(browser, url));
    }
    fs.rmSync(path.dirname(bare), { recursive: true });
    return { page: median(page), floor: median(floor) };
}

const snippet = 'btnPlay.addEventListener(MouseEvent.CLICK,onPlay );\r\nfunction onPlay(event:MouseEvent):void{\r\nplay();\r\n}\r\n';

async function clickAt(browser, count) {
    const { page } = await open(browser);
    await page.evaluate(
        async (count, snippet) => {
            const output = document.getElementById('编辑框3');
            const name = document.getElementById('编辑框1');
            document.getElementById('编辑框2').value = 'onPlay';
            document.getElementById('组合框1').selectedIndex = 1;
            // The generator's copy of the code, as long as `count` snippets, made in
            // one click with a long name, whose one block is then taken out again.
            if (count > 0) {
                name.value = 'b'.repeat(count * snippet.length - (snippet.length - 'btnPlay'.length));
                document.getElementById('按钮1').click();
                await new Promise((resolve) => setTimeout(resolve, 0));
                output.replaceChildren();
            }
            name.value = 'btnPlay';
            // The display, as `count` clicks would have left it.
            const blocks = document.createDocumentFragment();
            for (let i = 0; i < count; ++i) {
                const block = document.createElement('div');
                block.textContent = snippet;
                blocks.append(block);
            }
            output.append(blocks);
            output.scrollTop = output.scrollHeight;
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        },
        count,
        snippet
    );
    const click = await clickTime(page, count >= 100000 ? 11 : 31);

    // The straightforward way: a textarea whose whole value is set on each click.
    const reference = await page.evaluate(
        async (count, snippet, runs) => {
            const output = document.getElementById('编辑框3');
            const area = document.createElement('textarea');
            area.readOnly = true;
            area.style.cssText = getComputedStyle(output).cssText;
            area.style.position = 'absolute';
            output.replaceChildren();
            output.after(area);
            let code = snippet.repeat(count);
            area.value = code;
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
            const times = [];
            for (let i = 0; i < runs; ++i) {
                const start = performance.now();
                code += snippet;
                area.value = code;
                area.scrollTop = area.scrollHeight;
                await new Promise((resolve) =>
                    requestAnimationFrame(() => {
                        const channel = new MessageChannel();
                        channel.port1.onmessage = resolve;
                        channel.port2.postMessage(0);
                    })
                );
                times.push(performance.now() - start);
            }
            times.sort((a, b) => a - b);
            return times[Math.floor(runs / 2)];
        },
        count,
        snippet,
        count >= 100000 ? 3 : count >= 10000 ? 5 : 11
    );
    await page.close();
    return { click, reference };
}

(async () => {
    const browser = await launch();
    try {
        console.log(`version,${await browser.version()}`);
        console.log(`size,${fs.statSync(process.env.BREVANTA_PAGE).size}`);
        const start = await startTimes(browser);
        console.log(`ready,${start.page.toFixed(1)},${start.floor.toFixed(1)}`);
        console.log('snippets,bytes,click_ms,textarea_ms');
        for (const count of [0, 1000, 10000, 100000]) {
            const { click, reference } = await clickAt(browser, count);
            console.log(`${count},${(count + 1) * snippet.length},${click.toFixed(2)},${reference.toFixed(1)}`);
        }
    } finally {
        await browser.close();
    }
})();
