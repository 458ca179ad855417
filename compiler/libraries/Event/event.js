/* GUI core shared by every GUI library of the runtime: the numbered object
   tables (with #TQ_Any handles), the event queue, the callbacks bound with
   BindEvent and friends, and the event queries. Lives as long as the page;
   loaded before the other GUI libraries, which reach it through mallow.gui.
   Functions written in parentheses here and in the other GUI libraries are
   those every program's start runs: the browser compiles them with the
   script, off the page's main thread, instead of at their first call. */
if (typeof mallow === 'undefined') { var mallow = {}; }
mallow.gui = mallow.gui || {};

(function (gui) {
  var ANY = -1;               /* #TQ_Any */
  gui.ANY = ANY;
  gui.IGNORE = -65535;        /* #TQ_Ignore */

  gui.onWindowFree = [];      /* per library: function (window record) run before a window goes */

  gui.EVENT = {               /* #TQ_Event_* */
    Menu: 1, Gadget: 2, CloseWindow: 3, SizeWindow: 4, MoveWindow: 5,
    ActivateWindow: 6, DeactivateWindow: 7, Timer: 8, Repaint: 9,
    MinimizeWindow: 10, MaximizeWindow: 11, RestoreWindow: 12, WindowDrop: 13,
    GadgetDrop: 14, SysTray: 15, LeftClick: 16, RightClick: 17, LeftDoubleClick: 18
  };
  gui.TYPE = {                /* #TQ_EventType_* */
    LeftClick: 1, RightClick: 2, LeftDoubleClick: 3, RightDoubleClick: 4,
    Focus: 5, LostFocus: 6, DragStart: 7, Change: 8, ColumnClick: 9,
    MouseEnter: 10, MouseLeave: 11, MouseMove: 12, MouseWheel: 13,
    LeftButtonDown: 14, LeftButtonUp: 15, RightButtonDown: 16, RightButtonUp: 17,
    MiddleButtonDown: 18, MiddleButtonUp: 19, KeyDown: 20, KeyUp: 21, Input: 22
  };

  /* One table per object family ("window", "gadget", "image", ...): number -> record.
     #TQ_Any objects get numbers from a private range so they never meet user numbers,
     and the handles the *ID() commands give come from another: plain numbers, never 0,
     that a BASIC integer holds. */
  var tables = {};
  var ANY_BASE = 0x40000000, nextAny = ANY_BASE;
  var HANDLE_BASE = 0x20000000, nextHandle = HANDLE_BASE;
  var handles = {};           /* handle -> record, while the object lives */

  gui.table = (function (family) {
    if (!tables[family]) tables[family] = {};
    return tables[family];
  });

  /* Registers a record under a number; with #TQ_Any the record's number is new.
     An object already under that number is freed first by the family's own free. */
  gui.register = (function (family, number, record, freeOld) {
    var table = gui.table(family);
    if (number === ANY) number = nextAny++;
    if (table[number] && freeOld) freeOld(number);
    record.number = number;
    record.family = family;
    record.handle = nextHandle++;
    handles[record.handle] = record;
    table[number] = record;
    return number;
  });

  /* What a creating command returns: the number for #TQ_Any, otherwise the handle. */
  gui.created = (function (requested, record) { return requested === ANY ? record.number : record.handle; });

  gui.handleOf = function (family, number) {
    var record = gui.find(family, number);
    return record ? record.handle : 0;
  };

  gui.find = (function (family, number) {
    var table = tables[family];
    return table ? table[number] : undefined;
  });

  /* The record of a number or of a handle (or the record itself, inside the runtime). */
  gui.resolve = (function (family, numberOrHandle) {
    if (numberOrHandle && typeof numberOrHandle === 'object') return numberOrHandle;
    if (numberOrHandle >= HANDLE_BASE && numberOrHandle < ANY_BASE) {
      var record = handles[numberOrHandle];
      return record && record.family === family ? record : undefined;
    }
    return gui.find(family, numberOrHandle);
  });

  /* The record a command works on; a missing one is the program's error, named plainly. */
  gui.need = (function (family, label, numberOrHandle) {
    var record = gui.resolve(family, numberOrHandle);
    if (!record) throw new Error(label + ' ' + numberOrHandle + ' is not initialised.');
    return record;
  });

  gui.unregister = function (family, number) {
    var record = gui.find(family, number);
    if (!record) return;
    delete handles[record.handle];
    delete tables[family][number];
  };

  gui.forEach = function (family, visit) {
    var table = tables[family] || {};
    Object.keys(table).forEach(function (key) { visit(table[key]); });
  };

  /* BASIC colours are $BBGGRR; -1 means the theme's default. */
  gui.cssColor = function (color) {
    if (color === undefined || color < 0) return '';
    return 'rgb(' + (color & 255) + ',' + ((color >> 8) & 255) + ',' + ((color >> 16) & 255) + ')';
  };

  gui.cssToColor = function (css) {
    var parts = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(css || '');
    if (!parts) return -1;
    return (+parts[1]) | (+parts[2] << 8) | (+parts[3] << 16);
  };

  /* Follows the mouse until its button is released: title bars, size grips, splitters. */
  gui.track = function (move, done) {
    function up() {
      document.removeEventListener('mousemove', move);
      document.removeEventListener('mouseup', up);
      if (done) done();
    }
    document.addEventListener('mousemove', move);
    document.addEventListener('mouseup', up);
  };

  gui.element = (function (tag, className, parent) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (parent) parent.appendChild(node);
    return node;
  });

  /* ---- Events ---- */

  var queue = [];             /* events not yet taken by WindowEvent() */
  var current = {event: 0, window: -1, gadget: -1, menu: -1, type: 0, timer: -1, data: 0};
  var bindings = [];          /* {event, window, object, type, callback} */
  var waiters = [];           /* {resolve, timer} of the program's waiting WaitWindowEvent() calls */

  function matches(binding, ev) {
    if (binding.event !== ev.event) return false;
    if (binding.window !== ANY && binding.window !== ev.window) return false;
    var object = ev.event === gui.EVENT.Menu ? ev.menu : ev.event === gui.EVENT.Timer ? ev.timer : ev.gadget;
    if (binding.object !== ANY && binding.object !== object) return false;
    return binding.type === ANY || binding.type === ev.type;
  }

  /* Posts an event: bound callbacks run at once (with the event as the current one),
     then the event joins the queue for the program's event loop. */
  gui.post = (function (fields) {
    var ev = {event: 0, window: -1, gadget: -1, menu: -1, type: 0, timer: -1, data: 0};
    Object.keys(fields).forEach((function (key) { ev[key] = fields[key]; }));
    var saved = current;
    current = ev;
    try {
      bindings.slice().forEach(function (binding) {
        if (matches(binding, ev)) binding.callback();
      });
    } finally {
      current = saved;
    }
    if (waiters.length) {
      var waiter = waiters.shift();
      clearTimeout(waiter.timer);
      current = ev;
      waiter.resolve(ev.event);
    } else {
      queue.push(ev);
    }
  });

  gui.take = function () {
    if (!queue.length) return 0;
    current = queue.shift();
    return current.event;
  };

  gui.current = function () { return current; };

  /* The next event, at once when one is queued; 0 once `timeout` ms have passed. */
  gui.waitAsync = function (timeout) {
    if (queue.length) return Promise.resolve(gui.take());
    return new Promise(function (resolve) {
      var waiter = {resolve: resolve, timer: 0};
      if (timeout !== undefined) {
        waiter.timer = setTimeout(function () {
          waiters = waiters.filter(function (w) { return w !== waiter; });
          resolve(0);
        }, Math.max(0, Number(timeout)));
      }
      waiters.push(waiter);
    });
  };

  gui.bind = function (event, callback, window, object, type) {
    bindings.push({event: event, callback: callback, window: window === undefined ? ANY : window,
      object: object === undefined ? ANY : object, type: type === undefined ? ANY : type});
  };

  gui.unbind = function (event, callback, window, object, type) {
    window = window === undefined ? ANY : window;
    object = object === undefined ? ANY : object;
    type = type === undefined ? ANY : type;
    bindings = bindings.filter(function (b) {
      return !(b.event === event && b.callback === callback && b.window === window &&
               b.object === object && b.type === type);
    });
  };

  /* Drops the bindings and queued events of an object that is being freed. */
  gui.forget = function (predicate) {
    bindings = bindings.filter(function (b) { return !predicate(b); });
    queue = queue.filter(function (ev) { return !predicate(ev); });
  };
})(mallow.gui);

/* ---- Commands ---- */

function mallow_WindowEvent() { return mallow.gui.take(); }
/* A page cannot block: the compiled program awaits this promise of the next event. */
function mallow_WaitWindowEvent(timeout) { return mallow.gui.waitAsync(timeout); }
function mallow_EventWindow() { return mallow.gui.current().window; }
function mallow_EventGadget() { return mallow.gui.current().gadget; }
function mallow_EventMenu() { return mallow.gui.current().menu; }
function mallow_EventTimer() { return mallow.gui.current().timer; }
function mallow_EventType() { return mallow.gui.current().type; }
function mallow_EventData() { return mallow.gui.current().data; }

function mallow_BindEvent(event, callback, window, object, eventType) {
  mallow.gui.bind(event, callback, window, object, eventType);
}
function mallow_UnbindEvent(event, callback, window, object, eventType) {
  mallow.gui.unbind(event, callback, window, object, eventType);
}
function mallow_BindGadgetEvent(gadget, callback, eventType) {
  mallow.gui.bind(mallow.gui.EVENT.Gadget, callback, mallow.gui.ANY, gadget, eventType);
}
function mallow_UnbindGadgetEvent(gadget, callback, eventType) {
  mallow.gui.unbind(mallow.gui.EVENT.Gadget, callback, mallow.gui.ANY, gadget, eventType);
}
function mallow_BindMenuEvent(menu, item, callback) {
  mallow.gui.bind(mallow.gui.EVENT.Menu, callback, mallow.gui.ANY, item);
}
function mallow_UnbindMenuEvent(menu, item, callback) {
  mallow.gui.unbind(mallow.gui.EVENT.Menu, callback, mallow.gui.ANY, item);
}
function mallow_PostEvent(event, window, object, eventType, data) {
  var fields = {event: event, window: window === undefined ? -1 : window, type: eventType || 0, data: data || 0};
  if (event === mallow.gui.EVENT.Menu) fields.menu = object; else fields.gadget = object;
  mallow.gui.post(fields);
}
