// The runtime's functions under Node: the base, arrays, lists, maps, sorting,
// strings, maths, dates and the debugger messages, loaded as the page loads them.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const source = process.argv[2];
const messages = [];
const context = vm.createContext({ window: { mallowDebug: (m) => messages.push(m) } });
context.mallow = {};
for (const file of ['SystemBase/base.js', 'Array/array.js', 'LinkedList/list.js', 'Map/map.js', 'Sort/sort.js',
                    'String/string.js', 'Math/math.js', 'Date/date.js', 'DebugOutput/debugoutput.js', 'Runtime/runtime.js'])
  vm.runInContext(fs.readFileSync(path.join(source, 'libraries', file), 'utf8'), context, { filename: file });
vm.runInContext(fs.readFileSync(path.join(source, 'runtime', 'debug.js'), 'utf8'), context);
vm.runInContext('function s_long() { this._l = 0; } s_long.prototype.copy = function (d) { d._l = this._l; };' +
                'function s_string() { this._s = ""; }', context);
// Objects are copied out of the script's realm so that deep comparisons see plain values.
const run = (code) => {
  const value = vm.runInContext(code, context);
  return value !== null && typeof value === 'object' ? JSON.parse(JSON.stringify(value)) : value;
};

const tests = {
  casts() {
    const rows = [['mallow_BankerRound(2.5)', 2], ['mallow_BankerRound(3.5)', 4], ['mallow_BankerRound(-2.5)', -2],
                  ['mallow_BankerRound(1.4)', 1], ['mallow_BankerRound(NaN)', 0], ['mallow_CastByte(200)', -56],
                  ['mallow_CastWord(40000)', -25536], ['mallow_CastLong(4294967297)', 1], ['mallow_CastAscii(300)', 44],
                  ['mallow_CastUnicode(70000)', 4464], ['mallow_XOr(2, 0)', 1], ['mallow_XOr(2, 3)', 0],
                  ['mallow_AssignFixedString("abcdef", 3)', 'abc'], ['mallow_AssignFixedString("ab", 4)', 'ab  ']];
    for (const [code, expected] of rows) assert.strictEqual(run(code), expected, code);
  },
  arrays() {
    run('var a = new mallow_SysArray(); mallow_Dim(a, 5, [2, 1], null); a.array[2][1] = 7;');
    assert.deepStrictEqual(run('a.array'), [[0, 0], [0, 0], [0, 7]]);
    run('mallow_ReDim(a, 3);');
    assert.deepStrictEqual(run('a.array'), [[0, 0, 0, 0], [0, 0, 0, 0], [0, 7, 0, 0]]);
    run('var s = new mallow_SysArray(); mallow_Dim(s, 8, [1], null); var t = new mallow_SysArray(); mallow_CopyArray(s, t); t.array[0] = "x";');
    assert.deepStrictEqual(run('[s.array, t.array, mallow_ArraySize(a), mallow_ArraySize(a, 2)]'), [['', ''], ['x', ''], 2, 3]);
    run('var o = new mallow_SysArray(); mallow_Dim(o, 7, [1], s_long); o.array[0]._l = 4; var p = new mallow_SysArray(); mallow_CopyArray(o, p); p.array[0]._l = 9;');
    assert.strictEqual(run('o.array[0]._l'), 4, 'structure elements are copied, not shared');
  },
  lists() {
    run('var l = mallow_NewList(s_long, "_l", true); [3, 1, 2].forEach(function (v) { mallow_AddElement(l)._l = v; });');
    assert.deepStrictEqual(run('var seen = []; mallow_ResetList(l); while (mallow_NextElement(l)) seen.push(l.current._l); seen'), [3, 1, 2]);
    assert.strictEqual(run('mallow_NextElement(l)'), 0, 'past the end stays at the end');
    run('mallow_SelectElement(l, 1); mallow_DeleteElement(l);');
    assert.deepStrictEqual(run('[mallow_ListSize(l), mallow_ListIndex(l), l.current._l]'), [2, 0, 3]);
    run('mallow_FirstElement(l); mallow_InsertElement(l)._l = 9; mallow_SortList(l, 1);');
    assert.deepStrictEqual(run('l.items.map(function (e) { return e._l; })'), [9, 3, 2]);
    run('var c = mallow_NewList(s_long, "_l", true); mallow_CopyList(l, c); c.items[0]._l = 0; mallow_ClearList(l);');
    assert.deepStrictEqual(run('[mallow_ListSize(l), mallow_ListIndex(l), mallow_FirstElement(l), c.items.length]'), [0, -1, 0, 3]);
  },
  maps() {
    run('var m = mallow_NewMap(s_long, true); mallow_GetMapElement(m, "b")._l = 2; mallow_GetMapElement(m, "a")._l = 1;');
    assert.deepStrictEqual(run('var keys = []; mallow_ResetMap(m); while (mallow_NextMapElement(m)) keys.push(mallow_MapKey(m) + m.current._l); keys'), ['b2', 'a1']);
    assert.deepStrictEqual(run('[mallow_FindMapElement(m, "z"), mallow_FindMapElement(m, "a")._l, mallow_DeleteMapElement(m), mallow_MapSize(m), mallow_DeleteMapElement(m, "b"), mallow_MapSize(m)]'),
                           [0, 1, 1, 1, 1, 0]);
    // A walk goes on past reads by key, deleted keys and added ones.
    run('var n = mallow_NewMap(s_long, true); ["x", "y", "z"].forEach(function (k) { mallow_GetMapElement(n, k); });');
    assert.deepStrictEqual(run('var seen = []; mallow_ResetMap(n); while (mallow_NextMapElement(n)) { var k = mallow_MapKey(n); ' +
                               'seen.push(k); mallow_GetMapElement(n, "x"); if (k === "x") { mallow_DeleteMapElement(n, "y"); ' +
                               'mallow_AddMapElement(n, "w"); } } seen'), ['x', 'z', 'w']);
  },
  sorting() {
    run('var w = new mallow_SysArray(); mallow_Dim(w, 8, [2], null); w.array = ["b", "C", "a"]; mallow_SortArray(w, 0);');
    assert.deepStrictEqual(run('w.array'), ['C', 'a', 'b']);
    run('mallow_SortArray(w, 2);');
    assert.deepStrictEqual(run('w.array'), ['a', 'b', 'C']);
    run('mallow_SortArray(w, 3);');
    assert.deepStrictEqual(run('w.array'), ['C', 'b', 'a']);
  },
  strings() {
    const rows = [['mallow_Str(-12)', '-12'], ['mallow_StrF(1.5)', '1.5'], ['mallow_StrF(0.1)', '0.1'], ['mallow_StrF(2.345, 2)', '2.35'],
                  ['mallow_StrD(0.1 + 0.2)', '0.3'], ['mallow_StrD(1 / 3, 3)', '0.333'], ['mallow_Chr(233)', 'é'],
                  ['mallow_Asc("A")', 65], ['mallow_Left("hello", 2)', 'he'], ['mallow_Right("hello", 3)', 'llo'],
                  ['mallow_Right("hi", 5)', 'hi'], ['mallow_Mid("hello", 2, 3)', 'ell'], ['mallow_Mid("hello", 3)', 'llo'],
                  ['mallow_Trim("  x  ")', 'x'], ['mallow_Trim("--x-", "-")', 'x'], ['mallow_LTrim(" x ")', 'x '],
                  ['mallow_FindString("banana", "an")', 2], ['mallow_FindString("banana", "an", 3)', 4],
                  ['mallow_FindString("banana", "x")', 0], ['mallow_ReplaceString("a.b.c", ".", "::")', 'a::b::c'],
                  ['mallow_CountString("banana", "a")', 3], ['mallow_StringField("a,b,,d", 4, ",")', 'd'],
                  ['mallow_StringField("a,b", 3, ",")', ''], ['mallow_InsertString("held", "l", 4)', 'hell' + 'd'],
                  ['mallow_RemoveString("banana", "an")', 'ba'], ['mallow_ReverseString("abc")', 'cba'],
                  ['mallow_Space(3)', '   '], ['mallow_LSet("ab", 4, "*")', 'ab**'], ['mallow_RSet("ab", 4)', '  ab'],
                  ['mallow_RSet("abcdef", 3)', 'abc'], ['mallow_Hex(255)', 'FF'], ['mallow_Hex(-1)', 'FFFFFFFFFFFFFFFF'],
                  ['mallow_Bin(5)', '101'], ['mallow_Val(" -42abc")', -42], ['mallow_Val("$ff")', 255],
                  ['mallow_Val("%101")', 5], ['mallow_Val("x")', 0], ['mallow_ValD("2.5e1x")', 25],
                  ['mallow_UCase("abc")', 'ABC'], ['mallow_Len("four")', 4]];
    for (const [code, expected] of rows) assert.strictEqual(run(code), expected, code);
  },
  maths() {
    const rows = [['mallow_Round(2.5, 0)', 2], ['mallow_Round(2.1, 2)', 3], ['mallow_Round(-2.1, 1)', -3],
                  ['mallow_Int(-2.7)', -2], ['mallow_Sign(-3)', -1], ['mallow_Pow(2, 10)', 1024],
                  ['mallow_IsNaN(mallow_NaN())', 1], ['mallow_IsInfinity(-mallow_Infinity())', 1]];
    for (const [code, expected] of rows) assert.strictEqual(run(code), expected, code);
    run('mallow_RandomSeed(7); var first = [1, 2, 3, 4].map(function () { return mallow_Random(10, 5); }); mallow_RandomSeed(7);');
    assert.deepStrictEqual(run('[1, 2, 3, 4].map(function () { return mallow_Random(10, 5); })'), run('first'));
    assert.ok(run('first.every(function (v) { return v >= 5 && v <= 10; })'));
  },
  dates() {
    run('var d = mallow_Date(2024, 2, 29, 13, 5, 9);');
    assert.deepStrictEqual(run('[mallow_Year(d), mallow_Month(d), mallow_Day(d), mallow_Hour(d), mallow_Minute(d), mallow_Second(d), mallow_DayOfWeek(d), mallow_DayOfYear(d)]'),
                           [2024, 2, 29, 13, 5, 9, 4, 60]);
    assert.strictEqual(run('mallow_FormatDate("%yyyy-%mm-%dd %hh:%ii:%ss", mallow_AddDate(d, 0, 1))'), '2025-03-01 13:05:09');
    assert.strictEqual(run('mallow_ParseDate("%dd/%mm/%yyyy", "29/02/2024")'), run('mallow_Date(2024, 2, 29, 0, 0, 0)'));
    assert.strictEqual(run('mallow_ParseDate("%dd/%mm/%yyyy", "29-02-2024")'), -1);
  },
  runtimeItems() {
    run('var v_count = 3; function f_twice(x) { return 2 * x; }' +
        'mallow_Runtime_AddVariable("count", "v_count"); mallow_Runtime_AddProcedure("Twice()", "f_twice");' +
        'mallow_Runtime_AddString("#Name", "mw"); mallow_Runtime_AddDouble("#Half", 0.5);');
    assert.deepStrictEqual(run('[mallow_IsRuntime("count"), mallow_IsRuntime("nothing"), mallow_GetRuntimeInteger("count"),' +
                               'mallow_GetRuntimeString("#Name"), mallow_GetRuntimeDouble("#Half"), mallow_GetRuntimeProcedure("Twice()")(4),' +
                               'mallow_SetRuntimeInteger("count", 9), v_count, mallow_SetRuntimeInteger("#Half", 1), mallow_SetRuntimeInteger("Twice()", 1)]'),
                           [1, 0, 3, 'mw', 0.5, 8, 1, 9, 0, 0]);
  },
  debugMessages() {
    messages.length = 0;
    run('mallow.debug.Init(); mallow.debug.Print("hi"); mallow.debug.Print(1.5); mallow_ClearDebugOutput(); mallow_SaveDebugOutput("out.txt");');
    assert.deepStrictEqual(JSON.parse(JSON.stringify(messages)), [
      { command: 5, text: 'hi' }, { command: 5, text: '1.5' },
      { command: 41, value: 2, filename: '' }, { command: 41, value: 3, filename: 'out.txt' }]);
    run('window.mallowDebug = undefined; mallow.debug.Print("nobody listens");');
  },
};

let failed = 0;
for (const [name, test] of Object.entries(tests)) {
  try {
    test();
    console.log('ok ' + name);
  } catch (error) {
    failed++;
    console.log('FAILED ' + name + ': ' + error.message);
  }
}
process.exit(failed ? 1 : 0);
