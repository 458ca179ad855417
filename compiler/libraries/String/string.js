function mallow_Str(value) { return String(Math.trunc(value)); }
function mallow_FormatFloat(value, decimals, significant) {
  if (decimals !== undefined) return Number(value).toFixed(Math.max(0, Math.min(decimals, 100)));
  if (!isFinite(value)) return isNaN(value) ? 'NaN' : value > 0 ? '+Infinity' : '-Infinity';
  return String(Number(Number(value).toPrecision(significant)));
}
function mallow_StrF(value, decimals) { return mallow_FormatFloat(Math.fround(value), decimals, 7); }
function mallow_StrD(value, decimals) { return mallow_FormatFloat(value, decimals, 16); }
function mallow_Chr(value) { return value >= 0 && value <= 0x10FFFF ? String.fromCodePoint(value) : ''; }
function mallow_Asc(text) { return text.length ? text.codePointAt(0) : 0; }
function mallow_Len(text) { return text.length; }
function mallow_Left(text, length) { return text.substring(0, Math.max(length, 0)); }
function mallow_Right(text, length) { return length <= 0 ? '' : text.substring(Math.max(text.length - length, 0)); }
function mallow_Mid(text, start, length) {
  start = Math.max(start, 1) - 1;
  return length === undefined || length < 0 ? text.substring(start) : text.substr(start, length);
}
function mallow_TrimWith(text, character, atStart, atEnd) {
  if (character === undefined) character = ' ';
  if (!character.length) return text;
  while (atStart && text.startsWith(character)) text = text.substring(character.length);
  while (atEnd && text.length && text.endsWith(character)) text = text.substring(0, text.length - character.length);
  return text;
}
function mallow_Trim(text, character) { return mallow_TrimWith(text, character, true, true); }
function mallow_LTrim(text) { return mallow_TrimWith(text, ' ', true, false); }
function mallow_RTrim(text) { return mallow_TrimWith(text, ' ', false, true); }
function mallow_UCase(text) { return text.toUpperCase(); }
function mallow_LCase(text) { return text.toLowerCase(); }
function mallow_FindString(text, find, start) {
  if (!find.length) return 0;
  return text.indexOf(find, Math.max((start || 1) - 1, 0)) + 1;
}
function mallow_ReplaceString(text, find, replacement) { return find.length ? text.split(find).join(replacement) : text; }
function mallow_CountString(text, find) { return find.length ? text.split(find).length - 1 : 0; }
function mallow_StringField(text, index, delimiter) {
  if (index < 1) return '';
  var fields = delimiter.length ? text.split(delimiter) : [text];
  return index <= fields.length ? fields[index - 1] : '';
}
function mallow_InsertString(text, insert, position) {
  var at = Math.min(Math.max(position, 1) - 1, text.length);
  return text.substring(0, at) + insert + text.substring(at);
}
function mallow_RemoveString(text, remove) { return mallow_ReplaceString(text, remove, ''); }
function mallow_ReverseString(text) { return Array.from(text).reverse().join(''); }
function mallow_Space(length) { return length > 0 ? ' '.repeat(length) : ''; }
function mallow_LSet(text, length, character) {
  if (length <= 0) return '';
  var pad = (character || ' ').charAt(0) || ' ';
  return text.length >= length ? text.substring(0, length) : text + pad.repeat(length - text.length);
}
function mallow_RSet(text, length, character) {
  if (length <= 0) return '';
  var pad = (character || ' ').charAt(0) || ' ';
  return text.length >= length ? text.substring(0, length) : pad.repeat(length - text.length) + text;
}
function mallow_Unsigned64(value) { return BigInt.asUintN(64, BigInt(Math.trunc(Number(value)) || 0)); }
function mallow_Hex(value) { return mallow_Unsigned64(value).toString(16).toUpperCase(); }
function mallow_Bin(value) { return mallow_Unsigned64(value).toString(2); }
function mallow_Val(text) {
  var match = /^\s*([+-]?)(\$[0-9a-fA-F]+|%[01]+|\d+)/.exec(text);
  if (!match) return 0;
  var digits = match[2], sign = match[1] === '-' ? -1 : 1;
  if (digits[0] === '$') return sign * parseInt(digits.substring(1), 16);
  if (digits[0] === '%') return sign * parseInt(digits.substring(1), 2);
  return sign * parseInt(digits, 10);
}
function mallow_ValD(text) {
  var value = parseFloat(text);
  return isNaN(value) ? 0 : value;
}
function mallow_ValF(text) { return Math.fround(mallow_ValD(text)); }
