// Bringing files into editor tabs: OpenSourceFile (one read into one buffer, the
// mark, the line ending and the settings block), reloading the active source from
// its file, converting a source between 8-bit text and UTF-8, and File > Open.
#include "sources_private.h"
#include "sourcetext.h"

#include "debugger/debugger.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "shell/shell.h"

namespace {

bool IsFormFileName(const std::string& fileName) {
  std::string upper = settings_text::UpperAscii(paths::FilePart(fileName));
  return upper.ends_with(".MWF") || upper.ends_with(".TQF");
}

// An untouched "<New>" tab that the loaded file takes the place of.
SourceFile* ReplaceableEmptySource() {
  if (!ActiveSource || ActiveSource == ProjectSource || !ActiveSource->FileName.empty()) return nullptr;
  if (IsSourceModified(ActiveSource) || SourceList.size() != (ProjectSource ? 2u : 1u)) return nullptr;
  return ActiveSource;
}

void ReportLoadError(const std::string& fileName) {
  ShowSourceMessage(FileStuffText("LoadError") + "\n" + fileName);
  ShowSourceStatus(FileStuffText("LoadError"), 3000);
}

// A file that is not a source is offered to the external tools first: those of its
// extension, then those of text or binary files. True when a tool took it.
bool ToolTookFile(const std::string& fileName, const std::string& bytes) {
  if (HasNativeFileExtension(fileName) || IsFormFileName(fileName) || IdeSourcesHost().IsCodeFileName(fileName)) return false;
  if (!RunSourceTools(15, nullptr, fileName) && !RunSourceTools(IsBinaryBuffer(bytes) ? 16 : 17, nullptr, fileName))
    return false;
  ShowSourceStatus("", 0);
  return true;
}

// The bytes go somewhere else than an editor tab; false when they may be edited.
bool RefuseOtherRoute(const DecodedSource& decoded, const std::string& fileName) {
  if (decoded.Route == LoadRoute::Editor) return false;
  ShowSourceStatus("", 0);
  if (decoded.Route == LoadRoute::FileViewer) OpenInFileViewer(fileName);
  else ShowSourceMessage(FileStuffText("NulBytes") + "\n" + fileName);
  return true;
}

// A text decoded from UTF-16 or UTF-32 is not what the file holds: it is saved as UTF-8.
void NoteWideText(const DecodedSource& decoded) {
  if (!decoded.WasWideText) return;
  UpdateSourceModifiedState(1);
  ShowSourceStatus(FileStuffText("WideTextConverted"), 5000);
}

void LoadDecodedText(SourceFile& source, const DecodedSource& decoded, bool isReload, SettingsValues& values) {
  source.IsUtf8 = decoded.IsUtf8;
  if (!isReload) source.NewLineType = decoded.NewLineType;
  source_editor::ApplyCodePage(source);
  size_t kept = ReadSourceSettings(source, decoded.Text, isReload, IdeSourcesHost(), values);
  source_editor::Load(source, std::string_view(decoded.Text).substr(0, kept));
}

// A file of a program that runs under the debugger shows the log of that program's
// source, so the running program's messages stay in view.
void TakeRunningProgramLog(SourceFile& source) {
  RunningDebugger* debugger = source.ProjectFileLink ? nullptr : FindDebuggerByFile(&source);
  if (!debugger || debugger->IsEnded) return;
  SourceFile* target = FindSourceByID(debugger->TargetId);
  if (target && target != &source && target != ProjectSource) source.LogLines = target->LogLines;
}

// The text of another file in the source's tab, which stays the tab of its own file
// and shows the text as a change not saved yet.
int LoadTextOfOtherFile(SourceFile& source, const std::string& fileName) {
  ChangeActiveSource(&source);
  if (ActiveSource != &source) return 0;
  int32_t onDisk = source.FileOnDisk;
  int64_t date = source.DiskDate, size = source.DiskSize;
  std::string md5 = source.DiskMD5;
  if (!ReloadSourceFromDisk(fileName)) return 0;
  if (!IsSameFile(source.FileName, fileName))
    source.FileOnDisk = onDisk, source.DiskDate = date, source.DiskSize = size, source.DiskMD5 = md5;
  UpdateSourceModifiedState(1);
  return 1;
}

// The newest file that an interrupted save of fileName left with a text newer than the
// file's: a temporary file newer than the file, or a kept text that differs from it.
// Those that hold nothing newer are removed.
std::string NewestInterruptedSave(const std::string& fileName, const std::string& bytes) {
  int64_t fileDate = pl::FileDateInNanoseconds(fileName), newestDate = 0;
  std::string newest;
  auto consider = [&](const std::string& left, bool isNewer) {
    if (!isNewer) pl::DeleteFile(left);
    else if (int64_t date = pl::FileDateInNanoseconds(left); date > newestDate) newest = left, newestDate = date;
  };
  for (const std::string& left : pl::TemporaryFilesBeside(fileName))
    consider(left, pl::FileDateInNanoseconds(left) > fileDate);
  for (const std::string& kept : pl::KeptNewTexts(fileName)) consider(kept, pl::ReadFileBytes(kept) != bytes);
  return newest;
}

// The user chooses whether the tab shows the text that a save did not finish writing;
// the file stays as it is until the tab is saved, which makes the leftover older.
void OfferInterruptedSave(SourceFile& source, const std::string& bytes) {
  std::string left = NewestInterruptedSave(source.FileName, bytes);
  if (left.empty()) return;
  int64_t id = source.ID;
  std::string question = LanguagePattern("FileStuff", "InterruptedSave", "%filename%", left) + "\n" +
                         FileStuffText("OpenInterruptedSave");
  if (AskSourceQuestion(question, 1) != 6) return;
  if (SourceFile* still = FindSourceByID(id)) LoadTextOfOtherFile(*still, left);
}

}  // namespace

int OpenSourceFile(const std::string& fileName, bool activate) {
  if (IsProjectFile(fileName)) {
    if (Services.LoadProject) return Services.LoadProject(fileName);
    ShowSourceMessage(FileStuffText("ProjectsUnavailable") + "\n" + fileName);
    return 0;
  }
  if (SourceFile* open = FindSourceByFileName(fileName)) {
    if (activate) ChangeActiveSource(open);
    return 1;
  }
  if (IsFormFileName(fileName) && Services.LoadFormFile) return Services.LoadFormFile(fileName);
  ShowSourceStatus(FileStuffText("StatusLoading"), -1);
  std::optional<std::string> bytes = pl::ReadFileBytes(fileName);
  if (!bytes || pl::IsDirectory(fileName)) {
    ReportLoadError(fileName);
    return 0;
  }
  if (ToolTookFile(fileName, *bytes)) return 0;
  DecodedSource decoded = DecodeSourceBytes(*bytes, HasNativeFileExtension(fileName) || IsFormFileName(fileName));
  if (RefuseOtherRoute(decoded, fileName)) return 0;
  int64_t replaceable = ReplaceableEmptySource() ? ActiveSource->ID : 0;
  SourceFile& source = NewSourceOfFile(fileName);
  SettingsValues values;
  if (!bytes->empty()) LoadDecodedText(source, decoded, false, values);
  StoreDiskStateOfBytes(source, fileName, *bytes);
  AddRecentSourceFile(fileName, false);
  int64_t id = source.ID;
  // The window follows the new source at the end; before a tool that runs on the
  // load, or the tab it replaces closing, it shows it already.
  if (replaceable || (Services.HasToolsForTrigger && Services.HasToolsForTrigger(8))) ChangeActiveSource(&source);
  RunSourceTools(8, &source);
  if (!FindSourceByID(id)) return 0;  // a tool closed it
  if (SourceFile* empty = FindSourceByID(replaceable)) {
    CloseSource(empty);
    ChangeActiveSource(&source);
  }
  // The message first: the caret's quick help, which it replaces, is not looked up.
  ShowSourceStatus(FileStuffText("StatusLoaded"), 1000);
  source_editor::RestoreView(source, Prefs.Global.MemorizeCursor ? values : SettingsValues{}, false);
  UpdateSourceModifiedState(0);
  NoteWideText(decoded);
  TakeRunningProgramLog(source);
  ChangeActiveSource(&source);
  RecordSourceHistory(source, 1);
  OfferInterruptedSave(source, *bytes);
  return 1;
}

int ReloadSourceFromDisk(const std::string& fileName) {
  if (!ActiveSource || ActiveSource == ProjectSource) return 0;
  SourceFile& source = *ActiveSource;
  std::optional<std::string> bytes = pl::ReadFileBytes(fileName);
  if (!bytes || pl::IsDirectory(fileName)) return 0;
  DecodedSource decoded = DecodeSourceBytes(*bytes, HasNativeFileExtension(fileName) || IsFormFileName(fileName));
  if (RefuseOtherRoute(decoded, fileName)) return 0;
  SettingsValues values;
  LoadDecodedText(source, decoded, true, values);
  StoreDiskStateOfBytes(source, fileName, *bytes);
  source_editor::RestoreView(source, values, true);
  NoteWideText(decoded);
  ChangeActiveSource(&source);
  if (SourcesEvents.SameAsFile) SourcesEvents.SameAsFile(source);
  return 1;
}

int LoadToolResult(SourceFile& source, const std::string& fileName) {
  if (!LoadTextOfOtherFile(source, fileName)) return 0;
  RecordSourceHistory(source, 0);
  return 1;
}

void ReloadActiveSource() {
  if (!ActiveSource || ActiveSource == ProjectSource || ActiveSource->FileName.empty()) return;
  if (IsSourceModified(ActiveSource) && AskSourceQuestion(FileStuffText("ReloadModified"), 1) != 6) return;
  if (!ReloadSourceFromDisk(ActiveSource->FileName)) return;
  UpdateSourceModifiedState(ActiveSource->Modified ? 1 : 0);
  RecordSourceHistory(*ActiveSource, 5);
}

void ChangeSourceEncoding(SourceFile* source, int isUtf8) {
  if (!source || source == ProjectSource || source->IsUtf8 == isUtf8) return;
  std::string text = source_editor::Text(*source);
  std::string converted = isUtf8 ? Latin1ToUTF8(text) : UTF8ToLatin1(text);
  source->IsUtf8 = isUtf8;
  source_editor::ApplyCodePage(*source);
  source_editor::Load(*source, converted);
  source->Modified = 1;  // the text differs from the file now
  ShowModifiedState(*source);
}

void OpenFilesWithRequester() {
  std::string start = Prefs.Global.SourceDirectory;
  if (ActiveSource == ProjectSource && ProjectSource && Services.ProjectFileName) start = paths::FolderOf(Services.ProjectFileName());
  else if (ActiveSource && !ActiveSource->FileName.empty()) start = paths::FolderOf(ActiveSource->FileName);
  int chosenPattern = Prefs.Global.LastFilePattern;
  std::vector<std::string> files = pl::OpenFileRequester(FileStuffText("OpenFileTitle"), start, FileStuffText("Pattern"),
                                                         Prefs.Global.LastFilePattern, true, &chosenPattern);
  if (files.empty()) return;
  Prefs.Global.LastFilePattern = chosenPattern;
  OpeningManyFiles batch;
  for (const std::string& file : files) {
    OpenSourceFile(file, true);
    FlushEventsAtSteadyRate();
  }
}

void OpenIncludeFileAtCursor() {
  if (!ActiveSource || ActiveSource->Editor <= 0) return;
  int editor = ActiveSource->Editor;
  intptr_t caret = pl::sci::GetCurrentPos(editor);
  intptr_t line = pl::sci::LineFromPosition(editor, caret);
  intptr_t lineStart = pl::sci::PositionFromLine(editor, line);
  std::string text = pl::sci::GetTextRange(editor, lineStart, pl::sci::GetLineEndPosition(editor, line));
  IncludeAtCaret include = FindIncludeAtCaret(text, size_t(caret - lineStart));
  if (include.FileName.empty()) return;
  std::string file = paths::ResolveRelativePath(paths::FolderOf(ActiveSource->FileName), include.FileName);
  if (pl::FileSize(file) < 0) return;
  if (include.Keyword == "includebinary") OpenInFileViewer(file);
  else OpenSourceFile(file, true);
}
