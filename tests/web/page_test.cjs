// The page in Chromium, opened from disk and driven with real input: clicks,
// typing, Tab, Enter and Esc. Messages (setting a selection, picking with
// page.select) only where input is not what is tested.
'use strict';

const { describe, it, before, after, beforeEach, afterEach } = require('node:test');
const assert = require('node:assert/strict');
const { launch, open, pageUrl, withControl, copied, generate, clickTime, outputText } = require('./browser.cjs');

let browser;
let page;
let record;

before(async () => {
    browser = await launch();
});
after(async () => {
    await browser?.close();
});
beforeEach(async () => {
    ({ page, record } = await open(browser));
});
afterEach(async () => {
    // Whatever a test did, the page asked for nothing beyond itself and its
    // inline parts, and reported no error.
    const outside = record.requests.filter((url) => url !== pageUrl && !url.startsWith('data:'));
    assert.deepEqual(outside, [], 'requests beyond the page');
    assert.deepEqual(record.errors, [], 'errors in the page');
    await page.close();
});

const box = (selector) =>
    page.$eval(selector, (element) => {
        const form = document.getElementById('MainWindow').getBoundingClientRect();
        const r = element.getBoundingClientRect();
        return [r.left - form.left, r.top - form.top, r.width, r.height];
    });

describe('defaults', () => {
    it('has its title and one form of 566 x 308', async () => {
        assert.equal(await page.title(), 'Brevanta');
        const size = await page.$eval('#MainWindow', (form) => [form.offsetWidth, form.offsetHeight]);
        assert.deepEqual(size, [566, 308]);
        assert.equal(await page.$$eval('#MainWindow', (forms) => forms.length), 1);
    });

    const controls = [
        // id, element, geometry in the form, text
        ['标签1', 'LABEL', [2, 18, 56, 24], '按钮名称：'],
        ['编辑框1', 'INPUT', [62, 17, 96, 24], ''],
        ['标签2', 'LABEL', [2, 58, 56, 24], '函数名称：'],
        ['编辑框2', 'INPUT', [62, 57, 96, 24], ''],
        ['标签4', 'LABEL', [2, 99, 56, 24], '跳转名称：'],
        ['编辑框4', 'INPUT', [62, 99, 96, 24], ''],
        ['标签3', 'LABEL', [2, 140, 56, 25], '代码分类：'],
        ['组合框1', 'SELECT', [63, 141, 98, 20], '——'],
        ['按钮1', 'BUTTON', [9, 177, 61, 32], '一键生成'],
        ['按钮2', 'BUTTON', [97, 177, 61, 32], '退出'],
        [
            '标签5',
            'DIV',
            [2, 216, 168, 86],
            '使用说明\n生成代码后复制到代码编辑窗口\n选中粘贴的代码使用格式套用\n即可完成代码制作\n\n\n                By:Orvek、Dulme\n',
        ],
        ['编辑框3', 'DIV', [175, 10, 386, 293], ''],
    ];
    for (const [id, tag, geometry, text] of controls) {
        it(`${id}: ${tag} at ${geometry.join(',')}`, async () => {
            const found = await page.$eval(`#${id}`, (element) => ({
                tag: element.tagName,
                text: element.tagName === 'SELECT' ? element.selectedOptions[0].text : 'value' in element && element.tagName === 'INPUT' ? element.value : element.textContent,
            }));
            assert.deepEqual(found, { tag, text });
            assert.deepEqual(await box(`#${id}`), geometry);
        });
    }

    it('binds each label to its field', async () => {
        const bound = await page.$$eval('label', (labels) => labels.map((label) => [label.id, label.control?.id]));
        assert.deepEqual(bound, [
            ['标签1', '编辑框1'],
            ['标签2', '编辑框2'],
            ['标签4', '编辑框4'],
            ['标签3', '组合框1'],
        ]);
    });

    it('has text boxes of any length and the seven items', async () => {
        const inputs = await page.$$eval('input', (all) => all.map((input) => [input.id, input.type, input.maxLength]));
        assert.deepEqual(inputs, [
            ['编辑框1', 'text', -1],
            ['编辑框2', 'text', -1],
            ['编辑框4', 'text', -1],
        ]);
        const items = await page.$eval('#组合框1', (list) => [[...list.options].map((o) => o.text), list.selectedIndex]);
        assert.deepEqual(items, [['——', '开始', '暂停', '停止', '返回', '跳转', '退出'], 0]);
        const types = await page.$$eval('button', (all) => all.map((button) => button.type));
        assert.deepEqual(types, ['button', 'button']);
    });

    it('has a read-only, multi-line, centred output box with a scroll bar, out of the Tab order', async () => {
        const output = await page.$eval('#编辑框3', (element) => {
            const style = getComputedStyle(element);
            return {
                role: element.getAttribute('role'),
                readonly: element.getAttribute('aria-readonly'),
                multiline: element.getAttribute('aria-multiline'),
                tabIndex: element.tabIndex,
                editable: element.isContentEditable,
                align: style.textAlign,
                scrollBar: element.offsetWidth - element.clientWidth - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth),
            };
        });
        assert.ok(output.scrollBar > 0, `no scroll bar shown: ${output.scrollBar}`);
        delete output.scrollBar;
        assert.deepEqual(output, { role: 'textbox', readonly: 'true', multiline: 'true', tabIndex: -1, editable: false, align: 'center' });
    });

    it('names every field for screen readers', async () => {
        const names = {};
        for (const id of ['编辑框1', '编辑框2', '编辑框4', '组合框1', '按钮1', '按钮2', '编辑框3']) {
            const node = await page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
            names[id] = [node.role, node.name];
        }
        assert.deepEqual(names, {
            编辑框1: ['textbox', '按钮名称：'],
            编辑框2: ['textbox', '函数名称：'],
            编辑框4: ['textbox', '跳转名称：'],
            组合框1: ['combobox', '代码分类：'],
            按钮1: ['button', '一键生成'],
            按钮2: ['button', '退出'],
            编辑框3: ['textbox', '生成的代码'],
        });
    });
});

// Labels and buttons whose text is not on one line inside the control.
const misfits = (page) =>
    page.$$eval('label, button', (controls) =>
        controls.flatMap((control) => {
            const range = document.createRange();
            range.selectNodeContents(control);
            const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
            const text = range.getBoundingClientRect();
            const inside = control.getBoundingClientRect();
            const fits =
                text.left >= inside.left && text.right <= inside.right && text.top >= inside.top && text.bottom <= inside.bottom;
            return lines.size === 1 && fits ? [] : [`${control.id}: ${lines.size} lines, inside ${fits}`];
        })
    );

// Whether all seven lines of 标签5 show, the credit line among them.
const notesShow = (page) =>
    page.$eval('#标签5', (element) => {
        const text = element.firstChild;
        const range = document.createRange();
        range.setStart(text, text.data.indexOf('By:'));
        range.setEnd(text, text.data.length - 1);
        const credit = range.getBoundingClientRect();
        range.selectNodeContents(element);
        const all = range.getBoundingClientRect();
        const box = element.getBoundingClientRect();
        const inside = (r) => r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom;
        return { credit: inside(credit), all: inside(all) };
    });

const fontSizes = (page) =>
    page.evaluate(() => {
        const size = (element) => parseFloat(getComputedStyle(element).fontSize);
        const controls = [...document.querySelectorAll('#MainWindow > *')].map(size);
        return {
            system: size(document.body),
            output: size(document.getElementById('编辑框3')),
            largest: Math.max(...controls),
            smallest: Math.min(...controls),
        };
    });

describe('fonts', () => {
    it('fits every text in its control, in the system font or smaller', async () => {
        assert.deepEqual(await misfits(page), []);
        assert.deepEqual(await notesShow(page), { credit: true, all: true });
        const sizes = await fontSizes(page);
        assert.equal(sizes.output, sizes.system, 'the output box keeps the system font');
        assert.ok(sizes.largest <= sizes.system, `a font larger than the system's: ${sizes.largest}`);
        assert.ok(sizes.smallest >= 8, `a font smaller than 8 px: ${sizes.smallest}`);
    });

    it('fits a large system font too, and the output box keeps it', async () => {
        const { page: large, record: largeRecord } = await open(browser, () => {
            new MutationObserver((changes, observer) => {
                if (document.body) {
                    document.body.style.fontSize = '24px';
                    observer.disconnect();
                }
            }).observe(document, { childList: true, subtree: true });
        });
        try {
            assert.deepEqual(await misfits(large), []);
            assert.deepEqual(await notesShow(large), { credit: true, all: true });
            const sizes = await fontSizes(large);
            assert.equal(sizes.system, 24);
            assert.equal(sizes.output, 24);
            assert.deepEqual(largeRecord.errors, []);
        } finally {
            await large.close();
        }
    });
});

const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');

describe('keyboard', () => {
    it('visits the stops in order with Tab', async () => {
        const visited = [];
        for (let i = 0; i < 6; ++i) {
            await page.keyboard.press('Tab');
            visited.push(await focused(page));
        }
        assert.deepEqual(visited, ['编辑框1', '编辑框2', '编辑框4', '组合框1', '按钮1', '按钮2']);
    });

    it('moves on with Enter from each text box', async () => {
        const moves = [];
        for (const id of ['编辑框1', '编辑框2', '编辑框4']) {
            await page.click(`#${id}`);
            await page.keyboard.type('abc');
            await page.keyboard.press('Enter');
            moves.push([id, await focused(page)]);
        }
        assert.deepEqual(moves, [
            ['编辑框1', '编辑框2'],
            ['编辑框2', '编辑框4'],
            ['编辑框4', '组合框1'],
        ]);
        assert.equal(await outputText(page), '');
    });

    it('does nothing with Esc', async () => {
        await page.click('#编辑框1');
        await page.keyboard.type('按钮');
        await page.keyboard.press('Escape');
        const state = await page.evaluate(() => ({
            form: document.getElementById('MainWindow') !== null,
            value: document.getElementById('编辑框1').value,
            focus: document.activeElement.id,
        }));
        assert.deepEqual(state, { form: true, value: '按钮', focus: '编辑框1' });
    });

    it('generates with the keyboard alone', async () => {
        await page.keyboard.press('Tab');
        await page.keyboard.type('btnGo');
        await page.keyboard.press('Enter');
        await page.keyboard.type('onGo');
        await page.keyboard.press('Enter');
        await page.keyboard.type('第二幕');
        await page.keyboard.press('Enter');
        for (let i = 0; i < 5; ++i) {
            await page.keyboard.press('ArrowDown'); // to 跳转
        }
        await page.keyboard.press('Tab');
        await page.keyboard.press('Space');
        await page.waitForFunction(() => document.getElementById('编辑框3').childElementCount === 1);
        assert.equal(
            await outputText(page),
            'btnGo.addEventListener(MouseEvent.CLICK,onGo );\r\n' +
                'function onGo(event:MouseEvent):void{\r\n' +
                'gotoAndPlay(1,"第二幕")\r\n' +
                '}\r\n'
        );
    });
});

// Types the names, picks the action and clicks 按钮1.
async function fillAndGenerate(page, { button, fn, scene, action }, blocks) {
    for (const [id, text] of [
        ['编辑框1', button],
        ['编辑框2', fn],
        ['编辑框4', scene],
    ]) {
        await page.click(`#${id}`, { clickCount: 3 });
        await page.keyboard.press('Backspace');
        await page.keyboard.type(text);
    }
    await page.select('#组合框1', action);
    await generate(page, blocks);
}

describe('generate', () => {
    const actions = [
        ['start', '开始', 'btnPlay', 'onPlay', 'btnPlay.addEventListener(MouseEvent.CLICK,onPlay );\r\nfunction onPlay(event:MouseEvent):void{\r\nplay();\r\n}\r\n'],
        ['pause', '暂停', 'btnPause', 'onPause', 'btnPause.addEventListener(MouseEvent.CLICK,onPause );\r\nfunction onPause(event:MouseEvent):void{\r\n    stop();\r\n}\r\n'],
        ['stop', '停止', 'btnStop', 'onStop', 'btnStop.addEventListener(MouseEvent.CLICK,onStop );\r\nfunction onStop(event:MouseEvent):void{\r\ngotoAndPlay(1,"封面")\r\n}\r\n'],
        ['back', '返回', 'btnBack', 'onBack', 'btnBack.addEventListener(MouseEvent.CLICK,onBack );\r\nfunction onBack(event:MouseEvent):void{\r\ngotoAndPlay(1,"封面")\r\n}\r\n'],
        ['jump', '跳转', 'btnGo', 'onGo', 'btnGo.addEventListener(MouseEvent.CLICK,onGo );\r\nfunction onGo(event:MouseEvent):void{\r\ngotoAndPlay(1,"第二幕")\r\n}\r\n'],
        ['quit', '退出', 'btnQuit', 'onQuit', 'btnQuit.addEventListener(MouseEvent.CLICK,onQuit );\r\nfunction onQuit(event:MouseEvent):void{\r\nfscommand("quit")\r\n}\r\n'],
    ];
    for (const [name, action, button, fn, expected] of actions) {
        it(`writes the exact snippet for ${name}`, async () => {
            await fillAndGenerate(page, { button, fn, scene: '第二幕', action }, 1);
            assert.equal(await outputText(page), expected);
            // Select All in the box, then copy: the clipboard gets the same bytes.
            await page.click('#编辑框3');
            await withControl(page, 'KeyA', 'SelectAll');
            await withControl(page, 'KeyC', 'Copy');
            assert.deepEqual(await copied(page), [expected]);
        });
    }

    it('changes nothing for the placeholder, or for picking alone', async () => {
        await page.type('#编辑框1', 'btnPlay');
        await page.type('#编辑框2', 'onPlay');
        await page.click('#按钮1');
        await page.select('#组合框1', '开始');
        await page.select('#组合框1', '退出');
        // A later click that does generate shows that the earlier ones have run.
        await page.select('#组合框1', '——');
        await page.click('#按钮1');
        await page.select('#组合框1', '开始');
        await generate(page, 1);
        assert.equal(
            await outputText(page),
            'btnPlay.addEventListener(MouseEvent.CLICK,onPlay );\r\nfunction onPlay(event:MouseEvent):void{\r\nplay();\r\n}\r\n'
        );
    });

    it('appends one snippet per click, each as it was asked for', async () => {
        await fillAndGenerate(page, { button: 'a', fn: 'f', scene: '', action: '开始' }, 1);
        await generate(page, 2);
        await fillAndGenerate(page, { button: 'b', fn: 'g', scene: '幕', action: '跳转' }, 3);
        assert.equal(
            await outputText(page),
            'a.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\nplay();\r\n}\r\n' +
                'a.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\nplay();\r\n}\r\n' +
                'b.addEventListener(MouseEvent.CLICK,g );\r\nfunction g(event:MouseEvent):void{\r\ngotoAndPlay(1,"幕")\r\n}\r\n'
        );
    });

    it('takes long and unusual names whole', async () => {
        const long = 'x'.repeat(5000);
        await page.$eval('#编辑框1', (input, text) => {
            input.value = text;
        }, long);
        await page.type('#编辑框2', '😀<b>&amp;');
        await page.select('#组合框1', '开始');
        await generate(page, 1);
        assert.equal(
            await outputText(page),
            `${long}.addEventListener(MouseEvent.CLICK,😀<b>&amp; );\r\nfunction 😀<b>&amp;(event:MouseEvent):void{\r\nplay();\r\n}\r\n`
        );
    });
});

// Where the newest snippet is against the visible part of the output box.
const newestInView = (page) =>
    page.$eval('#编辑框3', (output) => {
        const box = output.getBoundingClientRect();
        const bottom = box.top + output.clientTop + output.clientHeight;
        const newest = output.lastElementChild.getBoundingClientRect();
        return newest.top >= box.top && newest.bottom <= bottom + 0.5;
    });

describe('the newest snippet', () => {
    it('comes into view after each click, and a selection stays', async () => {
        await fillAndGenerate(page, { button: 'first', fn: 'f', scene: '', action: '开始' }, 1);
        await page.$eval('#编辑框3', (output) => {
            getSelection().selectAllChildren(output.firstElementChild);
        });
        const inView = [];
        for (let blocks = 2; blocks <= 12; ++blocks) {
            await generate(page, blocks);
            inView.push(await newestInView(page));
        }
        assert.deepEqual(inView, Array(11).fill(true));
        assert.equal(
            await page.evaluate(() => getSelection().getRangeAt(0).toString()),
            'first.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\nplay();\r\n}\r\n'
        );
    });

    it('shows its start when it is taller than the box', async () => {
        await fillAndGenerate(page, { button: 'a', fn: 'f', scene: '', action: '开始' }, 1);
        await page.$eval('#编辑框1', (input) => {
            input.value = '长'.repeat(4000);
        });
        await generate(page, 2);
        const start = await page.$eval('#编辑框3', (output) => {
            const box = output.getBoundingClientRect();
            const newest = output.lastElementChild.getBoundingClientRect();
            return Math.round(newest.top - box.top - output.clientTop);
        });
        assert.ok(start >= 0 && start <= 2, `the start is at ${start} px`);
    });
});

describe('many snippets', () => {
    it('takes 2,000 clicks within 30 s, and a click after them, with its frame, within 50 ms', async () => {
        await page.type('#编辑框1', 'btnPlay');
        await page.type('#编辑框2', 'onPlay');
        await page.select('#组合框1', '开始');
        // Real clicks, at the button's centre: page.click() looks the button up
        // again for every click, which costs more than the click itself.
        const button = await (await page.$('#按钮1')).boundingBox();
        const start = Date.now();
        for (let i = 0; i < 2000; ++i) {
            await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
        }
        await page.waitForFunction(() => document.getElementById('编辑框3').childElementCount === 2000, { timeout: 30000 });
        const seconds = (Date.now() - start) / 1000;
        assert.ok(seconds < 30, `2,000 clicks took ${seconds} s`);

        const milliseconds = await clickTime(page, 5);
        assert.ok(milliseconds < 50, `a click at 2,000 snippets took ${milliseconds} ms`);
        assert.equal(await newestInView(page), true);
        const code = await outputText(page);
        assert.equal(code.length, 212530); // 2,005 snippets of 106 characters
        assert.ok(code.endsWith('btnPlay.addEventListener(MouseEvent.CLICK,onPlay );\r\nfunction onPlay(event:MouseEvent):void{\r\nplay();\r\n}\r\n'));
    });
});

describe('copy', () => {
    // Two snippets: a name with a character outside the BMP, and a scene name with
    // a paragraph separator.
    const first = 'b😀.addEventListener(MouseEvent.CLICK,f );\r\nfunction f(event:MouseEvent):void{\r\nplay();\r\n}\r\n';
    const second = 'x.addEventListener(MouseEvent.CLICK,g );\r\nfunction g(event:MouseEvent):void{\r\ngotoAndPlay(1,"幕\u2029二")\r\n}\r\n';

    beforeEach(async () => {
        await fillAndGenerate(page, { button: 'b😀', fn: 'f', scene: '', action: '开始' }, 1);
        await fillAndGenerate(page, { button: 'x', fn: 'g', scene: '幕\u2029二', action: '跳转' }, 2);
    });

    // Selects from just after `from` in one snippet to just after `to` in the same or
    // a later one, then copies with Ctrl+C.
    async function copyBetween([fromBlock, from], [toBlock, to]) {
        await page.evaluate(
            (fromBlock, from, toBlock, to) => {
                const blocks = document.getElementById('编辑框3').children;
                const at = (block, after) => {
                    const text = blocks[block].firstChild;
                    return [text, text.data.indexOf(after) + after.length];
                };
                const range = document.createRange();
                range.setStart(...at(fromBlock, from));
                range.setEnd(...at(toBlock, to));
                getSelection().removeAllRanges();
                getSelection().addRange(range);
            },
            fromBlock, from, toBlock, to
        );
        await withControl(page, 'KeyC', 'Copy');
        const data = await copied(page);
        return data[data.length - 1];
    }

    it('gives the whole code, CR LF included, after Ctrl+A in the box', async () => {
        assert.equal(await outputText(page), first + second);
        await page.click('#编辑框3');
        await withControl(page, 'KeyA', 'SelectAll');
        assert.equal(await page.evaluate(() => document.getElementById('编辑框3').contains(getSelection().anchorNode)), true);
        await withControl(page, 'KeyC', 'Copy');
        assert.deepEqual(await copied(page), [first + second]);
    });

    const partial = [
        ['inside one line', [0, 'b'], [0, 'b😀.add'], '😀.add'],
        ['across a CR LF', [0, 'play('], [0, 'play();\r\n}'], ');\r\n}'],
        ['from between CR and LF', [0, 'play();\r'], [0, 'play();\r\n}'], '\n}'],
        ['up to between CR and LF', [0, 'void{'], [0, 'void{\r'], '\r'],
        ['across two snippets', [0, 'play();\r\n}'], [1, 'x.add'], '\r\nx.add'],
        ['across a paragraph separator', [1, '(1,"'], [1, '幕\u2029二'], '幕\u2029二'],
        ['a character outside the BMP', [0, 'b'], [0, 'b😀'], '😀'],
    ];
    for (const [name, from, to, expected] of partial) {
        it(`gives the exact part selected: ${name}`, async () => {
            assert.equal(await copyBetween(from, to), expected);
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
        await withControl(page, 'KeyC', 'Copy');
        assert.deepEqual(await copied(page), ['b😀']);
    });

    it('gives the lines dragged over with the mouse', async () => {
        // From the start of "play();" to the end of the "}" line below it.
        const [from, to] = await page.evaluate(() => {
            const text = document.getElementById('编辑框3').firstElementChild.firstChild;
            const start = text.data.indexOf('play();');
            const point = (offset) => {
                const range = document.createRange();
                range.setStart(text, offset);
                range.setEnd(text, offset + 1);
                const r = range.getBoundingClientRect();
                return [r.left, r.top + r.height / 2, r.right];
            };
            const a = point(start);
            const b = point(text.data.indexOf('}', start));
            return [[a[0] + 0.5, a[1]], [b[2] - 0.5, b[1]]];
        });
        await page.mouse.move(...from);
        await page.mouse.down();
        await page.mouse.move(...to, { steps: 5 });
        await page.mouse.up();
        await withControl(page, 'KeyC', 'Copy');
        assert.deepEqual(await copied(page), ['play();\r\n}']);
    });
});

describe('exit', () => {
    it('ends the form and its text, and says the page may be closed; a reload starts again', async () => {
        await fillAndGenerate(page, { button: 'btnQuit', fn: 'onQuit', scene: '', action: '退出' }, 1);
        await page.click('#按钮2');
        const ended = await page.evaluate(() => ({
            form: document.getElementById('MainWindow'),
            code: document.body.innerText.includes('addEventListener'),
            line: document.getElementById('ended').hidden ? null : document.getElementById('ended').textContent,
            title: document.title,
        }));
        assert.deepEqual(ended, { form: null, code: false, line: 'Brevanta 已退出，可以关闭此页面。', title: 'Brevanta' });

        await page.reload({ waitUntil: 'load' });
        const again = await page.evaluate(() => ({
            output: document.getElementById('编辑框3').textContent,
            name: document.getElementById('编辑框1').value,
            ended: document.getElementById('ended').hidden,
        }));
        assert.deepEqual(again, { output: '', name: '', ended: true });
        await fillAndGenerate(page, { button: 'b', fn: 'f', scene: '', action: '开始' }, 1);
    });
});

describe('security', () => {
    it('allows nothing from the network and no eval', async () => {
        const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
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
        const session = await page.createCDPSession();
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
        const blocked = result.value;
        assert.deepEqual(blocked, { eval: 'EvalError', fetch: 'TypeError' });
        // Those two broke the policy on purpose; nothing else may have.
        assert.ok(record.errors.length > 0);
        for (const error of record.errors) {
            assert.match(error, /eval|example\.com/);
        }
        record.errors.length = 0;
        record.requests = record.requests.filter((url) => url !== 'https://example.com/');
    });
});
