// The designer's undo history: whole copies of gadgets, of a bar or the menu,
// or of the window's properties, taken before and after each change. A
// window's history lives as long as the window; recording drops the redo steps.
#include "ide/formdesigner/editing.h"

#include "ide/formdesigner/canvas.h"

#include <algorithm>
#include <cstddef>

namespace {

// Every field a step keeps: all but the tooltip and the gadget's image, and
// the designer's own marks (selection, drag start, handle).
void RestoreGadget(FormGadget& live, const FormGadget& copy) {
  std::string tooltip = live.tooltip;
  bool tooltipvariable = live.tooltipvariable, selected = live.selected;
  FormImageRef image = live.image;
  int64_t dragx = live.dragx, dragy = live.dragy;
  int handle = live.handle;
  live = copy;
  live.tooltip = tooltip, live.tooltipvariable = tooltipvariable, live.image = image;
  live.selected = selected, live.dragx = dragx, live.dragy = dragy, live.handle = handle;
}

void RelinkSplitter(FormWindow& window, const FormGadget& gadget) {
  if (gadget.type != FormKindSplitter) return;
  for (FormGadget& child : window.gadgets)
    if (child.id == gadget.gadget1 || child.id == gadget.gadget2) child.splitter = gadget.id;
}

FormUndoStep& OpenOrExtend(bool newStep, FormWindow& window, FormUndoAction action) {
  if (window.undopos + 1 < int64_t(window.undo.size())) window.undo.resize(size_t(window.undopos + 1));
  while (int64_t(window.undo.size()) > FormUndoLimit) window.undo.erase(window.undo.begin());
  if (newStep || window.undo.empty()) window.undo.push_back(FormUndoStep{action});
  window.undopos = int64_t(window.undo.size()) - 1;
  return window.undo.back();
}

FormUndoWindow WindowCopy(const FormWindow& w) {
  return {w.x, w.y, w.width, w.height, w.variable, w.caption, w.captionvariable, w.flags, w.tqany, w.color,
          w.generateevents, w.disabled, w.hidden, w.eventfile, w.eventproc};
}

void RestoreWindow(FormWindow& w, const FormUndoWindow& c) {
  w.x = c.x, w.y = c.y, w.width = c.width, w.height = c.height, w.variable = c.variable, w.caption = c.caption;
  w.captionvariable = c.captionvariable, w.flags = c.flags, w.tqany = c.tqany, w.color = c.color;
  w.generateevents = c.generateevents, w.disabled = c.disabled, w.hidden = c.hidden;
  w.eventfile = c.eventfile, w.eventproc = c.eventproc;
}

void InsertAt(FormWindow& window, const FormGadget& copy, bool byIndex) {
  FormGadget gadget;
  RestoreGadget(gadget, copy);
  gadget.selected = false;
  size_t at = byIndex ? std::min(size_t(std::max<int64_t>(copy.undoindex, 0)), window.gadgets.size()) : window.gadgets.size();
  window.gadgets.insert(window.gadgets.begin() + std::ptrdiff_t(at), gadget);
}

void RemoveById(FormWindow& window, const std::vector<FormGadget>& copies) {
  std::erase_if(window.gadgets, [&](const FormGadget& g) {
    return std::any_of(copies.begin(), copies.end(), [&](const FormGadget& c) { return c.id == g.id; });
  });
}

// Puts the gadgets of a change step back at the places the copies recorded
// (re-parenting moves a gadget in the list): the recorded ones are taken out,
// the others keep their order, then each goes in at its place, lowest first.
void RestorePlaces(FormWindow& window, const std::vector<const FormGadget*>& copies) {
  std::vector<const FormGadget*> placed;
  for (const FormGadget* copy : copies)
    if (copy->undoindex >= 0 && FormFindGadget(window, copy->id)) placed.push_back(copy);
  std::sort(placed.begin(), placed.end(), [](const FormGadget* a, const FormGadget* b) { return a->undoindex < b->undoindex; });
  std::vector<FormGadget> taken;
  for (const FormGadget* copy : placed) {
    auto at = std::find_if(window.gadgets.begin(), window.gadgets.end(), [&](const FormGadget& g) { return g.id == copy->id; });
    taken.push_back(std::move(*at));
    window.gadgets.erase(at);
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    size_t at = std::min(size_t(placed[i]->undoindex), window.gadgets.size());
    window.gadgets.insert(window.gadgets.begin() + std::ptrdiff_t(at), std::move(taken[i]));
  }
}

void RestoreHalf(FormWindow& window, const std::vector<FormGadget>& copies, bool secondHalf) {
  size_t half = copies.size() / 2;
  std::vector<const FormGadget*> restored;
  for (size_t i = secondHalf ? half : 0; i < (secondHalf ? copies.size() : half); ++i)
    if (FormGadget* live = FormFindGadget(window, copies[i].id)) RestoreGadget(*live, copies[i]), restored.push_back(&copies[i]);
  RestorePlaces(window, restored);
  for (const FormGadget* copy : restored) RelinkSplitter(window, *FormFindGadget(window, copy->id));
}

// The lists of a step that is not a gadget step, undone (before) or redone
// (after). A step may hold two lists: an event procedure set on a toolbar
// button is also set on the menu entry of the same constant.
void RestoreLists(FormWindow& window, const FormUndoStep& step, bool after) {
  bool restored = false;
  if (!step.toolbarbefore.empty() || !step.toolbarafter.empty())
    window.toolbar = after ? step.toolbarafter : step.toolbarbefore, restored = true;
  if (!step.statusbarbefore.empty() || !step.statusbarafter.empty())
    window.statusbar = after ? step.statusbarafter : step.statusbarbefore, restored = true;
  if (!step.menubefore.empty() || !step.menuafter.empty())
    window.menus = after ? step.menuafter : step.menubefore, restored = true;
  if (!step.windows.empty()) RestoreWindow(window, after ? step.windows.back() : step.windows.front()), restored = true;
  if (!restored) return;
  PropertyToolbarItem = PropertyStatusField = PropertyMenuItem = -1;   // indexes into lists just replaced
  FormCanvasDirty = true;
}

void AfterGadgetStep(FormWindow& window) {
  for (FormGadget& gadget : window.gadgets) RelinkSplitter(window, gadget);
  FormLayoutSplitters(window);
  RefreshFormObjectList(&window);
  FormCanvasDirty = true;
}

}  // namespace

void FormRecordGadgetUndo(bool newStep, FormWindow& window, const FormGadget& gadget, FormUndoAction action, int placement) {
  FormUndoStep& step = OpenOrExtend(newStep, window, action);
  FormGadget copy = gadget;
  copy.tooltip.clear(), copy.tooltipvariable = false, copy.image = 0;
  copy.undoindex = -1;   // a copy of no gadget of the list keeps no place
  for (size_t i = 0; i < window.gadgets.size(); ++i)
    if (&window.gadgets[i] == &gadget) copy.undoindex = int64_t(i);
  // "Before" copies stay together in the first half of a change step.
  if (placement == 1 && step.gadgets.size() / 2 >= 1)
    step.gadgets.insert(step.gadgets.begin() + std::ptrdiff_t(step.gadgets.size() / 2), copy);
  else
    step.gadgets.push_back(copy);
}

void FormRecordListUndo(bool newStep, FormWindow& window, FormUndoList list, int placement) {
  FormUndoStep& step = OpenOrExtend(newStep, window, FormUndoAction::Change);
  bool after = placement == 1;
  switch (list) {
    case FormUndoList::Toolbar: (after ? step.toolbarafter : step.toolbarbefore) = window.toolbar; break;
    case FormUndoList::StatusBar: (after ? step.statusbarafter : step.statusbarbefore) = window.statusbar; break;
    case FormUndoList::Menu: (after ? step.menuafter : step.menubefore) = window.menus; break;
  }
}

void FormRecordWindowUndo(bool newStep, FormWindow& window) {
  OpenOrExtend(newStep, window, FormUndoAction::Change).windows.push_back(WindowCopy(window));
}

namespace {

void UndoStep(FormWindow& window, const FormUndoStep& step) {
  if (!step.gadgets.empty()) {
    if (step.action == FormUndoAction::Create) RemoveById(window, step.gadgets);
    if (step.action == FormUndoAction::Delete)
      for (const FormGadget& copy : step.gadgets) InsertAt(window, copy, copy.parent == 0);
    if (step.action == FormUndoAction::Change) RestoreHalf(window, step.gadgets, false);
    AfterGadgetStep(window);
  } else {
    RestoreLists(window, step, false);
  }
}

void RedoStep(FormWindow& window, const FormUndoStep& step) {
  if (!step.gadgets.empty()) {
    if (step.action == FormUndoAction::Delete) RemoveById(window, step.gadgets);
    if (step.action == FormUndoAction::Create)
      for (const FormGadget& copy : step.gadgets) InsertAt(window, copy, true);
    if (step.action == FormUndoAction::Change) RestoreHalf(window, step.gadgets, true);
    AfterGadgetStep(window);
  } else {
    RestoreLists(window, step, true);
  }
}

}  // namespace

void FormJoinLastUndoSteps() {
  FormWindow* window = FormActiveWindow;
  if (window && window->undopos >= 1) window->undo[size_t(window->undopos)].withprevious = true;
}

void FormUndo() {
  FormWindow* window = FormActiveWindow;
  if (!window || window->undopos < 0 || window->undo.empty()) return;
  bool joined;
  do {
    const FormUndoStep& step = window->undo[size_t(window->undopos)];
    joined = step.withprevious;
    UndoStep(*window, step);
    --window->undopos;
  } while (joined && window->undopos >= 0);
}

void FormRedo() {
  FormWindow* window = FormActiveWindow;
  if (!window) return;
  do {
    if (window->undopos + 1 >= int64_t(window->undo.size())) return;
    RedoStep(*window, window->undo[size_t(++window->undopos)]);
  } while (window->undopos + 1 < int64_t(window->undo.size()) && window->undo[size_t(window->undopos + 1)].withprevious);
}
