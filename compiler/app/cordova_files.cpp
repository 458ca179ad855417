// Text of the Cordova project files, line by line as Cordova reads them. The
// icon and splash-screen lines come from the icon tool's own tables, so that the
// files named here are the files it writes. The HTML escaping of values also
// serves XML (text and both kinds of attribute quotes).
#include "app/cordova_files.h"

#include "appicons/imagesets.h"
#include "emit/escape.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace {

// Builds the Cordova configuration, signing and hook texts as strings and leaves writing them to
// the caller. Each config builder starts with the XML declaration and hands one growing string to
// AddLines and the Add helpers, so the order of the calls is the order of the lines. User values
// are escaped at the moment they are inserted, by HtmlText for XML and by Json for the signing
// file. The orientation is inserted as given, so callers convert it with ConfigOrientation first.
constexpr const char* XmlDeclaration = "<?xml version='1.0' encoding='utf-8'?>";
constexpr const char* WidgetNamespaces =
    "xmlns='http://www.w3.org/ns/widgets' xmlns:cdv='http://cordova.apache.org/ns/1.0'";
// Declared only on the Android widget, whose manifest edits use attributes with the "android:"
// prefix; that prefix needs this declaration to be valid in the XML.
constexpr const char* AndroidNamespace = "xmlns:android='http://schemas.android.com/apk/res/android'";
constexpr const char* IntentPatterns[] = {"http://*/*", "https://*/*", "tel:*", "sms:*", "mailto:*", "geo:*"};
// Icons the tool writes that an iOS project does not declare.
constexpr std::string_view IconsNotForIos[] = {"icon-small@3x.png", "icon-1024.png"};
constexpr const char* BlankLine2 = "  ";   // the templates' empty lines keep their indent
constexpr const char* BlankLine4 = "    ";

std::string Json(const std::string& text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string escaped;
  // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
  // and be taken for control characters below 0x20.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += char(c);
    } else if (c < 0x20) {
      escaped += "\\u00";
      escaped += Hex[c >> 4];
      escaped += Hex[c & 15];
    } else {
      escaped += char(c);
    }
  }
  return escaped;
}

// The line break goes before a line, not after it, so the finished text has no trailing newline.
// The views may point to temporary strings because those live until the calling statement ends; do
// not store the views.
void AddLines(std::string& text, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
}

// Only the value is escaped. Indent, name and end are inserted raw and must be plain literals. The
// end parameter lets a caller choose " />" instead of "/>".
std::string Preference(const char* indent, const char* name, const std::string& value,
                       const char* end = "/>") {
  return std::string(indent) + "<preference name='" + name + "' value='" + HtmlText(value) + "'" + end;
}

// Name, description, start page, access and the outside links the app may open.
void AddCommonHead(std::string& text, const AppConfigValues& values) {
  AddLines(text, {"  <name>" + HtmlText(values.Name) + "</name>", "  <description>", "  </description>",
                  "  <content src='index.html' />", "  <access origin='*' />"});
  for (const char* pattern : IntentPatterns)
    AddLines(text, {std::string("  <allow-intent href='") + pattern + "' />"});
}

void AddStoreIntents(std::string& text) {
  AddLines(text, {"    <allow-intent href='itms:*' />", "    <allow-intent href='itms-apps:*' />",
                  BlankLine4});
}

// Each icon is square, so its one side length serves as both width and height. For iOS, the names
// in IconsNotForIos are left out.
void AddIcons(std::string& text, bool isIos) {
  for (const IconFile& icon : IconSet) {
    if (isIos && std::ranges::find(IconsNotForIos, std::string_view(icon.Name)) != std::end(IconsNotForIos))
      continue;
    std::string side = std::to_string(icon.Side);
    AddLines(text, {std::string("    <icon src='") + icon.Name + "' width='" + side +
                    "' height='" + side + "' />"});
  }
  AddLines(text, {BlankLine4});
}

// The namespaces argument holds complete attributes with their own quotes, so it must not be
// escaped like the id and version.
std::string WidgetLine(const char* indent, const AppConfigValues& values, const std::string& namespaces) {
  return std::string(indent) + "<widget id='" + HtmlText(values.PackageId) + "' version='" +
         HtmlText(values.Version) + "' " + namespaces + ">";
}

}  // namespace

std::string ConfigOrientation(const std::string& orientation, bool isIos) {
  std::string lowered;
  // Only ASCII letters are lowered, which keeps the result independent of the locale: 'L' - 'A' +
  // 'a' gives 'l'.
  for (char c : orientation) lowered += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  if (lowered == "landscape" || lowered == "portrait") return lowered;
  // Empty text, "any" and unknown words all end here, so the result is always a value the chosen
  // platform's config uses.
  return isIos ? "all" : "default";
}

std::string AndroidConfigXml(const AppConfigValues& values) {
  std::string text = XmlDeclaration;
  AddLines(text, {WidgetLine("  ", values, std::string(WidgetNamespaces) + " " + AndroidNamespace)});
  AddCommonHead(text, values);
  AddLines(text, {BlankLine2, Preference("  ", "orientation", values.Orientation), BlankLine2,
                  Preference("  ", "fullscreen", values.FullScreen ? "true" : "false"), BlankLine2,
                  "  <platform name='android'>"});
  // Clear-text HTTP is opened only together with the insecure file mode.
  if (values.InsecureFileMode)
    AddLines(text, {"    <edit-config file=\"AndroidManifest.xml\" mode=\"merge\" target=\"/manifest/application\">",
                    "      <application android:usesCleartextTraffic=\"true\" />", "    </edit-config>"});
  // This merge is written in both file modes. Its target is the activity, whereas the clear-text
  // merge above targets the application element.
  AddLines(text, {"    <edit-config file=\"AndroidManifest.xml\" mode=\"merge\" target=\"/manifest/application/activity\">",
                  "      <activity android:exported=\"true\" />", "    </edit-config>", BlankLine4});
  AddStoreIntents(text);
  AddLines(text, {"    <preference name='android-targetSdkVersion' value='35'/>", BlankLine4});
  AddIcons(text, false);
  // With AutoHideSplashScreen set to false, the splash screen stays up until the app itself hides
  // it.
  AddLines(text, {"    <preference name='AndroidWindowSplashScreenAnimatedIcon' value='splashscreen.png'/>",
                  Preference("    ", "AndroidWindowSplashScreenBackground", values.StartupColor),
                  "    <preference name='ShowSplashScreenSpinner' value='false'/>",
                  "    <preference name='FadeSplashScreenDuration' value='0'/>",
                  "    <preference name='SplashShowOnlyFirstTime' value='true'/>",
                  "    <preference name='webviewbounce' value='false'/>",
                  "    <preference name='DisallowOverscroll' value='true'/>",
                  "    <preference name='AutoHideSplashScreen' value='false'/>",
                  Preference("    ", "AndroidInsecureFileModeEnabled",
                             values.InsecureFileMode ? "true" : "false", " />"),
                  BlankLine4, "    <hook src='after_prepare.js' type='after_prepare' />",
                  "  </platform>", "</widget>"});
  return text;
}

std::string IosConfigXml(const AppConfigValues& values) {
  std::string text = XmlDeclaration;
  AddLines(text, {WidgetLine("", values, WidgetNamespaces)});
  AddCommonHead(text, values);
  AddLines(text, {"  <platform name='ios'>"});
  AddStoreIntents(text);
  AddIcons(text, true);
  // Splash images need not be square, so width and height come from separate fields, unlike the
  // icons.
  for (const SplashFile& splash : IosSplashSet)
    AddLines(text, {std::string("    <splash src='") + splash.Name + "' width='" +
                    std::to_string(splash.Width) + "' height='" + std::to_string(splash.Height) + "'/>"});
  // The hook is declared whether or not the app is full screen, so the script must exist in both
  // cases. Its name here has to match the file that receives the PatchPlistScript text.
  AddLines(text, {BlankLine4, "    <hook type='after_prepare' src='patchplist.sh' />", BlankLine4,
                  Preference("    ", "Orientation", values.Orientation, " />"),
                  "    <preference name='AutoHideSplashScreen' value='false'/>",
                  "    <preference name='scheme' value='app'/>",
                  "    <preference name='hostname' value='localhost'/>", BlankLine4,
                  "  </platform>", "</widget>"});
  return text;
}

std::string BuildJson(const std::string& appleTeamId) {
  std::string team = Json(appleTeamId);
  // The escaped team goes into both the debug and the release part. The three closing braces at
  // the end close release, ios and the whole object.
  return "{\"ios\": {  \"debug\": {    \"developmentTeam\": \"" + team +
         "\",    \"automaticProvisioning\": true  },  \"release\": {    \"developmentTeam\": \"" + team +
         "\",    \"codeSignIdentity\": \"iPhone Developer\",    \"packageType\": \"app-store\","
         "    \"automaticProvisioning\": true  }}}";
}

std::string PatchPlistScript(bool fullScreen) {
  // A script that only succeeds is returned instead of empty text, because the iOS config names
  // the hook regardless.
  if (!fullScreen) return "#!/bin/bash\ntrue\n";
  // The here-document is piped into the loop, which passes each line to PlistBuddy as one command.
  // PLIST is used unquoted so that the shell expands its wildcards there. The final "true" makes
  // the hook succeed even when PlistBuddy reports an error.
  return "#!/bin/bash\n\nPLIST=platforms/ios/*/*-Info.plist\n\ncat << EOF |\n"
         "Add :UIStatusBarHidden bool YES\nAdd :UIViewControllerBasedStatusBarAppearance bool NO\n"
         "EOF\nwhile read line\ndo\n  /usr/libexec/PlistBuddy -c \"$line\" $PLIST\ndone\n\ntrue\n";
}
