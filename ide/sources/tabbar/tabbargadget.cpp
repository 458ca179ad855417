// The tab bar on the platform: the host that measures and draws on a canvas
// gadget with the platform's 2D drawing, the creation of a bar's canvas, the
// callback bound to its events, the theme colours, and the start and end of
// the widget for the program. The only tab bar file that knows the platform.
#include <cmath>

#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "tabbar_private.h"
#include "tabbargadget.h"

namespace {

// The bar keeps red in the low byte, the platform in the third: the same swap
// goes either way.
uint32_t ToPlatform(uint32_t color) {
  // Swaps the first and third bytes and keeps green and alpha where they are: 0xFF112233 becomes
  // 0xFF332211, and a second pass gives 0xFF112233 again.
  return (color & 0xFF00FF00) | ((color & 0xFF) << 16) | ((color >> 16) & 0xFF);
}
// Drops whatever lies above the low 24 bits, so the result has alpha 0. Callers that want an
// opaque colour must add 0xFF000000 themselves: 0x102030 comes back as 0x00302010.
uint32_t FromRgb(int rgb) { return ToPlatform(uint32_t(rgb) & 0xFFFFFF); }

class CanvasHost : public TabBarHost {
 public:
  // The data travels in event.value. For the bar's own event types TabBarEventCallback takes it
  // out again and TabBarHandleOwnEvent stores it as the bar's EventItem, so it has to survive the
  // trip unchanged.
  void PostEvent(int64_t window, int64_t gadget, int type, int64_t data) override {
    pl::Event event;
    event.kind = pl::EventKind::Gadget;
    event.window = int(window);
    event.gadget = int(gadget);
    event.type = type;
    event.value = intptr_t(data);
    pl::PostEvent(event);
  }
  bool StartDrawing(int64_t gadget) override { return pl::StartDrawingCanvas(int(gadget)); }
  void StopDrawing() override { pl::StopDrawing(); }
  int64_t OutputWidth() override { return pl::OutputWidth(); }
  int64_t OutputHeight() override { return pl::OutputHeight(); }
  // Across means the bar's thickness: the width of a vertical bar, the height of a horizontal one.
  int64_t GadgetAcross(int64_t gadget, bool vertical) override {
    return vertical ? pl::GadgetWidth(int(gadget)) : pl::GadgetHeight(int(gadget));
  }
  void ResizeGadgetAcross(int64_t gadget, bool vertical, int64_t pixels) override {
    // The layout counts in device pixels while the gadget is sized in unscaled units, so the scale
    // is divided out and the result rounded: 45 pixels at a scale of 1.5 give 30.
    int size = int(std::lround(double(pixels) / pl::DesktopScale()));
    if (vertical) pl::ResizeGadget(int(gadget), pl::Ignore, pl::Ignore, size, pl::Ignore);
    else pl::ResizeGadget(int(gadget), pl::Ignore, pl::Ignore, pl::Ignore, size);
  }
  int64_t DefaultFont() override { return -1; }
  void SetFont(int64_t font) override { pl::DrawingFont(int(font)); }
  double TextWidth(const std::string& text) override { return pl::TextWidth(text); }
  double TextHeight(const std::string& text) override { return pl::TextHeight(text); }

  void SetTextCursor(int64_t gadget, bool text) override {
    int shape = text ? pl::CursorText : pl::CursorDefault;
    // The cursor is asked for on every input event, so the attribute is written only when the
    // shape differs from the one already set.
    if (pl::GetGadgetAttribute(int(gadget), pl::CanvasCursor) != shape) pl::SetGadgetAttribute(int(gadget), pl::CanvasCursor, shape);
  }
  void SetToolTip(int64_t gadget, const std::string& text) override { pl::SetGadgetToolTip(int(gadget), text); }
  void SetClipboard(const std::string& text) override { pl::SetClipboardText(text); }
  std::string Clipboard() override { return pl::GetClipboardText(); }

  int64_t CreateImage(int64_t size) override {
    int image = pl::CreateImage(-1, int(size), int(size), 0);
    // The platform reports failure as -1, but the item code tests image numbers against 0 for "no
    // image". CopyImage makes the same translation.
    return image == -1 ? 0 : image;
  }
  void FreeImage(int64_t image) override { pl::FreeImage(int(image)); }
  int64_t CopyImage(int64_t image) override {
    int copy = pl::CopyImage(int(image), -1);
    return copy == -1 ? 0 : copy;
  }
  int64_t ImageWidth(int64_t image) override { return pl::ImageWidth(int(image)); }
  int64_t ImageHeight(int64_t image) override { return pl::ImageHeight(int(image)); }
  uint32_t GetPixel(int64_t image, int64_t x, int64_t y) override { return pl::GetImagePixel(int(image), int(x), int(y)); }
  void SetPixel(int64_t image, int64_t x, int64_t y, uint32_t color) override {
    pl::SetImagePixel(int(image), int(x), int(y), color);
  }
  void StretchImageInto(int64_t source, int64_t target) override {
    // A source that is no longer an image, or a target that cannot be drawn on, leaves the target
    // as it was. StopDrawing is reached only after a successful start.
    if (!pl::IsImage(int(source)) || !pl::StartDrawingImage(int(target))) return;
    pl::DrawingMode(pl::DrawAlphaBlend);
    pl::DrawImage(int(source), 0, 0, pl::ImageWidth(int(target)), pl::ImageHeight(int(target)));
    pl::StopDrawing();
  }

  void FillCanvas(uint32_t color) override {
    // Writes the alpha channel too instead of blending. A colour with alpha 0 therefore clears the
    // canvas; blended, it would leave the previous frame standing.
    pl::DrawingMode(pl::DrawAllChannels);
    pl::Box(0, 0, pl::OutputWidth(), pl::OutputHeight(), ToPlatform(color));
  }
  void GradientRoundBox(double x, double y, double w, double h, double radius, const GradientStops& stops, double x1,
                        double y1, double x2, double y2) override {
    SetGradient(stops, x1, y1, x2, y2);
    // The fill comes from the gradient set just before, so the colour argument 0 plays no part.
    // GradientBox relies on the same.
    pl::RoundBox(x, y, w, h, radius, radius, 0);
  }
  void GradientBox(double x, double y, double w, double h, const GradientStops& stops, double x1, double y1, double x2,
                   double y2) override {
    SetGradient(stops, x1, y1, x2, y2);
    pl::Box(x, y, w, h, 0);
  }
  void OutlineRoundBox(double x, double y, double w, double h, double radius, uint32_t color) override {
    pl::DrawingMode(pl::DrawOutlined | pl::DrawAlphaBlend);
    pl::RoundBox(x, y, w, h, radius, radius, ToPlatform(color));
  }
  // Covers the start pixel and the pixel just before start + extent.
  void Line(double x, double y, double dx, double dy, uint32_t color) override {
    pl::DrawingMode(pl::DrawAlphaBlend);
    // Shortens the extent by one pixel towards the start, in either direction: x 10 with dx 5 ends
    // at 14, with dx -5 at 6. An extent of 0 stays 0, so a vertical or horizontal line keeps its
    // axis.
    auto last = [](double extent) { return extent > 0 ? extent - 1 : extent < 0 ? extent + 1 : 0; };
    pl::LineXY(x, y, x + last(dx), y + last(dy), ToPlatform(color));
  }
  void Box(double x, double y, double w, double h, uint32_t color) override {
    pl::DrawingMode(pl::DrawAlphaBlend);
    pl::Box(x, y, w, h, ToPlatform(color));
  }
  void XorBox(double x, double y, double w, double h) override {
    // Inverts the colour channels under the box, so drawing the same box a second time restores
    // what was there.
    pl::DrawingMode(pl::DrawXor);
    pl::Box(x, y, w, h, 0xFFFFFF);
  }
  void Text(double x, double y, const std::string& text, uint32_t color, double degrees) override {
    pl::DrawingMode(pl::DrawTransparent | pl::DrawAlphaBlend);
    if (degrees == 0) pl::DrawText(x, y, text, ToPlatform(color));
    else pl::DrawRotatedText(x, y, text, degrees, ToPlatform(color));
  }
  void DrawImage(int64_t image, double x, double y) override {
    pl::DrawingMode(pl::DrawAlphaBlend);
    pl::DrawAlphaImage(int(image), x, y);
  }

 private:
  // Expects at least one stop, since front() and back() are read unchecked. The first and last
  // stop lie at (x1, y1) and (x2, y2) whatever position they carry; only the stops between them
  // hand over their position. The drawing mode set here stays on afterwards, which is why each
  // drawing method sets its own mode first.
  static void SetGradient(const GradientStops& stops, double x1, double y1, double x2, double y2) {
    pl::DrawingMode(pl::DrawGradient | pl::DrawAlphaBlend);
    // Without this the middle colours of the previous gradient would mix into the new one.
    pl::ResetGradientColors();
    pl::BackColor(ToPlatform(stops.front().second));
    pl::FrontColor(ToPlatform(stops.back().second));
    // With two stops or fewer the loop does nothing. Written as i + 1 < size() so that the
    // unsigned size is never reduced below zero.
    for (size_t i = 1; i + 1 < stops.size(); i++) pl::GradientColor(stops[i].first, ToPlatform(stops[i].second));
    pl::LinearGradient(x1, y1, x2, y2);
  }
};

// Holds no state of its own, so one object serves all bars. It has static storage because
// SetTabBarHost keeps only the pointer.
CanvasHost canvasHost;

TabBarInput::Kind InputKind(int type) {
  switch (type) {
    case pl::GadgetMouseMove: return TabBarInput::MouseMove;
    case pl::GadgetLeftButtonDown: return TabBarInput::LeftDown;
    case pl::GadgetLeftButtonUp: return TabBarInput::LeftUp;
    case pl::GadgetMiddleButtonDown: return TabBarInput::MiddleDown;
    case pl::GadgetMiddleButtonUp: return TabBarInput::MiddleUp;
    case pl::GadgetMouseLeave: return TabBarInput::MouseLeave;
    case pl::GadgetLeftDoubleClick: return TabBarInput::LeftDoubleClick;
    case pl::GadgetMouseWheel: return TabBarInput::Wheel;
    case pl::GadgetKeyDown: return TabBarInput::KeyDown;
    case pl::GadgetInput: return TabBarInput::Character;
    case pl::GadgetLostFocus: return TabBarInput::FocusLost;
    // Events without a meaning for the bar still reach TabBarHandleCanvasEvent, which skips the
    // input handling for them but lays out and draws.
    default: return TabBarInput::Other;
  }
}

TabBarInput InputOf(const pl::Event& event) {
  TabBarInput input;
  input.kind = InputKind(event.type);
  input.x = event.x, input.y = event.y;
  input.wheel = event.wheel;
  // Folds letters to capitals, so that the copy and paste keys match KeyC and KeyV with or without
  // shift: 'c' arrives as 'C'. Typed text is not affected, as it comes through input.character.
  input.key = event.key >= 'a' && event.key <= 'z' ? event.key - 'a' + 'A' : event.key;
  input.character = event.text;
  input.shift = event.modifiers & pl::CanvasShift;
  input.control = event.modifiers & pl::CanvasControl;
  // A release reports the button it releases as held; the drag is over.
  input.leftHeld = (event.buttons & pl::CanvasLeftButton) && input.kind != TabBarInput::LeftUp;
  return input;
}

// Platform events are translated into a TabBarInput first; types from GadgetFirstCustomType
// upwards are the bar's own posted events and go on with their data as it is. A gadget without a
// bar record is ignored.
void TabBarEventCallback(const pl::Event& event) {
  TabBar* bar = TabBarOfGadget(event.gadget);
  if (!bar) return;
  if (event.type >= pl::GadgetFirstCustomType) TabBarHandleOwnEvent(*bar, event.type, int64_t(event.value));
  else TabBarHandleCanvasEvent(*bar, InputOf(event));
}

}  // namespace

int64_t TabBarGadget(int64_t gadget, int x, int y, int width, int height, int64_t attributes, int64_t window) {
  SetTabBarHost(&canvasHost);
  int result = pl::CanvasGadget(int(gadget), x, y, width, height, pl::CanvasKeyboard);
  if (result == -1) return -1;
  // With -1 the platform picks the number and returns it as the result. With a number given by the
  // caller, that number stays the key for the record and the binding.
  int64_t number = gadget == -1 ? result : gadget;
  TabBarGlobals.DefaultFont = canvasHost.DefaultFont();
  // The record must exist before the callback is bound and before TabBarRedraw, as both find the
  // bar by its gadget number. DefaultFont is set ahead of it because the record copies it.
  CreateTabBarRecord(number, window, attributes);
  pl::BindGadgetEvent(int(number), TabBarEventCallback);
  TabBarRedraw(number);
  return result;
}

void TabBarLoadSystemColors() {
  pl::ThemeColors theme = pl::DesktopThemeColors();
  TabBarGlobalsRecord& g = TabBarGlobals;
  g.BarColor = FromRgb(theme.background);   // alpha 0: the canvas shows the window behind it
  g.BorderColor = FromRgb(theme.dark) | 0xFF000000;
  int mid = 0;
  // Lightens each channel by 30 and stops at 255, so that no channel carries into its neighbour:
  // 100 becomes 130, 240 becomes 255.
  for (int shift = 0; shift < 24; shift += 8) mid |= std::min(255, ((theme.mid >> shift) & 0xFF) + 30) << shift;
  g.FaceColor = FromRgb(mid) | 0xFF000000;
  g.TextColor = FromRgb(theme.foreground) | 0xFF000000;
  // These three sizes replace the ones TabBarInitGlobals calculated, so the function called last
  // decides them.
  g.CloseSize = 15;
  g.ArrowLength = g.ArrowBreadth = 18;
  g.DoubleClickNewTab = 0;
}

// The host and the metrics are in place before the auto-repeat thread starts.
void TabBarStartUp() {
  SetTabBarHost(&canvasHost);
  TabBarInitGlobals(pl::DesktopScale(), pl::DesktopScale());
  TabBarStartAutoRepeat();
}

void TabBarShutDown() { TabBarStopAutoRepeat(); }
