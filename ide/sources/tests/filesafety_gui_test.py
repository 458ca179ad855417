"""The user's files across runs of mallowscript, driven with keys as a user would:
"-p" naming a source keeps that source and says so; a damaged project chosen with
Project > Open is named in a box; a text that a killed save left beside a source is
offered when the source opens next and saved on Ctrl+S, while an older one goes
without a word; and a write-protected source is not replaced by Ctrl+S of an
ordinary user."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, ended, focus, keys, main_window, menu, message_box, read_file,  # noqa: E402
                        report_failures, start_ide, step, wait_for, window_named, xdotool)

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")


def write(path, data, mode=None):
    with open(path, "wb") as f:
        f.write(data)
    if mode is not None:
        os.chmod(path, mode)


class IDE:
    def __init__(self, user_home, *arguments, prefs=None, as_ordinary_user=False):
        self.prefs = prefs or os.path.join(user_home, "session.prefs")
        # The superuser becomes an ordinary user in a user namespace of its own: its files
        # stay its own, but their permissions bind it.
        ordinary = ["unshare", "--user", "--map-user=1000", "--map-group=1000"] if as_ordinary_user and os.geteuid() == 0 else []
        step("start the IDE with " + " ".join(os.path.basename(a) for a in arguments))
        self.process = start_ide([*ordinary, PROGRAM, "-p", self.prefs, *arguments], {**os.environ, "HOME": user_home})

    def window(self):
        return main_window(self.process, 60)

    def title(self):
        window = self.window()
        return xdotool("getwindowname", window) if window else ""

    def answer(self, title, key, seconds=30):
        box = wait_for(lambda: message_box(title), seconds)
        if box and focus(box):
            keys(key)
        return box is not None

    def quit(self, what):
        step(f"{what}: quit")
        window = self.window()
        if window and focus(window):
            keys("alt+F4")
        return ended(self.process, 60, f"{what}: the IDE after alt+F4")


def test_source_named_as_preferences(folder, user_home):
    source = os.path.join(folder, "prog.mw")
    original = b"; my program\nDebug \"Hello\"\n"
    write(source, original)
    ide = IDE(user_home, prefs=source)
    check(ide.answer("^Mallowscript$", "Return", 60), "-p prog.mw: no box at start")
    window = ide.window()
    check(window is not None, "-p prog.mw: the main window never appeared")
    # The box came before the splash window: the start-up still closes that.
    check(wait_for(lambda: not window_named("^Mallowscript loading"), 30), "-p prog.mw: the splash window stayed")
    check(ide.quit("-p prog.mw") == 0, "-p prog.mw: did not quit cleanly")
    check(read_file(source) == original, f"-p prog.mw: the source was written over: {read_file(source)[:80]!r}")


def test_damaged_project_from_the_menu(folder, user_home):
    project = os.path.join(folder, "damaged.mwp")
    write(project, b"<?xml version=\"1.0\"?>\n<project xmlns=\"http://www.example.com/mallowscript/project\"\n")
    ide = IDE(user_home, "-s", folder)
    window = ide.window()
    check(window is not None and focus(window), "damaged project: no main window")
    step("Project > Open")
    check(menu("alt+p", "o"), "damaged project: the Project menu did not open")
    # "o" is also the mnemonic of Project Options: then it only picks the first item.
    requester = wait_for(lambda: window_named("^Open project"), 5)
    if requester is None:
        keys("Return")
        requester = wait_for(lambda: window_named("^Open project"), 20)
    check(requester is not None, "damaged project: no open requester")
    if requester and focus(requester):
        keys("ctrl+l")
        xdotool("type", "--delay", "20", os.path.basename(project))
        keys("Return")
    check(ide.answer("^Project$", "Return"), "damaged project: no box titled Project")
    check(ide.quit("damaged project") == 0, "damaged project: did not quit cleanly")


def test_interrupted_saves(folder, user_home):
    source = os.path.join(folder, "recover.mw")
    write(source, b"Debug \"old\"\n")
    newer = os.path.join(folder, ".mwsave-k3x9qz-recover.mw")
    write(newer, b"Debug \"recovered\"\n")
    older = os.path.join(folder, ".mwsave-a1b2c3-recover.mw")
    write(older, b"Debug \"stale\"\n")
    past = time.time() - 3600
    os.utime(older, (past, past))
    os.utime(source, (past + 60, past + 60))
    ide = IDE(user_home, source)
    check(ide.answer("^Mallowscript$", "alt+y"), "leftover: no question at open")
    window = ide.window()
    check(wait_for(lambda: ide.title().endswith(" - recover.mw"), 30), f"leftover: title {ide.title()!r}")
    check(not os.path.exists(older), "leftover: the older leftover was kept")
    check(read_file(source) == b"Debug \"old\"\n", "leftover: the file changed before a save")
    if window and focus(window):
        keys("ctrl+s")
    check(wait_for(lambda: read_file(source).startswith(b"Debug \"recovered\"\n"), 30),
          f"leftover: Ctrl+S did not save the recovered text: {read_file(source)!r}")
    check(ide.quit("leftover") == 0, "leftover: did not quit cleanly")
    # Saved since: the leftover is older than the file now and goes at the next open.
    ide = IDE(user_home, source)
    check(wait_for(lambda: ide.title().endswith(" - recover.mw"), 60), f"reopen: title {ide.title()!r}")
    check(not message_box("^Mallowscript$"), "reopen: asked again")
    check(not os.path.exists(newer), "reopen: the leftover stayed after the save")
    check(ide.quit("reopen") == 0, "reopen: did not quit cleanly")


def test_write_protected_source(folder, user_home):
    source = os.path.join(folder, "protected.mw")
    write(source, b"Debug \"kept\"\n", 0o444)
    ide = IDE(user_home, source, as_ordinary_user=True)
    window = ide.window()
    check(wait_for(lambda: ide.title().endswith(" - protected.mw"), 60), f"protected: title {ide.title()!r}")
    if window and focus(window):
        keys("ctrl+End")
        xdotool("type", "--delay", "20", "Debug 2")
        keys("ctrl+s")
    check(ide.answer("^Mallowscript$", "Return"), "protected: no box after Ctrl+S")
    check(read_file(source) == b"Debug \"kept\"\n", f"protected: the file was replaced: {read_file(source)!r}")
    check(os.stat(source).st_mode & 0o777 == 0o444, "protected: the mode changed")
    check(not [n for n in os.listdir(folder) if n.startswith(".mwsave-")], "protected: a temporary file was left")
    # The changes stay in the tab: the quit asks about them; No quits without saving.
    step("protected: quit")
    if window and focus(window):
        keys("alt+F4")
    check(ide.answer("^Mallowscript$", "alt+n"), "protected: no question at the quit")
    check(ended(ide.process, 60, "protected: the IDE after the question") == 0, "protected: did not quit cleanly")


for test in (test_source_named_as_preferences, test_damaged_project_from_the_menu, test_interrupted_saves,
             test_write_protected_source):
    scratch = tempfile.mkdtemp(prefix="filesafety-")
    folder, user_home = os.path.join(scratch, "files"), os.path.join(scratch, "home")
    os.mkdir(folder)
    os.mkdir(user_home)
    try:
        test(folder, user_home)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

report_failures()
