// A library viewer plug-in for the tests: it serves PLUGIN_ID and shows a
// shape whose size its data names ("120x40"), answering that size as its own.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Shape {
  intptr_t Width = 0, Height = 0;
};

}  // namespace

extern "C" {

intptr_t InitLibraryPlugin(intptr_t buffer) {
  std::strcpy(reinterpret_cast<char*>(buffer), "  " PLUGIN_ID " ");  // the viewer trims the blanks
  return 1;
}

intptr_t DisplayObject(intptr_t, intptr_t data, intptr_t size) {
  std::string text(reinterpret_cast<const char*>(data), size_t(size));
  auto* shape = new Shape;
  if (std::sscanf(text.c_str(), "%ldx%ld", &shape->Width, &shape->Height) != 2) {
    delete shape;
    return 0;
  }
  return reinterpret_cast<intptr_t>(shape);
}

intptr_t RemoveObject(intptr_t object) {
  delete reinterpret_cast<Shape*>(object);
  return 0;
}

intptr_t GetObjectWidth(intptr_t object) { return reinterpret_cast<Shape*>(object)->Width; }
intptr_t GetObjectHeight(intptr_t object) { return reinterpret_cast<Shape*>(object)->Height; }
}
