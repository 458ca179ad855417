// Images by caller-chosen number (-1: picked and returned; -1 is also the
// failure result). PNG, JPEG, BMP and TGA (and what else the image loaders
// know) from files or memory; 32-bit with alpha; PNG encoding.
// Pixel colours are 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pl {

int CreateImage(int number, int width, int height, uint32_t fill = 0x00000000);
int LoadImage(int number, const std::string& path);
int CatchImage(int number, const std::string& bytes);    // encoded bytes in memory
int CopyImage(int image, int number);
void FreeImage(int image);
bool IsImage(int image);
int ImageWidth(int image);
int ImageHeight(int image);
bool ResizeImage(int image, int width, int height, bool smooth = true);

uint32_t GetImagePixel(int image, int x, int y);
void SetImagePixel(int image, int x, int y, uint32_t color);
// Every pixel at once from a function of its position (0xAARRGGBB): one pass for
// pictures computed pixel by pixel.
void PaintImagePixels(int image, const std::function<uint32_t(int x, int y)>& color);

std::string EncodePng(int image);                      // empty on failure
bool SaveImagePng(int image, const std::string& path);

void* ImageNative(int image);     // the GdkPixbuf*, valid until the image changes

}  // namespace pl
