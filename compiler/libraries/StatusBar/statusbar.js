/* Status bars: a row of fields along the bottom of a window's client area,
   each showing a text, an image or a progress bar. A field of width #TQ_Ignore
   takes the room the fixed ones leave. */
(function (gui) {
  var STATUSBAR_HEIGHT = 24;
  var FLAG = {Raised: 1, BorderLess: 2, Center: 4, Right: 8};  /* #TQ_StatusBar_* */
  var current = null;
  gui.STATUSBAR_HEIGHT = STATUSBAR_HEIGHT;

  function freeStatusBar(number) {
    var bar = gui.find('statusbar', number);
    if (!bar) return;
    bar.element.remove();
    if (bar.window.statusbar === bar) bar.window.statusbar = null;
    gui.unregister('statusbar', number);
  }
  gui.freeStatusBar = freeStatusBar;
  gui.onWindowFree.push(function (win) { if (win.statusbar) freeStatusBar(win.statusbar.number); });

  gui.createStatusBar = function (number, windowID) {
    var win = gui.resolve('window', windowID);
    var bar = {window: win, fields: []};
    gui.register('statusbar', number, bar, freeStatusBar);
    bar.element = gui.element('div', 'mallow-statusbar', win.client);
    win.statusbar = bar;
    current = bar;
    return gui.created(number, bar);
  };

  gui.addStatusBarField = function (width) {
    if (!current || !gui.find('statusbar', current.number)) throw new Error('No status bar: CreateStatusBar() first.');
    var node = gui.element('div', 'mallow-statusbar-field', current.element);
    if (width === gui.IGNORE) node.style.flex = '1 1 0'; else node.style.width = width + 'px';
    current.fields.push({node: node, text: ''});
  };

  /* The field of a status bar, emptied and styled for new content. */
  gui.statusField = function (statusbar, field, flags) {
    var bar = gui.resolve('statusbar', statusbar), entry = bar && bar.fields[field];
    if (!entry) return null;
    entry.node.textContent = '';
    entry.node.classList.toggle('mallow-raised', !!(flags & FLAG.Raised));
    entry.node.classList.toggle('mallow-borderless', !!(flags & FLAG.BorderLess));
    entry.node.style.justifyContent = flags & FLAG.Center ? 'center' : flags & FLAG.Right ? 'flex-end' : '';
    return entry;
  };
})(mallow.gui);

function mallow_CreateStatusBar(statusbar, windowID) { return mallow.gui.createStatusBar(statusbar, windowID); }
function mallow_AddStatusBarField(width) { mallow.gui.addStatusBarField(width); }
function mallow_StatusBarText(statusbar, field, text, flags) {
  var entry = mallow.gui.statusField(statusbar, field, flags || 0);
  if (!entry) return;
  entry.text = String(text);
  mallow.gui.element('span', '', entry.node).textContent = entry.text;
}
function mallow_GetStatusBarText(statusbar, field) {
  var bar = mallow.gui.resolve('statusbar', statusbar), entry = bar && bar.fields[field];
  return entry ? entry.text : '';
}
function mallow_StatusBarImage(statusbar, field, imageID, flags) {
  var entry = mallow.gui.statusField(statusbar, field, flags || 0), image = mallow.gui.resolve('image', imageID);
  if (entry && image) mallow.gui.showImage(mallow.gui.element('img', '', entry.node), image);
}
function mallow_StatusBarProgress(statusbar, field, value, flags, minimum, maximum) {
  var entry = mallow.gui.statusField(statusbar, field, flags || 0);
  if (!entry) return;
  var low = minimum === undefined ? 0 : minimum, high = maximum === undefined ? 100 : maximum;
  var outer = mallow.gui.element('div', 'mallow-progressbar', entry.node);
  var share = high > low ? Math.min(1, Math.max(0, (value - low) / (high - low))) : 0;
  mallow.gui.element('div', 'mallow-progress-bar', outer).style.width = Math.round(share * 100) + '%';
}
function mallow_StatusBarHeight(statusbar) { return mallow.gui.find('statusbar', statusbar) ? mallow.gui.STATUSBAR_HEIGHT : 0; }
function mallow_FreeStatusBar(statusbar) { mallow.gui.freeStatusBar(statusbar); }
function mallow_IsStatusBar(statusbar) { return mallow.gui.find('statusbar', statusbar) ? 1 : 0; }
function mallow_StatusBarID(statusbar) { return mallow.gui.handleOf('statusbar', statusbar); }
