/* The gadget kinds that hold no item rows: buttons, texts, fields, ranges,
   pictures, web pages and the containers (frame, container, scroll area,
   panel, splitter). Each kind is one entry of mallow.gui.kinds; the creation
   commands at the end pass their arguments to it. Functions in parentheses
   run at every program's start (see the Event library). */
(function (gui) {
  var K = gui.kinds, T = gui.TYPE, el = gui.element;
  var ATTR = {PanelItemWidth: 1, PanelItemHeight: 2, PanelTabHeight: 3, InnerWidth: 4, InnerHeight: 5,
              ScrollX: 6, ScrollY: 7, ScrollStep: 8, FirstMinimum: 9, SecondMinimum: 10,
              FirstGadget: 11, SecondGadget: 12, Minimum: 13, Maximum: 14, PageLength: 15,
              MouseX: 17, MouseY: 18, Buttons: 19, Key: 20, WheelDelta: 21};
  gui.ATTR = ATTR;

  var has = (function (flags, bit) { return bit && (flags & bit) === bit; });

  /* Kinds whose text is a label shown in a span. */
  function labelText(g) { return g.label.textContent; }
  function setLabelText(g, text) { g.label.textContent = text; }

  /* Kinds whose text is the value of a field. */
  function fieldText(g) { return g.field.value; }
  function setFieldText(g, text) { g.field.value = text; }

  /* Most kinds are the toolkit's widgets (dijit), made in the gadget's box, so
     a form takes the toolkit's theme; texts go into them as text, never as markup.
     Buttons, one-line fields, check boxes and options start light, their widget
     made when first needed (gadget_light.js). */
  mallow.toolkitModules.push('dijit/form/Button', 'dijit/form/TextBox', 'dijit/form/CheckBox', 'dijit/form/RadioButton',
    'dijit/form/SimpleTextarea', 'dijit/form/HorizontalSlider', 'dijit/form/VerticalSlider', 'dijit/form/HorizontalRule',
    'dijit/form/VerticalRule', 'dijit/form/NumberSpinner', 'dijit/Calendar');
  var widget = (function (g, module, options, parent) {
    if (typeof require !== 'function') throw new Error('The toolkit (dijit) is not loaded.');
    var light = gui.lightWidget(g, module, options, parent);
    if (light) return light;
    var Widget = mallow.toolkitModule(module);
    g.widget = new Widget(options);
    g.widget.placeAt(parent || g.element);
    g.widget.startup();
    return g.widget;
  });
  var widgetOps = {
    disable: function (g, state) { g.widget.set('disabled', state); },
    free: function (g) { if (!gui.forgetLightWidget(g)) g.widget.destroy(); }
  };

  function imageSource(imageID) {
    return (imageID && gui.resolve('image', imageID)) || null;
  }

  /* A button of the toolkit; a toggle button stays down until clicked again. */
  var buttonWidget = (function (g, a) {
    var w = widget(g, 'dijit/form/Button', {type: 'button'});
    g.face = g.surface = w.domNode.querySelector('.dijitButtonNode');
    g.focusable = w.focusNode; g.flags = a.flags;
    w.on('click', function () {
      if (has(g.flags, 4)) setButtonState(g, g.state ? 0 : 1);
      gui.postGadget(g, T.LeftClick);
    });
    return w;
  });
  function setButtonState(g, state) {
    g.state = state ? 1 : 0;
    g.face.classList.toggle('mallow-pressed', !!g.state);
  }

  K.Button = Object.assign({type: 1, getText: labelText, setText: setLabelText, setState: setButtonState,
    build: (function (g, a) {
      var w = buttonWidget(g, a), face = g.face;
      g.label = w.containerNode; g.label.textContent = a.text;
      if (has(a.flags, 1)) face.style.justifyContent = 'flex-end';
      if (has(a.flags, 2)) face.style.justifyContent = 'flex-start';
      if (has(a.flags, 8)) face.classList.add('mallow-default');
      if (has(a.flags, 16)) face.classList.add('mallow-multiline');
    })
  }, widgetOps);

  K.ButtonImage = Object.assign({type: 2, getText: function () { return ''; }, setState: setButtonState,
    build: function (g, a) {
      g.picture = el('img', '', buttonWidget(g, a).containerNode);
      gui.showImage(g.picture, imageSource(a.image));
    },
    setAttribute: function (g, attribute, value) { gui.showImage(g.picture, imageSource(value)); }
  }, widgetOps);

  /* Text fields report Change while typing, and their focus changes. */
  K.String = Object.assign({type: 3, getText: fieldText,
    setText: function (g, text) { g.field.value = g.transform(text); },
    build: (function (g, a) {
      var w = widget(g, 'dijit/form/TextBox', {type: has(a.flags, 1) ? 'password' : 'text', readOnly: has(a.flags, 2)});
      var f = g.field = g.focusable = g.surface = w.textbox;
      if (has(a.flags, 16)) f.inputMode = 'numeric';
      if (has(a.flags, 32)) g.element.classList.add('mallow-borderless');
      g.transform = (function (t) {
        if (has(a.flags, 16)) t = t.replace(/[^0-9]/g, '');
        if (has(a.flags, 8)) t = t.toLowerCase();
        if (has(a.flags, 4)) t = t.toUpperCase();
        return t;
      });
      f.value = g.transform(a.text);
      f.addEventListener('input', function () {
        var fixed = g.transform(f.value);
        if (fixed !== f.value) f.value = fixed;
        gui.postGadget(g, T.Change);
      });
      gui.reportFocus(g, f);
    })
  }, widgetOps);

  K.Text = {type: 4, getText: labelText, setText: setLabelText,
    build: function (g, a) {
      g.label = el('span', '', g.element);
      g.label.textContent = a.text;
      g.element.style.textAlign = has(a.flags, 2) ? 'center' : has(a.flags, 1) ? 'right' : 'left';
      if (has(a.flags, 4)) g.element.classList.add('mallow-border');
    }
  };

  /* Check boxes and options are the toolkit's; their text is a label beside them. */
  function checkRow(g, a, module, options) {
    var row = el('label', 'mallow-check-row', g.element);
    var w = widget(g, module, options, row);
    g.field = g.focusable = w.focusNode;
    g.label = el('span', '', row);
    g.label.textContent = a.text;
    return row;
  }

  /* Three-state boxes cycle checked, in-between, unchecked. */
  K.CheckBox = Object.assign({type: 5, getText: labelText, setText: setLabelText,
    build: function (g, a) {
      var row = checkRow(g, a, 'dijit/form/CheckBox', {});
      if (has(a.flags, 1)) row.classList.add('mallow-right');
      if (has(a.flags, 2)) row.classList.add('mallow-center');
      g.threeState = has(a.flags, 4);
      g.field.addEventListener('click', function () {
        if (g.threeState) K.CheckBox.setState(g, g.state === 1 ? -1 : g.state === -1 ? 0 : 1);
        else g.state = g.field.checked ? 1 : 0;
        gui.postGadget(g, T.LeftClick);
      });
    },
    getState: function (g) { return g.state; },
    setState: function (g, state) {
      g.state = state === -1 && g.threeState ? -1 : state ? 1 : 0;
      g.widget.set('checked', g.state === 1, false);
      g.field.indeterminate = g.state === -1;
      g.widget.domNode.classList.toggle('mallow-inbetween', g.state === -1);
    }
  }, widgetOps);

  /* Option gadgets created one after another form one group. */
  var lastOption = null, groupCount = 0;
  function syncGroup(g) {
    gui.forEach('gadget', function (other) { if (other.group === g.group) other.state = other.field.checked ? 1 : 0; });
  }
  K.Option = Object.assign({type: 6, getText: labelText, setText: setLabelText,
    build: function (g, a, list) {
      var previous = lastOption && gui.find('gadget', lastOption.number) === lastOption &&
                     lastOption.element.parentNode === list.element && lastOption.number === gui.lastGadgetNumber;
      g.group = previous ? lastOption.group : 'mallow-option-' + (++groupCount);
      checkRow(g, a, 'dijit/form/RadioButton', {name: g.group});
      lastOption = g;
      g.field.addEventListener('change', function () { syncGroup(g); gui.postGadget(g, T.LeftClick); });
    },
    setState: function (g, state) {
      g.widget.set('checked', !!state, false);
      if (!state) g.field.checked = false;
      syncGroup(g);
    }
  }, widgetOps);

  K.HyperLink = {type: 7, getText: labelText, setText: setLabelText,
    build: function (g, a) {
      var link = g.label = g.focusable = el('a', '', g.element);
      link.href = '#';
      link.textContent = a.text;
      if (has(a.flags, 1)) link.classList.add('mallow-underline');
      if (a.color > 0) link.addEventListener('mouseenter', function () { link.style.color = gui.cssColor(a.color); });
      link.addEventListener('mouseleave', function () { link.style.color = ''; });
      link.addEventListener('click', function (e) { e.preventDefault(); gui.postGadget(g, T.LeftClick); });
    }
  };

  /* Editors are the toolkit's text areas; a read-only one looks it. */
  function textArea(className) {
    return function (g, a) {
      var w = widget(g, 'dijit/form/SimpleTextarea', {readOnly: has(a.flags, 1)});
      var area = g.field = g.focusable = g.surface = w.textbox;
      if (className) area.classList.add(className);
      if (has(a.flags, 1)) g.element.classList.add('mallow-readonly');
      area.spellcheck = false;
      area.wrap = has(a.flags, 2) ? 'soft' : 'off';
      area.addEventListener('input', function () { gui.postGadget(g, T.Change); });
      gui.reportFocus(g, area);
    };
  }
  var lines = {
    countItems: function (g) { return g.field.value.split('\n').length; },
    getItemText: function (g, item) { var l = g.field.value.split('\n'); return item >= 0 && item < l.length ? l[item] : ''; },
    addItem: function (g, position, text) {
      var l = g.field.value === '' ? [] : g.field.value.split('\n');
      l.splice(position < 0 || position > l.length ? l.length : position, 0, text);
      g.field.value = l.join('\n');
    },
    clearItems: function (g) { g.field.value = ''; }
  };
  K.Editor = Object.assign({type: 8, getText: fieldText, setText: setFieldText, build: textArea('')}, lines, widgetOps);
  /* The page has no native editing component: a monospaced text area stands in.
     Its callback gets the notifications of the user's edits, laid out as the
     program's SCNotification structure: a change of the text, then each
     character typed. */
  var SCN = {CharAdded: 2001, Modified: 2008}, SC_MOD = {InsertText: 1, DeleteText: 2, PerformedUser: 16};
  var NOTIFICATION_FIELDS = ['hwndFrom', 'idFrom', 'code', 'position', 'ch', 'modifiers', 'modificationType', 'text',
    'length', 'linesAdded', 'message', 'wParam', 'lParam', 'line', 'foldLevelNow', 'foldLevelPrev', 'margin',
    'listType', 'x', 'y', 'token', 'annotationLinesAdded', 'updated', 'listCompletionMethod', 'characterSource'];
  function notify(g, fields) {
    if (typeof g.callback !== 'function') return;
    var notification = {};
    NOTIFICATION_FIELDS.forEach(function (name) { notification['_' + name] = fields[name] || 0; });
    notification._hwndFrom = g.handle;
    notification._idFrom = g.number;
    g.callback(g.number, notification);
  }
  function reportEdits(g) {
    var before = '';
    g.field.addEventListener('beforeinput', function () { before = g.field.value; });
    g.field.addEventListener('input', function (e) {
      var after = g.field.value, inserted = e.data || '', position = g.field.selectionStart - inserted.length;
      var added = after.length > before.length;
      notify(g, {code: SCN.Modified, position: Math.max(0, position),
                 modificationType: (added ? SC_MOD.InsertText : SC_MOD.DeleteText) | SC_MOD.PerformedUser,
                 length: Math.abs(after.length - before.length),
                 linesAdded: after.split('\n').length - before.split('\n').length});
      for (var i = 0; i < inserted.length; i++) notify(g, {code: SCN.CharAdded, ch: inserted.charCodeAt(i)});
      if (e.inputType === 'insertLineBreak') notify(g, {code: SCN.CharAdded, ch: 10});
    });
  }
  K.Scintilla = Object.assign({type: 9, getText: fieldText, setText: setFieldText,
    build: function (g, a) {
      textArea('mallow-code')(g, a);
      g.callback = a.callback;
      reportEdits(g);
    }
  }, lines, widgetOps);

  /* The state of an address field is the address as one 32-bit number, first byte highest.
     Its text goes in through the widget, which hides the "0.0.0.0" hint over a text. */
  function setAddressText(g, text) { g.widget.set('value', text, false); }
  K.IPAddress = Object.assign({type: 10, getText: fieldText, setText: setAddressText,
    build: function (g) {
      var f = g.field = g.focusable = g.surface = widget(g, 'dijit/form/TextBox', {placeHolder: '0.0.0.0'}).textbox;
      f.addEventListener('input', function () { gui.postGadget(g, T.Change); });
    },
    getState: function (g) {
      var parts = g.field.value.split('.');
      if (parts.length !== 4) return 0;
      return parts.reduce(function (sum, p) { return sum * 256 + ((+p) & 255); }, 0);
    },
    setState: function (g, value) {
      setAddressText(g, [24, 16, 8, 0].map(function (shift) { return (value >>> shift) & 255; }).join('.'));
    }
  }, widgetOps);

  /* ---- Ranges: the state is the value between the minimum and the maximum ---- */

  function rangeAttribute(g, attribute) {
    return attribute === ATTR.Minimum ? g.minimum : attribute === ATTR.Maximum ? g.maximum :
           attribute === ATTR.PageLength ? g.page || 0 : 0;
  }
  function clamp(g, value) { return Math.min(Math.max(value, g.minimum), Math.max(g.minimum, g.maximum)); }

  /* Track bars are the toolkit's sliders; with ticks, a rule of eleven marks beside the track. */
  function slider(g, a, vertical, ticks) {
    g.minimum = a.minimum; g.maximum = a.maximum;
    var w = widget(g, vertical ? 'dijit/form/VerticalSlider' : 'dijit/form/HorizontalSlider',
      {minimum: a.minimum, maximum: Math.max(a.minimum, a.maximum), value: a.minimum, discreteValues: Math.abs(a.maximum - a.minimum) + 1,
       intermediateChanges: true, showButtons: false});
    g.field = g.focusable = w.focusNode;
    if (ticks) {
      var Rule = mallow.toolkitModule(vertical ? 'dijit/form/VerticalRule' : 'dijit/form/HorizontalRule');
      var rule = new Rule({container: vertical ? 'rightDecoration' : 'bottomDecoration', count: 11,
                           style: vertical ? 'width: 5px' : 'height: 5px'});
      w.addChild(rule);
      rule.startup();
    }
    if (vertical) g.element.classList.add('mallow-vertical');
    w.on('change', function (value) { if (changedByUser(g, Math.round(value))) gui.postGadget(g, T.Change); });
  }
  /* Sliders and spinners report changes while the user drags or types, a moment
     after each one; a value the program set is reported the same way, so that
     report is dropped. */
  function setQuietly(g, value) {
    g.quietValue = value;
    g.widget.set('value', value, false);
  }
  function changedByUser(g, value) {
    var isQuiet = value === g.quietValue;
    g.quietValue = undefined;
    return !isQuiet;
  }
  K.TrackBar = Object.assign({type: 11,
    build: function (g, a) {
      slider(g, a, has(a.flags, 2), has(a.flags, 1));
    },
    getState: function (g) { return Math.round(g.widget.get('value')); },
    setState: function (g, v) { setQuietly(g, clamp(g, v)); },
    getAttribute: rangeAttribute,
    setAttribute: function (g, attribute, value) {
      if (attribute === ATTR.Minimum) g.widget.set('minimum', g.minimum = value);
      if (attribute === ATTR.Maximum) g.widget.set('maximum', g.maximum = value);
      g.widget.set('discreteValues', Math.abs(g.maximum - g.minimum) + 1);
    }
  }, widgetOps);

  /* Scroll bars: two arrows and a track whose thumb is the page length's share
     of the whole range; the thumb is dragged, the arrows step by one, the track
     by a page. The state runs from the minimum to the maximum less the page
     length plus one, as the thumb can go no further. */
  var ARROW = 16, MIN_THUMB = 10;
  function scrollSpan(g) { return Math.max(0, g.maximum - g.minimum + 1 - g.page); }
  function trackLength(g) { return Math.max(0, (g.vertical ? g.height : g.width) - 2 * ARROW); }
  function thumbLength(g) {
    var whole = Math.max(1, g.maximum - g.minimum + 1), track = trackLength(g);
    return Math.min(track, Math.max(MIN_THUMB, Math.round(track * Math.min(1, g.page / whole))));
  }
  function drawScrollBar(g) {
    var span = scrollSpan(g), room = trackLength(g) - thumbLength(g);
    var offset = span > 0 ? Math.round((g.state - g.minimum) / span * room) : 0;
    g.thumb.style[g.vertical ? 'top' : 'left'] = offset + 'px';
    g.thumb.style[g.vertical ? 'height' : 'width'] = thumbLength(g) + 'px';
  }
  function scrollTo(g, value) {
    value = Math.min(Math.max(Math.round(value), g.minimum), g.minimum + scrollSpan(g));
    if (value === g.state) return;
    g.state = value;
    drawScrollBar(g);
    gui.postGadget(g, T.Change);
  }
  function scrollPart(parent, className, onPress) {
    var part = el('div', className, parent);
    part.addEventListener('mousedown', function (e) { if (e.button === 0) { e.preventDefault(); onPress(e); } });
    return part;
  }
  K.ScrollBar = {type: 12,
    build: function (g, a) {
      g.vertical = has(a.flags, 1);
      g.minimum = a.minimum; g.maximum = a.maximum; g.page = Math.max(1, a.page || 1); g.state = a.minimum;
      g.element.classList.toggle('mallow-vertical', g.vertical);
      scrollPart(g.element, 'mallow-scroll-arrow mallow-scroll-back', function () { scrollTo(g, g.state - 1); });
      var track = scrollPart(g.element, 'mallow-scroll-track', function (e) {
        var box = g.thumb.getBoundingClientRect(), at = g.vertical ? e.clientY : e.clientX;
        scrollTo(g, g.state + (at < (g.vertical ? box.top : box.left) ? -g.page : g.page));
      });
      scrollPart(g.element, 'mallow-scroll-arrow mallow-scroll-forward', function () { scrollTo(g, g.state + 1); });
      g.thumb = scrollPart(track, 'mallow-scroll-thumb', function (start) {
        start.stopPropagation();
        var origin = g.state, from = g.vertical ? start.clientY : start.clientX;
        var room = Math.max(1, trackLength(g) - thumbLength(g));
        gui.track(function (e) { scrollTo(g, origin + ((g.vertical ? e.clientY : e.clientX) - from) / room * scrollSpan(g)); });
      });
      g.element.addEventListener('wheel', function (e) { e.preventDefault(); scrollTo(g, g.state + (e.deltaY > 0 ? 1 : -1)); });
    },
    resized: drawScrollBar,
    getState: function (g) { return g.state; },
    setState: function (g, v) {
      g.state = Math.min(Math.max(v, g.minimum), g.minimum + scrollSpan(g));
      drawScrollBar(g);
    },
    getAttribute: rangeAttribute,
    setAttribute: function (g, attribute, value) {
      if (attribute === ATTR.Minimum) g.minimum = value;
      if (attribute === ATTR.Maximum) g.maximum = value;
      if (attribute === ATTR.PageLength) g.page = Math.max(1, value);
      K.ScrollBar.setState(g, g.state);
    }
  };

  /* Arrows of our own at the right of a field, each press a step up or down. */
  function spinArrows(g, step) {
    var arrows = el('span', 'mallow-spin-arrows', g.element);
    [['mallow-spin-up', 1], ['mallow-spin-down', -1]].forEach(function (pair) {
      el('span', pair[0], arrows).addEventListener('mousedown', function (e) {
        e.preventDefault();
        if (!g.disabled) step(pair[1]);
      });
    });
  }

  /* A numeric spin is the toolkit's number spinner; one that shows any text is a
     field of the toolkit with arrows of its own. */
  K.Spin = Object.assign({type: 13, getText: fieldText, setText: setFieldText,
    build: function (g, a) {
      g.minimum = a.minimum; g.maximum = a.maximum; g.state = a.minimum;
      g.numeric = has(a.flags, 8);
      if (g.numeric) {
        var w = widget(g, 'dijit/form/NumberSpinner', {value: a.minimum, smallDelta: 1, intermediateChanges: true,
          constraints: {min: a.minimum, max: a.maximum, places: 0, pattern: '#'}});
        g.field = g.focusable = g.surface = w.textbox;
        /* Read-only takes no typing but still steps: the toolkit's read-only
           spinner would ignore its arrows too. */
        g.field.readOnly = has(a.flags, 4);
        /* As the combo box's select: the state follows the value as soon as it changes. */
        w.watch('value', function (name, old, value) {
          if (typeof value === 'number' && !isNaN(value)) g.state = clamp(g, Math.round(value));
          if (changedByUser(g, value)) gui.postGadget(g, T.Change);
        });
        return;
      }
      var f = g.field = g.focusable = g.surface = widget(g, 'dijit/form/TextBox', {readOnly: has(a.flags, 4)}).textbox;
      f.value = a.minimum;
      spinArrows(g, function (delta) {
        K.Spin.setState(g, g.state + delta);
        gui.postGadget(g, T.Change);
      });
      f.addEventListener('input', function () {
        if (f.value !== '' && !isNaN(+f.value)) g.state = clamp(g, +f.value);
        gui.postGadget(g, T.Change);
      });
    },
    getState: function (g) { return g.state; },
    setState: function (g, v) {
      g.state = clamp(g, v);
      if (g.numeric) setQuietly(g, g.state); else g.field.value = g.state;
    },
    getAttribute: rangeAttribute,
    setAttribute: function (g, attribute, value) {
      if (attribute === ATTR.Minimum) g.minimum = value;
      if (attribute === ATTR.Maximum) g.maximum = value;
      if (g.numeric) g.widget.set('constraints', {min: g.minimum, max: g.maximum, places: 0, pattern: '#'});
    }
  }, widgetOps);

  K.ProgressBar = {type: 14,
    build: function (g, a) {
      g.minimum = a.minimum; g.maximum = a.maximum; g.state = a.minimum;
      g.bar = el('div', 'mallow-progress-bar', g.element);
      g.vertical = has(a.flags, 1);
      if (g.vertical) g.element.classList.add('mallow-vertical');
      K.ProgressBar.setState(g, a.minimum);
    },
    setState: function (g, v) {
      g.state = clamp(g, v);
      var span = g.maximum - g.minimum, share = span > 0 ? (g.state - g.minimum) / span : 0;
      g.bar.style[g.vertical ? 'height' : 'width'] = Math.round(share * 100) + '%';
    },
    getAttribute: rangeAttribute,
    setAttribute: function (g, attribute, value) {
      if (attribute === ATTR.Minimum) g.minimum = value;
      if (attribute === ATTR.Maximum) g.maximum = value;
      K.ProgressBar.setState(g, g.state);
    }
  };

  /* ---- Pictures and drawing surfaces ---- */

  K.Image = {type: 15,
    build: function (g, a) {
      g.picture = el('img', '', g.element);
      g.picture.draggable = false;
      if (has(a.flags, 1)) g.element.classList.add('mallow-border');
      gui.showImage(g.picture, imageSource(a.image));
      g.element.addEventListener('click', function () { gui.postGadget(g, T.LeftClick); });
      g.element.addEventListener('dblclick', function () { gui.postGadget(g, T.LeftDoubleClick); });
      g.element.addEventListener('contextmenu', function () { gui.postGadget(g, T.RightClick); });
    },
    setState: function (g, imageID) { g.state = imageID; gui.showImage(g.picture, imageSource(imageID)); }
  };

  var canvasEvents = [['mouseenter', T.MouseEnter], ['mouseleave', T.MouseLeave], ['mousemove', T.MouseMove],
    ['wheel', T.MouseWheel], ['click', T.LeftClick], ['dblclick', T.LeftDoubleClick], ['focus', T.Focus],
    ['blur', T.LostFocus], ['keydown', T.KeyDown], ['keyup', T.KeyUp]];
  var buttonEvents = {mousedown: [T.LeftButtonDown, T.MiddleButtonDown, T.RightButtonDown],
                      mouseup: [T.LeftButtonUp, T.MiddleButtonUp, T.RightButtonUp]};
  function surface(type) {
    return {type: type,
      build: function (g, a) {
        var c = g.canvas = el('canvas', '', g.element);
        if (has(a.flags, 1)) g.element.classList.add('mallow-border');
        if (has(a.flags, 4)) { c.tabIndex = 0; g.focusable = c; }
        canvasEvents.forEach(function (pair) {
          c.addEventListener(pair[0], function (e) { g.lastEvent = e; gui.postGadget(g, pair[1]); });
        });
        Object.keys(buttonEvents).forEach(function (name) {
          c.addEventListener(name, function (e) { g.lastEvent = e; gui.postGadget(g, buttonEvents[name][e.button] || 0); });
        });
      },
      resized: function (g) { g.canvas.width = g.width; g.canvas.height = g.height; },
      getAttribute: function (g, attribute) {
        var e = g.lastEvent;
        if (!e) return 0;
        var box = g.canvas.getBoundingClientRect();
        if (attribute === ATTR.MouseX) return Math.round(e.clientX - box.left);
        if (attribute === ATTR.MouseY) return Math.round(e.clientY - box.top);
        if (attribute === ATTR.Buttons) return e.buttons || 0;
        if (attribute === ATTR.Key) return e.keyCode || 0;
        return attribute === ATTR.WheelDelta && e.deltaY ? (e.deltaY < 0 ? 1 : -1) : 0;
      }
    };
  }
  K.Canvas = surface(16);
  K.OpenGL = surface(17);

  /* Dates are seconds since 1970 (UTC), as the Date library counts them. The
     toolkit's date box works in local time: a date goes in and out of it with
     the same fields, so no time zone moves it. */
  function localDate(seconds) {
    var d = new Date(seconds * 1000);
    return new Date(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate(), d.getUTCHours(), d.getUTCMinutes(), d.getUTCSeconds());
  }
  function secondsOf(date) {
    if (!(date instanceof Date) || isNaN(date)) return 0;
    return Math.floor(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate(), date.getHours(),
                               date.getMinutes(), date.getSeconds()) / 1000);
  }
  /* A mask ("%dd/%mm/%yyyy") as the toolkit's date pattern; other text is quoted.
     Each field of a mask is shown with a fixed width, which tells the field at
     the caret: [pattern letters, width, the Date part it counts]. */
  var MASK_FIELDS = {'%yyyy': ['yyyy', 4, 'FullYear'], '%yy': ['yy', 2, 'FullYear'], '%mm': ['MM', 2, 'Month'],
                     '%dd': ['dd', 2, 'Date'], '%hh': ['HH', 2, 'Hours'], '%ii': ['mm', 2, 'Minutes'], '%ss': ['ss', 2, 'Seconds']};
  var MASK_PARTS = /(%yyyy|%yy|%mm|%dd|%hh|%ii|%ss)/;
  function datePattern(mask) {
    return mask.split(MASK_PARTS).map(function (part) {
      if (MASK_FIELDS[part]) return MASK_FIELDS[part][0];
      return part ? "'" + part.replace(/'/g, "''") + "'" : '';
    }).join('');
  }
  /* The date box's text for a mask with "%yy", which the toolkit's box would write
     with four digits (as it does, rightly, for its own format without a mask). */
  function twoDigitYearText(value, constraints) {
    return value ? mallow.toolkitModule('dojo/date/locale').format(value, Object.assign({}, constraints, {fullYear: false})) : '';
  }
  /* The Date part of the mask field the caret is in or just after; the day without a mask. */
  function datePartAt(mask, caret) {
    var at = 0, part = null;
    mask.split(MASK_PARTS).forEach(function (piece) {
      var field = MASK_FIELDS[piece], end = at + (field ? field[1] : piece.length);
      if (field && !part && caret <= end) part = field[2];
      at = end;
    });
    return part || 'Date';
  }

  /* #TQ_Date_UpDown: arrows in place of the drop-down calendar, which (like the
     Up and Down keys) step the field at the caret. */
  function dateArrows(g) {
    g.element.classList.add('mallow-updown');
    spinArrows(g, function (delta) { stepDate(g, delta); });
    g.field.addEventListener('keydown', function (e) {
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
      e.preventDefault();
      stepDate(g, e.key === 'ArrowUp' ? 1 : -1);
    });
  }
  function stepDate(g, delta) {
    var date = g.widget.get('value');
    if (!(date instanceof Date) || isNaN(date) || g.disabled || !dateChecked(g)) return;
    var caret = g.field.selectionStart || 0, part = datePartAt(g.mask, caret);
    date = new Date(date);
    date['set' + part](date['get' + part]() + delta);
    g.widget.set('value', date);
    g.field.setSelectionRange(caret, caret);
  }

  /* #TQ_Date_CheckBox: a check box before the field; unchecked, the gadget holds
     no date (state 0, text "") and the field is greyed. */
  function dateCheckBox(g) {
    g.element.classList.add('mallow-date-optional');
    g.check = new (mallow.toolkitModule('dijit/form/CheckBox'))({checked: true});
    g.check.placeAt(g.element, 'first');
    g.check.startup();
    g.check.on('change', function () {
      showDateChecked(g);
      gui.postGadget(g, T.Change);
    });
  }
  function dateChecked(g) { return !g.check || g.check.get('checked'); }
  function showDateChecked(g) { g.widget.set('disabled', g.disabled || !dateChecked(g)); }

  mallow.toolkitModules.push('dijit/form/DateTextBox');
  K.Date = Object.assign({type: 18,
    build: function (g, a) {
      g.mask = String(a.mask || '');
      var options = {constraints: g.mask ? {datePattern: datePattern(g.mask), selector: 'date'} : {selector: 'date'},
        value: a.date ? localDate(a.date) : localDate(Math.floor(Date.now() / 86400000) * 86400)};
      if (/%yy(?!yy)/.test(g.mask)) options.format = twoDigitYearText;
      if (has(a.flags, 1)) Object.assign(options, {hasDownArrow: false, toggleDropDown: function () {}});
      var w = widget(g, 'dijit/form/DateTextBox', options);
      g.field = g.focusable = g.surface = w.textbox;
      w.on('change', function () { gui.postGadget(g, T.Change); });
      if (has(a.flags, 1)) dateArrows(g);
      if (has(a.flags, 2)) dateCheckBox(g);
    },
    getText: function (g) { return dateChecked(g) ? g.field.value : ''; },
    setText: function (g, text) { g.widget.set('displayedValue', text); },
    getState: function (g) { return dateChecked(g) ? secondsOf(g.widget.get('value')) : 0; },
    /* With a check box, the state 0 unchecks it and any other date checks it. */
    setState: function (g, seconds) {
      if (g.check) {
        g.check.set('checked', seconds !== 0, false);
        showDateChecked(g);
        if (!seconds) return;
      }
      g.widget.set('value', localDate(seconds), false);
    },
    disable: function (g, state) {
      if (g.check) g.check.set('disabled', state);
      showDateChecked(g);
    }
  }, widgetOps);

  /* The calendar is the toolkit's month view, whose arrows and menus change month and year. */
  K.Calendar = Object.assign({type: 19,
    build: function (g, a) {
      if (has(a.flags, 1)) g.element.classList.add('mallow-borderless');
      var w = widget(g, 'dijit/Calendar', {value: localDate(a.date || Math.floor(Date.now() / 86400000) * 86400)});
      g.focusable = w.domNode;
      w.on('change', function () { if (!g.settingState) gui.postGadget(g, T.Change); });
    },
    /* The month view has a size of its own: it is scaled to fit the gadget's box. */
    resized: function (g) {
      var node = g.widget.domNode;
      node.style.transform = '';
      if (!node.offsetWidth || !node.offsetHeight) return;
      node.style.transform = 'scale(' + Math.min(g.width / node.offsetWidth, g.height / node.offsetHeight) + ')';
    },
    getState: function (g) { return secondsOf(g.widget.get('value')); },
    setState: function (g, seconds) {
      g.settingState = true;
      g.widget.set('value', localDate(seconds), false);
      g.settingState = false;
    }
  }, widgetOps);

  /* Web pages: the text is the address shown. */
  function webPage(type) {
    return {type: type,
      build: function (g, a) {
        g.frame = el('iframe', '', g.element);
        if (a.text) g.frame.src = a.text;
      },
      getText: function (g) { return g.frame.getAttribute('src') || ''; },
      setText: function (g, url) { g.frame.src = url; }
    };
  }
  K.Web = webPage(20);
  K.WebView = webPage(21);

  /* ---- Containers: their creation opens a gadget list ---- */

  K.Frame = {type: 22, getText: labelText, setText: setLabelText,
    build: function (g, a) {
      var box = el('fieldset', '', g.element);
      g.label = el('legend', '', box);
      g.label.textContent = a.text;
      var style = {2: 'mallow-single', 1: 'mallow-double', 3: 'mallow-flat'}[a.flags & 3];
      if (style) g.element.classList.add(style);
      g.listElement = el('div', 'mallow-list', g.element);
      g.ops = has(a.flags, 8) ? Object.assign({}, K.Frame, {opensList: true}) : K.Frame;
    }
  };

  var borderStyles = {1: 'mallow-flat', 2: 'mallow-raised', 4: 'mallow-single', 8: 'mallow-double'};
  K.Container = {type: 23, opensList: true,
    build: function (g, a) {
      g.listElement = el('div', 'mallow-list', g.element);
      Object.keys(borderStyles).forEach(function (bit) { if (has(a.flags, +bit)) g.element.classList.add(borderStyles[bit]); });
    }
  };

  K.ScrollArea = {type: 24, opensList: true,
    build: function (g, a) {
      g.listElement = el('div', 'mallow-list', g.element);
      g.step = a.step || 1;
      g.listElement.style.width = a.innerWidth + 'px';
      g.listElement.style.height = a.innerHeight + 'px';
      if (has(a.flags, 8)) g.element.classList.add('mallow-borderless');
      if (has(a.flags, 4)) g.element.classList.add('mallow-single');
      if (has(a.flags, 16)) g.element.classList.add('mallow-center');
      g.element.addEventListener('scroll', function () { gui.postGadget(g, 0); });
    },
    getAttribute: function (g, attribute) {
      var map = {};
      map[ATTR.InnerWidth] = parseInt(g.listElement.style.width, 10);
      map[ATTR.InnerHeight] = parseInt(g.listElement.style.height, 10);
      map[ATTR.ScrollX] = g.element.scrollLeft;
      map[ATTR.ScrollY] = g.element.scrollTop;
      map[ATTR.ScrollStep] = g.step;
      return map[attribute] || 0;
    },
    setAttribute: function (g, attribute, value) {
      if (attribute === ATTR.InnerWidth) g.listElement.style.width = value + 'px';
      if (attribute === ATTR.InnerHeight) g.listElement.style.height = value + 'px';
      if (attribute === ATTR.ScrollX) g.element.scrollLeft = value;
      if (attribute === ATTR.ScrollY) g.element.scrollTop = value;
      if (attribute === ATTR.ScrollStep) g.step = value;
    }
  };

  /* Panels: each item is a tab with a page of its own; adding an item while the
     panel's list is open makes the new page the place for the next gadgets. */
  var TAB_HEIGHT = 24;
  K.Panel = {type: 25, opensList: true,
    build: function (g) {
      g.tabs = el('div', 'mallow-panel-tabs', g.element);
      g.pages = el('div', 'mallow-panel-pages', g.element);
      g.listElement = g.pages;
      g.state = -1;
    },
    addItem: function (g, position, text) {
      var tab = el('span', 'mallow-panel-tab');
      tab.textContent = text;
      var page = el('div', 'mallow-panel-page mallow-list');
      var at = position < 0 || position >= g.items.length ? g.items.length : position;
      g.tabs.insertBefore(tab, g.tabs.children[at] || null);
      g.pages.insertBefore(page, g.pages.children[at] || null);
      var item = {text: text, tab: tab, page: page, data: 0};
      g.items.splice(at, 0, item);
      tab.addEventListener('click', function () { K.Panel.selectPage(g, g.items.indexOf(item)); gui.postGadget(g, T.Change); });
      var top = gui.listStack[gui.listStack.length - 1];
      if (top && top.gadget === g) top.element = page;
      if (g.state >= at) g.state++;
      K.Panel.selectPage(g, Math.max(0, g.state));
      return at;
    },
    selectPage: function (g, index, forList) {
      if (index < 0 || index >= g.items.length) return;
      g.items.forEach(function (item, i) {
        item.tab.classList.toggle('mallow-selected', i === index);
        item.page.style.display = i === index ? '' : 'none';
      });
      g.state = index;
      if (forList) g.listElement = g.items[index].page;
    },
    setState: function (g, index) { K.Panel.selectPage(g, index); },
    getText: function (g) { return g.state >= 0 ? g.items[g.state].text : ''; },
    getItemText: function (g, item) { return g.items[item] ? g.items[item].text : ''; },
    setItemText: function (g, item, text) { if (g.items[item]) g.items[item].tab.textContent = g.items[item].text = text; },
    countItems: function (g) { return g.items.length; },
    removeItem: function (g, item) {
      var entry = g.items[item];
      if (!entry) return;
      entry.tab.remove(); entry.page.remove();
      g.items.splice(item, 1);
      if (g.state >= g.items.length) g.state = g.items.length - 1;
      K.Panel.selectPage(g, Math.max(0, g.state));
    },
    clearItems: function (g) { while (g.items.length) K.Panel.removeItem(g, 0); },
    getAttribute: function (g, attribute) {
      if (attribute === ATTR.PanelItemWidth) return Math.max(0, g.width - 4);
      if (attribute === ATTR.PanelItemHeight) return Math.max(0, g.height - TAB_HEIGHT - 4);
      return attribute === ATTR.PanelTabHeight ? TAB_HEIGHT : 0;
    }
  };

  /* Splitters take their two gadgets out of their lists and share their area
     between them; the state is the separator's position. */
  var BAR = 6;
  K.Splitter = {type: 26,
    build: function (g, a) {
      g.vertical = has(a.flags, 1);
      g.firstFixed = has(a.flags, 4); g.secondFixed = has(a.flags, 8);
      g.first = gui.gadgetOf(a.first); g.second = gui.gadgetOf(a.second);
      g.minimum = [0, 0];
      g.element.appendChild(g.first.element);
      g.bar = el('div', 'mallow-splitter-bar' + (has(a.flags, 2) ? ' mallow-grip' : ''), g.element);
      g.element.appendChild(g.second.element);
      g.element.classList.toggle('mallow-vertical', g.vertical);
      g.state = -1;
      g.bar.addEventListener('mousedown', function (start) {
        start.preventDefault();
        var origin = g.state, from = g.vertical ? start.clientX : start.clientY;
        gui.track(function (e) {
          K.Splitter.setState(g, origin + (g.vertical ? e.clientX : e.clientY) - from);
          gui.postGadget(g, 0);
        });
      });
    },
    resized: function (g) {
      var span = g.vertical ? g.width : g.height;
      if (g.state < 0) g.state = Math.floor((span - BAR) / 2);
      else if (g.secondFixed && g.lastSpan !== undefined) g.state += span - g.lastSpan;
      else if (!g.firstFixed && g.lastSpan) g.state = Math.round(g.state * span / g.lastSpan);
      g.lastSpan = span;
      K.Splitter.setState(g, g.state);
    },
    setState: function (g, position) {
      var span = g.vertical ? g.width : g.height;
      position = Math.max(g.minimum[0], Math.min(position, span - BAR - g.minimum[1]));
      g.state = Math.max(0, position);
      if (g.vertical) {
        gui.placeGadget(g.first, 0, 0, g.state, g.height);
        g.bar.style.cssText = 'left:' + g.state + 'px;top:0;width:' + BAR + 'px;height:100%';
        gui.placeGadget(g.second, g.state + BAR, 0, Math.max(0, g.width - g.state - BAR), g.height);
      } else {
        gui.placeGadget(g.first, 0, 0, g.width, g.state);
        g.bar.style.cssText = 'top:' + g.state + 'px;left:0;height:' + BAR + 'px;width:100%';
        gui.placeGadget(g.second, 0, g.state + BAR, g.width, Math.max(0, g.height - g.state - BAR));
      }
    },
    getAttribute: function (g, attribute) {
      if (attribute === ATTR.FirstGadget) return g.first.number;
      if (attribute === ATTR.SecondGadget) return g.second.number;
      if (attribute === ATTR.FirstMinimum) return g.minimum[0];
      return attribute === ATTR.SecondMinimum ? g.minimum[1] : 0;
    },
    setAttribute: function (g, attribute, value) {
      if (attribute === ATTR.FirstMinimum) g.minimum[0] = value;
      if (attribute === ATTR.SecondMinimum) g.minimum[1] = value;
      K.Splitter.setState(g, g.state);
    }
  };
})(mallow.gui);

/* ---- Creation commands: (gadget, x, y, width, height, ...the kind's arguments) ---- */

mallow.gui.makeGadget = (function (kind, number, x, y, width, height, args) {
  var result = mallow.gui.createGadget(kind, number, x, y, width, height, args);
  mallow.gui.lastGadgetNumber = mallow.gui.gadgetOf(result).number;
  return result;
});
function mallow_ButtonGadget(n, x, y, w, h, text, flags) { return mallow.gui.makeGadget('Button', n, x, y, w, h, {text: text, flags: flags || 0}); }
function mallow_ButtonImageGadget(n, x, y, w, h, image, flags) { return mallow.gui.makeGadget('ButtonImage', n, x, y, w, h, {image: image, flags: flags || 0}); }
function mallow_StringGadget(n, x, y, w, h, text, flags) { return mallow.gui.makeGadget('String', n, x, y, w, h, {text: String(text), flags: flags || 0}); }
function mallow_TextGadget(n, x, y, w, h, text, flags) { return mallow.gui.makeGadget('Text', n, x, y, w, h, {text: text, flags: flags || 0}); }
function mallow_CheckBoxGadget(n, x, y, w, h, text, flags) { return mallow.gui.makeGadget('CheckBox', n, x, y, w, h, {text: text, flags: flags || 0}); }
function mallow_OptionGadget(n, x, y, w, h, text) { return mallow.gui.makeGadget('Option', n, x, y, w, h, {text: text, flags: 0}); }
function mallow_HyperLinkGadget(n, x, y, w, h, text, color, flags) { return mallow.gui.makeGadget('HyperLink', n, x, y, w, h, {text: text, color: color || 0, flags: flags || 0}); }
function mallow_EditorGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('Editor', n, x, y, w, h, {flags: flags || 0}); }
function mallow_ScintillaGadget(n, x, y, w, h, callback) { return mallow.gui.makeGadget('Scintilla', n, x, y, w, h, {callback: callback, flags: 0}); }
function mallow_IPAddressGadget(n, x, y, w, h) { return mallow.gui.makeGadget('IPAddress', n, x, y, w, h, {flags: 0}); }
function mallow_TrackBarGadget(n, x, y, w, h, minimum, maximum, flags) { return mallow.gui.makeGadget('TrackBar', n, x, y, w, h, {minimum: minimum, maximum: maximum, flags: flags || 0}); }
function mallow_ScrollBarGadget(n, x, y, w, h, minimum, maximum, page, flags) { return mallow.gui.makeGadget('ScrollBar', n, x, y, w, h, {minimum: minimum, maximum: maximum, page: page, flags: flags || 0}); }
function mallow_SpinGadget(n, x, y, w, h, minimum, maximum, flags) { return mallow.gui.makeGadget('Spin', n, x, y, w, h, {minimum: minimum, maximum: maximum, flags: flags || 0}); }
function mallow_ProgressBarGadget(n, x, y, w, h, minimum, maximum, flags) { return mallow.gui.makeGadget('ProgressBar', n, x, y, w, h, {minimum: minimum, maximum: maximum, flags: flags || 0}); }
function mallow_ImageGadget(n, x, y, w, h, image, flags) { return mallow.gui.makeGadget('Image', n, x, y, w, h, {image: image, flags: flags || 0}); }
function mallow_CanvasGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('Canvas', n, x, y, w, h, {flags: flags || 0}); }
function mallow_OpenGLGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('OpenGL', n, x, y, w, h, {flags: flags || 0}); }
function mallow_DateGadget(n, x, y, w, h, mask, date, flags) { return mallow.gui.makeGadget('Date', n, x, y, w, h, {mask: mask, date: date || 0, flags: flags || 0}); }
function mallow_CalendarGadget(n, x, y, w, h, date, flags) { return mallow.gui.makeGadget('Calendar', n, x, y, w, h, {date: date || 0, flags: flags || 0}); }
function mallow_WebGadget(n, x, y, w, h, url, flags) { return mallow.gui.makeGadget('Web', n, x, y, w, h, {text: url, flags: flags || 0}); }
function mallow_WebViewGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('WebView', n, x, y, w, h, {text: '', flags: flags || 0}); }
function mallow_FrameGadget(n, x, y, w, h, text, flags) { return mallow.gui.makeGadget('Frame', n, x, y, w, h, {text: text, flags: flags || 0}); }
function mallow_ContainerGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('Container', n, x, y, w, h, {flags: flags || 0}); }
function mallow_ScrollAreaGadget(n, x, y, w, h, innerWidth, innerHeight, step, flags) {
  return mallow.gui.makeGadget('ScrollArea', n, x, y, w, h, {innerWidth: innerWidth, innerHeight: innerHeight, step: step, flags: flags || 0});
}
function mallow_PanelGadget(n, x, y, w, h) { return mallow.gui.makeGadget('Panel', n, x, y, w, h, {flags: 0}); }
function mallow_SplitterGadget(n, x, y, w, h, first, second, flags) { return mallow.gui.makeGadget('Splitter', n, x, y, w, h, {first: first, second: second, flags: flags || 0}); }
