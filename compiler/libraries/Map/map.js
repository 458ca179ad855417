/* With no current element (before the first, after the last, deleted, or
   empty) the current element is a detached one, made when first reached, as
   for lists: a write to M() lands there and the map stays as it was. */
function mallow_Map(ctor, isNative) {
  this.ctor = ctor; this.isNative = isNative; this.items = new Map(); this.keys = null; this.position = -1;
  this.currentKey = null; this.element = null; this.detached = null;
}
Object.defineProperty(mallow_Map.prototype, 'current', {
  get: function () { return this.element || this.detached || (this.detached = new this.ctor()); }
});
function mallow_NewMap(ctor, isNative) { return new mallow_Map(ctor, isNative); }
// Reaching an element by key leaves a running ForEach where it is.
function mallow_MapSetCurrent(map, key) {
  map.element = key === null ? null : map.items.get(key) || null;
  map.currentKey = map.element ? key : null;
  if (!map.element) map.detached = null;
  return map.element || 0;
}
// A key added while the elements are walked is walked too.
function mallow_MapAddKey(map, key) {
  if (!map.items.has(key) && map.keys) map.keys.push(key);
  map.items.set(key, new map.ctor());
}
function mallow_GetMapElement(map, key) {
  key = String(key);
  if (!map.items.has(key)) mallow_MapAddKey(map, key);
  return mallow_MapSetCurrent(map, key);
}
function mallow_AddMapElement(map, key) {
  key = String(key);
  mallow_MapAddKey(map, key);
  return mallow_MapSetCurrent(map, key);
}
function mallow_FindMapElement(map, key) {
  key = String(key);
  return map.items.has(key) ? mallow_MapSetCurrent(map, key) : 0;
}
function mallow_DeleteMapElement(map, key) {
  var target = key === undefined ? map.currentKey : String(key);
  if (target === null || !map.items.delete(target)) return 0;
  if (target === map.currentKey) mallow_MapSetCurrent(map, null);
  return 1;
}
function mallow_ClearMap(map) { map.items.clear(); map.keys = null; mallow_MapSetCurrent(map, null); }
function mallow_MapSize(map) { return map.items.size; }
function mallow_MapKey(map) { return map.element ? map.currentKey : ''; }
function mallow_ResetMap(map) { map.keys = Array.from(map.items.keys()); map.position = -1; mallow_MapSetCurrent(map, null); }
// Keys deleted while the elements are walked are passed over.
function mallow_NextMapElement(map) {
  if (!map.keys) mallow_ResetMap(map);
  while (++map.position < map.keys.length)
    if (map.items.has(map.keys[map.position])) return mallow_MapSetCurrent(map, map.keys[map.position]);
  map.position = map.keys.length;
  return mallow_MapSetCurrent(map, null);
}
function mallow_CopyMap(source, dest) {
  dest.ctor = source.ctor; dest.isNative = source.isNative; dest.items = new Map();
  source.items.forEach(function (item, key) {
    var copy = new source.ctor();
    if (typeof item.copy === 'function') item.copy(copy); else Object.assign(copy, item);
    dest.items.set(key, copy);
  });
  dest.keys = null;
  mallow_MapSetCurrent(dest, null);
  return 1;
}
