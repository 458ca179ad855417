// Expression compiler: operands, the operator levels (precedence climbing with
// a pending constant per level), folding, strings and assignments. State lives
// per expression in the context record; nothing is written until a statement
// asks for its text.
#include "expr/expression.h"
#include "lib/descriptors.h"
#include "base/errors.h"
#include "decl/collections.h"
#include "decl/constants.h"
#include "decl/modules.h"
#include "decl/fieldaccess.h"
#include "decl/procedures.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/literals.h"
#include "emit/output.h"
#include "expr/librarycalls.h"
#include "expr/numbers.h"
#include "front/tokenizer.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

constexpr int MaxPendingOperands = 7;   // left operands waiting at once
// Operands inside one another (parentheses, prefixes, call arguments): far above
// any real program, far below what would overflow the stack.
constexpr int MaxOperandNesting = 500;
int OperandNesting = 0;   // operands being read now; per expression, back at 0 after it

struct NestingGuard {
  NestingGuard() { ++OperandNesting; }
  ~NestingGuard() { --OperandNesting; }
};

struct ExpressionContext {
  int Class = ClassInteger;       // arithmetic in force
  bool ComparisonsAllowed = false;
  int PendingOperands = 0;        // levels holding a left operand
  bool InConcatenation = false;   // a string concatenation is in progress
  bool IsConstantValue = false;   // the value of a constant definition is compiled
  bool FollowsOperands = false;   // the class widens with a 64-bit operand (ClassOfOperands)
};
ExpressionContext Context;
int AddressDepth = 0;   // > 0 while the operand of '@' is compiled

using Operand = ExpressionResult;

// Joins the parts of an operator form with one allocation.
ExpressionText Form(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  ExpressionText text;
  text.reserve(size);
  for (std::string_view part : parts) text.append(part);
  return text;
}

// Puts an operand's text inside an operator form in place: `before` in front of
// it, `after` behind it, the string grown once at most rather than copied.
void Wrap(ExpressionText& text, std::string_view before, std::initializer_list<std::string_view> after) {
  size_t size = text.size() + before.size();
  for (std::string_view part : after) size += part.size();
  text.reserve(size);
  text.prepend(before);
  for (std::string_view part : after) text.append(part);
}

// Appends one more term of a string concatenation's script text.
void AppendTerm(ExpressionText& chain, std::initializer_list<std::string_view> parts) {
  if (!chain.empty()) chain += '+';
  for (std::string_view part : parts) chain.append(part);
}

bool IsFloatClass() { return Context.Class == ClassFloat || Context.Class == ClassDouble; }

int LevelOf(int op) {
  return Tokens.TokenOperator == op ? Tokens.OperatorPrecedence : 0;
}

Operand ParseFull(int minLevel);
Operand ParseUnary();
void ParseLogical(Operand& left);
void ParseLevel(int level, Operand& left);

void MakeConstant(Operand& o, int64_t i, double f, bool isFloat) {
  o.Kind = KindConstant;
  o.IntValue = isFloat ? RoundToInteger(f) : i;
  o.FloatValue = isFloat ? f : double(i);
  o.TypeFlags = isFloat ? (FlagFloat | FlagDouble) : ((i < INT32_MIN || i > INT32_MAX) ? FlagWide : 0);
  if (isFloat) {
    o.Text = DoubleText(f);
    return;
  }
  char digits[24];
  o.Text.assign(std::string_view(digits, size_t(std::to_chars(digits, digits + sizeof digits, i).ptr - digits)));
}

// The operand, its text already in place, becomes a computed value.
void MarkValue(Operand& o, bool isFloat) {
  o.Kind = KindValue;
  o.Collection = nullptr;   // a computed value names no array, list or map any more
  o.TypeFlags = isFloat ? (FlagFloat | (Context.Class == ClassDouble ? FlagDouble : 0))
                        : (Context.Class == ClassWide ? FlagWide : 0);
}

void PromoteFor(const Operand& o) {
  if (!IsFloatClass() && o.IsFloat()) Context.Class = (o.TypeFlags & FlagDouble) ? ClassDouble : ClassFloat;
}

// A 64-bit operand of an expression without target type makes its integer
// arithmetic wide; a pointer value keeps address arithmetic as it is.
void WidenFor(const Operand& o) {
  if (Context.FollowsOperands && Context.Class == ClassInteger && (o.TypeFlags & FlagWide) &&
      !(o.TypeFlags & FlagPointer))
    Context.Class = ClassWide;
}

// ---- string operands ----

// Pools a pending literal; its text becomes the pool name.
void PoolLiteral(Operand& o) {
  if (!o.IsPendingLiteral) return;
  o.Text = LiteralPoolName(AddStringLiteral(o.Text));
  o.IsPendingLiteral = false;
  o.TypeFlags = FlagLiteral;
}

std::string NumberAsLiteralText(const Operand& o) {
  if (!o.IsFloat()) return std::to_string(o.IntValue);
  char area[400];
  std::snprintf(area, sizeof area, "%f", o.FloatValue);
  std::string text = area;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// The runtime's string conversions are library commands: using one loads its library.
const char* StrFunctionOf(const Operand& o) {
  static const HashedName str("Str"), strF("StrF"), strD("StrD");   // each hashed once
  UseLibraryCommand(o.TypeFlags & FlagDouble ? strD : o.IsFloat() ? strF : str);
  if (o.TypeFlags & FlagDouble) return "mallow_StrD(";
  return o.IsFloat() ? "mallow_StrF(" : "mallow_Str(";
}

// Concatenation after a string operand: literal parts and numeric constants
// join at compile time; everything else becomes a chain of '+'. The result
// replaces `left`.
void ParseConcatenation(Operand& left) {
  ExpressionText chain;   // JavaScript of the computed part so far
  bool hasLiteral = left.IsPendingLiteral;   // a literal part is being joined after it
  ExpressionText literal;                         // that part's text
  auto flushLiteral = [&] {
    if (!hasLiteral) return;
    AppendTerm(chain, {LiteralPoolName(AddStringLiteral(literal))});
    hasLiteral = false;
  };
  // The empty-string constant's value is a marker that stands alone only.
  auto textOf = [](ExpressionText& literalText) {
    if (literalText == NullStringMarker) literalText.clear();
    return std::move(literalText);
  };
  if (hasLiteral) literal = textOf(left.Text);
  else chain = std::move(left.Text);
  bool wasConcatenating = Context.InConcatenation;
  Context.InConcatenation = true;
  while (LevelOf('+') == 3 && !ErrorPending()) {
    Operand right = ParseFull(4);
    if (right.IsPendingLiteral) right.Text = textOf(right.Text);
    if (right.IsString()) {
      if (right.IsPendingLiteral && hasLiteral) {
        if (literal.size() + right.Text.size() > LiteralLimit) return SetError(252);
        literal += right.Text;
        continue;
      }
      flushLiteral();
      if (right.IsPendingLiteral) hasLiteral = true, literal = std::move(right.Text);
      else AppendTerm(chain, {right.Text});
    } else if (right.Kind == KindConstant && !(right.TypeFlags & FlagCompileTime)) {
      std::string text = NumberAsLiteralText(right);
      if (hasLiteral) literal += text;
      else hasLiteral = true, literal = std::move(text);
    } else {
      if (right.TypeFlags & FlagStructure) return SetError(272);
      flushLiteral();
      AppendTerm(chain, {StrFunctionOf(right), right.Text, ")"});
    }
  }
  Context.InConcatenation = wasConcatenating;
  left = Operand();
  left.Kind = KindString;
  if (chain.empty()) {
    left.IsPendingLiteral = true;
    left.Text = std::move(literal);
    return;
  }
  flushLiteral();
  left.Text = std::move(chain);
  left.TypeFlags = FlagStringOp;
}

// ---- operands ----

std::string_view ComparisonText(int op) {
  switch (op) {
    case '=': return "==";
    case OpNotEqual: return "!=";
    case OpLessEqual: return "<=";
    case OpGreaterEqual: return ">=";
    case '<': return "<";
    default: return ">";
  }
}

// A type suffix after a name: ".l" and the like; TypeNone when there is none.
// A type suffix after a name: ".l", ".Point" and the like; TypeNone when there is none.
int ReadTypeSuffix() {
  CurrentTypeDescriptor = TypeDescriptor();
  if (Tokens.TokenDollar) return TypeString;
  if (Tokens.TokenOperator != '.' || Tokens.BlankBeforeOperator) return TypeNone;
  ReadToken();
  int type = ReadSuffixTypeFromToken();
  if (type == TypeNone && !ErrorPending()) SetError(1);
  return type;
}

// One return, so the operand is built where the caller keeps it.
Operand VariableOperand(std::string_view word, int type) {
  Operand o;
  if (word.ends_with('$')) word.remove_suffix(1);
  VariableRecord* v = UseVariable(word, type);
  if (v) {
    DescribePlace(o, v->Type, v->FixedLength);
    o.Text.append(v->ScriptName.View());   // o is fresh: an append, not the general assign
    if (v->Structure || Tokens.TokenOperator == '\\') StructuredVariableOperand(*v, o);
  }
  return o;
}

// A whole array is no value: only a call's argument may be one.
bool RefuseWhole(const Operand& o) {
  if (o.Use != CollectionUse::Whole || !o.Collection) return false;
  SetError(1);
  return true;
}

// Every return hands back `inner`, so the operand is built where the caller keeps it.
Operand ParenthesizedOperand() {
  ++Tokens.OpenParentheses;
  Operand inner = ParseFull(1);
  if (ErrorPending()) return inner;
  if (Tokens.TokenOperator != ')') {
    SetError(6);
    return inner;
  }
  if (RefuseWhole(inner)) return inner;
  --Tokens.OpenParentheses;
  ReadOperator();
  inner.Collection = nullptr;
  if (inner.Kind != KindConstant && !inner.IsString() && !inner.Text.empty()) Wrap(inner.Text, "(", {")"});
  if (inner.Kind == KindVariable) inner.Kind = KindValue;
  return inner;
}

Operand ParseParenthesis() {
  if (Context.InConcatenation) return SetError(245), Operand();
  return ParenthesizedOperand();
}

Operand Negate(Operand o, int op) {
  if (o.IsString()) return SetError(8), o;
  if (op == '~') {
    if (o.IsFloat()) return SetError(156), o;
    if (o.Kind == KindConstant) MakeConstant(o, ~o.IntValue, 0, false);
    else Wrap(o.Text, "~(", {")"}), MarkValue(o, false);
    return o;
  }
  if (o.Kind == KindConstant) {
    MakeConstant(o, int64_t(0 - uint64_t(o.IntValue)), -o.FloatValue, o.IsFloat());
    return o;
  }
  bool isFloat = o.IsFloat();
  Wrap(o.Text, "(-(", {"))"});
  MarkValue(o, isFloat);
  return o;
}

Operand ParseOperandFromToken();

// `@name()` names a procedure, `@#name` gives a constant's value. Structures
// live as objects, so the address of a structure (or of a structure field) is
// the object itself; addresses of other operands mean nothing in the script.
Operand AddressOperand() {
  ReadToken();
  if (Tokens.TokenText.empty() && Tokens.TokenOperator == '#') return ParseOperandFromToken();
  const std::string name(Tokens.TokenText);
  if (!name.empty() && Tokens.TokenOperator == '(' && !IsCollectionName(name)) {
    if (!IsProcedureName(name)) return SetCompileErrorFormatted(232, {name}), Operand();
    Operand o = ProcedureAddressOperand(name);
    o.TypeFlags |= FlagAddress;
    return o;
  }
  ++AddressDepth;
  Operand o = ParseOperandFromToken();
  --AddressDepth;
  if (ErrorPending()) return o;
  if (o.Kind == KindConstant) return SetError(236), o;
  if (Context.IsConstantValue) return SetError(351), o;
  if (o.IsString()) return SetError(331), o;
  if (!(o.TypeFlags & (FlagStructure | FlagAddress))) return SetError(1), o;
  o.Kind = KindValue;
  o.TypeFlags = (o.TypeFlags & FlagStructure) | FlagAddress | FlagPointer;
  return o;
}

// The literal just read (string, character or decimal number), built where it
// is returned.
Operand LiteralOperand() {
  Operand o;
  if (Tokens.StringLiteralLength >= 0) {
    o.Kind = KindString;
    o.IsPendingLiteral = true;
    o.Text = Tokens.LiteralBuffer;
  } else if (Tokens.IsCharacterLiteral) {
    MakeConstant(o, Tokens.CharacterValue, 0, false);
  } else {
    ParseNumericLiteral(10, o);
    // An integer expression cannot hold a literal past the 64-bit range.
    constexpr double IntegerMagnitude = 9.2234e18;
    bool integerClass = !IsFloatClass() && DryRunDepth == 0;
    if (integerClass && !ErrorPending() && std::fabs(o.FloatValue) > IntegerMagnitude) SetError(59);
  }
  return o;
}

// `$ff` or `%101`: the literal after the prefix, already read.
Operand RadixLiteralOperand(int radix) {
  Operand o;
  ParseNumericLiteral(radix, o);
  return o;
}

// `name(`: a library command's call, a prototype variable's call, an element or
// a procedure call. Each table is asked once.
Operand CallOperand(std::string_view name) {
  HashedName key(name);   // hashed once for all the tables
  if (LibraryCommand* command = FindLibraryCommand(key)) return LibraryCallOperand(*command, name);
  bool isProcedureName;
  ProcedureRecord* procedure = ProcedureForCall(key, isProcedureName);
  if (!isProcedureName && IsPrototypeVariable(key)) return PrototypeVariableCall(std::string(name));
  if (CollectionRecord* collection = VisibleCollection(key)) return CollectionOperand(*collection, name, TypeNone);
  return procedure ? ProcedureCallOperand(*procedure) : ProcedureCallOperand(name);
}

// One operand with its prefixes; the token holding it is already read. Each
// path returns its operand as it is built: none is made ahead for them all.
Operand ParseOperandFromToken() {
  NestingGuard nesting;
  if (OperandNesting > MaxOperandNesting) return SetError(111), Operand();
  if (Tokens.StringLiteralLength >= 0 || Tokens.IsCharacterLiteral) return LiteralOperand();
  std::string_view word = Tokens.TokenText;   // a view of the source: it outlives the tokens after it
  if (word.empty()) {
    int op = Tokens.TokenOperator;
    if (op == '(') return ParseParenthesis();
    if (op == '*') {   // a pointer variable: `*name`, the star against the name
      if (*SourceCursor == ' ' || *SourceCursor == '\t') return SetError(1), Operand();
      ReadToken();
      if (Tokens.TokenText.empty() || !IsIdentifierStart(Tokens.TokenText[0])) return SetError(1), Operand();
      if (Tokens.TokenOperator == '(' && IsLibraryCommandName(Tokens.TokenText))
        return SetError(1), Operand();   // *Len(...)
      PrefixTokenWithStar();
      return ParseOperandFromToken();
    }
    if (op == '-' || op == '~') {
      if (op == '~' && *SourceCursor == '"') return Tokens.EscapedStringMode = true, ReadToken(), ParseOperandFromToken();
      ReadToken();
      return Negate(ParseOperandFromToken(), op);
    }
    if (op == '$' || op == '%') {
      ReadToken();
      if (Tokens.TokenText.empty()) return SetError(1), Operand();
      return RadixLiteralOperand(op == '$' ? 16 : 2);
    }
    if (op == '#') {
      ReadToken();
      if (Tokens.TokenText.empty()) return SetError(64), Operand();
      return ConstantOperand(std::string(Tokens.TokenText));
    }
    if (op == '@') return AddressOperand();
    return SetError(1), Operand();
  }
  if (Tokens.TokenOperator == OpModule) {   // `M::item`: the lookup of the item uses M
    if (!ResolveModulePrefix(std::string(word))) return Operand();
    ReadToken();
    return ParseOperandFromToken();
  }
  if (IsDigit(word[0])) return LiteralOperand();
  if (Tokens.TokenOperator == '(') return CallOperand(word);
  if (Tokens.TokenOperator != '.' && !Tokens.TokenDollar) return VariableOperand(word, TypeNone);
  int type = ReadTypeSuffix();   // the suffix is a token of its own; `word` still views the name
  if (Tokens.TokenOperator == '(' && IsLibraryCommandName(word)) return SetError(1), Operand();   // Len.l(...)
  if (Tokens.TokenOperator == '(' && !ErrorPending()) return CollectionOperand(word, type);
  return VariableOperand(word, type);
}

Operand ParseUnary() {
  ReadToken();
  return ParseOperandFromToken();
}

// ---- numeric levels ----

bool FoldBinary(int op, const Operand& l, const Operand& r, Operand& out) {
  bool isFloat = l.IsFloat() || r.IsFloat() || IsFloatClass();
  int64_t a = l.IntValue, b = r.IntValue;
  double x = l.FloatValue, y = r.FloatValue;
  auto wrap = [](uint64_t v) { return int64_t(v); };
  switch (op) {
    case '+': MakeConstant(out, wrap(uint64_t(a) + uint64_t(b)), x + y, isFloat); return true;
    case '-': MakeConstant(out, wrap(uint64_t(a) - uint64_t(b)), x - y, isFloat); return true;
    case '*': MakeConstant(out, wrap(uint64_t(a) * uint64_t(b)), x * y, isFloat); return true;
    case '/':
      if (isFloat ? y == 0 : b == 0) return SetError(106), false;
      MakeConstant(out, b == 0 || (a == INT64_MIN && b == -1) ? a : a / b, x / y, isFloat);
      return true;
    default: break;
  }
  // The bitwise operators fold integer operands even in floating arithmetic.
  if (l.IsFloat() || r.IsFloat()) return SetError(112), false;
  switch (op) {
    case '%':
      if (b == 0) return SetError(106), false;
      MakeConstant(out, b == -1 ? 0 : a % b, 0, false); return true;
    case '&': MakeConstant(out, a & b, 0, false); return true;
    case '|': MakeConstant(out, a | b, 0, false); return true;
    case '!': MakeConstant(out, a ^ b, 0, false); return true;
    case OpShiftLeft: MakeConstant(out, wrap(uint64_t(a) << (b & 63)), 0, false); return true;
    case OpShiftRight: MakeConstant(out, a >> (b & 63), 0, false); return true;
  }
  return SetError(1), false;
}

// An operator's script form with a computed left side L: Before L Middle R After.
struct OperatorForm {
  std::string_view Before, Middle, After;
};

OperatorForm ComputedLeftForm(int op, bool rightConstant) {
  switch (op) {
    case '*': return {"(", "*", ")"};
    case '/':
      if (IsFloatClass()) return {"((", "/", "))"};
      // 64-bit values must not be cut to 32 bits: truncate the quotient instead.
      if (Context.Class == ClassWide) return {"Math.trunc(", "/", ")"};
      return {"((", "/", ")|0)"};
    case '&': return {"(", rightConstant ? " & " : "&", ")"};
    case '|': return {"(", "|", ")"};
    case '!': return {"(", "^", ")"};
    case '%': return {"(", "%", ")"};
    case OpShiftLeft:
      if (Context.Class == ClassWide) return {"(", "*Math.pow(2,", "))"};
      return {"(", "<<", ")"};
    case OpShiftRight: return {"((", ">>", ")|0)"};
  }
  return {"", ComparisonText(op), ""};
}

// The text of an operator with a constant left side and a computed right side.
ExpressionText ConstantLeftText(int op, const Operand& l, const Operand& r) {
  std::string_view L = l.Text;
  std::string_view R = r.Text;
  switch (op) {
    case '*':
      if (IsFloatClass()) break;
      if (l.IntValue == 1) return R;
      if (l.IntValue == 2) return Form({"(", R, "+", R, ")"});
      return Form({"(", R, "*", L, ")"});
    case '/':
      if (IsFloatClass()) return Form({"(", L, "/", R, ")"});
      break;
    case '&': return Form({"(", R, " & ", L, ")"});
    case '|': return Form({"(", R, "|", L, ")"});
    case '!': return Form({"(", R, "^", L, ")"});
    case OpShiftRight: return Form({"(", L, ">>", R, ")"});
  }
  OperatorForm form = ComputedLeftForm(op, false);
  return Form({form.Before, L, form.Middle, R, form.After});
}

bool IsBitOperator(int op) {
  return op == '&' || op == '|' || op == '!' || op == '%' || op == OpShiftLeft || op == OpShiftRight;
}

// Right operand of a level: one operand and every tighter level after it.
Operand ParseRightOperand(int level) {
  Operand right = ParseUnary();
  if (RefuseWhole(right)) return right;
  while (!ErrorPending() && Tokens.OperatorPrecedence > level && Tokens.OperatorPrecedence < 9 &&
         Tokens.OperatorPrecedence >= 2) {
    ParseLevel(Tokens.OperatorPrecedence, right);
  }
  return right;
}

void ComparisonResult(Operand& l, int op, Operand& r) {
  if (l.Kind == KindConstant && r.Kind == KindConstant) {
    bool isFloat = l.IsFloat() || r.IsFloat();
    bool result;
    if (isFloat) {
      double x = l.FloatValue, y = r.FloatValue;
      result = op == '=' ? x == y : op == OpNotEqual ? x != y : op == '<' ? x < y : op == '>' ? x > y
               : op == OpLessEqual ? x <= y : x >= y;
    } else {
      int64_t x = l.IntValue, y = r.IntValue;
      result = op == '=' ? x == y : op == OpNotEqual ? x != y : op == '<' ? x < y : op == '>' ? x > y
               : op == OpLessEqual ? x <= y : x >= y;
    }
    MakeConstant(l, result ? 1 : 0, 0, false);
  } else {
    l.Text.append(ComparisonText(op)).append(r.Text);
    MarkValue(l, false);
  }
  l.TypeFlags = FlagComparison;
}

void StringComparison(Operand& l, int op, Operand& r) {
  if (!r.IsString()) return SetError(117);
  if (l.IsPendingLiteral && r.IsPendingLiteral) {
    auto text = [](std::string_view t) { return t == NullStringMarker ? std::string_view() : t; };
    int c = text(l.Text).compare(text(r.Text));
    bool result = op == '=' ? c == 0 : op == OpNotEqual ? c != 0 : op == '<' ? c < 0 : op == '>' ? c > 0
                  : op == OpLessEqual ? c <= 0 : c >= 0;
    Operand folded;
    MakeConstant(folded, result ? 1 : 0, 0, false);
    folded.TypeFlags = FlagComparison;
    l = folded;
    return;
  }
  PoolLiteral(l), PoolLiteral(r);
  l.Text.append(ComparisonText(op)).append(r.Text);
  MarkValue(l, false);
  l.TypeFlags = FlagComparison;
}

// What the operators of one level (or one logical chain) put before its left
// side's text, innermost first. Written once when the level ends, so a chain
// of a + b + c ... is built in linear time. The levels being compiled share
// one stack, which grows once rather than a list per level: a level's entries
// sit above those of the levels around it and go when it ends, however it ends.
std::vector<std::string_view> OpeningStack;

class Openings {
 public:
  Openings() : base_(OpeningStack.size()) {}
  ~Openings() { OpeningStack.resize(base_); }
  Openings(const Openings&) = delete;
  Openings& operator=(const Openings&) = delete;
  void Add(std::string_view opening) { OpeningStack.push_back(opening); }
  // Puts them in front of the text, outermost first, and drops them.
  void WriteBefore(ExpressionText& text) {
    size_t size = 0;
    for (size_t i = base_; i < OpeningStack.size(); ++i) size += OpeningStack[i].size();
    if (size == 0) return OpeningStack.resize(base_);
    char* at = text.OpenFront(size);
    for (size_t i = OpeningStack.size(); i-- > base_;)
      at = std::copy(OpeningStack[i].begin(), OpeningStack[i].end(), at);
    OpeningStack.resize(base_);
  }

 private:
  size_t base_;
};

// State of one running operator level.
struct LevelState {
  explicit LevelState(Operand& left) : Left(left) {}
  Operand& Left;          // the computed left side (valid once HasComputed), the level's result
  Operand Pending;        // the constant left side, or the offset collected by + and - (zero as built)
  bool HasComputed = false;
  bool Promoted = false;  // an operand of this level made the arithmetic floating
  Openings Before;        // of Left's text
};

// `+` and `-`: constants join the pending offset, which is written once at the end.
void ApplyAdditive(LevelState& level, int op, Operand& right) {
  if (right.Kind == KindConstant) {
    FoldBinary(op, level.Pending, right, level.Pending);
  } else if (!level.HasComputed) {
    level.Left = std::move(right);
    if (op == '-') Wrap(level.Left.Text, "(-(", {"))"});
    level.HasComputed = true;
  } else {
    level.Before.Add("(");
    ExpressionText& text = level.Left.Text;
    text += op == '+' ? '+' : '-';
    text.append(right.Text) += ')';
  }
}

// Every other numeric operator: folded while both sides are constant.
void ApplyOperator(LevelState& level, int op, Operand& right) {
  if (!level.HasComputed && right.Kind == KindConstant) {
    FoldBinary(op, level.Pending, right, level.Pending);
    return;
  }
  // A wide-class '<<' multiplies by a power of two, which takes any count.
  bool checksCount = op == OpShiftRight || (op == OpShiftLeft && Context.Class != ClassWide);
  if (checksCount && level.HasComputed && right.Kind == KindConstant && uint64_t(right.IntValue) > 63)
    SetError(238);
  if (level.HasComputed) {
    OperatorForm form = ComputedLeftForm(op, right.Kind == KindConstant);
    level.Before.Add(form.Before);
    level.Left.Text.append(form.Middle).append(right.Text).append(form.After);
  } else {
    level.Left.Text = ConstantLeftText(op, level.Pending, right);
  }
  MarkValue(level.Left, IsFloatClass());
  level.HasComputed = true;
}

// The level's result: the folded constant, or the computed text with its offset.
void FinishLevel(LevelState& level, int levelNumber, int startClass) {
  bool isFloat = IsFloatClass() || level.Promoted;
  Operand& left = level.Left;
  if (!level.HasComputed) {
    MakeConstant(left, level.Pending.IntValue, level.Pending.FloatValue, isFloat || level.Pending.IsFloat());
    return;
  }
  level.Before.WriteBefore(left.Text);
  if (levelNumber == 3 && (level.Pending.IntValue != 0 || level.Pending.FloatValue != 0))
    Wrap(left.Text, "(", {"+", ConstantText(level.Pending, isFloat), ")"});
  MarkValue(left, isFloat);
  if (startClass == ClassWide && !isFloat) left.TypeFlags |= FlagWide;
}

// True when the right side of a comparison is a decimal integer literal that
// ends it (`i = 3`, `n > 10 And ...`): its type is known without reading it.
bool RightSideIsIntegerLiteral() {
  const char* at = SourceCursor;
  while (*at == ' ' || *at == '\t') ++at;
  if (!IsDigit(*at)) return false;
  while (IsDigit(*at)) ++at;
  if (IsIdentifierChar(*at) || *at == '.' || *at == '$') return false;
  while (*at == ' ' || *at == '\t') ++at;
  char c = *at;
  if (c == ':') return at[1] != ':';
  if (c == 0 || c == LineEndMark || c == ';' || c == ')' || c == ',') return true;
  auto isWord = [at](std::string_view upper) {   // And, Or, XOr: the comparison ends
    for (size_t i = 0; i < upper.size(); ++i)
      if ((at[i] & ~0x20) != upper[i]) return false;
    return !IsIdentifierChar(at[upper.size()]) && at[upper.size()] != '$';
  };
  return isWord("AND") || isWord("OR") || isWord("XOR");
}

// The right side is compiled once for its type alone, so that a floating right
// side makes the whole comparison floating before its operands are final:
// in `If i = (a / b) + f` with a Float f the division is a floating one.
void PromoteForRightSide() {
  if (RightSideIsIntegerLiteral()) return;
  const char* cursor = SourceCursor;
  TokenizerState tokens = Tokens;
  ExpressionContext context = Context;
  ++DryRunDepth;
  Operand right = ParseRightOperand(2);
  --DryRunDepth;
  SourceCursor = cursor;
  Tokens = std::move(tokens);
  Context = context;
  if (right.TypeFlags & (FlagFloat | FlagDouble)) Context.Class = ClassFloat;
}

// Comparisons: one per level (they do not chain); strings compare as strings.
// Comparisons are not allowed inside the right side.
void ParseComparisonLevel(Operand& left) {
  int op = Tokens.TokenOperator;
  PromoteFor(left);
  bool comparisonsAllowed = Context.ComparisonsAllowed;
  Context.ComparisonsAllowed = false;
  if (!left.IsString() && left.Kind != KindConstant && !IsFloatClass()) PromoteForRightSide();
  Operand right = ErrorPending() ? Operand() : ParseRightOperand(2);
  Context.ComparisonsAllowed = comparisonsAllowed;
  if (ErrorPending()) return;
  if (right.Kind == KindNone) return SetError(1);
  if (left.IsString()) StringComparison(left, op, right);
  else if (right.IsString()) SetError(8);
  else ComparisonResult(left, op, right);
  if (Tokens.OperatorPrecedence == 2) SetError(1);
}

// All operators of one level applied to `left`, the right sides parsed tighter;
// the result replaces `left`, which is not copied on the way.
void ParseLevel(int levelNumber, Operand& left) {
  if (RefuseWhole(left)) return;
  if (left.IsString()) {
    if (levelNumber == 3 && Tokens.TokenOperator == '+') return ParseConcatenation(left);
    if (levelNumber != 2) return SetError(1);
  }
  if (levelNumber == 2) {
    if (!Context.ComparisonsAllowed) return SetError(261);
    return ParseComparisonLevel(left);
  }
  if (++Context.PendingOperands > MaxPendingOperands) return SetError(111);
  int startClass = Context.Class;
  PromoteFor(left);
  WidenFor(left);
  LevelState level(left);
  level.HasComputed = left.Kind != KindConstant;
  if (!level.HasComputed) level.Pending = std::move(left), left = Operand();
  while (Tokens.OperatorPrecedence == levelNumber && !ErrorPending()) {
    int op = Tokens.TokenOperator;
    Operand right = ParseRightOperand(levelNumber);
    if (ErrorPending()) break;
    if (right.Kind == KindNone) return left = std::move(right), SetError(1);
    if (right.IsString()) return left = std::move(right), SetError(8);
    if (!IsFloatClass() && right.IsFloat()) PromoteFor(right), level.Promoted = true;
    WidenFor(right);
    bool folds = !level.HasComputed && right.Kind == KindConstant;   // the fold checks its operands
    if (IsBitOperator(op) && IsFloatClass() && !folds) return left = std::move(right), SetError(112);
    if (levelNumber == 3) ApplyAdditive(level, op, right);
    else ApplyOperator(level, op, right);
  }
  --Context.PendingOperands;
  if (ErrorPending()) return;
  FinishLevel(level, levelNumber, startClass);
}

// A prefix Not at the cursor: the word is consumed and true returned.
bool SkipNotPrefix() {
  const char* at = SourceCursor;
  while (*at == ' ' || *at == '\t') ++at;
  if ((*at | 0x20) != 'n' || strncasecmp(at, "not", 3) != 0 || IsIdentifierChar(at[3]) || at[3] == '$')
    return false;
  SourceCursor = at + 3;
  return true;
}

Operand ParseNotOperand() {
  Operand operand = ParseFull(2);
  if (operand.IsString()) return SetCompileErrorFormatted(260, {"Not"}), operand;
  if (operand.Kind == KindConstant) {
    MakeConstant(operand, operand.IntValue == 0 ? 1 : 0, 0, false);
    return operand;
  }
  Wrap(operand.Text, "!(", {")"});
  MarkValue(operand, false);
  return operand;
}

// Right operand of And / Or / XOr: levels 2 and up, a leading Not allowed.
Operand ParseLogicalOperand() {
  if (SkipNotPrefix()) {
    Operand o = ParseNotOperand();
    o.TypeFlags = FlagLogical;
    return o;
  }
  return ParseFull(2);
}

void ParseLogical(Operand& left) {
  if (!Context.ComparisonsAllowed) return SetError(261);
  if (RefuseWhole(left)) return;
  bool leftIsChain = false;
  Openings openings;   // as in an operator level
  while (Tokens.OperatorPrecedence == 1 && !ErrorPending()) {
    int op = Tokens.TokenOperator;
    const char* name = op == OpXOr ? "XOr" : op == OpAnd ? "And" : op == OpOr ? "Or" : "Not";
    if (op == OpNot) return SetError(1);
    if (left.IsString()) return SetCompileErrorFormatted(260, {name});
    Operand right = ParseLogicalOperand();
    if (ErrorPending() || RefuseWhole(right)) return;
    if (right.IsString()) return SetCompileErrorFormatted(260, {name});
    if (left.Kind == KindConstant && right.Kind == KindConstant && op != OpXOr) {
      bool value = op == OpAnd ? (left.IntValue != 0 && right.IntValue != 0) : (left.IntValue != 0 || right.IntValue != 0);
      MakeConstant(left, value ? 1 : 0, 0, false);
    } else {
      // The language groups left to right: keep that grouping in the script.
      std::string_view joint = op == OpAnd ? " && " : " || ";
      if (op == OpXOr) openings.Add("mallow_XOr("), (left.Text += ',').append(right.Text) += ')';
      else if (leftIsChain) openings.Add("("), (left.Text += ')').append(joint).append(right.Text);
      else left.Text.append(joint).append(right.Text);
      MarkValue(left, false);
      leftIsChain = op != OpXOr;
    }
    left.TypeFlags = FlagLogical;
  }
  openings.WriteBefore(left.Text);
}

// An expression from a fresh token, with all levels from minLevel up.
// Every return hands back `left` itself, so the operand is built in place.
Operand ParseFull(int minLevel) {
  bool negated = minLevel <= 1 && SkipNotPrefix();
  bool refused = negated && !Context.ComparisonsAllowed;
  Operand left = refused ? Operand() : negated ? ParseNotOperand() : ParseUnary();
  if (refused) {
    SetError(261);
    return left;
  }
  if (negated) left.TypeFlags = FlagLogical;
  while (!ErrorPending() && Tokens.OperatorPrecedence >= std::max(minLevel, 2) &&
         Tokens.OperatorPrecedence < 9)
    ParseLevel(Tokens.OperatorPrecedence, left);
  if (Tokens.TokenOperator == '~' && !ErrorPending()) SetError(1);   // `a ~ b`: '~' is a prefix only
  if (minLevel <= 1 && !ErrorPending() && Tokens.OperatorPrecedence == 1) ParseLogical(left);
  return left;
}

}  // namespace

std::string ConstantText(const ExpressionResult& value, bool asFloat) {
  return asFloat ? DoubleText(value.FloatValue) : std::to_string(value.IntValue);
}

ExpressionResult CompileExpression(unsigned options, int numericClass) {
  ExpressionContext saved = Context;
  Context.FollowsOperands = numericClass == ClassOfOperands;
  Context.Class = Context.FollowsOperands ? ClassInteger : numericClass;
  Context.ComparisonsAllowed = options & ExprComparisons;
  if (options & ExprConstantValue) Context.IsConstantValue = true;   // also for the arguments inside
  // Nested expressions (arguments) keep the count: the limit holds for the whole statement.
  Operand out = ParseFull(1);
  if (out.Kind == KindNone && !ErrorPending()) SetError(1);
  if (!(options & ExprAcceptsWhole)) RefuseWhole(out);
  if (!(options & ExprKeepLiteral)) PoolLiteral(out);
  if (!ErrorPending()) {
    if ((options & ExprIntegerOnly) && (out.IsString() || out.IsFloat())) SetError(146);
    else if ((options & ExprNumericOnly) && out.IsString()) SetError(146);
    else if ((options & ExprStringOnly) && !out.IsString()) SetError(13);
    if ((options & ExprWholeStatement) && Tokens.TokenOperator != OpEnd) SetError(4);
  }
  Context = saved;
  return out;
}

bool CompileExpression(unsigned options, int numericClass, ExpressionResult& out) {
  out = CompileExpression(options, numericClass);
  return !ErrorPending();
}

void ResetExpressionState() {
  Context = ExpressionContext();
  AddressDepth = 0;
}

int ClassOfType(int type) {
  if (type == TypeDouble) return ClassDouble;
  if (type == TypeFloat) return ClassFloat;
  if (type == TypeQuad || type == TypeInteger) return ClassWide;
  return ClassInteger;
}

bool InAddressOperand() { return AddressDepth > 0; }

namespace {

// Casts a constant into the range of a narrower integer target.
std::string ConstantValueFor(int type, const Operand& value) {
  if (IsFloatType(type)) return DoubleText(value.FloatValue);
  int64_t n = value.IntValue;
  std::string text = std::to_string(n);
  uint64_t u = uint64_t(n);
  if (type == TypeAscii && u > 255) return "mallow_CastAscii(" + text + ")";
  if (type == TypeByte && (n < -128 || n > 127)) return "mallow_CastByte(" + text + ")";
  if ((type == TypeCharacter || type == TypeUnicode) && u > 65535) return "mallow_CastUnicode(" + text + ")";
  if (type == TypeWord && (n < -32768 || n > 32767)) return "mallow_CastWord(" + text + ")";
  if (type == TypeLong && (n < -2147483647 || n > 2147483647)) return "mallow_CastLong(" + text + ")";
  return text;
}

}  // namespace

// `a = b` of two whole structures copies b into a.
void AssignStructure(const Operand& target, const Operand& value) {
  if (!(value.TypeFlags & FlagStructure) || (value.TypeFlags & FlagAddress)) return SetError(137);
  if (value.StructureOfOperand != target.StructureOfOperand) return SetError(269);
  WriteStructureCopy(target.Text.str(), value.Text.str());
}

namespace {

// The rest of an assignment once its target is read: the value and the line.
void AssignTo(Operand& target, const char* statementStart, bool wholeStatement, bool isElement, int suffix) {
  if (ErrorPending() || RefuseWhole(target)) return;
  if (isElement && Tokens.TokenOperator == OpEnd) return SetError(1);   // an element alone
  if (target.IsCallResult) {   // a method or prototype call as a statement
    if (Tokens.TokenOperator != OpEnd) return SetError(1);
    return EmitLine(target.Text, ";");
  }
  if (Tokens.TokenOperator == OpEnd && suffix != TypeNone) return;   // `p.Point` alone declares p
  bool isCompound = Tokens.TokenOperator != '=';
  if (isCompound) SourceCursor = statementStart;   // `a + 1` is `a = a + 1`
  Operand value = CompileExpression(wholeStatement ? unsigned(ExprWholeStatement) : 0u, ClassOfType(target.Type));
  if (ErrorPending()) return;
  if (target.TypeFlags & FlagStructure) return AssignStructure(target, value);
  if (target.IsString() && !value.IsString()) return SetError(7);
  if (!target.IsString() && value.IsString()) return SetError(9);
  ExpressionText& text = value.Text;
  if (target.Type == TypeFixedString)
    text = "mallow_AssignFixedString(" + text.str() + "," + std::to_string(target.FixedLength) + ")";
  else if (value.Kind == KindConstant) text = ConstantValueFor(target.Type, value);
  else if (value.IsFloat() && !IsFloatType(target.Type) && !target.IsString())
    Wrap(text, "mallow_BankerRound(", {")"});
  EmitLine(target.Text, "=", text, ";");
}

}  // namespace

ExpressionResult CompileAssignment(const char* statementStart, bool wholeStatement) {
  std::string_view name = Tokens.TokenText;   // a view of the source: the suffix's token leaves it
  int suffix = ReadTypeSuffix();
  bool isElement = Tokens.TokenOperator == '(' && !ErrorPending();
  Operand target = isElement ? CollectionOperand(name, suffix) : VariableOperand(name, suffix);
  AssignTo(target, statementStart, wholeStatement, isElement, suffix);
  return target;
}

bool IsFloatOperand(const ExpressionResult& value) { return value.IsFloat(); }

ExpressionResult OperandOfType(int type, std::string text, int fixedLength) {
  Operand o;
  o.Text = std::move(text);
  DescribePlace(o, type, fixedLength);
  return o;
}

void DescribePlace(ExpressionResult& o, int type, int fixedLength) {
  o.Type = type;
  if (type == TypeString || type == TypeFixedString) {
    o.Kind = KindString;
    if (type == TypeFixedString) o.FixedLength = fixedLength, o.TypeFlags = FlagFixedString;
    return;
  }
  o.Kind = KindVariable;
  if (IsFloatType(type)) o.TypeFlags = FlagFloat | (type == TypeDouble ? FlagDouble : 0);
  else if (type == TypeQuad || type == TypeInteger) o.TypeFlags = FlagWide;
}
