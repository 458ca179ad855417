// Joining the diff tool to the IDE: its menu commands, its two windows, the
// shutdown closer and what the open sources ask of it.
#include "diff_private.h"

#include "shell.h"
#include "shell/commands.h"
#include "sources/opensources.h"

void ConnectDiff() {
  Commands.OpenDiffDialog = OpenDiffDialog;
  // View changes: the file on disk on the left, the edited text on the right. A
  // source that was never saved has no file to compare with.
  Commands.DiffActiveSourceWithFile = [] {
    if (ActiveSource && ActiveSource != ProjectSource && !ActiveSource->FileName.empty())
      DiffSourceWithFile(ActiveSource, ActiveSource->FileName, true);
  };
  SetWindowHandler(WINDOW_Diff, DiffWindowEvents);
  SetWindowHandler(WINDOW_DiffDialog, DiffDialogEvents);
  auto closingOthers = Services.SourceClosing;
  Services.SourceClosing = [closingOthers](int64_t sourceId) {
    CallService(closingOthers, sourceId);
    CloseDiffOfSource(sourceId);
  };
  SourcesEvents.ViewDifferences = [](SourceFile& source) { DiffSourceWithFile(&source, source.FileName, false); };
  SourcesEvents.SameAsFile = [](SourceFile& source) { RefreshDiffOfSource(source.ID); };
  auto closeOthers = Services.CloseToolWindows;
  Services.CloseToolWindows = [closeOthers] {
    CallService(closeOthers);
    CloseDiffDialog();
    CloseDiffWindow();
  };
}
