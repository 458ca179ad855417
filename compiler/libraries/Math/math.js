var mallow_RandomState = null;
function mallow_Abs(x) { return Math.abs(x); }
function mallow_Sign(x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
function mallow_Sqr(x) { return Math.sqrt(x); }
function mallow_Pow(x, y) { return Math.pow(x, y); }
function mallow_Sin(x) { return Math.sin(x); }
function mallow_Cos(x) { return Math.cos(x); }
function mallow_Tan(x) { return Math.tan(x); }
function mallow_ASin(x) { return Math.asin(x); }
function mallow_ACos(x) { return Math.acos(x); }
function mallow_ATan(x) { return Math.atan(x); }
function mallow_ATan2(x, y) { return Math.atan2(y, x); }
function mallow_Exp(x) { return Math.exp(x); }
function mallow_Log(x) { return Math.log(x); }
function mallow_Log10(x) { return Math.log10(x); }
function mallow_Int(x) { return Math.trunc(x); }
function mallow_Round(x, mode) {
  if (mode === 1) return Math.floor(x);
  if (mode === 2) return Math.ceil(x);
  return mallow_BankerRound(x);
}
function mallow_Mod(x, y) { return x % y; }
function mallow_Radian(x) { return x * Math.PI / 180; }
function mallow_Degree(x) { return x * 180 / Math.PI; }
function mallow_IsNaN(x) { return isNaN(x) ? 1 : 0; }
function mallow_IsInfinity(x) { return x === Infinity || x === -Infinity ? 1 : 0; }
function mallow_NaN() { return NaN; }
function mallow_Infinity() { return Infinity; }
// A seeded sequence (xorshift) after RandomSeed, the browser's generator before.
function mallow_NextRandom() {
  if (mallow_RandomState === null) return Math.random();
  var x = mallow_RandomState;
  x ^= x << 13; x ^= x >>> 17; x ^= x << 5;
  mallow_RandomState = x | 0;
  return (x >>> 0) / 4294967296;
}
function mallow_Random(maximum, minimum) {
  var low = minimum === undefined ? 0 : Math.min(minimum, maximum);
  var high = minimum === undefined ? maximum : Math.max(minimum, maximum);
  return low + Math.floor(mallow_NextRandom() * (high - low + 1));
}
function mallow_RandomSeed(seed) { mallow_RandomState = (seed | 0) || 0x2545F491; }
