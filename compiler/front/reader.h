// Source reader: turns a source text into logical lines (comments cut,
// continuation lines joined, the IDE footer stripped) and hands each to the
// statement compiler; IncludeFile / XIncludeFile / IncludePath nest through it.
#pragma once
#include <memory>
#include <string>

struct SourceReaderState {
  int CurrentLine = -1;             // zero-based first physical line of the logical line
  int TotalLines = 0;               // physical lines compiled so far in all files
  std::string CurrentFileName;      // file being compiled
  int IncludeDepth = 0;             // include files open
  int IncludeCount = 0;             // include files opened in this compilation
  std::string IncludePath;          // folder set by IncludePath; per file
  bool Utf8Source = false;          // the current file began with a byte-order mark
  size_t LongestLine = 0;           // longest logical line, in bytes
  int ProgressCounter = 0;          // logical lines since the last progress line
};
extern SourceReaderState Reader;

// Compiles a whole text; it is modified in place (it must end with a zero byte).
void CompileSourceFile(std::string& text, const std::string& name, bool isInclude);
// Cuts the IDE settings footer; returns the new length.
size_t StripIdeFooter(char* text, size_t length);
// IncludeFile (again = true) and XIncludeFile (again = false) of a literal name.
void IncludeFileStatement(const std::string& literal, bool includeAgain);
void ResetSourceReader();
// The name of the file being read as records keep it: one copy for all the
// records a file declares.
std::shared_ptr<const std::string> SharedFileName();
