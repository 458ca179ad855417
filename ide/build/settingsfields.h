// The key tables of the settings block: which key stores which field of a compile target.
// The writer walks them in block order; the parser looks keys up in all of them.
#pragma once

#include "build.h"

namespace settings_fields {

using TextField = std::string CompileTarget::*;
using FlagField = int32_t CompileTarget::*;

struct TextKey { const char* Key; TextField Field; };
struct FlagKey { const char* Key; FlagField Field; };

// Groups in written order; a FlagKey group is a run of switches unless named a number.
inline constexpr TextKey WebTexts[] = {
    {"WindowTheme", &CompileTarget::WindowTheme}, {"GadgetTheme", &CompileTarget::GadgetTheme},
    {"WebServerAddress", &CompileTarget::WebServerAddress}, {"WebAppName", &CompileTarget::WebAppName},
    {"WebAppIcon", &CompileTarget::WebAppIcon}, {"HtmlFilename", &CompileTarget::HtmlFilename},
    {"JavaScriptFilename", &CompileTarget::JavaScriptFilename},
    {"JavaScriptPath", &CompileTarget::JavaScriptPath},
    {"ExportCommandLine", &CompileTarget::ExportCommandLine},
    {"ExportArguments", &CompileTarget::ExportArguments},
    {"ResourceDirectory", &CompileTarget::ResourceDirectory}};
inline constexpr FlagKey WebSwitches[] = {
    {"EnableResourceDirectory", &CompileTarget::EnableResourceDirectory},
    {"CopyJavaScriptLibrary", &CompileTarget::CopyJavaScriptLibrary},
    {"WebAppEnableDebugger", &CompileTarget::WebAppEnableDebugger}};
inline constexpr TextKey IOSTexts[] = {
    {"iOSAppName", &CompileTarget::iOSAppName}, {"iOSAppIcon", &CompileTarget::iOSAppIcon},
    {"iOSAppVersion", &CompileTarget::iOSAppVersion}, {"iOSAppPackageID", &CompileTarget::iOSAppPackageID},
    {"iOSAppStartupImage", &CompileTarget::iOSAppStartupImage}, {"iOSAppOutput", &CompileTarget::iOSAppOutput},
    {"iOSAppResourceDirectory", &CompileTarget::iOSAppResourceDirectory}};
inline constexpr FlagKey IOSResourceSwitch[] = {
    {"iOSAppEnableResourceDirectory", &CompileTarget::iOSAppEnableResourceDirectory}};
inline constexpr FlagKey IOSSwitches[] = {
    {"iOSAppFullScreen", &CompileTarget::iOSAppFullScreen}, {"iOSAppAutoUpload", &CompileTarget::iOSAppAutoUpload},
    {"iOSAppEnableDebugger", &CompileTarget::iOSAppEnableDebugger},
    {"iOSAppKeepAppDirectory", &CompileTarget::iOSAppKeepAppDirectory}};
inline constexpr TextKey AndroidTextsFirst[] = {
    {"AndroidAppName", &CompileTarget::AndroidAppName}, {"AndroidAppIcon", &CompileTarget::AndroidAppIcon},
    {"AndroidAppVersion", &CompileTarget::AndroidAppVersion}};
inline constexpr TextKey AndroidTextsSecond[] = {
    {"AndroidAppPackageID", &CompileTarget::AndroidAppPackageID},
    {"AndroidAppIAPKey", &CompileTarget::AndroidAppIAPKey},
    {"AndroidAppStartupImage", &CompileTarget::AndroidAppStartupImage},
    {"AndroidAppStartupColor", &CompileTarget::AndroidAppStartupColor},
    {"AndroidAppOutput", &CompileTarget::AndroidAppOutput},
    {"AndroidAppResourceDirectory", &CompileTarget::AndroidAppResourceDirectory}};
inline constexpr FlagKey AndroidResourceSwitch[] = {
    {"AndroidAppEnableResourceDirectory", &CompileTarget::AndroidAppEnableResourceDirectory}};
inline constexpr FlagKey AndroidSwitches[] = {
    {"AndroidAppFullScreen", &CompileTarget::AndroidAppFullScreen},
    {"AndroidAppAutoUpload", &CompileTarget::AndroidAppAutoUpload},
    {"AndroidAppEnableDebugger", &CompileTarget::AndroidAppEnableDebugger},
    {"AndroidAppKeepAppDirectory", &CompileTarget::AndroidAppKeepAppDirectory},
    {"AndroidAppInsecureFileMode", &CompileTarget::AndroidAppInsecureFileMode}};
inline constexpr FlagKey OptionSwitches[] = {
    {"Optimizer", &CompileTarget::EnableOptimizer}, {"EnableAsm", &CompileTarget::EnableASM},
    {"EnableThread", &CompileTarget::EnableThread}, {"EnableXP", &CompileTarget::EnableXPSkin},
    {"EnableWayland", &CompileTarget::EnableWayland}, {"EnableAdmin", &CompileTarget::EnableAdmin},
    {"EnableUser", &CompileTarget::EnableUser}, {"DPIAware", &CompileTarget::DPIAware},
    {"DllProtection", &CompileTarget::DllProtection}, {"SharedUCRT", &CompileTarget::SharedUCRT},
    {"EnableOnError", &CompileTarget::EnableOnError}};
inline constexpr TextKey BuildTexts[] = {
    {"SubSystem", &CompileTarget::SubSystem}, {"LinkerOptions", &CompileTarget::LinkerOptions}};
inline constexpr TextKey RunTexts[] = {
    {"CommandLine", &CompileTarget::CommandLine}, {"CurrentDirectory", &CompileTarget::CurrentDirectory}};
// Numbers written always (for every code source), also when 0.
inline constexpr FlagKey AlwaysNumbers[] = {
    {"iOSAppOrientation", &CompileTarget::iOSAppOrientation},
    {"AndroidAppCode", &CompileTarget::AndroidAppCode},
    {"AndroidAppOrientation", &CompileTarget::AndroidAppOrientation}};

// Keys whose values make the IDE run a program, in upper case.
inline constexpr const char* RunCommandKeys[] = {"EXPORTCOMMANDLINE", "EXPORTARGUMENTS", "EXECUTABLE",
                                                 "COMMANDLINE", "ENABLEDTOOLS"};

}  // namespace settings_fields
