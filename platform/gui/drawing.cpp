// The drawing state of the one output being drawn on. Plain modes draw with
// Cairo; XOR and custom-filter modes render the shape into a mask first and then
// combine the masked pixels one by one, which Cairo has no operator for.
#include "gui_private.h"

#include "platform/gui/drawing.h"
#include "platform/gui/fonts.h"
#include "platform/gui/images.h"

#include <cmath>
#include <deque>
#include <tuple>
#include <unordered_map>

namespace pl::gui {

// Drawing on a canvas goes through these two. CanvasSurface lends the pixels when drawing starts,
// and CanvasChanged asks for a redraw once it has stopped.
cairo_surface_t* CanvasSurface(int gadget);   // canvas.cpp
void CanvasChanged(int gadget);

namespace {

// A null cr means that nothing is being drawn, and the functions below test it or the surface
// before they draw. At most one of canvas and image is set, which tells StopDrawing whom to
// notify. Colours are 0xAARRGGBB, not premultiplied.
struct DrawingState {
  cairo_surface_t* surface = nullptr;   // the output; borrowed
  cairo_t* cr = nullptr;
  int canvas = -1, image = -1;          // which output it is
  int modes = DrawDefault;
  int font = -1;
  uint32_t front = 0xFFFFFFFF, back = 0xFF000000;
  std::vector<std::pair<double, uint32_t>> stops;
  double gradient[4] = {0, 0, 0, 0};
  // Dropped in StopDrawing, so that whatever the filter captured is not held after the drawing.
  PixelFilter filter;
  bool isClipped = false;
  double clip[4] = {0, 0, 0, 0};        // x, y, w, h while clipped
};

DrawingState state;   // only valid between StartDrawing and StopDrawing

void SetColor(cairo_t* cr, uint32_t color) {
  // The alpha byte counts only in the alpha modes. 0x80FF0000 is half transparent red there (128 /
  // 255, about 0.5) and solid red elsewhere, so 0x00FF0000 still draws in the plain modes.
  bool useAlpha = state.modes & (DrawAlphaBlend | DrawAllChannels);
  double alpha = useAlpha ? (color >> 24) / 255.0 : 1.0;
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, alpha);
}

void SetGradient(cairo_t* cr) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(state.gradient[0], state.gradient[1], state.gradient[2], state.gradient[3]);
  auto stop = [&](double at, uint32_t color) {
    bool useAlpha = state.modes & (DrawAlphaBlend | DrawAllChannels);
    cairo_pattern_add_color_stop_rgba(pattern, at, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                      (color & 0xFF) / 255.0, useAlpha ? (color >> 24) / 255.0 : 1.0);
  };
  // The ends are fixed: the back colour at 0 and the front colour at 1, with the stops from
  // GradientColor between them.
  stop(0, state.back);
  for (const auto& [at, color] : state.stops) stop(at, color);
  stop(1, state.front);
  cairo_set_source(cr, pattern);
  // The context holds its own reference to the pattern, so ours can go at once.
  cairo_pattern_destroy(pattern);
}

// Gives direct access to the output's pixels. Cairo must be flushed before they are touched, and a
// caller that writes must mark the surface dirty afterwards. The stride is turned from bytes into
// pixels, 400 bytes being 100 pixels, so a pixel is at y * stride + x.
uint32_t* Pixels(int& width, int& height, int& stride) {
  cairo_surface_flush(state.surface);
  width = cairo_image_surface_get_width(state.surface);
  height = cairo_image_surface_get_height(state.surface);
  stride = cairo_image_surface_get_stride(state.surface) / 4;
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(state.surface));
}

// Combines each masked pixel of the output with the colour through XOR or the
// custom filter.
void CombineThroughMask(cairo_surface_t* mask, uint32_t color) {
  int width, height, stride;
  uint32_t* pixels = Pixels(width, height, stride);
  cairo_surface_flush(mask);
  unsigned char* coverage = cairo_image_surface_get_data(mask);
  int maskStride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The mask is drawn without antialiasing, so a pixel is either in or out, and 128 splits the
      // two.
      if (coverage[y * maskStride + x] < 128) continue;
      uint32_t& pixel = pixels[y * stride + x];
      uint32_t target = Unpremultiply(pixel);
      // The filter gets and returns colours that are not premultiplied, hence the conversion on
      // both sides. XOR leaves the alpha alone: 0xFF336699 with 0xFFFFFF gives 0xFFCC9966, and on
      // an opaque pixel doing it again restores the first value.
      uint32_t result = (state.modes & DrawCustom) && state.filter ? state.filter(x, y, color, target)
                                                                  : (target ^ (color & 0xFFFFFF));
      // Without DrawAllChannels the result is made opaque, whatever alpha the filter returned.
      pixel = Premultiply((state.modes & DrawAllChannels) ? result : (result | 0xFF000000));
    }
  }
  cairo_surface_mark_dirty(state.surface);
}

// Draws the path the builder makes, in the current mode.
template <typename Builder> void Draw(uint32_t color, Builder&& build, bool forceFill = false) {
  if (!state.cr) return;
  bool outlined = (state.modes & DrawOutlined) && !forceFill;
  // These modes leave before the gradient is looked at, so the shape is combined with the plain
  // colour.
  if (state.modes & (DrawXor | DrawCustom)) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(state.surface),
                                                       cairo_image_surface_get_height(state.surface));
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The mask has a context of its own which knows nothing of the output's clip, so the clip is
    // repeated from the saved rectangle.
    if (state.isClipped) {
      cairo_rectangle(cr, state.clip[0], state.clip[1], state.clip[2], state.clip[3]);
      cairo_clip(cr);
    }
    build(cr);
    cairo_set_line_width(cr, 1);
    outlined ? cairo_stroke(cr) : cairo_fill(cr);
    cairo_destroy(cr);
    CombineThroughMask(mask, color);
    cairo_surface_destroy(mask);
    return;
  }
  cairo_save(state.cr);
  // SOURCE writes the colour and its alpha over what was there, while OVER blends with it. With
  // 0x00000000 the first clears the pixels and the second changes nothing.
  cairo_set_operator(state.cr, (state.modes & DrawAllChannels) ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  if (state.modes & DrawGradient) SetGradient(state.cr);
  else SetColor(state.cr, color);
  build(state.cr);
  cairo_set_line_width(state.cr, 1);
  outlined ? cairo_stroke(state.cr) : cairo_fill(state.cr);
  // Takes back the operator, source and line width, so that one shape does not affect the next.
  cairo_restore(state.cr);
}

// Layouts share one Pango context, brought in line with the output's transform
// and font options before use: making a context per text costs more than the text.
PangoContext* sharedContext = nullptr;

// Updating the context makes every layout of it shape again, so it is updated
// only when the transform differs from the last one (all our outputs are image
// surfaces with the same font options).
void SyncContext(cairo_t* cr) {
  static cairo_matrix_t last;
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  bool same = sharedContext && matrix.xx == last.xx && matrix.yx == last.yx && matrix.xy == last.xy &&
              matrix.yy == last.yy && matrix.x0 == last.x0 && matrix.y0 == last.y0;
  if (!sharedContext) sharedContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
  // The compared matrix is static and means nothing on the first call, which is why the test above
  // also asks whether the context existed.
  if (same) return;
  pango_cairo_update_context(cr, sharedContext);
  last = matrix;
}

PangoLayout* NewTextLayout(cairo_t* cr, const std::string& text) {
  SyncContext(cr);
  PangoLayout* layout = pango_layout_new(sharedContext);
  pango_layout_set_text(layout, text.c_str(), int(text.size()));
  // No description for the number, as for the -1 set by Start, means the desktop's default font,
  // put together as name and size.
  PangoFontDescription* chosen = FontDescription(state.font);
  if (chosen) {
    pango_layout_set_font_description(layout, chosen);
  } else {
    PangoFontDescription* fallback = pango_font_description_from_string(
        (DefaultFontName() + " " + std::to_string(DefaultFontSize())).c_str());
    pango_layout_set_font_description(layout, fallback);
    pango_font_description_free(fallback);
  }
  return layout;
}

// The layouts made last, by font and text: a text measured and then drawn, or
// drawn again, is shaped once. Cleared whenever a font number changes meaning;
// the desktop's font is keyed by its name, so a new one is measured anew.
struct LayoutCache {
  // The map holds one reference to each layout, and order holds the same keys, each once. The two
  // must change together, because eviction looks up the oldest key in the map without checking
  // that it is there.
  std::unordered_map<std::string, PangoLayout*> layouts;
  std::deque<std::string> order;   // oldest first
  // The extents of more texts than the layouts kept: a tab bar of many files
  // measures every tab's text at each drawing.
  std::unordered_map<std::string, std::pair<double, double>> extents;
  int fontGeneration = -1;
};
LayoutCache layoutCache;
constexpr size_t LayoutCacheSize = 2048, ExtentCacheSize = 65536;

void ClearLayoutCache() {
  for (auto& [key, layout] : layoutCache.layouts) g_object_unref(layout);
  layoutCache.layouts.clear();
  layoutCache.order.clear();
  layoutCache.extents.clear();
}

// Every lookup in the cache starts here, so a change in the font numbers empties it before an old
// layout can be found.
std::string LayoutKey(const std::string& text) {
  if (layoutCache.fontGeneration != FontGeneration()) {
    ClearLayoutCache();
    layoutCache.fontGeneration = FontGeneration();
  }
  // The separator keeps the number and the text apart: without it font 1 with "2x" and font 12
  // with "x" would both give "12x".
  return (FontDescription(state.font) ? std::to_string(state.font) : DefaultFontSetting()) + '\1' + text;
}

// A layout of the text in the current font, owned by the caller (unref it).
PangoLayout* TextLayout(cairo_t* cr, const std::string& text) {
  std::string key = LayoutKey(text);
  auto found = layoutCache.layouts.find(key);
  if (found != layoutCache.layouts.end()) {
    // The output may have another transform than when the layout was made. Updating the shared
    // context makes Pango lay the text out again where that is needed.
    SyncContext(cr);
    return PANGO_LAYOUT(g_object_ref(found->second));
  }
  PangoLayout* layout = NewTextLayout(cr, text);
  // The oldest entry goes, however often it was used, since a hit does not move it. A caller still
  // holding that layout keeps it alive by its own reference.
  if (layoutCache.order.size() >= LayoutCacheSize) {
    auto oldest = layoutCache.layouts.find(layoutCache.order.front());
    g_object_unref(oldest->second);
    layoutCache.layouts.erase(oldest);
    layoutCache.order.pop_front();
  }
  // The new layout ends up with two references, one for the cache and one for the caller, as on a
  // hit.
  layoutCache.layouts[key] = PANGO_LAYOUT(g_object_ref(layout));
  layoutCache.order.push_back(key);
  return layout;
}

void LayoutExtent(PangoLayout* layout, double& width, double& height) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // Pango counts in units of 1 / PANGO_SCALE, which is 1024 to the pixel, so 7680 is 7.5 pixels.
  width = double(logical.width) / PANGO_SCALE;
  height = double(logical.height) / PANGO_SCALE;
}

// Measures on the output being drawn, or outside drawing on a scratch surface
// kept for the purpose.
// Extents are kept for untransformed outputs only, where they do not depend on the output.
void TextExtent(const std::string& text, double& width, double& height) {
  static cairo_t* scratch = cairo_create(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  cairo_t* cr = state.cr ? state.cr : scratch;
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  // Scaling and rotation can change the extents through hinting, but moving the origin does not,
  // so the translation is not compared.
  bool isKept = matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0;
  std::string key = isKept ? LayoutKey(text) : "";
  if (auto found = layoutCache.extents.find(key); isKept && found != layoutCache.extents.end()) {
    std::tie(width, height) = found->second;
    return;
  }
  PangoLayout* layout = TextLayout(cr, text);
  LayoutExtent(layout, width, height);
  g_object_unref(layout);
  if (!isKept) return;
  // When full, the whole table is emptied instead of tracking ages. The texts still in use are
  // measured once more.
  if (layoutCache.extents.size() >= ExtentCacheSize) layoutCache.extents.clear();
  layoutCache.extents[key] = {width, height};
}

// Plain text: printable ASCII in a loaded font, set from glyphs shaped once per
// character (no kerning between them), so that tables of short texts need no
// shaping per text. Anything else goes through a full layout.
struct PlainFont {
  PangoFont* font = nullptr;
  double baseline = 0, height = 0;
  PangoGlyphInfo glyphs[128] = {};
  bool isShaped[128] = {};
  bool isMissing[128] = {};
};
std::map<int, PlainFont> plainFonts;
int plainFontGeneration = -1;

PlainFont* PlainFontOf(int number) {
  // Font numbers may mean other fonts now, so all entries go. A pointer returned earlier must
  // therefore not be kept across a font change.
  if (plainFontGeneration != FontGeneration()) {
    for (auto& [key, plain] : plainFonts)
      if (plain.font) g_object_unref(plain.font);
    plainFonts.clear();
    plainFontGeneration = FontGeneration();
  }
  PangoFontDescription* description = FontDescription(number);
  // Null for a number without a description, the default font included, which sends the caller to
  // the full layout.
  if (!description) return nullptr;
  auto [found, isNew] = plainFonts.try_emplace(number);
  PlainFont& plain = found->second;
  if (isNew) {
    static cairo_t* scratch = cairo_create(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    SyncContext(state.cr ? state.cr : scratch);
    plain.font = pango_context_load_font(sharedContext, description);
    // The letter only serves to ask Pango for the line height and the baseline, which then hold
    // for every plain text in this font.
    PangoLayout* reference = NewTextLayout(state.cr ? state.cr : scratch, "x");
    pango_layout_set_font_description(reference, description);
    double width;
    LayoutExtent(reference, width, plain.height);
    plain.baseline = double(pango_layout_get_baseline(reference)) / PANGO_SCALE;
    g_object_unref(reference);
  }
  return plain.font ? &plain : nullptr;
}

// The glyphs of a plain text, or false when the text is not plain.
bool PlainGlyphs(PlainFont& plain, const std::string& text, std::vector<PangoGlyphInfo>& glyphs) {
  glyphs.clear();
  for (unsigned char c : text) {
    // Tabs, line breaks and each byte of a multi-byte UTF-8 character fall outside this range, so
    // such text takes the layout path. On false the glyphs collected so far are to be ignored.
    if (c < 32 || c > 126) return false;
    if (!plain.isShaped[c]) {
      PangoAnalysis analysis = {};
      analysis.font = plain.font;
      analysis.language = pango_language_get_default();
      analysis.script = PANGO_SCRIPT_LATIN;
      PangoGlyphString* shaped = pango_glyph_string_new();
      char single = char(c);
      pango_shape(&single, 1, &analysis, shaped);
      plain.isShaped[c] = true;
      // A character that gives several glyphs, or the font's unknown mark, is left to the layout,
      // which can take it from another font.
      plain.isMissing[c] = shaped->num_glyphs != 1 || (shaped->glyphs[0].glyph & PANGO_GLYPH_UNKNOWN_FLAG);
      if (!plain.isMissing[c]) plain.glyphs[c] = shaped->glyphs[0];
      pango_glyph_string_free(shaped);
    }
    if (plain.isMissing[c]) return false;
    glyphs.push_back(plain.glyphs[c]);
  }
  return true;
}

bool Start(cairo_surface_t* surface) {
  // Only one output can be drawn on at a time: a second start fails and leaves the running drawing
  // as it is.
  if (state.cr || !surface) return false;
  state.surface = surface;
  state.cr = cairo_create(surface);
  // Modes, font, colours, stops, filter and clip are set back, so nothing of these carries over
  // from the last output.
  state.modes = DrawDefault;
  state.font = -1;
  state.front = 0xFFFFFFFF, state.back = 0xFF000000;
  state.stops.clear();
  state.filter = nullptr;
  state.isClipped = false;
  return true;
}

}  // namespace

}  // namespace pl::gui

namespace pl {

using namespace gui;

// An output number is recorded only after Start has succeeded, so a refused start cannot change
// whom StopDrawing notifies.
bool StartDrawingCanvas(int gadget) {
  if (!Start(CanvasSurface(gadget))) return false;
  state.canvas = gadget, state.image = -1;
  return true;
}

bool StartDrawingImage(int image) {
  if (!Start(ImageSurface(image))) return false;
  state.image = image, state.canvas = -1;
  return true;
}

// Does nothing when no drawing is open. The state is cleared before the output is told of the
// change, so by then the surface is flushed and another drawing can start.
void StopDrawing() {
  if (!state.cr) return;
  cairo_destroy(state.cr);
  cairo_surface_flush(state.surface);
  state.cr = nullptr;
  state.surface = nullptr;
  if (state.image != -1) ImageChanged(state.image);
  if (state.canvas != -1) CanvasChanged(state.canvas);
  state.filter = nullptr;
}

// 0 outside drawing.
int OutputWidth() { return state.surface ? cairo_image_surface_get_width(state.surface) : 0; }
int OutputHeight() { return state.surface ? cairo_image_surface_get_height(state.surface) : 0; }

void DrawingMode(int modes) { state.modes = modes; }
void DrawingFont(int font) { state.font = font; }
void FrontColor(uint32_t color) { state.front = color; }
void BackColor(uint32_t color) { state.back = color; }

void Box(double x, double y, double w, double h, uint32_t color) {
  bool outlined = state.modes & DrawOutlined;
  Draw(color, [&](cairo_t* cr) {
    // Outlines run along pixel centres so a 1-pixel border covers whole pixels.
    if (outlined) cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    else cairo_rectangle(cr, x, y, w, h);
  });
}

void RoundBox(double x, double y, double w, double h, double radiusX, double radiusY, uint32_t color) {
  Draw(color, [&](cairo_t* cr) {
    // A radius is at most half the side, so opposite corners meet but do not cross. If either is 0
    // or less the corners are square.
    double rx = std::min(radiusX, w / 2), ry = std::min(radiusY, h / 2);
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(cr, x, y, w, h);
      return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // In the scaled space both radii are 1, so plain arcs make elliptic corners. A 40x20 box with
    // radii 10 and 5 becomes 4x4 there.
    cairo_scale(cr, rx, ry);
    double width = w / rx, height = h / ry;
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - 1, 1, 1, -M_PI / 2, 0);
    cairo_arc(cr, width - 1, height - 1, 1, 0, M_PI / 2);
    cairo_arc(cr, 1, height - 1, 1, M_PI / 2, M_PI);
    cairo_arc(cr, 1, 1, 1, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    // Undone before Draw strokes the path, otherwise the line width would be scaled along with the
    // corners.
    cairo_restore(cr);
  });
}

void LineXY(double x1, double y1, double x2, double y2, uint32_t color) {
  int saved = state.modes;
  // A line has no area to fill, so Draw is made to stroke it whatever the mode, and the mode is
  // put back afterwards. The half pixels place the line on pixel centres.
  state.modes |= DrawOutlined;
  Draw(color, [&](cairo_t* cr) {
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  });
  state.modes = saved;
}

void Circle(double x, double y, double radius, uint32_t color) { Ellipse(x, y, radius, radius, color); }

void Ellipse(double x, double y, double radiusX, double radiusY, uint32_t color) {
  // A zero radius would give a scale that cannot be inverted, which puts a Cairo context into an
  // error state for good.
  if (radiusX <= 0 || radiusY <= 0) return;
  Draw(color, [&](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, radiusX, radiusY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  });
}

// Writes the pixel directly and so takes no notice of the clip, XOR, the filter or blending.
// Points outside the output are ignored.
void Plot(int x, int y, uint32_t color) {
  if (!state.surface) return;
  int width, height, stride;
  uint32_t* pixels = Pixels(width, height, stride);
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  bool keepAlpha = state.modes & DrawAllChannels;
  pixels[y * stride + x] = Premultiply(keepAlpha ? color : (color | 0xFF000000));
  cairo_surface_mark_dirty(state.surface);
}

// Returns the colour with its alpha and not premultiplied. Outside the output, or when nothing is
// being drawn, it is 0, the same as a fully transparent pixel.
uint32_t Point(int x, int y) {
  if (!state.surface) return 0;
  int width, height, stride;
  uint32_t* pixels = Pixels(width, height, stride);
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return Unpremultiply(pixels[y * stride + x]);
}

// With a negative outlineColor the fill spreads over neighbours that have exactly the colour of
// the start pixel; otherwise it spreads until it meets the outline colour. The fill is always
// opaque, and neighbours are the four at the sides, not the diagonal ones.
void FillArea(int x, int y, int64_t outlineColor, uint32_t color) {
  if (!state.surface) return;
  int width, height, stride;
  uint32_t* pixels = Pixels(width, height, stride);
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint32_t start = pixels[y * stride + x];
  uint32_t fill = Premultiply(color | 0xFF000000);
  uint32_t outline = outlineColor < 0 ? 0 : Premultiply(uint32_t(outlineColor) | 0xFF000000);
  auto inside = [&](int px, int py) {
    uint32_t pixel = pixels[py * stride + px];
    // Pixels already filled are refused, which is what ends the loop, as each one puts its four
    // neighbours on the stack. Starting on a pixel of the fill colour changes nothing.
    if (pixel == fill) return false;
    return outlineColor < 0 ? pixel == start : pixel != outline;
  };
  std::vector<std::pair<int, int>> pending{{x, y}};   // a stack, not recursion: regions can be large
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    // A position can be on the stack several times or lie outside the output, so it is checked
    // when taken off and not when added. The range test has to come before the pixel is read.
    if (px < 0 || py < 0 || px >= width || py >= height || !inside(px, py)) continue;
    pixels[py * stride + px] = fill;
    pending.insert(pending.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  cairo_surface_mark_dirty(state.surface);
}

// Returns where the next text would start: from x = 10 a text 35 wide gives 45. Outside drawing it
// gives x back unchanged.
double DrawText(double x, double y, const std::string& text, uint32_t front, uint32_t back) {
  if (!state.cr) return x;
  PangoLayout* layout = TextLayout(state.cr, text);   // one layout both measures and draws
  double width, height;
  LayoutExtent(layout, width, height);
  if (!(state.modes & DrawTransparent)) {
    int saved = state.modes;
    // The background behind the text is a filled box in one colour even when shapes are being
    // outlined or drawn with a gradient.
    state.modes &= ~(DrawOutlined | DrawGradient);
    Box(x, y, width, height, back);
    state.modes = saved;
  }
  cairo_save(state.cr);
  SetColor(state.cr, front);
  cairo_move_to(state.cr, x, y);
  pango_cairo_show_layout(state.cr, layout);
  g_object_unref(layout);
  cairo_restore(state.cr);
  return x + width;
}

void DrawRotatedText(double x, double y, const std::string& text, double degrees, uint32_t color) {
  if (!state.cr) return;
  cairo_save(state.cr);
  SetColor(state.cr, color);
  cairo_translate(state.cr, x, y);
  // Cairo's positive angles turn clockwise on screen because y grows downwards, hence the minus:
  // 90 makes the text run upwards from x, y.
  cairo_rotate(state.cr, -degrees * M_PI / 180);   // counter-clockwise, as on screen
  cairo_move_to(state.cr, 0, 0);
  // Fetched after the rotation is set, as the layout is matched to the transform in force at that
  // moment.
  PangoLayout* layout = TextLayout(state.cr, text);
  pango_cairo_show_layout(state.cr, layout);
  g_object_unref(layout);
  cairo_restore(state.cr);
}

double TextWidth(const std::string& text) {
  double width, height;
  TextExtent(text, width, height);
  return width;
}

// Sums the glyph widths that DrawPlainText advances by, so the two agree. Both fall back to the
// full layout for the same texts.
double PlainTextWidth(const std::string& text) {
  PlainFont* plain = PlainFontOf(state.font);
  std::vector<PangoGlyphInfo> glyphs;
  if (!plain || !PlainGlyphs(*plain, text, glyphs)) return TextWidth(text);
  int width = 0;
  for (const PangoGlyphInfo& glyph : glyphs) width += glyph.geometry.width;
  return double(width) / PANGO_SCALE;
}

double PlainTextHeight(const std::string& text) {
  PlainFont* plain = PlainFontOf(state.font);
  std::vector<PangoGlyphInfo> glyphs;
  // An empty text has no glyphs to judge by, so a sample stands in for it and the height of a line
  // comes back, not 0.
  if (!plain || !PlainGlyphs(*plain, text.empty() ? "Ag" : text, glyphs)) return TextHeight(text);
  return plain->height;
}

double DrawPlainText(double x, double y, const std::string& text, uint32_t color) {
  if (!state.cr) return x;
  PlainFont* plain = PlainFontOf(state.font);
  std::vector<PangoGlyphInfo> glyphs;
  if (!plain || !PlainGlyphs(*plain, text, glyphs)) {
    int saved = state.modes;
    // The fallback is made transparent because the plain path paints no background either.
    state.modes |= DrawTransparent;
    double end = DrawText(x, y, text, color);
    state.modes = saved;
    return end;
  }
  // The run only borrows the two vectors, which is enough for this one call, and it is not to be
  // freed by Pango.
  PangoGlyphString run;
  run.num_glyphs = int(glyphs.size());
  run.glyphs = glyphs.data();
  std::vector<int> clusters(glyphs.size());
  // Each character has exactly one glyph here, so glyph i belongs to byte i.
  for (size_t i = 0; i < clusters.size(); ++i) clusters[i] = int(i);
  run.log_clusters = clusters.data();
  int width = 0;
  for (const PangoGlyphInfo& glyph : glyphs) width += glyph.geometry.width;
  cairo_save(state.cr);
  SetColor(state.cr, color);
  // Glyphs are placed by their baseline, while y is the top of the line as in DrawText.
  cairo_move_to(state.cr, x, y + plain->baseline);
  pango_cairo_show_glyph_string(state.cr, plain->font, &run);
  cairo_restore(state.cr);
  return x + double(width) / PANGO_SCALE;
}

double TextHeight(const std::string& text) {
  double width, height;
  TextExtent(text.empty() ? "Ag" : text, width, height);
  return height;
}

void DrawImage(int image, double x, double y, double w, double h) {
  cairo_surface_t* source = ImageSurface(image);
  if (!state.cr || !source) return;
  double width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
  cairo_save(state.cr);
  cairo_translate(state.cr, x, y);
  // A 32x32 image drawn with w = 16 and h = 16 is scaled by 0.5. If either size is 0 or less it
  // keeps its own size.
  if (w > 0 && h > 0) cairo_scale(state.cr, w / width, h / height);
  cairo_set_source_surface(state.cr, source, 0, 0);
  if (state.modes & DrawAllChannels) cairo_set_operator(state.cr, CAIRO_OPERATOR_SOURCE);
  // The rectangle is in the image's own units, as the scale is already set. It limits the fill to
  // the image, so that in SOURCE mode nothing around it is cleared.
  cairo_rectangle(state.cr, 0, 0, width, height);
  cairo_fill(state.cr);
  cairo_restore(state.cr);
}

void DrawAlphaImage(int image, double x, double y, int alpha) {
  cairo_surface_t* source = ImageSurface(image);
  if (!state.cr || !source) return;
  cairo_save(state.cr);
  cairo_set_source_surface(state.cr, source, x, y);
  // The factor comes on top of the image's own alpha: 255 draws it as it is, 128 at about half and
  // 0 not at all. Values outside the range are clamped.
  cairo_paint_with_alpha(state.cr, std::clamp(alpha, 0, 255) / 255.0);
  cairo_restore(state.cr);
}

void ClipOutput(double x, double y, double w, double h) {
  if (!state.cr) return;
  // Cairo can only narrow a clip, so the old one is removed first. Otherwise a second call would
  // give the overlap of both rectangles.
  cairo_reset_clip(state.cr);
  cairo_rectangle(state.cr, x, y, w, h);
  cairo_clip(state.cr);
  state.isClipped = true;
  // Kept for the masks in Draw, which need the same rectangle on a context of their own.
  state.clip[0] = x, state.clip[1] = y, state.clip[2] = w, state.clip[3] = h;
}

void UnclipOutput() {
  if (state.cr) cairo_reset_clip(state.cr);
  state.isClipped = false;
}

void ResetGradientColors() { state.stops.clear(); }

void GradientColor(double position, uint32_t color) {
  // Positions 0 and 1 belong to the back and front colours, so stops at or beyond them are
  // ignored.
  if (position > 0 && position < 1) state.stops.emplace_back(position, color);
}

// The end points are only stored; the pattern is built anew for each shape, so later changes of
// stops or colours still count. Nothing shows until DrawGradient is among the modes.
void LinearGradient(double x1, double y1, double x2, double y2) {
  state.gradient[0] = x1, state.gradient[1] = y1, state.gradient[2] = x2, state.gradient[3] = y2;
}

// Has an effect only while DrawCustom is set. In that mode an empty filter makes the pixels
// combine by XOR.
void CustomFilter(PixelFilter filter) { state.filter = std::move(filter); }

}  // namespace pl
