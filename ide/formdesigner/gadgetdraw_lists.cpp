// The gadgets that show rows of text on the design canvas: trees, list views,
// list icons with their column header, editors and the explorer views. Texts
// only (no icons, expand buttons or selection); the same in every skin.
#include "ide/formdesigner/canvas_private.h"

namespace formcanvas {

namespace {

// Item rows from y = 4 at x, each `step` + t below the last; trees indent by level.
void DrawRows(const GadgetPaint& g, double x, double step, bool indent) {
  double t = TextHeight(" "), y = 4;
  for (const FormGadgetItems& item : g.gadget->items) {
    std::string text = indent ? std::string(size_t(std::max(item.level, 0)) * 3, ' ') + item.name : item.name;
    Text(x, y, text, g.FrontOr(Black));
    y = double(Round(y + t + step));
    if (y > double(g.h)) break;   // the rest lies below the gadget
  }
}

void DrawListIconRows(const GadgetPaint& g) {
  const std::vector<FormGadgetColumns>& columns = g.gadget->columns;
  double x = 2;
  for (const FormGadgetColumns& column : columns) {
    Text(x + 2, 0, column.name, Black);
    x += column.width;
    Line(x, 1, 1, 15, Grey(182));
  }
  double t = TextHeight(" "), y = 20;
  for (const FormGadgetItems& item : g.gadget->items) {
    if (item.name.find('|') == std::string::npos) {
      Text(6, y, item.name, g.FrontOr(Black));
    } else {
      double fieldX = 2;
      size_t start = 0;
      for (size_t column = 0; column < columns.size(); ++column) {
        size_t bar = item.name.find('|', start);
        Text(fieldX, y, item.name.substr(start, bar == std::string::npos ? std::string::npos : bar - start), g.FrontOr(Black));
        fieldX += columns[column].width;
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
    y = double(Round(y + t + 4));
    if (y > double(g.h)) break;
  }
}

}  // namespace

bool DrawListGadget(const GadgetPaint& g) {
  bool hasItems = g.gadget && g.items > 0;
  switch (g.kind) {
    case FormKindTree:
      DrawListFrame(g, 142);
      if (hasItems) DrawRows(g, 30, 6, true);
      else Text(30, 4, "TreeGadget", g.FrontOr(Black));
      return true;
    case FormKindListView: case FormKindEditor: case FormKindScintilla:
      DrawListFrame(g, g.kind == FormKindListView ? 142 : 194);
      if (hasItems) DrawRows(g, 6, 4, false);
      else Text(30, 4, g.kind == FormKindListView ? "ListViewGadget" : g.kind == FormKindEditor ? "EditorGadget" : "ScintillaGadget",
                g.FrontOr(Black));
      return true;
    case FormKindListIcon:
      DrawListFrame(g, 142);
      DrawListHeader(g);
      if (g.gadget) DrawListIconRows(g);
      return true;
    case FormKindExplorerTree:
      DrawListFrame(g, 142);
      Text(3, 3, "Explorer Tree", g.FrontOr(Black));
      return true;
    case FormKindExplorerList: {
      DrawListFrame(g, 142);
      DrawListHeader(g);
      double t = TextHeight(" ");
      SetFont(SmallFont);
      Text(6, 2, "Files/Drawers", Black);
      SetFont(g.font);
      Text(6, 20, "File 1", g.FrontOr(Black));
      Text(6, t + 24, "File 2", g.FrontOr(Black));
      return true;
    }
    default: return false;
  }
}

}  // namespace formcanvas
