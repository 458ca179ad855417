// The tools-panel and library-viewer registrations, made once before the
// command line is read; both lists live until the process ends.
#include "paneltools.h"

#include "preferences.h"

namespace {

// Builds the tool and viewer records from constant tables, finds a tool by its id, and copies a
// tool window's geometry between its record and the preferences. RegisterPanelTools has to run
// before FindPanelTool or the three shortcut pointers can give a tool. Those pointers refer to
// records inside PanelToolList, which keep their addresses as the list grows.
struct PanelToolRow {
  const char* ToolId;
  const char* ShortNameKey;
  const char* LongNameKey;
  int32_t HasPreferences, HasPreferencePage, HasDestroy;
  int32_t PageWidth, PageHeight, MinWidth, MinHeight, DefaultPanelOrder;
};

// Values are positional, in PanelToolRow's field order. ColorPicker's 1, 0, 1, 0, 0, 200, 480, 0
// means preferences, no preference page, a Destroy, no page size, a 200 by 480 minimum and no
// default place.
constexpr PanelToolRow PanelToolRows[] = {
    {"AsciiTable", "AsciiTable", "AsciiTable", 1, 0, 0, 0, 0, 0, 0, 0},
    {"Explorer", "Explorer", "Explorer", 1, 1, 0, 320, 145, 0, 0, 3},
    {"ProjectPanel", "ProjectPanelShort", "ProjectPanelLong", 0, 0, 1, 0, 0, 0, 0, 2},
    {"ColorPicker", "ColorPicker", "ColorPicker", 1, 0, 1, 0, 0, 200, 480, 0},
    {"ProcedureBrowser", "ProcedureBrowserShort", "ProcedureBrowserLong", 1, 1, 1, 320, 120, 0, 0, 1},
    {"VariableViewer", "VariableViewerShort", "VariableViewerLong", 1, 1, 1, 320, 200, 0, 0, 0},
    {"Issues", "IssuesShort", "IssuesLong", 0, 0, 1, 0, 0, 0, 0, 0},
    {"WebView", "WebViewShort", "WebViewLong", 0, 0, 1, 320, 80, 0, 0, 5},
    {"Templates", "TemplatesShort", "TemplatesLong", 1, 1, 1, 320, 80, 220, 200, 0},
};

constexpr const char* BuiltinViewerIds[] = {"TQ_LIBRARY_Image", "TQ_LIBRARY_Sprite", "TQ_LIBRARY_Sprite3D", "TQ_LIBRARY_Xml"};

}  // namespace

std::list<PanelTool> PanelToolList;
int PanelToolEventType = 0;
PanelTool* ExplorerTool = nullptr;
PanelTool* VariableViewerTool = nullptr;
PanelTool* TemplatesTool = nullptr;
std::list<LibraryViewerPlugin> LibraryViewerList;

void RegisterPanelTools() {
  // Ends every record, so a PanelTool pointer taken before a second call is no longer valid.
  PanelToolList.clear();
  for (const PanelToolRow& row : PanelToolRows) {
    PanelTool tool;
    tool.ToolId = row.ToolId;
    tool.ShortNameKey = row.ShortNameKey;
    tool.LongNameKey = row.LongNameKey;
    tool.HasPreferences = row.HasPreferences;
    tool.HasPreferencePage = row.HasPreferencePage;
    tool.HasDestroy = row.HasDestroy;
    tool.PreferencePageWidth = row.PageWidth;
    tool.PreferencePageHeight = row.PageHeight;
    tool.MinWindowWidth = row.MinWidth;
    tool.MinWindowHeight = row.MinHeight;
    tool.DefaultPanelOrder = row.DefaultPanelOrder;
    PanelToolList.push_back(tool);
  }
  // Looked up by literal id: changing one in the table alone leaves its pointer null.
  ExplorerTool = FindPanelTool("Explorer");
  VariableViewerTool = FindPanelTool("VariableViewer");
  TemplatesTool = FindPanelTool("Templates");
}

void RegisterLibraryViewers() {
  // Drops loaded plug-ins' records along with the built-in ones.
  LibraryViewerList.clear();
  for (const char* id : BuiltinViewerIds) {
    LibraryViewerPlugin viewer;
    viewer.LibraryId = id;
    LibraryViewerList.push_back(viewer);
  }
}

// Exact, case-sensitive match; null for an unknown id.
PanelTool* FindPanelTool(const std::string& ToolId) {
  for (PanelTool& tool : PanelToolList)
    if (tool.ToolId == ToolId) return &tool;
  return nullptr;
}

void CallPanelToolDestroy(PanelTool& Tool) {
  // Both tests matter: calling an empty std::function throws, and a tool with HasDestroy 0, such
  // as Explorer, is skipped even if its slot is filled.
  if (Tool.HasDestroy && Tool.Methods.Destroy) Tool.Methods.Destroy(Tool);
}

namespace {

// Points into Prefs itself, so KeepToolWindowMetrics changes the preferences directly.
PanelToolEntry* StoredMetrics(const PanelTool& tool) {
  for (PanelToolEntry& entry : Prefs.ToolsPanel.PanelToolList)
    if (entry.ToolId == tool.ToolId) return &entry;
  return nullptr;
}

}  // namespace

// Without a stored entry the record keeps its present values.
void TakeToolWindowMetrics(PanelTool& Tool) {
  if (const PanelToolEntry* entry = StoredMetrics(Tool))
    Tool.WindowX = entry->X, Tool.WindowY = entry->Y, Tool.WindowWidth = entry->Width, Tool.WindowHeight = entry->Height,
    Tool.IsStayOnTop = entry->StayOnTop;
}

// Updates an existing entry only; none is added for a tool that lacks one.
void KeepToolWindowMetrics(const PanelTool& Tool) {
  if (PanelToolEntry* entry = StoredMetrics(Tool))
    entry->X = Tool.WindowX, entry->Y = Tool.WindowY, entry->Width = Tool.WindowWidth, entry->Height = Tool.WindowHeight,
    entry->StayOnTop = Tool.IsStayOnTop;
}
