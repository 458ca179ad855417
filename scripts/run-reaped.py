#!/usr/bin/env python3
"""Runs a command and, once it has ended, waits for every process it started
(orphans are handed to this one), so that a scratch folder removed afterwards
stays removed: a web view's helper processes, for one, still write their cache
for a moment after the program that made them has gone. What still runs a few
seconds after the command is killed.

Usage: run-reaped.py command [args...]; the command's exit code is ours."""
import ctypes
import os
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE_SECONDS = 5


def children():
    """The processes whose parent is this one."""
    me = str(os.getpid())
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[1] == me:
            found.append(int(entry))
    return found


def main():
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("run-reaped: cannot adopt orphans: %s" % os.strerror(ctypes.get_errno()))
    command = os.fork()
    if command == 0:
        try:
            os.execvp(sys.argv[1], sys.argv[1:])
        except OSError as error:
            print("run-reaped: %s: %s" % (sys.argv[1], error.strerror), file=sys.stderr)
        os._exit(127)
    status, deadline = None, None

    def forward(number, _):
        if status is None:
            os.kill(command, number)

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, forward)
    while True:
        try:
            pid, code = os.waitpid(-1, 0 if deadline is None else os.WNOHANG)
        except ChildProcessError:
            break
        if pid == command:
            status, deadline = code, time.monotonic() + GRACE_SECONDS
        elif pid == 0:
            if time.monotonic() > deadline:
                for child in children():
                    try:
                        os.kill(child, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
            time.sleep(0.05)
    if os.WIFSIGNALED(status):
        return 128 + os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


if __name__ == "__main__":
    sys.exit(main())
