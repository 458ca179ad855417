// ApplyPreferences: the working copy into force, the running IDE brought up to
// date with it, the preferences file saved, the compiler restarted. Nothing
// happens (and nothing is written) when the copy holds no change.
#include "catalog.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "preferenceswindow.h"
#include "preferenceswindow_private.h"
#include "services/services.h"
#include "shell.h"
#include "windownumbers.h"

bool PreferencesApplying = false;
PreferenceRefreshHooks PreferenceRefresh;
PreferenceRequesterSet PreferenceRequesters;

namespace {

void RebuildMenusAndShortcuts() {
  pl::RemoveKeyboardShortcut(WINDOW_Main, pl::AllShortcuts);
  CreateMainMenu();
  CreatePopupMenus();
  ApplyKeyboardShortcuts(WINDOW_Main);
  if (pl::IsWindow(WINDOW_AutoComplete)) {
    pl::RemoveKeyboardShortcut(WINDOW_AutoComplete, pl::AllShortcuts);
    ApplyKeyboardShortcuts(WINDOW_AutoComplete);
  }
}

}  // namespace

void ApplyPreferences() {
  if (PreferencesApplying || !WorkingCopyDiffers(prefswindow::Copy)) return;
  PreferencesApplying = true;
  std::string theme = Prefs.Global.CurrentTheme;
  CommitWorkingCopy(prefswindow::Copy);
  CallService(Services.UpdateFileMonitorTimer);
  UpdateRunOnceMarker();
  if (Prefs.Global.CurrentTheme != theme) LoadThemeIcons(InstallPath, Prefs.Global.CurrentTheme);
  LoadLanguage({&Prefs.Global.CurrentLanguage, &Prefs.Global.LanguageFile, InstallPath, {}});
  BuildKeyNameTable();
  ApplyEditorPreferences();  // fonts, colours, word characters and scanner tables of every editor
  RebuildMenusAndShortcuts();
  CreateMainToolbar();
  CallService(Services.ApplyTabBarPreferences);
  CallService(PreferenceRefresh.RebuildToolsPanel);
  ResizeMainWindow();
  UpdateMainWindowTitle();
  CallService(PreferenceRefresh.RefreshToolWindows);
  ApplyHistorySettings();
  SavePreferences();  // tells the user itself when the file cannot be written
  CallService(PreferenceRefresh.RestartCompiler);
  PreferencesApplying = false;
}
