"""The web view tool without its web engine, as a user meets it in an installation
that lacks the engine module: the IDE starts, the first F5 tells the user once
that the web view cannot be shown, and the program opens in the browser (a
stand-in that records the address); a second F5 goes to the browser without a
word. The installation is a copy of the built one without the module."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, ended, focus, keys, main_window, message_box, report_failures,  # noqa: E402
                        start_ide, step, wait_for, xdotool)
from ports import reserve_port  # noqa: E402

HOME = os.environ["MALLOWSCRIPT_HOME"]
MODULE = "mallowscript-webview.so"

BROWSER = """#!/bin/sh
printf '%s\\n' "$1" >> "$0.record"
"""


def installation_without_engine(root):
    """A copy of the installation: its folders linked, its programs copied (the IDE
    finds its installation from MALLOWSCRIPT_HOME), the engine module left out."""
    for entry in os.listdir(HOME):
        if entry != "compilers":
            os.symlink(os.path.join(HOME, entry), os.path.join(root, entry))
    os.mkdir(os.path.join(root, "compilers"))
    for entry in os.listdir(os.path.join(HOME, "compilers")):
        source = os.path.join(HOME, "compilers", entry)
        if entry == MODULE:
            continue
        if os.access(source, os.X_OK):
            shutil.copy2(source, os.path.join(root, "compilers", entry))
        else:
            os.symlink(source, os.path.join(root, "compilers", entry))
    return root + "/"


def read_lines(path):
    try:
        with open(path) as f:
            return f.read().split()
    except OSError:
        return []


def main():
    scratch = tempfile.mkdtemp(prefix="webengine-gui-")
    try:
        os.mkdir(os.path.join(scratch, "install"))
        home = installation_without_engine(os.path.join(scratch, "install"))
        user = os.path.join(scratch, "user")
        os.mkdir(user)
        browser = os.path.join(scratch, "browser.sh")
        with open(browser, "w") as f:
            f.write(BROWSER)
        os.chmod(browser, 0o755)
        record = browser + ".record"
        program = os.path.join(scratch, "hello.mw")
        with open(program, "w") as f:
            f.write('Debug "hello"\n')
        prefs = os.path.join(user, "fresh.prefs")
        with open(prefs, "w") as f:   # otherwise fresh preferences: the web view tool is in the panel
            f.write(f"[CompilerDefaults]\nWebBrowser = {browser}\nWebServerPort = {reserve_port()}\n")
        env = {**os.environ, "HOME": user, "MALLOWSCRIPT_HOME": home}
        ide = start_ide([os.path.join(home, "compilers", "mallowscript"), "-p", prefs, program], env)
        window = main_window(ide)
        check(window, "the main window never appeared")
        if not window:
            return
        wait_for(lambda: xdotool("getwindowname", window).endswith(" - hello.mw"), 30)

        step("first F5: one box, then the browser")
        boxes_before_page = 0
        for _ in range(20):   # a compiler not ready yet refuses with a box of its own: F5 again then
            focus(window)
            keys("F5")
            wait_for(lambda: read_lines(record) or message_box("^Mallowscript$"), 60)
            box = message_box("^Mallowscript$")
            if not box:
                break
            if focus(box):
                keys("Return")
            wait_for(lambda: not message_box("^Mallowscript$"), 10)
            if wait_for(lambda: read_lines(record), 10):
                boxes_before_page += 1
                break
        pages = read_lines(record)
        check(len(pages) == 1 and pages[0].startswith("http://"), f"first F5: the browser got {pages}")
        check(boxes_before_page == 1, f"first F5: {boxes_before_page} boxes told why the browser opened")

        step("second F5: the browser, no box")
        focus(window)
        keys("F5")
        seen_box = wait_for(lambda: message_box("^Mallowscript$") or len(read_lines(record)) >= 2, 60)
        check(len(read_lines(record)) == 2 and not message_box("^Mallowscript$"),
              f"second F5: box {seen_box}, browser got {read_lines(record)}")
        focus(window)
        keys("alt+F4")
        check(ended(ide, 60, "the IDE after alt+F4") == 0, "the IDE did not end cleanly")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


main()
report_failures()
