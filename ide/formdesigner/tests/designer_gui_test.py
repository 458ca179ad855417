"""The form designer in the running mallowscript, driven as a user would: New Form
by its shortcut, a button and a string gadget picked in the kind chooser and drawn
with the mouse on the canvas, saved through the file requester, the button's text
edited in the code view and taken back into the design view, saved, reopened (the
same bytes), and run with F5: the page's script carries the button. The canvas is
found on the screen by the title bar it draws; every check reads files or pixels."""
import atexit
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, ended, failures, focus, keys, main_window, output, press_f5, read_file,  # noqa: E402
                        report_failures, save_again, save_through_requester, settled, start_ide, wait_for, xdotool)
from ports import reserve_port  # noqa: E402

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")

BROWSER = """#!/usr/bin/env python3
import re, sys, urllib.request
record = sys.argv[0] + ".record"
url = sys.argv[1]
parts = [url]
try:
    page = urllib.request.urlopen(url, timeout=10).read().decode("utf-8", "replace")
    parts.append(page)
    found = re.search(r'src="(Mallowscript_Compilation[0-9]+[.]js)[?]t=[0-9]+"', page)
    base = url[:url.rindex("/") + 1]
    if found:
        parts.append(urllib.request.urlopen(base + found.group(1), timeout=10).read().decode("utf-8", "replace"))
except Exception as error:
    parts.append("FAILED " + repr(error))
with open(record + ".part", "w") as f:
    f.write("\\n<<<PART>>>\\n".join(parts))
import os
os.rename(record + ".part", record)
"""

TITLE_GREY = (70, 70, 70)   # the Linux skin's title bar, drawn from canvas (9, 9)
CANVAS_GREY = (150, 150, 150)


def screen():
    """The screen as (width, height, rgb bytes)."""
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True, timeout=30).stdout
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]


def find_canvas():
    """The screen position of the canvas's (0, 0): the title bar's filled part
    starts 9 pixels right of it, its square part 15 pixels below it."""
    width, height, pixels = screen()
    run = bytes(CANVAS_GREY) * 3 + bytes(TITLE_GREY) * 10   # the grey around the window, then its title up to the close button
    best = None
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        at = row.find(run)
        while at >= 0 and at % 3:
            at = row.find(run, at + 1)
        if at >= 0 and (best is None or at // 3 + 3 < best[0]):
            best = (at // 3 + 3, y)
    return None if best is None else (best[0] - 9, best[1] - 15)


def drag(x1, y1, x2, y2):
    xdotool("mousemove", str(x1), str(y1))
    time.sleep(0.2)
    xdotool("mousedown", "1")
    time.sleep(0.2)
    for step in range(1, 6):
        xdotool("mousemove", str(x1 + (x2 - x1) * step // 5), str(y1 + (y2 - y1) * step // 5))
        time.sleep(0.1)
    xdotool("mouseup", "1")
    time.sleep(0.4)


def click(x, y):
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.2)
    xdotool("click", "1")
    time.sleep(0.3)


class IDE:
    def __init__(self, user_home, port, browser, *files):
        prefs = os.path.join(user_home, "session.prefs")
        if not os.path.exists(prefs):
            self.start(user_home, prefs)
            status = self.quit()
            if status != 0 or not os.path.exists(prefs):
                stop(f"the first start ended with {status} and left no preferences: {output(self.process)}")
            set_preferences(prefs, "CompilerDefaults", {"WebBrowser": browser, "WebServerPort": str(port)})
            set_preferences(prefs, "ToolsPanel", {"ActiveTools": "1", "Tool_1": "ProcedureBrowser", "Tool_2": "",
                                                  "Tool_3": "", "Tool_4": ""})
            # New Form and the view switch have no keys by default: a user gives them some.
            set_preferences(prefs, "Shortcuts", {"NewForm": str(0x60000 + ord("N")), "FormSwitch": str(0x60000 + ord("S"))})
        self.start(user_home, prefs, *files)

    def start(self, user_home, prefs, *files):
        # The source folder is the test's folder (home's parent): the save requester opens
        # there, and the file's bare name is typed. A typed folder path is completed while
        # it is typed, and on a busy machine the completion swallowed the rest of the path.
        folder = os.path.dirname(user_home)
        self.process = start_ide([PROGRAM, "-p", prefs, "-s", folder, *files], {**os.environ, "HOME": user_home})
        atexit.register(self.process.kill)   # runs before the folder is removed
        self.window = main_window(self.process)
        if self.window is None:
            stop("the main window never appeared")
        xdotool("windowsize", "--sync", self.window, "1180", "850")   # room for the canvas
        self.activate()

    def activate(self):
        if not focus(self.window):
            stop("the main window never became active")

    def quit(self):
        self.activate()
        keys("alt+F4")
        return ended(self.process, 60, "the IDE after alt+F4")


def stop(what):
    """Ends the script with this failure after the ones found so far."""
    failures.append(what)
    report_failures()


def scratch_folder(prefix):
    """A folder for one run, removed when the script ends."""
    folder = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, folder, True)
    return folder


def set_preferences(prefs, name, values):
    with open(prefs, encoding="utf-8-sig") as f:
        lines = f.read().split("\n")
    if f"[{name}]" not in lines:
        lines.append(f"[{name}]")
    start = lines.index(f"[{name}]") + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("[")), len(lines))
    group = [line for line in lines[start:end] if line.split(" = ")[0] not in values]
    group += [f"{key} = {value}" for key, value in values.items() if value]
    with open(prefs, "w", encoding="utf-8-sig") as f:
        f.write("\n".join(lines[:start] + group + lines[end:]))


def choose_kind(canvas, name):
    """Picks a kind in the chooser by typing its name, as the list's search lets a user."""
    click(canvas[0] - 80, canvas[1] + 12)
    xdotool("type", "--delay", "40", name)
    time.sleep(0.3)
    keys("Escape")


def main():
    folder = scratch_folder("designer-gui-")
    user_home = os.path.join(folder, "home")
    os.makedirs(user_home)
    browser = os.path.join(folder, "browser.py")
    with open(browser, "w") as f:
        f.write(BROWSER)
    os.chmod(browser, 0o755)
    form = os.path.join(folder, "form.mwf")
    ide = IDE(user_home, reserve_port(), browser)

    keys("ctrl+alt+n")   # New Form
    canvas = settled(find_canvas)
    check(canvas, "New Form: no canvas with a title bar appeared")
    if not canvas:
        ide.quit()
        report_failures()
    # Canvas (10 + x, 10 + 28 + y) is the form's (x, y) in the Linux skin with a title bar.
    at = lambda x, y: (canvas[0] + 10 + x, canvas[1] + 38 + y)
    choose_kind(canvas, "Button")
    drag(*at(20, 20), *at(140, 45))
    choose_kind(canvas, "String")
    drag(*at(20, 70), *at(220, 95))

    ide.activate()
    keys("ctrl+s")
    check(save_through_requester(os.path.basename(form)), "Save: no file requester for the new form, or it stayed open")
    saved = wait_for(lambda: read_file(form), 10) or b""
    check(b"Button_0 = ButtonGadget(#TQ_Any, 20, 20, 120, 20, \"\")" in saved, f"the drawn button is not in the file: {saved[:2000]!r}")
    check(b"String_0 = StringGadget(#TQ_Any, 20, 70, 200, 20, \"\")" in saved, "the drawn string gadget is not in the file")

    # The code view shows the code without the file's three header lines.
    text = saved.decode("utf-8-sig").split("\n")
    button_line = next((i for i, line in enumerate(text) if "ButtonGadget(" in line), 3) - 3
    ide.activate()
    keys("ctrl+alt+s")   # Switch Code/Design View
    check(wait_for(lambda: find_canvas() is None, 10), "the code view never replaced the canvas")
    time.sleep(0.5)
    keys("ctrl+Home", *["Down"] * button_line, "End", "Left", "Left")
    xdotool("type", "--delay", "30", "Press me")
    time.sleep(0.5)
    keys("ctrl+alt+s")
    check(wait_for(find_canvas, 10), "the design view did not come back")
    time.sleep(0.5)
    keys("ctrl+s")
    edited = wait_for(lambda: b"Press me" in read_file(form) and read_file(form), 10) or b""
    check(b'Button_0 = ButtonGadget(#TQ_Any, 20, 20, 120, 20, "Press me")' in edited,
          f"the text edited in the code view was not saved: {edited[:2000]!r}")
    check(b"String_0 = StringGadget(#TQ_Any, 20, 70, 200, 20" in edited, "the string gadget was lost on the way through the code view")
    check(ide.quit() == 0, "the IDE did not end after the save")

    # Reopened from the command line, saved again: the same bytes.
    ide = IDE(user_home, 0, browser, form)
    check(wait_for(find_canvas, 20), "the reopened form shows no canvas")
    check(save_again(form), "Ctrl+S on the reopened form wrote no file")
    check(read_file(form) == edited, "reopening and saving changed the form file")

    record = press_f5(ide.window, lambda: read_file(browser + ".record")) or b""
    check(b"Press me" in record, f"F5: the page's script does not carry the button: {record[-1500:]!r}")
    check(b"WaitWindowEvent" in record, "F5: the compiled form has no test code that runs it")
    ide.activate()
    check(save_again(form), "Ctrl+S after the run wrote no file")   # the editor now holds the test code; the file must not
    check(read_file(form) == edited, "saving after a run changed the form file (test code reached it)")
    ide.quit()
    report_failures()


if __name__ == "__main__":
    main()
