// The preference pages of the panel tools: the preferences window's working copy
// of a tool's settings, the page made from it and read back, Apply and the
// change test, over the few integer settings each page shows.
#include <algorithm>
#include <memory>

#include "paneltools_private.h"
#include "platform/gui/gadgets.h"

void InstallPreferencePage(PanelTool& Tool, ToolPreferencePage Page) {
  auto page = std::make_shared<ToolPreferencePage>(std::move(Page));
  auto working = std::make_shared<std::vector<int32_t>>();
  PanelToolMethods& m = Tool.Methods;
  m.PreferenceStart = [page, working](PanelTool&) { *working = page->Settings(); };
  m.PreferenceApply = [page, working](PanelTool&) {
    if (!working->empty()) page->TakeSettings(*working);  // empty: the window never started the page
  };
  m.PreferencePageCreate = [page, working](PanelTool& tool) { page->Make(tool, *working); };
  m.PreferencePageRead = [page, working](PanelTool&) { *working = page->Read(); };
  m.PreferencePageEvent = [](PanelTool&, int) {};
  m.PreferenceChanged = [page, working](PanelTool&, int pageShown) {
    if (!pageShown && working->empty()) return 0;
    return int((pageShown ? page->Read() : *working) != page->Settings());
  };
}

int WidestGadget(const std::vector<int>& Gadgets) {
  int widest = 0;
  for (int gadget : Gadgets) {
    int w = 0, h = 0;
    pl::GadgetRequiredSize(gadget, w, h);
    widest = std::max(widest, w);
  }
  return widest;
}

int GadgetNaturalHeight(int Gadget) {
  int w = 0, h = 0;
  pl::GadgetRequiredSize(Gadget, w, h);
  return h;
}
