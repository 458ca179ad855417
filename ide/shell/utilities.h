// Small display-free helpers used all over the IDE: path arithmetic (paths use
// "/" and compare case-sensitively), byte sizes, the binary-content test, UTF-8
// stepping, text tests and the unique-ID source.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::string NormalizePath(std::string Path);
// FileName relative to BaseDirectory, or the absolute name when four or more
// folders would have to be climbed.
std::string CreateRelativePath(const std::string& BaseDirectory, const std::string& FileName);
std::string ResolveRelativePath(const std::string& BaseDirectory, const std::string& FileName);
// ToPath relative to the folder of FromPath, with no limit on the climb.
std::string RelativePathTo(std::string FromPath, std::string ToPath);
// The length of the common start of A and B up to and including their last shared "/".
size_t CommonDirectoryPrefixLength(const std::string& A, const std::string& B);
bool IsSameFile(const std::string& File1, const std::string& File2);

std::string FormatByteSize(int64_t Bytes);
// True once more than 10 of the first Length bytes are control bytes other than tab, LF, CR.
bool IsBinaryBuffer(const unsigned char* Buffer, size_t Length);
constexpr int AsciiFormat = 24;  // the toolkit's code for 8-bit text
// Count characters further on; UTF-8 text stops early at a zero byte.
const unsigned char* SkipCharacters(const unsigned char* Buffer, size_t Count, int Format);
const char16_t* FindCharacter(const char16_t* Buffer, size_t Length, char16_t Char);
int UpperCaseAsciiChar(int Char);
// True when Text is longer than Prefix and begins with it.
bool StartsWithPrefix(const std::string& Prefix, const std::string& Text);
// True when the number read from Text (as the sources read numbers) is not 0.
bool IsNumericString(const std::string& Text);
std::string ColorToRGBText(uint32_t Color);
int64_t GetUniqueID();

// A desktop's edges and the window placement rule of EnsureWindowOnScreen: the
// position that brings a window's 50-pixel title band back onto a desktop.
struct DesktopEdges {
  int Left, Top, Right, Bottom;
};
struct WindowPlace {
  int X, Y;
};
WindowPlace OnScreenPosition(int X, int Y, int Width, const std::vector<DesktopEdges>& Desktops);
