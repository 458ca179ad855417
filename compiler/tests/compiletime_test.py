# Compile-time functions and Swap black-box: rows of source to the main code's
# JavaScript or to the console error, a Swap run under Node.js, Subsystem() and
# imported functions in a scratch installation, and the standby function list.
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from front_test import compile_source, expect_code_rows, expect_error_rows, expect_outputs  # noqa: E402
from mwtest import HOME, check, expect_equal, run, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

MODULE_M = ("DeclareModule M\n#C = 1\nDefine v.w\nEnumeration E : #E1 : EndEnumeration\nDeclare.l P()\n"
            "EndDeclareModule\nModule M\nProcedure.l P()\nEndProcedure\nEndModule\n")

# A structure with a fixed array, a fixed string and a pointer; an interface of
# three methods; a structure holding both; variables of each kind.
TYPES = ("Structure Rec\n  x.l\n  b.l\n  a.l[10]\n  n$\n  f.s{6}\n  *p\nEndStructure\n"
         "Interface Obj\n  m1()\n  m2.l(a.l)\n  m3()\nEndInterface\n"
         "Structure Pair\n  r.Rec\n  o.Obj\nEndStructure\n"
         "v.Rec : u.Rec : w.Obj : *q.Rec\n")

# Source -> the statements' JavaScript (the variables' declarations left out).
CODE_ROWS = [
    # Structures and interfaces of the source: sizes, offsets and type codes.
    (TYPES + "x = SizeOf(Rec) + SizeOf(Rec\\a) * 1000 + SizeOf(Obj) * 100000", "v_x=2440070;"),
    (TYPES + "x = SizeOf(Pair\\r) + SizeOf(Pair\\o) * 1000 + SizeOf(Obj\\m1) * 10000", "v_x=88070;"),
    (TYPES + "x = OffsetOf(Rec\\b) + OffsetOf(Obj\\m3()) * 100 + OffsetOf(Rec\\a) * 10000 + OffsetOf(Obj\\m1()) * 1000000",
     "v_x=81604;"),
    (TYPES + "x = TypeOf(Rec) + TypeOf(Obj) * 100 + TypeOf(Obj\\m2) * 10000 + TypeOf(Pair\\o) * 1000000"
     " + TypeOf(Pair\\r) * 100000000", "v_x=752215207;"),
    (TYPES + "x = TypeOf(Rec\\n) + TypeOf(Rec\\f) * 100 + TypeOf(Rec\\p) * 10000", "v_x=211008;"),
    (TYPES + "x = SizeOf(v) + SizeOf(w) * 1000 + SizeOf(*q) * 100000 + SizeOf(v\\a) * 10000000"
     " + SizeOf(w\\m1) * 1000000000", "v_x=8400808070;"),
    (TYPES + "x = TypeOf(v) + TypeOf(w) * 100 + TypeOf(*q) * 10000 + TypeOf(v\\n) * 1000000"
     " + TypeOf(*q\\f) * 100000000 + TypeOf(w\\m2) * 10000000000", "v_x=211008215207;"),
    (TYPES + "x = Defined(Rec, 7) + Defined(Rec, 52) * 2 + Defined(Obj, 52) * 4 + Defined(Obj, 7) * 8", "v_x=5;"),
    ("Prototype.l Proto(a.l)\nx = Defined(Proto, 57) + Defined(Other, 57) * 2", "v_x=1;"),
    ("DeclareModule M\nStructure Pub\n  a.w\n  b.w\nEndStructure\nEndDeclareModule\nModule M\nEndModule\n"
     "x = SizeOf(M::Pub) + Defined(M::Pub, 7) * 10 + Defined(Pub, 7) * 100 + OffsetOf(M::Pub\\b) * 1000", "v_x=2014;"),
    (TYPES + "Swap v\\x, u\\b : Swap v\\a[2], u\\x",
     "mallow_Swap=v_v._x; v_v._x=v_u._b; v_u._b=mallow_Swap;\n"
     "mallow_Swap=v_v._a.array[2]; v_v._a.array[2]=v_u._x; v_u._x=mallow_Swap;"),
    # SizeOf: resident structures first, then variables.
    ("x = SizeOf(Integer) + SizeOf(long) * 10", "v_x=48;"),
    ("Define a.l, d.d, s$, c.c\nx = SizeOf(a) + SizeOf(d) * 10 + SizeOf(s$) * 100 + SizeOf(c) * 1000", "v_x=2884;"),
    ("*p = 0\nx = SizeOf(*p) + TypeOf(*p) * 100", "p_p=0;\nv_x=2108;"),
    ("x = SizeOf(Integer\\i) + SizeOf(Word\\w) * 10", "v_x=28;"),
    # OffsetOf and TypeOf of structures, fields and variables.
    ("x = OffsetOf(Double\\d)", "v_x=0;"),
    ("x = TypeOf(Integer) + TypeOf(Integer\\i) * 100 + TypeOf(String\\s) * 10000", "v_x=82107;"),
    ("Define d.d, b.b\nx = TypeOf(d) + TypeOf(b) * 100", "v_x=112;"),
    # Defined, for each kind of object that can exist so far.
    ("x = Defined(y, 51)\nDefine y\nx = Defined(y, 51) + Defined(y, 50.0 + 1) * 2", "v_x=0;\nv_x=3;"),
    ("#K = 1\nx = Defined(K, 50) + Defined(L, 50) * 2", "v_x=1;"),
    ('#K$ = "a"\nx = Defined(K$, 50)', "v_x=1;"),
    ("x = Defined(Integer, 7) + Defined(Integer, 52) * 2 + Defined(Nothing, 7) * 4", "v_x=1;"),
    ("x = Defined(Len, 54) + Defined(SizeOf, 54) * 2 + Defined(Nope, 54) * 4", "v_x=3;"),
    ("x = Defined(a, 14) + Defined(a, 15) + Defined(a, 22) + Defined(a, 57)", "v_x=0;"),
    ("Enumeration Colors : #Red : EndEnumeration\nx = Defined(Colors, 59) + Defined(Red, 59) * 2", "v_x=1;"),
    (MODULE_M + "x = Defined(M::C, 50) + Defined(M::D, 50) * 2 + Defined(M::v, 51) * 4 + Defined(M::E, 59) * 8"
     " + Defined(M::P, 53) * 16 + Defined(M, 58) * 32 + SizeOf(M::v) * 64 + Defined(P, 53) * 1000"
     " + Defined(M::Len, 54) * 10000",
     "v_x=189;"),
    ("Procedure.l Q()\nEndProcedure\nx = Defined(Q, 53) + Defined(R, 53) * 2", "v_x=1;"),
    # Labels: those defined so far, by the scope rule of label references.
    ("x = Defined(Start, 56)\nDataSection\nStart:\nData.l 1\nEndDataSection\n"
     "x = Defined(Start, 56) + Defined(Other, 56) * 2", "v_x=0;\nv_x=1;"),
    ("DeclareModule M\nDataSection\nPub:\nData.l 1\nEndDataSection\nEndDeclareModule\nModule M\nDataSection\n"
     "Priv:\nData.l 2\nEndDataSection\nx = Defined(Priv, 56) + Defined(M::Priv, 56) * 2\nEndModule\n"
     "x = Defined(M::Pub, 56) + Defined(M::Priv, 56) * 2 + Defined(Pub, 56) * 4\nUseModule M\nx = Defined(Pub, 56)",
     "m$v_x=3;\nv_x=1;\nv_x=1;"),
    ("CompilerIf Defined(Foo, 50) = 0\n#Foo = 3\nCompilerEndIf\nx = #Foo", "v_x=3;"),
    ("CompilerIf SizeOf(Integer) = 8 And TypeOf(Integer) = 7\nx = 1\nCompilerEndIf", "v_x=1;"),
    # Subsystem: none named on the command line.
    ('x = Subsystem("web") + Subsystem("w" + "eb")', "v_x=0;"),
    # Bool: constants fold, anything else becomes a test.
    ("x = Bool(5) + Bool(0) * 2 + Bool(0.5) * 4 + Bool(2 > 1 And 0) * 8", "v_x=5;"),
    ("x = a * Bool(5)", "v_x=(v_a*1);"),
    ("x = Bool(a > 3)", "v_x=(v_a>3?1:0);"),
    ("x = Bool(a And b Or Not c)", "v_x=((v_a && v_b) || !(v_c)?1:0);"),
    ("If Bool(a > 3) = 1 And Bool(b) : EndIf", "if ((v_a>3?1:0)==1 && (v_b?1:0)) {\n}"),
    # A compile-time value joins a string at run time; a literal number at compile time.
    ('s$ = "v" + SizeOf(Integer) + 1', "v_s=_S1+mallow_Str(8)+_S2;"),
    ('s$ = "x" + Bool(a = 2)', "v_s=_S1+mallow_Str((v_a==2?1:0));"),
    # Written alone, only a computed Bool leaves a line.
    ("SizeOf(Integer)\nBool(a > 1)", "(v_a>1?1:0);"),
    # Swap of two variables of one native type.
    ("Swap a, b", "mallow_Swap=v_a; v_a=v_b; v_b=mallow_Swap;"),
    ("Swap a.l, b.l : Swap s$, t$", "mallow_Swap=v_a; v_a=v_b; v_b=mallow_Swap;\nmallow_Swap=v_s; v_s=v_t; v_t=mallow_Swap;"),
]

SWAP_26 = "Error: Line 1 - 'Swap' only works with 2 elements of the same native type (not structured)."

# Source -> the console error line.
ERROR_ROWS = [
    ("x = SizeOf(nothing)", "Error: Line 1 - A declared variable or structure is expected for SizeOf()."),
    ("x = SizeOf(Integer\\z)", "Error: Line 1 - Syntax error."),
    ("Define a.l\nx = SizeOf(a\\f)", "Error: Line 2 - Syntax error."),
    ("x = SizeOf(Integer", "Error: Line 1 - Syntax error."),
    ("x = SizeOf.l(Integer)", "Error: Line 1 - Syntax error."),
    ("x = OffsetOf(Nothing\\i)", "Error: Line 1 - Structure not found: Nothing."),
    ("x = OffsetOf(Integer)", "Error: Line 1 - Syntax error."),
    ("x = OffsetOf(Integer\\z)", "Error: Line 1 - Structure field not found: z."),
    ("x = TypeOf(nothing)", "Error: Line 1 - A variable or structure is expected for TypeOf()."),
    ("Define d.d\nx = TypeOf(d\\f)", "Error: Line 2 - Syntax error."),
    ("x = Defined(Foo, 99)", "Error: Line 1 - Syntax error."),
    ("x = Defined(Foo)", "Error: Line 1 - Syntax error."),
    ("x = Defined(Foo, a)", "Error: Line 1 - Syntax error."),
    ("x = Defined(, 50)", "Error: Line 1 - Syntax error."),
    ("x = Defined(N::x, 50)", "Error: Line 1 - Module not found: N."),
    ("x = Subsystem(a$)", "Error: Line 1 - Only a literal string can be put after 'Subsystem'."),
    ('x = Bool("a")', "Error: Line 1 - Use of a literal string as an expression is not allowed."),
    ("SizeOf(Integer) + 1", "Error: Line 1 - Garbage at the end of the line."),
    (TYPES + "x = OffsetOf(Obj\\m3)", "Error: Line 19 - Syntax error."),
    (TYPES + "x = OffsetOf(Obj\\zz())", "Error: Line 19 - Interface method not found: zz."),
    (TYPES + "x = OffsetOf(Rec\\zz)", "Error: Line 19 - Structure field not found: zz."),
    (TYPES + "x = TypeOf(Obj\\zz)", "Error: Line 19 - Interface method not found: zz."),
    (TYPES + "x = TypeOf(v\\zz)", "Error: Line 19 - Syntax error."),
    (TYPES + "x = SizeOf(Rec\\zz)", "Error: Line 19 - Syntax error."),
    (TYPES + "Swap v, u", "Error: Line 19 - " + SWAP_26[len("Error: Line 1 - "):]),
    (TYPES + "Swap v\\x, u", "Error: Line 19 - " + SWAP_26[len("Error: Line 1 - "):]),
    (TYPES + "Swap v\\f, u\\f", "Error: Line 19 - " + SWAP_26[len("Error: Line 1 - "):]),
    ("Swap a.l, b.q", SWAP_26),
    ("Swap f.f, l.l", SWAP_26),
    ("Swap a, 5", SWAP_26),
    ("Swap 5, a", SWAP_26),
    ("Swap a + 1, b", SWAP_26),
    ('Swap a$, "x"', SWAP_26),
    ("Swap a$, b", SWAP_26),
    ("Swap a$ + b$, c$", SWAP_26),
    ("Swap a", "Error: Line 1 - Syntax error."),
    ("Swap a, b c", "Error: Line 1 - "),
]


def test_code_rows():
    expect_code_rows(CODE_ROWS)


def test_error_rows():
    expect_error_rows(ERROR_ROWS)


def test_swap_runs_and_declares_its_variable_once():
    expect_outputs([("a = 1 : b = 2 : Swap a, b : Swap a, b : Swap a, b\n! console.log(v_a, v_b)", "2 1"),
                    ('s$ = "x" : t$ = "y" : Swap s$, t$\n! console.log(v_s + v_t)', "yx")])
    with scratch() as d:
        _, _, script = compile_source("Swap a, b : Swap a, b", d)
        expect_equal(script.count("var mallow_Swap;"), 1, "declarations")
        _, _, script = compile_source("x = 1", d)
        check("mallow_Swap" not in script, "no declaration without Swap")


def import_file(library, function):
    """An import file with one function of no parameters."""
    tag = lambda text: text[::-1].encode()  # noqa: E731
    entry = function.encode() + b"\0" + b"f_" + function.encode() + b"\0\0" + bytes(18)
    body = library.encode() + b"\0" + entry
    return tag("TORV") + bytes(4) + tag("IMP1") + tag("PROC") + struct.pack("<I", len(body)) + body


def test_subsystem_and_imported_functions():
    with scratch() as d:
        home = os.path.join(d, "home")
        os.makedirs(os.path.join(home, "subsystems", "Web", "libraries", "javascript"))
        for folder in ("compilers", "residents", "libraries"):
            os.symlink(os.path.join(HOME, folder), os.path.join(home, folder))
        write(home, "subsystems/Web/libraries/javascript/vibrate.imp", import_file("Vibration", "Vibrate"), "wb")
        write(d, "a.mw", 'x = Subsystem("web") + Subsystem("Other") * 2 + Defined(Vibrate, 55) * 4'
                         ' + Defined(Shake, 55) * 8\n')
        env = dict(os.environ, MALLOWSCRIPT_HOME=home)
        code, out = run(["a.mw", "-q", "-s", "Web"], cwd=d, env=env)
        expect_equal(code, 0, out)
        check("v_x=5;" in open(os.path.join(d, "mallowscript.js")).read(), "values with the subsystem")


def test_standby_lists_the_functions():
    s = Standby()
    s.read_until("READY")
    s.send("FUNCTIONLIST")
    lines = [s.read() for _ in range(int(s.read()))]
    expect_equal(s.read(), "OUTPUT\tCOMPLETE", "list end")
    for line in ["Bool (Expression) - Test the expression and return #True or #False.",
                 "Defined (Name, Type) - Returns 1 if the object is defined, or 0 if not.",
                 "OffsetOf (Structure\\Field) - Returns the offset of the specified structure field.",
                 "SizeOf (Structure) - Returns the size of the given structure.",
                 "TypeOf (Object) - Returns the type of the given object.",
                 "Subsystem (Name) - Check if a subsystem is in use."]:
        check(line in lines, line)
    names = [line.split(" ")[0].lower() for line in lines]
    check(names == sorted(names), "name order")
    s.send("HELPDIRECTORY", "sizeof")
    expect_equal(s.read(), "Internal", "help folder")
    # A Swap in one compilation leaves no declaration in the next.
    with scratch() as d:
        for source, declared in [("Swap a, b", True), ("x = 1", False)]:
            write(d, "a.mw", source + "\n")
            s.send("SOURCE", os.path.join(d, "a.mw"))
            s.send("TARGET", os.path.join(d, "a.html"))
            s.send("COMPILE")
            expect_equal(s.compile_answer()[-1], "SUCCESS", source)
            script = open(os.path.join(d, "mallowscript.js")).read()
            expect_equal("var mallow_Swap;" in script, declared, "declaration after " + source)
    expect_equal(s.end(), 0, "status")


run_tests(globals())
