// Puts the page together into one file that needs nothing else: the form's parts,
// the style, the page's scripts with the generator's WebAssembly inside, the icon
// as a data URL, and a Content-Security-Policy that lets in exactly these inline
// parts and nothing from the network.
// Usage: node assemble.mjs OUT SHELL HEAD BODY STYLE... -- WASM SCRIPT... -- ICON
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [out, shell, head, body, ...rest] = process.argv.slice(2);
const firstSeparator = rest.indexOf('--');
const secondSeparator = rest.indexOf('--', firstSeparator + 1);
if (!out || firstSeparator < 0 || secondSeparator < 0 || secondSeparator + 2 !== rest.length) {
    console.error('usage: node assemble.mjs OUT SHELL HEAD BODY STYLE... -- WASM SCRIPT... -- ICON');
    process.exit(2);
}
// As the HTML parser sees it: every CR LF and lone CR is a line feed. The
// policy's hashes are taken over that, whatever line ends the sources have.
const read = (file) => readFileSync(file, 'utf8').replace(/\r\n?/g, '\n');
const joined = (files) => files.map(read).join('\n');
const style = joined(rest.slice(0, firstSeparator));
const [wasm, ...scripts] = rest.slice(firstSeparator + 1, secondSeparator);
// The page's scripts share one scope of their own, with the generator's
// WebAssembly as base64 in it.
const generatorWasm = readFileSync(wasm).toString('base64');
const script = `(() => {\n'use strict';\nconst generatorWasm = '${generatorWasm}';\n${joined(scripts)}\n})();\n`;
const icon = readFileSync(rest[secondSeparator + 1]);

for (const [name, text, end] of [['style', style, '</style'], ['script', script, '</script']]) {
    if (text.toLowerCase().includes(end)) {
        console.error(`the ${name} contains ${end}, which would end it early`);
        process.exit(1);
    }
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
    "default-src 'none'",
    `script-src ${hash(script)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`,
    'img-src data:',
    "base-uri 'none'",
    "form-action 'none'",
].join('; ');

const parts = {
    csp: policy,
    head: read(head).trim(),
    icon: `data:image/png;base64,${icon.toString('base64')}`,
    style,
    body: read(body).trim(),
    script,
};
// A function as the replacement, so that "$" in the scripts stays as it is.
const page = read(shell).replace(/\{\{(\w+)\}\}/g, (match, name) => {
    if (!(name in parts)) {
        throw new Error(`the shell asks for an unknown part: ${match}`);
    }
    return parts[name];
});
writeFileSync(out, page);
