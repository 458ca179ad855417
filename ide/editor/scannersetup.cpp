// The scanner's tables and options as the preferences set them: fold words,
// custom keywords, the indentation keywords and the issue expressions. Built at start-up and again after
// every change of the preferences.
#include "editor_private.h"
#include "preferences.h"

void ApplyScannerPreferences() {
  ScanPreferences.EnableFolding = Prefs.Folding.EnableFolding != 0;
  ScanPreferences.FoldStartWords = Prefs.Folding.FoldStartWords;
  ScanPreferences.FoldEndWords = Prefs.Folding.FoldEndWords;
  if (ScanPreferences.FoldStartWords.empty() && ScanPreferences.FoldEndWords.empty())
    SetDefaultFoldWords(ScanPreferences);
  ScanPreferences.CustomKeywords = Prefs.CustomKeywordList;
  ScanPreferences.CustomKeywordFile = Prefs.CustomKeywordFile;
  LoadCustomKeywords();  // rebuilds the keyword tables first
  BuildFoldingKeywordIndex();
  std::vector<IndentKeywordRow> rows;
  for (const IndentKeyword& row : Prefs.Indentation.IndentKeywords) rows.push_back({row.Keyword, 0, row.Before, row.After});
  SortIndentKeywords(std::move(rows));
  FreeIssueRegexes();
  IssueList.clear();
  for (const IssueSetting& setting : Prefs.Issues.IssueList) {
    Issue issue;
    issue.Name = setting.Name;
    issue.Expression = setting.Expression;
    issue.Priority = setting.Priority;
    issue.CodeMode = setting.CodeMode;
    IssueList.push_back(std::move(issue));
  }
  PrepareIssueExpressions();
}
