// What the page's tests share: Debian's Chromium, headless, and the page opened
// from disk, with every request and every error it makes recorded.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

let puppeteer;
try {
    puppeteer = require('puppeteer-core');
} catch {
    console.error('puppeteer-core is missing: scripts/test.sh installs it (npm ci, tests/web)');
    process.exit(77);
}

const pagePath = process.env.BREVANTA_PAGE;
if (!pagePath || !fs.existsSync(pagePath)) {
    console.error(`BREVANTA_PAGE names no page: ${pagePath}`);
    process.exit(1);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;

function launch() {
    return puppeteer.launch({
        executablePath: process.env.BREVANTA_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        // The output box's scroll bar is part of what is tested.
        ignoreDefaultArgs: ['--hide-scrollbars'],
        // Root in a container has no user namespaces for the sandbox.
        args: [
            '--no-sandbox',
            '--disable-gpu',
            '--disable-dev-shm-usage',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            '--lang=zh-CN',
        ],
        defaultViewport: { width: 700, height: 420, deviceScaleFactor: 1 },
    });
}

// Opens the page in a new tab of the browser. The returned record lists every
// request, console error, page error and policy violation from then on.
// `setup`, if given, runs in the page before anything of its own.
async function open(browser, setup) {
    const page = await browser.newPage();
    const record = { requests: [], errors: [] };
    page.on('request', (request) => record.requests.push(request.url()));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            record.errors.push(message.text());
        }
    });
    page.on('pageerror', (error) => record.errors.push(String(error)));
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (event) => {
            console.error(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
        });
        // What the clipboard received: the data of each copy event, after the
        // page's own handler.
        window.copied = [];
        window.addEventListener('copy', (event) => {
            window.copied.push(event.defaultPrevented ? event.clipboardData.getData('text/plain') : null);
        });
    });
    if (setup) {
        await page.evaluateOnNewDocument(setup);
    }
    await page.goto(pageUrl, { waitUntil: 'load' });
    return { page, record };
}

// Presses a key with Control (Command on a Mac) held, running the editing command
// the browser would bind to it.
async function withControl(page, key, command) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key, command ? { commands: [command] } : {});
    await page.keyboard.up('Control');
}

// The data of the copy events so far.
function copied(page) {
    return page.evaluate(() => window.copied);
}

// Clicks 按钮1 and waits for the output box to hold `blocks` snippets.
async function generate(page, blocks) {
    await page.click('#按钮1');
    await page.waitForFunction(
        (count) => document.getElementById('编辑框3').childElementCount === count,
        { timeout: 5000 },
        blocks
    );
}

// One click on 按钮1 and the frame that shows it, in milliseconds: the median of
// `runs` clicks.
function clickTime(page, runs) {
    return page.evaluate(async (runs) => {
        const button = document.getElementById('按钮1');
        const afterFrame = () =>
            new Promise((resolve) =>
                requestAnimationFrame(() => {
                    const channel = new MessageChannel();
                    channel.port1.onmessage = resolve;
                    channel.port2.postMessage(0);
                })
            );
        const times = [];
        for (let i = 0; i < runs; ++i) {
            const start = performance.now();
            button.click();
            await afterFrame();
            times.push(performance.now() - start);
        }
        times.sort((a, b) => a - b);
        return times[Math.floor(runs / 2)];
    }, runs);
}

function outputText(page) {
    return page.$eval('#编辑框3', (output) => output.textContent);
}

module.exports = { launch, open, pageUrl, withControl, copied, generate, clickTime, outputText };
