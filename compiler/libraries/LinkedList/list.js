function mallow_NewList(ctor, field, isNative) {
  return { ctor: ctor, field: field, isNative: isNative, items: [], index: -1, current: null };
}
function mallow_SetCurrent(list, index) {
  list.index = index;
  list.current = index >= 0 && index < list.items.length ? list.items[index] : null;
  return list.current || 0;
}
function mallow_AddElement(list) {
  list.items.splice(list.index + 1, 0, new list.ctor());
  return mallow_SetCurrent(list, list.index + 1);
}
function mallow_InsertElement(list) {
  var at = Math.max(list.index, 0);
  list.items.splice(at, 0, new list.ctor());
  return mallow_SetCurrent(list, at);
}
function mallow_DeleteElement(list) {
  if (list.index < 0 || list.index >= list.items.length) return 0;
  list.items.splice(list.index, 1);
  return mallow_SetCurrent(list, list.index - 1 < 0 && list.items.length ? 0 : list.index - 1);
}
function mallow_ClearList(list) { list.items = []; mallow_SetCurrent(list, -1); }
function mallow_ListSize(list) { return list.items.length; }
function mallow_ListIndex(list) { return list.current ? list.index : -1; }
function mallow_FirstElement(list) { return mallow_SetCurrent(list, list.items.length ? 0 : -1); }
function mallow_LastElement(list) { return mallow_SetCurrent(list, list.items.length - 1); }
function mallow_NextElement(list) {
  if (list.index + 1 >= list.items.length) { list.index = list.items.length; list.current = null; return 0; }
  return mallow_SetCurrent(list, list.index + 1);
}
function mallow_PreviousElement(list) {
  if (list.index <= 0) { mallow_SetCurrent(list, -1); return 0; }
  return mallow_SetCurrent(list, list.index - 1);
}
function mallow_SelectElement(list, index) {
  if (index < 0 || index >= list.items.length) return 0;
  return mallow_SetCurrent(list, index);
}
function mallow_ResetList(list) { mallow_SetCurrent(list, -1); }
function mallow_SwapElements(list, first, second) {
  var items = list.items;
  if (first < 0 || second < 0 || first >= items.length || second >= items.length) return 0;
  var kept = items[first]; items[first] = items[second]; items[second] = kept;
  mallow_SetCurrent(list, list.index);
  return 1;
}
function mallow_CopyList(source, dest) {
  dest.ctor = source.ctor; dest.field = source.field; dest.isNative = source.isNative;
  dest.items = source.items.map(function (item) {
    var copy = new source.ctor();
    if (typeof item.copy === 'function') item.copy(copy); else Object.assign(copy, item);
    return copy;
  });
  mallow_SetCurrent(dest, -1);
  return 1;
}
