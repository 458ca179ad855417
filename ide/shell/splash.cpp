// The start-up window and the pictures built into the program: the splash,
// the application icon and the two small toolbar images. The pictures are
// drawn at start-up, so the program carries no image files.
#include <cstdio>

#include "build/build.h"
#include "mainwindow.h"
#include "maintoolbar.h"
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "platform/system/clock.h"
#include "preferencesettings.h"
#include "shell.h"

namespace {

constexpr int SplashImage = 1, ApplicationIcon = 52;
constexpr int SplashWidth = 1000, SplashHeight = 400;
constexpr uint32_t BannerGrey = 0xFF777777;
constexpr uint32_t Mallow = 0xFFF6E7EE, Cocoa = 0xFF6B3A4B, Rose = 0xFFE7A9C0;

// A soft mallow-coloured card with the product name, designed at 1000 x 400 and
// drawn once per start straight at the size it is shown (half, desktop-scaled):
// scaling a full-size drawing down took longer than all the rest of the splash.
bool DrawSplashPicture() {
  double scale = pl::DesktopScale() / 2;
  if (pl::CreateImage(SplashImage, int(SplashWidth * scale), int(SplashHeight * scale), Mallow) == -1 ||
      !pl::StartDrawingImage(SplashImage))
    return false;
  pl::RoundBox(40 * scale, 40 * scale, 180 * scale, 180 * scale, 40 * scale, 40 * scale, Rose);
  pl::RoundBox(70 * scale, 70 * scale, 120 * scale, 120 * scale, 30 * scale, 30 * scale, 0xFFFFFFFF);
  int title = pl::LoadFont(-1, pl::DefaultFontName(), int(54 * scale + 0.5), 1);
  pl::DrawingMode(pl::DrawTransparent);
  pl::DrawingFont(title);
  pl::DrawText(260 * scale, 90 * scale, "Mallowscript", Cocoa);
  pl::StopDrawing();
  if (title != -1) pl::FreeFont(title);
  return true;
}

double Scaled(double value) { return value * pl::DesktopScale(); }

double CentredX(const std::string& text, double left) {
  return (pl::ImageWidth(SplashImage) - pl::TextWidth(text) - left) / 2 + left;
}

// The compiler's banner: two lines when it is wide and names its copyright,
// else one line with the build date below.
void DrawBanner() {
  if (!pl::StartDrawingImage(SplashImage)) return;
  pl::DrawingMode(pl::DrawTransparent);
  pl::DrawingFont(-1);
  const std::string& banner = DefaultCompiler.VersionText;
  double left = Scaled(130), top = Scaled(145);
  size_t mark = banner.find("- (c)");
  std::string first = banner, second;
  if (pl::TextWidth(banner) > 480 && mark != std::string::npos) {
    first = settings_text::Trim(banner.substr(0, mark));
    second = settings_text::Trim(banner.substr(mark + 1));
  }
  pl::DrawText(CentredX(first, left), top, first, BannerGrey);
  double below = top + pl::TextHeight(first.empty() ? " " : first) + 1;
  if (!second.empty()) pl::DrawText(CentredX(second, left), below, second, BannerGrey);
  else pl::DrawText(CentredX("00/00/0000", left), below, pl::FormatDate("%mm/%dd/%yyyy", BuildDate()), BannerGrey);
  pl::StopDrawing();
}

void DrawIcon(int image, int size, uint32_t fill) {
  if (pl::CreateImage(image, size, size, 0) == -1 || !pl::StartDrawingImage(image)) return;
  pl::DrawingMode(pl::DrawAllChannels);
  if (fill) pl::RoundBox(size / 8.0, size / 8.0, size * 0.75, size * 0.75, size / 5.0, size / 5.0, fill);
  pl::StopDrawing();
}

}  // namespace

void LoadBuiltinImages() {
  DrawIcon(ApplicationIcon, 48, Rose);
  pl::SetDefaultWindowIcon(ApplicationIcon);
  DrawIcon(SpaceImage, 16, 0);
  DrawIcon(PlaceholderImage, 16, 0xFFB0B0B0);
}

void ShowSplashScreen() {
  if (BuildMode || Prefs.Global.NoSplashScreen || !pl::InitGui()) return;
  // An overlay: framing the window and undoing that at close would cost the
  // window manager as long as drawing the picture.
  int flags = pl::WindowBorderless | pl::WindowScreenCentered | pl::WindowInvisible | pl::WindowOverlay;
  if (pl::OpenWindow(WINDOW_Startup, 0, 0, 500, 200, "Mallowscript loading...", flags) == -1) return;
  if (!DrawSplashPicture()) {
    pl::CloseWindow(WINDOW_Startup);
    return;
  }
  DrawBanner();
  pl::ImageGadget(GADGET_Startup_Image, 0, 0, 500, 200, SplashImage);
  pl::SetWindowSticky(WINDOW_Startup, true);
  pl::HideWindow(WINDOW_Startup, false);
  SplashClosed = 0;  // a box shown before the splash closed nothing: the start-up closes this one
  FlushEvents();
}

void CloseSplashWindow() {
  if (pl::IsWindow(WINDOW_Startup)) pl::CloseWindow(WINDOW_Startup);
  if (pl::IsImage(SplashImage)) pl::FreeImage(SplashImage);
}
