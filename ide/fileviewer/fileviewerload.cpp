// Bringing a file into the file viewer: the tools that replace the viewer first, the
// size limits, then a tab with the image, the text or the hex dump of the file.
#include "fileviewer_private.h"

#include <cstdio>

#include "dialogwindows.h"
#include "externaltools/externaltools.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "preferences/preferences.h"
#include "shell.h"
#include "sources/sourcetext.h"

namespace {

constexpr int DefaultStyle = 32;  // the style every other one is reset to

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The tools of the file's extension, then those of all files, then those of unknown
// ones; true when one of them took the file.
bool ToolTookFile(const std::string& file, const std::string& extension) {
  if (RunToolsForTrigger(TriggerReplaceViewerSpecial, nullptr, file)) return true;
  if (RunToolsForTrigger(TriggerReplaceViewerAll, nullptr, file)) return true;
  return !IsViewerKnownExtension(extension) && RunToolsForTrigger(TriggerReplaceViewerUnknown, nullptr, file);
}

bool IsSizeAccepted(const std::string& file) {
  int64_t size = pl::FileSize(file);  // a missing file has none and fails to load later
  switch (CheckViewerFileSize(size)) {
    case ViewerSizeCheck::Accept: return true;
    case ViewerSizeCheck::Refuse:
      ShowMessageRequester("Mallowscript", Language("FileViewer", "SizeError"), pl::MessageOk);
      return false;
    case ViewerSizeCheck::Ask: break;
  }
  char megabytes[32];
  std::snprintf(megabytes, sizeof megabytes, "%.1f", double(size) / 1048576.0);
  std::string text = Language("FileViewer", "SizeWarning") + " (" + megabytes + " MB)\n" + Language("FileViewer", "SizeQuestion");
  return ShowMessageRequester("Mallowscript", text, pl::MessageYesNo) == pl::ResultYes;
}

int FindOpenFile(const std::string& file) {
  for (size_t i = 0; i < FileViewer.Files.size(); i++)
    if (Lower(FileViewer.Files[i].FileName) == Lower(file)) return int(i);
  return -1;
}

// A new tab for the file; its content goes into the tab's gadget list, which is left open.
int AddTab(const std::string& file) {
  int tab = pl::AddGadgetItem(GADGET_FileViewer_Panel, -1, pl::GetFilePart(file));
  pl::OpenGadgetList(GADGET_FileViewer_Panel, tab);
  return tab;
}

int PageWidth() { return pl::GetGadgetAttribute(GADGET_FileViewer_Panel, pl::PanelItemWidth); }
int PageHeight() { return pl::GetGadgetAttribute(GADGET_FileViewer_Panel, pl::PanelItemHeight); }

void ReportLoadError(const std::string& file) {
  ShowMessageRequester("Mallowscript", Language("FileStuff", "MiscLoadError") + "\n" + file, pl::MessageOk);
}

void AddImageTab(const std::string& file) {
  int image = pl::LoadImage(-1, file);
  if (image == -1) return ReportLoadError(file);
  AddTab(file);
  int width = pl::ImageWidth(image), height = pl::ImageHeight(image);
  int area = pl::ScrollAreaGadget(-1, 0, 0, PageWidth(), PageHeight(), width, height, 10);
  int picture = pl::ImageGadget(-1, 0, 0, width, height, image);
  pl::CloseGadgetList();  // the scroll area's
  pl::CloseGadgetList();  // the tab's
  pl::EnableGadgetDrop(picture, true, false);
  FileViewer.Files.push_back({file, area, image});
}

// A text is shown with line feeds; binary data as its hex dump. Nothing typed is saved,
// so the view is read-only.
void AddTextTab(const std::string& file) {
  std::optional<std::string> bytes = pl::ReadFileBytes(file);
  if (!bytes || pl::IsDirectory(file)) return ReportLoadError(file);
  AddTab(file);
  int view = pl::ScintillaGadget(-1, 0, 0, PageWidth(), PageHeight());
  pl::CloseGadgetList();
  pl::sci::UsePopup(view, true);
  pl::sci::SetMarginWidth(view, 0, 0);
  pl::sci::SetMarginWidth(view, 1, 0);
  pl::sci::StyleSetFont(view, DefaultStyle, Prefs.Editor.EditorFontName, Prefs.Editor.EditorFontSize);
  pl::sci::StyleClearAll(view);
  pl::sci::SetCodePage(view, 0);  // one byte, one character
  pl::EnableGadgetDrop(view, true, false);
  if (!bytes->empty()) {
    bool isBinary = IsBinaryBuffer(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    pl::sci::SetText(view, isBinary ? FormatHexDump(*bytes) : ConvertLineEndings(*bytes, 1));
  }
  pl::sci::SetReadOnly(view, true);
  FileViewer.Files.push_back({file, view, -1});
}

}  // namespace

void OpenFileInFileViewer(const std::string& FileName) {
  std::string extension = Lower(pl::GetExtensionPart(FileName));
  if (ToolTookFile(FileName, extension) || !IsSizeAccepted(FileName)) return;
  OpenFileViewerWindow();
  if (!pl::IsWindow(WINDOW_FileViewer)) return;
  if (int open = FindOpenFile(FileName); open >= 0) {
    pl::SetGadgetState(GADGET_FileViewer_Panel, open);
    ShowFileViewerStatus(FileName);
  } else {
    if (IsViewerImageExtension(extension)) AddImageTab(FileName);
    else AddTextTab(FileName);
    pl::SetGadgetState(GADGET_FileViewer_Panel, pl::CountGadgetItems(GADGET_FileViewer_Panel) - 1);
    if (!FileViewer.Files.empty()) ShowFileViewerStatus(FileViewer.Files.back().FileName);
  }
  ResizeFileViewerWindow();
  UpdateFileViewerToolbar();
}
