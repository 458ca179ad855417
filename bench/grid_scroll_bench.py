#!/usr/bin/env python3
# Times the grid scrolling a table of 100,000 rows and redrawing one 800 x 600
# screen of it, offscreen with the real fonts and painter (no display needed).
# The goal is under 5 ms per scroll-and-draw. There is no peer to run beside it:
# the grid is our own gadget.
# Usage: bench/grid_scroll_bench.py [build]   (run by hand; prints figures)
import os, subprocess, sys

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
PROGRAM = os.path.join(BUILD, "ide", "grid", "grid_bench")

if not os.path.exists(PROGRAM):
    sys.exit(f"grid_scroll_bench: build the grid_bench target first ({PROGRAM} is missing)")
environment = dict(os.environ)
environment.pop("DISPLAY", None)
result = subprocess.run([PROGRAM], capture_output=True, text=True, env=environment)
sys.stdout.write(result.stdout)
sys.stderr.write(result.stderr)
print("goal: under 5 ms per scroll and redraw of a screen")
sys.exit(result.returncode)
