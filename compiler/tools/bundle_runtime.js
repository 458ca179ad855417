// Runtime bundle, made at build time: every toolkit module a page may ask for
// (the loader's domReady and the modules the libraries list in
// mallow.toolkitModules, with everything they depend on) goes into one module
// cache beside the loader's own file, and the gadget theme's stylesheet takes in
// the sheets it imports, less the rules for widgets no bundled module makes;
// esbuild minifies both. A cached module is its minified text, packed with the
// text resources and the sheets' whole texts into one comment (packed_texts.js),
// in a file of its own that a page asks for after its start, or when it first
// needs a widget, and evaluated when the module is first asked for: a page pays
// for skipping a comment, not for parsing code, for the widget kinds it never
// makes. The theme and the grid sheet come into the page with the first widget
// or grid (toolkit_sheets.js). The page keeps its tags and, before its program
// starts, loads nothing more; modules asked for later still load one by one.
// Usage: node bundle_runtime.js <toolkit npm node_modules> <installed dojo folder> <bundler npm node_modules>
//        <libraries folder>
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { dropUnmadeRules, splitSheet } = require('./toolkit_sheets');
const { pack, READER } = require('./packed_texts');

const [sources, installed, bundlerModules, libraries] = process.argv.slice(2);
const esbuild = require(path.join(path.resolve(bundlerModules), 'esbuild'));
// Where each package's modules live in the npm folder (as dojoConfig maps them on the page).
const PACKAGES = { dojo: 'dojo', dijit: 'dijit', dgrid: 'dgrid' };
// Dependencies the loader itself provides.
const LOADER_NAMES = new Set(['require', 'exports', 'module']);
// The locales whose message bundles come along: the page's default language.
const LOCALES = ['en', 'en-us'];

// Changes to the toolkit's own modules, each [text, replacement]: a text not
// found fails the build. A program starts when the document is parsed (main.js),
// while its ready state is still "interactive", so the toolkit's domReady, run
// first then, counts that state as ready too and runs its callbacks at once, as
// when the program started at the load event.
const PATCHES = {
  'dojo/domReady': ["readyStates = { 'loaded': 1, 'complete': 1 }",
                    "readyStates = { 'loaded': 1, 'complete': 1, 'interactive': 1 }"],
};

function patched(mid, text) {
  if (!PATCHES[mid]) return text;
  const [from, to] = PATCHES[mid];
  if (!text.includes(from)) throw new Error(`the toolkit's ${mid} no longer holds: ${from}`);
  return text.replace(from, () => to);
}

function moduleFile(mid) {
  const [pkg, ...rest] = mid.split('/');
  if (!PACKAGES[pkg] || !rest.length) throw new Error(`no package for the module ${mid}`);
  return path.join(sources, PACKAGES[pkg], ...rest) + '.js';
}

// An id relative to the module that names it ("./a", "../b") made absolute.
function absolute(id, referrer) {
  if (!id.startsWith('.')) return id;
  const parts = referrer.split('/').slice(0, -1);
  for (const part of id.split('/')) {
    if (part === '..') parts.pop();
    else if (part !== '.') parts.push(part);
  }
  return parts.join('/');
}

// The dependency list of a module's define call, or none.
function dependencies(text) {
  const match = /\bdefine\(\s*(?:["'][^"']*["']\s*,\s*)?\[([^\]]*)\]/.exec(text);
  if (!match) return [];
  const list = match[1].replace(/\/\/.*$/gm, '').replace(/\/\*[\s\S]*?\*\//g, '');   // comments may quote names
  return [...list.matchAll(/["']([^"']+)["']/g)].map((m) => m[1]).filter((id) => !LOADER_NAMES.has(id));
}

// Everything the modules reached from the entries need: {modules: mid -> text, texts: mid -> text}.
function collect(entries) {
  const modules = new Map(), texts = new Map(), pending = [...entries];
  const add = (id, referrer) => pending.push(absolute(id, referrer));
  while (pending.length) {
    const mid = pending.pop();
    if (modules.has(mid)) continue;
    const text = patched(mid, fs.readFileSync(moduleFile(mid), 'utf8'));
    modules.set(mid, text);
    for (const id of dependencies(text)) {
      const bang = id.indexOf('!');
      if (bang < 0) { add(id, mid); continue; }
      const plugin = absolute(id.slice(0, bang), mid), resource = id.slice(bang + 1);
      pending.push(plugin);
      addPluginResource(plugin, resource, mid, { modules, texts, add });
    }
  }
  return { modules, texts };
}

// What a plugin loads for its resource, where it can be known at build time.
function addPluginResource(plugin, resource, referrer, found) {
  switch (plugin) {
    case 'dojo/text': {
      const mid = absolute(resource.replace(/!strip$/, ''), referrer);
      const [pkg, ...rest] = mid.split('/');
      found.texts.set(mid, fs.readFileSync(path.join(sources, PACKAGES[pkg], ...rest), 'utf8'));
      break;
    }
    case 'dojo/i18n': {
      const mid = absolute(resource, referrer), slash = mid.lastIndexOf('/');
      found.add(mid, referrer);
      for (const locale of LOCALES) {
        const localized = `${mid.slice(0, slash)}/${locale}${mid.slice(slash)}`;
        if (fs.existsSync(moduleFile(localized))) found.add(localized, referrer);
      }
      break;
    }
    case 'dojo/has':   // "feature?yes:no", nested: every side, whichever the browser takes
      for (const [, id, after] of resource.matchAll(/([^?:]*)([?:]|$)/g))
        if (id && after !== '?') found.add(id, referrer);
      break;
    case 'dojo/selector/_loader':
      found.add('./lite', 'dojo/selector/_loader');
      found.add('./acme', 'dojo/selector/_loader');
      break;
    case 'dojo/request/default':
      found.add('./xhr', 'dojo/request/default');
      break;
    default:   // domReady and the like need nothing more
      break;
  }
}

// The modules the libraries ask for, the libraries' own scripts, and the
// toolkit classes their own elements carry before any widget exists (a
// library's "LIGHT_CLASSES = '...' + '...'": elements made to look like a
// widget until one is made over them).
function libraryEntries() {
  const entries = ['dojo/domReady'], scripts = [], earlyClasses = [];
  for (const folder of fs.readdirSync(libraries)) {
    const dir = path.join(libraries, folder);
    if (!fs.existsSync(path.join(dir, 'library.txt'))) continue;
    for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.js') && !f.endsWith('_test.js'))) {
      const text = fs.readFileSync(path.join(dir, file), 'utf8');
      scripts.push(text);
      for (const call of text.matchAll(/toolkitModules\.push\(([^)]*)\)/g))
        for (const m of call[1].matchAll(/["']([^"']+)["']/g)) entries.push(m[1]);
      for (const [, literals] of text.matchAll(/LIGHT_CLASSES = ((?:'[^']*'\s*\+?\s*)+)/g))
        for (const [, list] of literals.matchAll(/'([^']*)'/g)) earlyClasses.push(...list.split(/\s+/));
    }
  }
  return { entries, scripts, earlyClasses: earlyClasses.filter(Boolean) };
}

// The widget classes the toolkit puts on the elements it makes: those its
// modules, templates and the libraries' scripts name, and the state classes it
// composes as "dijit" + a state (dijitFocused, dijitRtl...) and the drop-down
// arrow's direction classes.
const COMPOSED_STATES = ['Rtl', 'Checked', 'Mixed', 'Error', 'Incomplete', 'Selected', 'Opened', 'Disabled',
                         'ReadOnly', 'Active', 'Hover', 'Focused'];
function madeWidgetClasses({ modules, texts }, scripts) {
  const made = new Set([...COMPOSED_STATES.map((state) => `dijit${state}`),
                        ...['Up', 'Down', 'Left', 'Right'].map((side) => `dijit${side}ArrowButton`)]);
  for (const text of [...modules.values(), ...texts.values(), ...scripts])
    for (const [name] of text.matchAll(/dijit[\w-]+/g)) made.add(name);
  return [...made];
}

// The texts of the loader's cache, packed: each module's minified text (after
// its prelude, a statement run as the module is taken from the cache) under
// "module:" and its id, each text resource under "url:" and its id, and each
// sheet's whole text under "sheet:" and its name. No module runs before a gadget
// needs a widget, the modules every widget runs included. preludes: mid -> statement.
function packedCache({ modules, texts }, sheets, preludes) {
  const entries = [];
  for (const [mid, text] of [...modules].sort())
    entries.push([`module:${mid}`, minifyScript((preludes[mid] || '') + text).trim()]);
  for (const [mid, text] of [...texts].sort()) entries.push([`url:${mid}`, text]);
  for (const [name, sheet] of Object.entries(sheets)) entries.push([`sheet:${name}`, sheet.text]);
  return pack(entries);
}

function minifyScript(text) {
  return esbuild.transformSync(text, { minify: true, logLevel: 'error' }).code;
}

// The loader's file: the loader, the sheets' code and the packed cache's index,
// with the loader started by the first call of require (every toolkit module a
// page runs is asked for through it, mallow.toolkitModule), so that a page whose
// gadgets need no widget at start runs none of the loader's code before its
// program starts. The packed texts are a file of their own (TEXTS_FILE, asked
// for with their digest, so that a cache never pairs it with another build's
// index), which a page served over HTTP asks for only once it has loaded, or at
// once with a synchronous request when a widget is needed before then: their
// half a megabyte never stands in the way of the program's start. Elsewhere (a
// file opened from disk, an app's own scheme), where such a request may be
// refused, the file is asked for at once as an async script, which holds the
// program's start until the load event (main.js). At load the file reads no
// more of the page than it must (its address waits until it is needed): the
// first use of each kind of page object costs the page its set-up. The loader
// replaces the stand-in with its own require. The modules go straight into the
// loader's cache under their ids, which is where it looks for them; the texts
// take its configuration path, which gives them the page's addresses.
const TEXTS_FILE = 'toolkit_texts.js';
const LOADER_FRAME = `(function (scope, sheets, index, textsFile) {
  var runtime = scope.mallow || (scope.mallow = {}), holder = null;
  // Beside this file, which lies in the page's library folder (dojoConfig.baseUrl).
  var address = function () { return scope.dojoConfig.baseUrl + 'dojo/' + textsFile; };
  runtime.toolkitTexts = function (texts) { holder = holder || texts; };
  var askForTexts = function () {
    if (holder) return;
    var script = document.createElement('script');
    script.async = true;
    script.src = address();
    document.head.appendChild(script);
  };
  if (document.URL.lastIndexOf('http', 0) === 0) scope.addEventListener('load', askForTexts);
  else askForTexts();
  var textsNow = function () {
    if (holder) return holder;
    var request = new XMLHttpRequest();
    request.open('GET', address(), false);
    request.send();
    if (request.status !== 200) throw new Error("The toolkit's texts did not load from " + address() + '.');
    return holder = request.responseText;
  };
  var start = function () {
    var packedText = (MALLOW_READER)(textsNow()), textCache = {};
    var cachedModule = function (mid, at) {
      return function () { require.eval(packedText(at), mid + '.js'); };
    };
    MALLOW_LOADER;
    for (var sheetName in sheets) sheets[sheetName].text = packedText(index['sheet:' + sheetName]);
    MALLOW_SHEETS(sheets);
    for (var key in index) {
      if (key.lastIndexOf('module:', 0) === 0) require.cache[key.slice(7)] = cachedModule(key.slice(7), index[key]);
      else if (key.lastIndexOf('url:', 0) === 0) textCache[key] = packedText(index[key]);
    }
    require({ cache: textCache });
  };
  var standIn = scope.require = function () {
    var run = start;
    start = null;
    if (run) run();
    if (scope.require === standIn) throw new Error('The toolkit loader did not start.');
    return scope.require.apply(this, arguments);
  };
})(this, MALLOW_DATA);
`;

function bundleScripts(found, { sheets, preludes }) {
  const loader = fs.readFileSync(path.join(sources, 'dojo', 'dojo.js'), 'utf8');
  const page = fs.readFileSync(path.join(__dirname, 'toolkit_sheets_page.js'), 'utf8');
  const { holder, index } = packedCache(found, sheets, preludes);
  const frame = LOADER_FRAME.replace('MALLOW_READER', () => READER).replace('MALLOW_LOADER', () => loader)
    .replace('MALLOW_SHEETS', () => page.trim());
  const tags = Object.fromEntries(Object.entries(sheets).map(([name, { tag }]) => [name, { tag }]));
  const digest = crypto.createHash('sha256').update(holder).digest('hex').slice(0, 12);
  const data = `${JSON.stringify(tags)}, ${JSON.stringify(index)}, ${JSON.stringify(`${TEXTS_FILE}?${digest}`)}`;
  fs.writeFileSync(path.join(installed, 'dojo.js'), minifyScript(frame).replace('MALLOW_DATA', () => data));
  // Written as it stands: the bundler would drop the comment.
  fs.writeFileSync(path.join(installed, TEXTS_FILE), `mallow.toolkitTexts(${holder});\n`);
}

// The theme's sheet with its imports inlined; fonts and images stay where they
// are, named from the sheet's own folder. Returns the minified text.
function bundleTheme(name) {
  const output = path.join(installed, 'themes', name, `${name}.css`);
  esbuild.buildSync({
    entryPoints: [path.join(sources, 'dijit-themes', name, `${name}.css`)], outfile: output, bundle: true,
    minify: true, allowOverwrite: true, logLevel: 'error', assetNames: 'bundled/[name]-[hash]',
    loader: { '.png': 'file', '.gif': 'file', '.svg': 'file', '.eot': 'file', '.ttf': 'file', '.woff': 'file' },
  });
  return fs.readFileSync(output, 'utf8');
}

// The grid's sheet, minified in place. Returns its text.
function minifyGridSheet() {
  const output = path.join(installed, 'dgrid', 'css', 'dgrid.css');
  const text = esbuild.transformSync(fs.readFileSync(path.join(sources, 'dgrid', 'css', 'dgrid.css'), 'utf8'),
                                     { loader: 'css', minify: true, logLevel: 'error' }).code;
  fs.writeFileSync(output, text);
  return text;
}

// Each sheet's own file keeps its early rules; the whole text goes to the page
// script with the module whose first run puts it in: every widget is made on
// dijit/_WidgetBase, every grid on dgrid/List. The theme keeps only the rules
// for widgets the bundle can make, and its own file also the rules for the
// libraries' light elements (earlyClasses). Returns {sheets, preludes}: the
// sheets by name, for the page's code (toolkit_sheets_page.js).
function splitToolkitSheets(theme, madeClasses, earlyClasses) {
  const lazy = [
    { name: 'theme', tag: `dojo/themes/${theme}/${theme}.css`, ownPrefix: 'dijit', owner: 'dijit/_WidgetBase',
      text: dropUnmadeRules(bundleTheme(theme), 'dijit', madeClasses), lightClasses: earlyClasses },
    { name: 'grid', tag: 'dojo/dgrid/css/dgrid.css', text: minifyGridSheet(), ownPrefix: 'dgrid', owner: 'dgrid/List' },
  ];
  const sheets = {}, preludes = {};
  for (const { name, tag, text, ownPrefix, owner, lightClasses } of lazy) {
    const { early, whole } = splitSheet(text, ownPrefix, lightClasses);
    fs.writeFileSync(path.join(installed, '..', tag), early);
    sheets[name] = { tag, text: whole };
    preludes[owner] = `mallow.useToolkitSheet(${JSON.stringify(name)});\n`;
  }
  return { sheets, preludes };
}

const { entries, scripts, earlyClasses } = libraryEntries();
const found = collect(entries);
bundleScripts(found, splitToolkitSheets('flat', madeWidgetClasses(found, scripts), earlyClasses));
