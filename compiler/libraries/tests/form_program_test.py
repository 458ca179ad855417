# End-to-end tests of form code: a form file as the designer writes it, with the
# program a user puts around it, compiled by mwcompiler and run in Debian's
# chromium through Playwright. What the program does is checked through the
# debugger's output: round trips it prints, and the events that clicks and typing
# deliver to the form's event procedures. Arguments: Playwright's node_modules
# folder, then the designer's form code tool (mwformcode), when it is built.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import gui_tables
from page_tools import COMPILER, KIND_CLASSES, RUNTIME, DrivenPageTest, browser_ready, drive, evaluate, png, read_png

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("MALLOW_SOURCE_DIR", os.path.dirname(os.path.dirname(os.path.dirname(HERE))))
NODE_MODULES = sys.argv[1] if len(sys.argv) > 1 else ""
FORM_TOOL = sys.argv[2] if len(sys.argv) > 2 else ""
SHOWCASE = os.path.join(HERE, "showcase.mwf")
EVERY_KIND = os.path.join(SOURCE, "ide", "formcode", "testdata", "every-kind.mwf")
KINDS = os.path.join(SOURCE, "ide", "formcode", "testdata", "kinds.txt")   # one form per kind, every flag set
DEBUG_READY = "(window.mallowDebugLines || []).indexOf('ready') >= 0"


def compile_program(folder, main, options=("-d",)):
    """Compiles folder/main into page.html; a failure names the compiler's message."""
    result = subprocess.run([COMPILER, main, "-q", "-o", "page.html", "-js", "page.js", "-lp", RUNTIME, *options],
                            cwd=folder, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise AssertionError("%s does not compile:\n%s" % (main, result.stdout + result.stderr))
    return os.path.join(folder, "page.html")


def gadget_numbers(path):
    """Gadget name -> number, from the form's FormGadget enumeration."""
    with open(path, encoding="utf-8-sig") as f:
        block = f.read().split("Enumeration FormGadget\n", 1)[1].split("EndEnumeration", 1)[0]
    return {name: number for number, name in enumerate(re.findall(r"#(\w+)", block))}


def element_counts():
    return [evaluate("document.querySelectorAll('.mallow-%s').length" % kind) for kind in KIND_CLASSES]


G = gadget_numbers(SHOWCASE)
MENU = {"Open": 0, "Save": 1, "Quit": 2, "New": 3}   # the form's FormMenu enumeration

# Clicks, typing and drags, with the debug lines each must add, in order.
EVENT_STEPS = [
    ({"do": "click", "selector": "#mallow-gadget-%d .dijitButtonNode" % G["Button_0"]}, ["button 1"]),
    ({"do": "click", "selector": "#mallow-gadget-%d .dijitButtonNode" % G["ButtonImage_0"]}, []),   # a toggle
    ({"do": "type", "selector": "#mallow-gadget-%d input" % G["String_0"], "text": "XY"},
     ["string Initial textX", "string Initial textXY"]),
    # A three-state box goes from checked to in-between.
    ({"do": "click", "selector": "#mallow-gadget-%d input" % G["CheckBox_0"]}, ["check -1"]),
    ({"do": "click", "selector": "#mallow-gadget-%d .mallow-row:nth-child(2)" % G["ListIcon_0"]},
     ["list 1 b.mw"]),
    ({"do": "click", "selector": ".mallow-menu-title:first-child"}, []),
    ({"do": "click", "selector": "[data-menu-item='%d']" % MENU["Save"]}, ["save 1"]),
    ({"do": "press", "key": "Control+o"}, ["open 0"]),
    ({"do": "click", "selector": "[data-toolbar-button='%d']" % MENU["Open"]}, ["open 0"]),
    ({"do": "click", "selector": "[data-toolbar-button='%d']" % MENU["New"]}, ["new 1"]),
    ({"do": "drag", "selector": "#mallow-gadget-%d > .mallow-splitter-bar" % G["Splitter_0"], "dx": 20, "dy": 0},
     ["splitter %d" % position for position in range(84, 101, 4)]),   # each step of the drag
]

# What the program prints of its own text and state round trips, before "ready".
PROGRAM_ROUND_TRIPS = ["editor first line", "combo Blue", "spin 10", "bars 70 60", "listview 1 Beta",
                       "items 3 34", "checked 1 1", "status Ready", "colour 192"]

# Round trips asked from the page once the events have run: (JavaScript, answer).
PAGE_ROUND_TRIPS = [
    ("mallow_GetGadgetText(%d)" % G["String_0"], "Initial textXY"),
    ("mallow_GetGadgetState(%d)" % G["ButtonImage_0"], 1),
    ("mallow_SetGadgetState(%d, 1); mallow_GetGadgetText(%d)" % (G["Panel_0"], G["Panel_0"]), "Tab 2"),
    ("[mallow_GetWindowTitle(0), mallow_GetGadgetState(%d)]" % G["Splitter_0"], ["Every gadget", 100]),
    # Beside the program's own wait: with nothing queued, the time-out answers 0.
    ("mallow_WaitWindowEvent(20)", 0),
]


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class ShowcaseFormTest(DrivenPageTest):
    """showcase.mwf (a window with one gadget of every kind, a menu, a toolbar and a
    status bar) run by showcase_main.mw."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guiform-")
        for name in ("showcase.mwf", "showcase_main.mw"):
            shutil.copy(os.path.join(HERE, name), cls.folder)
        for name, size, colour in (("open.png", 16, (40, 160, 60)), ("photo.png", 40, (32, 128, 224))):
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(png(size, size, colour))
        page = compile_program(cls.folder, "showcase_main.mw")
        steps = [{"do": "wait", "ms": 150}, {"do": "screenshot"}] + element_counts()
        steps.append(evaluate("[document.querySelectorAll('.mallow-menu-title').length, "
                              "document.querySelectorAll('.mallow-menu-item').length, "
                              "document.querySelectorAll('.mallow-toolbar-button').length, "
                              "document.querySelectorAll('.mallow-statusbar-field').length]"))
        # The list and grid kinds, buttons and one-line fields are the toolkit's widgets
        # (the last two made over their markup when first needed).
        steps.append(evaluate("[%d, %d, %d].map(function (n) { return !!document.querySelector("
                              "'#mallow-gadget-' + n + ' > .dgrid'); }).concat([%d, %d].map(function (n) { "
                              "var g = mallow.gui.find('gadget', n), root = g.element.firstChild; "
                              "return g.widget.domNode === root && root.getAttribute('widgetid') === g.widget.id; }))"
                              % (G["ListView_0"], G["ListIcon_0"], G["ExplorerList_0"], G["Button_0"], G["String_0"])))
        for action, _ in EVENT_STEPS:
            steps += [action, {"do": "wait", "ms": 60}]
        steps += [evaluate(code) for code, _ in PAGE_ROUND_TRIPS]
        # Closing the window ends the event loop and the program; the page may go with it.
        steps += [{"do": "click", "selector": ".mallow-window-close"}, {"do": "wait", "ms": 100}]
        cls.steps = steps
        cls.drive_once(page, steps, NODE_MODULES, DEBUG_READY)

    def test_form_file_is_the_designers_own_text(self):
        # The designer reads the form and writes it back byte for byte.
        if not FORM_TOOL:
            self.skipTest("the form code tool is not built")
        written = os.path.join(self.folder, "written.mwf")
        result = subprocess.run([FORM_TOOL, "roundtrip", SHOWCASE, written], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(SHOWCASE, "rb") as original, open(written, "rb") as again:
            self.assertEqual(again.read(), original.read())

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])

    def test_every_element_is_built(self):
        for kind, count in zip(KIND_CLASSES, self.answers(2, len(KIND_CLASSES))):
            self.assertGreaterEqual(count, 1, "no element for the %s kind" % kind)
        self.assertEqual(self.answers(2 + len(KIND_CLASSES), 2), [[1, 3, 2, 2], [True] * 5])

    def test_program_round_trips(self):
        debug = self.report["debug"]
        self.assertEqual(debug[:len(PROGRAM_ROUND_TRIPS) + 1], PROGRAM_ROUND_TRIPS + ["ready"])

    def test_page_round_trips(self):
        start = len(self.steps) - 2 - len(PAGE_ROUND_TRIPS)
        for (code, expected), actual in zip(PAGE_ROUND_TRIPS, self.answers(start, len(PAGE_ROUND_TRIPS))):
            with self.subTest(code=code):
                self.assertEqual(actual, expected)

    def test_events_reach_the_event_procedures_in_order(self):
        after_ready = self.report["debug"][len(PROGRAM_ROUND_TRIPS) + 1:]
        # The loop's procedure returns the close event it ended on.
        close_event = dict(gui_tables.constant_rows())["#TQ_Event_CloseWindow"]
        expected = [line for _, lines in EVENT_STEPS for line in lines] + ["closed %d" % close_event]
        self.assertEqual(after_ready, expected)

    def test_screenshot_looks_like_a_desktop_form(self):
        self.assert_desktop_form((795, 700))   # the desktop beside the window


class DesignerTestProgramTest(unittest.TestCase):
    """The program the designer runs a form with (the form code, a stub for each
    event procedure and the Scintilla callback, the open call and the event loop),
    for the form of every kind, compiles and builds its page."""

    def test_every_kind_test_program_runs(self):
        if not FORM_TOOL:
            self.skipTest("the form code tool is not built")
        with tempfile.TemporaryDirectory(prefix="guiform-") as folder:
            code = subprocess.run([FORM_TOOL, "code", EVERY_KIND, "--test"], capture_output=True, text=True)
            self.assertEqual(code.returncode, 0, code.stderr)
            self.assertIn("ProcedureDLL Callback_Scintilla_0(Gadget, *scinotify.SCNotification)", code.stdout)
            with open(os.path.join(folder, "run.mw"), "w") as f:
                f.write(code.stdout)
            page = compile_program(folder, "run.mw", ())
            with open(os.path.join(folder, "page.js")) as f:
                script = f.read()
            self.assertIn("MallowLaunch = async function() {", script)
            self.assertIn("v_event=(await mallow_WaitWindowEvent());", script)
            if not browser_ready(NODE_MODULES):
                self.skipTest("needs Debian's chromium and playwright-core")
            # The gadgets are made in one go before the loop first waits.
            report = drive(page, element_counts(), os.path.join(folder, "form.png"), NODE_MODULES,
                           "document.querySelectorAll('.mallow-gadget').length > 0")
            self.assertEqual(report["errors"], [])
            for kind, count in zip(KIND_CLASSES, report["answers"]):
                self.assertGreaterEqual(count, 1, "no element for the %s kind" % kind)


class KindFormsTest(unittest.TestCase):
    def test_the_form_of_each_kind_compiles(self):
        # The designer's code for a gadget of each kind with all its flags; the
        # program supplies the Scintilla callback, as for the form of every kind.
        with open(KINDS, encoding="utf-8-sig") as f:
            parts = re.split(r"^=== (\w+) ===\n", f.read(), flags=re.M)[1:]
        self.assertEqual(len(parts), 2 * 33)
        with tempfile.TemporaryDirectory(prefix="guiform-") as folder:
            for kind, code in zip(parts[0::2], parts[1::2]):
                with self.subTest(kind=kind):
                    with open(os.path.join(folder, "kind.mw"), "w") as f:
                        f.write("Procedure Callback_Scintilla_0(Gadget, *scinotify.SCNotification)\nEndProcedure\n"
                                + code + "\nOpenKinds()\n")
                    compile_program(folder, "kind.mw", ())


# A program asking through every requester layout while a bound timer ticks; each
# box is answered through the page, and the program prints what it got.
REQUESTER_PROGRAM = """Procedure Tick()
  Debug "tick"
EndProcedure

Procedure Picked(FileName$)
  Debug "picked " + FileName$ + " " + NextSelectedFileName() + " " + NextSelectedFileName() + "."
EndProcedure

Procedure Ask(Flags)
  Answer = MessageRequester("Question", "Go on?", Flags)
  Debug "answer " + Str(Answer)
  ProcedureReturn Answer
EndProcedure

OpenWindow(0, 20, 20, 400, 300, "Requesters")
ButtonGadget(0, 10, 10, 120, 30, "Open")
BindEvent(#TQ_Event_Timer, @Tick())
AddWindowTimer(0, 1, 40)
Debug "ready"
Ask(#TQ_MessageRequester_YesNoCancel | #TQ_MessageRequester_Warning)
Ask(#TQ_MessageRequester_YesNoCancel)
Ask(#TQ_MessageRequester_YesNo | #TQ_MessageRequester_Error)
Ask(#TQ_MessageRequester_YesNo)
Ask(#TQ_MessageRequester_Info)
Debug "text " + InputRequester("Name", "Your name:", "Ann")
Debug "text " + InputRequester("Name", "Your name:", "Ann")
Debug "file " + SaveFileRequester("Save as", "notes.txt", "Text|*.txt", 0)
Debug "done"
Repeat
  Event = WaitWindowEvent()
  If Event = #TQ_Event_Gadget
    OpenFileRequester("Open", "", "Text|*.txt|All|*.*", 0, #TQ_Requester_MultiSelection, @Picked())
  EndIf
Until Event = #TQ_Event_CloseWindow
"""

BOX = ".mallow-requester"
TICKS = "window.mallowDebugLines.filter(function (l) { return l === 'tick'; }).length"
# What the open box shows: title, icon, text, buttons and the focused field's text.
BOX_FACE = ("[document.querySelector('.mallow-requester-title').textContent, "
            "(document.querySelector('.mallow-requester-icon') || {className: ''}).className, "
            "document.querySelector('.mallow-requester-text').textContent, "
            "Array.prototype.map.call(document.querySelectorAll('.mallow-requester-buttons [data-answer]'), "
            "function (b) { return b.textContent; })]")


def answer_box(actions):
    return [{"do": "waitfor", "selector": BOX}, evaluate(BOX_FACE), actions, {"do": "wait", "ms": 50}]


# Per box: how it is answered, what it shows, and what the program prints.
REQUESTER_STEPS = [
    ({"do": "press", "key": "Escape"}, ["Question", "mallow-requester-icon mallow-requester-warning", "Go on?",
                                        ["Yes", "No", "Cancel"]], "answer 2"),
    ({"do": "click", "selector": BOX + " [data-answer='7']"}, ["Question", "", "Go on?", ["Yes", "No", "Cancel"]],
     "answer 7"),
    ({"do": "press", "key": "Escape"}, ["Question", "mallow-requester-icon mallow-requester-error", "Go on?",
                                        ["Yes", "No"]], "answer 7"),
    ({"do": "press", "key": "Enter"}, ["Question", "", "Go on?", ["Yes", "No"]], "answer 6"),
    ({"do": "press", "key": "Escape"}, ["Question", "mallow-requester-icon mallow-requester-info", "Go on?", ["OK"]],
     "answer 1"),
    ({"do": "fill", "selector": BOX + " input", "text": "Bo", "then": "Enter"}, ["Name", "", "Your name:", ["OK", "Cancel"]],
     "text Bo"),
    ({"do": "press", "key": "Escape"}, ["Name", "", "Your name:", ["OK", "Cancel"]], "text "),
    ({"do": "press", "key": "Enter"}, ["Save as", "", "File name:", ["OK", "Cancel"]], "file notes.txt"),
]


@unittest.skipUnless(browser_ready(NODE_MODULES), "needs Debian's chromium and playwright-core")
class RequesterProgramTest(DrivenPageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="guirequester-")
        with open(os.path.join(cls.folder, "ask.mw"), "w") as f:
            f.write(REQUESTER_PROGRAM)
        page = compile_program(cls.folder, "ask.mw")
        # The first box stays open a while: the timer must go on ticking.
        steps = [{"do": "waitfor", "selector": BOX}, evaluate(TICKS), {"do": "wait", "ms": 400}, evaluate(TICKS),
                 {"do": "screenshot"}]
        for action, _, _ in REQUESTER_STEPS:
            steps += answer_box(action)
        steps.append(evaluate("document.querySelectorAll('%s').length" % BOX))
        # The open file requester: the browser's picker, answered with two files.
        files = []
        for name in ("a.txt", "b.txt"):
            files.append(os.path.join(cls.folder, name))
            with open(files[-1], "w") as f:
                f.write(name)
        steps += [{"do": "choosefiles", "selector": "#mallow-gadget-0 .dijitButtonNode", "files": files},
                  {"do": "wait", "ms": 100}]
        cls.steps = steps
        cls.drive_once(page, steps, NODE_MODULES, DEBUG_READY)

    def test_page_runs_without_errors(self):
        self.assertEqual(self.report["errors"], [])

    def test_timers_go_on_while_a_box_is_open(self):
        before, after = self.answers(1, 1)[0], self.answers(3, 1)[0]
        self.assertGreaterEqual(after - before, 3)
        # The ticks came while the box was open: before the program got its answer.
        debug = self.report["debug"]
        self.assertGreaterEqual(debug[:debug.index("answer 2")].count("tick"), after)

    def test_each_box_shows_its_layout_and_gives_its_answer(self):
        printed = [line for line in self.report["debug"] if line != "tick"]
        self.assertEqual(printed, ["ready"] + [line for _, _, line in REQUESTER_STEPS] + ["done", "picked a.txt b.txt ."])
        for i, (action, face, _) in enumerate(REQUESTER_STEPS):
            with self.subTest(box=i):
                self.assertEqual(self.answers(5 + 4 * i + 1, 1)[0], face)
        self.assertEqual(self.report["answers"][-3:-1], [0, True])   # no box left; a picker for several files

    def test_a_box_looks_like_an_active_window(self):
        width, height, pixel = read_png(self.screenshot)
        colours = {pixel(x, y) for x in range(0, width, 4) for y in range(0, height, 4)}
        self.assertIn((0x3b, 0x6f, 0xb6), colours)          # the title bar
        self.assertIn((0xd9, 0x9a, 0x1e), colours)          # the warning icon


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
