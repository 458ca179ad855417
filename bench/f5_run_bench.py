#!/usr/bin/env python3
# Times F5 in the IDE on a 10,000-line program, from the command to the page fetched in
# full from its web server (compile in the standby compiler, server started in the first
# round and reused after, browser started), side by side with bare mwcompiler compiling
# the same program with the same debugger option. Rounds after the first are the steady
# state; the first includes the server's start. Medians and minimums of each. Then
# SESSIONS fresh sessions run F5 twice with the page shown in the web view tool: the
# first F5 of a session starts the web engine too.
# Usage: scripts/run-with-display.sh bench/f5_run_bench.py [build] [rounds]
import json, os, socket, statistics, subprocess, sys, tempfile, time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build"))
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 15
LINES = 10000
SESSIONS = 5
HOME = os.path.join(BUILD, "install") + "/"
DRIVER = os.path.join(BUILD, "ide", "build", "mwf5bench")
COMPILER = os.path.join(HOME, "compilers", "mwcompiler")


def program():
    lines, i = [], 0
    while len(lines) < LINES - 9:
        lines += [f"Procedure P{i}(a, b)", f"  Protected c = a + b * {i}", "  If c > 10", "    c - 1",
                  "  EndIf", "  ProcedureReturn c * 2", "EndProcedure", f"x{i} = P{i}(1, 2)",
                  f"s$ = s$ + Str(x{i})"]
        i += 1
    lines += ["; end"] * (LINES - len(lines))
    return "\n".join(lines) + "\n"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def bare_compiles(source, folder, environment):
    times = []
    for _ in range(ROUNDS):
        start = time.perf_counter()
        result = subprocess.run([COMPILER, source, "-d", "-q", "-o", os.path.join(folder, "bare.html")],
                                env=environment, capture_output=True, text=True, cwd=folder)
        times.append((time.perf_counter() - start) * 1000)
        if result.returncode != 0:
            sys.exit(f"mwcompiler failed:\n{result.stdout}{result.stderr}")
    return times


def ide_rounds(source, environment):
    result = subprocess.run([DRIVER, source, str(free_port()), str(ROUNDS + 1)], env=environment,
                            capture_output=True, text=True, timeout=600)
    rounds = [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]
    if len(rounds) != ROUNDS + 1 or not all(r["ok"] for r in rounds):
        sys.exit(f"the IDE driver failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return rounds


def web_view_sessions(source, environment):
    """(first F5, second F5) of each fresh session, in ms until the web view showed the page."""
    firsts, seconds = [], []
    for _ in range(SESSIONS):
        result = subprocess.run([DRIVER, source, str(free_port()), "2", "webview"], env=environment,
                                capture_output=True, text=True, timeout=600)
        rounds = [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]
        if len(rounds) != 2 or not all(r["ok"] for r in rounds):
            sys.exit(f"the IDE driver failed in the web view ({result.returncode}):\n{result.stdout}{result.stderr}")
        firsts.append(rounds[0]["shown_ms"])
        seconds.append(rounds[1]["shown_ms"])
    return firsts, seconds


def row(name, values):
    return f"{name:<44} median {statistics.median(values):7.1f} ms   min {min(values):7.1f} ms"


with tempfile.TemporaryDirectory() as folder:
    environment = {**os.environ, "MALLOWSCRIPT_HOME": HOME, "HOME": folder}
    source = os.path.join(folder, "f5.mw")
    with open(source, "w") as f:
        f.write(program())
    bare = bare_compiles(source, folder, environment)
    rounds = ide_rounds(source, environment)
    first, steady = rounds[0], rounds[1:]
    served = [r["served_ms"] for r in steady]
    command = [r["command_ms"] for r in steady]
    print(f"{LINES} lines, {ROUNDS} rounds, load {os.getloadavg()[0]:.1f}")
    print(row("bare mwcompiler -d (process start included)", bare))
    print(row("IDE F5 -> page served", served))
    print(row("IDE F5 -> command returned", command))
    print(f"{'IDE first F5 (server started) -> page served':<44} {first['served_ms']:7.1f} ms")
    print(f"IDE adds (medians, served - bare): {statistics.median(served) - statistics.median(bare):+.1f} ms")
    firsts, seconds = web_view_sessions(source, environment)
    print(row(f"web view, first F5 of a session -> shown", firsts) + f"   ({SESSIONS} sessions)")
    print(row(f"web view, second F5 -> shown", seconds))
