// What the scanner's own files share: the working state of one scan and the
// cursor helpers that the line scanner, the body parsers and the module index
// use on raw source bytes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scanner.h"

// The working state of one ScanSourceText call (or of a look-ahead outside one).
struct ScanState {
  ScanLineEntry* ScanLineArray = nullptr;  // Lines of the scan data being filled
  ScanItem* LastAdded = nullptr;           // the item added last, on LastAddedLine
  int LastAddedLine = -1;
  int FirstLine = 0;                       // range being filled
  int LastLine = -1;
  int ScanLineNumber = 0;               // line under the cursor
  const char* ScanLineStart = nullptr;  // first byte of that line
  bool ScanIsUtf8 = false;              // decoding of comments and parameters
  int ScanLookAhead = 0;                // 1: comments give no items
  std::vector<std::pair<int, const char*>> ScanPositionStack;
  bool ScanInImport = false;  // between Import and EndImport
};

inline bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
inline bool IsLineEndChar(char c) { return c == '\r' || c == '\n'; }
inline void SkipBlanks(const char*& cursor) {
  while (IsBlankChar(*cursor)) cursor++;
}
bool NameStartsAt(const char* cursor);
// The first line of a type text (closed-file bodies and import arguments follow).
inline std::string FirstLineOf(const std::string& text) { return text.substr(0, text.find('\n')); }
// Kinds of items that a backslash path can start from.
inline bool IsPathItemKind(int kind) {
  return kind == ItemVariable || kind == ItemArray || kind == ItemList || kind == ItemMap ||
         kind == ItemCall;
}
std::string_view ReadIdentifier(const char*& cursor);
std::string_view ReadModulePrefix(const char*& cursor);
void SkipIdentifierChars(const char*& cursor);
void SkipTypeSuffix(ScanState& state, const char*& cursor);
bool SkipBracketed(ScanState& state, const char*& cursor, char open, char close);
// Skips a string, escaped string or character constant at the cursor; false
// when it does not close on its line.
bool SkipQuotedText(const char*& cursor);
void PassLineEnd(ScanState& state, const char*& cursor);
bool SameTextNoCase(std::string_view a, std::string_view b);
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);
std::string TrimBlanks(std::string_view text);
void ScanComment(ScanState& state, const char*& cursor);
std::string ReadTypeSuffix(ScanState& state, const char*& cursor, std::string_view before);
std::string ReadParenthesizedText(ScanState& state, const char*& cursor);
void SaveScanPosition(ScanState& state);
void RestoreScanPosition(ScanState& state);
