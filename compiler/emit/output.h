// Output buffers: the text buffers the compiler writes into, the stack of the
// current one, the line emitters and the number texts. Per compilation; cleared
// by ResetOutputBuffers. No emitter writes while DryRunDepth is above 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct OutputBuffer {
  std::string Text;   // whole lines, each ending in a line feed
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
OutputBuffer& CurrentOutput();
size_t CurrentOutputLength();
// Room for `needed` more bytes in the current output, so that long texts
// appended next grow it once.
void ReserveOutputSpace(size_t needed);

// Appends the parts and a line feed to the current output.
template <class... Parts>
void EmitLine(const Parts&... parts);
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
void AppendToCurrent(std::string_view text);
template <class... Parts>
void EmitLine(const Parts&... parts) {
  if (DryRunDepth > 0) return;
  (AppendToCurrent(std::string_view(parts)), ...);
  AppendToCurrent("\n");
}
