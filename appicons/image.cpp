// Loading and scaling for mwcreateappicons, over GdkPixbuf. Only the three source
// formats the tool promises are decoded.
#include "image.h"
#include "wholefile.h"

#include <cstdio>
#include <string_view>
#include <sys/stat.h>

namespace {

// The largest side of a source image accepted, well beyond any output's size.
constexpr int MaxSourceSide = 16384;
// The largest source file read: far more than any image of that side compresses to.
constexpr off_t MaxSourceBytes = off_t(1) << 30;

// Only a regular file is read: a pipe would hang the tool before the first
// byte, a link to a device would read without end.
bool IsRegularFileWithinLimit(const char *path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= MaxSourceBytes;
}

// The formats a source image may have, told by the file's first bytes before
// GdkPixbuf looks at it: its other decoders (vector, text and icon formats among
// them) never run, and a file of another format costs no decoding at all.
struct SourceFormat {
  std::string_view Name;        // GdkPixbuf's name of the format
  std::string_view Signature;   // the bytes the file starts with
};
constexpr SourceFormat SourceFormats[] = {
    {"png", "\x89PNG\r\n\x1a\n"}, {"jpeg", "\xFF\xD8\xFF"}, {"bmp", "BM"}};

const SourceFormat *SourceFormatOf(const char *path) {
  char start[8];
  FILE *file = std::fopen(path, "rb");
  if (!file) return nullptr;
  std::string_view read(start, std::fread(start, 1, sizeof start, file));
  std::fclose(file);
  for (const SourceFormat &format : SourceFormats)
    if (read.starts_with(format.Signature)) return &format;
  return nullptr;
}

bool IsFormat(GdkPixbufFormat *format, std::string_view name) {
  gchar *formatName = gdk_pixbuf_format_get_name(format);
  bool same = name == formatName;
  g_free(formatName);
  return same;
}

// The JPEG and BMP decoders take a cut file as a whole image, so those files
// are checked first.
bool IsWholeFile(const char *path, std::string_view format) {
  bool isJpeg = format == "jpeg", isBmp = format == "bmp";
  if (!isJpeg && !isBmp) return true;
  gchar *contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path, &contents, &length, nullptr)) return false;
  std::string_view data(contents, length);
  bool whole = isJpeg ? IsWholeJpeg(data) : IsWholeBmp(data);
  g_free(contents);
  return whole;
}

}  // namespace

// The format and size are asked first, from the header, the way the loader itself
// will tell them: a small file may claim a size whose pixels would not fit in
// memory. The whole-file loader is used rather than the incremental one, which
// takes a truncated PNG as a whole image.
Image LoadImage(const char *path) {
  if (!IsRegularFileWithinLimit(path)) return nullptr;
  const SourceFormat *source = SourceFormatOf(path);
  if (!source) return nullptr;
  int width = 0, height = 0;
  GdkPixbufFormat *format = gdk_pixbuf_get_file_info(path, &width, &height);
  if (!format || !IsFormat(format, source->Name)) return nullptr;
  if (width <= 0 || height <= 0 || width > MaxSourceSide || height > MaxSourceSide) return nullptr;
  if (!IsWholeFile(path, source->Name)) return nullptr;
  return Image(gdk_pixbuf_new_from_file(path, nullptr));
}

Image ScaleImage(GdkPixbuf *image, int width, int height) {
  return Image(gdk_pixbuf_scale_simple(image, width, height, GDK_INTERP_BILINEAR));
}

// Only the kept rectangle is computed: it is rendered straight from the source,
// shifted so that its corner lands where the cut would put it.
Image ScaleAndCutCentre(GdkPixbuf *image, int side, int width, int height) {
  Image cut(gdk_pixbuf_new(GDK_COLORSPACE_RGB, gdk_pixbuf_get_has_alpha(image), 8, width,
                           height));
  if (!cut) return nullptr;
  int left = (side - width) / 2;
  int top = (side - height) / 2;
  double scaleX = double(side) / gdk_pixbuf_get_width(image);
  double scaleY = double(side) / gdk_pixbuf_get_height(image);
  gdk_pixbuf_scale(image, cut.get(), 0, 0, width, height, -left, -top, scaleX, scaleY,
                   GDK_INTERP_BILINEAR);
  return cut;
}
