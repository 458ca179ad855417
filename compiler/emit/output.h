// Output buffers: the text buffers the compiler writes into, the stack of the
// current one, the line emitters and the number texts. Per compilation; cleared
// by ResetOutputBuffers. No emitter writes while DryRunDepth is above 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "emit/scripttext.h"
#include "emit/spill.h"

// A finished text in the spill, written at its place in a buffer: the
// procedure functions in the head, and the stretches a buffer spilled itself.
struct KeptText {
  size_t Offset = 0;   // its place in the buffer's Text
  SpillExtent Text;
  bool Joinable = true;   // false: replaced later, so no text joins it
};

struct OutputBuffer {
  ScriptText Text;              // whole lines, each ending in a line feed
  std::vector<KeptText> Kept;   // in offset order; not counted in Text's length
  size_t SpilledLength = 0;     // bytes of Text moved to the spill (or to Stream)
  // Set: the buffer is the first part of an open file, and what it would
  // spill goes straight to that file instead.
  SpillWriter* Stream = nullptr;
};

extern OutputBuffer HeaderBuffer;          // the script head
extern OutputBuffer MainCodeBuffer;        // the main program; current by default
extern OutputBuffer ProcedureCodeBuffer;   // code of procedures
extern OutputBuffer DebuggerTailBuffer;    // written last into debug builds
extern OutputBuffer DebuggerMiddleBuffer;  // written into debug builds
extern OutputBuffer DataSectionBuffer;     // data sections
extern OutputBuffer HeaderSectionBuffer;   // HeaderSection text for the page head

extern std::string DeclarationText;          // declarations that follow the main code
extern std::string DebuggerDeclarationText;  // debug declarations of variables

extern int DryRunDepth;   // > 0: expressions are compiled for their type only

void InitOutputBuffers();
void ResetOutputBuffers();

void PushOutputBuffer(OutputBuffer& buffer);
void PopOutputBuffer();
extern OutputBuffer* CurrentBuffer;   // top of the output stack, kept by push and pop
inline OutputBuffer& CurrentOutput() { return *CurrentBuffer; }
// What the buffer's Text has received, spilled bytes included: a place in it
// stays valid across spills.
inline size_t OutputPosition(const OutputBuffer& buffer) { return buffer.SpilledLength + buffer.Text.size(); }
// Moves the buffer's text and kept texts to the spill (or writes them to its
// Stream), in order, leaving Text empty. Only where nothing holds an offset
// into Text: between statements, between the parts of the head.
void SpillOutput(OutputBuffer& buffer);
inline void SpillOutputIfLarge(OutputBuffer& buffer) {
  if (buffer.Text.size() >= SpillBlockSize) SpillOutput(buffer);
}

// Appends the parts and a line feed to the current output.
template <class... Parts>
inline void EmitLine(const Parts&... parts);
void EmitEmptyLine();
// "%d" takes an integer argument, "%s" a text; any other '%' form vanishes with its letter.
void EmitFormattedLine(const char* format, ...);
// The prefix, then the text's characters 32-127 and tabs, and a line feed.
void AppendCommentLine(std::string_view prefix, std::string_view text);
// Commented mode only: a source line as a "//" comment.
void EmitCommentLine(std::string_view text);
void DropLastCharacter();
void RemoveLastLine();
// Appends to DeclarationText (also while DryRunDepth is above 0).
void AppendDeclarationText(std::string_view text);
// Appends a kept text to the current output. One that follows the kept text
// before it both in the buffer and in the spill joins it: the procedure
// functions of a big program become a few long stretches, not one entry each.
void AppendKeptText(const SpillExtent& text);
// Appends a kept text that stays an entry of its own, to be replaced later;
// returns its place in the buffer's Kept.
size_t AppendReplaceableKeptText(const SpillExtent& text);
// The buffer's text in order, in parts: stretches of Text to `put`, kept texts to `putKept`.
template <class Put, class PutKept>
void ForEachPart(const OutputBuffer& buffer, Put put, PutKept putKept);

// Integer and floating-point texts ("%.100g" for doubles).
std::string DecimalText(int64_t n);
std::string DoubleText(double x);

// Operand slots of the expression compiler (slot 6 down to 0).
extern int Slot;
void ResetSlots();
void ReserveSlot();
void ReleaseSlot();
void ResetEmissionState();

// ---- inline emitter ----
inline void AppendToCurrent(std::string_view text) { CurrentBuffer->Text.append(text); }
// Appends the parts to the text in one piece.
void AppendParts(ScriptText& text, const std::string_view* parts, size_t count);
// Inline, so that a literal part's length is known where the line is written.
template <class... Parts>
[[gnu::always_inline]] inline void EmitLine(const Parts&... parts) {
  if (DryRunDepth > 0) return;
  const std::string_view views[] = {std::string_view(parts)..., std::string_view("\n", 1)};
  AppendParts(CurrentBuffer->Text, views, sizeof views / sizeof *views);
}

template <class Put, class PutKept>
void ForEachPart(const OutputBuffer& buffer, Put put, PutKept putKept) {
  std::string_view text = buffer.Text;
  size_t written = 0;
  for (const KeptText& kept : buffer.Kept) {
    if (kept.Offset > written) put(text.substr(written, kept.Offset - written));
    putKept(kept.Text);
    written = kept.Offset;
  }
  put(text.substr(written));
}
