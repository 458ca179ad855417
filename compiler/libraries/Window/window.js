/* Windows of the page: each is a framed box in the document with a title bar,
   room for a menu bar, and a client area where its gadgets, toolbar and status
   bar live. Holds the open gadget list stack the gadget library fills. Needs
   the GUI core (Event library). Functions in parentheses run at every
   program's start (see the Event library). */
(function (gui) {
  var FLAG = {                /* #TQ_Window_* values */
    Invisible: 1, SizeGadget: 2, SystemMenu: 4, TitleBar: 8, MaximizeGadget: 16,
    MinimizeGadget: 32, ScreenCentered: 64, BorderLess: 128, WindowCentered: 256,
    Maximize: 512, Minimize: 1024, Tool: 2048, NoGadgets: 4096, NoActivate: 8192
  };
  gui.WINDOW_FLAG = FLAG;
  var STATE_NORMAL = 0;       /* #TQ_Window_Normal; Maximize and Minimize reuse the flags */
  var zTop = 10;
  var active = null;
  var cascade = 0;

  gui.windowOf = function (window) { return gui.need('window', 'Window', window); };

  /* The gadget list stack: where newly created gadgets go. */
  gui.listStack = [];
  gui.currentList = (function () {
    var top = gui.listStack[gui.listStack.length - 1];
    if (!top) throw new Error('No gadget list is open: open a window first.');
    return top;
  });

  var titleButtons = (function (win, bar, flags) {
    var names = [];
    if (flags & FLAG.MinimizeGadget) names.push(['minimize', FLAG.Minimize]);
    if (flags & FLAG.MaximizeGadget) names.push(['maximize', FLAG.Maximize]);
    if (flags & (FLAG.SystemMenu | FLAG.TitleBar)) names.push(['close', 0]);
    names.forEach((function (pair) {
      var button = gui.element('span', 'mallow-window-button mallow-window-' + pair[0], bar);
      button.addEventListener('mousedown', function (e) { e.stopPropagation(); });
      button.addEventListener('click', function () {
        if (pair[1]) mallow_SetWindowState(win.number, win.state === pair[1] ? STATE_NORMAL : pair[1]);
        else gui.post({event: gui.EVENT.CloseWindow, window: win.number});
      });
    }));
  });

  /* Dragging the title bar moves the window; the program hears MoveWindow. */
  var makeMovable = (function (win, bar) {
    bar.addEventListener('mousedown', function (start) {
      var x0 = start.clientX - win.x, y0 = start.clientY - win.y;
      activate(win);
      gui.track(function (e) { placeFrame(win, e.clientX - x0, e.clientY - y0); },
                function () { gui.post({event: gui.EVENT.MoveWindow, window: win.number}); });
    });
  });

  function makeSizable(win) {
    var grip = gui.element('div', 'mallow-window-grip', win.frame);
    grip.addEventListener('mousedown', function (start) {
      start.preventDefault();
      var w0 = win.width, h0 = win.height;
      gui.track(function (e) { sizeInner(win, w0 + e.clientX - start.clientX, h0 + e.clientY - start.clientY); },
                function () { gui.post({event: gui.EVENT.SizeWindow, window: win.number}); });
    });
  }

  var placeFrame = (function (win, x, y) {
    win.x = Math.round(x); win.y = Math.round(y);
    win.frame.style.left = win.x + 'px';
    win.frame.style.top = win.y + 'px';
  });

  /* Width and height are those of the inner area (menu bar and client area). */
  var sizeInner = (function (win, width, height) {
    win.width = Math.max(0, Math.round(width));
    win.height = Math.max(0, Math.round(height));
    win.inner.style.width = win.width + 'px';
    win.inner.style.height = win.height + 'px';
  });

  var activate = (function (win) {
    if (active === win) return;
    var previous = active;
    active = win;
    win.frame.style.zIndex = ++zTop;
    if (previous) {
      previous.frame.classList.remove('mallow-window-active');
      gui.post({event: gui.EVENT.DeactivateWindow, window: previous.number});
    }
    win.frame.classList.add('mallow-window-active');
    gui.post({event: gui.EVENT.ActivateWindow, window: win.number});
  });
  gui.activeWindow = function () { return active; };

  /* Only a centered window reads its frame's size: that read lays out the whole
     page, which the gadgets made next would make stale again. */
  var startPosition = (function (win, x, y, flags, parent) {
    var centered = flags & (FLAG.ScreenCentered | FLAG.WindowCentered);
    if (centered && (x === gui.IGNORE || y === gui.IGNORE)) {
      var area = {width: window.innerWidth, height: window.innerHeight, x: 0, y: 0};
      if (flags & FLAG.WindowCentered && parent) area = {width: parent.width, height: parent.height, x: parent.x, y: parent.y};
      if (x === gui.IGNORE) x = area.x + (area.width - win.frame.offsetWidth) / 2;
      if (y === gui.IGNORE) y = area.y + (area.height - win.frame.offsetHeight) / 2;
    }
    if (x === gui.IGNORE) x = 20 + 24 * (cascade % 8);
    if (y === gui.IGNORE) y = 20 + 24 * (cascade++ % 8);
    placeFrame(win, Math.max(0, x), Math.max(0, y));
  });

  var buildFrame = (function (win, title, flags) {
    win.frame = gui.element('div', 'mallow-window', document.body);
    win.frame.id = 'mallow-window-' + win.number;
    if (!(flags & FLAG.BorderLess)) {
      win.titleBar = gui.element('div', 'mallow-window-titlebar', win.frame);
      win.titleText = gui.element('span', 'mallow-window-title', win.titleBar);
      win.titleText.textContent = title;
      titleButtons(win, win.titleBar, flags);
      makeMovable(win, win.titleBar);
    } else {
      win.frame.classList.add('mallow-window-borderless');
    }
    if (flags & FLAG.Tool) win.frame.classList.add('mallow-window-tool');
    win.inner = gui.element('div', 'mallow-window-inner', win.frame);
    win.menuSlot = gui.element('div', 'mallow-menubar-slot', win.inner);
    win.client = gui.element('div', 'mallow-window-client', win.inner);
    if (flags & FLAG.SizeGadget) makeSizable(win);
    win.frame.addEventListener('mousedown', function () { activate(win); });
  });

  function freeWindow(number) {
    var win = gui.find('window', number);
    if (!win) return;
    gui.onWindowFree.forEach(function (free) { free(win); });
    win.frame.remove();
    gui.listStack = gui.listStack.filter(function (list) { return list.window !== win; });
    gui.unregister('window', number);
    gui.forget(function (item) { return item.window === number; });
    if (active === win) active = null;
  }

  gui.openWindow = (function (number, x, y, width, height, title, flags, parentID) {
    flags = flags === undefined ? FLAG.SystemMenu : flags;
    var win = {x: 0, y: 0, width: 0, height: 0, state: STATE_NORMAL, flags: flags, color: -1,
               shortcuts: [], toolbar: null, statusbar: null, menu: null};
    var result = gui.register('window', number, win, freeWindow);
    buildFrame(win, title === undefined ? '' : String(title), flags);
    sizeInner(win, width, height);
    startPosition(win, x, y, flags, gui.resolve('window', parentID));
    gui.listStack = [{element: win.client, window: win, gadget: null}];
    if (flags & FLAG.Invisible) win.frame.style.display = 'none';
    else if (!(flags & FLAG.NoActivate)) activate(win);
    if (flags & FLAG.Maximize) mallow_SetWindowState(result, FLAG.Maximize);
    if (flags & FLAG.Minimize) mallow_SetWindowState(result, FLAG.Minimize);
    return gui.created(number, win);
  });

  gui.freeWindow = freeWindow;
  gui.sizeWindowInner = sizeInner;
  gui.placeWindow = placeFrame;
  gui.activateWindow = activate;
})(mallow.gui);

function mallow_OpenWindow(window, x, y, width, height, title, flags, parentID) {
  return mallow.gui.openWindow(window, x, y, width, height, title, flags, parentID);
}
function mallow_CloseWindow(window) {
  if (window === mallow.gui.ANY) mallow.gui.forEach('window', function (w) { mallow.gui.freeWindow(w.number); });
  else mallow.gui.freeWindow(window);
}
function mallow_IsWindow(window) { return mallow.gui.find('window', window) ? 1 : 0; }
function mallow_WindowID(window) { return mallow.gui.handleOf('window', window); }
function mallow_WindowX(window) { return mallow.gui.windowOf(window).x; }
function mallow_WindowY(window) { return mallow.gui.windowOf(window).y; }
function mallow_WindowWidth(window) { return mallow.gui.windowOf(window).width; }
function mallow_WindowHeight(window) { return mallow.gui.windowOf(window).height; }
function mallow_ResizeWindow(window, x, y, width, height) {
  var win = mallow.gui.windowOf(window), ignore = mallow.gui.IGNORE;
  mallow.gui.placeWindow(win, x === ignore ? win.x : x, y === ignore ? win.y : y);
  mallow.gui.sizeWindowInner(win, width === ignore ? win.width : width, height === ignore ? win.height : height);
  mallow.gui.post({event: mallow.gui.EVENT.SizeWindow, window: win.number});
}
function mallow_SetWindowTitle(window, title) {
  var win = mallow.gui.windowOf(window);
  if (win.titleText) win.titleText.textContent = title;
  win.title = title;
}
function mallow_GetWindowTitle(window) {
  var win = mallow.gui.windowOf(window);
  return win.titleText ? win.titleText.textContent : (win.title || '');
}
function mallow_SetWindowColor(window, color) {
  var win = mallow.gui.windowOf(window);
  win.color = color;
  win.inner.style.backgroundColor = mallow.gui.cssColor(color);
}
function mallow_GetWindowColor(window) { return mallow.gui.windowOf(window).color; }
function mallow_HideWindow(window, state) {
  var win = mallow.gui.windowOf(window);
  win.frame.style.display = state ? 'none' : '';
  if (!state) mallow.gui.activateWindow(win);
}
function mallow_DisableWindow(window, state) {
  mallow.gui.windowOf(window).frame.classList.toggle('mallow-disabled', !!state);
}
function mallow_SetActiveWindow(window) { mallow.gui.activateWindow(mallow.gui.windowOf(window)); }
function mallow_GetActiveWindow() {
  var win = mallow.gui.activeWindow();
  return win ? win.number : -1;
}
/* Maximised windows fill the page; minimised ones keep only their title bar. */
function mallow_SetWindowState(number, state) {
  var gui = mallow.gui, win = gui.windowOf(number), F = gui.WINDOW_FLAG;
  if (win.state === state) return;
  if (win.state === 0) win.restore = {x: win.x, y: win.y, width: win.width, height: win.height};
  win.frame.classList.toggle('mallow-window-minimized', state === F.Minimize);
  if (state === F.Maximize) {
    gui.placeWindow(win, 0, 0);
    var chrome = win.frame.offsetHeight - win.inner.offsetHeight;
    gui.sizeWindowInner(win, window.innerWidth - (win.frame.offsetWidth - win.inner.offsetWidth), window.innerHeight - chrome);
  } else if (state === 0 && win.restore) {
    gui.placeWindow(win, win.restore.x, win.restore.y);
    gui.sizeWindowInner(win, win.restore.width, win.restore.height);
  }
  win.state = state;
  var events = {0: gui.EVENT.RestoreWindow};
  events[F.Maximize] = gui.EVENT.MaximizeWindow;
  events[F.Minimize] = gui.EVENT.MinimizeWindow;
  gui.post({event: events[state], window: win.number});
  if (state !== F.Minimize) gui.post({event: gui.EVENT.SizeWindow, window: win.number});
}
function mallow_GetWindowState(window) { return mallow.gui.windowOf(window).state; }
function mallow_UseGadgetList(windowID) {
  var win = mallow.gui.resolve('window', windowID);
  var previous = mallow.gui.listStack.length ? mallow.gui.listStack[0].window : null;
  mallow.gui.listStack = [{element: win.client, window: win, gadget: null}];
  return previous ? previous.handle : 0;
}

/* ---- Keyboard shortcuts: a key with modifiers posts a menu event in the active window ---- */
(function (gui) {
  var MODIFIER = {Shift: 0x10000, Control: 0x20000, Alt: 0x40000, Command: 0x80000};  /* #TQ_Shortcut_* */
  gui.SHORTCUT_MODIFIER = MODIFIER;

  function shortcutOf(e) {
    var key = e.keyCode || 0;
    if (key === 16 || key === 17 || key === 18 || key === 91) return -1;
    return key | (e.shiftKey ? MODIFIER.Shift : 0) | (e.ctrlKey ? MODIFIER.Control : 0) |
           (e.altKey ? MODIFIER.Alt : 0) | (e.metaKey ? MODIFIER.Command : 0);
  }

  document.addEventListener('keydown', function (e) {
    var win = gui.activeWindow();
    if (!win) return;
    var pressed = shortcutOf(e);
    var hit = win.shortcuts.filter(function (s) { return s.shortcut === pressed; })[0];
    if (!hit) return;
    e.preventDefault();
    gui.post({event: gui.EVENT.Menu, window: win.number, menu: hit.event});
  });

  document.addEventListener('mousemove', function (e) { gui.mouseX = e.clientX; gui.mouseY = e.clientY; });
})(mallow.gui);

function mallow_AddKeyboardShortcut(window, shortcut, event) {
  var win = mallow.gui.windowOf(window);
  mallow_RemoveKeyboardShortcut(window, shortcut);
  win.shortcuts.push({shortcut: shortcut, event: event});
}
/* #TQ_Shortcut_All (-1) removes every shortcut of the window. */
function mallow_RemoveKeyboardShortcut(window, shortcut) {
  var win = mallow.gui.windowOf(window);
  win.shortcuts = shortcut === -1 ? [] : win.shortcuts.filter(function (s) { return s.shortcut !== shortcut; });
}
