// Standby answer checker of the fuzz targets: a small reader of the answer
// lines that knows each block's layout and fails on anything else.
#include "answer_check.h"
#include <cstdlib>
#include <vector>

namespace {

// A cursor over the answer, shared by reference so that each block reader continues where the last
// one stopped. Next must not pass Lines.size(): AtEnd tests for equality only, and Peek would then
// index beyond the vector.
struct AnswerLines {
  std::vector<std::string> Lines;
  size_t Next = 0;
  bool AtEnd() const { return Next == Lines.size(); }
  bool Peek(const std::string& prefix) const {
    return !AtEnd() && Lines[Next].compare(0, prefix.size(), prefix) == 0;
  }
  // Advances only on a match. The match is on a prefix, so a line that must be exact needs a
  // comparison of its own, as CheckCompileAnswer does for "SUCCESS".
  bool Take(const std::string& prefix) { return Peek(prefix) ? (++Next, true) : false; }
};

AnswerLines SplitLines(const std::string& output) {
  AnswerLines answer;
  size_t from = 0;
  while (from < output.size()) {
    size_t end = output.find('\n', from);
    if (end == std::string::npos) end = output.size();
    answer.Lines.push_back(output.substr(from, end - from));
    // Stepping over the line feed means a final one adds no empty line: "a\n" gives one line,
    // "a\n\n" gives two.
    from = end + 1;
  }
  return answer;
}

bool IsDecimal(const std::string& text, bool allowMinus) {
  size_t from = allowMinus && !text.empty() && text[0] == '-' ? 1 : 0;
  // Refuses the empty text and also a lone "-", where from and the size are both 1.
  if (from == text.size()) return false;
  for (size_t i = from; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// "MACRO\t<line>\t<count>", <count> lines of expanded text, "MACRO\tCOMPLETE".
std::string ReadMacroPart(AnswerLines& a) {
  std::string head = a.Lines[a.Next++];
  // "MACRO\t" is 6 characters long. In "MACRO\t12\t3" the second tab is at 8, so the line is "12"
  // and the count "3".
  size_t tab = head.find('\t', 6);
  if (tab == std::string::npos || !IsDecimal(head.substr(6, tab - 6), false) ||
      !IsDecimal(head.substr(tab + 1), false))
    return "malformed MACRO line";
  // The text is skipped by its count and not searched for its end, so expanded lines may
  // themselves look like answer lines.
  a.Next += std::strtoul(head.c_str() + tab + 1, nullptr, 10);
  // The bound is tested before Take, which may not run with Next beyond the end.
  if (a.Next > a.Lines.size() || !a.Take("MACRO\tCOMPLETE")) return "macro text of the wrong length";
  return "";
}

// "ERROR\tSYNTAX\t<line>", "MESSAGE\t...", [INCLUDEFILE], [MACRO part], "OUTPUT\tCOMPLETE".
std::string ReadErrorBlock(AnswerLines& a) {
  // Callers have already matched "ERROR\tSYNTAX\t", which is 13 characters, so the line exists and
  // substr stays in range. A negative line number is accepted.
  if (!IsDecimal(a.Lines[a.Next++].substr(13), true)) return "error line is no number";
  if (!a.Take("MESSAGE\t")) return "error block without MESSAGE";
  // The result is ignored because this line is optional; when it is absent the cursor stays put.
  a.Take("INCLUDEFILE\t");
  if (a.Peek("MACRO\t")) {
    std::string fault = ReadMacroPart(a);
    if (!fault.empty()) return fault;
  }
  return a.Take("OUTPUT\tCOMPLETE") ? "" : "error block not closed by OUTPUT\tCOMPLETE";
}

std::string ReadWarningBlock(AnswerLines& a) {
  if (!IsDecimal(a.Lines[a.Next++].substr(8), true)) return "warning line is no number";
  if (!a.Take("MESSAGE\t")) return "warning block without MESSAGE";
  a.Take("INCLUDEFILE\t");
  return a.Take("OUTPUT\tCOMPLETE") ? "" : "warning block not closed by OUTPUT\tCOMPLETE";
}

// An outside tool's text of any lines, closed by "OUTPUT\tCOMPLETE".
std::string ReadToolErrorBlock(AnswerLines& a) {
  ++a.Next;
  while (!a.AtEnd() && !a.Take("OUTPUT\tCOMPLETE")) ++a.Next;
  // The loop ends either after taking a closing line or at the end of the answer, so the last
  // consumed line tells the two apart. The full comparison also rejects a line that merely begins
  // like the closing one.
  return a.Next > 0 && a.Lines[a.Next - 1] == "OUTPUT\tCOMPLETE" ? "" : "tool error block not closed";
}

// Progress, redirect requests and warnings, then exactly one closing answer.
std::string CheckCompileAnswer(AnswerLines& a) {
  int closings = 0;
  while (!a.AtEnd()) {
    std::string fault;
    if (a.Take("PROGRESS\t") || a.Take("REDIRECT\t")) continue;
    if (a.Peek("WARNING\t")) fault = ReadWarningBlock(a);
    else if (a.Take("SUCCESS")) ++closings, fault = a.Lines[a.Next - 1] == "SUCCESS" ? "" : "not SUCCESS";
    else if (a.Peek("ERROR\tSYNTAX\t")) ++closings, fault = ReadErrorBlock(a);
    else if (a.Peek("ERROR\tJAVAOPTIMIZER")) ++closings, fault = ReadToolErrorBlock(a);
    else fault = "unexpected line: " + a.Lines[a.Next];
    if (!fault.empty()) return fault;
    // Tested inside the loop, so a second closing answer is reported as such even when its own
    // block is well formed.
    if (closings > 1) return "second answer to one COMPILE";
  }
  return closings == 1 ? "" : "COMPILE without an answer";
}

// A count, that many item lines, "OUTPUT\tCOMPLETE".
std::string CheckListAnswer(AnswerLines& a) {
  if (a.AtEnd() || !IsDecimal(a.Lines[0], false)) return "list without its count line";
  size_t count = std::strtoul(a.Lines[0].c_str(), nullptr, 10);
  // The 2 covers the count line and the closing line: an empty list has two lines, a list of three
  // items has five.
  if (a.Lines.size() != count + 2 || a.Lines.back() != "OUTPUT\tCOMPLETE")
    return "list of the wrong length";
  return "";
}

// Any lines but "OUTPUT\tCOMPLETE", then that line once.
std::string CheckFieldLines(AnswerLines& a) {
  // Written as i + 1 < size because size() - 1 would wrap around for an empty answer.
  for (size_t i = 0; i + 1 < a.Lines.size(); ++i)
    if (a.Lines[i] == "OUTPUT\tCOMPLETE") return "OUTPUT\tCOMPLETE before the end";
  return !a.Lines.empty() && a.Lines.back() == "OUTPUT\tCOMPLETE" ? "" : "not closed by OUTPUT\tCOMPLETE";
}

bool IsListWord(const std::string& word) {
  for (const char* list : {"IMPORTLIST", "FUNCTIONLIST", "STRUCTURELIST", "INTERFACELIST", "CONSTANTLIST"})
    if (word == list) return true;
  return false;
}

}  // namespace

std::string CheckStandbyAnswer(const std::string& word, const std::string& output) {
  // Checked on the raw text because SplitLines yields the same lines with or without the final
  // line feed. Empty output passes here and is judged by the command word below.
  if (!output.empty() && output.back() != '\n') return "answer not ended by a line feed";
  AnswerLines a = SplitLines(output);
  if (word == "COMPILE") return CheckCompileAnswer(a);
  if (IsListWord(word)) return CheckListAnswer(a);
  if (word == "STRUCTURE" || word == "INTERFACE") return CheckFieldLines(a);
  if (word == "HELPDIRECTORY") return a.Lines.size() == 1 ? "" : "HELPDIRECTORY answer is not one line";
  return output.empty() ? "" : "answer to a command that has none";
}
