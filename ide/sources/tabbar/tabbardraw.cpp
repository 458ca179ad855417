// Tab bar drawing: the whole bar after every layout. Background, tabs row by row
// in overlap order, base line, fades at scrolled ends, arrow and list buttons;
// in each tab its gradient face, outline, image, text, edit caret, check box and
// close cross. No partial redrawing.
#include <cmath>

#include "tabbar_private.h"

namespace {

using Stops = TabBarHost::GradientStops;

const TabBarGlobalsRecord& G() { return TabBarGlobals; }
// Any non-zero AND converts to true, so a mask of several bits tests whether at least one of them
// is set.
bool Has(const TabBar& bar, int64_t bit) { return bar.Attributes & bit; }

// Alpha sits in the top byte. The old alpha is dropped, not scaled; an alpha above 0xFF would lose
// its upper bits in the shift.
uint32_t WithAlpha(uint32_t color, uint32_t alpha) { return (color & 0xFFFFFF) | (alpha << 24); }
// Used for soft edge lines beside full-colour ones. The division is on integers: alpha 0xFF (255)
// becomes 63.
uint32_t QuarterAlpha(uint32_t color) { return WithAlpha(color, (color >> 24) / 4); }

// The end where the first tab is: left, right with Reversed; vertical: bottom
// when Mirrored and Reversed agree, else top.
bool StartIsHighEnd(const TabBar& bar) {
  bool mirrored = Has(bar, TabBarAttribute::Mirrored), reversed = Has(bar, TabBarAttribute::Reversed);
  return Has(bar, TabBarAttribute::Vertical) ? mirrored == reversed : reversed;
}

// State 0 draws nothing, 1 a raised face, -1 a pressed one. The gradient runs across the bar's
// direction: top to bottom in a horizontal bar, left to right in a vertical one.
void DrawButtonFace(double x, double y, double w, double h, int state, uint32_t color, bool vertical) {
  if (state == 0) return;
  Stops stops{{0.0, BrightenColor(color, 0x404040)}, {0.5, color}, {1.0, DarkenColor(color, 0x404040)}};
  // Swaps the two end colours but leaves the offsets 0.0 and 1.0 in place, so the stops stay in
  // ascending order and the shading turns dark to light.
  if (state == -1) std::swap(stops.front().second, stops.back().second);
  BarHost().GradientRoundBox(x, y, w, h, 3, stops, x, y, vertical ? x + w - 1 : x, vertical ? y : y + h - 1);
  BarHost().OutlineRoundBox(x, y, w, h, 3, WithAlpha(G().BorderColor, 0x80));
}

// The last two arguments of Line are offsets, not an end point. Each diagonal gets a faint line
// one pixel to either side, shortened to s - 1 to stay within the cross's square; the full-colour
// diagonals come last so that they lie on top.
void DrawCross(double x, double y, double s, uint32_t color) {
  TabBarHost& host = BarHost();
  uint32_t soft = QuarterAlpha(color);
  host.Line(x, y + 1, s - 1, s - 1, soft);
  host.Line(x + 1, y, s - 1, s - 1, soft);
  host.Line(x, y + s - 2, s - 1, 1 - s, soft);
  host.Line(x + 1, y + s - 1, s - 1, 1 - s, soft);
  host.Line(x, y, s, s, color);
  host.Line(x, y + s - 1, s, -s, color);
}

// A triangle of g lines; (dx, dy) is the direction the tip points to.
void Triangle(double x, double y, int dx, int dy, uint32_t color) {
  TabBarHost& host = BarHost();
  int64_t g = G().GlyphSize;
  uint32_t edge = QuarterAlpha(color);
  // (x, y) is the tip, and line i lies i pixels behind it with length 2 * i. With g = 4 and dy = 1
  // the rows y - 1 to y - 4 are 2, 4, 6 and 8 long, centred on x. A non-zero dy takes precedence
  // over dx.
  for (int64_t i = 1; i <= g; i++) {
    if (dy != 0) host.Line(x - i, y - dy * i, 2 * i, 0, color);
    else host.Line(x - dx * i, y - i, 0, 2 * i, color);
  }
  // Faint lines along the two slanted sides soften the steps left by the loop.
  if (dy != 0) {
    host.Line(x - 1, y, -g, -dy * g, edge);
    host.Line(x, y, g, -dy * g, edge);
  } else {
    host.Line(x, y - 1, -dx * g, -g, edge);
    host.Line(x, y, -dx * g, g, edge);
  }
}

// (x, y) is the middle of the glyph, while Triangle wants the tip, so each call moves it by about
// half of GlyphSize in the pointing direction.
void DrawGlyph(const TabBar& bar, double x, double y, int64_t kind, uint32_t color) {
  int64_t g = G().GlyphSize;
  bool vertical = Has(bar, TabBarAttribute::Vertical);
  if (kind == TabBarListButtonCode) {
    if (!vertical) return Triangle(x, y + g / 2, 0, 1, color);
    int dx = Has(bar, TabBarAttribute::Mirrored) ? -1 : 1;   // towards the base side
    return Triangle(x + dx * (g / 2), y, dx, 0, color);
  }
  // Which way along the bar the arrow points: towards the start for the back arrow.
  bool towardsHigh = (kind == TabBarBackButton) == StartIsHighEnd(bar);
  // A kind that is neither list nor back counts as forward: with the start at the low end, false
  // == false gives true and the arrow points to the high end.
  int d = towardsHigh ? 1 : -1;
  // The extra pixel on the low side makes both directions cover the same columns when GlyphSize is
  // even. With 4, the tips are x + 2 and x - 3, and both triangles fill x - 2 to x + 1.
  if (!vertical) return Triangle(x + (towardsHigh ? g / 2 : -(g / 2 + 1)), y, d, 0, color);
  Triangle(x, y + (towardsHigh ? g / 2 : -(g / 2 + 1)), 0, d, color);
}

// EditSelection is a signed count from the caret. Caret 5 with selection -2 marks characters 3 to
// 5, with selection 2 characters 5 to 7. The left edge is moved out by one pixel, so an empty
// selection still gives a caret one pixel wide.
void DrawItemCaret(TabBar& bar, const TabBarItem& item) {
  TabBarHost& host = BarHost();
  auto width = [&](int64_t characters) { return std::lround(host.TextWidth(Utf8Left(item.Text, characters))); };
  int64_t caret = bar.EditCaret, selection = bar.EditSelection;
  int64_t a = selection >= 0 ? width(caret) - 1 : width(caret + selection) - 1;
  int64_t b = selection >= 0 ? width(caret + selection) : width(caret);
  // The height comes from a fixed character, so it does not depend on the item's text, which may
  // be empty.
  host.XorBox(double(item.TextX + a), double(item.TextY), double(b - a), double(std::lround(host.TextHeight("|"))));
}

// Expects the font to be set already, as TabBarDraw does. The item is not const because the
// rotated image may be prepared here.
void DrawItem(TabBar& bar, TabBarItem& item) {
  const auto& g = G();
  TabBarHost& host = BarHost();
  bool vertical = Has(bar, TabBarAttribute::Vertical), mirrored = Has(bar, TabBarAttribute::Mirrored);
  // The corners at the base are pushed out of sight.
  double x = double(item.X), y = double(item.Y), w = double(item.Width), h = double(item.Height);
  // With radius 4, Y 0 and Height 24, the box spans 0 to 28, so the lower corners fall past the
  // base. Mirrored, it spans -5 to 24 and the upper corners do.
  if (!vertical) {
    h += double(bar.CornerRadius);
    if (mirrored) y -= double(bar.CornerRadius + 1), h += 1;
  } else {
    w += double(bar.CornerRadius);
    if (mirrored) x -= double(bar.CornerRadius + 1), w += 1;
  }
  Stops stops = TabBarFaceStops(item.BackColor, item.State);
  // The gradient follows the item's own rectangle, not the enlarged box, so the hidden part does
  // not shift the shading. In a vertical bar it starts at the side away from the base, hence the
  // swap when mirrored.
  double gx1 = double(item.X), gy1 = double(item.Y), gx2 = gx1, gy2 = double(item.Y + item.Height - 1);
  if (vertical) {
    gy2 = gy1;
    gx2 = double(item.X + item.Width - 1);
    if (mirrored) std::swap(gx1, gx2);
  }
  host.GradientRoundBox(x, y, w, h, double(bar.CornerRadius), stops, gx1, gy1, gx2, gy2);
  host.OutlineRoundBox(x, y, w, h, double(bar.CornerRadius), g.BorderColor);
  if (!vertical) {
    if (item.Image) host.DrawImage(item.Image, double(item.ImageX), double(item.ImageY));
    host.Text(double(item.TextX), double(item.TextY), item.ShownText, item.FrontColor, 0);
    // Compared by address, so item must be the element itself and not a copy. The caret is drawn
    // in horizontal bars alone.
    if (&item == bar.EditItem) DrawItemCaret(bar, item);
  } else {
    // Prepared at the first draw that needs it and reused while it is set. If it is still null
    // afterwards, the tab is drawn without an image.
    if (item.Image && !item.RotatedImage) TabBarPrepareItemImage(bar, item);
    if (item.RotatedImage) host.DrawImage(item.RotatedImage, double(item.ImageX), double(item.ImageY));
    host.Text(double(item.TextX), double(item.TextY), item.ShownText, item.FrontColor, mirrored ? 270 : 90);
  }
  // The item's own attributes decide here, not those of the bar.
  if (item.Attributes & TabBarAttribute::CheckBoxes) {
    bool hovered = bar.HoverItem == &item && bar.HoverCheck;
    double cx = double(item.CheckX), cy = double(item.CheckY), side = double(g.CheckSize);
    host.OutlineRoundBox(cx, cy, side, side, 2, hovered ? item.FrontColor : g.BorderColor);
    if (item.Checked) {
      Stops mark{{0.0, WithAlpha(item.FrontColor, 0x80)}, {0.5, WithAlpha(item.FrontColor, 0xC0)}, {1.0, WithAlpha(item.FrontColor, 0x80)}};
      host.GradientBox(cx + 2, cy + 2, side - 4, side - 4, mark, cx + 2, cy + 2, cx + side - 2, cy + side - 2);
    }
  }
  if (TabBarShowsClose(item)) {
    double cx = double(item.CloseX), cy = double(item.CloseY), side = double(g.CloseSize);
    if (bar.HoverItem == &item && bar.HoverClose) {
      // The pressed look needs the press to have begun on this same item; moving on to another
      // tab's cross shows that one raised.
      int state = bar.PressedClose && bar.PressedItem == &item ? -1 : 1;
      DrawButtonFace(cx, cy, side, side, state, item.BackColor, vertical);
    }
    DrawCross(cx + 3, cy + 3, side - 6, item.FrontColor);
  }
}

void DrawBaseLine(const TabBar& bar) {
  TabBarHost& host = BarHost();
  double width = double(host.OutputWidth()), height = double(host.OutputHeight());
  bool mirrored = Has(bar, TabBarAttribute::Mirrored);
  if (!Has(bar, TabBarAttribute::Vertical)) host.Box(0, mirrored ? 0 : height - 1, width, 1, G().BorderColor);
  else host.Box(mirrored ? 0 : width - 1, 0, 1, height, G().BorderColor);
}

// Later drawing covers earlier, so the order of these steps is the overlap order. Going backwards
// puts each tab over its successor; selected tabs follow the base line and so interrupt it, and
// the dragged tab comes last, whatever its Visible flag says.
void DrawRow(TabBar& bar, int64_t row) {
  auto drawBackwards = [&](auto&& wanted) {
    for (auto it = bar.Items.rbegin(); it != bar.Items.rend(); ++it)
      if (it->Row == row && it->Visible && &*it != bar.DraggedItem && wanted(*it)) DrawItem(bar, *it);
  };
  drawBackwards([](const TabBarItem& item) { return !item.Selected; });
  // With a forward arrow the new-tab item is left to TabBarDraw, which paints it after the fade
  // that would otherwise cover it.
  if (Has(bar, TabBarAttribute::NewTabButton) && bar.NewTabItem.Row == row && !Has(bar, TabBarAttribute::ForwardArrow)) DrawItem(bar, bar.NewTabItem);
  if (row == 0 && Has(bar, TabBarAttribute::BaseLine)) DrawBaseLine(bar);
  drawBackwards([](const TabBarItem& item) { return item.Selected != 0; });
  if (bar.DraggedItem && bar.DraggedItem->Row == row) DrawItem(bar, *bar.DraggedItem);
}

// A strip at one end: transparent at its inner edge, opaque FadeLength further out.
void DrawFade(const TabBar& bar, int64_t length, bool atHighEnd) {
  TabBarHost& host = BarHost();
  uint32_t color = G().BarColor;
  Stops stops{{0.0, WithAlpha(color, 0)}, {0.5, WithAlpha(color, 0xA0)}, {1.0, WithAlpha(color, 0xFF)}};
  bool vertical = Has(bar, TabBarAttribute::Vertical);
  double canvasLength = double(vertical ? host.OutputHeight() : host.OutputWidth());
  double across = double(vertical ? host.OutputWidth() : host.OutputHeight());
  // With a canvas of 500, length 60 and FadeLength 20, the high end starts at 440 and its gradient
  // runs from 440 to 460; the low end's runs from 60 back to 40. The remaining 40 pixels lie
  // beyond the last stop.
  double start = atHighEnd ? canvasLength - double(length) : 0;
  double inner = atHighEnd ? start : double(length);
  double outer = atHighEnd ? inner + double(G().FadeLength) : inner - double(G().FadeLength);
  if (!vertical) host.GradientBox(start, 0, double(length), across, stops, inner, 0, outer, 0);
  else host.GradientBox(0, start, across, double(length), stops, 0, inner, 0, outer);
}

void DrawButtons(TabBar& bar) {
  const auto& g = G();
  bool vertical = Has(bar, TabBarAttribute::Vertical);
  struct Arrow {
    int64_t code, attribute, x, y;
    bool isAtEnd;
  };
  // The arrow coordinates are centres. An arrow that cannot scroll further is still drawn, but
  // fainter (alpha 0x20 instead of 0x80) unless hovered.
  Arrow arrows[2] = {{TabBarBackButton, TabBarAttribute::BackArrow, bar.BackArrowX, bar.BackArrowY, bar.ScrollPosition == 0},
                     {TabBarForwardButton, TabBarAttribute::ForwardArrow, bar.ForwardArrowX, bar.ForwardArrowY,
                      bar.ScrollPosition == bar.MaxScrollPosition}};
  for (const Arrow& arrow : arrows) {
    if (!Has(bar, arrow.attribute)) continue;
    if (bar.HoverButton == arrow.code) {
      // Pressed counts only under the hover test above, so a held button loses its face when the
      // pointer leaves it.
      int state = bar.PressedButton == arrow.code ? -1 : 1;
      DrawButtonFace(double(arrow.x - bar.ArrowWidth / 2), double(arrow.y - bar.ArrowHeight / 2), double(bar.ArrowWidth),
                     double(bar.ArrowHeight), state, g.FaceColor, vertical);
      DrawGlyph(bar, double(arrow.x), double(arrow.y), arrow.code, g.TextColor);
    } else {
      DrawGlyph(bar, double(arrow.x), double(arrow.y), arrow.code, WithAlpha(g.TextColor, arrow.isAtEnd ? 0x20 : 0x80));
    }
  }
}

void DrawListButton(TabBar& bar) {
  const auto& g = G();
  if (bar.HoverButton == TabBarListButtonCode) {
    int state = bar.PressedButton == TabBarListButtonCode ? -1 : 1;
    // Halved as an integer before the conversion, so a size of 17 gives 8 and the face stays on
    // whole pixels.
    double half = double(bar.ListButtonSize / 2), side = double(bar.ListButtonSize);
    DrawButtonFace(double(bar.ListButtonX) - half, double(bar.ListButtonY) - half, side, side, state, g.FaceColor,
                   Has(bar, TabBarAttribute::Vertical));
    DrawGlyph(bar, double(bar.ListButtonX), double(bar.ListButtonY), TabBarListButtonCode, g.TextColor);
  } else {
    DrawGlyph(bar, double(bar.ListButtonX), double(bar.ListButtonY), TabBarListButtonCode, WithAlpha(g.TextColor, 0x80));
  }
}

}  // namespace

// Adds delta to each colour channel and stops at 255, so no carry reaches the next channel. Alpha
// is kept and delta's top byte ignored: 0xFF80F0C8 with 0x404040 gives 0xFFC0FFFF.
uint32_t BrightenColor(uint32_t color, uint32_t delta) {
  uint32_t result = color & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t channel = std::min<uint32_t>(255, ((color >> shift) & 0xFF) + ((delta >> shift) & 0xFF));
    result |= channel << shift;
  }
  return result;
}

uint32_t DarkenColor(uint32_t color, uint32_t delta) {
  uint32_t result = color & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    // Signed arithmetic lets 0x10 - 0x40 go below zero and be clamped to 0; unsigned, it would
    // wrap to a huge value.
    int channel = std::max(0, int((color >> shift) & 0xFF) - int((delta >> shift) & 0xFF));
    result |= uint32_t(channel) << shift;
  }
  return result;
}

TabBarHost::GradientStops TabBarFaceStops(uint32_t back, int64_t state) {
  const auto& g = G();
  if (state == TabBarStateNormal || state == TabBarStateHovered) {
    uint32_t c = state == TabBarStateHovered ? BrightenColor(back, g.HoverDelta) : back;
    // The close stops at 0.5 and 0.6 make a visible step in the middle. A normal tab with back
    // 0xFF808080 runs through grey levels A0, 80, 70 and 50.
    return {{0.0, BrightenColor(c, 0xFF202020)}, {0.5, c}, {0.6, DarkenColor(c, 0xFF101010)}, {1.0, DarkenColor(c, 0xFF303030)}};
  }
  // Every state other than normal and hovered ends up here, with a flatter gradient and no step.
  uint32_t c = BrightenColor(back, g.SelectedDelta);
  Stops stops{{0.0, BrightenColor(c, 0xFF101010)}, {0.5, c}, {1.0, DarkenColor(c, 0xFF101010)}};
  if (state == TabBarStateDragged)   // the dragged tab is translucent
    for (auto& stop : stops) stop.second = WithAlpha(stop.second, 0xC0);
  return stops;
}

void TabBarDraw(TabBar& bar) {
  const auto& g = G();
  TabBarHost& host = BarHost();
  // Must precede the rows, since both the tab texts and the caret's width measurements rely on the
  // current font.
  host.SetFont(bar.FontID);
  host.FillCanvas(g.BarColor);
  // Row 0 comes last, so it lies over whatever the higher rows extend into it.
  for (int64_t row = bar.Rows - 1; row >= 0; row--) DrawRow(bar, row);
  // Without rows there are no tabs to draw, but the base line and the new-tab item still hang on
  // row 0.
  if (bar.Rows <= 0) DrawRow(bar, 0);
  // Margin and arrow get the solid part of the strip, and the fade proper lies inside it. Margin
  // 4, arrow 16 and fade 20 give 40.
  int64_t fade = g.Margin + g.ArrowLength + g.FadeLength;
  bool startHigh = StartIsHighEnd(bar);
  if (Has(bar, TabBarAttribute::BackArrow) && bar.ScrollPosition != 0) DrawFade(bar, fade, startHigh);
  if (Has(bar, TabBarAttribute::ForwardArrow) && bar.ScrollPosition < bar.MaxScrollPosition) {
    // This end may also hold the new-tab item and the list button, so the solid part grows by
    // their room.
    int64_t far = fade + (Has(bar, TabBarAttribute::NewTabButton) ? bar.NewTabItem.Length + g.Margin : 0) +
                  (Has(bar, TabBarAttribute::ListButton) ? g.ArrowBreadth : 0);
    DrawFade(bar, far, !startHigh);
  }
  // Buttons come after the fades, which would otherwise paint over them.
  DrawButtons(bar);
  if (Has(bar, TabBarAttribute::NewTabButton) && Has(bar, TabBarAttribute::ForwardArrow)) DrawItem(bar, bar.NewTabItem);
  if (Has(bar, TabBarAttribute::ListButton)) DrawListButton(bar);
}
