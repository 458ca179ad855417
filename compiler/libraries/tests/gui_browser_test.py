# Browser tests of the GUI libraries: a compiled program's page loads the runtime
# core, the toolkit and the "flat" themes from the installation, the GUI scripts
# and the calls of a designed form, and Playwright drives it in Debian's chromium.
# Checked: the page's elements, text and state round trips, bound events from
# clicks and typing (through the debug lines), and a screenshot. Compiled form
# code is the job of form_program_test.py.
import json
import os
import subprocess
import sys
import tempfile
import unittest

import gui_tables
from page_tools import COMPILER, HOME, KIND_CLASSES, RUNTIME, DrivenPageTest, browser_ready, evaluate, png, read_png

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARIES = os.path.dirname(HERE)
NODE_MODULES = sys.argv[1] if len(sys.argv) > 1 else ""
THEMES = os.path.join(HOME, "libraries", "javascript", "themes", "flat")

# Load order: the core first, then each library after those it needs.
SCRIPTS = ["Event/event.js", "Window/window.js", "Gadget/gadget.js", "Gadget/gadget_light.js", "Gadget/gadget_kinds.js",
           "Gadget/gadget_rows.js", "Image/image.js", "Font/font.js", "Menu/menu.js",
           "ToolBar/toolbar.js", "StatusBar/statusbar.js", "Timer/timer.js",
           "Requester/requester.js", "Desktop/desktop.js"]


def constants():
    """Every #TQ_ constant of the GUI libraries, as the test page's TQ object."""
    return {name[4:]: value for name, value in gui_tables.constant_rows()}


def write_page(folder, program_scripts):
    """A compiled program's page, the runtime core and toolkit included, whose one
    line of BASIC starts the showcase; the GUI scripts and the form's calls go in
    where the compiler will put the libraries' scripts."""
    with open(os.path.join(folder, "open.png"), "wb") as f:
        f.write(png(16, 16, (40, 160, 60)))
    page = os.path.join(folder, "page.html")
    with open(os.path.join(folder, "start.mw"), "w") as f:
        f.write("! MallowShowcase();\n")
    result = subprocess.run([COMPILER, "start.mw", "-q", "-o", "page.html", "-js", "start.js", "-lp", RUNTIME],
                            cwd=folder, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise AssertionError("the starting program does not compile:\n" + result.stdout + result.stderr)
    tags = ['<link rel="stylesheet" href="%s/gadgets.css"/>' % THEMES,
            "<script>var TQ = %s;</script>" % json.dumps(constants())]
    tags += ['<script src="%s"></script>' % os.path.join(LIBRARIES, s) for s in SCRIPTS + program_scripts]
    with open(page) as f:
        text = f.read()
    program_tag = '<script type="text/javascript" src="start.js'
    if program_tag not in text:
        raise AssertionError("the compiled page does not load its script:\n" + text)
    with open(page, "w") as f:
        f.write(text.replace(program_tag, "\n".join(tags) + "\n" + program_tag))
    return page


# Text and state round trips: (JavaScript run in the page, expected answer).
ROUND_TRIPS = [
    ("mallow_SetGadgetText(G.String, 'abc'); mallow_GetGadgetText(G.String)", "abc"),
    ("mallow_SetGadgetText(G.Editor, 'one\\ntwo'); [mallow_GetGadgetText(G.Editor), mallow_CountGadgetItems(G.Editor)]",
     ["one\ntwo", 2]),
    ("mallow_SetGadgetText(G.Button, 'Go'); mallow_GetGadgetText(G.Button)", "Go"),
    ("mallow_SetGadgetText(G.Frame, 'Group'); mallow_GetGadgetText(G.Frame)", "Group"),
    ("mallow_SetGadgetState(G.CheckBox, TQ.Checkbox_Inbetween); mallow_GetGadgetState(G.CheckBox)", -1),
    ("mallow_SetGadgetState(G.Spin, 25); mallow_GetGadgetState(G.Spin)", 10),
    ("mallow_SetGadgetState(G.TrackBar, 70); mallow_GetGadgetState(G.TrackBar)", 70),
    ("mallow_SetGadgetState(G.ProgressBar, 130); mallow_GetGadgetState(G.ProgressBar)", 100),
    ("mallow_SetGadgetState(G.ListView, 2); [mallow_GetGadgetState(G.ListView), mallow_GetGadgetText(G.ListView)]",
     [2, "Gamma"]),
    ("mallow_RemoveGadgetItem(G.ListView, 0); [mallow_GetGadgetState(G.ListView), mallow_CountGadgetItems(G.ListView)]",
     [1, 2]),
    # Items added in one go are all there at once and drawn after the script's turn.
    ("for (var i = 0; i < 2000; i++) mallow_AddGadgetItem(G.ListView, -1, 'Row ' + i); "
     "[mallow_CountGadgetItems(G.ListView), mallow_GetGadgetItemText(G.ListView, 2001)]", [2002, "Row 1999"]),
    ("mallow.gui.find('gadget', G.ListView).body.children.length", 2002),
    ("mallow_SetGadgetState(G.ComboBox, 2); mallow_GetGadgetText(G.ComboBox)", "Blue"),
    ("mallow_SetGadgetState(G.Option2, 1); [mallow_GetGadgetState(G.Option1), mallow_GetGadgetState(G.Option2)]", [0, 1]),
    ("mallow_SetGadgetState(G.IPAddress, 0x7F000001); mallow_GetGadgetText(G.IPAddress)", "127.0.0.1"),
    # The field's "0.0.0.0" hint shows only while it is empty.
    ("var hint = function () { return getComputedStyle(document.querySelector('#mallow-gadget-' + G.IPAddress + "
     "' .dijitPlaceHolder')).display; }; var shown = [hint()]; mallow_SetGadgetText(G.IPAddress, ''); shown.push(hint()); "
     "mallow_SetGadgetText(G.IPAddress, '10.0.0.1'); shown.concat([hint(), mallow_GetGadgetState(G.IPAddress)])",
     ["none", "block", "none", 0x0A000001]),
    ("mallow_SetGadgetState(G.Date, 86400 * 365); mallow_GetGadgetState(G.Date)", 86400 * 365),
    ("mallow_SetGadgetState(G.Splitter, 60); [mallow_GadgetWidth(G.Left), mallow_GadgetX(G.Right)]", [60, 66]),
    # A panel shows its first tab until told otherwise; explorer kinds show their folder.
    ("[mallow_GetGadgetState(G.Panel), mallow.gui.find('gadget', G.PanelSecond).element.offsetParent, "
     "mallow.gui.find('gadget', G.ExplorerCombo).widget.get('displayedValue')]", [0, None, "/home/"]),
    ("mallow_SetGadgetState(G.Panel, 1); [mallow_GetGadgetText(G.Panel), "
     "mallow.gui.find('gadget', G.PanelSecond).element.offsetParent !== null, mallow.gui.find('gadget', G.PanelFirst).element.offsetParent]",
     ["Tab 2", True, None]),
    ("[mallow_GetGadgetItemText(G.ListIcon, 1, 1), mallow_GetGadgetAttribute(G.ListIcon, TQ.ListIcon_ColumnCount)]",
     ["34", 2]),
    ("mallow_SetGadgetItemState(G.Tree, 1, TQ.Tree_Selected); [mallow_GetGadgetState(G.Tree), mallow_GetGadgetText(G.Tree)]",
     [1, "Leaf"]),
    # Explorer kinds read the explorer flags, not those of the kind they are drawn as.
    ("var flagged = function (make, flags) { var g = mallow.gui.find('gadget', make(TQ.Any, 0, 0, 90, 60, '/', flags)); "
     "return [!!g.checkBoxes, g.element.classList.contains('mallow-gridlines'), !!g.noButtons]; }; "
     "[flagged(mallow_ExplorerListGadget, TQ.Explorer_NoFiles | TQ.Explorer_NoDriveRequester), "
     "flagged(mallow_ExplorerListGadget, TQ.Explorer_GridLines), flagged(mallow_ExplorerTreeGadget, TQ.Explorer_NoFiles), "
     "flagged(mallow_ExplorerTreeGadget, TQ.Explorer_NoButtons)]",
     [[False, False, False], [False, True, False], [False, False, False], [False, False, True]]),
    ("mallow_SetWindowTitle(0, 'Renamed'); mallow_GetWindowTitle(0)", "Renamed"),
    ("mallow_SetMenuItemState(0, 5, 1); mallow_GetMenuItemState(0, 5)", 1),
    ("mallow_StatusBarText(0, 0, 'Busy'); mallow_GetStatusBarText(0, 0)", "Busy"),
    ("mallow_SetGadgetColor(G.Text, TQ.Gadget_BackColor, 0x00FF00); "
     "[mallow_GetGadgetColor(G.Text, TQ.Gadget_BackColor), mallow.gui.find('gadget', G.Text).element.style.backgroundColor]",
     [0x00FF00, "rgb(0, 255, 0)"]),
    ("mallow_SetGadgetColor(G.String, TQ.Gadget_BackColor, 0x0000FF); mallow.gui.find('gadget', G.String).field.style.backgroundColor",
     "rgb(255, 0, 0)"),
    ("getComputedStyle(mallow.gui.find('gadget', G.Button).element).fontWeight", "700"),
    ("new Set(Object.keys(G).map(function (n) { return mallow_GadgetType(G[n]); })).size", 33),
    # Gadgets created inside a container belong to its list.
    ("mallow.gui.find('gadget', G.FrameInside).element.parentNode === mallow.gui.find('gadget', G.Frame).listElement", True),
    ("mallow.gui.find('gadget', G.ScrollInside).element.parentNode === mallow.gui.find('gadget', G.ScrollArea).listElement", True),
    # #TQ_Any numbers, freeing, and an unknown gadget.
    ("var n = mallow_ButtonGadget(TQ.Any, 0, 0, 10, 10, 'x'); var was = mallow_IsGadget(n); mallow_FreeGadget(n); "
     "[n >= 0x40000000, was, mallow_IsGadget(n), document.getElementById('mallow-gadget-' + n)]", [True, 1, 0, None]),
    ("mallow_TextGadget(G.Text, 10, 10, 50, 20, 'again'); document.querySelectorAll('[data-gadget=\"' + G.Text + '\"]').length",
     1),
    # Handles are plain numbers, never 0, of one family, and die with their object.
    ("var w = mallow_WindowID(0); [typeof w, w !== 0, mallow_WindowID(5), mallow.gui.resolve('image', w) === undefined]",
     ["number", True, 0, True]),
    ("mallow_CreateImage(3, 4, 4); var h = mallow_ImageID(3); mallow_FreeImage(3); [mallow_IsImage(3), mallow_ImageOutput(h)]",
     [0, 0]),
    ("[999, 998, 997].map(function (n, i) { try { [mallow_GetGadgetText, mallow_WindowWidth, mallow_ImageWidth][i](n); "
     "return 'no error'; } catch (e) { return e.message; } })",
     ["Gadget 999 is not initialised.", "Window 998 is not initialised.", "Image 997 is not initialised."]),
    # Drawing on a canvas gadget, and on what cannot be drawn on.
    ("mallow_StartDrawing(mallow_CanvasOutput(G.Canvas)); mallow_Box(0, 0, 10, 10, 0x0000FF); var c = mallow_Point(5, 5); "
     "var x = mallow_DrawText(12, 0, 'Hi', 0); mallow_StopDrawing(); [c, x > 12, mallow_StartDrawing(mallow_CanvasOutput(G.Button))]",
     [0x0000FF, True, 0]),
    ("[mallow_ImageWidth(Img_Open), mallow_ImageHeight(Img_Photo)]", [16, 40]),
    # The drags above moved the window to x 50.
    ("mallow_ResizeWindow(0, TQ.Ignore, TQ.Ignore, 700, 600); [mallow_WindowX(0), mallow_WindowWidth(0), mallow_WindowHeight(0)]",
     [50, 700, 600]),
    # Windows without a place: centered on the page or on their parent (by the frame's size), or cascaded.
    ("var places = [[21, TQ.Ignore, TQ.Window_ScreenCentered, 0], [22, TQ.Ignore, 0, 0], [23, TQ.Ignore, 0, 0], "
     "[24, TQ.Ignore, TQ.Window_WindowCentered, 21], [25, 30, TQ.Window_ScreenCentered, 0]].map(function (w) { "
     "mallow_OpenWindow(w[0], w[1], TQ.Ignore, w[0] === 24 ? 100 : 300, w[0] === 24 ? 50 : 200, 'Placed', w[2], w[3] && mallow_WindowID(w[3])); "
     "return [mallow_WindowX(w[0]), mallow_WindowY(w[0])]; }); [21, 22, 23, 24, 25].forEach(mallow_CloseWindow); "
     "mallow_UseGadgetList(mallow_WindowID(0)); places",
     [[249, 245], [20, 20], [44, 44], [348, 305], [30, 245]]),
    ("mallow_SetWindowState(0, TQ.Window_Maximize); var m = [mallow_GetWindowState(0), mallow_WindowX(0), mallow_WindowWidth(0) > 700]; "
     "mallow_SetWindowState(0, TQ.Window_Normal); m.concat([mallow_WindowX(0), mallow_WindowWidth(0)])", [512, 0, True, 50, 700]),
    ("var r = mallow.gui.find('gadget', G.Canvas).canvas.getBoundingClientRect(); "
     "mallow.gui.find('gadget', G.Canvas).canvas.dispatchEvent(new MouseEvent('mousemove', {clientX: r.left + 7, clientY: r.top + 9})); "
     "[mallow_GetGadgetAttribute(G.Canvas, TQ.Canvas_MouseX), mallow_GetGadgetAttribute(G.Canvas, TQ.Canvas_MouseY)]", [7, 9]),
    # Buttons and one-line fields are the toolkit's widgets, disabled through the widget.
    ("mallow_DisableGadget(G.Button, 1); [mallow_IsGadgetDisabled(G.Button), mallow.gui.find('gadget', G.Button).widget.get('disabled')]",
     [1, True]),
    ("mallow_SetGadgetFont(G.Button, 0); getComputedStyle(mallow.gui.find('gadget', G.Button).focusable).fontWeight", "400"),
    ("mallow_SetGadgetFont(TQ.Any, mallow_FontID(Font_Title)); var n = mallow_TextGadget(TQ.Any, 0, 0, 40, 20, 'b'); "
     "mallow_SetGadgetFont(TQ.Any, 0); var m = mallow_TextGadget(TQ.Any, 0, 0, 40, 20, 'c'); "
     "[mallow_GetGadgetFont(n) === mallow_FontID(Font_Title), mallow_GetGadgetFont(m), mallow_GetGadgetFont(G.Button)]",
     [True, 0, 0]),
]

# Clicks and typing, each with the debug lines it must add: the event loop's and
# the bound callbacks'.
EVENT_STEPS = [
    ({"do": "click", "selector": "#mallow-gadget-0 .dijitButtonNode"}, ["bound button 1", "gadget 0 type 1"]),
    ({"do": "type", "selector": "#mallow-gadget-2 input", "text": "XY"},
     ["bound string Initial textX", "bound string Initial textXY", "gadget 2 type 8"]),
    ({"do": "click", "selector": "#mallow-gadget-4 input"}, ["gadget 4 type 1"]),
    ({"do": "click", "selector": "#mallow-gadget-34 .mallow-row:nth-child(2)"}, ["gadget 34 type 1"]),
    ({"do": "click", "selector": ".mallow-menu-title:first-child"}, []),
    ({"do": "click", "selector": "[data-menu-item='2']"}, ["bound save", "menu 2"]),
    ({"do": "press", "key": "Control+o"}, ["menu 1"]),
    ({"do": "click", "selector": "[data-toolbar-button='1']"}, ["menu 1"]),
    ({"do": "drag", "selector": "#mallow-gadget-33 > .mallow-splitter-bar", "dx": 20, "dy": 0}, ["splitter 80"]),
    ({"do": "drag", "selector": ".mallow-window-title", "dx": 30, "dy": 20}, ["move 50,30"]),
    ({"do": "drag", "selector": ".mallow-window-grip", "dx": -40, "dy": -40}, ["size 700x600"]),
    ({"do": "click", "selector": ".mallow-window-close"}, ["close 0"]),
]


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class ShowcasePageTest(DrivenPageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guiruntime-")
        page = write_page(cls.folder, [os.path.join(HERE, "every_kind_form.js")])
        dom = [evaluate("document.querySelectorAll('.mallow-%s').length" % k) for k in KIND_CLASSES]
        dom += [evaluate("[document.querySelectorAll('.mallow-menu-title').length, "
                         "document.querySelectorAll('.mallow-menu-item').length, "
                         "document.querySelectorAll('.mallow-toolbar-button').length, "
                         "document.querySelectorAll('.mallow-statusbar-field').length, "
                         "document.querySelector('.mallow-statusbar-field').textContent]")]
        steps = [{"do": "wait", "ms": 150}, {"do": "screenshot"}] + dom
        for action, _ in EVENT_STEPS:
            steps += [action, {"do": "wait", "ms": 60}]
        steps += [evaluate(code) for code, _ in ROUND_TRIPS]
        cls.drive_once(page, steps, NODE_MODULES, "window.showcaseReady === true")
        if len(cls.report["answers"]) != len(steps):
            raise AssertionError("the page failed: %s" % cls.report["errors"])

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])

    def test_form_builds_every_element(self):
        counts = self.answers(2, len(KIND_CLASSES))
        for kind, count in zip(KIND_CLASSES, counts):
            self.assertGreaterEqual(count, 1, "no element for the %s kind" % kind)
        bars = self.answers(2 + len(KIND_CLASSES), 1)[0]
        self.assertEqual(bars, [2, 6, 2, 2, "Ready"])

    def test_bound_events_arrive_from_clicks_and_typing(self):
        # The timer fires once (its bound callback removes it), before or among the clicks.
        debug = list(self.report["debug"])
        self.assertIn("bound timer 7", debug)
        self.assertIn("timer 7", debug)
        self.assertEqual(debug.count("timer 7"), 1)
        debug = [line for line in debug if "timer" not in line and not line.startswith("gadget 2 type 5")
                 and not line.startswith("gadget 2 type 6")]
        expected = [line for _, lines in EVENT_STEPS for line in lines]
        for line in expected:
            self.assertIn(line, debug)
        positions = [debug.index(line) for line in ["bound button 1", "bound save", "menu 2", "close 0"]]
        self.assertEqual(positions, sorted(positions))

    def test_round_trips(self):
        start = len(self.report["answers"]) - len(ROUND_TRIPS)
        for (code, expected), actual in zip(ROUND_TRIPS, self.report["answers"][start:]):
            with self.subTest(code=code):
                self.assertEqual(actual, expected)

    def test_screenshot_looks_like_a_desktop_form(self):
        self.assert_desktop_form((790, 700))   # the window's surface below the form


# The showcase's event loop replaced by a waiting one, as a compiled program runs
# it: each event a debug line, and a right press on the canvas opens a popup menu.
WAITING_LOOP = """
clearInterval(window.showcasePolling);
mallow_CreatePopupMenu(9);
mallow_MenuItem(20, 'Popup item');
(async function () {
  for (;;) {
    var event = await mallow_WaitWindowEvent();
    if (event === TQ.Event_Gadget && mallow_EventGadget() === G.Canvas && mallow_EventType() === TQ.EventType_RightButtonDown)
      mallow_DisplayPopupMenu(9, mallow_WindowID(0));
    showcaseEvents(event);
  }
})();
mallow_ScintillaGadget(50, 560, 560, 160, 40, function (gadget, n) { debugLine('code ' + gadget + ' ' + n._code + ' ' + n._ch); });
mallow_DateGadget(51, 560, 520, 160, 28, '%dd/%mm/%yyyy', Date.UTC(2024, 2, 15) / 1000);
true
"""

# Faults of the runtime, each as (steps, what the page must answer or print).
FAULT_STEPS = [
    # A double click on a row is reported, though the first click selects the row.
    ({"do": "dblclick", "selector": "#mallow-gadget-34 .mallow-row:nth-child(2)"}, "gadget 34 type 3"),
    (evaluate("mallow_GetActiveGadget()"), 34),
    ({"do": "dblclick", "selector": "#mallow-gadget-35 .mallow-row:nth-child(1)"}, "gadget 35 type 3"),
    (evaluate("mallow_GetActiveGadget()"), 35),
    ({"do": "dblclick", "selector": "#mallow-gadget-36 .dijitTreeLabel >> text='Root'"}, "gadget 36 type 3"),
    (evaluate("[mallow_GetActiveGadget(), (mallow_SetActiveGadget(-1), mallow_GetActiveGadget()), "
              "document.activeElement === document.body]"), [36, -1, True]),
    # The popup menu opened by a press stays open after the press and its release.
    ({"do": "rightpress", "selector": "#mallow-gadget-16 canvas"}, "gadget 16 type 16"),
    (evaluate("mallow.gui.find('menu', 9).popup.style.display"), "block"),
    # An image button shows its picture at its own size.
    (evaluate("var i = mallow_CreateImage(TQ.Any, 24, 24); mallow_SetGadgetAttribute(G.ButtonImage, 1, mallow_ImageID(i)); "
              "mallow_ResizeGadget(G.ButtonImage, TQ.Ignore, TQ.Ignore, 30, 30)"),
     None),
    (evaluate("var r = mallow.gui.find('gadget', G.ButtonImage).picture.getBoundingClientRect(); [r.width, r.height]"),
     [24, 24]),
    # A disabled toolbar button is greyed.
    (evaluate("mallow_DisableToolBarButton(0, M.ToolNew, 1); "
              "getComputedStyle(document.querySelector('[data-toolbar-button=\"6\"] img')).filter.indexOf('grayscale') >= 0"),
     True),
    # The code editor's callback gets each edit: the change, then the character typed.
    ({"do": "type", "selector": "#mallow-gadget-50 textarea", "text": "a"}, ["code 50 2008 0", "code 50 2001 97"]),
    # A date field shows and gives its date as its mask says.
    (evaluate("[mallow_GetGadgetText(51), mallow.gui.find('gadget', 51).field.value, mallow_GetGadgetState(51)]"),
     ["15/03/2024", "15/03/2024", 1710460800]),
    (evaluate("mallow_SetGadgetText(51, '01/04/2025'); mallow_GetGadgetState(51)"), 1743465600),
]


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class RuntimeFaultTest(DrivenPageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guifaults-")
        page = write_page(cls.folder, [os.path.join(HERE, "every_kind_form.js")])
        steps = [evaluate(WAITING_LOOP)]
        for action, _ in FAULT_STEPS:
            steps += [action, {"do": "wait", "ms": 60}]
        cls.drive_once(page, steps, NODE_MODULES, "window.showcaseReady === true")

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])
        self.assertEqual(self.report["answers"][0], True)

    def test_each_fault_is_mended(self):
        debug = self.report["debug"]
        for i, (action, expected) in enumerate(FAULT_STEPS):
            with self.subTest(step=action):
                if action["do"] == "eval":
                    self.assertEqual(self.report["answers"][1 + 2 * i], expected)
                else:
                    for line in expected if isinstance(expected, list) else [expected]:
                        self.assertIn(line, debug)

    def test_the_release_of_the_opening_press_chooses_nothing(self):
        self.assertNotIn("menu 20", self.report["debug"])

# A second window of toolkit widgets with the steps that show how each behaves:
# the tree (60, check boxes of three states; 68 without buttons), track bars with
# (61) and without (62) ticks, a date field's drop-down calendar (63), read-only
# spins (64 text, 69 numeric), an editable combo box's drop-down (65), date fields
# with arrows (66), with a check box (67) and with a two-digit year (70), and a
# three-state list icon (71).
MARCH_15, MARCH_20 = 1710460800, 1710892800          # 2024-03-15 and 2024-03-20 (UTC)
APRIL_15, APRIL_14_2025 = 1713139200, 1744588800
TREE_SELECTED, TREE_CHECKED, TREE_INBETWEEN, TREE_EXPANDED, TREE_COLLAPSED = 1, 2, 4, 8, 16
WIDGETS_SETUP = """
mallow_OpenWindow(1, 40, 40, 700, 560, 'Widgets', TQ.Window_SystemMenu);
mallow_TreeGadget(60, 10, 10, 200, 220, TQ.Tree_CheckBoxes | TQ.Tree_ThreeState);
[['Fruit', 0], ['Apple', 1], ['Pear', 1], ['Vegetables', 0], ['Leek', 1], ['Green', 2]].forEach(function (row) {
  mallow_AddGadgetItem(60, -1, row[0], 0, row[1]);
});
mallow_SetGadgetItemState(60, 3, TQ.Tree_Collapsed);
mallow_TreeGadget(68, 10, 240, 200, 80, TQ.Tree_NoButtons);
mallow_AddGadgetItem(68, -1, 'Top');
mallow_AddGadgetItem(68, -1, 'Child', 0, 1);
mallow_TrackBarGadget(61, 230, 10, 200, 40, 0, 10, TQ.TrackBar_Ticks);
mallow_TrackBarGadget(62, 230, 60, 200, 40, 0, 10);
mallow_DateGadget(63, 230, 110, 160, 28, '%%dd/%%mm/%%yyyy', %d);
mallow_SpinGadget(64, 230, 150, 120, 28, 0, 20, TQ.Spin_ReadOnly);
mallow_SpinGadget(69, 360, 150, 80, 28, 0, 20, TQ.Spin_ReadOnly | TQ.Spin_Numeric);
mallow_ComboBoxGadget(65, 230, 190, 160, 28, TQ.ComboBox_Editable);
['Red', 'Green', 'Blue'].forEach(function (t) { mallow_AddGadgetItem(65, -1, t); });
mallow_DateGadget(66, 450, 10, 160, 28, '%%dd/%%mm/%%yyyy', %d, TQ.Date_UpDown);
mallow_DateGadget(67, 450, 50, 180, 28, '%%dd/%%mm/%%yyyy', %d, TQ.Date_CheckBox);
mallow_DateGadget(70, 450, 90, 160, 28, '%%dd.%%mm.%%yy', %d);
mallow_ListIconGadget(71, 450, 130, 200, 80, 'Name', 120, TQ.ListIcon_CheckBoxes | TQ.ListIcon_ThreeState);
mallow_AddGadgetItem(71, -1, 'one');
mallow_ComboBoxGadget(72, 230, 240, 160, 28);
['Red', 'Green', 'Blue'].forEach(function (t) { mallow_AddGadgetItem(72, -1, t); });
mallow_SpinGadget(73, 400, 240, 80, 28, 0, 20, TQ.Spin_Numeric);
window.press = function (node) {
  ['mousedown', 'mouseup', 'click'].forEach(function (kind) { node.dispatchEvent(new MouseEvent(kind, {bubbles: true})); });
};
window.treeRows = function (n) {
  return Array.from(document.querySelectorAll('#mallow-gadget-' + (n || 60) + ' .dijitTreeRow'))
    .filter(function (row) { return row.offsetParent !== null; })
    .map(function (row) { return row.querySelector('.dijitTreeLabel').textContent; });
};
window.treeRow = function (label) {
  return Array.from(document.querySelectorAll('#mallow-gadget-60 .dijitTreeLabel'))
    .filter(function (node) { return node.textContent === label; })[0].closest('.dijitTreeRow');
};
window.dateField = function (n, caret) { var f = mallow.gui.find('gadget', n).field; f.focus(); f.setSelectionRange(caret, caret); };
true
""" % (MARCH_15, MARCH_15, MARCH_15, MARCH_15)

TREE = "#mallow-gadget-60 "
LABEL = TREE + ".dijitTreeLabel >> text='%s'"
APPLE_BOX = TREE + ".dijitTreeRow:has(.dijitTreeLabel:text-is('Apple')) input"
WIDGET_STEPS = [
    # The tree draws the items under their parents, a collapsed one closed.
    (evaluate("treeRows()"), ["Fruit", "Apple", "Pear", "Vegetables"]),
    ({"do": "click", "selector": LABEL % "Pear"}, "gadget 60 type 1"),
    (evaluate("[mallow_GetGadgetState(60), mallow_GetGadgetText(60), mallow_GetGadgetItemState(60, 2)]"),
     [2, "Pear", 1]),
    # Opening an item shows its children at once (the next step reads them), as
    # their own states say.
    ({"do": "click", "selector": TREE + ".dijitTreeExpandoClosed"}, None),
    (evaluate("[mallow_GetGadgetItemState(60, 3), mallow_GetGadgetItemState(60, 4), mallow_GetGadgetItemState(60, 5), treeRows()]"),
     [TREE_EXPANDED, TREE_EXPANDED, 0, ["Fruit", "Apple", "Pear", "Vegetables", "Leek", "Green"]]),
    # A check box changes the item's state and leaves the selection alone; with
    # three states the second click gives in-between.
    ({"do": "click", "selector": APPLE_BOX}, "gadget 60 type 8"),
    (evaluate("[mallow_GetGadgetItemState(60, 1), mallow_GetGadgetState(60)]"), [TREE_CHECKED, 2]),
    ({"do": "click", "selector": APPLE_BOX}, None),
    (evaluate("[mallow_GetGadgetItemState(60, 1), treeRow('Apple').querySelector('input').indeterminate]"),
     [TREE_INBETWEEN, True]),
    ({"do": "rightclick", "selector": LABEL % "Leek"}, "gadget 60 type 2"),
    (evaluate("mallow_GetGadgetState(60)"), 4),
    # The program's changes reach the drawn tree, which keeps the nodes that stay.
    (evaluate("window.appleRow = treeRow('Apple'); mallow_AddGadgetItem(60, 1, 'Cherry', mallow_ImageID(Img_Open), 1); "
              "mallow_SetGadgetItemText(60, 0, 'Fruits'); mallow_SetGadgetItemState(60, 3, TQ.Tree_Checked); true"), True),
    (evaluate("[treeRows(), treeRow('Apple') === window.appleRow, treeRow('Pear').querySelector('input').checked, "
              "mallow_GetGadgetItemState(60, 3), mallow_GetGadgetState(60), mallow_GetGadgetText(60), "
              "treeRow('Cherry').querySelector('img').naturalWidth]"),
     [["Fruits", "Cherry", "Apple", "Pear", "Vegetables", "Leek", "Green"], True, True, 2, 5, "Leek", 16]),
    (evaluate("mallow_SetGadgetItemState(60, 0, TQ.Tree_Collapsed); mallow_SetGadgetState(60, 1); true"), True),
    (evaluate("[treeRows(), mallow_GetGadgetItemState(60, 0), mallow_GetGadgetItemState(60, 1), "
              "document.querySelectorAll(TREE_SELECTED).length]".replace("TREE_SELECTED", "'#mallow-gadget-60 .dijitTreeRowSelected'")),
     [["Fruits", "Vegetables", "Leek", "Green"], TREE_COLLAPSED, TREE_SELECTED, 1]),
    # An item goes with the items below it.
    (evaluate("mallow_RemoveGadgetItem(60, 4); [mallow_CountGadgetItems(60), mallow_GetGadgetItemText(60, 3), mallow_GetGadgetState(60)]"),
     [4, "Pear", 1]),
    (evaluate("treeRows()"), ["Fruits"]),
    (evaluate("mallow_ClearGadgetItems(60); true"), True),
    (evaluate("[treeRows(), mallow_CountGadgetItems(60), mallow_GetGadgetState(60)]"), [[], 0, -1]),
    # A three-state list icon's box also goes on to in-between.
    ({"do": "click", "selector": "#mallow-gadget-71 .mallow-row-check"}, "gadget 71 type 8"),
    ({"do": "click", "selector": "#mallow-gadget-71 .mallow-row-check"}, None),
    (evaluate("mallow_GetGadgetItemState(71, 0)"), TREE_INBETWEEN),
    # Without buttons, a double click opens and closes an item.
    ({"do": "dblclick", "selector": "#mallow-gadget-68 .dijitTreeLabel >> text='Top'"}, "gadget 68 type 3"),
    (evaluate("[mallow_GetGadgetItemState(68, 0), treeRows(68)]"), [TREE_SELECTED | TREE_COLLAPSED, ["Top"]]),
    # Tick marks, only on the bar that asks for them: one per tenth of the range,
    # the first and last under the handle at the minimum and the maximum.
    (evaluate("var centre = function (node) { var r = node.getBoundingClientRect(); return r.left + r.width / 2; }; "
              "var marks = Array.from(document.querySelectorAll('#mallow-gadget-61 .dijitRuleMark')); "
              "var handle = function () { return centre(document.querySelector('#mallow-gadget-61 .dijitSliderImageHandle')); }; "
              "var atMinimum = handle(); mallow_SetGadgetState(61, 10); var atMaximum = handle(); "
              "[marks.length, marks.every(function (m) { return m.offsetHeight > 0 && m.offsetWidth > 0; }), "
              "Math.abs(centre(marks[0]) - atMinimum) <= 2, Math.abs(centre(marks[10]) - atMaximum) <= 2, "
              "document.querySelectorAll('#mallow-gadget-62 .dijitRuleMark').length]"),
     [11, True, True, True, 0]),
    # The date field's drop-down calendar shows its month and sets the day chosen.
    ({"do": "click", "selector": "#mallow-gadget-63 .dijitArrowButton"}, None),
    ({"do": "click", "selector": ".dijitPopup .dijitCalendarCurrentMonth >> text='20'"}, "gadget 63 type 8"),
    (evaluate("[mallow_GetGadgetState(63), mallow_GetGadgetText(63)]"), [MARCH_20, "20/03/2024"]),
    # A read-only spin takes no typing, but its arrows still step.
    ({"do": "type", "selector": "#mallow-gadget-64 input", "text": "7"}, None),
    (evaluate("[mallow_GetGadgetState(64), mallow_GetGadgetText(64)]"), [0, "0"]),
    ({"do": "click", "selector": "#mallow-gadget-64 .mallow-spin-up"}, "gadget 64 type 8"),
    (evaluate("[mallow_GetGadgetState(64), mallow_GetGadgetText(64)]"), [1, "1"]),
    ({"do": "type", "selector": "#mallow-gadget-69 input.dijitInputInner", "text": "7"}, None),
    ({"do": "click", "selector": "#mallow-gadget-69 .dijitUpArrowButton"}, "gadget 69 type 8"),
    (evaluate("[mallow_GetGadgetState(69), mallow_GetGadgetText(69)]"), [1, "1"]),
    # What the program sets is no user's change (checked by the test below).
    (evaluate("mallow_SetGadgetState(62, 4); mallow_SetGadgetState(69, 5); [mallow_GetGadgetState(62), mallow_GetGadgetState(69)]"),
     [4, 5]),
    # A choice is the gadget's state as soon as the page has handled the click:
    # the click and the read run in one task, before the toolkit's change report.
    ({"do": "click", "selector": "#mallow-gadget-72 .dijitSelect"}, None),
    (evaluate("mallow.gui.find('gadget', 72).widget.dropDown.getChildren()[1].domNode.click(); mallow_GetGadgetState(72)"), 1),
    (evaluate("press(document.querySelector('#mallow-gadget-73 .dijitUpArrowButton')); mallow_GetGadgetState(73)"), 1),
    # An editable combo box's drop-down chooses an item.
    ({"do": "click", "selector": "#mallow-gadget-65 .dijitArrowButton"}, None),
    ({"do": "click", "selector": ".dijitComboBoxMenu .dijitMenuItem >> text='Blue'"}, "gadget 65 type 8"),
    (evaluate("[mallow_GetGadgetState(65), mallow_GetGadgetText(65)]"), [2, "Blue"]),
    # A date field with arrows has no drop-down; arrows and keys step the field at the caret.
    (evaluate("var button = document.querySelector('#mallow-gadget-66 .dijitArrowButton'); "
              "[button === null || button.offsetParent === null, (dateField(66, 4), true)]"), [True, True]),
    ({"do": "click", "selector": "#mallow-gadget-66 .mallow-spin-up"}, "gadget 66 type 8"),
    (evaluate("[mallow_GetGadgetState(66), mallow_GetGadgetText(66), document.querySelector('.dijitCalendarPopup') === null || "
              "document.querySelector('.dijitCalendarPopup').offsetParent === null]"), [APRIL_15, "15/04/2024", True]),
    (evaluate("dateField(66, 8)"), None),
    ({"do": "press", "key": "ArrowUp"}, None),
    (evaluate("dateField(66, 0)"), None),
    ({"do": "press", "key": "ArrowDown"}, None),
    (evaluate("mallow_GetGadgetText(66)"), "14/04/2025"),
    (evaluate("mallow_GetGadgetState(66)"), APRIL_14_2025),
    # A two-digit year is written and read with two digits; without a mask the year has four.
    (evaluate("var shown = mallow_GetGadgetText(70); mallow_SetGadgetText(70, '01.04.25'); "
              "[shown, mallow_GetGadgetState(70), /[0-9]{4}$/.test(mallow_GetGadgetText(G.Date))]"),
     ["15.03.24", 1743465600, True]),
    # A date field with a check box holds no date while unchecked.
    (evaluate("[mallow_GetGadgetState(67), mallow_GetGadgetText(67)]"), [MARCH_15, "15/03/2024"]),
    ({"do": "click", "selector": "#mallow-gadget-67 .dijitCheckBox input"}, "gadget 67 type 8"),
    (evaluate("[mallow_GetGadgetState(67), mallow_GetGadgetText(67), mallow.gui.find('gadget', 67).widget.get('disabled')]"),
     [0, "", True]),
    (evaluate("mallow_SetGadgetState(67, %d); [mallow_GetGadgetState(67), mallow.gui.find('gadget', 67).widget.get('disabled')]"
              % APRIL_15), [APRIL_15, False]),
    (evaluate("mallow_SetGadgetState(67, 0); [mallow_GetGadgetState(67), mallow.gui.find('gadget', 67).check.get('checked')]"),
     [0, False]),
]


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class ToolkitWidgetTest(DrivenPageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guiwidgets-")
        page = write_page(cls.folder, [os.path.join(HERE, "every_kind_form.js")])
        steps = [evaluate(WIDGETS_SETUP), {"do": "wait", "ms": 100}]
        for action, _ in WIDGET_STEPS:
            steps += [action, {"do": "wait", "ms": 60}]
        cls.drive_once(page, steps, NODE_MODULES, "window.showcaseReady === true")

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])
        self.assertEqual(self.report["answers"][0], True)

    def test_states_the_program_sets_are_not_reported_as_changes(self):
        debug = self.report["debug"]
        self.assertNotIn("gadget 61 type 8", debug)
        self.assertNotIn("gadget 62 type 8", debug)
        self.assertEqual(debug.count("gadget 69 type 8"), 1)   # the click on its arrow

    def test_each_widget_behaves_as_on_the_desktop(self):
        debug = self.report["debug"]
        for i, (action, expected) in enumerate(WIDGET_STEPS):
            if expected is None:
                continue
            with self.subTest(step=action):
                if action["do"] == "eval":
                    self.assertEqual(self.report["answers"][2 + 2 * i], expected)
                else:
                    self.assertIn(expected, debug)

# Light gadgets (light_form.js): a button or a one-line field has the markup
# its toolkit widget renders and no widget until the first pointer or focus
# event inside it, or a command that needs the widget.
LIGHT_GADGETS = {1: ("dijit/form/Button", {"type": "button"}), 2: ("dijit/form/Button", {"type": "button"}),
                 3: ("dijit/form/TextBox", {"type": "text"}),
                 4: ("dijit/form/TextBox", {"type": "password", "readOnly": True}),
                 7: ("dijit/form/CheckBox", {}), 8: ("dijit/form/CheckBox", {}),
                 9: ("dijit/form/RadioButton", {"name": "mallow-option-1"}),
                 10: ("dijit/form/RadioButton", {"name": "mallow-option-1"})}
# The element tree below a node: tag, attributes and the toolkit's classes, the
# widget's own id written ID; widgetid, texts and the gadget's own classes left out.
CANONICAL = """var canonical = function (node, id) {
  var attributes = Array.from(node.attributes).filter(function (a) { return a.name !== 'widgetid' && a.name !== 'class'; })
    .map(function (a) { return a.name + '=' + a.value.split(id).join('ID'); }).sort();
  var classes = Array.from(node.classList).filter(function (c) { return !/^mallow-/.test(c); }).sort();
  return [node.tagName, attributes, classes, Array.from(node.children).map(function (c) { return canonical(c, id); })];
};"""
# The computed look of every element of the light gadgets.
LOOK = ("var look = function () { return JSON.stringify(%s.map(function (n) { "
        "var root = mallow.gui.find('gadget', n).element; return [root].concat(Array.from(root.querySelectorAll('*'))).map("
        "function (node) { var style = getComputedStyle(node); return ['display', 'position', 'width', 'height', 'margin-top', "
        "'padding-left', 'border-top-style', 'border-top-width', 'border-top-color', 'background-color', 'color', 'font-size', "
        "'line-height', 'vertical-align', 'cursor'].map(function (name) { return style.getPropertyValue(name); }); }); })); };")
LIGHT_STEPS = [
    # Nothing of the toolkit's widgets ran, the look is the widgets': each gadget's markup
    # is the one its widget renders, made by the toolkit beside it, and it looks the same
    # before and after the toolkit's whole sheet has come in with those widgets.
    (evaluate(LOOK % "[1, 2, 3, 4, 7, 8, 9, 10]" + " window.lightLook = look(); true"), True),
    (evaluate(CANONICAL + LOOK % "[1, 2, 3, 4, 7, 8, 9, 10]" +
              " var reference = %s; [typeof dijit, Object.keys(reference).map(function (n) { "
              "var g = mallow.gui.find('gadget', +n), light = g.element.querySelector('.dijit'); "
              "var id = light.querySelector('[data-dojo-attach-point*=focusNode]').id; "
              "var W = mallow.toolkitModule(reference[n][0]), w = new W(reference[n][1]); "
              "w.placeAt(document.body); w.startup(); var made = canonical(w.domNode, w.id); w.destroy(); "
              "return [!!g.light, JSON.stringify(canonical(light, id)) === JSON.stringify(made)]; }), look() === lightLook]"
              % json.dumps(LIGHT_GADGETS)),
     ["undefined", [[True, True]] * len(LIGHT_GADGETS), True]),
    # The widget is made over the same markup when the pointer first comes over it,
    # and has the toolkit's hover look; a click is reported once.
    ({"do": "hover", "selector": "#mallow-gadget-1 .dijitButtonNode"}, None),
    (evaluate("var g = mallow.gui.find('gadget', 1); [!!g.light, g.widget.domNode === g.element.firstChild, "
              "g.widget.domNode.classList.contains('dijitButtonHover'), lightEvents.length]"), [False, True, True, 0]),
    ({"do": "click", "selector": "#mallow-gadget-1 .dijitButtonNode"}, None),
    ({"do": "click", "selector": "#mallow-gadget-2 .dijitButtonNode"}, None),
    (evaluate("[lightEvents.splice(0), mallow_GetGadgetState(2)]"), [["1:1", "2:1"], 1]),
    # Focus by the keyboard makes the field's widget, focused (the text selected); typing is reported.
    (evaluate("mallow_SetActiveGadget(2); true"), True),
    ({"do": "press", "key": "Tab"}, None),
    ({"do": "press", "key": "x"}, None),
    (evaluate("var g = mallow.gui.find('gadget', 3); [!!g.light, g.widget.domNode.classList.contains('dijitTextBoxFocused'), "
              "mallow_GetActiveGadget(), mallow_GetGadgetText(3), lightEvents.splice(0)]"),
     [False, True, 3, "x", ["3:5", "3:8"]]),
    # Check boxes and options are checked by a click, as their widgets (the field left
    # before reports it); a state the program sets makes the widget.
    ({"do": "click", "selector": "#mallow-gadget-7 input"}, None),
    ({"do": "click", "selector": "#mallow-gadget-10 input"}, None),
    (evaluate("var states = [7, 8, 9, 10].map(mallow_GetGadgetState); mallow_SetGadgetState(8, TQ.Checkbox_Inbetween); "
              "mallow_SetGadgetState(9, 1); [states, lightEvents.splice(0), mallow_GetGadgetState(8), "
              "mallow_GetGadgetState(9), mallow_GetGadgetState(10), !!mallow.gui.find('gadget', 8).light]"),
     [[1, 0, 0, 1], ["3:6", "7:1", "10:1"], -1, 1, 0, False]),
    # A command that needs the widget makes it; a text set before is kept.
    (evaluate("mallow_SetGadgetText(5, 'kept'); mallow_DisableGadget(5, 1); var g = mallow.gui.find('gadget', 5); "
              "[!!g.light, g.widget.get('disabled'), mallow_IsGadgetDisabled(5), g.field.disabled, mallow_GetGadgetText(5)]"),
     [False, True, 1, True, "kept"]),
    # A light gadget freed goes without a widget; the read-only password field stays light.
    (evaluate("var freed = mallow.gui.find('gadget', 6); mallow_FreeGadget(6); "
              "[mallow_IsGadget(6), !!freed.light, freed.element.isConnected, !!mallow.gui.find('gadget', 4).light]"),
     [0, False, False, True]),
]


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class LightGadgetTest(DrivenPageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guilight-")
        page = write_page(cls.folder, [os.path.join(HERE, "light_form.js")])
        cls.drive_once(page, [action for action, _ in LIGHT_STEPS], NODE_MODULES, "window.showcaseReady === true")

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])

    def test_light_gadgets_look_and_behave_as_their_widgets(self):
        for (action, expected), answer in zip(LIGHT_STEPS, self.report["answers"]):
            if expected is not None:
                with self.subTest(step=action):
                    self.assertEqual(answer, expected)


# Spins at the default height and below it, numeric (the toolkit's spinner) and
# showing text (arrows of our own): (gadget, height, flags).
SPINS = [(80, 25, "TQ.Spin_Numeric"), (81, 20, "TQ.Spin_Numeric"), (82, 25, "0"), (83, 20, "0")]
SPIN_SETUP = ("mallow_OpenWindow(1, 10, 330, 400, 200, 'Spins', TQ.Window_SystemMenu); " +
              " ".join("mallow_SpinGadget(%d, 230, %d, 100, %d, 0, 10, %s);" % (n, 10 + 40 * i, h, flags)
                       for i, (n, h, flags) in enumerate(SPINS)) + " true")
# Each spin's box and its arrows' boxes, in page pixels.
SPIN_BOXES = evaluate(
    "var box = function (node) { var r = node.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }; "
    "%s.map(function (n) { var g = mallow.gui.find('gadget', n); return [box(g.element), "
    "Array.from(g.element.querySelectorAll('.dijitArrowButton, .mallow-spin-arrows > span')).map(box)]; })"
    % json.dumps([n for n, _, _ in SPINS]))


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class SpinArrowsTest(DrivenPageTest):
    """A spin draws its arrows inside the box the program gave it, whatever its height."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guispin-")
        page = write_page(cls.folder, [os.path.join(HERE, "light_form.js")])
        steps = [evaluate(SPIN_SETUP), {"do": "wait", "ms": 100}, SPIN_BOXES, {"do": "screenshot"}]
        cls.drive_once(page, steps, NODE_MODULES, "window.showcaseReady === true")
        cls.pixel = staticmethod(read_png(cls.screenshot)[2])

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])

    def test_arrows_lie_inside_the_gadget(self):
        for (n, height, _), (gadget, arrows) in zip(SPINS, self.report["answers"][2]):
            left, top, right, bottom = gadget
            with self.subTest(gadget=n, height=height):
                self.assertEqual(bottom - top, height)
                self.assertEqual(len(arrows), 2)
                for arrow in arrows:
                    self.assertTrue(left <= arrow[0] < arrow[2] <= right and top <= arrow[1] < arrow[3] <= bottom,
                                    "arrow %s outside the gadget %s" % (arrow, gadget))
                # Below the gadget the window's surface shows, as further down.
                x_range = range(int(min(a[0] for a in arrows)), int(max(a[2] for a in arrows)))
                surface = self.pixel(x_range[0], int(bottom) + 8)
                drawn = {(x, y) for x in x_range for y in range(int(bottom), int(bottom) + 5)
                         if self.pixel(x, y) != surface}
                self.assertEqual(drawn, set())

# The themed kinds, each with the part of it that draws the theme's border.
THEMED_BORDERS = [("String", "g.widget.domNode"), ("Date", "g.widget.domNode"), ("IPAddress", "g.widget.domNode"),
                  ("Editor", "g.field"), ("CheckBox", "g.widget.domNode"),
                  ("Spin", "g.widget.domNode"), ("ComboBox", "g.widget.domNode"), ("Tree", "g.widget.domNode"), ("ListView", "g.grid.domNode"),
                  ("ListIcon", "g.element.querySelectorAll('.mallow-row-check')[1]")]   # an item's unchecked box
THEME_BORDER = (0x9e, 0x9e, 0x9e)
THEME_ACCENT = (0x21, 0x96, 0xf3)     # the toolkit's chosen day, checked box, slider
# Disabled gadgets, each beside an enabled one of its kind.
DISABLED_BESIDE_ENABLED = [("Button", "FrameInside"), ("Option2", "Option1"), ("ExplorerCombo", "ComboBox")]

THEME_SETUP = """
mallow_EditorGadget(52, 370, 520, 170, 40, TQ.Editor_ReadOnly);
mallow_SetGadgetText(52, 'Read only');
%s.forEach(function (n) { mallow_DisableGadget(G[n], 1); });
mallow_DisableToolBarButton(0, M.ToolNew, 1);
mallow_SetGadgetState(G.Calendar, Date.UTC(2024, 2, 15) / 1000);
mallow_SetGadgetState(G.CheckBox, 0);
mallow_ComboBoxGadget(53, 550, 520, 160, 26, TQ.ComboBox_Editable);
['Red', 'Green'].forEach(function (t) { mallow_AddGadgetItem(53, -1, t); });
mallow_SetGadgetState(G.ListIcon, -1);
mallow_SetGadgetItemState(G.ListIcon, 0, TQ.ListIcon_Checked);
true
""" % json.dumps([disabled for disabled, _ in DISABLED_BESIDE_ENABLED])

# What the screenshot is read at: a point on the left edge of each themed kind's
# border; the boxes of the disabled and enabled gadgets; the centres of the two
# toolbar images (enabled, disabled); inside the editable and the read-only editor.
POINT = "function (r) { return [Math.round(r.left), Math.round(r.top + r.height / 2)]; }"
THEME_POINTS = evaluate(
    "var point = %s; var part = function (n, p) { var g = mallow.gui.find('gadget', typeof n === 'number' ? n : G[n]); "
    "return eval(p).getBoundingClientRect(); }; var box = function (n) { var r = part(n, 'g.element'); "
    "return [r.left, r.top, r.right, r.bottom].map(Math.round); }; var inside = function (n) { var r = part(n, 'g.field'); "
    "return [Math.round(r.right - 8), Math.round(r.bottom - 6)]; }; "
    "[%s.map(function (row) { return point(part(row[0], row[1])); }), %s.map(function (pair) { return pair.map(box); }), "
    "['1', '6'].map(function (n) { var r = document.querySelector('[data-toolbar-button=\"' + n + '\"] img').getBoundingClientRect(); "
    "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; }), [inside('Editor'), inside(52)], "
    "['#mallow-gadget-19 .dijitCalendarSelectedDate .dijitCalendarDateLabel', '#mallow-gadget-35 .mallow-row-check'].map("
    "function (selector) { var r = document.querySelector(selector).getBoundingClientRect(); "
    "return [r.left, r.top, r.right, r.bottom].map(Math.round); })]"
    % (POINT, json.dumps(THEMED_BORDERS), json.dumps(DISABLED_BESIDE_ENABLED)))

# The spin steps, the calendar changes month and year, the scroll bar steps, pages
# and drags, the combo boxes choose and take typing (the mouse ends over none of
# the kinds whose border is read):
# (step, the state asked afterwards, its answer).
CALENDAR = "#mallow-gadget-19 "
SCROLL = "#mallow-gadget-12 "
RANGE_STEPS = [
    ({"do": "click", "selector": "#mallow-gadget-13 .dijitUpArrowButton"}, "Spin", 1),
    ({"do": "click", "selector": CALENDAR + ".dijitCalendarIncrementArrow"}, None, None),
    ({"do": "click", "selector": CALENDAR + ".dijitCalendarCurrentMonth >> text=10"}, "Calendar", 1712707200),
    ({"do": "click", "selector": CALENDAR + ".dijitCalendarNextYear"}, None, None),
    ({"do": "click", "selector": CALENDAR + ".dijitCalendarCurrentMonth >> text=10"}, "Calendar", 1744243200),
    ({"do": "click", "selector": SCROLL + ".mallow-scroll-forward"}, "ScrollBar", 1),
    ({"do": "click", "selector": SCROLL + ".mallow-scroll-track"}, "ScrollBar", 11),
    ({"do": "drag", "selector": SCROLL + ".mallow-scroll-thumb", "dx": 300, "dy": 0}, "ScrollBar", 91),
    ({"do": "click", "selector": "#mallow-gadget-37 .dijitSelect"}, None, None),
    ({"do": "click", "selector": ".dijitSelectMenu .dijitMenuItem >> text=Blue"}, "ComboBox", 2),
    ({"do": "type", "selector": "#mallow-gadget-53 input.dijitInputInner", "text": "Green"}, "53", 1),
]


def luminance(rgb):
    return 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class ThemedFormTest(DrivenPageTest):
    """The form of every kind with a few gadgets and a toolbar button disabled, read by pixels."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guitheme-")
        page = write_page(cls.folder, [os.path.join(HERE, "every_kind_form.js")])
        steps = [evaluate(THEME_SETUP)]
        for action, name, _ in RANGE_STEPS:
            gadget = name if name and name.isdigit() else "G.%s" % name
            steps += [action, evaluate("mallow_GetGadgetState(%s)" % gadget) if name else {"do": "wait", "ms": 30}]
        # Clicks leave the focus (a blue border) on a gadget; transitions settle.
        steps += [evaluate("mallow_SetActiveGadget(-1)"), {"do": "wait", "ms": 400}, THEME_POINTS, {"do": "screenshot"}]
        cls.drive_once(page, steps, NODE_MODULES, "window.showcaseReady === true")
        cls.pixel = staticmethod(read_png(cls.screenshot)[2])
        cls.points = cls.report["answers"][-2]

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])

    def test_calendar_and_scroll_bar_change_as_a_user_expects(self):
        for i, (action, name, expected) in enumerate(RANGE_STEPS):
            if name:
                with self.subTest(step=action):
                    self.assertEqual(self.report["answers"][2 + 2 * i], expected)
        self.assertIn("gadget 19 type 8", self.report["debug"])
        self.assertIn("gadget 12 type 8", self.report["debug"])
        self.assertIn("gadget 37 type 8", self.report["debug"])
        self.assertIn("gadget 53 type 8", self.report["debug"])
        self.assertIn("gadget 13 type 8", self.report["debug"])

    def test_themed_kinds_share_the_theme_border(self):
        for (name, _), point in zip(THEMED_BORDERS, self.points[0]):
            with self.subTest(kind=name):
                colour = self.pixel(*point)
                self.assertLessEqual(max(abs(a - b) for a, b in zip(colour, THEME_BORDER)), 12, colour)

    def test_the_calendars_chosen_day_and_a_checked_item_box_have_the_theme_accent(self):
        for name, (left, top, right, bottom) in zip(["chosen day", "checked item box"], self.points[4]):
            with self.subTest(part=name):
                colours = {self.pixel(x, y) for x in range(left, right) for y in range(top, bottom)}
                self.assertIn(THEME_ACCENT, colours)

    def test_disabled_gadgets_and_toolbar_buttons_are_greyed(self):
        def darkest(box):
            left, top, right, bottom = box
            return min(luminance(self.pixel(x, y)) for x in range(left + 1, right - 1) for y in range(top + 1, bottom - 1))
        for (disabled, enabled), (disabled_box, enabled_box) in zip(DISABLED_BESIDE_ENABLED, self.points[1]):
            with self.subTest(gadget=disabled):
                self.assertGreater(darkest(disabled_box), darkest(enabled_box) + 40)
        enabled, disabled = (self.pixel(*point) for point in self.points[2])
        self.assertEqual(enabled, (40, 160, 60))
        self.assertLess(max(disabled) - min(disabled), 20, disabled)   # grey, not green

    def test_a_read_only_editor_looks_read_only(self):
        editable, read_only = (self.pixel(*point) for point in self.points[3])
        self.assertEqual(editable, (255, 255, 255))
        self.assertEqual(read_only, (0xf5, 0xf5, 0xf5))

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
