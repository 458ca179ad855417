// App building and the optimizer: the driver's hooks, one function per step of
// a build. Each records its failure as the pending error.
#pragma once
#include <string>
#include <vector>

// What the compiled program needs of Cordova beyond the base project: filled by
// the library and import stages during a compilation, read by FinishAppBuild,
// cleared by ResetAppPlugins between compilations.
struct AppPluginNeeds {
  bool UsesInAppPurchase = false;          // the InAppPurchase library is loaded and used
  std::vector<std::string> LibraryFiles;   // file lines of the used libraries, in list order
  std::vector<std::string> ImportNames;    // names given to the program's Import blocks
};
extern AppPluginNeeds AppPlugins;
void ResetAppPlugins();

// Runs the JavaScript optimizer on the script in the working directory; it
// leaves "mallowscriptoptimized.js" there.
void RunOptimizer(const std::string& scriptFile);
// Creates the Cordova project in the folder (the app's web files go to its "www").
void CreateCordovaProject(const std::string& projectDirectory);
// Rebuilds an existing Cordova project folder.
void BuildCordovaApp(const std::string& projectDirectory);
// Generates the app's icon set from IconFile.
void CreateAppIcons(const std::string& projectDirectory);
// Splash screens, config.xml, platform, plug-ins, build and deployment.
void FinishAppBuild(const std::string& projectDirectory);
// Copies ResourceDirectory beside the page (web builds too).
void CopyResourceDirectory(const std::string& webDirectory);
// Copies the runtime libraries into CopyLibrariesPath under the web folder.
void CopyRuntimeLibraries(const std::string& webDirectory);
