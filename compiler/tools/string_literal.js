// A JavaScript string literal of any text, in the quote the text holds fewer of,
// so that it needs the fewest escapes (minified code quotes mostly with double
// quotes). Used by bundle_runtime.js for the cached modules and texts.
'use strict';

const ESCAPES = { '\\': '\\\\', '\n': '\\n', '\r': '\\r', '\u2028': '\\u2028', '\u2029': '\\u2029' };

function quoted(text) {
  const count = (quote) => text.split(quote).length;
  const quote = count("'") <= count('"') ? "'" : '"';
  return quote + text.replace(/[\\\n\r\u2028\u2029]/g, (c) => ESCAPES[c]).split(quote).join('\\' + quote) + quote;
}

module.exports = { quoted };
