// The property grid's events: a changed value is written back, a click folds
// a section or opens the row's requester (colour, font, image, parent), a
// right click the row's popup; and the popup commands that remove a colour,
// a font or the event file. Called by the designer after every IDE event.
#include "ide/formdesigner/propertygrid.h"
#include "ide/formdesigner/propertygrid_private.h"

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"

// Holds the desktop hooks the code below calls. Each hook is tested before its call, so an unset
// one acts like a cancelled requester and leaves the form unchanged. PropertyGridHandleEvents and
// PropertyGridPopupCommand are the two entry points, and both end in ChangeGadget, ChangeWindow,
// ChangeItemImage or ApplyPropertyEdit, which write the model.
PropertyRequesters FormRequesters;

namespace {

constexpr int PopupRemoveColor = 99, PopupRemoveFont = 100, PopupRemoveEventFile = 102;

// Looks the gadget up by id on every call instead of keeping a pointer. The result is null without
// an active window, when the id is 0, or when the id is no longer found, so callers must test it.
FormGadget* ShownGadget() {
  FormWindow* w = FormActiveWindow;
  return w && PropertyGadget ? FormFindGadget(*w, PropertyGadget) : nullptr;
}

std::string Text(const std::string& key, const std::string& builtin) {
  return FormCanvasText ? FormCanvasText(key, builtin) : builtin;
}

// A change of the shown gadget as one undo step, the form marked modified.
template <typename Change>
void ChangeGadget(FormWindow& w, FormGadget& g, Change change) {
  // The two undo records must enclose the change: the first is taken while the gadget still has
  // its old values, the second once it has the new ones.
  FormRecordGadgetUndo(true, w, g, FormUndoAction::Change, 1);
  change(g);
  FormRecordGadgetUndo(false, w, g, FormUndoAction::Change, 0);
  GridMarkRedraw(PropertyGrid);
  FormCanvasDirty = true;
  FormSetModified(true);
}

template <typename Change>
void ChangeWindow(FormWindow& w, Change change) {
  FormRecordWindowUndo(true, w);
  change(w);
  FormRecordWindowUndo(false, w);
  GridMarkRedraw(PropertyGrid);
  FormCanvasDirty = true;
  FormSetModified(true);
}

// The bracket supplies the undo step: Click passes one that runs the write inside ChangeWindow or
// ChangeGadget. The field is a reference into the same object that the bracket records.
void ChangeColor(int row, int64_t& field, const std::function<void(const std::function<void()>&)>& bracket) {
  if (!FormRequesters.chooseColor) return;
  int64_t color = FormRequesters.chooseColor(field);
  // Any negative result counts as a cancel. Returning before the bracket runs keeps a cancelled
  // choice from leaving an undo step or marking the form modified.
  if (color < 0) return;
  bracket([&] { field = color; });
  // The colour cell takes its colour from the user data, not from a text, so the grid must be told
  // separately from the model.
  GridSetCellUserData(PropertyGrid, 2, row, color);
}

void ChangeFont(FormWindow& w, FormGadget& g) {
  int64_t bold = FormConstantValue("#TQ_Font_Bold"), italic = FormConstantValue("#TQ_Font_Italic");
  std::string name = g.fontname;
  int64_t size = g.fontsize;
  // Translates the gadget's flag bits into the requester's own style bits, 1 for bold and 2 for
  // italic. A gadget with both gives 1 | 2 = 3, and the change below tests the same two bits on
  // the way back.
  int style = (g.fontflags & bold ? 1 : 0) | (g.fontflags & italic ? 2 : 0);
  if (!FormRequesters.chooseFont || !FormRequesters.chooseFont(name, size, style)) return;
  ChangeGadget(w, g, [&](FormGadget& c) {
    c.fontname = name, c.fontsize = size;
    c.fontflags = (style & 1 ? bold : 0) | (style & 2 ? italic : 0);
  });
  // ChangeGadget worked on the same gadget through its reference, so the text built here already
  // shows the new font.
  GridSetCellText(PropertyGrid, 2, PropertyRows.font, PropertyFontText(g));
}

std::string ChooseImage() { return FormRequesters.chooseImageFile ? FormRequesters.chooseImageFile() : ""; }

void ChangeGadgetImage(FormWindow& w, FormGadget& g) {
  std::string path = ChooseImage();
  if (path.empty()) return;
  FormImageByPath(path);
  // The key is copied at once, because the reference FormAddImage returns points into the window's
  // image list, which is pruned further down.
  FormImageRef image = FormAddImage(w, path).key;
  std::string question = Text("ResizeGadgetImg", "Do you want to resize the gadget to the image size?");
  ChangeGadget(w, g, [&](FormGadget& c) {
    c.image = image;
    int64_t width = 0, height = 0;
    // The size is asked for only after a yes. If the question is declined, a hook is unset or the
    // size cannot be read, the gadget keeps its corners. Otherwise the top left corner stays: x1 =
    // 10 with an image 64 wide gives x2 = 74.
    if (FormRequesters.askYesNo && FormRequesters.askYesNo(question) && FormRequesters.imageSize &&
        FormRequesters.imageSize(width, height, path))
      c.x2 = c.x1 + width, c.y2 = c.y1 + height;
    // Must follow the assignment of the image: before it, the gadget does not yet refer to the
    // entry just added. Running inside the change also places the removal between the two undo
    // records.
    FormRemoveUnusedImages(w);
  });
  GridSetCellText(PropertyGrid, 2, PropertyRows.currentImage, path);
  PropertyGridShowPlacement(g);   // the Width and Height rows showed the size before
}

// A toolbar button's, status field's or menu entry's image: the whole list is the undo step.
void ChangeItemImage(FormWindow& w) {
  std::string path = ChooseImage();
  if (path.empty()) return;
  // At most one of the three indexes is set, so the first that is not negative names the list. The
  // menu is the fallback, which holds only because Click calls this after ItemShown has found a
  // valid index.
  FormUndoList list = PropertyToolbarItem >= 0 ? FormUndoList::Toolbar
                      : PropertyStatusField >= 0 ? FormUndoList::StatusBar : FormUndoList::Menu;
  // Recorded before FormAddImage, so the state kept for undo precedes every change made here, the
  // new image entry included.
  FormRecordListUndo(true, w, list, 0);
  FormImageByPath(path);
  FormImageRef image = FormAddImage(w, path).key;
  if (list == FormUndoList::Toolbar) w.toolbar[size_t(PropertyToolbarItem)].img = image;
  else if (list == FormUndoList::StatusBar) w.statusbar[size_t(PropertyStatusField)].img = image;
  else w.menus[size_t(PropertyMenuItem)].icon = image;
  FormRemoveUnusedImages(w);
  GridSetCellText(PropertyGrid, 2, PropertyRows.currentImage, path);
  FormRecordListUndo(false, w, list, 1);
  FormSetModified(true);
  FormCanvasDirty = true;
}

// An index can outlive its element, for example after a deletion, so each is checked against the
// current size of its list. ChangeItemImage indexes the lists without a further check.
bool ItemShown(const FormWindow& w) {
  auto inside = [](int64_t index, size_t size) { return index >= 0 && size_t(index) < size; };
  return inside(PropertyToolbarItem, w.toolbar.size()) || inside(PropertyStatusField, w.statusbar.size()) ||
         inside(PropertyMenuItem, w.menus.size());
}

void Click(FormWindow& w, int row) {
  // Does nothing unless the row is a section row, so every click may pass through. The -1 selects
  // the toggle.
  PropertyGridSetSectionCollapsed(PropertyGrid, row, -1);
  if (PropertyWindow && row == PropertyRows.color)
    return ChangeColor(row, PropertyWindow->color, [&](const std::function<void()>& c) {
      // The inner callback writes through the colour reference, so the window passed in is not
      // needed.
      ChangeWindow(*PropertyWindow, [&](FormWindow&) { c(); });
    });
  // Bar elements come before the gadget lookup, since the Change Image row exists for both and
  // only the shown object tells which one is meant.
  if (ItemShown(w) && row == PropertyRows.changeImage) return ChangeItemImage(w);
  FormGadget* g = ShownGadget();
  if (!g) return;
  if (row == PropertyRows.parent && FormRequesters.openParentDialog) return FormRequesters.openParentDialog(g->id);
  if (row == PropertyRows.font) return ChangeFont(w, *g);
  if (row == PropertyRows.changeImage) return ChangeGadgetImage(w, *g);
  if (row == PropertyRows.frontColor || row == PropertyRows.backColor) {
    int64_t& field = row == PropertyRows.frontColor ? g->frontcolor : g->backcolor;
    ChangeColor(row, field, [&](const std::function<void()>& c) { ChangeGadget(w, *g, [&](FormGadget&) { c(); }); });
  }
}

void RightRelease(int row) {
  auto popup = [](int menu) {
    if (FormRequesters.showPopup) FormRequesters.showPopup(menu);
  };
  // The colour popup's command arrives later through PropertyGridPopupCommand without a row, so
  // the row is stored before the popup opens. The font and event file commands need no row.
  if (PropertyWindow && row == PropertyRows.color) PropertyPopupRow = row, popup(PopupRemoveColor);
  else if (PropertyWindow && row == PropertyRows.eventProcedure) popup(PopupRemoveEventFile);
  else if (ShownGadget() && row == PropertyRows.font) popup(PopupRemoveFont);
  else if (ShownGadget() && (row == PropertyRows.frontColor || row == PropertyRows.backColor))
    PropertyPopupRow = row, popup(PopupRemoveColor);
}

void CellEvent(FormWindow& w, int64_t type, int column, int row) {
  switch (type) {
    // The press opens the in-cell editor, while folding and requesters wait for the release.
    case GridLeftPress: GridStartEdit(PropertyGrid, column, row); break;
    case GridDoubleClick:
      if (FormGadget* g = ShownGadget(); g && row == PropertyRows.eventProcedure && FormRequesters.gotoEventProcedure)
        FormRequesters.gotoEventProcedure(g->eventproc);
      break;
    case GridLeftRelease:
      // Absent rows are -1 in PropertyRows, so a negative event row would match them in Click.
      if (row >= 0) Click(w, row);
      break;
    case GridRightRelease: RightRelease(row); break;
    case GridCellChanged:
      FormSetModified(true);
      ApplyPropertyEdit(column, row);
      break;
    default: break;
  }
}

}  // namespace

void PropertyGridHandleEvents() {
  // The grid pointer and the active window are read again for each event, since handling one may
  // change either of them.
  while (PropertyGrid) {
    int kind = GridNextEvent(PropertyGrid);
    if (kind == 0) break;
    FormWindow* w = FormActiveWindow;
    // Without an active window the event has already been taken from the queue and is dropped, so
    // the loop still comes to an end.
    if (!w) continue;
    int column = int(GridEventColumn(PropertyGrid)), row = int(GridEventRow(PropertyGrid));
    if (kind == GridKeyPressed && GridEventType(PropertyGrid) == GridKeyTab && column == 0)
      GridSetAttribute(PropertyGrid, 18, 1);
    else if (kind == GridCellAction)
      CellEvent(*w, GridEventType(PropertyGrid), column, row);
  }
}

void PropertyGridPopupCommand(int item) {
  FormWindow* w = FormActiveWindow;
  if (!PropertyGrid || !w) return;
  FormGadget* g = ShownGadget();
  // The stored row is compared again with the rows shown now, because the command runs some time
  // after the right click.
  int row = int(PropertyPopupRow);
  if (item == 127 && PropertyWindow && row == PropertyRows.color) {
    ChangeWindow(*PropertyWindow, [](FormWindow& c) { c.color = FormNoColor; });
    GridSetCellUserData(PropertyGrid, 2, row, FormNoColor);
  } else if (item == 127 && g && (row == PropertyRows.frontColor || row == PropertyRows.backColor)) {
    bool front = row == PropertyRows.frontColor;
    ChangeGadget(*w, *g, [&](FormGadget& c) { (front ? c.frontcolor : c.backcolor) = FormNoColor; });
    GridSetCellUserData(PropertyGrid, 2, row, FormNoColor);
  } else if (item == 128 && g) {
    ChangeGadget(*w, *g, [](FormGadget& c) { c.fontname.clear(), c.fontsize = 0, c.fontflags = 0; });
    GridSetCellText(PropertyGrid, 2, PropertyRows.font, "");
  } else if (item == 129 && PropertyWindow) {
    // No row displays the event file, so unlike the other commands this one has no cell to update.
    ChangeWindow(*PropertyWindow, [](FormWindow& c) { c.eventfile.clear(); });
  }
}
