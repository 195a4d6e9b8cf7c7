// --- The window. The form's elements come from the form data; this finds them
// by what they do (data-role). It runs after the font fitting and the output box,
// with the generator's WebAssembly as base64 in generatorWasm.

const form = document.getElementById('MainWindow');
const byRole = (role) => form.querySelector(`[data-role="${role}"]`);
const fields = ['action', 'buttonName', 'functionName', 'sceneName'].map(byRole);
const buttons = [byRole('generate'), byRole('exit')];

// Engines from before Uint8Array.fromBase64.
function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}

// The generator stands alone: it needs nothing from the page but a way to stop,
// should it abort, and it tells of its memory's growth, which the page does not
// need to hear, as it takes a new view of the memory after each call that may
// grow it. Small, it is compiled at once, so that it is ready with the form.
// Where it cannot start (an engine without WebAssembly, a policy that forbids
// compiling it), the page says so and nothing can be clicked.
function startGenerator() {
    const bytes = Uint8Array.fromBase64?.(generatorWasm) ?? fromBase64(generatorWasm);
    const imports = {
        wasi_snapshot_preview1: {
            proc_exit(code) {
                throw new WebAssembly.RuntimeError(`the generator stopped (${code})`);
            },
        },
        env: { emscripten_notify_memory_growth() {} },
    };
    const { exports } = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
    exports._initialize();
    return exports;
}

const generator = (() => {
    try {
        return startGenerator();
    } catch {
        document.getElementById('failed').hidden = false;
        for (const button of buttons) {
            button.disabled = true;
        }
        return null;
    }
})();

const codeView = createCodeView(byRole('output'), (...where) => generator.brevanta_scroll_to_show(...where));

// Before the first frame is drawn: nothing needs the fonts fitted to generate.
requestAnimationFrame(() => fitFonts(form));

// --- Keyboard: Enter as the shared rule has it for each control (data-enter):
// on to the next stop, as Tab goes, its text selected as Tab selects it, or
// nothing. The Enter that commits an input method's composition is the input
// method's: some engines send it with isComposing false but the key code 229.
// An open list takes its Enter to pick the item: some engines pass that Enter to
// the page too, and tell the page that the list is open; the others keep it.
const stops = [...form.querySelectorAll('input, select, button')];
const isOpen = CSS.supports('selector(:open)') ? (element) => element.matches(':open') : () => false;
form.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing || event.keyCode === 229 || isOpen(event.target)) {
        return;
    }
    const rule = event.target.dataset?.enter;
    if (rule === 'next') {
        event.preventDefault();
        const next = stops[(stops.indexOf(event.target) + 1) % stops.length];
        next.focus();
        if (next instanceof HTMLInputElement) {
            next.select();
        }
    } else if (rule === 'nothing') {
        event.preventDefault();
    }
});

// --- Generate: the new snippet comes back alone. Making it needs room in the
// generator's memory for the names, and for the old code and the new at once.
// Where there is none (no room for the names, or the generator stops for want
// of it), the output box stays as it was, the page says so, and the next click
// starts afresh, its stack where it was.

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const noRoom = document.getElementById('noroom');
// The generator's stack, under the names each Emscripten exports it by: Debian
// 12's (3.1.6) stackSave and stackRestore, Debian 13's (3.1.69) the others.
const saveStack = generator?.stackSave ?? generator?.emscripten_stack_get_current;
const restoreStack = generator?.stackRestore ?? generator?._emscripten_stack_restore;

// The new snippet; '' where the action makes none; null where it could not be made.
function generateTail() {
    const texts = fields.map((field) => encoder.encode(field.value));
    const size = texts.reduce((sum, text) => sum + text.length, 0);
    const stack = saveStack();
    let buffer = 0;
    try {
        buffer = generator.malloc(Math.max(size, 1));
        if (buffer === 0) {
            return null;
        }
        const memory = new Uint8Array(generator.memory.buffer);
        const args = [];
        let at = buffer;
        for (const text of texts) {
            memory.set(text, at);
            args.push(at, text.length);
            at += text.length;
        }
        const tailSize = generator.brevanta_generate(...args);
        if (tailSize < 0) {
            return '';
        }
        return decoder.decode(new Uint8Array(generator.memory.buffer, generator.brevanta_tail(), tailSize));
    } catch {
        restoreStack(stack);
        return null;
    } finally {
        if (buffer !== 0) {
            generator.free(buffer);
        }
    }
}

byRole('generate').addEventListener('click', () => {
    const tail = generateTail();
    noRoom.hidden = tail !== null;
    if (tail) {
        codeView.show(tail);
    }
});

// --- Exit: a page cannot close a tab it did not open, so the form ends as the
// window would, its text with it, and a line says that the page may be closed.

byRole('exit').addEventListener('click', () => {
    codeView.clear();
    form.remove();
    document.getElementById('ended').hidden = false;
    generator.brevanta_end();
});
