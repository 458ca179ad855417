/* Gadgets: the numbered controls placed in the open gadget list of a window.
   This file holds the gadget record, creation and freeing, the gadget list
   commands and the generic commands every kind answers; the kinds themselves
   (gadget_kinds.js, gadget_rows.js) register into mallow.gui.kinds. Needs the
   Window library. Functions in parentheses run at every program's start
   (see the Event library). */
mallow.toolkitModules = mallow.toolkitModules || [];   /* toolkit modules the kinds use, loaded before the program starts */
(function (gui) {
  gui.kinds = {};             /* kind name -> operations of that kind */
  gui.COLOR = {Front: 1, Back: 2, Line: 3, TitleFront: 4, TitleBack: 5};  /* #TQ_Gadget_*Color */
  var focused = null;

  gui.gadgetOf = (function (gadget) { return gui.need('gadget', 'Gadget', gadget); });

  gui.postGadget = function (g, type, data) {
    gui.post({event: gui.EVENT.Gadget, window: g.window.number, gadget: g.number, type: type || 0, data: data || 0});
  };

  /* Focus and LostFocus for the kinds that report them. */
  gui.reportFocus = (function (g, node) {
    node.addEventListener('focus', function () { gui.postGadget(g, gui.TYPE.Focus); });
    node.addEventListener('blur', function () { gui.postGadget(g, gui.TYPE.LostFocus); });
  });

  /* Whatever takes the focus inside a gadget makes it the active gadget; a kind
     whose focusable part is a plain element (a list's box) is made focusable, so a
     click on it takes the focus as on the desktop. */
  var trackFocus = (function (g) {
    if (!g.focusable) return;
    if (g.focusable.tabIndex < 0) g.focusable.tabIndex = 0;
    g.element.addEventListener('focusin', function () { focused = g; });
  });

  var place = (function (g, x, y, width, height) {
    var style = g.element.style;
    g.x = x; g.y = y; g.width = width; g.height = height;
    style.left = x + 'px'; style.top = y + 'px';
    style.width = width + 'px'; style.height = height + 'px';
    if (g.ops.resized) g.ops.resized(g);
  });
  gui.placeGadget = place;

  function freeGadget(number) {
    var g = gui.find('gadget', number);
    if (!g) return;
    (g.children || []).forEach(function (child) { freeGadget(child.number); });
    if (g.ops.free) g.ops.free(g);
    g.element.remove();
    gui.listStack = gui.listStack.filter(function (list) { return list.gadget !== g; });
    if (g.parent) g.parent.children = g.parent.children.filter(function (c) { return c !== g; });
    gui.unregister('gadget', number);
    gui.forget(function (item) { return item.gadget === number && item.event === gui.EVENT.Gadget; });
  }
  gui.freeGadget = freeGadget;

  gui.onWindowFree.push(function (win) {
    gui.forEach('gadget', function (g) { if (g.window === win) freeGadget(g.number); });
  });

  /* Creates a gadget of a kind in the current gadget list; returns the number
     for #TQ_Any, otherwise the handle. */
  gui.createGadget = (function (kindName, number, x, y, width, height, args) {
    var list = gui.currentList();
    var ops = gui.kinds[kindName];
    var g = {kind: kindName, ops: ops, window: list.window, parent: list.gadget, children: [],
             items: [], columns: [], state: 0, data: 0, colors: {}, font: 0, flags: 0,
             surface: null};          /* what a back colour paints, when not the whole box */
    gui.register('gadget', number, g, freeGadget);
    g.element = gui.element('div', 'mallow-gadget mallow-' + kindName.toLowerCase());
    g.element.id = 'mallow-gadget-' + g.number;
    g.element.setAttribute('data-gadget', String(g.number));
    ops.build(g, args, list);
    trackFocus(g);
    list.element.appendChild(g.element);
    if (g.parent) g.parent.children.push(g);
    place(g, x, y, width, height);
    if (gui.newGadgetFont) { g.font = gui.newGadgetFont.handle; gui.applyFont(g.element, gui.newGadgetFont); }
    if (g.ops.opensList) gui.listStack.push({element: g.listElement, window: g.window, gadget: g});
    return gui.created(number, g);
  });

  /* A kind's operation, or a neutral answer when the kind lacks it. */
  gui.call = function (g, name, fallback) {
    var op = g.ops[name];
    if (!op) return fallback;
    return op.apply(null, [g].concat(Array.prototype.slice.call(arguments, 3)));
  };

  gui.focusedGadget = function () { return focused; };
  gui.setFocused = function (g) { focused = g; };
})(mallow.gui);

function mallow_FreeGadget(gadget) {
  if (gadget === mallow.gui.ANY) mallow.gui.forEach('gadget', function (g) { mallow.gui.freeGadget(g.number); });
  else mallow.gui.freeGadget(gadget);
}
function mallow_IsGadget(gadget) { return mallow.gui.find('gadget', gadget) ? 1 : 0; }
function mallow_GadgetID(gadget) { return mallow.gui.handleOf('gadget', gadget); }
function mallow_GadgetType(gadget) { return mallow.gui.gadgetOf(gadget).ops.type; }
function mallow_GadgetX(gadget) { return mallow.gui.gadgetOf(gadget).x; }
function mallow_GadgetY(gadget) { return mallow.gui.gadgetOf(gadget).y; }
function mallow_GadgetWidth(gadget) { return mallow.gui.gadgetOf(gadget).width; }
function mallow_GadgetHeight(gadget) { return mallow.gui.gadgetOf(gadget).height; }
function mallow_ResizeGadget(gadget, x, y, width, height) {
  var g = mallow.gui.gadgetOf(gadget), ignore = mallow.gui.IGNORE;
  mallow.gui.placeGadget(g, x === ignore ? g.x : x, y === ignore ? g.y : y,
    width === ignore ? g.width : width, height === ignore ? g.height : height);
}
function mallow_CloseGadgetList() {
  var stack = mallow.gui.listStack;
  if (stack.length > 1) stack.pop();
}
function mallow_OpenGadgetList(gadget, item) {
  var g = mallow.gui.gadgetOf(gadget);
  if (item !== undefined && g.ops.selectPage) g.ops.selectPage(g, item, true);
  mallow.gui.listStack.push({element: g.listElement, window: g.window, gadget: g});
}
function mallow_GetGadgetText(gadget) { var g = mallow.gui.gadgetOf(gadget); return mallow.gui.call(g, 'getText', ''); }
function mallow_SetGadgetText(gadget, text) { var g = mallow.gui.gadgetOf(gadget); mallow.gui.call(g, 'setText', 0, String(text)); }
function mallow_GetGadgetState(gadget) { var g = mallow.gui.gadgetOf(gadget); return mallow.gui.call(g, 'getState', g.state); }
function mallow_SetGadgetState(gadget, state) {
  var g = mallow.gui.gadgetOf(gadget);
  if (g.ops.setState) g.ops.setState(g, state); else g.state = state;
}
function mallow_GetGadgetData(gadget) { return mallow.gui.gadgetOf(gadget).data; }
function mallow_SetGadgetData(gadget, value) { mallow.gui.gadgetOf(gadget).data = value; }
function mallow_GetGadgetAttribute(gadget, attribute) {
  var g = mallow.gui.gadgetOf(gadget);
  return mallow.gui.call(g, 'getAttribute', 0, attribute);
}
function mallow_SetGadgetAttribute(gadget, attribute, value) {
  var g = mallow.gui.gadgetOf(gadget);
  mallow.gui.call(g, 'setAttribute', 0, attribute, value);
}
function mallow_SetGadgetColor(gadget, attribute, color) {
  var gui = mallow.gui, g = gui.gadgetOf(gadget);
  g.colors[attribute] = color;
  if (attribute === gui.COLOR.Front) g.element.style.color = gui.cssColor(color);
  else if (attribute === gui.COLOR.Back) (g.surface || g.element).style.backgroundColor = gui.cssColor(color);
  else gui.call(g, 'setColor', 0, attribute, color);
}
function mallow_GetGadgetColor(gadget, attribute) {
  var color = mallow.gui.gadgetOf(gadget).colors[attribute];
  return color === undefined ? -1 : color;
}
function mallow_GadgetToolTip(gadget, text) { mallow.gui.gadgetOf(gadget).element.title = text; }
function mallow_HideGadget(gadget, state) {
  var g = mallow.gui.gadgetOf(gadget);
  g.hidden = !!state;
  g.element.style.visibility = state ? 'hidden' : '';
}
function mallow_IsGadgetHidden(gadget) { return mallow.gui.gadgetOf(gadget).hidden ? 1 : 0; }
/* Disabling marks the box and disables every control inside it (a toolkit widget
   through the widget). */
function mallow_DisableGadget(gadget, state) {
  var g = mallow.gui.gadgetOf(gadget);
  g.disabled = !!state;
  g.element.classList.toggle('mallow-disabled', !!state);
  g.element.querySelectorAll('input,button,select,textarea').forEach(function (node) { node.disabled = !!state; });
  mallow.gui.call(g, 'disable', 0, g.disabled);
}
function mallow_IsGadgetDisabled(gadget) { return mallow.gui.gadgetOf(gadget).disabled ? 1 : 0; }
function mallow_SetActiveGadget(gadget) {
  if (gadget === -1) {
    if (document.activeElement) document.activeElement.blur();
    mallow.gui.setFocused(null);
    return;
  }
  var g = mallow.gui.gadgetOf(gadget);
  var target = g.focusable || g.element.querySelector('input,button,select,textarea') || g.element;
  if (target === g.element) g.element.tabIndex = 0;
  target.focus();
  mallow.gui.setFocused(g);
}
function mallow_GetActiveGadget() {
  var g = mallow.gui.focusedGadget();
  return g && mallow.gui.find('gadget', g.number) ? g.number : -1;
}

/* ---- Items and columns, for the kinds that hold them ---- */

function mallow_AddGadgetItem(gadget, position, text, imageID, flags) {
  var g = mallow.gui.gadgetOf(gadget);
  return mallow.gui.call(g, 'addItem', 0, position, String(text), imageID || 0, flags || 0);
}
function mallow_RemoveGadgetItem(gadget, position) { mallow.gui.call(mallow.gui.gadgetOf(gadget), 'removeItem', 0, position); }
function mallow_ClearGadgetItems(gadget) { mallow.gui.call(mallow.gui.gadgetOf(gadget), 'clearItems', 0); }
function mallow_CountGadgetItems(gadget) { return mallow.gui.call(mallow.gui.gadgetOf(gadget), 'countItems', 0); }
function mallow_GetGadgetItemText(gadget, item, column) {
  return mallow.gui.call(mallow.gui.gadgetOf(gadget), 'getItemText', '', item, column || 0);
}
function mallow_SetGadgetItemText(gadget, item, text, column) {
  mallow.gui.call(mallow.gui.gadgetOf(gadget), 'setItemText', 0, item, String(text), column || 0);
}
function mallow_GetGadgetItemState(gadget, item) { return mallow.gui.call(mallow.gui.gadgetOf(gadget), 'getItemState', 0, item); }
function mallow_SetGadgetItemState(gadget, item, state) { mallow.gui.call(mallow.gui.gadgetOf(gadget), 'setItemState', 0, item, state); }
function mallow_GetGadgetItemData(gadget, item) {
  var entry = mallow.gui.gadgetOf(gadget).items[item];
  return entry ? entry.data : 0;
}
function mallow_SetGadgetItemData(gadget, item, value) {
  var entry = mallow.gui.gadgetOf(gadget).items[item];
  if (entry) entry.data = value;
}
function mallow_AddGadgetColumn(gadget, position, title, width) {
  mallow.gui.call(mallow.gui.gadgetOf(gadget), 'addColumn', 0, position, String(title), width);
}
function mallow_RemoveGadgetColumn(gadget, position) { mallow.gui.call(mallow.gui.gadgetOf(gadget), 'removeColumn', 0, position); }
