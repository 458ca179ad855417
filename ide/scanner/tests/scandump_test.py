#!/usr/bin/env python3
# Black-box test of mwscandump: items per line, module indexes, structure
# bodies and the errors for a missing file or bad arguments.
import os
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
SOURCE = """DeclareModule Gfx
  Structure Point
    x.i : *next.Point
  EndStructure
EndDeclareModule
Global total.i ; TODO count
"""


def run(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True)


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "shapes.mwi")
        with open(path, "w") as out:
            out.write(SOURCE)
        result = run(path)
        assert result.returncode == 0, result.stderr
        lines = result.stdout.splitlines()
        expected = [
            '    2 ItemStructure        pos=12 len=5 full=5 name="Point" type="\\nx.i\\n*next.Point"',
            '    6 ItemVariable         pos=7 len=5 value=1 name="total" type="i"',
            'module "GFX" (Gfx)',
            '  Structure  Point@2',
            '  Variable   total@6',
            'issue 0@6: TODO count',
            'structure Gfx::Point',
            '  x.i',
            '  *next.Point',
        ]
        for line in expected:
            assert line in lines, "missing %r in:\n%s" % (line, result.stdout)
        missing = run(os.path.join(folder, "none.mw"))
        assert missing.returncode == 1 and "cannot open" in missing.stderr, missing
    usage = run()
    assert usage.returncode == 2 and "usage" in usage.stderr, usage
    print("ok")


if __name__ == "__main__":
    main()
