// The file-change monitor: every 5 seconds (timer 1) and whenever the main window
// becomes active, the files of the open sources are compared with what the IDE last
// read or wrote. A deleted file is asked about with a message box; a changed one with
// the small window #WINDOW_FileMonitor, one source at a time.
#include "sources_private.h"

#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/fingerprint.h"
#include "shell/shell.h"

namespace {

constexpr int EscapeKey = 0xFF1B;
bool FileMonitorTimerOn = false;
bool FileMonitorBusy = false;  // the question window is open, or a check runs
int64_t QuestionSourceID = 0;   // the source the open window asks about

bool IsMonitored(const SourceFile& source) {
  return &source != ProjectSource && source.FileOnDisk && !source.FileName.empty() && !source.FormWindow;
}

void AskAboutDeletedFile(SourceFile& source) {
  int64_t id = source.ID;
  std::string text = LanguagePattern("FileStuff", "DeletedOnDisk", "%filename%", paths::FilePart(source.FileName));
  source.FileOnDisk = 0;  // reported once
  ChangeActiveSource(&source);
  FlushEvents();
  if (!FindSourceByID(id)) return;
  int answer = AskSourceQuestion(text, 1);
  SourceFile* asked = FindSourceByID(id);
  if (!asked) return;
  ChangeActiveSource(asked);
  if (answer == 6) {
    if (SaveSourceFile(asked->FileName)) RecordSourceHistory(*asked, 3);
  } else {
    UpdateSourceModifiedState(1);  // its text is no longer on disk
  }
}

bool OpenQuestionWindow(const std::string& text) {
  if (pl::OpenWindow(WINDOW_FileMonitor, 0, 0, 400, 130, "Torvane", pl::WindowTitleBar | pl::WindowParentCentered,
                     WINDOW_Main) == -1)
    return false;
  pl::TextGadget(GADGET_FileMonitor_Text, 10, 10, 380, 70, text);
  pl::ButtonGadget(GADGET_FileMonitor_ViewDiff, 10, 92, 120, 28, FileStuffText("ViewDiff"));
  pl::ButtonGadget(GADGET_FileMonitor_Reload, 190, 92, 95, 28, FileStuffText("Reload"));
  pl::ButtonGadget(GADGET_FileMonitor_Cancel, 295, 92, 95, 28, Language("Misc", "Cancel"));
  pl::DisableGadget(GADGET_FileMonitor_ViewDiff, !SourcesEvents.ViewDifferences);
  pl::AddKeyboardShortcut(WINDOW_FileMonitor, EscapeKey, GADGET_FileMonitor_Cancel);
  pl::SetWindowSticky(WINDOW_FileMonitor, true);
  pl::DisableWindow(WINDOW_Main, true);
  pl::SetActiveWindow(WINDOW_FileMonitor);
  pl::SetActiveGadget(GADGET_FileMonitor_Reload);
  return true;
}

// Opens the question for a changed file; false when the window cannot be opened.
bool AskAboutChangedFile(SourceFile& source, const DiskState& now) {
  FileMonitorBusy = true;
  DiskState state = now;
  if (state.MD5.empty()) state.MD5 = pl::Md5FileFingerprint(source.FileName);
  StoreDiskState(source, state);  // the same change is not reported again
  ChangeActiveSource(&source);
  int64_t id = source.ID;
  FlushEvents();
  SourceFile* asked = FindSourceByID(id);
  if (!asked) return FileMonitorBusy = false;
  std::string key = IsSourceModified(asked) ? "ModifiedOnDisk2" : "ModifiedOnDisk1";
  QuestionSourceID = id;
  if (OpenQuestionWindow(LanguagePattern("FileStuff", key, "%filename%", paths::FilePart(asked->FileName)))) return true;
  return FileMonitorBusy = false;
}

void CloseQuestionWindow(bool checkAgain) {
  pl::DisableWindow(WINDOW_Main, false);
  if (pl::IsWindow(WINDOW_FileMonitor)) pl::CloseWindow(WINDOW_FileMonitor);
  FileMonitorBusy = false;
  QuestionSourceID = 0;
  if (checkAgain) CheckSourcesChangedOnDisk();
}

}  // namespace

void UpdateFileMonitorTimer() {
  bool wanted = Prefs.Global.MonitorFileChanges != 0;
  if (wanted == FileMonitorTimerOn || !pl::IsWindow(WINDOW_Main)) return;
  if (wanted) pl::AddWindowTimer(WINDOW_Main, TimerFileMonitor, 5000);
  else pl::RemoveWindowTimer(WINDOW_Main, TimerFileMonitor);
  FileMonitorTimerOn = wanted;
}

void CheckSourcesChangedOnDisk() {
  if (!Prefs.Global.MonitorFileChanges || FileMonitorBusy) return;
  FileMonitorBusy = true;  // no second check while this one flushes events
  std::vector<int64_t> ids;
  for (auto& source : SourceList) ids.push_back(source->ID);
  for (int64_t id : ids) {
    SourceFile* source = FindSourceByID(id);
    if (!source || !IsMonitored(*source)) continue;
    DiskState now;
    if (!HasFileChangedOnDisk(*source, now)) continue;
    if (!now.Exists) {
      AskAboutDeletedFile(*source);
      continue;
    }
    FileMonitorBusy = false;
    if (AskAboutChangedFile(*source, now)) return;  // the rest when the window closes
    FileMonitorBusy = true;
  }
  FileMonitorBusy = false;
}

void FileMonitorWindowEvents(int eventType, int gadget) {
  SourceFile* source = FindSourceByID(QuestionSourceID);
  if (eventType == 2 || !source) {
    // A forced close (shutdown, preferences applied) counts the change as seen and
    // asks nothing more now.
    CloseQuestionWindow(false);
    return;
  }
  ChangeActiveSource(source);
  switch (gadget) {
    case GADGET_FileMonitor_Reload:
      // A reload stores the state of the bytes it read. A failed one keeps the state
      // stored when the question was asked: reading the file again here would take
      // a newer change as seen, which would then never be asked about.
      if (ReloadSourceFromDisk(source->FileName) && (source = FindSourceByID(QuestionSourceID))) {
        UpdateSourceModifiedState(source->Modified ? 1 : 0);
        RecordSourceHistory(*source, 5);
      }
      break;
    case GADGET_FileMonitor_Cancel:
      // The text now differs from the file. The state the question is about was
      // stored when it was asked; a change made since is asked about next.
      UpdateSourceModifiedState(1);
      break;
    case GADGET_FileMonitor_ViewDiff:
      // The question stays open: the user answers it after looking.
      if (SourcesEvents.ViewDifferences) SourcesEvents.ViewDifferences(*source);
      return;
    default: return;
  }
  CloseQuestionWindow(true);
}
