// The open sources in the main window: creating a source with its editor and tab,
// activating one (the shown editor, tab, title and menus follow), closing one, and
// the modified state that the tab's "*" and the menus show.
#include "sources_private.h"

#include "platform/gui/gadgets.h"
#include "shell/mainwindow.h"
#include "shell/shell.h"

namespace {

bool IsTextSource(const SourceFile* source) { return source && source != ProjectSource && !source->FormWindow; }

void ApplyNewSourceDefaults(SourceFile& source, const std::string& fileName) {
  const CompilerDefaultsSettings& defaults = Prefs.CompilerDefaults;
  ApplyDefaultCompileOptions(source, defaults);
  source.ID = GetUniqueID();
  source.FileName = fileName;
  source.IsCode = fileName.empty() ? 1 : IdeSourcesHost().IsCodeFileName(fileName);
  source.NewLineType = defaults.NewLineType;
  source.ErrorLogShown = defaults.ShowErrorLog;
  source.IsUtf8 = defaults.TextEncoding != 0;
  source.FoldsExpanded = 1;
  source.FileOnDisk = 0;
}

}  // namespace

SourceProjectLinks ProjectLinks;

void UpdateSourceTypes() {
  for (const auto& source : SourceList) {
    if (!IsTextSource(source.get()) || source->FileName.empty()) continue;
    int32_t isCode = IdeSourcesHost().IsCodeFileName(source->FileName);
    if (isCode == source->IsCode) continue;
    source->IsCode = isCode;
    source_editor::SourceTypeChanged(*source);
  }
}

SourceFile& NewSourceOfFile(const std::string& fileName) {
  SourceList.push_back(std::make_unique<SourceFile>());
  SourceFile& source = *SourceList.back();
  ApplyNewSourceDefaults(source, fileName);
  source_editor::Create(source);
  AddSourceTab(SourceTabTitle(&source));
  if (!fileName.empty() && ProjectLinks.Named) ProjectLinks.Named(source);
  ActiveSource = &source;
  SelectSourceTab(SourceIndex(&source));
  return source;
}

void NewSource(const std::string& fileName, bool isNew) {
  SourceFile& source = NewSourceOfFile(fileName);
  ChangeActiveSource(&source);
  UpdateSourceModifiedState(0);
  if (!isNew) return;
  int64_t id = source.ID;
  RunSourceTools(14, &source);
  if (!FindSourceByID(id)) return;  // a tool closed it
  UpdateSourceModifiedState(0);
  source_editor::MoveCaretToEnd(source);
}

bool RunSourceTools(int trigger, SourceFile* source, const std::string& file) {
  return Services.RunToolsForTrigger && Services.RunToolsForTrigger(trigger, source, file);
}

void NewFormSource(const std::string& fileName, void* form) {
  SourceList.push_back(std::make_unique<SourceFile>());
  SourceFile& source = *SourceList.back();
  ApplyNewSourceDefaults(source, fileName);
  source.FormWindow = form;
  source_editor::Create(source);
  AddSourceTab(SourceTabTitle(&source));
  ChangeActiveSource(&source);
  UpdateSourceModifiedState(0);
}

void ChangeActiveSource(SourceFile* target) {
  if (!target) target = ActiveSource;
  int index = SourceIndex(target);
  if (index < 0) return;
  ActiveSource = target;
  SelectSourceTab(index);
  UpdateMainWindowTitle();
  source_editor::Show(IsTextSource(ActiveSource) ? ActiveSource : nullptr);
  UpdateSourceMenuStates();
  UpdateDebuggerMenuStates();
  CallService(Services.ActiveSourceChanged);
  ShowSourceStatus("", 0);
  if (Services.ActiveSourceShown) Services.ActiveSourceShown();
  if (ProjectLinks.ActiveChanged) ProjectLinks.ActiveChanged();
}

OpenSourcesHooks SourcesEvents;

void CloseSource(SourceFile* source) {
  int64_t id = source ? source->ID : ActiveSource ? ActiveSource->ID : 0;
  FlushEvents();
  source = FindSourceByID(id);  // the flush may have closed it
  if (!source || source == ProjectSource) return;
  RecordSourceHistory(*source, 2);
  RunSourceTools(13, source);
  if (!(source = FindSourceByID(id)) || source == ProjectSource) return;  // a tool may have closed it
  CallService(Services.SourceClosing, source->ID);
  if (ProjectLinks.Closing) ProjectLinks.Closing(*source);
  int closed = SourceIndex(source);
  int active = SourceIndex(ActiveSource);
  // The editor goes first: a pending event of its gadget then finds no editor.
  source_editor::Free(*source);
  if (source->FormWindow && Services.FormSourceClosed) Services.FormSourceClosed(source->FormWindow);
  SourceList.erase(SourceList.begin() + closed);
  RemoveSourceTab(closed);
  if (SourceList.empty() || (SourceList.size() == 1 && ProjectSource)) {
    NewSource("", true);
    RecordSourceHistory(*ActiveSource, 0);
  } else {
    ActiveSource = nullptr;
    ChangeActiveSource(SourceList[size_t(IndexAfterClose(closed, active))].get());
  }
  FlushEvents();
}

void SwitchSourceTab(bool previous) {
  int index = SwitchedTabIndex(SourceIndex(ActiveSource), int(SourceList.size()), previous);
  if (index >= 0 && index < int(SourceList.size())) ChangeActiveSource(SourceList[size_t(index)].get());
}

bool IsSourceModified(const SourceFile* source) {
  if (!source) source = ActiveSource;
  if (!source || source == ProjectSource) return false;
  return source->Modified || source_editor::IsModified(*source);
}

void SetSourceModified(bool isModified) {
  if (!ActiveSource) return;
  ActiveSource->Modified = isModified;
  if (!isModified) source_editor::SetSavePoint(*ActiveSource);
}

void UpdateSourceModifiedState(int state) {
  if (!ActiveSource || ActiveSource == ProjectSource) return;
  if (state >= 0) SetSourceModified(state == 1);
  ShowModifiedState(*ActiveSource);
}

void ShowModifiedState(SourceFile& source) {
  int shown = IsSourceModified(&source);
  if (shown == source.ModifiedShown) return;
  source.ModifiedShown = shown;
  UpdateSourceTab(&source);
  if (&source == ActiveSource) UpdateSourceMenuStates();
}

std::string SourceTabTitle(const SourceFile* source) {
  if (source == ProjectSource) return Language("Project", "TabTitle");
  std::string title = !source->FileName.empty() ? paths::FilePart(source->FileName)
                      : source->FormWindow     ? FileStuffText("NewForm")
                                               : FileStuffText("NewSource");
  return IsSourceModified(source) ? title + "*" : title;
}

std::string MainWindowTitleSuffix() {
  if (!ActiveSource || ActiveSource == ProjectSource || ActiveSource->FileName.empty()) return "";
  return " - " + (Prefs.Global.DisplayFullPath ? ActiveSource->FileName : paths::FilePart(ActiveSource->FileName));
}

void UpdateSourceTab(SourceFile* source) {
  int index = SourceIndex(source);
  if (index < 0) return;
  SetSourceTabText(index, SourceTabTitle(source));
  constexpr int Black = 0, ProjectBack = 173 | 171 << 8 | 213 << 16;
  constexpr int ProjectFormBack = 151 | 187 << 8 | 189 << 16, FormBack = 158 | 186 << 8 | 158 << 16;
  if (source == ProjectSource) SetSourceTabColors(index, Black, ProjectBack);
  else if (source->FormWindow && source->ProjectFileLink) SetSourceTabColors(index, Black, ProjectFormBack);
  else if (source->FormWindow) SetSourceTabColors(index, Black, FormBack);
  else if (source->ProjectFileLink) SetSourceTabColors(index, Black, ProjectBack);
  else SetSourceTabColors(index, -1, -1);
}

void UpdateSourceMenuStates() { ApplySourceMenuStates(MenuLists.SourceFacts ? MenuLists.SourceFacts() : SourceMenuFacts{}); }

// Use Debugger follows the active source's option, from the first source on.
void UpdateDebuggerMenuStates() {
  ApplyDebuggerMenuStates(MenuLists.DebuggerFacts ? MenuLists.DebuggerFacts() : DebuggerMenuFacts{.IsNonCode = true});
}

void SourceTabChosen(int index) {
  if (index >= 0 && index < int(SourceList.size()) && SourceList[size_t(index)].get() != ActiveSource)
    ChangeActiveSource(SourceList[size_t(index)].get());
}

void SourceTabCloseChosen(int index) {
  if (index < 0 || index >= int(SourceList.size())) return;
  SourceFile* source = SourceList[size_t(index)].get();
  if (source == ProjectSource) {
    if (ProjectLinks.ProjectTabClosing) ProjectLinks.ProjectTabClosing();
    return;
  }
  CloseSourceAsked(source);
}

void NewSourceTabChosen() {
  NewSource("", true);
  RecordSourceHistory(*ActiveSource, 0);
}
