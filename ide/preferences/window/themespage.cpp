// The Themes page: one entry per icon theme (the built-in one, then each archive
// of the installation's "themes/" folder), each an option, a strip of its first
// icons and its information text. Checking an option chooses that theme.
#include "platform/gui/app.h"
#include "platform/gui/drawing.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "preferenceswindow_private.h"
#include "shell.h"
#include "windownumbers.h"

namespace prefswindow {
namespace {

// Builds a scrollable list of themes to pick from and keeps its gadget and image numbers in one
// shared vector. Filling first releases the old entries, then makes each gadget with no size, and
// places them all once their required sizes can be measured. A click is matched against that
// vector and changes only the working copy of the settings. The previews belong to this code, so
// the vector must not be emptied without freeing them.
struct ThemeEntry {
  std::string FileName;  // the archive's name without folder, "" for the built-in theme
  int Image = 0, ImageGadget = 0, OptionGadget = 0, TextGadget = 0;
};
std::vector<ThemeEntry> ThemeEntries;

// The width follows from the icons: 17 icons at a step of 19, plus a left margin of 3, give 326.
constexpr int StripWidth = 326, StripHeight = 22, StripIcons = 17;

// Truncates towards zero: at a scale of 1.25 a height of 22 becomes 27.
int Scaled(double value) { return int(value * pl::DesktopScale()); }

std::string ThemePath(const std::string& fileName) { return fileName.empty() ? "" : InstallPath + "themes/" + fileName; }

bool IsSameTheme(const std::string& a, const std::string& b) { return IsSameIconTheme(InstallPath, a, b); }

// The strip of the theme's first icons; 0 when it is no usable theme.
int PreviewStrip(const std::string& fileName) {
  if (OpenIconTheme(ThemePath(fileName)) == 0) return 0;
  int strip = pl::CreateImage(-1, Scaled(StripWidth), Scaled(StripHeight), 0xFF000000u);
  std::vector<int> icons;
  // An icon that fails to load is skipped without leaving a gap, and the search goes on through
  // the table until 17 have loaded or the table ends.
  for (int i = 1; i <= CommandIconCount && int(icons.size()) < StripIcons; i++)
    if (int icon = LoadThemeImage(-1, CommandIcons[size_t(i)].IconKey)) icons.push_back(icon);
  if (strip != -1 && pl::StartDrawingImage(strip)) {
    pl::DrawingMode(pl::DrawAllChannels);
    pl::Box(0, 0, pl::OutputWidth(), pl::OutputHeight(), 0xFF000000u);
    // Painted one step inside the black box, so that a thin dark frame remains around the white
    // ground.
    pl::Box(Scaled(1), Scaled(1), pl::OutputWidth() - 2, pl::OutputHeight() - 2, 0xFFFFFFFFu);
    pl::DrawingMode(pl::DrawAlphaBlend);
    for (size_t k = 0; k < icons.size(); k++) pl::DrawAlphaImage(icons[k], Scaled(double(k) * 19 + 3), Scaled(3));
    pl::StopDrawing();
  }
  // Outside the drawing branch, so the icons are released even when the strip could not be made or
  // drawn.
  for (int icon : icons) pl::FreeImage(icon);
  CloseIconTheme();
  return strip == -1 ? 0 : strip;
}

std::string InfoText() {
  std::string text = ThemeInfo.Info1;
  // The second line is added even when empty if a third follows, so the third keeps its place:
  // "A", "", "C" gives "A", a blank line and "C".
  if (!ThemeInfo.Info2.empty() || !ThemeInfo.Info3.empty()) text += "\n" + ThemeInfo.Info2;
  if (!ThemeInfo.Info3.empty()) text += "\n" + ThemeInfo.Info3;
  return text;
}

void AddEntry(const std::string& fileName) {
  ThemeEntry entry;
  entry.FileName = fileName;
  // Leaves before any gadget exists, so an archive that is no usable theme adds nothing to the
  // page.
  if (!(entry.Image = PreviewStrip(fileName))) return;
  OpenIconTheme(ThemePath(fileName));  // again for its information texts
  std::string info = InfoText();
  CloseIconTheme();
  entry.OptionGadget = pl::OptionGadget(-1, 0, 0, 0, 0, "");
  entry.ImageGadget = pl::ImageGadget(-1, 0, 0, 0, 0, entry.Image);
  entry.TextGadget = pl::TextGadget(-1, 0, 0, 0, 0, info);
  ThemeEntries.push_back(entry);
}

}  // namespace

void FillThemesPage() {
  if (!NeedsFill(GADGET_Preferences_Themes)) return;
  FreeThemePreviews();
  if (!pl::OpenGadgetList(GADGET_Preferences_Themes)) return;
  AddEntry("");
  for (const pl::DirectoryEntry& file : pl::ListDirectory(InstallPath + "themes/"))
    if (!file.isDirectory) AddEntry(file.name);
  pl::CloseGadgetList();
  if (ThemeEntries.empty()) return;
  int w = 0, h = 0;
  pl::GadgetRequiredSize(ThemeEntries.front().OptionGadget, w, h);
  // The side is taken from the first option and used for all, at least 22 to match the strip's
  // height.
  int side = std::max({22, w, h}), y = 15, width = StripWidth;
  const std::string& current = Copy.Values.Global.CurrentTheme;
  for (const ThemeEntry& entry : ThemeEntries) {
    pl::ResizeGadget(entry.OptionGadget, 10, y, side, side);
    pl::ResizeGadget(entry.ImageGadget, side + 10, y, StripWidth, StripHeight);
    pl::GadgetRequiredSize(entry.TextGadget, w, h);
    pl::ResizeGadget(entry.TextGadget, side + 10, y + 27, w, h);
    width = std::max(width, w);
    // With a text 30 high, an entry at 15 has its text at 42 and the next entry starts at 87,
    // which leaves a gap of 15.
    y += h + 42;
    pl::SetGadgetState(entry.OptionGadget, IsSameTheme(entry.FileName, current));
  }
  pl::SetGadgetAttribute(GADGET_Preferences_Themes, pl::ScrollAreaInnerWidth, width + side + 20);
  pl::SetGadgetAttribute(GADGET_Preferences_Themes, pl::ScrollAreaInnerHeight, y);
}

bool ThemesPageEvent(int Gadget) {
  for (const ThemeEntry& entry : ThemeEntries)
    if (entry.OptionGadget == Gadget) {
      // The theme in force keeps its name when chosen again under another one.
      const std::string& inForce = Prefs.Global.CurrentTheme;
      if (pl::GetGadgetState(Gadget)) Copy.Values.Global.CurrentTheme = IsSameTheme(entry.FileName, inForce) ? inForce : entry.FileName;
      return true;
    }
  return false;
}

void FreeThemePreviews() {
  for (const ThemeEntry& entry : ThemeEntries) {
    // The page's gadgets may already be gone, so each number is tested before it is freed.
    for (int gadget : {entry.OptionGadget, entry.ImageGadget, entry.TextGadget})
      if (pl::IsGadget(gadget)) pl::FreeGadget(gadget);
    if (pl::IsImage(entry.Image)) pl::FreeImage(entry.Image);
  }
  ThemeEntries.clear();
}

}  // namespace prefswindow
