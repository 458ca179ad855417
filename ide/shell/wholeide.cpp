// The whole IDE connected, every part in the order its start-up needs: the
// mallowscript-gui program, and GUI tests that try the IDE's windows together.
#include "wholeide.h"

#include "build/compilecommands.h"
#include "build/compilewindows.h"
#include "build/projectbuilds.h"
#include "coreparts.h"
#include "debugger/debugger.h"
#include "diff/diff.h"
#include "editor/editor.h"
#include "externaltools/externaltools.h"
#include "fileviewer/fileviewer.h"
#include "find/find.h"
#include "help/help.h"
#include "structureviewer/structureviewer.h"
#include "history/history.h"
#include "mainwindow.h"
#include "preferences/window/preferenceswindow.h"
#include "tools/tools.h"
#include "updates/updates.h"
#include "shell.h"
#include "formdesigner/designergui.h"
#include "sources/opensources.h"
#include "sources/project/project.h"
#include "sources/sourcetabs.h"

namespace {

// After Apply, the open windows of subsystems the preferences window does not
// link, in the order the refresh goes; each does nothing when its window is closed.
void RefreshOpenWindows() {
  if (Services.UpdateFindWindows) Services.UpdateFindWindows();
  UpdateMacroErrorWindowTexts();
  UpdateWarningsWindowTexts();
  UpdateDiffWindowLanguage();
  UpdateDiffDialogPreferences();
  UpdateHelpWindowLanguage();
  UpdateHistoryViewerStyles();
  UpdateFileViewerLanguage();
  RefreshProjectWindowTexts();
  RefreshBuildWindowTexts();
  if (Services.CloseSourceWindows) Services.CloseSourceWindows();   // the file-change question
}

}  // namespace

void ConnectWholeIde() {
  ConnectCoreParts();
  ConnectProjects();
  ConnectCompileCommands();
  ConnectProjectBuilds();
  ConnectPreferencesWindow();
  ConnectDiff();
  ConnectHistoryWindow();
  ConnectFormDesigner();   // after the editor and the sources: it wraps their layout and file hooks
  ConnectFind();
  ConnectUpdates();
  ConnectExternalTools();
  ConnectHelp();
  ConnectStructureViewer();  // after the sources: it adds to their refresh at compiler ready
  ConnectFileViewer();
  auto refreshedBefore = PreferenceRefresh.RefreshToolWindows;  // the windows that follow a change themselves
  PreferenceRefresh.RefreshToolWindows = [refreshedBefore] {
    if (refreshedBefore) refreshedBefore();
    RefreshOpenWindows();
  };
  PreferenceRefresh.RescanClosedProjectFiles = RescanClosedProjectFiles;
}
