// Every resizable window of the whole running IDE fills its current size: once
// opened, and after each resize the window manager makes (xdotool), the gadgets
// of each gadget list shown (the window's own, a panel's shown page, a
// container, a splitter side) reach its right and bottom edges, within a margin,
// and none reaches past them. A window that lays itself out from sizes read
// before the toolkit gave out the new ones fits the size before the last.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "build/projectbuilds.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "platform/gui/windows.h"
#include "preferences.h"
#include "shell.h"
#include "sources/project/project.h"
#include "testing/gui_test_support.h"
#include "testing/popup_test_support.h"
#include "wholeide.h"

#include <gdk/gdkx.h>  // last: its X11 names would clash with the test framework's

namespace {

constexpr int Margin = 40;   // the widest gap a layout leaves at an edge (a 10-pixel margin, a bar's border)

bool IsGadgetList(GtkWidget* widget) { return std::string(G_OBJECT_TYPE_NAME(widget)) == "PlFixed"; }

// The shown gadget lists, but not a scroll area's inner list, which is as large
// as its contents are given, not as the area.
void CollectShownLists(GtkWidget* widget, std::vector<GtkWidget*>& lists) {
  if (!gtk_widget_get_mapped(widget) || GTK_IS_VIEWPORT(widget)) return;
  if (IsGadgetList(widget)) lists.push_back(widget);
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) {
      CollectShownLists(child, *static_cast<std::vector<GtkWidget*>*>(data));
    }, &lists);
}

// What does not fill: each shown gadget list whose gadgets stop short of an edge or reach past it.
std::vector<std::string> FillFaults(int window) {
  std::vector<GtkWidget*> lists;
  CollectShownLists(static_cast<GtkWidget*>(pl::WindowNative(window)), lists);
  std::vector<std::string> faults;
  for (GtkWidget* list : lists) {
    GtkAllocation area;
    gtk_widget_get_allocation(list, &area);
    struct Extent {
      GtkAllocation area;
      int right = 0, bottom = 0;
      bool any = false;
    } extent{area};
    gtk_container_forall(GTK_CONTAINER(list), [](GtkWidget* child, gpointer data) {
      auto& e = *static_cast<Extent*>(data);
      if (!gtk_widget_get_mapped(child)) return;
      GtkAllocation own;
      gtk_widget_get_allocation(child, &own);
      e.right = std::max(e.right, own.x - e.area.x + own.width), e.bottom = std::max(e.bottom, own.y - e.area.y + own.height);
      e.any = true;
    }, &extent);
    int right = extent.right, bottom = extent.bottom;
    bool any = extent.any;
    if (!any) continue;
    std::string size = std::to_string(area.width) + "x" + std::to_string(area.height);
    std::string reach = std::to_string(right) + "x" + std::to_string(bottom);
    if (right > area.width + 1 || bottom > area.height + 1) faults.push_back("gadgets reach " + reach + " in a list of " + size);
    else if (right < area.width - Margin || bottom < area.height - Margin) faults.push_back("gadgets fill " + reach + " of a list of " + size);
  }
  return faults;
}

unsigned long XWindowOf(int window) { return GDK_WINDOW_XID(gtk_widget_get_window(static_cast<GtkWidget*>(pl::WindowNative(window)))); }

// Opened, then made larger and smaller by the window manager: the window fills
// each size. A window that keeps its size (a fixed dialog) is left out.
void CheckWindow(const std::string& name, int window) {
  std::fprintf(stderr, "[%6.1fs] window: %s\n", double(pl::ElapsedMilliseconds()) / 1000, name.c_str());  // where a stuck run stopped
  ASSERT_TRUE(window > 0 && WaitUntil([&] { return pl::IsWindowVisible(window); })) << name << " did not open";
  Settle(500);
  std::vector<std::string> asOpened = FillFaults(window);
  std::string openedSize = std::to_string(pl::WindowWidth(window)) + "x" + std::to_string(pl::WindowHeight(window));
  bool first = true;
  for (auto [width, height] : {std::pair{900, 700}, {640, 520}, {760, 600}}) {
    RunXDoTool("windowsize " + std::to_string(XWindowOf(window)) + " " + std::to_string(width) + " " + std::to_string(height));
    bool resized = WaitUntil([&] { return pl::WindowWidth(window) == width && pl::WindowHeight(window) == height; }, 3000);
    if (first && !resized) {
      std::fprintf(stderr, "  %s keeps its size\n", name.c_str());
      return;
    }
    if (first) EXPECT_EQ(asOpened, std::vector<std::string>{}) << name << " as opened, " << openedSize;
    first = false;
    Settle(500);
    EXPECT_EQ(FillFaults(window), std::vector<std::string>{}) << name << " resized to " << pl::WindowWidth(window) << "x" << pl::WindowHeight(window);
  }
}

int ActiveWindowAfter(const std::function<void()>& open) {
  open();
  Settle(300);
  return pl::GetActiveWindow();
}

void RunScenario(const std::string& home) {
  RunXDoTool("search --sync --onlyvisible --name Mallowscript windowactivate --sync");
  Settle(500);
  RunningDebugger& web = CreateWebViewDebugger();
  using Opener = void (*)(RunningDebugger&);
  for (auto [name, open, slot] : {std::tuple<const char*, Opener, int>{"Variable Viewer", OpenVariableWindow, VariableSlot},
                                  {"Procedure Callstack", OpenDebuggerHistoryWindow, HistorySlot},
                                  {"Memory Viewer", OpenMemoryViewer, MemorySlot},
                                  {"Library Viewer", OpenLibraryViewer, LibrarySlot},
                                  {"Profiler", OpenProfilerWindow, ProfilerSlot},
                                  {"Assembly", OpenAsmWindow, AsmSlot},
                                  {"Purifier", OpenPurifierWindow, PurifierSlot}}) {
    open(web);
    CheckWindow(name, web.Windows[size_t(slot)]);
  }
  OpenDebugOutputWindow(web);
  ShowDebugOutputWindow(web, true);
  CheckWindow("Debug Output", web.Windows[DebugOutputSlot]);
  EndDebugger(&web);

  Commands.OpenFileViewerWindow();
  CallService(Services.OpenFileInFileViewer, home + "notes.txt");
  CheckWindow("File Viewer", WINDOW_FileViewer);
  for (const char* tool : {"AsciiTable", "Explorer", "ProcedureBrowser", "VariableViewer", "Issues", "ColorPicker", "Templates", "ProjectPanel"})
    CheckWindow(std::string(tool) + " tool window", ActiveWindowAfter([&] { Commands.OpenPanelTool(tool); }));
  Commands.OpenStructureViewer();
  CheckWindow("Structure Viewer", WINDOW_StructureViewer);
  Commands.OpenFindWindow(false);
  CheckWindow("Find", WINDOW_Find);
  Commands.OpenFindInFilesWindow();
  CheckWindow("Find in Files", WINDOW_Grep);
  Commands.OpenCompilerOptionsWindow(false);
  CheckWindow("Compiler Options", WINDOW_Option);
  Commands.OpenAddToolsWindow();
  CheckWindow("Configure Tools", WINDOW_AddTools);
  Commands.OpenDiffDialog();
  CheckWindow("Compare Files", WINDOW_DiffDialog);
  Commands.OpenHistoryWindow();
  CheckWindow("Session History", WINDOW_EditHistory);
}

TEST(WindowSizesGui, EveryResizableWindowFillsItsSize) {
  std::string home = NewHomeFolder("windowsizesgui-");
  std::ofstream(home + "a.mw") << "Structure Point\n  x.l\nEndStructure\na = 1\n";
  std::ofstream(home + "notes.txt") << "notes\n";
  std::ofstream(home + "session.prefs") << "\n[ToolsPanel]\nActiveTools = 0\n";
  ConnectWholeIde();
  MessageBoxHook = [](const std::string&, const std::string& text, int) {
    std::fprintf(stderr, "message box: %s\n", text.c_str());
    return 7;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs", home + "a.mw"}, [&] { RunScenario(home); }));
}

}  // namespace
