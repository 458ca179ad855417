#!/usr/bin/env python3
# Cold start of the IDE beside Geany: under a private Xvfb with openbox, each
# program is started, timed until its main window is mapped, and quit with
# Alt+F4; prints the median start time and the median peak memory (the
# program with the children it waited for, as /usr/bin/time reports it). The
# IDE runs with its default settings, and once more without its splash window.
# Usage: scripts/run-with-display.sh bench/startup_bench.py [build/install] [runs]
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

HOME = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "build", "install"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
IDE = os.path.join(HOME, "compilers", "mallowscript")


def visible_window(name_pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern], capture_output=True, text=True)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def one_start(command, name_pattern, environment):
    stats = tempfile.mktemp(prefix="startup-time-")
    start = time.perf_counter()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", stats] + command, env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    window, seconds = None, None
    while window is None and time.perf_counter() - start < 30:
        window = visible_window(name_pattern)  # one run at a time: no other window has the name
    seconds = time.perf_counter() - start
    if window:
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
        print(command[0], window, seconds, report, process.returncode)
    os.unlink(stats)
    return (seconds if window else None), peak_kb


def measure(label, command, name_pattern, make_environment):
    times, peaks = [], []
    for _ in range(RUNS):
        scratch = tempfile.mkdtemp(prefix="startup-bench-")
        seconds, peak = one_start(command(scratch), name_pattern, make_environment(scratch))
        shutil.rmtree(scratch, ignore_errors=True)
        if seconds is not None:
            times.append(seconds)
            peaks.append(peak)
    if not times:
        print(f"{label:12s} never showed its main window")
        return None
    print(f"{label:12s} median start {statistics.median(times) * 1000:7.1f} ms   "
          f"median peak memory {statistics.median(peaks) / 1024:6.1f} MB   ({len(times)} runs)")
    return statistics.median(times), statistics.median(peaks)


def main():
    base = dict(os.environ)
    ide = measure("mallowscript", lambda scratch: [IDE, "-p", os.path.join(scratch, "bench.prefs")],
                  "^Mallowscript [0-9]", lambda scratch: {**base, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/"})
    def without_splash(scratch):
        prefs = os.path.join(scratch, "bench.prefs")
        with open(prefs, "w") as f:
            f.write("[Global]\nNoSplashScreen = 1\n")
        return [IDE, "-p", prefs]
    measure("  no splash", without_splash, "^Mallowscript [0-9]",
            lambda scratch: {**base, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/"})
    geany = measure("geany", lambda scratch: ["geany", "-i", "-c", scratch], "Geany",
                    lambda scratch: {**base, "HOME": scratch})
    if ide and geany:
        print(f"mallowscript/geany: start {ide[0] / geany[0]:.2f}x, memory {ide[1] / geany[1]:.2f}x")


main()
