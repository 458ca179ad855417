// The files an app build writes into its Cordova project: "config.xml" for each
// target system, and "build.json" and "patchplist.sh" for iOS. Pure text
// builders; the user's values are escaped for the file they go into.
#pragma once
#include <string>

struct AppConfigValues {
  std::string PackageId;       // widget id
  std::string Version;         // widget version
  std::string Name;            // app name
  std::string Orientation;     // the platform's value, from ConfigOrientation
  std::string StartupColor;    // Android splash-screen background
  bool FullScreen = false;     // Android fullscreen preference
  bool InsecureFileMode = false;  // Android: file access and clear-text traffic allowed
};

// "landscape" or "portrait" (any letter case) as written, otherwise the
// platform's default: "all" for iOS, "default" for Android.
std::string ConfigOrientation(const std::string& orientation, bool isIos);

std::string AndroidConfigXml(const AppConfigValues& values);
std::string IosConfigXml(const AppConfigValues& values);
// Signing settings of both iOS build kinds, for the given Apple team.
std::string BuildJson(const std::string& appleTeamId);
// The iOS after-prepare hook: hides the status bar for a full-screen app, and
// does nothing otherwise.
std::string PatchPlistScript(bool fullScreen);
