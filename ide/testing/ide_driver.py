"""Driving the running mallowscript from a GUI test script, as a user would: keys
through xdotool, windows found by title, waiting for a state, and the failures a
script collects and reports at its end."""
import subprocess
import time

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def report_failures():
    """Prints the failures (or "all passed") and ends the script with their verdict."""
    print("\n".join(failures) if failures else "all passed")
    raise SystemExit(1 if failures else 0)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20).stdout.strip()


def wait_for(predicate, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return None


def window_named(pattern):
    found = xdotool("search", "--onlyvisible", "--name", pattern).split()
    return found[0] if found else None


def keys(*names):
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.15)
