// The colour picker tool's frame: the six mode buttons above the mode's area,
// the alpha slider, the colour swatch, the R/G/B/A and H/S/L fields, the hex
// field, the insert and save buttons and the history of 24 saved colours.
#include <algorithm>
#include <cmath>

#include "colorpicker_private.h"
#include "paneltools_private.h"
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "shell.h"
#include "tools/tools.h"

// Keeps one current colour, with its alpha and mode, in Picker, which this frame shares with the
// code of the modes. RegisterColorPicker hands the panel the callbacks; Create has to run before
// Resize or any drawing, because it makes the gadgets and fetches the mode's procedures. Gadget
// events reach Events and canvas events reach CanvasEvent; both change Picker and then refresh
// through ColorPickerShowColor, or through ColorPickerRelayout where the layout or the mode's area
// may change too. Resize itself ends in ColorPickerShowColor, so the swatch, slider and fields are
// filled in one place. The saved colours live apart in History and reach the disk only through the
// preference callbacks.
ColorPickerState Picker;
PanelTool* ActiveColorPicker = nullptr;

namespace {

ColorHistory History;      // index 0 the newest; kept in the preferences
ModeLayout CurrentLayout;  // the current mode's procedures
ModeEvent CurrentEvent;

constexpr const char* ModeNames[] = {"RGB", "HSV", "HSL", "WHEEL", "PALETTE", "NAME"};
constexpr const char* ModeKeys[] = {"Mode_RGB", "Mode_HSV", "Mode_HSL", "Mode_Wheel", "Mode_Palette", "Mode_Name"};
constexpr const char* FieldLabels[] = {"R: ", "G: ", "B: ", "A: ", "H: ", "S: ", "L: "};

// Truncates instead of rounding, so an Alpha of 0.5 gives 127.
int AlphaByte() { return int(Picker.Alpha * 255); }

// The search starts at 1 because 0 is both RGB and the answer for an unknown name, such as one
// read from the preferences.
int ModeIndex(const std::string& mode) {
  for (int i = 1; i < 6; i++)
    if (mode == ModeNames[i]) return i;
  return 0;
}

// The field being typed in is left alone, or a refresh would replace the text under the caret: 300
// typed as red stays 300 while the colour takes 255. Unchanged text is not set again.
void SetFieldText(int gadget, const std::string& text) {
  if (gadget != Picker.EditingGadget && pl::GetGadgetText(gadget) != text) pl::SetGadgetText(gadget, text);
}

// Has to follow each change of Picker.UseAlpha, since the layout only places these gadgets and
// does not show or hide them.
void ShowAlphaGadgets() {
  for (int gadget : {GADGET_Color_CanvasAlpha, GADGET_Color_Text3, GADGET_Color_Input3}) pl::HideGadget(gadget, !Picker.UseAlpha);
}

void DrawAlphaSlider(uint32_t color) {
  if (!Picker.UseAlpha || !pl::StartDrawingCanvas(GADGET_Color_CanvasAlpha)) return;
  int w = pl::OutputWidth(), h = pl::OutputHeight();
  pl::Box(0, 0, w, h, 0xFF000000);
  // The columns run from 0 to w - 3 and are plotted one pixel to the right, which keeps the black
  // frame. At w = 190 the last x is 187 and its alpha 187 * 255 / 187 = 255. The test w > 3 keeps
  // the divisor above zero.
  for (int x = 0; x + 3 <= w && w > 3; x++) {
    uint32_t shade = ColorWithAlpha(color, x * 255 / (w - 3));
    for (int y = 1; y < h - 1; y++) pl::Plot(x + 1, y, CheckerBlend(x + 1, y, shade));
  }
  // Alpha 0 puts the marker at pixel 1 and alpha 1 at w - 2, the inverse of the sum in
  // CanvasEvent. Row 28 is the last one inside the frame of the 30 pixels Resize gives this
  // canvas.
  DrawSliderMarker(int(std::lround(Picker.Alpha * float(w - 3) + 1)), 1, 28);
  pl::StopDrawing();
}

void DrawSwatch(uint32_t color) {
  if (!pl::StartDrawingCanvas(GADGET_Color_Current)) return;
  int w = pl::OutputWidth(), h = pl::OutputHeight();
  // The whole swatch is first filled without alpha; the part that shows alpha is then plotted over
  // it, so both can be compared.
  pl::Box(1, 1, w - 2, h - 2, Opaque(color));
  if (Picker.UseAlpha) {
    bool onTop = !Picker.ColorBoxBeside;  // the wide swatch below the fields shows alpha in its upper half
    // Beside the fields the left half shows alpha instead. A canvas of 190 by 60 below them gets
    // an alpha part of 188 by 29 pixels.
    int bw = onTop ? w - 2 : (w - 2) / 2, bh = onTop ? (h - 2) / 2 : h - 2;
    uint32_t shade = ColorWithAlpha(color, AlphaByte());
    for (int y = 1; y < 1 + bh; y++)
      for (int x = 1; x < 1 + bw; x++) pl::Plot(x, y, CheckerBlend(x, y, shade));
  }
  // Outlined mode makes Box draw just the frame; without it the black box would cover the swatch.
  pl::DrawingMode(pl::DrawOutlined);
  pl::Box(0, 0, w, h, 0xFF000000);
  pl::DrawingMode(pl::DrawDefault);
  pl::StopDrawing();
}

void DrawHistory() {
  if (!pl::StartDrawingCanvas(GADGET_Color_History)) return;
  int w = pl::OutputWidth(), h = pl::OutputHeight();
  pl::Box(0, 0, w, h, 0xFF000000 | uint32_t(pl::DesktopThemeColors().background));
  // ColorHistoryIndexAt derives its columns with the same formula, so a click finds the swatch
  // drawn there. Change both together.
  int columns = std::max((w - 5) / ColorSwatchStep, 1);
  for (int i = 0; i < 24; i++) {
    int x = 4 + (i % columns) * ColorSwatchStep, y = 4 + (i / columns) * ColorSwatchStep;
    const ColorHistoryEntry& entry = History[size_t(i)];
    for (int py = 0; py < 20; py++)
      for (int px = 0; px < 20; px++)
        pl::Plot(x + px, y + py, entry.Alpha >= 0 ? CheckerBlend(x + px, y + py, ColorWithAlpha(uint32_t(entry.Color), entry.Alpha))
                                                   : Opaque(uint32_t(entry.Color)));
    pl::DrawingMode(pl::DrawOutlined);
    pl::Box(x, y, 20, 20, 0xFF000000);
    pl::DrawingMode(pl::DrawDefault);
  }
  pl::DrawingMode(pl::DrawOutlined);
  pl::Box(0, 0, w, h, 0xFF000000);
  pl::DrawingMode(pl::DrawDefault);
  pl::StopDrawing();
}

// Only switches the procedures and the buttons; a caller whose gadgets are already laid out must
// ask for a new layout itself. An unknown name stays in Picker.Mode while the RGB button is
// pressed.
void SetMode(const std::string& mode) {
  Picker.Mode = mode;
  ColorModeProcedures(mode, CurrentLayout, CurrentEvent);
  for (int i = 0; i < 6; i++) pl::SetGadgetState(GADGET_Color_RGB + i, i == ModeIndex(mode));
}

int RequiredWidth(int gadget) {
  int w = 0, h = 0;
  pl::GadgetRequiredSize(gadget, w, h);
  return w;
}

int RequiredHeight(int gadget) {
  int w = 0, h = 0;
  pl::GadgetRequiredSize(gadget, w, h);
  return h;
}

// The field labels' column width: the widest of "R: " to "L: ", so that none of
// them runs into the field beside it ("G: " is wider than "R: ").
int LabelWidth() {
  int widest = 0;
  for (int label = GADGET_Color_Text0; label <= GADGET_Color_Text6; label++) widest = std::max(widest, RequiredWidth(label));
  return widest;
}

// The number fields' width: room for "360" and the caret, and never narrower than 40.
int FieldWidth() { return std::max(40, pl::StringGadgetWidthFor(GADGET_Color_Input0, 4)); }

// Places the six buttons in one row if they fit, else in two rows of three, and returns the y at
// which the mode's area begins.
int LayoutModeButtons(int width) {
  int sum = 0, h = RequiredHeight(GADGET_Color_Name);
  for (int i = 0; i < 6; i++) sum += RequiredWidth(GADGET_Color_RGB + i);
  // The 20 is a margin of 5 at each end and five gaps of 2.
  if (width >= sum + 20) {
    // Spare width is shared equally, up to 100 a button: a width of 400 with a sum of 260 adds
    // (400 - 260 - 20) / 6 = 20 to each.
    int extra = std::min((width - sum - 20) / 6, 100), x = 5;
    for (int i = 0; i < 6; i++) {
      int w = RequiredWidth(GADGET_Color_RGB + i) + extra;
      pl::ResizeGadget(GADGET_Color_RGB + i, x, 5, w, h);
      x += w + 2;
    }
    return 5 + h + 5;
  }
  int columns[3], total = 0;
  // Buttons c and c + 3 stand above each other, so the wider of the two sets the column.
  for (int c = 0; c < 3; c++) total += columns[c] = std::max(RequiredWidth(GADGET_Color_RGB + c), RequiredWidth(GADGET_Color_RGB + c + 3));
  // The 14 is two margins of 5 and two gaps of 2. A negative remainder counts as 0, which keeps
  // the buttons at their required width even if they then pass the right edge.
  int extra = std::max((width - total - 14) / 3, 0), x = 5;
  for (int c = 0; c < 3; c++) {
    pl::ResizeGadget(GADGET_Color_RGB + c, x, 5, columns[c] + extra, h);
    pl::ResizeGadget(GADGET_Color_RGB + c + 3, x, 5 + h + 2, columns[c] + extra, h);
    x += columns[c] + extra + 2;
  }
  return 5 + 2 * h + 7;
}

// The narrowest width at which the two-row forms of the mode buttons and of the
// insert buttons, and the field rows, fit.
int NarrowestWidth() {
  int modeColumns = 0;
  for (int c = 0; c < 3; c++) modeColumns += std::max(RequiredWidth(GADGET_Color_RGB + c), RequiredWidth(GADGET_Color_RGB + c + 3));
  int buttons = std::max(RequiredWidth(GADGET_Color_Insert), RequiredWidth(GADGET_Color_Save)) + RequiredWidth(GADGET_Color_InsertRGB) + 20;
  // The field rows end at 2 * (label + field) + 15 in Resize; 5 more make the right margin.
  return std::max({modeColumns + 14, buttons, 2 * (LabelWidth() + FieldWidth()) + 20});
}

// Stacks everything from top to bottom with y as the running position: mode buttons, mode area,
// alpha, swatch and fields, insert buttons, history. The mode area gets the height the others
// leave over.
void Resize(PanelTool& tool, int width, int height) {
  int y = LayoutModeButtons(width);
  int f = std::max(RequiredHeight(GADGET_Color_Text0), RequiredHeight(GADGET_Color_Input0));
  int b = RequiredHeight(GADGET_Color_Insert), lw = LabelWidth(), lh = RequiredHeight(GADGET_Color_Text0), fw = FieldWidth();
  int w0 = RequiredWidth(GADGET_Color_Insert), w1 = RequiredWidth(GADGET_Color_InsertRGB), w2 = RequiredWidth(GADGET_Color_Save);
  // The rows are rounded up: 24 colours in 7 columns need (24 + 6) / 7 = 4.
  int columns = std::max((width - 15) / ColorSwatchStep, 1), rows = (24 + columns - 1) / columns;
  // What is left to the right of the two field columns, after the margins and gaps. With labels of
  // 20 and fields of 40, a width of 200 leaves 200 - 120 - 30 = 50, too little for a swatch beside
  // them, so it goes below.
  int space = width - 2 * (lw + fw) - 30;
  bool boxBelow = space < 60, twoButtonRows = width < w0 + w1 + w2 + 14;
  // DrawSwatch reads this to choose which half shows alpha, so it must be set before the redraw at
  // the end.
  Picker.ColorBoxBeside = !boxBelow;
  // The height of all that stands under the mode area. Each term repeats a step of y further down,
  // so a changed gap there has to be changed here as well.
  int reserved = RequiredHeight(GADGET_Color_UseAlpha) + 15 + (Picker.UseAlpha ? 35 : 0) + (boxBelow ? 65 : 0) + 3 * (f + 5) +
                 (Picker.UseAlpha ? f + 5 : 0) + f + 15 + (twoButtonRows ? 2 * b + 17 : b + 15) + rows * ColorSwatchStep + 5;
  // A window of its own keeps room for the mode area to be at least as high as the RGB sliders.
  FitToolWindow(tool, NarrowestWidth(), y + RgbModeHeight + reserved + 10);
  // The mode returns the height it really used, which may differ from what it was offered, and the
  // rest follows directly below it. Both sizes are kept at 10 or more, so a tiny panel never hands
  // the mode a negative one.
  if (CurrentLayout) y += CurrentLayout(5, y, std::max(width - 10, 10), std::max(height - y - reserved - 10, 10)) + 5;
  pl::ResizeGadget(GADGET_Color_UseAlpha, 5, y, width - 10, RequiredHeight(GADGET_Color_UseAlpha));
  y += RequiredHeight(GADGET_Color_UseAlpha) + 5;
  if (Picker.UseAlpha) pl::ResizeGadget(GADGET_Color_CanvasAlpha, 5, y, width - 10, 30), y += 35;
  y += 10;
  if (boxBelow) pl::ResizeGadget(GADGET_Color_Current, 5, y, width - 10, 60), y += 65;
  else pl::ResizeGadget(GADGET_Color_Current, width - space - 5, y, space, Picker.UseAlpha ? 5 * f + 20 : 4 * f + 15);
  // Places one row of label and field pairs and moves y past it, so the order of the calls is the
  // order on screen. A right index of -1 leaves the right half empty.
  auto row = [&](int left, int right) {
    pl::ResizeGadget(GADGET_Color_Text0 + left, 5, y + (f - lh) / 2, lw, lh);
    pl::ResizeGadget(GADGET_Color_Input0 + left, lw + 5, y, fw, f);
    if (right >= 0) {
      pl::ResizeGadget(GADGET_Color_Text0 + right, lw + fw + 15, y + (f - lh) / 2, lw, lh);
      pl::ResizeGadget(GADGET_Color_Input0 + right, 2 * lw + fw + 15, y, fw, f);
    }
    y += f + 5;
  };
  // Fields 0 to 3 are R, G, B, A and 4 to 6 are H, S, L, so R shares its row with H, G with S and
  // B with L.
  row(0, 4), row(1, 5), row(2, 6);
  if (Picker.UseAlpha) row(3, -1);
  pl::ResizeGadget(GADGET_Color_Hex, lw + 5, y, lw + 90, f);
  y += f + 15;
  if (twoButtonRows) {
    // Save stands under Insert here, so their common column takes the wider of the two.
    w0 = std::max(w0, w2);
    int extra = std::max((width - w0 - w1 - 20) / 2, 0);
    pl::ResizeGadget(GADGET_Color_Insert, 5, y, w0 + extra, b);
    pl::ResizeGadget(GADGET_Color_InsertRGB, w0 + extra + 7, y, w1 + extra, b);
    y += b + 2;
    pl::ResizeGadget(GADGET_Color_Save, 5, y, w0 + extra, b);
  } else {
    // The single row is chosen only when the three buttons and 14 pixels fit, so the extra cannot
    // be negative.
    int extra = std::min((width - w0 - w1 - w2 - 14) / 3, 150);
    pl::ResizeGadget(GADGET_Color_Insert, 5, y, w0 + extra, b);
    pl::ResizeGadget(GADGET_Color_InsertRGB, w0 + extra + 7, y, w1 + extra, b);
    pl::ResizeGadget(GADGET_Color_Save, w0 + w1 + 2 * extra + 9, y, w2 + extra, b);
  }
  y += b + 15;
  // The 5 added here is what DrawHistory and ColorHistoryIndexAt subtract again, so they arrive at
  // the same number of columns.
  int historyWidth = columns * ColorSwatchStep + 5;
  pl::ResizeGadget(GADGET_Color_History, (width - historyWidth) / 2, y, historyWidth, rows * ColorSwatchStep + 5);
  ColorPickerShowColor(Picker.Color);
  DrawHistory();
}

void PickFromHistory(int x, int y) {
  int index = ColorHistoryIndexAt(x, y, pl::GadgetWidth(GADGET_Color_History));
  if (index < 0) return;
  const ColorHistoryEntry& entry = History[size_t(index)];
  // A colour saved without alpha switches alpha off but leaves Picker.Alpha alone, so ticking the
  // box later brings the former value back.
  Picker.UseAlpha = entry.Alpha >= 0;
  if (Picker.UseAlpha) Picker.Alpha = float(entry.Alpha) / 255;
  pl::SetGadgetState(GADGET_Color_UseAlpha, Picker.UseAlpha);
  ShowAlphaGadgets();
  Picker.Color = uint32_t(entry.Color) & 0xFFFFFF;
  // A full layout and not just a refresh, since UseAlpha may have changed and with it the height
  // of the rows.
  ColorPickerRelayout();
}

void CanvasEvent(const pl::Event& event) {
  ColorCanvasEvent canvas{event.type, event.x, event.y, event.buttons, event.wheel};
  // Mouse moves also arrive with no button held; only those with the left button down count as
  // dragging.
  bool pressOrDrag = event.type == pl::GadgetLeftButtonDown || (event.type == pl::GadgetMouseMove && (event.buttons & pl::CanvasLeftButton));
  if (event.gadget == GADGET_Color_CanvasAlpha && pressOrDrag) {
    // At a width of 190, x = 94 gives 93 / 187, about 0.5. The clamp covers a drag beyond either
    // end, and the inner max keeps the divisor from reaching zero.
    Picker.Alpha = std::clamp(float(event.x - 1) / float(std::max(pl::GadgetWidth(GADGET_Color_CanvasAlpha) - 3, 1)), 0.0f, 1.0f);
    ColorPickerShowColor(Picker.Color);
  } else if (event.gadget == GADGET_Color_History && event.type == pl::GadgetLeftButtonDown) {
    PickFromHistory(event.x, event.y);
  } else if (event.gadget != GADGET_Color_CanvasAlpha && event.gadget != GADGET_Color_History && CurrentEvent) {
    CurrentEvent(event.gadget, canvas);
  }
}

// A field's text as a number; false leaves everything as it was.
bool FieldNumber(int gadget, int64_t& value) { return ParseColorNumber(pl::GetGadgetText(gadget), value); }

// EditingGadget is set only while the refresh runs, so SetFieldText skips this field now but
// updates it again on later changes.
void Edited(int gadget, bool relayout) {
  Picker.EditingGadget = gadget;
  if (relayout) ColorPickerRelayout();
  else ColorPickerShowColor(Picker.Color);
  Picker.EditingGadget = 0;
}

void FieldChanged(int gadget) {
  int64_t value = 0;
  if (gadget == GADGET_Color_Hex) {
    std::string text;
    // Blanks go first, so that a leading one cannot hide the $ from the test below.
    for (char c : pl::GetGadgetText(gadget))
      if (c != ' ' && c != '\t') text += c;
    // Digits without a prefix count as hexadecimal here: BFBF3F is read as $BFBF3F, which is blue
    // 191, green 191 and red 63.
    if (!text.starts_with('$')) text = "$" + text;
    // Empty or unreadable text leaves the colour as it was, so a half-typed entry does no harm.
    if (!ParseColorNumber(text, value)) return;
    if (Picker.UseAlpha) Picker.Alpha = float((value >> 24) & 0xFF) / 255;
    Picker.Color = uint32_t(value) & 0xFFFFFF;
    Edited(gadget, true);
    return;
  }
  if (!FieldNumber(gadget, value)) return;
  int index = gadget - GADGET_Color_Input0;
  if (index <= 2) {
    int shift = 8 * index;
    // Replaces one byte and keeps the other two: for green the shift is 8, the mask clears 0xFF00,
    // and a typed 300 goes in as 255.
    Picker.Color = (Picker.Color & ~(0xFFu << shift)) | uint32_t(std::clamp<int64_t>(value, 0, 255)) << shift;
    Edited(gadget, true);
  } else if (index == 3) {
    Picker.Alpha = std::clamp(float(value) / 255, 0.0f, 1.0f);
    // The layout depends on whether alpha is used, not on its value, so a refresh is enough.
    Edited(gadget, false);
  } else {
    value = std::max<int64_t>(value, 0);
    float h, s, l;
    // The two components not typed come from the present colour. A grey yields saturation 0, so
    // typing a hue does not change it until it has some saturation.
    RgbToHsl(Picker.Color, h, s, l);
    // The hue stops at 359 because 360 would be the same red as 0.
    if (index == 4) Picker.Color = HslToColor(float(std::min<int64_t>(value, 359)), s, l);
    else if (index == 5) Picker.Color = HslToColor(h, float(std::min<int64_t>(value, 100)) / 100, l);
    else Picker.Color = HslToColor(h, s, value < 100 ? float(value) / 100 : 0.999f);  // 1.0 would lose the hue
    Edited(gadget, true);
  }
}

// The text is either an RGB or RGBA call or a $ number. The editor gets the focus only if the text
// was inserted.
void InsertColor(bool asCall) {
  std::string text = asCall ? ColorCallText(Picker.Color, Picker.UseAlpha, AlphaByte()) : ColorHexText(Picker.Color, Picker.UseAlpha, AlphaByte());
  if (InsertIntoActiveSource(text)) FocusActiveEditor();
}

void Events(PanelTool&, int gadget) {
  if (IsFocusChangeEvent()) return;
  // The layout draws before the toolkit gives the canvases their new sizes, and
  // what they gained would stay white: the tool is drawn again once they have them.
  if (PanelToolEventType == pl::GadgetResize) return ColorPickerRelayout();
  if (gadget >= GADGET_Color_RGB && gadget <= GADGET_Color_Name) {
    std::string mode = ModeNames[gadget - GADGET_Color_RGB];
    // A click flips a toggle button by itself, so all six are set even if the mode stays the same;
    // otherwise clicking the active mode would leave no button pressed.
    for (int i = 0; i < 6; i++) pl::SetGadgetState(GADGET_Color_RGB + i, GADGET_Color_RGB + i == gadget);
    // SetMode comes first, so that the layout already runs the new mode's procedure.
    if (mode != Picker.Mode) SetMode(mode), ColorPickerRelayout();
  } else if (gadget == GADGET_Color_Scheme || gadget == GADGET_Color_Filter) {
    if (CurrentEvent) CurrentEvent(gadget, ColorCanvasEvent{PanelToolEventType});
  } else if (gadget == GADGET_Color_UseAlpha) {
    Picker.UseAlpha = pl::GetGadgetState(GADGET_Color_UseAlpha) != 0;
    ShowAlphaGadgets();
    ColorPickerRelayout();
  } else if ((gadget >= GADGET_Color_Input0 && gadget <= GADGET_Color_Input6) || gadget == GADGET_Color_Hex) {
    if (PanelToolEventType == pl::GadgetChange) FieldChanged(gadget);
  } else if (gadget == GADGET_Color_Insert || gadget == GADGET_Color_InsertRGB) {
    InsertColor(gadget == GADGET_Color_InsertRGB);
  } else if (gadget == GADGET_Color_Save) {
    // An alpha of -1 records that the colour was saved without one.
    SaveColorToHistory(History, Picker.Color, Picker.UseAlpha ? AlphaByte() : -1);
    DrawHistory();
  }
}

// The gadgets get placeholder sizes; Resize gives them their real ones. Picker must already hold
// the loaded preferences, as the check box and the mode are set from it.
void Create(PanelTool& tool) {
  ActiveColorPicker = &tool;
  for (int i = 0; i < 6; i++) pl::ButtonGadget(GADGET_Color_RGB + i, 0, 0, 0, 0, Language("ToolsPanel", ModeKeys[i]), pl::ButtonToggle);
  for (int canvas : {GADGET_Color_Canvas1, GADGET_Color_Canvas2, GADGET_Color_Canvas3}) pl::CanvasGadget(canvas, 0, 0, 1, 1);
  for (int label : {GADGET_Color_Label1, GADGET_Color_Label2, GADGET_Color_Label3}) pl::TextGadget(label, 0, 0, 0, 0, "");
  pl::ComboBoxGadget(GADGET_Color_Scheme, 0, 0, 0, 0);
  pl::ScrollBarGadget(GADGET_Color_Scroll, 0, 0, 20, 40, 0, 100, 10, true);
  pl::StringGadget(GADGET_Color_Filter, 0, 0, 0, 0, "");
  pl::CheckBoxGadget(GADGET_Color_UseAlpha, 0, 0, 0, 0, Language("ToolsPanel", "UseAlpha"));
  pl::CanvasGadget(GADGET_Color_CanvasAlpha, 0, 0, 1, 1);
  pl::CanvasGadget(GADGET_Color_Current, 0, 0, 1, 1);
  for (int i = 0; i < 7; i++) {
    pl::StringGadget(GADGET_Color_Input0 + i, 0, 0, 0, 0, "", pl::StringNumeric);
    pl::TextGadget(GADGET_Color_Text0 + i, 0, 0, 0, 0, FieldLabels[i]);
  }
  pl::StringGadget(GADGET_Color_Hex, 0, 0, 0, 0, "");
  pl::ButtonGadget(GADGET_Color_Insert, 0, 0, 0, 0, Language("ToolsPanel", "Color_Insert"));
  pl::ButtonGadget(GADGET_Color_InsertRGB, 0, 0, 0, 0, Language("ToolsPanel", "Color_RGB"));
  pl::ButtonGadget(GADGET_Color_Save, 0, 0, 0, 0, Language("ToolsPanel", "Color_Save"));
  pl::CanvasGadget(GADGET_Color_History, 0, 0, 1, 1);
  // Destroy unbinds the same list, so a gadget added here has to be added there. The swatch is
  // absent because it takes no input.
  for (int canvas : {GADGET_Color_Canvas1, GADGET_Color_Canvas2, GADGET_Color_Canvas3, GADGET_Color_CanvasAlpha, GADGET_Color_History,
                     GADGET_Color_Scroll})
    pl::BindGadgetEvent(canvas, CanvasEvent);
  pl::SetGadgetState(GADGET_Color_UseAlpha, Picker.UseAlpha);
  ShowAlphaGadgets();
  SetMode(Picker.Mode);
}

void Destroy(PanelTool&) {
  for (int canvas : {GADGET_Color_Canvas1, GADGET_Color_Canvas2, GADGET_Color_Canvas3, GADGET_Color_CanvasAlpha, GADGET_Color_History,
                     GADGET_Color_Scroll})
    pl::UnbindGadgetEvent(canvas);
  FreeColorModeResources();
  // From here on ColorPickerRelayout does nothing, so a late call cannot touch gadgets that are
  // gone.
  ActiveColorPicker = nullptr;
}

void PreferenceLoad(PanelTool&, const pl::PreferenceReader& file) {
  pl::PreferenceReader reader = ToolGroup(file, "ColorPicker");
  Picker.Mode = reader.ReadString("Mode", "RGB");
  Picker.Color = uint32_t(reader.ReadInteger("Color", 0xBFBF3F)) & 0xFFFFFF;
  Picker.UseAlpha = reader.ReadInteger("UseAlpha", 0) != 0;
  Picker.Alpha = std::clamp(float(reader.ReadInteger("Alpha", 255)) / 255, 0.0f, 1.0f);
  Picker.Palette = reader.ReadString("Palette", "2");
  int older = reader.ReadInteger("HistorySize", -1);
  // Without a positive HistorySize the keys that PreferenceSave writes are read, numbered from 0
  // and with an alpha each.
  if (older <= 0) {
    for (int i = 0; i < 24; i++)
      History[size_t(i)] = {reader.ReadInteger("Color_" + std::to_string(i), 0xD0D0D0), reader.ReadInteger("Alpha_" + std::to_string(i), -1)};
    return;
  }
  // The other set of keys counts from 1 and has no alpha. It may hold fewer than 24 colours, so
  // the rest is made white first: a size of 10 leaves entries 10 to 23 white.
  History.fill({0xFFFFFF, -1});
  for (int j = 1; j <= std::min(older, 24); j++) History[size_t(j - 1)] = {reader.ReadInteger("RealColor_" + std::to_string(j), 0xD0D0D0), -1};
}

void PreferenceSave(PanelTool&, pl::PreferenceWriter& writer) {
  writer.WriteComment("");
  writer.WriteGroup("ColorPicker");
  writer.WriteString("Mode", Picker.Mode);
  writer.WriteInteger("Color", Picker.Color);
  writer.WriteInteger("UseAlpha", Picker.UseAlpha);
  // Stored as 0 to 255; PreferenceLoad divides by 255 again.
  writer.WriteInteger("Alpha", AlphaByte());
  writer.WriteString("Palette", Picker.Palette);
  for (int i = 0; i < 24; i++) {
    writer.WriteInteger("Color_" + std::to_string(i), History[size_t(i)].Color);
    writer.WriteInteger("Alpha_" + std::to_string(i), History[size_t(i)].Alpha);
  }
}

}  // namespace

uint32_t Opaque(uint32_t color) { return 0xFF000000 | (ToDisplayColor(color) & 0xFFFFFF); }

uint32_t CheckerBlend(int x, int y, uint32_t colorWithAlpha) {
  // The pattern repeats every 14 pixels: (0, 0) and (7, 7) get the grey, (7, 0) and (0, 7) the
  // white.
  bool light = (x % 14 < 7) == (y % 14 < 7);
  uint32_t under = light ? 0xC0C0C0 : 0xFFFFFF;
  int alpha = int(colorWithAlpha >> 24);
  uint32_t blended = 0;
  for (int shift : {0, 8, 16}) {
    int top = int((colorWithAlpha >> shift) & 0xFF), bottom = int((under >> shift) & 0xFF);
    // With alpha 128 a black channel over grey 192 gives 192 * 127 / 255 = 95. The channels keep
    // the 0xBBGGRR order until Opaque swaps them.
    blended |= uint32_t((top * alpha + bottom * (255 - alpha)) / 255) << shift;
  }
  return Opaque(blended);
}

// Draws two arrowheads pointing at each other, at y1 and y2. The black one is smaller and drawn
// second, which leaves a white edge visible on any colour.
void DrawSliderMarker(int x, int y1, int y2) {
  for (int i = 0; i <= 4; i++) pl::LineXY(x + i - 4, y1 + i, x + i - 4 + (8 - 2 * i), y1 + i, 0xFFFFFFFF);
  for (int i = 0; i <= 3; i++) pl::LineXY(x + i - 3, y1 + i, x + i - 3 + (6 - 2 * i), y1 + i, 0xFF000000);
  for (int i = 0; i <= 4; i++) pl::LineXY(x + i - 4, y2 - i, x + i - 4 + (8 - 2 * i), y2 - i, 0xFFFFFFFF);
  for (int i = 0; i <= 3; i++) pl::LineXY(x + i - 3, y2 - i, x + i - 3 + (6 - 2 * i), y2 - i, 0xFF000000);
}

// Four black arms with white cores stand around the point; the 3 by 3 pixels in the middle stay
// free, so the chosen colour can be seen.
void DrawCrossMarker(int x, int y) {
  for (auto [bx, by, bw, bh] : {std::tuple{x - 8, y - 1, 7, 3}, {x + 2, y - 1, 7, 3}, {x - 1, y - 8, 3, 7}, {x - 1, y + 2, 3, 7}})
    pl::Box(bx, by, bw, bh, 0xFF000000);
  for (auto [bx, by, bw, bh] : {std::tuple{x - 5, y, 3, 1}, {x + 3, y, 3, 1}, {x, y - 5, 1, 3}, {x, y + 3, 1, 3}})
    pl::Box(bx, by, bw, bh, 0xFFFFFFFF);
}

void ColorPickerShowColor(uint32_t color) {
  color &= 0xFFFFFF;
  // The drawing gets the colour as an argument because Picker.Color is replaced only at the end.
  DrawAlphaSlider(color);
  DrawSwatch(color);
  SetFieldText(GADGET_Color_Input0, std::to_string(color & 0xFF));
  SetFieldText(GADGET_Color_Input1, std::to_string((color >> 8) & 0xFF));
  SetFieldText(GADGET_Color_Input2, std::to_string((color >> 16) & 0xFF));
  if (Picker.UseAlpha) SetFieldText(GADGET_Color_Input3, std::to_string(AlphaByte()));
  SetFieldText(GADGET_Color_Hex, ColorHexText(color, Picker.UseAlpha, AlphaByte()));
  float h = Picker.Hue, s = Picker.Saturation, l = Picker.Lightness;
  // In HSL mode the fields show the mode's own values, since a colour in bytes cannot keep the hue
  // of a grey. The other modes compute them from the colour.
  if (Picker.Mode != "HSL") RgbToHsl(color, h, s, l);
  SetFieldText(GADGET_Color_Input4, std::to_string(std::lround(h)));
  SetFieldText(GADGET_Color_Input5, std::to_string(std::lround(s * 100)));
  SetFieldText(GADGET_Color_Input6, std::to_string(std::lround(l * 100)));
  Picker.Color = color;
}

void ColorPickerRelayout() {
  if (ActiveColorPicker) RelayoutTool(*ActiveColorPicker);
}

void RegisterColorPicker() {
  PanelTool* tool = FindPanelTool("ColorPicker");
  if (!tool) return;
  tool->Methods.Create = Create;
  tool->Methods.Destroy = Destroy;
  tool->Methods.Resize = Resize;
  tool->Methods.Events = Events;
  tool->Methods.PreferenceLoad = PreferenceLoad;
  tool->Methods.PreferenceSave = PreferenceSave;
  // Only a tool with no stored width gets this size, so a size already set is kept.
  if (tool->WindowWidth == 0) tool->WindowWidth = 200, tool->WindowHeight = 480;
}
