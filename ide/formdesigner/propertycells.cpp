// The custom cells of the designer's grids: the section expand box, the
// text-and-button cell of the Parent and Font rows, the colour swatch, the
// caption buttons (Select..., Set Relative Path, Change Image) and the image
// buttons of the item and column grids. Called by the grid's painting with its
// output open; they only draw.
#include "ide/formdesigner/propertygrid.h"

#include "ide/formdesigner/canvas_private.h"

using namespace formcanvas;

uint32_t PropertyTextColor = 0;

namespace {

std::string Catalog(const std::string& key, const std::string& builtin) {
  return FormCanvasText ? FormCanvasText(key, builtin) : builtin;
}

// The face every button cell shares: a light gradient over a grey band, in a
// rounded grey outline.
void ButtonFace(double bx, double by, double bw, double bh) {
  Gradient(bx + 1, by + 1, bw - 2, 10, White, by + 1, Grey(244), by + 9);
  Fill(bx + 1, by + 11, bw - 2, 9, Grey(236));
  OutlineRound(bx, by, bw, bh, 3, Grey(144));
}

// "..." centred over the button box, its top at `top`.
void Ellipsis(double bx, double bw, double top) {
  Text(double(Round(bx + (bw - TextWidth("...")) / 2)), top, "...", Black);
}

void CaptionButton(int x, int y, int width, const std::string& label, int height) {
  SetOrigin(0, 0);
  SetFont(GadgetFont);
  int w = width - 2;
  ButtonFace(x, y, w, height);
  Text(double(Round(x + (w - TextWidth(label)) / 2)), double(Round(y + (height - TextHeight(label)) / 2)), label, Black);
}

void ImageButton(int x, int y, int width, int picture) {
  SetOrigin(0, 0);
  int w = width - 2;
  ButtonFace(x, y, w, 22);
  Picture(picture, x + (w - PictureWidth(picture)) / 2, y + (22 - PictureHeight(picture)) / 2);
}

}  // namespace

void DrawSectionExpandCell(int x, int y, int width, int height, int, int row) {
  SetOrigin(0, 0);
  bool collapsed = PropertyGrid && GridGetCellUserData(PropertyGrid, 0, row) == 1;
  int bx = x + (width - 11) / 2, by = y + (height - 11) / 2;
  Fill(bx, by, 11, 11, White);
  Outline(bx, by, 11, 11, Black);
  Fill(bx + 3, by + 5, 5, 1, Black);
  if (collapsed) Fill(bx + 5, by + 3, 1, 5, Black);
}

void DrawTextButtonCell(int x, int y, int width, int height, int column, int row) {
  SetOrigin(0, 0);
  SetFont(GadgetFont);
  int w = width - 2, h = height - 1;
  std::string text = PropertyGrid ? GridGetCellText(PropertyGrid, column, row) : "";
  double bx = x + 3;
  if (!text.empty()) {
    Text(x, y, text, ModelColor(PropertyTextColor));
    bx = double(Round(x + TextWidth(text) + 3));
  }
  double bw = x + w - bx;
  ButtonFace(bx, y, bw, h);
  Ellipsis(bx, bw, y - 2);
}

void DrawColorCell(int x, int y, int width, int height, int column, int row) {
  SetOrigin(0, 0);
  SetFont(GadgetFont);
  int w = width - 2, h = height - 1;
  int64_t color = PropertyGrid ? GridGetCellUserData(PropertyGrid, column, row) : -1;
  if (color >= 0) Fill(x, y, 32, h, ModelColor(color));
  Outline(x, y, 32, h, Black);
  ButtonFace(x + 34, y, w - 34, h);
  Ellipsis(x + 34, w - 34, y - 2);
}

void DrawSelectButtonCell(int x, int y, int width, int, int, int) {
  SetOrigin(0, 0);
  SetFont(GadgetFont);
  int w = width - 2;
  Gradient(x + 1, y + 1, w - 2, 8, White, y + 1, Grey(244), y + 9);
  Fill(x + 1, y + 9, w - 2, 7, Grey(236));
  OutlineRound(x, y, w, 18, 3, Grey(144));
  std::string label = Catalog("Select", "Select...");
  Text(double(Round(x + (w - TextWidth(label)) / 2)), double(Round(y + (18 - TextHeight(label)) / 2)), label, Black);
}

void DrawImageSelectButtonCell(int x, int y, int width, int, int, int) {
  CaptionButton(x, y, width, Catalog("Select", "Select..."), 22);
}

void DrawRelativePathButtonCell(int x, int y, int width, int, int, int) {
  CaptionButton(x, y, width, Catalog("SetRelativePath", "Set Relative Path"), 22);
}

void DrawMoveUpButtonCell(int x, int y, int width, int, int, int) { ImageButton(x, y, width, 124); }
void DrawMoveDownButtonCell(int x, int y, int width, int, int, int) { ImageButton(x, y, width, 125); }
void DrawDeleteButtonCell(int x, int y, int width, int, int, int) { ImageButton(x, y, width, 126); }
