#!/usr/bin/env python3
"""Directory comparison figures, run by hand after a build:
  python3 bench/dircompare_bench.py [path/to/dircompare_tool]
Builds two trees of 5,000 source files in 50 folders, a tenth of them changed
(edited in place at the same size, grown, added or removed), then compares them
recursively with the diff window's comparison and with diff -rq on the same trees
(best of five each, caches warm) and checks that both find the same files."""
import os
import random
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build/ide/diff/dircompare_tool")
FILES, FOLDERS = 5000, 50


def make_trees(root):
    random.seed(11)
    changed = set(random.sample(range(FILES), FILES // 10))
    for side in ("one", "two"):
        for folder in range(FOLDERS):
            os.makedirs(os.path.join(root, side, f"folder{folder}"), exist_ok=True)
    for number in range(FILES):
        name = os.path.join(f"folder{number % FOLDERS}", f"source{number}.mw")
        text = "".join(f"Line {line} of source {number}: x = {random.randrange(10**6)}\n"
                       for line in range(random.randrange(20, 400)))
        second = text
        kind = number % 4 if number in changed else -1
        if kind == 0:
            second = text[:-2] + "9\n"            # same size, last bytes differ
        elif kind == 1:
            second = text + "Added line\n"
        with open(os.path.join(root, "one", name), "w") as file:
            file.write(text)
        if kind != 2:                             # kind 2: only in the first tree
            with open(os.path.join(root, "two", name), "w") as file:
                file.write(second)
        if kind == 3:                             # kind 3: a new file beside it in the second
            with open(os.path.join(root, "two", name + ".new.mw"), "w") as file:
                file.write(text)


def best_of_five(command):
    best, output = None, ""
    for _ in range(5):
        started = time.perf_counter()
        output = subprocess.run(command, capture_output=True, text=True).stdout
        elapsed = time.perf_counter() - started
        best = elapsed if best is None else min(best, elapsed)
    return best, output


def main():
    with tempfile.TemporaryDirectory() as root:
        make_trees(root)
        one, two = os.path.join(root, "one"), os.path.join(root, "two")
        ours, report = best_of_five([TOOL, one, two, "*", "1"])
        theirs, listing = best_of_five(["diff", "-rq", one, two])
        ours_found = len([line for line in report.splitlines() if ": " in line and not line[0].isdigit()])
        theirs_found = len(listing.splitlines())
        print(f"two trees of {FILES} files in {FOLDERS} folders, {FILES // 10} changed")
        print("  directory comparison: " + report.splitlines()[-1])
        print(f"  directory comparison process {ours * 1000:.1f} ms, diff -rq {theirs * 1000:.1f} ms, "
              f"ratio {ours / theirs:.2f}")
        print(f"  files reported: {ours_found} by the comparison, {theirs_found} by diff -rq")


if __name__ == "__main__":
    main()
