#!/usr/bin/env python3
# Cold start of the IDE beside Geany, in alternating rounds: under a private Xvfb
# with openbox, each program is started, timed until its main window is mapped,
# its resident memory (VmRSS of the window's process) read a second after that,
# and quit with Alt+F4. Prints the medians of the start time, of the resident
# memory after start and of the peak memory (the program with the children it
# waited for, as /usr/bin/time reports it), then the IDE's figures against
# Geany's as medians of the per-round ratios. The IDE runs with its default
# settings, and once more without its splash window.
# Usage: scripts/run-with-display.sh bench/startup_bench.py [build/install] [rounds]
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

HOME = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "build", "install"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
IDE = os.path.join(HOME, "compilers", "mallowscript")
SETTLE = 1.0  # seconds after the window shows before its memory is read


def visible_window(name_pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern], capture_output=True, text=True)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def resident_kb(window):
    pid = subprocess.run(["xdotool", "getwindowpid", window], capture_output=True, text=True).stdout.strip()
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def one_start(command, name_pattern, environment):
    """(seconds to the window, resident KB after start, peak KB), or None when no window showed."""
    stats = tempfile.mktemp(prefix="startup-time-")
    start = time.perf_counter()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", stats] + command, env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    window, seconds, resident = None, None, 0
    while window is None and time.perf_counter() - start < 30:
        window = visible_window(name_pattern)  # one run at a time: no other window has the name
    seconds = time.perf_counter() - start
    if window:
        time.sleep(SETTLE)
        resident = resident_kb(window)
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], capture_output=True)
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        window = None
    with open(stats) as f:
        report = f.read().split()
    peak_kb = int(report[-1]) if report else 0
    if os.environ.get("BENCH_DEBUG"):
        print(command[0], window, seconds, resident, report, process.returncode)
    os.unlink(stats)
    return (seconds, resident, peak_kb) if window else None


class Contender:
    def __init__(self, label, command, name_pattern, make_environment):
        self.label, self.command, self.name_pattern, self.make_environment = label, command, name_pattern, make_environment
        self.rounds = []  # (seconds, resident KB, peak KB) or None

    def run_once(self):
        scratch = tempfile.mkdtemp(prefix="startup-bench-")
        try:
            self.rounds.append(one_start(self.command(scratch), self.name_pattern, self.make_environment(scratch)))
        finally:
            shutil.rmtree(scratch, ignore_errors=True)

    def report(self):
        done = [r for r in self.rounds if r]
        if not done:
            print(f"{self.label:14s} never showed its main window")
            return
        print(f"{self.label:14s} {statistics.median(r[0] for r in done) * 1000:9.1f} "
              f"{statistics.median(r[1] for r in done) / 1024:13.1f} {statistics.median(r[2] for r in done) / 1024:10.1f}"
              f"   ({len(done)} runs)")


def ratio(ide, peer, field):
    pairs = [a[field] / b[field] for a, b in zip(ide.rounds, peer.rounds) if a and b and b[field]]
    return statistics.median(pairs) if pairs else float("nan")


def main():
    base = dict(os.environ)
    ide_environment = lambda scratch: {**base, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/"}

    def without_splash(scratch):
        prefs = os.path.join(scratch, "bench.prefs")
        with open(prefs, "w") as f:
            f.write("[Global]\nNoSplashScreen = 1\n")
        return [IDE, "-p", prefs]

    ide = Contender("mallowscript", lambda scratch: [IDE, "-p", os.path.join(scratch, "bench.prefs")],
                    "^Mallowscript [0-9]", ide_environment)
    no_splash = Contender("  no splash", without_splash, "^Mallowscript [0-9]", ide_environment)
    geany = Contender("geany", lambda scratch: ["geany", "-i", "-c", scratch], "Geany",
                      lambda scratch: {**base, "HOME": scratch})
    # The first GTK program on a display probes its GL visuals (loading the GL
    # drivers) and leaves them on the root window for later ones: one start of
    # each, not counted, makes every counted start a later one.
    for contender in (ide, geany):
        contender.run_once()
        contender.rounds.clear()
    for _ in range(RUNS):  # alternating rounds: a change of the machine's load hits all alike
        for contender in (ide, geany, no_splash):
            contender.run_once()
    print(f"{'program':14s} {'start ms':>9} {'RSS after MB':>13} {'peak MB':>10}   (medians)")
    for contender in (ide, no_splash, geany):
        contender.report()
    for contender in (ide, no_splash):
        print(f"{contender.label.strip()}/geany (median of the rounds' ratios): start {ratio(contender, geany, 0):.2f}x, "
              f"RSS after start {ratio(contender, geany, 1):.2f}x, peak {ratio(contender, geany, 2):.2f}x")


main()
