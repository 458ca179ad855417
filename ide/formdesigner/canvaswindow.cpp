// FormDrawWindow: the one procedure that paints the design canvas. It draws the
// active form window's frame and title bar in the skin's look, the alignment
// grid, the bars, every gadget with its selection marks, the preview of a gadget
// being drawn and the menu bar, into the backing image, then copies that onto
// the canvas gadget in one go. Keeps no state of its own between calls.
#include "ide/formdesigner/canvas_private.h"

#include "platform/gui/drawing.h"

#include <chrono>
#include <thread>

// Turns the active form window into a picture, working from measures that ComputeHeights stores in
// these shared variables. ComputeHeights must run before any drawing, because the drawing
// functions take their offsets from them. Gadgets and grid are placed in client coordinates, then
// moved by border, title, menu and toolbar plus a margin of 10, less the scroll position. The skin
// number 4, 1 or 2 selects the layout throughout, and the painting order decides what covers what.
int64_t FormBorderWidth = 0, FormTitleHeight = 0, FormMenuHeight = 0, FormToolbarHeight = 0, FormStatusBarHeight = 0;
// Held in client coordinates like the gadgets; DrawPreview adds the offsets.
FormPreviewRectangle FormGadgetPreview;
int64_t FormToolbarDropX = 0, FormStatusDropX = 0, FormMenuDropX = 0, FormMenuDropY = 0;
int64_t PropertyToolbarItem = -1, PropertyStatusField = -1, PropertyMenuItem = -1;

namespace formcanvas {

namespace {

bool HasTitleBar(const FormWindow& window) {
  return (window.flags & (FormConstantValue("#TQ_Window_SystemMenu") | FormConstantValue("#TQ_Window_TitleBar"))) != 0;
}

// A height of 0 means the part is absent, and FormPaintWindow relies on that to decide whether to
// draw the toolbar and status bar.
void ComputeHeights(const FormWindow& window) {
  int skin = FormSkin.skin;
  FormBorderWidth = skin == 1 ? 8 : 0;
  // Without a title bar skin 1 still has its frame on top, as thick as the side borders.
  FormTitleHeight = HasTitleBar(window) ? FormSkin.titleheight : skin == 1 ? 8 : 0;
  // An empty bar still takes up room when its present flag is set; the same goes for the menu and
  // the toolbar.
  FormStatusBarHeight = !window.statusbar.empty() || window.statusbarpresent ? FormSkin.statusbarheight : 0;
  FormMenuHeight = !window.menus.empty() || window.menupresent ? FormSkin.menuheight : 0;
  FormToolbarHeight = !window.toolbar.empty() || window.toolbarpresent ? (skin == 4 ? 24 : 22) : 0;
}

// Centred on the point: the black square covers x - 4 to x + 3, and the white one leaves a rim of
// one pixel.
void DrawHandle(int64_t x, int64_t y) {
  Fill(double(x - 4), double(y - 4), 8, 8, Black);
  Fill(double(x - 3), double(y - 3), 6, 6, White);
}

void DrawBody(const FormWindow& window) {
  int64_t w = window.width, h = window.height, sx = window.scrollx, sy = window.scrolly;
  int64_t t = FormTitleHeight, m = FormMenuHeight, b = FormToolbarHeight;
  // A negative colour means the window has none set and takes the skin's.
  uint32_t back = window.color >= 0 ? ModelColor(window.color) : SkinBackground(FormSkin.skin);
  if (FormSkin.skin == 4) {
    // In skin 4 the menu lies above the frame, so m moves the frame down and is not part of its
    // height. The frame is one pixel larger than the contents at the left and right: 9 to w + 11
    // around 10 to w + 10.
    FillRound(double(9 - sx), double(9 + m - sy), double(w + 2), double(h + t + b + 2), 4, back);
    OutlineRound(double(9 - sx), double(9 + m - sy), double(w + 2), double(h + t + b + 2), 4, Grey(184));
    DrawHandle(w + 12 - sx, h + m + b + t + 12 - sy);
  } else if (FormSkin.skin == 1) {
    if (FormCanvasSettings.skinversion == 8) {
      // With w = 300 and no scrolling, the frame spans x 10 to 326 and the client area 18 to 318,
      // so 8 pixels of border show at either side. The inner outline lies one pixel outside the
      // client area.
      Fill(double(10 - sx), double(9 - sy), double(w + 16), double(h + t + 8), Rgb(107, 173, 246));
      Outline(double(10 - sx), double(9 - sy), double(w + 16), double(h + t + 8), Rgb(82, 132, 188));
      Outline(double(17 - sx), double(t + 9 - sy), double(w + 2), double(h + 2), Rgb(91, 147, 209));
    } else {
      // A horizontal blend with a third colour in the middle, which the Gradient helper cannot do.
      // These direct platform calls do not add the origin, so they match the Fill and Outline
      // calls around them only while it is 0, 0.
      pl::ResetGradientColors();
      pl::GradientColor(0.5, Rgb(184, 220, 250));
      pl::BackColor(Rgb(210, 232, 232)), pl::FrontColor(Rgb(210, 232, 232));
      pl::LinearGradient(double(10 - sx), 0, double(w + 26 - sx), 0);
      pl::DrawingMode(pl::DrawGradient);
      pl::RoundBox(double(10 - sx), double(9 - sy), double(w + 16), double(h + t + 8), 4, 4, Black);
      OutlineRound(double(10 - sx), double(9 - sy), double(w + 16), double(h + t + 8), 4, Grey(37));
      Outline(double(17 - sx), double(t + 9 - sy), double(w + 2), double(h + 2), Rgb(93, 108, 122));
    }
    // Comes after the frame, which was filled across the whole window, client area included.
    Fill(double(18 - sx), double(t + 10 - sy), double(w), double(h), back);
    DrawHandle(w + 28 - sx, h + t + 20 - sy);
  } else if (FormSkin.skin == 2) {
    if (t != 0) FillRound(double(9 - sx), double(9 - sy), double(w + 2), double(h + t + 1), 6, back);
    // Both fills end on the same row, so this one squares off the lower corners and only those of
    // the title bar stay round.
    Fill(double(9 - sx), double(t + 9 - sy), double(w + 2), double(h + 1), back);
    Outline(double(9 - sx), double(t + 9 - sy), double(w + 2), double(h + 2), Grey(70));
    DrawHandle(w + 12 - sx, h + t + 12 - sy);
  }
}

void DrawGrid(const FormWindow& window) {
  if (!FormCanvasSettings.showgrid) return;
  int64_t step = std::max<int64_t>(FormCanvasSettings.gridsize, 1);
  // In skin 4 window.height is the space below the bars. In the others it includes menu and
  // toolbar, so a window 200 high with 22 for each has 156 rows left for the grid.
  int64_t height = FormSkin.skin == 4 ? window.height : window.height - FormMenuHeight - FormToolbarHeight;
  int64_t left = FormBorderWidth + 10 - window.scrollx;
  int64_t top = FormTitleHeight + FormMenuHeight + FormToolbarHeight + 10 - window.scrolly;
  // One fill per dot: 300 by 200 with a step of 10 makes 600 calls, so a small step on a large
  // window slows down each repaint.
  for (int64_t x = 0; x < window.width; x += step)
    for (int64_t y = 0; y < height; y += step) Fill(double(x + left), double(y + top), 1, 1, Grey(30));
}

void DrawTitleBar(const FormWindow& window) {
  if (!HasTitleBar(window)) return;
  int64_t w = window.width, sx = window.scrollx, sy = window.scrolly, m = FormMenuHeight;
  bool minimisable = window.flags & FormConstantValue("#TQ_Window_MinimizeGadget");
  bool maximisable = window.flags & FormConstantValue("#TQ_Window_MaximizeGadget");
  // Must come before TextWidth, which measures in the current font.
  SetFont(GadgetFont);
  double tw = TextWidth(window.caption);
  if (FormSkin.skin == 4) {
    // The gradient fills the title area inside the frame's rounded outline.
    bool toolbar = FormToolbarHeight != 0;
    Line(double(9 - sx), double(m + 31 - sy), double(w + 2), 1, Grey(184));
    pl::ResetGradientColors();
    pl::BackColor(Grey(228)), pl::FrontColor(toolbar ? Grey(175) : Grey(183));
    // With a toolbar the blend is stretched from row 9 to row 99, so the 21 rows of the title bar
    // show just the beginning of it. Without one it is complete by row 30.
    pl::LinearGradient(0, double(m + 9 - sy), 0, double(m + (toolbar ? 99 : 30) - sy));
    pl::DrawingMode(pl::DrawGradient);
    pl::RoundBox(double(10 - sx), double(m + 10 - sy), double(w), double(21), 3, 3, Black);
    if (!toolbar) Line(double(9 - sx), double(m + 31 - sy), double(w + 2), 1, Grey(105));
    Picture(138, double(19 - sx), double(m + 15 - sy));
    // A button the window does not have is drawn as the grey disc 137, so the three positions stay
    // filled.
    Picture(minimisable ? 139 : 137, double(40 - sx), double(m + 15 - sy));
    Picture(maximisable ? 140 : 137, double(61 - sx), double(m + 15 - sy));
    // Centres the caption on a whole pixel: width 300 and text 101 give 99.5, cut to 99, plus 10
    // is 109.
    double x = std::trunc((double(w) - tw) / 2) + double(10 - sx);
    // The white copy lies one row lower and is drawn first, so it shows as a light edge under the
    // dark text.
    Text(x, double(m + 15 - sy), window.caption, White);
    Text(x, double(m + 14 - sy), window.caption, Grey(54));
  } else if (FormSkin.skin == 1 && FormCanvasSettings.skinversion == 8) {
    Picture(169, double(18 - sx), double(18 - sy));
    double left = double(18 - sx + PictureWidth(169));
    // Buttons are set from right to left, and right moves to the left edge of the last one drawn.
    // With w = 300, no scrolling and both extra buttons it goes 273, 246, 229. A caption 95 wide
    // is then centred between 34 and 229, at x 84.
    double right = double(w - sx - PictureWidth(153) + 18);
    Picture(153, right, double(10 - sy));
    if (maximisable) right -= PictureWidth(155), Picture(155, right, double(10 - sy));
    if (minimisable) right -= PictureWidth(154), Picture(154, right, double(10 - sy));
    Text(double(Round((right - left - tw) / 2 + left)), double(18 - sy), window.caption, Black);
  } else if (FormSkin.skin == 1) {
    Picture(169, double(18 - sx), double(18 - sy));
    Picture(144, double(w - 29 - sx), double(9 - sy));
    // The two buttons come as a pair: if the window has one of them, the other appears in its pale
    // version, 142 or 143. With neither flag both stay 0 and are left out.
    int first = minimisable ? 145 : maximisable ? 142 : 0, second = maximisable ? 146 : minimisable ? 143 : 0;
    // The positions follow from the picture widths 29, 26 and 47: the buttons touch one another
    // and end at w + 18, the right edge of the client area. Changing a width in the artwork means
    // changing these numbers.
    if (first) Picture(first, double(w - 84 - sx), double(9 - sy));
    if (second) Picture(second, double(w - 55 - sx), double(9 - sy));
    Text(double(39 - sx), double(18 - sy), window.caption, Black);
  } else if (FormSkin.skin == 2) {
    FillRound(double(9 - sx), double(9 - sy), double(w + 2), double(FormSkin.titleheight), 6, Grey(70));
    // Starts 6 rows down, the corner radius, and squares off the bottom of the title bar where it
    // meets the body.
    Fill(double(9 - sx), double(15 - sy), double(w + 2), double(FormSkin.titleheight - 6), Grey(70));
    double x = double(21 - sx);
    // Laid out from left to right, and a missing button leaves no gap. Without scrolling the three
    // start at 21, 39 and 57, and the caption at 86.
    Picture(166, x, double(14 - sy)), x += PictureWidth(166);
    if (minimisable) Picture(167, x, double(14 - sy)), x += PictureWidth(167);
    if (maximisable) Picture(168, x, double(14 - sy)), x += PictureWidth(168);
    Text(x + 12, double(16 - sy), window.caption, White);
  }
  SetFont(-1);
}

// Holds edges, not sizes: the width is right - left. PlaceGadget fills these in client
// coordinates, before border and scrolling are applied.
struct Rect {
  int64_t left, top, right, bottom;
};

// Where a gadget lies in client coordinates and what clips it, or false when
// it is not drawn (inside a hidden holder or on a panel tab not shown). An
// unknown parent id counts as no parent; the walk stops after as many steps as
// the window has gadgets, so a damaged parent chain cannot loop.
bool PlaceGadget(const FormWindow& window, const FormGadget& gadget, Rect& place, Rect& clip) {
  std::vector<const FormGadget*> chain;   // the parent first
  // The tab on which the child sits. It is compared with the panel one level up, so it has to be
  // replaced by the parent's own value before the walk moves on.
  int64_t tab = gadget.parentitem;
  const FormGadget* parent = gadget.parent ? FormFindGadget(window, gadget.parent) : nullptr;
  for (size_t steps = 0; parent && steps < window.gadgets.size(); ++steps) {
    if (parent->hidden) return false;
    if (parent->type == FormKindPanel && tab != parent->currentitem) return false;
    chain.push_back(parent);
    tab = parent->parentitem;
    parent = parent->parent ? FormFindGadget(window, parent->parent) : nullptr;
  }
  // Offsets of each holder's inner area, outermost first.
  int64_t ox = 0, oy = 0;
  clip = {0, 0, window.width, window.height};
  // Counts down from the last element, the outermost holder, because the position of an inner
  // holder depends on the offsets of those around it.
  for (size_t i = chain.size(); i-- > 0;) {
    const FormGadget& holder = *chain[i];
    // The tab strip belongs to the panel, so its contents begin below it.
    int64_t tabs = holder.type == FormKindPanel ? FormSkin.paneltabheight : 0;
    Rect area{ox + holder.x1, oy + holder.y1 + tabs, ox + holder.x2, oy + holder.y2};
    // The outermost holder's area replaces the window rectangle, and deeper ones narrow it. If the
    // outer spans x 10 to 110 and the inner 60 to 160, what remains is 60 to 110.
    if (i + 1 == chain.size()) clip = area;
    else clip = {std::max(clip.left, area.left), std::max(clip.top, area.top), std::min(clip.right, area.right),
                 std::min(clip.bottom, area.bottom)};
    // The area is taken before this step, so scrolling moves the contents but not the holder. With
    // y1 = 30 and scrolly = 40 the offset is -10, and a child at 15 lands at 5, above the holder's
    // top edge.
    ox += holder.x1 - holder.scrollx, oy += holder.y1 - holder.scrolly + tabs;
  }
  // The front of the chain is the direct parent. A scroll area further out does not take off room
  // for its bars.
  if (!chain.empty() && chain.front()->type == FormKindScrollArea)
    clip.right -= FormSkin.scrollareabar, clip.bottom -= FormSkin.scrollareabar;
  place = {ox + gadget.x1, oy + gadget.y1, ox + gadget.x2, oy + gadget.y2};
  return true;
}

void DrawSelection(const FormGadget& gadget, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  // Such a gadget gets an inset outline and no handles.
  if (gadget.splitter != 0) {
    Outline(double(left + 1), double(top + 1), double(right - left - 2), double(bottom - top - 2), Rgb(108, 121, 230));
    return;
  }
  Outline(double(left), double(top), double(right - left), double(bottom - top), Black);
  // Corners first, then the middles of the sides, eight handles in all; an odd sum is rounded to a
  // whole pixel.
  int64_t midX = (left + right) / 2, midY = (top + bottom) / 2;
  for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}, {midX, top}, {midX, bottom},
                      {left, midY}, {right, midY}})
    DrawHandle(x, y);
}

void DrawGadgets(const FormWindow& window) {
  int64_t dx = FormBorderWidth + 10 - window.scrollx;
  int64_t dy = FormTitleHeight + FormMenuHeight + FormToolbarHeight + 10 - window.scrolly;
  // Drawn in list order, so a later gadget covers an earlier one, including its selection marks.
  for (const FormGadget& gadget : window.gadgets) {
    if (gadget.hidden) continue;
    Rect place, clip;
    if (!PlaceGadget(window, gadget, place, clip)) continue;
    // The clip limits are shared variables in image coordinates. They have to be set for this
    // gadget before FormDrawGadget is called, or those of the previous one would still hold.
    FormClipLeft = clip.left + dx, FormClipRight = clip.right + dx;
    FormClipTop = clip.top + dy, FormClipBottom = clip.bottom + dy;
    int64_t left = place.left + dx, right = place.right + dx, top = place.top + dy, bottom = place.bottom + dy;
    // No selection marks appear when FormDrawGadget returns false.
    if (FormDrawGadget(left, top, right, bottom, gadget.type, gadget.caption, gadget.flags, gadget.items.size(), &gadget) &&
        gadget.selected)
      DrawSelection(gadget, left, top, right, bottom);
  }
}

void DrawPreview(const FormWindow& window) {
  const FormPreviewRectangle& p = FormGadgetPreview;
  // The second corner must lie to the right of and below the first; a reversed or empty rectangle
  // shows nothing.
  if (!p.active || p.x2 <= p.x1 || p.y2 <= p.y1) return;
  int64_t dx = FormBorderWidth + 10 - window.scrollx;
  int64_t dy = FormTitleHeight + FormMenuHeight + FormToolbarHeight + 10 - window.scrolly;
  // Opens the clip wide, since it still holds the limits of the last gadget drawn.
  FormClipLeft = 0, FormClipTop = 0, FormClipRight = 9999, FormClipBottom = 9999;
  // There is no gadget behind the preview yet, hence the empty caption and the null pointer.
  if (FormDrawGadget(p.x1 + dx, p.y1 + dy, p.x2 + dx, p.y2 + dy, p.kind, "", 0, 0, nullptr))
    Outline(double(p.x1 + dx), double(p.y1 + dy), double(p.x2 - p.x1), double(p.y2 - p.y1), Black);
}

}  // namespace

}  // namespace formcanvas

using namespace formcanvas;

void FormPaintWindow() {
  FormWindow* window = FormActiveWindow;
  if (!window || FormWindows.empty() || FormCanvasImage == -1) return;
  ComputeHeights(*window);
  if (!pl::StartDrawingImage(FormCanvasImage)) return;
  // The image keeps its contents between calls, so the old picture has to be wiped first.
  Fill(0, 0, pl::OutputWidth(), pl::OutputHeight(), Grey(150));
  DrawBody(*window);
  DrawGrid(*window);
  DrawTitleBar(*window);
  if (FormToolbarHeight) DrawToolbar(*window);
  if (FormStatusBarHeight) DrawStatusBar(*window);
  // Draws the same outline as DrawBody again in a darker grey, now that the bars have been painted
  // over the frame.
  if (FormSkin.skin == 4)
    OutlineRound(double(9 - window->scrollx), double(9 + FormMenuHeight - window->scrolly), double(window->width + 2),
                 double(window->height + FormTitleHeight + FormToolbarHeight + 2), 4, Grey(118));
  DrawGadgets(*window);
  DrawPreview(*window);
  // Comes after the gadgets and the preview, so that the menu lies on top of them.
  DrawMenuBar(*window);
  pl::StopDrawing();
  // The drawing on the image is closed before the one on the canvas is opened; the two are not
  // nested.
  if (FormCanvasGadget != -1 && pl::StartDrawingCanvas(FormCanvasGadget)) {
    pl::DrawingMode(pl::DrawDefault);
    pl::DrawImage(FormCanvasImage, 0, 0);
    pl::StopDrawing();
  }
}

void FormDrawWindow() {
  auto start = std::chrono::steady_clock::now();
  FormPaintWindow();
  // Blocks the calling thread: a paint of 5 ms takes about 20 ms in all, while one of 35 ms or
  // more returns at once. FormPaintWindow does the same work without the pause.
  if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(35))
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// Has a side effect: the shared heights are those of the given window afterwards. In skin 1 a
// width of 300 gives 300 + 16 + 40 = 356.
void FormCanvasExtent(const FormWindow& window, int64_t& width, int64_t& height) {
  ComputeHeights(window);
  width = window.width + 2 * FormBorderWidth + 40;
  height = window.height + FormTitleHeight + FormMenuHeight + FormToolbarHeight + FormStatusBarHeight + 40;
}

void FormComputeHeights(const FormWindow& window) { ComputeHeights(window); }

// Works with local values and leaves the shared heights alone, so it can be asked about a window
// other than the one being painted.
void FormScrollExtent(const FormWindow& window, int64_t& width, int64_t& height) {
  int64_t title = (window.flags & FormConstantValue("#TQ_Window_SystemMenu")) ? FormSkin.titleheight : 0;
  int64_t menu = !window.menus.empty() || window.menupresent ? FormSkin.menuheight : 0;
  int64_t toolbar = !window.toolbar.empty() || window.toolbarpresent ? 24 : 0;
  // An unknown skin leaves both at 0.
  width = height = 0;
  switch (FormSkin.skin) {
    // Skin 4 adds menu and toolbar because they lie outside window.height; the other two count
    // them as part of it and add just the title.
    case 4: width = window.width + 20, height = window.height + title + menu + toolbar + 20; break;
    case 1: width = window.width + 36, height = window.height + title + 28; break;
    case 2: width = window.width + 20, height = window.height + title + 20; break;
    default: break;
  }
}

std::function<void(bool resize)> FormScrollBarsHook;

// Does not paint by itself: it sets the dirty flag, even when no hook is installed, and leaves the
// drawing to whoever reads it.
void FormUpdateScrollBars(bool resize) {
  if (FormScrollBarsHook) FormScrollBarsHook(resize);
  FormCanvasDirty = true;
}
