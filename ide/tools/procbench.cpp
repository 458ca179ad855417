// Driver of bench/procedure_browser_bench.py: the IDE with a large source open
// and the procedure browser in the panel. Reports, as one JSON line, the
// milliseconds from an edit that adds a procedure to the browser listing it
// (the editor's rescan and the refresh), and of the refresh alone.
// Usage: mwprocbench SOURCE EDITS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "paneltools_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sourcetabs.h"
#include "testing/gui_test_support.h"
#include "testing/ide_parts.h"
#include "tools/tools.h"

namespace {

double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string Numbers(const std::vector<double>& values) {
  std::string text;
  for (double value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
  return "[" + text + "]";
}

void Measure(const std::string& file, int edits) {
  Prefs.ToolsPanel.UsedPanelTools.clear();
  for (PanelToolEntry& entry : Prefs.ToolsPanel.PanelToolList)
    if (entry.ToolId == "ProcedureBrowser") Prefs.ToolsPanel.UsedPanelTools.push_back(&entry);
  RebuildToolsPanel();
  if (OpenSourceFile(file, true) != 1 || !ActiveSource) return;
  int editor = int(ActiveSource->Editor);
  FlushEvents();
  std::vector<double> editTimes, refreshTimes;
  for (int i = 0; i < edits; i++) {
    int before = pl::CountGadgetItems(GADGET_ProcedureBrowser);
    intptr_t middle = pl::sci::PositionFromLine(editor, pl::sci::GetLineCount(editor) / 2);
    double start = Now();
    pl::sci::InsertText(editor, middle, "Procedure Added" + std::to_string(i) + "()\nEndProcedure\n");
    while (pl::CountGadgetItems(GADGET_ProcedureBrowser) == before && Now() - start < 5000) FlushEvents();
    editTimes.push_back(Now() - start);
    start = Now();
    UpdateProcedureBrowser(-1);
    refreshTimes.push_back(Now() - start);
  }
  std::printf("{\"entries\": %d, \"edit_ms\": %s, \"refresh_ms\": %s}\n", pl::CountGadgetItems(GADGET_ProcedureBrowser),
              Numbers(editTimes).c_str(), Numbers(refreshTimes).c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string file = argv[1], home = file.substr(0, file.rfind('/') + 1);
  int edits = std::atoi(argv[2]);
  ConnectIdeParts();
  MessageBoxHook = [](const std::string&, const std::string&, int) { return 7; };  // the edited file is not saved
  bool ran = RunIdeScenario({"-p", home + "bench.prefs"}, [&] { Measure(file, edits); });
  return ran ? 0 : 1;
}
