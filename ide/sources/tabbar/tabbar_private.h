// What the tab bar's files share: the host interface through which the widget
// measures, draws, posts and keeps images (the platform canvas in the program,
// a fake with a fixed-width font in the unit tests), and the internal steps of
// layout, drawing and input.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tabbar.h"

// Drawing happens between StartDrawing and StopDrawing on the bar's canvas, in
// canvas pixels; colours are the bar's (red in the low byte).
class TabBarHost {
 public:
  virtual ~TabBarHost() = default;
  // Any thread: queues a gadget event of the bar's window.
  virtual void PostEvent(int64_t window, int64_t gadget, int type, int64_t data) = 0;

  virtual bool StartDrawing(int64_t gadget) = 0;
  virtual void StopDrawing() = 0;
  virtual int64_t OutputWidth() = 0;
  virtual int64_t OutputHeight() = 0;
  virtual int64_t GadgetAcross(int64_t gadget, bool vertical) = 0;    // current height (width when vertical)
  virtual void ResizeGadgetAcross(int64_t gadget, bool vertical, int64_t pixels) = 0;
  virtual int64_t DefaultFont() = 0;
  virtual void SetFont(int64_t font) = 0;
  virtual double TextWidth(const std::string& text) = 0;
  virtual double TextHeight(const std::string& text) = 0;

  virtual void SetTextCursor(int64_t gadget, bool text) = 0;
  virtual void SetToolTip(int64_t gadget, const std::string& text) = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual std::string Clipboard() = 0;

  // Images: 32-bit with alpha, by number (0 none).
  virtual int64_t CreateImage(int64_t size) = 0;   // transparent square
  virtual void FreeImage(int64_t image) = 0;
  virtual int64_t CopyImage(int64_t image) = 0;
  virtual int64_t ImageWidth(int64_t image) = 0;
  virtual int64_t ImageHeight(int64_t image) = 0;
  virtual uint32_t GetPixel(int64_t image, int64_t x, int64_t y) = 0;
  virtual void SetPixel(int64_t image, int64_t x, int64_t y, uint32_t color) = 0;
  virtual void StretchImageInto(int64_t source, int64_t target) = 0;   // alpha blended, whole target

  // Drawing on the started canvas.
  virtual void FillCanvas(uint32_t color) = 0;                       // copy mode
  using GradientStops = std::vector<std::pair<double, uint32_t>>;
  virtual void GradientRoundBox(double x, double y, double w, double h, double radius, const GradientStops& stops,
                                double x1, double y1, double x2, double y2) = 0;
  virtual void GradientBox(double x, double y, double w, double h, const GradientStops& stops, double x1, double y1,
                           double x2, double y2) = 0;
  virtual void OutlineRoundBox(double x, double y, double w, double h, double radius, uint32_t color) = 0;
  virtual void Line(double x, double y, double dx, double dy, uint32_t color) = 0;   // start and extent
  virtual void Box(double x, double y, double w, double h, uint32_t color) = 0;       // alpha blended
  virtual void XorBox(double x, double y, double w, double h) = 0;                    // inverts
  virtual void Text(double x, double y, const std::string& text, uint32_t color, double degrees) = 0;
  virtual void DrawImage(int64_t image, double x, double y) = 0;
};

// The host every bar uses; set once by the program (tabbargadget.cpp) or a test.
TabBarHost& BarHost();
void SetTabBarHost(TabBarHost* host);

// A new bar with the globals' start values, registered for its gadget number
// (the gadget-data slot).
TabBar& CreateTabBarRecord(int64_t gadget, int64_t window, int64_t attributes);

// Item operations used inside the widget.
void TabBarSelectItem(TabBar& bar, TabBarItem* item);
void TabBarDeselectItem(TabBar& bar, TabBarItem* item);
void TabBarForgetItem(TabBar& bar, TabBarItem* item);
void TabBarStoreItemImage(TabBar& bar, TabBarItem& item, int64_t image);
void TabBarPrepareItemImage(TabBar& bar, TabBarItem& item);
void TabBarFreeItemImages(TabBarItem& item);
int64_t TabBarIndexOf(const TabBar& bar, const TabBarItem* item);   // -1 when not in the list
TabBarItem* TabBarItemAtIndex(TabBar& bar, int64_t index);
bool TabBarShowsClose(const TabBarItem& item);

// Layout (mayResize: the canvas may change its size across for a new row count).
void TabBarLayout(TabBar& bar, bool mayResize);
int64_t TabBarAvailableLength(TabBar& bar, bool withNewTab);
int64_t TabBarItemLength(TabBar& bar, TabBarItem& item);
int64_t TabBarShrinkTexts(TabBar& bar);
void TabBarItemGeometry(TabBar& bar, TabBarItem& item);
void TabBarButtonLayout(TabBar& bar);

// Drawing.
void TabBarDraw(TabBar& bar);
uint32_t BrightenColor(uint32_t color, uint32_t delta);
uint32_t DarkenColor(uint32_t color, uint32_t delta);
// The gradient of a tab's face in one state, from its back colour.
TabBarHost::GradientStops TabBarFaceStops(uint32_t backColor, int64_t state);

// One canvas event, as the platform reports it.
struct TabBarInput {
  enum Kind { MouseMove, LeftDown, LeftUp, MiddleDown, MiddleUp, MouseLeave, LeftDoubleClick, Wheel, KeyDown, Character, FocusLost, Other };
  Kind kind = Other;
  int64_t x = 0, y = 0;
  int64_t wheel = 0;
  int64_t key = 0;            // GDK key value
  std::string character;      // UTF-8
  bool shift = false, control = false;
  bool leftHeld = false;
};
void TabBarHandleInput(TabBar& bar, const TabBarInput& input);
void TabBarEditText(TabBar& bar, const TabBarInput& input);
// The bar's own event (ScrollStep, RedrawRequest) or any other posted type; true when handled.
void TabBarHandleOwnEvent(TabBar& bar, int type, int64_t data);
// A canvas event with drawing: input, layout, draw.
void TabBarHandleCanvasEvent(TabBar& bar, const TabBarInput& input);

// UTF-8 helpers: character count and the first n characters.
int64_t Utf8Length(const std::string& text);
std::string Utf8Left(const std::string& text, int64_t characters);
std::string Utf8Mid(const std::string& text, int64_t start, int64_t characters);

// The auto-repeat loop with its posting function, for the thread and its test.
using TabBarStepPoster = std::function<void(int64_t window, int64_t gadget, int64_t direction)>;
void TabBarStartAutoRepeatWith(TabBarStepPoster poster);
