"""The IDE started while another program holds the session history database
locked, as a user would meet it: the main window shows and answers at once (the
file named on the command line opens, typed text is saved), File > Session
History says the file is locked instead of waiting for it, and once the lock is
released the session's row and versions are written and the session ends cleanly.
Once with a lock that keeps readers out (a fresh file) and once with one that
only keeps writers out (the file of the first round)."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import check, ended, focus, keys, main_window, menu, message_box, report_failures, start_ide, step, wait_for, window_named, xdotool  # noqa: E402

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")
# The old start waited half a minute for the lock on the GUI thread; a window that
# answers takes a few seconds here even on a busy machine.
ANSWER_SECONDS = 15

# Holds the lock given as its second argument until a line arrives on its input.
HOLDER = """
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute(sys.argv[2])
print("locked", flush=True)
sys.stdin.readline()
db.execute("COMMIT")
"""


def read(path):
    with open(path, "rb") as f:
        return f.read()


def query(database, sql, *parameters):
    """The rows, or none while the file has no such table (history never started)."""
    try:
        with sqlite3.connect(database) as db:
            return db.execute(sql, parameters).fetchall()
    except sqlite3.OperationalError:
        return []


def session_rows(database):
    return query(database, "SELECT session_id, os_id IS NULL, end_time FROM session ORDER BY session_id")


def events_of(database, session):
    return sorted(row[0] for row in query(database, "SELECT event FROM event WHERE session_id = ?", session))


def locked_run(user_home, source, lock):
    database = os.path.join(user_home, ".mallowscript", "history.db")
    sessions_before = len(session_rows(database)) if os.path.exists(database) else 0
    step(f"{lock} on history.db")
    os.makedirs(os.path.dirname(database), exist_ok=True)
    holder = subprocess.Popen([sys.executable, "-c", HOLDER, database, lock], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    check(holder.stdout.readline().strip() == "locked", f"{lock}: the helper took no lock")

    step("start the IDE")
    ide = start_ide([PROGRAM, "-p", os.path.join(user_home, "session.prefs"), source], {**os.environ, "HOME": user_home})
    window = main_window(ide, 60)
    if window is None:
        raise SystemExit("the main window never appeared")
    shown = time.time()
    name = os.path.basename(source)
    opened = wait_for(lambda: xdotool("getwindowname", window).endswith(" - " + name), ANSWER_SECONDS)
    check(opened, f"{lock}: {name} did not open within {ANSWER_SECONDS} s of the window showing")
    typed = f"; typed under {lock}"
    if opened and focus(window):
        keys("ctrl+End", "Return")
        xdotool("type", "--delay", "20", typed)
        keys("ctrl+s")
        check(wait_for(lambda: typed.encode() in read(source), ANSWER_SECONDS),
              f"{lock}: the typed text was not saved within {ANSWER_SECONDS} s")
    step(f"answered {time.time() - shown:.1f} s after the window showed")

    step("File > Session History while locked")
    check(menu("alt+f", "h"), f"{lock}: the File menu did not open")
    box = wait_for(lambda: message_box("^Mallowscript$"), ANSWER_SECONDS)
    check(box, f"{lock}: the session history did not say it cannot be read")
    if box and focus(box):
        keys("Return")
        check(wait_for(lambda: not message_box("^Mallowscript$"), 10), f"{lock}: the read error box stayed")
    history = window_named("^Session History$")
    if history and focus(history):
        keys("alt+F4")
        check(wait_for(lambda: not window_named("^Session History$"), 10), f"{lock}: the history window stayed")
    check(holder.poll() is None, f"{lock}: the lock ended before the checks")

    step("release the lock")
    holder.stdin.write("release\n")
    holder.stdin.flush()
    holder.wait(timeout=20)
    session = wait_for(lambda: len(session_rows(database)) > sessions_before and session_rows(database)[-1][0], 40)
    check(session, f"{lock}: no session row after the lock ended")
    # Open and Save, the versions recorded while the lock was held.
    written = session and wait_for(lambda: {1, 3}.issubset(events_of(database, session)), 40)
    check(written, f"{lock}: the session's versions were not written: {session and events_of(database, session)}")

    step("quit")
    focus(window)
    keys("alt+F4")
    status = ended(ide, 60, f"{lock}: the IDE after alt+F4")
    check(status == 0, f"{lock}: the IDE did not quit cleanly: {status}")
    if session:
        rows = [row for row in session_rows(database) if row[0] == session]
        check(rows and rows[0][1] == 1 and rows[0][2] != 0, f"{lock}: the session did not end cleanly: {rows}")


with tempfile.TemporaryDirectory() as user_home, tempfile.TemporaryDirectory() as folder:
    source = os.path.join(folder, "locked.mw")
    with open(source, "w") as f:
        f.write("Debug \"history\"\n")
    locked_run(user_home, source, "BEGIN EXCLUSIVE")
    locked_run(user_home, source, "BEGIN IMMEDIATE")

report_failures()
