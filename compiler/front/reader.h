// Source reader: turns a source text into logical lines (comments cut,
// continuation lines joined, the IDE footer stripped) and hands each to the
// statement compiler; IncludeFile / XIncludeFile / IncludePath nest through it.
#pragma once
#include "base/files.h"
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

// Compiles an open source file to its end or to the IDE settings footer.
void CompileSourceFile(SourceFile& file, const std::string& name, bool isInclude);
// IncludeFile (again = true) and XIncludeFile (again = false) of a literal name.
void IncludeFileStatement(const std::string& literal, bool includeAgain);
void ResetSourceReader();
// The name of the file being read as records keep it: one copy for all the
// records a file declares.
std::shared_ptr<const std::string> SharedFileName();
