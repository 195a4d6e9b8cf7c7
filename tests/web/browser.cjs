// What the page's suites share: the page opened from disk in one of three engine
// families, driven through one interface with real pointer and keyboard input.
//   chromium: Debian's Chromium, through puppeteer-core over CDP;
//   firefox:  Debian's Firefox ESR, through puppeteer-core over WebDriver BiDi;
//   webkit:   WebKitGTK's MiniBrowser, through WebKitWebDriver (W3C WebDriver,
//             plain HTTP), under an X server.
// BREVANTA_ENGINE names the engine. One that is not installed ends the suite
// with exit status 77, which CTest reports as skipped, with the reason.
'use strict';

const { createHash } = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { pathToFileURL } = require('node:url');

const engine = process.env.BREVANTA_ENGINE || 'chromium';
const viewport = { width: 800, height: 720 };
// The screen's scale, its device pixels to a CSS pixel (BREVANTA_SCALE): 1, or
// that of a high-density screen or a desktop scaled to 125-200%. WebKitGTK
// takes GTK's, which is whole on X11.
const scale = Number(process.env.BREVANTA_SCALE || 1);

function skip(reason) {
    console.log(`Skipped: ${reason}`);
    process.exit(77);
}

const programs = {
    chromium: process.env.BREVANTA_CHROMIUM || '/usr/bin/chromium',
    firefox: process.env.BREVANTA_FIREFOX || '/usr/bin/firefox-esr',
    webkit: '/usr/bin/WebKitWebDriver',
};
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The browsers keep their profiles, settings and downloads in a home of their
// own, which goes when the test does: the user's is left as it was.
const browserHome = fs.mkdtempSync(path.join(os.tmpdir(), 'brevanta-browser-'));
process.on('exit', () => fs.rmSync(browserHome, { recursive: true, force: true }));
const browserEnvironment = {
    ...process.env,
    HOME: browserHome,
    XDG_CONFIG_HOME: path.join(browserHome, '.config'),
    XDG_DATA_HOME: path.join(browserHome, '.local', 'share'),
    XDG_CACHE_HOME: path.join(browserHome, '.cache'),
    XDG_STATE_HOME: path.join(browserHome, '.local', 'state'),
    ...(engine === 'webkit' && scale !== 1 ? { GDK_SCALE: String(scale) } : {}),
};
const packages = { chromium: 'chromium', firefox: 'firefox-esr', webkit: 'webkit2gtk-driver' };
if (!programs[engine]) {
    skip(`unknown engine ${engine}`);
}
if (!fs.existsSync(programs[engine]) || (engine === 'webkit' && !fs.existsSync(miniBrowser))) {
    skip(`${engine} is not installed (Debian package ${packages[engine]})`);
}
if (engine === 'webkit' && !process.env.DISPLAY) {
    skip('WebKitGTK needs an X server: run under xvfb-run');
}

let puppeteer;
if (engine !== 'webkit') {
    try {
        puppeteer = require('puppeteer-core');
    } catch {
        skip('puppeteer-core is missing: scripts/test.sh installs it (npm ci, tests/web)');
    }
}

const pagePath = process.env.BREVANTA_PAGE;
if (!pagePath || !fs.existsSync(pagePath)) {
    console.error(`BREVANTA_PAGE names no page: ${pagePath}`);
    process.exit(1);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;

// Runs in the page after it has loaded: keeps what each copy event put on the
// clipboard (after the page's own handler, which is on the document), and every
// error the page reports from then on. Done once the page has drawn its first
// frame, as a user first sees it: the fonts are fitted in that frame, and a
// loaded page in a busy browser may not have drawn it yet.
function watch() {
    window.copied = [];
    window.addEventListener('copy', (event) => {
        window.copied.push(event.defaultPrevented ? event.clipboardData.getData('text/plain') : null);
    });
    window.pageErrors = window.pageErrors || [];
    window.addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
    document.addEventListener('securitypolicyviolation', (event) => {
        window.pageErrors.push(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
    });
    return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

// --- puppeteer-core: Chromium over CDP, Firefox over WebDriver BiDi -------------

class PuppeteerPage {
    constructor(page) {
        this.page = page;
        this.errors = [];
        this.requests = [];
        page.on('request', (request) => this.requests.push(request.url()));
        // Every message of the page's console, of every level.
        this.console = [];
        page.on('console', (message) => {
            this.console.push(`${message.type()}: ${message.text()}`);
            if (message.type() === 'error') {
                this.errors.push(message.text());
            }
        });
        page.on('pageerror', (error) => this.errors.push(String(error)));
    }

    async goto(url) {
        await this.page.goto(url, { waitUntil: 'load' });
        await this.page.evaluate(watch);
    }
    evaluate(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }
    async click(selector, count = 1) {
        await this.page.click(selector, { count });
    }
    async clickAt(x, y) {
        await this.page.mouse.click(x, y);
    }
    async drag(from, to) {
        await this.page.mouse.move(...from);
        await this.page.mouse.down();
        await this.page.mouse.move(...to, { steps: 5 });
        await this.page.mouse.up();
    }
    async type(text) {
        await this.page.keyboard.type(text);
    }
    async press(key) {
        await this.page.keyboard.press(key);
    }
    // Presses a key with Control held, and runs the editing command that a
    // desktop browser binds to it, which headless Chromium leaves unbound.
    async withControl(key, command) {
        await this.page.keyboard.down('Control');
        await this.page.keyboard.press(key, engine === 'chromium' && command ? { commands: [command] } : {});
        await this.page.keyboard.up('Control');
    }
    async screenshot() {
        return Buffer.from(await this.page.screenshot({ type: 'png' }));
    }
    async pageErrors() {
        return [...this.errors, ...(await this.page.evaluate(() => window.pageErrors ?? []))];
    }
    async close() {
        await this.page.close();
    }
}

async function launchPuppeteer() {
    const options = {
        executablePath: programs[engine],
        headless: true,
        defaultViewport: { ...viewport, deviceScaleFactor: scale },
        env: browserEnvironment,
    };
    if (engine === 'chromium') {
        Object.assign(options, {
            browser: 'chrome',
            // The output box's scroll bar is part of what is tested.
            ignoreDefaultArgs: ['--hide-scrollbars'],
            // Root in a container has no user namespaces for the sandbox.
            args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--lang=zh-CN'],
        });
    } else {
        Object.assign(options, { browser: 'firefox', extraPrefsFirefox: { 'intl.accept_languages': 'zh-CN' } });
    }
    const browser = await puppeteer.launch(options);
    return {
        name: engine,
        version: await browser.version(),
        // A new tab with the page. `setup`, if given, runs in it before the page's
        // own scripts.
        async open(url = pageUrl, setup) {
            const page = new PuppeteerPage(await browser.newPage());
            if (setup) {
                await page.page.evaluateOnNewDocument(setup);
            }
            await page.goto(url);
            return page;
        },
        close: () => browser.close(),
    };
}

// --- WebKitWebDriver: W3C WebDriver over plain HTTP ------------------------------

const webDriverKeys = {
    Enter: '\uE007',
    Tab: '\uE004',
    Escape: '\uE00C',
    Backspace: '\uE003',
    Delete: '\uE017',
    Home: '\uE011',
    End: '\uE010',
    ArrowUp: '\uE013',
    ArrowDown: '\uE015',
    Control: '\uE009',
    Shift: '\uE008',
};
const keyOf = (key) => webDriverKeys[key] ?? (key.startsWith('Key') ? key.slice(3).toLowerCase() : key);

class WebDriverPage {
    constructor(session) {
        this.session = session;
        this.errors = [];
        this.requests = [];
    }
    async goto(url) {
        await this.session.call('POST', 'url', { url });
        await this.evaluate(watch);
    }
    // Runs a function in the page with JSON arguments and gives back its JSON
    // result, awaited when it is a promise.
    async evaluate(fn, ...args) {
        const script = `const done = arguments[arguments.length - 1];
            const args = Array.prototype.slice.call(arguments, 0, -1);
            Promise.resolve().then(() => (${fn}).apply(null, args)).then(
                (value) => done({ value: value === undefined ? null : value }),
                (error) => done({ error: String((error && error.stack) || error) }));`;
        const result = await this.session.call('POST', 'execute/async', { script, args });
        if (result.error) {
            throw new Error(result.error);
        }
        return result.value;
    }
    async actions(actions) {
        await this.session.call('POST', 'actions', { actions });
        await this.session.call('DELETE', 'actions');
    }
    async keys(list) {
        await this.actions([{ type: 'key', id: 'keyboard', actions: list }]);
    }
    async pointer(list) {
        await this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: list }]);
    }
    async click(selector, count = 1) {
        const [x, y] = await this.evaluate((selector) => {
            const r = document.querySelector(selector).getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        }, selector);
        await this.clickAt(x, y, count);
    }
    async clickAt(x, y, count = 1) {
        const presses = [];
        for (let i = 0; i < count; ++i) {
            presses.push({ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
        }
        await this.pointer([{ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) }, ...presses]);
    }
    async drag(from, to) {
        const steps = [];
        for (let i = 1; i <= 5; ++i) {
            steps.push({ type: 'pointerMove', origin: 'viewport', x: Math.round(from[0] + ((to[0] - from[0]) * i) / 5), y: Math.round(from[1] + ((to[1] - from[1]) * i) / 5) });
        }
        await this.pointer([{ type: 'pointerMove', origin: 'viewport', x: Math.round(from[0]), y: Math.round(from[1]) }, { type: 'pointerDown', button: 0 }, ...steps, { type: 'pointerUp', button: 0 }]);
    }
    async type(text) {
        await this.keys([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
    }
    async press(key) {
        const value = keyOf(key);
        await this.keys([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
    }
    async withControl(key) {
        const control = webDriverKeys.Control;
        const value = keyOf(key);
        await this.keys([{ type: 'keyDown', value: control }, { type: 'keyDown', value }, { type: 'keyUp', value }, { type: 'keyUp', value: control }]);
    }
    async screenshot() {
        return Buffer.from(await this.session.call('GET', 'screenshot'), 'base64');
    }
    async pageErrors() {
        return [...this.errors, ...(await this.evaluate(() => window.pageErrors ?? []))];
    }
    async close() {}
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
        server.on('error', reject);
    });
}

async function launchWebKit() {
    const port = await freePort();
    const base = `http://127.0.0.1:${port}`;
    const driver = spawn(programs.webkit, [`--port=${port}`], { stdio: 'ignore', env: browserEnvironment });
    const call = async (method, where, body) => {
        const response = await fetch(`${base}/${where}`, {
            method,
            headers: { 'content-type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const reply = await response.json();
        if (!response.ok) {
            throw new Error(`${method} ${where}: ${JSON.stringify(reply.value)}`);
        }
        return reply.value;
    };
    for (let tries = 0; ; ++tries) {
        try {
            await call('GET', 'status');
            break;
        } catch (error) {
            if (tries > 200) {
                driver.kill();
                throw error;
            }
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }
    const created = await call('POST', 'session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } },
    });
    const id = created.sessionId;
    const session = { call: (method, where, body) => call(method, `session/${id}/${where}`, body) };
    // The window, so that its page has the viewport of the other engines.
    const [outerExtra, innerExtra] = await (async () => {
        await session.call('POST', 'window/rect', { width: viewport.width, height: viewport.height });
        const inner = await new WebDriverPage(session).evaluate(() => [innerWidth, innerHeight]);
        return [viewport.width - inner[0], viewport.height - inner[1]];
    })();
    await session.call('POST', 'window/rect', { width: viewport.width + outerExtra, height: viewport.height + innerExtra });
    return {
        name: engine,
        version: `WebKitGTK ${created.capabilities.browserVersion}`,
        // The page, in the session's one tab; each test navigates it anew.
        async open(url = pageUrl) {
            const page = new WebDriverPage(session);
            await page.goto(url);
            return page;
        },
        async close() {
            await call('DELETE', `session/${id}`).catch(() => {});
            driver.kill();
        },
    };
}

// The console of the page at `url` in WebKitGTK, whose WebDriver does not pass it
// on: the page is opened in the browser itself, which writes every message of the
// console out (to its standard error, whatever the setting's name says), and
// closed once a message holds `done`. Gives the messages before that one, each as
// "LEVEL message".
function webKitConsole(url, done) {
    return new Promise((resolve, reject) => {
        const browser = spawn(miniBrowser, ['--enable-write-console-messages-to-stdout=true', url], {
            stdio: ['ignore', 'ignore', 'pipe'],
            env: browserEnvironment,
        });
        const messages = [];
        let rest = '';
        browser.stderr.setEncoding('utf8');
        browser.stderr.on('data', (chunk) => {
            const lines = (rest + chunk).split('\n');
            rest = lines.pop();
            for (const line of lines) {
                const message = / CONSOLE (\S+) (.*)$/.exec(line);
                if (!message) {
                    continue;
                }
                if (message[2].includes(done)) {
                    browser.kill();
                    resolve(messages);
                    return;
                }
                messages.push(`${message[1]} ${message[2]}`);
            }
        });
        browser.on('error', reject);
        browser.on('exit', () => reject(new Error(`the browser ended before the page said "${done}": ${messages}`)));
    });
}

function launch() {
    return engine === 'webkit' ? launchWebKit() : launchPuppeteer();
}

// A copy of the page with its text changed, in a folder of its own.
function pageCopy(change) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brevanta-page-'));
    const file = path.join(folder, 'brevanta.html');
    fs.writeFileSync(file, change(fs.readFileSync(pagePath, 'utf8')));
    return { url: pathToFileURL(file).href, remove: () => fs.rmSync(folder, { recursive: true }) };
}

// A copy of the page, changed, with a script of the caller's put in just before
// `where` (the end of the head unless told), let in by its hash.
function pageCopyWithScript(script, { where = '</head>', change = (html) => html } = {}) {
    const hash = createHash('sha256').update(script, 'utf8').digest('base64');
    return pageCopy((html) =>
        change(html)
            .replace('script-src ', `script-src 'sha256-${hash}' `)
            .replace(where, `<script>${script}</script>\n${where}`)
    );
}

// The data of the copy events so far.
function copied(page) {
    return page.evaluate(() => window.copied);
}

// Clicks 按钮1 and waits for the output box to hold `blocks` snippets.
async function generate(page, blocks) {
    await page.click('#按钮1');
    await waitFor(page, (count) => document.getElementById('编辑框3').childElementCount === count, blocks);
}

// Runs a function in the page until it gives a true value, for at most 10 s.
async function waitFor(page, fn, ...args) {
    const deadline = Date.now() + 10000;
    for (;;) {
        const value = await page.evaluate(fn, ...args);
        if (value) {
            return value;
        }
        if (Date.now() > deadline) {
            throw new Error(`timed out waiting for ${fn}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

function outputText(page) {
    return page.evaluate(() => document.getElementById('编辑框3').textContent);
}

// One click on 按钮1 and the frame that shows it, in milliseconds: the median of
// `runs` clicks, for the benchmarks.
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

module.exports = { engine, scale, launch, webKitConsole, pageUrl, pageCopy, pageCopyWithScript, copied, generate, waitFor, outputText, clickTime, viewport };
