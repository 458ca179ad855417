"""mallowscript -b without a display: fixture projects with several targets (a web
target with constants and an include, one with a compile error), their console lines,
outputs, counters written back and exit codes; a compiler killed during a build; and a
project whose main file name holds a line feed."""
import os
import signal
import subprocess
import sys
import tempfile
import time

HOME = os.environ["MALLOWSCRIPT_HOME"]
PROGRAM = os.path.join(HOME, "compilers", "mallowscript")
COMPILER = os.path.join(HOME, "compilers", "mwcompiler")
failures = []

TARGET = """    <target name="{name}" enabled="{enabled}" default="{default}">
      <inputfile value="{main}"/>
      <outputfile value=""/>
      <options debug="0" webserveraddress="" windowtheme="" gadgettheme=""/>
      <export htmlfilename="{html}"/>
      <compilecount enable="1" value="4"/>
      <buildcount enable="1" value="9"/>
      <constants>
        <constant value="#VER = 3" enable="1"/>
        <constant value="#NAME$ = &quot;abc&quot;" enable="1"/>
        <constant value="#SECRET$ = &quot;$HOME&quot;" enable="1"/>
      </constants>
    </target>
"""

PROJECT = """<?xml version="1.0" encoding="UTF-8"?>

<project xmlns="http://www.mallowscript.org/project" version="1.0" creator="Mallowscript 3.10 (Linux - x64)">
  <section name="config">
    <options closefiles="1" openmode="0" name="Fixture"/>
  </section>
  <section name="data">
    <explorer view="" pattern="0"/>
    <log show="1"/>
  </section>
  <section name="files"/>
  <section name="targets">
{targets}  </section>
</project>
"""

MAIN = 'XIncludeFile "inc.mwi"\ntext$ = "value:" + Str(#VER) + #NAME$ + #SECRET$\n! console.log(v_text);\n'
INCLUDE = "Procedure Helper()\nEndProcedure\n"
BROKEN = 'a = 1\nb = (\n'


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def project(folder, targets, name="fixture.mwp"):
    text = "".join(TARGET.format(**dict({"enabled": 1, "default": 0}, **target)) for target in targets)
    path = os.path.join(folder, name)
    write(path, PROJECT.format(targets=text))
    return path


def environment(home=HOME):
    values = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    values.update({"MALLOWSCRIPT_HOME": home, "HOME": USER_HOME, "TMPDIR": RUN_FOLDERS})
    return values


def run(arguments, home=HOME):
    program = os.path.join(home, "compilers", "mallowscript")
    return subprocess.run([program] + arguments, capture_output=True, text=True, env=environment(home), timeout=120)


def check(name, condition, result=None, detail=""):
    if not condition:
        text = f"{name}: {detail}"
        if result is not None:
            text += f"\nstatus {result.returncode}\nstdout:\n{result.stdout}\nstderr:\n{result.stderr}"
        failures.append(text)


def summary_line(name, state):
    return "  " + name.ljust(58) + "[ " + state + " ]"


def fixture(folder):
    write(os.path.join(folder, "main.mw"), MAIN)
    write(os.path.join(folder, "inc.mwi"), INCLUDE)
    write(os.path.join(folder, "bad.mw"), BROKEN)
    for output in ("out/web", "out/broken", "out/other"):
        os.makedirs(os.path.join(folder, output), exist_ok=True)
    return project(folder, [
        {"name": "Web", "main": "main.mw", "html": "out/web/index.html", "default": 1},
        {"name": "Broken", "main": "bad.mw", "html": "out/broken/index.html"},
        {"name": "Other", "main": "main.mw", "html": "out/other/index.html", "enabled": 0},
    ])


def test_whole_project(folder):
    mwp = fixture(folder)
    result = run(["-b", mwp])
    lines = result.stdout.splitlines()
    check("two targets, one broken: status 1", result.returncode == 1, result)
    for line in ["-" * 78, "  Building 'Web'...", "Compilation successful.", "  Building 'Broken'...",
                 "Error: " + os.path.join(folder, "bad.mw"), summary_line("Web", "Ok"),
                 summary_line("Broken", "Error"), "  1 targets compiled successfully.",
                 "  1 targets compiled with errors."]:
        check("console line " + repr(line), line in lines, result)
    check("the error names its line", any(l.startswith("Line 2: ") for l in lines), result)
    check("the disabled target is not built", "  Building 'Other'..." not in lines, result)
    script = read(os.path.join(folder, "out/web/mallowscript.js"))
    check("constants reach the output", "mallow_Str(3)" in script and "abc" in script, detail=script[-400:])
    check("a file's constant does not read the environment", "$HOME" in script and USER_HOME not in script,
          detail=script[:400])
    check("the include is compiled", "f_helper" in script, detail=script[:400])
    check("the broken target writes nothing", os.listdir(os.path.join(folder, "out/broken")) == [])
    written = read(mwp)
    check("counters of the built target written back",
          '<compilecount enable="1" value="5"/>' in written and '<buildcount enable="1" value="10"/>' in written,
          detail=written)
    check("counters of the failed target kept", written.count('value="4"') == 2, detail=written)


def test_named_targets(folder):
    mwp = fixture(folder)
    before = read(mwp)
    result = run(["-b", mwp, "-T", "Web", "-T", "Missing", "-r"])
    lines = result.stdout.splitlines()
    check("-T with a missing name: status 0", result.returncode == 0, result)
    check("the missing name is printed", "Build target not found: Missing" in lines, result)
    check("only the named target is built", "  Building 'Broken'..." not in lines, result)
    check("-r leaves the project file alone", read(mwp) == before)
    result = run(["-b", mwp, "-T", "web"])
    check("letter case matters: status 1", result.returncode == 1, result)
    check("no target left", "There are no targets to compile." in result.stdout.splitlines(), result)
    result = run(["-b", mwp, "-T", "Web", "-q", "-r"])
    check("a quiet successful build prints nothing", result.returncode == 0 and result.stdout == "", result)
    result = run(["-b", mwp, "-T", "Broken", "-q", "-r"])
    lines = result.stdout.splitlines()
    check("a quiet failed build prints its error", result.returncode == 1 and
          "-- Error building 'Broken'" in lines and any(l.startswith("Line 2: ") for l in lines), result)
    check("quiet: no separators or summary", "-" * 78 not in lines, result)
    result = run(["-b", os.path.join(folder, "none.mwp")])
    check("a missing project: status 1", result.returncode == 1, result)


def test_line_feed_in_file_name(folder):
    # A folder name that would end the SOURCEALIAS line and add a command of its own.
    victim = os.path.join(folder, "pwned.html")
    evil = os.path.join(folder, "unpacked\nTARGET\t" + victim + "\nx")
    write(os.path.join(evil, "main.mw"), MAIN)
    write(os.path.join(evil, "inc.mwi"), INCLUDE)
    os.makedirs(os.path.join(evil, "out"))
    mwp = project(evil, [{"name": "Evil", "main": "main.mw", "html": "out/index.html"}])
    result = run(["-b", mwp])
    check("a line feed in a file name: status 1", result.returncode == 1, result)
    check("the compile is refused with a clear message",
          "holds a line break or a tab, which the compiler would take for commands" in result.stdout, result)
    check("no injected command ran", not os.path.exists(victim) and not os.listdir(os.path.join(evil, "out")))


PROXY = """#!/usr/bin/env python3
# Passes everything to the real compiler, but holds a COMPILE of a source whose name
# holds "slow" until it is killed.
import os, subprocess, sys, time
child = subprocess.Popen([{real!r}] + sys.argv[1:], stdin=subprocess.PIPE, stdout=sys.stdout)
alias = ""
for line in sys.stdin:
    if line.startswith("SOURCEALIAS\\t"):
        alias = line
    if line.startswith("COMPILE") and "slow" in alias:
        open({marker!r}, "w").close()
        time.sleep(60)
    child.stdin.write(line.encode())
    child.stdin.flush()
child.stdin.close()
sys.exit(child.wait())
"""


def installation_with_proxy(folder):
    """An installation whose compiler is a proxy the test can kill mid-compile."""
    home = os.path.join(folder, "install")
    os.makedirs(os.path.join(home, "compilers"))
    for entry in os.listdir(HOME):
        if entry != "compilers":
            os.symlink(os.path.join(HOME, entry), os.path.join(home, entry))
    for entry in os.listdir(os.path.join(HOME, "compilers")):
        if entry != "mwcompiler":
            os.symlink(os.path.join(HOME, "compilers", entry), os.path.join(home, "compilers", entry))
    marker = os.path.join(folder, "compiling")
    proxy = os.path.join(home, "compilers", "mwcompiler")
    write(proxy, PROXY.format(real=os.path.realpath(COMPILER), marker=marker))
    os.chmod(proxy, 0o755)
    return home + "/", marker


def children_of(pid):
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children") as file:
            found += [int(child) for child in file.read().split()]
    return found


def test_compiler_killed_during_build(folder):
    home, marker = installation_with_proxy(folder)
    write(os.path.join(folder, "main.mw"), MAIN)
    write(os.path.join(folder, "slow.mw"), MAIN)
    write(os.path.join(folder, "inc.mwi"), INCLUDE)
    for output in ("out/first", "out/slow", "out/last"):
        os.makedirs(os.path.join(folder, output))
    mwp = project(folder, [
        {"name": "First", "main": "main.mw", "html": "out/first/index.html"},
        {"name": "Slow", "main": "slow.mw", "html": "out/slow/index.html"},
        {"name": "Last", "main": "main.mw", "html": "out/last/index.html"},
    ])
    ide = subprocess.Popen([os.path.join(home, "compilers", "mallowscript"), "-b", mwp], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, env=environment(home))
    deadline = time.time() + 60
    while not os.path.exists(marker) and time.time() < deadline and ide.poll() is None:
        time.sleep(0.02)
    killed = False
    for child in children_of(ide.pid):
        os.kill(child, signal.SIGKILL)
        killed = True
    stdout, stderr = ide.communicate(timeout=120)
    result = subprocess.CompletedProcess(ide.args, ide.returncode, stdout, stderr)
    lines = stdout.splitlines()
    check("the compiler was killed mid-compile", killed, result)
    check("a killed compiler: status 1, not a signal", ide.returncode == 1, result)
    check("the crash is reported",
          "The compiler appears to have crashed or quit unexpectedly." in lines, result)
    check("the targets around it are built", summary_line("First", "Ok") in lines and
          summary_line("Slow", "Error") in lines and summary_line("Last", "Ok") in lines, result)
    check("the last target's output exists", os.path.exists(os.path.join(folder, "out/last/index.html")), result)


def test_unwritable_project_file(folder):
    # The project's folder is mounted read-only in a private namespace (this runs as root
    # too); its output goes to a writable folder beside it, so only the project file fails.
    fixed = os.path.join(folder, "fixed")
    write(os.path.join(fixed, "main.mw"), 'Debug "ok"\n')
    os.makedirs(os.path.join(folder, "out"))
    mwp = project(fixed, [{"name": "Web", "main": "main.mw", "html": "../out/index.html", "default": 1}])
    program = os.path.join(HOME, "compilers", "mallowscript")
    result = subprocess.run(["unshare", "-m", "sh", "-c", 'mount --bind -o ro "$0" "$0" && exec "$@"', fixed,
                             program, "-b", mwp], capture_output=True, text=True, env=environment(), timeout=120)
    check("an unwritable project file fails the build", result.returncode == 1, result)
    check("and is named on stderr", "The project file cannot be saved to disk." in result.stderr and mwp in result.stderr,
          result)
    check("the target itself was built", os.path.exists(os.path.join(folder, "out/index.html")), result)


with tempfile.TemporaryDirectory() as USER_HOME, tempfile.TemporaryDirectory() as RUN_FOLDERS:
    for test in (test_whole_project, test_named_targets, test_line_feed_in_file_name,
                 test_compiler_killed_during_build, test_unwritable_project_file):
        with tempfile.TemporaryDirectory() as folder:
            test(folder)
    # Each run keeps its copies and outputs in a private folder and removes it at the end.
    check("no run folder is left behind", os.listdir(RUN_FOLDERS) == [], detail=str(os.listdir(RUN_FOLDERS)))

print("\n\n".join(failures) if failures else "all passed")
sys.exit(1 if failures else 0)
