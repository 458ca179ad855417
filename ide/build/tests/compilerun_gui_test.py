"""Compile/Run in the running mallowscript, driven with keys as a user would: F5 on a
program named on the command line compiles it, serves it on loopback and hands the
address to the browser (here a stand-in that fetches the page and its script and records
them); a compile error selects the error's line in the right file, the included one
too; the server ends with the IDE, also when the system ends the IDE with a signal, which
also aborts a compile that runs, and when the IDE is killed. Every check reads files, the
served pages, the processes or the session history."""
import os
import re
import select
import signal
import socket
import sqlite3
import stat
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testing"))
from ide_driver import (check, compile_ended, ended, focus, keys, main_window, message_box, press_f5, report_failures,  # noqa: E402
                        start_ide, step, wait_for, window_named, xdotool)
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


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def code_lines(path):
    text = read_text(path)
    at = text.find("; IDE Options")
    return (text if at < 0 else text[:at]).split("\n")


class IDE:
    def __init__(self, user_home, port, browser, *files, ignored=(), env=None):
        self.ignored = ignored   # signals ignored when the IDE starts, as nohup or a background job has them
        self.env = {**os.environ, "HOME": user_home, **(env or {})}
        prefs = os.path.join(user_home, "session.prefs")
        if not os.path.exists(prefs):
            self.start(user_home, prefs)
            self.quit()
        set_preferences(prefs, "CompilerDefaults", {"WebBrowser": browser, "WebServerPort": str(port)})
        # Typed keys go to the editor, not to a box with the error (its text is checked beside the compile windows).
        set_preferences(prefs, "Debugger", {"DisplayErrorWindow": "0"})
        # Without the web view tool the program goes to the browser.
        set_preferences(prefs, "ToolsPanel", {"ActiveTools": "1", "Tool_1": "ProcedureBrowser", "Tool_2": "",
                                              "Tool_3": "", "Tool_4": ""})
        self.start(user_home, prefs, *files)

    def start(self, user_home, prefs, *files):
        def ignore():
            for number in self.ignored:
                signal.signal(number, signal.SIG_IGN)
        self.process = start_ide([PROGRAM, "-p", prefs, *files], self.env, preexec_fn=ignore)
        self.window = main_window(self.process)
        if self.window is None:
            raise SystemExit("the main window never appeared")
        self.activate()
        # The window shows before the files are open: F5 sent earlier compiles an empty source.
        name = " - " + os.path.basename(files[-1]) if files else ""
        if files and not wait_for(lambda: xdotool("getwindowname", self.window).endswith(name), 30):
            raise SystemExit(f"{files[-1]} never opened")

    def activate(self):
        if not focus(self.window):
            raise SystemExit("the main window never became active")

    def quit(self):
        self.activate()
        keys("alt+F4")
        return ended(self.process, 60, "the IDE after alt+F4")


def set_preferences(prefs, name, values):
    """Sets keys of one group in the preference file the IDE wrote."""
    with open(prefs, encoding="utf-8-sig") as f:
        lines = f.read().split("\n")
    start = lines.index(f"[{name}]") + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("[")), len(lines))
    group = [line for line in lines[start:end] if line.split(" = ")[0] not in values]
    group += [f"{key} = {value}" for key, value in values.items() if value]
    with open(prefs, "w", encoding="utf-8-sig") as f:
        f.write("\n".join(lines[:start] + group + lines[end:]))


def accepts(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2):
            return True
    except OSError:
        return False


def test_f5_runs_in_browser(folder, user_home, browser):
    program = os.path.join(folder, "hello.mw")
    with open(program, "w") as f:
        f.write('Procedure Greet()\n  Debug "Hello from F5"\nEndProcedure\nGreet()\n')
    port = reserve_port()
    ide = IDE(user_home, port, browser, program)
    record = press_f5(ide.window, lambda: read_text(browser + ".record"))
    check(record, "F5: the browser was never started")
    if record:
        url, *rest = record.split("\n<<<PART>>>\n")
        check(re.fullmatch(rf"http://127\.0\.0\.1:{port}/Mallowscript_Compilation[0-9]+\.html\?t=[0-9]+", url),
              f"F5: the browser got {url!r}")
        page = rest[0] if rest else ""
        check("<html>" in page and "Mallowscript_Compilation" in page, f"F5: page {page[:300]!r}")
        script = rest[1] if len(rest) > 1 else ""
        check("Hello from F5" in script, f"F5: script {script[:300]!r}")
        # Run (Shift+F5) shows the same compiled page again from the same server.
        os.remove(browser + ".record")
        ide.activate()
        keys("shift+F5")
        again = wait_for(lambda: read_text(browser + ".record"), 60) or ""
        check(again.split("?t=")[0] == url.split("?t=")[0], f"Run: the browser got {again[:200]!r}, not {url!r}")
        check("Hello from F5" in again, "Run: the page's script was not served again")
    check(ide.quit() == 0, "F5 run: did not quit cleanly")
    check(not accepts(port), "the web server still runs after the IDE ended")
    if os.path.exists(browser + ".record"):
        os.remove(browser + ".record")


def web_servers(parent):
    """The web server processes that the process `parent` started."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[1]) == parent and os.readlink(f"/proc/{entry}/exe").endswith("/mwmongoose"):
                found.append(int(entry))
        except (OSError, ValueError):
            pass
    return found


def is_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def test_signals_end_like_a_quit(folder, user_home, browser, end_signal):
    """The system ends the IDE (SIGTERM, SIGHUP, SIGINT) while a program runs and a
    question is open: the IDE ends as a quit does, but asks nothing and saves no
    source. The web server is gone and its port free, the source file is as it was,
    its unsaved text is in the session history, and the session ended properly."""
    name = signal.Signals(end_signal).name
    program = os.path.join(folder, "signalled.mw")
    with open(program, "w") as f:
        f.write('Debug "ended by a signal"\n')
    port = reserve_port()
    ide = IDE(user_home, port, browser, program)
    record = press_f5(ide.window, lambda: read_text(browser + ".record"))
    check(record, f"{name}: the browser was never started")
    servers = web_servers(ide.process.pid)
    check(servers and accepts(port), f"{name}: no web server runs after F5")
    ide.activate()
    keys("ctrl+End")
    xdotool("type", "--delay", "30", "UNSAVEDTEXT")
    keys("ctrl+w")   # asks whether to save: the question stays open
    check(wait_for(lambda: message_box("^Mallowscript$"), 30), f"{name}: Close asked nothing")
    step(f"{name} to the IDE")
    ide.process.send_signal(end_signal)
    code = ended(ide.process, 60, f"the IDE after {name}")
    check(code == 0, f"{name}: the IDE ended with {code}")
    check(not any(is_running(pid) for pid in servers), f"{name}: the web server still runs")
    check(not accepts(port), f"{name}: the server's port is still taken")
    check_ended_unasked(name, ide, user_home, program, 'Debug "ended by a signal"\n')
    if os.path.exists(browser + ".record"):
        os.remove(browser + ".record")


def check_ended_unasked(name, ide, user_home, program, text):
    """After an end signal: the source file is as it was, its unsaved text is in the
    session history, and the session ended properly."""
    check(read_text(program) == text, f"{name}: the source was saved: {read_text(program)!r}")
    history = sqlite3.connect(os.path.join(user_home, ".mallowscript", "history.db"))
    session, end_time = history.execute("SELECT session_id, end_time FROM session ORDER BY session_id DESC").fetchone()
    check(end_time != 0, f"{name}: the session did not end properly")
    kinds = [kind for kind, in history.execute("SELECT event FROM event WHERE session_id = ? AND filename = ? "
                                                  "ORDER BY event_id", (session, program))]
    check(kinds[-2:] == [6, 2], f"{name}: the unsaved text was not kept in the history: events {kinds}")
    history.close()


def children(parent):
    """The processes that the process `parent` started, with their command lines."""
    found = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                if int(f.read().rsplit(")", 1)[1].split()[1]) == parent:
                    with open(f"/proc/{entry}/cmdline") as f:
                        found[int(entry)] = f.read().replace("\0", " ")
        except (OSError, ValueError):
            pass
    return found


def test_signal_ends_a_compile(folder, user_home, browser):
    """SIGTERM while a compile runs (a stand-in compiler that would take two minutes):
    the compile is aborted as Abort does, the compiler is gone and the IDE ends within
    seconds as a signal ends it, its unsaved text kept in the session history."""
    installation = os.path.join(folder, "slow-installation")
    steering = os.path.join(installation, "fake")
    os.makedirs(os.path.join(installation, "compilers"))
    os.makedirs(os.path.join(steering, "lists"))
    os.symlink(os.path.join(os.path.dirname(os.path.abspath(__file__)), "fakecompiler.py"),
               os.path.join(installation, "compilers", "mwcompiler"))
    os.symlink(os.path.join(HOME, "compilers", "mwmongoose"), os.path.join(installation, "compilers", "mwmongoose"))
    program = os.path.join(folder, "held.mw")
    with open(program, "w") as f:
        f.write('Debug "held by the compiler"\n')
    prefs = os.path.join(user_home, "session.prefs")
    set_preferences(prefs, "Global", {"AutoSave": "0"})   # F5 leaves the text unsaved
    ide = IDE(user_home, reserve_port(), browser, program,
              env={"MALLOWSCRIPT_HOME": installation + "/", "FAKE_COMPILER_DIR": steering + "/"})
    with open(os.path.join(steering, "answers"), "w") as f:
        f.write("PROGRESS\tLINES\t1\n!SLEEP 120\nSUCCESS")
    compilers = [pid for pid, line in children(ide.process.pid).items() if "compilers/mwcompiler" in line]
    check(len(compilers) == 1, f"the stand-in compiler does not run: {children(ide.process.pid)}")
    ide.activate()
    keys("ctrl+End")
    xdotool("type", "--delay", "30", "UNSAVEDTEXT")
    requests = os.path.join(steering, "requests.log")
    compiling = press_f5(ide.window, lambda: "COMPILE" in read_text(requests))
    check(compiling, "F5 sent the compiler no COMPILE")
    step("SIGTERM during the compile")
    sent = time.time()
    ide.process.send_signal(signal.SIGTERM)
    code = ended(ide.process, 150, "the IDE after SIGTERM during a compile")
    took = time.time() - sent
    step(f"the IDE ended {took:.1f} s after SIGTERM")
    check(code == 0, f"SIGTERM during a compile: the IDE ended with {code}")
    check(took < 20, f"SIGTERM during a compile: the IDE ended {took:.1f} s later")
    check(not any(is_running(pid) for pid in compilers), "the compiler still runs after the IDE ended")
    check_ended_unasked("SIGTERM during a compile", ide, user_home, program, 'Debug "held by the compiler"\n')
    set_preferences(prefs, "Global", {"AutoSave": "1"})


def ended_within(pids, seconds):
    """Whether every process of pids (none a child of this script) ended within the
    seconds, told by each one's process descriptor becoming readable."""
    waits = []
    for pid in pids:
        try:
            waits.append(os.pidfd_open(pid))
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + seconds
    try:
        while waits and time.monotonic() < deadline:
            ready, _, _ = select.select(waits, [], [], deadline - time.monotonic())
            for fd in ready:
                waits.remove(fd)
                os.close(fd)
        return not waits
    finally:
        for fd in waits:
            os.close(fd)


def test_killed_ide_ends_its_server(folder, browser):
    """An IDE killed with SIGKILL, as the out-of-memory killer ends it, runs no code of
    its own at its end: its web server still ends, so the program's folder is no longer
    served and the next IDE can take the port. The IDE has a home of its own, since a
    killed IDE leaves a session that did not end properly."""
    user_home = os.path.join(folder, "killed-home")
    os.makedirs(user_home)
    program = os.path.join(folder, "killed.mw")
    with open(program, "w") as f:
        f.write('Debug "served until the IDE is killed"\n')
    port = reserve_port()
    ide = IDE(user_home, port, browser, program)
    check(press_f5(ide.window, lambda: read_text(browser + ".record")), "SIGKILL: the browser was never started")
    servers = web_servers(ide.process.pid)
    check(servers and accepts(port), "SIGKILL: no web server runs after F5")
    step("SIGKILL to the IDE")
    ide.process.kill()
    ide.process.wait()
    gone = ended_within(servers, 60)
    check(gone, "SIGKILL: the web server still runs after the IDE was killed")
    check(not accepts(port), "SIGKILL: the server's port is still taken")
    for pid in servers if not gone else []:
        os.kill(pid, signal.SIGKILL)
    if os.path.exists(browser + ".record"):
        os.remove(browser + ".record")


def test_crash_reports_and_cleans_up(folder, browser):
    """A crash by signal (SIGSEGV sent to the IDE while a program runs) shows the report,
    with the build identification, in a box titled "Error" while the compiler and the web
    server still run; once the user closes it, the compiler, the web server, the run
    files and the temporary files are gone, and the IDE ends with a failure status. The
    IDE has a home of its own: a crashed IDE leaves a session that did not end properly,
    which the next start in that home would ask about."""
    user_home = os.path.join(folder, "crash-home")
    os.makedirs(user_home)
    scratch = os.path.join(folder, "crash-tmp")
    os.makedirs(scratch)
    program = os.path.join(folder, "crashed.mw")
    with open(program, "w") as f:
        f.write('Debug "before the crash"\n')
    port = reserve_port()
    # A record an earlier test left would end the wait for this run's browser at once.
    check(not os.path.exists(browser + ".record"), "crash: a browser record of an earlier run is left")
    ide = IDE(user_home, port, browser, program, env={"TMPDIR": scratch})
    record = press_f5(ide.window, lambda: read_text(browser + ".record"))
    check(record, "crash: the browser was never started")
    servers = web_servers(ide.process.pid)
    compilers = [pid for pid, line in children(ide.process.pid).items() if "compilers/mwcompiler" in line]
    run_files = [name for name in os.listdir(scratch) if name.startswith("mallowscript-")]
    check(servers and compilers and run_files, f"crash: before it, servers {servers}, compilers {compilers}, "
                                               f"run files {run_files}")
    step("SIGSEGV to the IDE")
    ide.process.send_signal(signal.SIGSEGV)
    box = wait_for(lambda: window_named("^Error$"), 30)
    check(box, "crash: no box titled Error")
    shown = "".join(line for line in children(ide.process.pid).values() if "--show-crash-report" in line)
    check(re.search(r"An Error has been detected in the IDE!\nError: invalid memory access\n\nMallowscript IDE [0-9.]+ \[", shown),
          f"crash: the box shows {shown!r}")
    check(ide.process.poll() is None and all(is_running(pid) for pid in compilers + servers),
          "crash: the compiler or the server ended before the box was closed")
    if box:
        focus(box)
        keys("Return")
    code = ended(ide.process, 60, "the IDE after its crash box")
    check(code == 70, f"crash: the IDE ended with {code}")
    check(not any(is_running(pid) for pid in compilers + servers), "crash: the compiler or the web server still runs")
    check(not accepts(port), "crash: the server's port is still taken")
    check(os.listdir(scratch) == [], f"crash: left behind in the temporary folder: {os.listdir(scratch)}")
    if os.path.exists(browser + ".record"):
        os.remove(browser + ".record")


def signal_set(pid, field):
    """The signal numbers of one mask of /proc/PID/status (SigIgn, SigCgt)."""
    with open(f"/proc/{pid}/status") as f:
        mask = next(int(line.split()[1], 16) for line in f if line.startswith(field + ":"))
    return {number for number in range(1, 65) if mask >> (number - 1) & 1}


def test_ignored_signals_stay_ignored(user_home, browser):
    """Started with SIGHUP and SIGINT ignored (nohup, a background job of a script), the
    IDE leaves them ignored, so a hang-up or a Ctrl+C in its terminal does not end it;
    SIGTERM still ends it as a quit does."""
    ide = IDE(user_home, reserve_port(), browser, ignored=(signal.SIGHUP, signal.SIGINT))
    pid = ide.process.pid
    check({signal.SIGHUP, signal.SIGINT} <= signal_set(pid, "SigIgn"),
          f"ignored at start, now not: {({signal.SIGHUP, signal.SIGINT} - signal_set(pid, 'SigIgn'))}")
    check(signal.SIGTERM in signal_set(pid, "SigCgt"), "SIGTERM is not watched")
    ide.process.send_signal(signal.SIGHUP)
    ide.process.send_signal(signal.SIGTERM)
    code = ended(ide.process, 60, "the IDE after SIGTERM")
    check(code == 0, f"SIGTERM after an ignored SIGHUP: the IDE ended with {code}")


def test_error_selects_line(folder, user_home, browser, name, files, expected):
    """Typing over the selection after F5 replaces exactly the error line; saving with Ctrl+S
    shows which file and line that was."""
    for file_name, text in files.items():
        with open(os.path.join(folder, file_name), "w") as f:
            f.write(text)
    ide = IDE(user_home, reserve_port(), browser, os.path.join(folder, name))
    check(press_f5(ide.window, compile_ended()), f"{name}: the compile never ended")
    ide.activate()
    xdotool("type", "--delay", "30", "ERRORLINE")
    keys("ctrl+s")
    error_file, line = expected
    path = os.path.join(folder, error_file)
    saved = wait_for(lambda: "ERRORLINE" in read_text(path), 30)
    check(saved, f"{name}: {error_file} not changed: {read_text(path)!r}")
    if saved:
        lines = code_lines(path)
        check(lines[line - 1] == "ERRORLINE", f"{name}: {error_file} became {lines!r}")
    check(not os.path.exists(browser + ".record"), f"{name}: a failed compile opened the browser")
    check(ide.quit() == 0, f"{name}: did not quit cleanly")


with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as user_home:
    browser = os.path.join(folder, "browser-stand-in")
    with open(browser, "w") as f:
        f.write(BROWSER)
    os.chmod(browser, stat.S_IRWXU)
    test_f5_runs_in_browser(folder, user_home, browser)
    for end_signal in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        test_signals_end_like_a_quit(folder, user_home, browser, end_signal)
    test_ignored_signals_stay_ignored(user_home, browser)
    test_signal_ends_a_compile(folder, user_home, browser)
    test_killed_ide_ends_its_server(folder, browser)
    test_crash_reports_and_cleans_up(folder, browser)
    test_error_selects_line(folder, user_home, browser, "broken.mw",
                            {"broken.mw": "a = 1\nb = 2\nc = (3\nd = 4\n"}, ("broken.mw", 3))
    test_error_selects_line(folder, user_home, browser, "main.mw",
                            {"main.mw": 'a = 1\nIncludeFile "part.mw"\nb = 2\n',
                             "part.mw": "x = 1\ny = )\nz = 3\n"}, ("part.mw", 2))

report_failures()
