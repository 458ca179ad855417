// The two sides of a comparison: two files read whole (with the size question and
// the refusals of unreadable and binary files), or an open source's current text
// against a file. Each operation loads both sides, then opens the window and shows
// the comparison; a side that cannot be loaded changes nothing.
#include "diff_private.h"

#include "build/build.h"
#include "editor/editor.h"

#include <cstdio>

#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetext.h"

namespace {

constexpr double Megabyte = 1048576.0;

bool IsLargerThan(const std::string& file, double megabytes, double& size) {
  int64_t bytes = pl::FileSize(file);
  size = bytes > 0 ? double(bytes) / Megabyte : 0;
  return size > megabytes;
}

// True unless the user answers No to loading a file of more than `megabytes`.
bool AcceptsSize(const std::string& file, double megabytes) {
  double size;
  if (!IsLargerThan(file, megabytes, size)) return true;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f", size);
  std::string text = Language("FileViewer", "SizeWarning") + " (" + shown + " Mb)\n" +
                     Language("FileViewer", "SizeQuestion") + "\n\n" + file;
  return ShowMessageRequester("Mallowscript", text, 1) == 6;
}

void ShowFileMessage(const char* key, const std::string& file) {
  ShowMessageRequester("Mallowscript", LanguagePattern("Diff", key, "%file%", file), 0);
}

// The whole file, or false after telling the user why it cannot be compared.
bool ReadComparedFile(const std::string& file, std::string& bytes) {
  std::optional<std::string> read = pl::ReadFileBytes(file);
  if (!read) {
    ShowFileMessage("FileError", file);
    return false;
  }
  if (IsBinaryBuffer(reinterpret_cast<const unsigned char*>(read->data()), read->size())) {
    ShowFileMessage("FileBinary", file);
    return false;
  }
  bytes = std::move(*read);
  return true;
}

// The settings block that a save appends to a source is the IDE's, not the user's
// text: the editor never holds it, so the file's side is compared without it.
size_t LengthWithoutSettings(const std::string& bytes, const SourceFile& source) {
  if (Prefs.Global.SaveSettingsMode == 3) return bytes.size();  // blocks are never read
  CompileTarget target;
  SourceSettingsFields fields;
  SettingsValues values;
  return ReadSettingsTrailer(target, &fields, bytes, source.IsUtf8 != 0, values, source.FileName);
}

void ShowComparison(DiffWindowMode mode, bool raise = true) {
  if (raise || !pl::IsWindow(WINDOW_Diff)) OpenDiffWindow();
  if (!pl::IsWindow(WINDOW_Diff)) return;
  SetDiffWindowMode(mode);
  CompareAndShowDiff();
}

}  // namespace

void SetDiffInput(bool isFirst, std::string buffer, const std::string& title, bool isUtf8) {
  DiffInput& input = isFirst ? DiffState.First : DiffState.Second;
  bool hasMark = buffer.size() >= 3 && buffer.compare(0, 3, "\xEF\xBB\xBF") == 0;
  input.Buffer = std::move(buffer);
  input.TextStart = hasMark ? 3 : 0;
  input.Title = title;
  input.IsUtf8 = isUtf8 || hasMark;
}

bool LoadAndCompareFiles(const std::string& file1, const std::string& file2, bool swapped, DiffWindowMode mode) {
  if (DiffState.IsBusy) return false;
  if (mode == DiffWindowMode::ListOnly) mode = DiffWindowMode::TwoViews;
  // At most one question: the second file is asked about only when the first is small.
  double size;
  bool isAsked = IsLargerThan(file1, 3, size);
  if (!AcceptsSize(file1, 3) || (!isAsked && !AcceptsSize(file2, 3))) return false;
  std::string bytes1, bytes2;
  if (!ReadComparedFile(file1, bytes1) || !ReadComparedFile(file2, bytes2)) return false;
  DiffState.Swapped = swapped;
  DiffState.CompareKind = DiffCompareKind::TwoFiles;
  DiffState.FileName1 = file1;
  DiffState.FileName2 = file2;
  SetDiffInput(true, std::move(bytes1), file1, false);
  SetDiffInput(false, std::move(bytes2), file2, false);
  ShowComparison(mode);
  return true;
}

void DiffSourceWithFile(SourceFile* source, const std::string& fileName, bool swapped, bool raise) {
  if (DiffState.IsBusy || !AcceptsSize(fileName, 2)) return;
  std::string fileBytes;
  if (!ReadComparedFile(fileName, fileBytes)) return;
  std::string text, title;
  bool isUtf8 = false;
  if (source && source != ProjectSource && source->Editor >= 0) {
    isUtf8 = source->IsUtf8 != 0;
    // The editor holds LF; the file has the source's own line ends, as a save writes them.
    text = ConvertLineEndings(GetSourceText(*source), source->NewLineType);
    title = (source->FileName.empty() ? Language("FileStuff", "NewSource") : source->FileName) + "  (" +
            DiffText("CurrentEdit") + ")";
    fileBytes.resize(LengthWithoutSettings(fileBytes, *source));
  }
  DiffState.Swapped = swapped;
  DiffState.CompareKind = DiffCompareKind::SourceWithFile;
  DiffState.ComparedSourceID = source ? source->ID : 0;
  DiffState.FileName2 = fileName;
  SetDiffInput(true, std::move(text), title, isUtf8);
  SetDiffInput(false, std::move(fileBytes), fileName, false);
  ShowComparison(DiffWindowMode::TwoViews, raise);
}
