/* Toolbars: a strip of image buttons at the top of a window's client area.
   A button click posts a menu event with the button's number, so a toolbar
   button and a menu item of the same number share one handler. */
(function (gui) {
  var TOOLBAR_HEIGHT = 28;
  var current = null;         /* the toolbar buttons are added to */
  gui.TOOLBAR_HEIGHT = TOOLBAR_HEIGHT;

  function freeToolBar(number) {
    var bar = gui.find('toolbar', number);
    if (!bar) return;
    bar.element.remove();
    if (bar.window.toolbar === bar) bar.window.toolbar = null;
    gui.unregister('toolbar', number);
  }
  gui.freeToolBar = freeToolBar;
  gui.onWindowFree.push(function (win) { if (win.toolbar) freeToolBar(win.toolbar.number); });

  gui.createToolBar = function (number, windowID) {
    var win = gui.resolve('window', windowID);
    var bar = {window: win, buttons: {}};
    gui.register('toolbar', number, bar, freeToolBar);
    bar.element = gui.element('div', 'mallow-toolbar', null);
    win.client.insertBefore(bar.element, win.client.firstChild);
    win.toolbar = bar;
    current = bar;
    return gui.created(number, bar);
  };

  gui.toolBarTarget = function () {
    if (!current || !gui.find('toolbar', current.number)) throw new Error('No toolbar: CreateToolBar() first.');
    return current;
  };

  gui.toolBarButton = function (number, imageID, mode, text) {
    var bar = gui.toolBarTarget();
    var node = gui.element('button', 'mallow-toolbar-button', bar.element);
    node.setAttribute('data-toolbar-button', String(number));
    var image = imageID && gui.resolve('image', imageID);
    if (image) gui.showImage(gui.element('img', '', node), image);
    if (text) gui.element('span', '', node).textContent = text;
    var button = {node: node, toggle: mode === 1, state: 0};
    bar.buttons[number] = button;
    node.addEventListener('click', function () {
      if (button.toggle) { button.state ^= 1; node.classList.toggle('mallow-pressed', !!button.state); }
      gui.post({event: gui.EVENT.Menu, window: bar.window.number, menu: number});
    });
  };

  gui.toolBarButtonOf = function (toolbar, button) {
    var bar = gui.resolve('toolbar', toolbar);
    return bar && bar.buttons[button];
  };
})(mallow.gui);

function mallow_CreateToolBar(toolbar, windowID) { return mallow.gui.createToolBar(toolbar, windowID); }
function mallow_ToolBarImageButton(button, imageID, mode, text) { mallow.gui.toolBarButton(button, imageID, mode || 0, text); }
function mallow_ToolBarSeparator() { mallow.gui.element('span', 'mallow-toolbar-separator', mallow.gui.toolBarTarget().element); }
function mallow_ToolBarToolTip(toolbar, button, text) {
  var entry = mallow.gui.toolBarButtonOf(toolbar, button);
  if (entry) entry.node.title = text;
}
function mallow_ToolBarHeight(toolbar) { return mallow.gui.find('toolbar', toolbar) ? mallow.gui.TOOLBAR_HEIGHT : 0; }
function mallow_FreeToolBar(toolbar) { mallow.gui.freeToolBar(toolbar); }
function mallow_IsToolBar(toolbar) { return mallow.gui.find('toolbar', toolbar) ? 1 : 0; }
function mallow_ToolBarID(toolbar) { return mallow.gui.handleOf('toolbar', toolbar); }
function mallow_SetToolBarButtonState(toolbar, button, state) {
  var entry = mallow.gui.toolBarButtonOf(toolbar, button);
  if (!entry) return;
  entry.state = state ? 1 : 0;
  entry.node.classList.toggle('mallow-pressed', !!state);
}
function mallow_GetToolBarButtonState(toolbar, button) { var e = mallow.gui.toolBarButtonOf(toolbar, button); return e ? e.state : 0; }
function mallow_DisableToolBarButton(toolbar, button, state) {
  var entry = mallow.gui.toolBarButtonOf(toolbar, button);
  if (entry) entry.node.disabled = !!state;
}
