// Whole-file checks for the source formats whose decoders take a cut file as a
// whole image: a JPEG must reach its end marker, a BMP must hold all the pixel
// data its header announces.
#pragma once

#include <cstdint>
#include <string_view>

// `data` is the whole file.
bool IsWholeJpeg(std::string_view data);
bool IsWholeBmp(std::string_view data);
