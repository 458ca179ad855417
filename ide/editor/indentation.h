// The indentation engine: the change that the block keywords of a statement
// cause, re-indenting a range of lines, the alignment of continuation lines and
// of trailing comments. Works on UTF-8 line texts through IndentableText, so the
// same code runs on an editor and on an array of lines (the tests). Headless.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct IndentOptions {
  bool RealTab = false;        // one step is a tab, else TabLength spaces
  int TabLength = 2;
  bool TabIndentForSplittedLines = false;  // continuation lines: one step, no alignment
};

// The lines being indented, as UTF-8 texts without line ends.
class IndentableText {
 public:
  virtual ~IndentableText() = default;
  virtual int LineCount() const = 0;
  virtual std::string Line(int line) const = 0;
  virtual void SetLine(int line, const std::string& text) = 0;
  virtual bool IsInlineCode(int line) const = 0;   // inside an inline-code block
  // The whole statement `line` belongs to, physical lines joined with "\n".
  std::string LogicalLine(int line) const;
};

// Lines held in an array: inline code is what lies between EnableJS and DisableJS lines.
class IndentableLines : public IndentableText {
 public:
  explicit IndentableLines(std::vector<std::string> lines);
  int LineCount() const override { return int(lines_.size()); }
  std::string Line(int line) const override { return lines_[size_t(line)]; }
  void SetLine(int line, const std::string& text) override { lines_[size_t(line)] = text; }
  bool IsInlineCode(int line) const override { return inline_[size_t(line)]; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::vector<bool> inline_;
};

// Steps of the statement's own line (before) and of the lines after it (after).
void GetLineIndentChange(std::string_view statement, int& before, int& after);
// Re-indents lines first..last (from 0): each line takes the indentation of the
// statement above plus its After and its own Before; continuation lines are aligned.
void ReindentLines(IndentableText& text, int first, int last, const IndentOptions& options);
// The leading whitespace for the next line of an unfinished statement (lines joined by "\n").
std::string GetContinuationIndent(std::string_view statement, const IndentOptions& options);
// `line` with its comment moved to the display column of `reference`'s comment,
// when its code ends left of it.
std::string AlignTrailingComment(std::string_view line, std::string_view reference, const IndentOptions& options);
// One step more (Tab) or less (Shift+Tab) at the start of a line.
std::string IndentLineText(std::string_view line, const IndentOptions& options);
std::string UnindentLineText(std::string_view line, const IndentOptions& options);
