// The PNG writer of mwcreateappicons, over libpng. The sets are written once and
// copied into an app, so the settings favour speed: the Sub filter with zlib's
// run-length strategy is several times faster than the defaults on photographs
// and smaller on the flat colours of a typical logo.
#include "image.h"

#include <png.h>
#include <zlib.h>

namespace {

void AppendToBuffer(png_structp png, png_bytep data, png_size_t length) {
  g_byte_array_append(static_cast<GByteArray *>(png_get_io_ptr(png)), data, guint(length));
}

void FlushNothing(png_structp) {}

// Keeps only C objects in its frame, since libpng reports errors by longjmp.
bool Encode(GdkPixbuf *image, GByteArray *out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToBuffer, FlushNothing);
  int height = gdk_pixbuf_get_height(image);
  int colourType = gdk_pixbuf_get_has_alpha(image) ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, png_uint_32(gdk_pixbuf_get_width(image)), png_uint_32(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const guchar *pixels = gdk_pixbuf_read_pixels(image);
  int rowstride = gdk_pixbuf_get_rowstride(image);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + gsize(y) * gsize(rowstride));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Encoded in memory first and then put in place whole, so that a failed write
// never leaves a truncated PNG behind.
bool SavePng(GdkPixbuf *image, const char *path) {
  GByteArray *png = g_byte_array_new();
  bool isSaved = Encode(image, png) &&
                 g_file_set_contents(path, reinterpret_cast<const gchar *>(png->data),
                                     gssize(png->len), nullptr);
  g_byte_array_unref(png);
  return isSaved;
}
