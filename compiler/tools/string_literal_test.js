// String literals of the runtime bundle: each reads back as the text it was made
// of, in the quote that needs fewer escapes.
'use strict';
const assert = require('assert');
const { quoted } = require('./string_literal');

const rows = [
  ['', "''"],
  ['define("a",function(){return"b"})', '\'define("a",function(){return"b"})\''],
  ["it's", '"it\'s"'],
  // a backslash before a quote stays a backslash, and the quote is escaped once
  ['a\\"b\'c\'', '"a\\\\\\"b\'c\'"'],
  ['line\nbreak\r\u2028\u2029end', "'line\\nbreak\\r\\u2028\\u2029end'"],
  ['</script><!--\t\u0000\ud83d\ude00', "'</script><!--\t\u0000\ud83d\ude00'"],
];
for (const [text, literal] of rows) {
  assert.strictEqual(quoted(text), literal, text);
  assert.strictEqual(new Function(`return ${quoted(text)};`)(), text, text);
}
console.log(`ok ${rows.length} literals`);
