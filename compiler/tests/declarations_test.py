# Declarations black-box: constants, enumerations, variables and scopes,
# procedures and modules, as rows of source to the main code's JavaScript or to
# the console error, and programs run under Node.js.
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from front_test import NODE, STUB, compile_source, main_code  # noqa: E402
from mwtest import check, expect_equal, run, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

# Source -> the statements' JavaScript (the variables' declarations left out).
CONSTANT_CODE = [
    ("#A = 1 : #A = 1 : x = #A", "v_x=1;"),
    ("#C = 2.9 : x = #C : y = 2.9", "v_x=3;\nv_y=3;"),          # as a literal of that value
    ("#C = 2.5 : d.d = #C * 2", "v_d=5;"),
    ("#E = 10000000000.0 : x = #E", "v_x=10000000000;"),        # never cut to 32 bits
    ("#B = 1 << 40 : x = #B + a", "v_x=(v_a+1099511627776);"),
    ("#A = 3 : #B = #A * #A + 1 : x = #B", "v_x=10;"),
    ('#S$ = "a" + 1 : s$ = #S$ + "b"', "v_s=_S1;"),
    ('#S = "x" : s$ = #S', "v_s=_S1;"),
    ('s$ = #Null$', 'v_s="";'),
    ('s$ = "a" + #Null$ + "b"', "v_s=_S1;"),
    ("x = #TQ_Compiler_OS + #TQ_Compiler_64Bit * 10 + #TQ_Compiler_Backend", "v_x=15;"),
    ("x = #TQ_Compiler_Version", "v_x=310;"),
    ("\n\nx = #tq_compiler_line", "v_x=3;"),
    ("x = #TQ_Compiler_Debugger + #TQ_Compiler_IsMainFile * 2", "v_x=2;"),
    ("x = #TQ_GadgetType_Frame - 22", "v_x=0;"),                 # from the installed residents
]

CONSTANT_ERRORS = [
    ("#A = 1 : #A = 2", "Error: Line 1 - Constant already declared with a different value: #A."),
    ("#A = 1\n#a = 1.0", "Error: Line 2 - Constant already declared with a different value: #a."),
    ('#A = "1" : #A = 1', "Error: Line 1 - Constant already declared with a different value: #A."),
    ("#S$ = 5", "Error: Line 1 - A numeric value can't be assigned to a string constant."),
    ("#1A = 2", "Error: Line 1 - A constant name needs to start with a character (a-z or _)."),
    ("# = 2", "Error: Line 1 - A constant name needs to start with a character (a-z or _)."),
    ("#A = b + 1", "Error: Line 1 - A constant can't be composed by a variable or a function."),
    ("#A.l = 1", "Error: Line 1 - A constant can't have a type."),
    ("x = #Missing", "Error: Line 1 - Constant not found: #Missing."),
    ("#TQ_Compiler_OS = 4", "Error: Line 1 - Constant already declared with a different value: #TQ_Compiler_OS."),
]


ENUMERATION_ROWS = [
    ("Enumeration\n #A\n #B\n #C = 10\n #D\nEndEnumeration\ns$ = \"\" + #A + #B + #C + #D", "v_s=_S1;"),
    ("Enumeration 5 Step 10 : #A : #B : EndEnumeration : x = #B", "v_x=15;"),
    ("Enumeration -1 Step -1 : #A : #B : EndEnumeration : x = #A * 10 + #B", "v_x=-12;"),
    ("Enumeration 0 Step 2.5 : #A : #B : EndEnumeration : x = #B", "v_x=2;"),  # a rounded step
    ("EnumerationBinary : #A : #B : #C : EndEnumeration : x = #C", "v_x=4;"),
    ("EnumerationBinary 0 : #A : #B : #C : EndEnumeration : x = #C", "v_x=2;"),
    ("Enumeration Colors : #R : #G : EndEnumeration\nEnumeration colors : #B : EndEnumeration : x = #B", "v_x=2;"),
    ("Enumeration 3 : #A\nx = 1\nEndEnumeration", "Error: Line 2 - Only constants are allowed in an Enumeration."),
    ("Enumeration : #A : EndEnumeration : x = #TQ_Compiler_EnumerationValue", "v_x=1;"),
    ("Enumeration 7\n#A : EndEnumeration", ""),
    ("Enumeration\n#A = 1\n#A\nEndEnumeration", "Error: Line 3 - Constant already declared with a different value: #A."),
    ("Enumeration C : #A : EndEnumeration\nEnumeration C 7", "Error: Line 2 - Enumeration 'C' already declared: initial attributes can't be modified."),
    ("EnumerationBinary 1 Step 2", "Error: Line 1 - 'Step' is not supported for 'EnumerationBinary'."),
    ("Enumeration 1.5", "Error: Line 1 - Only integer constant expressions allowed for an Enumeration."),
    ("Enumeration n : EndEnumeration", ""),
    ("Enumeration 0 Step x", "Error: Line 1 - An integer numeric constant is expected after 'Step'."),
    ("Enumeration\nA", "Error: Line 2 - Only constants are allowed in an Enumeration."),
    ("Enumeration\n#", "Error: Line 2 - A constant name needs to start with a character (a-z or _)."),
    ("Enumeration\n#A = b", "Error: Line 2 - Only integer constant expressions allowed for an Enumeration."),
    ("Enumeration\nEnumeration", "Error: Line 2 - Can't have an 'Enumeration' inside another 'Enumeration'."),
    ("EndEnumeration", "Error: Line 1 - 'EndEnumeration' without 'Enumeration'."),
    ("Enumeration Step 1", "Error: Line 1 - Syntax error."),
    ("Enumeration\n#A", "Error: Line 2 - The following end condition keyword is missing: EndEnumeration."),
]


def expect_rows(rows):
    """Each row's source gives its JavaScript, or the console error it starts with."""
    with scratch() as d:
        for source, expected in rows:
            code, out, script = compile_source(source, d)
            if expected.startswith("Error: "):
                check(code == 1 and out.startswith(expected), f"{source!r}: expected {expected!r}, got {out!r}")
            else:
                expect_equal((code, out), (0, ""), f"compile of {source!r}")
                expect_equal(main_code(script), expected + "\n" if expected else "", f"code of {source!r}")


def expect_outputs(rows):
    """Each row's program, run under Node.js, prints the expected line."""
    if not NODE:
        return
    with scratch() as d:
        for source, expected in rows:
            code, out, script = compile_source(source, d)
            expect_equal((code, out), (0, ""), f"compile of {source!r}")
            program = STUB + script + "\nMallowLaunch();\n"
            result = subprocess.run([NODE, "-e", program], capture_output=True, text=True, timeout=30)
            expect_equal(result.stdout.strip(), expected, f"output of {source!r} ({result.stderr})")


def test_constant_rows():
    expect_rows(CONSTANT_CODE + CONSTANT_ERRORS)


def test_enumeration_rows():
    expect_rows(ENUMERATION_ROWS)


def test_string_constants_pool_once():
    with scratch() as d:
        code, out, script = compile_source('#S = "a" + "b"\n#T = "unused"\nx$ = #S\ny$ = #S + "c"', d)
        expect_equal(code, 0, out)
        check('var _S1="ab";\nvar _S2="abc";\n' in script and "unused" not in script, script)


# -t definitions: the value each gives, or the console line that refuses it.
DEFINITION_CASES = [
    ("X=5", "v_x=5;"), ("X=-5", "v_x=-5;"), ("X=+", "v_x=0;"), ("X=1.5", "v_x=2;"),
    ("X=4294967296", "v_x=4294967296;"),
    ("X=1.2.3", 'v_s=_S1;', '"1.2.3"'), ("X=abc", "v_s=_S1;", '"abc"'), ("X=", "v_s=_S1;", '""'),
]
REFUSED_DEFINITIONS = [
    (["-t", "tq_compiler_os=1"], "Can't define a value for a built-in constant: tq_compiler_os\n"),
    (["--constant", "=5"], "A constant name must be specified after --constant.\n"),
    (["-t", "X"], "Error in constant definition: X.\n"),
    (["-t", "X=99999999999999999999"], "Error in constant definition: X=99999999999999999999.\n"),
]


def test_command_line_definitions():
    with scratch() as d:
        for definition, expected, *text in DEFINITION_CASES:
            source = "s$ = #X" if text else "x = #X"
            code, out, script = compile_source(source, d, ["-t", definition])
            expect_equal((code, out), (0, ""), f"compile with {definition}")
            expect_equal(main_code(script), expected + "\n", f"code with {definition}")
            if text:
                check(f"var _S1={text[0]};" in script, script)
        for args, message in REFUSED_DEFINITIONS:
            write(d, "t.mw", "x = 1\n")
            code, out = run(["t.mw", "-q", *args], cwd=d)
            expect_equal(out, message, f"refusal of {args}")
            check(not os.path.exists(os.path.join(d, "none.js")), "nothing compiled")
        code, out, _ = compile_source("#X = 2", d, ["-t", "X=1"])
        check(out.startswith("Error: Line 1 - Constant already declared with a different value: #X."), out)


def test_standby_constants_and_list():
    with scratch() as d:
        write(d, "t.mw", "x = #N + 1\n! console.log(v_x)\n")
        s = Standby()
        s.read_until("READY")
        for definition in ("N=41", "D=0.5", "T=a\\nb", "TQ_Compiler_OS=1", "=3"):
            s.send("CONSTANT", definition)
        s.send("CONSTANTLIST")
        count = int(s.read())
        rows = [s.read() for _ in range(count)]
        expect_equal(s.read(), "OUTPUT\tCOMPLETE", "end of the list")
        for row in ("0\tTQ_Compiler_OS\t5", "0\tTQ_Compiler_Version\t310", "2\tNull$\t", "0\tN\t41",
                    "1\tD\t0.5000000000000000", "2\tT\ta\\nb", "2\tTQ_Compiler_Module\t",
                    "0\tTQ_Compiler_App\t0", "0\tTQ_Compiler_EnumerationValue\t0"):
            check(row in rows, f"{row!r} in {rows}")
        expect_equal(sum(r.split("\t")[1].lower() == "tq_compiler_os" for r in rows), 1, "refused ones")
        s.send("SOURCE", os.path.join(d, "t.mw"))
        s.send("TARGET", os.path.join(d, "o.html"))
        s.send("COMPILE", "DEBUGGER")
        expect_equal(s.compile_answer(), ["SUCCESS"], "compile with a CONSTANT")
        check("v_x=42;" in open(os.path.join(d, "mallowscript.js")).read(), "CONSTANT value used")
        s.send("CONSTANTLIST")
        count = int(s.read())
        later = [s.read() for _ in range(count)]
        check("0\tN\t41" not in later and "0\tTQ_Compiler_Debugger\t0" in later, later)
        expect_equal(len(later), len(rows) - 3, "only the definitions are gone (residents stay)")
        s.read()
        expect_equal(s.end(), 0, "status")


# Programs run under Node.js; each prints through an inline JavaScript line.
RUN_CASES = [
    ('#Greeting = "hi " + 3\n#Half = 0.5\nd.d = #Half * 3\ns$ = #Greeting + "!"\n'
     "! console.log(v_s, v_d)", "hi 3! 1.5"),
]


def test_programs_run_under_node():
    expect_outputs(RUN_CASES)


if __name__ == "__main__":
    for name, test in list(globals().items()):
        if name.startswith("test_"):
            test()
    print("ok")
