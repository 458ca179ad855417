// Issue expressions: compiling them and numbering their styles and markers,
// finding the matches of one comment text, and styling one comment's runs.
// The compiled expressions live from one PrepareIssueExpressions to the next.
#include "issues.h"

#include <pcre.h>

#include <algorithm>

#include "scanner.h"

// Runs the issue expressions over comment texts and turns the matches into coloured runs.
// PrepareIssueExpressions compiles the entries of IssueList and gives out styles and markers;
// FindIssuesInText runs the compiled ones, and HighlightIssuesInComment passes the matches on as
// byte runs. Preparing overwrites the compiled pointers without freeing them, so FreeIssueRegexes
// has to run first on a list that was compiled before, and also before the list is cleared.
std::vector<Issue> IssueList;

namespace {

std::string Trimmed(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Character count of the UTF-8 bytes text[0, bytes).
int Chars(const std::string& text, int bytes) {
  return CharacterCount(std::string_view(text).substr(0, size_t(bytes)));
}

// Adds the matches of one issue in `text`, in order.
void MatchIssue(const Issue& issue, int index, const std::string& text,
                std::vector<IssueMatch>& matches) {
  auto* regex = static_cast<pcre*>(issue.Regex);
  // A missing group name gives a negative number, which `group` below treats as not matched, so
  // both names are optional in an expression.
  int displayGroup = pcre_get_stringnumber(regex, "display");
  int markGroup = pcre_get_stringnumber(regex, "mark");
  int vector[60];
  int start = 0;
  while (start <= int(text.size())) {
    int count = pcre_exec(regex, nullptr, text.data(), int(text.size()), start, 0, vector,
                          int(std::size(vector)));
    if (count < 0) break;
    // Zero means the expression has more groups than fit. PCRE keeps a third of the vector as
    // workspace, so 60 ints hold 20 pairs, groups 0 to 19.
    if (count == 0) count = int(std::size(vector)) / 3;
    IssueMatch match;
    auto group = [&](int g, int& from, int& to) {
      from = g > 0 && g < count ? vector[2 * g] : -1;
      to = g > 0 && g < count ? vector[2 * g + 1] : -1;
      return from >= 0;
    };
    int from, to;
    match.Text = group(displayGroup, from, to) && to > from
                     ? text.substr(size_t(from), size_t(to - from))
                     : text.substr(size_t(vector[0]), size_t(vector[1] - vector[0]));
    match.Text = Trimmed(match.Text);
    if (!group(markGroup, from, to)) {
      from = vector[0];
      to = vector[1];
    }
    match.Position = Chars(text, from) + 1;
    match.Length = Chars(text, to) - Chars(text, from);
    match.Priority = issue.Priority;
    match.IssueIndex = index;
    match.Style = issue.Style;
    matches.push_back(std::move(match));
    // The search goes on after the whole match, not after the marked group. An empty match would
    // be found again for ever, so it moves the start one byte further.
    start = vector[1] > vector[0] ? vector[1] : vector[1] + 1;
  }
}

// Keeps the highest-priority match of each overlapping group, in position order.
void ThinOverlaps(std::vector<IssueMatch>& matches) {
  // Matches are taken from the smallest priority number up, ties in list order. With priority 0 on
  // characters 3 to 7, a priority 1 match on 5 to 9 is dropped and one starting at 8 stays.
  std::stable_sort(matches.begin(), matches.end(), [](const IssueMatch& a, const IssueMatch& b) {
    return a.Priority < b.Priority;
  });
  std::vector<IssueMatch> kept;
  for (auto& match : matches) {
    bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const IssueMatch& k) {
      return !(k.Position + k.Length <= match.Position ||
               match.Position + match.Length <= k.Position);
    });
    if (!overlaps) kept.push_back(std::move(match));
  }
  std::stable_sort(kept.begin(), kept.end(), [](const IssueMatch& a, const IssueMatch& b) {
    return a.Position < b.Position;
  });
  matches = std::move(kept);
}

}  // namespace

void SetDefaultIssues() {
  FreeIssueRegexes();
  IssueList.clear();
  IssueList.push_back({"Todo", "\\bTODO\\b.*", 0, 1});
  IssueList.push_back({"Fixme", "\\bFIXME\\b.*", 0, 1});
  PrepareIssueExpressions();
}

void FreeIssueRegexes() {
  for (auto& issue : IssueList) {
    if (issue.Regex) pcre_free(issue.Regex);
    issue.Regex = nullptr;
  }
}

// An expression that does not compile keeps a null Regex and is skipped by FindIssuesInText,
// though its style number is used up. Markers run out after six line-background issues; later ones
// keep -1.
void PrepareIssueExpressions() {
  int nextStyle = FirstIssueStyle, nextMarker = FirstIssueMarker;
  for (auto& issue : IssueList) {
    const char* error = nullptr;
    int errorOffset = 0;
    issue.Regex = pcre_compile(issue.Expression.c_str(), PCRE_UTF8, &error, &errorOffset, nullptr);
    issue.Style = issue.Marker = -1;
    if (issue.CodeMode == 1)
      issue.Style = nextStyle++;
    else if (issue.CodeMode == 2 && nextMarker <= LastIssueMarker)
      issue.Marker = nextMarker++;
  }
}

// Without `styledOnly` the matches come issue by issue and may overlap; with it they are disjoint
// and in position order, as HighlightIssuesInComment needs.
void FindIssuesInText(const std::string& text, std::vector<IssueMatch>& matches, bool styledOnly) {
  matches.clear();
  for (size_t i = 0; i < IssueList.size(); i++) {
    const Issue& issue = IssueList[i];
    if (!issue.Regex || (styledOnly && issue.Style == -1)) continue;
    MatchIssue(issue, int(i), text, matches);
  }
  if (styledOnly && matches.size() >= 2) ThinOverlaps(matches);
}

void HighlightIssuesInComment(const char* commentStart, const char* commentEnd, const char* runEnd,
                              bool isUtf8, const IssueStyleCallback& styleCallback) {
  std::string raw(commentStart + 1, commentEnd);
  std::string text = DecodeSourceBytes(raw, isUtf8);
  std::vector<IssueMatch> matches;
  FindIssuesInText(text, matches, true);
  // Counts run over the comment with its ";": character 0 is the ";", character
  // k >= 1 is character k - 1 of the text.
  auto bytesFor = [&](int from, int count) {
    if (count <= 0) return size_t(0);
    if (from == 0) return 1 + size_t(SubstringByteLength(text, 0, isUtf8, count - 1));
    return size_t(SubstringByteLength(text, from - 1, isUtf8, count));
  };
  const char* cursor = commentStart;
  int done = 0;
  for (const auto& match : matches) {
    // `done` starts at 0 and positions at 1, so the ";" itself gets the comment style. Adjoining
    // matches produce no empty run between them.
    if (match.Position > done) {
      size_t gap = bytesFor(done, match.Position - done);
      styleCallback(gap, CommentStyle);
      cursor += gap;
    }
    size_t length = bytesFor(match.Position, match.Length);
    styleCallback(length, match.Style);
    cursor += length;
    done = match.Position + match.Length;
  }
  if (cursor < runEnd) styleCallback(size_t(runEnd - cursor), CommentStyle);
}
