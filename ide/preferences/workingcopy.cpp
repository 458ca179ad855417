// The working copy of the preferences window: one list of the edited fields
// serves the change test and Apply alike, so the two can never disagree.
#include "workingcopy.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Calls Visit(field of A, same field of B) for every setting the window edits.
template <typename SettingsA, typename SettingsB, typename Visitor>
void ForEachEditedSetting(SettingsA& A, SettingsB& B, Visitor Visit) {
  // References deduced with auto keep the constness of each record: WorkingCopyDiffers passes a
  // const copy as A, while the taking and the committing pass a writable A that receives the
  // values.
  auto& ga = A.Global;
  auto& gb = B.Global;
  // A braced list in a range-for needs one element type, so each list here holds members of one
  // class with one field type. A new field of that type joins the list; one of another type needs
  // its own list or a direct Visit. Either way it is then taken, compared and committed without
  // touching those functions.
  for (auto member : {&GlobalSettings::RunOnce, &GlobalSettings::NoSplashScreen, &GlobalSettings::MemorizeWindow,
                      &GlobalSettings::AutoReload, &GlobalSettings::DisplayFullPath, &GlobalSettings::EnableAccessibility,
                      &GlobalSettings::UpdateCheckInterval, &GlobalSettings::UpdateCheckVersions,
                      &GlobalSettings::EnableMenuIcons, &GlobalSettings::ShowToolbar, &GlobalSettings::EnableBraceMatch,
                      &GlobalSettings::EnableKeywordMatch, &GlobalSettings::EnableKeywordBolding,
                      &GlobalSettings::EnableCaseCorrection, &GlobalSettings::EnableLineNumbers, &GlobalSettings::ShowWhiteSpace,
                      &GlobalSettings::UseTabIndentForSplittedLines, &GlobalSettings::ShowIndentGuides, &GlobalSettings::AutoSave,
                      &GlobalSettings::AutoSaveAll, &GlobalSettings::SaveSettingsMode, &GlobalSettings::TabLength,
                      &GlobalSettings::RealTab, &GlobalSettings::MemorizeCursor, &GlobalSettings::MemorizeMarkers,
                      &GlobalSettings::AlwaysHideLog, &GlobalSettings::MonitorFileChanges})
    Visit(ga.*member, gb.*member);
  for (auto member : {&GlobalSettings::CurrentLanguage, &GlobalSettings::LanguageFile, &GlobalSettings::CurrentTheme,
                      &GlobalSettings::SourceDirectory})
    Visit(ga.*member, gb.*member);
  for (auto member : {&EditorSettings::FilesPanelMultiline, &EditorSettings::FilesPanelCloseButtons,
                      &EditorSettings::FilesPanelNewButton, &EditorSettings::EditorFontSize, &EditorSettings::EditorFontStyle})
    Visit(A.Editor.*member, B.Editor.*member);
  for (auto member : {&EditorSettings::CodeFileExtensions, &EditorSettings::ExtraWordChars, &EditorSettings::EditorFontName})
    Visit(A.Editor.*member, B.Editor.*member);
  Visit(A.Folding.EnableFolding, B.Folding.EnableFolding);
  Visit(A.Folding.FoldStartWords, B.Folding.FoldStartWords);
  Visit(A.Folding.FoldEndWords, B.Folding.FoldEndWords);
  Visit(A.Indentation.IndentMode, B.Indentation.IndentMode);
  Visit(A.Indentation.BackspaceUnindent, B.Indentation.BackspaceUnindent);
  Visit(A.Indentation.IndentKeywords, B.Indentation.IndentKeywords);
  for (auto member : {&FormSettings::Variable, &FormSettings::VariableCaption, &FormSettings::Grid, &FormSettings::GridSize,
                      &FormSettings::EventProcedure, &FormSettings::FormSkin, &FormSettings::FormSkinVersion})
    Visit(A.Form.*member, B.Form.*member);
  for (auto member : {&EditHistorySettings::Enable, &EditHistorySettings::Timer, &EditHistorySettings::MaxFileSize,
                      &EditHistorySettings::PurgeMode, &EditHistorySettings::MaxDays, &EditHistorySettings::MaxCount})
    Visit(A.EditHistory.*member, B.EditHistory.*member);
  Visit(A.Issues.IssueList, B.Issues.IssueList);
  Visit(A.Find.HistorySize, B.Find.HistorySize);
  for (auto member : {&ToolsPanelSettings::Side, &ToolsPanelSettings::UseFont, &ToolsPanelSettings::UseColors,
                      &ToolsPanelSettings::Fontsize, &ToolsPanelSettings::FontStyle, &ToolsPanelSettings::NoIndependantColors,
                      &ToolsPanelSettings::AutoHide, &ToolsPanelSettings::HideDelay})
    Visit(A.ToolsPanel.*member, B.ToolsPanel.*member);
  Visit(A.ToolsPanel.Font, B.ToolsPanel.Font);
  Visit(A.ToolsPanel.UsedPanelTools, B.ToolsPanel.UsedPanelTools);
  auto& ca = A.CompilerDefaults;
  auto& cb = B.CompilerDefaults;
  for (auto member : {&CompilerDefaultsSettings::Debugger, &CompilerDefaultsSettings::ShowErrorLog,
                      &CompilerDefaultsSettings::TextEncoding, &CompilerDefaultsSettings::NewLineType,
                      &CompilerDefaultsSettings::UseCompileCount, &CompilerDefaultsSettings::UseBuildCount,
                      &CompilerDefaultsSettings::CustomCompiler, &CompilerDefaultsSettings::WebServerPort})
    Visit(ca.*member, cb.*member);
  for (auto member : {&CompilerDefaultsSettings::SubSystem, &CompilerDefaultsSettings::CompilerVersion,
                      &CompilerDefaultsSettings::WebBrowser, &CompilerDefaultsSettings::JDK, &CompilerDefaultsSettings::AppleTeamID})
    Visit(ca.*member, cb.*member);
  Visit(A.CustomKeywordFile, B.CustomKeywordFile);
  Visit(A.CustomKeywordList, B.CustomKeywordList);
  auto& aa = A.AutoComplete;
  auto& ab = B.AutoComplete;
  for (auto member : {&AutoCompleteSettings::AddBrackets, &AutoCompleteSettings::AddSpaces, &AutoCompleteSettings::AddEndKeywords,
                      &AutoCompleteSettings::Width, &AutoCompleteSettings::Height, &AutoCompleteSettings::AutoPopup,
                      &AutoCompleteSettings::CompleteStructures, &AutoCompleteSettings::CompleteModules,
                      &AutoCompleteSettings::ProjectItems, &AutoCompleteSettings::AllFileItems, &AutoCompleteSettings::AutoPopupLength})
    Visit(aa.*member, ab.*member);
  Visit(aa.AutoCompleteItemKinds, ab.AutoCompleteItemKinds);
  Visit(aa.AutoCompleteSources, ab.AutoCompleteSources);
  Visit(A.RecentHistorySize, B.RecentHistorySize);
  // Visited as one value, so the debugger integers travel together; DebuggerValue reaches a single
  // one by its key.
  Visit(A.Debugger.Values, B.Debugger.Values);
  Visit(A.Debugger.DebugOutFont, B.Debugger.DebugOutFont);
  Visit(A.Debugger.DebugOutFontStyle, B.Debugger.DebugOutFontStyle);
}

// Counts equal pairs instead of sorting both lists: {a, b} against {b, a} gives 2 matches in 4
// pairs, which equals the size. This reading of the count relies on each executable standing once
// per list. Only Executable is looked at, no other field of an entry.
bool SameCompilers(const std::vector<CompilerInfo>& A, const std::vector<CompilerInfo>& B) {
  // A set of programs: their order is no setting of its own (the list is sorted).
  if (A.size() != B.size()) return false;
  size_t same = 0;
  for (const CompilerInfo& a : A)
    for (const CompilerInfo& b : B) same += a.Executable == b.Executable;
  return same == A.size();
}

// Drops entries from the end and keeps the first Size ones. The test is needed because resize
// alone would pad a shorter history with empty strings. Size must not be negative; the caller
// passes a value already held to 1..100.
void Cut(std::vector<std::string>& History, int32_t Size) {
  if (History.size() > size_t(Size)) History.resize(size_t(Size));
}

}  // namespace

// The position of Key in DebuggerKeys is also the position of its integer in Values, so the two
// must keep the same order. The result refers into the record itself, and writing through it
// changes the setting.
int32_t& DebuggerValue(Settings& Values, const char* Key) {
  static int32_t none = 0;
  for (size_t i = 0; i < DebuggerKeys.size() && i < Values.Debugger.Values.size(); i++)
    if (std::strcmp(DebuggerKeys[i].Key, Key) == 0) return Values.Debugger.Values[i];
  // The dummy is shared by all misses, so it is zeroed again here in case an earlier caller wrote
  // to it.
  none = 0;
  return none;
}

PreferencesWorkingCopy TakeWorkingCopy() {
  PreferencesWorkingCopy copy;
  ForEachEditedSetting(copy.Values, Prefs, [](auto& to, const auto& from) { to = from; });
  // Kept out of the common list because compilers are compared as a set, not with ==.
  copy.Values.ExtraCompilerList = Prefs.ExtraCompilerList;
  copy.Shortcuts = ShortcutTable;
  for (int i = 0; i < ColorCount; i++) {
    copy.Colors[size_t(i)] = ColorTable[size_t(i)].Color;
    copy.ColorsEnabled[size_t(i)] = ColorTable[size_t(i)].Enabled;
  }
  copy.ToolsPanelColors = {ToolsPanelFrontColor, ToolsPanelBackColor};
  copy.Toolbar.Count = ToolbarItems.Count;
  // Toolbar slots count from 1, so slot 0 is left alone. The third member is set to 0 and takes no
  // part in the comparison or in the commit.
  for (int i = 1; i <= ToolbarItems.Count; i++)
    copy.Toolbar.Items[size_t(i)] = {ToolbarItems.Items[size_t(i)].Icon, ToolbarItems.Items[size_t(i)].Action, 0};
  return copy;
}

bool WorkingCopyDiffers(const PreferencesWorkingCopy& Copy) {
  bool differs = false;
  // The visitor cannot stop the walk early; once differs is set, the remaining fields are visited
  // but no longer compared. Writing !(a == b) asks only for an operator== of the field types.
  ForEachEditedSetting(Copy.Values, Prefs, [&](const auto& a, const auto& b) { differs = differs || !(a == b); });
  if (differs || !SameCompilers(Copy.Values.ExtraCompilerList, Prefs.ExtraCompilerList)) return true;
  if (Copy.Shortcuts != ShortcutTable || Copy.ToolsPanelColors != std::array<int32_t, 2>{ToolsPanelFrontColor, ToolsPanelBackColor})
    return true;
  for (int i = 0; i < ColorCount; i++)
    if (Copy.Colors[size_t(i)] != ColorTable[size_t(i)].Color || Copy.ColorsEnabled[size_t(i)] != ColorTable[size_t(i)].Enabled)
      return true;
  // Tested before the items, so the loop below runs over a count valid for both layouts.
  if (Copy.Toolbar.Count != ToolbarItems.Count) return true;
  for (int i = 1; i <= ToolbarItems.Count; i++) {
    const ToolbarItem &a = Copy.Toolbar.Items[size_t(i)], &b = ToolbarItems.Items[size_t(i)];
    if (a.Icon != b.Icon || a.Action != b.Action) return true;
  }
  return false;
}

int32_t FieldNumber(const std::string& Text) {
  // strtoll itself stops at the long long limits on overflow, so any number of digits ends up in
  // range: "99999999999" gives 2147483647, and "12abc" gives 12.
  return int32_t(std::clamp<long long>(std::strtoll(Text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

void CommitWorkingCopy(const PreferencesWorkingCopy& Copy) {
  // The clean-up works on a local record and leaves Copy as it was. A copy holding a corrected
  // value, such as a TabLength of 0 put into force as 1, therefore still differs from Prefs until
  // it is taken anew.
  Settings values = Copy.Values;
  GlobalSettings& g = values.Global;
  // An empty folder stays empty: a slash added to it would turn it into the root directory. The
  // test also guards back(), which needs a non-empty string.
  if (!g.SourceDirectory.empty() && g.SourceDirectory.back() != '/') g.SourceDirectory += '/';
  g.TabLength = std::max(g.TabLength, 1);
  values.Find.HistorySize = std::clamp(values.Find.HistorySize, 1, 100);
  // Unlike the find history, this one may be 0, which empties the recent files below.
  values.RecentHistorySize = std::clamp(values.RecentHistorySize, 0, 100);
  values.AutoComplete.AutoPopupLength = std::max(values.AutoComplete.AutoPopupLength, 1);
  values.ToolsPanel.HideDelay = std::max(values.ToolsPanel.HideDelay, 0);
  EditHistorySettings& h = values.EditHistory;
  h.Timer = std::clamp(h.Timer, 1, 1440);
  h.MaxFileSize = std::clamp(h.MaxFileSize, 1024, 104857600);
  h.MaxDays = std::max(h.MaxDays, 1);
  h.MaxCount = std::max(h.MaxCount, 1);
  // Clamped through the reference, so the result lands in values; for an unknown key only the
  // dummy changes.
  int32_t& timeout = DebuggerValue(values, "StartupTimeout");
  timeout = std::clamp(timeout, 100, 3600000);
  values.CompilerDefaults.WebServerPort = std::clamp(values.CompilerDefaults.WebServerPort, 1, 65535);
  // Length is derived from the keyword in bytes, so whatever the copy held there is replaced.
  for (IndentKeyword& keyword : values.Indentation.IndentKeywords) keyword.Length = int32_t(keyword.Keyword.size());
  // Sorts without regard to case: "and" comes before "If", which a plain byte comparison would
  // reverse. The characters are taken as unsigned char because tolower is undefined for negative
  // values other than EOF.
  std::sort(values.CustomKeywordList.begin(), values.CustomKeywordList.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
      return std::tolower(x) < std::tolower(y);
    });
  });

  // The same walk as in TakeWorkingCopy with the roles swapped. Assigning the whole record instead
  // would overwrite the fields outside the list, such as the histories, with values the copy never
  // took from Prefs.
  ForEachEditedSetting(Prefs, values, [](auto& to, const auto& from) { to = from; });
  Prefs.ExtraCompilerList = values.ExtraCompilerList;
  // RecentFiles holds two blocks of 100, at 1..100 and 101..200, cut alike: a size of 30 clears
  // 31..100 and 131..200. It must follow the assignment above to see the new size.
  for (int i = Prefs.RecentHistorySize + 1; i <= 100; i++) Prefs.RecentFiles[size_t(i)].clear(), Prefs.RecentFiles[size_t(100 + i)].clear();
  // The one find limit also governs the Grep and Diff histories, which are cut directly in Prefs.
  int32_t size = Prefs.Find.HistorySize;
  for (auto* history : {&Prefs.Find.SearchHistory, &Prefs.Find.ReplaceHistory, &Prefs.Grep.FindHistory,
                        &Prefs.Grep.DirectoryHistory, &Prefs.Grep.ExtensionHistory})
    Cut(*history, size);
  for (auto& history : Prefs.Diff.DiffHistory) Cut(history, size);

  ShortcutTable = Copy.Shortcuts;
  for (int i = 0; i < ColorCount; i++) {
    ColorTable[size_t(i)].Color = Copy.Colors[size_t(i)];
    ColorTable[size_t(i)].Enabled = Copy.ColorsEnabled[size_t(i)];
  }
  ToolsPanelFrontColor = Copy.ToolsPanelColors[0];
  ToolsPanelBackColor = Copy.ToolsPanelColors[1];
  // Held to the table's capacity before the loop uses it as its bound. Slots above the new count
  // keep their old content.
  ToolbarItems.Count = std::clamp(Copy.Toolbar.Count, 0, MaxToolbarItems);
  for (int i = 1; i <= ToolbarItems.Count; i++) {
    ToolbarItems.Items[size_t(i)].Icon = Copy.Toolbar.Items[size_t(i)].Icon;
    ToolbarItems.Items[size_t(i)].Action = Copy.Toolbar.Items[size_t(i)].Action;
  }
  // Called last, when the color table and the tools panel colors already hold their new values.
  ComputeEffectiveColors();
}
