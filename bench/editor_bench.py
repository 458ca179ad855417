#!/usr/bin/env python3
# Opening a 100,000-line source beside Geany opening a C file of the same size,
# in alternating rounds: each program starts with the file on its command line
# under a private Xvfb and is timed until its window shows the text highlighted
# (a screenshot of the window holds the keyword colour, dark blue 0x00007F in
# both). Each round also starts each program without a file: the memory the open
# adds is the resident memory (with its heap and anonymous mappings) a second
# after the highlighted window, less that a second after the empty window; a
# first start of each program is not counted (it fills caches). Then a character
# is typed at the end of the source in the IDE; the IDE notes the time from the
# key reaching its editor to the end of the caret update that follows it
# (MALLOWSCRIPT_EDITOR_TIMING). Then the start of a procedure's name is typed on
# a new line: the time from the key to the auto-complete list shown (the third
# character, every Compute<n> procedure of the source matching) and refiltered
# (each further character). Prints medians side by side, and the ratios as
# medians of the per-round ratios.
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
SETTLE = 1.0  # seconds after the window shows before its memory is read
MEMORY_PARTS = ("rss", "heap", "anon")  # resident KB: all, the [heap] mapping, anonymous mappings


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


# Resident KB of a process: all of it, its [heap] mapping and its anonymous mappings.
def resident_memory(pid):
    memory = dict.fromkeys(MEMORY_PARTS, 0)
    part = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                fields = line.split()
                if "-" in fields[0] and not fields[0].endswith(":"):  # a mapping's first line
                    name = fields[5] if len(fields) > 5 else ""
                    part = "heap" if name == "[heap]" else "anon" if name == "" else None
                elif fields[0] == "Rss:":
                    memory["rss"] += int(fields[1])
                    if part:
                        memory[part] += int(fields[1])
    except OSError:
        return None
    return memory


def wait_for_window(process, start, name_pattern):
    while time.perf_counter() - start < 60 and process.poll() is None:
        window = visible_window(name_pattern)
        if window:
            return window
    return None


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


def ide_command(source, scratch):
    prefs = os.path.join(scratch, "bench.prefs")
    with open(prefs, "w") as f:
        f.write("[Global]\nNoSplashScreen = 1\n[Editor]\nX = 0\nY = 0\nWidth = 1000\nHeight = 800\n"
                f"BasicKeywordColor = {KEYWORD_PREFERENCE}\n")
    timing = os.path.join(scratch, "keys.txt")
    environment = {**os.environ, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/",
                   "MALLOWSCRIPT_EDITOR_TIMING": timing}
    return [IDE, "-p", prefs] + ([source] if source else []), environment, timing


def geany_command(source, scratch):
    return ["geany", "-i", "-c", scratch] + ([source] if source else []), {**os.environ, "HOME": scratch}, None


# One start: (seconds to the highlighted window or None, resident memory or None);
# without a source, the time is that of the window and the memory read after it.
def one_start(make_command, name_pattern, source, keystrokes):
    scratch = tempfile.mkdtemp(prefix="editor-bench-")
    command, environment, timing = make_command(source, scratch)
    start = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    if source:
        seconds, window = time_to_highlighted(process, start, name_pattern)
    else:
        window = wait_for_window(process, start, name_pattern)
        seconds = time.perf_counter() - start if window else None
    memory = None
    if seconds is not None:
        time.sleep(SETTLE)
        memory = resident_memory(process.pid)
        if timing and source:
            keystrokes += type_at_end(window, timing)
    stop(process)
    shutil.rmtree(scratch, ignore_errors=True)
    return seconds, memory


class Contender:
    def __init__(self, label, make_command, name_pattern, source):
        self.label, self.make_command, self.name_pattern, self.source = label, make_command, name_pattern, source
        self.rounds = []  # (seconds to highlighted, growth per memory part) or None
        self.empty, self.opened = [], []  # resident KB without and with the file
        self.keystrokes = []

    def warm_up(self):
        one_start(self.make_command, self.name_pattern, None, [])
        one_start(self.make_command, self.name_pattern, self.source, [])

    def run_round(self):
        _, empty = one_start(self.make_command, self.name_pattern, None, [])
        seconds, opened = one_start(self.make_command, self.name_pattern, self.source, self.keystrokes)
        if seconds is None or not empty or not opened:
            self.rounds.append(None)
            return
        self.empty.append(empty["rss"])
        self.opened.append(opened["rss"])
        self.rounds.append((seconds, {part: opened[part] - empty[part] for part in MEMORY_PARTS}))

    def done(self):
        return [r for r in self.rounds if r]

    def report(self, text_bytes):
        done = self.done()
        if not done:
            print(f"{self.label:14s} never showed the file highlighted")
            return
        times = [r[0] for r in done]
        growth = {part: statistics.median(r[1][part] for r in done) for part in MEMORY_PARTS}
        print(f"{self.label:14s} open to highlighted: median {statistics.median(times) * 1000:7.1f} ms "
              f"(min {min(times) * 1000:.1f}, max {max(times) * 1000:.1f}, {len(times)} runs)")
        print(f"{self.label:14s} memory: {statistics.median(self.empty) / 1024:6.1f} MB -> "
              f"{statistics.median(self.opened) / 1024:6.1f} MB; the open adds {growth['rss'] / 1024:5.1f} MB "
              f"(heap {growth['heap'] / 1024:+.1f} MB, anonymous mappings {growth['anon'] / 1024:+.1f} MB; "
              f"{growth['rss'] * 1024 / text_bytes:.1f} bytes per byte of text)")


def paired_ratio(ide, geany, value):
    ratios = [value(a) / value(b) for a, b in zip(ide.rounds, geany.rounds) if a and b and value(b) > 0]
    return statistics.median(ratios) if ratios else None


def main():
    has_geany = shutil.which("geany") is not None
    if not has_geany:
        print("geany is not installed (apt-get install geany)")
    folder = tempfile.mkdtemp(prefix="editor-bench-sources-")
    basic, c = write_sources(folder)
    print(f"sources: {LINES} lines, {os.path.getsize(basic)} bytes (.mw), {os.path.getsize(c)} bytes (.c)")
    ide = Contender("mallowscript", ide_command, "^Mallowscript [0-9]", basic)
    geany = Contender("geany", geany_command, "Geany", c)
    contenders = [ide, geany] if has_geany else [ide]
    for contender in contenders:
        contender.warm_up()
    for _ in range(RUNS):
        for contender in contenders:
            contender.run_round()
    for contender in contenders:
        contender.report(os.path.getsize(basic))
    if ide.keystrokes:
        ordered = sorted(ide.keystrokes)
        print(f"mallowscript keystroke at the end of the source: median {statistics.median(ordered):.2f} ms, "
              f"90th percentile {ordered[int(len(ordered) * 0.9) - 1]:.2f} ms, max {ordered[-1]:.2f} ms "
              f"({len(ordered)} keys; target under 5 ms)")
    for kind, label in (("popup", "auto-complete list shown after the third character"),
                        ("filter", "auto-complete list refiltered after a further character")):
        values = sorted(POPUPS[kind])
        if values:
            print(f"mallowscript {label}: median {statistics.median(values):.2f} ms, max {values[-1]:.2f} ms "
                  f"({len(values)} times; target under 20 ms)")
    if has_geany:
        time_ratio = paired_ratio(ide, geany, lambda r: r[0])
        memory_ratio = paired_ratio(ide, geany, lambda r: r[1]["rss"])
        if time_ratio is not None:
            print(f"mallowscript/geany open to highlighted: {time_ratio:.2f}x")
        if memory_ratio is not None:
            print(f"mallowscript/geany memory the open adds: {memory_ratio:.2f}x (target at most 1.00x)")
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
