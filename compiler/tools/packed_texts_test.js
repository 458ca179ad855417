// Texts packed into a comment come back as they were through the page's reader,
// from the holder function or from the text of a file that calls a function with it,
// comment ends and non-ASCII text included; a text the mark could corrupt is refused.
'use strict';
const assert = require('assert');
const { pack, READER } = require('./packed_texts');

const texts = [['a', 'define([],function(){return/\\*\\//.test("*/")});'], ['b', ''], ['c', 'é\u2028*/*/x'],
               ['d', '/* a comment */ */*']];
const { holder, index } = pack(texts);
const reader = eval(`(${READER})`);
for (const source of [eval(`(${holder})`), `f(${holder});\n`]) {
  const read = reader(source);
  for (const [key, text] of texts) assert.strictEqual(read(index[key]), text, key);
}
assert.throws(() => pack([['e', 'x\u0001y']]), /U\+0001/);
console.log(`ok ${texts.length} texts`);
