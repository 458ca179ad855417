function mallow_BankerRound(x) {
  if (!isFinite(x)) return 0;
  if (Math.abs(x % 1) === 0.5) return 2 * Math.round(x / 2);
  return Math.round(x);
}
function mallow_CastByte(n) { return (n << 24) >> 24; }
function mallow_CastWord(n) { return (n << 16) >> 16; }
function mallow_CastLong(n) { return n | 0; }
function mallow_CastAscii(n) { return n & 0xFF; }
function mallow_CastCharacter(n) { return n & 0xFFFF; }
function mallow_CastUnicode(n) { return n & 0xFFFF; }
function mallow_CastQuad(x) { return mallow_BankerRound(x); }
function mallow_XOr(a, b) { return (a ? 1 : 0) ^ (b ? 1 : 0); }
function mallow_AssignFixedString(s, length) {
  s = String(s);
  while (s.length < length) s += ' ';
  return s.length > length ? s.substring(0, length) : s;
}
function mallow_SysArray() { this.array = []; this.typeCode = 0; this.ctor = null; }
function mallow_DefaultValue(typeCode, ctor) {
  if (ctor) return new ctor();
  return typeCode === 8 || typeCode === 10 ? '' : 0;
}
function mallow_FillDimension(sizes, level, typeCode, ctor) {
  var items = new Array(sizes[level] + 1);
  for (var i = 0; i < items.length; i++)
    items[i] = level + 1 < sizes.length ? mallow_FillDimension(sizes, level + 1, typeCode, ctor)
                                        : mallow_DefaultValue(typeCode, ctor);
  return items;
}
function mallow_Dim(holder, typeCode, sizes, ctor) {
  holder.typeCode = typeCode;
  holder.ctor = ctor;
  holder.sizes = sizes.map(function (n) { return Math.max(n | 0, -1); });
  holder.array = mallow_FillDimension(holder.sizes, 0, typeCode, ctor);
}
function mallow_ResizeLast(items, level, holder) {
  var last = holder.sizes.length - 1;
  if (level < last) {
    items.forEach(function (inner) { mallow_ResizeLast(inner, level + 1, holder); });
    return;
  }
  var length = holder.sizes[last] + 1;
  if (items.length > length) items.length = length;
  while (items.length < length) items.push(mallow_DefaultValue(holder.typeCode, holder.ctor));
}
function mallow_ReDim(holder, lastSize) {
  if (!holder.sizes) return mallow_Dim(holder, holder.typeCode, [lastSize], holder.ctor);
  holder.sizes[holder.sizes.length - 1] = Math.max(lastSize | 0, -1);
  mallow_ResizeLast(holder.array, 0, holder);
}
function mallow_CopyValue(value, ctor) {
  if (value && typeof value === 'object' && typeof value.copy === 'function' && ctor) {
    var copy = new ctor();
    value.copy(copy);
    return copy;
  }
  if (Array.isArray(value)) return value.map(function (item) { return mallow_CopyValue(item, ctor); });
  return value;
}
function mallow_CopyArray(source, dest) {
  dest.typeCode = source.typeCode;
  dest.ctor = source.ctor;
  dest.sizes = source.sizes ? source.sizes.slice() : undefined;
  dest.array = mallow_CopyValue(source.array, source.ctor);
}
