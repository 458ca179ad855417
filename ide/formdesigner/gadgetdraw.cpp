// Drawing one gadget on the design canvas: the frame every kind shares (clip,
// colours, the font cache), the shared recipes, and the faces of buttons,
// fields, labels and choice gadgets. Called by FormDrawWindow for each gadget
// and for the preview of a gadget being drawn.
//
// A gadget is drawn straight onto the backing image through a clip to its
// visible part: every recipe colour is opaque and composites over what lies
// below, which gives the same pixels as drawing into an image of its own and
// blending that, without an image as large as the gadget.
#include "ide/formdesigner/canvas_private.h"

#include "grid/grid.h"
#include "platform/gui/drawing.h"
#include "platform/gui/fonts.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/gui/app.h"

namespace formcanvas {

namespace {

// The font a gadget names, through the font cache shared with the grid: key
// name + size + "B", "I", "U", "S"; underline and strike-out have entries of
// their own but load the same face. -1 when it could not be loaded.
int CachedFont(const FormGadget& gadget) {
  // Each style is true when the gadget's flags share a bit with the named constant, so several
  // styles can hold at once. A font named "Arial" at size 10 with bold and italic gives the key
  // "Arial10BI".
  bool bold = gadget.fontflags & FormConstantValue("#TQ_Font_Bold");
  bool italic = gadget.fontflags & FormConstantValue("#TQ_Font_Italic");
  bool underline = gadget.fontflags & FormConstantValue("#TQ_Font_Underline");
  bool strike = gadget.fontflags & FormConstantValue("#TQ_Font_StrikeOut");
  std::string key = gadget.fontname + std::to_string(gadget.fontsize) + (bold ? "B" : "") + (italic ? "I" : "") +
                    (underline ? "U" : "") + (strike ? "S" : "");
  auto found = GridFontMap.find(key);
  // The cached value may be -1, because a failed load is stored as well. The same key then answers
  // -1 at once instead of trying the load for every redraw.
  if (found != GridFontMap.end()) return int(found->second.font);
  int flags = (bold ? GridBold : 0) | (italic ? GridItalic : 0);
  // A size of zero or less skips the load and goes into the cache as -1, which makes
  // FormDrawGadget fall back to GadgetFont.
  int font = gadget.fontsize > 0 ? pl::LoadFont(-1, gadget.fontname, int(gadget.fontsize),
                                                (bold ? pl::FontBold : 0) | (italic ? pl::FontItalic : 0))
                                 : -1;
  GridFontMap[key] = GridFont{gadget.fontname, int(int16_t(gadget.fontsize)), flags, font};
  return font;
}

// Rounded centring of an extent t in a span s from p.
double Centred(double p, double s, double t) { return double(Round(p + (s - t) / 2)); }

// Only y is centred and rounded; x is passed on as it is. In a gadget 26 high, text 16 high lands
// at y = 5.
void CaptionCentredVertically(const GadgetPaint& g, double x, const std::string& text, uint32_t c) {
  Text(x, Centred(0, double(g.h), TextHeight(text)), text, c);
}

// Paints the face for the skin first and the caption last, so the caption stays on top. With no
// gadget behind it, as in a preview, the caption still appears.
void DrawPushButton(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  // DrawGlossBar has a fixed outline 22 high, so it serves just the height of 25. At any other
  // height this skin takes the next branch, whose recipe stretches with h.
  if (g.Skin4() && h == 25) {
    DrawGlossBar(0, double(w), 10);
  } else if (g.Skin4() || g.Skin2()) {
    OutlineRound(0, 0, w, h, 4, Grey(220));
    FillRound(1, 1, w - 2, h - 2, 4, Grey(241));
    OutlineRound(1, 1, w - 2, h - 2, 4, Grey(174));
    // The three highlight lines widen from w - 8 to w - 4 as they go down, which keeps them inside
    // the rounded corners.
    Line(4, 2, w - 8, 1, White), Line(3, 3, w - 6, 1, Grey(250)), Line(2, 4, w - 4, 1, Grey(246));
  } else if (g.Skin17()) {
    DrawSplitButton(g);
  } else if (g.Skin18()) {
    Gradient(1, 1, w - 2, h - 2, Grey(229), 1, Grey(240), h - 2);
    Outline(0, 0, w, h, Grey(172));
  } else {
    return;   // an unknown skin draws no skin-dependent part, and a button has no other
  }
  double tw = TextWidth(g.caption), th = TextHeight(g.caption);
  Text(Centred(0, double(w), tw), Centred(0, double(h), th), g.caption, g.FrontOr(Black));
}

// Frame and gradient do not depend on the skin. The picture needs both a stored gadget and an
// active form window to look it up in, so a preview shows the empty face.
void DrawImageButton(const GadgetPaint& g) {
  Outline(0, 0, g.w, g.h, Grey(165));
  Gradient(1, 1, g.w - 2, g.h - 2, Grey(250), 1, Grey(239), g.h - 1);
  if (!g.gadget || !FormActiveWindow) return;
  int image = FormWindowImage(*FormActiveWindow, g.gadget->image);
  // Whole-number division keeps the picture on whole pixels. A picture larger than the button gets
  // a negative offset, such as (40 - 100) / 2 = -30, and the clip cuts it on both sides.
  if (image != -1) Image(image, double((g.w - pl::ImageWidth(image)) / 2), double((g.h - pl::ImageHeight(image)) / 2));
}

void DrawStringField(const GadgetPaint& g) {
  DrawSunkenField(g, g.w, g.BackOr(White));
  // An empty caption shows the kind's name instead. A caption marked as a variable arrives as "[]"
  // when empty, so it does not count as empty here.
  std::string text = !g.caption.empty() ? g.caption : g.kind == FormKindIP ? "IPGadget" : "StringGadget";
  CaptionCentredVertically(g, 3, text, g.FrontOr(Black));
}

void DrawCheckOrOption(const GadgetPaint& g) {
  bool on = g.gadget && g.gadget->state != 0, check = g.kind == FormKindCheckBox;
  // Zero means no picture: an unknown skin draws the caption without a box in front of it.
  int picture = 0;
  if (g.Skin4()) picture = check ? (on ? 132 : 131) : (on ? 134 : 133);
  else if (g.Skin17() || g.Skin2()) picture = check ? (on ? 148 : 147) : (on ? 150 : 149);
  else if (g.Skin18()) picture = check ? (on ? 157 : 156) : (on ? 159 : 158);
  if (picture) Picture(picture, 0, double((g.h - PictureHeight(picture)) / 2));
  // The caption's y comes from a fixed text height, 15 for a check box and 17 for an option, not
  // from measuring. At a height of 25 that gives 5 and 4.
  if (check) Text(17, (double(g.h) - 15) / 2, g.caption, g.FrontOr(Black));
  else Text(19, (double(g.h) - 17) / 2, g.caption, g.FrontOr(Black));
}

void DrawTextLabel(const GadgetPaint& g) {
  // A hyperlink gets no background, so whatever lies below it stays visible.
  if (g.kind == FormKindText) Fill(0, 0, g.w, g.h, g.BackOr(SkinBackground(g.skin)));
  double tw = TextWidth(g.caption), x = 1;
  // The right flag wins if both flags are set. For a width of 100 and a caption 40 wide, x is 59
  // when right-aligned, 31 when centred and 1 otherwise.
  if (g.Has("#TQ_Text_Right")) x = double(Round(double(g.w) - tw - 1));
  else if (g.Has("#TQ_Text_Center")) x = double(Round((double(g.w) - tw) / 2 + 1));
  std::string text = !g.caption.empty() ? g.caption : g.kind == FormKindText ? "TextGadget" : "HyperLinkGadget";
  Text(x, 0, text, g.FrontOr(Black));
  if (g.Has("#TQ_Text_Border")) Outline(0, 0, g.w, g.h, Grey(142));
}

void DrawComboBox(const GadgetPaint& g) {
  int64_t w = g.w, h = g.h;
  double t = TextHeight(" ");
  uint32_t color = g.FrontOr(Black);
  int arrow = g.Skin18() ? 161 : 130;
  // This skin has a single look with fixed vertical positions: neither the height nor the editable
  // flag changes it.
  if (g.Skin4()) {
    DrawGlossBar(0, double(w), 9);
    Picture(127, double(w - 12), 5);
    Text(6, (22 - t) / 2, "Item 1", color);
    return;
  }
  if (!g.Skin1() && !g.Skin2()) return;
  if (g.Has("#TQ_ComboBox_Editable")) {
    Fill(0, 0, w, h, White), Outline(0, 0, w, h, Grey(150));
    Picture(arrow, double(w - 12), double((h - PictureHeight(arrow)) / 2));
    Text(3, (double(h) - t) / 2, "Item 1", color);
    return;
  }
  // Skins that reach this point have passed the test above, so the split button here is not a
  // fallback for unknown skins.
  if (g.Skin18()) Gradient(1, 1, w - 2, h - 2, Grey(229), 1, Grey(240), h - 2), Outline(0, 0, w, h, Grey(172));
  else DrawSplitButton(g);
  Picture(arrow, double(w - 12), double((h - PictureHeight(arrow)) / 2));
  Text(4, (double(h) - t) / 2, "Item 1", color);
}

// The text field is made narrower than the gadget to leave space for the arrow picture. With a
// width of 100, the first branch ends the field at 91 and puts the picture at 92; the second uses
// 80 and 87.
void DrawSpin(const GadgetPaint& g) {
  uint32_t fill = g.BackOr(White);
  if (g.Skin18()) {
    int64_t right = g.w - 9;
    DrawSunkenField(g, right, fill);
    Picture(160, double(right + 1), double((g.h - 18) / 2));
  } else if (g.Skin4() || g.Skin17() || g.Skin2()) {
    int64_t right = g.w - 20;
    DrawSunkenField(g, right, fill);
    Picture(128, double(right + 7), double((g.h - 23) / 2));
  }
  // This stands outside the skin branches, so the caption appears even when no field was drawn.
  // DrawDate differs: there an unknown skin draws nothing.
  CaptionCentredVertically(g, 3, g.caption, g.FrontOr(Black));
}

void DrawDate(const GadgetPaint& g) {
  uint32_t fill = g.BackOr(White), color = g.FrontOr(Black);
  if (g.Skin4() || g.Skin2()) {
    int64_t right = g.w - 27;
    DrawSunkenField(g, right, fill);
    CaptionCentredVertically(g, 3, g.caption, color);
    Picture(129, double(right + 6), double((g.h - 22) / 2));
  } else if (g.Skin1()) {
    Fill(0, 0, g.w, g.h, fill), Outline(0, 0, g.w, g.h, Grey(150));
    Picture(130, double(g.w - 12), double((g.h - 4) / 2));
    Text(3, (double(g.h) - TextHeight(g.caption)) / 2, g.caption, color);
  }
}

void DrawImageGadget(const GadgetPaint& g) {
  if (!g.gadget || !FormActiveWindow) return;
  // Image 0 means none has been chosen and shows the placeholder. A chosen image whose lookup
  // gives -1 draws nothing at all.
  if (g.gadget->image == 0) {
    Text(0, 0, "ImageGadget", Black);
    return;
  }
  int image = FormWindowImage(*FormActiveWindow, g.gadget->image);
  if (image != -1) Image(image, double((g.w - pl::ImageWidth(image)) / 2), double((g.h - pl::ImageHeight(image)) / 2));
}

// Gadgets the designer shows as a box with their kind's name.
void DrawLabelledBox(const GadgetPaint& g) {
  const char* label = "";
  uint32_t color = Black;
  switch (g.kind) {
    case FormKindCalendar:
      Fill(0, 0, g.w, g.h, g.BackOr(White)), Outline(0, 0, g.w, g.h, Black);
      label = "Calendar Gadget", color = g.FrontOr(Black);
      break;
    case FormKindWeb: case FormKindWebView:
      Outline(0, 0, g.w, g.h, Grey(194)), Fill(1, 1, g.w - 2, g.h - 2, White);
      label = g.kind == FormKindWeb ? "Web" : "WebView";
      break;
    // Every kind without a case of its own lands here, and all but the canvas are labelled as
    // OpenGL. A new kind sent here by DrawControlGadget needs its own case.
    default:
      Fill(0, 0, g.w, g.h, Grey(237)), Outline(0, 0, g.w, g.h, Black);
      label = g.kind == FormKindCanvas ? "Canvas Gadget" : "OpenGL Gadget";
      break;
  }
  Text(3, 3, label, color);
}

}  // namespace

// The parameter right is the field's width, not the gadget's: spin and date gadgets pass less than
// g.w to keep room for their buttons. An unknown skin draws nothing, not even the fill.
void DrawSunkenField(const GadgetPaint& g, int64_t right, uint32_t fill) {
  int64_t h = g.h;
  if (g.Skin18()) {
    Outline(0, 0, right, h, Rgb(171, 173, 179));
    Fill(1, 1, right - 2, h - 2, fill);
    return;
  }
  if (!g.Skin4() && !g.Skin17() && !g.Skin2()) return;
  Outline(0, 0, right, h, Grey(165));
  LineFromTo(1, 1, right - 2, 1, Grey(227));
  LineFromTo(1, 2, right - 2, 2, Grey(245));
  LineFromTo(1, 2, 1, h - 2, Grey(245));
  LineFromTo(right - 2, 2, right - 2, h - 2, Grey(245));
  // The fill starts below the two highlight rows and inside the side lines. At a height of 25 it
  // covers rows 3 to 23, just above the outline's bottom row 24.
  Fill(2, 3, right - 4, h - 4, fill);
}

void DrawListFrame(const GadgetPaint& g, int grey) {
  Outline(0, 0, g.w, g.h, Grey(grey));
  Fill(1, 1, g.w - 2, g.h - 2, g.BackOr(White));
}

// Fills rows 1 to 16: eight of gradient, six flat, then a light and a dark line. It must come
// after DrawListFrame, whose fill starts at row 1 and would cover it.
void DrawListHeader(const GadgetPaint& g) {
  Gradient(1, 1, g.w - 2, 8, White, 1, Grey(244), 9);
  Fill(1, 9, g.w - 2, 6, Grey(236));
  Line(1, 15, g.w - 2, 1, Grey(244));
  Line(1, 16, g.w - 2, 1, Grey(182));
}

// The outline is 22 high whatever lowerHeight is; that value sets just the flat part from row 11
// down, so 10 fills rows 11 to 20. The outline comes last to lie over the square corners of the
// fills.
void DrawGlossBar(double x, double cw, double lowerHeight) {
  Gradient(x + 1, 1, cw - 2, 10, White, 1, Grey(244), 9);
  Fill(x + 1, 11, cw - 2, lowerHeight, Grey(236));
  OutlineRound(x, 0, cw, 22, 3, Grey(144));
}

void DrawSplitButton(const GadgetPaint& g) {
  // The two bands share the height at 45 to 55, rounded to whole pixels. A height of 20 gives 7
  // and 9, so the upper band fills rows 1 to 7 and the lower one starts at row 8.
  double a = double(Round(0.45 * double(g.h) - 2)), b = double(Round(0.55 * double(g.h) - 2));
  Fill(1, 1, g.w - 2, a, Grey(235));
  Fill(1, a + 1, g.w - 2, b, Grey(211));
  OutlineRound(1, 1, g.w - 2, g.h - 2, 3, Grey(250));
  OutlineRound(0, 0, g.w, g.h, 3, Grey(111));
}

// True means the kind belongs to this function, even if its painter drew nothing. False lets
// FormDrawGadget try the list and container painters next, so a kind should be listed in one of
// the three.
bool DrawControlGadget(const GadgetPaint& g) {
  switch (g.kind) {
    case FormKindButton: DrawPushButton(g); return true;
    case FormKindButtonImage: DrawImageButton(g); return true;
    case FormKindString: case FormKindIP: DrawStringField(g); return true;
    case FormKindCheckBox: case FormKindOption: DrawCheckOrOption(g); return true;
    case FormKindText: case FormKindHyperlink: DrawTextLabel(g); return true;
    case FormKindComboBox: case FormKindExplorerCombo: DrawComboBox(g); return true;
    case FormKindSpin: DrawSpin(g); return true;
    case FormKindDate: DrawDate(g); return true;
    case FormKindImage: DrawImageGadget(g); return true;
    case FormKindCalendar: case FormKindWeb: case FormKindWebView: case FormKindCanvas: case FormKindOpenGL:
      DrawLabelledBox(g);
      return true;
    default: return false;
  }
}

}  // namespace formcanvas

using namespace formcanvas;

// The bounds themselves lie outside the drawable area. They must be set before drawing: while all
// four are zero, every gadget is cut down to nothing.
int64_t FormClipLeft = 0, FormClipRight = 0, FormClipTop = 0, FormClipBottom = 0;

// Returns false just for an empty or reversed rectangle. A gadget that is wholly clipped away, or
// of a kind no painter knows, still gives true.
bool FormDrawGadget(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t kind, const std::string& caption,
                    int64_t flags, size_t itemCount, const FormGadget* gadget) {
  if (x2 <= x1 || y2 <= y1) return false;
  GadgetPaint g;
  g.w = x2 - x1, g.h = y2 - y1, g.kind = kind, g.caption = caption, g.flags = flags, g.items = itemCount;
  g.gadget = gadget, g.skin = FormSkin.skin, g.version = FormCanvasSettings.skinversion;
  int font = -1;
  if (gadget) {
    if (gadget->captionvariable) g.caption = "[" + caption + "]";
    g.front = gadget->frontcolor, g.back = gadget->backcolor;
    if (!gadget->fontname.empty()) font = CachedFont(*gadget);
  }
  // Only the pixels strictly inside the clip rectangle take a gadget that leaves it.
  int64_t left = x1, right = x2, top = y1, bottom = y2;
  // One edge outside is enough to recompute all four. With clip bounds 0 and 100, a gadget from 90
  // to 130 keeps 90 to 100, and one from -10 to 20 keeps 1 to 20.
  if (x1 < FormClipLeft || x2 > FormClipRight || y1 < FormClipTop || y2 > FormClipBottom) {
    left = std::max(x1, FormClipLeft + 1), right = std::min(x2, FormClipRight);
    top = std::max(y1, FormClipTop + 1), bottom = std::min(y2, FormClipBottom);
  }
  // This return must stay ahead of ClipOutput, since after that call the clip, origin and font
  // have to be reset below.
  if (right <= left || bottom <= top) return true;
  pl::ClipOutput(double(left), double(top), double(right - left), double(bottom - top));
  // Painters count from the gadget's own top left corner, even where the clip hides that corner.
  SetOrigin(double(x1), double(y1));
  // The font is also kept in g so that a painter which switches fonts midway, as the explorer list
  // does, can switch back.
  g.font = font != -1 ? font : GadgetFont;
  SetFont(g.font);
  // The || chain stops at the first painter that accepts the kind. The final result is not used.
  if (kind >= FormKindButton && kind <= FormKindSplitter)
    DrawControlGadget(g) || DrawListGadget(g) || DrawContainerGadget(g);
  SetOrigin(0, 0);
  // DrawFrame may leave SmallFont selected and relies on this reset.
  SetFont(-1);
  pl::UnclipOutput();
  return true;
}

namespace {
// Each holds the window position itself, and one pair serves all windows. Both start at 0, so
// until the pointer has been inside a window the results are plain desktop coordinates.
int trackedOffsetX = 0, trackedOffsetY = 0;   // desktop minus window position, last seen inside
}

// The window position is taken over only while the pointer is within its width; outside, the last
// one stays in use. For a window at 200, a pointer at 250 gives 50, and moving on to 150 gives
// -50.
int TrackedWindowMouseX(int window) {
  int x, y;
  pl::DesktopPointer(x, y);
  int relative = x - pl::WindowX(window);
  if (relative >= 0 && relative < pl::WindowWidth(window)) trackedOffsetX = pl::WindowX(window);
  return x - trackedOffsetX;
}

// Works like TrackedWindowMouseX but tests the height alone, so the two offsets can be updated at
// different moments.
int TrackedWindowMouseY(int window) {
  int x, y;
  pl::DesktopPointer(x, y);
  int relative = y - pl::WindowY(window);
  if (relative >= 0 && relative < pl::WindowHeight(window)) trackedOffsetY = pl::WindowY(window);
  return y - trackedOffsetY;
}
