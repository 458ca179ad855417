// A library's scripts minified for its descriptor: the compiler writes each used
// library's code into the program's script, which a page parses and runs before
// the program starts, so the code goes in with esbuild's minification (local
// names shortened, comments and blanks dropped; the top-level names the
// compiler's calls use stay). Writes library.txt and its code files, minified,
// into the output folder, where mwlibpack packs them. Run at build time.
// Usage: node minify_library.js <bundler npm node_modules> <library.txt> <output folder>
'use strict';
const fs = require('fs');
const path = require('path');

const [bundlerModules, table, output] = process.argv.slice(2);
const esbuild = require(path.join(path.resolve(bundlerModules), 'esbuild'));
const folder = path.dirname(table);

fs.mkdirSync(output, { recursive: true });
for (const line of fs.readFileSync(table, 'utf8').split('\n')) {
  const code = /^\s*(?:code|debugcode)\s+(\S.*?)\s*$/.exec(line);
  if (!code) continue;
  const text = fs.readFileSync(path.join(folder, code[1]), 'utf8');
  const minified = esbuild.transformSync(text, { minify: true, logLevel: 'error', sourcefile: code[1] }).code;
  fs.writeFileSync(path.join(output, code[1]), minified);
}
fs.copyFileSync(table, path.join(output, 'library.txt'));
