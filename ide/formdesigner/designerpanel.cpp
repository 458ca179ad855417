// The property panel of the running IDE at the right of the design canvas,
// created with the designer: the object list's tree with its popup (rename a
// tab, delete), the property grid below it, and the desktop requesters its
// rows open (colour, font, image file, the resize question). GUI thread only.
#include "ide/formdesigner/designerpanel.h"

#include "editor/editor.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/formdialogs.h"
#include "ide/formdesigner/propertygrid.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/images.h"
#include "platform/gui/requesters.h"
#include "preferences/colortable.h"
#include "shell/catalog.h"
#include "shell/shell.h"
#include "shell/windownumbers.h"
#include "sources/opensources.h"
#include "sources/sources.h"

int64_t ObjectPopupEntry = -1;

namespace {

constexpr int TreeHeight = 150, PopupObjectList = 97;

std::string FormText(const std::string& key) { return Language("Form", key); }

std::vector<const SourceScanData*> ProcedureSources() {
  std::vector<const SourceScanData*> sources;
  for (const auto& source : SourceList)
    if (source.get() != ProjectSource && !source->FormWindow)
      if (const SourceScanData* scan = SourceScanDataOf(*source)) sources.push_back(scan);
  return sources;
}

// A double click on a gadget's event procedure row: the window's event file
// at the procedure's line (line 1 when no line holds it); nothing without a file.
void GotoEventProcedure(const std::string& name) {
  FormWindow* w = FormActiveWindow;
  if (!w) return;
  std::string file = w->eventfile;
  int64_t line = FormEventProcedureLine(file, name);
  if (line < 0 || !OpenSourceFile(file, true) || !ActiveSource) return;
  GotoSourcePosition(*ActiveSource, int32_t(line + 1), 1);
}

void InstallRequesters() {
  FormRequesters.gotoEventProcedure = GotoEventProcedure;
  FormRequesters.chooseColor = [](int64_t color) -> int64_t {
    int chosen = pl::ColorRequester(color < 0 ? 0xFFFFFF : int(ColorToDisplay(int32_t(color))));
    return chosen < 0 ? -1 : int64_t(ColorToDisplay(chosen));
  };
  FormRequesters.chooseFont = [](std::string& name, int64_t& size, int& style) {
    pl::FontChoice initial{name, int(size > 0 ? size : 10), style};
    std::optional<pl::FontChoice> chosen = pl::FontRequester(initial);
    if (!chosen) return false;
    name = chosen->name, size = chosen->size, style = chosen->style & (pl::FontBold | pl::FontItalic);
    return true;
  };
  FormRequesters.chooseImageFile = [] {
    std::vector<std::string> files = pl::OpenFileRequester(FormText("SelectImage"), "", FormText("MaskAllFiles"), 0);
    return files.empty() ? std::string() : files.front();
  };
  FormRequesters.askYesNo = [](const std::string& question) {
    return ShowMessageRequester("Mallowscript", question, pl::MessageYesNo) == pl::ResultYes;
  };
  FormRequesters.imageSize = [](int64_t& width, int64_t& height, const std::string& path) {
    int image = pl::LoadImage(-1, path);
    if (image == -1) return false;
    width = pl::ImageWidth(image), height = pl::ImageHeight(image);
    pl::FreeImage(image);
    return true;
  };
}

// The tree keeps each item's open state by its text across rebuilds; new
// entries come open.
void FillObjectTree() {
  std::vector<std::pair<std::string, int>> states;
  for (int item = 0; item < pl::CountGadgetItems(Form_PropObjList); ++item)
    states.emplace_back(pl::GetGadgetItemText(Form_PropObjList, item),
                        pl::GetGadgetItemState(Form_PropObjList, item) & ~pl::ItemSelected);
  pl::ClearGadgetItems(Form_PropObjList);
  for (const FormObjectEntry& entry : FormObjectList) pl::AddGadgetItem(Form_PropObjList, -1, entry.name, -1, entry.level);
  // States once every item is there: an item opens only with its children in place.
  for (size_t item = 0; item < FormObjectList.size(); ++item) {
    int state = pl::ItemExpanded;
    for (const auto& [text, remembered] : states)
      if (text == FormObjectList[item].name) state = remembered;
    pl::SetGadgetItemState(Form_PropObjList, int(item), state);
  }
}

const FormObjectEntry* ChosenEntry() {
  int item = pl::GetGadgetState(Form_PropObjList);
  return item >= 0 && size_t(item) < FormObjectList.size() ? &FormObjectList[size_t(item)] : nullptr;
}

// A click selects the entry's gadget on the canvas and shows it; a right click
// opens the entry's popup.
void ObjectTreeEvent(const pl::Event& event) {
  FormWindow* w = FormActiveWindow;
  const FormObjectEntry* entry = ChosenEntry();
  if (!w || !entry || w->codeview) return;
  if (event.type == pl::GadgetRightClick) {
    ObjectPopupEntry = pl::GetGadgetState(Form_PropObjList);
    const FormGadget* g = FormFindGadget(*w, entry->gadgetid);
    pl::DisableMenuItem(PopupObjectList, 126, !(g && g->type == FormKindPanel && entry->item >= 0));
    pl::DisplayPopupMenu(PopupObjectList, WINDOW_Main);
    return;
  }
  if (event.type != pl::GadgetLeftClick && event.type != pl::GadgetChange) return;
  for (FormGadget& g : w->gadgets) g.selected = g.id == entry->gadgetid;
  if (const FormGadget* g = FormFindGadget(*w, entry->gadgetid)) PropertyGridShowGadget(*g);
  else PropertyGridShowWindow(*w);
  FormCanvasDirty = true;
}

}  // namespace

void ObjectListCommand(int item) {
  FormWindow* w = FormActiveWindow;
  if (!w || ObjectPopupEntry < 0 || size_t(ObjectPopupEntry) >= FormObjectList.size()) return;
  FormObjectEntry entry = FormObjectList[size_t(ObjectPopupEntry)];
  ObjectPopupEntry = -1;
  if (item == 125) return FormDeleteObjectEntry(*w, entry.gadgetid, int(entry.item));
  std::optional<std::string> name = pl::InputRequester("", FormText("NewTabName"), entry.name);
  if (name && !name->empty()) FormRenameTab(*w, entry.gadgetid, int(entry.item), *name);
}

void CreatePropertyPanel(int window) {
  pl::TreeGadget(Form_PropObjList, 0, 0, PropertyPanelWidth, TreeHeight);
  pl::BindGadgetEvent(Form_PropObjList, ObjectTreeEvent);
  FormObjectListRefreshed = FillObjectTree;
  pl::CreatePopupMenu(PopupObjectList);
  pl::MenuItem(126, FormText("Rename"));
  pl::MenuItem(125, FormText("Delete"));
  pl::MenuBar();
  pl::MenuItem(20, FormText("Cut"));
  pl::MenuItem(21, FormText("Copy"));
  pl::MenuItem(22, FormText("Paste"));
  Grid* grid = GridCreate(0, 0, PropertyPanelWidth, 100, window, 3, 0, 20, 80, "Lucida Grande", 11,
                          uint32_t(ToolsPanelFrontColor), GADGET_Form, 0);
  if (!grid) return;
  PropertyTextColor = uint32_t(ToolsPanelFrontColor);
  GridSetColor(grid, 15, uint32_t(ToolsPanelBackColor));
  GridSetAttribute(grid, 5, 1);    // no horizontal scroll bar
  GridSetAttribute(grid, 20, 1);   // no row headers
  GridSetAttribute(grid, 21, 1);   // no column headers: the sections title the rows
  PropertyGridAttach(grid);
  PropertyProcedureSources = ProcedureSources;
  InstallRequesters();
}

void LayoutPropertyPanel(int x, int height) {
  pl::ResizeGadget(Form_PropObjList, x, 0, PropertyPanelWidth, TreeHeight);
  if (PropertyGrid) GridResize(PropertyGrid, x, TreeHeight + 4, PropertyPanelWidth, std::max(height - TreeHeight - 4, 40));
}
