# Structures, interfaces and prototypes black-box: rows of source to the main
# code's JavaScript, to the constructor text in the script head or to the
# console error; programs run under Node.js; the standby structure answers.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from front_test import STUB, compile_source, expect_code_rows, expect_error_rows, expect_outputs  # noqa: E402
from mwtest import check, expect_equal, home_with_residents, run, run_tests, scratch, write  # noqa: E402
from standby import Standby  # noqa: E402

PERSON = "Structure Person\n  Name$\n  Age.l\nEndStructure\n"
POINT = "Structure Pt\n  x.l\n  y.l\nEndStructure\n"
SHAPE = "Interface IShape\n  Area.d()\n  Move(dx.l, dy.l)\nEndInterface\ns.IShape\n"
SQUARE = "Prototype.d Fn(a.d)\nProcedure.d Sq(a.d)\n  ProcedureReturn a * a\nEndProcedure\n"

CODE_ROWS = [
    (PERSON + 'p.Person\np\\Name$ = "Ann"\np\\Age = 42', "v_p._Name=_S1;\nv_p._Age=42;"),
    (PERSON + "p.Person", ""),                                          # a suffix alone declares
    (PERSON + "a.Person\nb.Person\na = b", "v_b.copy(v_a);"),
    (PERSON + "p.Person\nx = p\\Age.l + p\\Age", "v_x=(v_p._Age+v_p._Age);"),
    (PERSON + "p.Person\np\\Age + 1", "v_p._Age=(v_p._Age+1);"),
    (PERSON + "p.Person\nWith p\n  \\Age = 4\n  x = \\Age\nEndWith", "v_p._Age=4;\nv_x=v_p._Age;"),
    (PERSON + "p.Person\n*q.Person = @p\n*q\\Age = 1\nx = *q\\Age", "p_q=v_p;\np_q._Age=1;\nv_x=p_q._Age;"),
    (PERSON + "Procedure Older(*who.Person)\n  *who\\Age + 1\nEndProcedure\np.Person\nOlder(@p)", "f_older(v_p);"),
    (POINT + "Structure Box\n  a.Pt\n  c.Pt[2]\nEndStructure\nb.Box\nb\\c[1]\\x = b\\a\\y * 2",
     "v_b._c.array[1]._x=(v_b._a._y*2);"),
    (POINT + "Structure Box Extends Pt\n  z.l\nEndStructure\nb.Box\nb\\x = b\\z", "v_b._x=v_b._z;"),
    (POINT + "Define.Pt a, *c\na\\x = 1\n*c = @a", "v_a._x=1;\np_c=v_a;"),      # a structure as the list's type
    (POINT + "a.Pt : b.Pt\nSwap a\\x, b\\y", "mallow_Swap=v_a._x; v_a._x=v_b._y; v_b._y=mallow_Swap;"),
    ("Structure N\n  *next.N\n  v.l\nEndStructure\nn.N\nx = n\\next\\next\\v", "v_x=v_n._next._next._v;"),
    ("Structure Txt\n  t.s{4}\nEndStructure\ns.Txt\ns\\t = \"abcdef\"", "v_s._t=mallow_AssignFixedString(_S1,4);"),
    ("l.Long\nl\\l = 5\ni.Integer\ni\\i = l\\l", "v_l._l=5;\nv_i._i=v_l._l;"),        # resident structures
    (SHAPE + "d.d = s\\Area()\ns\\Move(1, 2.5)\nx = @s\\Area()",
     "v_d=v_s._vt._Area(v_s);\nv_s._vt._Move(v_s,1,2);\nv_x=v_s._vt._Area;"),
    ("Interface IGet\n  Get.l(a.l = 5, s$ = \"k\")\nEndInterface\ni.IGet\nx = i\\Get()", "v_x=v_i._vt._Get(v_i,5,_S1);"),
    ("Interface IFix\n  Put(t.s{4}, n.l)\nEndInterface\ni.IFix\ni\\Put(1, 2)", "v_i._vt._Put(v_i,1,2);"),
    ("Interface IA\n  One()\nEndInterface\nInterface IB Extends IA\n  Two()\nEndInterface\nb.IB\nb\\One()\nb\\Two()",
     "v_b._vt._One(v_b);\nv_b._vt._Two(v_b);"),
    (SQUARE + "f.Fn = @Sq()\nd.d = f(3)\nf(2)", "v_f=f_sq;\nv_d=v_f(3);\nv_f(2);"),
    ("DeclareModule M\n  Prototype.l Op(a.l)\nEndDeclareModule\nModule M\n  Procedure.l Twice(a.l)\n"
     "    ProcedureReturn a * 2\n  EndProcedure\n  Global g.Op = @Twice()\nEndModule\nUseModule M\nf.Op\nx = f(5)",
     "m$g_g=m$f_twice;\nv_x=v_f(5);"),
    (SQUARE + "Structure H\n  cb.Fn\nEndStructure\nh.H\nh\\cb = @Sq()\nd.d = h\\cb(2)", "v_h._cb=f_sq;\nv_d=v_h._cb(2);"),
    (SQUARE + "Procedure.d Apply(g.Fn, v.d)\n  ProcedureReturn g(v)\nEndProcedure\nd.d = Apply(@Sq(), 4)",
     "v_d=f_apply(f_sq,4);"),
    ("DeclareModule M\n  Structure P\n    x.l\n  EndStructure\nEndDeclareModule\nModule M\nEndModule\np.M::P\np\\x = 1",
     "v_p._x=1;"),
]

# The layout as SizeOf and OffsetOf read it: plain, Align -1, Align 4, Extends,
# a fixed array, a union, a fixed string and a sub-structure.
LAYOUT = ("Structure P\n  x.b\n  y.l\nEndStructure\nStructure PA Align -1\n  x.b\n  y.l\nEndStructure\n"
          "Structure P4 Align 4\n  x.b\n  y.l\nEndStructure\n"
          "Structure Q Extends P\n  z.w\n  a.w[4]\n  StructureUnion\n    u.b\n    v.q\n  EndStructureUnion\n"
          "  s.s{3}\n  t.P\nEndStructure\n"
          "Structure N Align -1\n  c.b\n  s.s{3}\n  p.PA\n  *n.N\n  d.d\nEndStructure\n")
LAYOUT_ROWS = [
    (LAYOUT + "a = SizeOf(P) * 100 + OffsetOf(P\\y)\nb = SizeOf(PA) * 100 + OffsetOf(PA\\y)\n"
              "c = SizeOf(P4) * 100 + OffsetOf(P4\\y)", "v_a=501;\nv_b=804;\nv_c=804;"),
    (LAYOUT + "d = SizeOf(Q) * 100 + OffsetOf(Q\\z)\ne = OffsetOf(Q\\u) * 100 + OffsetOf(Q\\v)\n"
              "f = OffsetOf(Q\\s) * 100 + OffsetOf(Q\\t)", "v_d=3105;\nv_e=1515;\nv_f=2326;"),
    (LAYOUT + "g = SizeOf(N) * 1000000 + OffsetOf(N\\s) * 10000 + OffsetOf(N\\p) * 100 + OffsetOf(N\\n)\n"
              "h = OffsetOf(N\\d)", "v_g=32020816;\nv_h=24;"),
    ("Interface I2\n  A()\n  B()\nEndInterface\nx = SizeOf(I2) + SizeOf(Long)", "v_x=20;"),
]

# Source -> lines that must stand together in the script head.
HEADER_ROWS = [
    (PERSON + "p.Person", 'function s_person() {\nthis._Name="";\nthis._Age=0;\nthis.copy = function(dest) { var k;\n'
                          'dest._Name=this._Name;\ndest._Age=this._Age;\n};\n}\n'),
    ("Structure Arr\n  a.w[4]\nEndStructure\nv.Arr", "this._a=new mallow_SysArray();\nmallow_Dim(this._a,3,[3],null);\n"
                                                 "this.copy = function(dest) { var k;\nfor (k = 0; k < 4; k++) {\n"
                                                 "dest._a.array[k] = this._a.array[k];\n}\n};"),
    (POINT + "Structure Box\n  p.Pt\n  c.Pt[2]\n  *q.Pt\nEndStructure\nb.Box",
     "function s_pt() {\nthis._x=0;\nthis._y=0;\nthis.copy = function(dest) { var k;\ndest._x=this._x;\ndest._y=this._y;\n};\n}\n"
     "function s_box() {\nthis._p=new s_pt();\nthis._c=new mallow_SysArray();\nmallow_Dim(this._c,7,[1],s_pt);\n"
     "this._q=0;\nthis.copy = function(dest) { var k;\nthis._p.copy(dest._p);\nfor (k = 0; k < 2; k++) {\n"
     "this._c.array[k].copy(dest._c.array[k]);\n}\ndest._q=this._q;\n};\n}\nvar v_b=new s_box();\n"),
    (POINT + "Structure Dyn\n  List l.Pt()\n  Array a.l(2, 3)\n  Map m$()\n  List *r()\nEndStructure\nd.Dyn",
     'this._l=mallow_NewList(s_pt,"object",false);\nthis._a=new mallow_SysArray();\nmallow_Dim(this._a,5,[2,3],null);\n'
     'this._m=mallow_NewMap(s_string,true);\nthis._r=mallow_NewList(s_integer,"_i",false);\n'
     "this.copy = function(dest) { var k;\nmallow_CopyList(this._l, dest._l);\nmallow_CopyArray(this._a, dest._a);\n"
     "mallow_CopyMap(this._m, dest._m);\nmallow_CopyList(this._r, dest._r);\n};"),
    ("DeclareModule M\n  Structure P\n    x.l\n  EndStructure\nEndDeclareModule\nModule M\nEndModule\n"
     "Structure Out\n  s.M::P\nEndStructure\no.Out", "function m$p() {\nthis._x=0;\n"),
    ("DeclareModule M\n  Structure P\n    x.l\n  EndStructure\nEndDeclareModule\nModule M\nEndModule\n"
     "Structure Out\n  s.M::P\nEndStructure\no.Out", "function s_out() {\nthis._s=new m$p();\n"),
    (SHAPE + "l.Long", "var v_s=0;\n"),
    (POINT + "Procedure T()\n  Protected.Pt q\n  Static r.Pt\nEndProcedure", "var so_t$v_r=new s_pt();\nfunction f_t() {\nvar v_q=new s_pt();\n"),
]

HEADER_ABSENT = [
    (POINT + "x = 1", "function s_pt"),                     # never used: no constructor
    (SHAPE, "function s_ishape"),                           # interfaces have none
]

ERROR_ROWS = [
    ("Structure P\n  x\nEndStructure", "Error: Line 2 - A field in a 'Structure' needs an explicit declared type."),
    ("Structure P\n  x.l\n  X.w\nEndStructure", "Error: Line 3 - This structure field has already been declared."),
    ("Structure P\n  *x.l\nEndStructure", "Error: Line 2 - Native types can't be used with pointers."),
    ("Structure N\n  n.N\nEndStructure", "Error: Line 2 - Can't do it, it would cause endless recursivity."),
    ("Structure Q Extends Q", "Error: Line 1 - A structure can't be extended with the same structure."),
    ("Structure Q Extends Missing", "Error: Line 1 - A 'Structure' or 'Interface' is expected after 'Extends'."),
    ("Structure P Align x", "Error: Line 1 - Integer constant expression expected after 'Align'."),
    ("Structure Long", "Error: Line 1 - A 'Structure', 'Interface' or 'Prototype' can't have a native type name: Long."),
    ("Structure 1P", "Error: Line 1 - A structure name needs to start with a character (a-z or _)."),
    (POINT + "Structure Pt", "Error: Line 5 - Structure already declared: Pt ("),
    ("Structure P\n  Structure Q", "Error: Line 2 - Can't have a 'Structure' in a structure."),
    ("EndStructure", "Error: Line 1 - 'EndStructure' without 'Structure'."),
    ("Structure P\n  x.l", "Error: Line 2 - 'EndStructure' is missing."),
    ("Structure P\n  a.l[-1]\nEndStructure", "Error: Line 2 - Negative values are not allowed."),
    ("Structure P\n  a.s{200000000}[100]\nEndStructure", "Error: Line 2 - Numerical overflow: too big number."),
    ("Structure P\n  a.q[200000000]\nEndStructure\nStructure Q\n  p.P[2]\nEndStructure",
     "Error: Line 5 - Numerical overflow: too big number."),
    ("Structure P\n  StructureUnion\n  a.l\nEndStructure", "Error: Line 4 - 'EndStructureUnion' should be called before closing the Structure."),
    ("Structure P\n  a.l\nEndStructure junk", "Error: Line 3 - Garbage at the end of the line."),
    (PERSON + "p.Person\np\\Nme = 1", "Error: Line 6 - Structure field not found: Nme."),
    (PERSON + "p.Person\np\\Age\\x = 1", "Error: Line 6 - 'Age' is not a structured field."),
    (PERSON + "p.Person\nx = p\\", "Error: Line 6 - Syntax error: structure field missing."),
    (PERSON + "p.Person\nx = p\\Age.w", "Error: Line 6 - The type of 'Age' field doesn't match with its declaration."),
    (PERSON + "p.Person\np = 5", "Error: Line 6 - Can't assign a value to a structure."),
    (PERSON + POINT + "p.Person\nq.Pt\np = q", "Error: Line 11 - Structured copy requiers the same structure for both items."),
    (PERSON + "p.Person\np.Pt", "Error: Line 6 - Structure not found: Pt."),
    ("Define.Nope a", "Error: Line 1 - Structure not found: Nope."),
    ("DeclareModule M\nEndDeclareModule\nModule M\n  Structure Secret\n    x.l\n  EndStructure\n  Prototype Hid()\n"
     "EndModule\np.M::Secret", "Error: Line 9 - Module item 'Secret' is not declared as public."),
    ("DeclareModule M\nEndDeclareModule\nModule M\n  Prototype Hid()\nEndModule\np.M::Hid",
     "Error: Line 6 - Module prototype 'Hid' is not declared as public."),
    ("DeclareModule M\nEndDeclareModule\nModule M\nEndModule\np.M::Nope", "Error: Line 5 - Module structure 'Nope' not found."),
    ("DeclareModule M\nEndDeclareModule\nModule M\n  Structure Secret\n    x.l\n  EndStructure\nEndModule\n"
     "Structure Out\n  s.M::Secret\nEndStructure", "Error: Line 9 - Module item 'Secret' is not declared as public."),
    (PERSON + 'p.Person\ns$ = "a" + p', "Error: Line 6 - A structure can't be automatically converted to string."),
    (PERSON + "p.Person\nRuntime p", "Error: Line 6 - Structured variables are not supported by Runtime: p."),
    (PERSON + "p.Person\nFor p\\Age = 1 To 2 : Next", "Error: Line 6 - For/Next only accepts non-structured variables as counters."),
    (SQUARE + "f.Fn\nProcedure f()\nEndProcedure", "Error: Line 6 - Prototype variable already declared: f()."),
    (SQUARE + "Sq.Fn = 1", "Error: Line 5 - Procedure already declared: Sq()."),
    (POINT + "a.Pt : b.Pt\nSwap a, b", "Error: Line 6 - 'Swap' only works with 2 elements of the same native type (not structured)."),
    (PERSON + "p.Person\np.l = 1", "Error: Line 6 - Variable already declared with another type: p."),
    ("x = 1\nx\\a = 2", "Error: Line 2 - The following variable doesn't have a 'Structure': x."),
    ("Structure Arr\n  a.w[4]\nEndStructure\nv.Arr\nx = v\\a[1", "Error: Line 5 - Syntax error: a bracket ']' is missing."),
    ("Structure Arr\n  a.w[4]\nEndStructure\nv.Arr\nx = v\\a", "Error: Line 5 - Syntax error."),
    ("Structure N\n  *p.Nope\nEndStructure\nn.N\nx = n\\p\\v", "Error: Line 5 - Use of an undefined structure: Nope."),
    (PERSON + "Procedure F(p.Person)\nEndProcedure", "Error: Line 5 - Syntax error."),
    (PERSON + "Procedure.Person F()\nEndProcedure", "Error: Line 5 - A structure can't be used with ProcedureReturn."),
    ("Procedure F(s.s{4})\nEndProcedure", "Error: Line 1 - Fixed strings can't be used as procedure arguments."),
    ("Interface I\n  A()\n  a()\nEndInterface", "Error: Line 3 - Duplicated interface function name: a."),
    (POINT + "Interface I\n  Get.Pt()\nEndInterface", "Error: Line 6 - A structure can't be used with ProcedureReturn."),
    ("Interface I\n  Get(\nEndInterface", "Error: Line 2 - Invalid name: "),
    ("Interface I\n  Get(a.l b)\nEndInterface", "Error: Line 2 - Syntax error in the procedure arguments."),
    ("Interface IA Extends IA", "Error: Line 1 - An interface can't be extended with the same interface."),
    ("Interface I\n  Interface J", "Error: Line 2 - 'Interface' can not be nested."),
    ("Interface _1\nEndInterface\nInterface 2", "Error: Line 3 - An Interface name needs to start with a character (a-z or _)."),
    ("EndInterface", "Error: Line 1 - EndInterface without Interface."),
    ("Interface I\n  A()", "Error: Line 2 - 'EndInterface' is missing."),
    (SHAPE + "s\\Missing()", "Error: Line 6 - Interface method not found: Missing."),
    (SHAPE + "s\\Move(1)", "Error: Line 6 - Too few parameters for Move()."),
    ("Prototype P()\nStructure P", "Error: Line 2 - Prototype already declared: P."),
    (POINT + "Prototype Pt()", "Error: Line 5 - Structure already declared: Pt."),
    ("x = @y", "Error: Line 1 - Syntax error."),
    ("x = @5", "Error: Line 1 - Can't get the address of a literal numeric value."),
    ("x = @Nothing()", "Error: Line 1 - Nothing() is not declared."),
]

# Programs run under Node.js with the stub runtime: results printed by an inline line.
RUN_STUB = STUB + ("function mallow_SysArray(){this.array=[];}"
                   "function mallow_Dim(h,t,s,c){h.array=[];for(var i=0;i<=s[0];i++)h.array.push(c?new c():0);}"
                   "function mallow_AssignFixedString(s,n){s=String(s);while(s.length<n)s+=' ';return s.substring(0,n);}")
RUN_ROWS = [
    # A copy is a deep copy: changing the source afterwards leaves it alone.
    (POINT + "Structure Box\n  p.Pt\n  c.Pt[2]\n  n$\nEndStructure\na.Box\nb.Box\n"
             "a\\p\\x = 1 : a\\c[1]\\y = 2 : a\\n$ = \"a\"\nb = a\na\\p\\x = 9 : a\\c[1]\\y = 9 : a\\n$ = \"z\"\n"
             "! console.log(v_b._p._x, v_b._c.array[1]._y, v_b._n, v_a._p._x)", "1 2 a 9"),
    # A chain through pointer fields, walked with a pointer variable.
    ("Structure N\n  *next.N\n  v.l\nEndStructure\na.N : b.N : c.N\na\\v = 1 : b\\v = 2 : c\\v = 3\n"
     "a\\next = @b : b\\next = @c\n*p.N = @a\ns = 0\nWhile *p\n  s = s * 10 + *p\\v\n  *p = *p\\next\nWend\n"
     "! console.log(v_s)", "123"),
    # Interface calls through a method table set up by inline JavaScript.
    (SHAPE + "! v_s = {_vt: {_Area: function(o) { return o.w * o.h; }, _Move: function(o, x, y) { o.w += x; o.h += y; }}, w: 2, h: 3};\n"
             "s\\Move(1, 1)\nd.d = s\\Area()\n! console.log(v_d)", "12"),
    # Prototype calls through a variable, a parameter and a field.
    (SQUARE + "Procedure.d Twice(g.Fn, v.d)\n  ProcedureReturn g(g(v))\nEndProcedure\n"
              "Structure H\n  cb.Fn\nEndStructure\nh.H\nh\\cb = @Sq()\nf.Fn = @Sq()\n"
              "d.d = f(2) + Twice(@Sq(), 2) + h\\cb(3)\n! console.log(v_d)", "29"),
    # A procedure changes a structure through its pointer parameter.
    (PERSON + "Procedure Birthday(*who.Person)\n  *who\\Age + 1\nEndProcedure\np.Person\np\\Age = 41\n"
              "Birthday(@p)\n! console.log(v_p._Age)", "42"),
    # An interface held by a field and passed to a procedure; a module's structure with With.
    ("Interface IShape\n  Area.d()\n  Scale(f.d)\nEndInterface\nStructure Holder\n  name$\n  shape.IShape\nEndStructure\n"
     "Procedure.d Total(s.IShape, times)\n  s\\Scale(times)\n  ProcedureReturn s\\Area()\nEndProcedure\nh.Holder\n"
     "! v_h._shape = {_vt: {_Area: function(o) { return o.w * 2; }, _Scale: function(o, f) { o.w *= f; }}, w: 1.5};\n"
     "d.d = h\\shape\\Area() + Total(h\\shape, 2)\n"
     "DeclareModule Geo\n  Structure Pt\n    x.d\n  EndStructure\nEndDeclareModule\nModule Geo\nEndModule\n"
     "p.Geo::Pt\nWith p\n  \\x = d\nEndWith\n! console.log(v_d, v_p._x)", "9 9"),
    # List, Array and Map fields: filled through the path, deep-copied, walked with ForEach.
    (POINT + "Structure Poly\n  List pts.Pt()\n  Array w.l(3)\n  Map tags.s()\nEndStructure\np.Poly\n"
             "For i = 1 To 3\n  AddElement(p\\pts())\n  p\\pts()\\x = i\n  p\\pts()\\y = i * 10\nNext\n"
             "p\\w(2) = 7\np\\tags(\"a\") = \"alpha\"\nq.Poly\nq = p\np\\pts()\\x = 99\np\\w(2) = 0\ns = 0\n"
             "ForEach q\\pts()\n  s + q\\pts()\\x + q\\pts()\\y\nNext\n"
             "! console.log(v_s, v_q._w.array[2], mallow_GetMapElement(v_q._tags, 'a')._s)", "66 7 alpha"),
    ("l.Long\nl\\l = 5\nStructure Txt\n  t.s{3}\nEndStructure\ns.Txt\ns\\t = \"abcdef\"\n! console.log(v_l._l, v_s._t)",
     "5 abc"),
]


def expect_header_rows(rows, present=True):
    with scratch() as d:
        for source, text in rows:
            code, out, script = compile_source(source, d)
            expect_equal((code, out), (0, ""), f"compile of {source!r}")
            head = script[:script.index("MallowLaunch")]
            check((text in head) == present, f"{source!r}: {'missing' if present else 'unexpected'} {text!r} in\n{head}")


def test_code_rows():
    expect_code_rows(CODE_ROWS)
    expect_code_rows(LAYOUT_ROWS)


def test_header_rows():
    expect_header_rows(HEADER_ROWS)
    expect_header_rows(HEADER_ABSENT, present=False)


def test_error_rows():
    expect_error_rows(ERROR_ROWS)


def test_programs_run_under_node():
    import front_test
    saved = front_test.STUB
    front_test.STUB = RUN_STUB
    try:
        expect_outputs(RUN_ROWS)
    finally:
        front_test.STUB = saved


def test_standby_answers():
    s = Standby()
    s.read_until("READY")
    s.send("STRUCTURELIST")
    names = s.read_until("OUTPUT\tCOMPLETE")
    expect_equal(names[0], str(len(names) - 2), "count line")
    check({"Long", "Integer", "String", "Byte"} <= set(names), names)
    s.send("STRUCTURE", "long")
    expect_equal(s.read_until("OUTPUT\tCOMPLETE"), ["l.l", "OUTPUT\tCOMPLETE"], "a resident structure's fields")
    s.send("STRUCTURE", "Missing")
    expect_equal(s.read_until("OUTPUT\tCOMPLETE"), ["OUTPUT\tCOMPLETE"], "unknown structure")
    s.send("INTERFACELIST")
    expect_equal(s.read_until("OUTPUT\tCOMPLETE"), ["0", "OUTPUT\tCOMPLETE"], "no resident interface")
    s.send("INTERFACE", "Missing")
    expect_equal(s.read_until("OUTPUT\tCOMPLETE"), ["OUTPUT\tCOMPLETE"], "unknown interface")
    with scratch() as d:   # a compilation's structures are gone before the next one
        write(d, "t.mw", PERSON + SHAPE + SQUARE + "p.Person\nl.Long\n")
        for _ in range(2):
            s.send("SOURCE", os.path.join(d, "t.mw"))
            s.send("TARGET", os.path.join(d, "t.html"))
            s.send("COMPILE")
            expect_equal(s.compile_answer(), ["SUCCESS"], "compiling the same structures again")
        s.send("STRUCTURE", "Person")
        expect_equal(s.read_until("OUTPUT\tCOMPLETE"), ["OUTPUT\tCOMPLETE"], "the source's structure is gone")
        check("function s_long() {" in open(os.path.join(d, "mallowscript.js")).read(), "resident constructor again")
    expect_equal(s.end(), 0, "status")


# The source's own structures, interfaces and prototypes written with -r, then
# seen by the next start: layout, unions, defaults and calls come back.
OWN_RESIDENTS = (POINT + "Structure Box Extends Pt\n  StructureUnion\n    a.b\n    c.q\n  EndStructureUnion\n"
                 "  *next.Box\n  n.s{4}[2]\n  List k.Pt()\nEndStructure\n"
                 "Interface IPt\n  Get.d(a.l = 3, s$ = \"q\")\n  Put(w.w, v.l, *p.Pt)\nEndInterface\n"
                 "Structure Hold\n  sh.IPt\nEndStructure\nPrototype.d Fn(a.d)\n"
                 "Prototype.s Label(n.l, sep$ = \"-\", k.d = 1.5)\nDeclareModule M\n  Structure Hidden\n    h.l\n  EndStructure\nEndDeclareModule\n"
                 "Module M\nEndModule\n")


def test_resident_structures_written_with_r():
    with scratch() as d:
        write(d, "own.mw", OWN_RESIDENTS)
        code, out = run(["own.mw", "-r", "own.res", "-q"], cwd=d)
        expect_equal((code, out), (0, ""), "writing the source's structures")
        home = home_with_residents(d, os.path.join(d, "own.res"))
        env = dict(os.environ, MALLOWSCRIPT_HOME=home)
        write(d, "use.mw", "b.Box\nb\\next = @b\nb\\next\\c = 7\nb\\n[1] = \"abcdef\"\no.IPt\nd.d = o\\Get()\n"
                           "Procedure.d Sq(a.d)\n  ProcedureReturn a * a\nEndProcedure\nf.Fn = @Sq()\nd = f(2)\n"
                           "h.Hold\nh\\sh\\Put(1, 2, @b)\n"
                           "Procedure.s Lab(n.l, sep$, k.d)\n  ProcedureReturn sep$\nEndProcedure\ng.Label = @Lab()\nt$ = g(4)\n")
        code, out = run(["use.mw", "-q"], cwd=d, env=env)
        expect_equal((code, out), (0, ""), "compiling with the new resident")
        script = open(os.path.join(d, "mallowscript.js")).read()
        check("v_b._next=v_b;\nv_b._next._c=7;\nv_b._n.array[1]=mallow_AssignFixedString(_S1,4);\n"
              "v_d=v_o._vt._Get(v_o,3,_S2);\nv_f=f_sq;\nv_d=v_f(2);\n" in script, script)
        check("this._k=mallow_NewList(s_pt,\"object\",false);" in script, script)
        check("function s_hold() {\nthis._sh=0;\n" in script and "v_h._sh._vt._Put(v_h._sh,1,2,v_b);" in script, script)
        check("v_t=v_g(4,_S3,1.5);" in script and 'var _S3="-";' in script, script)   # the prototype's defaults
        s = Standby(env=env)
        s.read_until("READY")
        s.send("STRUCTURE", "Box")
        expect_equal(s.read_until("OUTPUT\tCOMPLETE"),
                     ["x.l", "y.l", "StructureUnion", "    a.b", "    c.q", "EndStructureUnion", "*next.Box", "n.s{4}[2]",
                      "k.Pt", "OUTPUT\tCOMPLETE"], "fields with their union")
        for command in ("INTERFACE", "STRUCTURE"):   # STRUCTURE of an interface shows its methods
            s.send(command, "IPt")
            expect_equal(s.read_until("OUTPUT\tCOMPLETE"), ["Get(a, b)", "Put(a.w, b, c.i)", "OUTPUT\tCOMPLETE"], command)
        s.send("STRUCTURELIST")
        names = s.read_until("OUTPUT\tCOMPLETE")
        check("Box" in names and "Pt" in names and "Hidden" not in names and "IPt" not in names, names)
        expect_equal(s.end(), 0, "status")


if __name__ == "__main__":
    run_tests(globals())
