"""The Procedure Callstack window in the running mallowscript, opened with its
shortcut after F5 as a user would: it shows laid out for its size at once, with
its Update button at the bottom right of the page, and not only after the user
resized it. The button is seen in a screenshot (its border and text are darker
pixels where the empty page is white)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, dark_pixels, ended, focus, keys, main_window, press_f5, report_failures,  # noqa: E402
                        start_ide, step, wait_for, window_geometry, window_named, xdotool)
from ports import reserve_port  # noqa: E402

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")
HISTORY_SHORTCUT = 131072 | 262144 | ord("4")   # Ctrl+Alt+4


def page_pixels(window, left, top, width, height):
    """Pixels darker than the white page in a region of the window, from its top left corner."""
    where = window_geometry(window)
    return dark_pixels(where["X"] + left, where["Y"] + top, width, height, 195)


with tempfile.TemporaryDirectory() as user_home:
    source = os.path.join(user_home, "main.mw")
    with open(source, "w") as f:
        f.write('Debug "shown"\n')
    prefs = os.path.join(user_home, "session.prefs")
    with open(prefs, "w") as f:
        f.write(f"[Shortcuts]\nHistory = {HISTORY_SHORTCUT}\n[CompilerDefaults]\nWebServerPort = {reserve_port()}\n")
    step("start the IDE with main.mw and run it")
    ide = start_ide([PROGRAM, "-p", prefs, source], {**os.environ, "HOME": user_home})
    window = main_window(ide)
    if window is None or not wait_for(lambda: xdotool("getwindowname", window).endswith(" - main.mw"), 30):
        raise SystemExit("the main window never showed main.mw")
    check(press_f5(window, lambda: window_named("^Debug Output - main.mw$")), "the program never reported")

    step("open the Procedure Callstack window with its shortcut")
    focus(window)
    keys("ctrl+alt+4")
    history = wait_for(lambda: window_named("^Procedure Callstack - main.mw$"), 20)
    check(history, "the Procedure Callstack window never opened")
    if history:
        where = window_geometry(history)
        width, height = where["WIDTH"], where["HEIGHT"]
        # The Update button: at least 120 pixels wide, 10 pixels in from the page's
        # bottom right corner; the page is 10 pixels in from the window's.
        check(wait_for(lambda: page_pixels(history, width - 140, height - 60, 110, 35) > 40, 10),
              f"no Update button at the bottom right of the {width}x{height} window")

    focus(window)
    keys("alt+F4")
    ended(ide, 60, "the IDE after alt+F4")

report_failures()
