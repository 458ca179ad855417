#!/usr/bin/env python3
"""A history writer killed with SIGKILL in the middle of a run leaves a database
that opens, passes SQLite's integrity check and holds every version that was
committed before the kill; the next run reports the killed session once."""
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile

HARNESS = sys.argv[1]


def kill_during_recording(database, durable_before_kill):
    recorder = subprocess.Popen([HARNESS, "record", database, "4", "1000000"],
                                stdout=subprocess.PIPE, text=True)
    durable = 0
    for line in recorder.stdout:
        durable = int(line.split()[1])
        if durable >= durable_before_kill:
            break
    recorder.send_signal(signal.SIGKILL)
    recorder.wait()
    return durable


def verify(database):
    result = subprocess.run([HARNESS, "verify", database], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("verify failed: " + result.stdout + result.stderr)
    return dict(line.split() for line in result.stdout.splitlines())


def main():
    with tempfile.TemporaryDirectory() as folder:
        database = os.path.join(folder, "history.db")
        durable = kill_during_recording(database, 120)
        with sqlite3.connect(database) as connection:
            assert connection.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
        found = verify(database)
        assert int(found["verified"]) >= durable, (found, durable)
        assert found["crashed"] == "1", found
        # A second kill in the same file; the first session was reported already.
        durable += kill_during_recording(database, 60)
        found = verify(database)
        assert int(found["verified"]) >= durable, (found, durable)
        assert found["crashed"] == "1", found
        assert verify(database)["crashed"] == "0"
    print("ok")


main()
