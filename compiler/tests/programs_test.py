#!/usr/bin/env python3
"""Whole programs of tests/programs/ compiled with the debugger and run in headless
Chromium. Each program states what it must print in comment lines starting with
";>"; the test compares those with the debug lines the page delivers, in order.
Argument: the node_modules folder holding playwright-core."""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import debug_texts, load_pages  # noqa: E402
from mwtest import expect_equal, run, scratch, write  # noqa: E402

MODULES = sys.argv[1]
PROGRAMS = sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), "programs", "*.mw")))


def expected_lines(source):
    return [line[3:].rstrip("\n") if line.startswith(";> ") else "" for line in source.splitlines(True)
            if line.startswith(";>")]


def main():
    with scratch() as folder:
        names, expected = [], []
        for path in PROGRAMS:
            name = os.path.splitext(os.path.basename(path))[0]
            with open(path) as f:
                source = f.read()
            write(folder, name + ".mw", source + '\nDebug "END"\n')
            code, out = run([name + ".mw", "-d", "-q", "-o", name + ".html", "-js", name + ".js"], cwd=folder)
            expect_equal(code, 0, f"{name} compiles: {out}")
            names.append(name)
            expected.append(expected_lines(source))
        results = load_pages(folder, [name + ".html" for name in names], MODULES)
        for name, lines, result in zip(names, expected, results):
            expect_equal(result["problems"], [], f"{name}: page errors")
            expect_equal(debug_texts(result), lines + ["END"], f"{name}: debug lines")
            print(f"ok {name}")


main()
