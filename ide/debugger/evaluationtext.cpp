/*
 * Turns an answer of the running program into the text of a call tip, and picks the expression to
 * ask for out of a source line. EvaluationTipText chooses by kind how the payload is laid out: a
 * number followed by the expression, two texts, an error text or a structure's field list.
 * Payloads are UTF-16 or UTF-8, the tip is UTF-8, and its highlight is counted in characters, not
 * bytes. An answer that is too short or of an unknown kind gives a tip with Show false.
 */
#include "evaluationtext.h"

#include <cstring>

#include "debugger.h"
#include "editor/textrules.h"
#include "payload.h"

namespace {

int CharacterCount(const std::string& utf8) {
  // Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte "ä" adds one.
  int count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// The first Count characters of a UTF-8 text.
std::string FirstCharacters(const std::string& utf8, int count) {
  size_t at = 0;
  // Stops on the first byte of the character after the last wanted one, so no character is cut in
  // its middle; a shorter text is returned whole.
  for (int seen = 0; at < utf8.size(); at++)
    if ((uint8_t(utf8[at]) & 0xC0) != 0x80 && seen++ == count) break;
  return utf8.substr(0, at);
}

// A UTF-16 text of at most Units units (or up to its zero), never beyond the data.
std::string Utf16Units(const std::string& data, size_t offset, size_t units) {
  if (offset > data.size()) return "";
  std::string part = data.substr(offset, units * 2);
  // The added zero unit ends the text when the data stops without a terminator.
  return PayloadReader(part + std::string(2, '\0')).TextUtf16();
}

template <typename T>
bool ReadNumber(const std::string& data, T& value) {
  if (data.size() < sizeof value) return false;
  std::memcpy(&value, data.data(), sizeof value);
  return true;
}

bool IsQuietError(const std::string& text) {
  return text.starts_with("Debugger: Variable not found:") || text.starts_with("Debugger: Array() / LinkedList() not found:") ||
         text == "Debugger: Garbage at the end of the input.";
}

// One field line of a structure's tip: its name and, for a value, " = " and the value.
std::string FieldLine(int type, int level, const std::string& name, const std::string& value, bool is64Bit) {
  // The leading newline separates the lines; level 0 is indented by one space, level 2 by five.
  std::string line = "\n" + std::string(size_t(2 * level + 1), ' ') + "\\" + name;
  const auto* bytes = reinterpret_cast<const uint8_t*>(value.data());
  if ((type & 63) == TypeArray) return line + "(" + DebuggerValueText(TypeArray, bytes, value.size(), is64Bit, false) + ")";
  if ((type & 63) == TypeList || (type & 63) == TypeMap) return line + "()";
  // A nested structure shows its name alone, as it has no single value of its own.
  if ((type & 63) == TypeStructure && !(type & TypePointer)) return line;
  std::string text = DebuggerValueText(type & TypePointer ? TypeInteger : type, bytes, value.size(), is64Bit, false);
  return text.empty() ? line : line + " = " + text;
}

EvaluationTip StructureTip(const std::string& data, bool is64Bit, int maxChars, int maxLines) {
  PayloadReader r(data);
  r.Text8();  // the structure type's name, not shown
  int count = r.Long();
  std::string lines;
  // Gives up one line for the closing "...": with 10 fields and room for 6, five are shown and the
  // dots take the sixth.
  if (count > maxLines) maxLines--;
  for (int i = 0; i < count && r.Ok(); i++) {
    int type = r.Byte();
    r.Byte();
    int level = r.Long();
    std::string name = r.Text8();
    std::string value = r.Value(type, is64Bit);
    // Fields beyond the room are still read, because the expression's text follows the last field
    // and the reader must get there.
    if (!r.Ok() || i >= maxLines) continue;
    std::string line = FieldLine(type, level, name, value, is64Bit);
    // The newline at the front takes no width, hence the -1 and +1. With maxChars 20 the line
    // keeps the newline, 16 characters and " ...", 20 visible in all.
    if (CharacterCount(line) - 1 > maxChars) line = FirstCharacters(line, std::max(maxChars - 4, 0) + 1) + " ...";
    lines += line;
  }
  if (!r.Ok()) return {};
  if (count > maxLines) lines += "\n...";
  std::string expression = r.TextUtf16();
  // 11 is the length of "Structure: ", so the highlight ends with the expression.
  return {true, "Structure: " + expression + lines, 11 + CharacterCount(expression)};
}

}  // namespace

std::string ExpressionAtColumn(std::string_view Line, int Column) {
  int start = 0, end = 0;
  if (Line.empty() || !FindWordBoundaries(Line, Column, 1, start, end)) return "";
  // "()" counts only when it follows the word directly: in "n = Count()" a column in the word
  // gives "Count()", while "Count ()" gives "Count".
  if (Line.substr(size_t(end), 2) == "()") end += 2;
  if (start > 0 && (Line[size_t(start) - 1] == '$' || Line[size_t(start) - 1] == '%')) start--;
  return std::string(Line.substr(size_t(start), size_t(end - start)));
}

EvaluationTip EvaluationTipText(int Kind, const std::string& Data, bool FromSelection, bool Is64Bit, int MaxChars,
                                int MaxLines) {
  auto valueTip = [](const std::string& expression, const std::string& value) {
    return EvaluationTip{true, expression + " = " + value, CharacterCount(expression)};
  };
  switch (Kind) {
    case 0: {
      std::string text = "Debugger: " + PayloadReader(Data + std::string(1, '\0')).TextUtf8();
      // Resting the mouse on a plain word often names no variable, so these errors stay hidden
      // unless the text was selected.
      if (!FromSelection && IsQuietError(text)) return {};
      return {true, text, 9};
    }
    case 2: case 3: {
      int64_t number = 0;
      // This test also protects the next line: with fewer than 8 bytes, Data.size() - 8 would wrap
      // to a huge number.
      if (!ReadNumber(Data, number)) return {};
      std::string expression = Utf16Units(Data, 8, (Data.size() - 8) / 2);
      if (Kind == 2) return valueTip(expression, std::to_string(number));
      double value;
      std::memcpy(&value, &number, sizeof value);
      return valueTip(expression, FormatDebuggerDouble(16, value));
    }
    case 6: case 7: {
      int32_t number = 0;
      if (!ReadNumber(Data, number)) return {};
      std::string expression = Utf16Units(Data, 4, (Data.size() - 4) / 2);
      if (Kind == 6) return valueTip(expression, std::to_string(number));
      float value;
      std::memcpy(&value, &number, sizeof value);
      return valueTip(expression, FormatDebuggerFloat(value));
    }
    case 4: {
      std::string block = Data + std::string(2, '\0');  // the expression's end may be missing
      PayloadReader r(block);
      std::string value = r.TextUtf16(), expression = r.TextUtf16();
      // Values of up to 100 characters stay whole; a longer one becomes 96 characters and three
      // dots.
      if (CharacterCount(value) > 100) value = FirstCharacters(value, 96) + "...";
      return valueTip(expression, "\"" + value + "\"");
    }
    case 5: return StructureTip(Data, Is64Bit, MaxChars, MaxLines);
    default: return {};
  }
}
