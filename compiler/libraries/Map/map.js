function mallow_NewMap(ctor, isNative) {
  return { ctor: ctor, isNative: isNative, items: new Map(), keys: null, position: -1, currentKey: '', current: null };
}
// Reaching an element by key leaves a running ForEach where it is.
function mallow_MapSetCurrent(map, key) {
  map.currentKey = key;
  map.current = map.items.get(key) || null;
  return map.current || 0;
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
  if (!map.items.delete(target)) return 0;
  if (target === map.currentKey) { map.current = null; map.currentKey = ''; }
  return 1;
}
function mallow_ClearMap(map) { map.items.clear(); map.current = null; map.currentKey = ''; map.keys = null; }
function mallow_MapSize(map) { return map.items.size; }
function mallow_MapKey(map) { return map.current ? map.currentKey : ''; }
function mallow_ResetMap(map) { map.keys = Array.from(map.items.keys()); map.position = -1; map.current = null; }
// Keys deleted while the elements are walked are passed over.
function mallow_NextMapElement(map) {
  if (!map.keys) mallow_ResetMap(map);
  while (++map.position < map.keys.length)
    if (map.items.has(map.keys[map.position])) return mallow_MapSetCurrent(map, map.keys[map.position]);
  map.position = map.keys.length;
  map.current = null;
  return 0;
}
function mallow_CopyMap(source, dest) {
  dest.ctor = source.ctor; dest.isNative = source.isNative; dest.items = new Map();
  source.items.forEach(function (item, key) {
    var copy = new source.ctor();
    if (typeof item.copy === 'function') item.copy(copy); else Object.assign(copy, item);
    dest.items.set(key, copy);
  });
  dest.current = null; dest.currentKey = ''; dest.keys = null;
  return 1;
}
