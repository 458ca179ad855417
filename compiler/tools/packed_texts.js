// Texts packed into one comment: the body of a function whose source text (the
// function's, or that of the file holding it) the page reads back when it first
// needs one of them. A browser skips a comment
// several times faster than it scans string literals of the same size, so a page
// pays little for the texts it never uses. A "*/" inside a text is stored with
// a U+0001 between its two characters, a character no packed text may hold.
// Used by bundle_runtime.js for the toolkit's cached modules, texts and sheets.
'use strict';

const MARK = '\u0001';

// entries: [key, text] pairs. Returns {holder, index}: the function's source,
// and each key's [offset, length] in the comment, as a reader takes them.
function pack(entries) {
  let packed = '';
  const index = {};
  for (const [key, text] of entries) {
    if (text.includes(MARK)) throw new Error(`the text ${key} holds U+0001, which marks a packed "*/"`);
    const stored = text.split('*/').join('*' + MARK + '/');
    index[key] = [packed.length, stored.length];
    packed += stored;
  }
  return { holder: `function () {/*${packed}*/}`, index };
}

// The page's reader, as source: given the holder function or a source text whose
// first comment is the holder's, a function of an index entry that gives the text back.
const READER = `function (holder) {
  var source = String(holder), base = source.indexOf('/*') + 2;
  return function (at) {
    var text = source.substr(base + at[0], at[1]);
    return text.indexOf('\\u0001') < 0 ? text : text.split('*\\u0001/').join('*/');
  };
}`;

module.exports = { pack, READER };
