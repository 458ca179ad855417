# Compiler directives black-box: CompilerIf / CompilerSelect choosing what is
# compiled, their errors inside and outside skipped regions, CompilerError and
# CompilerWarning, and EnableJS / HeaderSection lines copied as JavaScript.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from front_test import compile_source, expect_code_rows, expect_error_rows, main_code  # noqa: E402
from mwtest import check, expect_equal, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402


def lines(*rows):
    return "\n".join(rows)


# Source -> the main code's JavaScript.
CODE_CASES = [
    (lines("CompilerIf 0", "x = 1", "CompilerElse", "x = 2", "CompilerEndIf"), "v_x=2;"),
    (lines("CompilerIf 1", "x = 1", "CompilerElseIf 1", "x = 2", "CompilerElse", "x = 3", "CompilerEndIf"), "v_x=1;"),
    (lines("CompilerIf 0", "x = 1", "CompilerElseIf 0", "x = 2", "CompilerElseIf 1", "x = 3",
           "CompilerElse", "x = 4", "CompilerEndIf"), "v_x=3;"),
    # A CompilerIf inside a skipped region never un-skips anything.
    (lines("CompilerIf 0", "CompilerIf 1", "x = 1", "CompilerElse", "x = 2", "CompilerEndIf",
           "CompilerElse", "x = 3", "CompilerEndIf"), "v_x=3;"),
    (lines("CompilerIf 1", "CompilerIf 0", "x = 1", "CompilerElse", "x = 2", "CompilerEndIf", "CompilerEndIf"), "v_x=2;"),
    # Constant conditions fold comparisons, logic and string literals.
    (lines("#V = 3", "CompilerIf #V >= 2 And #V < 5", "x = 1", "CompilerEndIf"), "v_x=1;"),
    (lines('CompilerIf "a" = "b"', "x = 1", "CompilerElse", "x = 2", "CompilerEndIf"), "v_x=2;"),
    (lines("CompilerIf #TQ_Compiler_InlineJavaScript", "x = 1", "CompilerEndIf"), ""),
    # Only the first matching case is compiled.
    (lines("CompilerSelect 2", "CompilerCase 1", "x = 1", "CompilerCase 2", "x = 2", "CompilerCase 2", "x = 3",
           "CompilerDefault", "x = 4", "CompilerEndSelect"), "v_x=2;"),
    (lines("CompilerSelect 9", "x = 0", "CompilerCase 1", "x = 1", "CompilerDefault", "x = 4", "CompilerEndSelect",
           "y = 5"), "v_x=0;\nv_x=4;\nv_y=5;"),
    (lines("CompilerIf 0", "CompilerSelect 1", "CompilerCase 1", "x = 1", "CompilerDefault", "x = 2",
           "CompilerEndSelect", "CompilerEndIf"), ""),
    # Skipped statements report nothing: broken lines, bad constants, open strings.
    (lines("CompilerIf 0", "x = 1 +", ' s$ = "open', "!var q = '", "#Z = 7 / 0", "Foo(", "CompilerEndIf", "x = 5"),
     "v_x=5;"),
    ("CompilerIf 1 : x = 1 : CompilerEndIf : y = 2", "v_x=1;\nv_y=2;"),
    (lines("CompilerIf 0", "CompilerError \"never\"", "CompilerEndIf"), ""),
    # Raw JavaScript blocks: lines unchanged, comments and all, directives still work.
    (lines("EnableJS", "var a = 1; // x", "  if (a) { b(); }", "DisableJS", "x = 1"),
     "var a = 1; // x\nif (a) { b(); }\nv_x=1;"),
    (lines("EnableJS", "CompilerIf 0", "skipped();", "CompilerElse", "kept();", "CompilerEndIf", "DisableJS"), "kept();"),
    (lines("EnableJS", "CompilerIf #TQ_Compiler_InlineJavaScript", "inside();", "CompilerEndIf", "DisableJS"), "inside();"),
    (lines("CompilerIf 0", "EnableJS", "DisableJS", "CompilerEndIf", "x = 1"), "v_x=1;"),
]

# Source -> the console error line.
ERROR_CASES = [
    (lines("CompilerIf x", "CompilerEndIf"), "Error: Line 1 - Integer constant expression expected for compiler directives."),
    (lines('CompilerIf "a"', "CompilerEndIf"), "Error: Line 1 - Integer constant expression expected for compiler directives."),
    (lines("CompilerSelect 1", "CompilerCase y", "CompilerEndSelect"),
     "Error: Line 2 - Integer constant expression expected for compiler directives."),
    ("CompilerIf 1 2\nCompilerEndIf", "Error: Line 1 - Garbage at the end of the line."),
    ("CompilerIf 1\nCompilerElseIf\nCompilerEndIf", "Error: Line 2 - Syntax error."),
    ("CompilerIf 0\nCompilerElse x\nCompilerEndIf", "Error: Line 2 - Syntax error."),
    ("CompilerIf 0\nCompilerEndIf x", "Error: Line 2 - Syntax error."),
    ("CompilerEndIf", "Error: Line 1 - 'CompilerEndIf' without 'CompilerIf'."),
    ("CompilerElse", "Error: Line 1 - 'CompilerElse' without 'CompilerIf'."),
    ("CompilerElseIf 1", "Error: Line 1 - 'CompilerElse' without 'CompilerIf'."),
    ("CompilerCase 1", "Error: Line 1 - 'CompilerCase' without 'CompilerSelect'."),
    ("CompilerDefault", "Error: Line 1 - 'CompilerDefault' without 'CompilerSelect'."),
    ("CompilerEndSelect", "Error: Line 1 - 'CompilerEndSelect' without 'CompilerSelect'."),
    # The "without" errors are recorded inside skipped regions too.
    (lines("CompilerSelect 1", "CompilerCase 2", "CompilerEndIf", "CompilerEndSelect"),
     "Error: Line 3 - 'CompilerEndIf' without 'CompilerIf'."),
    (lines("CompilerIf 0", "CompilerDefault x", "CompilerEndIf"), "Error: Line 2 - 'CompilerDefault' without"),
    ("CompilerIf 1\nx = 1", "Error: Line 2 - 'CompilerIf' without 'CompilerEndIf'."),
    ("CompilerSelect 1\nCompilerIf 0", "Error: Line 2 - 'CompilerIf' without 'CompilerEndIf'."),
    ("CompilerSelect 1", "Error: Line 1 - 'CompilerSelect' without 'CompilerEndSelect'."),
    ("CompilerIf 1\n" * 64, "Error: Line 64 - Too deeply nested CompilerIf"),
    ("CompilerSelect 1\n" * 64, "Error: Line 64 - Too deeply nested CompilerSelect"),
    ('CompilerError "Stop here"', "Error: Line 1 - Stop here"),
    ("CompilerIf 1\nCompilerError \"Chosen\"\nCompilerEndIf", "Error: Line 2 - Chosen"),
    ("CompilerError x$", "Error: Line 1 - Only a literal string can be put after 'CompilerError'."),
    ('CompilerWarning "a" "b"', "Error: Line 1 - Only a literal string can be put after 'CompilerWarning'."),
    ("EndHeaderSection", "Error: Line 1 - 'EndHeaderSection' without 'HeaderSection'."),
    ("DisableJS", "Error: Line 1 - Syntax error."),
    ("EnableJS x", "Error: Line 1 - Garbage at the end of the line."),
]


def test_code_rows():
    expect_code_rows(CODE_CASES)


def test_error_rows():
    expect_error_rows(ERROR_CASES)


def test_deepest_nesting_compiles():
    with scratch() as d:
        code, out, script = compile_source("CompilerIf 1\n" * 63 + "x = 1\n" + "CompilerEndIf\n" * 63, d)
        expect_equal((code, out, main_code(script)), (0, "", "v_x=1;\n"), "63 levels")
        # Inside a skipped region deeper levels are passed over, each closed by its own end.
        for open_word, end_word in (("CompilerIf 1", "CompilerEndIf"), ("CompilerSelect 1", "CompilerEndSelect")):
            source = "CompilerIf 0\n" + (open_word + "\n") * 70 + (end_word + "\n") * 70 + "CompilerEndIf\ny = 2\n"
            code, out, script = compile_source(source, d)
            expect_equal((code, out, main_code(script)), (0, "", "v_y=2;\n"), f"70 skipped levels of {open_word}")


def test_header_section_reaches_the_page_head():
    with scratch() as d:
        source = lines("HeaderSection", '<meta name="app" content="a;b"> ; kept', "CompilerIf 0", "<skipped>",
                       "CompilerEndIf", "EndHeaderSection", "x = 1")
        code, out, script = compile_source(source, d)
        expect_equal((code, out, main_code(script)), (0, "", "v_x=1;\n"), "compile")
        page = open(os.path.join(d, "mallowscript.html")).read()
        head = page[:page.index("</head>")]
        check('<meta name="app" content="a;b"> ; kept\n' in head, head)
        check("<skipped>" not in page and "HeaderSection" not in page, page)


def test_preprocessed_file_keeps_macro_bodies_and_raw_blocks():
    with scratch() as d:
        source = lines("Macro Twice(x)", "  x * 2", "EndMacro", "a = Twice(3)", "EnableJS", "var q = a; // js: x",
                       "DisableJS", "HeaderSection", '<meta name="m">', "EndHeaderSection",
                       "CompilerIf 0", "EnableJS", "skipped();", "DisableJS", "CompilerEndIf", "b = 2")
        code, out, _ = compile_source(source, d, ["-pp", "pre.mw"])
        expect_equal((code, out), (0, ""), "preprocess")
        preprocessed = open(os.path.join(d, "pre.mw"), encoding="utf-8-sig").read()
        expect_equal(preprocessed, lines("Macro Twice(x)", "x * 2", "EndMacro", "a = 3 * 2", "EnableJS",
                                         "var q = a; // js: x", "DisableJS", "HeaderSection", '<meta name="m">',
                                         "EndHeaderSection", "b = 2") + "\n", "preprocessed file")
        # The preprocessed file compiles to the same program.
        _, _, direct = compile_source(source, d)
        code, out, again = compile_source(preprocessed, d)
        expect_equal((code, out, main_code(again)), (0, "", main_code(direct)), "compiled again")


def test_compiler_warning_on_console_and_in_standby():
    with scratch() as d:
        code, out, script = compile_source('x = 1\nCompilerWarning "Check this"\nCompilerIf 0\n'
                                           'CompilerWarning "not this"\nCompilerEndIf', d)
        expect_equal((code, out, main_code(script)), (0, "Warning: Line 2 - Check this\n", "v_x=1;\n"), "console")
        source = write(d, "w.mw", '\nCompilerWarning "In standby"\n')
        s = Standby()
        s.read_until("READY")
        s.send("SOURCE", source)
        s.send("COMPILE", "WARNINGS")
        expect_equal(s.read_until("SUCCESS"), ["WARNING\t2", "MESSAGE\tIn standby", "OUTPUT\tCOMPLETE", "SUCCESS"],
                     "standby warning")
        expect_equal(s.end(), 0, "standby status")


if __name__ == "__main__":
    run_tests(globals())
