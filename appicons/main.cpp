// mwcreateappicons: turns one source image into the icon set or the splash-screen
// set of a Cordova app for iOS or Android. Run by the compiler while it creates an
// app; it reads only the exit status and the printed lines.
#include "image.h"
#include "imagesets.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

namespace {

constexpr const char *UsageLine = "Usage: mwcreateappicons targetos mode image.png outputdirectory";
constexpr const char *TargetError = "Error: 'targetos' should be either 'ios' or 'android'";
constexpr const char *ModeError = "Error: 'mode' should be either 'icon' or 'splashscreen'";
constexpr const char *SplashSizeError = "Error: splashscreen size has to be 2048x2048";

// Every line goes out at once: the caller joins standard error to this output
// and must see the lines in the order they happened.
void PrintLine(const std::string &line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int Fail(const std::string &line) {
  PrintLine(line);
  return 1;
}

std::string Lowered(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The directory is joined as given: a trailing "/" yields a doubled separator.
std::string OutputPath(const std::string &directory, const char *name) {
  return directory + "/" + name;
}

// Prints the file's path, then writes the image there; an empty image (memory
// ran out) fails like a file that cannot be written.
bool WriteImage(const Image &image, const std::string &directory, const char *name,
                const char *failure) {
  std::string path = OutputPath(directory, name);
  PrintLine(path);
  if (image && SavePng(image.get(), path.c_str())) return true;
  PrintLine(failure + path);
  return false;
}

// Each file is scaled from the untouched source.
int WriteIcons(GdkPixbuf *source, const std::string &directory) {
  for (const IconFile &icon : IconSet)
    if (!WriteImage(ScaleImage(source, icon.Side, icon.Side), directory, icon.Name,
                    "Failed to create icon file: "))
      return 1;
  PrintLine("All icons created");
  return 0;
}

// Each file is the source scaled to a square of the longer side, cut at the centre.
int WriteSplashScreens(GdkPixbuf *source, std::span<const SplashFile> set,
                       const std::string &directory) {
  if (gdk_pixbuf_get_width(source) != SplashSourceSide ||
      gdk_pixbuf_get_height(source) != SplashSourceSide)
    return Fail(SplashSizeError);
  for (const SplashFile &splash : set) {
    int side = std::max(splash.Width, splash.Height);
    if (!WriteImage(ScaleAndCutCentre(source, side, splash.Width, splash.Height), directory,
                    splash.Name, "Failed to create splashscreen file: "))
      return 1;
  }
  PrintLine("All splashscreens created");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 5) return Fail(UsageLine);
  std::string target = Lowered(argv[1]);
  std::string mode = Lowered(argv[2]);
  const char *imagePath = argv[3];
  std::string directory = argv[4];
  if (target != "ios" && target != "android") return Fail(TargetError);
  if (mode != "icon" && mode != "splashscreen") return Fail(ModeError);
  Image source = LoadImage(imagePath);
  if (!source) return Fail(std::string("Can't load image file: ") + imagePath);
  if (mode == "icon") return WriteIcons(source.get(), directory);
  std::span<const SplashFile> splashSet = IosSplashSet;
  if (target == "android") splashSet = AndroidSplashSet;
  return WriteSplashScreens(source.get(), splashSet, directory);
}
