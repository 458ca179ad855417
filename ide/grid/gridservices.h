// What the grid model needs of the outside: text measures (GridText, one for the
// process, since fonts are shared by all grids) and, per grid, the host that owns
// its gadgets, the clipboard, the pointer, the clock and the painting (GridHost).
// The view implements both on the platform layer; tests use a fixed-width font and
// a host that records what it was asked.
#pragma once

#include <cstdint>
#include <string>

struct Grid;

class GridText {
 public:
  virtual ~GridText() = default;
  virtual int64_t LoadFont(const std::string& name, int size, int flags) = 0;   // flags 1 bold, 2 italic
  virtual double TextWidth(int64_t font, const std::string& text) = 0;
  virtual double TextHeight(int64_t font, const std::string& text) = 0;
};

// The measures every grid uses; set before the first grid is made.
void GridUseText(GridText* text);
GridText& GridTextMeasures();

// The defaults do nothing, so a host overrides only what it has.
class GridHost {
 public:
  virtual ~GridHost() = default;
  virtual double ScaleX() { return 1.0; }
  virtual double ScaleY() { return 1.0; }
  // Gadgets: scroll bars (0 is never a bar), placing the canvas and the bars.
  virtual int64_t CreateScrollBar(Grid&, bool /*vertical*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/) { return 0; }
  virtual void FreeScrollBar(Grid&, int64_t /*bar*/) {}
  virtual void SetScrollBarRange(int64_t /*bar*/, int /*maximum*/, int /*pageLength*/) {}
  virtual void SetScrollBarState(int64_t /*bar*/, int /*position*/) {}
  virtual void PlaceGadget(int64_t /*gadget*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}   // -65535 keeps
  virtual void SetCursorShape(Grid&, int /*shape*/) {}
  virtual void FocusCanvas(Grid&) {}
  // The drop-down list under the cell whose bottom-left corner is (left, bottom).
  virtual void OpenPopup(Grid&, int /*left*/, int /*bottom*/, int /*right*/) {}
  virtual void ClosePopup(Grid&) {}
  virtual void SetClipboardText(const std::string& /*text*/) {}
  virtual std::string ClipboardText() { return ""; }
  // The pointer in canvas pixels, also while it is outside the canvas.
  virtual void PointerOnCanvas(Grid&, int& x, int& y) { x = y = -100000; }
  virtual int64_t NowMilliseconds() { return 0; }
  virtual int DoubleClickTime() { return 400; }
  // Paints what the last layout pass computed; full false only the edited cell.
  virtual void Paint(Grid&, bool /*full*/) {}
};
