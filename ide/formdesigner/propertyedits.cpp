// Writing an edited property row back into the form model: one undo step per
// edit (refused values included), the name check of caption and tooltip
// expressions, and the image entries the bar elements' paths name. Called by
// the property grid's events and by a show operation taking a pending edit.
#include "ide/formdesigner/propertygrid.h"
#include "ide/formdesigner/propertygrid_private.h"

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/editing.h"

#include <cstdlib>

namespace {

bool reshowing = false;   // a refused size is showing the gadget again

std::string Text(int row) { return GridGetCellText(PropertyGrid, 2, row); }
bool Checked(int row) { return GridGetCellData(PropertyGrid, 2, row) != 0; }
void PutText(int row, const std::string& text) { GridSetCellText(PropertyGrid, 2, row, text); }
void PutCheck(int row, bool state) { GridSetCellData(PropertyGrid, 2, row, state ? 1 : 0); }

// Leading blanks, a sign and digits; anything else ends the number (0 without digits).
int64_t Number(int row) { return std::strtoll(Text(row).c_str(), nullptr, 10); }
int64_t NumberOrIgnore(int row, int64_t ignore) { return Text(row) == "#TQ_Ignore" ? ignore : Number(row); }

// The flag bits of the kind's constants whose boxes are set, from `row` on.
int64_t FlagsFrom(int64_t kind, int row) {
  int64_t flags = 0;
  if (const FormGadgetKind* entry = FormFindKind(kind))
    for (const FormFlagConstant& flag : entry->flags) flags |= Checked(row++) ? flag.bit : 0;
  return flags;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// A caption or tooltip with its "is a variable" box (rows `flagRow`, `flagRow + 1`).
void ApplyExpressionRows(int row, int flagRow, bool& isVariable, std::string& text) {
  if (row == flagRow) {
    if (CheckFormVariableName(Text(flagRow + 1))) isVariable = Checked(flagRow);
    else PutCheck(flagRow, false);
  } else if (!isVariable || CheckFormVariableName(Text(row))) {
    text = Text(row);
  } else {
    PutText(row, text);
  }
}

void ApplyWindowRow(FormWindow& w, int row) {
  switch (row) {
    case 1: w.tqany = Checked(1); break;
    case 2:
      if (Text(2).empty()) PutText(2, w.variable);
      else w.variable = Text(2);
      RefreshFormObjectList(&w);
      break;
    case 3: case 4: ApplyExpressionRows(row, 3, w.captionvariable, w.caption); break;
    case 6: w.x = NumberOrIgnore(6, FormIgnore); break;
    case 7: w.y = NumberOrIgnore(7, FormIgnore); break;
    case 8: w.width = Number(8); break;
    case 9: w.height = Number(9); break;
    case 10: w.hidden = Checked(10); break;
    case 11: w.disabled = Checked(11); break;
    case 12: w.parent = Text(12); break;
    case 14: w.generateevents = Checked(14); break;
    case 15: w.eventproc = Text(15); break;
    default: {
      w.flags = FlagsFrom(FormKindWindow, 17);
      w.customflags.clear();
      std::string text = Trimmed(Text(PropertyRows.customFlags));
      for (size_t start = 0; !text.empty() && start <= text.size();) {
        size_t bar = text.find('|', start);
        w.customflags.push_back(Trimmed(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
      break;
    }
  }
}

void ApplyWindowProperty(FormWindow& w, int row) {
  FormRecordWindowUndo(true, w);
  ApplyWindowRow(w, row);
  FormRecordWindowUndo(false, w);
  FormUpdateScrollBars(false);
}

void ApplyMenuItemProperty(FormWindow& w, int row) {
  if (PropertyMenuItem < 0 || size_t(PropertyMenuItem) >= w.menus.size()) return;
  FormRecordListUndo(true, w, FormUndoList::Menu, 0);
  FormRecordListUndo(false, w, FormUndoList::Toolbar, 0);   // the event reaches a toolbar button too
  FormMenu& m = w.menus[size_t(PropertyMenuItem)];
  switch (row) {
    case 0: m.id = Text(0); break;
    case 1: m.item = Text(1); break;
    case 2: m.shortcut = Text(2); break;
    case 3: m.separator = Checked(3); break;
    case 6:
      m.event = Text(6);
      for (FormToolbar& t : w.toolbar)
        if (t.id == m.id) {
          t.event = m.event;
          break;
        }
      break;
    default: break;
  }
  FormRecordListUndo(false, w, FormUndoList::Menu, 1);
  FormRecordListUndo(false, w, FormUndoList::Toolbar, 1);
  FormCanvasDirty = true;
}

// An image path typed into a bar element's row; an empty path is no image.
FormImageRef ImageForPath(FormWindow& w, const std::string& path) {
  return path.empty() ? 0 : FormAddImage(w, path).key;
}

void ApplyToolbarItemProperty(FormWindow& w, int row) {
  if (PropertyToolbarItem < 0 || size_t(PropertyToolbarItem) >= w.toolbar.size()) return;
  FormRecordListUndo(true, w, FormUndoList::Toolbar, 0);
  FormRecordListUndo(false, w, FormUndoList::Menu, 0);   // the event reaches a menu entry too
  FormToolbar& t = w.toolbar[size_t(PropertyToolbarItem)];
  switch (row) {
    case 0: t.id = Text(0); break;
    case 1: t.tooltip = Text(1); break;
    case 2: t.img = ImageForPath(w, Text(2)), FormRemoveUnusedImages(w); break;
    case 4: t.toggle = Checked(4); break;
    case 5: t.separator = Checked(5); break;
    case 6:
      t.event = Text(6);
      for (FormMenu& m : w.menus)
        if (m.id == t.id) {
          m.event = t.event;
          break;
        }
      break;
    default: break;
  }
  FormRecordListUndo(false, w, FormUndoList::Toolbar, 1);
  FormRecordListUndo(false, w, FormUndoList::Menu, 1);
  FormCanvasDirty = true;
}

void ApplyStatusBarFieldProperty(FormWindow& w, int row) {
  if (PropertyStatusField < 0 || size_t(PropertyStatusField) >= w.statusbar.size()) return;
  FormRecordListUndo(true, w, FormUndoList::StatusBar, 0);
  FormStatusbar& f = w.statusbar[size_t(PropertyStatusField)];
  switch (row) {
    case 0: f.width = NumberOrIgnore(0, -1); break;
    case 1: f.text = Text(1); break;
    case 2: f.img = ImageForPath(w, Text(2)), FormRemoveUnusedImages(w); break;
    case 4: f.progressbar = Checked(4); break;
    default: f.flags = FlagsFrom(FormKindStatusBar, 5); break;
  }
  FormRecordListUndo(false, w, FormUndoList::StatusBar, 1);
  FormCanvasDirty = true;
}

bool IsVerticalSplitter(const FormGadget& g) { return (g.flags & FormConstantValue("#TQ_Splitter_Vertical")) != 0; }

// Rows from 20 on: the kind's own rows, the event procedure and the flags.
void ApplyKindRows(FormWindow& w, FormGadget& g, int row) {
  int k = 20;
  if (PropertyHasColorRows(g.type)) k += 2;
  switch (g.type) {
    case FormKindCustom:
      g.custominit = Text(k + 1), g.customcreate = Text(k + 2);
      k += 4;
      break;
    case FormKindSplitter:
      if (row == k) {
        int64_t position = Number(k), extent = IsVerticalSplitter(g) ? g.x2 - g.x1 : g.y2 - g.y1;
        if (position > 0 && position < extent) g.state = position;
        else PutText(k, std::to_string(g.state));
      }
      FormLayoutSplitters(w);
      k += 1;
      break;
    case FormKindSpin: case FormKindProgressBar: case FormKindScrollArea: case FormKindTrackBar: case FormKindScrollBar:
      g.min = Number(k), g.max = Number(k + 1);
      k += 2;
      break;
    case FormKindImage: case FormKindButtonImage: k += 2; break;
    case FormKindOption: case FormKindCheckBox:
      g.state = Checked(k) ? 1 : 0;
      k += 1;
      break;
    default: break;
  }
  if (row == k) g.eventproc = Text(k);
  k += 2;
  g.flags = FlagsFrom(g.type, k);
  if (g.type == FormKindSplitter && row >= 16) FormLayoutSplitters(w);
}

// Width (row 10) or height (row 11): a new far edge beyond the near one, or
// refused. Returns false when refused.
bool ApplySize(FormWindow& w, FormGadget& g, int row) {
  bool horizontal = row == 10;
  int64_t far = Number(row) + Number(horizontal ? 8 : 9);
  int64_t near = horizontal ? g.x1 : g.y1;
  if (far <= near) return false;
  (horizontal ? g.x2 : g.y2) = far;
  FormLayoutSplitters(w);
  return true;
}

// Returns false when a refused size must show the stored one again.
bool ApplyGadgetRow(FormWindow& w, FormGadget& g, int row) {
  switch (row) {
    case 1: g.tqany = Checked(1); break;
    case 2:
      if (Text(2).empty()) PutText(2, g.variable);
      else g.variable = Text(2);
      RefreshFormObjectList(&w);
      break;
    case 3: case 4: ApplyExpressionRows(row, 3, g.captionvariable, g.caption); break;
    case 5: case 6: ApplyExpressionRows(row, 5, g.tooltipvariable, g.tooltip); break;
    case 8: g.x1 = Number(8), g.x2 = Number(10) + Number(8), FormLayoutSplitters(w); break;
    case 9: g.y1 = Number(9), g.y2 = Number(11) + Number(9), FormLayoutSplitters(w); break;
    case 10: case 11: return ApplySize(w, g, row);
    case 12: g.hidden = Checked(12); break;
    case 13: g.disabled = Checked(13); break;
    case 15: g.lockleft = Checked(15); break;
    case 16: g.lockright = Checked(16); break;
    case 17: g.locktop = Checked(17); break;
    case 18: g.lockbottom = Checked(18); break;
    default: ApplyKindRows(w, g, row); break;
  }
  return true;
}

void ApplyGadgetProperty(FormWindow& w, int row) {
  FormGadget* g = PropertyGadget ? FormFindGadget(w, PropertyGadget) : nullptr;
  if (!g) return;
  FormRecordGadgetUndo(true, w, *g, FormUndoAction::Change, 1);
  bool taken = ApplyGadgetRow(w, *g, row);
  FormRecordGadgetUndo(false, w, *g, FormUndoAction::Change, 0);
  FormCanvasDirty = true;
  if (taken || reshowing) return;
  // The refused size shows again. The edit ends first, so that showing the
  // gadget cannot take the refused value once more.
  reshowing = true;
  PropertyStopEditing();
  PropertyGridShowGadget(*g);
  reshowing = false;
}

}  // namespace

void ApplyPropertyEdit(int, int row) {
  FormWindow* window = FormActiveWindow;
  if (!PropertyGrid || row < 0) return;
  if (PropertyWindow) return ApplyWindowProperty(*PropertyWindow, row);
  if (!window) return;
  if (PropertyToolbarItem >= 0) return ApplyToolbarItemProperty(*window, row);
  if (PropertyStatusField >= 0) return ApplyStatusBarFieldProperty(*window, row);
  if (PropertyMenuItem >= 0) return ApplyMenuItemProperty(*window, row);
  if (PropertyGadget) ApplyGadgetProperty(*window, row);
}

bool CheckFormVariableName(const std::string& name) {
  // "£" is two bytes in UTF-8; the other eleven are single characters.
  bool refused = name.find_first_of(" .-/\\|?!@$=") != std::string::npos || name.find("\xC2\xA3") != std::string::npos;
  if (!refused) return true;
  std::string text = FormCanvasText ? FormCanvasText("WrongVarName", "Invalid character in variable name.")
                                    : "Invalid character in variable name.";
  if (FormCanvasMessage) FormCanvasMessage(text);
  return false;
}

FormImg& FormAddImage(FormWindow& window, const std::string& path) {
  for (FormImg& image : window.images)
    if (image.img == path) return image;
  FormImg& image = window.images.emplace_back();
  image.img = path;
  image.tqany = FormPreferences.variable;
  image.key = FormNewImageKey();
  return image;
}
