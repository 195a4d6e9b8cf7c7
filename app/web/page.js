// The page's behaviour. The form's elements come from the form data; this script
// finds them by what they do (data-role), and runs after the generator's module
// code, which defines createBrevanta.
(() => {
    'use strict';

    const form = document.getElementById('MainWindow');
    const byRole = (role) => form.querySelector(`[data-role="${role}"]`);
    const output = byRole('output');
    const fields = ['action', 'buttonName', 'functionName', 'sceneName'].map(byRole);

    // The generator, once its module is ready. Clicks made before then wait for it.
    // Emscripten's factory gives the module with a promise of it, or, in later
    // versions, the promise alone.
    const created = createBrevanta();
    const generator = Promise.resolve(created.ready ?? created);

    // --- The font: the system's, smaller only where a control's box needs it.

    function contentBox(element, style) {
        const px = (value) => parseFloat(value) || 0;
        return {
            width: element.clientWidth - px(style.paddingLeft) - px(style.paddingRight),
            height: element.clientHeight - px(style.paddingTop) - px(style.paddingBottom),
        };
    }

    // How much room the text, in the element's font, has in its box: below 1 when
    // it does not fit. The whole text counts for labels and buttons, one line's
    // height for text boxes and the list.
    function room(element, probe, wholeText) {
        const style = getComputedStyle(element);
        probe.style.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize}/${style.lineHeight} ${style.fontFamily}`;
        probe.textContent = wholeText ? element.textContent : 'Ág国';
        const text = probe.getBoundingClientRect();
        const box = contentBox(element, style);
        return Math.min(box.height / text.height, wholeText ? box.width / text.width : Infinity);
    }

    // Every font size tried costs a font load, so the search starts at the size
    // that should just fit, text scaling with it, and moves by quarter pixels to
    // the largest that does.
    function fitFonts() {
        const probe = document.createElement('span');
        probe.className = 'probe';
        probe.setAttribute('aria-hidden', 'true');
        document.body.append(probe);
        for (const element of form.querySelectorAll('label, button, .notes, input, select')) {
            element.style.fontSize = '';
            const wholeText = !element.matches('input, select');
            const fit = room(element, probe, wholeText);
            if (fit >= 1) {
                continue;
            }
            const system = parseFloat(getComputedStyle(element).fontSize);
            const fitsAt = (size) => {
                element.style.fontSize = `${size}px`;
                return room(element, probe, wholeText) >= 1;
            };
            let size = Math.max(4, Math.floor(system * fit * 4) / 4);
            if (fitsAt(size)) {
                while (size + 0.25 < system && fitsAt(size + 0.25)) {
                    size += 0.25;
                }
            } else {
                while (size > 4 && !fitsAt(size - 0.25)) {
                    size -= 0.25;
                }
                size = Math.max(4, size - 0.25);
            }
            element.style.fontSize = `${size}px`;
        }
        probe.remove();
    }

    fitFonts();

    // --- Keyboard: Enter in a text box moves on to the next stop, as Tab does.

    const stops = [...form.querySelectorAll('input, select, button')];
    form.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.isComposing || !event.target.matches('input')) {
            return;
        }
        event.preventDefault();
        stops[(stops.indexOf(event.target) + 1) % stops.length].focus();
    });

    // Select All in the output box selects the code, not the page.
    output.addEventListener('keydown', (event) => {
        if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'a') {
            event.preventDefault();
            getSelection().selectAllChildren(output);
        }
    });

    // --- Generate: the new snippet comes back alone and is shown as a block of its
    // own; the code before it is never laid out or copied again.

    const encoder = new TextEncoder();
    const decoder = new TextDecoder();

    function show(snippet) {
        const block = document.createElement('div');
        block.textContent = snippet;
        output.append(block);
        // The newest snippet in view: all of it, or its start when it is taller
        // than the box.
        const top = block.offsetTop;
        output.scrollTop = Math.min(top, top + block.offsetHeight - output.clientHeight);
    }

    byRole('generate').addEventListener('click', async () => {
        const module = await generator;
        const texts = fields.map((field) => encoder.encode(field.value));
        const size = texts.reduce((sum, text) => sum + text.length, 0);
        const buffer = module._malloc(Math.max(size, 1));
        const args = [];
        let at = buffer;
        for (const text of texts) {
            module.HEAPU8.set(text, at);
            args.push(at, text.length);
            at += text.length;
        }
        const tailSize = module._brevanta_generate(...args);
        module._free(buffer);
        if (tailSize < 0) {
            return;
        }
        const tail = module._brevanta_tail();
        show(decoder.decode(module.HEAPU8.subarray(tail, tail + tailSize)));
    });

    // --- Copy: the display holds the exact code, CR LF included, so the selected
    // part of the output box is copied as it is; the rest of the page is left out.

    document.addEventListener('copy', (event) => {
        const selection = getSelection();
        if (!selection.rangeCount || !output.isConnected) {
            return;
        }
        const range = selection.getRangeAt(0).cloneRange();
        if (!range.intersectsNode(output)) {
            return;
        }
        if (!output.contains(range.startContainer)) {
            range.setStart(output, 0);
        }
        if (!output.contains(range.endContainer)) {
            range.setEnd(output, output.childNodes.length);
        }
        const code = range.toString();
        if (code) {
            event.clipboardData.setData('text/plain', code);
            event.preventDefault();
        }
    });

    // --- Exit: a page cannot close a tab it did not open, so the form ends as the
    // window would, its text with it, and a line says that the page may be closed.

    byRole('exit').addEventListener('click', async () => {
        form.remove();
        document.getElementById('ended').hidden = false;
        (await generator)._brevanta_end();
    });
})();
