// The designer's pictures (skin parts 124 to 174, drawn here at their fixed
// sizes), the skins' fonts, the backing image, the image file cache and the
// drawing vocabulary of the recipes. Created on first use and kept for the run.
#include "ide/formdesigner/canvas_private.h"

#include "platform/gui/drawing.h"
#include "platform/gui/fonts.h"
#include "platform/gui/images.h"

#include <functional>
#include <map>

// Paints the numbered pictures once, with the same small primitives the window painter uses, and
// afterwards finds them by number in a map. The primitives add a shared origin to the coordinates,
// set the drawing mode and pass the call on to the platform. FormCreateCanvasPictures has to run
// first: until then lookups give -1, Picture draws nothing and the fonts are unset. Changing the
// skin reloads the fonts but leaves the pictures alone, since they are stored for all skins
// together.
int FormCanvasImage = -1;
// While this is -1, FormPaintWindow still paints the backing image but skips the copy to the
// screen.
int FormCanvasGadget = -1;
std::function<void(const std::string&)> FormCanvasMessage;
std::function<std::string(const std::string&, const std::string&)> FormCanvasText;

namespace formcanvas {

// LoadSkinFonts frees and replaces these ids when the preferences change, so read the variables at
// the time of drawing and don't keep copies of their values.
int GadgetFont = -1, SmallFont = -1, MenuFont = -1;

namespace {

// The pictures are painted through the same primitives, so the origin must be 0, 0 when
// FormCreateCanvasPictures runs, or their contents would be shifted inside their images.
double ox = 0, oy = 0;                 // the origin SetOrigin gave
// A picture whose image could not be created or drawn on has no entry here.
std::map<int, int> pictures;          // designer picture number -> platform image
std::map<std::string, int> imageCache;  // file path -> platform image, -1 when it failed

// The recipe draws from 0, 0 into an image that is already open for drawing, and is handed the
// width and height stored beside it.
struct PictureArt {
  int number, width, height;
  std::function<void(int w, int h)> paint;
};

// Small shapes the pictures are made of.
void Triangle(double x1, double y1, double x2, double y2, double x3, double y3, uint32_t c) {
  // Filled by scan lines between the edges: the platform has no polygon.
  double top = std::min({y1, y2, y3}), bottom = std::max({y1, y2, y3});
  // Takes one row per step, both ends included. Triangle(2, 12, 13, 12, 7.5, 3) runs from row 3 to
  // row 12: row 3 is one pixel at x 7, row 12 spans x 2 to 13, twelve pixels.
  for (double y = top; y <= bottom; y += 1) {
    // Start values that are the wrong way round: if no edge meets the row, right stays below left
    // and nothing is filled.
    double left = 1e9, right = -1e9;
    auto edge = [&](double ax, double ay, double bx, double by) {
      if ((y < std::min(ay, by)) || (y > std::max(ay, by))) return;
      // A horizontal edge would divide by zero here, so it contributes both of its end points in
      // place of one crossing.
      double x = ay == by ? std::min(ax, bx) : ax + (y - ay) * (bx - ax) / (by - ay);
      double x2 = ay == by ? std::max(ax, bx) : x;
      left = std::min(left, x), right = std::max(right, x2);
    };
    edge(x1, y1, x2, y2), edge(x2, y2, x3, y3), edge(x3, y3, x1, y1);
    if (right >= left) Fill(std::floor(left), y, std::floor(right) - std::floor(left) + 1, 1, c);
  }
}
// The smaller face disc covers all but a ring of the rim disc. At 16 by 17 the radii are 7.5 and
// 6.5, which leaves a rim one pixel wide.
void RoundButton(int w, int h, uint32_t face, uint32_t rim) {
  Dot((w - 1) / 2.0, (h - 1) / 2.0, std::min(w, h) / 2.0 - 0.5, rim);
  Dot((w - 1) / 2.0, (h - 1) / 2.0, std::min(w, h) / 2.0 - 1.5, face);
}
void CheckMark(double x, double y, double s, uint32_t c) {
  LineFromTo(x, y + s / 2, x + s / 3, y + s, c);
  LineFromTo(x + s / 3, y + s, x + s, y, c);
  // Repeats the short stroke one pixel to the right to make it thicker than the long one.
  LineFromTo(x + 1, y + s / 2, x + s / 3 + 1, y + s, c);
}
// The glyph is placed around the integer centre, for example 14, 10 in a 29 by 20 button. Kind 2
// is the closing cross; any other kind beyond 0 and 1 leaves a plain button.
void CaptionButton(int w, int h, uint32_t top, uint32_t bottom, uint32_t glyph, int kind) {
  Gradient(0, 0, w, h, top, 0, bottom, h - 1);
  Outline(0, 0, w, h, Grey(90));
  int cx = w / 2, cy = h / 2;
  if (kind == 0) Fill(cx - 4, cy + 2, 8, 2, glyph);                                    // minimise
  if (kind == 1) Outline(cx - 4, cy - 4, 9, 8, glyph), Fill(cx - 4, cy - 4, 9, 2, glyph);  // maximise
  if (kind == 2) LineFromTo(cx - 4, cy - 4, cx + 4, cy + 4, glyph), LineFromTo(cx - 4, cy + 4, cx + 4, cy - 4, glyph);
}
// The four arrows fill their whole box, with the base on one side and the tip in the middle of the
// opposite one. ArrowDown at 7 by 4 gives rows of 7, 5, 3 and 1 pixels.
void ArrowUp(int w, int h, uint32_t c) { Triangle(0, h - 1, w - 1, h - 1, (w - 1) / 2.0, 0, c); }
void ArrowDown(int w, int h, uint32_t c) { Triangle(0, 0, w - 1, 0, (w - 1) / 2.0, h - 1, c); }
void ArrowLeft(int w, int h, uint32_t c) { Triangle(w - 1, 0, w - 1, h - 1, 0, (h - 1) / 2.0, c); }
void ArrowRight(int w, int h, uint32_t c) { Triangle(0, 0, 0, h - 1, w - 1, (h - 1) / 2.0, c); }

// The table is built on the first call and the recipes run later, from FormCreateCanvasPictures.
// The first number of an entry is the key that Picture and FormPicture take, so renumbering an
// entry means changing its callers too.
const std::vector<PictureArt>& Artwork() {
  static const std::vector<PictureArt> art = {
    {124, 16, 16, [](int, int) { Triangle(2, 12, 13, 12, 7.5, 3, Black); }},
    {125, 16, 16, [](int, int) { Triangle(2, 3, 13, 3, 7.5, 12, Black); }},
    {126, 16, 16, [](int, int) { for (int d = 0; d < 2; ++d) LineFromTo(3 + d, 3, 12 + d, 12, Rgb(200, 0, 0)), LineFromTo(12 + d, 3, 3 + d, 12, Rgb(200, 0, 0)); }},
    {127, 5, 11, [](int, int) { Triangle(0, 4, 4, 4, 2, 0, Grey(60)); Triangle(0, 6, 4, 6, 2, 10, Grey(60)); }},
    {128, 13, 23, [](int w, int h) {
       // The dividing line on row 11 leaves eleven rows above and eleven below it, one half for
       // each arrow.
       FillRound(0, 0, w, h, 3, Grey(245)), OutlineRound(0, 0, w, h, 3, Grey(150)), Line(1, 11, w - 2, 1, Grey(180));
       Triangle(3, 8, 9, 8, 6, 4, Grey(60)), Triangle(3, 14, 9, 14, 6, 18, Grey(60)); }},
    {129, 21, 22, [](int w, int h) {
       Gradient(0, 0, w, h, White, 0, Grey(225), h - 1), OutlineRound(0, 0, w, h, 3, Grey(150));
       Triangle(6, 9, 14, 9, 10, 14, Grey(50)); }},
    {130, 7, 4, [](int w, int h) { ArrowDown(w, h, Black); }},
    {131, 14, 15, [](int w, int h) { FillRound(0, 0, w, h, 3, White), OutlineRound(0, 0, w, h, 3, Grey(140)); }},
    {132, 15, 17, [](int w, int h) {
       // The box is 14 by 15, the same size as the unticked one in 131, but starts two rows lower
       // in a larger image.
       FillRound(0, 2, w - 1, h - 2, 3, Rgb(60, 130, 240)), OutlineRound(0, 2, w - 1, h - 2, 3, Rgb(40, 90, 200));
       CheckMark(3, 5, 8, White); }},
    {133, 16, 17, [](int w, int h) { RoundButton(w, h, White, Grey(140)); }},
    {134, 16, 17, [](int w, int h) { RoundButton(w, h, Rgb(60, 130, 240), Rgb(40, 90, 200)); Dot(7.5, 8, 2.5, White); }},
    {135, 17, 19, [](int w, int h) { Triangle(0, 0, w - 1, 0, (w - 1) / 2.0, h - 1, Grey(250)); Fill(0, 0, w, h / 2, Grey(250)); Outline(0, 0, w, h / 2, Grey(150)); }},
    {136, 19, 17, [](int w, int h) { Fill(0, 0, w / 2, h, Grey(250)); Triangle(w / 2, 0, w / 2, h - 1, w - 1, (h - 1) / 2.0, Grey(250)); Outline(0, 0, w / 2, h, Grey(150)); }},
    {137, 12, 14, [](int w, int h) { RoundButton(w, h, Grey(205), Grey(170)); }},
    {138, 12, 14, [](int w, int h) { RoundButton(w, h, Rgb(252, 96, 92), Rgb(222, 66, 62)); }},
    {139, 12, 14, [](int w, int h) { RoundButton(w, h, Rgb(253, 188, 64), Rgb(222, 158, 34)); }},
    {140, 12, 14, [](int w, int h) { RoundButton(w, h, Rgb(52, 200, 74), Rgb(30, 160, 50)); }},
    {141, 9, 10, [](int w, int h) { ArrowRight(w, h, Black); }},
    {142, 29, 20, [](int w, int h) { CaptionButton(w, h, Grey(235), Grey(205), Grey(160), 0); }},
    {143, 26, 20, [](int w, int h) { CaptionButton(w, h, Grey(235), Grey(205), Grey(160), 1); }},
    {144, 47, 20, [](int w, int h) { CaptionButton(w, h, Rgb(232, 140, 120), Rgb(196, 60, 40), White, 2); }},
    {145, 29, 20, [](int w, int h) { CaptionButton(w, h, Rgb(230, 240, 250), Rgb(180, 200, 225), Black, 0); }},
    {146, 26, 20, [](int w, int h) { CaptionButton(w, h, Rgb(230, 240, 250), Rgb(180, 200, 225), Black, 1); }},
    {147, 13, 13, [](int w, int h) { Fill(0, 0, w, h, White), Outline(0, 0, w, h, Grey(112)); }},
    {148, 13, 13, [](int w, int h) { Fill(0, 0, w, h, White), Outline(0, 0, w, h, Grey(112)), CheckMark(3, 3, 7, Black); }},
    {149, 12, 12, [](int w, int h) { RoundButton(w, h, White, Grey(112)); }},
    {150, 12, 12, [](int w, int h) { RoundButton(w, h, White, Grey(112)); Dot(5.5, 5.5, 2.5, Black); }},
    {151, 10, 18, [](int w, int h) { Fill(0, 0, w, h - 5, Grey(230)); Triangle(0, h - 5, w - 1, h - 5, (w - 1) / 2.0, h - 1, Grey(230)); Outline(0, 0, w, h - 5, Grey(112)); }},
    {152, 18, 10, [](int w, int h) { Fill(0, 0, w - 5, h, Grey(230)); Triangle(w - 5, 0, w - 5, h - 1, w - 1, (h - 1) / 2.0, Grey(230)); Outline(0, 0, w - 5, h, Grey(112)); }},
    {153, 45, 20, [](int w, int h) { Fill(0, 0, w, h, Rgb(232, 17, 35)); LineFromTo(w / 2 - 4, 6, w / 2 + 4, 14, White), LineFromTo(w / 2 - 4, 14, w / 2 + 4, 6, White); }},
    {154, 17, 20, [](int w, int h) { Fill(0, 0, w, h, Rgb(107, 173, 246)); Fill(4, 12, 9, 1, White); }},
    {155, 27, 20, [](int w, int h) { Fill(0, 0, w, h, Rgb(107, 173, 246)); Outline(9, 5, 9, 9, White); }},
    {156, 13, 13, [](int w, int h) { Fill(0, 0, w, h, White), Outline(0, 0, w, h, Grey(51)); }},
    {157, 13, 13, [](int w, int h) { Fill(0, 0, w, h, White), Outline(0, 0, w, h, Grey(51)), CheckMark(3, 3, 7, Grey(51)); }},
    {158, 13, 13, [](int w, int h) { RoundButton(w, h, White, Grey(51)); }},
    {159, 13, 13, [](int w, int h) { RoundButton(w, h, White, Grey(51)); Dot(6, 6, 3, Grey(51)); }},
    {160, 8, 18, [](int w, int h) { Fill(0, 0, w, h, Grey(225)); Outline(0, 0, w, h, Grey(173)); Triangle(2, 6, 5, 6, 3.5, 3, Black); Triangle(2, 11, 5, 11, 3.5, 14, Black); }},
    {161, 7, 6, [](int w, int h) { LineFromTo(0, 1, 3, 4, Grey(96)), LineFromTo(3, 4, 6, 1, Grey(96)); (void)w, (void)h; }},
    {162, 6, 7, [](int, int) { LineFromTo(4, 0, 1, 3, Grey(96)), LineFromTo(1, 3, 4, 6, Grey(96)); }},
    {163, 6, 7, [](int, int) { LineFromTo(1, 0, 4, 3, Grey(96)), LineFromTo(4, 3, 1, 6, Grey(96)); }},
    {164, 7, 6, [](int, int) { LineFromTo(0, 4, 3, 1, Grey(96)), LineFromTo(3, 1, 6, 4, Grey(96)); }},
    {165, 7, 6, [](int, int) { LineFromTo(0, 1, 3, 4, Grey(96)), LineFromTo(3, 4, 6, 1, Grey(96)); }},
    {166, 18, 19, [](int w, int h) { RoundButton(w, h, Rgb(240, 110, 40), Rgb(200, 80, 20)); LineFromTo(6, 7, 11, 12, White), LineFromTo(6, 12, 11, 7, White); }},
    {167, 18, 19, [](int w, int h) { RoundButton(w, h, Grey(120), Grey(90)); Fill(6, 10, 6, 1, White); }},
    {168, 17, 19, [](int w, int h) { RoundButton(w, h, Grey(120), Grey(90)); Outline(5, 6, 7, 7, White); }},
    {169, 16, 14, [](int w, int h) { Fill(0, 0, w, h, White), Outline(0, 0, w, h, Grey(90)), Fill(1, 1, w - 2, 3, Rgb(60, 120, 210)); }},
    {170, 4, 7, [](int w, int h) { ArrowLeft(w, h, Grey(96)); }},
    {171, 4, 7, [](int w, int h) { ArrowRight(w, h, Grey(96)); }},
    {172, 7, 4, [](int w, int h) { ArrowUp(w, h, Grey(96)); }},
    {173, 7, 4, [](int w, int h) { ArrowDown(w, h, Grey(96)); }},
    {174, 16, 16, [](int, int) {
       // The sheet comes first because the green square overlaps its lower right corner.
       Fill(2, 0, 10, 15, White), Outline(2, 0, 10, 15, Grey(120));
       Fill(8, 8, 8, 8, Rgb(40, 170, 60)), Fill(11, 9, 2, 6, White), Fill(9, 11, 6, 2, White); }},
  };
  return art;
}

void LoadSkinFonts() {
  // Frees what an earlier call loaded, so that switching skins back and forth does not pile up
  // fonts.
  for (int* font : {&GadgetFont, &SmallFont, &MenuFont})
    if (*font != -1) pl::FreeFont(*font), *font = -1;
  // Skin 2 has no case of its own and takes the default fonts, as does any unknown skin.
  switch (FormSkin.skin) {
    case 4: GadgetFont = pl::LoadFont(-1, "Lucida Grande", 10), SmallFont = pl::LoadFont(-1, "Lucida Grande", 8),
            MenuFont = pl::LoadFont(-1, "Lucida Grande", 11); break;
    // The three fonts are alike but loaded separately, because the loop above frees the three
    // variables one by one.
    case 1: GadgetFont = pl::LoadFont(-1, "Segoe UI", 9), SmallFont = pl::LoadFont(-1, "Segoe UI", 9),
            MenuFont = pl::LoadFont(-1, "Segoe UI", 9); break;
    default: GadgetFont = pl::LoadFont(-1, "Lucida Grande", 11), SmallFont = pl::LoadFont(-1, "Lucida Grande", 9),
             MenuFont = pl::LoadFont(-1, "Lucida Grande", 12); break;
  }
}

// Replaces the whole mode rather than adding to it, so a primitive does not inherit the outline or
// gradient mode of the one before it.
void SetMode(int extra) { pl::DrawingMode(pl::DrawTransparent | extra); }

}  // namespace

// Used by DrawBody when the window has no colour of its own.
uint32_t SkinBackground(int skin) {
  switch (skin) {
    case 4: return Grey(237);
    case 1: return Grey(240);
    case 2: return Rgb(242, 241, 240);
    default: return Black;
  }
}

// Sets the origin outright and does not add to the previous one. It stays in force until the next
// call, so a caller that moves it has to put it back.
void SetOrigin(double x, double y) { ox = x, oy = y; }

void Fill(double x, double y, double w, double h, uint32_t c) {
  // Empty and negative sizes are ignored, so callers can pass computed sizes without checking
  // them.
  if (w <= 0 || h <= 0) return;
  SetMode(0);
  pl::Box(x + ox, y + oy, w, h, c);
}
void Outline(double x, double y, double w, double h, uint32_t c) {
  if (w <= 0 || h <= 0) return;
  // A box at most two pixels wide or high has no inside, so its outline is the same as the filled
  // box.
  if (w <= 2 || h <= 2) return Fill(x, y, w, h, c);
  SetMode(pl::DrawOutlined);
  pl::Box(x + ox, y + oy, w, h, c);
}
void FillRound(double x, double y, double w, double h, double r, uint32_t c) {
  if (w <= 0 || h <= 0) return;
  SetMode(0);
  pl::RoundBox(x + ox, y + oy, w, h, r, r, c);
}
void OutlineRound(double x, double y, double w, double h, double r, uint32_t c) {
  if (w <= 0 || h <= 0) return;
  if (w <= 2 || h <= 2) return Fill(x, y, w, h, c);
  SetMode(pl::DrawOutlined);
  // The half pixel puts the stroke on pixel centres: x 9 with width 102 runs from 9.5 to 110.5,
  // the centres of the first and last columns.
  pl::RoundBox(x + ox + 0.5, y + oy + 0.5, w - 1, h - 1, r, r, c);
}
void LineFromTo(double x1, double y1, double x2, double y2, uint32_t c) {
  SetMode(0);
  // Both end points belong to the line, hence the + 1: from 1, 5 to 1, 9 fills one column of five
  // pixels, and equal points give a single pixel. Slanted lines go to the platform.
  if (x1 == x2 || y1 == y2) return Fill(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, c);
  pl::LineXY(x1 + ox, y1 + oy, x2 + ox, y2 + oy, c);
}
// Blends vertically between a at row r1 and b at row r2. The rows are measured from the origin,
// not from y, so the blend may begin or end outside the box.
void Gradient(double x, double y, double w, double h, uint32_t a, double r1, uint32_t b, double r2) {
  if (w <= 0 || h <= 0) return;
  SetMode(pl::DrawGradient);
  // Drops colour stops left by an earlier gradient, such as the middle one DrawBody adds.
  pl::ResetGradientColors();
  pl::BackColor(a), pl::FrontColor(b);
  pl::LinearGradient(0, r1 + oy + 0.5, 0, r2 + oy + 0.5);
  pl::Box(x + ox, y + oy, w, h, a);
}
void Dot(double x, double y, double r, uint32_t c) {
  SetMode(0);
  // The half pixel turns a pixel index into that pixel's centre, so (w - 1) / 2 is the exact
  // middle of an image: 7.5 becomes 8 in a width of 16.
  pl::Circle(x + ox + 0.5, y + oy + 0.5, r, c);
}
void SetFont(int font) { pl::DrawingFont(font); }
double Text(double x, double y, const std::string& s, uint32_t c) {
  SetMode(0);
  // Takes the origin off the platform's result again, so the caller gets a position in its own
  // coordinates and can pass it to the next call.
  return pl::DrawPlainText(x + ox, y + oy, s, c) - ox;
}
// Measures in the font now set for drawing, so call SetFont first, as DrawTitleBar does.
double TextWidth(const std::string& s) { return pl::PlainTextWidth(s); }
double TextHeight(const std::string& s) { return pl::PlainTextHeight(s); }
void Picture(int number, double x, double y) {
  auto found = pictures.find(number);
  // An unknown number is skipped without a message.
  if (found == pictures.end()) return;
  SetMode(pl::DrawAlphaBlend);
  pl::DrawAlphaImage(found->second, x + ox, y + oy);
}
void Image(int image, double x, double y, double w, double h) {
  // Accepts the -1 that FormImageByPath gives for a file it could not load.
  if (image == -1) return;
  SetMode(pl::DrawAlphaBlend);
  pl::DrawImage(image, x + ox, y + oy, w, h);
}
int PictureWidth(int number) { return pl::ImageWidth(FormPicture(number)); }
int PictureHeight(int number) { return pl::ImageHeight(FormPicture(number)); }

}  // namespace formcanvas

using namespace formcanvas;

void FormCreateCanvasPictures() {
  // The backing image doubles as the mark that everything here has been created, which makes later
  // calls harmless.
  if (FormCanvasImage != -1) return;
  for (const PictureArt& art : Artwork()) {
    int image = pl::CreateImage(-1, art.width, art.height, 0);
    // One failed picture does not stop the rest; its number just stays out of the map.
    if (image == -1 || !pl::StartDrawingImage(image)) continue;
    art.paint(art.width, art.height);
    pl::StopDrawing();
    pictures[art.number] = image;
  }
  // The size is provisional until FormResizeCanvasImage is called. The grey has 150 in each
  // channel, like the background FormPaintWindow clears to.
  FormCanvasImage = pl::CreateImage(-1, 400, 400, 0xFF969696);
  LoadSkinFonts();
}

int FormPicture(int number) {
  auto found = pictures.find(number);
  return found == pictures.end() ? -1 : found->second;
}

void FormResizeCanvasImage(int width, int height) {
  // Before creation the request is dropped, not remembered, so the size has to be given again
  // afterwards.
  if (FormCanvasImage == -1) return;
  pl::ResizeImage(FormCanvasImage, std::max(width, 1), std::max(height, 1), false);
}

FormCanvasPreferences FormCanvasSettings;

void FormSetCanvasPreferences(int skin, int skinVersion, bool showGrid, int64_t gridSize) {
  // Has to come before LoadSkinFonts, which picks the fonts by FormSkin.skin.
  FormSetSkinMeasures(skin);
  FormCanvasSettings.showgrid = showGrid;
  // A step of zero would keep the loops in DrawGrid from ending.
  FormCanvasSettings.gridsize = std::max<int64_t>(gridSize, 1);
  FormCanvasSettings.skinversion = skinVersion;
  // Before creation there is nothing to reload: FormCreateCanvasPictures loads the fonts for the
  // skin that is current by then.
  if (FormCanvasImage != -1) LoadSkinFonts();
}

int FormImageByPath(const std::string& path) {
  // Enters -1 before trying to load, so a failed path is remembered and not read from disk at each
  // repaint. It also means that a file added or changed later is not noticed during the run.
  auto [found, isNew] = imageCache.try_emplace(path, -1);
  if (isNew && !path.empty()) found->second = pl::LoadImage(-1, path);
  return found->second;
}

// A relative path is the form file's folder's: the IDE's working folder is
// another one until a form file is read, and two forms may name "a.png" each.
int FormWindowImage(const FormWindow& window, FormImageRef ref) {
  const FormImg* img = ref ? FormFindImage(window, ref) : nullptr;
  if (!img) return -1;
  // A form file name without a slash gives no folder to add, so the image path is then used as it
  // stands.
  bool relative = !img->img.empty() && img->img[0] != '/' && window.file.find('/') != std::string::npos;
  // Keeps the slash: with the form file "/forms/main" the image "a.png" becomes "/forms/a.png",
  // which is also its key in the cache.
  return FormImageByPath(relative ? window.file.substr(0, window.file.rfind('/') + 1) + img->img : img->img);
}
