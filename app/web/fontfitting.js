// --- The fonts. Every control's text is the browser's ordinary interface text,
// the size of its form controls; where that does not fit a control's box, the
// largest smaller whole pixel size that does, as on the desktop, but never below
// the form's smallest size. The output box scrolls, so it keeps the interface
// text.

// Each size the engine lays text out in costs it a font load, and each layout
// that a measurement forces costs time. So every text is measured once, all
// together, at the interface size, and scaled, as text grows with its font; the
// sizes so found are confirmed together, and only where rounding made one too
// large is a smaller one tried.
function fitFonts(form) {
    const interfaceText = (() => {
        const probe = document.createElement('button');
        probe.className = 'probe';
        probe.tabIndex = -1;
        probe.setAttribute('aria-hidden', 'true');
        document.body.append(probe);
        const size = parseFloat(getComputedStyle(probe).fontSize);
        probe.remove();
        return size;
    })();
    form.style.setProperty('--interface-text', `${interfaceText}px`);
    const smallest = Number(form.dataset.smallestText);
    const px = (value) => parseFloat(value) || 0;

    // What must fit in each control: its whole text for labels and buttons; each
    // line for the notes, whose font the form gives a largest size by the shared
    // rule; one line's height for a text box, as typed names scroll sideways;
    // every item for the list.
    const controls = [...form.querySelectorAll('label, button, .notes, input, select')].map((element) => {
        const texts = element.matches('.notes')
            ? [...element.children].map((line) => line.textContent)
            : element.matches('input')
              ? ['Ág国']
              : element.matches('select')
                ? [...element.options].map((option) => option.text)
                : [element.textContent];
        return { element, texts, widthMatters: !element.matches('input') };
    });

    // How much room each control's texts have in its box, at its font (below 1
    // where they do not fit), and that font's line spacing. One layout for all.
    const measure = (list) => {
        const probes = document.createElement('div');
        probes.className = 'probe';
        probes.setAttribute('aria-hidden', 'true');
        const measured = list.map(({ element, texts }) => {
            const style = getComputedStyle(element);
            const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize}/normal ${style.fontFamily}`;
            const spans = texts.map((text) => {
                const span = document.createElement('span');
                span.style.font = font;
                span.style.display = 'block';
                span.style.width = 'max-content';
                span.textContent = text || '\u200b';
                probes.append(span);
                return span;
            });
            return { style, spans };
        });
        document.body.append(probes);
        const result = list.map(({ element, widthMatters }, i) => {
            const { style, spans } = measured[i];
            const width = element.clientWidth - px(style.paddingLeft) - px(style.paddingRight);
            const height = element.clientHeight - px(style.paddingTop) - px(style.paddingBottom);
            const sizes = spans.map((span) => span.getBoundingClientRect());
            const widest = Math.max(...sizes.map((r) => r.width));
            const lineSpacing = Math.max(...sizes.map((r) => r.height));
            const room = element.matches('.notes')
                ? Math.min(width / widest, Number(element.dataset.largestFont) / px(style.fontSize))
                : Math.min(height / lineSpacing, widthMatters ? width / widest : Infinity);
            return { room, lineSpacing };
        });
        probes.remove();
        return result;
    };

    // Each control keeps what was measured at the size it ends with.
    let misfits = [];
    measure(controls).forEach(({ room, lineSpacing }, i) => {
        controls[i].lineSpacing = lineSpacing;
        if (room < 1) {
            // Rounded down, but not by a product's last bit below a whole size.
            const size = Math.max(smallest, Math.floor(interfaceText * room + 1e-9));
            controls[i].element.style.fontSize = `${size}px`;
            misfits.push(controls[i]);
        }
    });
    while (misfits.length > 0) {
        const rounds = measure(misfits);
        misfits = misfits.filter((control, i) => {
            control.lineSpacing = rounds[i].lineSpacing;
            const size = px(control.element.style.fontSize);
            if (rounds[i].room >= 1 || size <= smallest) {
                return false;
            }
            control.element.style.fontSize = `${Math.max(smallest, size - 1)}px`;
            return true;
        });
    }

    // The notes' lines one step apart: the font's own line spacing, but no more
    // than the form allows for all of them to show. A step below the font's own
    // spacing leaves the glyphs reaching out of their lines: the first line's
    // above the box, in some engines, the last's below it, in others. Where the
    // first line's reach above, the lines move down as far as that, as long as
    // the last line's glyphs keep inside.
    const context = document.createElement('canvas').getContext('2d');
    const baseline = (line) => {
        const mark = document.createElement('span');
        mark.style.cssText = 'display: inline-block; width: 0; height: 0; vertical-align: baseline';
        line.append(mark);
        const y = mark.getBoundingClientRect().bottom;
        mark.remove();
        return y;
    };
    for (const { element, lineSpacing } of controls.filter((control) => control.element.matches('.notes'))) {
        element.style.setProperty('--line-step', `${Math.min(lineSpacing, Number(element.dataset.lineStepLimit))}px`);
        const style = getComputedStyle(element);
        context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        const [first, last] = [element.firstElementChild, element.lastElementChild];
        const inkTop = baseline(first) - context.measureText(first.textContent).actualBoundingBoxAscent;
        const inkBottom = baseline(last) + context.measureText(last.textContent).actualBoundingBoxDescent;
        const top = element.getBoundingClientRect().top + element.clientTop;
        const down = Math.min(top - inkTop, top + element.clientHeight - inkBottom);
        element.style.paddingTop = `${Math.max(0, down)}px`;
    }
}
