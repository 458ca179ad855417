"""The templates file across a run of mallowscript, as a user's machine may hold
it: one saved again by an editor that put a UTF-8 mark in front keeps its templates
through the run, and one that holds no templates (another version's, or damaged)
is named in a box at start and is left as it is by the quit, which saves the
preferences and, with them, the templates."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, ended, focus, keys, main_window, message_box, report_failures, start_ide,  # noqa: E402
                        step, wait_for)

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")


def run_with_templates(user_home, name, contents, box_expected):
    """Starts the IDE with the templates file holding contents, answers the box it
    shows at start (if any), quits, and gives the file's bytes after the run."""
    templates = os.path.join(user_home, name + ".templates")
    with open(templates, "wb") as f:
        f.write(contents)
    step(f"{name}: start the IDE")
    ide = start_ide([PROGRAM, "-p", os.path.join(user_home, name + ".prefs"), "-t", templates],
                    {**os.environ, "HOME": user_home})
    # The box comes while the preferences load, before the main window shows.
    box = wait_for(lambda: message_box("^Mallowscript$") or (None if box_expected else main_window(ide, 1)), 60)
    box = message_box("^Mallowscript$")
    check(bool(box) == box_expected, f"{name}: a box at start: {bool(box)}, expected {box_expected}")
    if box and focus(box):
        keys("Return")
    window = main_window(ide, 60)
    check(window is not None, f"{name}: the main window never appeared")
    if window and focus(window):
        keys("alt+F4")
    check(ended(ide, 60, f"{name}: the IDE after alt+F4") == 0, f"{name}: did not quit cleanly")
    with open(templates, "rb") as f:
        return f.read()


with tempfile.TemporaryDirectory() as user_home:
    marked = run_with_templates(user_home, "marked", b"\xef\xbb\xbfTEMPLATES:1.0\n\nTemplate: Kept\n  Code: Debug 1\n",
                                box_expected=False)
    check(b"Template: Kept\n  Code: Debug 1\n" in marked, f"marked: the templates were lost: {marked!r}")

    foreign = b"TEMPLATES:9.0\n\nSnippet: Mine\n  Body: Debug 2\n"
    check(run_with_templates(user_home, "foreign", foreign, box_expected=True) == foreign,
          "foreign: the file was written over")

report_failures()
