#!/usr/bin/env python3
# Times the help window's full-text search over the whole installed help pack
# (every page, raw text, letter case ignored), side by side with GNU grep -F -i -c
# counting the same words in the same page texts written to one file. The target
# for the help window is under 50 ms per search.
# Usage: bench/help_search_bench.py [build folder]   (run by hand; prints figures)
import os, subprocess, sys, tempfile, time

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
RUNNER = os.path.join(BUILD, "ide", "help", "helpsearch_bench_runner")
PACK = os.path.join(BUILD, "install", "mallowscript.help")
# A common word, a command name, a rare word, a word found nowhere, a long phrase.
WORDS = ["the", "OpenWindow", "Structure", "zzqxj", "Returns the number of characters"]


def grep_ms(word, path):
    best = 1e9
    for _ in range(10):
        start = time.perf_counter()
        subprocess.run(["grep", "-F", "-i", "-c", word, path], stdout=subprocess.DEVNULL)
        best = min(best, (time.perf_counter() - start) * 1000)
    return best


def main():
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "pages.txt")
        out = subprocess.run([RUNNER, PACK, "--dump", dump] + WORDS, capture_output=True, text=True, check=True).stdout
        lines = out.strip().split("\n")
        print(lines[0])
        print(f"{'search text':36} {'pages':>6} {'help search ms':>15} {'grep -F -i ms':>14}")
        worst = 0.0
        for line in lines[1:]:
            word, found, ms = line.split("\t")
            worst = max(worst, float(ms))
            print(f"{word:36} {found:>6} {float(ms):>15.3f} {grep_ms(word, dump):>14.3f}")
        print(f"slowest help search: {worst:.3f} ms ({'under' if worst < 50 else 'OVER'} the 50 ms target)")
        print("(grep's time includes starting the process, about 1 ms)")


if __name__ == "__main__":
    main()
