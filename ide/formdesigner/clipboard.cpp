// The designer's gadget clipboard and selection commands on the active form
// window: copy, paste, cut, duplicate, delete with children, select all and the
// four alignments. Each change is one undo step and marks the form modified.
#include "ide/formdesigner/editing.h"

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/propertygrid.h"

#include <algorithm>
#include <cstddef>
#include <map>

// Copy, paste and duplicate share this counter: a copy sets it to 0, and each paste or duplicate
// raises it to number the new names. FormClipboard holds plain gadget values with containers ahead
// of their children, so a paste can rebuild the tree in one pass. The editing commands record
// their undo entries, ask for a canvas redraw and end in FormSetModified, which does nothing
// without an active window.
int64_t FormPasteCounter = 0;
std::function<void(bool)> FormModifiedHook;

namespace {

// The fields a copy carries; the rest a pasted or duplicated gadget has empty.
FormGadget CarriedCopy(const FormGadget& g) {
  // id, selected, splitter, gadget1 and gadget2 are not assigned below and keep their defaults, so
  // callers set id and selected themselves. A field added to FormGadget is lost in copies until it
  // is listed here too.
  FormGadget c;
  c.caption = g.caption, c.variable = g.variable, c.x1 = g.x1, c.x2 = g.x2, c.y1 = g.y1, c.y2 = g.y2;
  c.lockleft = g.lockleft, c.lockright = g.lockright, c.locktop = g.locktop, c.lockbottom = g.lockbottom;
  c.image = g.image, c.flags = g.flags, c.type = g.type, c.min = g.min, c.max = g.max;
  c.frontcolor = g.frontcolor, c.backcolor = g.backcolor, c.fontname = g.fontname, c.fontsize = g.fontsize;
  c.fontflags = g.fontflags, c.parent = g.parent, c.parentitem = g.parentitem, c.currentitem = g.currentitem;
  c.tqany = g.tqany, c.state = g.state, c.custominit = g.custominit, c.customcreate = g.customcreate;
  c.items = g.items, c.columns = g.columns;
  return c;
}

// The clipboard copies' parents: a gadget id, or (below 0) -(index + 1) of the
// clipboard copy of its container.
void CopyTree(FormWindow& window, const FormGadget& gadget, int64_t parent) {
  // Listed before the recursion, so no gadget enters the clipboard twice.
  FormCopiedGadgets.push_back(gadget.id);
  FormGadget copy = CarriedCopy(gadget);
  copy.variable += "_Copy";
  copy.parent = parent;
  FormClipboard.push_back(copy);
  // The size after the push is index + 1: the first copy gives -1 and the second -2. Its children
  // store that number as their parent, which cannot be mistaken for a gadget id.
  int64_t self = -int64_t(FormClipboard.size());
  for (const FormGadget& child : window.gadgets)
    if (child.parent == gadget.id && std::find(FormCopiedGadgets.begin(), FormCopiedGadgets.end(), child.id) == FormCopiedGadgets.end())
      CopyTree(window, child, self);
}

void Deselect(FormWindow& window) {
  for (FormGadget& g : window.gadgets) g.selected = false;
}

}  // namespace

void FormSetModified(bool modified) {
  if (!FormActiveWindow) return;
  FormActiveWindow->modified = modified;
  // The hook is optional, and runs only when there is a form whose flag was set.
  if (FormModifiedHook) FormModifiedHook(modified);
}

void FormCopySelection() {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  // Emptied before the selection is looked at, so copying with nothing selected leaves an empty
  // clipboard.
  FormClipboard.clear(), FormCopiedGadgets.clear();
  FormPasteCounter = 0;
  std::vector<int64_t> selected;
  for (const FormGadget& g : window->gadgets)
    if (g.selected && g.type != FormKindSplitter && g.splitter == 0) selected.push_back(g.id);
  // A selected child may already have come along with its selected container; the list of copied
  // ids keeps it from being copied again.
  for (int64_t id : selected)
    if (std::find(FormCopiedGadgets.begin(), FormCopiedGadgets.end(), id) == FormCopiedGadgets.end())
      if (const FormGadget* g = FormFindGadget(*window, id)) CopyTree(*window, *g, g->parent);
}

void FormPasteGadgets() {
  FormWindow* window = FormActiveWindow;
  // Raised before the checks, so a paste that finds nothing to do still uses up a number.
  ++FormPasteCounter;
  if (!window || FormClipboard.empty()) return;
  Deselect(*window);
  std::vector<int64_t> newIds;   // by clipboard index
  for (const FormGadget& copy : FormClipboard) {
    FormGadget g = copy;
    // Button_0 was stored as Button_0_Copy, so the first paste names it Button_0_Copy1 and the
    // second Button_0_Copy2.
    g.variable = copy.variable + std::to_string(FormPasteCounter);
    g.selected = true;
    g.id = FormNextGadgetId++;
    if (copy.parent < 0 && size_t(-copy.parent - 1) < newIds.size()) {
      // A parent of -1 gives index 0, the new id of the first clipboard entry. CopyTree stores a
      // container before its children, so that id is already in newIds.
      g.parent = newIds[size_t(-copy.parent - 1)];
    } else if (copy.parent <= 0 || !FormFindGadget(*window, copy.parent)) {
      // The container is gone from this window or there was none, so the gadget lands on the
      // window itself and its item number loses its meaning.
      g.parent = 0, g.parentitem = 0;
    }
    newIds.push_back(g.id);
    window->gadgets.push_back(g);
  }
  bool first = true;
  // Undo entries wait until all the gadgets are in the list, and look them up by id because
  // push_back may have moved the elements. Only the first passes true, which keeps the paste one
  // undo step.
  for (int64_t id : newIds) {
    FormRecordGadgetUndo(first, *window, *FormFindGadget(*window, id), FormUndoAction::Create, 0);
    first = false;
  }
  RefreshFormObjectList(window);
  PropertyGridShowGadget(window->gadgets.back());   // the last one pasted
  FormCanvasDirty = true;
  FormSetModified(true);
}

void FormCollectForDelete(const FormGadget& gadget) {
  // The id goes in ahead of its children's and only once, even when a gadget is reached both by
  // its own selection and through its container.
  if (std::find(FormDeleteList.begin(), FormDeleteList.end(), gadget.id) == FormDeleteList.end())
    FormDeleteList.push_back(gadget.id);
  if (!FormActiveWindow) return;
  for (const FormGadget& child : FormActiveWindow->gadgets)
    if (child.parent == gadget.id && std::find(FormDeleteList.begin(), FormDeleteList.end(), child.id) == FormDeleteList.end())
      FormCollectForDelete(child);
}

// Every collected splitter frees its two gadgets first, so a container that
// holds a splitter deletes them too whatever the list order; each collected
// gadget is deleted once, and a gadget still held by a kept splitter stays.
void FormDeleteCollected() {
  FormWindow* window = FormActiveWindow;
  if (!window || FormDeleteList.empty()) return;
  FormSetModified(true);
  // This pass must finish before any deletion: with splitter 7 holding 5 and 6 and the list 5, 7,
  // 6, gadget 5 would otherwise be skipped as still held when its turn came.
  for (int64_t id : FormDeleteList)
    if (FormGadget* g = FormFindGadget(*window, id); g && g->type == FormKindSplitter)
      for (FormGadget& child : window->gadgets)
        if (child.id == g->gadget1 || child.id == g->gadget2) child.splitter = 0;
  bool first = true;
  for (int64_t id : FormDeleteList) {
    // Searched anew for each id, since every erase shifts the gadgets behind it.
    auto at = std::find_if(window->gadgets.begin(), window->gadgets.end(), [&](const FormGadget& g) { return g.id == id; });
    if (at == window->gadgets.end() || at->splitter != 0) continue;
    // Recorded while the gadget still exists; after the erase there is nothing left to store.
    FormRecordGadgetUndo(first, *window, *at, FormUndoAction::Delete, 0);
    first = false;
    // The alignment reference must not outlive its gadget.
    if (window->alignref == id) window->alignref = 0;
    window->gadgets.erase(at);
  }
  FormDeleteList.clear();
  RefreshFormObjectList(window);
  FormCanvasDirty = true;
}

void FormDeleteSelection() {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  std::vector<int64_t> selected;
  for (const FormGadget& g : window->gadgets)
    if (g.selected) selected.push_back(g.id);
  for (int64_t id : selected)
    if (const FormGadget* g = FormFindGadget(*window, id)) FormCollectForDelete(*g);
  FormDeleteCollected();
}

void FormCutSelection() {
  // The copy reads the gadgets from the window, so it has to come before the deletion.
  FormCopySelection();
  FormDeleteSelection();
}

void FormDuplicateGadget() {
  FormWindow* window = FormActiveWindow;
  if (!window || window->codeview) return;
  // Just the first selected gadget in list order is duplicated, without its children.
  auto source = std::find_if(window->gadgets.begin(), window->gadgets.end(), [](const FormGadget& g) { return g.selected; });
  if (source == window->gadgets.end()) return;
  ++FormPasteCounter;
  FormGadget g = CarriedCopy(*source);
  source->selected = false;
  size_t last = g.variable.rfind('_');
  // The number after the last underscore is replaced: with the counter at 1, Button_3 gives
  // Button_1, and a name without an underscore such as Ok gives Ok_1.
  std::string stem = last == std::string::npos ? g.variable + "_" : g.variable.substr(0, last + 1);
  g.variable = stem + std::to_string(FormPasteCounter);
  int64_t height = source->y2 - source->y1;
  // The copy sits directly below its source: y 10 to 35 gives 35 to 60, with x unchanged.
  g.y1 = source->y2, g.y2 = source->y2 + height;
  g.selected = true;
  g.id = FormNextGadgetId++;
  // The insert may move the vector's elements, so source is not used after this line; placed
  // points to the new gadget.
  auto placed = window->gadgets.insert(source + 1, g);
  FormRecordGadgetUndo(true, *window, *placed, FormUndoAction::Create, 0);
  RefreshFormObjectList(window);
  PropertyGridShowGadget(*placed);   // the copy is the one selected
  FormCanvasDirty = true;
  FormSetModified(true);
}

void FormSelectAll() {
  if (!FormActiveWindow) return;
  // Children are deselected; copying and deleting reach them through their containers.
  for (FormGadget& g : FormActiveWindow->gadgets) g.selected = g.parent == 0;
  FormCanvasDirty = true;
}

// Without a reference gadget that still exists nothing changes.
void FormAlignSelection(FormAlignment alignment) {
  FormWindow* window = FormActiveWindow;
  const FormGadget* reference = window && window->alignref ? FormFindGadget(*window, window->alignref) : nullptr;
  if (!reference) return;
  // Held by value, because the loop may also write to the reference gadget when it is selected.
  FormGadget ref = *reference;
  bool first = true;
  for (FormGadget& g : window->gadgets) {
    if (!g.selected) continue;
    // Each gadget is recorded before and after its change, and only the very first record opens
    // the undo step.
    FormRecordGadgetUndo(first, *window, g, FormUndoAction::Change, 1);
    first = false;
    int64_t w = g.x2 - g.x1, h = g.y2 - g.y1;
    switch (alignment) {
      // Left and Top move a gadget and keep its size: x 40 to 100 against a reference at 10
      // becomes 10 to 70. Width and Height keep its left or top edge and move the opposite one.
      case FormAlignment::Left: g.x1 = ref.x1, g.x2 = ref.x1 + w; break;
      case FormAlignment::Top: g.y1 = ref.y1, g.y2 = ref.y1 + h; break;
      case FormAlignment::Width: g.x2 = g.x1 + (ref.x2 - ref.x1); break;
      case FormAlignment::Height: g.y2 = g.y1 + (ref.y2 - ref.y1); break;
    }
    FormRecordGadgetUndo(false, *window, g, FormUndoAction::Change, 0);
  }
  // Still true when no gadget was selected, so the form is not marked modified.
  if (first) return;
  FormLayoutSplitters(*window);
  FormCanvasDirty = true;
  FormSetModified(true);
}

void FormAddToolbarItem(FormToolbarAddition kind) {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  FormRecordListUndo(true, *window, FormUndoList::Toolbar, 0);
  FormToolbar item;
  // The new id is worked out from the window before the item joins it; a separator keeps the
  // default id.
  if (kind != FormToolbarAddition::Separator) item.id = FormNewToolbarId(*window);
  item.separator = kind == FormToolbarAddition::Separator, item.toggle = kind == FormToolbarAddition::Toggle;
  window->toolbar.push_back(item);
  FormRecordListUndo(false, *window, FormUndoList::Toolbar, 1);
  FormCanvasDirty = true;
  FormSetModified(true);
}

void FormAddStatusField(FormStatusAddition kind) {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  FormRecordListUndo(true, *window, FormUndoList::StatusBar, 0);
  FormStatusbar field;
  // Every kind of field starts with this width; only a label also gets text.
  field.width = 50;
  if (kind == FormStatusAddition::Label) field.text = "Label";
  field.progressbar = kind == FormStatusAddition::ProgressBar;
  window->statusbar.push_back(field);
  FormRecordListUndo(false, *window, FormUndoList::StatusBar, 1);
  FormCanvasDirty = true;
  FormSetModified(true);
}

void FormRemoveMenuEntry(size_t index) {
  FormWindow* window = FormActiveWindow;
  if (!window || index >= window->menus.size()) return;
  FormRecordListUndo(true, *window, FormUndoList::Menu, 0);
  // The entry goes together with the deeper entries right behind it: for levels 0, 1, 2, 1, 0 and
  // index 1, end stops at 3, so entries 1 and 2 are erased.
  size_t end = index + 1;
  while (end < window->menus.size() && window->menus[end].level > window->menus[index].level) ++end;
  window->menus.erase(window->menus.begin() + std::ptrdiff_t(index), window->menus.begin() + std::ptrdiff_t(end));
  FormRecordListUndo(false, *window, FormUndoList::Menu, 1);
  // The erase shifts the later entries, so a remembered index could point to another one.
  PropertyMenuItem = -1;
  FormCanvasDirty = true;
  FormSetModified(true);
}
