/* Menus: the menu bar of a window (plain or with images) and popup menus.
   Titles drop down their items; submenus open beside their entry; choosing an
   item posts a menu event with the item's number. Items are built in order,
   as the form code writes them, into the innermost open (sub)menu. */
(function (gui) {
  var MENU_HEIGHT = 24;
  var building = null;        /* the menu being filled: {menu, stack of popups} */
  var openTitle = null;

  function closeAll() {
    if (openTitle) openTitle.classList.remove('mallow-open');
    openTitle = null;
    gui.forEach('menu', function (m) { if (m.popup) m.popup.style.display = 'none'; });
  }
  /* A press outside the menus closes them before anything else sees it, so a
     menu the program opens in answer to that very press stays open. */
  var pressed = false;         /* a mouse button is down */
  var openingPress = false;    /* a popup menu was opened during the press that is still down */
  document.addEventListener('mousedown', function (e) {
    pressed = true;
    openingPress = false;
    if (!e.target.closest || !e.target.closest('.mallow-menubar, .mallow-menu-popup')) closeAll();
  }, true);
  document.addEventListener('mouseup', function () { pressed = openingPress = false; });

  function freeMenu(number) {
    var menu = gui.find('menu', number);
    if (!menu) return;
    (menu.bar || menu.popup).remove();
    if (menu.window) menu.window.menu = null;
    gui.unregister('menu', number);
  }

  function newMenu(number, record) {
    record.items = {};
    gui.register('menu', number, record, freeMenu);
    building = {menu: record, stack: [record.popup || null]};
    return gui.created(number, record);
  }

  gui.createMenu = function (number, windowID, withImages) {
    var win = gui.resolve('window', windowID);
    if (win.menu) freeMenu(win.menu.number);
    var bar = gui.element('div', 'mallow-menubar', win.menuSlot);
    var result = newMenu(number, {bar: bar, window: win, images: withImages});
    win.menu = building.menu;
    return result;
  };

  gui.createPopupMenu = function (number, withImages) {
    var popup = gui.element('div', 'mallow-menu-popup mallow-menu-floating', document.body);
    popup.style.display = 'none';
    return newMenu(number, {popup: popup, images: withImages});
  };

  function target() {
    if (!building) throw new Error('MenuItem() needs a menu: create one first.');
    var top = building.stack[building.stack.length - 1];
    if (!top) throw new Error('MenuItem() needs a MenuTitle() first.');
    return top;
  }

  gui.menuTitle = function (text) {
    var menu = building.menu;
    var title = gui.element('div', 'mallow-menu-title', menu.bar);
    gui.element('span', '', title).textContent = text;
    var popup = gui.element('div', 'mallow-menu-popup', title);
    title.addEventListener('mousedown', function (e) {
      if (e.target.closest('.mallow-menu-popup')) return;
      var wasOpen = openTitle === title;
      closeAll();
      if (!wasOpen) { title.classList.add('mallow-open'); openTitle = title; }
    });
    title.addEventListener('mouseenter', function () {
      if (openTitle && openTitle !== title && openTitle.parentNode === title.parentNode) {
        closeAll(); title.classList.add('mallow-open'); openTitle = title;
      }
    });
    building.stack = [popup];
  };

  /* An item's text may hold a tab: the part after it is the shortcut shown. */
  gui.menuItem = function (number, text, imageID) {
    var menu = building.menu, parts = String(text).split('\t');
    var row = gui.element('div', 'mallow-menu-item', target());
    row.setAttribute('data-menu-item', String(number));
    var icon = gui.element('span', 'mallow-menu-icon', row);
    var image = imageID && gui.resolve('image', imageID);
    if (image) gui.showImage(gui.element('img', '', icon), image);
    var label = gui.element('span', 'mallow-menu-text', row);
    label.textContent = parts[0];
    gui.element('span', 'mallow-menu-shortcut', row).textContent = parts[1] || '';
    var item = {row: row, label: label, text: String(text), state: 0, disabled: false};
    menu.items[number] = item;
    row.addEventListener('mouseup', function () {
      if (item.disabled || openingPress) return;   /* the release of the press that opened the popup */
      closeAll();
      gui.post({event: gui.EVENT.Menu, window: menu.window ? menu.window.number : gui.popupWindow, menu: number});
    });
  };

  gui.menuBar = function () { gui.element('div', 'mallow-menu-separator', target()); };

  gui.openSubMenu = function (text) {
    var row = gui.element('div', 'mallow-menu-item mallow-menu-sub', target());
    gui.element('span', 'mallow-menu-icon', row);
    gui.element('span', 'mallow-menu-text', row).textContent = text;
    gui.element('span', 'mallow-menu-shortcut', row).textContent = '\u25B8';
    building.stack.push(gui.element('div', 'mallow-menu-popup', row));
  };

  gui.closeSubMenu = function () { if (building && building.stack.length > 1) building.stack.pop(); };

  gui.menuItemOf = function (menu, item) {
    var record = gui.resolve('menu', menu);
    return record && record.items[item];
  };

  gui.displayPopupMenu = function (menu, windowID, x, y) {
    var record = gui.resolve('menu', menu), win = gui.resolve('window', windowID);
    gui.popupWindow = win ? win.number : -1;
    closeAll();
    record.popup.style.left = (x === undefined ? gui.mouseX || 0 : x) + 'px';
    record.popup.style.top = (y === undefined ? gui.mouseY || 0 : y) + 'px';
    record.popup.style.display = 'block';
    openingPress = pressed;
  };

  gui.onWindowFree.push(function (win) { if (win.menu) freeMenu(win.menu.number); });
  gui.MENU_HEIGHT = MENU_HEIGHT;
  gui.freeMenu = freeMenu;
})(mallow.gui);

function mallow_CreateMenu(menu, windowID) { return mallow.gui.createMenu(menu, windowID, false); }
function mallow_CreateImageMenu(menu, windowID) { return mallow.gui.createMenu(menu, windowID, true); }
function mallow_CreatePopupMenu(menu) { return mallow.gui.createPopupMenu(menu, false); }
function mallow_CreatePopupImageMenu(menu) { return mallow.gui.createPopupMenu(menu, true); }
function mallow_DisplayPopupMenu(menu, windowID, x, y) { mallow.gui.displayPopupMenu(menu, windowID, x, y); }
function mallow_MenuTitle(title) { mallow.gui.menuTitle(String(title)); }
function mallow_MenuItem(item, text, imageID) { mallow.gui.menuItem(item, text, imageID); }
function mallow_MenuBar() { mallow.gui.menuBar(); }
function mallow_OpenSubMenu(text) { mallow.gui.openSubMenu(String(text)); }
function mallow_CloseSubMenu() { mallow.gui.closeSubMenu(); }
function mallow_MenuHeight() { return mallow.gui.MENU_HEIGHT; }
function mallow_FreeMenu(menu) { mallow.gui.freeMenu(menu); }
function mallow_IsMenu(menu) { return mallow.gui.find('menu', menu) ? 1 : 0; }
function mallow_MenuID(menu) { return mallow.gui.handleOf('menu', menu); }
/* The check mark of an item: 1 shows it, 0 hides it. */
function mallow_SetMenuItemState(menu, item, state) {
  var entry = mallow.gui.menuItemOf(menu, item);
  if (!entry) return;
  entry.state = state ? 1 : 0;
  entry.row.classList.toggle('mallow-checked', !!state);
}
function mallow_GetMenuItemState(menu, item) { var e = mallow.gui.menuItemOf(menu, item); return e ? e.state : 0; }
function mallow_SetMenuItemText(menu, item, text) {
  var entry = mallow.gui.menuItemOf(menu, item);
  if (!entry) return;
  entry.text = String(text);
  var parts = entry.text.split('\t');
  entry.label.textContent = parts[0];
  entry.row.querySelector('.mallow-menu-shortcut').textContent = parts[1] || '';
}
function mallow_GetMenuItemText(menu, item) { var e = mallow.gui.menuItemOf(menu, item); return e ? e.text : ''; }
function mallow_DisableMenuItem(menu, item, state) {
  var entry = mallow.gui.menuItemOf(menu, item);
  if (!entry) return;
  entry.disabled = !!state;
  entry.row.classList.toggle('mallow-disabled', !!state);
}
function mallow_SetMenuTitleText(menu, index, text) {
  var record = mallow.gui.resolve('menu', menu), title = record.bar && record.bar.children[index];
  if (title) title.firstChild.textContent = text;
}
function mallow_GetMenuTitleText(menu, index) {
  var record = mallow.gui.resolve('menu', menu), title = record.bar && record.bar.children[index];
  return title ? title.firstChild.textContent : '';
}
