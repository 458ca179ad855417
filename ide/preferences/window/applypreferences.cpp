// ApplyPreferences: the working copy into force, the running IDE brought up to
// date with it, the preferences file saved, the compiler restarted. Nothing
// happens (and nothing is written) when the copy holds no change.
#include <algorithm>

#include "catalog.h"
#include "debugger/debugger.h"
#include "dialogwindows.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/fonts.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "preferenceswindow.h"
#include "preferenceswindow_private.h"
#include "services/services.h"
#include "sources/opensources.h"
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

// A font of the settings: what names it, and its loaded handle (-1: the default font).
struct FontSetting {
  bool Use;
  std::string Name;
  int32_t Size, Style;
  bool operator==(const FontSetting&) const = default;
};
FontSetting ToolsPanelFont() {
  const ToolsPanelSettings& t = Prefs.ToolsPanel;
  return {t.UseFont != 0, t.Font, t.Fontsize, t.FontStyle};
}
FontSetting DebugOutputFont() {
  return {DebuggerSetting("DebugOutUseFont") != 0, Prefs.Debugger.DebugOutFont, DebuggerSetting("DebugOutFontSize"),
          Prefs.Debugger.DebugOutFontStyle};
}
// Loads the font again when its setting changed; the old one stays loaded for the
// gadgets that still show it until they are made again.
void ReloadFont(const FontSetting& before, const FontSetting& now, int& handle) {
  if (now == before) return;
  handle = now.Use && !now.Name.empty() ? pl::LoadFont(-1, now.Name, now.Size, now.Style) : -1;
}

// Dialogs whose texts all come from their definition take them again and are
// measured anew; the template editor and the update window are closed.
void RefreshOpenDialogs() {
  constexpr int relabelled[] = {WINDOW_About, WINDOW_AddTools, WINDOW_EditTools, WINDOW_Goto, WINDOW_StructureViewer};
  for (const auto& dialog : OpenDialogList)
    if (std::ranges::find(relabelled, dialog->Window) != std::end(relabelled))
      dialog->DialogWindowLanguageUpdate(), dialog->DialogWindowSizeUpdate();
  for (int window : {WINDOW_Template, WINDOW_Updates}) {
    if (!pl::IsWindow(window)) continue;
    WindowEvent close;
    close.Kind = WindowEventKind::CloseWindow;
    close.Window = window;
    DispatchWindowEvent(close);
  }
}

}  // namespace

void ApplyPreferences() {
  if (PreferencesApplying || !prefswindow::PreferencesChanged()) return;
  PreferencesApplying = true;
  std::string theme = Prefs.Global.CurrentTheme;
  RemoveDebuggerShortcutsFromAllWindows();  // by the keys still in force
  FontSetting panelFont = ToolsPanelFont(), outputFont = DebugOutputFont();
  CommitWorkingCopy(prefswindow::Copy);
  ReloadFont(panelFont, ToolsPanelFont(), Prefs.ToolsPanel.FontHandle);
  ReloadFont(outputFont, DebugOutputFont(), Prefs.Debugger.DebugOutFontHandle);
  prefswindow::ApplyToolPages();  // before the tools panel is made again from the settings
  CallService(Services.UpdateFileMonitorTimer);
  UpdateRunOnceMarker();
  if (Prefs.Global.CurrentTheme != theme) LoadThemeIcons(InstallPath, Prefs.Global.CurrentTheme);
  LoadLanguage({&Prefs.Global.CurrentLanguage, &Prefs.Global.LanguageFile, InstallPath, {}});
  BuildKeyNameTable();
  ApplyEditorPreferences();  // fonts, colours, word characters and scanner tables of every editor
  UpdateSourceTypes();
  CallService(Services.FormApplySkinMetrics);  // an open design view takes the group "Form" again
  CallService(PreferenceRefresh.RescanClosedProjectFiles);
  RebuildMenusAndShortcuts();
  CreateMainToolbar();
  CallService(Services.ApplyTabBarPreferences);
  CallService(PreferenceRefresh.RebuildToolsPanel);
  ResizeMainWindow();
  UpdateMainWindowTitle();
  CallService(PreferenceRefresh.RefreshToolWindows);
  RefreshOpenDialogs();
  RefreshAllDebuggerWindows();
  ApplyDebuggerShortcutsToAllWindows();
  ApplyHistorySettings();
  SavePreferences();  // tells the user itself when the file cannot be written
  CallService(PreferenceRefresh.RestartCompiler);
  PreferencesApplying = false;
}
