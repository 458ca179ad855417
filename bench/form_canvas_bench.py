#!/usr/bin/env python3
# Times the design canvas drawing a 500-gadget form (every kind, some selected,
# grid on) offscreen with the real fonts, without the 15 ms pause that follows
# a redraw. The goal is under 16 ms. There is no peer to run beside it: the
# canvas is our own.
# Usage: bench/form_canvas_bench.py [build]   (run by hand; prints figures)
import os, subprocess, sys

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
PROGRAM = os.path.join(BUILD, "ide", "formdesigner", "formcanvas_bench")

if not os.path.exists(PROGRAM):
    sys.exit(f"form_canvas_bench: build the formcanvas_bench target first ({PROGRAM} is missing)")
environment = dict(os.environ)
environment.pop("DISPLAY", None)
result = subprocess.run([PROGRAM], capture_output=True, text=True, env=environment)
sys.stdout.write(result.stdout)
sys.stderr.write(result.stderr)
sys.exit(result.returncode)
