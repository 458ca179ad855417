// The create-app window: the export settings of one compile target for a web
// application, an iOS app and an Android app, and the export itself. The window keeps
// its target by id and finds it again at each use, so that targets replaced meanwhile
// (the compiler options window's OK) close it instead of leaving it a dangling record.
#include "build/projectbuilds.h"

#include "catalog.h"
#include "dialogwindows.h"
#include "build/errorlogpanel.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/requesters.h"
#include "platform/gui/windows.h"
#include "platform/system/process.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/project/project.h"

#include <cstdio>
#include <ctime>
#include <set>

namespace {

constexpr int StartupColorImage = 220;

// Null means closed, and the public functions test it first. It is set only after OpenDialogWindow
// has returned and cleared before the dialog is taken down.
DialogWindow* Window = nullptr;
// The id means something only together with FromProject, which decides where Target looks it up.
// The two are set together when the window opens.
int64_t TargetID = 0;        // the record being edited: a project target or a source
bool FromProject = false;
int PanelTab = 0;            // the tab shown when the window last closed
std::string BaseDirectory;   // file choosers make paths relative to it
// Post-processing commands from files that the user agreed to run: file, command, arguments.
std::set<std::string> AgreedCommands;

using TextField = std::string CompileTarget::*;
using FlagField = int32_t CompileTarget::*;

// ShowTarget, ReadGadgets and AppOptionsChanged all walk this table, so one new row makes a text
// field shown, stored and compared. A field handled outside the tables must be added to each of
// the three by hand.
const std::pair<int, TextField> TextGadgets[] = {
    {GADGET_WebApp_Name, &CompileTarget::WebAppName},
    {GADGET_WebApp_Icon, &CompileTarget::WebAppIcon},
    {GADGET_WebApp_HtmlFilename, &CompileTarget::HtmlFilename},
    {GADGET_WebApp_JavaScriptFilename, &CompileTarget::JavaScriptFilename},
    {GADGET_WebApp_JavaScriptPath, &CompileTarget::JavaScriptPath},
    {GADGET_WebApp_ResourceDirectory, &CompileTarget::ResourceDirectory},
    {GADGET_WebApp_ExportCommandLine, &CompileTarget::ExportCommandLine},
    {GADGET_WebApp_ExportArguments, &CompileTarget::ExportArguments},
    {GADGET_iOSApp_Name, &CompileTarget::iOSAppName},
    {GADGET_iOSApp_Version, &CompileTarget::iOSAppVersion},
    {GADGET_iOSApp_Icon, &CompileTarget::iOSAppIcon},
    {GADGET_iOSApp_PackageID, &CompileTarget::iOSAppPackageID},
    {GADGET_iOSApp_StartupImage, &CompileTarget::iOSAppStartupImage},
    {GADGET_iOSApp_ResourceDirectory, &CompileTarget::iOSAppResourceDirectory},
    {GADGET_iOSApp_Output, &CompileTarget::iOSAppOutput},
    {GADGET_AndroidApp_Name, &CompileTarget::AndroidAppName},
    {GADGET_AndroidApp_Version, &CompileTarget::AndroidAppVersion},
    {GADGET_AndroidApp_Icon, &CompileTarget::AndroidAppIcon},
    {GADGET_AndroidApp_PackageID, &CompileTarget::AndroidAppPackageID},
    {GADGET_AndroidApp_IAPKey, &CompileTarget::AndroidAppIAPKey},
    {GADGET_AndroidApp_StartupImage, &CompileTarget::AndroidAppStartupImage},
    {GADGET_AndroidApp_StartupColor, &CompileTarget::AndroidAppStartupColor},
    {GADGET_AndroidApp_ResourceDirectory, &CompileTarget::AndroidAppResourceDirectory},
    {GADGET_AndroidApp_Output, &CompileTarget::AndroidAppOutput},
};

// The same for the check boxes. ReadGadgets stores their state as 0 or 1.
const std::pair<int, FlagField> FlagGadgets[] = {
    {GADGET_WebApp_EnableResourceDirectory, &CompileTarget::EnableResourceDirectory},
    {GADGET_WebApp_CopyJavaScriptLibrary, &CompileTarget::CopyJavaScriptLibrary},
    {GADGET_WebApp_EnableDebugger, &CompileTarget::WebAppEnableDebugger},
    {GADGET_iOSApp_FullScreen, &CompileTarget::iOSAppFullScreen},
    {GADGET_iOSApp_EnableResourceDirectory, &CompileTarget::iOSAppEnableResourceDirectory},
    {GADGET_iOSApp_AutoUpload, &CompileTarget::iOSAppAutoUpload},
    {GADGET_iOSApp_EnableDebugger, &CompileTarget::iOSAppEnableDebugger},
    {GADGET_iOSApp_KeepAppDirectory, &CompileTarget::iOSAppKeepAppDirectory},
    {GADGET_AndroidApp_FullScreen, &CompileTarget::AndroidAppFullScreen},
    {GADGET_AndroidApp_EnableResourceDirectory, &CompileTarget::AndroidAppEnableResourceDirectory},
    {GADGET_AndroidApp_EnableDebugger, &CompileTarget::AndroidAppEnableDebugger},
    {GADGET_AndroidApp_AutoUpload, &CompileTarget::AndroidAppAutoUpload},
    {GADGET_AndroidApp_InsecureFileMode, &CompileTarget::AndroidAppInsecureFileMode},
    {GADGET_AndroidApp_KeepAppDirectory, &CompileTarget::AndroidAppKeepAppDirectory},
};

// The record the window edits, found again by its id; null once it is gone.
CompileTarget* Target() {
  // The result points into the project's list or at an open source, so it holds only until those
  // change. Callers fetch it again after a build instead of keeping it.
  if (FromProject) {
    for (CompileTarget& target : Project.ProjectTargets)
      if (target.ID == TargetID) return &target;
    return nullptr;
  }
  return FindSourceByID(TargetID);
}

// Sets the swatch and the text field together, so ChooseColor and ShowTarget need no second step.
// "#FF8000" gives red 255, green 128 and blue 0, and the image is filled with 0xFFFF8000.
void SetStartupColorPreview(const std::string& color) {
  int red = 0, green = 0, blue = 0;
  // Any text that is not a # followed by six characters gives a black swatch, while the field
  // still shows the text as it is. Pairs that are not hexadecimal count as 0.
  if (color.size() == 7 && color[0] == '#') {
    auto part = [&color](size_t at) { return int(std::strtol(color.substr(at, 2).c_str(), nullptr, 16)); };
    red = part(1), green = part(3), blue = part(5);
  }
  // The image number is reused for every colour, so the old image is freed before the new one is
  // created under it.
  if (pl::IsImage(StartupColorImage)) pl::FreeImage(StartupColorImage);
  if (pl::CreateImage(StartupColorImage, 30, 30, 0xFF000000u | uint32_t(red << 16 | green << 8 | blue)) != -1)
    pl::SetGadgetAttribute(GADGET_AndroidApp_SelectStartupColor, pl::GadgetImage, StartupColorImage);
  pl::SetGadgetText(GADGET_AndroidApp_StartupColor, color);
}

void UpdateGadgetStates() {
  const std::pair<int, std::pair<int, int>> resources[] = {
      {GADGET_WebApp_EnableResourceDirectory, {GADGET_WebApp_ResourceDirectory, GADGET_WebApp_SelectResourceDirectory}},
      {GADGET_iOSApp_EnableResourceDirectory, {GADGET_iOSApp_ResourceDirectory, GADGET_iOSApp_SelectResourceDirectory}},
      {GADGET_AndroidApp_EnableResourceDirectory,
       {GADGET_AndroidApp_ResourceDirectory, GADGET_AndroidApp_SelectResourceDirectory}}};
  // Each resource folder's field and its chooser button can be used only while the box of the same
  // app is ticked. The path itself stays in the field.
  for (const auto& [box, fields] : resources) {
    bool off = !pl::GetGadgetState(box);
    pl::DisableGadget(fields.first, off);
    pl::DisableGadget(fields.second, off);
  }
  bool debugger = pl::GetGadgetState(GADGET_AndroidApp_EnableDebugger) != 0;
  // Upload depends on the debugger here: without it the box is unticked as well as disabled, so
  // the next ReadGadgets stores 0 for it.
  if (!debugger) pl::SetGadgetState(GADGET_AndroidApp_AutoUpload, 0);
  pl::DisableGadget(GADGET_AndroidApp_AutoUpload, !debugger);
}

void ShowTarget(const CompileTarget& t) {
  for (const auto& [gadget, field] : TextGadgets) pl::SetGadgetText(gadget, t.*field);
  for (const auto& [gadget, field] : FlagGadgets) pl::SetGadgetState(gadget, t.*field);
  // The version code is a number, so it is in neither table and is converted by hand here and in
  // ReadGadgets.
  pl::SetGadgetText(GADGET_AndroidApp_Code, std::to_string(t.AndroidAppCode));
  for (int combo : {GADGET_iOSApp_Orientation, GADGET_AndroidApp_Orientation}) {
    // The entries have to exist before the state below can select one, and clearing them first
    // keeps a second call from doubling them. Their order is the stored value: 0 is Any, 1
    // Portrait and 2 Landscape.
    pl::ClearGadgetItems(combo);
    for (const char* name : {"Any", "Portrait", "Landscape"}) pl::AddGadgetItem(combo, -1, name);
  }
  pl::SetGadgetState(GADGET_iOSApp_Orientation, t.iOSAppOrientation);
  pl::SetGadgetState(GADGET_AndroidApp_Orientation, t.AndroidAppOrientation);
  SetStartupColorPreview(t.AndroidAppStartupColor);
  // Comes last because it reads the boxes that were filled above.
  UpdateGadgetStates();
}

CompileTarget ReadGadgets(const CompileTarget& from) {
  // Starting from a copy keeps every setting that has no gadget in this window, since the result
  // later replaces the whole record.
  CompileTarget t = from;
  for (const auto& [gadget, field] : TextGadgets) t.*field = pl::GetGadgetText(gadget);
  for (const auto& [gadget, field] : FlagGadgets) t.*field = pl::GetGadgetState(gadget) != 0;
  t.AndroidAppCode = settings_text::LeadingNumber(pl::GetGadgetText(GADGET_AndroidApp_Code));
  // A combo box with no selection reports a negative state, which is stored as 0, the first entry.
  t.iOSAppOrientation = std::max(0, pl::GetGadgetState(GADGET_iOSApp_Orientation));
  t.AndroidAppOrientation = std::max(0, pl::GetGadgetState(GADGET_AndroidApp_Orientation));
  return t;
}

// Compares just what this window can edit: both tables and the three fields handled by hand. A new
// field missing here would be stored without marking anything as changed.
bool AppOptionsChanged(const CompileTarget& before, const CompileTarget& after) {
  for (const auto& [gadget, field] : TextGadgets)
    if (before.*field != after.*field) return true;
  for (const auto& [gadget, field] : FlagGadgets)
    if (before.*field != after.*field) return true;
  return before.AndroidAppCode != after.AndroidAppCode || before.iOSAppOrientation != after.iOSAppOrientation ||
         before.AndroidAppOrientation != after.AndroidAppOrientation;
}

// Stores the gadgets into the record; false when the record is gone (the window closed).
bool StoreGadgets() {
  // The window can outlive its record, so each store looks it up first. A false result tells the
  // caller that the window is already closed and that there is nothing to build or save.
  CompileTarget* target = Target();
  if (!target) {
    CloseCreateAppWindow();
    return false;
  }
  CompileTarget read = ReadGadgets(*target);
  // The comparison has to happen before the record is overwritten. Pressing OK without an edit
  // therefore does not mark the source as modified.
  if (AppOptionsChanged(*target, read)) {
    if (FromProject) RefreshProjectInfo();
    else if (SourceFile* source = FindSourceByID(TargetID); source && source == ActiveSource) UpdateSourceModifiedState(1);
  }
  *target = std::move(read);
  return true;
}

void ChooseFile(int gadget, const std::string& title, const std::string& pattern) {
  std::string text = settings_text::Trim(pl::GetGadgetText(gadget));
  // The chooser starts at the file already entered, resolved against BaseDirectory, or in
  // BaseDirectory itself when the field is blank.
  std::string start = text.empty() ? BaseDirectory : paths::ResolveRelativePath(BaseDirectory, text);
  std::vector<std::string> chosen = pl::OpenFileRequester(title, start, pattern);
  // A cancelled chooser returns nothing and the field keeps its text. Otherwise the first file is
  // entered relative to BaseDirectory; the record changes only at the next StoreGadgets.
  if (!chosen.empty()) pl::SetGadgetText(gadget, paths::CreateRelativePath(BaseDirectory, chosen.front()));
}

void ChooseDirectory(int gadget) {
  std::string text = settings_text::Trim(pl::GetGadgetText(gadget));
  std::string start = text.empty() ? BaseDirectory : paths::ResolveRelativePath(BaseDirectory, text);
  std::string chosen = pl::PathRequester(Language("App", "SelectResourceDirectory"), start);
  // As in ChooseFile, an empty answer leaves the field alone.
  if (!chosen.empty()) pl::SetGadgetText(gadget, paths::CreateRelativePath(BaseDirectory, chosen));
}

void ChooseColor() {
  int color = pl::ColorRequester(0);
  // A negative value means that no colour was chosen.
  if (color < 0) return;
  // Exactly enough for the # sign, six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
  SetStartupColorPreview(text);
}

void LogToActiveSource(const std::string& line) { AddLogLine(ActiveSource, line, int64_t(std::time(nullptr))); }

// The arguments of a post-processing command, split at blanks; double quotes keep blanks.
std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> arguments;
  std::string current;
  // The second flag records that an argument has begun, even if it is still empty. The text -o "my
  // app" "" thus gives three arguments: -o, my app and an empty one, while repeated blanks add
  // none.
  bool quoted = false, any = false;
  for (char c : text) {
    // Quotes only switch the mode and are dropped, also inside a word: a"b c"d becomes ab cd.
    // There is no escape for a quote, and an unclosed one keeps the blanks up to the end of the
    // text.
    if (c == '"') quoted = !quoted, any = true;
    else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) arguments.push_back(current);
      current.clear(), any = false;
    } else {
      current += c, any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

// A command a file's settings named runs only after the user saw it and agreed, once per
// file and value; one the user typed in this IDE runs at once.
bool MayRunExportCommand(const CompileTarget& target) {
  if (target.RunCommandsOrigin.empty()) return true;
  // The key holds the file, the command and its arguments, so a change to any of them asks again.
  // The agreements are held in memory only and end with the IDE.
  std::string key = target.RunCommandsOrigin + "\n" + target.ExportCommandLine + "\n" + target.ExportArguments;
  if (AgreedCommands.count(key)) return true;
  std::string text = LanguagePattern("Compiler", "ExportCommandQuestion", "%file%", target.RunCommandsOrigin) + "\n\n" +
                     target.ExportCommandLine + (target.ExportArguments.empty() ? "" : " " + target.ExportArguments);
  // A refusal is not remembered, so the next export asks again.
  if (ShowMessageRequester("Mallowscript", text, 1) != 6) return false;
  AgreedCommands.insert(key);
  return true;
}

void RunExportCommand(const CompileTarget& target) {
  if (target.ExportCommandLine.empty() || !MayRunExportCommand(target)) return;
  // The command starts in the folder of the target's file; a target that was never saved passes an
  // empty folder.
  std::string folder = target.FileName.empty() ? "" : paths::FolderOf(target.FileName);
  std::string text = settings_text::ReplaceAll(Language("Compiler", "ExportCommandLineSuccess"), "%commandline%", target.ExportCommandLine);
  if (pl::RunDetached(target.ExportCommandLine, SplitArguments(target.ExportArguments), folder)) LogToActiveSource(text);
  else ShowMessageRequester("Mallowscript", LanguagePattern("Compiler", "ExportCommandLineError", "%commandline%", target.ExportCommandLine), 0);
}

// The export; true when it was written.
bool BuildApp(const std::string& output) {
  // For a project the output argument is not used: CreateProjectExecutable is called without it.
  if (FromProject) return CreateProjectExecutable();
  CompileTarget* target = Target();
  if (!target) return false;
  // A relative output counts from the folder of the target's own file.
  std::string file = paths::ResolveRelativePath(target->FileName.empty() ? "" : paths::FolderOf(target->FileName), output);
  return CreateSourceExecutable(target->FileName, file);
}

// The success line names the output as the settings have it.
void LogExportSuccess(const std::string& output) {
  LogToActiveSource(LanguagePattern("Compiler", "ExportSuccess", "%target%", output));
}

void CreateWeb() {
  // Not tested for null, because Create calls this directly after StoreGadgets has found the
  // record. Any other caller would have to make sure of that first.
  CompileTarget* target = Target();
  // The format is 0 here and 2 in CreateAndroid, the same numbers as their tabs in the panel.
  target->AppFormat = 0;
  if (target->HtmlFilename.empty())
    return void(ShowMessageRequester("Mallowscript", Language("Compiler", "ExportHtmlMissingError"), 0));
  // The window closes only after the check has passed, so a missing name can be entered right
  // away. What was typed is already in the record.
  CloseCreateAppWindow();
  // The record is looked up again after the build, because the targets may have been replaced
  // while it ran. If it is gone, nothing is logged and no command runs.
  if (!BuildApp(target->HtmlFilename) || !(target = Target())) return;
  LogExportSuccess(target->HtmlFilename);
  RunExportCommand(*target);
}

void CreateAndroid() {
  CompileTarget* target = Target();
  target->AppFormat = 2;
  const std::string& output = target->AndroidAppOutput;
  // Takes the text from the last dot in capitals, so game.v2.apk gives .APK and passes. A name
  // without a dot gives an empty extension and is refused below.
  std::string extension = output.rfind('.') == std::string::npos ? "" : settings_text::UpperAscii(output.substr(output.rfind('.')));
  if (output.empty()) return void(ShowMessageRequester("Mallowscript", Language("App", "NoAppOutput"), 0));
  if (extension != ".APK") return void(ShowMessageRequester("Mallowscript", Language("AndroidApp", "WrongOutputExtension"), 0));
  if (!IsValidPackageID(target->AndroidAppPackageID)) {
    ShowMessageRequester("Mallowscript", Language("AndroidApp", "InvalidPackageID"), 0);
    // The window is still open at this point, so the caret can go to the field that has to be
    // corrected.
    return pl::SetActiveGadget(GADGET_AndroidApp_PackageID);
  }
  CloseCreateAppWindow();
  if (!BuildApp(output) || !(target = Target())) return;
  // Read from the record found after the build, not from the one before it. For game.apk the log
  // names game.apk and, with the debugger off, game.aab too.
  const std::string& written = target->AndroidAppOutput;
  LogExportSuccess(written);
  // A release also gets its store bundle, which the compiler writes beside the package.
  if (!target->AndroidAppEnableDebugger) LogExportSuccess(written.substr(0, written.rfind('.')) + ".aab");
}

void Create() {
  // The gadgets are stored first because the builds read the record and not the window. It also
  // has to happen before the tab is read, since a lost record closes the window.
  if (!StoreGadgets()) return;
  switch (pl::GetGadgetState(GADGET_App_Panel)) {
    case 1: ShowMessageRequester("Mallowscript", Language("App", "iOSMacOnly"), 0); break;
    case 2: CreateAndroid(); break;
    default: CreateWeb(); break;
  }
}

void GadgetEvent(int gadget) {
  const std::string icon = Language("App", "SelectIcon"), startup = Language("App", "SelectStartupImage");
  switch (gadget) {
    case GADGET_App_Cancel: return CloseCreateAppWindow();
    case GADGET_App_OK:
      // When the store fails it has already closed the window, so there is nothing left to do.
      if (StoreGadgets()) CloseCreateAppWindow();
      return;
    case GADGET_App_Create: return Create();
    // These four boxes decide whether other gadgets can be used, so each click on one works the
    // states out again.
    case GADGET_WebApp_EnableResourceDirectory:
    case GADGET_iOSApp_EnableResourceDirectory:
    case GADGET_AndroidApp_EnableResourceDirectory:
    case GADGET_AndroidApp_EnableDebugger: return UpdateGadgetStates();
    case GADGET_WebApp_SelectIcon: return ChooseFile(GADGET_WebApp_Icon, icon, "PNG images|*.png");
    case GADGET_iOSApp_SelectIcon: return ChooseFile(GADGET_iOSApp_Icon, icon, "PNG images|*.png");
    case GADGET_AndroidApp_SelectIcon: return ChooseFile(GADGET_AndroidApp_Icon, icon, "PNG images|*.png");
    case GADGET_WebApp_SelectHtmlFilename:
      return ChooseFile(GADGET_WebApp_HtmlFilename, Language("WebApp", "SelectHtmlFile"), "HTML files|*.html");
    case GADGET_iOSApp_SelectStartupImage: return ChooseFile(GADGET_iOSApp_StartupImage, startup, "PNG images|*.png");
    case GADGET_AndroidApp_SelectStartupImage: return ChooseFile(GADGET_AndroidApp_StartupImage, startup, "PNG images|*.png");
    // The output choosers are titled with their field's label.
    case GADGET_iOSApp_SelectOutput: return ChooseFile(GADGET_iOSApp_Output, Language("iOSApp", "Output"), "IPA files|*.ipa");
    case GADGET_AndroidApp_SelectOutput:
      return ChooseFile(GADGET_AndroidApp_Output, Language("AndroidApp", "Output"), "APK files|*.apk");
    case GADGET_WebApp_SelectResourceDirectory: return ChooseDirectory(GADGET_WebApp_ResourceDirectory);
    case GADGET_iOSApp_SelectResourceDirectory: return ChooseDirectory(GADGET_iOSApp_ResourceDirectory);
    case GADGET_AndroidApp_SelectResourceDirectory: return ChooseDirectory(GADGET_AndroidApp_ResourceDirectory);
    case GADGET_AndroidApp_SelectStartupColor: return ChooseColor();
    // The Xcode and Cordova check runs only on the system that builds iOS apps.
    case GADGET_iOSApp_CheckInstall: ShowMessageRequester("Mallowscript", Language("App", "iOSMacOnly"), 0); return;
  }
}

int64_t WindowEvents(const WindowEvent& event) {
  switch (event.Kind) {
    // A menu event's item number is treated as a gadget id, so a shortcut runs the same action as
    // a click on that gadget.
    case WindowEventKind::Menu: GadgetEvent(event.MenuItem); break;
    case WindowEventKind::Gadget:
      // Without this, merely moving the focus onto a button would run its action.
      if (event.IsFocusChange()) break;
      GadgetEvent(event.Gadget); break;
    case WindowEventKind::SizeWindow:
      // Size events can arrive while the dialog is still being opened or already being closed,
      // when Window is null.
      if (Window) Window->DialogWindowOnResize();
      break;
    case WindowEventKind::CloseWindow: CloseCreateAppWindow(); break;
    default: break;
  }
  return 0;
}

}  // namespace

bool IsValidPackageID(const std::string& id) {
  // Two dots mean at least three fields: com.example.game passes and example.game does not.
  if (std::count(id.begin(), id.end(), '.') < 2) return false;
  size_t start = 0;
  // The bound includes the end of the text, so a trailing dot leads to one more, empty field:
  // a.b.c. is refused for it. Two dots in a row are refused the same way.
  while (start <= id.size()) {
    size_t dot = id.find('.', start);
    std::string field = id.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // A field must begin with a small letter. Capitals, digits and underscores are accepted only
    // after it, so com.example.myGame2 passes while com.example.2game and com.Example.game do not.
    if (field.empty() || field[0] < 'a' || field[0] > 'z') return false;
    for (char c : field) {
      char lower = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
      if (!((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '_')) return false;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return true;
}

void OpenCreateAppWindow(CompileTarget& target, bool fromProject) {
  // An open window keeps the target it was opened for, even if another one is passed in.
  if (Window) return BringWindowToFront(WINDOW_CreateApp);
  // A source that belongs to the project gets the project's folder as its base, and any other
  // saved source its own folder. With neither, the base is empty.
  bool projectSource = ActiveSource && (ActiveSource == ProjectSource || ActiveSource->ProjectFileLink);
  BaseDirectory = projectSource ? ProjectFolder() : ActiveSource && !ActiveSource->FileName.empty() ? paths::FolderOf(ActiveSource->FileName) : "";
  // These two defaults go into the record itself before it is shown, so AppOptionsChanged does not
  // later take them for the user's edits.
  if (target.AndroidAppStartupColor.empty()) target.AndroidAppStartupColor = "#FFFFFF";
  if (target.AndroidAppCode == 0) target.AndroidAppCode = 1;
  if (!(Window = OpenDialogWindow("createapp", WINDOW_Main, &Prefs.CompilerDefaults.CreateApp))) return;
  EnsureWindowOnScreen(WINDOW_CreateApp);
  TargetID = target.ID, FromProject = fromProject;
  ShowTarget(target);
  Window->DialogWindowSizeUpdate();  // the target's texts and the colour swatch need their room
  // The tab is set before the window becomes visible, so it opens directly on the page used last
  // in this session.
  pl::SetGadgetState(GADGET_App_Panel, PanelTab);
  pl::HideWindow(WINDOW_CreateApp, false);
}

void CloseCreateAppWindow() {
  if (!Window) return;
  // The tab can be read only while the gadgets exist, so this comes before the dialog is closed.
  PanelTab = pl::GetGadgetState(GADGET_App_Panel);
  DialogWindow* closing = Window;
  // Cleared before the dialog closes, so an event or a second close that arrives meanwhile finds
  // no window and returns at once.
  Window = nullptr;
  closing->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.CompilerDefaults.CreateApp : nullptr);
}

bool IsCreateAppWindowOpen() { return Window != nullptr; }

void RefreshCreateAppTexts() {
  if (!Window) return;
  Window->DialogWindowLanguageUpdate();
  // The new texts may be longer, so the sizes are worked out after the language update.
  Window->DialogWindowSizeUpdate();
}

// The targets changed: the window goes on with its record, found again by its id, or
// closes once it is gone. A project's window is about the default target: when another
// one became the default, what was typed stays in the record and the window closes, so
// that Create never builds one target with the options shown for another.
void CheckCreateAppTarget() {
  if (!Window) return;
  CompileTarget* target = Target();
  // A source's window needs only its record to exist, while a project's also needs it to be the
  // default target still.
  if (target && (!FromProject || target == Project.DefaultTarget)) return;
  // StoreGadgets may close the window itself; the close below then returns without effect.
  if (target) StoreGadgets();
  CloseCreateAppWindow();
}

void ConnectCreateAppWindow() { SetWindowHandler(WINDOW_CreateApp, WindowEvents); }
