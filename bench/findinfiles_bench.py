#!/usr/bin/env python3
# Times the IDE's find in files over a generated tree of 2,000 source files, about
# a million lines, for one fixed word, side by side with grep -rn and, when it is
# installed, rg -n (also held to one thread, as the IDE's search runs on the GUI
# thread): the search code alone (filesearch_bench_runner, no display), and the
# whole find-in-files window (mwfindinfilesbench: from its Find button until the
# results are listed, laid out and drawn; the second search of an IDE session),
# case-sensitive and ignoring case. The tools run in alternating rounds; the best
# and median wall times are printed with the number of lines each found, then the
# window against grep as medians of the rounds' ratios.
# Usage: scripts/run-with-display.sh bench/findinfiles_bench.py [build] [rounds]
import json, os, random, shutil, statistics, subprocess, sys, tempfile, time

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
RUNNER = os.path.join(BUILD, "ide", "find", "filesearch_bench_runner")
WINDOW = os.path.join(BUILD, "ide", "find", "mwfindinfilesbench")
FILES, LINES_PER_FILE, WORD = 2000, 500, "WindowEventHandler"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 7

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


def run_tool(args):
    """(seconds, output) of one run."""
    start = time.perf_counter()
    output = subprocess.run(args, stdout=subprocess.PIPE, check=False).stdout
    return time.perf_counter() - start, output


def run_window(args, environment):
    """(seconds, lines) of the window's second search in one IDE session."""
    result = subprocess.run(args, env=environment, capture_output=True, text=True, timeout=600)
    rounds = [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]
    if len(rounds) != 2:
        sys.exit(f"the window driver failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return rounds[1]["window_ms"] / 1000, rounds[1]["lines"]


def main():
    root = tempfile.mkdtemp(prefix="findinfiles-bench-")
    home = tempfile.mkdtemp(prefix="findinfiles-bench-home-")
    environment = {**os.environ, "HOME": home,
                   "MALLOWSCRIPT_HOME": os.environ.get("MALLOWSCRIPT_HOME", os.path.join(BUILD, "install") + "/")}
    try:
        make_tree(root)
        total = sum(1 for _ in open(os.path.join(root, "module00", "part0", "source0.mw"))) * FILES
        print(f"tree: {FILES} files, {total} lines; word {WORD!r}; {RUNS} alternating rounds (after one that warms the cache)\n")
        lines_of = lambda out: out.count(b"\n")
        tools = [("mallowscript search code", lambda: run_tool([RUNNER, root, WORD, "*"]), lambda out: int(out.strip() or 0)),
                 ("mallowscript window", lambda: run_window([WINDOW, root, WORD, "2"], environment), None),
                 ("grep -rn", lambda: run_tool(["grep", "-rn", WORD, root]), lines_of),
                 ("mallowscript search code, -i", lambda: run_tool([RUNNER, root, WORD, "*", "-i"]), lambda out: int(out.strip() or 0)),
                 ("mallowscript window, -i", lambda: run_window([WINDOW, root, WORD, "2", "-i"], environment), None),
                 ("grep -rni", lambda: run_tool(["grep", "-rni", WORD, root]), lines_of)]
        if shutil.which("rg"):
            tools.append(("rg -n", lambda: run_tool(["rg", "-n", "--no-config", WORD, root]), lines_of))
            tools.append(("rg -n -j1 (one thread)", lambda: run_tool(["rg", "-n", "-j1", "--no-config", WORD, root]), lines_of))
        else:
            print("(rg not installed: install Debian's ripgrep to compare)")
        times = {name: [] for name, _, _ in tools}
        found = {}
        for round in range(RUNS + 1):
            for name, run, count in tools:
                seconds, output = run()
                found[name] = count(output) if count else output
                if round:
                    times[name].append(seconds)
        print(f"{'tool':30} {'best ms':>9} {'median ms':>10} {'lines':>7}")
        for name, _, _ in tools:
            print(f"{name:30} {min(times[name]) * 1000:9.1f} {statistics.median(times[name]) * 1000:10.1f} {found[name]:7d}")
        for window, peer in (("mallowscript window", "grep -rn"), ("mallowscript window, -i", "grep -rni")):
            ratios = [a / b for a, b in zip(times[window], times[peer])]
            print(f"{window} / {peer} (median of the rounds' ratios): {statistics.median(ratios):.2f}x")
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
