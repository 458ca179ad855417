/* Light toolkit widgets. A button, a one-line field, a check box or an option
   needs nothing of its widget while nobody touches it, so at creation it gets only the markup the
   widget would have rendered (the toolkit's classes and structure, which the
   theme styles) and no widget: a page that only shows its window runs none of
   the toolkit's modules for it. The widget is made over that same markup the
   first time it is needed: the first pointer or focus event inside the gadget
   (caught before anything else sees it), or the first command that reads
   g.widget. The kinds' handlers given to on() before then are attached to the
   widget as it is made. Needs the Gadget library. Functions in parentheses
   run at every program's start (see the Event library). */
(function (gui) {
  /* Per widget: the markup it renders, as dijit makes it (ID stands for the
     widget's id), its nodes in that markup, and whether the markup can show the
     options asked for (shown on the nodes). A markup is an element as [tag,
     class, attributes, children...], a child an element or a text; it is built
     once with the document's own calls (the page's first fragment parse costs
     more than the building) and cloned per gadget. */
  var onlyOptions = (function (options, names) {
    return Object.keys(options).every((function (name) { return names.indexOf(name) >= 0; }));
  });
  var checkMarkup = (function (type, widgetClass) {
    return ['div', 'dijit dijitReset dijitInline ' + widgetClass, {role: 'presentation'},
      ['input', 'dijitReset dijitCheckBoxInput', {type: type, role: type, 'aria-checked': 'false',
        'data-dojo-attach-point': 'focusNode', 'data-dojo-attach-event': 'ondijitclick:_onClick', value: 'on',
        tabindex: '0', id: 'ID', style: 'user-select: none;'}]];
  });
  function checkParts(root) { return {domNode: root, focusNode: root.firstChild}; }
  var WIDGETS = {
    'dijit/form/Button': {
      markup: ['span', 'dijit dijitReset dijitInline dijitButton', {role: 'presentation'},
        ['span', 'dijitReset dijitInline dijitButtonNode', {'data-dojo-attach-event': 'ondijitclick:__onClick',
          role: 'presentation'},
          ['span', 'dijitReset dijitStretch dijitButtonContents', {'data-dojo-attach-point': 'titleNode,focusNode',
            role: 'button', 'aria-labelledby': 'ID_label', tabindex: '0', id: 'ID', style: 'user-select: none;'},
            ['span', 'dijitReset dijitInline dijitIcon dijitNoIcon', {'data-dojo-attach-point': 'iconNode'}],
            ['span', 'dijitReset dijitToggleButtonIconChar', {}, '\u25CF'],
            ['span', 'dijitReset dijitInline dijitButtonText', {id: 'ID_label', 'data-dojo-attach-point': 'containerNode'}]]],
        ['input', 'dijitOffScreen', {type: 'button', value: '', 'data-dojo-attach-event': 'onclick:_onClick',
          tabindex: '-1', 'aria-hidden': 'true', 'data-dojo-attach-point': 'valueNode'}]],
      parts: (function (root) {
        var contents = root.firstChild.firstChild;
        return {domNode: root, focusNode: contents, titleNode: contents, containerNode: contents.lastChild, valueNode: root.lastChild};
      }),
      shows: (function (parts, options) { return options.type === 'button' && onlyOptions(options, ['type']); })
    },
    'dijit/form/TextBox': {
      markup: ['div', 'dijit dijitReset dijitInline dijitLeft dijitTextBox', {id: 'widget_ID', role: 'presentation'},
        ['div', 'dijitReset dijitInputField dijitInputContainer', {},
          ['input', 'dijitReset dijitInputInner', {'data-dojo-attach-point': 'textbox,focusNode', autocomplete: 'off',
            type: 'text', tabindex: '0', id: 'ID', value: ''}]]],
      parts: (function (root) {
        var input = root.firstChild.firstChild;
        return {domNode: root, focusNode: input, textbox: input};
      }),
      shows: (function (parts, options) {
        if (!onlyOptions(options, ['type', 'readOnly']) || (options.type !== 'text' && options.type !== 'password')) return false;
        parts.textbox.type = options.type;
        if (options.readOnly) {
          parts.textbox.readOnly = true;
          parts.domNode.classList.add('dijitTextBoxReadOnly', 'dijitReadOnly');
        }
        return true;
      })
    },
    'dijit/form/CheckBox': {
      markup: checkMarkup('checkbox', 'dijitCheckBox'), parts: checkParts,
      shows: function (parts, options) { return onlyOptions(options, []); }
    },
    'dijit/form/RadioButton': {
      markup: checkMarkup('radio', 'dijitRadio'), parts: checkParts,
      shows: function (parts, options) {
        if (!onlyOptions(options, ['name'])) return false;
        if (options.name) parts.focusNode.name = options.name;
        return true;
      }
    }
  };
  /* The toolkit's classes the markups carry, for the sheet of the page's first look. */
  gui.LIGHT_CLASSES = 'dijit dijitReset dijitInline dijitButton dijitButtonNode dijitButtonContents dijitStretch dijitIcon ' +
    'dijitNoIcon dijitToggleButtonIconChar dijitButtonText dijitOffScreen dijitLeft dijitTextBox dijitInputField ' +
    'dijitInputContainer dijitInputInner dijitTextBoxReadOnly dijitReadOnly dijitCheckBox dijitRadio dijitCheckBoxInput';
  var templates = {};
  var lightCount = 0, nextId = 0;

  var build = (function (markup) {
    var node = document.createElement(markup[0]), attributes = markup[2];
    node.className = markup[1];
    for (var name in attributes) node.setAttribute(name, attributes[name]);
    for (var i = 3; i < markup.length; ++i)
      node.appendChild(typeof markup[i] === 'string' ? document.createTextNode(markup[i]) : build(markup[i]));
    return node;
  });
  var markupOf = (function (module) {
    if (!templates[module]) templates[module] = build(WIDGETS[module].markup);
    return templates[module].cloneNode(true);
  });

  /* The widget of a light gadget, made now over its markup. */
  function makeWidget(g) {
    var light = g.light;
    gui.forgetLightWidget(g);
    var Widget = mallow.toolkitModule(light.module);
    var w = new Widget(Object.assign({id: light.id, _rendered: true}, light.options), light.parts.domNode);
    w.startup();
    light.handlers.forEach(function (pair) { w.on(pair[0], pair[1]); });
    Object.defineProperty(g, 'widget', {value: w, writable: true, configurable: true, enumerable: true});
    return w;
  }

  /* Every event that can reach a gadget's widget first passes here, on the way
     down; focus comes before focusin, and the toolkit hears focus. */
  var CONTACT = ['pointerover', 'pointerdown', 'mouseover', 'mousedown', 'touchstart', 'focus', 'focusin', 'click', 'keydown'];
  function onContact(e) {
    for (var node = e.target; node; node = node.parentNode) {
      if (node.mallowLightGadget) {
        makeWidget(node.mallowLightGadget);
        return;
      }
    }
  }
  var listen = (function (on) {
    CONTACT.forEach(function (type) {
      if (on) document.addEventListener(type, onContact, true);
      else document.removeEventListener(type, onContact, true);
    });
  });

  /* The widget's stand-in for a light gadget (its nodes and on()), or null when
     the markup cannot show these options. */
  gui.lightWidget = (function (g, module, options, parent) {
    var kind = WIDGETS[module];
    if (!kind) return null;
    var root = markupOf(module), parts = kind.parts(root);
    if (!kind.shows(parts, options)) return null;
    var id = 'mallow_widget_' + (++nextId);
    [root].concat(Array.from(root.querySelectorAll('[id], [aria-labelledby]'))).forEach((function (node) {
      if (node.id) node.id = node.id.replace('ID', id);
      var labelledBy = node.getAttribute('aria-labelledby');
      if (labelledBy) node.setAttribute('aria-labelledby', labelledBy.replace('ID', id));
    }));
    var light = g.light = {module: module, options: options, id: id, parts: parts, handlers: []};
    parts.on = (function (type, handler) { light.handlers.push([type, handler]); });
    Object.defineProperty(g, 'widget', {get: function () { return makeWidget(g); }, configurable: true, enumerable: true});
    g.element.mallowLightGadget = g;
    (parent || g.element).appendChild(root);
    if (lightCount++ === 0) listen(true);
    return parts;
  });

  /* A light gadget goes without its widget ever being made. */
  gui.forgetLightWidget = function (g) {
    if (!g.light) return false;
    g.light = null;
    g.element.mallowLightGadget = null;
    if (--lightCount === 0) listen(false);
    return true;
  };
})(mallow.gui);
