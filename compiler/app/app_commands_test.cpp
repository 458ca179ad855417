// Argument vectors, package paths and the upload progress of a deployment.
#include "app/app_commands.h"

#include <gtest/gtest.h>

namespace {

// Compares the results of the command, path and progress functions with literal expected values,
// so no outside program is started. Most cases are rows of a table that can be reordered or
// extended freely. The upload rows are the exception: one level variable runs through them, so
// each expected message depends on the rows before it.
TEST(AppCommands, OutsideProgramsTakeValuesAsSingleArguments) {
  // The script name with a space stays one element. The directory is joined to the jar name as it
  // stands, so it has to end with a slash.
  EXPECT_EQ(OptimizerCommand("/opt/m/compilers/", "my script.js"),
            (ArgumentVector{"java", "-jar", "/opt/m/compilers/javascript-closure-compiler.jar", "--js",
                            "my script.js", "--js_output_file", "mallowscriptoptimized.js"}));
  EXPECT_EQ(IconToolCommand("/c/", true, "splashscreen", "a \"b\".png", "/tmp/x/app"),
            (ArgumentVector{"/c/mwcreateappicons", "ios", "splashscreen", "a \"b\".png", "/tmp/x/app"}));
  EXPECT_EQ(CordovaCreateArguments("/tmp/x/app", "com.a.b", "My $(App)"),
            (ArgumentVector{"create", "/tmp/x/app", "com.a.b", "My $(App)"}));
  // Quote, semicolon and blanks stay verbatim in the one element after "BILLING_KEY=". Escaping
  // them here would change the key the plugin receives.
  EXPECT_EQ(PurchasePluginArguments(false, "k\"; rm -rf ~"),
            (ArgumentVector{"plugin", "add", PurchasePluginId, "--variable", "BILLING_KEY=k\"; rm -rf ~"}));
  EXPECT_EQ(PurchasePluginArguments(true, "ignored"), (ArgumentVector{"plugin", "add", PurchasePluginId}));
}

TEST(AppCommands, BuildsAndPackages) {
  struct Row { bool IsIos, IsDebug; ArgumentVector Build; const char* Package; };
  // The rows cover the four combinations of system and build kind. The app name shows up only in
  // the iOS package paths; the Android file names are fixed.
  const Row rows[] = {
      {false, true, {"build", "android", "--debug"},
       "P/platforms/android/app/build/outputs/apk/debug/app-debug.apk"},
      {false, false, {"build", "android", "--prod", "--release", "--", "--packageType=apk"},
       "P/platforms/android/app/build/outputs/apk/release/app-release-unsigned.apk"},
      {true, true, {"build", "ios", "--device", "-allowProvisioningUpdates", "--debug"},
       "P/platforms/ios/build/Debug-iphoneos/My App.ipa"},
      {true, false, {"build", "ios", "--device", "-allowProvisioningUpdates", "--release"},
       "P/platforms/ios/build/Release-iphoneos/My App.ipa"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BuildArguments(row.IsIos, row.IsDebug), row.Build);
    EXPECT_EQ(PackagePath("P", row.IsIos, row.IsDebug, "My App"), row.Package);
  }
  EXPECT_EQ(BundlePath("P"), "P/platforms/android/app/build/outputs/bundle/release/app-release.aab");
}

TEST(AppCommands, SplitCommandLine) {
  struct Row { const char* Line; ArgumentVector Arguments; };
  // Runs of blanks and tabs count as one separator. Quotes group text even in mid-word and are
  // dropped, so KEY="a b" becomes KEY=a b. A quoted empty string is still an argument, while an
  // empty line yields none.
  const Row rows[] = {
      {"plugin add cordova-plugin-camera", {"plugin", "add", "cordova-plugin-camera"}},
      {"  plugin\tadd  x  ", {"plugin", "add", "x"}},
      {"plugin add x --variable KEY=\"a b\"", {"plugin", "add", "x", "--variable", "KEY=a b"}},
      {"plugin add \"\"", {"plugin", "add", ""}},
      {"", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(SplitCommandLine(row.Line), row.Arguments) << row.Line;
}

TEST(AppCommands, PluginLinesRunOnceInOrder) {
  // The camera plugin stands in both lists to test duplicates, and "cordovax no" tests that the
  // prefix must be the whole word "cordova".
  std::vector<std::string> libraryFiles = {"mallow_camera.js", "cordova plugin add cordova-plugin-camera",
                                           "cordova plugin add cordova-plugin-file", "cordovax no"};
  std::vector<std::string> importNames = {"cordova plugin add cordova-plugin-camera", "cordova plugin add b"};
  // Library lines come before import lines, each without its leading "cordova".
  EXPECT_EQ(CordovaPluginLines(libraryFiles, importNames),
            (std::vector<std::string>{"plugin add cordova-plugin-camera", "plugin add cordova-plugin-file",
                                      "plugin add b"}));
}

TEST(AppCommands, UploadProgressIsAnnouncedOnceAndOnlyUpwards) {
  struct Row { const char* Line; const char* Message; };
  // After 40% is announced, 20% is silent because it is lower, and 45% although it is higher; 60%
  // is the next to speak. The waiting line has no percentage and leaves the level at 100.
  const Row rows[] = {
      {"[  0%] Connecting", nullptr},
      {"[ 40%] Copying", "Uploading in progress (40%)...\n"},
      {"[ 20%] Copying", nullptr},
      {"[ 45%] Copying", nullptr},
      {"[ 60%] Copying", "Uploading in progress (60%)...\n"},
      {"[ 80%] Copying", "Uploading in progress (80%)...\n"},
      {"[100%] Installed", "Uploading finished.\n"},
      {"[100%] Installed", nullptr},
      {"[....] Waiting for iOS device to be connected", "Waiting for iOS device to be connected...\n"},
  };
  int level = 0;
  for (const Row& row : rows) {
    const char* message = UploadProgressMessage(row.Line, level);
    // Null means no message. Both sides map it to the same text, so a silent row matches only a
    // silent result.
    EXPECT_STREQ(message ? message : "(none)", row.Message ? row.Message : "(none)") << row.Line;
  }
  EXPECT_EQ(level, 100);
}

}  // namespace
