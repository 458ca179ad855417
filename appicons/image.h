// The image layer of mwcreateappicons, over GdkPixbuf: loading the source image,
// scaling, cutting out and saving as PNG. Every function returns a new image and
// leaves its input untouched, so each output file is made from the source itself.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

struct ImageUnref {
  void operator()(GdkPixbuf *image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<GdkPixbuf, ImageUnref>;

// A PNG, JPEG or BMP file; empty when the file cannot be read, is of another
// format, claims more than 16,384 pixels on a side or does not decode.
Image LoadImage(const char *path);

// The image stretched to width by height with bilinear resampling; empty when
// memory runs out.
Image ScaleImage(GdkPixbuf *image, int width, int height);

// The width by height rectangle at the centre of the image stretched to side by
// side with bilinear resampling (left edge (side - width) / 2, top edge
// (side - height) / 2); empty when memory runs out.
Image ScaleAndCutCentre(GdkPixbuf *image, int side, int width, int height);

// Writes the image as PNG, with an alpha channel when the image has one; on
// failure no file, or the one that was there, is left at the path.
bool SavePng(GdkPixbuf *image, const char *path);
