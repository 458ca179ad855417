// Argument vectors of the optimizer, the icon tool and Cordova, and the paths of
// the packages a Cordova build leaves in its project.
#include "app/app_commands.h"

#include <set>
#include <string_view>

// Builds argument vectors and paths as plain values; nothing here runs a program or touches a
// file. The Cordova functions leave out the program name, while the optimizer and icon tool
// vectors start with theirs. CordovaPluginLines picks out the plug-in commands and
// SplitCommandLine turns each into arguments. The package paths must agree with what the build
// arguments ask Cordova to produce.
ArgumentVector OptimizerCommand(const std::string& compilersDirectory, const std::string& scriptFile) {
  // The file name is appended directly, so compilersDirectory must end with a separator.
  return {"java", "-jar", compilersDirectory + "javascript-closure-compiler.jar", "--js", scriptFile,
          "--js_output_file", OptimizedScript};
}

ArgumentVector IconToolCommand(const std::string& compilersDirectory, bool isIos, const char* mode,
                               const std::string& image, const std::string& directory) {
  // The order is the one the tool reads as argv[1] to argv[4]; it rejects any other count.
  return {compilersDirectory + "mwcreateappicons", isIos ? "ios" : "android", mode, image, directory};
}

ArgumentVector CordovaCreateArguments(const std::string& project, const std::string& packageId,
                                      const std::string& appName) {
  return {"create", project, packageId, appName};
}

ArgumentVector PlatformAddArguments(bool isIos) {
  // PackagePath and BundlePath spell out the folders these platform versions write to, so recheck
  // them when a version changes.
  return {"platform", "add", isIos ? "ios@7.1.0" : "android@14.0.1"};
}

// The key travels as one argument: Cordova sees exactly BILLING_KEY=<key>.
ArgumentVector PurchasePluginArguments(bool isIos, const std::string& billingKey) {
  if (isIos) return {"plugin", "add", PurchasePluginId};
  return {"plugin", "add", PurchasePluginId, "--variable", "BILLING_KEY=" + billingKey};
}

ArgumentVector BuildArguments(bool isIos, bool isDebug) {
  if (isIos)
    return {"build", "ios", "--device", "-allowProvisioningUpdates", isDebug ? "--debug" : "--release"};
  if (isDebug) return {"build", "android", "--debug"};
  // What follows the lone "--" goes to the Android platform's own build. Without packageType=apk a
  // release build yields a bundle, which is what BundleBuildArguments relies on.
  return {"build", "android", "--prod", "--release", "--", "--packageType=apk"};
}

ArgumentVector BundleBuildArguments() { return {"build", "android", "--prod", "--release"}; }

std::vector<std::string> CordovaPluginLines(const std::vector<std::string>& libraryFiles,
                                            const std::vector<std::string>& importNames) {
  constexpr std::string_view Prefix = "cordova ";
  std::vector<std::string> commands;
  // Only tells whether a line was seen, by exact text; the vector keeps the order. "cordova plugin
  // add x" in both lists gives one "plugin add x", at its place among the libraries.
  std::set<std::string> done;
  for (const std::vector<std::string>* lines : {&libraryFiles, &importNames})
    for (const std::string& line : *lines)
      if (line.starts_with(Prefix) && done.insert(line).second) commands.push_back(line.substr(Prefix.size()));
  return commands;
}

ArgumentVector SplitCommandLine(const std::string& line) {
  ArgumentVector arguments;
  std::string current;
  bool isInWord = false, isQuoted = false;
  for (char c : line) {
    if (c == '"') {
      isQuoted = !isQuoted;
      // A quote starts a word even with nothing inside, so "" yields an empty argument. Quotes may
      // also open mid-word: a"b c"d becomes ab cd.
      isInWord = true;
    } else if ((c == ' ' || c == '\t') && !isQuoted) {
      // In a run of blanks only the first ends a word, so no empty arguments arise.
      if (isInWord) arguments.push_back(current);
      current.clear();
      isInWord = false;
    } else {
      current += c;
      isInWord = true;
    }
  }
  // The last word has no blank behind it. An unclosed quote ends here too, with the rest of the
  // line as one argument.
  if (isInWord) arguments.push_back(current);
  return arguments;
}

std::string PackagePath(const std::string& project, bool isIos, bool isDebug, const std::string& appName) {
  // Only the iOS package is named after the app; the Android names are fixed.
  if (isIos)
    return project + "/platforms/ios/build/" + (isDebug ? "Debug-iphoneos" : "Release-iphoneos") + "/" +
           appName + ".ipa";
  return project + "/platforms/android/app/build/outputs/apk/" + (isDebug ? "debug/app-debug.apk"
                                                                          : "release/app-release-unsigned.apk");
}

std::string BundlePath(const std::string& project) {
  return project + "/platforms/android/app/build/outputs/bundle/release/app-release.aab";
}

namespace {

// ios-deploy shows its progress as "[ 20%]" ... "[100%]".
struct UploadStep {
  const char* Mark;     // text the line contains
  int Level;            // announced when the last level is below it
  const char* Message;
};
// "[ 2" matches "[ 20%]" to "[ 29%]" but not "[  2%]", which has two blanks.
constexpr UploadStep UploadSteps[] = {
    {"[ 2", 20, "Uploading in progress (20%)...\n"},
    {"[ 4", 40, "Uploading in progress (40%)...\n"},
    {"[ 6", 60, "Uploading in progress (60%)...\n"},
    {"[ 8", 80, "Uploading in progress (80%)...\n"},
    {"[10", 100, "Uploading finished.\n"},
};

}  // namespace

// A late "[ 2" after "[ 4" announces nothing.
const char* UploadProgressMessage(const std::string& line, int& uploadLevel) {
  for (const UploadStep& step : UploadSteps) {
    // At level 20, "[ 25%]" matches no step still open and announces nothing, while "[ 61%]" goes
    // straight to 60 and the 40% message is never shown.
    if (uploadLevel >= step.Level || line.find(step.Mark) == std::string::npos) continue;
    uploadLevel = step.Level;
    return step.Message;
  }
  if (line.find("Waiting for iOS") != std::string::npos) return "Waiting for iOS device to be connected...\n";
  return nullptr;
}
