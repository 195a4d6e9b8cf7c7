// --- The window. The form's elements come from the form data; this finds them
// by what they do (data-role). It runs after the generator's module code, which
// defines createBrevanta, and after the font fitting and the output box.

const form = document.getElementById('MainWindow');
const byRole = (role) => form.querySelector(`[data-role="${role}"]`);
const fields = ['action', 'buttonName', 'functionName', 'sceneName'].map(byRole);
const buttons = [byRole('generate'), byRole('exit')];
const codeView = createCodeView(byRole('output'));

// Engines from before Uint8Array.fromBase64.
function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}

// The generator, once its module is ready; clicks made before then wait for it.
// Its WebAssembly, small, is compiled at once, so that it is ready with the form.
// Emscripten's factory gives the module with a promise of it, or, in later
// versions, the promise alone. Where it cannot start (an engine without
// WebAssembly, a policy that forbids compiling it), the page says so and nothing
// can be clicked.
const generator = new Promise((resolve, reject) => {
    const created = createBrevanta({
        instantiateWasm(imports, receive) {
            try {
                const bytes = Uint8Array.fromBase64?.(generatorWasm) ?? fromBase64(generatorWasm);
                const module = new WebAssembly.Module(bytes);
                receive(new WebAssembly.Instance(module, imports), module);
            } catch (error) {
                reject(error);
            }
            return {};
        },
    });
    Promise.resolve(created.ready ?? created).then(resolve, reject);
});
generator.catch(() => {
    document.getElementById('failed').hidden = false;
    for (const button of buttons) {
        button.disabled = true;
    }
});

// Before the first frame is drawn: nothing needs the fonts fitted to generate.
requestAnimationFrame(() => fitFonts(form));

// --- Keyboard: Enter as the shared rule has it for each control (data-enter):
// on to the next stop, as Tab goes, or nothing. The Enter that commits an input
// method's composition is the input method's: some engines send it with
// isComposing false but the key code 229.
const stops = [...form.querySelectorAll('input, select, button')];
form.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing || event.keyCode === 229) {
        return;
    }
    const rule = event.target.dataset?.enter;
    if (rule === 'next') {
        event.preventDefault();
        stops[(stops.indexOf(event.target) + 1) % stops.length].focus();
    } else if (rule === 'nothing') {
        event.preventDefault();
    }
});

// --- Generate: the new snippet comes back alone.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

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
    codeView.show(decoder.decode(module.HEAPU8.subarray(tail, tail + tailSize)));
});

// --- Exit: a page cannot close a tab it did not open, so the form ends as the
// window would, its text with it, and a line says that the page may be closed.

byRole('exit').addEventListener('click', async () => {
    codeView.clear();
    form.remove();
    document.getElementById('ended').hidden = false;
    (await generator)._brevanta_end();
});
