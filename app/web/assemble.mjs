// Puts the page together into one file that needs nothing else: the form's parts,
// the style, the page's scripts with the generator's WebAssembly inside, the icon
// as a data URL, a Content-Security-Policy that lets in exactly these inline
// parts and nothing from the network, and the licences of what it carries.
// Usage: node assemble.mjs OUT SHELL HEAD BODY STYLE... -- WASM SCRIPT... -- ICON -- LICENCE...
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const usage = 'usage: node assemble.mjs OUT SHELL HEAD BODY STYLE... -- WASM SCRIPT... -- ICON -- LICENCE...';
const [out, shell, head, body, ...rest] = process.argv.slice(2);
const groups = [[]];
for (const argument of rest) {
    if (argument === '--') {
        groups.push([]);
    } else {
        groups[groups.length - 1].push(argument);
    }
}
if (!out || groups.length !== 4 || groups[1].length < 1 || groups[2].length !== 1 || groups[3].length < 1) {
    console.error(usage);
    process.exit(2);
}
const [styles, [wasm, ...scripts], [iconFile], licences] = groups;
// As the HTML parser sees it: every CR LF and lone CR is a line feed. The
// policy's hashes are taken over that, whatever line ends the sources have.
const read = (file) => readFileSync(file, 'utf8').replace(/\r\n?/g, '\n');
const joined = (files) => files.map(read).join('\n');
const style = joined(styles);
// The page's scripts share one scope of their own, with the generator's
// WebAssembly as base64 in it.
const generatorWasm = readFileSync(wasm).toString('base64');
const script = `(() => {\n'use strict';\nconst generatorWasm = '${generatorWasm}';\n${joined(scripts)}\n})();\n`;
const icon = readFileSync(iconFile);
// One comment at the end of the file; none of its text may end it early.
const notices = licences.map(read).join('\n\n').trim();

for (const [name, text, end] of [
    ['style', style, '</style'],
    ['script', script, '</script'],
    ['notices', notices, '--'],
]) {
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
    notices,
};
// A function as the replacement, so that "$" in the scripts stays as it is.
const page = read(shell).replace(/\{\{(\w+)\}\}/g, (match, name) => {
    if (!(name in parts)) {
        throw new Error(`the shell asks for an unknown part: ${match}`);
    }
    return parts[name];
});
writeFileSync(out, page);
