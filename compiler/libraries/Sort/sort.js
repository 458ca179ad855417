function mallow_CompareValues(options) {
  var descending = options & 1, noCase = options & 2;
  return function (a, b) {
    if (noCase && typeof a === 'string') { a = a.toLowerCase(); b = b.toLowerCase(); }
    var order = a < b ? -1 : a > b ? 1 : 0;
    return descending ? -order : order;
  };
}
function mallow_Shuffle(items) {
  for (var i = items.length - 1; i > 0; i--) {
    var j = Math.floor(Math.random() * (i + 1)), kept = items[i];
    items[i] = items[j]; items[j] = kept;
  }
}
function mallow_SortArray(holder, options) { holder.array.sort(mallow_CompareValues(options)); }
function mallow_SortList(list, options) {
  var compare = mallow_CompareValues(options), field = list.field;
  list.items.sort(function (a, b) { return compare(a[field], b[field]); });
  mallow_ResetList(list);
}
function mallow_RandomizeArray(holder) { mallow_Shuffle(holder.array); }
function mallow_RandomizeList(list) { mallow_Shuffle(list.items); mallow_ResetList(list); }
