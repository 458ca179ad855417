#!/usr/bin/env python3
# Times opening the largest dialog, the preferences window, from the running
# IDE's event loop under a private X server, five times each: built with every
# page made at once (as it was first built), and as the IDE opens it now, with
# the hidden pages made when first shown. Prints both beside the 50 ms the IDE
# aims at.
# Usage: bench/dialog_open_bench.py [build]   (run by hand; prints figures)
import os, subprocess, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
TEST = os.path.join(BUILD, "ide", "preferences", "window", "ide_preferences_window_gui_test")
env = dict(os.environ, MALLOWSCRIPT_HOME=os.path.join(BUILD, "install") + "/")
run = subprocess.run([os.path.join(ROOT, "scripts", "run-with-display.sh"), TEST, "--gtest_also_run_disabled_tests",
                      "--gtest_filter=*.DISABLED_OpenTime"], env=env, capture_output=True, text=True, timeout=300)
lines = [line for line in run.stdout.splitlines() if line.startswith("preferences window open")]
if run.returncode != 0 or len(lines) != 2:
    sys.exit("the timing run failed:\n" + run.stdout + run.stderr)
print("\n".join(lines))
print("target of the IDE: 50 ms")
