// Issues in comments: the user's named regular expressions (Todo, Fixme, ...),
// compiled once per preferences change, searched in every scanned comment and
// used to colour matches inside comments. The list is replaced as a whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct Issue {
  std::string Name;        // shown in the issues tool
  std::string Expression;  // the regular expression
  int Priority = 0;        // smaller wins where highlighted matches overlap
  int CodeMode = 0;        // 0 no colour, 1 match background, 2 line background
  void* Regex = nullptr;   // compiled expression, null when it does not compile
  int Style = -1;          // editor style (40 and up), -1: none
  int Marker = -1;         // line marker (5 to 10), -1: none
};
extern std::vector<Issue> IssueList;

struct IssueMatch {
  std::string Text;  // display text, trimmed
  int Position = 0;  // character position of the highlighted part, from 1
  int Length = 0;    // its length in characters
  int Priority = 0;
  int IssueIndex = 0;  // position in IssueList, from 0
  int Style = -1;
};

constexpr int FirstIssueStyle = 40;
constexpr int FirstIssueMarker = 5;
constexpr int LastIssueMarker = 10;
constexpr int CommentStyle = 3;

void SetDefaultIssues();
void FreeIssueRegexes();
void PrepareIssueExpressions();
// `text` is UTF-8; positions and lengths count characters.
void FindIssuesInText(const std::string& text, std::vector<IssueMatch>& matches, bool styledOnly);
// Receives runs of a comment: byte count and style.
using IssueStyleCallback = std::function<void(size_t byteCount, int style)>;
void HighlightIssuesInComment(const char* commentStart, const char* commentEnd, const char* runEnd,
                              bool isUtf8, const IssueStyleCallback& styleCallback);
