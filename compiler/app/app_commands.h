// The outside programs of the optimizer run and of app building, as argument
// vectors (never a shell line, so no value from the user can change what runs),
// and the fixed paths Cordova writes its packages to.
#pragma once
#include <string>
#include <vector>

using ArgumentVector = std::vector<std::string>;

constexpr const char* CordovaCommand = "cordova";
constexpr const char* OptimizedScript = "mallowscriptoptimized.js";
constexpr const char* PurchasePluginId = "cordova-plugin-purchase";

// java -jar <compilers>javascript-closure-compiler.jar --js <script> --js_output_file mallowscriptoptimized.js
ArgumentVector OptimizerCommand(const std::string& compilersDirectory, const std::string& scriptFile);
// <compilers>mwcreateappicons <ios|android> <icon|splashscreen> <image> <directory>
ArgumentVector IconToolCommand(const std::string& compilersDirectory, bool isIos, const char* mode,
                               const std::string& image, const std::string& directory);
// The Cordova arguments of each step (RunCordova puts "cordova" in front).
ArgumentVector CordovaCreateArguments(const std::string& project, const std::string& packageId,
                                      const std::string& appName);
ArgumentVector PlatformAddArguments(bool isIos);
ArgumentVector PurchasePluginArguments(bool isIos, const std::string& billingKey);
ArgumentVector BuildArguments(bool isIos, bool isDebug);
ArgumentVector BundleBuildArguments();

// The Cordova commands that the used libraries' file lines, then the program's
// Import names, ask for: the lines that begin with "cordova ", each once, in
// order, without that word.
std::vector<std::string> CordovaPluginLines(const std::vector<std::string>& libraryFiles,
                                            const std::vector<std::string>& importNames);
// One such command split at blanks, a double-quoted part kept whole without its quotes.
ArgumentVector SplitCommandLine(const std::string& line);

// The package Cordova builds, and the Android bundle of a release build.
std::string PackagePath(const std::string& project, bool isIos, bool isDebug, const std::string& appName);
std::string BundlePath(const std::string& project);

// The message of one line ios-deploy prints, or null: the upload percentages are
// announced once each and only upwards (uploadLevel holds the last one).
const char* UploadProgressMessage(const std::string& line, int& uploadLevel);
