// The toolkit sheets' split: which rules the file behind a sheet's tag keeps
// for a page on which the toolkit has made nothing yet.
'use strict';
const assert = require('assert');
const { dropUnmadeRules, splitRules, splitSheet } = require('./toolkit_sheets');

// (sheet, what its own file keeps); the own classes begin with "dijit".
const rows = [
  ['.dijitButton{color:red}', ''],
  ['.flat select{padding:4px}', '.flat select{padding:4px}'],
  // one selector of a list that needs no widget keeps the rule, for that selector;
  // a list with a vendor's pseudo-class stays whole
  ['.dijitMenu,.flat td{margin:0}.dijitTab .dijitX{a:b}', '.flat td{margin:0}'],
  ['.dijitMenu,.flat input::-moz-focus-inner{margin:0}', '.dijitMenu,.flat input::-moz-focus-inner{margin:0}'],
  // a negation is no need of a widget element; a class after it is
  ['div:not(.dijitHidden){x:y}p:not(.a) .dijitX{x:y}', 'div:not(.dijitHidden){x:y}'],
  ['.a:is(.dijitB,.c) .d{x:y}', '.a:is(.dijitB,.c) .d{x:y}'],
  // braces and commas in strings and comments are text
  ['.dijitA:before{content:"}"}.b:before{content:"{,"}/* .c{} */', '.b:before{content:"{,"}'],
  // blocks keep what they hold when anything inside matches
  ['@media print{.dijitA{x:y}}@media screen{.dijitA{x:y}.b{x:y}}', '@media screen{.dijitA{x:y}.b{x:y}}'],
  // fonts and animations come along only when a kept rule names them
  ['@font-face{font-family:icons;src:url(a.woff)}@font-face{font-family:"other";src:url(b.woff)}' +
   '.i{font-family:icons}.dijitJ{font-family:other}',
   '@font-face{font-family:icons;src:url(a.woff)}.i{font-family:icons}'],
  ['@keyframes spin{to{x:y}}@-webkit-keyframes bar{to{x:y}}.s{animation:spin 1s}.dijitP{animation:bar 1s}',
   '@keyframes spin{to{x:y}}.s{animation:spin 1s}'],
  ['@charset "UTF-8";.dijitA{x:y}', ''],
];
for (const [sheet, early] of rows) {
  const split = splitSheet(sheet, 'dijit');
  assert.strictEqual(split.early, early, sheet);
  assert.strictEqual(split.whole, sheet, sheet);
}
// The runtime's light elements carry some toolkit classes before any widget
// exists: rules needing only those stay in the sheet's own file.
const light = ['dijitReset', 'dijitButtonNode'];
const lightRows = [
  ['.dijitReset{a:b}.dijitButtonNode .dijitReset{c:d}.dijitButtonNode.dijitHover{e:f}',
   '.dijitReset{a:b}.dijitButtonNode .dijitReset{c:d}'],
  ['.dijitResetX{a:b}.x:not(.dijitMenu) .dijitReset{c:d}', '.x:not(.dijitMenu) .dijitReset{c:d}'],
  ['.dijitReset.dijitMenu,.dijitButtonNode>.dijitReset,.dijitTab{a:b}', '.dijitButtonNode>.dijitReset{a:b}'],
];
for (const [sheet, early] of lightRows) assert.strictEqual(splitSheet(sheet, 'dijit', light).early, early, sheet);
assert.deepStrictEqual(splitRules('a{b:c}@media x{d{e:f}}@import "g";'), ['a{b:c}', '@media x{d{e:f}}', '@import "g";']);

// (sheet, what stays) when the toolkit makes only buttons and the dijitFocused state.
const made = ['dijitButton', 'dijitFocused', 'dijit_a11y'];
const unmade = [
  // a state suffix on a made class, a made class's own a11y rule
  ['.dijitButtonHover .dijitButtonNode{a:b}.dijit_a11y .dijitButton{c:d}',
   '.dijitButtonHover .dijitButtonNode{a:b}.dijit_a11y .dijitButton{c:d}'],
  ['.dijitDialog{a:b}.dijitFocused.dijitTab{c:d}.dijitFocused{e:f}', '.dijitFocused{e:f}'],
  // a rule goes only whole: one selector that can match keeps the list as it was
  ['.dijitDialog,.flat p{a:b}.dijitDialog,.dijitTab{c:d}', '.dijitDialog,.flat p{a:b}'],
  // what a pseudo-class holds is no element of the toolkit's
  ['div:not(.dijitDialog){a:b}', 'div:not(.dijitDialog){a:b}'],
  // blocks keep what remains, and go when nothing does; other at-rules stay
  ['@media print{.dijitTab{a:b}.dijitButton{c:d}}@media screen{.dijitTab{e:f}}@font-face{font-family:x}',
   '@media print{.dijitButton{c:d}}@font-face{font-family:x}'],
];
for (const [sheet, kept] of unmade) assert.strictEqual(dropUnmadeRules(sheet, 'dijit', made), kept, sheet);
console.log(`ok ${rows.length + lightRows.length + 1} sheets, ${unmade.length} sheets for made widgets`);
