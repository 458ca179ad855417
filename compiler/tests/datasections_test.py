# Data sections black-box: Data items as the script's data array, labels with
# their indexes and aliases, Read and Restore as code, their errors, and
# programs run under Node.js that read numbers and strings back.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from front_test import compile_source, expect_code_rows, expect_error_rows, expect_outputs  # noqa: E402
from mwtest import check, expect_equal, run_tests, scratch  # noqa: E402


def data_array(script):
    start = script.index("var mw_data = [")
    return script[start:script.index("];\n", start) + 3]


def section(lines):
    return "DataSection\n" + lines + "\nEndDataSection\n"


# Data lines -> the data array they give.
DATA_ROWS = [
    ("Data.l 1, 2, 3", "var mw_data = [1,2,3\n];\n"),
    ("Data.b -128, 255\nData.w -32768, 65535", "var mw_data = [-128,255\n,-32768,65535\n];\n"),
    ("Data.l 4294967295, -2147483648", "var mw_data = [-1,-2147483648\n];\n"),   # as a long holds it
    ("Data.q 9223372036854775807, 1 << 40", "var mw_data = [9223372036854775807,1099511627776\n];\n"),
    ("Data.l 2.5, 7 / 2", "var mw_data = [2,3\n];\n"),                           # rounded as stored
    ("Data.d 0.5, 1 / 4\nData.f 3", "var mw_data = [0.5,0.25\n,3\n];\n"),
    ("Data.s 65", "var mw_data = [String.fromCharCode(65)\n];\n"),                # a character code
    ('Data.s "a\\b", "tab\there", "q"\nData$ "x" + "y", #Null$',
     'var mw_data = ["a\\\\b","tab\\there","q"\n,"xy",""\n];\n'),
    ('Data.a "t"\nData.u ~"\\"q\\n"', 'var mw_data = ["t"\n,"\\"q\\n"\n];\n'),
    ("#N = 6\nData.c #N * 2, 'A'", "var mw_data = [12,65\n];\n"),
    ("Data.i @Show(), @Show()", "var mw_data = [f_show,f_show\n];\n"),
    ("First:\nData.i ?First, ?Second\nSecond:\nData.q ?First", "var mw_data = [l_first,l_second\n,l_first\n];\n"),
]


def test_data_items():
    with scratch() as d:
        for lines, expected in DATA_ROWS:
            source = "Procedure Show() : EndProcedure\n" + section(lines)
            code, out, script = compile_source(source, d)
            expect_equal((code, out), (0, ""), f"compile of {lines!r}")
            expect_equal(data_array(script), expected, f"data of {lines!r}")


def test_procedures_named_before_their_declaration():
    with scratch() as d:
        source = ("DeclareModule M : Declare Pub() : EndDeclareModule\n" + section("Data.i @Later(), 7, @M::Pub()") +
                  "Module M\n" + section("Data.i @Own()") + "Procedure Own() : EndProcedure\n"
                  "Procedure Pub() : EndProcedure\nEndModule\nProcedure Later() : EndProcedure\n")
        code, out, script = compile_source(source, d)
        expect_equal((code, out), (0, ""), "compile")
        expect_equal(data_array(script), "var mw_data = [f_later,7,m$f_pub\n,m$f_own\n];\n", "data")


def test_labels_read_and_restore_code():
    with scratch() as d:
        source = section("Numbers:\nData.l 1, 2, 3\nMore:\nData.s \"x\"") + "Restore Numbers\nRead.l a\nRead$ s$\n"
        code, out, script = compile_source(source, d)
        expect_equal((code, out), (0, ""), "compile")
        check("var mw_datapointer=0;\nl_numbers=0;\nl_more=3;\n" in script, script)
        check("mw_datapointer=l_numbers;\nv_a=mw_data[mw_datapointer++];\nv_s=mw_data[mw_datapointer++];\n" in script,
              script)
        # Inside a procedure: the procedure's alias of the main label.
        source = "Procedure Show()\n  Restore Numbers\nEndProcedure\n" + section("Numbers:\nData.l 1")
        code, out, script = compile_source(source, d)
        expect_equal((code, out), (0, ""), "compile in a procedure")
        check("mw_datapointer=ll_show_numbers;" in script and "var ll_show_numbers=l_numbers;\n" in script, script)
        # A label of the procedure's own data section.
        source = "Procedure Show()\n" + section("Own:\nData.l 1, 2\nAt:\nData.l 3") + "Restore At\nEndProcedure\n"
        code, out, script = compile_source(source, d)
        expect_equal((code, out), (0, ""), "compile with procedure data")
        check("var ll_show_at=2;\n" in script and "l_at=" not in script.replace("ll_show_at", ""), script)
        # Inline JavaScript in a data section joins the data section text ahead of the code.
        code, out, script = compile_source(section("! var extra = 1;\nData.l 1"), d)
        expect_equal((code, out), (0, ""), "compile with inline JavaScript")
        check(script.index(" var extra = 1;\n") < script.index("MallowLaunch"), script)
        # No data, no data lines.
        code, out, script = compile_source("x = 1\n", d)
        check("mw_datapointer" not in script and "mw_data" not in script, script)


CODE_ROWS = [
    ("Read.l a", "v_a=mw_data[mw_datapointer++];"),
    ("Read.d a", "v_a=mallow_CastQuad(mw_data[mw_datapointer++]);"),
    ("Read.d f.f", "v_f=mw_data[mw_datapointer++];"),
    ("Read a", "v_a=mw_data[mw_datapointer++];"),                    # the default type
    ("Define *p : Read.i *p", "p_p=mw_data[mw_datapointer++];"),
    ("Dim a.l(3) : Read.l a(2)", "mallow_Dim(a_a,5,[3],null);\na_a.array[2]=mw_data[mw_datapointer++];"),
    ("Structure P : x.l : s$ : EndStructure\np.P\\x = 0 : Read.l p\\x : Read.s p\\s$",
     "v_p._x=0;\nv_p._x=mw_data[mw_datapointer++];\nv_p._s=mw_data[mw_datapointer++];"),
]

ERROR_ROWS = [
    ("Restore Missing", "Error: Line 1 - Label not found (Missing)."),
    ("Procedure P()\n  Restore Gone\nEndProcedure", "Error: Line 2 - Label not found (Gone)."),
    ("Here:", "Error: Line 1 - Labels are only supported in 'DataSection'."),
    ("DataSection\nA:\nA:\nEndDataSection", "Error: Line 3 - Duplicate label."),
    ("DataSection\nAb:\naB:\nEndDataSection", "Error: Line 3 - Duplicate label."),
    ("DataSection\nA: Data.l 1\nEndDataSection", "Error: Line 2 - Syntax error."),
    ("DataSection\nx = 1\nEndDataSection", "Error: Line 2 - Code can not be put in DataSection."),
    ("DataSection\nIf 1\nEndDataSection", "Error: Line 2 - Code can not be put in DataSection."),
    ("DataSection\nData.l 1", "Error: Line 2 - The following end condition keyword is missing: EndDataSection."),
    ("EndDataSection", "Error: Line 1 - 'EndDataSection' without 'DataSection'."),
    ("Data.l 1", "Error: Line 1 - 'Data' can only be declared in a 'DataSection'."),
    (section("Data 1"), "Error: Line 2 - A type or structure must be specified after 'Data'."),
    (section("Data.l"), "Error: Line 2 - Syntax error."),
    (section("Data.l 1 2"), "Error: Line 2 - Syntax error."),
    (section("Data.l a"), "Error: Line 2 - Syntax error."),
    (section("Data.Point 1"), "Error: Line 2 - Syntax error."),
    (section("Data.s{4} \"x\""), "Error: Line 2 - Syntax error."),
    (section("Data.b 300"), "Error: Line 2 - Overflow error: a 'byte' value (.b) must be between -128 and +255."),
    (section("Data.a -1"), "Error: Line 2 - Overflow error: a 'ascii' (.a) value must be between 0 and 255."),
    (section("Data.u 65536"), "Error: Line 2 - Overflow error: a 'character' (.c) or 'unicode' (.u)"),
    (section("Data.w 65536"), "Error: Line 2 - Overflow error: a 'word' value (.w) must be between"),
    (section("Data.l 4294967296"), "Error: Line 2 - Overflow error: a 'long' value (.l) must be between"),
    (section("Data.s 256"), "Error: Line 2 - ASCII number should be between 0 and 255."),
    (section('Data.l "x"'), "Error: Line 2 - Literal strings in DataSection only supported for Ascii, Unicode"),
    ("Procedure P() : EndProcedure\n" + section("Data.l @P()"),
     "Error: Line 3 - Integer type too small to store a pointer."),
    (section("Data.i @Nobody()"), "Error: Line 2 - Nobody() is not declared."),
    ("DeclareModule M : EndDeclareModule\n" + section("Data.i @M::Nobody()"), "Error: Line 3 - Nobody() is not declared."),
    (section("A:\nData.l ?A"), "Error: Line 3 - Integer type too small to store a pointer."),
    (section("Data.i ?Nowhere"), "Error: Line 2 - Label not found (Nowhere)."),
    ("Read.l a$", "Error: Line 1 - 'Read' can't convert automatically a number into a string."),
    ("Read.s a", "Error: Line 1 - Trying to write a string into a numerical variable."),
    ("Read.l a + 1", "Error: Line 1 - Syntax error."),
    ("Read.s a$ + b$", "Error: Line 1 - Syntax error."),
    ("Read.l 5", "Error: Line 1 - Syntax error."),
    ("Structure P : x.l : EndStructure\nRead.l p.P", "Error: Line 2 - Syntax error."),
    ("Restore", "Error: Line 1 - Syntax error."),
    ("Restore A B", "Error: Line 1 - Garbage at the end of the line."),
    ("DeclareModule M : EndDeclareModule\nModule M\n" + section("Hidden:\nData.l 1") + "EndModule\nRestore M::Hidden",
     "Error: Line 8 - Module item 'Hidden' is not declared as public."),
    ("DeclareModule M : EndDeclareModule\nModule M : EndModule\nRestore M::Nothing",
     "Error: Line 3 - Label not found (Nothing)."),
]


def test_read_code_and_errors():
    expect_code_rows(CODE_ROWS)
    expect_error_rows(ERROR_ROWS)


def test_missing_label_in_an_include_names_the_include():
    with scratch() as d:
        with open(os.path.join(d, "part.mwi"), "w") as f:
            f.write("; reads\nRestore Elsewhere\n")
        code, out, _ = compile_source('IncludeFile "part.mwi"\nx = 1\n', d)
        expect_equal(out, f"Error: in included file '{d}/part.mwi'\nLine 2 - Label not found (Elsewhere).\n", "include")


def test_preprocessed_file_keeps_data_sections():
    with scratch() as d:
        source = section("First:\nData.l 1 : Data$ \"a\"") + "Restore First\n"
        code, out, _ = compile_source(source, d, ["-pp", "pre.mw"])
        expect_equal((code, out), (0, ""), "compile")
        expect_equal(open(os.path.join(d, "pre.mw"), encoding="utf-8-sig").read(),
                     'DataSection\nFirst:\nData.l 1 :\nData$ "a"\nEndDataSection\nRestore First\n', "-pp")


# Programs that read their data back, printed by inline JavaScript.
RUN_ROWS = [
    (section('Numbers:\nData.l 10, -20, 30\nWords:\nData.s "one", ~"t\\"w\\\\o", ~"tab\\tend"\nData.d 2.5')
     + "Restore Words\nRead.s a$ : Read.s b$ : Read$ c$ : Read.d d.d\nRestore Numbers\nRead.l x : Read.l y\n"
     "! console.log(JSON.stringify([v_a, v_b, v_c, v_d, v_x, v_y]))",
     '["one","t\\"w\\\\o","tab\\tend",2.5,10,-20]'),
    # Read goes on from label to label; a procedure restores a main label.
    ("Procedure Third()\n  Restore Second\n  Read.q q\n  ProcedureReturn q\nEndProcedure\n"
     + section("First:\nData.q 1, 2\nSecond:\nData.q 3") + "Read.q a : Read.q b\nn = Third()\n"
     "! console.log(v_a, v_b, v_n)", "1 2 3"),
    ("Procedure Show()\n" + section("Own:\nData.i 5, @Show()") + "  Restore Own\n  Read.i v : Read.i *f\n"
     "  ProcedureReturn v\nEndProcedure\nx = Show()\n! console.log(v_x, typeof f_show)", "5 function"),
    # A module's public and private labels, from inside and outside the module.
    ("DeclareModule M\n" + section("Pub:\nData.l 7") + "Declare.l Get()\nEndDeclareModule\n"
     "Module M\n" + section("Priv:\nData.l 8") + "Procedure.l Get()\n  Restore Priv\n  Read.l v\n"
     "  ProcedureReturn v\nEndProcedure\nEndModule\nRestore M::Pub\nRead.l a\nUseModule M\nRestore Pub\nRead.l b\n"
     "c = M::Get()\n! console.log(v_a, v_b, v_c)", "7 7 8"),
    ("Define.f f\n" + section("F:\nData.f 1.5\nData.d 2.7") + "Read.f f : Read.d i\n! console.log(v_f, v_i)",
     "1.5 3"),
    (section("C:\nData.s 65") + "Read.s c$\n! console.log(v_c + v_c.length)", "A1"),
    ("Structure P : fs.s{3} : EndStructure\np.P\\fs = \"\"\n" + section('Data.s "wxyz"') + "Read.s p\\fs\n"
     "! console.log(v_p._fs)", "wxy"),
    (section("A:\nData.l 5\nB:\nData.i ?B, ?A") + "Restore B\nRead.i x : Read.i y\n! console.log(v_x, v_y)", "1 0"),
    # Enough labels for the label index to grow; found in any letter case.
    (section("".join(f"L{i}:\nData.l {i}\n" for i in range(40))) + "Restore l37\nRead.l x\n! console.log(v_x)", "37"),
]


def test_programs_read_their_data():
    expect_outputs(RUN_ROWS)


if __name__ == "__main__":
    run_tests(globals())
