// The preferences file: the frame of loading and saving (group order, header,
// separators) and each group's keys. One binder per group serves both ways, so
// a key's name, default and place are written once: loading reads each key
// with the setting's start value as its default, saving writes the setting.
#include "preferencefile.h"

#include <algorithm>
#include <optional>

#include "colorschemes.h"
#include "platform/system/files.h"
#include "platform/system/numbertext.h"
#include "platform/system/prefs.h"
#include "preferences.h"
#include "shortcuts.h"
#include "toolbarconfig.h"

// Loads and saves the preferences file by running one bind function per group over a GroupIO,
// which either reads into the settings or writes them out. The settings live in shared state:
// Prefs, ColorTable, the tools-panel colours, ShortcutTable and ToolbarItems. LoadPreferences
// takes the groups in LoadOrder, since some defaults come from groups read before, while
// SavePreferences follows the order of Groups. PreferencesFileName and
// PreferencesInstallationDirectory must be set before loading. A load that finds a foreign file
// sets PreferencesFileRefused, and saving then does nothing.
std::string PreferencesFileName;
// Paths are appended to it directly, so it has to end with "/".
std::string PreferencesInstallationDirectory;

// These are keys in the file, and the position is the index into AutoCompleteItemKinds.
// ReadAutoCompleteOptions fills that array by position too, so a reordering must touch both.
const char* const AutoCompleteKindNames[13] = {"Variable", "Array",  "List",      "Map",       "Procedure",
                                               "Macro",    "Import", "Constant",  "Module",    "Prototype",
                                               "Structure", "Interface", "Label"};
// Same rule as above for AutoCompleteSources.
const char* const AutoCompleteSourceNames[7] = {"TQKeywords", "ASMKeywords", "TQFunctions", "APIFunctions",
                                                "TQConstants", "TQStructures", "TQInterfaces"};

using K = DebuggerKey;
// A key's position is also its slot in Prefs.Debugger.Values, and the order here is the order in
// the file. The font name and font style rows occupy a slot as well, but their values are kept in
// fields of their own.
const std::vector<DebuggerKey> DebuggerKeys = {
  {K::Integer, "DebuggerMode", 1}, {K::Integer, "KeepErrorMarks", 1}, {K::Integer, "MemorizeWindows", 1},
  {K::Integer, "IsDebuggerMaximized", 0}, {K::Integer, "StayOnTop", 1}, {K::Integer, "AutoBringToTop", 1},
  {K::Integer, "CallOnStart", 0}, {K::Integer, "CallOnEnd", 0}, {K::Integer, "LogTimeStamp", 1},
  {K::Integer, "ErrorLogHeight", 150}, {K::Integer, "KillOnError", 1}, {K::Integer, "AutoClearLog", 0},
  {K::Integer, "DisplayErrorWindow", 1}, {K::Integer, "WarningMode", 1}, {K::Integer, "StartupTimeout", 10000},
  {K::Integer, "DebugTimeStamp", 0}, {K::Integer, "DebugIsHex", 0}, {K::Integer, "DebugSystemMessages", 0},
  {K::Integer, "DebugOutputToErrorLog", 0}, {K::Integer, "DebugOutUseFont", 0}, {K::FontName, "DebugOutFont", 0},
  {K::Integer, "DebugOutFontSize", 12}, {K::FontStyle, "DebugOutFontStyle", 0},
  {K::Integer, "DebugWindowX", 50}, {K::Integer, "DebugWindowY", 50}, {K::Integer, "DebugWindowWidth", 300},
  {K::Integer, "DebugWindowHeight", 300}, {K::Integer, "DebugWindowMaximize", 0},
  {K::Integer, "RegisterIsHex", 0}, {K::Integer, "StackIsHex", 0}, {K::Integer, "AutoStackUpdate", 1},
  {K::Integer, "AsmWindowX", 50}, {K::Integer, "AsmWindowY", 50}, {K::Integer, "AsmWindowWidth", 370},
  {K::Integer, "AsmWindowHeight", 370}, {K::Integer, "AsmWindowMaximize", 0},
  {K::Integer, "MemoryDisplayType", 0}, {K::Integer, "MemoryIsHex", 0}, {K::Integer, "MemoryOneColumnOnly", 0},
  {K::Integer, "MemoryViewerX", 50}, {K::Integer, "MemoryViewerY", 50}, {K::Integer, "MemoryViewerWidth", 600},
  {K::Integer, "MemoryViewerHeight", 300}, {K::Integer, "MemoryViewerMaximize", 0},
  {K::Integer, "VariableIsHex", 0},
  {K::Integer, "VariableWindowX", 100}, {K::Integer, "VariableWindowY", 100}, {K::Integer, "VariableWindowWidth", 600},
  {K::Integer, "VariableWindowHeight", 400}, {K::Integer, "VariableViewerMaximize", 0},
  {K::Integer, "HistoryWindowX", 80}, {K::Integer, "HistoryWindowY", 80}, {K::Integer, "HistoryWindowWidth", 500},
  {K::Integer, "HistoryWindowHeight", 500}, {K::Integer, "HistoryMaximize", 0},
  {K::Integer, "WatchListWindowX", 50}, {K::Integer, "WatchListWindowY", 50},
  {K::Integer, "WatchListWindowWidth", 700}, {K::Integer, "WatchListWindowHeight", 300},
  {K::Integer, "WatchListWindowMaximize", 0},
  {K::Integer, "LibraryViewerX", 120}, {K::Integer, "LibraryViewerY", 120}, {K::Integer, "LibraryViewerWidth", 600},
  {K::Integer, "LibraryViewerHeight", 440}, {K::Integer, "LibraryViewerSplitter1", 300},
  {K::Integer, "LibraryViewerSplitter2", 130}, {K::Integer, "LibraryViewerMaximize", 0},
  {K::Integer, "IsMiniDebugger", 0},
  {K::Integer, "DebuggerMainWindowX", 80}, {K::Integer, "DebuggerMainWindowY", 80},
  {K::Integer, "DebuggerMainWindowWidth", 600}, {K::Integer, "DebuggerMainWindowHeight", 500},
  {K::Integer, "AutoOpenDebugOutput", 0}, {K::Integer, "AutoOpenAsmWindow", 0}, {K::Integer, "AutoOpenMemoryViewer", 0},
  {K::Integer, "AutoOpenVariableViewer", 0}, {K::Integer, "AutoOpenHistory", 0}, {K::Integer, "AutoOpenWatchlist", 0},
  {K::Integer, "AutoOpenLibraryViewer", 0}, {K::Integer, "AutoOpenDataBreakpoints", 0},
  {K::Integer, "AutoOpenPurifier", 0}, {K::Integer, "AutoOpenProfiler", 0}, {K::Integer, "ProfilerRunAtStart", 1},
  {K::Integer, "ProfilerX", 50}, {K::Integer, "ProfilerY", 50}, {K::Integer, "ProfilerWidth", 600},
  {K::Integer, "ProfilerHeight", 400}, {K::Integer, "ProfilerSplitter", 340}, {K::Integer, "ProfilerMaximize", 0},
  {K::Integer, "DataBreakpointWindowX", 75}, {K::Integer, "DataBreakpointWindowY", 75},
  {K::Integer, "DataBreakpointWindowWidth", 700}, {K::Integer, "DataBreakpointWindowHeight", 300},
  {K::Integer, "DataBreakpointWindowMaximize", 0}, {K::Integer, "PurifierWindowX", 50},
  {K::Integer, "PurifierWindowY", 50},
};

// One value is added per row, font rows included, so Values and DebuggerKeys stay the same length
// and share their indexes.
Settings DefaultSettings() {
  Settings settings;
  for (const DebuggerKey& key : DebuggerKeys) settings.Debugger.Values.push_back(key.Default);
  return settings;
}

// Defined after DebuggerKeys, whose defaults it takes.
Settings Prefs = DefaultSettings();

// Returns a reference into Prefs, so callers can assign through it. An unknown key yields a shared
// dummy that is set back to 0 at each such lookup: a misspelt name reads as 0 and a value written
// to it is lost.
int32_t& DebuggerSetting(std::string_view Key) {
  static int32_t none = 0;
  for (size_t i = 0; i < DebuggerKeys.size(); i++)
    if (DebuggerKeys[i].Key == Key) return Prefs.Debugger.Values[i];
  none = 0;
  return none;
}

// Has to run before LoadPreferences, because the toolbar group uses the present ToolbarItems as
// the defaults for keys the file lacks.
void InitializePreferenceTables() {
  FillCommandIcons();
  ToolbarItems = DefaultToolbarLayout();
}

// The defaults are passed by value, so a caller may hand in the fields of Position itself.
// IsMaximized is the exception: without a stored key it becomes 0, whatever it was.
void ReadWindowGeometry(const pl::PreferenceReader& Store, DialogWindowPosition& Position, int32_t DefaultX,
                        int32_t DefaultY, int32_t DefaultWidth, int32_t DefaultHeight, const std::string& Prefix) {
  Position.X = Store.ReadInteger(Prefix + "X", DefaultX);
  Position.Y = Store.ReadInteger(Prefix + "Y", DefaultY);
  Position.Width = Store.ReadInteger(Prefix + "Width", DefaultWidth);
  Position.Height = Store.ReadInteger(Prefix + "Height", DefaultHeight);
  Position.IsMaximized = Store.ReadInteger(Prefix + "IsMaximized", 0);
}

// Mode 0 stores the position, 1 adds the size, and 2 adds the maximized state. Reading asks for
// every key regardless, and those a lower mode left out fall back to their defaults.
void WriteWindowGeometry(pl::PreferenceWriter& Store, const DialogWindowPosition& Position, int Mode, const std::string& Prefix) {
  Store.WriteInteger(Prefix + "X", Position.X);
  Store.WriteInteger(Prefix + "Y", Position.Y);
  if (Mode >= 1) {
    Store.WriteInteger(Prefix + "Width", Position.Width);
    Store.WriteInteger(Prefix + "Height", Position.Height);
  }
  if (Mode >= 2) Store.WriteInteger(Prefix + "IsMaximized", Position.IsMaximized);
}

// The default is trimmed like a stored value, and text of blanks only gives "". Tabs are kept.
std::string ReadPreferenceStringTrimmed(const pl::PreferenceReader& Store, const std::string& Key, const std::string& Default) {
  std::string text = Store.ReadString(Key, Default);
  size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

namespace {

// Reads or writes the keys of one group: loading reads each key with the
// setting's current (start) value as the default; saving writes the setting.
class GroupIO {
 public:
  // Exactly one of reader and writer is set, and that choice decides the direction of each call.
  // Both are borrowed and must outlive this object.
  GroupIO(const pl::PreferenceReader& reader, int32_t version) : reader(&reader), version(version) {}
  // Saving reports the current version, so tests for old files do not apply to it.
  explicit GroupIO(pl::PreferenceWriter& writer) : writer(&writer), version(PreferencesVersion) {}
  bool IsLoading() const { return reader != nullptr; }
  int32_t Version() const { return version; }
  // Valid only while loading; otherwise this dereferences a null pointer. Writer() is the mirror
  // case, so callers test IsLoading() first.
  const pl::PreferenceReader& Reader() { return *reader; }
  pl::PreferenceWriter& Writer() { return *writer; }

  // A key missing from the file leaves value as it is, which is how start values act as defaults.
  void Int(const std::string& key, int32_t& value) {
    if (reader) value = reader->ReadInteger(key, value);
    else writer->WriteInteger(key, value);
  }
  // Values read are held to the limits the preferences window keeps them in.
  void Clamped(const std::string& key, int32_t& value, int32_t low, int32_t high) {
    // Saving writes the value unchanged; the limits act on loading alone. For example, a Timer
    // stored as 5000 under the limits 1 and 1440 is read as 1440.
    Int(key, value);
    if (reader) value = std::clamp(value, low, high);
  }
  void Text(const std::string& key, std::string& value) {
    if (reader) value = reader->ReadString(key, value);
    else writer->WriteString(key, value);
  }
  // Font styles are kept as flags (1 bold, 2 italic) and written as "Bold,Italic,".
  void Style(const std::string& key, int32_t& flags) {
    if (writer) {
      // Flags 3 give "Bold,Italic,", and 0 gives an empty string.
      writer->WriteString(key, std::string(flags & 1 ? "Bold," : "") + (flags & 2 ? "Italic," : ""));
      return;
    }
    // Unlike the other readers this one does not keep the start value: a missing key clears both
    // flags. The words are looked for anywhere in the text and in any letter case.
    std::string text = reader->ReadString(key, "None");
    std::transform(text.begin(), text.end(), text.begin(), ::toupper);
    flags = (text.find("BOLD") != std::string::npos ? 1 : 0) | (text.find("ITALIC") != std::string::npos ? 2 : 0);
  }
  // The mode matters for saving only. Loading passes the current fields as defaults, so a window
  // whose size is not stored keeps its start size.
  void Geometry(const std::string& prefix, DialogWindowPosition& position, int mode) {
    if (reader) ReadWindowGeometry(*reader, position, position.X, position.Y, position.Width, position.Height, prefix);
    else WriteWindowGeometry(*writer, position, mode, prefix);
  }

 private:
  const pl::PreferenceReader* reader = nullptr;
  pl::PreferenceWriter* writer = nullptr;
  // The version stored in the file being read, or 0 when there is none, as with a new file.
  int32_t version;
};

// A name goes into a list of files only when it carries no control character:
// such a name could not be stored on one line.
bool IsStorableName(const std::string& name) {
  // The comparison is on unsigned bytes, so the bytes of non-ASCII names pass. An empty name
  // passes too.
  return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; });
}

// A list's stored count, held to the entries the group can hold: each entry has
// at least one key of its own, so a damaged count never runs past the file.
int32_t PresentCount(const pl::PreferenceReader& store, int32_t count, int32_t cap) {
  // The number of keys is capped before the cast, so it fits. A Count of 5000 in a group of 12
  // keys gives 12, and a negative one gives 0.
  int32_t keys = int32_t(std::min(store.Keys().size(), size_t(cap)));
  return std::clamp(count, 0, keys);
}

// The largest lists read back; far beyond what a user builds in the windows.
constexpr int32_t MaxListEntries = 10000;
constexpr int32_t MaxCompilers = 100;

void GroupLoaded(std::string_view group) {
  if (Host.GroupLoaded) Host.GroupLoaded(group);
}

void BindGlobal(GroupIO& io) {
  GlobalSettings& g = Prefs.Global;
  // Written here but read by LoadPreferences, which needs it before the first group is bound.
  if (!io.IsLoading()) io.Writer().WriteInteger("Version", PreferencesVersion);
  io.Int("AutoReload", g.AutoReload);
  io.Int("MemorizeWindow", g.MemorizeWindow);
  io.Text("CurrentLanguage", g.CurrentLanguage);
  io.Text("LanguageFile", g.LanguageFile);
  io.Text("CurrentTheme", g.CurrentTheme);
  // While loading, a directory given on the command line wins over the stored one.
  if (!io.IsLoading() || !g.IsSourceDirectoryFromCommandLine) io.Text("SourceDirectory", g.SourceDirectory);
  // Gives the path the closing "/" it needs for names to be appended: "/home/me" becomes
  // "/home/me/". An empty path stays empty, since "/" would mean the root.
  if (io.IsLoading() && !g.SourceDirectory.empty() && g.SourceDirectory.back() != '/') g.SourceDirectory += '/';
  // The order of the pairs is the order of the keys in the saved file; the pointers let one call
  // serve both directions.
  for (auto [key, value] : {std::pair{"EnableBraceMatch", &g.EnableBraceMatch}, {"EnableKeywordMatch", &g.EnableKeywordMatch},
                            {"EnableKeywordBolding", &g.EnableKeywordBolding}, {"EnableCaseCorrection", &g.EnableCaseCorrection},
                            {"EnableLineNumbers", &g.EnableLineNumbers}, {"EnableAccessibility", &g.EnableAccessibility},
                            {"ShowWhiteSpace", &g.ShowWhiteSpace}, {"UseTabIndentForSplittedLines", &g.UseTabIndentForSplittedLines},
                            {"ShowIndentGuides", &g.ShowIndentGuides}, {"AutoSave", &g.AutoSave}, {"AutoSaveAll", &g.AutoSaveAll},
                            {"SaveSettingsMode", &g.SaveSettingsMode}, {"RunOnce", &g.RunOnce}, {"ShowToolbar", &g.ShowToolbar}})
    io.Int(key, *value);
  // A stored 0 or negative length is read as 1.
  io.Clamped("TabLength", g.TabLength, 1, INT32_MAX);
  for (auto [key, value] : {std::pair{"RealTab", &g.RealTab}, {"MemorizeCursor", &g.MemorizeCursor},
                            {"MemorizeMarkers", &g.MemorizeMarkers}, {"LastFilePattern", &g.LastFilePattern},
                            {"EnableMenuIcons", &g.EnableMenuIcons}, {"DisplayFullPath", &g.DisplayFullPath},
                            {"DisplayDarkMode", &g.DisplayDarkMode}, {"NoSplashScreen", &g.NoSplashScreen},
                            {"AlwaysHideLog", &g.AlwaysHideLog}, {"ShowCompilerProgress", &g.ShowCompilerProgress},
                            {"UseHelpToolF1", &g.UseHelpToolF1}, {"MonitorFileChanges", &g.MonitorFileChanges},
                            {"UpdateCheckInterval", &g.UpdateCheckInterval}, {"UpdateCheckVersions", &g.UpdateCheckVersions},
                            {"LastUpdateCheck", &g.LastUpdateCheck}, {"ScreenReaderChecked", &g.ScreenReaderChecked}})
    io.Int(key, *value);
}

void BindEditor(GroupIO& io) {
  EditorSettings& e = Prefs.Editor;
  for (auto [key, value] : {std::pair{"IsWindowMaximized", &e.IsWindowMaximized}, {"X", &e.X}, {"Y", &e.Y},
                            {"Width", &e.Width}, {"Height", &e.Height}, {"FilesPanelMultiline", &e.FilesPanelMultiline},
                            {"FilesPanelCloseButtons", &e.FilesPanelCloseButtons}, {"FilesPanelNewButton", &e.FilesPanelNewButton}})
    io.Int(key, *value);
  io.Text("CodeFileExtensions", e.CodeFileExtensions);
  io.Text("ExtraWordChars", e.ExtraWordChars);
  // The colours default to the default scheme, which loading puts in force first.
  if (io.IsLoading()) TakeBuiltinSchemeColors(0);
  // Covers the 38 table colours; the two panel colours at 38 and 39 of ColorKeyNames are stored in
  // the ToolsPanel group under other names.
  for (int i = 0; i < ColorCount; i++) {
    ColorEntry& entry = ColorTable[size_t(i)];
    std::string key = ColorKeyNames[size_t(i)];
    io.Int(key, entry.Color);
    if (io.IsLoading()) {
      // Cuts a stored number to 24 bits, so a negative value cannot enter the table.
      entry.Color &= 0xFFFFFF;
      // The flag is stored the other way round and written only for disabled entries, so a colour
      // without a "_Disabled" key is enabled.
      entry.Enabled = io.Reader().ReadInteger(key + "_Disabled", 0) == 0;
    } else if (!entry.Enabled) {
      io.Writer().WriteInteger(key + "_Disabled", 1);
    }
  }
  // Must wait until the loop is done, because an entry may fall back to one that stands later in
  // the table.
  if (io.IsLoading()) ComputeEffectiveColors();
  io.Text("EditorFontName", e.EditorFontName);
  io.Int("EditorFontSize", e.EditorFontSize);
  io.Style("EditorFontStyle", e.EditorFontStyle);
}

void BindProjects(GroupIO& io) {
  io.Text("DefaultProject", Prefs.DefaultProject);
  io.Geometry("ProjectOptions", Prefs.ProjectOptions, 1);
}

// Start_1 .. Start_<n> then StartWords (likewise End_ and EndWords).
void BindWords(GroupIO& io, std::vector<std::string>& words, const std::string& prefix, const std::string& countKey) {
  // BindFolding repeats this limit as 100 when it adds words for older files.
  constexpr int32_t MaxWords = 100;
  if (io.IsLoading()) {
    // A missing count stands for the number of default words, which the caller has put into words.
    int32_t count = std::clamp(io.Reader().ReadInteger(countKey, int32_t(words.size())), 0, MaxWords);
    words.resize(size_t(count));
    // A missing word keeps its default if there is one at that position: with a count of 3 and no
    // Start_2, the second default word stays. Positions beyond the defaults become empty.
    for (int32_t n = 1; n <= count; n++) words[size_t(n - 1)] = io.Reader().ReadString(prefix + std::to_string(n), words[size_t(n - 1)]);
    return;
  }
  int32_t written = 0;
  for (size_t i = 0; i < words.size(); i++) {
    // Only neighbours are compared, so duplicates are dropped when the list is sorted. {"If",
    // "If", "Macro"} is written as Start_1 and Start_2 with a count of 2; the numbers stay without
    // gaps.
    if (i > 0 && words[i] == words[i - 1]) continue;
    io.Writer().WriteString(prefix + std::to_string(++written), words[i]);
  }
  io.Writer().WriteInteger(countKey, written);
}

void BindFolding(GroupIO& io) {
  FoldingSettings& f = Prefs.Folding;
  io.Int("EnableFolding", f.EnableFolding);
  // The defaults are set before BindWords runs, since it takes both the count and the single words
  // from them. Saving must skip this, or it would overwrite the user's lists.
  if (io.IsLoading()) {
    f.FoldStartWords = {";{", "Macro", "Procedure", "ProcedureC", "ProcedureDLL", "ProcedureCDLL", "Module",
                        "DeclareModule", "CompilerIf", "EnableJS", "HeaderSection"};
    f.FoldEndWords = {";}", "EndMacro", "EndProcedure", "EndModule", "EndDeclareModule", "CompilerEndIf",
                      "DisableJS", "EndHeaderSection"};
  }
  BindWords(io, f.FoldStartWords, "Start_", "StartWords");
  BindWords(io, f.FoldEndWords, "End_", "EndWords");
  // Files from before version 520 do not know the module keywords, so they are added to the stored
  // lists. Version 0 means no stored version, and the defaults set above already hold these words.
  if (io.IsLoading() && io.Version() > 0 && io.Version() < 520) {
    for (const char* word : {"Module", "DeclareModule"})
      if (f.FoldStartWords.size() < 100) f.FoldStartWords.push_back(word);
    for (const char* word : {"EndModule", "EndDeclareModule"})
      if (f.FoldEndWords.size() < 100) f.FoldEndWords.push_back(word);
  }
}

// The last two numbers are the Before and After shifts. They cancel out over a complete block:
// Select adds 2, Case takes 1 and gives it back, and EndSelect takes 2. A changed opener therefore
// needs a matching change in its closer.
std::vector<IndentKeyword> BuiltinIndentKeywords() {
  std::vector<IndentKeyword> list;
  auto add = [&](std::initializer_list<const char*> words, int32_t before, int32_t after) {
    for (const char* word : words) list.push_back({word, 0, before, after});
  };
  add({"If", "CompilerIf", "DataSection", "Procedure", "ProcedureC", "ProcedureCDLL", "ProcedureDLL", "For",
       "ForEach", "Repeat", "While", "Import", "ImportC", "Enumeration", "Interface", "Macro", "Structure",
       "StructureUnion", "With"}, 0, 1);
  add({"Else", "ElseIf", "CompilerElse", "Case", "Default", "CompilerCase", "CompilerDefault"}, -1, 1);
  add({"EndIf", "CompilerEndIf", "EndDataSection", "EndProcedure", "Next", "ForEver", "Until", "Wend", "EndImport",
       "EndEnumeration", "EndInterface", "EndMacro", "EndStructure", "EndStructureUnion", "EndWith"}, -1, 0);
  add({"Select", "CompilerSelect"}, 0, 2);
  add({"EndSelect", "CompilerEndSelect"}, -2, 0);
  return list;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The lengths are compared first because std::equal reads b over the length of a.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

void LoadIndentKeywords(GroupIO& io, std::vector<IndentKeyword>& list) {
  int32_t count = PresentCount(io.Reader(), io.Reader().ReadInteger("NbKeywords", 0), MaxListEntries);
  // A file without a usable list, or one from before version 450, gets the built-in keywords.
  if (io.Version() < 450 || count <= 0) {
    list = BuiltinIndentKeywords();
  } else {
    list.clear();
    std::string last;
    for (int32_t i = 0; i < count; i++) {
      std::string n = std::to_string(i), keyword = io.Reader().ReadString("Keyword_" + n, "");
      // Skips a repeat of the keyword just before it. Because last starts empty, an empty first
      // keyword, as a missing key gives, is skipped too.
      if (SameIgnoringCase(keyword, last)) continue;
      last = keyword;
      list.push_back({keyword, 0, io.Reader().ReadInteger("Before_" + n, 0), io.Reader().ReadInteger("After_" + n, 0)});
    }
  }
  // Files with a version lower than "below" were stored without the keyword.
  struct Upgrade {
    int32_t below;
    const char* keyword;
    int32_t before, after;
  };
  constexpr Upgrade Upgrades[] = {{510, "CompilerElseIf", -1, 1}, {520, "DeclareModule", 0, 1},
                                  {520, "EndDeclareModule", -1, 0}, {520, "Module", 0, 1}, {520, "EndModule", -1, 0},
                                  {540, "EnumerationBinary", 0, 1}, {621, "HeaderSection", 0, 1},
                                  {621, "EndHeaderSection", -1, 0}};
  // Runs for stored and built-in lists alike. A file of version 530 gets EnumerationBinary,
  // HeaderSection and EndHeaderSection; without a stored version, all eight are added to the
  // built-in list.
  for (const Upgrade& upgrade : Upgrades)
    if (io.Version() < upgrade.below) list.push_back({upgrade.keyword, 0, upgrade.before, upgrade.after});
}

void BindIndentation(GroupIO& io) {
  IndentationSettings& s = Prefs.Indentation;
  io.Int("IndentMode", s.IndentMode);
  io.Int("BackspaceUnindent", s.BackspaceUnindent);
  if (io.IsLoading()) {
    LoadIndentKeywords(io, s.IndentKeywords);
    return;
  }
  io.Writer().WriteInteger("NbKeywords", int32_t(s.IndentKeywords.size()));
  // These entries are numbered from 0, unlike the other lists of the file, and LoadIndentKeywords
  // counts the same way.
  for (size_t i = 0; i < s.IndentKeywords.size(); i++) {
    std::string n = std::to_string(i);
    io.Writer().WriteString("Keyword_" + n, s.IndentKeywords[i].Keyword);
    io.Writer().WriteInteger("Before_" + n, s.IndentKeywords[i].Before);
    io.Writer().WriteInteger("After_" + n, s.IndentKeywords[i].After);
  }
}

void BindForm(GroupIO& io) {
  FormSettings& f = Prefs.Form;
  for (auto [key, value] : {std::pair{"Variable", &f.Variable}, {"VariableCaption", &f.VariableCaption}, {"Grid", &f.Grid},
                            {"EventProcedure", &f.EventProcedure}, {"FormSkin", &f.FormSkin},
                            {"FormSkinVersion", &f.FormSkinVersion}})
    io.Int(key, *value);
  io.Clamped("GridSize", f.GridSize, 1, INT32_MAX);   // the grid loops and snapping need a step of 1 or more
}

void BindEditHistory(GroupIO& io) {
  EditHistorySettings& h = Prefs.EditHistory;
  io.Int("Enable", h.Enable);
  // The limits here and below protect against damaged values in the file: 0 days or 0 entries are
  // read as 1, and a file size outside 1 KiB to 100 MiB is moved to the nearer limit.
  io.Clamped("Timer", h.Timer, 1, 1440);
  io.Clamped("MaxFileSize", h.MaxFileSize, 1024, 104857600);
  io.Int("PurgeMode", h.PurgeMode);
  io.Clamped("MaxDays", h.MaxDays, 1, INT32_MAX);
  io.Clamped("MaxCount", h.MaxCount, 1, INT32_MAX);
  io.Geometry("Window", h.Window, 2);
  io.Int("WindowSplitter", h.WindowSplitter);
}

// A missing Count and a Count of 0 differ: the first brings in the two sample issues, the second
// means the user emptied the list, and it stays empty.
void LoadIssues(const pl::PreferenceReader& store, std::vector<IssueSetting>& list) {
  list.clear();
  int32_t count = store.ReadInteger("Count", -1);
  if (count < 0) {
    // Takes its colour from the configured editor colours, so the Editor group must have been
    // loaded before Issues.
    list.push_back({"Todo", "\\bTODO\\b.*", 4, ColorOf(ColorIndex::Debugger_WarningColor).Color, 1, 1, 0});
    list.push_back({"Fixme", "\\bFIXME\\b.*", 1, ColorOf(ColorIndex::Debugger_ErrorColor).Color, 1, 1, 0});
    return;
  }
  count = PresentCount(store, count, MaxListEntries);
  for (int32_t n = 1; n <= count; n++) {
    std::string i = std::to_string(n);
    // The priority is held to 0 to 4, the range for which there are priority icons. A missing one
    // reads as 2.
    IssueSetting issue{store.ReadString("Name_" + i, ""), store.ReadString("Expr_" + i, ""),
                std::clamp(store.ReadInteger("Prio_" + i, 2), 0, 4), store.ReadInteger("Color_" + i, 0xFFFFFF),
                store.ReadInteger("Mode_" + i, 0), store.ReadInteger("InTool_" + i, 1),
                store.ReadInteger("InBrowser_" + i, 0)};
    list.push_back(std::move(issue));
  }
}

void BindIssues(GroupIO& io) {
  IssuesSettings& s = Prefs.Issues;
  io.Int("MultiFile", s.MultiFile);
  io.Int("Selected", s.Selected);
  // The keys run from ColSize1 to ColSize5 while the array starts at 0.
  for (int i = 0; i < 5; i++) io.Int("ColSize" + std::to_string(i + 1), s.ColSize[size_t(i)]);
  if (io.IsLoading()) {
    LoadIssues(io.Reader(), s.IssueList);
    return;
  }
  io.Writer().WriteInteger("Count", int32_t(s.IssueList.size()));
  for (size_t n = 0; n < s.IssueList.size(); n++) {
    const IssueSetting& issue = s.IssueList[n];
    std::string i = std::to_string(n + 1);
    io.Writer().WriteString("Name_" + i, issue.Name);
    io.Writer().WriteString("Expr_" + i, issue.Expression);
    io.Writer().WriteInteger("Prio_" + i, issue.Priority);
    io.Writer().WriteInteger("Color_" + i, issue.Color);
    io.Writer().WriteInteger("Mode_" + i, issue.CodeMode);
    io.Writer().WriteInteger("InTool_" + i, issue.InTool);
    io.Writer().WriteInteger("InBrowser_" + i, issue.InBrowser);
  }
}

void BindMiscWindows(GroupIO& io) {
  io.Geometry("Preference", Prefs.Preference, 0);
  io.Geometry("About", Prefs.About, 0);
  io.Geometry("SortSources", Prefs.SortSources, 0);
  io.Geometry("Warning", Prefs.Warning, 1);
  io.Geometry("Build", Prefs.Build, 1);
  io.Geometry("Updates", Prefs.Updates, 0);
}

void BindShortcuts(GroupIO& io) {
  // Restores the standard shortcuts first, so a command without a key in the file gets its
  // standard one and not what an earlier load left.
  if (io.IsLoading()) ResetShortcutTable();
  for (int slot = 0; slot < ShortcutCount; slot++) io.Int(ShortcutDefinitions[size_t(slot)].CommandKey, ShortcutTable[size_t(slot)]);
  // Comes after the loop, when the table holds the values of the file, so that a clash between
  // stored shortcuts can show.
  if (io.IsLoading()) FixFoldShortcutClash();
}

void BindToolbar(GroupIO& io) {
  ToolbarLayout& layout = ToolbarItems;
  io.Int("ItemCount", layout.Count);
  // Keeps the loop below within the table when the stored count is damaged.
  layout.Count = std::clamp(layout.Count, 0, MaxToolbarItems);
  // Items are used from index 1. On loading, entries the file lacks keep what ToolbarItems held
  // before.
  for (int n = 1; n <= layout.Count; n++) {
    ToolbarItem& item = layout.Items[size_t(n)];
    io.Text("Icon_" + std::to_string(n), item.Icon);
    io.Text("Action_" + std::to_string(n), item.Action);
    // Older names are converted on reading, so the next save writes the present ones.
    if (io.IsLoading()) item.Icon = ConvertLegacyToolbarName(item.Icon);
  }
}

// A history is numbered from 1; only entries that are not empty are written.
void BindHistory(GroupIO& io, std::vector<std::string>& history, const std::string& prefix, int32_t size) {
  if (io.IsLoading()) {
    // Emptying the list first means that entries missing from the file do not keep an earlier
    // value.
    history.assign(size_t(size), "");
    for (int32_t n = 1; n <= size; n++) history[size_t(n - 1)] = io.Reader().ReadString(prefix + std::to_string(n), "");
    return;
  }
  // An entry keeps its own number, so gaps stay in the file: with the second of three entries
  // empty, numbers 1 and 3 are written, and loading puts them back in the same places.
  for (size_t n = 0; n < history.size() && int32_t(n) < size; n++)
    if (!history[n].empty() && IsStorableName(history[n])) io.Writer().WriteString(prefix + std::to_string(n + 1), history[n]);
}

void BindFindWindow(GroupIO& io) {
  FindSettings& f = Prefs.Find;
  io.Geometry("", f.Window, 0);
  // Read before the histories because it sets their length, here and in DiffWindow and GrepWindow,
  // which are loaded later for that reason.
  io.Clamped("HistorySize", f.HistorySize, 1, 100);
  for (auto [key, value] : {std::pair{"DoReplace", &f.DoReplace}, {"CaseSensitive", &f.CaseSensitive},
                            {"WholeWord", &f.WholeWord}, {"SelectionOnly", &f.SelectionOnly}, {"AutoWrap", &f.AutoWrap},
                            {"NoComments", &f.NoComments}, {"NoStrings", &f.NoStrings}})
    io.Int(key, *value);
  BindHistory(io, f.SearchHistory, "SearchHistory_", f.HistorySize);
  BindHistory(io, f.ReplaceHistory, "ReplaceHistory_", f.HistorySize);
}

void BindDiffWindow(GroupIO& io) {
  DiffSettings& d = Prefs.Diff;
  io.Geometry("Output", d.Output, 2);
  io.Geometry("Directory", d.Directory, 2);
  io.Geometry("Dialog", d.Dialog, 0);
  for (auto [key, value] : {std::pair{"Vertical", &d.Vertical}, {"Colors", &d.Colors}, {"IgnoreCase", &d.IgnoreCase},
                            {"IgnoreSpaceAll", &d.IgnoreSpaceAll}, {"IgnoreSpaceLeft", &d.IgnoreSpaceLeft},
                            {"IgnoreSpaceRight", &d.IgnoreSpaceRight}, {"Recurse", &d.Recurse}})
    io.Int(key, *value);
  // Five histories share the group, told apart by a number in the key, as in "History_0_1" for the
  // first entry of the first one.
  for (int j = 0; j < 5; j++)
    BindHistory(io, d.DiffHistory[size_t(j)], "History_" + std::to_string(j) + "_", Prefs.Find.HistorySize);
}

void BindGrepWindow(GroupIO& io) {
  GrepSettings& g = Prefs.Grep;
  io.Geometry("", g.Window, 0);
  for (auto [key, value] : {std::pair{"CaseSensitive", &g.CaseSensitive}, {"WholeWord", &g.WholeWord},
                            {"NoComments", &g.NoComments}, {"NoStrings", &g.NoStrings}, {"Recurse", &g.Recurse}})
    io.Int(key, *value);
  BindHistory(io, g.FindHistory, "FindHistory_", Prefs.Find.HistorySize);
  BindHistory(io, g.DirectoryHistory, "DirectoryHistory_", Prefs.Find.HistorySize);
  BindHistory(io, g.ExtensionHistory, "ExtensionHistory_", Prefs.Find.HistorySize);
}

// The empty prefix gives bare keys such as "X" and "Y", which GrepWindow uses as well; hence a
// group of its own.
void BindGrepOutput(GroupIO& io) { io.Geometry("", Prefs.Grep.Output, 1); }

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), ::toupper);
  return text;
}

// UsedPanelTools holds pointers to the entries of PanelToolList, so an entry must not be removed
// while it is in use.
void LoadUsedPanelTools(const pl::PreferenceReader& store, ToolsPanelSettings& s) {
  s.UsedPanelTools.clear();
  int32_t active = store.ReadInteger("ActiveTools", -1);
  if (active == -1) {
    // No stored selection: the tools appear in their default order, and those with order 0 stay
    // out. Sorting a list relinks its nodes, so pointers to the entries remain good. A stored 0
    // does not come here and means no tools.
    s.PanelToolList.sort([](const PanelToolEntry& a, const PanelToolEntry& b) { return a.DefaultPanelOrder < b.DefaultPanelOrder; });
    for (PanelToolEntry& tool : s.PanelToolList)
      if (tool.DefaultPanelOrder != 0) s.UsedPanelTools.push_back(&tool);
    return;
  }
  active = PresentCount(store, active, MaxListEntries);
  for (int32_t n = 1; n <= active; n++) {
    std::string name = Upper(store.ReadString("Tool_" + std::to_string(n), ""));
    auto match = std::find_if(s.PanelToolList.begin(), s.PanelToolList.end(),
                              [&](const PanelToolEntry& tool) { return Upper(tool.ToolId) == name; });
    // A name that matches no present tool is dropped without notice, so a file that names a tool
    // no longer available still loads.
    if (match != s.PanelToolList.end()) s.UsedPanelTools.push_back(&*match);
  }
}

// -1 stands for no font, both here and in the handles of the callers.
int LoadFont(const std::string& name, int32_t size, int32_t style) {
  return Host.LoadFont ? Host.LoadFont(name, size, style) : -1;
}

void BindToolsPanel(GroupIO& io) {
  ToolsPanelSettings& s = Prefs.ToolsPanel;
  for (auto [key, value] : {std::pair{"Width", &s.Width}, {"Side", &s.Side}, {"UseFont", &s.UseFont}, {"UseColors", &s.UseColors}})
    io.Int(key, *value);
  io.Text("Font", s.Font);
  io.Int("Fontsize", s.Fontsize);
  io.Style("FontStyle", s.FontStyle);
  // On loading, the default is the panel colour that the Editor group put in place.
  io.Int("FrontColor", ToolsPanelFrontColor);
  io.Int("BackColor", ToolsPanelBackColor);
  io.Int("NoIndependantColors", s.NoIndependantColors);
  io.Int("AutoHide", s.AutoHide);
  if (io.IsLoading()) {
    s.HideDelay = 0;  // written only
    // Done once name, size and style have been read. Without a name or with the font switched off,
    // the handle becomes -1 and no font is requested.
    s.FontHandle = s.Font.empty() || !s.UseFont ? -1 : LoadFont(s.Font, s.Fontsize, s.FontStyle);
    LoadUsedPanelTools(io.Reader(), s);
    return;
  }
  io.Writer().WriteInteger("HideDelay", std::max(s.HideDelay, 0));
  io.Writer().WriteInteger("ActiveTools", int32_t(s.UsedPanelTools.size()));
  // The numbering from 1 records the order of the tools in the panel.
  for (size_t n = 0; n < s.UsedPanelTools.size(); n++)
    io.Writer().WriteString("Tool_" + std::to_string(n + 1), s.UsedPanelTools[n]->ToolId);
}

void BindToolsPanelMetrics(GroupIO& io) {
  // One group serves all tools, with keys built from the tool's own name and a suffix.
  for (PanelToolEntry& tool : Prefs.ToolsPanel.PanelToolList)
    for (auto [suffix, value] : {std::pair{"_X", &tool.X}, {"_Y", &tool.Y}, {"_Width", &tool.Width},
                                 {"_Height", &tool.Height}, {"_Top", &tool.StayOnTop}})
      io.Int(tool.LongNameKey + suffix, *value);
}

// Each tool with settings of its own reads or writes its own group.
void BindToolGroups(GroupIO& io) {
  for (PanelToolEntry& tool : Prefs.ToolsPanel.PanelToolList) {
    if (!tool.HasPreferences) continue;
    // A tool's function may select another group of the file. That does no harm, because both
    // loading and saving open the next group by name before going on.
    if (io.IsLoading() && tool.PreferenceLoad) tool.PreferenceLoad(io.Reader());
    if (!io.IsLoading() && tool.PreferenceSave) tool.PreferenceSave(io.Writer());
  }
}

void BindFileViewer(GroupIO& io) {
  DialogWindowPosition& w = Prefs.FileViewer;
  for (auto [key, value] : {std::pair{"X", &w.X}, {"Y", &w.Y}, {"Width", &w.Width}, {"Height", &w.Height},
                            {"IsMaximized", &w.IsMaximized}})
    io.Int(key, *value);
  // Must precede the reading of "Path", for which it provides the default. The source directory is
  // known by now, since Global is loaded first.
  if (io.IsLoading() && Prefs.FileViewerPath.empty()) Prefs.FileViewerPath = Prefs.Global.SourceDirectory;
  io.Text("Path", Prefs.FileViewerPath);
  io.Int("Pattern", Prefs.FileViewerPattern);
}

void BindMacroErrorWindow(GroupIO& io) {
  io.Int("Width", Prefs.MacroErrorWidth);
  io.Int("Height", Prefs.MacroErrorHeight);
}

void BindStructureViewer(GroupIO& io) {
  io.Geometry("", Prefs.StructureViewer, 1);
  io.Int("StayOnTop", Prefs.StructureViewerStayOnTop);
}

// "Version 3.10" gives 310: the second word without dots, cut or padded to three digits.
int32_t VersionNumber(const std::string& text) {
  // Text without a blank, such as "Unknown", leaves an empty word, which is padded to "000" and
  // gives 0.
  size_t blank = text.find(' ');
  std::string word = blank == std::string::npos ? "" : text.substr(blank + 1);
  word = word.substr(0, word.find(' '));
  word.erase(std::remove(word.begin(), word.end(), '.'), word.end());
  // Padding before cutting turns "6" into 600, so a bare major version compares correctly with a
  // three-digit one.
  word = (word + "000").substr(0, 3);
  return int32_t(pl::ReadNumberText(word));
}

// Without the host function the result is empty and matches no stored fingerprint, so each
// compiler is probed.
std::string Fingerprint(const std::string& file) { return Host.FileFingerprint ? Host.FileFingerprint(file) : ""; }

void ProbeCompiler(CompilerInfo& info) {
  // Cleared first, so the entry stays invalid when the host has no probe.
  info.IsValid = false;
  if (Host.ReadCompilerVersion) Host.ReadCompilerVersion(info);
}

// Earlier builds listed the installation's own compiler among the additional ones;
// it is none of them, so an entry naming it is dropped when the file is read.
bool IsOwnCompiler(const std::string& executable) {
  std::string own = PreferencesInstallationDirectory + "compilers/mwcompiler";
  // The host's comparison can tell that two different paths name one file; without it the text of
  // the paths decides.
  return Host.IsSameFile ? Host.IsSameFile(executable, own) : executable == own;
}

void LoadExtraCompilers(const pl::PreferenceReader& store) {
  std::vector<CompilerInfo>& list = Prefs.ExtraCompilerList;
  list.clear();
  int32_t count = PresentCount(store, store.ReadInteger("Count", 0), MaxCompilers);
  for (int32_t n = 1; n <= count; n++) {
    std::string key = "Compiler" + std::to_string(n);
    CompilerInfo info;
    info.Executable = store.ReadString(key + "_Exe", "");
    if (IsOwnCompiler(info.Executable)) continue;
    info.Fingerprint = store.ReadString(key + "_Md5", "");
    info.VersionText = store.ReadString(key + "_Version", "Unknown");
    // An unchanged executable is accepted on its stored version text, which spares a run of the
    // probe. A changed, missing or never verified one is probed again.
    if (!info.Fingerprint.empty() && info.Fingerprint == Fingerprint(info.Executable)) {
      info.IsValid = true;
      info.Version = VersionNumber(info.VersionText);
    } else {
      ProbeCompiler(info);
    }
    list.push_back(std::move(info));
  }
  if (Host.SortCompilerList) Host.SortCompilerList(list);
}

void BindMoreCompilers(GroupIO& io) {
  if (io.IsLoading()) {
    LoadExtraCompilers(io.Reader());
    return;
  }
  const std::vector<CompilerInfo>& list = Prefs.ExtraCompilerList;
  io.Writer().WriteInteger("Count", int32_t(list.size()));
  for (size_t n = 0; n < list.size(); n++) {
    std::string key = "Compiler" + std::to_string(n + 1);
    io.Writer().WriteString(key + "_Exe", list[n].Executable);
    // The marker is not a real fingerprint, so a compiler that was invalid at saving is probed
    // again at the next load and can become valid.
    io.Writer().WriteString(key + "_Md5", list[n].IsValid ? list[n].Fingerprint : "-invalid-");
    io.Writer().WriteString(key + "_Version", list[n].VersionText);
  }
}

void BindCompilerDefaults(GroupIO& io) {
  CompilerDefaultsSettings& c = Prefs.CompilerDefaults;
  io.Geometry("", c.Window, 0);
  io.Geometry("ProjectOption", c.ProjectOption, 0);
  for (auto [key, value] : {std::pair{"Debugger", &c.Debugger}, {"Purifier", &c.Purifier}, {"Optimizer", &c.Optimizer},
                            {"InlineASM", &c.InlineASM}, {"XPSkin", &c.XPSkin}, {"Wayland", &c.Wayland},
                            {"VistaAdmin", &c.VistaAdmin}, {"VistaUser", &c.VistaUser}, {"DPIAware", &c.DPIAware},
                            {"DllProtection", &c.DllProtection}, {"SharedUCRT", &c.SharedUCRT}, {"Thread", &c.Thread},
                            {"OnError", &c.OnError}, {"CPU", &c.CPU}, {"ExeFormat", &c.ExeFormat},
                            {"NewLineType", &c.NewLineType}})
    io.Int(key, *value);
  io.Text("SubSystem", c.SubSystem);
  for (auto [key, value] : {std::pair{"ShowErrorLog", &c.ShowErrorLog}, {"TextEncoding", &c.TextEncoding},
                            {"UseCompileCount", &c.UseCompileCount}, {"UseBuildCount", &c.UseBuildCount},
                            {"UseCreateExe", &c.UseCreateExe}})
    io.Int(key, *value);
  // The stored value is ignored: each load starts with 1.
  if (io.IsLoading()) c.TemporaryExe = 1;  // written only
  else io.Writer().WriteInteger("TemporaryExe", c.TemporaryExe);
  io.Int("CustomCompiler", c.CustomCompiler);
  io.Text("CompilerVersion", c.CompilerVersion);
  io.Geometry("CreateApp", c.CreateApp, 0);
  io.Text("WebBrowser", c.WebBrowser);
  // Port numbers end at 65535, and 0 is no port a browser could open.
  io.Clamped("WebServerPort", c.WebServerPort, 1, 65535);
  io.Text("JDK", c.JDK);
  io.Text("AppleTeamID", c.AppleTeamID);
}

void BindCustomKeywords(GroupIO& io) {
  io.Text("File", Prefs.CustomKeywordFile);
  std::vector<std::string>& words = Prefs.CustomKeywordList;
  if (io.IsLoading()) {
    words.clear();
    int32_t count = PresentCount(io.Reader(), io.Reader().ReadInteger("Count", 0), MaxListEntries);
    for (int32_t n = 1; n <= count; n++) words.push_back(io.Reader().ReadString("W" + std::to_string(n), ""));
    // Sorted without regard to letter case, so the list is in order even if the file was edited by
    // hand.
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    return;
  }
  io.Writer().WriteInteger("Count", int32_t(words.size()));
  for (size_t n = 0; n < words.size(); n++) io.Writer().WriteString("W" + std::to_string(n + 1), words[n]);
}

void BindAddTools(GroupIO& io) {
  io.Geometry("", Prefs.AddTools, 1);
  io.Int("EditX", Prefs.AddToolsEditX);
  io.Int("EditY", Prefs.AddToolsEditY);
}

// Older files keep the switches as bits of one number.
void ReadAutoCompleteOptions(AutoCompleteSettings& a, int32_t options) {
  // Returns the masked bits themselves, not 0 or 1: options 0x10 leaves 16 in the Procedure entry.
  auto bits = [&](int32_t mask) { return options & mask; };
  auto& k = a.AutoCompleteItemKinds;
  // The values follow AutoCompleteKindNames. List and Map share one pair of bits, Module keeps its
  // present value because the old number has no bits for it, and Prototype and Label are switched
  // off.
  k = {bits(0x18000), bits(0x60000), bits(0x180000), bits(0x180000), bits(0x30), bits(0x600000), bits(0x1800000),
       bits(0x6000), k[8], 0, bits(0x180), bits(0xC00), 0};
  a.AutoCompleteSources = {bits(0x1), bits(0x2), bits(0x4), bits(0x8), bits(0x1000), bits(0x40), bits(0x200)};
  // Overrides the value that BindAutoComplete has just read from its own key.
  a.AllFileItems = bits(0x1F) ? 1 : 0;
}

void BindAutoComplete(GroupIO& io) {
  AutoCompleteSettings& a = Prefs.AutoComplete;
  for (auto [key, value] : {std::pair{"AddBrackets", &a.AddBrackets}, {"AddSpaces", &a.AddSpaces},
                            {"AddEndKeywords", &a.AddEndKeywords}, {"Width", &a.Width}, {"Height", &a.Height},
                            {"AutoPopup", &a.AutoPopup}, {"CompleteStructures", &a.CompleteStructures},
                            {"CompleteModules", &a.CompleteModules}, {"ProjectItems", &a.ProjectItems},
                            {"AllFileItems", &a.AllFileItems}})
    io.Int(key, *value);
  io.Clamped("AutoPopupLength", a.AutoPopupLength, 1, INT32_MAX);
  // Saving never writes "Options", so a value other than 0 marks an older file. Its bits then
  // replace the single switches, which are not read at all.
  int32_t options = io.IsLoading() ? io.Reader().ReadInteger("Options", 0) : 0;
  if (options != 0) {
    ReadAutoCompleteOptions(a, options);
    return;
  }
  for (int i = 0; i < 13; i++) io.Int(AutoCompleteKindNames[i], a.AutoCompleteItemKinds[size_t(i)]);
  for (int i = 0; i < 7; i++) io.Int(AutoCompleteSourceNames[i], a.AutoCompleteSources[size_t(i)]);
}

void BindRecentFiles(GroupIO& io) {
  // The limit of 100 keeps recent files in slots 1 to 100, clear of the projects that start at 101
  // in the same array.
  io.Clamped("HistorySize", Prefs.RecentHistorySize, 0, 100);
  for (int offset : {0, 100}) {
    std::string prefix = offset == 0 ? "RecentFile_" : "RecentProject_";
    for (int n = 1; n <= Prefs.RecentHistorySize; n++) {
      std::string& entry = Prefs.RecentFiles[size_t(offset + n)];
      if (io.IsLoading()) {
        entry = io.Reader().ReadString(prefix + std::to_string(n), "");
        // On loading, an unsuitable entry is emptied and the next ones are still read.
        if (!IsStorableName(entry)) entry.clear();
        continue;
      }
      // On saving, the first blank or unsuitable entry ends the list; what follows it is not
      // written.
      if (entry.find_first_not_of(' ') == std::string::npos || !IsStorableName(entry)) break;
      io.Writer().WriteString(prefix + std::to_string(n), entry);
    }
  }
}

void BindOpenedFiles(GroupIO& io) {
  std::list<std::string>& files = Prefs.OpenedFiles;
  if (io.IsLoading()) {
    files.clear();
    int32_t count = PresentCount(io.Reader(), io.Reader().ReadInteger("Count", 0), MaxListEntries);
    // A damaged file lacks some entries: those read as "" and are no files to reopen.
    for (int32_t n = 1; n <= count; n++) {
      std::string file = io.Reader().ReadString("OpenedFile_" + std::to_string(n), "");
      // Adding at the front reverses the order of the file: OpenedFile_1 ends up last in the list.
      if (!file.empty()) files.push_front(file);
    }
    io.Text("OpenedProject", Prefs.OpenedProject);
    return;
  }
  // Names are filtered before the count is written, so that Count agrees with the entries and the
  // numbers have no gaps.
  std::vector<std::string> storable;
  for (const std::string& file : files)
    if (IsStorableName(file)) storable.push_back(file);
  io.Writer().WriteInteger("Count", int32_t(storable.size()));
  for (size_t n = 0; n < storable.size(); n++) io.Writer().WriteString("OpenedFile_" + std::to_string(n + 1), storable[n]);
  // A copy is written, so an unsuitable project name is stored as empty without changing the
  // setting itself.
  std::string project = IsStorableName(Prefs.OpenedProject) ? Prefs.OpenedProject : "";
  io.Text("OpenedProject", project);
}

void BindHelp(GroupIO& io) {
  HelpSettings& h = Prefs.Help;
  for (auto [key, value] : {std::pair{"X", &h.X}, {"Y", &h.Y}, {"Width", &h.Width}, {"Height", &h.Height},
                            {"Splitter", &h.Splitter}, {"IsMaximized", &h.IsMaximized}})
    io.Int(key, *value);
}

void BindDebugger(GroupIO& io) {
  DebuggerSettings& d = Prefs.Debugger;
  for (size_t i = 0; i < DebuggerKeys.size(); i++) {
    const DebuggerKey& key = DebuggerKeys[i];
    // The two font kinds go to their own fields; their slots in Values are neither read nor
    // written here.
    if (key.kind == DebuggerKey::FontName) io.Text(key.Key, d.DebugOutFont);
    else if (key.kind == DebuggerKey::FontStyle) io.Style(key.Key, d.DebugOutFontStyle);
    else io.Int(key.Key, d.Values[i]);
  }
  if (!io.IsLoading()) return;
  // Whatever the file says, this setting is on after loading.
  DebuggerSetting("KillOnError") = 1;
  int32_t& timeout = DebuggerSetting("StartupTimeout");
  // Held between 100 and 3600000, so a damaged value can neither end the wait at once nor stretch
  // it without limit.
  timeout = std::clamp(timeout, 100, 3600000);
  // Looks up values that the loop has just read, so it has to stay after it.
  bool useFont = !d.DebugOutFont.empty() && DebuggerSetting("DebugOutUseFont") != 0;
  d.DebugOutFontHandle = useFont ? LoadFont(d.DebugOutFont, DebuggerSetting("DebugOutFontSize"), d.DebugOutFontStyle) : -1;
}

// One group of the file. Saving writes them in table order; a group with
// IsParagraph is set apart by an empty comment line before its header.
struct Group {
  // The header of the group in the file; a renamed group would no longer find its stored settings.
  const char* name;
  void (*bind)(GroupIO&);
  bool isParagraph;
};
// A new group needs a row here and its name in LoadOrder as well.
constexpr Group Groups[] = {
  {"Global", BindGlobal, false},
  {"Editor", BindEditor, true},
  {"Projects", BindProjects, false},
  {"Folding", BindFolding, true},
  {"Indentation", BindIndentation, false},
  {"Form", BindForm, false},
  {"EditHistory", BindEditHistory, false},
  {"Issues", BindIssues, true},
  {"MiscWindows", BindMiscWindows, true},
  {"Shortcuts", BindShortcuts, true},
  {"ToolbarNew", BindToolbar, true},
  {"FindWindow", BindFindWindow, true},
  {"DiffWindow", BindDiffWindow, true},
  {"GrepWindow", BindGrepWindow, true},
  {"GrepOutput", BindGrepOutput, true},
  {"ToolsPanel", BindToolsPanel, true},
  {"ToolsPanelMetrics", BindToolsPanelMetrics, true},
  {"FileViewer", BindFileViewer, true},
  {"MacroErrorWindow", BindMacroErrorWindow, false},
  {"StructureViewer", BindStructureViewer, true},
  {"MoreCompilers", BindMoreCompilers, true},
  {"CompilerDefaults", BindCompilerDefaults, true},
  {"CustomKeywords", BindCustomKeywords, true},
  {"AddTools", BindAddTools, true},
  {"AutoComplete", BindAutoComplete, true},
  {"RecentFiles", BindRecentFiles, true},
  {"OpenedFiles", BindOpenedFiles, true},
  {"Help", BindHelp, true},
  {"Debugger", BindDebugger, true},
};

// Loading reads Projects after the groups whose values its defaults and the
// issue colours depend on.
constexpr const char* LoadOrder[] = {
  "Global", "Editor", "Folding", "Indentation", "Projects", "Form", "EditHistory", "Issues", "MiscWindows",
  "Shortcuts", "ToolbarNew", "FindWindow", "DiffWindow", "GrepWindow", "GrepOutput", "ToolsPanel",
  "ToolsPanelMetrics", "FileViewer", "MacroErrorWindow", "StructureViewer", "MoreCompilers", "CompilerDefaults",
  "CustomKeywords", "AddTools", "AutoComplete", "RecentFiles", "OpenedFiles", "Help", "Debugger",
};
// Compares the counts only, not the names. The order also carries rules: Global comes before
// FileViewer, Editor before Issues and ToolsPanel, and FindWindow before DiffWindow and
// GrepWindow, because the later groups use values of the earlier ones.
static_assert(std::size(LoadOrder) == std::size(Groups));

const Group& GroupNamed(std::string_view name) {
  // The name must exist in Groups, since the end of the table would be dereferenced otherwise.
  return *std::find_if(std::begin(Groups), std::end(Groups), [&](const Group& g) { return name == g.name; });
}

// Selects a group for loading; the toolbar of older files sits in "Toolbar".
void SelectForLoading(pl::PreferenceReader& reader, std::string_view name) {
  // The older group is tried only when the present one is missing, so a file that holds both uses
  // "ToolbarNew".
  if (name == "ToolbarNew" && !reader.SelectGroup("ToolbarNew")) reader.SelectGroup("Toolbar");
  else reader.SelectGroup(std::string(name));
}

// A file the IDE may write over: a missing or empty one, or one that holds a header of
// its own groups (a hand-edited or older file among them). Anything else was named by
// mistake and holds the user's data.
bool IsPreferencesText(const std::optional<std::string>& bytes) {
  // No bytes can mean that the file is missing or that it could not be read. Only a missing one
  // may be created; an existing one is left alone.
  if (!bytes) return !pl::FileExists(PreferencesFileName);
  // Preferences are plain text, so a zero byte shows that the file is something else.
  if (bytes->find('\0') != std::string::npos) return false;
  // Blanks, line breaks and a byte-order mark alone count as an empty file.
  if (bytes->find_first_not_of(" \t\r\n\xEF\xBB\xBF") == std::string::npos) return true;
  pl::PreferenceReader reader;
  reader.Load(*bytes);
  // The older "Toolbar" group is asked for separately, as it has no row in Groups. One known
  // header is enough.
  return reader.SelectGroup("Toolbar") ||
         std::any_of(std::begin(Groups), std::end(Groups), [&](const Group& g) { return reader.SelectGroup(g.name); });
}

}  // namespace

// Set anew by each load. While it is true, SavePreferences writes nothing, so a wrongly named file
// keeps its contents.
bool PreferencesFileRefused = false;

void LoadPreferences() {
  LoadColorSchemes(PreferencesInstallationDirectory);
  std::optional<std::string> bytes = pl::ReadFileBytes(PreferencesFileName, pl::MaxPreferenceFileSize);
  // Judged before the text is handed to the reader, so nothing from a foreign file reaches the
  // settings.
  PreferencesFileRefused = !IsPreferencesText(bytes);
  pl::PreferenceReader reader;
  if (bytes && !PreferencesFileRefused) reader.Load(*bytes);  // else every setting takes its default
  reader.SelectGroup("Global");
  // The version is read ahead of the groups because Folding and Indentation adapt older files by
  // it. It is 0 when the file has none.
  GroupIO io(reader, reader.ReadInteger("Version", 0));
  for (const char* name : LoadOrder) {
    SelectForLoading(reader, name);
    GroupNamed(name).bind(io);
    // The tools' own groups come right after this one, the same place that SavePreferences gives
    // them.
    if (std::string_view(name) == "ToolsPanelMetrics") BindToolGroups(io);
    // Sent after the group has been read completely, so the host can already use its settings.
    GroupLoaded(name);
  }
}

// The file is written whole to a temporary file and renamed over the old one,
// so a failed save leaves the old settings as they were.
bool SavePreferences() {
  // Returns without a message; the caller can tell this case apart by the flag.
  if (PreferencesFileRefused) return false;
  pl::PreferenceWriter writer;
  writer.WriteComment(" Torvane IDE Preference File");
  writer.WriteComment("");
  writer.WriteComment("");
  GroupIO io(writer);
  for (const Group& group : Groups) {
    if (group.isParagraph) writer.WriteComment("");
    writer.WriteGroup(group.name);
    // This group has its empty comment line after the header, not before it.
    if (std::string_view(group.name) == "Projects") writer.WriteComment("");
    group.bind(io);
    if (std::string_view(group.name) == "ToolsPanelMetrics") BindToolGroups(io);
  }
  if (writer.Save(PreferencesFileName)) return true;
  // The English text is passed along with the catalogue key, and the file name is filled in
  // afterwards.
  std::string text = CatalogText("Misc", "PreferenceError",
                                 "Your settings can't be saved!\nThe file '%filename%' cannot be created.");
  size_t at = text.find("%filename%");
  // A translated text may lack the placeholder and is then shown as it is. The 10 is the length of
  // "%filename%".
  if (at != std::string::npos) text.replace(at, 10, PreferencesFileName);
  if (Host.ShowMessage) Host.ShowMessage("Mallowscript", text);
  return false;
}
