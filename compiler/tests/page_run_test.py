#!/usr/bin/env python3
"""Compiled programs run for real: each is compiled with the debugger (-d), its
folder served on loopback by mwmongoose, the page loaded in headless Chromium,
and the messages the page passes to window.mallowDebug compared with the
expected ones. Argument: the node_modules folder holding playwright-core."""
import json
import os
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mwtest import HOME, check, expect_equal, run, scratch, write  # noqa: E402

MODULES = sys.argv[1]
SERVER = os.path.join(HOME, "compilers", "mwmongoose")
CHROMIUM = "/usr/bin/chromium"

# Loads one page, collects the messages until the program's last line "END".
BROWSER_SCRIPT = r"""
const { chromium } = require('playwright-core');
(async () => {
  const browser = await chromium.launch({ executablePath: process.argv[2], args: ['--disable-gpu',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.addInitScript(() => {
    window.mallowMessages = [];
    window.mallowDebug = (message) => { window.mallowMessages.push(JSON.parse(JSON.stringify(message))); return ''; };
  });
  await page.goto(process.argv[3]);
  try {
    await page.waitForFunction(() => window.mallowMessages.some((m) => m.text === 'END' || m.command === 8), null,
                               { timeout: 20000 });
  } catch (error) {
    problems.push('no END message');
  }
  const messages = await page.evaluate(() => window.mallowMessages);
  console.log(JSON.stringify({ messages, problems }));
  await browser.close();
})();
"""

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

# A program that fails at run time: the error reaches the IDE with the line marker's value.
FAILING = 'x = 1\n! mallowLine = 5; mallow.debug.Print("before");\n! missingFunction();\n'



def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def serve(folder):
    port = free_port()
    line = f' -listening_ports 127.0.0.1:{port} -document_root "{folder}/" -mallowscript_root "{HOME.rstrip("/")}"'
    server = subprocess.Popen([SERVER, line], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    server.stdout.readline()
    return server, port


def load_page(folder, page):
    server, port = serve(folder)
    try:
        script = os.path.join(folder, "browser.js")
        write(folder, "browser.js", BROWSER_SCRIPT)
        result = subprocess.run(["node", script, CHROMIUM, f"http://127.0.0.1:{port}/{page}"],
                                capture_output=True, text=True, timeout=90,
                                env=dict(os.environ, NODE_PATH=MODULES))
        check(result.returncode == 0, result.stderr)
        return json.loads(result.stdout.strip().splitlines()[-1])
    finally:
        server.terminate()
        server.wait(10)


def main():
    with scratch() as folder:
        for name, source, expected in PROGRAMS:
            write(folder, name + ".mw", source + '! mallow.debug.Print("END");\n')
            code, out = run([name + ".mw", "-d", "-q", "-o", name + ".html", "-js", name + ".js"], cwd=folder)
            expect_equal(code, 0, f"{name}: {out}")
        for name, _, expected in PROGRAMS:
            started = time.time()
            result = load_page(folder, name + ".html")
            expect_equal(result["problems"], [], f"{name}: page errors")
            texts = [m["text"] for m in result["messages"] if m.get("command") == 5]
            expect_equal(texts, expected + ["END"], f"{name}: debug lines")
            print(f"ok {name} ({time.time() - started:.1f}s)")
        write(folder, "failing.mw", FAILING)
        code, out = run(["failing.mw", "-d", "-q", "-o", "failing.html", "-js", "failing.js"], cwd=folder)
        expect_equal(code, 0, out)
        result = load_page(folder, "failing.html")
        start, *rest = result["messages"]
        expect_equal((start["command"], start["filename"], start["includes"]), (0, "failing.mw", []), "start report")
        check(start["sourcePath"].endswith("/failing.mw"), start)
        expect_equal([(m["command"], m.get("lineId"), m["text"]) for m in rest],
                     [(5, None, "before"), (8, 5, "missingFunction is not defined")], "runtime error")
        print("ok failing")


main()
