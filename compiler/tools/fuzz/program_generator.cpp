// Grammar-aware program generator: a fixed prelude declares the names the
// generated code uses, then the choice stream builds statements and expressions.
// One generator per input; nothing outlives GenerateProgram.
#include "program_generator.h"
#include <iterator>
#include <string_view>

namespace {

constexpr size_t SourceLimit = 256 * 1024;   // a program stops growing past this
constexpr int MaxExpressionDepth = 6;        // ordinary nesting; the deep forms go far past it
constexpr int MaxBlockDepth = 6;
constexpr int MaxIncludes = 4;

// Declarations every generated program starts with, so operands name real things.
constexpr std::string_view Prelude =
    "Structure Point\n  x.l\n  y.d\nEndStructure\n"
    "Define a, b.l, q.q, f.f, d.d, w.w, s$, t$, p.Point\n"
    "Dim arr(20)\nNewList items()\nNewMap names.s()\n"
    "#C = 5\n#S$ = \"c\"\n"
    "Macro Add1(x)\n  ((x) + 1)\nEndMacro\n"
    "Procedure.i Twice(v)\n  ProcedureReturn v * 2\nEndProcedure\n"
    "Procedure.s Quote(text$)\n  ProcedureReturn \"'\" + text$ + \"'\"\nEndProcedure\n";

constexpr std::string_view NumericOperands[] = {
    "a", "b", "q", "f", "d", "w", "#C", "p\\x", "p\\y", "arr(1)", "arr(a % 20)", "0", "1", "7",
    "-3", "2147483647", "10000000000", "2.5", "1e10", "$FF", "%101", "'A'", "Len(s$)", "Asc(t$)",
    "Twice(a)", "Add1(b)", "Abs(d)", "Sqr(f)", "Pow(2, 10)", "Random(9)", "SizeOf(Point)", "OffsetOf(Point\\y)",
    "Bool(a = b)", "FindString(s$, \"x\")", "@a", "#True", "Defined(a, #TQ_Integer)"};
constexpr std::string_view StringOperands[] = {
    "\"text\"", "\"\"", "s$", "t$", "#S$", "#Null$", "Chr(66)", "names(\"k\")", "Quote(s$)", "UCase(t$)",
    "~\"a\\tb\"", "#TQ_Compiler_Procedure"};
// The arithmetic ones come twice: the bitwise ones refuse floating operands.
constexpr std::string_view NumericOperators[] = {"+", "-", "*", "/", "+", "-", "*", "/", "%", "&", "|", "!", "<<", ">>"};
constexpr std::string_view Comparisons[] = {"=", "<>", "<", ">", "<=", ">="};
constexpr std::string_view Logical[] = {" And ", " Or ", " XOr "};
constexpr std::string_view NumericTargets[] = {"a", "b", "q", "f", "d", "w", "p\\x", "arr(2)", "items()"};
// Prefix and suffix of one level of a deep nest.
constexpr std::string_view NestOpen[] = {"(", "-", "~", "Abs(", "Twice(", "Add1(", "Bool(", "Len(Str("};
constexpr std::string_view NestClose[] = {")", "", "", ")", ")", ")", ")", "))"};
static_assert(std::size(NestOpen) == std::size(NestClose));
// Fragments that make a statement wrong in the ways a user's typing does.
constexpr std::string_view Noise[] = {
    "(", ")", ",", ":", "EndIf", "Next", "Wend", "EndProcedure", "EndSelect", "Case 1", "Else", "\"", "#",
    "@", "*", "::", "Until", "ProcedureReturn", "EndMacro", "CompilerEndIf", "Global", "Protected x",
    "Declare Later()", "Break", "Continue", "IncludeFile \"missing.mwi\"", "Swap a, b", "ReDim arr(3)"};

// Declarations and statement groups written whole, with holes the generator
// fills: {n} a number fresh per use (for unique names), {e} a numeric and {s} a
// string expression.
constexpr std::string_view Templates[] = {
    "Enumeration 10 Step 2\n  #First{n}\n  #Second{n} = #C * 2\nEndEnumeration\na = #Second{n} + {e}\n",
    "DataSection\n  Values{n}:\n  Data.l 1, 2, #C * {n}\n  Data.s \"a\", {s}\nEndDataSection\nRestore Values{n}\n"
    "Read.l b\nRead.s t$\n",
    "Dim grid{n}.d(3, 4)\ngrid{n}(1, 2) = {e}\nReDim arr(30)\narr(25) = grid{n}(1, 2)\n",
    "DeclareModule Shapes{n}\n  #Sides = 4\n  Declare.i Area(w)\nEndDeclareModule\nModule Shapes{n}\n"
    "  Procedure.i Area(w)\n    ProcedureReturn w * #Sides\n  EndProcedure\nEndModule\n"
    "a = Shapes{n}::Area({e}) + Shapes{n}::#Sides\n",
    "Prototype.i Callback{n}(v)\nDefine call{n}.Callback{n} = @Twice()\na = call{n}({e})\n",
    "Structure Record{n}\n  id.i\n  StructureUnion\n    l.l\n    f.f\n  EndStructureUnion\n  cells.l[4]\n"
    "EndStructure\nDefine r{n}.Record{n}\nr{n}\\cells[1] = {e}\nr{n}\\id = SizeOf(Record{n})\n",
    "Interface Shape{n}\n  Area.i(w)\n  Name.s()\nEndInterface\nDefine shape{n}.Shape{n}\n",
    "NewList rows{n}.Point()\nAddElement(rows{n}())\nrows{n}()\\x = {e}\nForEach rows{n}()\n  d + rows{n}()\\y\n"
    "Next\nClearList(rows{n}())\n",
    "NewMap counts{n}()\ncounts{n}({s}) = {e}\nIf FindMapElement(counts{n}(), \"x\")\n  a = counts{n}()\nEndIf\n",
    "CompilerSelect #C\n  CompilerCase 5\n    a = {e}\n  CompilerDefault\n    a = 2\nCompilerEndSelect\n",
    "DebugLevel 2\nDebug {e}, 1\nDisableDebugger\nDebug {s}\nEnableDebugger\n",
    "Swap a, q\nSwap s$, t$\n! console.log(v_a);\n",
    "For k{n} = 1 To 3\n  If k{n} = {e} : Break : EndIf\n  If k{n} = 2 : Continue : EndIf\nNext\n",
    "Procedure Counter{n}()\n  Static calls\n  Shared a\n  Global total{n}\n  calls + 1 : a + calls\n"
    "  total{n} + {e}\nEndProcedure\nCounter{n}()\n",
    "EnableExplicit\nDefine x{n} = {e}\nDisableExplicit\n",
    "Runtime Procedure Shown{n}()\nEndProcedure\nRuntime a, #C\n",
    "Define *pointer{n}.Point = @p\n*pointer{n}\\x = {e}\na = *pointer{n}\\x\n",
};

class Choices {
 public:
  Choices(const uint8_t* data, size_t size) : At(data), End(data + size) {}
  // 0 to count - 1; 0 once the stream is exhausted.
  int Pick(int count) { return At == End ? 0 : *At++ % count; }
  // Two bytes: 0 to limit - 1, for counts of the deep and long forms.
  int Large(int limit) {
    int high = Pick(256), low = Pick(256);
    return (high << 8 | low) % limit;
  }
  bool IsExhausted() const { return At == End; }

 private:
  const uint8_t* At;
  const uint8_t* End;
};

template <size_t N>
std::string_view OneOf(Choices& in, const std::string_view (&table)[N]) {
  return table[in.Pick(int(N))];
}

class Generator {
 public:
  explicit Generator(Choices& in) : In(in) {}

  GeneratedProgram Program() {
    Out.append(Prelude);
    while (!In.IsExhausted() && Out.size() < SourceLimit) TopLevelStatement();
    return {std::move(Out), std::move(Includes)};
  }

 private:
  Choices& In;
  std::string Out;                        // the text being written (main file or an include)
  std::vector<IncludeFileText> Includes;
  int Blocks = 0;                         // open blocks around the current statement
  int Procedures = 0;                     // procedures written, for fresh names
  bool HasLargeForm = false;              // a deep nest, long chain or deep block is written
  int Templated = 0;                      // templates written, for fresh names

  bool IsFull() const { return Out.size() >= SourceLimit; }

  // ---- expressions ----

  void Numeric(int depth) {
    if (depth >= MaxExpressionDepth || IsFull()) return Out.append(OneOf(In, NumericOperands)), void();
    // One deep or long form per program: each makes the program large.
    int choice = In.Pick(20);
    if (choice >= 18 && HasLargeForm) choice = 0;
    if (choice < 7) Out.append(OneOf(In, NumericOperands));
    else if (choice < 13)
      Numeric(depth + 1), Out.append(" ").append(OneOf(In, NumericOperators)).append(" "), Numeric(depth + 1);
    else if (choice < 15) Out.append("("), Numeric(depth + 1), Out.append(")");
    else if (choice == 15) Out.append(In.Pick(2) ? "-" : "~"), Numeric(depth + 1);
    else if (choice == 16) Out.append("Len("), String(depth + 1), Out.append(")");
    else if (choice == 17) Out.append("Twice("), Numeric(depth + 1), Out.append(")");
    else if (choice == 18) HasLargeForm = true, DeepNest();
    else HasLargeForm = true, LongChain();
  }

  void String(int depth) {
    if (depth >= MaxExpressionDepth || IsFull()) return Out.append(OneOf(In, StringOperands)), void();
    switch (In.Pick(5)) {
      case 0: case 1: Out.append(OneOf(In, StringOperands)); break;
      case 2:   // a number joins a text as one operand: a parenthesis there is refused
        String(depth + 1), Out.append(" + ");
        if (In.Pick(2)) String(depth + 1);
        else Out.append(OneOf(In, NumericOperands));
        break;
      case 3: Out.append("Str("), Numeric(depth + 1), Out.append(")"); break;
      default: Out.append("Left("), String(depth + 1), Out.append(", "), Numeric(depth + 1), Out.append(")");
    }
  }

  void Condition(int depth) {
    switch (depth >= MaxExpressionDepth ? 0 : In.Pick(4)) {
      case 0: Numeric(depth + 1), Out.append(" ").append(OneOf(In, Comparisons)).append(" "), Numeric(depth + 1); break;
      case 1: String(depth + 1), Out.append(" ").append(OneOf(In, Comparisons)).append(" "), String(depth + 1); break;
      case 2: Condition(depth + 1), Out.append(OneOf(In, Logical)), Condition(depth + 1); break;
      default: Out.append("Not "), Condition(depth + 1);
    }
  }

  // One form repeated around an operand, up to thousands of levels deep.
  void DeepNest() {
    int kind = In.Pick(int(std::size(NestOpen)));
    int levels = In.Large(6000);
    for (int i = 0; i < levels; ++i) Out.append(NestOpen[kind]);
    Out.append(OneOf(In, NumericOperands));
    for (int i = 0; i < levels; ++i) Out.append(NestClose[kind]);
  }

  // Up to tens of thousands of terms of one operator level.
  void LongChain() {
    std::string_view op = OneOf(In, NumericOperators), operand = OneOf(In, NumericOperands);
    int terms = In.Large(30000);
    Out.append(operand);
    for (int i = 0; i < terms && !IsFull(); ++i) Out.append(" ").append(op).append(" ").append(operand);
  }

  // ---- statements ----

  void Line() { Out.append("\n"); }

  void Body() {
    ++Blocks;
    for (int count = In.Pick(4); count > 0 && !IsFull(); --count) Statement();
    --Blocks;
  }

  void TopLevelStatement() {
    switch (In.Pick(24)) {
      case 0: case 1: return ProcedureDefinition();
      case 2: return IncludeFile();
      case 3: return MacroDefinition();
      case 4: return HasLargeForm ? Statement() : (HasLargeForm = true, DeepBlocks());
      case 5: case 6: case 7: return Template(OneOf(In, Templates));
      default: return Statement();
    }
  }

  void Statement() {
    if (Blocks >= MaxBlockDepth) return Assignment();
    switch (In.Pick(15)) {
      case 0: case 1: return Assignment();
      case 2: Out.append("s$ = "), String(0), Line(); return;
      case 3: Out.append("Debug "), (In.Pick(2) ? Numeric(0) : String(0)), Line(); return;
      case 4: return IfBlock();
      case 5: Out.append("While "), Condition(0), Line(), Body(), Out.append("Wend\n"); return;
      case 6: Out.append("Repeat\n"), Body(), Out.append("Until "), Condition(0), Line(); return;
      case 7: return ForBlock();
      case 8: return SelectBlock();
      case 9: Out.append("AddElement(items()) : items() = "), Numeric(0), Line(); return;
      case 10: Out.append("ForEach items()\n"), Body(), Out.append("Next\n"); return;
      case 11: Out.append("names(\"k\") = "), String(0), Line(); return;
      case 12: Out.append("CompilerIf #C > "), Numeric(3), Line(), Body(), Out.append("CompilerElse\n"), Body(),
               Out.append("CompilerEndIf\n"); return;
      case 13: Out.append("With p\n  \\x = "), Numeric(0), Out.append("\nEndWith\n"); return;
      default: Out.append(OneOf(In, Noise)).append(" "), Numeric(MaxExpressionDepth - 1), Line();
    }
  }

  void Template(std::string_view text) {
    std::string number = std::to_string(++Templated);
    for (size_t at = 0; at < text.size();) {
      std::string_view rest = text.substr(at);
      if (rest.starts_with("{n}")) Out.append(number), at += 3;
      else if (rest.starts_with("{e}")) Numeric(2), at += 3;
      else if (rest.starts_with("{s}")) String(2), at += 3;
      else Out += text[at++];
    }
  }

  void Assignment() {
    Out.append(OneOf(In, NumericTargets)).append(" = ");
    Numeric(0);
    Line();
  }

  // If ... [ElseIf ...] [Else ...] EndIf
  void IfBlock() {
    Out.append("If "), Condition(0), Line(), Body();
    for (int count = In.Pick(3); count > 0; --count) Out.append("ElseIf "), Condition(0), Line(), Body();
    if (In.Pick(2)) Out.append("Else\n"), Body();
    Out.append("EndIf\n");
  }

  // For ... To ... [Step n] ... Next
  void ForBlock() {
    std::string counter = "i" + std::to_string(Blocks);
    Out.append("For ").append(counter).append(" = "), Numeric(2), Out.append(" To "), Numeric(2);
    if (In.Pick(2)) Out.append(" Step ").append(In.Pick(2) ? "-2" : "3");
    Line(), Body(), Out.append("Next\n");
  }

  // Select ... Case ... [Default] EndSelect
  void SelectBlock() {
    bool text = In.Pick(2);
    Out.append("Select "), (text ? String(1) : Numeric(1)), Line();
    for (int count = In.Pick(4); count > 0; --count) {
      Out.append("  Case "), (text ? String(5) : Numeric(5));
      if (!text && In.Pick(2)) Out.append(" To "), Numeric(5);
      Line(), Body();
    }
    if (In.Pick(2)) Out.append("  Default\n"), Body();
    Out.append("EndSelect\n");
  }

  void ProcedureDefinition() {
    std::string name = "Generated" + std::to_string(++Procedures);
    bool text = In.Pick(2);
    Out.append(text ? "Procedure.s " : "Procedure.q ").append(name).append("(v, w$ = \"d\")\n");
    Out.append("  Protected local = v\n"), Body();
    Out.append("  ProcedureReturn "), (text ? String(1) : Numeric(1)), Out.append("\nEndProcedure\n");
    Out.append(text ? "s$ = " : "q = ").append(name).append("("), Numeric(3), Out.append(")\n");
  }

  void MacroDefinition() {
    std::string name = "Made" + std::to_string(In.Pick(4));
    Out.append("Macro ").append(name).append("(x, y = 1)\n  a = x + y\n"), Body(), Out.append("EndMacro\n");
    Out.append(name).append("("), Numeric(5), Out.append(")\n");
  }

  // The statements of the next choices go into a file of their own. Its slot is
  // taken before its statements are written, so an include written among them gets
  // another name: sharing one made the file include itself, and the compile then
  // read it 128 times over, past the time check's budget for its size.
  void IncludeFile() {
    if (Includes.size() >= MaxIncludes) return Statement();
    size_t slot = Includes.size();
    std::string name = "include" + std::to_string(slot) + ".mwi";
    Includes.push_back({name, ""});
    std::string includer = std::move(Out);
    Out.clear();
    for (int count = 1 + In.Pick(6); count > 0 && !IsFull(); --count) TopLevelStatement();
    Includes[slot].Text = std::move(Out);
    Out = std::move(includer);
    Out.append(In.Pick(2) ? "XIncludeFile \"" : "IncludeFile \"").append(name).append("\"\n");
  }

  // Blocks inside one another, up to thousands deep.
  void DeepBlocks() {
    static constexpr std::string_view Opens[] = {"If a\n", "While 0\n", "Repeat\n", "For i = 1 To 2\n",
                                                 "Select a\nCase 1\n"};
    static constexpr std::string_view Closes[] = {"EndIf\n", "Wend\n", "Until 1\n", "Next\n", "EndSelect\n"};
    int kind = In.Pick(int(std::size(Opens)));
    int levels = 0;
    for (int wanted = In.Large(3000); levels < wanted && !IsFull(); ++levels) Out.append(Opens[kind]);
    Assignment();
    for (int i = 0; i < levels; ++i) Out.append(Closes[kind]);
  }
};

}  // namespace

GeneratedProgram GenerateProgram(const uint8_t* data, size_t size) {
  Choices in(data, size);
  return Generator(in).Program();
}
