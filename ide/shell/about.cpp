// The About window: the logo, the compiler's version, the credits and the
// build. Opened from the Help menu, one at a time; closed by OK, Return,
// Escape or its close button, keeping its place when MemorizeWindow is on.
#include "about.h"

#include <cstdio>

#include "dialogwindows.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/windows.h"
#include "preferencesettings.h"
#include "shell.h"

#ifndef MALLOW_REVISION
#define MALLOW_REVISION "unknown"
#endif

namespace {

constexpr int LogoImage = 2, LogoSize = 200;
constexpr uint32_t Rose = 0xFFE7A9C0;

DialogWindow* AboutWindow = nullptr;  // while the window is open

// The logo, drawn once and shown at half its size.
void MakeLogo() {
  if (pl::IsImage(LogoImage) || pl::CreateImage(LogoImage, LogoSize, LogoSize, 0) == -1) return;
  if (!pl::StartDrawingImage(LogoImage)) return;
  pl::DrawingMode(pl::DrawAllChannels);
  pl::RoundBox(10, 10, 180, 180, 40, 40, Rose);
  pl::RoundBox(40, 40, 120, 120, 30, 30, 0xFFFFFFFF);
  pl::StopDrawing();
  int shown = int(LogoSize / 2 * pl::DesktopScale());
  pl::ResizeImage(LogoImage, shown, shown);
}

// "Dec 19 2026" and "10:05:00" of the build, as month/day/year hour:minute.
std::string BuildStamp() {
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char month[4] = {}, time[9] = {};
  int day = 0, year = 0;
  std::sscanf(__DATE__, "%3s %d %d", month, &day, &year);
  std::sscanf(__TIME__, "%8s", time);
  int monthNumber = int(std::string(months).find(month) / 3 + 1);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %.5s", monthNumber, day, year, time);
  return stamp;
}

std::string AboutText() {
  return DefaultCompiler.VersionText + "\n" + "Web applications written in BASIC, compiled and debugged in one place.\n" +
         "Made by the Mallowscript developers. This program comes with no warranty; see the licences folder of the "
         "installation for the terms of its parts.\n\n" +
         "Build: " + BuildStamp() + "\n" + "Source: branch main, revision " + MALLOW_REVISION;
}

void CentreOnScreen(int window) {
  pl::Rect area = pl::DesktopArea(0);
  pl::ResizeWindow(window, area.x + (area.width - pl::WindowWidth(window)) / 2,
                   area.y + (area.height - pl::WindowHeight(window)) / 2, pl::Ignore, pl::Ignore);
}

void CloseAboutWindow() {
  if (!AboutWindow) return;
  AboutWindow->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.About : nullptr);
  AboutWindow = nullptr;
}

}  // namespace

void OpenAboutWindow() {
  if (AboutWindow && pl::IsWindow(WINDOW_About)) return BringWindowToFront(WINDOW_About);
  bool hasPosition = Prefs.About.X != -1 || Prefs.About.Y != -1;
  if (!(AboutWindow = OpenDialogWindow("about", WINDOW_Main, &Prefs.About))) return;
  EnsureWindowOnScreen(WINDOW_About);
  MakeLogo();
  pl::SetGadgetState(GADGET_About_Image, LogoImage);
  pl::SetEditorTextLayout(GADGET_About_Editor, true, true);
  pl::SetGadgetText(GADGET_About_Editor, AboutText());
  AboutWindow->DialogWindowSizeUpdate();
  pl::HideWindow(WINDOW_About, false);
  if (!hasPosition) CentreOnScreen(WINDOW_About);
}

int64_t AboutWindowEvents(const WindowEvent& Event) {
  bool isOk = (Event.Kind == WindowEventKind::Menu && Event.MenuItem == GADGET_About_Ok) ||
              (Event.Kind == WindowEventKind::Gadget && Event.Gadget == GADGET_About_Ok);
  if (Event.Kind == WindowEventKind::CloseWindow || isOk) CloseAboutWindow();
  return 0;
}

bool IsAboutWindowOpen() { return AboutWindow != nullptr; }
