# Declarations black-box: constants, enumerations, variables and scopes,
# procedures and modules, as rows of source to the main code's JavaScript or to
# the console error, and programs run under Node.js.
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from front_test import (NODE, STUB, compile_source, expect_code_rows, expect_error_rows,  # noqa: E402
                        expect_outputs, main_code)
from mwtest import check, expect_equal, run, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

# Source -> the statements' JavaScript (the variables' declarations left out).
CONSTANT_CODE = [
    ("#A = 1 : #A = 1 : x = #A", "v_x=1;"),
    # A double constant taken whole as an integer is cut toward zero to 32 bits (the
    # smallest one outside them); a literal, and a constant in arithmetic, round.
    ("#D = 2.9 : x = #D : y = 2.9 : z = #D + 0", "v_x=2;\nv_y=3;\nv_z=3;"),
    ("#Neg = -2.7 : x = #Neg : y = -2.7", "v_x=-2;\nv_y=-3;"),
    ("#Big = 1e10 : x = #Big : q.q = #Big : d.d = #Big", "v_x=-2147483648;\nv_q=-2147483648;\nv_d=10000000000;"),
    ("#A = 2147483647.9 : #B = -2147483648.9 : #C = 2147483648.0 : x = #A : y = #B : z = #C",
     "v_x=2147483647;\nv_y=-2147483648;\nv_z=-2147483648;"),
    ("#C = 2.5 : d.d = #C * 2", "v_d=5;"),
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
    ("x = #True * 2 + #False", "v_x=2;"),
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
    ("Enumeration\n#A", "Error: Line 2 - 'EndEnumeration' is missing."),
]


VARIABLE_ROWS = [
    ("Global g : g = 2", "g_g=2;"),
    ("Global a, b = 5, c", "g_b=5;"),
    ("Define.l a, b = 70000 * 2 : c.l = a", "v_b=140000;\nv_c=v_a;"),
    ("Define.b a = 300", "v_a=mallow_CastByte(300);"),
    ("EnableExplicit : Define y : y = 1", "v_y=1;"),
    ("EnableExplicit : Define x = #TQ_Compiler_EnableExplicit : DisableExplicit : z = 1", "v_x=1;\nv_z=1;"),
    ("a = 1 : a.l = 2", "Error: Line 1 - Variable already declared with another type: a."),
    ("Define.l a : a.w = 1", "Error: Line 1 - Variable already declared with another type: a."),
    ("EnableExplicit : y = 1", "Error: Line 1 - With 'EnableExplicit', variables have to be declared: y."),
    ("EnableExplicit\nDefine a = b", "Error: Line 2 - With 'EnableExplicit', variables have to be declared: b."),
    ("Define.l", "Error: Line 1 - Syntax error."),
    ("Define.l a + 1", "Error: Line 1 - Illegal operator for 'Define'."),
    ("Global a + 1", "Error: Line 1 - Syntax error."),
    ("Protected x", "Error: Line 1 - 'Protected' can only be used inside a procedure."),
    ("Shared x", "Error: Line 1 - 'Shared' can only be used inside a procedure."),
    ("Static x", "Error: Line 1 - 'Static' can only be used inside a procedure."),
    ("x = 1 : Global x", "Error: Line 1 - Variable already declared with a different scope: x."),
    ("Global x : Define x", "Error: Line 1 - Variable already declared with a different scope: x."),
    ("Define If = 1", "Error: Line 1 - A variable can't be named the same as a keyword: If."),
    ("Procedure P()\n Protected x\n Protected x", "Error: Line 3 - Local variable 'x' already declared."),
    ("Procedure P(a)\n Define a", "Error: Line 2 - Variable 'a' already declared as parameter."),
    ("Procedure P()\n x = 1\n Global x", "Error: Line 3 - Variable already declared with a different scope: x."),
    ("Global g\nProcedure P()\n Define g", "Error: Line 3 - Variable already declared with a different scope: g."),
    ("Procedure P()\n Static a = b", "Error: Line 2 - Only literal expressions are valid for 'Static' or 'Threaded'."),
    ('Procedure P()\n Static n = "x"', "Error: Line 2 - Can't assign a string to a numeric type."),
    ("EnableExplicit\nProcedure P()\n Shared q", "Error: Line 3 - With 'EnableExplicit', variables have to be declared: q."),
    ("Procedure P()\n Shared t()", "Error: Line 2 - t() is not declared in the main scope."),
    ("Define *p = 5 : *p + 1 : x = *p * 2", "p_p=5;\np_p=(p_p+1);\nv_x=(p_p*2);"),
    ("Define * p = 5 : x = *p + 1", "p_p=5;\nv_x=(p_p+1);"),   # the star apart from the name
    ("Global *p, p : *p = 1 : p = 2", "g_p=1;\ng_p_2=2;"),                  # two globals, two names
    ("Define *p.l", "Error: Line 1 - Native types can't be used with pointers."),
    ("*q = 1 : *q.w = 2", "Error: Line 1 - Native types can't be used with pointers."),
    ("EnableExplicit : *y = 1", "Error: Line 1 - With 'EnableExplicit', variables have to be declared: *y."),
    ("EnableExplicit\nProcedure P()\n Shared *q", "Error: Line 3 - With 'EnableExplicit', variables have to be declared: *q."),
    ("Procedure P(*a.l) : EndProcedure", "Error: Line 1 - Native types can't be used with pointers."),
    ("Structure Point : x.l : EndStructure\nDefine *p.Point\n*p\\x = 3 : *buf = *p", "p_p._x=3;\np_buf=p_p;"),
    ("a.l = 1 : Define.l a, *p : *p = 2", "v_a=1;\np_p=2;"),                # the list's type is no pointer's
    ("a = 1 : Define.l a", "Error: Line 1 - Variable already declared with another type: a."),
    ("Procedure P()\n Shared x\n Protected x", "Error: Line 3 - Local variable 'x' already declared."),
    ("Procedure P()\n Shared x\n Static x", "Error: Line 3 - Local variable 'x' already declared."),
]

# Fixed strings `name.s{n}`: every value written is cut or padded to n characters.
FIXED_STRING_ROWS = [
    ('a.s{10} = "hello world"', "v_a=mallow_AssignFixedString(_S1,10);"),
    ('#N = 2 : a.s{#N * 2} = b$ : b$ = a$ + a.s + a', "v_a=mallow_AssignFixedString(v_b,4);\nv_b=v_a+v_a+v_a;"),
    ('Define.s{4} a, b = "xyzzy", c.l = 1, d$ = "s"', "v_b=mallow_AssignFixedString(_S1,4);\nv_c=1;\nv_d=_S2;"),
    ('Global g.s{3} = "abcd"\nProcedure P()\n g + "x"\nEndProcedure', "g_g=mallow_AssignFixedString(_S1,3);"),
    ("a.s{3} : b.s{5} : a = b : x = SizeOf(a) + SizeOf(b) * 10 : y = TypeOf(a)",
     "v_a=mallow_AssignFixedString(v_b,3);\nv_x=53;\nv_y=10;"),
    ("a.s{3} : a.s{3} = a$", "v_a=mallow_AssignFixedString(v_a,3);"),
    ("a.s{10} : a.s{11} = \"y\"", "Error: Line 1 - Fixed string redeclared with a different size."),
    ('a$ = "x" : a.s{4} = "y"', "Error: Line 1 - Variable already declared with another type: a."),
    ("a.s{4} : a.l = 1", "Error: Line 1 - Variable already declared with another type: a."),
    ("a.s{4} : a = 5", "Error: Line 1 - Can't write a numerical value into a string variable."),
    ("*p.s{4} = 1", "Error: Line 1 - Native types can't be used with pointers."),
    ("a.s{4} : Runtime a", "Error: Line 1 - Fixed string variables are not supported by Runtime: a."),
    ("a.s{3} : b.s{3} : Swap a, b",
     "Error: Line 1 - 'Swap' only works with 2 elements of the same native type (not structured)."),
] + [(source, "Error: Line 1 - A fixed string can only be declared with a numerical constant expression > 0.")
     for source in ('a.s{0} = "x"', 'a.s{} = "x"', "a.s{", "Define.s{ : a = 1", 'a.s{n} = "x"', 'a.s{2.5} = "x"', 'a.s{"3"} = "x"',
                    "Define.s{-1} a")] + [
    (source, "Error: Line 1 - A closing bracket '}' is expected after a fixed string declaration.")
    for source in ("a.s{10", "Define a.s{10, b", "Define.s{4", "Dim a.s{3(2)")]

PROCEDURE_ROWS = [
    ("Procedure p(a, b, c = 7) : EndProcedure : p(1, 2)", "f_p(1,2,7);"),
    ("Procedure p(*a, b) : EndProcedure : Define *q : p(*q, 2)", "f_p(p_q,2);"),
    ('Procedure p(a.d = 1.5, s$ = "x") : EndProcedure : p() : p(2.5)', "f_p(1.5,_S1);\nf_p(2.5,_S1);"),
    ("Procedure p(a) : EndProcedure : x = p(2.5) + p(f.f)", "v_x=(f_p(2)+f_p(mallow_BankerRound(v_f)));"),
    ("Procedure.s p() : EndProcedure : s$ = p() + \"!\"", "v_s=f_p()+_S1;"),
    ("Declare f() : x = f() : Procedure f() : EndProcedure", "v_x=f_f();"),
    # A procedure's address is its function, as callback parameters take it.
    ("Procedure CallMe(a) : EndProcedure : x = @CallMe() : y = @ CallMe ( )", "v_x=f_callme;\nv_y=f_callme;"),
    ("Declare Later() : x = @Later() : Procedure Later() : EndProcedure", "v_x=f_later;"),
    ("#C = 5 : x = @#C", "v_x=5;"),
    ("Declare g()", ""),
    ("Procedure f() : EndProcedure : Procedure f() : EndProcedure", "Error: Line 1 - Procedure is already declared: f."),
    ("Declare f(a) : Procedure f(a, b) : EndProcedure", "Error: Line 1 - Declare doesn't match with real Procedure."),
    ("DeclareDLL f() : x = f() : ProcedureCDLL f() : EndProcedure", "v_x=f_f();"),
    ("Declare f()\nProcedureDLL f() : EndProcedure",
     "Error: Line 2 - Declaration doesn't match procedure definition (DLL attribute inconsistency)."),
    ("DeclareCDLL f()\nProcedure f() : EndProcedure",
     "Error: Line 2 - Declaration doesn't match procedure definition (DLL attribute inconsistency)."),
    ("Declare g()\nx = g()", "Error: The procedure 'g()' has been declared but not defined."),
    ("Procedure p(a = 1, b) : EndProcedure", "Error: Line 1 - All optional parameters must be grouped at the end."),
    ("Procedure p(s.s = 5) : EndProcedure", "Error: Line 1 - Syntax error."),
    ("Procedure p(a, a) : EndProcedure", "Error: Line 1 - Procedure parameter can't be declared twice: a."),
    ("Procedure p(a b) : EndProcedure", "Error: Line 1 - Syntax error in the procedure arguments."),
    ("Procedure p(a", "Error: Line 1 - A ')' is expected to close the procedure."),
    ("Procedure To()", "Error: Line 1 - A procedure can't have the same name as an operand: To."),
    ("Procedure 1a()", "Error: Line 1 - A procedure name needs to start with a character (a-z or _)."),
    ("Procedure While()", "Error: Line 1 - A procedure can't have the same name as a keyword: While."),
    ("Procedure.i Len(s$) : EndProcedure", "Error: Line 1 - Invalid name: same as a command (from library 'String')."),
    ("Declare len(s$)", "Error: Line 1 - Invalid name: same as a command (from library 'String')."),
    ("Prototype Len(s$) : Define l.Len", ""),   # a prototype names a type, not a call
    ("Procedure p", "Error: Line 1 - A procedure must begin with a '('."),
    ("If 1 : Procedure p() : EndProcedure : EndIf", "Error: Line 1 - A procedure can't be declared inside an If, Repeat, While or For."),
    ("Procedure p()\nProcedure q()", "Error: Line 2 - Can't define a procedure inside another procedure."),
    ("EndProcedure", "Error: Line 1 - 'EndProcedure' without 'Procedure'."),
    ("ProcedureReturn 1", "Error: Line 1 - 'ProcedureReturn' can only be used inside a procedure."),
    ("Procedure.s p() : ProcedureReturn 1", "Error: Line 1 - 'ProcedureReturn' expects a string, not a numerical value."),
    ('Procedure p() : ProcedureReturn "a"', "Error: Line 1 - 'ProcedureReturn' expects a numerical value, not a string."),
    ("Procedure p(a) : EndProcedure : p()", "Error: Line 1 - Too few parameters for p()."),
    ("Procedure p(a) : EndProcedure : p(1, 2)", "Error: Line 1 - Too many parameters for p()."),
    ("Procedure p(a$) : EndProcedure : p(1)", "Error: Line 1 - Bad parameter type: a string is expected."),
    ('Procedure p(a) : EndProcedure : p("x")', "Error: Line 1 - Bad parameter type, number expected instead of string."),
    ("Procedure p()\n If 1\nEndProcedure", "Error: Line 3 - The following end condition keyword is missing: EndIf."),
    ("Procedure p()\nx = 1", "Error: Line 2 - 'EndProcedure' is missing."),
    ("x = q(1)", "Error: Line 1 - q() is not a function, array, list, map or macro."),
    ("x = @q()", "Error: Line 1 - q() is not declared."),
    ("Procedure P(a) : EndProcedure : x = @P(1)", "Error: Line 1 - Syntax error."),
    ("x = @y", "Error: Line 1 - Syntax error."),
    ("Runtime", "Error: Line 1 - Syntax error."),
    ("Runtime Foo()", "Error: Line 1 - Item must be declared before it can be defined as 'Runtime': Foo."),
    ("Runtime #Nope", "Error: Line 1 - Item must be declared before it can be defined as 'Runtime': #Nope."),
    ("Runtime y", "Error: Line 1 - Item must be declared before it can be defined as 'Runtime': y."),
    ("x = 1 : Runtime x y", "Error: Line 1 - Syntax error."),
    ("Procedure P() : EndProcedure : Runtime P(1)", "Error: Line 1 - Syntax error."),
]


# Import blocks: JavaScript functions and variables called and used by their own names.
IMPORT = 'Import "lib.js"\n'
IMPORT_ROWS = [
    (IMPORT + "MyFunc(a, b)\nEndImport\nx = MyFunc(1, 2)", "v_x=MyFunc(1,2);"),
    (IMPORT + 'Foo(a, b) As "window.foo" : w As "window.w" : k\nEndImport\nFoo(3, w) : w = k',
     "window.foo(3,window.w);\nwindow.w=k;"),
    # A parameter without suffix takes strings too; typed ones convert as for procedures.
    (IMPORT + 'F(a, b$ = "q")\nD.d(c.d)\nEndImport\nx = F("s") + F(2) : y = D(2.5)',
     "v_x=(F(_S2,_S1)+F(2,_S1));\nv_y=mallow_BankerRound(D(2.5));"),
    (IMPORT + "G(a)\nv\nEndImport\nProcedure P()\n ProcedureReturn G(v)\nEndProcedure\nx = P()", "v_x=f_p();"),
    (IMPORT + "5 + 3\n! ignored\nEndImport\nx = 1", "v_x=1;"),
    ('Import ""\nEndImport\nx = 1', "v_x=1;"),
    ('Procedure P()\nImport "x"\nEndImport\nEndProcedure', "Error: Line 2 - 'Import' can't be declared inside a procedure."),
    ("EndImport", "Error: Line 1 - 'EndImport' without 'Import'."),
    ("Import x\nEndImport", "Error: Line 1 - Only a literal string can be put after 'Import'."),
    (IMPORT + "v\nv\nEndImport", "Error: Line 3 - Variable already declared with another type: v."),
    (IMPORT + "w As y\nEndImport", "Error: Line 2 - Only a literal string can be put after 'As'."),
    (IMPORT + "F(a) As 5\nEndImport", "Error: Line 2 - Only a literal string can be put after 'As'."),
    (IMPORT + "F$(a)\nEndImport", "Error: Line 2 - 'String' return type can't be used in Import/EndImport section."),
    (IMPORT + "*F(a)\nEndImport", "Error: Line 2 - Syntax error."),
    (IMPORT + "F(a.l)\nEndImport\nx = F(\"s\")", "Error: Line 4 - Bad parameter type, number expected instead of string."),
    (IMPORT + "G(a)\nEndImport\nProcedure G(a)\nEndProcedure", "Error: Line 4 - Procedure is already declared: G."),
    (IMPORT + "G(a)", "Error: Line 2 - 'EndImport' is missing."),
]

MODULE_HEAD = "DeclareModule M\n #Pub = 1\n Global shown\n Declare P(a)\nEndDeclareModule\n"
MODULE_BODY = "Module M\n #Own = 2\n Global hidden\n Procedure P(a)\n  ProcedureReturn a + #Pub\n EndProcedure\nEndModule\n"
MODULE = MODULE_HEAD + MODULE_BODY
KINDS = "DeclareModule M\n Enumeration Kinds : #A : #B : EndEnumeration\nEndDeclareModule\nModule M\nEndModule\n"
MODULE_ROWS = [
    (MODULE + "x = M::#Pub + M::P(1)\nM::shown = 3", "v_x=(m$f_p(1)+1);\nm$g_shown=3;"),
    (MODULE + "UseModule M\nx = P(#Pub) + shown\nUseModule M\nUnuseModule M\ny = shown",
     "v_x=(m$f_p(1)+m$g_shown);\nv_y=v_shown;"),
    ("DeclareModule M\n s$ = #TQ_Compiler_Module\nEndDeclareModule\nModule M\nEndModule\nt$ = #TQ_Compiler_Module",
     "m$v_s=_S1;\nv_t=_S2;"),
    ("DeclareModule M\n EnableExplicit\nEndDeclareModule\nModule M\n Define a = 1\nEndModule\nb = 2",
     "m$v_a=1;\nv_b=2;"),
    ("DeclareModule M\nEndDeclareModule", "Error: Module 'M' has been only declared (Module/EndModule part missing)."),
    ("Module M", "Error: Line 1 - Module 'M' needs a DeclareModule section before being created."),
    ("DeclareModule M\nEndDeclareModule\nModule M\nEndModule\nModule M", "Error: Line 5 - Module already declared: M ("),
    ("DeclareModule M\nEndDeclareModule\nDeclareModule M", "Error: Line 3 - Module already declared: M ("),
    ("x = Q::y", "Error: Line 1 - Module not found: Q."),
    ("UseModule Q", "Error: Line 1 - Module not found: Q."),
    (MODULE + "x = M::#Own", "Error: Line 13 - Module constant '#Own' is not declared as public."),
    (MODULE + "x = M::#None", "Error: Line 13 - Module constant '#None' not found."),
    (MODULE + "x = M::hidden", "Error: Line 13 - Module item 'hidden' is not declared as public."),
    (MODULE + "x = M::nothing", "Error: Line 13 - Module variable 'nothing' not found."),
    (MODULE + "x = M::Q()", "Error: Line 13 - Module item 'Q()' not found."),
    ("#G = 1\nDeclareModule M\nx = #G", "Error: Line 3 - Constant not found: #G."),
    ("DeclareModule M\nx = #TQ_Compiler_OS\nEndDeclareModule\nModule M\nEndModule", "m$v_x=5;"),
    ("Procedure P()\nDeclareModule M", "Error: Line 2 - A module can't be declared in a procedure."),
    ("DeclareModule M\nModule M", "Error: Line 2 - Modules can not be nested."),
    ("DeclareModule M\nProcedure P()", "Error: Line 2 - A Procedure can't be declared inside 'DeclareModule'. Use 'Declare' instead."),
    ("DeclareModule M\nDeclare P()\nEndDeclareModule\nModule M\nEndModule",
     "Error: Line 5 - The module procedure 'P()' has been declared but not defined."),
    ("EndModule", "Error: Line 1 - 'EndModule' without 'Module'."),
    ("DeclareModule M\nProcedureDLL P()", "Error: Line 2 - ProcedureDLL and ProcedureCDLL can't be used inside a module."),
    ("DeclareModule M\n Enumeration Kinds : #A : EndEnumeration\nEndDeclareModule\nModule M\n"
     " Enumeration Kinds : #B : EndEnumeration\n x = #B\nEndModule\nEnumeration Kinds : #C : EndEnumeration\ny = #C",
     "m$v_x=1;\nv_y=0;"),
    ("shown = 1\n" + MODULE + "UseModule M", "Error: Line 14 - Module public variable 'shown' already declared in global scope."),
    ("#Pub = 2\n" + MODULE + "UseModule M", "Error: Line 14 - Constant already declared with a different value: #Pub."),
    ("#Pub = 1\n" + MODULE + "UseModule M\nx = #Pub", "v_x=1;"),
    ("Procedure P(a) : EndProcedure\n" + MODULE + "UseModule M", "Error: Line 14 - Module public item 'P()' already declared in global scope."),
    ("EndDeclareModule", "Error: Line 1 - 'EndDeclareModule' without 'DeclareModule'."),
    (KINDS + "Enumeration M::Kinds : #C : EndEnumeration\nx = M::#C + #TQ_Compiler_EnumerationValue",
     "v_x=5;"),                                           # continues in M, and only there:
    (KINDS + "Enumeration M::Kinds : #C : EndEnumeration\nx = #C", "Error: Line 7 - Constant not found: #C."),
    (KINDS + "Enumeration M::Kinds 5", "Error: Line 6 - Enumeration 'Kinds' already declared: initial attributes can't be modified."),
    ("DeclareModule M\nEndDeclareModule\nModule M\n Enumeration Own : #A : EndEnumeration\nEndModule\n"
     "Enumeration M::Own : #B : EndEnumeration", "Error: Line 6 - Module item 'Own' is not declared as public."),
    ("Enumeration Q::Kinds", "Error: Line 1 - Module not found: Q."),
    ("DeclareModule M\nx = 1", "Error: Line 2 - 'EndDeclareModule' is missing."),
]


def expect_rows(rows):
    """Rows whose text starts with "Error: " fail with that console error; the others compile to it."""
    expect_error_rows([row for row in rows if row[1].startswith("Error: ")])
    expect_code_rows([row for row in rows if not row[1].startswith("Error: ")])


def test_constant_rows():
    expect_rows(CONSTANT_CODE + CONSTANT_ERRORS)


def test_enumeration_rows():
    expect_rows(ENUMERATION_ROWS)


def test_variable_rows():
    expect_rows(VARIABLE_ROWS)


def test_fixed_string_rows():
    expect_rows(FIXED_STRING_ROWS)


def test_procedure_rows():
    expect_rows(PROCEDURE_ROWS)


def test_import_rows():
    expect_rows(IMPORT_ROWS)


# Source -> texts the script head must hold (function texts, static storage).
HEAD_CASES = [
    ("Procedure Count()\n Static n = 5, d.d = 0.5\n n + 1\nEndProcedure",   # never called: still declared
     ["var so_count$v_n=5;\nvar so_count$v_d=0.5;\n", "function f_count() {\nso_count$v_n=(so_count$v_n+1);\nreturn 0;\n}\n"]),
    ('Procedure.s P(a$)\n Static s.s = "x"\n Protected t$ = a$\n ProcedureReturn s + t$\nEndProcedure',
     ['var so_p$v_s=_S1;', 'function f_p(v_a) {\nvar v_t="";\nv_t=v_a;\nif (1) return so_p$v_s+v_t;\nreturn "";\n}']),
    ("Procedure.w W(f.f) : ProcedureReturn f : EndProcedure", ["if (1) return mallow_CastWord(v_f);"]),
    ("Procedure P()\n Static b.b = 300, u.u = -1, *p = 8\nEndProcedure",
     ["var so_p$v_b=44;\nvar so_p$v_u=65535;\nvar so_p$p_p=8;"]),
    ("Procedure.q Q(f.f) : ProcedureReturn f * 2 : EndProcedure", ["if (1) return mallow_BankerRound((v_f*2));"]),
    ("Procedure.b B() : ProcedureReturn : EndProcedure", ["if (1) return 0;\nreturn 0;"]),
    ("x = 1\nProcedure P()\n x = 2\nEndProcedure", ["var v_x=0;\nfunction f_p() {\nvar v_x=0;\nv_x=2;"]),
    ("Global g\nProcedure P()\n g = 2\nEndProcedure", ["function f_p() {\ng_g=2;"]),
    ("Procedure P(*node)\n Protected *next = *node + 8\n ProcedureReturn *next\nEndProcedure",
     ["function f_p(p_node) {\nvar p_next=0;\np_next=(p_node+8);\nif (1) return p_next;"]),
    ("Procedure Z()\nEndProcedure\nProcedure A()\nEndProcedure", ["function f_z() {\nreturn 0;\n}\nfunction f_a() {"]),
    ('Procedure Named()\n s$ = #TQ_Compiler_Procedure\nEndProcedure\nt$ = #TQ_Compiler_Procedure + "|"',
     ['var _S1="Named";\nvar _S2="|";']),
    # a module named like a static's storage: the two names stay apart
    ("DeclareModule so_p\n Define x = 1\nEndDeclareModule\nModule so_p\nEndModule\n"
     "Procedure P()\n Static x = 2\nEndProcedure", ["var so_p$v_x=0;\nvar so_p$v_x_2=2;"]),
    # a used module's public variable is the module's inside a procedure; its own procedures make a local
    ("DeclareModule M\n Define count\nEndDeclareModule\nModule M\n count = 1\n Procedure Q()\n  count = 3\n"
     " EndProcedure\nEndModule\nUseModule M\nProcedure P()\n count = 2\nEndProcedure",
     ["var m$v_count=0;\nfunction m$f_q() {\nvar v_count=0;\nv_count=3;", "function f_p() {\nm$v_count=2;"]),
    # a fixed string starts empty, as a string does; a Static one's first value is cut to its length
    ('a.s{3}\nProcedure P()\n Static s.s{4} = "hello", t.s{2}\n Protected u.s{2} = s\nEndProcedure',
     ['var v_a="";\nvar so_p$v_s=mallow_AssignFixedString(_S1,4);\nvar so_p$v_t="";',
      'function f_p() {\nvar v_u="";\nv_u=mallow_AssignFixedString(so_p$v_s,2);']),
]


def expect_head_rows(rows):
    """Each source compiles, and its script holds every one of the texts."""
    with scratch() as d:
        for source, texts in rows:
            code, out, script = compile_source(source, d)
            expect_equal((code, out), (0, ""), f"compile of {source!r}")
            for text in texts:
                check(text in script, f"{source!r}: {text!r} missing in\n{script}")


def test_script_head_rows():
    expect_head_rows(HEAD_CASES)


def test_module_rows():
    expect_rows(MODULE_ROWS)


def test_preprocessed_procedures_stay_in_place():
    with scratch() as d:
        source = "x = 1\nProcedure P(a)\n  ProcedureReturn a + 1\nEndProcedure\ny = P(2)\n"
        code, out, _ = compile_source(source, d, ["-pp", "pre.mw"])
        expect_equal((code, out), (0, ""), "preprocess")
        expect_equal(open(os.path.join(d, "pre.mw"), encoding="utf-8-sig").read(),
                     "x = 1\nProcedure P(a)\nProcedureReturn a + 1\nEndProcedure\ny = P(2)\n", "preprocessed file")


def test_string_constants_pool_once():
    with scratch() as d:
        code, out, script = compile_source('#S = "a" + "b"\n#T = "unused"\nx$ = #S\ny$ = #S + "c"', d)
        expect_equal(code, 0, out)
        check('var _S1="ab";\nvar _S2="abc";\n' in script and "unused" not in script, script)


# -t definitions: the value each gives, or the console line that refuses it.
DEFINITION_CASES = [
    ("X=5", "v_x=5;"), ("X=-5", "v_x=-5;"), ("X=+", "v_x=0;"), ("X=1.5", "v_x=1;"),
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


def test_standby_compiles_twice():
    with scratch() as d:
        write(d, "t.mw", "DeclareModule M\n Declare P()\nEndDeclareModule\nModule M\n Procedure P()\n EndProcedure\n"
                         "EndModule\n#C = 1\nEnumeration E : #A : EndEnumeration\nGlobal g = M::P() + #C + #A\n")
        write(d, "bad.mw", "Procedure P()\n x = 1 / 0\nEndProcedure\n")
        s = Standby()
        s.read_until("READY")
        s.send("SOURCE", os.path.join(d, "bad.mw"))
        s.send("COMPILE")
        check(s.compile_answer()[-2:] == ["MESSAGE\tDivision by 0 forbidden.", "OUTPUT\tCOMPLETE"], "error in a body")
        for _ in range(2):   # nothing of an earlier compilation is left for the next
            s.send("SOURCE", os.path.join(d, "t.mw"))
            s.send("TARGET", os.path.join(d, "o.html"))
            s.send("COMPILE")
            expect_equal(s.compile_answer(), ["SUCCESS"], "compile")
        expect_equal(s.end(), 0, "status")


# Programs run under Node.js; each prints through an inline JavaScript line.
RUN_CASES = [
    ("Runtime Enumeration\n #First\n #Second\nEndEnumeration\n#Title$ = \"t\"\n#Half = 0.5\nx = 1\n"
     "Runtime Procedure.s Hello()\n ProcedureReturn \"hi\"\nEndProcedure\nProcedure Later()\nEndProcedure\n"
     "Runtime #Title$, #Half, x, Later()\nDeclareModule M\n Global v\nEndDeclareModule\nModule M\nEndModule\n"
     "Runtime M::v\n! console.log(JSON.stringify([...mallow_RuntimeItems.entries()]))",
     '[["#First",{"value":0}],["#Second",{"value":1}],["#Title$",{"value":"t"}],["#Half",{"value":0.5}],'
     '["x",{"scriptName":"v_x"}],["M::v",{"scriptName":"m$g_v"}],["Hello()",{"scriptName":"f_hello"}],'
     '["Later()",{"scriptName":"f_later"}]]'),
    ("DeclareModule Shapes\n #Sides = 4\n Global count\n Declare.i Area(w, h = 2)\nEndDeclareModule\n"
     "Module Shapes\n Global scale = 2\n Procedure.i Area(w, h = 2)\n  count + 1\n"
     "  ProcedureReturn w * h * scale * #Sides / 4\n EndProcedure\nEndModule\n"
     "Procedure.i Neg(w)\n ProcedureReturn -w\nEndProcedure\n"
     "a = Shapes::Area(3) + Neg(1)\nUseModule Shapes\nb = Shapes::Area(3, 5) + count\n"
     "! console.log(v_a, v_b, shapes$g_count)", "11 32 2"),
    ("Procedure.i Fact(n)\n If n <= 1 : ProcedureReturn 1 : EndIf\n ProcedureReturn n * Fact(n - 1)\nEndProcedure\n"
     "f = Fact(15)\n! console.log(v_f)", "1307674368000"),
    ("Declare.i Odd(n)\nProcedure Even(n)\n If n = 0 : ProcedureReturn 1 : EndIf\n ProcedureReturn Odd(n - 1)\n"
     "EndProcedure\nProcedure Odd(n)\n If n = 0 : ProcedureReturn 0 : EndIf\n ProcedureReturn Even(n - 1)\n"
     "EndProcedure\na = Even(10) : b = Odd(7)\n! console.log(v_a, v_b)", "1 1"),
    ("Global total\nProcedure Count(add = 1)\n Static calls = 10\n calls + add\n total + calls\n"
     " ProcedureReturn calls\nEndProcedure\nCount() : Count(5) : last = Count()\n! console.log(g_total, v_last)",
     "44 17"),
    ('Procedure.s Greet(name$, times = 2, sep$ = "-")\n Protected r$, i\n For i = 1 To times\n  r$ + name$ + sep$\n'
     ' Next\n ProcedureReturn r$\nEndProcedure\ns$ = Greet("a") + Greet("b", 3, "+")\n! console.log(v_s)',
     "a-a-b+b+b+"),
    ("x = 5\nProcedure Own()\n x = 100\nEndProcedure\nProcedure Share()\n Shared x\n x + 1\nEndProcedure\n"
     "Own() : Share() : Share()\n! console.log(v_x)", "7"),
    ("Procedure.d Half(x.d)\n ProcedureReturn x / 2\nEndProcedure\nh.d = Half(Half(5))\n! console.log(v_h)", "1.25"),
    ('#Greeting = "hi " + 3\n#Half = 0.5\nd.d = #Half * 3\ns$ = #Greeting + "!"\n'
     "! console.log(v_s, v_d)", "hi 3! 1.5"),
    # the empty-string constant joins as an empty text, also inside a constant's value
    ('#N$ = #Null$ + "n" + #Null$\na$ = "a"\ns$ = #Null$ + "m" + #N$ + #Null$ + a$ + #Null$\n'
     "! console.log(v_s)", "mna"),
    # fixed strings: longer values are cut, shorter ones padded with blanks, whatever the value's source
    ('Define.s{5} a = "hello world", b = "hi"\nc.s{3} = a + b\nProcedure.s P()\n Static s.s{2} = "xyz"\n'
     ' s + "!"\n ProcedureReturn s\nEndProcedure\nd$ = P() + "|" + Len(b)\n'
     "! console.log(JSON.stringify([v_a, v_b, v_c, v_d]))", '["hello","hi   ","hel","xy|5"]'),
]


def test_programs_run_under_node():
    expect_outputs(RUN_CASES)


def test_file_constants_follow_includes():
    """The file constants name the file being read, and the includer again once an include ends."""
    if not NODE:
        return
    describe = ('#TQ_Compiler_File + "|" + #TQ_Compiler_FilePath + "|" + #TQ_Compiler_Filename + "|" + '
                '#TQ_Compiler_IsMainFile + #TQ_Compiler_IsIncludeFile')
    with scratch() as d:
        write(d, "inc/deep.mwi", f"d$ = {describe}\n")
        write(d, "inc/a.mwi", f'IncludeFile "deep.mwi"\na$ = {describe}\n')
        code, out, script = compile_source(
            f'IncludeFile "inc/a.mwi"\nm$ = {describe}\nh$ = #TQ_Compiler_Home\n'
            "! console.log([v_d, v_a, v_m, v_h].join('\\n'))", d)
        expect_equal((code, out), (0, ""), "compile")
        result = subprocess.run([NODE, "-e", STUB + script + "\nMallowLaunch();\n"],
                                capture_output=True, text=True, timeout=30)
        home, top = os.path.join(os.environ["MALLOWSCRIPT_HOME"], ""), os.path.join(d, "")
        inc = os.path.join(top, "inc", "")
        expect_equal(result.stdout.split("\n")[:4],
                     [f"{inc}deep.mwi|{inc}|deep.mwi|01", f"{inc}a.mwi|{inc}|a.mwi|01", f"{top}t.mw|{top}|t.mw|10", home],
                     f"file constants ({result.stderr})")


if __name__ == "__main__":
    run_tests(globals())
