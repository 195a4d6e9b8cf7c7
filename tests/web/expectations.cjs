// The table of expectations, tests/expectations.json, for the page's suites:
// every text as one string.
'use strict';

const table = require('../expectations.json');

// A string, or a list of pieces: strings, and {"repeat": TEXT, "times": N}.
function text(value) {
    if (value === undefined) {
        return '';
    }
    if (typeof value === 'string') {
        return value;
    }
    if (!Array.isArray(value)) {
        return value.repeat.repeat(value.times);
    }
    return value.map(text).join('');
}

const expand = (c) => ({ ...c, output: text(c.output), button: text(c.button), function: text(c.function), scene: text(c.scene), code: text(c.code) });

const find = (name) => {
    for (const list of [table.actions, table.cases, table.generatorCases, table.unusualNames]) {
        const found = list.find((c) => c.name === name);
        if (found) {
            return expand(found);
        }
    }
    throw new Error(`tests/expectations.json has no case named ${name}`);
};

module.exports = {
    ...table,
    actions: table.actions.map(expand),
    cases: table.cases.map(expand),
    unusualNames: table.unusualNames.map(expand),
    windowCases: table.windowCases.map(find),
    find,
    control: (name) => table.controls.find((c) => c.name === name),
};
