#!/usr/bin/env python3
"""Library command calls black-box: rows of BASIC to the main code's JavaScript
or to the console error, with the installed String and Math libraries and a
fixture library (overloads, deprecated, debugger variant, parameter kinds) in a
private subsystem. Argument: the descriptor packer."""
import json
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from front_test import compile_source, main_code  # noqa: E402
from mwtest import HOME, check, expect_equal, run, run_tests, scratch, write  # noqa: E402

PACKER = sys.argv[1]

FIXTURE = """name Fixture
code fixture.js
command Pick integer : (A)
command Pick3 integer integer integer overload : (A, B, C)
command Pick0 overload : ()
command OldOne integer deprecated : (A)
command Traced string debug-variant : (Text$)
command Scale float double quad : (F.f, D.d, Q.q)
command Anything any : (Value)
command Nothing null : (Value)
command Items array : (Array())
command Entries list : (List())
command Keys map : (Map())
command Hold waits : ()
command Hold2 integer waits overload : (Value)
command Elements arrayitems arraystructure integer : (Array(), Count)
command Shape structureornull : (Value)
command Walk listitems liststructure : (List())
"""

CODE_CASES = [
    ('n = Len("abc")', "v_n=mallow_Len(_S1);"),
    ('a$ = Left(b$, 2)', "v_a=mallow_Left(v_b,2);"),
    # String results join a concatenation; Chr of a constant folds into the literal.
    ('a$ = "<" + UCase(b$) + Chr(65) + ">"', "v_a=_S1+mallow_UCase(v_b)+_S2;"),
    ('a$ = Chr(n)', "v_a=mallow_Chr(v_n);"),
    # Overloads keep the base name in the script.
    ('a$ = Mid(b$, 2)', "v_a=mallow_Mid(v_b,2);"),
    ('a$ = StrF(f.f, 2)', "v_a=mallow_StrF(v_f,2);"),
    ("x = Pick(1) + Pick(1, 2, 3) + Pick()", "v_x=((mallow_Pick(1)+mallow_Pick(1,2,3))+mallow_Pick());"),
    # Floating results are rounded for integer targets and parameters.
    ("d.d = Sqr(2)", "v_d=mallow_Sqr(2);"),
    ("x = Sqr(d.d)", "v_x=mallow_BankerRound(mallow_Sqr(v_d));"),
    ("x = Random(f.f * 2)", "v_x=mallow_Random(mallow_BankerRound((v_f*2)));"),
    ("x = Random(2.5)", "v_x=mallow_Random(2);"),
    ("x = Random(y.q * 2) + Random(Sqr(z) + w)", "v_x=(mallow_Random((v_y*2))+mallow_Random(mallow_BankerRound((mallow_Sqr(v_z)+v_w))));"),
    ("x = Scale(1, 2, 3)", "v_x=mallow_Scale(1,2,3);"),
    ('x = Anything("s") + Anything(f.f)', "v_x=(mallow_Anything(_S1)+mallow_Anything(v_f));"),
    ("x = Nothing(5)", "v_x=mallow_Nothing(null);"),
    # One written array, list or structure argument also fills the element-structure parameter after it.
    ("Structure P : x.l : EndStructure\nDim a.P(3)\nDim n(2)\nx = Elements(a(), 2) + Elements(n(), 1)",
     "mallow_Dim(a_a,7,[3],s_p);\nmallow_Dim(a_n,21,[2],null);\nv_x=(mallow_Elements(a_a,s_p,2)+mallow_Elements(a_n,null,1));"),
    ("Structure P : x.l : EndStructure\nNewList l.P()\nDefine s.P\nx = Walk(l()) + Shape(s) + Shape(1)",
     't_l=mallow_NewList(s_p,"object",false);\nv_x=((mallow_Walk(t_l,s_p)+mallow_Shape(s_p))+mallow_Shape(null));'),
    # Functions of the subsystem's import file: their script names, defaults, and strings for untyped parameters.
    ('x = Vibrate(100) + Vibrate("a", "b")', "v_x=(navigator.vibrate(100,_S1)+navigator.vibrate(_S2,_S3));"),
    ("d.d = Ratio(1) : x = Ratio(2, 3)", "v_d=window.ratio(1,0.5);\nv_x=mallow_BankerRound(window.ratio(2,3));"),
    ("Procedure Vibrate(a)\nEndProcedure\nx = Vibrate(1)", "v_x=f_vibrate(1);"),
    # Overloads by count; simple arguments as they are written, the floating one rounded.
    ("a$ = Mid(b$, i + 1, n * 2) + StrF(f.f, 2) + Trim(b$, c$)\nx = Random(f.f, -3)",
     "v_a=mallow_Mid(v_b,(v_i+1),(v_n*2))+mallow_StrF(v_f,2)+mallow_Trim(v_b,v_c);\nv_x=mallow_Random(mallow_BankerRound(v_f),-3);"),
    # A command as a statement; the nested calls are compiled last argument first.
    ('Traced(Trim(Left(b$, Len(c$))))', "mallow_Traced(mallow_Trim(mallow_Left(v_b,mallow_Len(v_c))));"),
    # Commands of the debugger's library leave nothing without the debugger.
    ("ShowDebugOutput()\nx = 1", "v_x=1;"),
    # Chr() of a constant as a statement folds to a value, which leaves nothing to run.
    ("Chr(65)\nx = 1", ";\nv_x=1;"),
    # Deep nesting compiles in a moment: counting the outer arguments does not compile the inner calls.
    ("a$ = " + "LCase(" * 60 + "b$" + ")" * 60, "v_a=" + "mallow_LCase(" * 60 + "v_b" + ")" * 60 + ";"),
    ("x = " + "Asc(Chr(" * 30 + "65" + "))" * 30,
     "v_x=" + "mallow_Asc(mallow_Chr(" * 29 + "mallow_Asc(_S1)" + "))" * 29 + ";"),
]

ERROR_CASES = [
    # After a module prefix the name is never the command.
    ("DeclareModule M\nEndDeclareModule\nx = M::Len(5)", "Error: Line 3 - Module item 'Len()' not found."),
    ("x = Len(1)", "Error: Line 1 - Bad parameter type: a string is expected."),
    ('x = Sqr("4")', "Error: Line 1 - Bad parameter type, number expected instead of string."),
    ("x = Left(a$)", "Error: Line 1 - Left(): Incorrect number of parameters."),
    ("x = Pick(1, 2)", "Error: Line 1 - Pick(): Incorrect number of parameters."),
    ('x = Len("a"', "Error: Line 1 - Len(): Incorrect number of parameters."),
    ("a$ = Chr($D800)", "Error: Line 1 - Invalid value for Chr(), should be between 0 and $D7FF or between $E000 and $FFFF."),
    ("a$ = Chr($10000)", "Error: Line 1 - Invalid value for Chr(), should be between 0 and $D7FF"),
    ('x = Mid("abc", 1)', "Error: Line 1 - Trying to write a string into a numerical variable."),
    ('x = Len.l("a")', "Error: Line 1 - Syntax error."),
    ('x = *Len("a")', "Error: Line 1 - Syntax error."),
    # The rightmost wrong argument is reported.
    ('a$ = Left(1, "x")', "Error: Line 1 - Bad parameter type, number expected instead of string."),
    ("x = a+Random(b+Random(c+Random(d+Random(e+Random(f+Random(g+Random(h+i)))))))",
     "Error: Line 1 - Too complex expression (out of CPU registers). Please split it."),
    ("x = Items(a)", "Error: Line 1 - Bad parameter type: an array is expected."),
    ("x = Vibrate()", "Error: Line 1 - Too few parameters for Vibrate()."),
    ("Dim n(2)\nx = Elements(n(), 1, 2)", "Error: Line 2 - Elements(): Incorrect number of parameters."),
    ("x = Entries(a)", "Error: Line 1 - Bad parameter type: a list is expected."),
    ("x = Keys(a)", "Error: Line 1 - Bad parameter type: a map is expected."),
    # A lone argument compiled once still ends at its ')'; one with a shift is counted first.
    ("x = Random(y ] )", "Error: Line 1 - Random(): Incorrect number of parameters."),
    ("x = Random(q.q << 64)", "Error: Line 1 - The specified number is incorrect for '<<' or '>>' operators (must be 0-63)."),
    # Several simple arguments are compiled once, and still report what the count finds first (an
    # undeclared name, a wrong end), else the error of the rightmost argument, on its own line.
    ("EnableExplicit\nDefine n, d.d\nd = Pow(n & 1, zzz)", "Error: Line 3 - With 'EnableExplicit', variables have to be declared: zzz."),
    ("Define n, d.d\nd = Pow(n & 1, 2)", "Error: Line 2 - Can't use any of the following operands with float or double"),
    ("x = Random(1, n To 2)", "Error: Line 1 - Random(): Incorrect number of parameters."),
    ("x = InsertString(1,\n 2,\n 3)", "Error: Line 2 - Bad parameter type: a string is expected."),
]


# With the debugger: each statement's line marker (0-based line) and the print.
DEBUG_CASES = [
    ('Debug "Hello"', 'mallowLine=0;\nmallow.debug.Print(_S1);'),
    ("x = 3\nDebug x * 2 : Debug -1", "mallowLine=0;\nv_x=3;\nmallowLine=1;\nmallow.debug.Print((v_x*2));\nmallowLine=1;\n"
     "mallow.debug.Print(-1);"),
    ("Debug 1.5 : Debug 2.5 * 2", "mallowLine=0;\nmallow.debug.Print(1.5);\nmallowLine=0;\nmallow.debug.Print(5);"),
    ('Debug UCase("a") + Len("bc")', "mallowLine=0;\nmallow.debug.Print(mallow_UCase(_S1)+mallow_Str(mallow_Len(_S2)));"),
    # A level above DebugLevel takes the print back, not the marker.
    ("Debug 1, 1\nDebugLevel 2\nDebug 2, 2\nDebug 3, 3", "mallowLine=0;\nmallowLine=1;\nmallowLine=2;\n"
     "mallow.debug.Print(2);\nmallowLine=3;"),
    ("CallDebugger", "mallowLine=0;\ndebugger;"),
    ("FakeReturn", "mallowLine=0;"),
    ("ShowDebugOutput()", "mallowLine=0;\nmallow_ShowDebugOutput();"),
    # Statements in blocks get their markers too; inline JavaScript lines do not.
    ("If x\n  y = 1\nEndIf\n! f();", "mallowLine=0;\nif (v_x) {\nmallowLine=1;\nv_y=1;\nmallowLine=2;\n}\n f();"),
    # DisableDebugger keeps its own marker; without markers Debug and CallDebugger vanish.
    ("x = 1\nDisableDebugger\nDebug x\nCallDebugger\ny = 2\nEnableDebugger\nDebug y",
     "mallowLine=0;\nv_x=1;\nmallowLine=1;\nv_y=2;\nmallowLine=6;\nmallow.debug.Print(v_y);"),
    # A module starts with markers on and hands its setting from the declaration to its code.
    ("DisableDebugger\nDeclareModule M\nDisableDebugger\nEndDeclareModule\nModule M\nx = 1\nEndModule\ny = 2",
     "mallowLine=0;\nmallowLine=2;\nm$v_x=1;\nv_y=2;"),
    # An Import block's lines get no markers; after EndImport they come back, unless they were off.
    ('x = 1\nImport "a"\nG(a)\nEndImport\ny = G(2)', "mallowLine=0;\nv_x=1;\nmallowLine=1;\nmallowLine=4;\nv_y=G(2);"),
    ('DisableDebugger\nImport "a"\nEndImport\ny = 2', "mallowLine=0;\nv_y=2;"),
    ("DeclareModule M : EndDeclareModule\nModule M\nx = 1\nEndModule", "mallowLine=0;\nmallowLine=0;\nmallowLine=1;\nmallowLine=2;\n"
     "m$v_x=1;\nmallowLine=3;"),
]

DEBUG_ERRORS = [
    ("Debug x, y", "Error: Line 1 - Syntax error."),
    ("DebugLevel x", "Error: Line 1 - Syntax error."),
    ("Debug Len(1)", "Error: Line 1 - Bad parameter type: a string is expected."),
]


def debug_main_code(script):
    body = script[script.index(" mallow_InitFunctions();\n") + len(" mallow_InitFunctions();\n"):]
    return body[:body.index("\n}\n\n\nfunction mallow_InitFunctions")]


def test_debug_statements():
    with scratch() as d:
        for source, expected in DEBUG_CASES:
            code, out, script = compile_source(source, d, ["-d"])
            expect_equal((code, out), (0, ""), f"compile of {source!r}")
            expect_equal(debug_main_code(script), expected + "\n", f"code of {source!r}")
        for source, expected in DEBUG_ERRORS:
            code, out, _ = compile_source(source, d, ["-d"])
            expect_equal(code, 1, f"status of {source!r}")
            check(out.startswith(expected), f"{source!r}: expected {expected!r}, got {out!r}")
        # An included file's lines carry its number above the line's 20 bits; the page's
        # start report lists the includes as JavaScript strings.
        write(d, 'inc/a\\b.mwi', "\nDebug 2\n")
        code, out, script = compile_source('Debug 1\nIncludeFile "inc/a\\b.mwi"\nDebug 3', d, ["-d"])
        expect_equal((code, out), (0, ""), "compile with an include")
        check("mallowLine=1048577;\nmallow.debug.Print(2);\nmallowLine=2;\nmallow.debug.Print(3);" in script, script)
        page = open(os.path.join(d, "mallowscript.html")).read()
        check('mallow.debugFilename="t.mw";' in page, page)
        check('mallow.debugIncludes=[\n"' + d + '/inc/a\\\\b.mwi"\n];' in page, page)
        check('window.mallowDebug( { "command": 0,' in page, page)
        # A procedure's body starts with the marker of its Procedure line.
        code, out, script = compile_source("Procedure P()\n  x = 1\nEndProcedure", d, ["-d"])
        check("function f_p() {\nvar v_x=0;\nmallowLine=0;\nmallowLine=1;\nv_x=1;\n" in script, script)
        # Without the debugger Debug lines leave nothing, even when they hold errors.
        code, out, script = compile_source('Debug "a: b", y : x = 1\nDebug Len(1)\nCallDebugger\nDebugLevel 3', d)
        expect_equal((code, out), (0, ""), "compile without the debugger")
        expect_equal(main_code(script), "v_x=1;\n", "code without the debugger")


def import_file(entries):
    """An import library file: (name, script name, flags, parameter types, defaults) per function."""
    def tag(text):
        return text[::-1].encode()
    body = b"Extras\0"
    for name, script, flags, types, defaults in entries:
        body += name.encode() + b"\0" + script.encode() + b"\0" + b"(...)\0"
        body += struct.pack("<IIHHHhh", flags | 0x40000800, 0x4, 8 * len(types), 0, 0, len(types), len(defaults))
        body += bytes(types)
        for value in defaults:
            body += value.encode() + b"\0" if isinstance(value, str) else struct.pack("<d", value)
    return tag("TORV") + bytes(4) + tag("IMP1") + tag("PROC") + struct.pack("<I", len(body)) + body


def fixture_home(folder):
    """A copy of the installation with the fixture library and an import file in subsystem Calls."""
    home = os.path.join(folder, "home")
    shutil.copytree(HOME, home, symlinks=True, ignore=shutil.ignore_patterns("dojo", "*.jar"))
    libraries = os.path.join(home, "subsystems", "Calls", "libraries")
    os.makedirs(libraries)
    write(folder, "fixture/library.txt", FIXTURE)
    write(folder, "fixture/fixture.js", "function mallow_Pick() { return 1; }\n"
          "function mallow_Hold(v) { return new Promise(function (r) { setTimeout(r, 5, v || 7); }); }\n")
    packed = subprocess.run([PACKER, os.path.join(folder, "fixture", "library.txt"),
                             os.path.join(libraries, "fixture.mwl")])
    expect_equal(packed.returncode, 0, "packer status")
    write(libraries, "javascript/extras.imp", import_file([
        ("Vibrate", "navigator.vibrate", 0, [21, 8], ["buzz"]),
        ("Ratio", "window.ratio", 0x8000000, [12, 12], [0.5])]), "wb")
    return dict(os.environ, MALLOWSCRIPT_HOME=home)


def compile_with(folder, env, source, args=()):
    write(folder, "t.mw", source)
    code, out = run(["t.mw", "-q", "-s", "Calls", *args], cwd=folder, env=env)
    script = open(os.path.join(folder, "mallowscript.js")).read() if code == 0 else ""
    return code, out, script


def test_rows():
    with scratch() as d:
        env = fixture_home(d)
        for source, expected in CODE_CASES:
            code, out, script = compile_with(d, env, source)
            expect_equal((code, out), (0, ""), f"compile of {source!r}")
            expect_equal(main_code(script), expected + "\n", f"code of {source!r}")
        for source, expected in ERROR_CASES:
            code, out, _ = compile_with(d, env, source)
            expect_equal(code, 1, f"status of {source!r}")
            check(out.startswith(expected), f"{source!r}: expected {expected!r}, got {out!r}")


def test_new_variables_are_declared_as_written():
    """The new variables of a call's arguments are declared first to last, nested or not."""
    with scratch() as d:
        env = fixture_home(d)
        code, out, script = compile_with(d, env, "s$ = Mid(c$, j, i)\nt$ = Mid(e$, Len(h$), g)\n")
        expect_equal((code, out), (0, ""), "compile")
        names = [line.split("=")[0][4:] for line in script.splitlines() if line.startswith("var v_")]
        expect_equal(names, ["v_s", "v_c", "v_j", "v_i", "v_t", "v_e", "v_h", "v_g"], "declaration order")


def test_use_marks_debugger_variant_and_warning():
    with scratch() as d:
        env = fixture_home(d)
        code, out, script = compile_with(d, env, 'a$ = Chr(65) + Chr(233)\n', ["-d"])
        expect_equal(code, 0, out)
        check('"A\u00e9"' in script or '"A\\u00e9"' in script or "A\u00e9" in script, "folded characters")
        check("function mallow_Pick(" not in script, "an unused library stays out")
        code, out, script = compile_with(d, env, 'Traced("x")\nx = Pick(1)\n', ["-d"])
        expect_equal(code, 0, out)
        check("mallow_Traced_DEBUG(_S1);" in script, "debugger variant")
        check("function mallow_Pick(" in script, "a used library's code is written")
        code, out, script = compile_with(d, env, "ShowDebugOutput()\n", ["-d"])
        check("mallow_ShowDebugOutput();" in script, "debugger library with the debugger on")
        write(d, "t.mw", "x = OldOne(1)\nx = OldOne(2)\n")
        code, out = run(["t.mw", "-s", "Calls"], cwd=d, env=env)
        expect_equal(code, 0, out)
        expect_equal(out.count("Deprecated function 'OldOne()' used."), 2, f"one warning per use: {out}")


def test_waiting_calls_are_awaited():
    """A waiting command is awaited; a procedure that waits becomes async and is
    awaited by its callers, up to the launcher; without a wait the script is as before."""
    with scratch() as d:
        env = fixture_home(d)
        source = ("Procedure Poll(v)\n ProcedureReturn Hold(v) + 1\nEndProcedure\n"
                  "Procedure Twice(v)\n ProcedureReturn Poll(v) * 2\nEndProcedure\n"
                  "x = Hold() + Hold(5)\nRepeat : n + 1 : Until Hold(n) = 3\ny = Twice(4)\n"
                  "! console.log(v_x, v_n, v_y)\n")
        # Megabytes of main code before the first wait: the launcher is made async
        # after the code below it was written out.
        for lead in ["", "z = z + 1\n" * 250000]:
            code, out, script = compile_with(d, env, lead + source)
            expect_equal((code, out), (0, ""), "compile")
            for text in ["MallowLaunch = async function() {\n mallow_InitFunctions();\n",
                         "v_x=((await mallow_Hold())+(await mallow_Hold(5)));", "async function f_poll(v_v) {",
                         "async function f_twice(v_v) {", "(await f_poll(v_v))", "v_y=(await f_twice(4));"]:
                check(text in script, f"{text!r} in {script[-2000:]}")
            expect_equal(script.count("MallowLaunch ="), 1, "one launcher")
            node = shutil.which("node")
            if node:
                ran = subprocess.run([node], input=script + "\nMallowLaunch();", capture_output=True, text=True)
                expect_equal(ran.stdout.strip(), "12 3 10", f"output: {ran.stderr}")
        code, out, script = compile_with(d, env, "Procedure Poll()\n ProcedureReturn Pick(1)\nEndProcedure\nx = Poll()\n")
        check("MallowLaunch = function() {\n" in script and "async" not in script and "await" not in script, script)
        # A call written before the procedure is known to wait cannot wait for it.
        for source in ("Declare P()\nP()\nProcedure P()\n x = Hold()\nEndProcedure\n",
                       "Procedure P()\n P()\n x = Hold()\nEndProcedure\n"):
            code, out, _ = compile_with(d, env, source)
            expect_equal(code, 1, f"status of {source!r}")
            check(out.startswith("Error: Line 4 - Procedure P() waits for events, so it must be defined before "
                                 "it is called.") or out.startswith("Error: Line 3 - Procedure P() waits"), out)


def test_program_runs_under_node():
    """The installed String and Math code computes what the calls ask for."""
    node = shutil.which("node")
    if not node:
        return
    with scratch() as d:
        source = ('a$ = "  Hello World  "\nb$ = Trim(a$)\nn = Len(b$)\nc$ = UCase(Left(b$, 5)) + "|" + Mid(b$, 7)\n'
                  'p = FindString(b$, "o", 6)\nr$ = ReplaceString(b$, "o", "0") + Chr(33)\n'
                  'd.d = Sqr(16) + Pow(2, 3)\ni = Sqr(10)\nf$ = StrF(1.5, 2) + " " + Str(-7) + " " + Hex(255)\n'
                  '! console.log([v_b, v_n, v_c, v_p, v_r, v_d, v_i, v_f].join(";"))\n')
        code, out, script = compile_source(source, d)
        expect_equal((code, out), (0, ""), "compile")
        ran = subprocess.run([node, "-e", open(os.path.join(d, "mallowscript.js")).read() + "\nMallowLaunch();"],
                             capture_output=True, text=True)
        expect_equal(ran.stdout.strip().splitlines()[-1:],
                     ["Hello World;11;HELLO|World;8;Hell0 W0rld!;12;3;1.50 -7 FF"], f"output: {ran.stderr}")


def test_app_build_adds_the_plugins_of_the_program():
    """An app build adds the purchase plug-in, the plug-in lines of the used libraries and
    those named by Import blocks, each once; an unused library adds nothing."""
    with scratch() as d:
        env = fixture_home(d)
        libraries = os.path.join(env["MALLOWSCRIPT_HOME"], "subsystems", "Calls", "libraries")
        for name, command, plugin in (("InAppPurchase", "BuyItem", "cordova-plugin-file"),
                                      ("Unused", "NeverCalled", "cordova-plugin-unused")):
            write(d, f"{name}/library.txt", f"name {name}\ncode code.js\nscript cordova plugin add {plugin}\n"
                  f"script cordova plugin add cordova-plugin-camera\ncommand {command} : ()\n")
            write(d, f"{name}/code.js", f"function mallow_{command}() {{}}\n")
            packed = subprocess.run([PACKER, os.path.join(d, name, "library.txt"), os.path.join(libraries, name + ".mwl")])
            expect_equal(packed.returncode, 0, "packer status")
        bin_folder = os.path.join(d, "bin")
        os.mkdir(bin_folder)
        os.symlink(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "app", "testdata", "standin.py"), os.path.join(bin_folder, "cordova"))
        log = os.path.join(d, "calls.log")
        env.update(STANDIN_LOG=log, PATH=bin_folder + ":" + os.environ["PATH"])
        write(d, "t.mw", 'Import "cordova plugin add cordova-plugin-camera"\nEndImport\n'
                         'Import "cordova plugin add cordova-plugin-vibration"\nEndImport\nBuyItem()')
        code, out = run(["t.mw", "-q", "-s", "Calls", "-a", "-o", "out.apk", "-pi", "com.example.app", "-av", "1.0",
                         "-d", "-ik", "key"], cwd=d, env=env)
        expect_equal(code, 0, out)
        with open(log) as f:
            plugins = [c["args"][2:] for c in map(json.loads, f) if c["args"][:2] == ["plugin", "add"]]
        expect_equal(plugins, [["cordova-plugin-purchase", "--variable", "BILLING_KEY=key"],
                               ["cordova-plugin-file"], ["cordova-plugin-camera"], ["cordova-plugin-vibration"],
                               ["cordova-plugin-nativeaudio"]], "plug-ins added")


run_tests(globals())
