"""Open sources in the running mallowscript, driven with keys as a user would: files
named on the command line open, typed text is saved with the file's own mark, encoding
and line ending; Save As, Reload, Close with its question, the file-change monitor (two
changed files asked in turn, a change made while a question is open, a deleted file
asked about) and the recent-files menu across a restart work, and the session history
fills, opens from the File menu and closes with Escape. Every check reads files on
disk or a window's title."""
import os
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, ended, focus, keys, main_window, menu, read_file, report_failures, save_again,  # noqa: E402
                        save_through_requester, start_ide, step, wait_for, window_named, xdotool)

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")


def type_text(text):
    xdotool("type", "--delay", "20", text)
    time.sleep(0.2)


def code_part(data):
    """The text before the settings block the IDE appends."""
    at = data.find(b"; IDE Options")
    return data if at < 0 else data[:at]


class IDE:
    def __init__(self, user_home, *files, box_at_start=False):
        self.prefs = os.path.join(user_home, "session.prefs")
        step("start the IDE with " + (", ".join(os.path.basename(f) for f in files) or "no files"))
        self.process = start_ide([PROGRAM, "-p", self.prefs, *files], {**os.environ, "HOME": user_home})
        self.window = main_window(self.process)
        if self.window is None:
            raise SystemExit("the main window never appeared")
        # A box shown at start-up (a refused file) takes the focus; the test answers it.
        if box_at_start:
            return
        if not focus(self.window):
            raise SystemExit("the main window never became active")
        # The window shows before the files are open: keys sent earlier act on an empty source.
        if files and not wait_for(lambda: self.title().endswith(" - " + os.path.basename(files[-1])), 30):
            raise SystemExit(f"{files[-1]} never opened: {self.title()!r}")

    def title(self):
        return xdotool("getwindowname", self.window)

    def wait_saved(self, path, contains):
        return wait_for(lambda: os.path.exists(path) and contains in read_file(path), 30)

    def answer(self, title, key):
        box = wait_for(lambda: window_named(title), 20)
        if box:
            focus(box)
            keys(key)
        return box is not None

    def quit(self):
        step("quit")
        focus(self.window)
        keys("alt+F4")
        return ended(self.process, 60, "the IDE after alt+F4")


def typed_save_keeps_format(folder, user_home, name, original, typed_line, expected_code):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(original)
    ide = IDE(user_home, path)
    check(wait_for(lambda: ide.title().endswith(" - " + name), 5), f"{name}: title {ide.title()!r}")
    keys("ctrl+End")
    type_text(typed_line)
    keys("Return", "ctrl+s")
    saved = ide.wait_saved(path, b"; IDE Options")
    check(saved, f"{name}: not saved")
    if saved:
        data = read_file(path)
        check(code_part(data) == expected_code, f"{name}: saved {code_part(data)!r}, expected {expected_code!r}")
    check(ide.quit() == 0, f"{name}: did not quit cleanly")
    return path


def test_formats(folder, user_home):
    typed_save_keeps_format(folder, user_home, "bom.mw", b"\xef\xbb\xbfPrint \"\xc3\xa9\"\r\n", "Print 2",
                            b"\xef\xbb\xbfPrint \"\xc3\xa9\"\r\nPrint 2\r\n\r\n")
    typed_save_keeps_format(folder, user_home, "plain.mw", b"Print \"\xe9\"\n", "Print 2",
                            b"Print \"\xe9\"\nPrint 2\n\n")
    typed_save_keeps_format(folder, user_home, "mac.mw", b"Print 1\rPrint 3\r", "Print 2",
                            b"Print 1\rPrint 3\rPrint 2\r\r")


def test_file_format_menu(folder, user_home):
    path = os.path.join(folder, "format.mw")
    with open(path, "wb") as f:
        f.write(b"Print \"\xe9\"\nPrint 2")
    ide = IDE(user_home, path)
    check(menu("alt+f", "i", "w"), "format: the Newline menu did not open")  # Windows (CRLF)
    check(menu("alt+f", "i", "u"), "format: the Encoding menu did not open")  # UTF-8
    check(wait_for(lambda: ide.title().endswith("format.mw"), 5), f"format: title {ide.title()!r}")
    keys("ctrl+s")
    saved = ide.wait_saved(path, b"; IDE Options")
    check(code_part(read_file(path)) == b"\xef\xbb\xbfPrint \"\xc3\xa9\"\r\nPrint 2\r\n",
          f"format: saved {read_file(path)!r}")
    menu("alt+f", "l")
    check(ide.quit() == 0, "format run: did not quit cleanly")


def test_wide_and_nul_texts(folder, user_home):
    """A UTF-16 source is read as UTF-8 and counts as modified, so quitting asks and
    saves it as UTF-8; a source with a NUL byte is refused and never written."""
    wide = os.path.join(folder, "wide.mw")
    nul = os.path.join(folder, "nul.mw")
    with open(wide, "wb") as f:
        f.write("\ufeffPrint \"\u00e9\"\n".encode("utf-16-le"))
    with open(nul, "wb") as f:
        f.write(b"Print 1\n\0Print 2\n")
    ide = IDE(user_home, nul, wide, box_at_start=True)
    check(ide.answer("^Mallowscript$", "Return"), "NUL: no refusal")
    check(wait_for(lambda: ide.title().endswith(" - wide.mw"), 5), f"wide: title {ide.title()!r}")
    focus(ide.window)
    keys("alt+F4")
    check(ide.answer("^Mallowscript$", "alt+y"), "wide: quitting did not ask to save")
    check(ended(ide.process, 20, "wide run: the IDE after Yes") != "still running", "wide run: did not quit")
    check(code_part(read_file(wide)).startswith(b"\xef\xbb\xbfPrint \"\xc3\xa9\"\n"), f"wide: saved {read_file(wide)!r}")
    check(read_file(nul) == b"Print 1\n\0Print 2\n", "NUL: the file was changed")


def test_save_as_reload_close(folder, user_home):
    first = os.path.join(folder, "first.mw")
    second = os.path.join(folder, "second.mw")
    with open(first, "wb") as f:
        f.write(b"Print 1\n")
    ide = IDE(user_home, first)
    # Save As through the File menu and the save requester, which opens in the
    # source's folder: the bare name is typed (see save_through_requester).
    step("Save As")
    check(menu("alt+f", "a"), "Save As: the File menu did not open")
    check(save_through_requester(os.path.basename(second)), "Save As: no requester, or it stayed open")
    focus(ide.window)
    check(ide.wait_saved(second, b"Print 1"), "Save As: the new file was not written")
    check(wait_for(lambda: ide.title().endswith(" - second.mw"), 5), f"Save As: title {ide.title()!r}")
    # Reload drops the editor's changes after its question.
    keys("ctrl+End")
    type_text("junk")
    step("Reload")
    check(menu("alt+f", "e"), "Reload: the File menu did not open")
    check(ide.answer("^Mallowscript$", "alt+y"), "Reload: no question")
    focus(ide.window)
    check(save_again(second), "Reload: Ctrl+S wrote no file")
    check(b"junk" not in read_file(second), "Reload: the changes were kept")
    step("the file-change monitor")
    # The file-change monitor: another program rewrites the file.
    with open(second, "wb") as f:
        f.write(b"Print 9\n")
    check(ide.answer("^Torvane$", "Return"), "monitor: no question window")
    time.sleep(0.5)
    focus(ide.window)
    keys("ctrl+End")
    type_text("Print 10")
    keys("ctrl+s")
    check(ide.wait_saved(second, b"Print 10"), "monitor: not saved after the reload")
    check(code_part(read_file(second)).startswith(b"Print 9\nPrint 10"), f"monitor: reload lost, {read_file(second)!r}")
    # Cancel (Escape) keeps the editor's text, which now differs from the file: Close
    # asks about it, and Yes writes the editor's text back.
    with open(second, "wb") as f:
        f.write(b"Print 20\n")
    check(ide.answer("^Torvane$", "Escape"), "monitor: no question window for the second change")
    time.sleep(0.5)
    focus(ide.window)
    step("Close")
    keys("ctrl+w")
    check(ide.answer("^Mallowscript$", "alt+y"), "Close: no question after Cancel")
    check(ide.wait_saved(second, b"Print 10"), "Close: Yes did not save the editor's text")
    check(wait_for(lambda: not ide.title().endswith("second.mw"), 5), f"Close: still shown, {ide.title()!r}")
    menu("alt+f", "l")  # Close All, so the next start reopens nothing
    check(ide.quit() == 0, "Save As run: did not quit cleanly")
    return second


def test_monitor_asks_in_turn(folder, user_home):
    """Two files changed on disk are asked about one after the other, each with its
    source shown; a deleted file is asked about with a box whose Yes writes it again."""
    one, two, gone = (os.path.join(folder, name) for name in ("turn1.mw", "turn2.mw", "gone.mw"))
    for path in (one, two, gone):
        with open(path, "wb") as f:
            f.write(b"Print 1\n")
    ide = IDE(user_home, one, two, gone)
    time.sleep(1)  # file dates move on, so the rewrites count as changes
    for path in (one, two):
        with open(path, "wb") as f:
            f.write(b"Print 2\n")
    os.remove(gone)
    asked = []
    for key in ("Return", "Escape"):  # Reload the first, Cancel the second
        box = wait_for(lambda: window_named("^Torvane$"), 15)
        check(box, f"monitor: no question {len(asked) + 1}")
        if not box:
            break
        asked.append(ide.title().rsplit(" - ", 1)[-1])
        focus(box)
        time.sleep(0.2)
        keys(key)
        wait_for(lambda: window_named("^Torvane$") != box, 5)
    check(asked == ["turn1.mw", "turn2.mw"], f"monitor: asked about {asked}")
    check(ide.answer("^Mallowscript$", "alt+y"), "monitor: no question for the deleted file")
    check(ide.wait_saved(gone, b"Print 1"), "monitor: Yes did not write the deleted file again")
    check(read_file(two) == b"Print 2\n", "monitor: Cancel changed the file")
    focus(ide.window)
    menu("alt+f", "l")
    box = wait_for(lambda: window_named("^Mallowscript$"), 5)  # turn2.mw differs from its file
    if box:
        focus(box)
        keys("alt+n")
    check(ide.quit() == 0, "monitor run: did not quit cleanly")


def test_monitor_change_while_asked(folder, user_home):
    """A change made while the question about an earlier one is open is asked about
    once that question is answered with Cancel: it was not seen yet."""
    path = os.path.join(folder, "asked.mw")
    with open(path, "wb") as f:
        f.write(b"Print 1\n")
    ide = IDE(user_home, path)
    with open(path, "wb") as f:
        f.write(b"Print 22\n")
    box = wait_for(lambda: window_named("^Torvane$"), 15)
    check(box, "monitor: no question for the first change")
    with open(path, "wb") as f:
        f.write(b"Print 333\n")
    if box and focus(box):
        keys("Escape")
    check(wait_for(lambda: window_named("^Torvane$") != box, 10), "monitor: Escape left the question open")
    check(ide.answer("^Torvane$", "Return"), "monitor: the change made during the question was never asked about")
    focus(ide.window)
    check(save_again(path), "monitor: Ctrl+S wrote no file")
    check(code_part(read_file(path)).rstrip() == b"Print 333", f"monitor: the second change was not reloaded, {read_file(path)!r}")
    menu("alt+f", "l")
    check(ide.quit() == 0, "monitor run: did not quit cleanly")


def test_recent_files_across_restart(user_home, newest):
    ide = IDE(user_home)
    check(not ide.title().endswith(".mw"), f"restart: a file is open already, {ide.title()!r}")
    check(menu("alt+f", "r", "Return"), "recent files: the menu did not open")
    check(wait_for(lambda: ide.title().endswith(" - " + os.path.basename(newest)), 5),
          f"recent files: the newest entry did not open, {ide.title()!r}")
    # The session history is open, so its menu item is enabled: its mnemonic opens the window.
    # Escape closes it, as it closes the IDE's other windows; so does the window manager's close.
    step("Session History")
    for close in ("Escape", "alt+F4"):
        focus(ide.window)
        check(menu("alt+f", "h"), "Session History: the File menu did not open")
        history = wait_for(lambda: window_named("^Session History$"), 20)
        check(history, "File > Session History opened no window")
        if history and focus(history):
            keys(close)
            check(wait_for(lambda: not window_named("^Session History$"), 10),
                  f"{close} did not close the session history window")
    check(ide.quit() == 0, "recent run: did not quit cleanly")


def test_history_filled(user_home):
    database = os.path.join(user_home, ".mallowscript", "history.db")
    check(os.path.exists(database), "no history.db")
    if os.path.exists(database):
        with sqlite3.connect(database) as db:
            events = {row[0] for row in db.execute("SELECT event FROM event")}
        check({1, 2, 3, 4}.issubset(events), f"history events {sorted(events)}")


with tempfile.TemporaryDirectory() as user_home, tempfile.TemporaryDirectory() as folder:
    test_formats(folder, user_home)
    test_file_format_menu(folder, user_home)
    test_wide_and_nul_texts(folder, user_home)
    newest = test_save_as_reload_close(folder, user_home)
    test_recent_files_across_restart(user_home, newest)
    test_history_filled(user_home)
    test_monitor_asks_in_turn(folder, user_home)
    test_monitor_change_while_asked(folder, user_home)

report_failures()
