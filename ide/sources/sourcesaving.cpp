// Writing open sources back: Save, Save As, Save All, the copy for the compiler, the
// question before a source is closed and the automatic save before a compile. A
// failed save leaves the file as it was, keeps the source modified and tells the
// user the path and the reason.
#include "sources_private.h"

#include "platform/gui/requesters.h"
#include "shell/mainwindow.h"
#include "shell/shell.h"

namespace {

std::string SaveRequesterPath;  // the file last chosen in Save As, for this session

bool HasExtension(const std::string& fileName) {
  return paths::FilePart(fileName).find('.') != std::string::npos;
}

// Patterns 0 (all product files) and 1 (sources) add ".mw", 2 ".mwi", 4 ".mwf"; a form
// gets ".mwf" from 0 and 1; projects and all files add nothing.
std::string WithPatternExtension(const std::string& fileName, int pattern, bool isForm) {
  if (HasExtension(fileName)) return fileName;
  switch (pattern) {
    case 0:
    case 1: return fileName + (isForm ? ".mwf" : ".mw");
    case 2: return fileName + ".mwi";
    case 4: return fileName + ".mwf";
    default: return fileName;
  }
}

std::string SaveAsStartPath(const SourceFile& source) {
  if (!source.FileName.empty()) return source.FileName;
  if (SaveRequesterPath.empty()) return paths::FolderOf(Prefs.Global.SourceDirectory + "x");
  return paths::FolderOf(SaveRequesterPath);
}

// The settings kept beside the file are written even when the text is not saved.
void WriteSettingsBeside(SourceFile& source) {
  int mode = Prefs.Global.SaveSettingsMode;
  if (source.FileName.empty() || (mode != 1 && mode != 2)) return;
  std::string trailer;
  WriteSourceSettings(source, false, false, IdeSourcesHost(), trailer);
}

// A named file outside the project opens again at the next start (AutoReload).
void NoteReopenedFile(const SourceFile& source) {
  if (!source.FileName.empty() && Prefs.Global.AutoReload && !source.ProjectFileLink)
    Prefs.OpenedFiles.push_back(source.FileName);
}

// Walks every source but the project tab with ActiveSource pointed at it, by ID, so
// a source closed on the way is skipped rather than used.
template <typename Step>
void ForEachSourceByID(Step step) {
  std::vector<int64_t> ids;
  for (auto& source : SourceList)
    if (source.get() != ProjectSource) ids.push_back(source->ID);
  for (int64_t id : ids)
    if (SourceFile* source = FindSourceByID(id)) step(*source);
}

}  // namespace

int SaveSourceFile(const std::string& fileName) {
  if (!ActiveSource || ActiveSource == ProjectSource) return 0;
  SourceFile& source = *ActiveSource;
  ShowSourceStatus(FileStuffText("StatusSaving"), -1);
  std::string error;
  // A form tab's file is the form's code, never its editor's text (which may hold test code).
  bool written = source.FormWindow && Services.WriteFormFile
                     ? Services.WriteFormFile(source.FormWindow, fileName, error)
                     : WriteSourceFile(source, fileName, source_editor::Text(source), IdeSourcesHost(), error);
  if (written && source.FormWindow) source.FileName = fileName;
  if (!written) {
    ShowSourceMessage(FileStuffText("SaveError") + "\n" + fileName + "\n\n" + error);
    ShowSourceStatus(FileStuffText("SaveError"), 3000);
    UpdateSourceMenuStates();
    return 0;
  }
  // A source's state was stored as it was written; a form's file is written elsewhere.
  if (source.FormWindow) StoreDiskState(source, ReadDiskState(fileName, true));
  if (SourcesEvents.SameAsFile) SourcesEvents.SameAsFile(source);
  ShowSourceStatus(FileStuffText("StatusSaved"), 1000);
  UpdateSourceModifiedState(0);
  AddRecentSourceFile(fileName, false);
  int64_t id = source.ID;
  RunSourceTools(9, &source);
  if (SourceFile* saved = FindSourceByID(id)) source_editor::Focus(*saved);
  UpdateSourceMenuStates();
  return 1;
}

int SaveSourceCopy(const std::string& fileName) {
  if (!ActiveSource || ActiveSource == ProjectSource) return 0;
  return WriteSourceCopy(*ActiveSource, fileName, source_editor::Text(*ActiveSource), IdeSourcesHost());
}

int SaveActiveSource() {
  if (!ActiveSource || ActiveSource == ProjectSource) return 0;
  if (ActiveSource->FileName.empty()) return SaveSourceAs();
  int result = SaveSourceFile(ActiveSource->FileName);
  if (result == 1) RecordSourceHistory(*ActiveSource, 3);
  return result;
}

int SaveSourceAs() {
  if (!ActiveSource || ActiveSource == ProjectSource) return 0;
  int64_t id = ActiveSource->ID;
  int pattern = Prefs.Global.LastFilePattern;
  std::string chosen = pl::SaveFileRequester(FileStuffText("SaveFileTitle"), SaveAsStartPath(*ActiveSource),
                                             FileStuffText("Pattern"), Prefs.Global.LastFilePattern, &pattern);
  SourceFile* source = FindSourceByID(id);
  if (chosen.empty() || !source) return -1;
  Prefs.Global.LastFilePattern = pattern;
  SaveRequesterPath = chosen;
  chosen = WithPatternExtension(chosen, pattern, source->FormWindow != nullptr);
  SourceFile* other = FindSourceByFileName(chosen);
  if (other && other != source) {
    if (AskSourceQuestion(FileStuffText("FileIsOpen") + "\n" + FileStuffText("CloseOverWrite"), 1) != 6) return SaveSourceAs();
    CloseSource(other);
    if (!(source = FindSourceByID(id))) return 0;
    ChangeActiveSource(source);
  } else if (!other && pl::FileSize(chosen) >= 0 && !IsSameFile(chosen, source->FileName)) {
    if (AskSourceQuestion(FileStuffText("FileExists") + "\n" + FileStuffText("OverWrite"), 1) != 6) return SaveSourceAs();
  }
  int32_t wasCode = source->IsCode;
  int result = SaveSourceFile(chosen);
  if (result == 1) {
    if (ProjectLinks.Named) ProjectLinks.Named(*source);
    UpdateMainWindowTitle();
    UpdateSourceTab(source);
    RecordSourceHistory(*source, 4);
    if (source->IsCode != wasCode) source_editor::SourceTypeChanged(*source);
  }
  return result;
}

void SaveAllSources() {
  int64_t shown = ActiveSource ? ActiveSource->ID : 0;
  ForEachSourceByID([&shown](SourceFile& source) {
    ActiveSource = &source;
    if (!IsSourceModified(&source)) return;
    if (source.FileName.empty()) {
      int64_t id = source.ID;
      ChangeActiveSource(&source);  // the user sees what is being named
      FlushEvents();
      shown = id;
      if (SourceFile* named = FindSourceByID(id)) ActiveSource = named, SaveSourceAs();
      return;
    }
    if (SaveSourceFile(source.FileName)) RecordSourceHistory(source, 3);
  });
  ChangeActiveSource(FindSourceByID(shown) ? FindSourceByID(shown) : SourceList.back().get());
}

int AskSaveSource(SourceFile* source) {
  if (!source) source = ActiveSource;
  if (!source || source == ProjectSource) return 1;
  bool needed = IsSourceModified(source) && (!source->FileName.empty() || !source_editor::Text(*source).empty());
  if (!needed) {
    WriteSettingsBeside(*source);
    return 1;
  }
  int64_t id = source->ID;
  if (source != ActiveSource) {
    ChangeActiveSource(source);
    FlushEvents();
    if (!(source = FindSourceByID(id))) return 1;
  }
  std::string text = source->FileName.empty()
                         ? FileStuffText("ModifiedNew")
                         : LanguagePattern("FileStuff", "Modified", "%filename%", paths::FilePart(source->FileName));
  int answer = AskSourceQuestion(text, 2);
  if (!(source = FindSourceByID(id))) return 1;
  if (answer == 2) return -1;
  if (answer == 6) {
    ActiveSource = source;
    int result = SaveActiveSource();
    if (result == 0 && (source = FindSourceByID(id))) WriteSettingsBeside(*source);
    return result;
  }
  WriteSettingsBeside(*source);
  return 1;
}

int AskSaveAllSources() {
  Prefs.OpenedFiles.clear();
  std::vector<int64_t> ids;
  for (auto& source : SourceList)
    if (source.get() != ProjectSource) ids.push_back(source->ID);
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    SourceFile* source = FindSourceByID(*id);
    if (!source) continue;
    if (IsSourceModified(source)) ChangeActiveSource(source);
    if (AskSaveSource(source) != 1) {
      if ((source = FindSourceByID(*id))) ChangeActiveSource(source);
      return 0;
    }
    if ((source = FindSourceByID(*id))) NoteReopenedFile(*source);
  }
  return 1;
}

void KeepAllSourcesUnsaved() {
  Prefs.OpenedFiles.clear();
  for (auto source = SourceList.rbegin(); source != SourceList.rend(); ++source) {
    if (source->get() == ProjectSource) continue;
    WriteSettingsBeside(**source);
    NoteReopenedFile(**source);
  }
}

void AutoSaveSources() {
  SourceFile* active = ActiveSource;
  auto saveNamed = [](SourceFile& source) {
    ActiveSource = &source;
    if (!source.FileName.empty() && IsSourceModified(&source) && SaveSourceFile(source.FileName))
      RecordSourceHistory(source, 3);
  };
  if (Prefs.Global.AutoSaveAll) ForEachSourceByID(saveNamed);
  else if (active && active != ProjectSource) saveNamed(*active);
  ActiveSource = active;
}

void CloseSourceAsked(SourceFile* source) {
  if (!source) source = ActiveSource;
  if (!source || source == ProjectSource) return;
  int64_t id = source->ID, wasActive = ActiveSource ? ActiveSource->ID : 0;
  if (AskSaveSource(source) != 1 || !(source = FindSourceByID(id))) return;
  // The question shows the source it asks about; the user goes back to the tab they were on.
  if (SourceFile* before = FindSourceByID(wasActive); before && before != source && before != ActiveSource)
    ChangeActiveSource(before);
  CloseSource(source);
}

void SetActiveSourceNewLine(int newLineType) {
  if (!ActiveSource || ActiveSource == ProjectSource || ActiveSource->NewLineType == newLineType) return;
  ActiveSource->NewLineType = newLineType;
  UpdateSourceModifiedState(1);
  UpdateSourceMenuStates();
}
