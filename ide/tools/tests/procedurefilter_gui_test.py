"""The procedure browser's filter in the running mallowscript, typed as a user
would: a text no procedure holds empties the list, a part of one name leaves that
entry, and the IDE lives on through every key. Ctrl+V and Ctrl+A in the field
paste into and select the field's text, and Ctrl+Z there leaves the source's last
edit alone: the saved source stays unchanged, so quitting asks nothing. The list is read from the screen (dark text pixels in its
first rows)."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, dark_pixels, focus, keys, message_box, report_failures, step, wait_for,  # noqa: E402
                        window_geometry, window_named, xdotool)

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")
# The filter field and the first rows of the list below it, from the main window's
# top right corner: the tools panel keeps its width when the window is sized.
FILTER_FROM_RIGHT, FILTER_FROM_TOP = 115, 106
LIST_FROM_RIGHT, LIST_TOP, LIST_WIDTH, LIST_HEIGHT = 200, 128, 150, 60


def text_pixels(window):
    """Dark pixels in the list's first rows: its entries' text."""
    x, y, width = geometry(window)
    return dark_pixels(x + width - LIST_FROM_RIGHT, y + LIST_TOP, LIST_WIDTH, LIST_HEIGHT, 100)


def geometry(window):
    where = window_geometry(window)
    return where["X"], where["Y"], where["WIDTH"]


def type_filter(window, text):
    # Not Ctrl+A: that is the main window's Select All of the editor.
    xdotool("key", "--delay", "30", *["BackSpace"] * 10)
    xdotool("type", "--delay", "60", text)


with tempfile.TemporaryDirectory() as user_home:
    source = os.path.join(user_home, "procedures.mw")
    with open(source, "w") as f:
        f.write("; zq\nProcedure Alpha(a)\n  x = a\nEndProcedure\n"
                "Procedure Beta()\nEndProcedure\n"
                "Macro Gamma()\nEndMacro\n")
    step("start the IDE with procedures.mw")
    ide = subprocess.Popen([PROGRAM, "-p", os.path.join(user_home, "session.prefs"), source],
                           env={**os.environ, "HOME": user_home}, stdout=sys.stderr)
    window = wait_for(lambda: window_named("^Mallowscript [0-9].* - procedures.mw$"), 30)
    if window is None or not focus(window):
        raise SystemExit("the main window never appeared")
    check(wait_for(lambda: text_pixels(window) > 0, 20), "the procedure browser never listed the procedures")

    step("copy the first line of the source, then add a line and save")
    keys("ctrl+Home", "shift+End", "ctrl+c", "ctrl+End")
    xdotool("type", "--delay", "60", "y = 1")
    saved_before = os.stat(source).st_mtime_ns
    keys("Return", "ctrl+s")
    check(wait_for(lambda: os.stat(source).st_mtime_ns != saved_before, 20), "Ctrl+S did not save the source")

    step("click into the filter field")
    x, y, width = geometry(window)
    xdotool("mousemove", str(x + width - FILTER_FROM_RIGHT), str(y + FILTER_FROM_TOP), "click", "1")
    for text, listed in (("zq", False), ("alp", True), ("ga", True), ("nothing", False)):
        step(f"filter {text!r}")
        type_filter(window, text)
        shown = wait_for(lambda: ide.poll() is not None or (text_pixels(window) > 0) == listed, 10)
        check(ide.poll() is None, f"the IDE ended while {text!r} was typed into the filter")
        if ide.poll() is not None:
            break
        check(shown, f"filter {text!r}: the list is {'empty' if listed else 'not empty'}")

    if ide.poll() is None:
        step("paste into the filter, then select the field's text and type over it")
        type_filter(window, "")
        check(wait_for(lambda: text_pixels(window) > 0, 10), "the cleared filter lists nothing")
        keys("ctrl+v")
        check(wait_for(lambda: text_pixels(window) == 0, 10), "Ctrl+V: the pasted '; zq' does not filter the list")
        keys("ctrl+a")
        xdotool("type", "--delay", "60", "alp")
        check(wait_for(lambda: text_pixels(window) > 0, 10), "Ctrl+A: 'alp' typed over the field lists nothing")
        keys("ctrl+z")

        step("quit: the source was not changed, so nothing is asked")
        focus(window)
        keys("alt+F4")
        try:
            check(ide.wait(timeout=30) == 0, "the IDE did not quit cleanly")
        except subprocess.TimeoutExpired:
            check(not message_box("^Mallowscript$"), "quitting asked to save: the keys changed the source")
            ide.kill()
            check(False, "the IDE did not quit")
report_failures()
