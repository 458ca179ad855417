#!/usr/bin/env python3
# Opening a 100,000-line source beside Geany opening a C file of the same size:
# each program starts with the file on its command line under a private Xvfb and
# is timed until its window shows the text highlighted (a screenshot of the
# window holds the keyword colour, dark blue 0x00007F in both). Then a character
# is typed at the end of the source in the IDE; the IDE notes the time from the
# key reaching its editor to the end of the caret update that follows it
# (MALLOWSCRIPT_EDITOR_TIMING). Then the start of a procedure's name is typed on
# a new line: the time from the key to the auto-complete list shown (the third
# character, every Compute<n> procedure of the source matching) and refiltered
# (each further character). Prints medians side by side.
# Usage: scripts/run-with-display.sh bench/editor_bench.py [build/install] [runs]
import os, shutil, signal, statistics, subprocess, sys, tempfile, time

HOME = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "build", "install"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 7
IDE = os.path.join(HOME, "compilers", "mallowscript")
LINES = 100000
KEYWORD_RGB = b"\x00\x00\x7f"
KEYWORD_PREFERENCE = 127 * 65536  # the same blue as the IDE stores it (r + g*256 + b*65536)
KEYS_PER_RUN = 10
POPUPS = {"popup": [], "filter": []}  # ms from the key to the auto-complete list shown / refiltered


def write_sources(folder):
    basic, c = [], []
    n = 0
    while len(basic) < LINES:
        n += 1
        basic_block = [f"Procedure Compute{n}(a.l, b.s)", f"  Protected x.l = a * {n} + $FF ; running total",
                       f"  If x > 10 And b <> \"text {n}\"", "    x = x - 1", "  EndIf", "  ProcedureReturn x",
                       "EndProcedure", ""]
        c_block = [f"long compute{n}(long a, const char *b)", "{",
                   f"  long x = a * {n} + 0xFF; /* running total */", f"  if (x > 10 && b != \"text {n}\")",
                   "    x = x - 1;", "  return x;", "}", ""]
        # The C block's comment grows until both files have the same size.
        extra = sum(map(len, basic_block)) - sum(map(len, c_block))
        c_block[2] = c_block[2].replace(" */", " " + "-" * max(extra - 1, 0) + " */") if extra > 0 else c_block[2]
        basic += basic_block
        c += c_block
    paths = os.path.join(folder, "bench.mw"), os.path.join(folder, "bench.c")
    for path, lines in zip(paths, (basic, c)):
        with open(path, "w") as f:
            f.write("\n".join(lines[:LINES]) + "\n")
    return paths


def visible_window(name_pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern],
                           capture_output=True, text=True)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def shows_keyword_colour(window):
    shot = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], capture_output=True)
    data = shot.stdout
    at = data.find(KEYWORD_RGB)
    while at != -1:
        if at % 3 == 0:
            return True
        at = data.find(KEYWORD_RGB, at + 1)
    return False


# Seconds from the start until the window shows highlighted text; None when it never does.
def time_to_highlighted(process, start, name_pattern):
    window = None
    while time.perf_counter() - start < 60 and process.poll() is None:
        window = window or visible_window(name_pattern)
        if not window:
            continue
        taken = time.perf_counter()
        if shows_keyword_colour(window):
            return taken - start, window
    return None, window


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def type_at_end(window, timing_file):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+End"], capture_output=True)
    time.sleep(0.5)
    if os.path.exists(timing_file):
        os.unlink(timing_file)
    for _ in range(KEYS_PER_RUN):
        subprocess.run(["xdotool", "type", "x"], capture_output=True)
        time.sleep(0.1)
    time.sleep(0.3)
    if not os.path.exists(timing_file):
        return []
    with open(timing_file) as f:
        # The first line is the ctrl+End itself only when it came after the file was removed.
        keys = [float(line.split()[1]) for line in f if line.startswith("key ")]
    os.unlink(timing_file)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], capture_output=True)
    time.sleep(0.3)
    for character in "Compute12":
        subprocess.run(["xdotool", "type", character], capture_output=True)
        time.sleep(0.4)
    subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
    time.sleep(0.3)
    popups = {"popup": [], "filter": []}
    if os.path.exists(timing_file):
        with open(timing_file) as f:
            for line in f:
                kind, value = line.split()
                if kind in popups:
                    popups[kind].append(float(value))
    POPUPS["popup"] += popups["popup"]
    POPUPS["filter"] += popups["filter"]
    return keys


def run_ide(source, scratch, keystrokes):
    prefs = os.path.join(scratch, "bench.prefs")
    with open(prefs, "w") as f:
        f.write("[Global]\nNoSplashScreen = 1\n[Editor]\nX = 0\nY = 0\nWidth = 1000\nHeight = 800\n"
                f"BasicKeywordColor = {KEYWORD_PREFERENCE}\n")
    timing = os.path.join(scratch, "keys.txt")
    environment = {**os.environ, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/",
                   "MALLOWSCRIPT_EDITOR_TIMING": timing}
    start = time.perf_counter()
    process = subprocess.Popen([IDE, "-p", prefs, source], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    seconds, window = time_to_highlighted(process, start, "^Mallowscript [0-9]")
    if seconds is not None:
        keystrokes += type_at_end(window, timing)
    stop(process)
    return seconds


def run_geany(source, scratch, keystrokes):
    start = time.perf_counter()
    process = subprocess.Popen(["geany", "-i", "-c", scratch, source], env={**os.environ, "HOME": scratch},
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    seconds, _ = time_to_highlighted(process, start, "Geany")
    stop(process)
    return seconds


def measure(label, runner, source):
    times, keystrokes = [], []
    for _ in range(RUNS):
        scratch = tempfile.mkdtemp(prefix="editor-bench-")
        seconds = runner(source, scratch, keystrokes)
        shutil.rmtree(scratch, ignore_errors=True)
        if seconds is not None:
            times.append(seconds)
    if not times:
        print(f"{label:14s} never showed the file highlighted")
        return None, keystrokes
    print(f"{label:14s} open to highlighted: median {statistics.median(times) * 1000:7.1f} ms "
          f"(min {min(times) * 1000:.1f}, max {max(times) * 1000:.1f}, {len(times)} runs)")
    return statistics.median(times), keystrokes


def main():
    if not shutil.which("geany"):
        print("geany is not installed (apt-get install geany)")
    folder = tempfile.mkdtemp(prefix="editor-bench-sources-")
    basic, c = write_sources(folder)
    print(f"sources: {LINES} lines, {os.path.getsize(basic)} bytes (.mw), {os.path.getsize(c)} bytes (.c)")
    ide, keystrokes = measure("mallowscript", run_ide, basic)
    geany, _ = measure("geany", run_geany, c) if shutil.which("geany") else (None, [])
    if keystrokes:
        ordered = sorted(keystrokes)
        print(f"mallowscript keystroke at the end of the source: median {statistics.median(ordered):.2f} ms, "
              f"90th percentile {ordered[int(len(ordered) * 0.9) - 1]:.2f} ms, max {ordered[-1]:.2f} ms "
              f"({len(ordered)} keys; target under 5 ms)")
    for kind, label in (("popup", "auto-complete list shown after the third character"),
                        ("filter", "auto-complete list refiltered after a further character")):
        values = sorted(POPUPS[kind])
        if values:
            print(f"mallowscript {label}: median {statistics.median(values):.2f} ms, max {values[-1]:.2f} ms "
                  f"({len(values)} times; target under 20 ms)")
    if ide and geany:
        print(f"mallowscript/geany open to highlighted: {ide / geany:.2f}x")
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
