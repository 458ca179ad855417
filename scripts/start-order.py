#!/usr/bin/env python3
# Writes ide/shell/startorder.ld, the link's list of the functions the IDE runs
# from its start until a few seconds after its main window shows, followed by
# those that opening a source file adds, then those its quit adds: placed side by
# side, the start, the first file and the quit map few pages of code. It runs the
# built IDE once under callgrind on a display. Re-run it when the start-up code
# changes much; functions the list misses only lie elsewhere.
# Usage: scripts/run-with-display.sh scripts/start-order.py [build/install]
import glob, os, re, subprocess, sys, tempfile, time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
HOME = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "install"))
PROGRAM = os.path.join(HOME, "compilers", "mallowscript-gui")


# A source with what the scanner, the styling, the folding and the procedure
# browser meet in a usual file; it opens with the caret on a block keyword.
SAMPLE_SOURCE = """Procedure.l Scaled(value.l, by.l = 2)
  ProcedureReturn value * by ; sample
EndProcedure

DeclareModule Shapes
  Structure Point
    x.l
    y.l
  EndStructure
  Declare.l Area(*p.Point, w.l = 2)
EndDeclareModule

Module Shapes
  Procedure.l Area(*p.Point, w.l = 2)
    Protected total.l = *p\\x * w ; running total
    If total > 10 And w <> 3
      total - 1
    EndIf
    ProcedureReturn total
  EndProcedure
EndModule

Macro Twice(a)
  (a) * 2
EndMacro

; TODO: more shapes
Global NewList names.s()
Dim values.d(10)
For i = 0 To 10
  values(i) = Twice(i) + Shapes::Area(@p, $FF)
Next
Select i
  Case 1 : Debug "one"
  Default : Debug Str(i)
EndSelect
"""


def send_source(work, run_directory):
    """Opens a sample source in the running IDE as a second start of the program does: its
    request, complete before it has its name, in the folder the running IDE watches."""
    source = os.path.join(work, "sample.mw")
    with open(source, "w") as f:
        f.write(SAMPLE_SOURCE * 40)
    request = os.path.join(run_directory, "mallowscript", "request-1")
    with open(request + ".new", "wb") as f:
        f.write(source.encode() + b"\0")
    os.rename(request + ".new", request)
    deadline = time.time() + 120
    while os.path.exists(request) and time.time() < deadline:
        time.sleep(0.5)


def profile(work):
    """The callgrind profiles of the IDE's start with its first seconds, of a file opened then,
    and of the rest of its run."""
    scratch = tempfile.mkdtemp(prefix="start-order-", dir=work)
    run_directory = os.path.join(scratch, "run")
    os.mkdir(run_directory, 0o700)
    environment = {**os.environ, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/", "XDG_RUNTIME_DIR": run_directory}
    output = os.path.join(work, "callgrind.out")
    preferences = os.path.join(scratch, "prefs")
    with open(preferences, "w") as f:
        f.write("[Global]\nRunOnce = 1\n")  # the IDE takes files handed over
    ide = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                            f"--callgrind-out-file={output}", PROGRAM, "-p", preferences],
                           env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 300
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Mallowscript [0-9]"],
                               capture_output=True, text=True).stdout.split()
        if found:
            time.sleep(15)  # the work of the window's first second, run slowly by callgrind
            subprocess.run(["callgrind_control", "--dump", str(ide.pid)], capture_output=True, timeout=120)
            send_source(work, run_directory)
            time.sleep(20)  # the file's scan, styling and lists, run slowly by callgrind
            subprocess.run(["callgrind_control", "--dump", str(ide.pid)], capture_output=True, timeout=120)
            subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], timeout=60)
            subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"])
            break
        time.sleep(0.5)
    ide.wait(timeout=300)
    # The dumps are parts 1 and 2; the end of the run writes the last part.
    return sorted(glob.glob(output + "*"), key=lambda part: int(part.rsplit(".", 1)[1]) if part[-1].isdigit() else 1 << 30)


def program_functions():
    listing = subprocess.run(["nm", PROGRAM], capture_output=True, text=True, check=True).stdout
    return {f[2] for f in (line.split() for line in listing.splitlines()) if len(f) == 3 and f[1] in "tTWw"}


def functions_run(profile_file, defined):
    """The program's own functions the profile names, in its order."""
    names = {}
    with open(profile_file) as f:
        for line in f:
            if line.startswith(("fn=", "cfn=")):
                name = re.sub(r"'\d+$", "", line.split("=", 1)[1].strip())  # callgrind's mark of a recursion level
                if name in defined and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_.$]*", name):
                    names.setdefault(name, None)
    return list(names)


def main():
    with tempfile.TemporaryDirectory() as work:
        defined = program_functions()
        names = list(dict.fromkeys(name for part in profile(work) for name in functions_run(part, defined)))
    with open(os.path.join(SOURCE, "ide", "shell", "startorder.ld"), "w") as f:
        f.write("/* Written by scripts/start-order.py: the functions the IDE runs at start, then opening a file, then at quit, placed together. */\n")
        f.write("SECTIONS {\n  .text.startorder : {\n    *(.text.startup .text.startup.*)\n")
        for name in names:
            f.write(f"    *(.text.{name})\n")
            # A complete constructor or destructor is an alias of the base one, whose section it is.
            base = re.sub(r"([CD])1E", r"\g<1>2E", name, count=1)
            if base != name:
                f.write(f"    *(.text.{base})\n")
        f.write("  }\n} INSERT BEFORE .text;\n")
    print(f"{len(names)} functions")


if __name__ == "__main__":
    main()
