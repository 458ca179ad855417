#!/usr/bin/env python3
# Times the IDE's find in files (the same search code the search window runs, in
# filesearch_bench_runner, without a display) over a generated tree of 2,000 source
# files, about a million lines, for one fixed word, side by side with grep -rn and,
# when it is installed, rg -n (also held to one thread, as the IDE's search runs on
# the GUI thread). Each tool runs several times; the best and median
# wall times are printed with the number of lines each found.
# Usage: bench/findinfiles_bench.py [build]   (run by hand; prints figures)
import os, random, shutil, statistics, subprocess, sys, tempfile, time

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
RUNNER = os.path.join(BUILD, "ide", "find", "filesearch_bench_runner")
FILES, LINES_PER_FILE, RUNS, WORD = 2000, 500, 7, "WindowEventHandler"

WORDS = ("If Else EndIf For Next While Wend Procedure EndProcedure Protected Define Global Return "
         "x y count total index buffer text name value result OpenWindow ButtonGadget SetGadgetText").split()


def make_tree(root):
    rng = random.Random(1)
    for f in range(FILES):
        folder = os.path.join(root, f"module{f // 100:02d}", f"part{f % 10}")
        os.makedirs(folder, exist_ok=True)
        lines = []
        for n in range(LINES_PER_FILE):
            line = "  " * rng.randrange(4) + " ".join(rng.choice(WORDS) for _ in range(rng.randrange(3, 9)))
            if rng.random() < 0.002:
                line += " ; calls " + WORD
            if rng.random() < 0.2:
                line += ' : s$ = "' + rng.choice(WORDS) + '"'
            lines.append(line)
        with open(os.path.join(folder, f"source{f}.mw"), "w") as out:
            out.write("\n".join(lines) + "\n")


def timed(args):
    times, output = [], b""
    for _ in range(RUNS):
        start = time.perf_counter()
        output = subprocess.run(args, stdout=subprocess.PIPE, check=False).stdout
        times.append(time.perf_counter() - start)
    return times, output


def main():
    root = tempfile.mkdtemp(prefix="findinfiles-bench-")
    try:
        make_tree(root)
        total = sum(1 for _ in open(os.path.join(root, "module00", "part0", "source0.mw"))) * FILES
        print(f"tree: {FILES} files, {total} lines; word {WORD!r}; {RUNS} runs each (first run warms the cache)\n")
        tools = [("mallowscript find in files", [RUNNER, root, WORD, "*"], lambda out: int(out.strip() or 0)),
                 ("grep -rn", ["grep", "-rn", WORD, root], lambda out: out.count(b"\n")),
                 ("mallowscript, ignoring case", [RUNNER, root, WORD, "*", "-i"], lambda out: int(out.strip() or 0)),
                 ("grep -rni", ["grep", "-rni", WORD, root], lambda out: out.count(b"\n"))]
        if shutil.which("rg"):
            tools.append(("rg -n", ["rg", "-n", "--no-config", WORD, root], lambda out: out.count(b"\n")))
            tools.append(("rg -n -j1 (one thread)", ["rg", "-n", "-j1", "--no-config", WORD, root], lambda out: out.count(b"\n")))
        else:
            print("(rg not installed: install Debian's ripgrep to compare)")
        print(f"{'tool':30} {'best ms':>9} {'median ms':>10} {'lines':>7}")
        for name, args, count in tools:
            times, output = timed(args)
            print(f"{name:30} {min(times) * 1000:9.1f} {statistics.median(times) * 1000:10.1f} {count(output):7d}")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
