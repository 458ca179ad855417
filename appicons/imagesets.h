// The image sets mwcreateappicons writes: the icon set (the same for both target
// systems) and the splash-screen set of each target system, in the order the
// files are written. Read by main.cpp; nothing here changes at run time.
#pragma once

struct IconFile {
  const char *Name;  // file name inside the output directory
  int Side;          // width and height in pixels
};

struct SplashFile {
  const char *Name;  // file name inside the output directory
  int Width;         // pixels
  int Height;        // pixels
};

inline constexpr IconFile IconSet[] = {
    {"icon-60@3x.png", 180},   {"icon-60.png", 60},        {"icon-60@2x.png", 120},
    {"icon-76.png", 76},       {"icon-76@2x.png", 152},    {"icon-40.png", 40},
    {"icon-40@2x.png", 80},    {"icon.png", 57},           {"icon@2x.png", 114},
    {"icon-72.png", 72},       {"icon-72@2x.png", 144},    {"icon-small.png", 29},
    {"icon-small@2x.png", 58}, {"icon-small@3x.png", 87},  {"icon-50.png", 50},
    {"icon-50@2x.png", 100},   {"icon-1024.png", 1024},
};

inline constexpr SplashFile IosSplashSet[] = {
    {"splash~iphone.png", 320, 480},
    {"splash@2x~iphone.png", 640, 960},
    {"splash-Portrait~ipad.png", 768, 1024},
    {"splash-Portrait@2x~ipad.png", 1536, 2048},
    {"splash-Landscape~ipad.png", 1024, 768},
    {"splash-Landscape@2x~ipad.png", 2048, 1536},
    {"splash-568h@2x~iphone.png", 640, 1136},
    {"splash-667h.png", 750, 1334},
    {"splash-736h.png", 1242, 2208},
    {"splash-Landscape-736h.png", 2208, 1242},
};

inline constexpr SplashFile AndroidSplashSet[] = {
    {"splash-landscape-hdpi.png", 640, 480},  {"splash-landscape-ldpi.png", 426, 320},
    {"splash-landscape-mdpi.png", 470, 320},  {"splash-landscape-xhdpi.png", 960, 720},
    {"splash-portrait-hdpi.png", 480, 640},   {"splash-portrait-ldpi.png", 320, 426},
    {"splash-portrait-mdpi.png", 320, 470},   {"splash-portrait-xhdpi.png", 720, 960},
};

// Splash screens are cut from a square source of exactly this side.
inline constexpr int SplashSourceSide = 2048;
