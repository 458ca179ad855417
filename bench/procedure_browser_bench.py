#!/usr/bin/env python3
# The procedure browser after an edit of a 100,000-line source (12,500
# procedures, with marker comments and a module): the IDE runs with the source
# open and the browser in the panel; each edit inserts a procedure in the middle
# of the source and is timed until the browser lists it (the editor's rescan
# and the browser's refresh), and the refresh is timed alone. Medians and
# maxima beside the 10 ms target.
# Usage: scripts/run-with-display.sh bench/procedure_browser_bench.py [build] [edits]
import json, os, shutil, statistics, subprocess, sys, tempfile

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build"))
EDITS = int(sys.argv[2]) if len(sys.argv) > 2 else 25
HOME = os.path.join(BUILD, "install") + "/"
DRIVER = os.path.join(BUILD, "ide", "tools", "mwprocbench")
LINES = 100000
TARGET_MS = 10.0


def write_source(path):
    lines = ["DeclareModule Shapes", "  Declare Area(w, h)", "EndDeclareModule", ""]
    n = 0
    while len(lines) < LINES:
        n += 1
        lines += [f"Procedure Compute{n}(a, b)", "  Protected x = a + b", f"  ;- Step {n}" if n % 10 == 0 else "  x * 2",
                  "  If x > 10", "    x - 1", "  EndIf", "  ProcedureReturn x", "EndProcedure"]
    with open(path, "w") as f:
        f.write("\n".join(lines[:LINES]) + "\n")


def main():
    folder = tempfile.mkdtemp(prefix="procbench-")
    try:
        source = os.path.join(folder, "large.mw")
        write_source(source)
        env = dict(os.environ, MALLOWSCRIPT_HOME=HOME, HOME=folder)
        out = subprocess.run([DRIVER, source, str(EDITS)], env=env, capture_output=True, text=True, timeout=900)
        line = next((l for l in out.stdout.splitlines() if l.startswith("{")), None)
        if not line:
            print("the driver reported nothing:", out.stdout[-2000:], out.stderr[-2000:])
            return 1
        result = json.loads(line)
        print(f"{LINES} lines, {result['entries']} entries in the browser, {EDITS} edits")
        print(f"{'measure':<38}{'median':>10}{'max':>10}{'target':>10}")
        for name, key in (("edit -> browser lists the procedure", "edit_ms"), ("browser refresh alone", "refresh_ms")):
            values = result[key]
            print(f"{name:<38}{statistics.median(values):>8.2f}ms{max(values):>8.2f}ms{TARGET_MS:>8.1f}ms")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
