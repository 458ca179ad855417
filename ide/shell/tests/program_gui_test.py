"""mallowscript under a display, as a user starts it: its main window appears,
Alt+F4 closes it, and the program ends with status 0, its compiler ended and
its preferences written."""
import os
import subprocess
import sys
import tempfile
import time

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")


def main_window():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Mallowscript [0-9]"],
                           capture_output=True, text=True)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def compiler_children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(child) for child in f.read().split()]
    except OSError:
        return []


with tempfile.TemporaryDirectory() as user_home:
    prefs = os.path.join(user_home, "session.prefs")
    ide = subprocess.Popen([PROGRAM, "-p", prefs], env={**os.environ, "HOME": user_home},
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    deadline = time.time() + 30
    window = None
    while window is None and time.time() < deadline and ide.poll() is None:
        window = main_window()
    children = compiler_children(ide.pid)
    failures = []
    if window is None:
        failures.append("the main window never appeared")
    else:
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], capture_output=True)
    try:
        status = ide.wait(timeout=20)
    except subprocess.TimeoutExpired:
        ide.kill()
        status = "still running after the close request"
    output = ide.stdout.read()
    if status != 0:
        failures.append(f"status {status}: {output}")
    if not children:
        failures.append("no compiler child was started")
    for child in children:
        if os.path.exists(f"/proc/{child}"):
            failures.append(f"compiler {child} still runs")
    if not os.path.exists(prefs):
        failures.append("preferences were not written")

print("\n".join(failures) if failures else "all passed")
sys.exit(1 if failures else 0)
