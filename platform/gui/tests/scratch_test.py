#!/usr/bin/env python3
"""The display wrapper's scratch folder goes once the command and every process it
started have ended: also when one of them writes into it after the command ended,
and one that would keep running is ended."""
import os
import subprocess
import sys
import time

WRAPPER = os.path.join(os.environ["MALLOW_SOURCE_DIR"], "scripts", "run-with-display.sh")
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(script):
    start = time.monotonic()
    done = subprocess.run([WRAPPER, "sh", "-c", script], capture_output=True, text=True, timeout=120, check=False)
    return done, time.monotonic() - start


def is_running(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def main():
    # A helper still writing a moment after the command ended (as a web view's do).
    done, _ = run('echo "$MALLOW_TEST_SCRATCH"; (sleep 1; mkdir -p "${MALLOW_TEST_SCRATCH:?}/home/.cache/late") & exit 3')
    scratch = done.stdout.strip()
    check(done.returncode == 3, "the command's exit code is not passed on: %d %s" % (done.returncode, done.stderr))
    check(scratch.startswith("/"), "no scratch folder named: %r" % done.stdout)
    if scratch.startswith("/"):
        check(not os.path.exists(scratch), "the scratch folder %s is left behind" % scratch)

    # A helper that would run on: ended, and the folder goes all the same.
    done, seconds = run('echo "$MALLOW_TEST_SCRATCH"; sleep 600 >/dev/null 2>&1 & echo $!')
    lines = done.stdout.splitlines()
    check(len(lines) == 2 and lines[0].startswith("/"), "unexpected output: %r %s" % (done.stdout, done.stderr))
    if lines:
        helper = int(lines[-1])
        check(not is_running(helper), "the helper %d still runs" % helper)
        if is_running(helper):
            os.kill(helper, 9)
    if len(lines) == 2:
        check(not os.path.exists(lines[0]), "the scratch folder %s is left behind" % lines[0])
    check(seconds < 60, "the wrapper took %.0f s" % seconds)

    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
