// The IDE's own lexer of the dialect: cuts a text buffer into styled runs in one
// pass and corrects the letter case of keywords, functions and constants in the
// buffer. Headless (it reads only the scanner's tables); the editor, the code
// views and the diff window hand it a callback that applies each run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Called once per run, in text order and without gaps. `caseCorrected` says that
// the run's letters were just rewritten in the buffer.
using StyleCallback =
    std::function<void(char* tokenStart, size_t length, int style, bool isBold, bool caseCorrected)>;

struct HighlightSettings {
  bool AsmOn = false;           // the source's inline assembler option
  bool IsUtf8 = true;           // encoding of the comments handed to the issue search
  bool CaseCorrection = true;   // preference EnableCaseCorrection
  bool KeywordBolding = true;   // preference EnableKeywordBolding
};

// Styles `length` bytes of `buffer` (a zero byte must follow them). `cursorOffset`
// is the caret's offset in the buffer; a word touching it keeps its letters (0 or -1:
// none is protected). `inInlineCode` is true when the buffer starts inside an
// EnableJS section.
void HighlightBuffer(char* buffer, size_t length, intptr_t cursorOffset, const StyleCallback& callback,
                     const HighlightSettings& settings, bool inInlineCode);

// Whether Align or Extends at wordStart follows the declaration it belongs to
// ("Structure S Align", "Interface I Extends", "Structure S Extends T Align").
bool IsStructureKeywordContext(const char* lineStart, const char* wordStart);
