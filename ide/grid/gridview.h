// The grid's view on the platform layer: the measures and the host it gives the
// model, the painting of a grid on a drawing output, and the drop-down list's
// popup window. GridCreate and GridFree (grid.h) put it together.
#pragma once

#include "grid/grid.h"

#include <functional>
#include <string>
#include <unordered_map>

// Text measures with the platform's fonts, remembered per font and text.
class PlatformGridText : public GridText {
 public:
  int64_t LoadFont(const std::string& name, int size, int flags) override;
  double TextWidth(int64_t font, const std::string& text) override;
  double TextHeight(int64_t font, const std::string& text) override;

 private:
  std::unordered_map<std::string, double> widths_;
  std::unordered_map<int64_t, double> heights_;   // one line of a font is as tall whatever it holds
};

// Paints the grid's last layout on the output startOutput begins (the canvas, or
// an image in tests); full false paints only the edited cell.
void GridPaint(Grid& grid, bool full, const std::function<bool()>& startOutput);
void GridMakeCheckImages(Grid* grid);
void GridDrawComboButton(int left, int right, int top, int bottom, Grid* grid);
void GridDrawSpinArrows(int left, int right, int top, int bottom, Grid* grid);

// The popup window of the drop-down lists.
void GridCreatePopup(Grid* grid);
void GridFreePopup(Grid* grid);
void GridShowPopup(Grid* grid, int left, int bottom, int right);
void GridHidePopup(Grid* grid);
void GridDrawPopupList(Grid* grid);
