#!/usr/bin/env python3
# Times "mallowscript -b" building a project of 20 targets of 5,000 lines each (one
# compiler kept in standby for all of them), side by side with the same 20 compiles
# run as separate mwcompiler processes in a shell loop. Ten rounds taken in turns;
# each side's fastest round counts.
# Usage: bench/commandline_build_bench.py [build/install]   (run by hand; prints figures)
import os, subprocess, sys, tempfile, time

HOME = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "build", "install")) + "/"
IDE = os.path.join(HOME, "compilers", "mallowscript")
COMPILER = os.path.join(HOME, "compilers", "mwcompiler")
TARGETS, LINES, ROUNDS = 20, 5000, 10

TARGET = """    <target name="T{n}" enabled="1" default="{default}">
      <inputfile value="src/t{n}.mw"/>
      <outputfile value=""/>
      <options debug="0" webserveraddress="" windowtheme="" gadgettheme=""/>
      <export htmlfilename="ide/t{n}/index.html"/>
    </target>
"""
PROJECT = """<?xml version="1.0" encoding="UTF-8"?>

<project xmlns="http://www.mallowscript.org/project" version="1.0" creator="Mallowscript 3.10 (Linux - x64)">
  <section name="config">
    <options closefiles="1" openmode="0" name="Bench"/>
  </section>
  <section name="targets">
{targets}  </section>
</project>
"""


def source(n):
    lines, i = [], 0
    while len(lines) < LINES - 9:
        lines += [f"Procedure P{n}_{i}(a, b)", f"  Protected c = a + b * {i}", "  If c > 10", "    c - 1",
                  "  EndIf", "  ProcedureReturn c * 2", "EndProcedure", f"x{i} = P{n}_{i}(1, 2)",
                  f"s$ = s$ + Str(x{i})"]
        i += 1
    lines += ["; end"] * (LINES - len(lines))
    return "\n".join(lines) + "\n"


def timed(command, environment):
    start = time.perf_counter()
    result = subprocess.run(command, env=environment, capture_output=True, text=True)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"failed: {command}\n{result.stdout}{result.stderr}")
    return elapsed


with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as user_home:
    for n in range(TARGETS):
        os.makedirs(os.path.join(folder, "ide", f"t{n}"))
        os.makedirs(os.path.join(folder, "loop", f"t{n}"), exist_ok=True)
        os.makedirs(os.path.join(folder, "src"), exist_ok=True)
        with open(os.path.join(folder, "src", f"t{n}.mw"), "w") as file:
            file.write(source(n))
    project = os.path.join(folder, "bench.mwp")
    with open(project, "w") as file:
        file.write(PROJECT.format(targets="".join(TARGET.format(n=n, default=int(n == 0)) for n in range(TARGETS))))
    loop = " ".join(f'"{COMPILER}" src/t{n}.mw -o loop/t{n}/index.html -q || exit 1;' for n in range(TARGETS))
    environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    environment.update({"MALLOWSCRIPT_HOME": HOME, "HOME": user_home})
    ide_times, loop_times = [], []
    os.chdir(folder)
    for _ in range(ROUNDS):
        ide_times.append(timed([IDE, "-b", project, "-q", "-r"], environment))
        loop_times.append(timed(["sh", "-c", loop], environment))
    ide, shell = min(ide_times), min(loop_times)
    print(f"{TARGETS} targets of {LINES} lines, best of {ROUNDS} rounds")
    print(f"  mallowscript -b (one standby compiler)    {ide * 1000:8.1f} ms")
    print(f"  shell loop of {TARGETS} mwcompiler processes   {shell * 1000:8.1f} ms")
    print(f"  ratio (loop / mallowscript -b)             {shell / ide:8.2f}")
