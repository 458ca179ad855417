#!/usr/bin/env python3
# Opening many small files from the command line, beside Geany: under a private
# Xvfb with openbox, each program starts with COUNT files (32 lines each) and is
# timed until its window's title names the last of them, then quit with Alt+F4.
# Rounds alternate between the programs; medians per count, the time per file
# and each count's time against the one before (linear work: 2x for twice the
# files), then the IDE against Geany as medians of the rounds' ratios.
# Usage: scripts/run-with-display.sh bench/open_many_bench.py [build/install] [rounds] [counts...]
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

HOME = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "build", "install"))
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
COUNTS = [int(n) for n in sys.argv[3:]] or [125, 250, 500, 1000]
IDE = os.path.join(HOME, "compilers", "mallowscript")
TIMEOUT = 600


def make_files(folder, count):
    names = []
    for i in range(count):
        name = os.path.join(folder, f"file{i:04d}.mw")
        with open(name, "w") as f:
            f.write("".join(f"Procedure P{i}_{k}(a)\n  x = a * {k}\n  ProcedureReturn x\nEndProcedure\n" for k in range(8)))
        names.append(name)
    return names


def window_titled(pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], capture_output=True, text=True)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def one_open(command, title_pattern, environment):
    """Seconds until a window titled with the last file shows, or None."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    window = None
    while window is None and time.perf_counter() - start < TIMEOUT and process.poll() is None:
        window = window_titled(title_pattern)
        if window is None:
            time.sleep(0.05)
    seconds = time.perf_counter() - start
    if window:
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], capture_output=True)
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    return seconds if window else None


def ide_open(files, scratch):
    environment = {**os.environ, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/"}
    last = os.path.basename(files[-1])
    return one_open([IDE, "-p", os.path.join(scratch, "bench.prefs")] + files, f"^Mallowscript [0-9].* - {last}$",
                    environment)


def geany_open(files, scratch):
    environment = {**os.environ, "HOME": scratch}
    last = os.path.basename(files[-1])
    return one_open(["geany", "-i", "-c", scratch] + files, f"^\\*?{last} - ", environment)


def main():
    folder = tempfile.mkdtemp(prefix="open-many-bench-")
    try:
        files = make_files(folder, max(COUNTS))
        contenders = {"mallowscript": ide_open, "geany": geany_open}
        times = {(name, count): [] for name in contenders for count in COUNTS}
        for _ in range(ROUNDS):
            for count in COUNTS:
                for name, run in contenders.items():
                    scratch = tempfile.mkdtemp(prefix="open-many-home-")
                    times[(name, count)].append(run(files[:count], scratch))
                    shutil.rmtree(scratch, ignore_errors=True)
        print(f"{ROUNDS} alternating rounds, load {os.getloadavg()[0]:.1f}; seconds until the last file's tab shows (medians)")
        print(f"{'files':>6} {'mallowscript s':>15} {'ms/file':>8} {'x prev':>7} {'geany s':>9} {'ms/file':>8} {'x prev':>7} {'ide/geany':>10}")
        previous = {}
        for count in COUNTS:
            row = f"{count:6d}"
            for name in contenders:
                done = [t for t in times[(name, count)] if t is not None]
                if not done:
                    row += f" {'(no window)':>15} {'':>8} {'':>7}"
                    continue
                median = statistics.median(done)
                growth = f"{median / previous[name]:.2f}" if name in previous else ""
                previous[name] = median
                row += f" {median:15.2f} {median / count * 1000:8.1f} {growth:>7}"
            ratios = [a / b for a, b in zip(times[("mallowscript", count)], times[("geany", count)]) if a and b]
            row += f" {statistics.median(ratios):9.2f}x" if ratios else ""
            print(row)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


main()
