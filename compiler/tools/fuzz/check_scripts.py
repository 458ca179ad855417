#!/usr/bin/env python3
"""Replays the compile fuzzer's corpus through the installed mwcompiler (with
and without -d) and checks every script it accepts with "node --check": a
source the compiler accepts must give valid JavaScript. Sources with inline
JavaScript ('!' lines, EnableJS, header sections) are left out: their text is
copied as it stands. Prints each failure's
corpus file, source and node's message, then a count.
Usage: check_scripts.py <build folder> [limit]   (MALLOWSCRIPT_HOME is set from it)
"""
import concurrent.futures
import glob
import os
import re
import subprocess
import sys
import tempfile

BUILD = os.path.abspath(sys.argv[1])
LIMIT = int(sys.argv[2]) if len(sys.argv) > 2 else None
COMPILER = os.path.join(BUILD, "install", "compilers", "mwcompiler")
INLINE_JAVASCRIPT = re.compile(rb"!|enablejs|headersection", re.I)
ENV = dict(os.environ, MALLOWSCRIPT_HOME=os.path.join(BUILD, "install"))


def check(path):
    """"" when every accepted script is valid, None when left out, else the failure's text."""
    with open(path, "rb") as f:
        source = f.read()[1:]
    if INLINE_JAVASCRIPT.search(source):
        return None
    with tempfile.TemporaryDirectory(prefix="mwcheck-") as folder:
        with open(os.path.join(folder, "fuzz.mw"), "wb") as f:
            f.write(source)
        for switches in ([], ["-d"]):
            try:
                compiled = subprocess.run([COMPILER, "fuzz.mw", "-q", *switches], cwd=folder, env=ENV,
                                          capture_output=True, timeout=20)
            except subprocess.TimeoutExpired:
                return f"{path} {switches}: compiler timed out"
            script = os.path.join(folder, "mallowscript.js")
            if compiled.returncode != 0 or not os.path.exists(script):
                continue
            node = subprocess.run(["node", "--check", script], capture_output=True, text=True)
            if node.returncode != 0:
                message = "\n".join(node.stderr.splitlines()[:5])
                return f"{path} {switches}\n--- source:\n{source.decode(errors='replace')}\n--- node:\n{message}"
            os.remove(script)
    return ""


def main():
    files = sorted(glob.glob(os.path.join(BUILD, "fuzz-corpus", "compile", "*")))[:LIMIT]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = [r for r in pool.map(check, files) if r is not None]
    failures = [r for r in results if r]
    for failure in failures:
        print(failure, end="\n\n")
    print(f"{len(failures)} of {len(results)} corpus sources checked give a script node refuses"
          f" ({len(files) - len(results)} with inline JavaScript left out)")
    return 1 if failures else 0


sys.exit(main())
