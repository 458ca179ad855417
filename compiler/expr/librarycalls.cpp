// Library command calls: the written arguments are counted in a dry run first,
// which picks the overload, then compiled from the last to the first so the
// rightmost wrong argument is the one reported. A lone plain argument, and
// several simple ones, are compiled once, with no count ahead. Chr() of a
// constant folds.
#include "expr/librarycalls.h"
#include "expr/compiletime.h"
#include "base/encodings.h"
#include "base/errors.h"
#include "base/options.h"
#include "decl/collections.h"
#include "decl/cursor.h"
#include "decl/procedures.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/output.h"
#include "front/tokenizer.h"
#include "lib/descriptors.h"
#include <algorithm>
#include <strings.h>
#include <vector>

namespace {

// Per compilation: the main code awaits a waiting command or procedure, so the
// launcher is async.
bool MainCodeAwaits = false;
// Above 0 while written arguments are only counted (or Chr's tried as a constant):
// a call met then is counted, not compiled nor folded, because the pass that
// compiles the outer arguments does that in full. Compiling it twice made
// nested calls cost 2^depth.
int CountingDepth = 0;

// Floating return bits of a command's flags; every other result is an 8-byte integer.
constexpr uint32_t ReturnsFloat = 0x20, ReturnsDouble = 0x8000000;

// Where a written argument starts, and where the call ends, as tokenizer states.
struct SourceMark {
  const char* Cursor;
  TokenizerState State;
};

SourceMark Here() { return {SourceCursor, Tokens}; }
void GoTo(const SourceMark& mark) { SourceCursor = mark.Cursor, Tokens = mark.State; }

// The written arguments from the start of one on up to `)`, counted without
// writing anything; `starts` holds those before it. False after an error; `end`
// receives the state after the closing `)`.
bool CountArgumentsFrom(const std::string& name, std::vector<SourceMark>& starts, SourceMark& end) {
  ++DryRunDepth, ++CountingDepth;
  do {
    starts.push_back(Here());
    CompileExpression(ExprKeepLiteral | ExprAcceptsWhole, ClassInteger);   // read over to find the next start
    if (ErrorPending()) break;
  } while (Tokens.TokenOperator == ',');
  --DryRunDepth, --CountingDepth;
  if (ErrorPending()) return false;
  if (Tokens.TokenOperator != ')') return SetCompileErrorFormatted(49, {name}), false;
  ReadOperator();
  end = Here();
  return true;
}

// The same for all the written arguments.
bool PrescanArguments(const std::string& name, std::vector<SourceMark>& starts, SourceMark& end) {
  SkipBlanks();
  if (*SourceCursor != ')') return CountArgumentsFrom(name, starts, end);
  ++SourceCursor;
  ReadOperator();
  end = Here();
  return true;
}

// True when the parentheses at the cursor hold one argument of names, numbers
// and arithmetic only: no comma at any depth, no text (so every parenthesis
// counts), no comparison or shift and no module prefix. Such an argument reads
// the same whatever its parameter's arithmetic, so compiling it for its
// parameter finds every error the counting dry run would.
bool HoldsOnePlainArgument() {
  const char* at = SourceCursor;
  while (*at == ' ' || *at == '\t') ++at;
  if (*at == ')') return false;
  for (int depth = 0;; ++at) {
    switch (*at) {
      case '(': ++depth; break;
      case ')':
        if (depth-- == 0) return true;
        break;
      case ',': case '"': case '\'': case '~': case '<': case '>': case ':': case ';': case 0: case LineEndMark:
        return false;
      default: break;
    }
  }
}

bool IsSimpleSign(char c) {
  switch (c) {
    case '$': case '.': case '+': case '-': case '*': case '/': case '%': case '&': case '|': return true;
    default: return false;
  }
}

// Where each argument starts when the parentheses at the cursor hold two or
// more simple ones: names, decimal numbers of up to 15 characters without an
// exponent, `$` and `%` literals, blanks and the signs + - * / % & | only, and
// something in each. The commas tell their count, and such an argument pools
// no text and calls nothing, whatever its parameter.
bool SimpleArgumentStarts(std::vector<SourceMark>& starts) {
  SkipBlanks();
  starts.push_back(Here());
  bool empty = true;
  for (const char* at = SourceCursor;; ++at) {
    char c = *at;
    if (IsDigit(c) && !IsIdentifierChar(at[-1])) {   // a decimal number
      const char* end = at;
      while (IsIdentifierChar(*end) || *end == '.') ++end;
      if (end - at > 15 || std::any_of(at, end, [](char d) { return (d | 0x20) == 'e'; })) return false;
      at = end - 1;
      empty = false;
    } else if (c == ',' || c == ')') {
      if (empty) return false;
      if (c == ')') return starts.size() >= 2;
      SourceMark next = Here();   // as the count leaves the tokenizer after the comma
      next.Cursor = at + 1;
      next.State.TokenOperator = ',';
      next.State.OperatorPrecedence = 0;
      starts.push_back(next);
      empty = true;
    } else if (c != ' ' && c != '\t') {
      if (!IsIdentifierChar(c) && !IsSimpleSign(c)) return false;   // the zero ending the text too
      empty = false;
    }
  }
}

// A structure, array, list or map parameter hands its written argument on to
// the parameter after it too (an array and its element structure, say).
bool TakesArgumentTwice(uint8_t kind) { return kind == 7 || kind == 26 || kind == 28 || kind == 30 || kind == 32; }

// The written argument of each parameter; false when the command takes another count.
bool ArgumentOfParameters(const LibraryCommand& command, size_t written, std::vector<size_t>& slots) {
  slots.clear();
  size_t argument = 0;
  for (size_t i = 0; i < command.Parameters.size(); ++i, ++argument) {
    slots.push_back(argument);
    if (TakesArgumentTwice(command.Parameters[i]) && i + 1 < command.Parameters.size()) slots.push_back(argument), ++i;
  }
  return argument == written;
}

// The variant of the command for the written count, or none.
LibraryCommand* VariantOfCount(LibraryCommand* command, size_t count, std::vector<size_t>& slots) {
  if (ArgumentOfParameters(*command, count, slots)) return command;
  for (LibraryCommand* variant : CommandOverloads(command))
    if (ArgumentOfParameters(*variant, count, slots)) return variant;
  return nullptr;
}

// The same, with error 49 when there is none.
LibraryCommand* VariantFor(LibraryCommand* command, size_t count, std::vector<size_t>& slots) {
  LibraryCommand* variant = VariantOfCount(command, count, slots);
  if (!variant) SetCompileErrorFormatted(49, {command->Name});
  return variant;
}

enum class KindGroup { String, Float, Double, Quad, Integer, Any, Structure, Null, Array, List, Map, ElementStructure };

KindGroup GroupOf(uint8_t kind) {
  switch (kind) {
    case 8: case 16: case 17: case 18: case 19: return KindGroup::String;
    case 9: return KindGroup::Float;
    case 12: return KindGroup::Double;
    case 13: return KindGroup::Quad;
    case 23: return KindGroup::Any;
    case 7: case 32: case 33: return KindGroup::Structure;
    case 34: return KindGroup::Null;
    case 15: case 26: return KindGroup::Array;
    case 14: case 28: return KindGroup::List;
    case 22: case 30: return KindGroup::Map;
    case 27: case 29: case 31: return KindGroup::ElementStructure;
    default: return KindGroup::Integer;
  }
}

int ClassOfGroup(KindGroup group) {
  switch (group) {
    case KindGroup::Float: return ClassFloat;
    case KindGroup::Double: return ClassDouble;
    case KindGroup::Quad: return ClassWide;
    default: return ClassOfOperands;   // a command's integer takes 64-bit values
  }
}

bool IsCollectionGroup(KindGroup group) {
  return group == KindGroup::Array || group == KindGroup::List || group == KindGroup::Map ||
         group == KindGroup::ElementStructure;
}

// The constructor name of a structure argument, marked needed; "null" for none.
std::string StructureText(StructureRecord* structure) {
  if (!structure) return "null";
  MarkStructureUsed(*structure);
  return StructureConstructorName(*structure);
}

// The element structure of an array (27), list (29) or map (31) argument.
bool ElementStructureText(uint8_t kind, const ExpressionResult& value, ExpressionText& text) {
  CollectionKind of = kind == 27 ? CollectionKind::Array : kind == 29 ? CollectionKind::List : CollectionKind::Map;
  if (!CollectionArgumentText(of, nullptr, value, text)) return false;
  text = StructureText(value.Collection->Structure);
  return true;
}

// The argument's text for its parameter, taken from `value`; false after an
// error. A command takes arrays, lists and maps of any element type.
bool ArgumentText(uint8_t kind, ExpressionResult& value, ExpressionText& text) {
  KindGroup group = GroupOf(kind);
  switch (group) {
    case KindGroup::String:
      if (!value.IsString()) return SetError(14), false;
      break;
    case KindGroup::Array: return CollectionArgumentText(CollectionKind::Array, nullptr, value, text);
    case KindGroup::List: return CollectionArgumentText(CollectionKind::List, nullptr, value, text);
    case KindGroup::Map: return CollectionArgumentText(CollectionKind::Map, nullptr, value, text);
    case KindGroup::ElementStructure: return ElementStructureText(kind, value, text);
    case KindGroup::Structure: text = StructureText(value.StructureOfOperand); return true;
    case KindGroup::Null: text = "null"; return true;
    case KindGroup::Any: break;
    default:
      if (value.IsString()) return SetError(36), false;
  }
  text = std::move(value.Text);
  bool floatParameter = group == KindGroup::Float || group == KindGroup::Double;
  if (value.IsFloat() && !floatParameter && group != KindGroup::Any && group != KindGroup::String) {
    if (value.Kind == KindConstant) text = std::to_string(value.IntValue);
    else text.prepend("mallow_BankerRound("), text += ')';
  }
  return true;
}

// Compiles the arguments, last parameter first, into their parameter slots.
// `wrongEnd` is the error of an argument that ends elsewhere than at its `,` or `)`.
bool CompileArguments(const LibraryCommand& command, const std::vector<SourceMark>& starts,
                      const std::vector<size_t>& slots, std::vector<ExpressionText>& texts, int wrongEnd = 1) {
  texts.assign(slots.size(), ExpressionText());
  for (size_t i = slots.size(); i-- > 0;) {
    GoTo(starts[slots[i]]);
    KindGroup group = GroupOf(command.Parameters[i]);
    bool whole = IsCollectionGroup(group) || group == KindGroup::Structure;
    ExpressionResult value = CompileExpression(whole ? unsigned(ExprAcceptsWhole) : 0u, ClassOfGroup(group));
    if (ErrorPending()) return false;
    bool last = slots[i] + 1 == starts.size();
    if (Tokens.TokenOperator != (last ? ')' : ',')) {
      if (wrongEnd == 49) return SetCompileErrorFormatted(49, {command.Name}), false;
      return SetError(wrongEnd), false;
    }
    if (!ArgumentText(command.Parameters[i], value, texts[i])) return false;
  }
  return true;
}

// The call's text, written into `text`; a waiting command's promise is awaited.
void WriteCallText(const LibraryCommand& command, const std::vector<ExpressionText>& texts, ExpressionText& text) {
  std::string_view name = command.Name;
  if ((command.Flags & CommandOverload) && !name.empty()) name.remove_suffix(1);
  std::string_view debugVariant = Options.Debugger && (command.Flags & CommandHasDebugVariant) ? "_DEBUG" : "";
  size_t size = 7 + name.size() + debugVariant.size() + 1 + texts.size() + 1;
  for (const ExpressionText& argument : texts) size += argument.size();
  text.clear();
  text.reserve(size);   // one allocation at most for the whole call
  text.append("mallow_").append(name).append(debugVariant).append("(");
  for (size_t i = 0; i < texts.size(); ++i) text.append(i ? "," : "").append(texts[i]);
  text += ')';
  if (!(command.Flags & CommandWaits)) return;
  NoteAwaitedCall();
  text.prepend("(await ");
  text += ')';
}

void SetResultType(const LibraryCommand& command, ExpressionResult& result) {
  uint32_t flags = command.Flags;
  result.Kind = flags & CommandReturnsString ? KindString : KindValue;
  if (flags & CommandReturnsString) result.TypeFlags = FlagStringOp;
  else if (flags & ReturnsDouble) result.TypeFlags = FlagFloat | FlagDouble;
  else if (flags & ReturnsFloat) result.TypeFlags = FlagFloat;
  else result.TypeFlags = FlagWide;
}

// Chr() of a constant becomes a string literal; false when the argument is not
// a constant alone (an ordinary call then) or after error 356.
bool FoldChr(ExpressionResult& result) {
  SourceMark start = Here();
  ++DryRunDepth, ++CountingDepth;
  ExpressionResult value;
  bool compiled = CompileExpression(0, ClassInteger, value);
  --DryRunDepth, --CountingDepth;
  bool constant = compiled && value.Kind == KindConstant && !value.IsFloat() && Tokens.TokenOperator == ')';
  if (!constant || value.IntValue == 0) {
    if (!ErrorPending()) GoTo(start);
    return false;
  }
  int64_t code = value.IntValue;
  if (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return SetError(356), true;
  uint16_t units[2] = {uint16_t(code), 0};
  unsigned char utf8[8] = {};
  Utf16ToUtf8(units, utf8);
  ReadOperator();
  result.Kind = KindString;
  result.IsPendingLiteral = true;
  result.Text = reinterpret_cast<const char*>(utf8);
  return true;
}

// Counts the use and marks the library, outside dry runs.
void CountUse(LibraryCommand& command) {
  if (DryRunDepth > 0) return;
  if (command.UseCount >= 0) {
    if (command.UseCount == 0 && command.Owner) command.Owner->Used = true;
    ++command.UseCount;
  }
  if (command.Flags & CommandDeprecated) ReportWarning(241, command.Name.c_str());
}

// The call of a lone plain argument, compiled once for its parameter; false
// (nothing read) when the call needs the count first. A deprecated command
// keeps the counting path, so its warning never comes before an argument's error.
bool CompileOneArgumentCall(LibraryCommand* command, ExpressionResult& result) {
  if (CountingDepth > 0 || (command->Flags & CommandDeprecated) || !HoldsOnePlainArgument()) return false;
  std::vector<size_t> slots;
  LibraryCommand* variant = VariantOfCount(command, 1, slots);
  if (!variant) return false;   // error 49, after the dry run's own errors
  CountUse(*variant);
  std::vector<ExpressionText> texts;
  if (!CompileArguments(*variant, {Here()}, slots, texts, 49)) return true;
  ReadOperator();   // after the `)`
  WriteCallText(*variant, texts, result.Text);
  SetResultType(*variant, result);
  return true;
}

// The call once its written arguments are counted: the variant for the count,
// then the arguments compiled last to first.
void CompileCountedCall(LibraryCommand* command, const std::vector<SourceMark>& starts, const SourceMark& end,
                        ExpressionResult& result) {
  std::vector<size_t> slots;
  command = VariantFor(command, starts.size(), slots);
  if (!command) return;
  CountUse(*command);
  std::vector<ExpressionText> texts;
  // While counting, the end and the result type are all that matter.
  if (CountingDepth == 0 && !CompileArguments(*command, starts, slots, texts)) return;
  GoTo(end);
  WriteCallText(*command, texts, result.Text);
  SetResultType(*command, result);
}

// The call of two or more simple arguments (SimpleArgumentStarts), compiled
// once, first to last: new variables are declared in the order the count would
// declare them. Each is then taken for its parameter last to first, as
// CompileArguments takes them. After an error the count is made from that
// argument on and every argument compiled again, as CompileCall does, so that
// the same error is reported. False (nothing read) when the call takes the
// count first.
bool CompileSimpleArgumentsCall(LibraryCommand* command, ExpressionResult& result) {
  if (CountingDepth > 0 || SkipDepth > 0 || (command->Flags & CommandDeprecated)) return false;
  std::vector<SourceMark> starts;
  if (!SimpleArgumentStarts(starts)) return false;
  std::vector<size_t> slots;
  LibraryCommand* variant = VariantOfCount(command, starts.size(), slots);
  if (!variant || (variant->Flags & CommandDeprecated) || slots.size() != starts.size()) return false;
  for (uint8_t kind : variant->Parameters) {
    KindGroup group = GroupOf(kind);
    if (IsCollectionGroup(group) || group == KindGroup::Structure || group == KindGroup::Null) return false;
  }
  std::vector<ExpressionResult> values(starts.size());
  std::vector<const char*> ends(starts.size());   // where each argument was read to: its errors' place
  for (size_t i = 0; i < starts.size(); ++i) {
    GoTo(starts[i]);
    values[i] = CompileExpression(0, ClassOfGroup(GroupOf(variant->Parameters[i])));
    ends[i] = SourceCursor;
    bool last = i + 1 == starts.size();
    if (!ErrorPending() && Tokens.TokenOperator == (last ? ')' : ',')) continue;
    ClearPendingError();
    GoTo(starts[i]);
    starts.resize(i);
    SourceMark end{};
    if (CountArgumentsFrom(command->Name, starts, end)) CompileCountedCall(command, starts, end, result);
    return true;
  }
  CountUse(*variant);
  ReadOperator();   // after the `)`
  const char* after = SourceCursor;
  std::vector<ExpressionText> texts(starts.size());
  for (size_t i = starts.size(); i-- > 0;) {
    SourceCursor = ends[i];
    if (!ArgumentText(variant->Parameters[i], values[i], texts[i])) return true;
  }
  SourceCursor = after;
  WriteCallText(*variant, texts, result.Text);
  SetResultType(*variant, result);
  return true;
}

ExpressionResult CompileCall(LibraryCommand* command) {
  ExpressionResult result;
  bool foldsChr = (command->ExtraFlags & ExtraFoldsChr) && strcasecmp(command->Name.c_str(), "chr") == 0;
  if (foldsChr && CountingDepth == 0 && FoldChr(result)) return result;
  if (ErrorPending()) return result;
  if (CompileOneArgumentCall(command, result)) return result;
  if (CompileSimpleArgumentsCall(command, result)) return result;
  std::vector<SourceMark> starts;
  SourceMark end{};
  if (PrescanArguments(command->Name, starts, end)) CompileCountedCall(command, starts, end, result);
  return result;
}

// Commands of the debugger's own library leave nothing when it is off.
ExpressionResult SilentCall(LibraryCommand* command) {
  ++DryRunDepth;
  ExpressionResult result = CompileCall(command);
  --DryRunDepth;
  result.Text = "0";
  return result;
}

}  // namespace

void NoteAwaitedCall() {
  if (DryRunDepth > 0) return;
  if (InsideProcedure()) NoteOpenProcedureWaits();
  else MainCodeAwaits = true;
}

bool MainCodeWaits() { return MainCodeAwaits; }
void ResetLibraryCalls() { MainCodeAwaits = false, CountingDepth = 0; }

bool IsLibraryCommandName(std::string_view name) { return FindLibraryCommand(name) != nullptr; }

ExpressionResult LibraryCallOperand(LibraryCommand& command, std::string_view name) {
  if (command.Flags & CommandCompileTime) return CompileTimeFunction(std::string(name));   // evaluated, not called
  bool silent = !Options.Debugger && (command.ExtraFlags & ExtraDebuggerOnly);
  return silent ? SilentCall(&command) : CompileCall(&command);
}

void CompileLibraryCallStatement(LibraryCommand& command, std::string_view name) {
  if (command.Flags & CommandCompileTime) return CompileCompileTimeStatement(std::string(name));
  bool silent = !Options.Debugger && (command.ExtraFlags & ExtraDebuggerOnly);
  ExpressionResult call = LibraryCallOperand(command, name);
  if (call.IsPendingLiteral) call.Text.clear();   // a folded Chr() is a value only: nothing to run
  if (!ErrorPending() && !silent) EmitLine(call.Text, ";");
}
