#!/usr/bin/env python3
# Writes ide/shell/startorder.ld, the link's list of the functions the IDE runs
# from its start until a few seconds after its main window shows, followed by
# those its quit adds: placed side by side, the start and the quit map few pages
# of code. It runs the built IDE once under callgrind on a display. Re-run it when the start-up code changes much; functions
# the list misses only lie elsewhere.
# Usage: scripts/run-with-display.sh scripts/start-order.py [build/install]
import glob, os, re, subprocess, sys, tempfile, time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
HOME = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "install"))
PROGRAM = os.path.join(HOME, "compilers", "mallowscript-gui")


def profile(work):
    """The callgrind profiles of the IDE's start with its first seconds, and of the rest of its run."""
    scratch = tempfile.mkdtemp(prefix="start-order-", dir=work)
    environment = {**os.environ, "HOME": scratch, "MALLOWSCRIPT_HOME": HOME + "/"}
    output = os.path.join(work, "callgrind.out")
    ide = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                            f"--callgrind-out-file={output}", PROGRAM, "-p", os.path.join(scratch, "prefs")],
                           env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 300
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Mallowscript [0-9]"],
                               capture_output=True, text=True).stdout.split()
        if found:
            time.sleep(15)  # the work of the window's first second, run slowly by callgrind
            subprocess.run(["callgrind_control", "--dump", str(ide.pid)], capture_output=True, timeout=120)
            subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], timeout=60)
            subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"])
            break
        time.sleep(0.5)
    ide.wait(timeout=300)
    parts = sorted(glob.glob(output + "*"))  # the dump is part 1; the end of the run writes the last part
    return output + ".1", [part for part in parts if part != output + ".1"]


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
        start, rest = profile(work)
        names = functions_run(start, defined)
        names = list(dict.fromkeys(names + [name for part in rest for name in functions_run(part, defined)]))
    with open(os.path.join(SOURCE, "ide", "shell", "startorder.ld"), "w") as f:
        f.write("/* Written by scripts/start-order.py: the functions the IDE runs at start, then at quit, placed together. */\n")
        f.write("SECTIONS {\n  .text.startorder : {\n    *(.text.startup .text.startup.*)\n")
        for name in names:
            f.write(f"    *(.text.{name})\n")
            # A complete constructor or destructor is an alias of the base one, whose section it is.
            base = re.sub(r"([CD])1E", r"\g<1>2E", name, count=1)
            if base != name:
                f.write(f"    *(.text.{base})\n")
        f.write("  }\n} INSERT BEFORE .text;\n")
    print(f"{len(names)} functions")


main()
