// Source reader and includes. State per compilation, reset by ResetSourceReader;
// the main file and every include run through CompileSourceFile.
#include "front/reader.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "base/protocol.h"
#include "decl/constants.h"
#include "emit/output.h"
#include "front/debugstatements.h"
#include "front/macros.h"
#include "front/statements.h"
#include "front/tokenizer.h"
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nmmintrin.h>
#include <strings.h>

SourceReaderState Reader;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Word boundaries for the trailing And / Or / XOr of a continued line.
bool IsWordBoundary(char c) { return IsBlank(c) || c == '$' || c == ')' || c == ']'; }

// True when the text before `end` ends with the word And, Or or XOr. Out of
// line, so that the test at every line end saves no registers for it.
[[gnu::noinline]] bool EndsWithLogicalWord(const char* lineStart, const char* last) {
  const char* from = last;
  while (from > lineStart && !IsWordBoundary(from[-1])) --from;
  size_t length = size_t(last - from) + 1;
  for (const char* word : {"and", "or", "xor"})
    if (length == std::strlen(word) && strncasecmp(from, word, length) == 0) return true;
  return false;
}

bool ContinuesAfter(const char* lineStart, const char* lastNonBlank) {
  if (!lastNonBlank) return false;
  switch (*lastNonBlank) {
    case ',': case '+': case '|': return true;
    case 'd': case 'D': case 'r': case 'R': return EndsWithLogicalWord(lineStart, lastNonBlank);
    default: return false;
  }
}

// Skips a physical line end (LF, CR or CR LF), zeroing it; returns the next line.
char* EndPhysicalLine(char* at) {
  if (*at == '\r' && at[1] == '\n') *at++ = 0;
  if (IsLineEnd(*at)) *at++ = 0;
  return at;
}

// A reading error takes the line of the physical line being read.
char* ReadingError(int code, char* at) {
  SourceCursor = SourcePosition.LineEnd = at;
  SetError(code);
  return nullptr;
}

struct LineScan {
  bool InString = false, AfterTilde = false, InCharacter = false;
};

// Bytes the line scan has to look at (and the zero at the text's end); all
// others are passed over many bytes at a time.
constexpr const char* LineScanStops = "\n\r\"';";

// The first stop byte or the zero at or after `at`, sixteen bytes at a time.
// The source window may be read up to SourceFile::ReadPastEnd bytes past its
// zero, so the last block never leaves it.
[[gnu::target("sse4.2")]] char* NextStopInBlocks(char* at) {
  static_assert(SourceFile::ReadPastEnd >= 16);
  const __m128i stops = _mm_setr_epi8('\n', '\r', '"', '\'', ';', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  constexpr int mode = _SIDD_UBYTE_OPS | _SIDD_CMP_EQUAL_ANY | _SIDD_LEAST_SIGNIFICANT;
  for (;; at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    int stop = _mm_cmpistri(stops, block, mode);   // 16: none before the block's zero, if any
    if (stop < 16) return at + stop;
    if (_mm_cmpistrz(stops, block, mode)) return at + std::strlen(at);
  }
}

const bool HasBlockScan = (__builtin_cpu_init(), __builtin_cpu_supports("sse4.2"));

char* NextStop(char* at) {
  return HasBlockScan ? NextStopInBlocks(at) : at + std::strcspn(at, LineScanStops);
}

// The last byte before `at` (back to the line's start) that is not a blank.
const char* LastNonBlankBefore(const char* start, const char* at) {
  while (at > start && IsBlank(at[-1])) --at;
  return at > start ? at - 1 : nullptr;
}

// The logical line being cut ends at `end` (its terminating zero); returns `next`.
char* EndLogicalLine(const char* end, char* next) {
  SourcePosition.LineEnd = end;
  return next;
}

// A line of JavaScript (`!...`, or any line of a raw block) is no statement:
// its ';' and trailing ',' mean nothing to the reader.
bool IsJavaScriptLine(const char* start) {
  while (IsBlank(*start)) ++start;
  return *start == '!' || Statements.InlineJsMode || Statements.InHeaderSection;
}

// True when the line starting at `start` goes on after the physical line
// ending at `at`. Skipped lines do not continue, except in a macro body.
// Inline: the line scan asks it at every line end.
[[gnu::always_inline]] inline bool ContinuesAt(const char* start, const char* at) {
  return ContinuesAfter(start, LastNonBlankBefore(start, at)) && !IsJavaScriptLine(start) &&
         !(SkipDepth > 0 && !Statements.InMacroDefinition);
}

// Cuts one logical line starting at `start` into place, its end noted in
// SourcePosition; returns the start of the next one, or nullptr after the last
// line (or a reading error).
char* CutLogicalLine(char* start, bool& isLast) {
  SourcePosition.ContinuationCount = 0;
  SourcePosition.LineStart = SourceCursor = start;
  LineScan scan;
  char* at = start;
  for (;;) {
    at = NextStop(at);
    char c = *at;
    if (c == 0) return isLast = true, EndLogicalLine(at, at);
    if (IsLineEnd(c)) {
      if (!ContinuesAt(start, at)) return EndLogicalLine(at, EndPhysicalLine(at));
      if (scan.InString || scan.InCharacter) return ReadingError(scan.InString ? 267 : 268, at);
      if (*at == '\r' && at[1] == '\n') *at++ = ' ';
      *at++ = ' ';
      while (IsBlank(*at)) ++at;
      if ((*at | 0x20) == 'e' && strncasecmp(at, "EndMacro", 8) == 0 && !IsIdentifierChar(at[8])) {
        at[-1] = 0;
        return EndLogicalLine(at - 1, at);
      }
      if (IsLineEnd(*at) || *at == ';' || *at == 0) return ReadingError(365, at);
      ++SourcePosition.ContinuationCount;
      SourcePosition.ContinuationStarts[SourcePosition.ContinuationCount] = at;
      if (SourcePosition.ContinuationCount >= MaxContinuationLines) return ReadingError(266, at);
      continue;
    }
    if (c == '"' && !scan.InCharacter) {
      if (!scan.InString) scan.InString = true, scan.AfterTilde = at > start && at[-1] == '~';
      else if (!(scan.AfterTilde && at[-1] == '\\')) scan.InString = false;
    } else if (c == '\'' && !scan.InString) {
      scan.InCharacter = !scan.InCharacter;
    } else if (c == ';' && !scan.InString && !scan.InCharacter && !IsJavaScriptLine(start)) {
      bool keep = ContinuesAt(start, at);
      *at = keep ? ' ' : 0;
      const char* end = at;
      for (++at; *at && !IsLineEnd(*at); ++at)
        if (keep) *at = ' ';
      if (keep) continue;
      return EndLogicalLine(end, *at ? EndPhysicalLine(at) : (isLast = true, at));
    }
    ++at;
  }
}

// With -c and -pp, each logical line's first physical line goes into the
// preprocessed file as a comment above what it became.
void WritePhysicalLineComment(const char* line) {
  if (!Options.Commented || Options.PreprocessFile.empty()) return;
  const char* end = line;
  while (*end && !IsLineEnd(*end)) ++end;
  ScriptText& text = MainCodeBuffer.Text;   // also while a raw block has its own buffer current
  text += "; ";
  text.append(line, end);
  text += '\n';
}

// The line was cut by CutLogicalLine, which noted where it ends.
void CompileLogicalLine(char* start) {
  SourceCursor = start;
  SourcePosition.LineStart = start;
  Reader.LongestLine = std::max(Reader.LongestLine, size_t(SourcePosition.LineEnd - start));
  if (Options.Commented) EmitCommentLine(start);
  Tokens.StatementEnded = true;
  while (!ErrorPending() && Tokens.StatementEnded) {
    Tokens.StatementEnded = false;
    CompileStatement();
  }
  NoteMacroError();
  SpillOutputIfLarge(MainCodeBuffer);   // no statement holds a place in it now
}

void CountLines(int physicalLines) {
  Reader.CurrentLine += physicalLines;
  Reader.TotalLines += physicalLines;
  SourcePosition.CurrentLine = Reader.CurrentLine;
  if (++Reader.ProgressCounter >= 1000) {
    ReportProgressLines(Reader.TotalLines);
    Reader.ProgressCounter = 0;
  }
}

// The file constants describe the file being read; after an include they
// describe the includer again.
void PublishFileConstants() {
  const std::string& file = Reader.CurrentFileName;
  SetBuiltinText(BuiltinText::File, file);
  SetBuiltinText(BuiltinText::FilePath, PathPart(file));
  SetBuiltinText(BuiltinText::Filename, FilePart(file));
  SetBuiltinText(BuiltinText::Home, HomeDirectory);
  SetBuiltinInteger("TQ_Compiler_IsIncludeFile", Reader.IncludeDepth > 0);
  SetBuiltinInteger("TQ_Compiler_IsMainFile", Reader.IncludeDepth == 0);
}

}  // namespace

namespace {

// Lines a logical line can take: the reader reads no further ahead than this.
constexpr int LinesAhead = MaxContinuationLines + 2;
constexpr size_t NoFooterFound = SIZE_MAX;

// Where the IDE settings footer starts in the text (the line end before
// "; IDE Options"), or `length` when there is none. The footer's lines are
// comments to the file's end; when the text is only the file's end (`whole`
// false) and its lines are comments back to its start, an earlier line may
// start the footer: NoFooterFound.
size_t IdeFooterStart(const char* text, size_t length, bool whole) {
  bool nextLineIsComment = false;
  for (size_t i = length; i-- > 0;) {
    char c = text[i];
    if (c == ';') {
      nextLineIsComment = true;
    } else if (c == '\n') {
      if (!nextLineIsComment) return length;
      if (length - i - 1 >= 13 && strncasecmp(text + i + 1, "; IDE Options", 13) == 0) {
        if (i == 0 && !whole) return NoFooterFound;   // a carriage return may stand before it
        return i > 0 && text[i - 1] == '\r' ? i - 1 : i;
      }
    } else {
      nextLineIsComment = false;
    }
  }
  return whole ? length : NoFooterFound;
}

// Where the program's text ends in the file: before the footer, read from the
// file's end back as far as its comment lines go.
uint64_t ProgramEnd(const SourceFile& file) {
  std::string tail;
  for (uint64_t length = 4096;; length *= 16) {
    uint64_t at = file.Size() > length ? file.Size() - length : 0;
    if (!file.ReadAt(at, size_t(file.Size() - at), tail)) return UINT64_MAX;   // the reading itself reports it
    size_t start = IdeFooterStart(tail.data(), tail.size(), at == 0);
    if (start != NoFooterFound) return start == tail.size() ? UINT64_MAX : at + start;
  }
}

}  // namespace

void CompileSourceFile(SourceFile& file, const std::string& name, bool isInclude) {
  file.EndAt(ProgramEnd(file));
  char* text = file.Ready(nullptr, LinesAhead);
  if (!text) return SetCompileErrorFormattedAlways(91, {file.Path()});
  Reader.Utf8Source = std::strncmp(text, "\xEF\xBB\xBF", 3) == 0;
  if (Reader.Utf8Source) text += 3;
  Reader.CurrentFileName = isInclude ? name
                                     : JoinPath("", Options.SourceAlias.empty() ? Options.SourceFile
                                                                                : Options.SourceAlias);
  if (!isInclude && IsRegularFile(Reader.CurrentFileName)) MarkFileIncluded(Reader.CurrentFileName);
  PublishFileConstants();
  Reader.CurrentLine = 0;
  SourcePosition.CurrentLine = 0;
  int savedContinuations = SourcePosition.ContinuationCount;
  bool isLast = false, isFirst = true;
  while (!ErrorPending() && !isLast) {
    if (!(text = file.Ready(text, LinesAhead))) {
      SetCompileErrorFormattedAlways(91, {file.Path()});
      break;
    }
    if (*text == 0 && !isFirst) break;   // nothing after the last line feed
    isFirst = false;
    WritePhysicalLineComment(text);
    char* next = CutLogicalLine(text, isLast);
    if (!next) break;
    CompileLogicalLine(text);
    CountLines(SourcePosition.ContinuationCount + 1);
    text = next;
  }
  SourcePosition.ContinuationCount = savedContinuations;
  if (!isInclude) SkipDepth = 0;
}

namespace {

// `written` is the name as the statement gives it, for the console.
void IncludeSourceFile(const std::string& path, const std::string& written) {
  SourceReaderState saved = Reader;
  SourcePositionState savedPosition = SourcePosition;
  const char* savedCursor = SourceCursor;
  bool savedEnded = Tokens.StatementEnded;
  int savedOperator = Tokens.TokenOperator;
  Reader.IncludePath.clear();
  if (Reader.IncludeDepth > 127) return SetError(233);
  if (Reader.IncludeCount > 8191) return SetError(354);
  // The name as written goes into protocol fields (REDIRECT, PROGRESS, INCLUDEFILE).
  if (Options.Standby && !IsProtocolFieldSafe(path)) return SetCompileErrorFormatted(369, {path});
  std::string name = RequestRedirect(path, "INCLUDEFILE");
  SourceFile file;
  if (!file.Open(name)) return SetCompileErrorFormatted(91, {name});
  ReportProgressInclude(path);
  if (!Options.Standby) PrintUnlessQuiet("Including source: %s\n", written.c_str());
  ++Reader.IncludeDepth, ++Reader.IncludeCount;
  SourcePosition.IncludeDepth = Reader.IncludeDepth;
  SourcePosition.CurrentIncludeName = path;
  int includer = EnterIncludedSource(path);
  CompileSourceFile(file, path, true);
  LeaveIncludedSource(includer);
  // The includer goes on where it was; the include's counters stay.
  int totalLines = Reader.TotalLines, includeCount = Reader.IncludeCount;
  size_t longest = Reader.LongestLine;
  Reader = saved;
  Reader.TotalLines = totalLines, Reader.IncludeCount = includeCount, Reader.LongestLine = longest;
  PublishFileConstants();
  SourcePosition = savedPosition;
  SourceCursor = savedCursor;
  Tokens.StatementEnded = savedEnded;
  Tokens.TokenOperator = savedOperator;
}

}  // namespace

void IncludeFileStatement(const std::string& literal, bool includeAgain) {
  std::string path = JoinPath(JoinPath(PathPart(Reader.CurrentFileName), Reader.IncludePath), literal);
  IncludeMark mark = MarkFileIncluded(path);
  if (mark == IncludeMark::Missing) return;
  if (mark == IncludeMark::AlreadyIncluded && !includeAgain) return;
  IncludeSourceFile(path, literal);
}

std::shared_ptr<const std::string> SharedFileName() {
  static std::shared_ptr<const std::string> last;   // per process
  if (!last || *last != Reader.CurrentFileName) last = std::make_shared<const std::string>(Reader.CurrentFileName);
  return last;
}

void ResetSourceReader() {
  Reader = SourceReaderState();
  SourcePosition = SourcePositionState();
  ResetIncludedFiles();
}
