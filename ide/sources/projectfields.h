// The attribute tables of a project target's "options" and "export" elements: which
// attribute stores which field and how its value is read. Reader and writer share them.
#pragma once

#include "sources.h"

namespace project_fields {

// Says how ReadAttributes turns the attribute string into a field value. Text is stripped of line
// breaks and outer spaces, and Flag becomes 0 or 1. Number first drops every character that can't
// belong to a number, while Integer stops at the first character that is not a digit. So "1 2"
// reads as 12 under Number and as 1 under Integer.
enum class Kind { Text, Flag, Number, Integer };

// One table row. Exactly one of the two member pointers is set, and ValueKind tells which:
// TextField for Kind::Text, NumberField for the other kinds. ReadAttributes follows the pointer
// without a null test, so build rows with Text() or Value(), which keep the pair consistent.
struct Attribute {
  const char* Name;
  Kind ValueKind;
  std::string CompileTarget::*TextField;
  int32_t CompileTarget::*NumberField;
};

constexpr Attribute Text(const char* name, std::string CompileTarget::*field) {
  return {name, Kind::Text, field, nullptr};
}
// Takes the kind from the caller because flags, numbers and integers all live in int32_t fields.
// Passing Kind::Text here would make the reader follow the null TextField.
constexpr Attribute Value(const char* name, Kind kind, int32_t CompileTarget::*field) {
  return {name, kind, nullptr, field};
}

// Written only when on, read as flags with default 0.
inline constexpr std::pair<const char*, int32_t CompileTarget::*> OptionFlags[] = {
    {"asm", &CompileTarget::EnableASM}, {"unicode", &CompileTarget::EnableUnicode},
    {"thread", &CompileTarget::EnableThread}, {"xpskin", &CompileTarget::EnableXPSkin},
    {"wayland", &CompileTarget::EnableWayland}, {"admin", &CompileTarget::EnableAdmin},
    {"user", &CompileTarget::EnableUser}, {"dpiaware", &CompileTarget::DPIAware},
    {"dllprotection", &CompileTarget::DllProtection}, {"shareducrt", &CompileTarget::SharedUCRT},
    {"onerror", &CompileTarget::EnableOnError}, {"debug", &CompileTarget::Debugger}};

// Written after the flags, always.
inline constexpr Attribute OptionTexts[] = {
    Text("webserveraddress", &CompileTarget::WebServerAddress),
    Text("windowtheme", &CompileTarget::WindowTheme), Text("gadgettheme", &CompileTarget::GadgetTheme)};

// Shorthand that keeps the table rows short. It is a namespace member, so a using directive for
// project_fields brings it into scope too.
constexpr Kind F = Kind::Flag;
// ReadAttributes walks all rows for an "export" element and assigns every listed field, so an
// empty attribute value overwrites the field with an empty string or 0. The member pointer type
// ties Text rows to std::string fields and Value rows to int32_t fields at compile time.
inline constexpr Attribute ExportAttributes[] = {
    Text("webappname", &CompileTarget::WebAppName), Text("webappicon", &CompileTarget::WebAppIcon),
    Text("htmlfilename", &CompileTarget::HtmlFilename),
    Text("javascriptfilename", &CompileTarget::JavaScriptFilename),
    Text("javascriptpath", &CompileTarget::JavaScriptPath),
    Value("copyjavascriptlibrary", F, &CompileTarget::CopyJavaScriptLibrary),
    Text("exportcommandline", &CompileTarget::ExportCommandLine),
    Text("exportarguments", &CompileTarget::ExportArguments),
    Value("enableresourcedirectory", F, &CompileTarget::EnableResourceDirectory),
    Text("resourcedirectory", &CompileTarget::ResourceDirectory),
    Value("webappenabledebugger", F, &CompileTarget::WebAppEnableDebugger),
    Text("iosappname", &CompileTarget::iOSAppName), Text("iosappicon", &CompileTarget::iOSAppIcon),
    Text("iosappversion", &CompileTarget::iOSAppVersion),
    Text("iosapppackageid", &CompileTarget::iOSAppPackageID),
    Text("iosappstartupimage", &CompileTarget::iOSAppStartupImage),
    Value("iosapporientation", Kind::Integer, &CompileTarget::iOSAppOrientation),
    Value("iosappfullscreen", F, &CompileTarget::iOSAppFullScreen),
    Text("iosappoutput", &CompileTarget::iOSAppOutput),
    Value("iosappautoupload", F, &CompileTarget::iOSAppAutoUpload),
    Value("iosappenableresourcedirectory", F, &CompileTarget::iOSAppEnableResourceDirectory),
    Text("iosappresourcedirectory", &CompileTarget::iOSAppResourceDirectory),
    Value("iosappenabledebugger", F, &CompileTarget::iOSAppEnableDebugger),
    Value("iosappkeepappdirectory", F, &CompileTarget::iOSAppKeepAppDirectory),
    Text("androidappname", &CompileTarget::AndroidAppName), Text("androidappicon", &CompileTarget::AndroidAppIcon),
    Text("androidappversion", &CompileTarget::AndroidAppVersion),
    Value("androidappcode", Kind::Number, &CompileTarget::AndroidAppCode),
    Text("androidapppackageid", &CompileTarget::AndroidAppPackageID),
    Text("androidappiapkey", &CompileTarget::AndroidAppIAPKey),
    Text("androidappstartupimage", &CompileTarget::AndroidAppStartupImage),
    Text("androidappstartupcolor", &CompileTarget::AndroidAppStartupColor),
    Value("androidapporientation", Kind::Integer, &CompileTarget::AndroidAppOrientation),
    Value("androidappfullscreen", F, &CompileTarget::AndroidAppFullScreen),
    Text("androidappoutput", &CompileTarget::AndroidAppOutput),
    Value("androidappautoupload", F, &CompileTarget::AndroidAppAutoUpload),
    Value("androidappenableresourcedirectory", F, &CompileTarget::AndroidAppEnableResourceDirectory),
    Text("androidappresourcedirectory", &CompileTarget::AndroidAppResourceDirectory),
    Value("androidappenabledebugger", F, &CompileTarget::AndroidAppEnableDebugger),
    Value("androidappkeepappdirectory", F, &CompileTarget::AndroidAppKeepAppDirectory),
    Value("androidappinsecurefilemode", F, &CompileTarget::AndroidAppInsecureFileMode)};

// Names of the "exe", "debugger type" and "warnings type" values by field value.
inline constexpr const char* ExeNames[] = {"default", "console", "dll"};
// The position is the value of DebuggerType, so "standalone" is 2. Slot 0 has no name: it is the
// value a target keeps when it has no "debugger" element, and IndexOf skips it. Unknown names are
// read as 1, "ide".
inline constexpr const char* DebuggerTypeNames[] = {nullptr, "ide", "standalone", "console"};
// The position is the value of WarningMode, so reordering the names changes what stored values
// mean. An unknown name is read as 1, "display", while a target without a "warnings" element stays
// at 0, "ignore".
inline constexpr const char* WarningTypeNames[] = {"ignore", "display", "error"};

}  // namespace project_fields
