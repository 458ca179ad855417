// Icon themes: opening an archive, parsing its "theme.prefs", and loading the
// IDE's icons into their fixed image numbers with the built-in fallbacks.
#include "iconthemes.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/system/files.h"
#include "preferences.h"
#include "toolbarconfig.h"

// Fills the IDE's images from a theme archive, either the one compiled in or a file of the
// "themes/" folder. OpenIconTheme lists the archive's entries and lets ParseThemePrefs map icon
// keys to them; LoadThemeImage then inflates an entry and hands it to the host's decoder. The open
// theme lives in three shared vectors, so opening a theme closes the one before, and key pointers
// die with CloseIconTheme. LoadThemeIcons runs the whole sequence: built-in fallbacks first, then
// the chosen theme over them.
extern const uint8_t DefaultIconTheme[];
extern const size_t DefaultIconThemeSize;

ThemeInfoTexts ThemeInfo;

namespace {

// ThemeIconKeys points into this vector, so it must not grow or be reassigned while a theme is
// open.
std::vector<ZipEntry> ThemeZipEntries;
std::vector<ThemeIconKey> ThemeIconKeys;
// Kept until the theme is closed, because entries are inflated one at a time long after the
// directory was read.
std::vector<uint8_t> ThemeArchiveMemory;  // a theme read from a file; empty for the built-in one

// 30 MiB; a file of exactly this size is already refused.
constexpr size_t MaxThemeFileSize = 30 * 1024 * 1024;

// One icon of a section, with the image number it fills. A released icon is
// removed before loading, so a theme without it leaves no image; the others
// keep what they had. Fallback icons come from the built-in theme first.
struct SectionIcon {
  const char* key;
  int image;
  bool isReleased;
  bool isFallback;
};
// No row sets both flags: the second pass frees a released image before it tries the chosen theme,
// which would throw away the fallback just loaded. The image numbers are fixed targets, so two
// rows must not share one. Keys may be in mixed case, as LoadThemeImage lowers them.
constexpr SectionIcon SectionIcons[] = {
  {"Misc:FilePanelNew", 50, false, true}, {"Misc:FilePanelProject", 51, true, false},
  {"Template:Add", 53, false, true}, {"Template:Edit", 54, false, true}, {"Template:Remove", 55, false, true},
  {"Template:AddDirectory", 56, false, true}, {"Template:RemoveDirectory", 57, false, true},
  {"Template:Template", 58, false, true}, {"Template:Directory", 59, false, true},
  {"Template:Up", 60, false, true}, {"Template:Down", 61, false, true},
  {"FileViewer:Open", 5, false, true}, {"FileViewer:Close", 6, false, true},
  {"FileViewer:Left", 7, false, true}, {"FileViewer:Right", 8, false, true},
  {"WebView:OpenBrowser", 123, false, true},
  {"Help:Back", 183, false, true}, {"Help:Forward", 184, false, true}, {"Help:Home", 185, false, true},
  {"Help:Previous", 186, false, true}, {"Help:Next", 187, false, true}, {"Help:OpenHelp", 188, false, true},
  {"Compiler:AddTarget", 62, false, true}, {"Compiler:EditTarget", 63, false, true},
  {"Compiler:CopyTarget", 64, false, true}, {"Compiler:RemoveTarget", 65, false, true},
  {"Compiler:TargetUp", 66, false, true}, {"Compiler:TargetDown", 67, false, true},
  {"Compiler:DefaultTarget", 68, false, true}, {"Compiler:NormalTarget", 69, false, true},
  {"Compiler:DisabledTarget", 70, false, true}, {"Compiler:TargetNotDone", 177, false, true},
  {"Compiler:TargetOK", 178, false, true}, {"Compiler:TargetError", 179, false, true},
  {"Compiler:TargetWarning", 180, false, true},
  {"Explorer:AddFavorite", 205, false, true}, {"Explorer:RemoveFavorite", 206, false, true},
  {"Explorer:File", 207, false, false}, {"Explorer:FileTQ", 208, false, false},
  {"Explorer:Directory", 209, false, false},
  {"ProcedureBrowser:BackColor", 210, true, false}, {"ProcedureBrowser:CopyClipboard", 211, true, false},
  {"ProcedureBrowser:EnableFolding", 212, true, false}, {"ProcedureBrowser:FilterClear", 213, true, false},
  {"ProcedureBrowser:FrontColor", 214, true, false}, {"ProcedureBrowser:HideModuleNames", 215, true, false},
  {"ProcedureBrowser:HighlightProcedure", 216, true, false}, {"ProcedureBrowser:RestoreColor", 217, true, false},
  {"ProcedureBrowser:ScrollProcedure", 218, true, false}, {"ProcedureBrowser:SwitchButtons", 219, true, false},
  {"Diff:Open1", 189, false, true}, {"Diff:Open2", 190, false, true}, {"Diff:Refresh", 191, false, true},
  {"Diff:Colors", 192, false, true}, {"Diff:Swap", 193, false, true}, {"Diff:Vertical", 194, false, true},
  {"Diff:HideFiles", 195, false, true}, {"Diff:Up", 196, false, true}, {"Diff:Down", 197, false, true},
  {"Diff:DiffTool", 198, false, true}, {"Diff:FileEqual", 199, true, false}, {"Diff:FileAdd", 200, true, false},
  {"Diff:FileDelete", 201, true, false}, {"Diff:FileModify", 202, true, false},
  {"ProjectPanel:InternalFiles", 71, true, false}, {"ProjectPanel:ExternalFiles", 72, true, false},
  {"ProjectPanel:Directory", 73, true, false}, {"ProjectPanel:File", 74, true, false},
  {"ProjectPanel:FileScanned", 75, true, false}, {"ProjectPanel:Open", 76, true, false},
  {"ProjectPanel:AddFile", 77, true, false}, {"ProjectPanel:RemoveFile", 78, true, false},
  {"ProjectPanel:RescanFile", 79, true, false},
  {"History:Session", 221, true, false}, {"History:File", 222, true, false},
  {"History:EventCreate", 223, true, false}, {"History:EventOpen", 224, true, false},
  {"History:EventClose", 225, true, false}, {"History:EventSave", 226, true, false},
  {"History:EventSaveAs", 227, true, false}, {"History:EventReload", 228, true, false},
  {"History:EventEdit", 229, true, false},
  {"Issues:SingleFile", 80, false, true}, {"Issues:MultiFile", 81, false, true}, {"Issues:Export", 82, false, true},
  {"Issues:AllIssues", 83, true, false}, {"Issues:Priority0", 84, true, false}, {"Issues:Priority1", 85, true, false},
  {"Issues:Priority2", 86, true, false}, {"Issues:Priority3", 87, true, false}, {"Issues:Priority4", 88, true, false},
  {"FormIcons:Cursor", 89, false, true}, {"FormIcons:Button", 90, false, true},
  {"FormIcons:ButtonImage", 91, false, true}, {"FormIcons:Calendar", 92, false, true},
  {"FormIcons:Canvas", 93, false, true}, {"FormIcons:CheckBox", 94, false, true},
  {"FormIcons:ComboBox", 95, false, true}, {"FormIcons:Container", 96, false, true},
  {"FormIcons:Date", 97, false, true}, {"FormIcons:Editor", 98, false, true},
  {"FormIcons:ExplorerCombo", 99, false, true}, {"FormIcons:ExplorerList", 100, false, true},
  {"FormIcons:ExplorerTree", 101, false, true}, {"FormIcons:Frame3D", 102, false, true},
  {"FormIcons:HyperLink", 103, false, true}, {"FormIcons:Image", 104, false, true},
  {"FormIcons:IPAddress", 105, false, true}, {"FormIcons:ListIcon", 106, false, true},
  {"FormIcons:ListView", 107, false, true}, {"FormIcons:Menu", 108, false, true},
  {"FormIcons:Option", 109, false, true}, {"FormIcons:Panel", 110, false, true},
  {"FormIcons:ProgressBar", 111, false, true}, {"FormIcons:ScrollArea", 112, false, true},
  {"FormIcons:ScrollBar", 113, false, true}, {"FormIcons:Spin", 114, false, true},
  {"FormIcons:Splitter", 115, false, true}, {"FormIcons:Status", 116, false, true},
  {"FormIcons:String", 117, false, true}, {"FormIcons:Text", 118, false, true},
  {"FormIcons:ToolBar", 119, false, true}, {"FormIcons:TrackBar", 120, false, true},
  {"FormIcons:Tree", 121, false, true}, {"FormIcons:Web", 122, false, true},
};

// The unsigned parameter keeps bytes above 0x7F from reaching tolower as negative values, which it
// does not allow.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Strips blanks only; the parser has removed tabs before. Text of nothing but blanks gives "".
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Without a byte-order mark the text is Latin-1; its names are compared in
// lower case, which only needs the ASCII letters, so the bytes stay as they are.
void ParseThemePrefs(std::string text) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  std::unordered_map<std::string, const ZipEntry*> entries;   // by lower-case name, the first of each
  // The map holds pointers to the entries, which end up in ThemeIconKeys. Full entry names count,
  // folder included.
  for (const ZipEntry& entry : ThemeZipEntries) entries.emplace(Lower(entry.Name), &entry);
  std::unordered_set<std::string> defined;
  std::string section;
  size_t pos = 0;
  while (pos <= text.size()) {
    // A CR LF pair ends the line twice, and the empty line in between is skipped below. Text
    // without a final line break is covered by taking its end.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Tabs vanish wherever they stand, also inside a value.
    line.erase(std::remove(line.begin(), line.end(), '\t'), line.end());
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // "[ Menu ]" gives "menu". Without a closing bracket the rest of the line is the name.
      section = Lower(Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      continue;
    }
    size_t equals = line.find('=');
    // Lines before the first section header are dropped, as no key could be formed for them.
    if (equals == std::string::npos || section.empty()) continue;
    std::string key = Lower(Trim(line.substr(0, equals))), value = Trim(line.substr(equals + 1));
    // This section carries descriptive text and never yields icon keys.
    if (section == "theme") {
      if (key == "info1") ThemeInfo.Info1 = value;
      else if (key == "info2") ThemeInfo.Info2 = value;
      else if (key == "info3") ThemeInfo.Info3 = value;
      continue;
    }
    auto entry = value.empty() ? entries.end() : entries.find(Lower(value));
    std::string iconKey = section + ":" + key;
    // The key is marked as defined only once its image is found. So "Save=missing.png" followed by
    // "Save=save.png" under "[Menu]" maps "menu:save" to save.png, while a third line for it would
    // be ignored.
    if (entry != entries.end() && defined.insert(iconKey).second) ThemeIconKeys.push_back({iconKey, entry->second});
  }
}

bool ReadThemeFile(const std::string& file) {
  int64_t size = pl::FileSize(file);
  // The size is tested before reading, so an oversized file is never brought into memory.
  if (size < 0 || size_t(size) >= MaxThemeFileSize) return false;
  std::optional<std::string> bytes = pl::ReadFileBytes(file);
  if (!bytes || bytes->size() >= MaxThemeFileSize) return false;   // it may have grown meanwhile
  ThemeArchiveMemory.assign(bytes->begin(), bytes->end());
  return true;
}

void FreeImage(int image) {
  if (Host.FreeImage) Host.FreeImage(image);
}

// With fallbacksOnly the rows not marked as fallback are left untouched, including their release.
// The result of LoadThemeImage is ignored: an icon the theme lacks keeps its earlier image unless
// that was just freed.
void LoadSectionIcons(bool fallbacksOnly) {
  for (const SectionIcon& icon : SectionIcons) {
    if (fallbacksOnly && !icon.isFallback) continue;
    if (icon.isReleased) FreeImage(icon.image);
    LoadThemeImage(icon.image, icon.key);
  }
}

}  // namespace

// A result of 0 leaves nothing open on each path, so the caller has to close only after a positive
// one. ThemeInfo is reset here and not by closing, and thus stays readable after the theme is
// gone.
int OpenIconTheme(const std::string& ThemeFile) {
  CloseIconTheme();
  ThemeInfo = {};
  const uint8_t* archive = DefaultIconTheme;
  size_t size = DefaultIconThemeSize;
  if (!ThemeFile.empty()) {
    if (!ReadThemeFile(ThemeFile)) return 0;
    archive = ThemeArchiveMemory.data();
    size = ThemeArchiveMemory.size();
  }
  // The size and pointer refer either to the compiled-in data or to ThemeArchiveMemory, which must
  // not change from here on.
  if (ReadZipDirectory(archive, size, ThemeZipEntries) == 0) {
    CloseIconTheme();
    return 0;
  }
  // The first "theme.prefs" in any folder and letter case is taken. If it is absent or cannot be
  // inflated, no keys arise and the theme counts as unusable.
  auto prefs = std::find_if(ThemeZipEntries.begin(), ThemeZipEntries.end(),
                            [](const ZipEntry& e) { return Lower(pl::GetFilePart(e.Name)) == "theme.prefs"; });
  if (prefs != ThemeZipEntries.end())
    if (auto text = InflateZipEntry(*prefs)) ParseThemePrefs(std::string(text->begin(), text->end()));
  if (ThemeIconKeys.empty()) CloseIconTheme();
  return int(ThemeIconKeys.size());
}

// Does no harm when nothing is open. The keys go first, since they point into the entries.
void CloseIconTheme() {
  ThemeIconKeys.clear();
  ThemeZipEntries.clear();
  ThemeArchiveMemory.clear();
  ThemeArchiveMemory.shrink_to_fit();
}

// Gives 0 for an unknown key, for data that does not inflate, and when the host has no decoder. In
// these cases Image is not touched here.
int LoadThemeImage(int Image, const std::string& Key) {
  std::string key = Lower(Key);
  auto match = std::find_if(ThemeIconKeys.begin(), ThemeIconKeys.end(), [&](const ThemeIconKey& k) { return k.Key == key; });
  if (match == ThemeIconKeys.end()) return 0;
  auto bytes = InflateZipEntry(*match->Entry);
  if (!bytes || !Host.DecodeImage) return 0;
  return Host.DecodeImage(Image, *bytes);
}

bool IsSameIconTheme(const std::string& InstallationDirectory, const std::string& A, const std::string& B) {
  if (A == B) return true;
  // The built-in theme is never the same as a named one. Without the host's file comparison, two
  // different names count as two themes.
  if (A.empty() || B.empty() || !Host.IsSameFile) return false;
  return Host.IsSameFile(InstallationDirectory + "themes/" + A, InstallationDirectory + "themes/" + B);
}

// CurrentTheme is both input and result: when the named theme cannot be opened it is emptied,
// which also changes the caller's setting. The return value is 0 in every case.
int LoadThemeIcons(const std::string& InstallationDirectory, std::string& CurrentTheme) {
  if (!CurrentTheme.empty()) {
    // Puts the built-in icons in place first, so a chosen theme that lacks some of them still
    // leaves an image there.
    if (OpenIconTheme("") > 0) LoadSectionIcons(true);
    CloseIconTheme();
    if (OpenIconTheme(InstallationDirectory + "themes/" + CurrentTheme) == 0) CurrentTheme.clear();
  }
  if (CurrentTheme.empty()) OpenIconTheme("");
  // CommandIcons is used from index 1. These icons get no built-in fallback: a key missing from
  // the chosen theme leaves Image at 0.
  for (int i = 1; i <= CommandIconCount; i++) {
    CommandIcon& icon = CommandIcons[size_t(i)];
    // The old image is released because the next line asks for a new one instead of reusing its
    // number.
    if (icon.Image) FreeImage(icon.Image);
    icon.Image = LoadThemeImage(-1, icon.IconKey);
  }
  LoadSectionIcons(false);
  CloseIconTheme();
  return 0;
}

int GetCommandIcon(int Command) {
  // Several entries may carry the same command; one without an image is passed over in favour of a
  // later one that has it.
  for (int i = 1; i <= CommandIconCount; i++)
    if (CommandIcons[size_t(i)].CommandId == Command && CommandIcons[size_t(i)].Image) return CommandIcons[size_t(i)].Image;
  return 0;
}

// The list is empty unless a theme is open, and the Entry pointers in it end with CloseIconTheme.
const std::vector<ThemeIconKey>& OpenThemeKeys() { return ThemeIconKeys; }
