// Output buffers and emitters. The buffers grow as they are written, so every
// append is bounds-checked; the stack of current buffers nests 16 deep at most.
#include "emit/output.h"
#include "base/errors.h"
#include "base/options.h"
#include "base/smallcopy.h"
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

OutputBuffer HeaderBuffer, MainCodeBuffer, ProcedureCodeBuffer, DebuggerTailBuffer,
    DebuggerMiddleBuffer, DataSectionBuffer, HeaderSectionBuffer;
std::string DeclarationText, DebuggerDeclarationText;
int DryRunDepth = 0;
int Slot = 6;

OutputBuffer* CurrentBuffer = &MainCodeBuffer;

namespace {
std::vector<OutputBuffer*> OutputStack;   // current output on top; per compilation
bool SlotInUse[7];                        // operand slot marks
std::vector<int> SavedSlots;              // slot numbers saved by ReserveSlot
}

// Room for a block and the statement that passes it: untouched room costs no
// memory, where a buffer grown by doubling copies itself.
void InitOutputBuffers() {
  MainCodeBuffer.Text.reserve(2 * SpillBlockSize);
  ProcedureCodeBuffer.Text.reserve(SpillBlockSize);
  HeaderBuffer.Text.reserve(2 * SpillBlockSize);
  ResetOutputBuffers();
}

void ResetOutputBuffers() {
  for (OutputBuffer* b : {&HeaderBuffer, &MainCodeBuffer, &ProcedureCodeBuffer, &DataSectionBuffer,
                          &HeaderSectionBuffer, &DebuggerTailBuffer, &DebuggerMiddleBuffer})
    b->Text.clear(), b->Kept.clear(), b->SpilledLength = 0, b->Stream = nullptr;
  ResetScriptSpill();
  DebuggerTailBuffer.Text = "\n";
  DebuggerMiddleBuffer.Text = "\n";
  DeclarationText.clear();
  DebuggerDeclarationText.clear();
  OutputStack.assign(1, &MainCodeBuffer);
  CurrentBuffer = &MainCodeBuffer;
}

void PushOutputBuffer(OutputBuffer& buffer) {
  OutputStack.push_back(&buffer);
  CurrentBuffer = &buffer;
}

void PopOutputBuffer() {
  if (OutputStack.size() > 1) OutputStack.pop_back();
  CurrentBuffer = OutputStack.back();
}

size_t CurrentOutputLength() { return CurrentOutput().Text.size(); }

namespace {
void WriteOutToStream(OutputBuffer& buffer) {
  ForEachPart(buffer, [&](std::string_view text) { buffer.Stream->Put(text); },
              [&](const SpillExtent& text) { buffer.Stream->PutSpilled(text); });
  buffer.Kept.clear();
  buffer.SpilledLength += buffer.Text.size();
  buffer.Text.clear();
}
}  // namespace

void SpillOutput(OutputBuffer& buffer) {
  if (buffer.Stream) return WriteOutToStream(buffer);
  std::vector<KeptText> parts;
  parts.reserve(buffer.Kept.size() + 1);
  std::string_view text = buffer.Text;
  size_t written = 0;
  for (const KeptText& kept : buffer.Kept) {
    if (kept.Offset > written) parts.push_back({0, SpillText(text.substr(written, kept.Offset - written))});
    parts.push_back({0, kept.Text, kept.Joinable});
    written = kept.Offset;
  }
  if (written < text.size()) parts.push_back({0, SpillText(text.substr(written))});
  buffer.Kept = std::move(parts);
  buffer.SpilledLength += text.size();
  buffer.Text.clear();
}

// The line goes straight into the room at the text's end: a call per part,
// each with its own growth check, would cost more than the copy.
void AppendParts(ScriptText& text, const std::string_view* parts, size_t count) {
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) total += parts[i].size();
  if (text.Room() < total) {   // the text grows: a part may be in the room it leaves
    std::string line;
    for (size_t i = 0; i < count; ++i) line.append(parts[i]);
    text.append(line);
    return;
  }
  char* out = text.ExtendInRoom(total);
  for (size_t i = 0; i < count; ++i) CopySmall(out, parts[i].data(), parts[i].size()), out += parts[i].size();
}

void EmitEmptyLine() {
  if (DryRunDepth == 0) AppendToCurrent("\n");
}

void EmitFormattedLine(const char* format, ...) {
  if (DryRunDepth > 0) return;
  va_list arguments;
  va_start(arguments, format);
  std::string line;
  for (const char* c = format; *c; ++c) {
    if (*c != '%') {
      line += *c;
      continue;
    }
    if (!*++c) break;
    if (*c == 'd') line += std::to_string(va_arg(arguments, int));
    else if (*c == 's') line += va_arg(arguments, const char*);
  }
  va_end(arguments);
  AppendToCurrent(line);
  AppendToCurrent("\n");
}

void AppendCommentLine(std::string_view prefix, std::string_view text) {
  if (DryRunDepth > 0) return;
  std::string line(prefix);
  for (unsigned char c : text)
    if ((c >= 32 && c <= 127) || c == '\t') line += char(c);
  AppendToCurrent(line);
  AppendToCurrent("\n");
}

void EmitCommentLine(std::string_view text) {
  if (!Options.Commented || SkipDepth > 0 || DryRunDepth > 0) return;
  size_t start = text.find_first_not_of(" \t");
  text = start == std::string_view::npos ? std::string_view() : text.substr(start);
  if (!text.empty() && text[0] == ';') AppendCommentLine("//", text.substr(1));
  else AppendCommentLine("// ", text);
}

void DropLastCharacter() {
  ScriptText& text = CurrentOutput().Text;
  if (DryRunDepth == 0 && !text.empty()) text.pop_back();
}

void RemoveLastLine() {
  ScriptText& text = CurrentOutput().Text;
  if (DryRunDepth > 0 || text.size() <= 2) return;
  size_t end = text.back() == '\n' ? text.size() - 1 : text.size();
  size_t start = std::string_view(text).rfind('\n', end - 1);
  text.Truncate(start == std::string_view::npos ? 0 : start + 1);
}

void AppendDeclarationText(std::string_view text) { DeclarationText.append(text); }

void AppendKeptText(const SpillExtent& text) {
  OutputBuffer& buffer = CurrentOutput();
  if (!buffer.Kept.empty()) {
    KeptText& last = buffer.Kept.back();
    if (last.Joinable && last.Offset == buffer.Text.size() && last.Text.At + last.Text.Length == text.At)
      return void(last.Text.Length += text.Length);
  }
  buffer.Kept.push_back({buffer.Text.size(), text});
}

size_t AppendReplaceableKeptText(const SpillExtent& text) {
  OutputBuffer& buffer = CurrentOutput();
  buffer.Kept.push_back({buffer.Text.size(), text, false});
  return buffer.Kept.size() - 1;
}

std::string DecimalText(int64_t n) { return std::to_string(n); }

namespace {

// The value's exact decimal text, as the full-precision form below writes it,
// when that text is short: a value from 1e-4 up whose binary fraction has at
// most 27 places, so that its decimal digits fit 128 bits (0.5, 1.25, 3).
// Most literals in programs are such values, and the general conversion costs
// some thousand instructions where this costs a hundred. False for any other.
bool ShortExactDecimal(double x, std::string& text) {
  if (!(std::fabs(x) >= 1e-4)) return false;   // NaN, zero and the scientific range too
  uint64_t bits = std::bit_cast<uint64_t>(x);
  int biased = int(bits >> 52 & 0x7ff);
  uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
  int exponent = biased - 1075;   // x is mantissa * 2^exponent
  int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros, exponent += zeros;
  unsigned __int128 digits;
  int places = 0;   // decimal places: the binary ones, each 2^-1 = 5 * 10^-1
  if (exponent >= 0) {
    if (exponent > 127 - 53) return false;
    digits = (unsigned __int128)mantissa << exponent;
  } else {
    places = -exponent;
    if (places > 27) return false;
    digits = mantissa;
    for (int i = 0; i < places; ++i) digits *= 5;
  }
  char area[48], *end = area + sizeof area, *at = end;
  do *--at = char('0' + int(digits % 10)), digits /= 10;
  while (digits);
  // An odd mantissa times a power of 5 ends in no zero: there are no trailing zeros to cut.
  while (end - at <= places) *--at = '0';
  text.clear();
  if (x < 0) text += '-';
  text.append(at, size_t(end - at - places));
  if (places) text.append(1, '.').append(end - places, size_t(places));
  return true;
}

}  // namespace

// The exact "%.100g" text, through the faster locale-free conversion.
std::string DoubleText(double x) {
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";   // JavaScript's own spellings
  if (std::isnan(x)) return "NaN";
  if (std::string text; ShortExactDecimal(x, text)) return text;
  char area[160];
  auto [end, error] = std::to_chars(area, area + sizeof area, x, std::chars_format::general, 100);
  if (error != std::errc()) return std::to_string(x);
  return std::string(area, end);
}

void ResetSlots() {
  for (bool& mark : SlotInUse) mark = false;
  Slot = 6;
  SavedSlots.clear();
}

void ReserveSlot() {
  if (ErrorPending()) return;
  SavedSlots.push_back(Slot);
  if (SlotInUse[Slot]) --Slot;
  if (Slot < 0) SetError(111);
}

void ReleaseSlot() {
  if (ErrorPending() || SavedSlots.empty()) return;
  int saved = SavedSlots.back();
  SavedSlots.pop_back();
  if (saved != Slot) {
    if (DryRunDepth == 0) SlotInUse[Slot] = false;
    ++Slot;
  } else if (DryRunDepth == 0) {
    SlotInUse[saved] = false;
  }
}

void ResetEmissionState() { DryRunDepth = 0; }
