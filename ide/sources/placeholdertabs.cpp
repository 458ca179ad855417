// A plain row of tabs for the open sources, standing in for the tab bar: a panel
// gadget whose pages stay empty (the editors lie below it in the source container).
// It offers selection only; the tab bar brings close buttons, colours and the rest.
#include "sourcetabs.h"

#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "shell/windownumbers.h"

namespace {

constexpr int RowHeight = 32;  // the tabs of the panel without room for a page

}  // namespace

void CreateSourceTabs() {
  pl::PanelGadget(GADGET_FilesPanel, 0, 0, 100, RowHeight);
  pl::CloseGadgetList();
}

void AddSourceTab(const std::string& text) {
  pl::AddGadgetItem(GADGET_FilesPanel, -1, text);
}

void RemoveSourceTab(int index) { pl::RemoveGadgetItem(GADGET_FilesPanel, index); }

void SelectSourceTab(int index) {
  if (pl::GetGadgetState(GADGET_FilesPanel) != index) pl::SetGadgetState(GADGET_FilesPanel, index);
}

void SetSourceTabText(int index, const std::string& text) { pl::SetGadgetItemText(GADGET_FilesPanel, index, text); }

void SetSourceTabColors(int, int, int) {}  // the panel's tabs keep the theme's colours

int SourceTabsHeight() { return pl::IsGadget(GADGET_FilesPanel) ? pl::GadgetHeight(GADGET_FilesPanel) : 0; }

void SourceTabsEvent(int eventType) {
  if (eventType == pl::GadgetChange) SourceTabChosen(pl::GetGadgetState(GADGET_FilesPanel));
}
