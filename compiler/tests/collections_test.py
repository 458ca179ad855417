# Arrays, linked lists and maps black-box: rows of source to the main code's
# JavaScript, to texts of the script head or to the console error, and programs
# run under Node.js with the real runtime libraries the script carries.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from declarations_test import expect_head_rows, expect_rows  # noqa: E402
from front_test import expect_outputs  # noqa: E402
from mwtest import check, expect_equal, home_with_residents, run, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

ARRAY_ROWS = [
    ("Dim a.l(10)", "mallow_Dim(a_a,5,[10],null);"),
    ("Dim a(9223372036854775807)", "mallow_Dim(a_a,21,[9223372036854775807],null);"),   # the largest bound
    ("Dim Grid.d(n, 2 + 1)", "mallow_Dim(a_Grid,12,[v_n,3],null);"),
    ("Dim a(10) : ReDim a(20)", "mallow_Dim(a_a,21,[10],null);\nmallow_ReDim(a_a,20);"),
    ("Dim a(2, 3) : ReDim a(2, n)", "mallow_Dim(a_a,21,[2,3],null);\nmallow_ReDim(a_a,v_n);"),
    ("Dim a(10) : Dim A(5)", "mallow_Dim(a_a,21,[10],null);\nmallow_Dim(a_a,21,[5],null);"),   # the name as first declared
    ("Dim a(10) : x = a(i) + A(2)", "mallow_Dim(a_a,21,[10],null);\nv_x=(a_a.array[v_i]+a_a.array[2]);"),
    ("Dim g(2, 3) : g(1, j) = 7", "mallow_Dim(a_g,21,[2,3],null);\na_g.array[1][v_j]=7;"),
    ("Dim a(3) : a(1) + 2", "mallow_Dim(a_a,21,[3],null);\na_a.array[1]=(a_a.array[1]+2);"),
    ('Dim a$(3) : a$(1) = "x" : s$ = a(1) + "y"',
     "mallow_Dim(a_a,8,[3],null);\na_a.array[1]=_S1;\nv_s=a_a.array[1]+_S2;"),
    ("Dim *p(4) : *p(1) = 8", "mallow_Dim(ap_p,21,[4],null);\nap_p.array[1]=8;"),
    ("Dim f.f(3) : i = f(1) : x = f(2.5) : y = f(k.f)",
     "mallow_Dim(a_f,9,[3],null);\nv_i=mallow_BankerRound(a_f.array[1]);\nv_x=mallow_BankerRound(a_f.array[2]);\n"
     "v_y=mallow_BankerRound(a_f.array[mallow_BankerRound(v_k)]);"),
    ("Dim b.b(2) : b(0) = 300", "mallow_Dim(a_b,1,[2],null);\na_b.array[0]=mallow_CastByte(300);"),
    ("Dim a(3) : Dim i(3) : x = a(i(a(1)))", "mallow_Dim(a_a,21,[3],null);\nmallow_Dim(a_i,21,[3],null);\n"
     "v_x=a_a.array[a_i.array[a_a.array[1]]];"),
    ("Dim a(3) : SortArray(a(), 0) : n = ArraySize(a())",
     "mallow_Dim(a_a,21,[3],null);\nmallow_SortArray(a_a,0);\nv_n=mallow_ArraySize(a_a);"),
    ("Global Dim g(3), x", "mallow_Dim(a_g,21,[3],null);"),
    ("Dim a(3) : NewList L() : NewMap *M()\nx = Defined(a, 15) + Defined(L, 14) * 2 + Defined(*M, 22) * 4 + Defined(a, 14) * 8",
     'mallow_Dim(a_a,21,[3],null);\nt_L=mallow_NewList(s_integer,"_i",true);\nmp_M=mallow_NewMap(s_integer,false);\nv_x=7;'),
    ("Dim a(3) : Dim b(3) : a(1) = 2 : Swap a(1), b(2)",
     "mallow_Dim(a_a,21,[3],null);\nmallow_Dim(a_b,21,[3],null);\na_a.array[1]=2;\n"
     "mallow_Swap=a_a.array[1]; a_a.array[1]=a_b.array[2]; a_b.array[2]=mallow_Swap;"),
    ('Dim a.s{3}(4) : a(1) = "abcdef" : s$ = a$(1) + a.s(2) + a.s{3}(3)',
     'mallow_Dim(a_a,10,[4],null);\na_a.array[1]=mallow_AssignFixedString(_S1,3);\n'
     "v_s=a_a.array[1]+a_a.array[2]+a_a.array[3];"),
    ("Dim a.s{3}(2) : ReDim a.s{3}(3) : ReDim a$(4)", "mallow_Dim(a_a,10,[2],null);\nmallow_ReDim(a_a,3);\n"
     "mallow_ReDim(a_a,4);"),
    # errors
    ("Dim a.s{3}(2) : x$ = a.s{5}(1)", "Error: Line 1 - Array type is different than earlier."),
    ("Dim a.s{3}(2) : Dim a.s{4}(3)", "Error: Line 1 - 'Dim' can't change the type of the array."),
    ("Dim a$(2) : Dim a.s{4}(3)", "Error: Line 1 - 'Dim' can't change the type of the array."),
    ("Dim a(3) : ReDim a(5, 5)", "Error: Line 1 - Syntax error."),
    ("ReDim b(3)", "Error: Line 1 - 'ReDim' can't be used on a non-declared array: b()."),
    ("Dim a(-1)", "Error: Line 1 - Negative values are not allowed."),
    ("Dim a(3) : x = a(1, 2)", "Error: Line 1 - ')' expected."),
    ("Dim a(3, 3, 3) : x = a(1, 2)", "Error: Line 1 - The array dimensions value needs to be between 1 and 255 for 'a()'."),
    ("Dim a(5) : x = a.s(1)", "Error: Line 1 - Array type is different than earlier."),
    ("Dim a(5) : Dim a.s(5)", "Error: Line 1 - 'Dim' can't change the type of the array."),
    ("Dim a(5) : ReDim a.w(5)", "Error: Line 1 - 'ReDim' can't change the type of the array."),
    ("Dim If(3)", "Error: Line 1 - An array can't be named the same as a keyword: If."),
    ("Dim Len(3)", "Error: Line 1 - Invalid name: same as a command (from library 'String')."),
    ("NewList L() : Dim L(3)", "Error: Line 1 - Invalid name: same as a list."),
    ("NewMap M() : Dim M(3)", "Error: Line 1 - Invalid name: same as a map."),
    ("Procedure P() : EndProcedure : Dim P(3)", "Error: Line 1 - Invalid name: same as a procedure."),
    ("Dim a(3)\nProcedure a()\nEndProcedure", "Error: Line 2 - Invalid name: same as an array."),
    ("Dim a", "Error: Line 1 - 'Dim' syntax is: Dim Name(nb)."),
    ("Dim a()", "Error: Line 1 - 'Dim' syntax is: Dim Name(nb)."),
    ("Dim a(3", "Error: Line 1 - 'Dim' syntax is: Dim Name(nb)."),
    ("Dim a(3) + 1", "Error: Line 1 - Garbage at the end of the line."),
    ("Dim a(3), b(3)", "Error: Line 1 - Garbage at the end of the line."),
    ("Dim 5", "Error: Line 1 - A array name need to start with a character (a-z, _ or *)."),
    ("Dim *p.l(3)", "Error: Line 1 - Native types can't be used with pointers."),
    ("Dim a(3)\nGlobal Dim a(4)", "Error: Line 2 - Can't re-declare this array as 'Global': a()."),
    ("Define Dim a(3)\nDefine Dim a(4)", "Error: Line 2 - Array already declared: a()."),
    ("Procedure P()\n Protected Dim b(2)\n Protected Dim b(2)\nEndProcedure", "Error: Line 3 - Array already declared: b()."),
    ("Procedure P()\n Static Dim s(4)\n Static Dim s(4)\nEndProcedure",
     "Error: Line 3 - A static array can't be declared twice: s()."),
    ("Procedure P()\n Static Dim s(n)\nEndProcedure",
     "Error: Line 2 - 'Static', 'Threaded' or 'Structure' array must be declared with literal numbers (not variables)."),
    ("Dim a(3) : x = a()", "Error: Line 1 - Syntax error."),
    ("Dim a(3) : x = a() + 1", "Error: Line 1 - Syntax error."),
    ("Dim a(3) : a() = 1", "Error: Line 1 - Syntax error."),
    ("Dim a(3) : a(1)", "Error: Line 1 - Syntax error."),
    ("Dim a(3) : x = a()\\y", "Error: Line 1 - Missing parameters in the array: a."),
    ("Dim a(3) : x = a(1)\\y", "Error: Line 1 - This array doesn't have a structure."),
    ('Dim a(3) : x = a("1")', "Error: Line 1 - An integer only expression is expected ('float' and 'string' not allowed)."),
]

LIST_MAP_ROWS = [
    ('NewList L.s{3}() : AddElement(L()) : L() = "abcd" : ForEach L() : x$ + L() : Next',
     't_L=mallow_NewList(s_string,"_s",true);\nmallow_AddElement(t_L);\nt_L.current._s=mallow_AssignFixedString(_S1,3);\n'
     "mallow_ResetList(t_L); while (mallow_NextElement(t_L)) {\nv_x=v_x+t_L.current._s;\n}"),
    ('NewMap M.s{3}() : M("k") = "abcd" : x$ = M("k") + M()',
     "m_M=mallow_NewMap(s_string,true);\nmallow_GetMapElement(m_M,_S1)._s=mallow_AssignFixedString(_S2,3);\n"
     "v_x=mallow_GetMapElement(m_M,_S1)._s+m_M.current._s;"),
    ("NewList L.s{3}() : NewList L.s{4}()", "Error: Line 1 - List already declared with a different type: L."),
    ("NewMap M.s{3}() : NewMap M.l()", "Error: Line 1 - Map already declared with a different type: M."),
    ("NewList Items.l() : x = Items()", 't_Items=mallow_NewList(s_long,"_l",true);\nv_x=t_Items.current._l;'),
    ("NewList *Ptrs() : *Ptrs() = 8", 'tp_Ptrs=mallow_NewList(s_integer,"_i",false);\ntp_Ptrs.current._i=8;'),
    ('NewList L.s() : AddElement(L()) : L() = "a" + L()',
     't_L=mallow_NewList(s_string,"_s",true);\nmallow_AddElement(t_L);\nt_L.current._s=_S1+t_L.current._s;'),
    ("NewList L() : NewList L()", 't_L=mallow_NewList(s_integer,"_i",true);\nt_L=mallow_NewList(s_integer,"_i",true);'),
    ("NewList L() : n = ListSize(L())", 't_L=mallow_NewList(s_integer,"_i",true);\nv_n=mallow_ListSize(t_L);'),
    ("NewMap Ages.l() : x = Ages(k$)", "m_Ages=mallow_NewMap(s_long,true);\nv_x=mallow_GetMapElement(m_Ages,v_k)._l;"),
    ('NewMap M.d() : M("a") = 1.5 : d.d = M()',
     "m_M=mallow_NewMap(s_double,true);\nmallow_GetMapElement(m_M,_S1)._d=1.5;\nv_d=m_M.current._d;"),
    ("NewMap Big(1000)", "m_Big=mallow_NewMap(s_integer,true);"),
    ("NewMap *P() : x = *P(\"k\")", "mp_P=mallow_NewMap(s_integer,false);\nv_x=mallow_GetMapElement(mp_P,_S1)._i;"),
    ("NewMap M() : n = MapSize(M())", "m_M=mallow_NewMap(s_integer,true);\nv_n=mallow_MapSize(m_M);"),
    ("NewList L() : ForEach L() : x + L() : Next",
     't_L=mallow_NewList(s_integer,"_i",true);\nmallow_ResetList(t_L); while (mallow_NextElement(t_L)) {\n'
     "v_x=(v_x+t_L.current._i);\n}"),
    ("NewMap M() : ForEach M() : If M() > 2 : Break : EndIf : Next M()",
     "m_M=mallow_NewMap(s_integer,true);\nmallow_ResetMap(m_M); while (mallow_NextMapElement(m_M)) {\n"
     "if (m_M.current._i>2) {\nbreak;\n}\n}"),
    # errors
    ("NewList Items() : x = Items(1)", "Error: Line 1 - '()' is expected after a list."),
    ("NewList Items() : NewList Items.w()", "Error: Line 1 - List already declared with a different type: Items."),
    ("NewList If()", "Error: Line 1 - A list can't be named the same as a keyword: If."),
    ("NewList L(3)", "Error: Line 1 - 'NewList' syntax is: NewList Name()."),
    ("NewList L", "Error: Line 1 - 'NewList' syntax is: NewList Name()."),
    ("NewList 5", "Error: Line 1 - A list name needs to start with a character (a-z or _)."),
    ("NewMap 5", "Error: Line 1 - A map name needs to start with a character (a-z or _)."),
    ("Dim a(3) : NewList a()", "Error: Line 1 - Invalid name: same as an array."),
    ("Define NewList L()\nDefine NewList L()", "Error: Line 2 - List already declared: L()."),
    ("NewList L() : x = L()\\y", "Error: Line 1 - This list doesn't have a 'Structure'."),
    ("NewMap If()", "Error: Line 1 - A list can't be named the same as a keyword: If."),
    ("NewMap M() : NewMap M.s()", "Error: Line 1 - Map already declared with a different type: M."),
    ("NewList L() : NewMap L()", "Error: Line 1 - Invalid name: same as a list."),
    ("NewMap M", "Error: Line 1 - 'NewMap' syntax is: NewMap Name([NbSlots])."),
    ("NewMap M(4", "Error: Line 1 - 'NewMap' syntax is: NewMap Name([NbSlots])."),
    ("Procedure P()\n Static NewMap Cache(n)\nEndProcedure",
     "Error: Line 2 - Only literal expressions are valid for 'Static' or 'Threaded'."),
    ("Procedure P()\n Protected NewMap M()\n Protected NewMap M()\nEndProcedure", "Error: Line 3 - Map already declared: M()."),
    ("NewMap M() : x = M(1)", "Error: Line 1 - A string expression is expected ('number' not allowed)."),
    ("NewMap M() : x = M(\"k\")\\y", "Error: Line 1 - This list doesn't have a 'Structure'."),
    ("ForEach x", "Error: Line 1 - A list or a map is expected after 'ForEach'."),
    ("Dim a(3) : ForEach a()", "Error: Line 1 - A list or a map is expected after 'ForEach'."),
    ("NewMap M() : ForEach M(\"k\")", "Error: Line 1 - A list or a map is expected after 'ForEach'."),
    ("NewList L() : NewList K() : ForEach L() : Next K()", "Error: Line 1 - The specified list doesn't match with 'ForEach'."),
    ("NewMap M() : NewMap N() : ForEach M() : Next N()", "Error: Line 1 - The specified map doesn't match with 'ForEach'."),
    ("NewList L() : ForEach L() : Next x", "Error: Line 1 - A list or a map is expected after a ForEach 'Next'."),
    ("NewList L() : ForEach L()", "Error: Line 1 - The following end condition keyword is missing: Next."),
    ("NewList L() : n = MapSize(L())", "Error: Line 1 - Bad parameter type: a map is expected."),
    ('NewMap M() : n = MapSize(M("k"))', "Error: Line 1 - Bad parameter type: a map is expected."),
    ("Dim a(3) : SortList(a(), 0)", "Error: Line 1 - Bad parameter type: a list is expected."),
    ("NewList L() : SortArray(L(), 0)", "Error: Line 1 - Bad parameter type: an array is expected."),
    ("Dim a(3) : SortArray(a(1), 0)", "Error: Line 1 - Bad parameter type: an array is expected."),
    ("Dim a(3) : n = Len(a())", "Error: Line 1 - Syntax error."),
]

PROCEDURE_SOURCE = "Procedure P(Array a.l(1), List l.s(), Map m())\nEndProcedure\n"
SCOPE_ROWS = [
    (PROCEDURE_SOURCE + 'Dim x.l(3) : NewList y.s() : NewMap z()\nP(x(), y(), z())',
     'mallow_Dim(a_x,5,[3],null);\nt_y=mallow_NewList(s_string,"_s",true);\nm_z=mallow_NewMap(s_integer,true);\n'
     "f_p(a_x,t_y,m_z);"),
    (PROCEDURE_SOURCE + "Dim x.w(3)\nP(x(), y(), z())", "Error: Line 4 - Array doesn't match with the procedure parameter."),
    (PROCEDURE_SOURCE + "Dim x.l(3, 3)\nP(x(), y(), z())", "Error: Line 4 - Array doesn't match with the procedure parameter."),
    (PROCEDURE_SOURCE + "Dim x.l(3) : NewList y()\nP(x(), y(), z())",
     "Error: Line 4 - The list doesn't match with the procedure parameter."),
    (PROCEDURE_SOURCE + "Dim x.l(3) : NewList y.s() : NewMap z.s()\nP(x(), y(), z())",
     "Error: Line 4 - Map doesn't match with the procedure parameter."),
    (PROCEDURE_SOURCE + "Dim x.l(3) : NewList y.s()\nP(x(), y(), 5)", "Error: Line 4 - Bad parameter type: a map is expected."),
    # fixed-string elements: the parameter names the length, and an argument must have it
    ('Procedure P(List l.s{4}(), Map m.s{2}())\n l() = m()\nEndProcedure\nNewList q.s{4}() : NewMap r.s{2}()\nP(q(), r())',
     't_q=mallow_NewList(s_string,"_s",true);\nm_r=mallow_NewMap(s_string,true);\nf_p(t_q,m_r);'),
    ("Procedure P(List l.s{4}())\nEndProcedure\nNewList q.s{3}()\nP(q())",
     "Error: Line 4 - The list doesn't match with the procedure parameter."),
    ("Procedure P(List l.s())\nEndProcedure\nNewList q.s{3}()\nP(q())",
     "Error: Line 4 - The list doesn't match with the procedure parameter."),
    ("Declare P(Array a.s{4}(1))\nProcedure P(Array a.s{5}(1))\nEndProcedure",
     "Error: Line 2 - Declare doesn't match with real Procedure."),
    ("Procedure P(Array a(0))\nEndProcedure", "Error: Line 1 - The array dimensions value needs to be between 1 and 255 for 'a()'."),
    ("Procedure P(List l(), List l())\nEndProcedure", "Error: Line 1 - List already declared: l()."),
    ("Procedure P(x = 1, Array a(1))\nEndProcedure", "Error: Line 1 - All optional parameters must be grouped at the end."),
    ("Declare P(Array a.l(1))\nProcedure P(Array a.w(1))\nEndProcedure", "Error: Line 2 - Declare doesn't match with real Procedure."),
    ("Procedure P()\n Shared x()\nEndProcedure", "Error: Line 2 - x() is not declared in the main scope."),
    ("Dim a(3)\nProcedure P()\n x = a(1)\nEndProcedure", "Error: Line 3 - a() is not a function, array, list, map or macro."),
    ("DeclareModule M\nEndDeclareModule\nModule M\n Dim Own(3)\nEndModule\nx = M::Own(1)",
     "Error: Line 6 - Module item 'Own' is not declared as public."),
    ("DeclareModule M\n Dim Shown(2)\nEndDeclareModule\nModule M\n Dim Own(3)\n Shown(1) = Own(2)\nEndModule\n"
     "x = M::Shown(1)\nUseModule M\ny = Shown(2)",
     "mallow_Dim(m$a_Shown,21,[2],null);\nmallow_Dim(m$a_Own,21,[3],null);\nm$a_Shown.array[1]=m$a_Own.array[2];\n"
     "v_x=m$a_Shown.array[1];\nv_y=m$a_Shown.array[2];"),
    ("DeclareModule M\nEndDeclareModule\nModule M\n NewList Own()\nEndModule\nNewList Own()",
     'm$t_Own=mallow_NewList(s_integer,"_i",true);\nt_Own=mallow_NewList(s_integer,"_i",true);'),
]

POINT = "Structure Point\n x.l\n y.l\nEndStructure\n"
SHAPE = POINT + "Structure Shape\n name$\n List pts.Point()\n Array sides.l(3)\n Map tags.s()\nEndStructure\n"
STRUCTURE_ROWS = [
    (POINT + "Dim Points.Point(n, m)", "mallow_Dim(a_Points,7,[v_n,v_m],s_point);"),
    (POINT + "Dim pts.Point(3) : x = pts(1)\\y : pts(2) = pts(1) : p.Point = pts(2)",
     "mallow_Dim(a_pts,7,[3],s_point);\nv_x=a_pts.array[1]._y;\na_pts.array[1].copy(a_pts.array[2]);\n"
     "a_pts.array[2].copy(v_p);"),
    (POINT + "NewList People.Point() : People()\\x = 1", 't_People=mallow_NewList(s_point,"object",false);\n'
     "t_People.current._x=1;"),
    (POINT + 'NewMap Users.Point() : Users("a")\\x = Users()\\y',
     "m_Users=mallow_NewMap(s_point,false);\nmallow_GetMapElement(m_Users,_S1)._x=m_Users.current._y;"),
    (POINT + "Dim *refs.Point(2) : NewList *all.Point() : x = *refs(1)\\x + *all()\\y",
     'mallow_Dim(ap_refs,21,[2],null);\ntp_all=mallow_NewList(s_integer,"_i",false);\n'
     "v_x=(ap_refs.array[1]._x+tp_all.current._i._y);"),
    (SHAPE + "s.Shape\nDim s\\sides(n)\nReDim s\\sides(8)\nNewList s\\pts()\nNewMap s\\tags(4)\nAddElement(s\\pts())\n"
     "s\\pts()\\x = s\\sides(1) + ListSize(s\\pts())\nForEach s\\pts() : s\\tags(\"k\") + \"!\" : Next s\\pts()",
     'mallow_Dim(v_s._sides,5,[v_n],null);\nmallow_ReDim(v_s._sides,8);\nv_s._pts=mallow_NewList(s_point,"object",false);\n'
     "v_s._tags=mallow_NewMap(s_string,true);\nmallow_AddElement(v_s._pts);\n"
     "v_s._pts.current._x=(v_s._sides.array[1]+mallow_ListSize(v_s._pts));\n"
     "mallow_ResetList(v_s._pts); while (mallow_NextElement(v_s._pts)) {\n"
     "mallow_GetMapElement(v_s._tags,_S1)._s=mallow_GetMapElement(v_s._tags,_S1)._s+_S2;\n}"),
    ("Interface IBag\n Count.l(List l(), Array a(1))\nEndInterface\nb.IBag : NewList items() : Dim v(2)\nn = b\\Count(items(), v())",
     't_items=mallow_NewList(s_integer,"_i",true);\nmallow_Dim(a_v,21,[2],null);\nv_n=v_b._vt._Count(v_b,t_items,a_v);'),
    ("Interface IBag\n Count.l(List l())\nEndInterface\nb.IBag : Dim v(2)\nn = b\\Count(v())",
     "Error: Line 5 - Bad parameter type: a list is expected."),
    ('NewList L() : NewMap M.s() : x = @L() + 0 : y = @M("k")',
     't_L=mallow_NewList(s_integer,"_i",true);\nm_M=mallow_NewMap(s_string,true);\nv_x=t_L.current;\n'
     "v_y=mallow_GetMapElement(m_M,_S1);"),
    (POINT + "Dim pts.Point(2) : x = @pts(1)", "mallow_Dim(a_pts,7,[2],s_point);\nv_x=a_pts.array[1];"),
    ("Dim a(3) : x = @a(1)", "Error: Line 1 - Syntax error."),
    ("Interface IShape\n Area.d()\nEndInterface\nNewList objs.IShape() : d.d = objs()\\Area()",
     't_objs=mallow_NewList(s_integer,"_i",false);\nv_d=t_objs.current._i._vt._Area(t_objs.current._i);'),
    # errors
    ("Dim a.Missing(3)", "Error: Line 1 - Structure not found: Missing."),
    ("Prototype P()\nDim a.P(3)", "Error: Line 2 - A prototype can't be used with an array."),
    ("Prototype P()\nNewMap m.P()", "Error: Line 2 - A prototype can't be used with a list or a map."),
    (POINT + "Dim a.Point(3) : Dim a.l(4)", "Error: Line 5 - 'Dim' can't change the type of the array."),
    (POINT + "NewList l.Point() : NewList l.l()", "Error: Line 5 - List already declared with a different type: l."),
    (POINT + "Dim a.Point(3) : x = a.l(1)", "Error: Line 5 - Array type is different than earlier."),
    (POINT + "Dim pts.Point(3) : x = pts(1)\\z", "Error: Line 5 - Structure field not found: z."),
    (POINT + "Procedure P(List l.Point())\nEndProcedure\nNewList k.Shape2()", "Error: Line 7 - Structure not found: Shape2."),
    (SHAPE + "Procedure P(List l.Point())\nEndProcedure\nNewList k.Shape()\nP(k())",
     "Error: Line 14 - The list doesn't match with the procedure parameter."),
    (SHAPE + "s.Shape\nDim s\\pts(3)", "Error: Line 12 - Syntax error."),
    (SHAPE + "s.Shape\nNewList s\\name()", "Error: Line 12 - Syntax error."),
    (SHAPE + "s.Shape\nForEach s\\pts() : Next",
     "mallow_ResetList(v_s._pts); while (mallow_NextElement(v_s._pts)) {\n}"),
    (SHAPE + "a.Shape : b.Shape\nForEach a\\pts() : Next b\\pts()",
     "Error: Line 12 - The specified list doesn't match with 'ForEach'."),
]

# Source -> texts the script head must hold.
HEAD_CASES = [
    ("Dim Points(3) : NewList Items() : NewMap Ages()",
     ["var a_Points=new mallow_SysArray();\nvar t_Items;\nvar m_Ages={};\n"]),
    ("NewList L.s{2}()", ['function s_string() {\nthis._s="";']),
    ("NewList L.s()", ['function s_string() {\nthis._s="";\nthis.copy = function(dest) { var k;\ndest._s=this._s;\n};\n}\n']),
    ("Procedure P()\n Static Dim s(4)\n Static NewList l.d(), NewMap m.l(64)\nEndProcedure",
     ["var so_p$a_s=new mallow_SysArray();\nmallow_Dim(so_p$a_s,21,[4],null);\n"
      'var so_p$t_l;\nso_p$t_l=mallow_NewList(s_double,"_d",true);\nvar so_p$m_m;\nso_p$m_m=mallow_NewMap(s_long,true);\n',
      "function f_p() {\nreturn 0;\n}"]),
    ("Procedure P(Array a.l(2), List l(), Map *m())\n Dim loc(2)\n NewList ll()\n Protected NewMap mm()\n"
     " x = a(1, 2) + l() + *m(\"k\")\nEndProcedure",
     ["function f_p(a_a,t_l,mp_m) {\nvar v_x=0;\nvar a_loc=new mallow_SysArray();\nvar t_ll;\nvar m_mm;\n"
      'mallow_Dim(a_loc,21,[2],null);\nt_ll=mallow_NewList(s_integer,"_i",true);\nm_mm=mallow_NewMap(s_integer,true);\n'
      "v_x=((a_a.array[1][2]+t_l.current._i)+mallow_GetMapElement(mp_m,_S1)._i);"]),
    ("Dim a(3)\nProcedure P()\n Shared a()\n a(1) = 2\nEndProcedure\nProcedure Q()\n Dim a(1)\nEndProcedure",
     ["function f_p() {\na_a.array[1]=2;", "function f_q() {\nvar a_a=new mallow_SysArray();\nmallow_Dim(a_a,21,[1],null);"]),
    ("Procedure P()\n Global Dim g(2)\n Dim g(3)\nEndProcedure\nx = g(1)",
     ["var a_g=new mallow_SysArray();\n", "function f_p() {\nmallow_Dim(a_g,21,[2],null);\nmallow_Dim(a_g,21,[3],null);"]),
    ("Global Dim g(2)\nProcedure P()\n Protected Dim g(3)\nEndProcedure",
     ["function f_p() {\nvar a_g=new mallow_SysArray();\nmallow_Dim(a_g,21,[3],null);"]),
]


def test_array_rows():
    expect_rows(ARRAY_ROWS)


def test_list_and_map_rows():
    expect_rows(LIST_MAP_ROWS)


def test_structure_element_rows():
    expect_rows(STRUCTURE_ROWS)


def test_scope_and_parameter_rows():
    expect_rows(SCOPE_ROWS)


def test_script_head_rows():
    expect_head_rows(HEAD_CASES)


# Programs run under Node.js with the runtime libraries the script carries.
RUN_CASES = [
    # fixed-string elements are cut or padded to their length, in structure fields too
    ('Structure T\n List n.s{4}()\n Array a.s{2}(1)\n Map m.s{3}()\nEndStructure\nx.T\nAddElement(x\\n())\n'
     'x\\n() = "hello" : x\\a(1) = "a" : x\\m("k") = "abcd"\ny.T = x\n'
     "! console.log(JSON.stringify([v_y._n.items[0]._s, v_y._a.array, mallow_GetMapElement(v_y._m, 'k')._s]))",
     '["hell",["","a "],"abc"]'),
    ('Dim a.s{3}(1) : a(0) = "abcdef" : a(1) = "x"\nNewList l.s{2}() : AddElement(l()) : l() = "xyz"\n'
     'NewMap m.s{4}() : m("k") = "ab"\nProcedure Static1()\n Static Dim s.s{2}(1)\n s(1) = "long"\n'
     "EndProcedure\nStatic1()\n! console.log(JSON.stringify([a_a.array, t_l.current._s, "
     "mallow_GetMapElement(m_m, 'k')._s, so_static1$a_s.array[1]]))",
     '[["abc","x  "],"xy","ab  ","lo"]'),
    ("Dim g(2, 3)\nFor i = 0 To 2 : For j = 0 To 3 : g(i, j) = i * 10 + j : Next : Next\n"
     "Dim a.l(2) : a(0) = 5 : a(1) = 6 : a(2) = 7\nReDim a(4) : a(4) = 9\n"
     "For i = 0 To 4 : s$ + a(i) + \",\" : Next\nn = ArraySize(a())\n! console.log(v_s, a_g.array[2][3], v_n)",
     "5,6,7,0,9, 23 4"),
    ('NewList names.s()\nFor i = 1 To 3 : AddElement(names()) : names() = "n" + i : Next\n'
     'ForEach names() : all$ + names() + ";" : Next\nSortList(names(), 1)\nFirstElement(names())\n'
     'first$ = names()\nSelectElement(names(), 1) : DeleteElement(names())\n'
     'ForEach names() : rest$ + names() : Next\n! console.log(v_all, v_first, v_rest, mallow_ListSize(t_names))',
     "n1;n2;n3; n3 n3n1 2"),
    ('NewMap stock.l()\nstock("pears") = 4 : stock("apples") = 3 : stock("pears") + 10\n'
     'ForEach stock()\n total + stock()\n keys$ + MapKey(stock())\n If stock("apples") = 3 : seen + 1 : EndIf\nNext\n'
     '! console.log(v_total, v_keys, v_seen, mallow_MapSize(m_stock))', "17 pearsapples 2 2"),
    ("Procedure.i Sum(Array v.l(1))\n Protected i, s\n For i = 0 To ArraySize(v())\n  s + v(i)\n Next\n"
     " ProcedureReturn s\nEndProcedure\n"
     "Procedure Fill(List l.l(), n)\n Protected i\n For i = 1 To n : AddElement(l()) : l() = i * i : Next\nEndProcedure\n"
     "Procedure Tally(Map m.l(), k$)\n m(k$) + 1\nEndProcedure\n"
     "Dim a.l(3) : a(0) = 1 : a(3) = 10\nNewList sq.l() : Fill(sq(), 4)\nNewMap seen.l()\n"
     'Tally(seen(), "x") : Tally(seen(), "x") : Tally(seen(), "y")\n'
     "ForEach sq() : t + sq() : Next\ntotal = Sum(a())\n"
     '! console.log(v_total, v_t, mallow_GetMapElement(m_seen, "x")._l)',
     "11 30 2"),
    ("Procedure.i Next1()\n Static Dim hist(2)\n Static calls\n calls + 1\n hist(calls % 3) + calls\n"
     " ProcedureReturn hist(calls % 3)\nEndProcedure\n"
     "For i = 1 To 4 : last = Next1() : Next\n! console.log(v_last)", "5"),
    ("Dim v.d(4)\nFor i = 0 To 4 : v(i) = (5 - i) / 2 : Next\nSortArray(v(), 0)\n"
     "! console.log(a_v.array.join(' '))", "0.5 1 1.5 2 2.5"),
    ("Global Dim common.l(1)\nDim own.l(1)\nProcedure Touch()\n Shared own()\n common(0) = 4 : own(1) = 5\n"
     "EndProcedure\nProcedure Apart()\n Dim own(1)\n own(0) = 9\nEndProcedure\nTouch() : Apart()\n"
     "! console.log(a_common.array[0], a_own.array.join(' '))", "4 0 5"),
    ("DeclareModule M\n Dim pub(2)\n Global NewList items.s()\n Declare Add(v$)\nEndDeclareModule\n"
     "Module M\n Procedure Add(v$)\n  AddElement(items()) : items() = v$\n EndProcedure\nEndModule\n"
     'Dim M::pub(5)\nM::pub(5) = 3\nM::Add("a")\nUseModule M\nAdd("b")\nForEach items() : s$ + items() : Next\n'
     "Procedure Grow(Array a(1))\n ReDim a(10)\n a(10) = 7\nEndProcedure\nDim z(1)\nGrow(z())\n"
     "! console.log(v_s, m$a_pub.array.length, m$a_pub.array[5], a_z.array[10])", "ab 6 3 7"),
    (SHAPE + "Dim pts.Point(3)\npts(1)\\x = 5\npts(2) = pts(1)\np.Point = pts(2)\nNewList shapes.Shape()\n"
     'AddElement(shapes())\nshapes()\\name$ = "tri"\nFor i = 1 To 3\n AddElement(shapes()\\pts())\n'
     " shapes()\\pts()\\x = i : shapes()\\pts()\\y = i * 10\nNext\nshapes()\\sides(2) = 9\n"
     'shapes()\\tags("a") = "b"\nForEach shapes()\\pts() : sum + shapes()\\pts()\\x + shapes()\\pts()\\y : Next\n'
     "NewMap byName.Point()\nbyName(\"o\")\\y = 3\ncopy.Shape = shapes()\nClearList(shapes()\\pts())\n"
     "Procedure.i Count(List l.Point())\n ProcedureReturn ListSize(l())\nEndProcedure\nn = Count(copy\\pts())\n"
     "! console.log(v_p._x, v_sum, v_copy._sides.array[2], mallow_GetMapElement(m_byName, 'o')._y, v_n, "
     "mallow_ListSize(t_shapes.current._pts), v_copy._name)", "5 66 9 3 3 0 tri"),
    (POINT + "Structure Poly\n Array pts.Point(3)\n Map names.Point()\nEndStructure\nNewList polys.Poly()\n"
     'AddElement(polys())\npolys()\\pts(1)\\x = 5\npolys()\\names("a")\\x = 6\nForEach polys()\\names()\n'
     " t + polys()\\names()\\x + polys()\\pts(1)\\x\nNext\n! console.log(v_t)", "11"),
    ("Interface IShape\n Area.d()\nEndInterface\nNewList objs.IShape()\nAddElement(objs()) : AddElement(objs())\n"
     "! t_objs.items.forEach(function (e, n) { e._i = {side: n + 2, _vt: {_Area: function (o) { return o.side * o.side; }}}; });\n"
     "ForEach objs() : total.d + objs()\\Area() : Next\n! console.log(v_total)", "13"),
]


def test_programs_run_under_node():
    expect_outputs(RUN_CASES)


def test_fixed_string_fields_keep_their_length_in_a_resident():
    """A structure's List and Array fields of fixed strings, written into a resident and read back."""
    with scratch() as d:
        write(d, "own.mw", "Structure Tags\n List names.s{3}()\n Array codes.s{2}(1)\nEndStructure\n")
        expect_equal(run(["own.mw", "-r", "own.res", "-q"], cwd=d), (0, ""), "writing the resident")
        home = home_with_residents(d, os.path.join(d, "own.res"))
        write(d, "use.mw", 't.Tags\nAddElement(t\\names()) : t\\names() = "abcd" : t\\codes(0) = "xyz"\n')
        code, out = run(["use.mw", "-q"], cwd=d, env=dict(os.environ, MALLOWSCRIPT_HOME=home))
        expect_equal((code, out), (0, ""), "compiling with the resident")
        script = open(os.path.join(d, "mallowscript.js")).read()
        check("v_t._names.current._s=mallow_AssignFixedString(_S1,3);\n"
              "v_t._codes.array[0]=mallow_AssignFixedString(_S2,2);" in script, script)


def test_dll_parameters_warn_in_library_mode():
    with scratch() as d:
        source = write(d, "dll.mw", "ProcedureDLL P(Array a(1), x)\nEndProcedure\nProcedure Q(List l())\nEndProcedure\n")
        s = Standby()
        expect_equal(s.read_until("READY")[-1], "READY", "start")
        s.send("SOURCE", source)
        s.send("COMPILE", "DLL", "WARNINGS")
        expect_equal(s.read_until("SUCCESS"), ["WARNING\t1", "MESSAGE\tList, Array and Map parameters can cause issue "
                                          "when exported with ProcedureDLL.", "OUTPUT\tCOMPLETE", "SUCCESS"], "answer")
        s.send("SOURCE", source)
        s.send("COMPILE", "WARNINGS")
        expect_equal(s.compile_answer(), ["SUCCESS"], "without the DLL flag")
        expect_equal(s.end(), 0, "status")


if __name__ == "__main__":
    run_tests(dict(globals()))
