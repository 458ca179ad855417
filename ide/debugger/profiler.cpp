// The profiler window: how often each line of the debugged program ran, as
// bars on a canvas (one per line, each file in its colour, numbered axes),
// with Start, Stop, Reset and Update, zoom and fit, three pointer modes (drag
// the view, zoom into a rectangle, a crosshair that reads off line and count)
// and, for a program of several files, the file list with each file's totals.
// One per session, in window slot 8; the web view session never gets data.
#include <algorithm>
#include <cmath>

#include "datawindows.h"
#include "debugger_private.h"
#include "dialogwindows.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "preferences/colortable.h"
#include "shell.h"

namespace {

// Pointer state, shared by every profiler window.
struct PointerState {
  // Modes 2 and 3 mean that an inverted figure is on the canvas at the Start and Last positions.
  // It has to be drawn once more, at the same place, before the mode is left or the position
  // changes.
  int Mode = 0;  // 0 none, 1 dragging the view, 2 selecting a rectangle, 3 crosshair shown
  int StartX = 0, StartY = 0, LastX = 0, LastY = 0;
  // Kept from the right click until the menu choice arrives as an event of its own, where ShowLine
  // needs it.
  int MenuLine = 0;  // zero-based line under the last right click
} Pointer;

// Besides being menu items, these two tell Zoom what to do; the fit button passes 0 instead.
constexpr int ZoomInItem = 7, ZoomOutItem = 8;
// A file row dragged within its own list. The drag type is the profiler's
// alone, and the drop checks the list, so a row never lands in another
// session's list.
constexpr int FileRowDragType = 15;
struct FileRowDrag {
  // Row -1 means that no drag is under way; DropFileRow puts this state back after each drop.
  int List = 0, Row = -1;
} FileDrag;
constexpr uint32_t White = 0xFFFFFFFF, Black = 0xFF000000;

// The result is a reference, so assigning to it, as CloseProfilerWindow does, changes the stored
// setting.
int& Setting(const char* key) { return DebuggerSetting(key); }
std::string Text(const char* key) { return Language("Debugger", key); }
std::string Title(const RunningDebugger& d) { return Text("ProfilerTitle") + " - " + DebuggerTitleFileName(d.MainFile); }

// The file colours carry no opacity of their own, so full alpha is added after the conversion to
// display order.
uint32_t Opaque(uint32_t bgr) { return 0xFF000000 | ColorToDisplay(int32_t(bgr)); }

// ---- Tool images, drawn once per run

enum ToolImage { PointerImage, RectangleImage, CrosshairImage, ZoomInImage, ZoomOutImage, FitImage, ToolImageCount };

int ToolImageOf(ToolImage kind) {
  static int images[ToolImageCount] = {};
  // A 0 marks an image not drawn yet. A failed attempt returns -1 without storing it, so the next
  // call tries again.
  if (images[kind]) return images[kind];
  int image = pl::CreateImage(-1, 16, 16, 0x00000000);
  if (image == -1 || !pl::StartDrawingImage(image)) return -1;
  pl::DrawingMode(pl::DrawOutlined);
  switch (kind) {
    case PointerImage:
      // Ten lines of growing length fill the arrow head: row k runs from x = 3 to 3 + 0.7 * k, so
      // the last one ends at 9.3.
      for (int k = 0; k < 10; k++) pl::LineXY(3, 2 + k, 3 + k * 0.7, 2 + k, Black);
      pl::LineXY(6, 10, 9, 14, Black);
      break;
    case RectangleImage:
      for (int k = 2; k < 14; k += 3) pl::Plot(k, 3, Black), pl::Plot(k, 12, Black), pl::Plot(2, k, Black), pl::Plot(13, k, Black);
      break;
    case CrosshairImage:
      for (int k = 1; k < 15; k += 2) pl::Plot(k, 8, Black), pl::Plot(8, k, Black);
      break;
    default:
      // The three remaining kinds share the lens and its handle. Zoom in and zoom out both get the
      // horizontal bar, zoom in adds the vertical one to make a plus, and fit gets a small box
      // instead.
      pl::Circle(6, 6, 4.5, Black);
      pl::LineXY(9.5, 9.5, 14, 14, Black);
      if (kind != FitImage) pl::LineXY(4, 6, 8, 6, Black);
      if (kind == ZoomInImage) pl::LineXY(6, 4, 6, 8, Black);
      if (kind == FitImage) pl::Box(4.5, 4.5, 3, 3, Black);
      break;
  }
  pl::StopDrawing();
  return images[kind] = image;
}

int ColorBox(uint32_t color) {
  int image = pl::CreateImage(-1, 12, 12, Black);
  if (image != -1 && pl::StartDrawingImage(image)) {
    // The box leaves one pixel free on each side, so the black the image was created with remains
    // as a frame.
    pl::Box(1, 1, 10, 10, Opaque(color));
    pl::StopDrawing();
  }
  return image;
}

// ---- The graph

ProfilerRect GraphArea(RunningDebugger& d) {
  // The area is worked out from the canvas size at each call and not stored, so drawing and
  // pointer code agree after a resize. It also depends on ProfilerDigits, which TakeLineTable
  // sets.
  DebuggerWindowGadgets& g = GadgetsOf(d);
  return ProfilerGraphRect(pl::GadgetWidth(g.ProfilerCanvas), pl::GadgetHeight(g.ProfilerCanvas), g.ProfilerDigits);
}

// The line table and the counts arrive in separate answers, and closing the window drops only the
// counts, so either can be there without the other.
bool HasData(DebuggerWindowGadgets& g) { return g.ProfilerFiles && g.ProfilerCounts; }

// The files drawn, from the list's last row up (upper rows over lower ones).
std::vector<int> DrawnFiles(DebuggerWindowGadgets& g) {
  // Without a list the program has a single file, number 0. With one, a row counts when it is
  // selected or checked, and its item data names the file, since rows can be dragged out of file
  // order.
  if (!g.ProfilerFileList) return {0};
  std::vector<int> files;
  for (int row = pl::CountGadgetItems(g.ProfilerFileList) - 1; row >= 0; row--)
    if (pl::GetGadgetItemState(g.ProfilerFileList, row) & (pl::ItemSelected | pl::ItemChecked))
      files.push_back(int(pl::GetGadgetItemData(g.ProfilerFileList, row)));
  return files;
}

void DrawNumber(int x, int y, int64_t number, uint32_t color, int width) {
  // Pixels outside the canvas are skipped one by one, so a label near an edge is cut off there
  // instead of being dropped whole.
  int w = pl::OutputWidth(), h = pl::OutputHeight();
  for (auto [px, py] : ProfilerNumberPixels(number, width))
    if (x + px >= 0 && y + py >= 0 && x + px < w - 1 && y + py < h) pl::Plot(x + px, y + py, color);
}

void DrawFileBars(DebuggerWindowGadgets& g, const ProfilerRect& a, int firstLine, int visible, int firstCount, const ProfilerFile& file,
                  uint32_t color) {
  const std::vector<int32_t>& counts = *g.ProfilerCounts;
  const ProfilerScale& s = g.ProfilerZoom;
  // The counts of all files lie in one vector, and FirstLine is where this file's part begins. An
  // index past the end counts as 0, so a short answer draws no bars there.
  auto count = [&](int j) { return size_t(file.FirstLine + j) < counts.size() ? counts[size_t(file.FirstLine + j)] : 0; };
  // Draws only the part of a value beyond the horizontal scroll position, cut at the right edge.
  // With firstCount 100 and ZoomX 0.5, a count of 140 gives 20 pixels. The result tells whether
  // anything was drawn.
  auto bar = [&](int value, double y, double h) {
    long w = std::lround((value - firstCount) * s.ZoomX);
    if (w > 0) pl::Box(a.X, y, double(std::min<long>(w, a.Width)), h, color);
    return w > 0;
  };
  // With at least one pixel row per visible line, each line gets a bar of its own; otherwise
  // several lines have to share a row, which the second half handles.
  if (a.Height >= visible) {
    for (int j = firstLine; j < firstLine + visible && j < file.LineCount; j++) {
      long y = std::lround((j - firstLine) * s.ZoomY);
      // The height is rounded up so that rounded tops leave no gaps. At ZoomY 2.5 the tops lie at
      // 0, 3, 5 and 8 and each bar is 3 high. The last bar is cut at the bottom of the area.
      double h = std::min<double>(std::ceil(s.ZoomY), a.Height - y);
      // From three pixels per line on, a white row at the top of the bar separates it from the one
      // above; on lower bars it would take too much of the colour.
      if (bar(count(j), a.Y + y, h) && s.ZoomY >= 3) pl::Box(a.X, a.Y + y, a.Width, 1, White);
    }
    return;
  }
  double share = 0;
  int maximum = 0, row = 0;
  for (int j = firstLine; j < firstLine + visible && j < file.LineCount; j++) {
    // Each line adds its fraction of a pixel row, and a full row shows the largest count among its
    // lines, so a single busy line stays visible. At ZoomY 0.25 four lines fill a row.
    share += s.ZoomY;
    maximum = std::max(maximum, count(j));
    // Only 1 is taken off the share, not the whole of it, so the fraction left over counts towards
    // the next row and the rows stay in step with the scale.
    if (share >= 1) bar(maximum, a.Y + row, 1), maximum = 0, share -= 1, row++;
  }
  // The last lines may not fill a row; their maximum still gets one.
  if (share > 0) bar(maximum, a.Y + row, 1);
}

void DrawAxes(DebuggerWindowGadgets& g, const ProfilerRect& a, int firstLine, int firstCount) {
  const ProfilerScale& s = g.ProfilerZoom;
  // The step is asked for with the number of lines that take up 20 pixels, so the labels do not
  // run into each other.
  int step = int(ProfilerLabelStep(float(20 / s.ZoomY)));
  int label = (firstLine + 1 + step - 1) / step * step;
  // Half a line's height is added so that the mark points at the middle of the line's bar. For
  // label 15, firstLine 12 and ZoomY 4 it lies 10 pixels below the top.
  int y0 = a.Y + int((label - firstLine - 1) * s.ZoomY + s.ZoomY / 2);
  for (int k = 0, y = 0; y <= a.Y + a.Height && label + k * step - 1 <= s.MaxLines; k++) {
    // Each position is computed from the first label, not from the one before, so rounding errors
    // do not add up along the axis.
    y = y0 + int(std::lround(k * step * s.ZoomY));
    if (y >= a.Y && y <= a.Y + a.Height) pl::Box(a.X - 4, y, 3, 1, Black), DrawNumber(10, y - 4, label + k * step, Black, g.ProfilerDigits);
  }
  // Here the spacing follows the widest number: 7 pixels for each digit of the largest count plus
  // a gap of 10, turned into counts by the scale.
  step = int(ProfilerLabelStep(float((ProfilerDigitCount(s.MaxCount) * 7 + 10) / s.ZoomX)));
  // Count 0 is a label of its own at the unscrolled origin. Otherwise the first label is rounded
  // up to the step: 37 with step 10 gives 40.
  int first = firstCount == 0 ? 0 : (firstCount + step - 1) / step * step;
  int x0 = a.X + int((first - firstCount) * s.ZoomX);
  // The label number and position are 64-bit, as a step multiplied by k can pass the int range
  // before the loop ends.
  for (int64_t k = 0, x = 0; x <= a.X + a.Width && first + k * step <= s.MaxCount; k++) {
    x = x0 + std::lround(double(k) * step * s.ZoomX);
    // The number is centred below its mark: three digits are 20 pixels wide, so it starts 10
    // pixels to the left.
    int64_t number = first + k * step;
    if (x >= a.X && x <= a.X + a.Width)
      pl::Box(double(x), a.Y + a.Height + 1, 1, 3, Black),
          DrawNumber(int(x) - (ProfilerDigitCount(number) * 7 - 1) / 2, a.Y + a.Height + 8, number, Black, -1);
  }
}

void DrawGraph(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // The whole canvas is repainted, which also wipes any inverted selection or crosshair from it.
  if (!pl::StartDrawingCanvas(g.ProfilerCanvas)) return;
  pl::DrawingMode(pl::DrawDefault);
  pl::Box(0, 0, pl::OutputWidth(), pl::OutputHeight(), White);
  // Before the first fit the zoom factors are 0: there is no scale to draw by.
  if (!HasData(g) || !g.ProfilerZoom.IsSet()) {
    pl::DrawingFont(-1);
    pl::DrawText(10, 10, Text("ProfilerNoData"), Black, White);
    return pl::StopDrawing();
  }
  ProfilerRect a = GraphArea(d);
  pl::DrawingMode(pl::DrawOutlined);
  pl::Box(a.X - 1, a.Y - 1, a.Width + 2, a.Height + 2, Black);
  pl::DrawingMode(pl::DrawDefault);
  // The scroll bars hold the origin of the view: their positions are the zero-based first line and
  // the first count, not pixels.
  int firstLine = pl::GetGadgetState(g.ProfilerVScroll), firstCount = pl::GetGadgetState(g.ProfilerHScroll);
  int visible = int(std::lround(a.Height / g.ProfilerZoom.ZoomY));
  for (int file : DrawnFiles(g))
    if (size_t(file) < g.ProfilerFiles->size()) {
      // Without a file list there is no colour to choose, so a single file gets a fixed one.
      uint32_t color = g.ProfilerFileList ? (*g.ProfilerFiles)[size_t(file)].Color : 0xFF0000;
      DrawFileBars(g, a, firstLine, visible, firstCount, (*g.ProfilerFiles)[size_t(file)], Opaque(color));
    }
  // The axes come after the bars, since they only use the margins around the area and are the same
  // for all files drawn.
  DrawAxes(g, a, firstLine, firstCount);
  pl::StopDrawing();
}

// Carries the zoom over to the scroll bars. It has to run after each change of the scale or of the
// canvas size, and before SetScroll, which reads the range set here.
void ApplyZoom(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  ProfilerRect a = GraphArea(d);
  for (auto [bar, page, maximum] : {std::tuple{g.ProfilerHScroll, g.ProfilerZoom.PageX(a), g.ProfilerZoom.MaxCount},
                                    {g.ProfilerVScroll, g.ProfilerZoom.PageY(a), g.ProfilerZoom.MaxLines}}) {
    pl::SetGadgetAttribute(bar, pl::AttributeMaximum, maximum);
    // The page is kept between 1 and the maximum; when the whole extent fits, the bar is also
    // disabled, as there is nothing to scroll to.
    pl::SetGadgetAttribute(bar, pl::AttributePageLength, std::clamp(page, 1, maximum));
    pl::DisableGadget(bar, page >= maximum);
  }
}

// Chooses the scale that shows all drawn files from the origin. It only sets the zoom and the
// scroll bars; the callers redraw.
void FitGraph(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (!HasData(g)) return;
  // Starting at 1 keeps the count range above zero for a program whose counts are all 0.
  int lines = 1, count = 1;
  for (int file : DrawnFiles(g))
    if (size_t(file) < g.ProfilerFiles->size()) {
      const ProfilerFile& f = (*g.ProfilerFiles)[size_t(file)];
      lines = g.ProfilerFileList ? std::max(lines, f.LineCount) : f.LineCount;
      count = std::max(count, ProfilerFileMaximum(*g.ProfilerCounts, f));
    }
  g.ProfilerZoom.Fit(GraphArea(d), lines, count);
  pl::SetGadgetState(g.ProfilerHScroll, 0);
  pl::SetGadgetState(g.ProfilerVScroll, 0);
  ApplyZoom(d);
}

void UpdateFileTotals(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (!g.ProfilerFileList || !HasData(g)) return;
  for (int row = 0; row < pl::CountGadgetItems(g.ProfilerFileList); row++) {
    // The file number comes from the item data, because dragging rows makes the row order differ
    // from the file order.
    size_t file = size_t(pl::GetGadgetItemData(g.ProfilerFileList, row));
    // A row whose file number is outside the table is left as it is.
    if (file >= g.ProfilerFiles->size()) continue;
    int64_t total = ProfilerFileTotal(*g.ProfilerCounts, (*g.ProfilerFiles)[file]);
    pl::SetGadgetItemText(g.ProfilerFileList, row, std::to_string(total), 1);
    pl::SetGadgetItemText(g.ProfilerFileList, row, ProfilerCallsPerLine(total, (*g.ProfilerFiles)[file].LineCount), 2);
  }
}

// ---- The pointer

void ClampToArea(int& x, int& y, const ProfilerRect& a) {
  // The highest allowed value is the last pixel inside the area, one less than its origin plus its
  // size.
  x = std::clamp(x, a.X, a.X + a.Width - 1);
  y = std::clamp(y, a.Y, a.Y + a.Height - 1);
}

// Draws by inverting, so a second call with the same corners restores the pixels below. The
// callers use this to erase, and must pass the corners of the previous call for it to work.
void DrawSelection(RunningDebugger& d, int x1, int y1, int x2, int y2) {
  ProfilerRect a = GraphArea(d);
  ClampToArea(x1, y1, a), ClampToArea(x2, y2, a);
  // A rectangle may be pulled in any direction, so the corners are put in order before a size is
  // taken from them.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!pl::StartDrawingCanvas(GadgetsOf(d).ProfilerCanvas)) return;
  pl::DrawingMode(pl::DrawXor | pl::DrawOutlined);
  pl::Box(x1, y1, x2 - x1 + 1, y2 - y1 + 1, White);
  pl::DrawingMode(pl::DrawXor);
  // Inverting every fifth pixel of the outline again makes it look dashed. On a rectangle one
  // pixel high both plots would hit the same pixel and cancel out, so the loop is left out.
  for (int x = x1; y1 != y2 && x <= x2; x += 5) pl::Plot(x, y1, White), pl::Plot(x, y2, White);
  for (int y = y1; x1 != x2 && y <= y2; y += 5) pl::Plot(x1, y, White), pl::Plot(x2, y, White);
  pl::StopDrawing();
}

// Inverts like DrawSelection: a second call at the same position erases it, as long as scroll
// position and zoom are unchanged, since the two numbers drawn depend on them.
void DrawCrosshair(RunningDebugger& d, int x, int y) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  ProfilerRect a = GraphArea(d);
  // Outside the area nothing is drawn, and the erasing call for the same position is refused by
  // the same test, so the two stay paired.
  if (x < a.X || x >= a.X + a.Width || y < a.Y || y >= a.Y + a.Height || !g.ProfilerZoom.IsSet()) return;
  if (!pl::StartDrawingCanvas(g.ProfilerCanvas)) return;
  pl::DrawingMode(pl::DrawXor);
  auto dashed = [](int fromX, int fromY, int length, bool vertical) {
    // Near an edge an arm can be shorter than the gap of 6 pixels around the pointer; it is then
    // left out.
    if (length <= 0) return;
    pl::Box(fromX, fromY, vertical ? 1 : length, vertical ? length : 1, White);
    for (int k = 0; k < length; k += 5) pl::Plot(vertical ? fromX : fromX + k, vertical ? fromY + k : fromY, White);
  };
  dashed(x, a.Y, y - a.Y - 6, true);
  dashed(x, y + 6, a.Height - (y - a.Y) - 6, true);
  dashed(a.X, y, x - a.X - 6, false);
  dashed(x + 6, y, a.Width - (x - a.X) - 6, false);
  // The pixel offset becomes whole lines, and 1 is added because lines are shown from 1. At scroll
  // position 100, ZoomY 4 and 10 pixels below the top, this gives 100 + 2 + 1 = 103.
  int64_t line = pl::GetGadgetState(g.ProfilerVScroll) + int64_t(std::floor((y - a.Y) / g.ProfilerZoom.ZoomY)) + 1;
  int64_t count = pl::GetGadgetState(g.ProfilerHScroll) + int64_t(std::floor((x - a.X) / g.ProfilerZoom.ZoomX)) + 1;
  // At 7 pixels per digit, the line number ends at the right edge of the area and the count ends
  // just left of the pointer.
  DrawNumber(a.X + a.Width - 7 * ProfilerDigitCount(line) - 2, y - 12, line, White, -1);
  DrawNumber(x - 7 * ProfilerDigitCount(count) - 2, a.Y + 3, count, White, -1);
  pl::StopDrawing();
}

// This includes the right and bottom border, which DrawCrosshair leaves out. On the border the
// crosshair mode can be on with nothing drawn.
bool InArea(const ProfilerRect& a, int x, int y) { return x >= a.X && x <= a.X + a.Width && y >= a.Y && y <= a.Y + a.Height; }

void SetScroll(int bar, long position) {
  // The last useful position is the maximum less one page. If all of it fits, the range is not
  // positive and the bar keeps its position.
  int range = pl::GetGadgetAttribute(bar, pl::AttributeMaximum) - pl::GetGadgetAttribute(bar, pl::AttributePageLength);
  if (range > 0) pl::SetGadgetState(bar, int(std::clamp<long>(position, 0, range)));
}

void MouseDown(RunningDebugger& d, int x, int y) {
  // A crosshair still on the canvas is erased at its old position first, before the next line
  // overwrites that position.
  if (Pointer.Mode == 3) DrawCrosshair(d, Pointer.LastX, Pointer.LastY);
  Pointer.StartX = Pointer.LastX = x, Pointer.StartY = Pointer.LastY = y;
  if (pl::GetGadgetState(GadgetsOf(d).ProfilerRectangleToggle)) {
    Pointer.Mode = 2;
    // The selection is drawn at once as a single point, because MouseMove begins by erasing the
    // previous rectangle and needs one to be there.
    DrawSelection(d, x, y, x, y);
  } else {
    Pointer.Mode = 1;
  }
}

void MouseMove(RunningDebugger& d, int x, int y) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  ProfilerRect a = GraphArea(d);
  // The crosshair starts only from the idle mode, so it does not appear while the view is dragged
  // or a rectangle is pulled.
  if (Pointer.Mode == 0 && pl::GetGadgetState(g.ProfilerCrosshairToggle) && InArea(a, x, y)) {
    Pointer.Mode = 3;
    DrawCrosshair(d, x, y);
  } else if (Pointer.Mode == 3) {
    // The old crosshair is erased before the new one is drawn; leaving the area erases it and
    // returns to the idle mode.
    DrawCrosshair(d, Pointer.LastX, Pointer.LastY);
    if (InArea(a, x, y)) DrawCrosshair(d, x, y);
    else Pointer.Mode = 0;
  } else if (Pointer.Mode == 1 && g.ProfilerZoom.IsSet()) {
    // The graph follows the pointer, so the scroll position moves against it: 30 pixels to the
    // right at ZoomX 2 lowers the first count by 15.
    SetScroll(g.ProfilerHScroll, pl::GetGadgetState(g.ProfilerHScroll) - std::lround((x - Pointer.LastX) / g.ProfilerZoom.ZoomX));
    SetScroll(g.ProfilerVScroll, pl::GetGadgetState(g.ProfilerVScroll) - std::lround((y - Pointer.LastY) / g.ProfilerZoom.ZoomY));
    DrawGraph(d);
  } else if (Pointer.Mode == 2 && (x != Pointer.LastX || y != Pointer.LastY)) {
    // Erases the old rectangle and draws the new one. Without the test for a real move, this would
    // only flicker.
    DrawSelection(d, Pointer.StartX, Pointer.StartY, Pointer.LastX, Pointer.LastY);
    DrawSelection(d, Pointer.StartX, Pointer.StartY, x, y);
  }
  // Set last, because the branches above need the previous position for erasing and for the drag
  // distance.
  Pointer.LastX = x, Pointer.LastY = y;
}

// The end of a rectangle: its top-left corner becomes the origin, and a
// rectangle wider and higher than a pixel fills the graph.
void MouseUp(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (Pointer.Mode == 2 && g.ProfilerZoom.IsSet()) {
    ProfilerRect a = GraphArea(d);
    // The corners are clamped and ordered as DrawSelection does, so the zoom takes in the
    // rectangle that was seen.
    ClampToArea(Pointer.StartX, Pointer.StartY, a), ClampToArea(Pointer.LastX, Pointer.LastY, a);
    if (Pointer.StartX > Pointer.LastX) std::swap(Pointer.StartX, Pointer.LastX);
    if (Pointer.StartY > Pointer.LastY) std::swap(Pointer.StartY, Pointer.LastY);
    ProfilerScale& s = g.ProfilerZoom;
    // The new origin is worked out before the zoom changes, because the pixel distances belong to
    // the old scale.
    long x = pl::GetGadgetState(g.ProfilerHScroll) + std::lround((Pointer.StartX - a.X) / s.ZoomX);
    long y = pl::GetGadgetState(g.ProfilerVScroll) + std::lround((Pointer.StartY - a.Y) / s.ZoomY);
    if (Pointer.LastX > Pointer.StartX + 1 && Pointer.LastY > Pointer.StartY + 1) {
      // The scale grows by the ratio of the area to the rectangle: 150 pixels out of 600 give four
      // times the zoom. The limit of 30 pixels per unit holds for very small rectangles.
      s.ZoomX = std::min(s.ZoomX * a.Width / (Pointer.LastX - Pointer.StartX), 30.0);
      s.ZoomY = std::min(s.ZoomY * a.Height / (Pointer.LastY - Pointer.StartY), 30.0);
    }
    // The scroll range has to fit the new zoom first; SetScroll would otherwise clamp the new
    // origin to the old range.
    ApplyZoom(d);
    SetScroll(g.ProfilerHScroll, x), SetScroll(g.ProfilerVScroll, y);
    DrawGraph(d);
  }
  // Only a drag or a selection ends with the button; the crosshair does not depend on it.
  if (Pointer.Mode == 1 || Pointer.Mode == 2) Pointer.Mode = 0;
}

void ShowPopupMenu(RunningDebugger& d, int x, int y) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // The menu breaks off whatever the pointer was doing, so the inverted figure is erased while its
  // position is still known.
  if (Pointer.Mode == 2) DrawSelection(d, Pointer.StartX, Pointer.StartY, Pointer.LastX, Pointer.LastY);
  if (Pointer.Mode == 3) DrawCrosshair(d, Pointer.LastX, Pointer.LastY);
  Pointer.Mode = 0;
  ProfilerRect a = GraphArea(d);
  // The pointer state is already reset at this point, even when the click lies outside the area
  // and no menu opens.
  if (x < a.X || x >= a.X + a.Width || y < a.Y || y >= a.Y + a.Height || !g.ProfilerZoom.IsSet()) return;
  Pointer.MenuLine = pl::GetGadgetState(g.ProfilerVScroll) + int(std::floor((y - a.Y) / g.ProfilerZoom.ZoomY));
  static int menu = -1;
  // One menu is kept for all profiler windows and rebuilt at each click, since its entries depend
  // on the session and on the files shown. The previous one is freed first.
  if (menu != -1) pl::FreeMenu(menu);
  menu = pl::CreatePopupMenu(-1);
  pl::MenuItem(ZoomInItem, Text("Zoomin"));
  pl::MenuItem(ZoomOutItem, Text("Zoomout"));
  pl::MenuBar();
  if (!g.ProfilerFileList) {
    pl::MenuItem(ProfilerLineMenuItem(0), Text("ViewLine"));
  } else {
    // Several files are drawn over each other, so a position in the graph names a line in each of
    // them. The submenu offers the files now shown, in list order.
    pl::OpenSubMenu(Text("ViewLine") + " ...");
    for (int row = 0; row < pl::CountGadgetItems(g.ProfilerFileList); row++) {
      int file = int(pl::GetGadgetItemData(g.ProfilerFileList, row));
      int item = ProfilerLineMenuItem(file);
      // A file without a menu item number of its own gets no entry.
      if (item != -1 && pl::GetGadgetItemState(g.ProfilerFileList, row) & (pl::ItemSelected | pl::ItemChecked))
        pl::MenuItem(item, DebuggerLineFileTitle(d, file << LineIdLineBits));
    }
    pl::CloseSubMenu();
  }
  pl::DisplayPopupMenu(menu, d.Windows[ProfilerSlot]);
}

void ShowLine(RunningDebugger& d, int32_t lineId) {
  if (!ActivateDebuggerLineSource(d, lineId)) return;
  SourceFile* source = DebugHost->ActiveSource();
  if (!source) return;
  // The id holds a zero-based line and the editor counts from 1. The line is limited to the length
  // of the source as it is now, which may be shorter than when the program was built, and is at
  // least 1.
  int line = std::min(LineIdLine(lineId) + 1, std::max(DebugHost->SourceLineCount(*source), 1));
  DebugHost->GotoSourceLine(*source, line);
  DebugHost->FocusMainEditor();
}

// ---- The window

void Layout(RunningDebugger& d, int bar = 18) {
  // The scroll bar thickness also tells who calls: the splitter's own event passes 15, other
  // callers leave the default 18.
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[ProfilerSlot];
  int w = pl::WindowWidth(window), h = pl::WindowHeight(window);
  int b = 100, bh = 0;
  for (int button : {g.ProfilerStartButton, g.ProfilerStopButton, g.ProfilerResetButton, g.ProfilerUpdateButton}) {
    int rw = 0, rh = 0;
    pl::GadgetRequiredSize(button, rw, rh);
    // All four buttons get the size of the largest one and at least 100 pixels of width, so longer
    // texts in another language still fit.
    b = std::max(b, rw), bh = std::max(bh, rh);
  }
  pl::ResizeGadget(g.ProfilerStartButton, 10, 10, b, bh);
  pl::ResizeGadget(g.ProfilerStopButton, 10, bh + 15, b, bh);
  pl::ResizeGadget(g.ProfilerResetButton, 10, 2 * bh + 20, b, bh);
  pl::ResizeGadget(g.ProfilerUpdateButton, 10, 3 * bh + 35, b, bh);
  int k = 0;
  for (int gadget : {g.ProfilerPointerToggle, g.ProfilerRectangleToggle, g.ProfilerCrosshairToggle, g.ProfilerZoomInButton,
                     g.ProfilerZoomOutButton, g.ProfilerFitButton}) {
    // Six tools in rows of three, 35 pixels apart: number 4 lands in the second row, second
    // column.
    pl::ResizeGadget(gadget, b - 90 + 35 * (k % 3), 4 * bh + 50 + 35 * (k / 3), 30, 30);
    k++;
  }
  // The lower limits keep the sizes positive when the window is made very small.
  int paneWidth = std::max(w - b - 30, 40), paneHeight = std::max(h - 20, 40);
  int cw = paneWidth - 4, ch = paneHeight - 4;
  if (g.ProfilerSplitter) {
    // When the user moves the splitter its outer size is already right, so only the contents of
    // the container are laid out again.
    if (bar == 18) pl::ResizeGadget(g.ProfilerSplitter, b + 20, 10, paneWidth, paneHeight);
    cw = pl::GadgetWidth(g.ProfilerContainer) - 4, ch = pl::GadgetHeight(g.ProfilerContainer) - 4;
  } else {
    pl::ResizeGadget(g.ProfilerContainer, b + 20, 10, paneWidth, paneHeight);
  }
  // At least 20 pixels remain for the canvas beside the scroll bars, even in a collapsed pane.
  cw = std::max(cw, bar + 20), ch = std::max(ch, bar + 20);
  pl::ResizeGadget(g.ProfilerCanvas, 0, 0, cw - bar, ch - bar);
  pl::ResizeGadget(g.ProfilerHScroll, 0, ch - bar, cw - bar, bar);
  pl::ResizeGadget(g.ProfilerVScroll, cw - bar, 0, bar, ch - bar);
  // The page lengths depend on the canvas size, so they are renewed before the graph is drawn.
  ApplyZoom(d);
  DrawGraph(d);
}

void AddFileRows(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  if (!g.ProfilerFileList || !g.ProfilerFiles) return;
  for (size_t file = 0; file < g.ProfilerFiles->size(); file++) {
    // The colour boxes are indexed by file number and outlive the window. Reopening it adds only
    // those not made yet and uses the others again.
    if (g.ProfilerFileImages.size() <= file) g.ProfilerFileImages.push_back(ColorBox((*g.ProfilerFiles)[file].Color));
    int item = pl::AddGadgetItem(g.ProfilerFileList, -1, DebuggerLineFileTitle(d, int32_t(file) << LineIdLineBits),
                                 g.ProfilerFileImages[file]);
    // The item data ties the row to its file; everything that reads the list later goes by it and
    // not by the row number.
    pl::SetGadgetItemData(g.ProfilerFileList, item, intptr_t(file));
  }
}

void TakeLineTable(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // The first table that can be read is kept for the session; later ones are ignored, so changed
  // colours are not lost.
  if (g.ProfilerFiles || d.Data.empty()) return;
  g.ProfilerFiles = ReadProfilerLineTable(d.Data, d.Value1, d.Value2, d.IncludeCount + 1);
  if (!g.ProfilerFiles) return;
  int largest = 0;
  for (const ProfilerFile& file : *g.ProfilerFiles) largest = std::max(largest, file.LineCount);
  // The longest file decides the width of the line numbers, so the graph area does not shift when
  // other files are shown.
  g.ProfilerDigits = ProfilerDigitCount(largest);
  // The table can arrive before the window exists, as StartProfilerAtSessionStart asks for it at
  // once. OpenProfilerWindow then adds the rows.
  if (!d.Windows[ProfilerSlot]) return;
  AddFileRows(d);
  if (g.ProfilerFileList) pl::SetGadgetState(g.ProfilerFileList, 0);
}

void TakeCounts(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Counts mean nothing without the line table that says which file each belongs to, so an answer
  // arriving before it is dropped.
  if (d.Data.empty() || !g.ProfilerFiles) return;
  g.ProfilerCounts.reset();
  if (!d.Windows[ProfilerSlot]) return;
  // The files lie one after another, so the end of the last one is the number of lines: starting
  // at 120 with 30 lines gives 150.
  int total = g.ProfilerFiles->empty() ? 0 : g.ProfilerFiles->back().FirstLine + g.ProfilerFiles->back().LineCount;
  // If the counts cannot be read, the old ones are gone already; FitGraph then changes nothing and
  // DrawGraph shows the text for no data.
  g.ProfilerCounts = ReadProfilerCounts(d.Data, total);
  FitGraph(d);
  DrawGraph(d);
  UpdateFileTotals(d);
}

void SetRunningButtons(DebuggerWindowGadgets& g) {
  pl::DisableGadget(g.ProfilerStartButton, g.ProfilerRunning != 0);
  pl::DisableGadget(g.ProfilerStopButton, g.ProfilerRunning == 0);
}

// Ends the window but not the session's profile: the line table, the file colours and their images
// stay for the next opening, while the counts are asked for again.
void CloseProfilerWindow(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int window = d.Windows[ProfilerSlot];
  int state = pl::GetWindowState(window);
  // A minimized window says nothing useful about its place. For a maximized one only that fact is
  // stored, so the last normal position and size remain.
  if (Setting("MemorizeWindows") && state != pl::WindowStateMinimized) {
    Setting("ProfilerMaximize") = state == pl::WindowStateMaximized;
    if (state != pl::WindowStateMaximized) {
      Setting("ProfilerX") = pl::WindowX(window), Setting("ProfilerY") = pl::WindowY(window);
      Setting("ProfilerWidth") = pl::WindowWidth(window), Setting("ProfilerHeight") = pl::WindowHeight(window);
    }
  }
  if (g.ProfilerSplitter) Setting("ProfilerSplitter") = pl::GetGadgetState(g.ProfilerSplitter);
  g.ProfilerCounts.reset();
  pl::CloseWindow(window);
  d.Windows[ProfilerSlot] = 0;
  // The other methods test these two for 0 to see whether there is a file list, so no old gadget
  // number may remain.
  g.ProfilerFileList = g.ProfilerSplitter = 0;
}

void Zoom(RunningDebugger& d, int item) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  // Zooming is ignored until the first counts have set a scale, as there is nothing to multiply.
  if (!g.ProfilerZoom.IsSet()) return;
  if (item == ZoomInItem) g.ProfilerZoom.ZoomIn();
  else if (item == ZoomOutItem) g.ProfilerZoom.ZoomOut();
  else {
    g.ProfilerZoom.FitAgain(GraphArea(d));
    // Fitting shows the whole extent again, so the view goes back to the origin; zooming in and
    // out leave the scroll positions alone.
    pl::SetGadgetState(g.ProfilerHScroll, 0), pl::SetGadgetState(g.ProfilerVScroll, 0);
  }
  ApplyZoom(d);
  DrawGraph(d);
}

// A narrow list shares its width among the three columns; a wide one gives the
// file name what the two number columns leave. The list is as wide as its
// splitter, whose size the layout has just set (the list's own follows later).
void FitFileColumns(DebuggerWindowGadgets& g) {
  int width = pl::GadgetWidth(g.ProfilerSplitter) - 20;
  int widths[3] = {width / 3, width / 3, width / 3};
  // From 360 pixels on, the number columns stay at 120: a width of 400 gives 160, 120 and 120. At
  // exactly 360 both rules give 120 each, so the columns do not jump.
  if (width >= 360) widths[0] = width - 240, widths[1] = widths[2] = 120;
  for (int column = 0; column < 3; column++) pl::SetGadgetColumnWidth(g.ProfilerFileList, column, widths[column]);
}

// Takes a file row out and puts it back at Row To of the list without it, with
// its file's colour box, item data and check mark, and selects it.
void MoveFileRow(DebuggerWindowGadgets& g, int from, int to) {
  // All that belongs to the row is read before it is removed, since nothing else holds its texts
  // and its check mark.
  size_t file = size_t(pl::GetGadgetItemData(g.ProfilerFileList, from));
  std::string texts;
  // The three columns are joined with line feeds, the form in which AddGadgetItem takes them back.
  for (int c = 0; c < 3; c++) texts += (c ? "\n" : "") + pl::GetGadgetItemText(g.ProfilerFileList, from, c);
  int state = pl::GetGadgetItemState(g.ProfilerFileList, from);
  pl::RemoveGadgetItem(g.ProfilerFileList, from);
  int image = file < g.ProfilerFileImages.size() ? g.ProfilerFileImages[file] : -1;
  int row = pl::AddGadgetItem(g.ProfilerFileList, to, texts, image);
  pl::SetGadgetItemData(g.ProfilerFileList, row, intptr_t(file));
  // The check mark can only be set once the row exists; the selection is added whatever it was
  // before.
  pl::SetGadgetItemState(g.ProfilerFileList, row, (state & pl::ItemChecked) | pl::ItemSelected);
}

void FileListColor(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int row = pl::GetGadgetState(g.ProfilerFileList);
  if (row < 0 || !g.ProfilerFiles) return;
  size_t file = size_t(pl::GetGadgetItemData(g.ProfilerFileList, row));
  if (file >= g.ProfilerFiles->size()) return;
  uint32_t bgr = (*g.ProfilerFiles)[file].Color;
  int rgb = pl::ColorRequester(int(ColorToDisplay(int32_t(bgr))));
  // A negative result means the requester was cancelled, and the colour stays.
  if (rgb < 0) return;
  (*g.ProfilerFiles)[file].Color = ColorToDisplay(rgb);
  int old = g.ProfilerFileImages[file];
  g.ProfilerFileImages[file] = ColorBox((*g.ProfilerFiles)[file].Color);
  // Putting the row back in its own place gives it the new image. The old image is freed only
  // afterwards, when no row shows it any more.
  MoveFileRow(g, row, row);
  pl::FreeImage(old);
  DrawGraph(d);
}

// A dragged row lands before the row under the pointer (selected by the drop),
// or at the end; the list order is the drawing order.
void DropFileRow(RunningDebugger& d) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int count = pl::CountGadgetItems(g.ProfilerFileList), from = FileDrag.Row;
  // The comparison is made before the drag state is cleared. Clearing it in any case keeps a
  // refused drop from leaving a row behind for the next one.
  bool isOwnRow = FileDrag.List == g.ProfilerFileList;
  FileDrag = {};
  if (!isOwnRow || !g.ProfilerFiles || from < 0 || from >= count) return;
  int to = pl::GetGadgetState(g.ProfilerFileList);
  // A drop below the last row has no row under it, so the target becomes the end of the list.
  if (to < 0 || to >= count) to = count;
  // Taking the row out moves the later ones up by one. Row 1 dropped on row 3 goes to index 2,
  // right before the old row 3; a row moved upwards needs no correction.
  if (from < to) to--;
  MoveFileRow(g, from, to);
  DrawGraph(d);
}

void GadgetEvent(RunningDebugger& d, const WindowEvent& event) {
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int gadget = event.Gadget;
  if (gadget == g.ProfilerStartButton) {
    SendDebuggerCommand(d, 28);
    // The flag is set without waiting for an answer, so the buttons change at once; command 42
    // from the program can still correct it.
    g.ProfilerRunning = 1;
    UpdateProfilerButtons(d);
  } else if (gadget == g.ProfilerStopButton) {
    // Stop and Reset are followed by the same request that Update sends, so the graph shows the
    // state after them.
    SendDebuggerCommand(d, 29), SendDebuggerCommand(d, 32);
    g.ProfilerRunning = 0;
    UpdateProfilerButtons(d);
  } else if (gadget == g.ProfilerResetButton) {
    SendDebuggerCommand(d, 30), SendDebuggerCommand(d, 32);
  } else if (gadget == g.ProfilerUpdateButton) {
    SendDebuggerCommand(d, 32);
  } else if (gadget == g.ProfilerZoomInButton || gadget == g.ProfilerZoomOutButton || gadget == g.ProfilerFitButton) {
    Zoom(d, gadget == g.ProfilerZoomInButton ? ZoomInItem : gadget == g.ProfilerZoomOutButton ? ZoomOutItem : 0);
  } else if (gadget == g.ProfilerPointerToggle || gadget == g.ProfilerRectangleToggle) {
    // The two toggles act as one choice: the clicked one is set and the other released, even if
    // the click had just switched it off. The crosshair toggle is independent and only matters
    // while no button is held.
    pl::SetGadgetState(g.ProfilerRectangleToggle, gadget == g.ProfilerRectangleToggle);
    pl::SetGadgetState(g.ProfilerPointerToggle, gadget == g.ProfilerPointerToggle);
  } else if (gadget == g.ProfilerHScroll || gadget == g.ProfilerVScroll) {
    DrawGraph(d);
  } else if (gadget == g.ProfilerSplitter) {
    Layout(d, 15);
  } else if (gadget == g.ProfilerFileList && g.ProfilerFileList) {
    if (event.Type == pl::GadgetRightClick) {
      FileListColor(d);
    } else if (event.Type == pl::GadgetDragStart) {
      FileDrag = {g.ProfilerFileList, pl::GetGadgetState(g.ProfilerFileList)};
      // A drag that starts with no row selected is not begun.
      if (FileDrag.Row >= 0) pl::DragPrivate(g.ProfilerFileList, FileRowDragType);
    } else {
      // Other list events can change which files are selected or checked, so the scale is fitted
      // to the new set before drawing.
      FitGraph(d), DrawGraph(d);
    }
  } else if (gadget == g.ProfilerCanvas) {
    switch (event.Type) {
      case pl::GadgetLeftButtonDown: MouseDown(d, event.X, event.Y); break;
      case pl::GadgetMouseMove: case pl::GadgetMouseEnter: MouseMove(d, event.X, event.Y); break;
      case pl::GadgetLeftButtonUp: MouseUp(d); break;
      case pl::GadgetRightButtonDown: ShowPopupMenu(d, event.X, event.Y); break;
      // The layout draws at once, but the canvas takes its new size only
      // later, white beyond its old one: the graph is drawn again then.
      case pl::GadgetResize: DrawGraph(d); break;
      default: break;
    }
  }
}

}  // namespace

void OpenProfilerWindow(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  // A session has one profiler window at most; asking again brings the open one to the front.
  if (int window = d.Windows[ProfilerSlot]) return pl::SetActiveWindow(window);
  DebuggerWindowGadgets& g = GadgetsOf(d);
  int flags = pl::WindowInvisible | pl::WindowResizable | pl::WindowCloseButton | pl::WindowTitleBar | pl::WindowMinimizeButton |
              pl::WindowMaximizeButton;
  int window = pl::OpenWindow(-1, Setting("ProfilerX"), Setting("ProfilerY"), std::max(Setting("ProfilerWidth"), 300),
                              std::max(Setting("ProfilerHeight"), 250), Title(d), flags);
  if (window == -1) return;
  // The slot is filled before the gadgets are made, because Layout, AddFileRows' callers and the
  // button update find the window through it.
  d.Windows[ProfilerSlot] = window;
  g.ProfilerStartButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Language("Misc", "Start"));
  g.ProfilerStopButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Language("Misc", "Stop"));
  g.ProfilerResetButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Reset"));
  g.ProfilerUpdateButton = pl::ButtonGadget(-1, 0, 0, 0, 0, Text("Update"));
  SetRunningButtons(g);
  g.ProfilerZoomInButton = pl::ButtonImageGadget(-1, 0, 0, 0, 0, ToolImageOf(ZoomInImage));
  g.ProfilerZoomOutButton = pl::ButtonImageGadget(-1, 0, 0, 0, 0, ToolImageOf(ZoomOutImage));
  g.ProfilerFitButton = pl::ButtonImageGadget(-1, 0, 0, 0, 0, ToolImageOf(FitImage));
  g.ProfilerRectangleToggle = pl::ButtonImageGadget(-1, 0, 0, 0, 0, ToolImageOf(RectangleImage), pl::ButtonToggle);
  g.ProfilerPointerToggle = pl::ButtonImageGadget(-1, 0, 0, 0, 0, ToolImageOf(PointerImage), pl::ButtonToggle);
  g.ProfilerCrosshairToggle = pl::ButtonImageGadget(-1, 0, 0, 0, 0, ToolImageOf(CrosshairImage), pl::ButtonToggle);
  // A drag in a new window therefore selects a rectangle until the pointer tool is chosen.
  pl::SetGadgetState(g.ProfilerRectangleToggle, 1);
  g.ProfilerContainer = pl::ContainerGadget(-1, 0, 0, 100, 100, pl::ContainerBorder);
  g.ProfilerCanvas = pl::CanvasGadget(-1, 0, 0, 10, 10);
  g.ProfilerHScroll = pl::ScrollBarGadget(-1, 0, 0, 10, 10, 0, 1, 10000, false);
  g.ProfilerVScroll = pl::ScrollBarGadget(-1, 0, 0, 10, 10, 0, 1, 1000, true);
  pl::CloseGadgetList();
  // Only a program with included files gets the list and its splitter; for others both stay 0 and
  // the container stands alone.
  if (d.IncludeCount > 0) {
    g.ProfilerFileList = pl::ListIconGadget(-1, 0, 0, 100, 100, Text("File"), 260, pl::ListMultiSelect | pl::ListCheckBoxes);
    pl::AddGadgetColumn(g.ProfilerFileList, 1, Text("CalledLines"), 120);
    pl::AddGadgetColumn(g.ProfilerFileList, 2, Text("CallsPerLine"), 120);
    g.ProfilerSplitter = pl::SplitterGadget(-1, 0, 0, 200, 200, pl::SplitterSecondFixed);
    // The container is already filled when it becomes a side of the splitter, which from then on
    // sets its size; Layout reads that size back.
    pl::SetSplitterSide(g.ProfilerSplitter, 0, g.ProfilerContainer);
    pl::SetSplitterSide(g.ProfilerSplitter, 1, g.ProfilerFileList);
    pl::SetGadgetAttribute(g.ProfilerSplitter, pl::SplitterFirstMinimum, 100);
    pl::SetGadgetAttribute(g.ProfilerSplitter, pl::SplitterSecondMinimum, 100);
    pl::EnablePrivateDrop(g.ProfilerFileList, FileRowDragType);
    AddFileRows(d);
  }
  AddDebuggerShortcuts(window);
  pl::SetWindowSticky(window, Setting("StayOnTop") != 0);
  EnsureWindowOnScreen(window);
  if (Setting("ProfilerMaximize")) pl::SetWindowState(window, pl::WindowStateMaximized);
  pl::HideWindow(window, false);
  if (g.ProfilerSplitter) pl::SetGadgetState(g.ProfilerSplitter, Setting("ProfilerSplitter"));
  Layout(d);
  if (g.ProfilerFileList) FitFileColumns(g);
  UpdateProfilerButtons(d);
  // The line table is asked for once: not when it is already here, and not when the session start
  // has requested it.
  if (!g.ProfilerFiles && !Setting("ProfilerRunAtStart")) SendDebuggerCommand(d, 31);
  // A program that has ended cannot answer, so no counts are requested from it.
  if (d.State != StateEnded) SendDebuggerCommand(d, 32);
}

void UpdateProfilerWindowTexts(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  int window = d.Windows[ProfilerSlot];
  if (!window) return;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  pl::SetWindowTitle(window, Title(d));
  pl::SetGadgetText(g.ProfilerStartButton, Language("Misc", "Start"));
  pl::SetGadgetText(g.ProfilerStopButton, Language("Misc", "Stop"));
  pl::SetGadgetText(g.ProfilerResetButton, Text("Reset"));
  pl::SetGadgetText(g.ProfilerUpdateButton, Text("Update"));
  if (g.ProfilerFileList) {
    pl::SetGadgetColumnTitle(g.ProfilerFileList, 0, Text("File"));
    pl::SetGadgetColumnTitle(g.ProfilerFileList, 1, Text("CalledLines"));
    pl::SetGadgetColumnTitle(g.ProfilerFileList, 2, Text("CallsPerLine"));
  }
  // New texts can need wider buttons, and the rest of the window is placed beside them, so the
  // layout runs again.
  Layout(d);
}

void UpdateProfilerButtons(RunningDebugger& Debugger) {
  if (!Debugger.Windows[ProfilerSlot]) return;
  DebuggerWindowGadgets& g = GadgetsOf(Debugger);
  // When the program cannot be asked, all four buttons are off, whatever the running flag says.
  if (!CanAskProgram(Debugger)) {
    for (int button : {g.ProfilerStartButton, g.ProfilerStopButton, g.ProfilerResetButton, g.ProfilerUpdateButton})
      pl::DisableGadget(button, true);
    return;
  }
  SetRunningButtons(g);
  pl::DisableGadget(g.ProfilerResetButton, false);
  bool stopped = Debugger.State != StateRunning && Debugger.State != StateStepping;
  pl::DisableGadget(g.ProfilerUpdateButton, stopped);
  // While the program is halted its counts stand still, so they are fetched here by themselves and
  // the Update button is not needed.
  if (stopped) SendDebuggerCommand(Debugger, 32);
}

void HandleProfilerCommand(RunningDebugger& Debugger) {
  RunningDebugger& d = Debugger;
  DebuggerWindowGadgets& g = GadgetsOf(d);
  switch (d.Command) {
    case 34: TakeLineTable(d); break;
    case 35: TakeCounts(d); break;
    case 42:
      // Opening the window sets the buttons by the old flag, which is why they are set once more
      // after the flag has changed.
      if (d.Value1 == 1) OpenProfilerWindow(d);
      g.ProfilerRunning = d.Value2 != 0;
      if (d.Windows[ProfilerSlot]) SetRunningButtons(g);
      break;
    default: break;
  }
}

void StartProfilerAtSessionStart(RunningDebugger& Debugger) {
  // Without this setting nothing is sent here, and OpenProfilerWindow asks for the line table
  // instead.
  if (!Setting("ProfilerRunAtStart")) return;
  SendDebuggerCommand(Debugger, 28);
  SendDebuggerCommand(Debugger, 31);
  // The flag is set even though there is no window yet, so one opened later shows Stop enabled.
  GadgetsOf(Debugger).ProfilerRunning = 1;
}

int ProfilerWindowEvent(RunningDebugger& Debugger, const WindowEvent& Event) {
  switch (Event.Kind) {
    case WindowEventKind::CloseWindow:
      CloseProfilerWindow(Debugger);
      // This may end the life of the session itself, so it comes after the window is closed, and
      // Debugger is not used again afterwards.
      FreeEndedDebugger(&Debugger);
      break;
    case WindowEventKind::SizeWindow: Layout(Debugger); break;
    case WindowEventKind::Gadget: GadgetEvent(Debugger, Event); break;
    case WindowEventKind::Drop:
      // Both the target list and the drag type are checked here; DropFileRow then checks that the
      // row came from the same list.
      if (Event.Gadget == GadgetsOf(Debugger).ProfilerFileList && Event.Value == FileRowDragType) DropFileRow(Debugger);
      break;
    case WindowEventKind::Menu:
      if (Event.MenuItem == ZoomInItem || Event.MenuItem == ZoomOutItem) Zoom(Debugger, Event.MenuItem);
      else if (Event.MenuItem >= ProfilerFirstLineItem && Event.MenuItem <= ProfilerLastLineItem)
        ShowLine(Debugger, (Event.MenuItem - ProfilerFirstLineItem) << LineIdLineBits | Pointer.MenuLine);
      break;
    default: break;
  }
  return 1;
}

void CloseProfiler(RunningDebugger& Debugger) {
  // The window goes first, since the rows of its list still show the images freed below.
  if (Debugger.Windows[ProfilerSlot]) CloseProfilerWindow(Debugger);
  if (Debugger.Gadgets) {
    for (int image : Debugger.Gadgets->ProfilerFileImages) pl::FreeImage(image);
    // Emptied so that a second call does not free the same images again.
    Debugger.Gadgets->ProfilerFileImages.clear();
  }
}
