function mallow_DateOf(seconds) { return new Date(seconds * 1000); }
function mallow_Date(year, month, day, hour, minute, second) {
  if (year === undefined) {
    var now = new Date();
    return Math.floor((now.getTime() - now.getTimezoneOffset() * 60000) / 1000);
  }
  return Math.floor(Date.UTC(year, month - 1, day, hour, minute, second) / 1000);
}
function mallow_Year(d) { return mallow_DateOf(d).getUTCFullYear(); }
function mallow_Month(d) { return mallow_DateOf(d).getUTCMonth() + 1; }
function mallow_Day(d) { return mallow_DateOf(d).getUTCDate(); }
function mallow_Hour(d) { return mallow_DateOf(d).getUTCHours(); }
function mallow_Minute(d) { return mallow_DateOf(d).getUTCMinutes(); }
function mallow_Second(d) { return mallow_DateOf(d).getUTCSeconds(); }
function mallow_DayOfWeek(d) { return mallow_DateOf(d).getUTCDay(); }
function mallow_DayOfYear(d) {
  var date = mallow_DateOf(d);
  return Math.floor((date - Date.UTC(date.getUTCFullYear(), 0, 1)) / 86400000) + 1;
}
// Types: 0 year, 1 month, 2 week, 3 day, 4 hour, 5 minute, 6 second.
function mallow_AddDate(d, type, value) {
  var date = mallow_DateOf(d);
  if (type === 0) date.setUTCFullYear(date.getUTCFullYear() + value);
  else if (type === 1) date.setUTCMonth(date.getUTCMonth() + value);
  else return d + value * [0, 0, 604800, 86400, 3600, 60, 1][type];
  return Math.floor(date.getTime() / 1000);
}
function mallow_Two(n) { return (n < 10 ? '0' : '') + n; }
function mallow_FormatDate(mask, d) {
  var date = mallow_DateOf(d);
  var parts = { '%yyyy': String(date.getUTCFullYear()), '%yy': mallow_Two(date.getUTCFullYear() % 100),
                '%mm': mallow_Two(date.getUTCMonth() + 1), '%dd': mallow_Two(date.getUTCDate()),
                '%hh': mallow_Two(date.getUTCHours()), '%ii': mallow_Two(date.getUTCMinutes()),
                '%ss': mallow_Two(date.getUTCSeconds()) };
  return mask.replace(/%yyyy|%yy|%mm|%dd|%hh|%ii|%ss/g, function (token) { return parts[token]; });
}
function mallow_ParseDate(mask, text) {
  var fields = { y: 1970, m: 1, d: 1, h: 0, i: 0, s: 0 }, at = 0;
  var tokens = mask.split(/(%yyyy|%yy|%mm|%dd|%hh|%ii|%ss)/);
  for (var k = 0; k < tokens.length; k++) {
    var token = tokens[k];
    if (!token) continue;
    if (token[0] !== '%') {
      if (text.substr(at, token.length) !== token) return -1;
      at += token.length;
      continue;
    }
    var width = token === '%yyyy' ? 4 : 2, digits = text.substr(at, width);
    if (!/^\d+$/.test(digits) || digits.length !== width) return -1;
    fields[token[1]] = parseInt(digits, 10) + (token === '%yy' ? 2000 : 0);
    at += width;
  }
  return mallow_Date(fields.y, fields.m, fields.d, fields.h, fields.i, fields.s);
}
