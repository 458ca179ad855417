# Macros black-box: definitions with parameters and defaults, expansion with
# name pasting and expansion counts, UndefineMacro, their errors, and the report
# of an error inside expanded text on the console, in the macro file and in standby.
import os
import resource
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from front_test import compile_source, expect_code_rows, expect_error_rows  # noqa: E402
from mwtest import COMPILER, check, expect_equal, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402


def lines(*rows):
    return "\n".join(rows)


TWICE = lines("Macro Twice(x)", "x*2", "EndMacro")
ADD = lines("Macro Add(a, b = 2)", "x = a + b", "EndMacro")
MODULE_M = lines("DeclareModule M", "Macro Pub : 5 : EndMacro", "EndDeclareModule",
                 "Module M", "Macro Priv(v) : v * 2 : EndMacro", "a = Priv(Pub) + Pub - 1", "EndModule")

# Source -> the main code's JavaScript.
CODE_CASES = [
    (lines(TWICE, "a = Twice(3)"), "v_a=6;"),
    (lines(TWICE, "a = Twice(b + 1) + Twice(Twice(c))"), "v_a=((v_b+((v_c*2)*2))+2);"),   # pasted as text
    (lines(ADD, "Add(1)", "Add(1, 5) : y = Add"), "v_x=3;\nv_x=6;\nv_y=v_add;"),
    # Without parentheses the macro is a word; with them it needs its '('.
    (lines("Macro Pi", "3", "EndMacro", "x = Pi", "Macro F(x)", "x", "EndMacro", "F = 2"), "v_x=3;\nv_f=2;"),
    # '#Name' is a constant's name; 'Pre#Name' pastes the macro onto Pre.
    (lines("Macro Name", "5", "EndMacro", "#Name = 1", "x = #Name", "Pre#Name = 2"), "v_x=1;\nv_pre5=2;"),
    (lines("Macro Field(p)", "var_#p#_x = 1", "EndMacro", "Field(q)"), "v_var_q_x=1;"),
    (lines("Macro C", "MacroExpandedCount", "EndMacro", "x = C", "y = C"), "v_x=1;\nv_y=2;"),
    # A body of several statements, and one-line definitions.
    (lines("Macro Three", "x = 1", "y = 2 : z = 3", "EndMacro", "Three"), "v_x=1;\nv_y=2;\nv_z=3;"),
    (lines("Macro P(a) : a + 1 : EndMacro", "x = P(2)"), "v_x=3;"),
    (lines("Macro Add2(a, b)", "a + b", "EndMacro", "Macro Dbl(v)", "Add2(v, v)", "EndMacro", "x = Dbl(4)"), "v_x=8;"),
    (lines('Macro S(t)', 's$ = t', 'EndMacro', 'S("a,b)")'), "v_s=_S1;"),
    (lines("Macro E", "EndMacro", "x = 1 E"), "v_x=1;"),
    (lines("UndefineMacro Unknown", "Macro Q", "1", "EndMacro", "UndefineMacro Q", "x = Q"), "v_x=v_q;"),
    (lines("CompilerIf 0", "Macro Hidden", "1", "EndMacro", "CompilerEndIf", "x = Hidden"), "v_x=v_hidden;"),
    # Macros of a module: public ones outside through M:: or UseModule, private ones inside only;
    # global macros are not seen inside a module.
    (lines(MODULE_M, "a = M::Pub + M::Pub", "UseModule M", "b = Pub", "UndefineMacro M::Pub", "c = Pub"),
     "m$v_a=14;\nv_a=10;\nv_b=5;\nv_c=v_pub;"),
    (lines("Macro G : 1 : EndMacro", "DeclareModule N : EndDeclareModule", "Module N", "x = G", "EndModule", "y = G"),
     "m$v_x=m$v_g;\nv_y=1;".replace("m$", "n$")),
    # Uses in any letter case, after an escaped quote, in later statements of a line.
    (lines(TWICE, "y = 1 : x = tWiCe(y) ; Twice(9)", 'Macro T : "t" : EndMacro', 's$ = ~"a\\"b" + T : z = TWICE(2)'),
     "v_y=1;\nv_x=(v_y*2);\nv_s=_S1;\nv_z=4;"),
]

# Source -> the console error text.
ERROR_CASES = [
    (lines(ADD, "Add()"), "Error: Line 4 - Can't specify empty parameter for a macro."),
    (lines(ADD, "Add(1,2,3)"), "Error: Line 4 - Too many parameters for Add()."),
    (lines(TWICE, "a = Twice(1"), "Error: Line 4 - Syntax error."),
    (lines(TWICE, "a = Twice(,2)"), "Error: Line 4 - Can't specify empty parameter for a macro."),
    (lines("Macro N(a, b)", "a", "EndMacro", "x = N(1)"), "Error: Line 4 - Not enough parameters for the macro: N()."),
    ("Macro M(a = 1, b)\nEndMacro", "Error: Line 1 - All optional parameters must be grouped at the end."),
    ("Macro M(a, a)\nEndMacro", "Error: Line 1 - Macro parameter can't be declared twice: a."),
    ("Macro M(a = )\nEndMacro", "Error: Line 1 - The default value for a parameter is missing."),
    ("Macro M(a$)\nEndMacro", "Error: Line 1 - Syntax error."),
    ("Macro 1M\nEndMacro", "Error: Line 1 - A constant name needs to start with a character"),
    ("Macro M\nEndMacro\nMacro m\nEndMacro", "Error: Line 3 - Macro already declared: m."),
    ("Macro While\nEndMacro", "Error: Line 1 - A macro can't have the same name as a keyword: While."),
    ("v = 1\nMacro v\nEndMacro", "Error: Line 2 - A macro can't have the same name as a variable: v."),
    (lines("Macro R", "R", "EndMacro", "x = R"), "Error: Line 4 - Endless recursivity detected in the Macro."),
    ("UndefineMacro", "Error: Line 1 - Syntax error."),
    (lines(MODULE_M, "x = M::Priv(1)"), "Error: Line 8 - Module item 'Priv' is not declared as public."),
    (lines("Macro Pub : 1 : EndMacro", MODULE_M, "UseModule M"),
     "Error: Line 9 - Module public item 'Pub()' already declared in global scope."),
    ("UndefineMacro Nowhere::X", "Error: Line 1 - Module not found: Nowhere."),
    (lines("Macro W", "With a", "EndMacro", "W"), "Error: Line 4 - 'With' can't be used in a Macro."),
    ("Macro Open\nx = 1", "Error: Line 2 - 'EndMacro' is missing."),
    (lines("Macro Big(x)", "x x x x x x x x x x", "EndMacro", "Macro B2(x)", "Big(Big(Big(Big(Big(x)))))", "EndMacro",
           "a = B2(B2(" + "abcdefghij" * 8 + "))"), "Error: Line 7 - Macro too big."),
]


def test_code_rows():
    expect_code_rows(CODE_CASES)


def test_error_rows():
    expect_error_rows(ERROR_CASES)


def test_deeply_nested_uses_stop_early_in_little_memory():
    """Uses nested in arguments past what an expression may nest are refused as it would be;
    16,000 levels once took 760 MB (each level held a copy of the rest of the line)."""
    def limit_memory():
        resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))
    with scratch() as d:
        write(d, "t.mw", lines("Macro Add1(x)", "((x) + 1)", "EndMacro", "a = " + "Add1(" * 16000 + "a" + ")" * 16000))
        result = subprocess.run([COMPILER, "t.mw", "-q"], cwd=d, capture_output=True, text=True, timeout=60,
                                preexec_fn=limit_memory)
        expect_equal((result.returncode, result.stdout.splitlines()[:1]),
                     (1, ["Error: Line 4 - Too complex expression (out of CPU registers). Please split it."]),
                     "deep macro uses")

FAILING = lines("Macro Three", "x = 1", "y = 7 / 0", "z = 3", "EndMacro", "", "Three")


def test_error_in_expansion_on_console_and_in_the_private_macro_file():
    with scratch() as d:
        env_home = os.path.join(d, "home")
        os.makedirs(env_home)
        old = os.environ.get("HOME"), os.environ.pop("XDG_CACHE_HOME", None)
        os.environ["HOME"] = env_home
        try:
            code, out, _ = compile_source(FAILING, d)
            _, from_source, _ = compile_source(lines("Macro Stop", 'CompilerError "stop"', "EndMacro", "Stop"), d)
        finally:
            os.environ["HOME"] = old[0]
            if old[1] is not None:
                os.environ["XDG_CACHE_HOME"] = old[1]
        expect_equal((code, out), (1, "Error: Line 7 - Division by 0 forbidden.\n"
                                      "at line 2 of the expanded macro (Macro.out)\n"), "console report")
        expect_equal(from_source, "Error: Line 4 - stop\n", "CompilerError names no expansion line")
        folder = os.path.join(env_home, ".cache", "mallowscript")
        expect_equal(stat.S_IMODE(os.stat(folder).st_mode), 0o700, "private folder mode")
        expect_equal(open(os.path.join(folder, "Macro.out")).read(), "x = 1\ny = 7 / 0\nz = 3\n", "macro file")


def test_standby_macro_block():
    with scratch() as d:
        source = write(d, "m.mw", FAILING + "\n")
        s = Standby(env=dict(os.environ, HOME=d))
        s.read_until("READY")
        s.send("SOURCE", source)
        s.send("COMPILE")
        expect_equal(s.read_until("OUTPUT\tCOMPLETE"),
                     ["ERROR\tSYNTAX\t7", "MESSAGE\tDivision by 0 forbidden.", "MACRO\t2\t3",
                      "x = 1", "y = 7 / 0", "z = 3", "MACRO\tCOMPLETE", "OUTPUT\tCOMPLETE"], "error block")
        # The same pass puts the With expression before each field access (the
        # division fails first, whatever field accesses compile to).
        s.send("SOURCE", write(d, "w.mw", "With a\\b\nx = 7 / 0 + \\c + f(\\d) + y\\e\nEndWith\n"))
        s.send("COMPILE")
        block = s.read_until("OUTPUT\tCOMPLETE")
        check("x = 7 / 0 + a\\b\\c + f(a\\b\\d) + y\\e" in block, block)
        expect_equal(s.end(), 0, "standby status")


if __name__ == "__main__":
    run_tests(globals())
