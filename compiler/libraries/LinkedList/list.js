/* With no current element (before the first, after the last, or empty) the
   current element is a detached one, made when first reached: a write to L()
   lands there instead of stopping the program, and the list stays as it was. */
function mallow_List(ctor, field, isNative) {
  this.ctor = ctor; this.field = field; this.isNative = isNative;
  this.items = []; this.index = -1; this.element = null; this.detached = null;
}
Object.defineProperty(mallow_List.prototype, 'current', {
  get: function () { return this.element || this.detached || (this.detached = new this.ctor()); }
});
function mallow_NewList(ctor, field, isNative) { return new mallow_List(ctor, field, isNative); }
function mallow_SetCurrent(list, index) {
  list.index = index;
  list.element = index >= 0 && index < list.items.length ? list.items[index] : null;
  if (!list.element) list.detached = null;
  return list.element || 0;
}
// With no current element the new one goes at the end.
function mallow_AddElement(list) {
  var at = list.element ? list.index + 1 : list.items.length;
  list.items.splice(at, 0, new list.ctor());
  return mallow_SetCurrent(list, at);
}
function mallow_InsertElement(list) {
  var at = Math.max(list.index, 0);
  list.items.splice(at, 0, new list.ctor());
  return mallow_SetCurrent(list, at);
}
// Deleting the first element leaves the list before the first, so a walk that
// deletes goes on with the element that followed.
function mallow_DeleteElement(list) {
  if (!list.element) return 0;
  list.items.splice(list.index, 1);
  return mallow_SetCurrent(list, list.index - 1);
}
function mallow_ClearList(list) { list.items = []; mallow_SetCurrent(list, -1); }
function mallow_ListSize(list) { return list.items.length; }
function mallow_ListIndex(list) { return list.element ? list.index : -1; }
function mallow_FirstElement(list) { return mallow_SetCurrent(list, list.items.length ? 0 : -1); }
function mallow_LastElement(list) { return mallow_SetCurrent(list, list.items.length - 1); }
function mallow_NextElement(list) { return mallow_SetCurrent(list, Math.min(list.index + 1, list.items.length)); }
function mallow_PreviousElement(list) { return mallow_SetCurrent(list, Math.max(list.index - 1, -1)); }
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
