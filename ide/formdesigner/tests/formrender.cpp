// Test hook: renders a form file to a PNG as the design canvas shows it.
//   formrender FORM.mwf OUT.png [SKIN [VERSION]]
// SKIN is 1, 2 or 4 (default 2), VERSION 7 or 8 under skin 1 (default 7).
#include "ide/formcode/formcode.h"
#include "ide/formdesigner/canvas.h"

#include "platform/gui/images.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: formrender FORM.mwf OUT.png [SKIN [VERSION]]\n");
    return 2;
  }
  int skin = argc > 3 ? std::atoi(argv[3]) : 2, version = argc > 4 ? std::atoi(argv[4]) : 7;
  FormSetCanvasPreferences(skin, version, true, 10);
  FormCreateCanvasPictures();
  FormWindow& window = FormNewWindow();
  FormParseResult parsed = ParseFormFile(window, argv[1]);
  if (!parsed.ok) {
    std::fprintf(stderr, "%s: %s\n", argv[1], parsed.error.c_str());
    return 1;
  }
  int64_t width, height;
  FormCanvasExtent(window, width, height);
  FormResizeCanvasImage(int(width), int(height));
  FormPaintWindow();
  if (!pl::SaveImagePng(FormCanvasImage, argv[2])) {
    std::fprintf(stderr, "%s: cannot write the image\n", argv[2]);
    return 1;
  }
  return 0;
}
