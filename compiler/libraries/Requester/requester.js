/* Requesters: message and input boxes drawn in the page as modal dialogs of the
   runtime, and file requesters as far as a page may have them: opening picks
   files through the browser's picker, saving asks for a name. A page cannot
   block, so a box answers through a promise the program awaits; the page's
   timers and events go on while it is open. */
mallow.toolkitModules = mallow.toolkitModules || [];
mallow.toolkitModules.push('dijit/form/Button', 'dijit/form/TextBox');
(function (gui) {
  var LAYOUT = {Ok: 0, YesNo: 1, YesNoCancel: 2};                 /* #TQ_MessageRequester_* layouts */
  var ICON = {Info: 4, Error: 8, Warning: 16};                     /* #TQ_MessageRequester_* icons */
  var ANSWER = {Ok: 1, Yes: 6, No: 7, Cancel: 2};                  /* #TQ_MessageRequester_* answers */
  gui.REQUESTER_ANSWER = ANSWER;

  /* Per layout: the buttons (text, answer) in order and the answer Escape gives. */
  var BUTTONS = {};
  BUTTONS[LAYOUT.Ok] = {buttons: [['OK', ANSWER.Ok]], escape: ANSWER.Ok};
  BUTTONS[LAYOUT.YesNo] = {buttons: [['Yes', ANSWER.Yes], ['No', ANSWER.No]], escape: ANSWER.No};
  BUTTONS[LAYOUT.YesNoCancel] = {buttons: [['Yes', ANSWER.Yes], ['No', ANSWER.No], ['Cancel', ANSWER.Cancel]],
                                 escape: ANSWER.Cancel};

  var open = [];              /* the boxes on screen, the topmost last: {box, enter(), escape()} */

  /* Keys belong to the topmost box while one is open: Enter presses its first
     button, Escape gives its escape answer, and nothing reaches the windows. */
  document.addEventListener('keydown', function (e) {
    var top = open[open.length - 1];
    if (!top) return;
    if (e.key === 'Enter' || e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      if (e.key === 'Enter') top.enter(); else top.escape();
    } else if (!top.box.contains(e.target)) {
      e.preventDefault();
      e.stopPropagation();
    }
  }, true);

  /* The toolkit's widget class, once the page has loaded it; none in a page without the toolkit. */
  function toolkitClass(module) {
    try { return typeof require === 'function' ? mallow.toolkitModule(module) : null; } catch (error) { return null; }
  }

  /* A button whose label carries its answer (data-answer); returns the part that takes the focus. */
  function button(parent, text, answer, onPress) {
    var Button = toolkitClass('dijit/form/Button'), label, focus;
    if (Button) {
      var widget = new Button({label: '', type: 'button', onClick: onPress});
      widget.placeAt(parent);
      widget.startup();
      label = widget.containerNode;
      focus = widget.focusNode;
    } else {
      label = focus = gui.element('button', '', parent);
      focus.addEventListener('click', onPress);
    }
    label.textContent = text;
    label.setAttribute('data-answer', String(answer));
    return focus;
  }

  function textField(parent, text) {
    var TextBox = toolkitClass('dijit/form/TextBox');
    if (TextBox) {
      var widget = new TextBox({value: text});
      widget.placeAt(parent);
      widget.startup();
      return widget.textbox;
    }
    var field = gui.element('input', '', parent);
    field.value = text;
    return field;
  }

  /* Shows a box and resolves with its answer once a button, Enter or Escape closes it.
     spec: {title, text, icon (class name or ''), buttons [[text, answer]], escape,
     field (default text, or undefined for none)}; with a field the answer of the
     first button is the field's text. */
  function showBox(spec) {
    return new Promise(function (resolve) {
      var shade = gui.element('div', 'mallow-requester-shade', document.body);
      var box = gui.element('div', 'mallow-requester', shade);
      box.setAttribute('role', 'dialog');
      gui.element('div', 'mallow-requester-title', box).textContent = spec.title;
      var body = gui.element('div', 'mallow-requester-body', box);
      if (spec.icon) gui.element('div', 'mallow-requester-icon mallow-requester-' + spec.icon, body);
      var content = gui.element('div', 'mallow-requester-content', body);
      gui.element('div', 'mallow-requester-text', content).textContent = spec.text;
      var field = spec.field === undefined ? null : textField(content, spec.field);
      var row = gui.element('div', 'mallow-requester-buttons', box);
      var entry = {box: box};
      var close = function (answer) {
        if (open.indexOf(entry) < 0) return;
        open.splice(open.indexOf(entry), 1);
        shade.remove();
        resolve(answer);
      };
      var first = null;
      spec.buttons.forEach(function (pair, i) {
        var node = button(row, pair[0], pair[1], function () { close(field && i === 0 ? field.value : pair[1]); });
        if (!first) first = node;
      });
      entry.enter = function () { close(field ? field.value : spec.buttons[0][1]); };
      entry.escape = function () { close(spec.escape); };
      open.push(entry);
      (field || first).focus();
      if (field) field.select();
    });
  }

  gui.messageRequester = function (title, text, flags) {
    var layout = BUTTONS[(flags || 0) & 3] || BUTTONS[LAYOUT.Ok];
    var icon = (flags & ICON.Error) ? 'error' : (flags & ICON.Warning) ? 'warning' : (flags & ICON.Info) ? 'info' : '';
    return showBox({title: title, text: text, icon: icon, buttons: layout.buttons, escape: layout.escape});
  };

  /* A text asked for; Escape and Cancel give "". */
  gui.inputRequester = function (title, text, defaultText) {
    return showBox({title: title, text: text, icon: '', buttons: [['OK', ''], ['Cancel', '']], escape: '',
                    field: defaultText});
  };

  var picked = [];            /* the File objects of the last open requester */
  var nextPicked = 0;         /* the one NextSelectedFileName gives next */
  gui.nextPickedName = function () { return nextPicked < picked.length ? picked[nextPicked++].name : ''; };

  /* The browser shows its picker only during a user action and answers later:
     the call returns "" and the chosen file's name comes to the callback (the
     others to NextSelectedFileName) once the user has picked; a closed picker
     gives the callback "". */
  gui.openFileRequester = function (pattern, multiple, callback) {
    var input = document.createElement('input');
    input.type = 'file';
    input.multiple = !!multiple;
    var extensions = String(pattern || '').split('|').filter(function (part, i) { return i % 2 === 1; })
      .join(';').split(';').map(function (p) { return p.trim().replace(/^\*/, ''); })
      .filter(function (p) { return p && p !== '.*'; });
    if (extensions.length) input.accept = extensions.join(',');
    var answered = false;
    var answer = function (files) {
      if (answered) return;
      answered = true;
      picked = files;
      nextPicked = 1;
      if (typeof callback === 'function') callback(picked.length ? picked[0].name : '');
    };
    input.addEventListener('change', function () { answer(Array.prototype.slice.call(input.files)); });
    input.addEventListener('cancel', function () { answer([]); });
    input.click();
    return '';
  };
})(mallow.gui);

function mallow_MessageRequester(title, text, flags) {
  return mallow.gui.messageRequester(String(title), String(text), flags || 0);
}
function mallow_InputRequester(title, message, defaultText) {
  return mallow.gui.inputRequester(String(title), String(message), defaultText === undefined ? '' : String(defaultText));
}
function mallow_OpenFileRequester(title, defaultFile, pattern, patternPosition, flags, callback) {
  var multiple = (flags || 0) & 1;
  return mallow.gui.openFileRequester(pattern, multiple, callback);
}
/* After a multiple choice, the names after the first one the callback had. */
function mallow_NextSelectedFileName() { return mallow.gui.nextPickedName(); }
/* A page cannot choose where a download goes: the name is asked for in the page and handed back. */
function mallow_SaveFileRequester(title, defaultFile, pattern, patternPosition) {
  return mallow.gui.inputRequester(String(title), 'File name:', defaultFile === undefined ? '' : String(defaultFile));
}
