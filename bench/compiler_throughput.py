#!/usr/bin/env python3
# Compiler throughput benchmark (run by hand, not by CI): generates programs of
# 10k, 100k and 1M lines of typical code (statements, procedures, modules,
# a few arrays, lists, maps and structures),
# compiles each with mwcompiler and prints source lines per second and peak
# memory, next to esbuild (installed from npm into a scratch folder)
# transforming the same program's JavaScript. The two tools take turns, RUNS
# times each, and each one's fastest run counts, so a cold start or a busy
# moment of the machine does not decide a figure or the ratio.
# Usage: MALLOWSCRIPT_HOME=build/install/ bench/compiler_throughput.py [sizes...]
import os
import resource
import subprocess
import sys
import tempfile
import time

ESBUILD_VERSION = "0.28.2"
RUNS = 5
BLOCK = """\
total = total + i * 3 - (i / 2)
If total > 1000 And i % 7 = 0
  total = total - 1000
ElseIf total < 0 Or i = 3
  total = 0
Else
  count + 1
EndIf
For j = 1 To 4 Step 1
  value.d = value + j * 0.5
  If j = 2 : Continue : EndIf
Next
While count > 10
  count - 3
Wend
Select i % 4
  Case 0, 1
    name$ = "even" + i
  Case 2 To 3
    name$ = name$ + "!" + total
  Default
    name$ = ""
EndSelect
Repeat
  k = k + 2
Until k >= 6
k = 0
i + 1
"""


# Procedure and module code: parameters with defaults, locals, a static, a
# global, a module with a public constant, variable and procedure, and calls.
PROCEDURE = """\
Procedure.i Work{n}(a, b = 2, label$ = "p")
  Protected sum, s$
  Static calls
  calls + 1
  For j = 1 To 3
    sum + a * j - b
  Next
  s$ = label$ + sum
  total + 1
  ProcedureReturn sum + calls
EndProcedure
k = Work{n}(i) + Work{n}(i, 3, "q")
DeclareModule Unit{n}
  #Scale = 3
  Global level
  Declare.i Grow(v)
EndDeclareModule
Module Unit{n}
  Procedure.i Grow(v)
    level + v * #Scale
    ProcedureReturn level
  EndProcedure
EndModule
k = Unit{n}::Grow(k) + Unit{n}::level
"""

# Arrays, lists and maps: declarations, elements, ForEach, whole ones passed on.
COLLECTIONS = """\
Procedure.i Tally{n}(Array v.l(1), List l.s(), Map m.i())
  Protected j, s
  For j = 0 To ArraySize(v())
    s + v(j)
  Next
  ForEach l()
    m(l()) + 1
  Next
  ProcedureReturn s + MapSize(m())
EndProcedure
Dim values{n}.l(8)
values{n}(i % 8) = i
NewList words{n}.s()
AddElement(words{n}()) : words{n}() = "w" + i
NewMap seen{n}.i(16)
k = Tally{n}(values{n}(), words{n}(), seen{n}())
"""


# Structures: a nested one with a fixed array and a pointer field, field paths,
# a copy, a procedure taking a pointer, an interface call and a prototype call.
STRUCTURES = """\
Structure Spot{n}
  x.l
  y.l
EndStructure
Structure Track{n}
  name$
  at.Spot{n}
  path.Spot{n}[3]
  *next.Track{n}
EndStructure
Procedure.i Walk{n}(*t.Track{n})
  ProcedureReturn *t\\at\\x + *t\\path[1]\\y
EndProcedure
Define a{n}.Track{n}, b{n}.Track{n}
a{n}\\at\\x = i : a{n}\\path[1]\\y = k
a{n}\\next = @b{n}
b{n} = a{n}
k = Walk{n}(@a{n}) + b{n}\\next\\at\\y
"""

STRUCTURE_HEAD = """\
Interface IBench
  Step.i(v.i)
EndInterface
Prototype.i BenchFn(v.i)
Procedure.i Triple(v.i)
  ProcedureReturn v * 3
EndProcedure
obj.IBench
fn.BenchFn = @Triple()
"""

STRUCTURE_CALLS = "If obj : k = obj\\Step(k) : EndIf\nk = fn(k) % 1000\n"


def generate(path, lines):
    block_lines = (BLOCK.count("\n") + PROCEDURE.count("\n") + COLLECTIONS.count("\n") + STRUCTURES.count("\n") +
                   STRUCTURE_CALLS.count("\n"))
    with open(path, "w") as f:
        f.write("Global total = 0\ncount = 0 : i = 0 : k = 0 : value.d = 0 : name$ = \"\"\n")
        f.write(STRUCTURE_HEAD)
        for n in range(max(1, lines // block_lines)):
            f.write(BLOCK)
            f.write(PROCEDURE.format(n=n))
            f.write(COLLECTIONS.format(n=n))
            f.write(STRUCTURES.format(n=n))
            f.write(STRUCTURE_CALLS)


def run_measured(command, cwd):
    """Runs a command; returns (seconds, peak resident kilobytes)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{command[0]} failed: {process.stderr.read().decode()}")
    return elapsed, usage.ru_maxrss


def fastest_runs(commands, cwd):
    """Runs the commands in turn, RUNS rounds; the fastest (seconds, peak kilobytes) of each."""
    rounds = [[run_measured(command, cwd) for command in commands] for _ in range(RUNS)]
    return [min(times) for times in zip(*rounds)]


def install_esbuild(folder):
    subprocess.run(["npm", "install", "--silent", "--no-audit", "--no-fund", "--prefix", folder,
                    f"esbuild@{ESBUILD_VERSION}"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(folder, "node_modules", ".bin", "esbuild")


def count_lines(path):
    with open(path, "rb") as f:
        return sum(1 for _ in f)


def main():
    home = os.environ.get("MALLOWSCRIPT_HOME")
    if not home:
        raise SystemExit("MALLOWSCRIPT_HOME must name the installation (build/install/)")
    home = os.path.abspath(home)   # the programs are compiled from a scratch folder
    os.environ["MALLOWSCRIPT_HOME"] = home
    compiler = os.path.join(home, "compilers", "mwcompiler")
    sizes = [int(s) for s in sys.argv[1:]] or [10_000, 100_000, 1_000_000]
    with tempfile.TemporaryDirectory(prefix="mwbench-") as scratch:
        esbuild = install_esbuild(os.path.join(scratch, "npm"))
        print(f"{'lines':>9} {'mw s':>8} {'mw lines/s':>12} {'mw MB':>7} "
              f"{'js lines':>9} {'esbuild s':>9} {'esb lines/s':>12} {'esb MB':>7} {'ratio':>6}")
        for size in sizes:
            source = os.path.join(scratch, f"bench{size}.mw")
            generate(source, size)
            lines = count_lines(source)
            compile_command = [compiler, source, "-q", "-o", f"bench{size}.html", "-js", f"bench{size}.js"]
            run_measured(compile_command, scratch)   # writes the script esbuild reads
            script = os.path.join(scratch, f"bench{size}.js")
            js_lines = count_lines(script)
            esbuild_command = [esbuild, script, f"--outfile={script}.out.js", "--log-level=error"]
            (seconds, peak), (esb_seconds, esb_peak) = fastest_runs([compile_command, esbuild_command], scratch)
            rate, esb_rate = lines / seconds, js_lines / esb_seconds
            print(f"{lines:>9} {seconds:>8.3f} {rate:>12,.0f} {peak / 1024:>7.1f} "
                  f"{js_lines:>9} {esb_seconds:>9.3f} {esb_rate:>12,.0f} {esb_peak / 1024:>7.1f} "
                  f"{rate / esb_rate:>6.2f}")


if __name__ == "__main__":
    main()
