// The Tools page's settings of one panel tool: the tool chosen in either tool
// list shows its own page in a scroll area of the frame below them. A page is
// read back before it goes, and Apply makes it anew and puts every tool's
// working copy in force.
#include "catalog.h"
#include "paneltools.h"
#include "platform/gui/gadgets.h"
#include "preferenceswindow.h"
#include "preferenceswindow_private.h"
#include "windownumbers.h"

#define G(name) GADGET_Preferences_##name

namespace prefswindow {
namespace {

PanelTool* ShownTool = nullptr;  // the tool whose page is shown

void SetFrameTitle() {
  std::string title = Text("Preferences", "Configuration");
  if (ShownTool) title += " - " + Text("ToolsPanel", ShownTool->LongNameKey);
  pl::SetGadgetText(G(ToolSettingsTitle), title);
}

void MakePage(PanelTool& tool) {
  if (!pl::OpenGadgetList(G(ToolSettingsContainer))) return;
  int area = pl::ScrollAreaGadget(G(ToolSettingsScrollArea), 0, 0, pl::GadgetWidth(G(ToolSettingsContainer)),
                                  pl::GadgetHeight(G(ToolSettingsContainer)), tool.PreferencePageWidth, tool.PreferencePageHeight, 10);
  if (area != -1) tool.Methods.PreferencePageCreate(tool), pl::CloseGadgetList();
  pl::CloseGadgetList();
  if (area == -1) return;
  // The tool may have measured its page anew while making it.
  pl::SetGadgetAttribute(G(ToolSettingsScrollArea), pl::ScrollAreaInnerWidth, tool.PreferencePageWidth);
  pl::SetGadgetAttribute(G(ToolSettingsScrollArea), pl::ScrollAreaInnerHeight, tool.PreferencePageHeight);
  ShownTool = &tool;
}

// Reads the shown page back and frees it.
void ClosePage() {
  if (!ShownTool) return;
  ShownTool->Methods.PreferencePageRead(*ShownTool);
  if (pl::IsGadget(G(ToolSettingsScrollArea))) pl::FreeGadget(G(ToolSettingsScrollArea));
  ShownTool = nullptr;
}

bool HasPage(const PanelTool& tool) {
  const PanelToolMethods& m = tool.Methods;
  return tool.HasPreferencePage && m.PreferenceStart && m.PreferencePageCreate && m.PreferencePageRead && m.PreferenceChanged &&
         m.PreferenceApply;
}

}  // namespace

void StartToolPages() {
  ShownTool = nullptr;
  for (PanelTool& tool : PanelToolList)
    if (HasPage(tool)) tool.Methods.PreferenceStart(tool);
}

void ShowToolPage(const std::string& ToolId) {
  PanelTool* tool = ToolId.empty() ? nullptr : FindPanelTool(ToolId);
  if (tool && !HasPage(*tool)) tool = nullptr;
  if (tool == ShownTool || !Made(G(ToolSettingsContainer))) return;
  ClosePage();
  if (tool) MakePage(*tool);
  SetFrameTitle();
}

bool ToolPageEvent(int Gadget) {
  if (!ShownTool) return false;
  if (ShownTool->Methods.PreferencePageEvent) ShownTool->Methods.PreferencePageEvent(*ShownTool, Gadget);
  return true;
}

bool ToolPagesChanged() {
  for (PanelTool& tool : PanelToolList)
    if (HasPage(tool) && tool.Methods.PreferenceChanged(tool, &tool == ShownTool)) return true;
  return false;
}

void ApplyToolPages() {
  if (PanelTool* shown = ShownTool) {
    ClosePage();
    MakePage(*shown);
    SetFrameTitle();
  }
  for (PanelTool& tool : PanelToolList)
    if (HasPage(tool)) tool.Methods.PreferenceApply(tool);
}

const PanelTool* ShownToolPage() { return ShownTool; }

void ForgetToolPage() { ShownTool = nullptr; }  // its gadgets went with the window

}  // namespace prefswindow
