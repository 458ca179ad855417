// What the canvas files share: the drawing vocabulary the recipes are written in
// (opaque colours, boxes, rounded boxes, vertical gradients, texts in the font
// in effect) and the per-kind recipe entry points. Everything draws on the
// output the caller started; nothing here touches the form model.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "ide/formdesigner/canvas.h"

namespace formcanvas {

constexpr uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
constexpr uint32_t Grey(int g) { return Rgb(g, g, g); }
constexpr uint32_t White = Grey(255), Black = Grey(0);
// A model colour (r | g << 8 | b << 16) as an opaque drawing colour.
constexpr uint32_t ModelColor(int64_t c) { return Rgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Rounded to the nearest integer, halves to the even neighbour.
inline int64_t Round(double v) { return int64_t(std::nearbyint(v)); }

// Where local (0, 0) lies on the output: a gadget's recipes draw in its own
// coordinates, the window drawing in the canvas's (origin 0, 0).
void SetOrigin(double x, double y);

void Fill(double x, double y, double w, double h, uint32_t c);
void Outline(double x, double y, double w, double h, uint32_t c);
void FillRound(double x, double y, double w, double h, double r, uint32_t c);
void OutlineRound(double x, double y, double w, double h, double r, uint32_t c);
inline void Line(double x, double y, double w, double h, uint32_t c) { Fill(x, y, w, h, c); }
void LineFromTo(double x1, double y1, double x2, double y2, uint32_t c);
// Vertical gradient: colour a at row r1, b at row r2, the end colours beyond.
void Gradient(double x, double y, double w, double h, uint32_t a, double r1, uint32_t b, double r2);
void Dot(double x, double y, double r, uint32_t c);
// Texts in the font in effect (SetFont), transparent background.
void SetFont(int font);
double Text(double x, double y, const std::string& s, uint32_t c);
double TextWidth(const std::string& s);
double TextHeight(const std::string& s);
// A designer picture (124 to 174) with its alpha channel; nothing when missing.
void Picture(int number, double x, double y);
int PictureWidth(int number);
// A loaded image (FormImageByPath), with its alpha channel, scaled when w and h are given.
void Image(int image, double x, double y, double w = -1, double h = -1);
int PictureHeight(int number);

// The skins' fonts: gadget texts, column headers and frame titles, menus.
extern int GadgetFont, SmallFont, MenuFont;

// What a recipe knows of the gadget it draws (Gadget null for a preview).
struct GadgetPaint {
  int64_t w = 0, h = 0;
  int64_t kind = 0;
  std::string caption;
  int64_t flags = 0;
  size_t items = 0;
  const FormGadget* gadget = nullptr;
  int64_t front = FormNoColor, back = FormNoColor;
  int font = -1;         // the gadget's font in effect
  int skin = 2;          // FormSkin
  int version = 7;       // FormSkinVersion under skin 1
  bool Has(const char* flagName) const { return (flags & FormConstantValue(flagName)) != 0; }
  uint32_t FrontOr(uint32_t fallback) const { return front < 0 ? fallback : ModelColor(front); }
  uint32_t BackOr(uint32_t fallback) const { return back < 0 ? fallback : ModelColor(back); }
  bool Skin4() const { return skin == 4; }
  bool Skin17() const { return skin == 1 && version == 7; }
  bool Skin18() const { return skin == 1 && version == 8; }
  bool Skin1() const { return Skin17() || Skin18(); }
  bool Skin2() const { return skin == 2; }
};
// The window background of a skin; black for an unknown one.
uint32_t SkinBackground(int skin);

// Shared recipes.
void DrawSunkenField(const GadgetPaint& g, int64_t right, uint32_t fill);
void DrawListFrame(const GadgetPaint& g, int grey);
void DrawListHeader(const GadgetPaint& g);
void DrawGlossBar(double x, double cw, double lowerHeight);
void DrawSplitButton(const GadgetPaint& g);

// Recipes by family; each returns false for a kind it does not draw.
bool DrawControlGadget(const GadgetPaint& g);    // buttons, fields, labels, choices
bool DrawListGadget(const GadgetPaint& g);       // lists, editors, explorer views
bool DrawContainerGadget(const GadgetPaint& g);  // bars, frames, containers

// The toolbar, status bar and menu bar of the window (and their stored positions).
void DrawToolbar(FormWindow& window);
void DrawStatusBar(FormWindow& window);
void DrawMenuBar(FormWindow& window);

}  // namespace formcanvas
