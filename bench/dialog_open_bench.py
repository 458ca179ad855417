#!/usr/bin/env python3
# Times opening the largest dialog, the preferences window (built, laid out and
# shown from its definition), from the running IDE's event loop under a private
# X server, five times, and prints the figures beside the 50 ms the IDE aims at.
# Usage: bench/dialog_open_bench.py [build]   (run by hand; prints figures)
import os, subprocess, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
TEST = os.path.join(BUILD, "ide", "shell", "ide_shell_dialogs_gui_test")
env = dict(os.environ, MALLOWSCRIPT_HOME=os.path.join(BUILD, "install") + "/")
run = subprocess.run([os.path.join(ROOT, "scripts", "run-with-display.sh"), TEST, "--gtest_also_run_disabled_tests",
                      "--gtest_filter=DialogsInTheIde.*"], env=env, capture_output=True, text=True, timeout=300)
lines = [line for line in run.stdout.splitlines() if line.startswith("preferences dialog open")]
if run.returncode != 0 or not lines:
    sys.exit("the timing run failed:\n" + run.stdout + run.stderr)
print(lines[0])
print("target of the IDE: 50 ms")
