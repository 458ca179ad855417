# The front end and expressions black-box: rows of source to the JavaScript of
# the main code or to the console error, programs run under Node.js with a small
# runtime stub, includes and continuation lines reporting the right line.
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from mwtest import check, expect_equal, run, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

LAUNCH = "//\nMallowLaunch = function() {\n mallow_InitFunctions();\n"
NODE = shutil.which("node")


def compile_source(source, folder, args=()):
    write(folder, "t.mw", source)
    code, out = run(["t.mw", "-q", *args], cwd=folder)
    script = ""
    if code == 0 and "-pp" not in args:
        script = open(os.path.join(folder, "mallowscript.js")).read()
        if NODE:
            check_syntax = subprocess.run([NODE, "--check", os.path.join(folder, "mallowscript.js")],
                                          capture_output=True, text=True)
            check(check_syntax.returncode == 0, f"node --check: {check_syntax.stderr}\n{script}")
    return code, out, script


def main_code(script):
    body = script[script.index(LAUNCH) + len(LAUNCH):]
    return body[:body.index("\n}\n\n\nfunction mallow_InitFunctions")]


# Source -> the statements' JavaScript (the variables' declarations left out).
CODE_CASES = [
    ("x = 2 + 3 * 4", "v_x=14;"),
    ("x = a + 1 + 2", "v_x=(v_a+3);"),
    ("x = a - 5", "v_x=(v_a+-5);"),
    ("x = 5 - a", "v_x=((-(v_a))+5);"),
    ("x = a + 0", "v_x=v_a;"),
    ("x = 3 * a", "v_x=(v_a*3);"),
    ("x = 2 * a", "v_x=(v_a+v_a);"),
    ("x = 1 * a", "v_x=v_a;"),
    ("x = a + b * c", "v_x=(v_a+(v_b*v_c));"),
    ("x.l = a.l / b.l", "v_x=((v_a/v_b)|0);"),
    ("x = a / b", "v_x=Math.trunc(v_a/v_b);"),
    ("d.d = a / b", "v_d=((v_a/v_b));"),
    ("x.l = a.l << 3", "v_x=(v_a<<3);"),
    ("x = a << 3", "v_x=(v_a*Math.pow(2,3));"),
    ("x = 16 >> a", "v_x=(16>>v_a);"),
    ("x = 1 << 65", "v_x=2;"),
    ("x = a << 64", "v_x=(v_a*Math.pow(2,64));"),
    ("x = -1 >> 1", "v_x=-1;"),
    ("x = - (3)", "v_x=-3;"),
    ("x = $FF + %101", "v_x=260;"),
    ("x = $FFFFFFFFFFFFFFFF", "v_x=-1;"),
    ("x = 9223372036854775808", "v_x=-9223372036854775808;"),
    ("x.d = 1e3", "v_x=1000;"),
    ("x.d = 1.5e300", "v_x=1.500000000000000078757140382806630373056702871662238732373781173267703686983362293679557062620671796e+300;"),
    ("x.d = 1e400 - 1e400", "v_x=NaN;"),
    ("x.d = -1e400", "v_x=-Infinity;"),
    ("d.d = 2.5 / a", "v_d=(2.5/v_a);"),
    ("d.d = 7 / a", "v_d=(7/v_a);"),
    # Integer operands of the bitwise operators fold in floating arithmetic too.
    ("d.d = 5 % 2", "v_d=1;"),
    ("d.d = (6 | 1) / 4", "v_d=1.75;"),
    ("x = 'A'", "v_x=65;"),
    ("x = 2.5", "v_x=2;"),
    ("x = 3.5", "v_x=4;"),
    ("f.f = 0.1", "v_f=0.1000000000000000055511151231257827021181583404541015625;"),
    ("b.b = 300", "v_b=mallow_CastByte(300);"),
    ("i = f.f", "v_i=mallow_BankerRound(v_f);"),
    ("x + 1", "v_x=(v_x+1);"),
    ('s$ = "a" + "b"', "v_s=_S1;"),
    ('s$ = "x" + 1 + 2.5', "v_s=_S1;"),
    ('s$ = ("a") + b$', "v_s=_S1+v_b;"),
    ('s$ = t$ + "!"', "v_s=v_t+_S1;"),
    ('s$ = "n=" + n', "v_s=_S1+mallow_Str(v_n);"),
    ('s$ = "d" + d.d', "v_s=_S1+mallow_StrD(v_d);"),
    ('s$ = "f" + f.f', "v_s=_S1+mallow_StrF(v_f);"),
    ("If a = b And c <> 1 : EndIf", "if (v_a==v_b && v_c!=1) {\n}"),
    ("If a Or b And c : EndIf", "if ((v_a || v_b) && v_c) {\n}"),
    ("If Not a : EndIf", "if (!(v_a)) {\n}"),
    ("If a XOr b : EndIf", "if (mallow_XOr(v_a,v_b)) {\n}"),
    ('If "a" < "b" : EndIf', "if (1) {\n}"),
    ("If a$ < b$ : EndIf", "if (v_a<v_b) {\n}"),
    ("If a : ElseIf b : Else : EndIf", "if (v_a) {\n} else if (v_b) {\n} else {\n}"),
    # A floating side makes the whole comparison floating; a constant left side does not.
    ("If i = (a / b) + f.f : EndIf", "if (v_i==((((v_a/v_b)))+v_f)) {\n}"),
    ("If i = a / b * f.f : EndIf", "if (v_i==(((v_a/v_b))*v_f)) {\n}"),
    ("If d.d = a / b : EndIf", "if (v_d==((v_a/v_b))) {\n}"),
    ("If 1 = (a.l / b.l) + f.f : EndIf", "if (1==((((v_a/v_b)|0))+v_f)) {\n}"),
    ("If i.l = (a.l / b.l) + 1 : EndIf", "if (v_i==((((v_a/v_b)|0))+1)) {\n}"),
    # Without a target type, a 64-bit operand makes the arithmetic 64-bit.
    ("If 1 = (a / b.l) + 1 : EndIf", "if (1==((Math.trunc(v_a/v_b))+1)) {\n}"),
    # A right side that starts with an integer literal is still looked over for a floating part.
    ("If i = 3 / b.l + f.f : EndIf", "if (v_i==((3/v_b)+v_f)) {\n}"),
    ("If i.l = 3 / b.l + 1 Or j = 4 : EndIf", "if (v_i==(((3/v_b)|0)+1) || v_j==4) {\n}"),
    ("If b.l / 2 = c.q : EndIf", "if (((v_b/2)|0)==v_c) {\n}"),
    ("Select a.l / q.q : EndSelect", "var mw_select1=Math.trunc(v_a/v_q);"),
    ("While a : Wend", "while (v_a) {\n}\nil_wend1:;"),
    ("Repeat : Until a = 1", "do {\n} while (!(v_a==1));"),
    ("Repeat : ForEver", "do {\n} while(true);"),
    ("For i = 1 To 10 : Next", "v_i=1;\nfor (;10>=v_i;v_i+=1) {\n}"),
    ("For i = 10 To 1 Step -1 : Next i", "v_i=10;\nfor (;1<=v_i;v_i+=-1) {\n}"),
    ("Select a : Case 1, 3 To 5 : Default : EndSelect",
     "var mw_select1=v_a;\nif (mw_select1==1 || (mw_select1>=3 && mw_select1<=5)) {\n} else {\n}"),
    ('Select s$ : Case "x" : EndSelect', "var mw_select1=v_s;\nif (mw_select1==_S1) {\n}"),
    ("While 1 : Select a : Case 1 : Break : EndSelect : Wend",
     "while (1) {\nvar mw_select1=v_a;\nif (mw_select1==1) {\nbreak;\n}\n}\nil_wend1:;"),
    ("! console.log(1);", " console.log(1);"),
    ("End", "window.close();"),
    ("End 3", "window.close();"),
    ("Return", ""),
    ("DisableTorvLibrary NoSuchLibrary", ""),
    ("With a\\b\nEndWith", ""),
    ("Repeat : Continue : ForEver", "do {\ncontinue;\n} while(true);"),
    ("x = 1 + ; note\n  2", "v_x=3;"),
    ("If a = b And\n c : EndIf", "if (v_a==v_b && v_c) {\n}"),
    # `name(` of a prototype variable that shares its name with an array: a call in an expression,
    # the element as a statement.
    ("Prototype.i P(v.i)\nfp.P\nDim fp(3)\nx = fp(2)\nfp(1) = 5", "mallow_Dim(a_fp,21,[3],null);\nv_x=v_fp(2);\na_fp.array[1]=5;"),
]

# Source -> the console error line.
ERROR_CASES = [
    ("x = 7 / 0", "Error: Line 1 - Division by 0 forbidden."),
    ("x = 7 % 0", "Error: Line 1 - Division by 0 forbidden."),
    ("x = 1.5 / 0", "Error: Line 1 - Division by 0 forbidden."),
    ("x = 2.5 & 1", "Error: Line 1 - Can't use any of the following operands with float or double: <<, >>, &, |, !, %."),
    ("d.d = a & 3", "Error: Line 1 - Can't use any of the following operands with float or double: <<, >>, &, |, !, %."),
    ("x = ~1.0", "Error: Line 1 - Binary not operand '~' can not be used with float or double."),
    ("x = a ~ b", "Error: Line 1 - Syntax error."),
    ("x.l = a.l << 64", "Error: Line 1 - The specified number is incorrect for '<<' or '>>' operators (must be 0-63)."),
    ("x.l = a.l >> -1", "Error: Line 1 - The specified number is incorrect for '<<' or '>>' operators (must be 0-63)."),
    ("x = a >> 64", "Error: Line 1 - The specified number is incorrect for '<<' or '>>' operators (must be 0-63)."),
    ("x = a$ + 1", "Error: Line 1 - Trying to write a string into a numerical variable."),
    ("x$ = 1", "Error: Line 1 - Can't write a numerical value into a string variable."),
    ("x = 9223372036854775809", "Error: Line 1 - Numerical overflow: too many digits."),
    ("x = 1.2.3", "Error: Line 1 - Not a valid float number."),
    ("x = 1 .5", "Error: Line 1 - Syntax error."),
    ("x.d = 1ex", "Error: Line 1 - Syntax error."),
    ("x = 12a", "Error: Line 1 - Not a valid Decimal number."),
    ("x.d = 0.12345678901234567890", "Error: Line 1 - Numerical overflow: too many digits."),
    ("x = 1.5e300", "Error: Line 1 - Numerical overflow: too big number."),
    ("x = -1e19", "Error: Line 1 - Numerical overflow: too big number."),
    ("x = (a = b)", "Error: Line 1 - Comparisons (=, <, >, =< and >=) are only supported with keywords like If, While, Until or within Bool()."),
    ("If a < b < c : EndIf", "Error: Line 1 - Syntax error."),
    ("If a = (b = c) : EndIf", "Error: Line 1 - Comparisons (=, <, >, =< and >=) are only supported with keywords like If, While, Until or within Bool()."),
    ('If a$ = 1 : EndIf', "Error: Line 1 - Can't compare strings with numerical values."),
    ("x = a+(b+(c+(d+(e+(f+(g+(h+i)))))))", "Error: Line 1 - Too complex expression (out of CPU registers). Please split it."),
    # Operands nested past any real program are refused before the stack runs out.
    ("x = " + "(" * 20000 + "1" + ")" * 20000, "Error: Line 1 - Too complex expression (out of CPU registers)."),
    ("x = " + "-" * 100000 + "1", "Error: Line 1 - Too complex expression (out of CPU registers)."),
    ("Procedure p(v) : EndProcedure\nx = a+p(b+p(c+p(d+p(e+p(f+p(g+p(h+i)))))))",
     "Error: Line 2 - Too complex expression (out of CPU registers). Please split it."),
    ("If a : Else : ElseIf b : EndIf", "Error: Line 1 - 'ElseIf' can't be used after 'Else'."),
    ("If And a : EndIf", "Error: Line 1 - Syntax error."),
    ('While "a" : Wend', "Error: Line 1 - Use of a literal string as an expression is not allowed."),
    ("If a$ : EndIf", "Error: Line 1 - An integer only expression is expected ('float' and 'string' not allowed)."),
    ("While a : EndIf", "Error: Line 1 - Another 'End Condition' operand is expected here."),
    ("For f.f = 1 To 5 : Next", "Error: Line 1 - An integer assignment is expected after 'For'."),
    ("For i = 1 To 5 Step n : Next", "Error: Line 1 - An integer numeric constant is expected after 'Step'."),
    ("For i = 1 To 5\nNext j", "Error: Line 2 - Wrong variable for this 'Next'."),
    ("While 1 : Break 2 : Wend", "Error: Line 1 - "),
    ("Break", "Error: Line 1 - "),
    ("Select a\nx = 1", "Error: Line 2 - Only 'Case', 'Default' or 'EndSelect' are expected after 'Select'."),
    ("Select a : Default : EndSelect", "Error: Line 1 - 'Default' without 'Case'."),
    ("Select a : Case 1 : Default : Case 2 : EndSelect", "Error: Line 1 - 'Default' has to be the last case of Select/EndSelect."),
    ('Select s$ : Case 1 : EndSelect', "Error: Line 1 - 'Case' expects a string, not a numerical value."),
    ("If a\nx = 1", "Error: Line 2 - The following end condition keyword is missing: EndIf."),
    ("Repeat", "Error: Line 1 - The following end condition keyword is missing: Until."),
    ("Foo", "Error: Line 1 - Syntax error."),
    ('s$ = "n" + (a + 1)', "Error: Line 1 - Parenthesis '(' are not allowed in string operations."),
    ("With a : EndWith", "Error: Line 1 - The multi-line character ':' can't be used after 'With'."),
    ("With a\nWith b", "Error: Line 2 - 'With' can not be nested."),
    ("EndWith", "Error: Line 1 - 'EndWith' without 'With'."),
    ("With To\nEndWith", "Error: Line 1 - Syntax error."),
    ("* p = 5", "Error: Line 1 - Syntax error."),
    ("x = * p", "Error: Line 1 - Syntax error."),
    ("Procedure p()\nReturn\nEndProcedure", "Error: Line 2 - 'Gosub' and 'Return' are not allowed inside a procedure."),
    ("Procedure p()\nProcedureReturn Or\nEndProcedure", "Error: Line 2 - Syntax error."),
    ("With a", "Error: Line 1 - 'EndWith' is missing."),
    ("Continue", "Error: Line 1 - "),
    ("While 1 : Continue x : Wend", "Error: Line 1 - Garbage at the end of the line."),
    ("Until 1", "Error: Line 1 - 'Until' without 'Repeat'."),
    ("Next", "Error: Line 1 - 'Next' without 'For'."),
    ("Case 1", "Error: Line 1 - 'Case' without 'Select'."),
    ("EndSelect", "Error: Line 1 - 'EndSelect' without 'Select'."),
    ("ForEach x", "Error: Line 1 - A list or a map is expected after 'ForEach'."),
    ("Foo()", "Error: Line 1 - Foo() is not a function, array, list, map or macro."),
    ("Else x", "Error: Line 1 - 'Else' without 'If'."),
    ('s$ = "abc', "Error: Line 1 - Literal string not terminated (\" missing)."),
    ("x = 1 +\n\ny = 2", "Error: Line 1 - Unfinished splitted line."),
    ('x = 1 + "a,\ny', "Error: Line 1 - Unfinished double quote."),
    ("; fine\nx = 1 +\n 2 +\n 7 / 0", "Error: Line 4 - Division by 0 forbidden."),
    ("IncludeFile a$", "Error: Line 1 - Only a literal string can be put after 'IncludeFile'."),
    ("#c = 1 + @a", "Error: Line 1 - Can't use dynamic address in a constant."),
    ("DisableTorvLibrary Math\nx.d = Sin(1)", "Error: Line 2 - Sin() is not a function, array, list, map or macro."),
    ('IncludeFile "missing.mwi"', "Error: Line 1 - File not found ("),
]


def expect_code_rows(rows):
    """Each source compiles to exactly the expected main code."""
    with scratch() as d:
        for source, expected in rows:
            code, out, script = compile_source(source, d)
            expect_equal((code, out), (0, ""), f"compile of {source!r}")
            expect_equal(main_code(script), expected + "\n" if expected else "", f"code of {source!r}")


def expect_error_rows(rows):
    """Each source fails with a console error starting with the expected text."""
    with scratch() as d:
        for source, expected in rows:
            code, out, _ = compile_source(source, d)
            expect_equal(code, 1, f"status of {source!r}")
            check(out.startswith(expected), f"{source!r}: expected {expected!r}, got {out!r}")


def test_code_rows():
    expect_code_rows(CODE_CASES)


def test_error_rows():
    expect_error_rows(ERROR_CASES)


def test_literal_pool_and_escapes():
    with scratch() as d:
        code, _, script = compile_source('a$ = "q\\"\nt$ = "\t"\nb$ = "A" + "a"\nc$ = "A"\ne$ = ~"t\\t\\"q"', d)
        expect_equal(code, 0, "status")
        check('var _S1="q\\\\";\nvar _S2="\\t";\nvar _S3="Aa";\nvar _S4="A";\nvar _S5="t\\t\\"q";\n' in script,
              script)


def test_with_takes_its_statement_whole():
    """A ':' inside a literal of the With expression does not end it."""
    with scratch() as d:
        code, out, script = compile_source('Structure P : x.l : EndStructure\nNewMap m.P()\n'
                                           'With m("a:b")\n  \\x = 1\nEndWith', d)
        expect_equal((code, out), (0, ""), "compile")
        check('var _S1="a:b";' in script and "_S1)._x=1;" in main_code(script), script)


# Programs run under Node.js; each prints through an inline JavaScript line.
STUB = ("var mallow_XOr=function(a,b){return (a?1:0)^(b?1:0);};"
        "var mallow_Str=function(v){return String(v);};var mallow_StrD=mallow_Str;"
        "var mallow_BankerRound=function(v){return Math.round(v);};")
RUN_CASES = [
    ("s = 0\nFor i = 1 To 10\n  If i % 2 = 0 : Continue : EndIf\n  s + i\n  If i >= 7 : Break : EndIf\nNext\n"
     "! console.log(v_s)", "16"),
    ("n = 0\nFor i = 10 To 1 Step -3 : n + 1 : Next\n! console.log(n_out = v_n, v_i)", "4 -2"),
    ("x = 0\nRepeat\n  x + 3\nUntil x > 10\nWhile x > 0 : x - 4 : Wend\n! console.log(v_x)", "0"),
    ("r$ = \"\"\nFor i = 1 To 7\n  Select i\n    Case 1, 3 To 4 : r$ + \"a\"\n    Case 6 : r$ + \"b\"\n"
     "    Default : r$ + \"-\"\n  EndSelect\nNext\n! console.log(v_r)", "a-aa-b-"),
    ("q.q = 9007199254740992\nd.q = 3\nx.q = q / d\nl.l = 7\nm.l = l / 2\n! console.log(v_x, v_m)",
     "3002399751580330 3"),
    ("a = 5 : b = 0\nIf a > 3 And b = 0 Or a = 1 : ! console.log('yes')\nEndIf", "yes"),
    ("i = 2 : a = 3 : b = 2 : f.f = 0.5\nIf i = (a / b) + f : ! console.log('floating')\nEndIf", "floating"),
    ("s$ = \"tab\\there\" + ~\"\\tx\" + 12 + 0.5\n! console.log(JSON.stringify(v_s))", '"tab\\\\there\\tx120.5"'),
    ("x = 2 + 3 * 4 - $10 + %11 << 1\n! console.log(v_x)", "4"),
]


def expect_outputs(rows):
    """Each row's program, run under Node.js with the stub runtime, prints the expected line."""
    if not NODE:
        return
    with scratch() as d:
        for source, expected in rows:
            code, out, script = compile_source(source, d)
            expect_equal((code, out), (0, ""), f"compile of {source!r}")
            program = STUB + script + "\nMallowLaunch();\n"
            result = subprocess.run([NODE, "-e", program], capture_output=True, text=True, timeout=30)
            expect_equal(result.stdout.strip(), expected, f"output of {source!r} ({result.stderr})")


def test_programs_run_under_node():
    expect_outputs(RUN_CASES)


def test_includes_and_their_errors():
    with scratch() as d:
        write(d, "inc/a.mwi", "x = 1\n")
        write(d, "inc/bad.mwi", "; one\ny = 2 +\n  3 / 0\n")
        code, out, script = compile_source(
            'IncludePath "inc"\nIncludeFile "a.mwi"\nIncludeFile "a.mwi"\nXIncludeFile "a.mwi"\n', d)
        expect_equal(code, 0, out)
        expect_equal(main_code(script), "v_x=1;\nv_x=1;\n", "IncludeFile twice, XIncludeFile never")
        code, out = run(["t.mw"], cwd=d)
        check("Including source: a.mwi\n" in out, f"the console names the include as written: {out!r}")
        code, out, _ = compile_source('IncludeFile "inc/bad.mwi"\n', d)
        expect_equal(out, f"Error: in included file '{d}/inc/bad.mwi'\nLine 3 - Division by 0 forbidden.\n",
                     "console error in an include")
        s = Standby()
        s.read_until("READY")
        s.send("SOURCE", os.path.join(d, "t.mw"))
        s.send("TARGET", os.path.join(d, "o.html"))
        s.send("COMPILE", "PROGRESS")
        expect_equal(s.compile_answer(),
                     [f"PROGRESS\tINCLUDES\t{d}/inc/bad.mwi", "ERROR\tSYNTAX\t-1",
                      "MESSAGE\tDivision by 0 forbidden.", f"INCLUDEFILE\t{d}/inc/bad.mwi\t3",
                      "OUTPUT\tCOMPLETE"], "standby error in an include")
        expect_equal(s.end(), 0, "status")


def test_reader_limits():
    with scratch() as d:
        code, out, _ = compile_source("x = 0" + " +\n 1" * 511, d)
        expect_equal((code, out), (0, ""), "511 continuation lines")
        code, out, _ = compile_source("x = 0" + " +\n 1" * 512, d)
        check(out.startswith("Error: Line 513 - Too many continuation lines for a single line."), out)
        write(d, "e.mwi", "y = 1\n")
        code, out, _ = compile_source('IncludeFile "e.mwi"\n' * 8193, d)
        check(out.startswith("Error: Line 8193 - Too many included files (8192 maximum)."), out)
        write(d, "self.mwi", 'IncludeFile "self.mwi"\n')
        code, out, _ = compile_source('IncludeFile "self.mwi"\n', d)
        check(out.startswith("Error: in included file") and "'IncludeFile' too deeply nested" in out, out)


def test_a_big_source_keeps_what_its_early_lines_declared():
    """The pages of lines already compiled are given back as a big source is read: a macro,
    a procedure, a structure and a constant of its first lines still serve its last ones,
    several megabytes later, in the main file and in an include."""
    early = "\n".join(["Macro Late(v)", "v + 1", "EndMacro", "Procedure.i Early(n)", "ProcedureReturn n * 2",
                       "EndProcedure", "Structure Spot", "x.l", "EndStructure", "#Far = 40"])
    filler = "; a comment line that fills the source up to several megabytes\n" * 60000
    late = "\n".join(["a = Late(2)", "b = Early(3)", "s.Spot", "s\\x = #Far", 'IncludeFile "late.mwi"'])
    with scratch() as d:
        write(d, "late.mwi", filler + "c = Late(#Far)\n")
        code, out, script = compile_source(early + "\n" + filler + late + "\n", d)
        expect_equal((code, out), (0, ""), "compile of the big source")
        check(all(text in main_code(script) for text in ("v_a=3;", "v_b=f_early(3);", "v_s._x=40;", "v_c=41;")),
              main_code(script))


def test_long_operator_chains_compile_in_linear_time():
    """100,000 terms of one operator level: each term is appended, never the whole text copied
    (a copy per term took from 1 s for '+' to 40 s for '/')."""
    with scratch() as d:
        for source in ("x = 1" + " + a" * 100000, "x = 1" + " / a" * 100000,
                       "If 1" + " And a" * 50000 + " XOr a" * 50000 + " : EndIf"):
            write(d, "t.mw", source)
            start = time.monotonic()
            code, out = run(["t.mw", "-q"], cwd=d)
            seconds = time.monotonic() - start
            # Built whole, then refused: far too deep for a browser.
            expect_equal((code, out.split(" nested ")[0]), (1, "Error: Line 1 - Blocks and expressions"),
                         f"compile of {source[:12]!r}...")
            check(seconds < 5, f"{source[:12]!r}... took {seconds:.1f} s")


def test_scripts_nested_beyond_browsers_are_refused():
    """Each If opens a block and each term of a chain a parenthesis: nested past 1,000
    levels (engines stop at about 1,600) the program is refused at the line that
    goes too deep; just below, the script still parses. A Case or ElseIf link counts
    9/25 of a level against the browser's own stop (1,595): the longest chains that
    run are taken (the page test runs them), one more link is refused, and a chain
    gives its links back at its end."""
    deep_ifs = lambda n: "a = 1\n" + "If a\n" * n + "a = 2\n" + "EndIf\n" * n
    cases = lambda n: "".join(f"Case {i}\n b = {i}\n" for i in range(n))
    select = lambda n: "Select a\n" + cases(n) + "EndSelect\n"
    else_ifs = lambda n: "If a = 0\n" + "".join(f"ElseIf a = {i}\n" for i in range(1, n)) + "EndIf\n"
    rows = [(deep_ifs(990), None),
            ("a = 1\n" + select(4428) + else_ifs(4428) + select(4428), None),
            ("a = 1\n" + select(4429), "Line 8859 - Blocks and expressions nested 1596 levels deep: browsers "
                                       "can't run a script nested deeper than about 1595 levels."),
            ("a = 1\n" + else_ifs(4429), "Line 4430 - Blocks and expressions nested 1596 levels deep"),
            ("a = 1\n" + "If a\n" * 500 + select(3040) + "EndIf\n" * 500, "Line 6581 - Blocks and expressions nested 1596"),
            ("a = 1\nSelect a\n" + cases(2000) + "Case 2000\n" + select(2426) + "EndSelect\n",
             "Line 8855 - Blocks and expressions nested 1596 levels deep"),
            ("a = 1\nIf " + " Or ".join(["a"] * 990) + " : a = 3 : EndIf\n", None),
            ("a = 1\nc = " + " + ".join(["a"] * 990) + "\n", None),
            ("a = 1\n" + "If a\n" * 600 + "c = " + " + ".join(["a"] * 600) + "\n" + "EndIf\n" * 600,
             "Line 602 - Blocks and expressions nested 1200 levels deep"),
            (deep_ifs(3000), "Line 1000 - Blocks and expressions nested 1001 levels deep"),
            ("a = 1\nb = Bool(" + " Or ".join(["a"] * 2000) + ")\n", "Line 2 - Blocks and expressions nested 2000 levels deep")]
    with scratch() as d:
        for source, error in rows:
            write(d, "t.mw", source)
            code, out = run(["t.mw", "-q"], cwd=d)
            if error:
                check(code == 1 and out.startswith("Error: " + error), f"{source[:20]!r}: {out}")
                continue
            expect_equal((code, out), (0, ""), f"compile of {source[:20]!r}")
            parse = subprocess.run(["node", "-e", "new Function(require('fs').readFileSync(process.argv[1], 'utf8'))",
                                    os.path.join(d, "mallowscript.js")], capture_output=True, text=True)
            expect_equal(parse.returncode, 0, f"node parses {source[:20]!r}: {parse.stderr[:200]}")

def test_footer_bom_and_line_ends():
    with scratch() as d:
        source = "\xef\xbb\xbfx = 1\r\ny = 2\r\n; IDE Options = Mallowscript\n; Folding = 1"
        write(d, "t.mw", source.encode("latin-1"), mode="wb")
        code, out = run(["t.mw", "-q"], cwd=d)
        expect_equal(code, 0, out)
        script = open(os.path.join(d, "mallowscript.js")).read()
        expect_equal(main_code(script), "v_x=1;\nv_y=2;\n", "BOM, CR LF and footer")
        # After the mark a character literal is one UTF-8 sequence, read as its code point.
        write(d, "t.mw", "\ufeffx = '\u00e9'\ny = '\u20ac'\nz = '\U0001f600'".encode(), mode="wb")
        code, out = run(["t.mw", "-q"], cwd=d)
        expect_equal(code, 0, out)
        script = open(os.path.join(d, "mallowscript.js")).read()
        expect_equal(main_code(script), "v_x=233;\nv_y=8364;\nv_z=128512;\n", "UTF-8 character literals")
        write(d, "t.mw", "\ufeffx = '\u00e9a'".encode(), mode="wb")
        expect_equal(run(["t.mw", "-q"], cwd=d)[1],
                     "Error: Line 1 - Number in single quotes (') is limited to 1 character.\n", "two characters")


def test_lines_read_across_the_reader_window():
    """The source is read a window at a time: lines, continued lines, comments and CR LF
    line ends across the window's edges, a logical line longer than the window and a
    footer longer than the first look at the file's end come out as from a source read
    whole."""
    lines, expected = [], []
    for i in range(9000):
        end = "\r\n" if i % 3 == 0 else "\n"
        lines.append(f"x = {i} +{' ' * (i % 97)}{end} {i % 13} ; {'c' * (i % 41)}{end}")
        expected.append(f"v_x={i + i % 13};\n")
    long_line = "y = 0" + (" +" + " " * 1000 + "\n 1") * 500 + "\n"
    footer = "; IDE Options = Mallowscript\n" + "; Folding = 1\n" * 600 + "; x = 2"
    with scratch() as d:
        write(d, "t.mw", "".join(lines) + long_line + "w = 1\n; remark\n" + footer, mode="w")
        code, out = run(["t.mw"], cwd=d)
        expect_equal(code, 0, out)
        check(f"{2 * 9000 + 501 + 2} lines processed." in out, out)
        script = open(os.path.join(d, "mallowscript.js")).read()
        expect_equal(main_code(script), "".join(expected) + "v_y=500;\nv_w=1;\n", "code of the big source")


def test_line_stops_at_every_place_of_a_line():
    """The line scan reads the source many bytes at a time: a comment, a character literal
    holding ';' and a line end at every place of a line, and a file that ends at every
    length without a line end, are cut as when read a byte at a time."""
    lines, expected = [], []
    for n in range(48):
        end = "\r\n" if n % 2 else "\n"
        lines.append(f"x = ';'{' ' * n} + {n} ; {';' * n}'\"{end}")
        expected.append(f"v_x={59 + n};\n")
    with scratch() as d:
        code, out, script = compile_source("".join(lines), d)
        expect_equal(code, 0, out)
        expect_equal(main_code(script), "".join(expected), "stops at every place")
        for n in range(1, 40):
            write(d, "t.mw", "x = 1" + (" " * n if n % 2 else " ; " + "c" * n))
            code, out = run(["t.mw", "-q"], cwd=d)
            expect_equal(code, 0, out)
            script = open(os.path.join(d, "mallowscript.js")).read()
            expect_equal(main_code(script), "v_x=1;\n", f"a file that ends after {n} more bytes")


def test_preprocessed_and_commented_outputs():
    with scratch() as d:
        write(d, "inc/i.mwi", "w = 3\n")
        source = 'IncludePath "inc"\nx = 1 : y$ = "a:b" ; note\nIncludeFile "i.mwi"\n! js();\n\nIf x\n  z = 2\nEndIf\n'
        code, out, _ = compile_source(source, d, ["-pp", "pre.mw"])
        expect_equal(code, 0, out)
        expect_equal(open(os.path.join(d, "pre.mw"), encoding="utf-8-sig").read(),
                     'IncludePath "inc"\nx = 1 :\ny$ = "a:b" \nw = 3\n! js();\n\nIf x\nz = 2\nEndIf\n',
                     "preprocessed file")
        _, _, plain = compile_source(source, d)
        _, _, commented = compile_source(source, d, ["-c"])
        expect_equal([l for l in commented.split("\n") if not l.startswith("//")],
                     [l for l in plain.split("\n") if not l.startswith("//")], "-c adds comments only")
        check('// x = 1 : y$ = "a:b" \n' in commented and "//\n// Mallowscript" not in commented, commented)
        check("// \n// Mallowscript 3.10 (Linux - x64) generated code\n// \n// \n" in commented, commented)
        # With -c the preprocessed file shows each logical line's first physical line.
        source = 'x = 1 +\n  2 ; sum\nIncludeFile "inc/i.mwi"\n\nIf x : EndIf\n'
        code, out, _ = compile_source(source, d, ["-c", "-pp", "pre.mw"])
        expect_equal(code, 0, out)
        expect_equal(open(os.path.join(d, "pre.mw"), encoding="utf-8-sig").read(),
                     '; x = 1 +\nx = 1 +   2 \n; IncludeFile "inc/i.mwi"\n; w = 3\nw = 3\n; \n\n'
                     '; If x : EndIf\nIf x :\nEndIf\n', "commented preprocessed file")


if __name__ == "__main__":
    run_tests(globals())
