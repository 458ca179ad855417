#!/usr/bin/env python3
"""Diff engine and history writer figures, run by hand after a build:
  python3 bench/diff_history_bench.py [path/to/history_harness]
Compares two 100,000-line files with scattered changes, beside GNU diff on the same
files (best of three each), then records 1,000 edit snapshots of a 10,000-line
source and prints how long the recording calls and the writer took."""
import os
import random
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HARNESS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build/ide/services/history_harness")


def write_pair(folder, lines, changes):
    random.seed(7)
    first = [f"line {i}: {random.randrange(10**9)} some ordinary source text\n" for i in range(lines)]
    second = list(first)
    for _ in range(changes):
        at = random.randrange(len(second))
        action = random.randrange(3)
        if action == 0:
            second[at] = f"changed {at}\n"
        elif action == 1:
            second.insert(at, f"inserted {at}\n")
        else:
            del second[at]
    paths = [os.path.join(folder, name) for name in ("a.txt", "b.txt")]
    for path, text in zip(paths, (first, second)):
        with open(path, "w") as file:
            file.writelines(text)
    return paths


def best_of_three(command):
    best, output = None, ""
    for _ in range(3):
        started = time.perf_counter()
        output = subprocess.run(command, capture_output=True, text=True).stdout
        elapsed = time.perf_counter() - started
        best = elapsed if best is None else min(best, elapsed)
    return best, output


def main():
    with tempfile.TemporaryDirectory() as folder:
        first, second = write_pair(folder, 100_000, 1_000)
        engine, report = best_of_three([HARNESS, "diff", first, second])
        gnu, _ = best_of_three(["diff", first, second])
        print("diff of two 100,000-line files, 1,000 scattered changes")
        print("  engine: " + report.strip())
        print(f"  engine process {engine:.3f} s, GNU diff {gnu:.3f} s, ratio {engine / gnu:.2f}")
        result = subprocess.run([HARNESS, "bench-edits", os.path.join(folder, "history.db"),
                                 "10000", "1000"], capture_output=True, text=True)
        print("history recording")
        print("  " + result.stdout.strip().replace("\n", "\n  "))


main()
