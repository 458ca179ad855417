// The Cordova project files against golden copies in testdata/ (rewritten with
// UPDATE_GOLDEN=1, then reviewed as a diff), and the orientation values.
#include "app/cordova_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::filesystem::path Testdata = std::filesystem::path(__FILE__).parent_path() / "testdata";

void ExpectGolden(const std::string& name, const std::string& text) {
  std::filesystem::path path = Testdata / name;
  if (std::getenv("UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
  std::ifstream file(path, std::ios::binary);
  std::stringstream golden;
  golden << file.rdbuf();
  EXPECT_EQ(text, golden.str()) << "golden file " << path;
}

// Every value carries a character that would break the XML or JSON it goes into.
AppConfigValues AwkwardValues() {
  AppConfigValues values;
  values.PackageId = "com.example.tom'n'jerry";
  values.Version = "1.2\"3";
  values.Name = "Tom & Jerry <Deluxe>";
  values.StartupColor = "#ff0000' evil='1";
  return values;
}

TEST(CordovaFiles, AndroidConfig) {
  AppConfigValues values = AwkwardValues();
  values.Orientation = ConfigOrientation("", false);
  ExpectGolden("android_config.xml", AndroidConfigXml(values));
  // Full screen and the insecure file mode, which alone opens clear-text traffic.
  values.Orientation = ConfigOrientation("LANDSCAPE", false);
  values.FullScreen = values.InsecureFileMode = true;
  ExpectGolden("android_config_insecure.xml", AndroidConfigXml(values));
}

TEST(CordovaFiles, IosConfig) {
  AppConfigValues values = AwkwardValues();
  values.Orientation = ConfigOrientation("Portrait", true);
  ExpectGolden("ios_config.xml", IosConfigXml(values));
}

TEST(CordovaFiles, BuildJsonAndPlistScripts) {
  ExpectGolden("build.json", BuildJson("TEAM\"42\\"));
  ExpectGolden("patchplist_fullscreen.sh", PatchPlistScript(true));
  EXPECT_EQ(PatchPlistScript(false), "#!/bin/bash\ntrue\n");
}

TEST(CordovaFiles, Orientation) {
  struct Row { const char* Option; bool IsIos; const char* Value; };
  const Row rows[] = {
      {"landscape", false, "landscape"}, {"LANDSCAPE", true, "landscape"}, {"Portrait", false, "portrait"},
      {"any", false, "default"},         {"any", true, "all"},             {"", true, "all"},
      {"upside", false, "default"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ConfigOrientation(row.Option, row.IsIos), row.Value) << row.Option << " ios " << row.IsIos;
}

}  // namespace
