#!/usr/bin/env python3
# Scanner benchmark: generates a 100,000-line source of typical code, then has
# mwscandump time a full scan and a rescan of one edited line (best of runs).
# Run by hand after a build: python3 bench/scanner_bench.py [build-dir]
import os
import subprocess
import sys
import tempfile

LINES = 100000
BLOCK = """; Block {n}
Structure Point{n} Extends Base
  x.i : y.i
  *Next.Point{n}
EndStructure
Global NewList items{n}.Point{n}(), total{n}.i = 0
Procedure.i Compute{n}(a.i, *p.Point{n}, Array values.l(1), List names.s())
  Protected i, sum.i = a + #Offset{n}
  For i = 0 To ArraySize(values())
    sum + values(i) * Helper{n}(i, "text, with; marks") ; TODO tune {n}
  Next
  If sum > 10 And *p\\x < 5
    *p\\y = Len(names()) + Max(sum, 3)
  EndIf
  ProcedureReturn sum
EndProcedure
"""


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
    tool = os.path.join(build, "ide", "scanner", "mwscandump")
    lines = []
    n = 0
    while len(lines) < LINES:
        lines.extend(BLOCK.format(n=n).splitlines())
        n += 1
    text = "\n".join(lines[:LINES])
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "bench.mw")
        with open(path, "w") as out:
            out.write(text)
        result = subprocess.run([tool, "--time", path], capture_output=True, text=True, check=True)
    print(result.stdout, end="")


if __name__ == "__main__":
    main()
