/* The gadget kinds that hold rows of items: list view, list icon (rows of
   columns), tree (rows with levels), combo box, and the explorer kinds, which
   show the folder text they were given since a page has no file system to walk.
   The state of each is the selected row (-1 for none). */
(function (gui) {
  var K = gui.kinds, T = gui.TYPE, el = gui.element;
  var ITEM = {Selected: 1, Checked: 2, Inbetween: 4, Expanded: 8, Collapsed: 16};  /* #TQ_ListIcon_* / #TQ_Tree_* item states */
  var ATTR_COLUMN_COUNT = 16;

  function has(flags, bit) { return bit && (flags & bit) === bit; }

  /* Long lists are drawn once per script turn, however many items the program
     adds in it; combo boxes are drawn at once, since their field shows the state. */
  function refresh(g) {
    if (!g.ops.drawsLater) return g.ops.render(g);
    if (g.drawPending) return;
    g.drawPending = true;
    Promise.resolve().then(function () {
      g.drawPending = false;
      if (gui.find('gadget', g.number) === g) g.ops.render(g);
    });
  }

  /* Rows keep their texts (one per column), level, image, item state and data,
     and an id no other row of the page has, which the toolkit's tree knows them by. */
  var lastRowId = 0;
  function insertRow(g, position, text, level, image) {
    var at = position < 0 || position > g.items.length ? g.items.length : position;
    g.items.splice(at, 0, {id: ++lastRowId, texts: String(text).split('\n'), level: level || 0, image: image || 0,
                           flags: 0, data: 0});
    if (g.state >= at) g.state++;
    refresh(g);
    return at;
  }

  /* A selection changes the drawn rows in place: redrawing them would put a new
     element under the mouse between the two clicks of a double click, and the
     browser would never report it. */
  function select(g, index, type) {
    if (!g.multi) g.items.forEach(function (item) { item.flags &= ~ITEM.Selected; });
    if (g.items[index]) g.items[index].flags |= ITEM.Selected;
    g.state = index;
    if (g.ops.showSelection && !g.drawPending) g.ops.showSelection(g); else refresh(g);
    if (type) gui.postGadget(g, type);
  }

  function markSelection(g) {
    g.items.forEach(function (item, i) {
      var node = gridRowNode(g, i);
      if (node) node.classList.toggle('mallow-selected', has(item.flags, ITEM.Selected));
    });
  }

  /* An item's check box, put in a row before the node given (or at its end);
     a press or click on it neither selects nor opens the row. A click goes from
     unchecked to checked, then (with three states) to in-between, then back. */
  function checkBox(g, row, item, before) {
    var box = el('input', 'mallow-row-check');
    box.type = 'checkbox';
    row.insertBefore(box, before || null);
    showCheck(box, item);
    box.addEventListener('mousedown', function (e) { e.stopPropagation(); });
    box.addEventListener('click', function (e) {
      e.stopPropagation();
      var next = has(item.flags, ITEM.Inbetween) ? 0 : !has(item.flags, ITEM.Checked) ? ITEM.Checked :
                 g.threeState ? ITEM.Inbetween : 0;
      item.flags = (item.flags & ~(ITEM.Checked | ITEM.Inbetween)) | next;
      showCheck(box, item);
      gui.postGadget(g, T.Change);
    });
    return box;
  }
  function showCheck(box, item) {
    box.checked = has(item.flags, ITEM.Checked);
    box.indeterminate = has(item.flags, ITEM.Inbetween);
  }

  var rowOps = {
    addItem: function (g, position, text, image, level) { return insertRow(g, position, text, level, image); },
    removeItem: function (g, index) {
      if (!g.items[index]) return;
      g.items.splice(index, 1);
      if (g.state === index) g.state = -1; else if (g.state > index) g.state--;
      refresh(g);
    },
    clearItems: function (g) { g.items = []; g.state = -1; refresh(g); },
    countItems: function (g) { return g.items.length; },
    getItemText: function (g, index, column) {
      var item = g.items[index];
      return item && item.texts[column] !== undefined ? item.texts[column] : '';
    },
    setItemText: function (g, index, text, column) {
      var item = g.items[index];
      if (!item) return;
      item.texts[column] = text;
      refresh(g);
    },
    getItemState: function (g, index) { return g.items[index] ? g.items[index].flags : 0; },
    setItemState: function (g, index, state) {
      var item = g.items[index];
      if (!item) return;
      if (has(state, ITEM.Selected) && !g.multi) g.items.forEach(function (other) { other.flags &= ~ITEM.Selected; });
      item.flags = state;
      if (has(state, ITEM.Selected)) g.state = index; else if (g.state === index) g.state = -1;
      refresh(g);
    },
    getState: function (g) { return g.state; },
    setState: function (g, index) { select(g, g.items[index] ? index : -1); },
    getText: function (g) { var item = g.items[g.state]; return item ? item.texts[0] : ''; },
    setText: function (g, text) {
      for (var i = 0; i < g.items.length; i++) if (g.items[i].texts[0] === text) return select(g, i);
    }
  };

  /* List views and list icons are the toolkit's lists and grids (dgrid). The rows
     stay in g.items, as for the other row kinds; each drawing renders them anew. */
  mallow.toolkitModules.push('dojo/_base/declare', 'dgrid/List', 'dgrid/Grid');
  var RowClasses = {};   /* dgrid module -> our class of it, made once the modules are loaded */

  function rowClass(module) {
    if (RowClasses[module]) return RowClasses[module];
    if (typeof require !== 'function') throw new Error('The toolkit (dgrid) is not loaded.');
    var isList = module === 'dgrid/List';
    return RowClasses[module] = mallow.toolkitModule('dojo/_base/declare')([mallow.toolkitModule(module)], {
      renderRow: function (row) {
        var node = isList ? el('div') : this.inherited(arguments);
        if (isList) node.textContent = row.item.texts.join(' ');
        node.classList.add('mallow-row');
        if (has(row.item.flags, ITEM.Selected)) node.classList.add('mallow-selected');
        return node;
      }
    });
  }

  /* The toolkit's list or grid in the gadget, its rows answering the mouse. */
  function rowWidget(g, module, a) {
    var Widget = rowClass(module);
    g.grid = new Widget(module === 'dgrid/Grid' ? {columns: []} : {}, el('div', 'mallow-rowgrid', g.element));
    g.focusable = g.surface = g.grid.domNode;
    g.body = g.grid.contentNode;
    g.state = -1;
    g.multi = has(a.flags, 1);
    var rowOf = function (e) { var row = g.grid.row(e); return row ? row.data.index : -1; };
    g.grid.on('.dgrid-content .dgrid-row:click', function (e) { select(g, rowOf(e), T.LeftClick); });
    g.grid.on('.dgrid-content .dgrid-row:dblclick', function () { gui.postGadget(g, T.LeftDoubleClick); });
    g.grid.on('.dgrid-content .dgrid-row:contextmenu', function (e) { select(g, rowOf(e), T.RightClick); });
  }

  function gridRowNode(g, index) {
    var row = g.grid.row(index);
    return row && row.element;
  }

  function renderRows(g) {
    g.grid.startup();
    g.grid.refresh();
    g.grid.renderArray(g.items.map(function (item, i) { return {id: i, index: i, item: item}; }));
  }

  K.ListView = Object.assign({}, rowOps, {type: 27, drawsLater: true,
    build: function (g, a) { rowWidget(g, 'dgrid/List', a); },
    render: renderRows,
    showSelection: markSelection,
    free: function (g) { g.grid.destroy(); }
  });

  function gridColumn(g, column, c) {
    return {
      label: column.title, sortable: false,
      get: function (row) { return row.item.texts[c] || ''; },
      renderHeaderCell: function (node) {
        node.textContent = column.title;
        node.style.width = column.width + 'px';
        node.addEventListener('click', function () { gui.postGadget(g, T.ColumnClick, c); });
      },
      renderCell: function (row, value, node) {
        node.style.width = column.width + 'px';
        if (c === 0 && g.checkBoxes) checkBox(g, node, row.item);
        el('span', '', node).textContent = value;
      }
    };
  }

  K.ListIcon = Object.assign({}, rowOps, {type: 28, drawsLater: true,
    build: function (g, a) {
      rowWidget(g, 'dgrid/Grid', a);
      g.checkBoxes = has(a.flags, 2);
      g.threeState = has(a.flags, 8);
      if (has(a.flags, 4)) g.element.classList.add('mallow-gridlines');
      K.ListIcon.addColumn(g, 0, a.title, a.width);
    },
    addColumn: function (g, position, title, width) {
      var at = position < 0 || position > g.columns.length ? g.columns.length : position;
      g.columns.splice(at, 0, {title: title, width: width});
      g.items.forEach(function (item) { if (item.texts.length > at) item.texts.splice(at, 0, ''); });
      g.columnsChanged = true;
      refresh(g);
    },
    removeColumn: function (g, position) {
      if (!g.columns[position]) return;
      g.columns.splice(position, 1);
      g.items.forEach(function (item) { item.texts.splice(position, 1); });
      g.columnsChanged = true;
      refresh(g);
    },
    getAttribute: function (g, attribute) { return attribute === ATTR_COLUMN_COUNT ? g.columns.length : 0; },
    render: function (g) {
      if (g.columnsChanged) {
        g.columnsChanged = false;
        g.grid.set('columns', g.columns.map(function (column, c) { return gridColumn(g, column, c); }));
      }
      renderRows(g);
    },
    showSelection: markSelection,
    free: K.ListView.free
  });

  /* Trees are the toolkit's tree. The rows stay in g.items, where an item's
     level makes it a child of the nearest item above with a lower level. Each
     drawing tells the tree's model which parents have new children and which
     labels changed, so the tree keeps the nodes that stay (and their focus and
     open state). An item is open unless it is collapsed. */
  mallow.toolkitModules.push('dijit/Tree');
  var OPEN_STATE = ITEM.Expanded | ITEM.Collapsed;
  var TreeClass = null;   /* our class of the toolkit's tree, made once the toolkit is loaded */

  function treeClass() {
    if (TreeClass) return TreeClass;
    if (typeof require !== 'function') throw new Error('The toolkit (dijit) is not loaded.');
    var declare = mallow.toolkitModule('dojo/_base/declare'), Tree = mallow.toolkitModule('dijit/Tree');
    var Node = declare([Tree._TreeNode], {
      expand: function () { return atOnce(this, 'wipeIn', arguments); },
      collapse: function () { return atOnce(this, 'wipeOut', arguments); },
      postCreate: function () {
        this.inherited(arguments);
        var g = this.tree.gadget;
        if (this.item === g.model.root) return;
        if (g.checkBoxes) this.checkBox = checkBox(g, this.contentNode, this.item, this.labelNode);
        var image = this.item.image && gui.resolve('image', this.item.image);
        if (image) gui.showImage(this.contentNode.insertBefore(el('img', 'mallow-tree-image'), this.labelNode), image);
      }
    });
    return TreeClass = declare([Tree], {
      _createTreeNode: function (args) { return new Node(args); }
    });
  }

  /* A node opens and closes at once, as on the desktop: the toolkit's node would
     animate its height, measuring the page on every step of every node, which
     made drawing a tree of a few thousand items take seconds. Its own expand and
     collapse run with the animation swapped for one that ends as it starts. */
  function atOnce(node, effect, args) {
    var fx = mallow.toolkitModule('dojo/fx'), animate = fx[effect];
    fx[effect] = function (options) {
      return {onEnd: function () {}, stop: function () {},
              play: function () {
                var style = options.node.style;
                style.height = style.overflow = '';
                style.display = effect === 'wipeIn' ? '' : 'none';
                this.onEnd();
              }};
    };
    try { return node.inherited(effect === 'wipeIn' ? 'expand' : 'collapse', args); } finally { fx[effect] = animate; }
  }

  /* The model the toolkit's tree reads: the children drawn last, under a hidden root. */
  function treeModel(g) {
    var root = {id: 0, texts: ['']};
    return {
      root: root,
      getRoot: function (onItem) { onItem(root); },
      mayHaveChildren: function (item) { return item === root || (g.treeChildren.get(item) || []).length > 0; },
      getChildren: function (item, onComplete) { onComplete(g.treeChildren.get(item) || []); },
      isItem: function (thing) { return !!thing && thing.id !== undefined; },
      getIdentity: function (item) { return item.id; },
      getLabel: function (item) { return item.texts.join(' '); },
      onChange: function () {}, onChildrenChange: function () {}, onDelete: function () {}, destroy: function () {}
    };
  }

  /* Each item's children, the root's first, in the order of the rows. */
  function treeChildren(g) {
    var children = new Map([[g.model.root, []]]), path = [{item: g.model.root, level: -Infinity}];
    g.items.forEach(function (item) {
      while (path[path.length - 1].level >= item.level) path.pop();
      children.get(path[path.length - 1].item).push(item);
      children.set(item, []);
      path.push({item: item, level: item.level});
    });
    return children;
  }

  function sameItems(a, b) { return a.length === b.length && a.every(function (item, i) { return item === b[i]; }); }
  function treeNode(g, item) { var nodes = g.widget._itemNodesMap[item.id]; return nodes && nodes[0]; }
  function isTreeParent(g, index) { var next = g.items[index + 1]; return !!next && next.level > g.items[index].level; }

  /* The open state, check box and selection of the drawn nodes as the items say. */
  function showTreeState(g) {
    var tree = g.widget;
    g.items.forEach(function (item) {
      var node = treeNode(g, item);
      if (!node) return;
      if (node.checkBox) showCheck(node.checkBox, item);
      if (!g.treeChildren.get(item).length) return;
      var open = !has(item.flags, ITEM.Collapsed);
      if (open && !node.isExpanded) tree._expandNode(node);
      else if (!open && node.isExpanded) tree._collapseNode(node);
    });
    var selected = g.items[g.state] && treeNode(g, g.items[g.state]);
    tree.set('selectedNodes', selected ? [selected] : []);
  }

  function treeItemOf(g, event) {
    var row = event.target.closest && event.target.closest('.dijitTreeNode');
    var node = row && mallow.toolkitModule('dijit/registry').byNode(row);
    return node ? g.items.indexOf(node.item) : -1;
  }

  /* An open or closed node keeps its state in the item; the children of a node
     opened for the first time are drawn then, and take their items' state. */
  function treeOpened(g, item, open) {
    if (item === g.model.root) return;
    item.flags = (item.flags & ~OPEN_STATE) | (open ? ITEM.Expanded : ITEM.Collapsed);
    refresh(g);
  }

  K.Tree = Object.assign({}, rowOps, {type: 29, drawsLater: true,
    build: function (g, a) {
      g.state = -1;
      g.checkBoxes = has(a.flags, 4);
      g.threeState = has(a.flags, 8);
      g.model = treeModel(g);
      g.treeChildren = new Map();
      var tree = g.widget = new (treeClass())({model: g.model, showRoot: false, gadget: g,
        onClick: function (item) { select(g, g.items.indexOf(item), T.LeftClick); },
        onDblClick: function (item, node) {
          if (g.noButtons && node.isExpandable) treeOpened(g, item, !node.isExpanded);
          gui.postGadget(g, T.LeftDoubleClick);
        },
        onOpen: function (item) { treeOpened(g, item, true); },
        onClose: function (item) { treeOpened(g, item, false); }
      });
      tree.domNode.classList.add('mallow-treebox');
      tree.placeAt(g.element);
      tree.startup();
      tree.dndController.singular = true;
      g.noButtons = has(a.flags, 2);
      if (g.noButtons) g.element.classList.add('mallow-tree-nobuttons');
      g.focusable = g.surface = tree.domNode;
      tree.domNode.addEventListener('contextmenu', function (e) {
        var index = treeItemOf(g, e);
        if (index >= 0) select(g, index, T.RightClick);
      });
    },
    render: function (g) {
      var drawn = g.treeChildren;
      g.treeChildren = treeChildren(g);
      /* A new item's node reads its children when it first opens. */
      g.treeChildren.forEach(function (children, parent) {
        var before = drawn.get(parent) || (parent === g.model.root ? [] : children);
        if (!sameItems(before, children)) g.model.onChildrenChange(parent, children);
      });
      g.items.forEach(function (item) {
        var label = g.model.getLabel(item);
        if (item.label !== label) { item.label = label; g.model.onChange(item); }
      });
      showTreeState(g);
    },
    showSelection: showTreeState,
    /* A tree item goes with the items below it. */
    removeItem: function (g, index) {
      var item = g.items[index], end = index + 1;
      if (!item) return;
      while (g.items[end] && g.items[end].level > item.level) end++;
      for (var i = end - 1; i >= index; i--) rowOps.removeItem(g, i);
    },
    /* A parent item is either expanded or collapsed. */
    getItemState: function (g, index) {
      var item = g.items[index];
      if (!item) return 0;
      var flags = item.flags & ~OPEN_STATE;
      return isTreeParent(g, index) ? flags | (has(item.flags, ITEM.Collapsed) ? ITEM.Collapsed : ITEM.Expanded) : flags;
    },
    /* A state that names neither keeps the item open or collapsed as it is. */
    setItemState: function (g, index, state) {
      var item = g.items[index];
      if (!item) return;
      if (!(state & OPEN_STATE)) state |= item.flags & OPEN_STATE;
      if (has(state, ITEM.Expanded)) state &= ~ITEM.Collapsed;
      rowOps.setItemState(g, index, state);
    },
    free: function (g) { g.widget.destroyRecursive(); }
  });

  /* Combo boxes are the toolkit's: a select of the rows, or for editable ones a
     field whose drop-down suggests them. */
  mallow.toolkitModules.push('dijit/form/Select', 'dijit/form/ComboBox', 'dojo/store/Memory');
  function comboWidget(g, module, options) {
    if (typeof require !== 'function') throw new Error('The toolkit (dijit) is not loaded.');
    var Widget = mallow.toolkitModule(module);
    g.widget = new Widget(options);
    g.widget.placeAt(g.element);
    g.widget.startup();
    g.focusable = g.surface = g.widget.focusNode;
    return g.widget;
  }
  K.ComboBox = Object.assign({}, rowOps, {type: 30,
    build: function (g, a) {
      g.state = -1;
      g.editable = has(a.flags, 1);
      g.transform = has(a.flags, 2) ? function (t) { return t.toLowerCase(); } :
                    has(a.flags, 4) ? function (t) { return t.toUpperCase(); } : function (t) { return t; };
      if (g.editable) {
        var Memory = mallow.toolkitModule('dojo/store/Memory');
        g.store = new Memory({data: []});
        var w = comboWidget(g, 'dijit/form/ComboBox', {store: g.store, searchAttr: 'name', autoComplete: false});
        g.field = w.textbox;
        var changed = function () {
          var text = g.transform(g.field.value);
          if (text !== g.field.value) g.field.value = text;
          if (text === g.shownText) return;
          g.shownText = text;
          g.state = g.items.findIndex(function (item) { return g.transform(item.texts[0]) === text; });
          gui.postGadget(g, T.Change);
        };
        g.field.addEventListener('input', changed);
        w.on('change', changed);
      } else {
        var select = comboWidget(g, 'dijit/form/Select', {options: []});
        /* The toolkit reports a change a moment after the value changed: the
           state follows the value, so a read right after the click sees the choice. */
        select.watch('value', function (name, old, value) {
          var index = +value;
          if (g.drawing || index === g.state) return;
          g.state = index;
          gui.postGadget(g, T.Change);
        });
      }
      gui.reportFocus(g, g.focusable);
    },
    render: function (g) {
      var labels = g.items.map(function (item) { return g.transform(item.texts[0]); });
      if (g.editable) {
        g.store.setData(labels.map(function (label, i) { return {id: i, name: label}; }));
        if (labels[g.state] !== undefined) g.field.value = g.shownText = labels[g.state];
        return;
      }
      g.drawing = true;
      g.widget.set('options', labels.map(function (label, i) { return {label: label, value: String(i)}; }));
      g.widget.set('value', g.state >= 0 ? String(g.state) : '', false);
      g.drawing = false;
    },
    getText: function (g) { return g.editable ? g.field.value : rowOps.getText(g); },
    setText: function (g, text) {
      if (!g.editable) return rowOps.setText(g, text);
      g.field.value = g.shownText = g.transform(text);
    },
    disable: function (g, state) { g.widget.set('disabled', state); },
    free: function (g) { g.widget.destroy(); }
  });

  /* Explorer kinds: the text is the folder shown. Their flags (#TQ_Explorer_*)
     are not those of the kind they are drawn as: each kind gives the base kind's
     flag for the explorer flags it honours, as [explorer flag, base flag] pairs. */
  function explorer(base, type, flagPairs, build) {
    return Object.assign({}, base, {type: type,
      build: function (g, a) {
        var flags = flagPairs.reduce(function (sum, pair) { return sum | (has(a.flags, pair[0]) ? pair[1] : 0); }, 0);
        base.build(g, Object.assign({}, a, {flags: flags}));
        g.folder = a.text || '';
        if (build) build(g);
        rowOps.addItem(g, -1, g.folder);
        if (g.kind === 'ExplorerCombo') rowOps.setState(g, 0);
      },
      getText: function (g) { return g.folder; },
      setText: function (g, text) { g.folder = text; rowOps.clearItems(g); rowOps.addItem(g, -1, text); }
    });
  }
  var EXPLORER = {MultiSelect: 1024, GridLines: 2048, NoButtons: 32768, Editable: 131072};
  K.ExplorerList = explorer(K.ListIcon, 31, [[EXPLORER.MultiSelect, 1], [EXPLORER.GridLines, 4]], function (g) {
    ['Size', 'Type', 'Modified'].forEach(function (title, i) { K.ListIcon.addColumn(g, i + 1, title, 80); });
  });
  K.ExplorerTree = explorer(K.Tree, 32, [[EXPLORER.NoButtons, 2]]);
  K.ExplorerCombo = explorer(K.ComboBox, 33, [[EXPLORER.Editable, 1]]);
})(mallow.gui);

function mallow_ListViewGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('ListView', n, x, y, w, h, {flags: flags || 0}); }
function mallow_ListIconGadget(n, x, y, w, h, title, width, flags) {
  return mallow.gui.makeGadget('ListIcon', n, x, y, w, h, {title: String(title), width: width, flags: flags || 0});
}
function mallow_TreeGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('Tree', n, x, y, w, h, {flags: flags || 0}); }
function mallow_ComboBoxGadget(n, x, y, w, h, flags) { return mallow.gui.makeGadget('ComboBox', n, x, y, w, h, {flags: flags || 0}); }
function mallow_ExplorerListGadget(n, x, y, w, h, folder, flags) {
  return mallow.gui.makeGadget('ExplorerList', n, x, y, w, h, {text: folder, title: 'Name', width: 160, flags: flags || 0});
}
function mallow_ExplorerTreeGadget(n, x, y, w, h, folder, flags) { return mallow.gui.makeGadget('ExplorerTree', n, x, y, w, h, {text: folder, flags: flags || 0}); }
function mallow_ExplorerComboGadget(n, x, y, w, h, folder, flags) { return mallow.gui.makeGadget('ExplorerCombo', n, x, y, w, h, {text: folder, flags: flags || 0}); }
