// The parent dialog's model: which containers may take a gadget, their items,
// and moving the gadget into one as one undo step. A container inside the
// gadget, or a splitter's own gadget, is never offered: either would make the
// gadget its own ancestor.
#include "ide/formdesigner/formdialogs.h"

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"

#include <algorithm>

namespace {

bool CanHoldGadgets(const FormGadget& g) {
  return g.type == FormKindScrollArea || g.type == FormKindContainer || g.type == FormKindPanel ||
         (g.type == FormKindFrame && (g.flags & FormFrameContainerBit) != 0);
}

// The gadget, what lies inside it at any depth, and a splitter's two gadgets:
// everything that moves along, in list order.
std::vector<int64_t> MovingIds(const FormWindow& w, const FormGadget& gadget) {
  std::vector<int64_t> ids;
  for (const FormGadget& g : w.gadgets)
    if (g.id == gadget.id || FormIsInside(w, g, gadget.id) ||
        (gadget.type == FormKindSplitter && (g.id == gadget.gadget1 || g.id == gadget.gadget2)))
      ids.push_back(g.id);
  return ids;
}

size_t IndexOf(const FormWindow& w, int64_t id) {
  for (size_t i = 0; i < w.gadgets.size(); ++i)
    if (w.gadgets[i].id == id) return i;
  return w.gadgets.size();
}

// Takes the moving gadgets out and puts them back, in their order, right after
// the new parent (at the end for the window). A splitter's gadgets come right
// before it, as the splitter's own rule asks.
void Reorder(FormWindow& w, const std::vector<int64_t>& ids, int64_t parent, const FormGadget& moved) {
  std::vector<FormGadget> block;
  for (int64_t id : ids) {
    size_t at = IndexOf(w, id);
    block.push_back(std::move(w.gadgets[at]));
    w.gadgets.erase(w.gadgets.begin() + std::ptrdiff_t(at));
  }
  if (moved.type == FormKindSplitter)
    std::stable_partition(block.begin(), block.end(),
                          [&](const FormGadget& g) { return g.id == moved.gadget1 || g.id == moved.gadget2; });
  size_t at = parent ? std::min(IndexOf(w, parent) + 1, w.gadgets.size()) : w.gadgets.size();
  w.gadgets.insert(w.gadgets.begin() + std::ptrdiff_t(at), std::make_move_iterator(block.begin()),
                   std::make_move_iterator(block.end()));
}

}  // namespace

std::vector<FormParentChoice> FormParentChoices(const FormWindow& w, const FormGadget& gadget) {
  std::vector<FormParentChoice> choices{{w.variable, 0}};
  std::vector<int64_t> excluded = MovingIds(w, gadget);
  for (const FormGadget& g : w.gadgets)
    if (CanHoldGadgets(g) && std::find(excluded.begin(), excluded.end(), g.id) == excluded.end())
      choices.push_back({g.variable, g.id});
  return choices;
}

std::vector<std::string> FormParentItems(const FormWindow& w, int64_t parent) {
  std::vector<std::string> names;
  if (const FormGadget* g = parent ? FormFindGadget(w, parent) : nullptr)
    for (const FormGadgetItems& item : g->items) names.push_back(item.name);
  return names;
}

void FormSetGadgetParent(FormWindow& w, int64_t id, int64_t parent, int64_t parentItem) {
  FormGadget* gadget = FormFindGadget(w, id);
  if (!gadget) return;
  std::vector<FormParentChoice> allowed = FormParentChoices(w, *gadget);
  if (std::none_of(allowed.begin(), allowed.end(), [&](const FormParentChoice& c) { return c.id == parent; })) return;
  std::vector<int64_t> ids = MovingIds(w, *gadget);
  bool first = true;
  for (int64_t each : ids) FormRecordGadgetUndo(first, w, *FormFindGadget(w, each), FormUndoAction::Change, 1), first = false;
  FormGadget& g = *FormFindGadget(w, id);
  int64_t width = g.x2 - g.x1, height = g.y2 - g.y1;
  g.parent = parent, g.parentitem = parentItem;
  g.x1 = g.y1 = 0, g.x2 = width, g.y2 = height;
  FormGadget moved = g;
  for (FormGadget& other : w.gadgets)
    if (moved.type == FormKindSplitter && (other.id == moved.gadget1 || other.id == moved.gadget2))
      other.parent = parent, other.parentitem = parentItem;
  Reorder(w, ids, parent, moved);
  FormLayoutSplitters(w);
  for (int64_t each : ids) FormRecordGadgetUndo(false, w, *FormFindGadget(w, each), FormUndoAction::Change, 0);
  RefreshFormObjectList(&w);
  FormSetModified(true);
  FormCanvasDirty = true;
}
