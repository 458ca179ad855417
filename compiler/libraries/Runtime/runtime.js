var mallow_RuntimeItems = new Map();   // visible name -> { value } or { scriptName }
function mallow_Runtime_AddProcedure(name, scriptName) { mallow_RuntimeItems.set(name, { scriptName: scriptName }); }
function mallow_Runtime_AddInteger(name, value) { mallow_RuntimeItems.set(name, { value: value }); }
function mallow_Runtime_AddDouble(name, value) { mallow_RuntimeItems.set(name, { value: value }); }
function mallow_Runtime_AddString(name, value) { mallow_RuntimeItems.set(name, { value: value }); }
function mallow_Runtime_AddVariable(name, scriptName) { mallow_RuntimeItems.set(name, { scriptName: scriptName }); }
function mallow_IsRuntime(name) { return mallow_RuntimeItems.has(name) ? 1 : 0; }
function mallow_RuntimeValue(name, empty) {
  var item = mallow_RuntimeItems.get(name);
  if (!item) return empty;
  return 'value' in item ? item.value : globalThis[item.scriptName];
}
function mallow_GetRuntimeInteger(name) { return Math.trunc(Number(mallow_RuntimeValue(name, 0))) || 0; }
function mallow_GetRuntimeDouble(name) { return Number(mallow_RuntimeValue(name, 0)) || 0; }
function mallow_GetRuntimeString(name) { return String(mallow_RuntimeValue(name, '')); }
function mallow_SetRuntimeValue(name, value) {
  var item = mallow_RuntimeItems.get(name);
  if (!item || !item.scriptName || typeof globalThis[item.scriptName] === 'function') return 0;
  globalThis[item.scriptName] = value;
  return 1;
}
function mallow_SetRuntimeInteger(name, value) { return mallow_SetRuntimeValue(name, value); }
function mallow_SetRuntimeDouble(name, value) { return mallow_SetRuntimeValue(name, value); }
function mallow_SetRuntimeString(name, value) { return mallow_SetRuntimeValue(name, String(value)); }
function mallow_GetRuntimeProcedure(name) {
  var item = mallow_RuntimeItems.get(name);
  return item && item.scriptName && typeof globalThis[item.scriptName] === 'function' ? globalThis[item.scriptName] : 0;
}
