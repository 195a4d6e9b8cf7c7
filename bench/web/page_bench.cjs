// The page in one engine (BREVANTA_ENGINE, as for the tests): how long until it
// can generate, against the page's form alone, without its script, and a bare
// page with one Chinese label, all measured side by side; and one click at 0, 1k,
// 10k and 100k snippets, the frame that shows it included, against a <textarea>
// of the same size and font whose whole value is set on each click. Prints CSV
// lines.
// Usage: node page_bench.cjs (NODE_PATH and BREVANTA_PAGE as for the tests)
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launch, pageCopyWithScript, clickTime } = require('../../tests/web/browser.cjs');
const table = require('../../tests/web/expectations.cjs');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const start = table.find('start');

// The page, whose hook, as soon as the form exists, fills in the names and clicks
// 按钮1, and notes when the snippet shows.
function readyPage() {
    return pageCopyWithScript(`(() => {
        document.addEventListener('DOMContentLoaded', () => {
            const output = document.getElementById('编辑框3');
            new MutationObserver(() => {
                window.shownAt = window.shownAt ?? performance.now();
            }).observe(output, { childList: true });
            document.getElementById('编辑框1').value = ${JSON.stringify(start.button)};
            document.getElementById('编辑框2').value = ${JSON.stringify(start.function)};
            document.getElementById('组合框1').value = ${JSON.stringify(start.items[0])};
            document.getElementById('按钮1').click();
        });
    })();`);
}

// The form alone: the page without its script, whose hook, as soon as the form
// exists, shows the same snippet in the output box and lays it out, as the click
// does. What the page takes beyond this is the generator's start.
function formAlonePage() {
    const hook = `(() => {
        document.addEventListener('DOMContentLoaded', () => {
            const block = document.createElement('div');
            block.textContent = ${JSON.stringify(start.code)};
            document.getElementById('编辑框3').append(block);
            void block.offsetTop;
            window.shownAt = performance.now();
        });
    })();`;
    return pageCopyWithScript(hook, {
        change: (html) => {
            const at = html.lastIndexOf('<script>');
            return html.slice(0, at) + html.slice(html.indexOf('</script>', at) + '</script>'.length);
        },
    });
}

// The floor: a bare page with one Chinese label, laid out.
function barePage() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brevanta-bench-'));
    const file = path.join(folder, 'bare.html');
    const label = table.controls.find((c) => c.kind === 'label').text;
    fs.writeFileSync(
        file,
        `<!DOCTYPE html><html lang="zh-CN"><meta charset="utf-8"><title>Bare</title><label>${label}</label>` +
            '<script>void document.body.offsetHeight; window.shownAt = performance.now();</script>'
    );
    return { url: pathToFileURL(file).href, remove: () => fs.rmSync(folder, { recursive: true }) };
}

async function timeTo(browser, url) {
    const page = await browser.open(url);
    const time = await page.evaluate(async () => {
        while (window.shownAt === undefined) {
            await new Promise((resolve) => setTimeout(resolve, 5));
        }
        return window.shownAt;
    });
    await page.close();
    return time;
}

async function startTimes(browser) {
    const pages = [readyPage(), formAlonePage(), barePage()];
    const times = pages.map(() => []);
    try {
        for (let run = 0; run < 21; ++run) {
            for (const [i, { url }] of pages.entries()) {
                times[i].push(await timeTo(browser, url));
            }
        }
    } finally {
        pages.forEach(({ remove }) => remove());
    }
    const [page, form, floor] = times.map(median);
    return { page, form, floor };
}

async function clickAt(browser, count) {
    const page = await browser.open();
    const snippet = start.code;
    await page.evaluate(
        async (count, snippet, c) => {
            const output = document.getElementById('编辑框3');
            const name = document.getElementById('编辑框1');
            document.getElementById('编辑框2').value = c.function;
            document.getElementById('组合框1').value = c.items[0];
            // The generator's copy of the code, as long as `count` snippets, made in
            // one click with a long name, whose one block is then taken out again.
            if (count > 0) {
                name.value = 'b'.repeat(count * snippet.length - (snippet.length - c.button.length));
                document.getElementById('按钮1').click();
                await new Promise((resolve) => setTimeout(resolve, 0));
                output.replaceChildren();
            }
            name.value = c.button;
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
        snippet,
        start
    );
    const click = await clickTime(page, count >= 100000 ? 11 : 31);

    // The straightforward way: a textarea whose whole value is set on each click.
    const reference = await page.evaluate(
        async (count, snippet, runs) => {
            const output = document.getElementById('编辑框3');
            const area = document.createElement('textarea');
            area.readOnly = true;
            for (const property of ['left', 'top', 'width', 'height', 'font', 'padding', 'border', 'text-align']) {
                area.style.setProperty(property, getComputedStyle(output).getPropertyValue(property));
            }
            area.style.position = 'absolute';
            output.replaceChildren();
            output.after(area);
            let code = snippet.repeat(count);
            area.value = code;
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
            const times = [];
            for (let i = 0; i < runs; ++i) {
                const began = performance.now();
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
                times.push(performance.now() - began);
            }
            times.sort((a, b) => a - b);
            return times[Math.floor(runs / 2)];
        },
        count,
        snippet,
        count >= 100000 ? 3 : count >= 10000 ? 5 : 11
    );
    await page.close();
    return { click, reference, bytes: (count + 1) * snippet.length };
}

(async () => {
    const browser = await launch();
    try {
        console.log(`version,${browser.version}`);
        console.log(`size,${fs.statSync(process.env.BREVANTA_PAGE).size}`);
        const times = await startTimes(browser);
        console.log(`ready,${times.page.toFixed(1)},${times.floor.toFixed(1)},${times.form.toFixed(1)}`);
        console.log('snippets,bytes,click_ms,textarea_ms');
        for (const count of [0, 1000, 10000, 100000]) {
            const { click, reference, bytes } = await clickAt(browser, count);
            console.log(`${count},${bytes},${click.toFixed(2)},${reference.toFixed(1)}`);
        }
    } finally {
        await browser.close();
    }
})();
