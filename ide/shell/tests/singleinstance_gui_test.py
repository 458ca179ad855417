"""Single instance under a display, with two real IDEs of one user: a second start
hands its file and line to the running IDE, which opens the file at that line, and
ends with 0 only once the request was taken. A stopped IDE never takes it, so the
second start withdraws it and opens its own window. A marker of a dead process and a
marker owned by another user (root hands it over with chown) are ignored."""
import fcntl
import os
import signal
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, ended, focus, keys, main_window, output, read_file, report_failures, start_ide,  # noqa: E402
                        wait_for, xdotool)

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")
OTHER_USER = 12345
started = []   # every IDE this test started, ended at its end whatever happened


def main_windows():
    return xdotool("search", "--onlyvisible", "--name", "^Mallowscript [0-9]").split()


class Session:
    def __init__(self, user_home):
        self.env = {**os.environ, "HOME": user_home, "XDG_RUNTIME_DIR": ""}
        self.prefs = os.path.join(user_home, "session.prefs")
        self.run = os.path.join(user_home, ".mallowscript", "run")
        self.marker = os.path.join(self.run, "running")
        self.history = os.path.join(user_home, ".mallowscript", "history.db")

    def start(self, *arguments):
        started.append(start_ide([PROGRAM, "-p", self.prefs, *arguments], self.env))
        return started[-1]

    def start_window(self, source):
        """An IDE that opens its own window with this source: waits for its main
        window, and for the source in its title, the end of start-up."""
        ide = self.start(source)
        window = main_window(ide, 40)
        name = " - " + os.path.basename(source)
        if window is not None and not wait_for(lambda: xdotool("getwindowname", window).endswith(name), 30):
            window = None
        return ide, window

    def marker_pid(self):
        text = read_file(self.marker)
        return int(text) if text.isdigit() else None

    def plant_marker(self, pid, owner=None):
        if os.path.lexists(self.marker):
            os.unlink(self.marker)
        with open(self.marker, "w") as f:
            f.write(str(pid))
        if owner is not None:
            os.chown(self.marker, owner, owner)


def history_locked(path):
    """Whether a process holds one of the database's locks: its pending, reserved and
    shared bytes lie at 1 GiB in the file."""
    layout = "hhxxxxqqixxxx"   # struct flock
    try:
        with open(path, "rb") as f:
            answer = fcntl.fcntl(f, fcntl.F_GETLK, struct.pack(layout, fcntl.F_WRLCK, os.SEEK_SET, 0x40000000, 512, 0))
    except OSError:
        return False
    return struct.unpack(layout, answer)[0] != fcntl.F_UNLCK


def process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def stop_between_history_writes(session, ide):
    """Stops the IDE at a moment it holds no lock on the history database: stopped inside
    a write (its last save is still being recorded on a busy machine), it would keep the
    next start waiting half a minute for the database before that opened its files."""
    for _ in range(20):
        wait_for(lambda: not history_locked(session.history), 20)
        os.kill(ide.pid, signal.SIGSTOP)
        wait_for(lambda: process_state(ide.pid) == "T", 20)
        if not history_locked(session.history):
            return True
        os.kill(ide.pid, signal.SIGCONT)
    return False


def write_source(folder, name):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("Debug 1\n")
    return path


def quit_ide(ide, window):
    focus(window)
    keys("alt+F4")
    status = ended(ide, 30, f"the IDE {ide.pid} after alt+F4")
    if status != 0:
        print(f"status {status}: {output(ide)}")
    return status


def test_hand_over(session, folder):
    source = os.path.join(folder, "hand over $(touch x) 'q\".mw")
    with open(source, "w") as f:
        f.write("".join(f"Debug {n}\n" for n in range(1, 11)))
    first, window = session.start_window(write_source(folder, "first.mw"))
    check(window is not None, "the first IDE opened no window")
    if window is None:
        return None, None
    check(wait_for(lambda: session.marker_pid() == first.pid, 20), f"marker holds {session.marker_pid()}, not {first.pid}")
    check(os.stat(session.run).st_mode & 0o777 == 0o700, "the run directory is not private")

    second = session.start(source, "--LINE", "5")
    status = ended(second, 30, "the second start")
    check(status == 0, f"the second start ended with {status}: {output(second)}")
    check(len(main_windows()) == 1, f"the second start opened a window: {[xdotool('getwindowname', w) for w in main_windows()]}")
    name = os.path.basename(source)
    check(wait_for(lambda: xdotool("getwindowname", window).endswith(" - " + name), 20),
          f"the first IDE did not open the file: {xdotool('getwindowname', window)!r}")
    focus(window)
    xdotool("type", "--delay", "30", "X")
    keys("ctrl+s")
    saved = wait_for(lambda: b"XDebug" in read_file(source), 15)
    lines = read_file(source).split(b"\n")
    check(saved and lines[4] == b"XDebug 5", f"the cursor was not on line 5: {lines[:6]}")
    check(os.listdir(session.run) == ["running"],
          f"requests left behind: {os.listdir(session.run)}")
    return first, window


def test_stopped_ide_never_takes_it(session, folder, first, first_window):
    source = write_source(folder, "late.mw")
    check(stop_between_history_writes(session, first), "the first IDE never left the history database alone")
    second, window = session.start_window(source)
    os.kill(first.pid, signal.SIGCONT)
    check(window is not None and second.poll() is None,
          f"a start that was not taken did not open its own window (status {second.poll()})")
    check(not any(n.startswith("request-") for n in os.listdir(session.run)), "the withdrawn request stayed")
    if window is not None:
        check(wait_for(lambda: xdotool("getwindowname", window).endswith(" - late.mw"), 20), "it did not open the file itself")
        check(quit_ide(second, window) == 0, "the second IDE did not quit cleanly")
    check(not xdotool("getwindowname", first_window).endswith(" - late.mw"), "the stopped IDE took the withdrawn request")
    check(session.marker_pid() == first.pid, "the second IDE removed the first one's marker")


def test_untrusted_markers_are_ignored(session, folder, first):
    dead = subprocess.Popen(["true"])
    dead.wait()
    session.plant_marker(first.pid, owner=OTHER_USER)   # a live IDE, but another user's marker
    ide, window = session.start_window(os.path.join(folder, "late.mw"))
    check(window is not None, "a marker owned by another user was trusted")
    check(wait_for(lambda: session.marker_pid() == ide.pid, 20), "the foreign marker was not replaced by ours")
    if window is not None:
        check(quit_ide(ide, window) == 0, "the IDE beside a foreign marker did not quit cleanly")
    check(not os.path.lexists(session.marker), "the marker outlived its IDE")

    session.plant_marker(dead.pid)
    ide, window = session.start_window(write_source(folder, "stale.mw"))
    check(window is not None, "a marker of a dead process was trusted")
    check(wait_for(lambda: session.marker_pid() == ide.pid, 20), "the stale marker was not replaced")
    if window is not None:
        check(quit_ide(ide, window) == 0, "the IDE beside a stale marker did not quit cleanly")


with tempfile.TemporaryDirectory() as user_home, tempfile.TemporaryDirectory() as folder:
    session = Session(user_home)
    try:
        first, first_window = test_hand_over(session, folder)
        if first is not None:
            test_stopped_ide_never_takes_it(session, folder, first, first_window)
            test_untrusted_markers_are_ignored(session, folder, first)
            check(quit_ide(first, first_window) == 0, "the first IDE did not quit cleanly")
            check(not os.path.lexists(session.marker), "the last IDE left its marker behind")
        check(not os.path.exists(os.path.join(folder, "x")), "the file name ran as a command")
    finally:
        for ide in started:
            if ide.poll() is None:
                os.kill(ide.pid, signal.SIGCONT)
                ide.kill()
                ide.wait()
report_failures()
