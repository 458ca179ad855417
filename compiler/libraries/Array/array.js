function mallow_ArraySize(holder, dimension) {
  var items = holder.array;
  for (var level = 1; level < (dimension || 1); level++) {
    if (!items || !items.length) return -1;
    items = items[0];
  }
  return holder.sizes === undefined && !holder.array.length ? -1 : items.length - 1;
}
function mallow_FreeArray(holder) { holder.array = []; holder.sizes = [-1]; }
