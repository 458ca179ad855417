// Fonts by caller-chosen number (-1: picked and returned), for gadgets and drawing.
#pragma once

#include <functional>
#include <string>

namespace pl {

enum FontStyle : int { FontBold = 1, FontItalic = 2 };

int LoadFont(int number, const std::string& name, int size, int style = 0);   // size in points
void FreeFont(int font);
bool IsFont(int font);
std::string FontName(int font);
int FontSize(int font);
int FontStyleOf(int font);
// The desktop's GUI font, as "Name" and points.
std::string DefaultFontName();
int DefaultFontSize();
// Called after the desktop's GUI font changed, once the widgets have taken it
// (GTK restyles them on its next frames: a quarter of a second later).
void OnDefaultFontChanged(std::function<void()> callback);
// Changes the GUI font of this program's widgets, as a desktop font change does.
void SetDefaultFont(const std::string& name, int size);

void* FontNative(int font);   // the PangoFontDescription*

}  // namespace pl
