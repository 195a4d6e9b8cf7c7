// The page in one engine (BREVANTA_ENGINE), opened from disk and driven with real
// input: clicks, typing, Tab, Enter and Esc. Messages (setting a value or a
// selection, picking with a script) only where input is not what is tested.
// Every expected control, text and code comes from the table of expectations.
'use strict';

const { describe, it, before, after, beforeEach, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { engine, scale, launch, webKitConsole, pageUrl, pageCopy, pageCopyWithScript, copied, generate, waitFor, outputText } = require('./browser.cjs');
const { decode, inkBetween } = require('./png.cjs');
const table = require('./expectations.cjs');

let browser;
let page;

before(async () => {
    browser = await launch();
    console.log(`# ${browser.version}`);
});
after(async () => {
    await browser?.close();
});
beforeEach(async () => {
    page = await browser.open();
});
afterEach(async () => {
    // Whatever a test did, the page asked for nothing beyond itself and its
    // inline parts, and reported no error.
    const outside = page.requests.filter((url) => url !== pageUrl && !url.startsWith('data:'));
    assert.deepEqual(outside, [], 'requests beyond the page');
    assert.deepEqual(await page.pageErrors(), [], 'errors in the page');
    await page.close();
});

const box = (page, selector) =>
    page.evaluate((selector) => {
        const form = document.getElementById('MainWindow').getBoundingClientRect();
        const r = document.querySelector(selector).getBoundingClientRect();
        return [r.left - form.left, r.top - form.top, r.width, r.height];
    }, selector);

const tags = { label: 'LABEL', textBox: 'INPUT', dropDownList: 'SELECT', pushButton: 'BUTTON', notes: 'DIV', output: 'DIV' };

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');

// Types into a text box: clicked, emptied, then typed.
async function typeInto(page, id, text) {
    await page.click(`#${id}`, 3);
    await page.press('Backspace');
    if (text) {
        await page.type(text);
    }
    const value = await page.evaluate((id) => document.getElementById(id).value, id);
    assert.equal(value, text, `typing into ${id}`);
}

// Sets the text boxes' values as a paste would, for texts no keyboard types.
// The text boxes and what a case types into them.
function namesOf(c) {
    return [['编辑框1', c.button], ['编辑框2', c.function], ['编辑框4', c.scene]];
}

// Runs in the page, or in a page copy's own script.
function fillNames(names) {
    for (const [id, value] of names) {
        const input = document.getElementById(id);
        input.value = value;
        input.dispatchEvent(new Event('input', { bubbles: true }));
    }
}

function setNames(page, c) {
    return page.evaluate(fillNames, namesOf(c));
}

// Picks an item of the list with a script.
function pick(page, item) {
    return page.evaluate((item) => {
        const list = document.getElementById('组合框1');
        list.value = item;
        list.dispatchEvent(new Event('input', { bubbles: true }));
        list.dispatchEvent(new Event('change', { bubbles: true }));
    }, item);
}

// Enters a case's names, typed or set, then picks each item in turn and clicks
// 按钮1 after each.
async function run(page, c, { typed = true } = {}) {
    if (typed) {
        await typeInto(page, '编辑框1', c.button);
        await typeInto(page, '编辑框2', c.function);
        await typeInto(page, '编辑框4', c.scene);
    } else {
        await setNames(page, c);
    }
    for (const item of c.items) {
        await pick(page, item);
        const blocks = await page.evaluate(() => document.getElementById('编辑框3').childElementCount);
        await page.click('#按钮1');
        if (item !== table.listItems[0]) {
            await waitFor(page, (count) => document.getElementById('编辑框3').childElementCount === count, blocks + 1);
        }
    }
    // A click that generates nothing shows nothing either: one that does, after
    // it, shows that the earlier ones have run.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
}

describe('defaults', () => {
    it('has its title and one form of the client size', async () => {
        assert.equal(await page.evaluate(() => document.title), table.window.caption);
        const size = await page.evaluate(() => [...document.querySelectorAll('#MainWindow')].map((form) => [form.offsetWidth, form.offsetHeight]));
        assert.deepEqual(size, [table.window.clientSize]);
    });

    for (const control of table.controls) {
        it(`${control.name}: ${control.kind} at ${control.rect.join(',')}`, async () => {
            const found = await page.evaluate((id) => {
                const element = document.getElementById(id);
                const text =
                    element.tagName === 'SELECT' ? element.selectedOptions[0].text : element.tagName === 'INPUT' ? element.value : element.classList.contains('notes') ? [...element.children].map((line) => line.textContent) : element.textContent;
                return { tag: element.tagName, text };
            }, control.name);
            const text = control.kind === 'notes' ? control.lines : control.kind === 'dropDownList' ? table.listItems[0] : (control.text ?? '');
            assert.deepEqual(found, { tag: tags[control.kind], text });
            assert.deepEqual(await box(page, `#${control.name}`), control.rect);
        });
    }

    it('binds each label to the field created after it', async () => {
        const bound = await page.evaluate(() => [...document.querySelectorAll('label')].map((label) => [label.id, label.control?.id]));
        const names = table.controls.map((c) => c.name);
        const expected = table.controls.filter((c) => c.kind === 'label').map((c) => [c.name, names[names.indexOf(c.name) + 1]]);
        assert.deepEqual(bound, expected);
    });

    it('has text boxes of any length, the list of items, and plain buttons', async () => {
        const inputs = await page.evaluate(() => [...document.querySelectorAll('input')].map((input) => [input.id, input.type, input.maxLength]));
        assert.deepEqual(inputs, table.controls.filter((c) => c.kind === 'textBox').map((c) => [c.name, 'text', -1]));
        const items = await page.evaluate(() => {
            const list = document.getElementById('组合框1');
            return [[...list.options].map((o) => o.text), list.selectedIndex];
        });
        assert.deepEqual(items, [table.listItems, 0]);
        const types = await page.evaluate(() => [...document.querySelectorAll('button')].map((button) => button.type));
        assert.deepEqual(types, ['button', 'button']);
    });

    it('has a read-only, multi-line, centred output box with a scroll bar, out of the Tab order', async () => {
        const output = await page.evaluate(() => {
            const element = document.getElementById('编辑框3');
            const style = getComputedStyle(element);
            return {
                role: element.getAttribute('role'),
                readonly: element.getAttribute('aria-readonly'),
                multiline: element.getAttribute('aria-multiline'),
                tabIndex: element.tabIndex,
                editable: element.isContentEditable,
                align: style.textAlign,
                scrolls: style.overflowY,
                scrollBar: element.offsetWidth - element.clientWidth - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth),
                description: document.getElementById(element.getAttribute('aria-describedby')).textContent,
            };
        });
        // WebKitGTK's scroll bars, like macOS's, lie over the content and show
        // while it scrolls, taking no room.
        if (engine !== 'webkit') {
            assert.ok(output.scrollBar > 0, `no scroll bar shown: ${output.scrollBar}`);
        }
        delete output.scrollBar;
        assert.deepEqual(output, { role: 'textbox', readonly: 'true', multiline: 'true', tabIndex: -1, editable: false, align: 'center', scrolls: 'scroll', description: table.controls.find((c) => c.kind === 'output').description });
    });

    it('names every field for screen readers by the shared rule', async () => {
        const named = table.controls.filter((c) => c.accessibleName);
        const names = await page.evaluate((ids) => ids.map((id) => {
            const element = document.getElementById(id);
            return element.getAttribute('aria-label') ?? element.textContent;
        }), named.map((c) => c.name));
        assert.deepEqual(names, named.map((c) => c.accessibleName));
        if (engine === 'chromium') {
            // As the browser hands them to screen readers.
            const tree = [];
            for (const c of named) {
                const node = await page.page.accessibility.snapshot({ root: await page.page.$(`#${c.name}`), interestingOnly: false });
                tree.push(node.name);
            }
            assert.deepEqual(tree, named.map((c) => c.accessibleName));
        }
    });
});

// --- Fonts: every text whole, judged by its ink on the screen against the same
// text drawn on its own, and by the boxes the engine lays out.

// Shows each control's text a second time, unclipped, below the form, in the
// same font. Returns, for each, where it is shown in the form and the probe.
function placeProbes(page) {
    return page.evaluate(() => {
        const form = document.getElementById('MainWindow');
        const below = form.getBoundingClientRect().bottom + 20;
        const probes = [];
        const controls = [...form.querySelectorAll('label, button, input, select, .notes')];
        controls.forEach((element, i) => {
            const [left, top] = [10 + (i % 4) * 195, below + Math.floor(i / 4) * 100];
            const style = getComputedStyle(element);
            const probe = element.matches('.notes') ? element.cloneNode(true) : document.createElement('span');
            probe.removeAttribute('id');
            probe.setAttribute('aria-hidden', 'true');
            probe.className = `${element.className} ink-probe`;
            probe.style.cssText = `position:absolute;left:${left}px;top:${top}px;margin:0;padding:0;border:0;overflow:visible;white-space:pre;background:transparent;font:${style.fontStyle} ${style.fontWeight} ${style.fontSize}/${style.lineHeight} ${style.fontFamily};color:${style.color}`;
            if (element.matches('.notes')) {
                probe.style.setProperty('--line-step', element.style.getPropertyValue('--line-step'));
            } else {
                probe.textContent = element.matches('select') ? element.selectedOptions[0].text : element.matches('input') ? element.value : element.textContent;
            }
            probe.hidden = true;
            document.body.append(probe);
            // Inside its border, whose corners an engine may draw anew each frame;
            // in the screenshot's device pixels.
            const r = element.getBoundingClientRect();
            const inside = { x: r.x + element.clientLeft, y: r.y + element.clientTop, width: r.width - 2 * element.clientLeft, height: r.height - 2 * element.clientTop };
            const device = (box) => Object.fromEntries(Object.entries(box).map(([key, value]) => [key, value * devicePixelRatio]));
            probes.push({ id: element.id, element: device(inside), probe: device({ x: left - 5, y: top - 5, width: 190, height: 95 }) });
        });
        return probes;
    });
}

// Screenshots the page three times: as it is, with the form's texts taken out,
// and with the probes shown instead; returns the ink of each control's text and
// of its probe.
async function inks(page) {
    const probes = await placeProbes(page);
    // Each screenshot after a frame has drawn what changed.
    const screenshot = async () => {
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        return decode(await page.screenshot());
    };
    const shown = await screenshot();
    const texts = await page.evaluate(() => {
        const form = document.getElementById('MainWindow');
        const kept = [];
        for (const element of form.querySelectorAll('label, button')) {
            kept.push(element.textContent);
            element.textContent = '';
        }
        for (const element of form.querySelectorAll('input')) {
            kept.push(element.value);
            element.value = '';
        }
        for (const list of form.querySelectorAll('select')) {
            list.dataset.shown = list.value;
            list.append(new Option('', '', true, true));
        }
        for (const notes of form.querySelectorAll('.notes')) {
            notes.style.color = 'transparent';
        }
        return kept;
    });
    const blank = await screenshot();
    await page.evaluate((texts) => {
        const form = document.getElementById('MainWindow');
        for (const element of form.querySelectorAll('label, button')) {
            element.textContent = texts.shift();
        }
        for (const element of form.querySelectorAll('input')) {
            element.value = texts.shift();
        }
        for (const list of form.querySelectorAll('select')) {
            list.lastElementChild.remove();
            list.value = list.dataset.shown;
        }
        for (const notes of form.querySelectorAll('.notes')) {
            notes.style.color = '';
        }
        for (const probe of document.querySelectorAll('.ink-probe')) {
            probe.hidden = false;
        }
    }, texts);
    const probed = await screenshot();
    return probes.map(({ id, element, probe }) => ({
        id,
        ink: inkBetween(shown, blank, element),
        free: inkBetween(probed, blank, probe),
    }));
}

const fontSizes = (page) =>
    page.evaluate(() => {
        const size = (element) => parseFloat(getComputedStyle(element).fontSize);
        const button = document.createElement('button');
        document.body.append(button);
        const interfaceText = size(button);
        button.remove();
        const controls = [...document.querySelectorAll('#MainWindow > *')];
        return {
            interfaceText,
            output: size(document.getElementById('编辑框3')),
            sizes: Object.fromEntries(controls.map((c) => [c.id, size(c)])),
        };
    });

// What of the texts their boxes cut off: the form drawn as it is, and again
// with every label's, button's and the notes' overflow shown; where the two
// differ around a box (4 px beyond it, short of its neighbours, whose
// rounded corners an engine may draw anew each frame), ink beyond it was
// hidden. A pixel counts that differs by an eighth of the range at least: a
// glyph's faintest edge, which no one sees, does not. Returns those boxes,
// each with where the difference is.
async function cutInk(page) {
    const screenshot = async () => {
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        return decode(await page.screenshot());
    };
    const selector = '#MainWindow label, #MainWindow button, #MainWindow .notes';
    const hidden = await screenshot();
    const boxes = await page.evaluate((selector) => {
        const margin = 4;
        return [...document.querySelectorAll(selector)].map((element) => {
            element.style.overflow = 'visible';
            const r = element.getBoundingClientRect();
            const scale = devicePixelRatio;
            return { id: element.id, x: (r.x - margin) * scale, y: (r.y - margin) * scale, width: (r.width + 2 * margin) * scale, height: (r.height + 2 * margin) * scale };
        });
    }, selector);
    const shown = await screenshot();
    await page.evaluate((selector) => {
        for (const element of document.querySelectorAll(selector)) {
            element.style.overflow = '';
        }
    }, selector);
    return boxes.flatMap(({ id, ...around }) => {
        const cut = inkBetween(hidden, shown, around, 32);
        return cut ? [`${id}: ${cut.width}x${cut.height} at ${cut.x},${cut.y}`] : [];
    });
}

async function expectEveryTextWhole(page) {
    // At the screen's scale that the run asked for, and no other.
    assert.equal(await page.evaluate(() => devicePixelRatio), scale, 'the screen scale');
    // Typed text in each box, ascenders and descenders from both scripts; no caret.
    await setNames(page, { button: '跳转Wgjy', function: '跳转Wgjy', scene: '跳转Wgjy' });
    await page.evaluate(() => document.activeElement?.blur());
    const misfits = [];
    const check = ({ id, ink, free }, what = id) => {
        if (!ink || !free || Math.abs(ink.width - free.width) > 1 || Math.abs(ink.height - free.height) > 1) {
            misfits.push(`${what}: ${ink ? `${ink.width}x${ink.height}` : 'no ink'} shown, ${free ? `${free.width}x${free.height}` : 'none'} unclipped`);
        }
    };
    for (const found of await inks(page)) {
        check(found);
    }
    // Each item of the list, as it shows when picked.
    for (const item of table.listItems.slice(1)) {
        await pick(page, item);
        check((await inks(page)).find(({ id }) => id === '组合框1'), `组合框1 showing ${item}`);
    }
    await pick(page, table.listItems[0]);
    assert.deepEqual(misfits, []);
    // Not one pixel row of any text cut off by its box; no focus ring.
    await page.evaluate(() => document.activeElement?.blur());
    assert.deepEqual(await cutInk(page), [], 'ink of a text cut off by its box');
    // And the boxes the engine lays out: each label's and button's text on one line inside it.
    const lines = await page.evaluate(() =>
        [...document.querySelectorAll('#MainWindow label, #MainWindow button')].flatMap((control) => {
            const range = document.createRange();
            range.selectNodeContents(control);
            const rows = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
            const text = range.getBoundingClientRect();
            const inside = control.getBoundingClientRect();
            const fits = text.left >= inside.left - 0.5 && text.right <= inside.right + 0.5 && text.top >= inside.top - 0.5 && text.bottom <= inside.bottom + 0.5;
            return rows.size === 1 && fits ? [] : [`${control.id}: ${rows.size} rows, inside ${fits}`];
        })
    );
    assert.deepEqual(lines, []);
    // And every line of the notes inside their box, the last one included.
    const outside = await page.evaluate(() =>
        [...document.querySelectorAll('#MainWindow .notes')].flatMap((notes) => {
            const inside = notes.getBoundingClientRect();
            return [...notes.children].flatMap((line, i) => {
                const r = line.getBoundingClientRect();
                return r.top >= inside.top - 0.5 && r.bottom <= inside.bottom + 0.5 ? [] : [`${notes.id} line ${i + 1}: ${r.top}-${r.bottom} in ${inside.top}-${inside.bottom}`];
            });
        })
    );
    assert.deepEqual(outside, []);
}

describe('fonts', () => {
    it('shows every text whole, none below the smallest size, the output box in the interface text', async () => {
        await expectEveryTextWhole(page);
        const { interfaceText, output, sizes } = await fontSizes(page);
        assert.equal(output, interfaceText, 'the output box keeps the interface text');
        for (const [id, size] of Object.entries(sizes)) {
            assert.ok(size >= table.window.smallestTextPixels, `${id} at ${size} px`);
            assert.ok(size <= interfaceText, `${id} larger than the interface text: ${size} px`);
        }
    });

    it('shows the first line of a snippet from short names as one row, as the desktop does', async () => {
        await run(page, table.find('start'));
        const rows = await page.evaluate(() => {
            const text = document.getElementById('编辑框3').firstElementChild.firstChild;
            const range = document.createRange();
            range.setStart(text, 0);
            range.setEnd(text, text.data.indexOf('\r'));
            return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;
        });
        assert.equal(rows, 1);
    });

    it('draws its first frame, and fits the fonts in it, only once the page is parsed', { skip: engine === 'chromium' ? false : 'Chromium alone holds frames back for an expected element' }, async () => {
        // A page whose parsing goes on after the script, long enough for frames
        // to fall due before its last element.
        const delay = 'const until = performance.now() + 100; while (performance.now() < until);';
        const copy = pageCopyWithScript(delay, { where: '<span id="end-of-page"' });
        try {
            const slow = await browser.open(copy.url, () => {
                requestAnimationFrame(() => {
                    window.firstFrame = document.readyState;
                });
            });
            const state = await waitFor(slow, () => window.firstFrame);
            assert.notEqual(state, 'loading', 'a frame was drawn while the page was being parsed');
            await expectEveryTextWhole(slow);
            assert.deepEqual(await slow.pageErrors(), []);
            await slow.close();
        } finally {
            copy.remove();
        }
    });

    it('fits a browser whose controls have a large font too, and the output box keeps it', { skip: engine === 'webkit' ? 'WebDriver runs no script before the page' : false }, async () => {
        const large = await browser.open(undefined, () => {
            // As a user style sheet would make the browser's controls' text.
            const sheet = new CSSStyleSheet();
            sheet.replaceSync('button, input, select { font-size: 24px }');
            document.adoptedStyleSheets = [sheet];
        });
        try {
            await expectEveryTextWhole(large);
            const { interfaceText, output, sizes } = await fontSizes(large);
            assert.equal(interfaceText, 24);
            assert.equal(output, 24);
            for (const [id, size] of Object.entries(sizes)) {
                assert.ok(size >= table.window.smallestTextPixels, `${id} at ${size} px`);
            }
            assert.deepEqual(await large.pageErrors(), []);
        } finally {
            await large.close();
        }
    });
});

describe('keyboard', () => {
    it('visits the stops in order with Tab', async () => {
        const visited = [];
        for (let i = 0; i < table.tabOrder.length; ++i) {
            await page.press('Tab');
            visited.push(await focused(page));
        }
        assert.deepEqual(visited, table.tabOrder);
    });

    it('moves on with Enter from each control where the shared rule says so', async () => {
        const c = table.find('start');
        await run(page, c);
        const names = { 编辑框1: c.button, 编辑框2: c.function, 编辑框4: c.scene };
        const code = await outputText(page);
        const moves = [];
        const expected = [];
        for (const control of table.controls.filter((c) => c.enter === 'next')) {
            await page.evaluate((id) => document.getElementById(id).focus(), control.name);
            await page.press('Enter');
            // Where it went; a text box's text selected, as Tab selects it; the list
            // left closed, where the engine tells.
            moves.push(await page.evaluate((id) => {
                const to = document.activeElement;
                const list = document.getElementById('组合框1');
                return {
                    from: id,
                    to: to.id,
                    selected: to instanceof HTMLInputElement ? to.value.substring(to.selectionStart, to.selectionEnd) : null,
                    listOpen: CSS.supports('selector(:open)') && list.matches(':open'),
                };
            }, control.name));
            const next = table.tabOrder[(table.tabOrder.indexOf(control.name) + 1) % table.tabOrder.length];
            expected.push({ from: control.name, to: next, selected: names[next] ?? null, listOpen: false });
        }
        assert.deepEqual(moves, expected);
        assert.equal(await outputText(page), code);
    });

    it('selects the whole text with Ctrl+A where the shared table says so', async () => {
        const c = table.find('start');
        await run(page, c);
        const filled = { 编辑框1: c.button, 编辑框2: c.function, 编辑框4: c.scene, 编辑框3: c.code };
        const selected = [];
        const expected = [];
        for (const control of table.controls.filter((c) => c.ctrlA === 'selectsAll')) {
            await page.click(`#${control.name}`);
            // Nothing selected before the key.
            await page.evaluate((id) => {
                const field = document.getElementById(id);
                if (field instanceof HTMLInputElement) {
                    field.setSelectionRange(0, 0);
                } else {
                    getSelection().removeAllRanges();
                }
                window.copied.length = 0;
            }, control.name);
            await page.withControl('KeyA', 'SelectAll');
            selected.push(await page.evaluate((id) => {
                const field = document.getElementById(id);
                return field instanceof HTMLInputElement ? field.value.substring(field.selectionStart, field.selectionEnd) : null;
            }, control.name) ?? (await page.withControl('KeyC', 'Copy'), (await copied(page))[0]));
            expected.push(filled[control.name]);
        }
        assert.deepEqual(selected, expected);
    });

    it('leaves Enter on the open list to the list, and the focus on it', async (t) => {
        await page.click('#组合框1');
        if (!(await page.evaluate(() => CSS.supports('selector(:open)') && document.getElementById('组合框1').matches(':open')))) {
            t.skip(`${engine} opens no list for a click it is driven to make, or does not say that it did`);
            return;
        }
        await page.press('ArrowDown');
        await page.press('Enter');
        const state = await page.evaluate(() => {
            const list = document.getElementById('组合框1');
            return { value: list.value, open: list.matches(':open'), focus: document.activeElement.id };
        });
        // Chromium's open list takes the keys itself and picks the item. Firefox's
        // and WebKit's take them from the desktop only: the driver's reach the
        // page, which must leave them to the list, open, with the focus on it.
        if (engine === 'chromium') {
            assert.deepEqual(state, { value: table.listItems[1], open: false, focus: '组合框1' });
        } else {
            assert.deepEqual({ open: state.open, focus: state.focus }, { open: true, focus: '组合框1' });
        }
    });

    it('leaves the Enter of an input method composition to the input method', async () => {
        await page.click('#编辑框4');
        const moved = await page.evaluate(() => {
            const input = document.getElementById('编辑框4');
            const composing = new KeyboardEvent('keydown', { key: 'Enter', isComposing: true, bubbles: true, cancelable: true });
            // Safari commits a composition with an Enter of key code 229.
            const committing = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
            Object.defineProperty(committing, 'keyCode', { get: () => 229 });
            return [composing, committing].map((event) => {
                input.dispatchEvent(event);
                return [document.activeElement.id, event.defaultPrevented];
            });
        });
        assert.deepEqual(moved, [['编辑框4', false], ['编辑框4', false]]);
        if (engine === 'chromium') {
            // A real composition of 场景, committed with Enter.
            const session = await page.page.createCDPSession();
            await session.send('Input.imeSetComposition', { text: 'chang', selectionStart: 5, selectionEnd: 5 });
            await session.send('Input.imeSetComposition', { text: '场景', selectionStart: 2, selectionEnd: 2 });
            await session.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 229 });
            await session.send('Input.insertText', { text: '场景' });
            await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
            const state = await page.evaluate(() => [document.getElementById('编辑框4').value, document.activeElement.id]);
            assert.deepEqual(state, ['场景', '编辑框4']);
        }
    });

    it('does nothing with Esc', async () => {
        await page.click('#编辑框1');
        await page.type('btnGo');
        await page.press('Escape');
        const state = await page.evaluate(() => ({
            form: document.getElementById('MainWindow') !== null,
            value: document.getElementById('编辑框1').value,
            focus: document.activeElement.id,
        }));
        assert.deepEqual(state, { form: true, value: 'btnGo', focus: '编辑框1' });
    });

    it('types, picks and generates with the keyboard alone', async () => {
        const c = table.find('jump');
        await page.press('Tab');
        await page.type(c.button);
        await page.press('Enter');
        await page.type(c.function);
        await page.press('Enter');
        await page.type(c.scene);
        await page.press('Enter');
        assert.equal(await focused(page), '组合框1');
        for (let i = 0; i < table.listItems.indexOf(c.items[0]); ++i) {
            await page.press('ArrowDown');
        }
        assert.equal(await page.evaluate(() => document.getElementById('组合框1').value), c.items[0]);
        await page.press('Tab');
        await page.press(' ');
        await waitFor(page, () => document.getElementById('编辑框3').childElementCount === 1);
        assert.equal(await outputText(page), c.code);
    });
});

describe('generate', () => {
    for (const c of table.actions) {
        it(`writes the exact snippet for ${c.name}, and copies it whole`, async () => {
            await run(page, c);
            assert.equal(await outputText(page), c.code);
            // Select All in the box, then copy: the clipboard gets the same bytes.
            await page.click('#编辑框3');
            await page.withControl('KeyA', 'SelectAll');
            await page.withControl('KeyC', 'Copy');
            assert.deepEqual(await copied(page), [c.code]);
        });
    }

    for (const c of table.windowCases) {
        it(`gives the code of the case ${c.name}`, async () => {
            for (const item of table.listItems) {
                await pick(page, item);
            }
            assert.equal(await outputText(page), '', 'picking alone generates nothing');
            await run(page, c);
            assert.equal(await outputText(page), c.code);
        });
    }

    it('generates in an engine from before Uint8Array.fromBase64', { skip: engine === 'webkit' ? 'WebDriver runs no script before the page' : false }, async () => {
        const older = await browser.open(undefined, () => {
            delete Uint8Array.fromBase64;
        });
        try {
            const c = table.find('start');
            await run(older, c);
            assert.equal(await outputText(older), c.code);
            assert.deepEqual(await older.pageErrors(), []);
        } finally {
            await older.close();
        }
    });

    it('takes a long name whole', async () => {
        const c = table.find('longName');
        await run(page, c, { typed: false });
        assert.ok((await outputText(page)) === c.code);
    });

    // A browser's text box takes no line breaks at all, so that case is not here.
    for (const c of table.unusualNames.filter((c) => !/[\r\n]/.test(c.button))) {
        it(`takes unusual text byte for byte: ${c.name}`, async () => {
            await run(page, c, { typed: false });
            assert.equal(await outputText(page), c.code);
        });
    }
});

// Where the newest snippet is against the visible part of the output box.
const newestInView = (page) =>
    page.evaluate(() => {
        const output = document.getElementById('编辑框3');
        const box = output.getBoundingClientRect();
        const bottom = box.top + output.clientTop + output.clientHeight;
        const newest = output.lastElementChild.getBoundingClientRect();
        return newest.top >= box.top && newest.bottom <= bottom + 0.5;
    });

describe('the newest snippet', () => {
    it('comes into view after each click, and a selection stays', async () => {
        const start = table.find('start');
        await run(page, start);
        await page.evaluate(() => getSelection().selectAllChildren(document.getElementById('编辑框3').firstElementChild));
        const inView = [];
        for (let blocks = 2; blocks <= 12; ++blocks) {
            await generate(page, blocks);
            inView.push(await newestInView(page));
        }
        assert.deepEqual(inView, Array(11).fill(true));
        assert.equal(await page.evaluate(() => getSelection().getRangeAt(0).toString()), start.code);
    });

    it('ends at the bottom of the box: its last line is the last one shown whole', async () => {
        const { action, clicks, lastShownLine } = table.newestSnippet;
        await run(page, table.find(action));
        for (let blocks = 2; blocks <= clicks; ++blocks) {
            await generate(page, blocks);
        }
        const shown = await page.evaluate(() => {
            const output = document.getElementById('编辑框3');
            const newest = output.lastElementChild;
            const lineHeight = newest.offsetHeight / newest.textContent.split('\r\n').slice(0, -1).length;
            // Lines from the first one to the bottom of what the box shows.
            return Math.round((output.scrollTop + output.clientHeight - output.firstElementChild.offsetTop) / lineHeight) - 1;
        });
        assert.equal(shown, lastShownLine);
    });

    it('leaves the box as it was at a click with the placeholder: its elements, scroll and selection', async () => {
        const start = table.find('start');
        await run(page, start);
        for (let blocks = 2; blocks <= 10; ++blocks) {
            await generate(page, blocks);
        }
        // Scrolled up to an older snippet, and it selected, as an author about to copy it.
        const state = () =>
            page.evaluate(() => {
                const output = document.getElementById('编辑框3');
                const range = getSelection().rangeCount > 0 ? getSelection().getRangeAt(0) : null;
                return {
                    elements: [...output.children].map((block) => block.textContent),
                    html: output.innerHTML,
                    scrollTop: output.scrollTop,
                    selection: range && [output.contains(range.startContainer), range.startOffset, range.endOffset, range.toString()],
                };
            });
        await page.evaluate(() => {
            const output = document.getElementById('编辑框3');
            output.scrollTop = output.children[2].offsetTop - output.firstElementChild.offsetTop;
            getSelection().selectAllChildren(output.children[2]);
        });
        const before = await state();
        assert.ok(before.scrollTop > 0 && before.selection[0]);
        await pick(page, table.listItems[0]);
        await page.click('#按钮1');
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.deepEqual(await state(), before);
    });

    it('shows its first line when it is taller than the box', async () => {
        await run(page, table.find('start'));
        await run(page, table.find('longName'), { typed: false });
        const start = await page.evaluate(() => {
            const output = document.getElementById('编辑框3');
            const box = output.getBoundingClientRect();
            const newest = output.lastElementChild.getBoundingClientRect();
            return Math.round(newest.top - box.top - output.clientTop);
        });
        assert.ok(start >= 0 && start <= 2, `the start is at ${start} px`);
    });

    it('is still in view, and the code exact, after a thousand snippets', async () => {
        const start = table.find('start');
        await run(page, start);
        await page.evaluate(() => {
            const button = document.getElementById('按钮1');
            for (let i = 0; i < 999; ++i) {
                button.click();
            }
        });
        await waitFor(page, () => document.getElementById('编辑框3').childElementCount === 1000);
        await generate(page, 1001);
        assert.equal(await newestInView(page), true);
        assert.ok((await outputText(page)) === start.code.repeat(1001));
    });
});

describe('console', () => {
    it('stays empty at load, at the first click and at 退出', async () => {
        const c = table.find('start');
        if (engine === 'webkit') {
            // A copy of the page clicks its own buttons once it has loaded, and
            // says so: WebKit writes its console out only outside its WebDriver.
            const done = 'brevanta: clicked';
            const copy = pageCopyWithScript(`addEventListener('load', () => {
                (${fillNames})(${JSON.stringify(namesOf(c))});
                document.getElementById('组合框1').value = ${JSON.stringify(c.items[0])};
                document.getElementById('按钮1').click();
                document.getElementById('按钮2').click();
                console.log(${JSON.stringify(done)});
            });`, { where: '</body>' });
            try {
                assert.deepEqual(await webKitConsole(copy.url, done), []);
            } finally {
                copy.remove();
            }
            return;
        }
        await run(page, c);
        await page.click('#按钮2');
        await waitFor(page, () => !document.getElementById('ended').hidden);
        assert.deepEqual(page.console, []);
    });
});

describe('copy', () => {
    // Two snippets: names with characters outside the BMP, then with line and
    // paragraph separators.
    const first = table.find('astralCharacters');
    const second = table.find('lineAndParagraphSeparators');
    const code = first.code + second.code;

    beforeEach(async () => {
        await run(page, first, { typed: false });
        await run(page, second, { typed: false });
        assert.equal(await outputText(page), code);
    });

    // Selects the code from one place in it to another, as offsets in the whole
    // code, then copies with Ctrl+C; gives what the clipboard got.
    async function copyBetween(from, to) {
        await page.evaluate((from, to) => {
            const output = document.getElementById('编辑框3');
            const at = (offset) => {
                for (const block of output.children) {
                    const text = block.firstChild;
                    if (offset <= text.data.length) {
                        return [text, offset];
                    }
                    offset -= text.data.length;
                }
                throw new Error('beyond the code');
            };
            const range = document.createRange();
            range.setStart(...at(from));
            range.setEnd(...at(to));
            getSelection().removeAllRanges();
            getSelection().addRange(range);
        }, from, to);
        await page.withControl('KeyC', 'Copy');
        const data = await copied(page);
        return data[data.length - 1];
    }

    it('gives the whole code, CR LF included, after Ctrl+A in the box', async () => {
        await page.click('#编辑框3');
        await page.withControl('KeyA', 'SelectAll');
        assert.equal(await page.evaluate(() => document.getElementById('编辑框3').contains(getSelection().anchorNode)), true);
        await page.withControl('KeyC', 'Copy');
        assert.deepEqual(await copied(page), [code]);
    });

    // Where a selection starts or ends: just after the first match of a piece of
    // the code at or after an offset.
    const after = (piece, from = 0) => {
        const found = code.indexOf(piece, from);
        assert.ok(found >= 0, piece);
        return found + piece.length;
    };
    const partial = [
        ['inside one line', () => [1, after('.add')]],
        ['across a CR LF', () => [after('play('), after('play();\r\n}')]],
        ['from between CR and LF', () => [after('play();\r'), after('play();\r\n}')]],
        ['up to between CR and LF', () => [after('void{'), after('void{\r')]],
        ['across two snippets', () => [after('play();\r\n}'), first.code.length + 3]],
        ['across a paragraph separator', () => [after('(1,"', first.code.length), after('\u2029', after('(1,"', first.code.length)) + 1]],
        ['a character outside the BMP', () => [after('按钮'), after('按钮') + 2]],
    ];
    for (const [name, range] of partial) {
        it(`gives the exact part selected: ${name}`, async () => {
            const [from, to] = range();
            assert.equal(await copyBetween(from, to), code.slice(from, to));
        });
    }

    it('gives only the code when the selection starts outside the box', async () => {
        await page.evaluate(() => {
            const range = document.createRange();
            range.setStart(document.getElementById('按钮1').firstChild, 1);
            const text = document.getElementById('编辑框3').firstElementChild.firstChild;
            range.setEnd(text, 3);
            getSelection().removeAllRanges();
            getSelection().addRange(range);
        });
        await page.withControl('KeyC', 'Copy');
        assert.deepEqual(await copied(page), [code.slice(0, 3)]);
    });

    it('gives the lines dragged over with the mouse', async () => {
        // From the start of the first body line to the end of the "}" line below it.
        const body = code.indexOf('\r\n', code.indexOf('\r\n') + 2) + 2;
        const end = code.indexOf('}', body) + 1;
        const [from, to] = await page.evaluate((body, end) => {
            const text = document.getElementById('编辑框3').firstElementChild.firstChild;
            const point = (offset) => {
                const range = document.createRange();
                range.setStart(text, offset);
                range.setEnd(text, offset + 1);
                const r = range.getBoundingClientRect();
                return [r.left, r.top + r.height / 2, r.right];
            };
            const a = point(body);
            const b = point(end - 1);
            return [[a[0] + 0.5, a[1]], [b[2] - 0.5, b[1]]];
        }, body, end);
        await page.drag(from, to);
        await page.withControl('KeyC', 'Copy');
        assert.deepEqual(await copied(page), [code.slice(body, end)]);
    });
});

describe('exit', () => {
    it('ends the form and its text, and says the page may be closed; a reload starts again', async () => {
        await run(page, table.find('quit'));
        await page.click('#按钮2');
        const ended = await page.evaluate(() => ({
            form: document.getElementById('MainWindow') !== null,
            code: document.body.innerText.includes('addEventListener'),
            line: document.getElementById('ended').hidden ? null : document.getElementById('ended').textContent,
            title: document.title,
        }));
        assert.deepEqual(ended, { form: false, code: false, line: table.page.ended, title: table.window.caption });

        await page.goto(pageUrl);
        const again = await page.evaluate(() => ({
            output: document.getElementById('编辑框3').textContent,
            name: document.getElementById('编辑框1').value,
            ended: document.getElementById('ended').hidden,
        }));
        assert.deepEqual(again, { output: '', name: '', ended: true });
        await run(page, table.find('start'));
        assert.equal(await outputText(page), table.find('start').code);
    });
});

describe('start-up failure', () => {
    it('says so, and disables both buttons, where the generator cannot start', async () => {
        // A policy without 'wasm-unsafe-eval': the engine refuses to compile the generator.
        const copy = pageCopy((html) => html.replace(" 'wasm-unsafe-eval'", ''));
        try {
            const failed = await browser.open(copy.url);
            const state = await waitFor(failed, () => {
                const alert = document.getElementById('failed');
                return !alert.hidden && {
                    role: alert.getAttribute('role'),
                    text: alert.textContent,
                    disabled: [...document.querySelectorAll('#MainWindow button')].map((button) => button.disabled),
                };
            });
            assert.deepEqual(state, { role: 'alert', text: table.page.failed, disabled: [true, true] });
            await failed.close();
        } finally {
            copy.remove();
        }
    });
});

// The same page built with 2 MB of memory at most, for the generator to run out.
describe('no room', { skip: process.env.BREVANTA_SMALL_PAGE ? false : 'BREVANTA_SMALL_PAGE names no page' }, () => {
    it('keeps the output box as it was where a click finds no room, says so, and generates at the next', async () => {
        const small = await browser.open(pathToFileURL(path.resolve(process.env.BREVANTA_SMALL_PAGE)).href);
        try {
            const state = () =>
                small.evaluate(() => {
                    const output = document.getElementById('编辑框3');
                    const alert = document.getElementById('noroom');
                    return {
                        text: output.textContent,
                        blocks: output.childElementCount,
                        scrollTop: output.scrollTop,
                        alert: alert.hidden ? null : `${alert.getAttribute('role')}: ${alert.textContent}`,
                    };
                });
            const clickAndWait = async (done, ...args) => {
                await small.click('#按钮1');
                await waitFor(small, done, ...args);
            };
            const start = table.find('start');
            await run(small, start, { typed: false });
            const alert = `alert: ${table.page.noRoom}`;
            // A name whose code fits once, but not beside a second copy: the
            // generator itself runs out of memory, and stops.
            await small.evaluate(fillNames, [['编辑框1', 'y'.repeat(500 * 1024)]]);
            let before = await state();
            await clickAndWait((count) => document.getElementById('编辑框3').childElementCount === count, before.blocks + 1);
            assert.equal((await state()).alert, null);
            before = await state();
            await clickAndWait(() => !document.getElementById('noroom').hidden);
            assert.deepEqual(await state(), { ...before, alert });
            // Names that the memory could hold, but not beside that code: no
            // room is given for them, and nothing of the page's is written over.
            // A megabyte of UTF-8 in 349,526 characters: WebKit's text boxes
            // hold no more than 524,288.
            await small.evaluate(fillNames, [['编辑框1', '中'.repeat(349526)]]);
            await small.evaluate(() => {
                document.getElementById('noroom').hidden = true;
            });
            await clickAndWait(() => !document.getElementById('noroom').hidden);
            assert.deepEqual(await state(), { ...before, alert });
            // The next click with short names generates again, after all the code.
            await small.evaluate(fillNames, namesOf(start));
            await clickAndWait((count) => document.getElementById('编辑框3').childElementCount === count, before.blocks + 1);
            const after = await state();
            assert.equal(after.alert, null);
            assert.equal(after.text, before.text + start.code);
            assert.deepEqual(await small.pageErrors(), []);
        } finally {
            await small.close();
        }
    });
});

describe('security', { skip: engine === 'chromium' ? false : 'evaluated through CDP, which Chromium alone speaks' }, () => {
    it('allows nothing from the network and no eval', async () => {
        const policy = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
        const directives = Object.fromEntries(
            policy.split(';').map((directive) => {
                const [name, ...values] = directive.trim().split(/\s+/);
                return [name, values];
            })
        );
        assert.deepEqual(directives['default-src'], ["'none'"]);
        assert.equal(directives['connect-src'], undefined);
        assert.ok(!directives['script-src'].includes("'unsafe-eval'"), policy);
        assert.ok(!directives['script-src'].includes("'unsafe-inline'"), policy);
        // Evaluated as the page's own code would be: DevTools may run eval by default.
        const session = await page.page.createCDPSession();
        const { result } = await session.send('Runtime.evaluate', {
            expression: `(async () => {
                const attempts = {};
                try {
                    eval('1');
                    attempts.eval = 'ran';
                } catch (error) {
                    attempts.eval = error.name;
                }
                try {
                    await fetch('https://example.com/');
                    attempts.fetch = 'fetched';
                } catch (error) {
                    attempts.fetch = error.name;
                }
                return attempts;
            })()`,
            allowUnsafeEvalBlockedByCSP: false,
            awaitPromise: true,
            returnByValue: true,
        });
        assert.deepEqual(result.value, { eval: 'EvalError', fetch: 'TypeError' });
        // Those two broke the policy on purpose; nothing else may have.
        const errors = await page.pageErrors();
        assert.ok(errors.length > 0);
        for (const error of errors) {
            assert.match(error, /eval|example\.com/);
        }
        page.errors.length = 0;
        await page.evaluate(() => {
            window.pageErrors.length = 0;
        });
        page.requests = page.requests.filter((url) => url !== 'https://example.com/');
    });
});
