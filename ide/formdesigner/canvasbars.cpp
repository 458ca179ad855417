// The toolbar, status bar and menu bar of a designed form, painted as
// imitations in the skin's look with an add icon after each bar's last element
// and, for the menu, the drop-downs leading to the item being edited. Every
// painted element's position is stored in the model for the mouse code to hit-test.
#include "ide/formdesigner/canvas_private.h"

#include "platform/gui/drawing.h"
#include "platform/gui/images.h"

namespace formcanvas {

namespace {

// Paints the three bars in canvas coordinates, each by walking its elements with a running
// position that starts at the window's margin less the scroll offset. The same pass writes each
// painted rectangle back into the model, so picture and hit areas come from one calculation. The
// bars take their vertical places from the heights in effect, which must therefore be computed for
// this window first. Drag positions and the selected element arrive through globals. The menu bar
// adds a second stage: the path to the selected item decides which drop-downs open, and each is
// placed from the positions the one before it stored.
constexpr uint32_t MarkerBlue = Rgb(0, 0, 255);

void VerticalMarker(double x, double top) { Fill(x, top, 2, 16, MarkerBlue); }
void HorizontalMarker(double y, double left, double width) { Fill(left, y, width, 2, MarkerBlue); }

}  // namespace

void DrawToolbar(FormWindow& window) {
  int64_t w = window.width, sx = window.scrollx, sy = window.scrolly;
  int64_t t = FormTitleHeight, m = FormMenuHeight, b = FormToolbarHeight;
  // Elements start 3 rows below the bar's top edge at m + t + 10; skin 4 replaces only the x
  // below.
  int64_t x0 = 23 - sx, y0 = m + t + 13 - sy;
  switch (FormSkin.skin) {
    case 4:
      pl::ResetGradientColors();
      pl::BackColor(Grey(228)), pl::FrontColor(Grey(175));
      pl::LinearGradient(0, double(m + 10 - sy), 0, double(m + 100 - sy));
      pl::DrawingMode(pl::DrawGradient);
      pl::Box(double(10 - sx), double(m + t + 10 - sy), double(w), double(b), Black);
      Line(double(10 - sx), double(m + t + b + 10 - sy), double(w), 1, Grey(105));
      x0 = 17 - sx;
      break;
    case 1: Fill(double(18 - sx), double(m + t + 10 - sy), double(w), double(b), Grey(240)); break;
    default: Fill(double(10 - sx), double(m + t + 10 - sy), double(w), double(b), Rgb(242, 241, 240)); break;
  }
  int64_t x = x0;
  for (size_t i = 0; i < window.toolbar.size(); ++i) {
    FormToolbar& item = window.toolbar[i];
    int64_t d = FormToolbarDropX;
    // The marker shows only near an element's left edge: with elements at 23 and 45, positions 19
    // to 27 mark the first, 41 to 49 the second, and 28 to 40 nothing. The else branch lets the
    // last element also take a drop to its right.
    if (d != 0 && x - 5 < d && d < x + 5) VerticalMarker(double(x - 3), double(y0));
    else if (d != 0 && i + 1 == window.toolbar.size() && d > x + 5) VerticalMarker(double(x + 16), double(y0));
    bool shown = PropertyToolbarItem == int64_t(i);
    if (item.separator) {
      if (shown) Outline(double(x - 1), double(y0 - 1), 8, 18, Black);
      // Skin 4 shows no line, but the separator still takes its 10 pixels, so hit areas stay the
      // same in all skins.
      if (FormSkin.skin != 4) Line(double(x + 2), double(y0 + 1), 1, 14, Grey(132));
      item.x1 = x, item.x2 = x + 10, item.y = y0;
      x += 10;
    } else {
      Image(FormWindowImage(window, item.img), double(x), double(y0), 16, 16);
      if (shown) Outline(double(x - 1), double(y0 - 1), 18, 18, Black);
      item.x1 = x, item.x2 = x + 16, item.y = y0;
      // The step is 22 for a 16 pixel picture, which leaves a 6 pixel gap belonging to no
      // element's stored rectangle.
      x += 22;
    }
  }
  // After the loop x is the first free place, or the bar's start when the toolbar is empty.
  window.toolbaraddx = x, window.toolbaraddy = y0;
  Picture(174, double(x), double(y0));
}

void DrawStatusBar(FormWindow& window) {
  int64_t w = window.width, h = window.height, sx = window.scrollx, sy = window.scrolly;
  int64_t t = FormTitleHeight, m = FormMenuHeight, b = FormToolbarHeight, s = FormStatusBarHeight;
  int64_t x0 = 25 - sx, y0 = t + h - s + 10 - sy;
  SetFont(GadgetFont);
  if (FormSkin.skin == 4) {
    // Under skin 4 the menu and toolbar heights are added to the window's height; in the other
    // skins the bar's bottom lies at the height counted from the title bar.
    x0 = 17 - sx, y0 = m + t + b + h - s + 10 - sy;
    Line(double(10 - sx), double(y0), double(w), 1, Grey(184));
    pl::ResetGradientColors();
    pl::BackColor(Grey(211)), pl::FrontColor(Grey(171));
    pl::LinearGradient(0, double(y0), 0, double(y0 + 23));
    pl::DrawingMode(pl::DrawGradient);
    pl::RoundBox(double(10 - sx), double(y0), double(w), double(s), 3, 3, Black);
    Line(double(10 - sx), double(y0), double(w), 1, Grey(118));
  } else {
    Line(double((FormSkin.skin == 1 ? 18 : 10) - sx), double(y0), double(w), 1, Grey(145));
  }
  // A negative width other than -1 counts as -1: the field shares the rest.
  int64_t fixed = 0, shared = 0;
  // C++ reads the last operand as a whole assignment, so a field adds to either the count or the
  // sum, not both.
  for (const FormStatusbar& field : window.statusbar) field.width < 0 ? ++shared : fixed += field.width;
  // With width 400 and fields 100, -1, -1 each shared field gets (400 - 100 - 14) / 2 = 143. The
  // test on shared avoids a division by zero when all widths are fixed.
  int64_t sharedWidth = shared ? (w - fixed - 14) / shared : 0;
  int64_t centre = FormConstantValue("#TQ_StatusBar_Center"), rightFlag = FormConstantValue("#TQ_StatusBar_Right");
  int64_t x = x0;
  for (size_t i = 0; i < window.statusbar.size(); ++i) {
    FormStatusbar& field = window.statusbar[i];
    int64_t fw = field.width < 0 ? sharedWidth : field.width;
    bool last = i + 1 == window.statusbar.size();
    if (PropertyStatusField == int64_t(i)) Outline(double(x), double(y0), double(fw), double(s), Black);
    int64_t d = FormStatusDropX;
    // x1 and x2 still hold the previous paint's values here, because this pass stores them only at
    // the end of the iteration; the marker itself goes to the new x. A field stored as 25 to 125
    // is marked in front for 21 to 119, and if it is the last, behind for 120 and up.
    if (d != 0 && field.x1 - 5 < d && d < field.x2 - 5) VerticalMarker(double(x - 1), double(y0));
    else if (d != 0 && last && d > field.x1) VerticalMarker(double(x + fw), double(y0));
    // Centre is tested first and wins when both flags are set. For x = 25, fw = 100 and content 40
    // wide, it starts at 55 centred, 85 right-aligned and 25 otherwise.
    auto placed = [&](double width) {
      if (field.flags & centre) return double(x) + double((double(fw) - width) / 2);
      if (field.flags & rightFlag) return double(x + fw) - width;
      return double(x);
    };
    // Text takes precedence over a progress bar, and that over an image. The progress bar ignores
    // the alignment flags and is shown about half full: 48 pixels in a field of 100.
    if (!field.text.empty()) {
      Text(placed(TextWidth(field.text)), double(y0 + 4), field.text, Black);
    } else if (field.progressbar) {
      if (FormSkin.skin == 1 && FormCanvasSettings.skinversion == 8) {
        Fill(double(x), double(y0 + 5), double(fw), 13, Grey(230));
        Fill(double(x + 1), double(y0 + 6), double(fw / 2 - 2), 11, Rgb(6, 176, 37));
        Outline(double(x), double(y0 + 5), double(fw), 13, Grey(188));
      } else {
        FillRound(double(x), double(y0 + 5), double(fw), 13, 3, Grey(220));
        Fill(double(x + 1), double(y0 + 6), double(fw / 2 - 2), 11, Rgb(134, 206, 244));
        OutlineRound(double(x), double(y0 + 5), double(fw), 13, 3, Grey(152));
      }
    } else {
      int image = FormWindowImage(window, field.img);
      if (image != -1) Image(image, placed(pl::ImageWidth(image)), double(y0 + 4));
    }
    field.x1 = x, field.x2 = x + fw, field.y = y0;
    x += fw;
    // x already points past the field, so the divider stands on the boundary to the next one.
    if (FormSkin.skin != 4 && !last) Line(double(x), double(y0 + 1), 1, double(s - 1), Grey(215));
  }
  Picture(174, double(x), double(y0 + 4));
  // The stored y is the bar's top row, 4 above the add icon.
  window.statusbaraddx = x, window.statusbaraddy = y0;
  SetFont(-1);
}

namespace {

// The items whose drop-downs are open: the shown item, then each earlier item
// of a smaller level up to its title; returned title first.
std::vector<size_t> OpenPath(const FormWindow& window) {
  std::vector<size_t> path;
  if (PropertyMenuItem < 0 || size_t(PropertyMenuItem) >= window.menus.size()) return path;
  path.push_back(size_t(PropertyMenuItem));
  for (size_t i = size_t(PropertyMenuItem); i-- > 0 && window.menus[path.back()].level > 0;)
    if (window.menus[i].level < window.menus[path.back()].level) path.push_back(i);
  return {path.rbegin(), path.rend()};
}

// The last item of an item's subtree, the item itself when it has none.
size_t SubtreeEnd(const FormWindow& window, size_t item) {
  size_t end = item;
  while (end + 1 < window.menus.size() && window.menus[end + 1].level > window.menus[item].level) ++end;
  return end;
}

// Sets where the first title goes and the gap between titles, even when there is no menu to paint.
// Skin 4 puts the menu across the top of the whole output, so its positions ignore the window's
// scrolling.
void DrawMenuBackground(const FormWindow& window, int64_t& x0, int64_t& y0, int64_t& gap) {
  int64_t w = window.width, sx = window.scrollx, sy = window.scrolly, t = FormTitleHeight;
  bool exists = !window.menus.empty() || window.menupresent;
  x0 = 25 - sx, y0 = t + 12 - sy, gap = 7;
  if (FormSkin.skin == 4) {
    double width = pl::OutputWidth();
    Line(0, 0, width, 1, Grey(85));
    if (exists) {
      Gradient(0, 1, width, 21, Grey(251), 1, Grey(218), 22);
      Line(0, 22, width, 1, Grey(118));
    }
    x0 = 20, y0 = 4, gap = 20;
  } else if (exists && FormSkin.skin == 1 && FormCanvasSettings.skinversion == 8) {
    Fill(double(18 - sx), double(t + 10 - sy), double(w), 21, Rgb(245, 246, 247));
    Line(double(18 - sx), double(t + 31 - sy), double(w), 1, Rgb(232, 233, 234));
  } else if (exists && FormSkin.skin == 1) {
    Fill(double(18 - sx), double(t + 10 - sy), double(w), 7, Grey(245));
    Fill(double(18 - sx), double(t + 17 - sy), double(w), 11, Rgb(218, 224, 241));
    Line(double(18 - sx), double(t + 29 - sy), double(w), 1, Rgb(182, 188, 204));
    Line(double(18 - sx), double(t + 30 - sy), double(w), 1, Grey(240));
    Line(double(18 - sx), double(t + 31 - sy), double(w), 1, Grey(160));
  } else if (exists && FormSkin.skin == 2) {
    Fill(double(10 - sx), double(t + 10 - sy), double(w), double(FormMenuHeight - 1), Rgb(245, 246, 247));
    Line(double(10 - sx), double(t + FormMenuHeight + 9 - sy), double(w), 1, Rgb(232, 233, 234));
  }
}

// One drop-down: the items of level L under `parent`, then its "Add Item..." row.
void DrawDropDown(FormWindow& window, size_t parent, int64_t x, int64_t y, uint8_t depth) {
  int level = window.menus[parent].level + 1;
  size_t end = SubtreeEnd(window, parent);
  double widest = 0;
  // Starts at 20 for the add row. This measuring loop must use the same level filter and row
  // heights as the drawing loop below, or the box no longer fits its rows: two items and a
  // separator need 20 + 20 + 20 + 12 = 72.
  int64_t height = 20;
  for (size_t i = parent + 1; i <= end; ++i) {
    const FormMenu& item = window.menus[i];
    if (item.level != level) continue;
    height += item.separator ? 12 : 20;
    double width = double(Round(TextWidth(item.item)));
    if (!item.shortcut.empty()) width = double(Round(TextWidth(item.item) + TextWidth(item.shortcut)));
    widest = std::max(widest, width + 24);
  }
  // A text of 50 with a shortcut of 30 gives 50 + 30 + 24 + 40 = 144; the 24 is the text's indent
  // past the icon.
  int64_t w = std::max<int64_t>(int64_t(widest) + 40, 100);
  Fill(double(x), double(y), double(w), double(height), White);
  Outline(double(x), double(y), double(w), double(height), Grey(200));
  int64_t r = y;
  for (size_t i = parent + 1; i <= end; ++i) {
    FormMenu& item = window.menus[i];
    // Deeper items are passed over; they appear in their own drop-down if the open path reaches
    // it.
    if (item.level != level) continue;
    if (item.separator) {
      Line(double(x), double(r + 6), double(w), 1, Grey(200));
      item.x1 = x, item.x2 = x + w, item.y1 = r, item.y2 = r + 12;
      r += 12;
    } else {
      int icon = FormWindowImage(window, item.icon);
      Image(icon, double(x + 3), double(r + 2), 16, 16);
      Text(double(x + 24), double(r), item.item, Black);
      if (!item.shortcut.empty()) Text(double(x + w) - TextWidth(item.shortcut) - 10, double(r), item.shortcut, Black);
      item.x1 = x, item.x2 = x + w, item.y1 = r, item.y2 = r + 20;
      if (i + 1 < window.menus.size() && window.menus[i + 1].level > level) Picture(141, double(x + w - 20), double(r + 4));
      r += 20;
    }
    if (PropertyMenuItem == int64_t(i)) Outline(double(item.x1), double(item.y1), double(item.x2 - item.x1), double(item.y2 - item.y1), Black);
  }
  // Records the add row with the last item of the parent's subtree, which is the parent itself
  // when it has no children. DrawMenuBar reads the box's width back from this entry, so exactly
  // one must be added per call.
  window.menuslots.push_back({end, depth, x, r, x + w, r + 20});
  Text(double(x + 5), double(r), "Add Item...", Black);
}

// Tests the positions just stored by this paint. Items in closed drop-downs have zero rectangles,
// whose empty x range keeps them from matching.
void DrawDropMarkers(const FormWindow& window) {
  int64_t dx = FormMenuDropX, dy = FormMenuDropY;
  if (window.menus.empty() || (dx == 0 && dy == 0)) return;
  for (size_t i = 0; i < window.menus.size(); ++i) {
    const FormMenu& item = window.menus[i];
    int before = i ? window.menus[i - 1].level : 0;
    if (i == 0 && dx <= item.x1 && item.y1 <= dy && dy < item.y2) VerticalMarker(double(item.x1 - 1), double(item.y1));
    // Only a first child needs a marker above it, since the place above a later sibling is the one
    // below its predecessor. For y1 = 50 and y2 = 70, rows 49 and 50 mark above, 52 to 70 below.
    if (item.level > before && item.y1 - 1 <= dy && dy < item.y1 + 1 && item.x1 < dx && dx <= item.x2)
      HorizontalMarker(double(item.y1 - 1), double(item.x1), double(item.x2 - item.x1));
    if (item.x1 < dx && dx <= item.x2 && item.y1 + 1 < dy && dy <= item.y2) {
      if (item.level == 0) VerticalMarker(double(item.x2), double(item.y1));
      else HorizontalMarker(double(item.y2), double(item.x1), double(item.x2 - item.x1));
    }
    // Dragging to the right of the selected item, when the next item is not its child, marks a
    // place beside it where its submenu would open.
    if (PropertyMenuItem == int64_t(i) && i + 1 < window.menus.size() && window.menus[i + 1].level <= item.level &&
        dx > item.x2 && dy > window.menus[0].y2)
      HorizontalMarker(double(item.y1), double(item.x2), 100);
  }
}

}  // namespace

void DrawMenuBar(FormWindow& window) {
  int64_t x0, y0, gap;
  DrawMenuBackground(window, x0, y0, gap);
  bool exists = !window.menus.empty() || window.menupresent;
  SetFont(MenuFont);
  std::vector<size_t> path = OpenPath(window);
  // Cleared before anything is painted, so that items whose drop-down has closed keep no old hit
  // area.
  for (FormMenu& item : window.menus) item.x1 = item.x2 = item.y1 = item.y2 = 0;
  window.menuslots.clear();
  int64_t x = x0;
  for (size_t i = 0; i < window.menus.size(); ++i) {
    FormMenu& item = window.menus[i];
    if (item.level != 0) continue;
    item.x1 = x, item.y1 = y0;
    x = Round(Text(double(x), double(y0), item.item, Black)) + gap;
    item.y2 = y0 + Round(TextHeight(item.item));
    // x2 includes the gap, so neighbouring titles touch and leave no dead space between them.
    item.x2 = x;
    if (PropertyMenuItem == int64_t(i))
      Outline(double(item.x1 - 1), double(item.y1 - 1), double(item.x2 - item.x1), double(item.y2 - item.y1 + 2), Black);
  }
  if (exists) {
    window.menuaddx = x, window.menuaddy = y0;
    Picture(174, double(x), double(y0));
  }
  int64_t dropX = 0, dropY = 0, dropW = 0;
  // Runs from the title down because each level needs the y1 its parent item received in the
  // previous drop-down. The selected item's own drop-down opens too, with just the add row if it
  // has no children; a separator opens none.
  for (size_t step = 0; step < path.size(); ++step) {
    const FormMenu& c = window.menus[path[step]];
    if (c.separator) break;
    // y0 lies 2 rows below the menu bar's top, 4 under skin 4, so taking that off puts the box
    // right at the bar's bottom edge. With a title at 25 and a first box 144 wide, the next box
    // starts at 169.
    if (step == 0) dropX = c.x1, dropY = y0 + FormMenuHeight - (FormSkin.skin == 4 ? 4 : 2);
    else dropX += dropW, dropY = c.y1;
    size_t slots = window.menuslots.size();
    DrawDropDown(window, path[step], dropX, dropY, uint8_t(step + 1));
    dropW = window.menuslots[slots].x2 - window.menuslots[slots].x1;
  }
  // Comes last so that the markers lie over the drop-downs and see their final positions.
  DrawDropMarkers(window);
  SetFont(-1);
}

}  // namespace formcanvas
