#!/usr/bin/env python3
"""Compiled programs run for real: each is compiled with the debugger (-d), its
folder served on loopback by mwmongoose, the page loaded in headless Chromium,
and the messages the page passes to window.mallowDebug compared with the
expected ones. Argument: the node_modules folder holding playwright-core."""
import os
import re
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import debug_texts, load_pages  # noqa: E402
from mwtest import check, expect_equal, run, scratch, write  # noqa: E402

MODULES = sys.argv[1]

# Programs the compiler compiles today, with the debug lines each must print.
PROGRAMS = [
    ("strings", 'a$ = "Hello"\nb$ = a$ + ", " + 3 + " times"\n! mallow.debug.Print(v_b);\n'
                '! mallow.debug.Print(v_a + mallow_Str(-7));\n',
     ["Hello, 3 times", "Hello-7"]),
    ("loops", 'For i = 1 To 3\n  If i = 2\n    line$ = "two"\n  Else\n    line$ = "n" + i\n  EndIf\n'
              '  ! mallow.debug.Print(v_line);\nNext\n',
     ["n1", "two", "n3"]),
    ("numbers", 'x = 7 / 2\nd.d = 7 / 2\nb.b = 300\n! mallow.debug.Print(v_x + "|" + v_d + "|" + v_b);\n'
                '! mallow.debug.Print(mallow_BankerRound(2.5) + mallow_BankerRound(3.5));\n',
     ["3|3.5|44", "6"]),
    # A debug build loads the Array, Date, String and Map libraries whatever the program uses.
    ("libraries", '! var m = mallow_NewMap(function () { this._s = ""; }, true);\n'
                  '! mallow_GetMapElement(m, "k")._s = mallow_UCase("value");\n'
                  '! mallow.debug.Print(mallow_MapSize(m) + ":" + mallow_GetMapElement(m, "k")._s);\n'
                  '! mallow.debug.Print(mallow_FormatDate("%yyyy-%mm-%dd", mallow_Date(2026, 12, 18, 0, 0, 0)));\n'
                  '! var a = new mallow_SysArray(); mallow_Dim(a, 5, [2], null); a.array[2] = 5;\n'
                  '! mallow.debug.Print(mallow_ArraySize(a) + a.array[2]);\n',
     ["1:VALUE", "2026-12-18", "7"]),
]

# Library command calls and Debug lines.
PROGRAMS.append(
    ("calls", 'a$ = "  Hello World  "\nb$ = Trim(a$)\nDebug b$ + "|" + Len(b$)\n'
              'Debug UCase(Left(b$, 5)) + Mid(b$, 6) + Chr(33)\nDebug StringField("a,b,c", 2, ",")\n'
              'Debug ReplaceString(b$, "o", "0") + " " + FindString(b$, "o", 6)\n'
              'd.d = Sqr(16) + Pow(2, 3)\nDebug d\nDebug Str(Sqr(10)) + " " + StrF(1.5, 2) + " " + Hex(255)\n'
              'DebugLevel 1\nDebug "hidden", 2\nDebug Abs(-2.5), 1\n',
     ["Hello World|11", "HELLO World!", "b", "Hell0 W0rld 8", "12", "3 1.50 FF", "2.5"]))

# The longest Select and ElseIf chains the compiler takes (one link more is refused),
# at the top and inside 500 blocks of a procedure, parse and run.
PROGRAMS.append(
    ("chains", "a = 4427\nSelect a\n" + "".join(f"Case {i}\n b = {i}\n" for i in range(4428)) + "EndSelect\n"
               'Debug "case " + b\nProcedure.i Branch(a)\n' + "If a\n" * 500 + "If a = 0\n b = 0\n"
               + "".join(f"ElseIf a = {i}\n b = {i}\n" for i in range(1, 3039)) + "EndIf\n"
               + "ProcedureReturn b\n" + "EndIf\n" * 500 + 'EndProcedure\nDebug "branch " + Branch(3038)\n',
     ["case 4427", "branch 3038"]))

# A program that fails at run time: the error reaches the IDE with the line marker's value.
FAILING = 'x = 1\n! mallowLine = 5; mallow.debug.Print("before");\n! missingFunction();\n'


# A GUI program, plain and with the debugger: every script and sheet its page
# fetches is one the page's own tags name (the runtime comes bundled behind
# them), but for the toolkit's packed texts; the toolkit's loader starts, and
# those texts are asked for, only when a gadget needs a widget (the button and
# the string gadget start light), and of the toolkit's modules only those of
# the gadget kinds it makes have run.
TOOLKIT_PROBES = ["dijit/form/Button", "dijit/form/DateTextBox", "dgrid/Grid", "dijit/form/HorizontalSlider"]
TEXTS = "/mallowscript/libraries/javascript/dojo/toolkit_texts.js"
LOADER_PROBE = ('! window.mallowDebug({command: 5, text: "loader " + (typeof define === "function") + ", texts " +\n'
                '!   performance.getEntriesByType("resource").some(function (e) { return /toolkit_texts/.test(e.name); })});\n')
GUI_START = (LOADER_PROBE + 'OpenWindow(0, 10, 10, 300, 200, "Start")\nButtonGadget(1, 10, 10, 100, 25, "OK")\n'
             'StringGadget(2, 10, 40, 100, 25, "text")\n' + LOADER_PROBE + 'DateGadget(3, 10, 70, 120, 25)\n'
             + LOADER_PROBE +
             f'! var probes = {TOOLKIT_PROBES!r}, ran = require.modules;\n'
             '! window.mallowDebug({command: 5, text: probes.map(function (m) {\n'
             '!   return m + (ran[m] && ran[m].executed ? " ran" : " waits"); }).join(", ")});\n'
             '! window.mallowDebug({command: 5, text: "END"});\n')


def tag_paths(page_text):
    """The paths the page's tags name (the page is served from the root)."""
    urls = re.findall(r'(?:src|href)="([^"]+)"', page_text)
    return {urllib.parse.urljoin("/", re.sub(r"\?.*", "", url)) for url in urls}


def check_gui_start(folder):
    write(folder, "gui.mw", GUI_START)
    pages = []
    for name, flags in (("gui", []), ("guidebug", ["-d"])):
        code, out = run(["gui.mw", "-q", "-o", name + ".html", "-js", name + ".js"] + flags, cwd=folder)
        expect_equal(code, 0, out)
        pages.append(name + ".html")
    for page, result in zip(pages, load_pages(folder, pages, MODULES)):
        expect_equal(result["problems"], [], f"{page}: page errors")
        expect_equal(debug_texts(result)[:4], ["loader false, texts false", "loader false, texts false",
                     "loader true, texts true",
                     "dijit/form/Button ran, dijit/form/DateTextBox ran, dgrid/Grid waits, "
                     "dijit/form/HorizontalSlider waits"], f"{page}: loader start, toolkit modules run")
        with open(os.path.join(folder, page)) as f:
            tags = tag_paths(f.read())
        fetched = {urllib.parse.urlparse(url).path for url in result["resources"]}
        extra = sorted(path for path in fetched - tags if path.endswith((".js", ".css", ".html")))
        expect_equal(extra, [TEXTS], f"{page}: files fetched beyond the page's tags")
        print(f"ok {page} start-up files")


# High-contrast mode is the browser's forced colours: the toolkit marks the body
# for it once a widget exists (a date gadget's; buttons start light), and finding
# out lays out nothing and fetches no image (the toolkit's own probe fetched one
# as the first widget was made; the page's own fetch after the widget lets such a
# fetch end before the page does).
HIGH_CONTRAST = ('OpenWindow(0, 10, 10, 300, 200, "Contrast")\nDateGadget(1, 10, 10, 120, 25)\n'
                 '! window.mallowDebug({command: 5, text: "a11y " + document.body.classList.contains("dj_a11y")});\n'
                 '! fetch(location.href).then(function () { window.mallowDebug({command: 5, text: "END"}); });\n')


def check_high_contrast(folder):
    write(folder, "contrast.mw", HIGH_CONTRAST)
    code, out = run(["contrast.mw", "-q", "-o", "contrast.html", "-js", "contrast.js"], cwd=folder)
    expect_equal(code, 0, out)
    for forced in (False, True):
        result, = load_pages(folder, ["contrast.html"], MODULES, forced_colors=forced)
        expect_equal(result["problems"], [], "high contrast page errors")
        expect_equal(debug_texts(result), [f"a11y {str(forced).lower()}", "END"], f"forced colours {forced}")
        images = [url for url in result["resources"] if url.endswith((".gif", ".png"))]
        expect_equal(images, [], f"forced colours {forced}: images fetched")
    print("ok high contrast")


# The toolkit's sheets come into a page with the first element of their own: the
# files behind the theme and grid tags hold only the rules that match before;
# the whole sheet follows its tag once a widget or grid exists, and the fonts and
# images it names are found from the sheet's folder. Reported: the sheets in
# cascade order (a tag's path, or "whole" and the tag a style element follows),
# then the answers to fetching what the style elements name.
SHEETS_REPORT = (
    '! var named = function (link) { return link.href.replace(/^.*\\/javascript\\//, ""); };\n'
    '! window.mallowDebug({command: 5, text: [].map.call(document.styleSheets, function (s) {\n'
    '!   return s.href ? named(s.ownerNode) : "whole " + named(s.ownerNode.previousElementSibling); }).join(", ")});\n'
    '! var files = [].concat.apply([], [].map.call(document.querySelectorAll("style"), function (style) {\n'
    '!   return (style.textContent.match(/url\\("?[^")]*/g) || []).map(function (u) { return u.replace(/url\\("?/, ""); }); }));\n'
    '! Promise.all(files.map(function (file) { return fetch(file).then(function (r) { return r.status; }); })).then(function (s) {\n'
    '!   window.mallowDebug({command: 5, text: files.length + " files: " + Array.from(new Set(s)).join(" ")});\n'
    '!   window.mallowDebug({command: 5, text: "END"}); });\n')
SHEET_PAGES = [
    ("nowidget", 'OpenWindow(0, 10, 10, 300, 200, "Plain")\nTextGadget(1, 10, 10, 100, 25, "label")\n',
     ["dojo/themes/flat/flat.css, dojo/dgrid/css/dgrid.css, themes/flat/gadgets.css, themes/flat/window.css",
      "0 files: "]),
    ("widgets", 'OpenWindow(0, 10, 10, 300, 200, "Widgets")\nDateGadget(1, 10, 10, 120, 25)\n'
                'ListIconGadget(2, 10, 40, 200, 100, "Name", 100)\n',
     ["dojo/themes/flat/flat.css, whole dojo/themes/flat/flat.css, dojo/dgrid/css/dgrid.css, "
      "whole dojo/dgrid/css/dgrid.css, themes/flat/gadgets.css, themes/flat/window.css", "8 files: 200"]),
]


def check_toolkit_sheets(folder):
    for name, source, _ in SHEET_PAGES:
        write(folder, name + ".mw", source + SHEETS_REPORT)
        code, out = run([name + ".mw", "-q", "-o", name + ".html", "-js", name + ".js"], cwd=folder)
        expect_equal(code, 0, out)
    for (name, _, expected), result in zip(SHEET_PAGES, load_pages(folder, [n + ".html" for n, _, _ in SHEET_PAGES],
                                                                   MODULES)):
        expect_equal(result["problems"], [], f"{name}: page errors")
        expect_equal(debug_texts(result), expected + ["END"], f"{name}: toolkit sheets")
        print(f"ok {name} toolkit sheets")


# The program starts as soon as the document is parsed, unless the page's head
# is still loading something of its own (an async script of a header section):
# then at the load event, as before.
READY_STATE = '! window.mallowDebug({command: 5, text: document.readyState});\n'
START_PAGES = [("early", READY_STATE, "interactive"),
               ("late", 'HeaderSection\n<script async src="late.js"></script>\nEndHeaderSection\n' + READY_STATE,
                "complete")]


def check_start_moment(folder):
    write(folder, "late.js", "window.lateScript = true;\n")
    for name, source, _ in START_PAGES:
        write(folder, name + ".mw", source + '! window.mallowDebug({command: 5, text: "END"});\n')
        code, out = run([name + ".mw", "-q", "-o", name + ".html", "-js", name + ".js"], cwd=folder)
        expect_equal(code, 0, out)
    for (name, _, state), result in zip(START_PAGES, load_pages(folder, [n + ".html" for n, _, _ in START_PAGES],
                                                                MODULES)):
        expect_equal(result["problems"], [], f"{name}: page errors")
        expect_equal(debug_texts(result), [state, "END"], f"{name}: the document's state at the program's start")
    print("ok start moment")


# A page opened from disk, its runtime copied beside it (-cl), may not ask for
# the toolkit's texts when a widget is first needed: it asks for them at once
# and starts its program at the load event, by which time they are there.
FROM_DISK = ('OpenWindow(0, 10, 10, 300, 200, "Disk")\nDateGadget(1, 10, 10, 120, 25)\n'
             '! window.mallowDebug({command: 5, text: document.readyState + " " +\n'
             '!   document.querySelectorAll(".dijitDateTextBox").length});\n'
             '! window.mallowDebug({command: 5, text: "END"});\n')


def check_page_from_disk(folder):
    write(folder, "disk.mw", FROM_DISK)
    code, out = run(["disk.mw", "-q", "-o", "disk.html", "-js", "disk.js", "-cl", "copied/"], cwd=folder)
    expect_equal(code, 0, out)
    result, = load_pages(folder, ["file://" + urllib.parse.quote(os.path.join(folder, "disk.html"))], MODULES)
    expect_equal(result["problems"], [], "page from disk: page errors")
    expect_equal(debug_texts(result), ["complete 1", "END"], "page from disk: start and widget")
    print("ok page from disk")


def main():
    with scratch() as folder:
        for name, source, expected in PROGRAMS:
            write(folder, name + ".mw", source + '! mallow.debug.Print("END");\n')
            code, out = run([name + ".mw", "-d", "-q", "-o", name + ".html", "-js", name + ".js"], cwd=folder)
            expect_equal(code, 0, f"{name}: {out}")
        pages = [name + ".html" for name, _, _ in PROGRAMS]
        for (name, _, expected), result in zip(PROGRAMS, load_pages(folder, pages, MODULES)):
            expect_equal(result["problems"], [], f"{name}: page errors")
            expect_equal(debug_texts(result), expected + ["END"], f"{name}: debug lines")
            print(f"ok {name}")
        write(folder, "failing.mw", FAILING)
        code, out = run(["failing.mw", "-d", "-q", "-o", "failing.html", "-js", "failing.js"], cwd=folder)
        expect_equal(code, 0, out)
        result, = load_pages(folder, ["failing.html"], MODULES)
        start, *rest = result["messages"]
        expect_equal((start["command"], start["filename"], start["includes"]), (0, "failing.mw", []), "start report")
        check(start["sourcePath"].endswith("/failing.mw"), start)
        expect_equal([(m["command"], m.get("lineId"), m["text"]) for m in rest],
                     [(5, None, "before"), (8, 5, "missingFunction is not defined")], "runtime error")
        print("ok failing")
        check_gui_start(folder)
        check_toolkit_sheets(folder)
        check_high_contrast(folder)
        check_start_moment(folder)
        check_page_from_disk(folder)


main()
