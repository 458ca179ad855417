#!/usr/bin/env python3
"""The installed libraries as the compiler sees them: the command list and help
folders of the standby protocol, the test source, a subsystem's descriptor
shadowing the installation's, and the base and used libraries in a script."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mwtest import HOME, check, expect_equal, home_with_residents, run, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

PACKER = sys.argv[1]


def test_standby_lists_commands_and_help_folders():
    s = Standby()
    s.read_until("READY")
    s.send("FUNCTIONLIST")
    count = int(s.read())
    lines = [s.read() for _ in range(count)]
    expect_equal(s.read(), "OUTPUT\tCOMPLETE", "list end")
    check("Len (String$) - Returns the number of characters." in lines, lines[:5])
    check("AddElement (List()) - Adds an element after the current one and makes it current." in lines, "lists")
    check(not any(line.startswith("Mid2 ") for line in lines), "overloads are not listed")
    names = [line.split(" ")[0].lower() for line in lines]
    check(names == sorted(names), "name order")
    for name, folder in [("len", "String"), ("AddMapElement", "Map"), ("Mid2", "UNKNOWN"), ("Nothing", "UNKNOWN")]:
        s.send("HELPDIRECTORY", name)
        expect_equal(s.read(), folder, "help folder of " + name)
    s.send("IMPORTLIST")
    expect_equal([s.read(), s.read()], ["0", "OUTPUT\tCOMPLETE"], "no import files")
    expect_equal(s.end(), 0, "status")


def test_test_source_calls_every_command():
    with scratch() as d:
        code, _ = run(["-ctf", "t.mw", "-q"], cwd=d)
        expect_equal(code, 0, "status")
        lines = open(os.path.join(d, "t.mw")).read().splitlines()
        for line in ["Len(a$)", "Mid(a$,a,a)", "Mid(a$,a)", "SortArray(Array(),a)", "CopyMap(Map(),Map())"]:
            check(line in lines, line)
        expect_equal(lines[-1], "EndProcedure", "last line")


def test_script_holds_the_base_once_and_the_used_libraries():
    with scratch() as d:
        write(d, "a.mw", 'n = 1\na$ = "n" + n\nb$ = "m" + n\n')
        code, out = run(["a.mw", "-q"], cwd=d)
        expect_equal(code, 0, out)
        script = open(os.path.join(d, "mallowscript.js")).read()
        expect_equal(script.count("function mallow_BankerRound("), 1, "base once")
        expect_equal(script.count("function mallow_Str("), 1, "string library once")
        check("function mallow_NewMap(" not in script, "unused libraries stay out")
        check(script.index("function mallow_Str(") < script.index("MallowLaunch"), "libraries in the head")


def test_resident_file_written_with_r():
    with scratch() as d:
        write(d, "a.mw", "x = 1\n")
        code, out = run(["a.mw", "-r", "out.res"], cwd=d)
        expect_equal(code, 0, out)
        check("Resident 'out.res' created." in out or "out.res' created." in out, out)
        image = open(os.path.join(d, "out.res"), "rb").read()
        expect_equal(image[:12], b"VROT\0\0\0\x009SER", "magic and version")
        expect_equal([image[12 + 8 * i:16 + 8 * i] for i in range(4)], [b"TCRS", b"TSNC", b"RCAM", b"TORP"], "sections")
        # The source's own constants and macros, read back by the next start.
        write(d, "own.mw", '#Small = 300 : #Big = 70000 : #Half = 0.5 : #Name$ = "a\\b"\n'
                           'Macro Twice(v, w = 1) : v * 2 * w : EndMacro\nMacro Seven : 7 : EndMacro\n'
                           'DeclareModule M : #Hidden = 1 : Macro Inner : 2 : EndMacro : EndDeclareModule\n'
                           'Module M : EndModule\n')
        code, out = run(["own.mw", "-r", "own.res", "-q"], cwd=d)
        expect_equal((code, out), (0, ""), "writing the source's declarations")
        home = home_with_residents(d, os.path.join(d, "own.res"))
        write(d, "use.mw", 'x = #Small + #Big + Twice(Seven) + Twice(1, 3)\nd.d = #Half\ns$ = #Name$\n'
                           'CompilerIf Defined(Hidden, 50) = 0 And Defined(Inner, 54) = 0 : y = 1 : CompilerEndIf\n')
        code, out = run(["use.mw", "-q"], cwd=d, env=dict(os.environ, MALLOWSCRIPT_HOME=home))
        expect_equal((code, out), (0, ""), "compiling with the new resident")
        script = open(os.path.join(d, "mallowscript.js")).read()
        check("v_x=70320;\nv_d=0.5;\nv_s=_S1;\nv_y=1;\n" in script and 'var _S1="a\\\\b";' in script, script)


def test_subsystem_descriptor_shadows_the_installation():
    with scratch() as d:
        home = os.path.join(d, "home")
        shutil.copytree(HOME, home, symlinks=True, ignore=shutil.ignore_patterns("dojo", "*.jar"))
        sub = os.path.join(home, "subsystems", "Tiny", "libraries")
        os.makedirs(sub)
        write(d, "tiny/library.txt", "name Tiny\ncode tiny.js\ncommand TinyCommand : ()\n")
        write(d, "tiny/tiny.js", "function mallow_TinyCommand() {}\n")
        packed = subprocess.run([PACKER, os.path.join(d, "tiny", "library.txt"), os.path.join(sub, "string.mwl")])
        expect_equal(packed.returncode, 0, "packer status")
        write(d, "a.mw", 'x = 1\n')
        env = dict(os.environ, MALLOWSCRIPT_HOME=home)
        code, out = run(["a.mw", "-s", "tiny"], cwd=d, env=env)
        expect_equal(code, 0, out)
        check("Loading 'Tiny' subsystem" in out, out)
        s = Standby(["-s", "Tiny"], env=env)
        s.read_until("READY")
        s.send("HELPDIRECTORY", "Len")
        expect_equal(s.read(), "UNKNOWN", "the installation's String library is shadowed")
        s.send("HELPDIRECTORY", "TinyCommand")
        expect_equal(s.read(), "Tiny", "the subsystem's file loads")
        s.end()
        shutil.rmtree(os.path.join(home, "residents"))
        code, out = run(["a.mw"], cwd=d, env=env)
        expect_equal(code, 1, "status without residents")
        check("Can't load any residents." in out, out)


for name, test in list(globals().items()):
    if name.startswith("test_"):
        test()
        print("ok", name)
