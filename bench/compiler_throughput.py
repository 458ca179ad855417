#!/usr/bin/env python3
# Compiler throughput benchmark (run by hand, not by CI): generates programs of
# 10k, 100k and 1M lines of typical code (statements, procedures, modules,
# a few arrays, lists, maps and structures), compiles each with mwcompiler and
# prints source lines per second and peak memory, next to the peers on the same
# program: `tcc -c` on its C translation, `luac -p` on its Lua translation and
# esbuild (installed from npm into a scratch folder) bundling and minifying the
# compiled JavaScript. The tools take turns, RUNS times each, and each one's
# fastest run counts, so a cold start or a busy moment of the machine does not
# decide a figure or a ratio.
# Usage: MALLOWSCRIPT_HOME=build/install/ bench/compiler_throughput.py [sizes...]
import os
import subprocess
import sys
import tempfile
import time

ESBUILD_VERSION = "0.28.2"
LUAC = "luac5.4"   # Debian packages tcc and lua5.4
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


# The same mix by hand in C (for `tcc -c`) and in Lua (for `luac -p`): one
# translation per part, block for block, so each peer reads the same program.
# The library calls a BASIC program makes are extern functions in C; the
# parts use "{n}" for their number, as the BASIC ones do, but are numbered by
# replacement since C and Lua use braces themselves.
C_HEAD = """\
typedef struct Node { struct Node *next; const char *text; } Node;
typedef struct List { Node *first, *last; } List;
typedef struct Map Map;
const char *cat(const char *a, const char *b);
const char *catn(const char *a, long n);
void AddElement(List *l);
long *MapSlot(Map *m, const char *key);
long MapSize(Map *m);
Map *NewMap(long size);
long total, count, i, k;
double value;
const char *name = "";
typedef long (*BenchFn)(long);
typedef struct IBenchVt { long (*Step)(void *self, long v); } IBenchVt;
typedef struct IBench { IBenchVt *vt; } IBench;
static long Triple(long v) {
  return v * 3;
}
IBench *obj;
BenchFn fn = Triple;
"""

C_DECLARATIONS = """\
static long Work{n}_calls;
long Work{n}(long a, long b, const char *label) {
  long sum = 0, j;
  const char *s = "";
  Work{n}_calls += 1;
  for (j = 1; j <= 3; j += 1) {
    sum += a * j - b;
  }
  s = catn(label, sum);
  total += 1;
  return sum + Work{n}_calls;
}
enum { Unit{n}_Scale = 3 };
long Unit{n}_level;
long Unit{n}_Grow(long v) {
  Unit{n}_level += v * Unit{n}_Scale;
  return Unit{n}_level;
}
long Tally{n}(long *v, long size, List *l, Map *m) {
  long j, s = 0;
  Node *e;
  for (j = 0; j <= size; j++) {
    s += v[j];
  }
  for (e = l->first; e; e = e->next) {
    *MapSlot(m, e->text) += 1;
  }
  return s + MapSize(m);
}
long values{n}[9];
List words{n};
Map *seen{n};
struct Spot{n} {
  int x;
  int y;
};
struct Track{n} {
  const char *name;
  struct Spot{n} at;
  struct Spot{n} path[3];
  struct Track{n} *next;
};
long Walk{n}(struct Track{n} *t) {
  return t->at.x + t->path[1].y;
}
struct Track{n} a{n}, b{n};
"""

C_CODE = """\
void Part{n}(void) {
  long j;
  total = total + i * 3 - (i / 2);
  if (total > 1000 && i % 7 == 0) {
    total = total - 1000;
  } else if (total < 0 || i == 3) {
    total = 0;
  } else {
    count += 1;
  }
  for (j = 1; j <= 4; j += 1) {
    value = value + j * 0.5;
    if (j == 2) { continue; }
  }
  while (count > 10) {
    count -= 3;
  }
  switch (i % 4) {
    case 0: case 1:
      name = catn("even", i);
      break;
    case 2: case 3:
      name = catn(cat(name, "!"), total);
      break;
    default:
      name = "";
  }
  do {
    k = k + 2;
  } while (!(k >= 6));
  k = 0;
  i += 1;
  k = Work{n}(i, 2, "p") + Work{n}(i, 3, "q");
  k = Unit{n}_Grow(k) + Unit{n}_level;
  values{n}[i % 8] = i;
  AddElement(&words{n}); words{n}.last->text = catn("w", i);
  seen{n} = NewMap(16);
  k = Tally{n}(values{n}, 8, &words{n}, seen{n});
  a{n}.at.x = i; a{n}.path[1].y = k;
  a{n}.next = &b{n};
  b{n} = a{n};
  k = Walk{n}(&a{n}) + b{n}.next->at.y;
  if (obj) { k = obj->vt->Step(obj, k); }
  k = fn(k) % 1000;
}
"""

LUA_HEAD = """\
total = 0
count = 0 ; i = 0 ; k = 0 ; value = 0 ; name = ""
function Triple(v)
  return v * 3
end
obj = nil
fn = Triple
function copy(t)
  local c = {}
  for key, v in pairs(t) do c[key] = v end
  return c
end
"""

LUA_BLOCK = """\
total = total + i * 3 - (i // 2)
if total > 1000 and i % 7 == 0 then
  total = total - 1000
elseif total < 0 or i == 3 then
  total = 0
else
  count = count + 1
end
for j = 1, 4, 1 do
  value = value + j * 0.5
  if j == 2 then goto continue end
  ::continue::
end
while count > 10 do
  count = count - 3
end
do
  local s = i % 4
  if s == 0 or s == 1 then
    name = "even" .. i
  elseif s >= 2 and s <= 3 then
    name = name .. "!" .. total
  else
    name = ""
  end
end
repeat
  k = k + 2
until k >= 6
k = 0
i = i + 1
Work{n}_calls = 0
function Work{n}(a, b, label)
  b = b or 2 ; label = label or "p"
  local sum, s = 0, ""
  Work{n}_calls = Work{n}_calls + 1
  for j = 1, 3 do
    sum = sum + a * j - b
  end
  s = label .. sum
  total = total + 1
  return sum + Work{n}_calls
end
k = Work{n}(i) + Work{n}(i, 3, "q")
Unit{n} = { Scale = 3, level = 0 }
function Unit{n}.Grow(v)
  Unit{n}.level = Unit{n}.level + v * Unit{n}.Scale
  return Unit{n}.level
end
k = Unit{n}.Grow(k) + Unit{n}.level
function Tally{n}(v, l, m)
  local s, size = 0, 0
  for j = 0, #v do
    s = s + v[j]
  end
  for _, e in ipairs(l) do
    m[e] = (m[e] or 0) + 1
  end
  for _ in pairs(m) do size = size + 1 end
  return s + size
end
values{n} = {}
values{n}[i % 8] = i
words{n} = {}
words{n}[#words{n} + 1] = "w" .. i
seen{n} = {}
k = Tally{n}(values{n}, words{n}, seen{n})
function Walk{n}(t)
  return t.at.x + t.path[2].y
end
a{n} = { name = "", at = { x = 0, y = 0 }, path = { { x = 0, y = 0 }, { x = 0, y = 0 }, { x = 0, y = 0 } } }
b{n} = copy(a{n})
a{n}.at.x = i ; a{n}.path[2].y = k
a{n}.next = b{n}
b{n} = copy(a{n})
k = Walk{n}(a{n}) + b{n}.next.at.y
if obj then k = obj:Step(k) end
k = fn(k) % 1000
"""


def block_count(lines):
    block_lines = (BLOCK.count("\n") + PROCEDURE.count("\n") + COLLECTIONS.count("\n") + STRUCTURES.count("\n") +
                   STRUCTURE_CALLS.count("\n"))
    return max(1, lines // block_lines)


def generate_c(path, lines):
    with open(path, "w") as f:
        f.write(C_HEAD)
        for n in range(block_count(lines)):
            f.write(C_DECLARATIONS.replace("{n}", str(n)))
            f.write(C_CODE.replace("{n}", str(n)))


def generate_lua(path, lines):
    with open(path, "w") as f:
        f.write(LUA_HEAD)
        for n in range(block_count(lines)):
            # A Lua function holds at most 32,767 locals: each part is a function.
            f.write(f"function Part{n}()\n" + LUA_BLOCK.replace("{n}", str(n)) + "end\n")


def generate(path, lines):
    with open(path, "w") as f:
        f.write("Global total = 0\ncount = 0 : i = 0 : k = 0 : value.d = 0 : name$ = \"\"\n")
        f.write(STRUCTURE_HEAD)
        for n in range(block_count(lines)):
            f.write(BLOCK)
            f.write(PROCEDURE.format(n=n))
            f.write(COLLECTIONS.format(n=n))
            f.write(STRUCTURES.format(n=n))
            f.write(STRUCTURE_CALLS)


def run_measured(command, cwd):
    """Runs a command; returns its seconds."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, _ = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{command[0]} failed: {process.stderr.read().decode()}")
    return elapsed


def peak_kilobytes(command, cwd):
    """A command's own peak resident kilobytes, through /usr/bin/time: a child forked
    from this script would count this script's memory as its own."""
    with tempfile.NamedTemporaryFile("r", suffix=".peak") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, cwd=cwd, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return int(report.read().split()[-1])


def fastest_runs(commands, cwd):
    """Runs the commands in turn, RUNS rounds; the fastest seconds and the peak kilobytes of each."""
    rounds = [[run_measured(command, cwd) for command in commands] for _ in range(RUNS)]
    return [(min(times), peak_kilobytes(command, cwd)) for command, times in zip(commands, zip(*rounds))]


def install_esbuild(folder):
    subprocess.run(["npm", "install", "--silent", "--no-audit", "--no-fund", "--prefix", folder,
                    f"esbuild@{ESBUILD_VERSION}"], check=True, stdout=subprocess.DEVNULL)


def count_lines(path):
    with open(path, "rb") as f:
        return sum(1 for _ in f)


def peer_commands(scratch, size, script):
    """The peers' commands on the same program: (name, command) rows."""
    c_file, lua_file = os.path.join(scratch, f"bench{size}.c"), os.path.join(scratch, f"bench{size}.lua")
    generate_c(c_file, size)
    generate_lua(lua_file, size)
    esbuild = os.path.join(scratch, "npm", "node_modules", ".bin", "esbuild")
    return [("tcc -c", ["tcc", "-c", c_file, "-o", f"bench{size}.o"]),
            ("luac -p", [LUAC, "-p", lua_file]),
            ("esbuild", [esbuild, script, "--bundle", "--minify", f"--outfile={script}.out.js",
                         "--log-level=error"])]


def main():
    home = os.environ.get("MALLOWSCRIPT_HOME")
    if not home:
        raise SystemExit("MALLOWSCRIPT_HOME must name the installation (build/install/)")
    home = os.path.abspath(home)   # the programs are compiled from a scratch folder
    os.environ["MALLOWSCRIPT_HOME"] = home
    compiler = os.path.join(home, "compilers", "mwcompiler")
    sizes = [int(s) for s in sys.argv[1:]] or [10_000, 100_000, 1_000_000]
    with tempfile.TemporaryDirectory(prefix="mwbench-") as scratch:
        install_esbuild(os.path.join(scratch, "npm"))
        print("Each peer's time and peak memory on the same program; x = peer time / mwcompiler time.")
        print(f"{'lines':>9} {'mw s':>7} {'mw lines/s':>11} {'mw MB':>6} | " +
              " | ".join(f"{name:>7} s {'MB':>6} {'x':>5}" for name in ("tcc -c", "luac -p", "esbuild")))
        for size in sizes:
            source = os.path.join(scratch, f"bench{size}.mw")
            generate(source, size)
            lines = count_lines(source)
            compile_command = [compiler, source, "-q", "-o", f"bench{size}.html", "-js", f"bench{size}.js"]
            run_measured(compile_command, scratch)   # writes the script esbuild reads
            peers = peer_commands(scratch, size, os.path.join(scratch, f"bench{size}.js"))
            results = fastest_runs([compile_command] + [command for _, command in peers], scratch)
            seconds, peak = results[0]
            cells = [f"{peer_seconds:>9.3f} {peer_peak / 1024:>6.1f} {peer_seconds / seconds:>5.2f}"
                     for peer_seconds, peer_peak in results[1:]]
            print(f"{lines:>9} {seconds:>7.3f} {lines / seconds:>11,.0f} {peak / 1024:>6.1f} | " + " | ".join(cells))


if __name__ == "__main__":
    main()
