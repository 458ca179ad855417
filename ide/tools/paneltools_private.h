// What the panel tools share inside ide/tools: reaching the active source, the
// tools-panel look, the refresh entry points the editor and the sources call,
// and each tool's registration.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "paneltools.h"

struct SourceFile;

// The active source when it is a code source other than the project tab, else null.
SourceFile* ActiveCodeSource();
// The active source unless it is the project tab (inserting needs no code source).
SourceFile* ActiveEditableSource();
// Replaces the active editor's selection with UTF-8 text (in the source's own
// encoding); false on the project tab or without a source, where nothing goes in.
bool InsertIntoActiveSource(const std::string& utf8);
void FocusActiveEditor();
// The panel's colours and font, unless the tool has its own window and
// NoIndependantColors is set.
void ApplyToolsPanelStyle(const PanelTool& tool, int gadget);
bool IsInOwnWindow(const PanelTool& tool);
// Lays the tool out again where it is: in its own window or in the panel.
void RelayoutTool(PanelTool& tool);
// A tool's Resize tells its own window the area its layout needs: the window is
// kept at least that large (its "Stay on Top" row added below) and grows when it
// is smaller, and its size event lays the tool out again. Nothing in the panel.
void FitToolWindow(PanelTool& tool, int areaWidth, int areaHeight);
// Focus moving onto or off a gadget, which no tool acts on (a button that gets
// the focus back after a requester is not pressed again).
bool IsFocusChangeEvent();
// A copy of the preferences file's reader with one group current (a tool's own group).
pl::PreferenceReader ToolGroup(const pl::PreferenceReader& file, const std::string& group);
// Image buttons from the icon theme; with accessibility on they carry their tool tip as text.
int ToolImageButton(int gadget, int image, const std::string& toolTip, bool toggle = false);

// A tool's page in the preferences window, over a few integer settings.
struct ToolPreferencePage {
  std::function<std::vector<int32_t>()> Settings;                      // the values in force
  std::function<void(const std::vector<int32_t>&)> TakeSettings;       // puts values in force
  std::function<void(PanelTool&, const std::vector<int32_t>&)> Make;   // the gadgets, showing the values; sets the page size
  std::function<std::vector<int32_t>()> Read;                          // the values the gadgets show
};
// Fills the tool's preference slots: the window's working copy of the values,
// started from the settings, made into the page and read back from it, put in
// force by Apply and compared by the change test.
void InstallPreferencePage(PanelTool& Tool, ToolPreferencePage Page);
int WidestGadget(const std::vector<int>& Gadgets);  // natural widths
int GadgetNaturalHeight(int Gadget);

// Refreshes after an edit changed the scan, another source became active, or
// the preferences changed; each does nothing while its tool is not created.
void UpdateProcedureBrowser(int scrollPosition);
// Before another source becomes active: the list's offset goes into the source it shows.
void RememberProcedureBrowserScroll();
void UpdateVariableViewer();
void UpdateIssuesList();
int VariableViewerNameList();  // the list's gadget, -1 while the tool is not created

// Fills the operations of the panel tools built here (at start-up, once the
// shell made their records), and connects their refreshes to the editor, the
// sources and the dispatcher.
void RegisterPanelToolOperations();
void ConnectPanelToolRefreshes();
void RegisterCharacterTable();
void RegisterExplorer();
void RegisterProcedureBrowser();
void RegisterVariableViewer();
void RegisterIssuesTool();
void RegisterTemplatesTool();
void RegisterColorPicker();
void DropOnTemplatesTree(int targetItem, int dropPrivateType);
void DropOnExplorerFavorites(const std::string& files);
