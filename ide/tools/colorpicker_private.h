// What the colour picker's frame (colorpicker.cpp) and its six modes
// (colormodes.cpp) share: the tool's state and the calls between them.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/data/paneldata.h"

struct PanelTool;

struct ColorPickerState {
  std::string Mode = "RGB";       // RGB, HSV, HSL, WHEEL, PALETTE or NAME; others act as RGB
  uint32_t Color = 0xBFBF3F;      // 0xBBGGRR, no alpha
  bool UseAlpha = false;
  bool ColorBoxBeside = false;    // set by the layout: the swatch stands right of the fields
  float Alpha = 1;                // 0 transparent .. 1 opaque
  int EditingGadget = 0;          // the field being typed in; refreshes leave it alone
  float Red = 0, Green = 0, Blue = 0;                   // RGB mode's channels, 0..1
  float Hue = 0, Saturation = 0, Lightness = 0, Value = 0;  // HSV, HSL and wheel modes
  int WheelInnerRadius = 0;
  float TriangleSide = 0, TriangleHeight = 0;
  int ListOffset = 0, VisibleRows = 0, PaletteColumns = 1;  // palette and name modes
  int NameRowHeight = 20, NameSwatchWidth = 60;
  std::string Palette = "2";      // the palette to select when the table is loaded
};
extern ColorPickerState Picker;
extern PanelTool* ActiveColorPicker;  // the tool while its gadgets exist

using ModeLayout = std::function<int(int X, int Y, int Width, int Height)>;  // returns the height used
constexpr int RgbModeHeight = 115;  // the RGB sliders' height, whatever height they are given
using ModeEvent = std::function<void(int Gadget, const struct ColorCanvasEvent& Event)>;

// A canvas or scroll event as the modes read it.
struct ColorCanvasEvent {
  int Type = 0;          // a pl::GadgetEventType; 0 from the scroll bar
  int X = 0, Y = 0;      // canvas pointer
  int Buttons = 0;       // held mouse buttons
  int Wheel = 0;
};

// The mode's two procedures for a mode name.
void ColorModeProcedures(const std::string& mode, ModeLayout& layout, ModeEvent& event);
// Shows the colour in the swatch, the alpha slider and the fields; it becomes Picker.Color.
void ColorPickerShowColor(uint32_t color);
void ColorPickerRelayout();
// The modes' images and the colour table go when the gadgets do.
void FreeColorModeResources();
uint32_t Opaque(uint32_t color);  // 0xBBGGRR to the drawing layer's opaque 0xFFRRGGBB
// Blends a colour with alpha (0xAABBGGRR) over the 7-pixel checkerboard at (x, y).
uint32_t CheckerBlend(int x, int y, uint32_t colorWithAlpha);
void DrawSliderMarker(int x, int y1, int y2);
void DrawCrossMarker(int x, int y);
