// Images: each is a Cairo ARGB32 surface (drawing works on it directly) with a
// GdkPixbuf copy made on demand for widgets and dropped whenever the pixels
// change. PNG is decoded by Cairo; other formats and all encoding go through GdkPixbuf.
#include "gui_private.h"

#include "platform/gui/images.h"
#include "platform/system/files.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <string_view>

namespace pl::gui {

namespace {

// Owns one reference to each of the two pictures. Register admits only surfaces in a good state,
// so code that finds a record uses its surface without checking the status again.
struct ImageRecord {
  cairo_surface_t* surface = nullptr;   // ARGB32, premultiplied
  GdkPixbuf* pixbuf = nullptr;          // cache; nullptr when stale
  ~ImageRecord() {
    if (pixbuf) g_object_unref(pixbuf);
    cairo_surface_destroy(surface);
  }
};

std::map<int, std::unique_ptr<ImageRecord>> imageRegistry;   // per process

bool IsImageNumberUsed(int number) { return imageRegistry.count(number) != 0; }

ImageRecord* FindImage(int number) {
  auto found = imageRegistry.find(number);
  return found == imageRegistry.end() ? nullptr : found->second.get();
}

// A new surface holding exactly what setSource paints (alpha included).
template <typename SetSource> cairo_surface_t* PaintedSurface(int width, int height, SetSource&& setSource) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  setSource(cr);
  // SOURCE replaces the target pixels, alpha included. The default operator would blend over them
  // instead.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return surface;
}

cairo_surface_t* SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
  return PaintedSurface(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf),
                        [&](cairo_t* cr) { gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0); });
}

// Takes over the surface whatever the outcome: it ends up in the registry or is destroyed here, so
// callers must not touch it after -1.
int Register(int number, cairo_surface_t* surface) {
  if (number < -1 || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return -1;
  }
  number = ChooseNumber(number, IsImageNumberUsed);
  auto record = std::make_unique<ImageRecord>();
  record->surface = surface;
  // Assigning over an existing entry destroys the old record, which ends the pointers ImageSurface
  // and ImagePixbuf lent out for that number.
  imageRegistry[number] = std::move(record);   // replaces an image of that number
  return number;
}

// Takes over the caller's reference to the pixbuf. Null is accepted and gives -1, so a failed
// decode can be passed straight in.
int RegisterPixbuf(int number, GdkPixbuf* pixbuf) {
  if (!pixbuf) return -1;
  int result = Register(number, SurfaceFromPixbuf(pixbuf));
  g_object_unref(pixbuf);
  return result;
}

// The stride counts bytes and x counts 4-byte pixels, so the row is found on the byte pointer
// before the cast. With a stride of 12, pixel (2, 1) is at byte 12 + 8 = 20. Callers flush the
// surface before using the pointer and mark it dirty after writing.
uint32_t* PixelAt(cairo_surface_t* surface, int x, int y) {
  int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  unsigned char* data = cairo_image_surface_get_data(surface);
  return reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface)) + x;
}

// A PNG is read straight into a surface: a pixbuf loader first looks the bytes up
// in the system's MIME database, and its pixbuf is then painted into a surface
// again, which made most of the time of the icon theme's load at start-up.
cairo_surface_t* PngSurface(const std::string& bytes) {
  constexpr std::string_view PngSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.compare(0, PngSignature.size(), PngSignature) != 0) return nullptr;
  std::string_view unread(bytes);
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* rest = static_cast<std::string_view*>(closure);
        // Truncated data ends as an error status on the surface, so the function returns nullptr
        // and CatchImage goes on to the pixbuf loader.
        if (rest->size() < length) return CAIRO_STATUS_READ_ERROR;
        rest->copy(reinterpret_cast<char*>(data), length);
        rest->remove_prefix(length);
        return CAIRO_STATUS_SUCCESS;
      },
      &unread);
  // Cairo reports failure through a surface in an error state, not a null pointer, and that
  // surface still has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The pixel functions take the top byte as alpha, so a surface in another format is repainted as
  // ARGB32 before it can be registered.
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) return surface;
  cairo_surface_t* opaque = surface;   // no alpha channel: RGB24
  surface = PaintedSurface(cairo_image_surface_get_width(opaque), cairo_image_surface_get_height(opaque),
                           [&](cairo_t* cr) { cairo_set_source_surface(cr, opaque, 0, 0); });
  cairo_surface_destroy(opaque);
  return surface;
}

}  // namespace

cairo_surface_t* ImageSurface(int image) {
  ImageRecord* record = FindImage(image);
  return record ? record->surface : nullptr;
}

// Must follow each change of the pixels, or ImagePixbuf goes on returning the old picture. Only
// the record's reference is dropped, so a widget holding its own keeps the earlier picture.
void ImageChanged(int image) {
  ImageRecord* record = FindImage(image);
  if (record && record->pixbuf) {
    g_object_unref(record->pixbuf);
    record->pixbuf = nullptr;
  }
}

GdkPixbuf* ImagePixbuf(int image) {
  ImageRecord* record = FindImage(image);
  if (!record) return nullptr;
  if (!record->pixbuf) {
    cairo_surface_flush(record->surface);
    record->pixbuf = gdk_pixbuf_get_from_surface(record->surface, 0, 0, cairo_image_surface_get_width(record->surface),
                                                 cairo_image_surface_get_height(record->surface));
  }
  return record->pixbuf;
}

// Divides by alpha, rounding to nearest: 0x80400000 has alpha 128 and red 64, (64 * 255 + 64) /
// 128 = 128, giving 0x80800000. Alpha 0 returns early to avoid dividing by zero, and the cap
// covers a channel larger than its alpha.
uint32_t Unpremultiply(uint32_t pixel) {
  uint32_t alpha = pixel >> 24;
  if (alpha == 0) return 0;
  auto channel = [&](int shift) { return std::min<uint32_t>(255, (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha); };
  return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// The inverse of Unpremultiply, but low alpha loses colour: with alpha 1, a channel of 100 becomes
// (100 + 127) / 255 = 0 and reads back as 0.
uint32_t Premultiply(uint32_t color) {
  uint32_t alpha = color >> 24;
  auto channel = [&](int shift) { return (((color >> shift) & 0xFF) * alpha + 127) / 255; };
  return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace pl::gui

namespace pl {

using namespace gui;

int CreateImage(int number, int width, int height, uint32_t fill) {
  if (width <= 0 || height <= 0) return -1;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  int result = Register(number, surface);
  // Register has checked the surface status by now, so the data pointer below is valid. The
  // registry owns the surface, which stays usable here.
  if (result == -1) return -1;
  uint32_t pixel = Premultiply(fill);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  // Filled row by row because a stride may be longer than width * 4 bytes.
  for (int y = 0; y < height; ++y) std::fill_n(reinterpret_cast<uint32_t*>(data + y * stride), width, pixel);
  cairo_surface_mark_dirty(surface);
  return result;
}

// A file that can't be decoded gives -1 before the registry is touched, so an image already under
// that number stays.
int LoadImage(int number, const std::string& path) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
  return RegisterPixbuf(number, pixbuf);
}

int CatchImage(int number, const std::string& bytes) {
  if (cairo_surface_t* surface = PngSurface(bytes)) return Register(number, surface);
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  // The loader has to be closed even when the write failed, so the call stands before "&& ok",
  // where it can't be skipped.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The loader owns its pixbuf. This reference keeps it alive past the unref below, and
  // RegisterPixbuf releases it.
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  return RegisterPixbuf(number, pixbuf);
}

// The copy is painted before Register replaces anything, so copying an image onto its own number
// works.
int CopyImage(int image, int number) {
  cairo_surface_t* source = ImageSurface(image);
  if (!source) return -1;
  return Register(number, PaintedSurface(cairo_image_surface_get_width(source), cairo_image_surface_get_height(source),
                                         [&](cairo_t* cr) { cairo_set_source_surface(cr, source, 0, 0); }));
}

void FreeImage(int image) { imageRegistry.erase(image); }

bool IsImage(int image) { return FindImage(image) != nullptr; }

int ImageWidth(int image) {
  cairo_surface_t* surface = ImageSurface(image);
  return surface ? cairo_image_surface_get_width(surface) : 0;
}

int ImageHeight(int image) {
  cairo_surface_t* surface = ImageSurface(image);
  return surface ? cairo_image_surface_get_height(surface) : 0;
}

bool ResizeImage(int image, int width, int height, bool smooth) {
  ImageRecord* record = FindImage(image);
  if (!record || width <= 0 || height <= 0) return false;
  cairo_surface_t* resized = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(resized);
  // Set before the source, because Cairo fixes a pattern to the transformation in force when it
  // becomes the source. Going from 16 to 32 pixels wide gives a factor of 2. The old size is read
  // through the record, so this also has to precede the surface swap.
  cairo_scale(cr, double(width) / ImageWidth(image), double(height) / ImageHeight(image));
  cairo_set_source_surface(cr, record->surface, 0, 0);
  // Filter and extend belong to the source pattern, so they can only be set once the surface is
  // the source.
  cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_BEST : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);   // no dark seam at the edges
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(record->surface);
  record->surface = resized;
  ImageChanged(image);
  return true;
}

// Returns 0 for a missing image or a position outside it, the same value as a fully transparent
// pixel.
uint32_t GetImagePixel(int image, int x, int y) {
  cairo_surface_t* surface = ImageSurface(image);
  if (!surface) return 0;
  cairo_surface_flush(surface);
  uint32_t* pixel = PixelAt(surface, x, y);
  return pixel ? Unpremultiply(*pixel) : 0;
}

// Each call drops the cached pixbuf, even for a position outside the image. PaintImagePixels drops
// it once for the whole picture.
void SetImagePixel(int image, int x, int y, uint32_t color) {
  cairo_surface_t* surface = ImageSurface(image);
  if (!surface) return;
  cairo_surface_flush(surface);
  if (uint32_t* pixel = PixelAt(surface, x, y)) *pixel = Premultiply(color);
  cairo_surface_mark_dirty(surface);
  ImageChanged(image);
}

// Calls the function row by row, left to right, while holding the surface pointer, so the function
// must not free, resize or replace this image.
void PaintImagePixels(int image, const std::function<uint32_t(int x, int y)>& color) {
  cairo_surface_t* surface = ImageSurface(image);
  if (!surface) return;
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      if (uint32_t* pixel = PixelAt(surface, x, y)) *pixel = Premultiply(color(x, y));
  cairo_surface_mark_dirty(surface);
  ImageChanged(image);
}

std::string EncodePng(int image) {
  GdkPixbuf* pixbuf = ImagePixbuf(image);
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!pixbuf || !gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr)) return "";
  // Built with the explicit size because PNG data contains zero bytes.
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

// An empty encoding means failure, and then nothing is written to the path.
bool SaveImagePng(int image, const std::string& path) {
  std::string bytes = EncodePng(image);
  return !bytes.empty() && WriteFileBytes(path, bytes);
}

void* ImageNative(int image) { return ImagePixbuf(image); }

}  // namespace pl
