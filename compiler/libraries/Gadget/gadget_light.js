/* Light toolkit widgets. A button or a one-line field needs nothing of its
   widget while nobody touches it, so at creation it gets only the markup the
   widget would have rendered (the toolkit's classes and structure, which the
   theme styles) and no widget: a page that only shows its window runs none of
   the toolkit's modules for it. The widget is made over that same markup the
   first time it is needed: the first pointer or focus event inside the gadget
   (caught before anything else sees it), or the first command that reads
   g.widget. The kinds' handlers given to on() before then are attached to the
   widget as it is made. Needs the Gadget library. */
(function (gui) {
  /* The markup each widget renders, as dijit makes it with these options; ID
     stands for the widget's id. A template is parsed once and cloned per gadget. */
  var MARKUP = {
    'dijit/form/Button':
      '<span class="dijit dijitReset dijitInline dijitButton" role="presentation">' +
      '<span class="dijitReset dijitInline dijitButtonNode" data-dojo-attach-event="ondijitclick:__onClick" role="presentation">' +
      '<span class="dijitReset dijitStretch dijitButtonContents" data-dojo-attach-point="titleNode,focusNode" role="button"' +
      ' aria-labelledby="ID_label" tabindex="0" id="ID" style="user-select: none;">' +
      '<span class="dijitReset dijitInline dijitIcon dijitNoIcon" data-dojo-attach-point="iconNode"></span>' +
      '<span class="dijitReset dijitToggleButtonIconChar">\u25CF</span>' +
      '<span class="dijitReset dijitInline dijitButtonText" id="ID_label" data-dojo-attach-point="containerNode"></span>' +
      '</span></span>' +
      '<input type="button" value="" class="dijitOffScreen" data-dojo-attach-event="onclick:_onClick" tabindex="-1"' +
      ' aria-hidden="true" data-dojo-attach-point="valueNode"></span>',
    'dijit/form/TextBox':
      '<div class="dijit dijitReset dijitInline dijitLeft dijitTextBox" id="widget_ID" role="presentation">' +
      '<div class="dijitReset dijitInputField dijitInputContainer">' +
      '<input class="dijitReset dijitInputInner" data-dojo-attach-point="textbox,focusNode" autocomplete="off" type="text"' +
      ' tabindex="0" id="ID" value=""></div></div>'
  };
  /* Each widget's nodes in its markup, and the options the markup can show. */
  var PARTS = {
    'dijit/form/Button': function (root) {
      var contents = root.firstChild.firstChild;
      return {domNode: root, focusNode: contents, titleNode: contents, containerNode: contents.lastChild,
              valueNode: root.lastChild, ids: [contents, contents.lastChild], labelled: contents};
    },
    'dijit/form/TextBox': function (root) {
      var input = root.firstChild.firstChild;
      return {domNode: root, focusNode: input, textbox: input, ids: [root, input]};
    }
  };
  var OPTIONS = {
    'dijit/form/Button': function (parts, options) { return options.type === 'button' && Object.keys(options).length === 1; },
    'dijit/form/TextBox': function (parts, options) {
      var known = Object.keys(options).every(function (name) { return name === 'type' || name === 'readOnly'; });
      if (!known || (options.type !== 'text' && options.type !== 'password')) return false;
      parts.textbox.type = options.type;
      if (options.readOnly) {
        parts.textbox.readOnly = true;
        parts.domNode.classList.add('dijitTextBoxReadOnly', 'dijitReadOnly');
      }
      return true;
    }
  };
  var templates = {};
  var lightCount = 0, nextId = 0;

  function markupOf(module) {
    if (!templates[module]) {
      var holder = document.createElement('template');
      holder.innerHTML = MARKUP[module];
      templates[module] = holder.content.firstChild;
    }
    return templates[module].cloneNode(true);
  }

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
  function listen(on) {
    CONTACT.forEach(function (type) {
      if (on) document.addEventListener(type, onContact, true);
      else document.removeEventListener(type, onContact, true);
    });
  }

  /* The widget's stand-in for a light gadget (its nodes and on()), or null when
     the markup cannot show these options. */
  gui.lightWidget = function (g, module, options, parent) {
    if (!MARKUP[module]) return null;
    var root = markupOf(module), parts = PARTS[module](root);
    if (!OPTIONS[module](parts, options)) return null;
    var id = 'mallow_widget_' + (++nextId);
    parts.ids[0].id = parts.ids[0].id.replace('ID', id);
    parts.ids[1].id = parts.ids[1].id.replace('ID', id);
    if (parts.labelled) parts.labelled.setAttribute('aria-labelledby', id + '_label');
    var light = g.light = {module: module, options: options, id: id, parts: parts, handlers: []};
    parts.on = function (type, handler) { light.handlers.push([type, handler]); };
    Object.defineProperty(g, 'widget', {get: function () { return makeWidget(g); }, configurable: true, enumerable: true});
    g.element.mallowLightGadget = g;
    (parent || g.element).appendChild(root);
    if (lightCount++ === 0) listen(true);
    if (mallow.useToolkitSheet) mallow.useToolkitSheet('theme');   /* the look: the toolkit's rules */
    return parts;
  };

  /* A light gadget goes without its widget ever being made. */
  gui.forgetLightWidget = function (g) {
    if (!g.light) return false;
    g.light = null;
    g.element.mallowLightGadget = null;
    if (--lightCount === 0) listen(false);
    return true;
  };
})(mallow.gui);
