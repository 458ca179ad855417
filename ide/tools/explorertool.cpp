// The explorer tool: a folder of the file system filtered by a file pattern, as
// a list or a tree, above the list of favourite files and folders. Double
// clicks open files as sources; files drag out and folders drop in.
#include <filesystem>

#include "dispatcher.h"
#include "externaltools/externaltools.h"
#include "sources/opensources.h"
#include "paneltools_private.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"
#include "tools/data/paneldata.h"
#include "tools/tools.h"
#include "utilities.h"

namespace {

constexpr int AddFavoriteImage = 205, RemoveFavoriteImage = 206, FileImage = 207, NativeFileImage = 208,
              DirectoryImage = 209;

// PreferenceLoad repeats these defaults for keys that are absent, so a changed default has to be
// changed in both places.
struct ExplorerSettings {
  int32_t Mode = 0;        // 0 list, 1 tree
  int32_t Pattern = 0;     // entry of the pattern box
  int32_t SavePath = 1;    // the folder shown is kept for the next start
  int32_t ShowHidden = 0;
  int32_t Splitter = 90;   // height of the favourites below the splitter
  std::vector<std::string> Favorites;  // folders end in "/"
};
ExplorerSettings Explorer;
// Create clears it and Resize sets it, which separates putting the kept height into the splitter
// from reading the height back out.
bool IsSplitterPlaced = false;              // the first layout after creation placed it
// Filled in the same order as the box's rows, so a row number serves as the index here.
std::vector<std::string> PatternList;       // the pattern of each entry of the pattern box

// Falls back to "*", which covers the time before FillExplorerPatternCombos has filled the list.
std::string CurrentPattern() {
  return Explorer.Pattern >= 0 && size_t(Explorer.Pattern) < PatternList.size() ? PatternList[size_t(Explorer.Pattern)] : "*";
}

// Keeps the final slash: "/src/a.txt" gives "/src/", a path ending in "/" comes back unchanged,
// and one without a slash gives an empty text.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// Works on the text alone without asking the file system, so the path need not exist and links are
// not resolved. "/src/lib/.." becomes "/src/".
std::string Normalised(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

// The selected entries as paths; folders end in "/" and are left out with filesOnly.
std::vector<std::string> SelectedPaths(bool filesOnly) {
  std::vector<std::string> paths;
  // The tree gives one entry, whose path is the gadget's text. The list can have several rows
  // selected and is walked row by row further down.
  if (Explorer.Mode == 1) {
    int item = pl::GetGadgetState(GADGET_Explorer);
    if (item < 0) return paths;
    std::string path = pl::GetGadgetText(GADGET_Explorer);
    if (!path.ends_with('/') || !filesOnly) paths.push_back(path);
    return paths;
  }
  std::string folder = FolderOf(pl::GetGadgetText(GADGET_Explorer));
  for (int item = 0; item < pl::CountGadgetItems(GADGET_Explorer); item++) {
    if (!(pl::GetGadgetItemState(GADGET_Explorer, item) & pl::ItemSelected)) continue;
    bool isFolder = pl::GetGadgetItemData(GADGET_Explorer, item) == 1;
    if (isFolder && filesOnly) continue;
    std::string path = Normalised(folder + pl::GetGadgetItemText(GADGET_Explorer, item));
    // The slash marks the path as a folder for the favourites, which have no other flag for it.
    // Normalising ".." may already have left one at the end.
    if (isFolder && !path.ends_with('/')) path += "/";
    paths.push_back(path);
  }
  return paths;
}

void AddFavoriteRow(int position, const std::string& path) {
  FavoriteIcon icon;
  // The call also fills icon, so it has to come before the image is chosen.
  std::string text = FavoriteItemText(path, icon);
  int image = icon == FavoriteFolder ? DirectoryImage : icon == FavoriteNativeFile ? NativeFileImage : FileImage;
  pl::AddGadgetItem(GADGET_Explorer_Favorites, position, text, image);
}

// Row i must show Favorites[i], because FavoritesEvent and the remove button use the row number as
// an index. Code that changes the vector therefore refills the list or removes the same row.
void FillFavorites() {
  pl::ClearGadgetItems(GADGET_Explorer_Favorites);
  for (const std::string& path : Explorer.Favorites) AddFavoriteRow(-1, path);
}

// The folder must end in "/", since the pattern is joined directly to it.
void ShowFolder(const std::string& folder) {
  ExplorerPath = folder;
  pl::SetGadgetText(GADGET_Explorer, folder + CurrentPattern());
}

// The pattern box comes first because FillExplorerPatternCombos fills only boxes that exist. That
// call also brings Explorer.Pattern into range, which CurrentPattern needs for the folder view's
// first text.
void Create(PanelTool& tool) {
  pl::ComboBoxGadget(GADGET_Explorer_Pattern, 0, 0, 10, 10);
  FillExplorerPatternCombos();
  // An empty path becomes "/" here, so the text built below always has a folder part.
  if (!ExplorerPath.ends_with('/')) ExplorerPath += "/";
  std::string text = ExplorerPath + CurrentPattern();
  int hidden = Explorer.ShowHidden ? pl::ExplorerShowHidden : 0;
  if (Explorer.Mode == 1) pl::ExplorerTreeGadget(GADGET_Explorer, 0, 0, 10, 10, text, hidden);
  else pl::ExplorerListGadget(GADGET_Explorer, 0, 0, 10, 10, text, pl::ExplorerMultiSelect | hidden);
  pl::ListIconGadget(GADGET_Explorer_Favorites, 0, 0, 10, 10, Language("ToolsPanel", "Favorites"), 150);
  pl::SplitterGadget(GADGET_Explorer_Splitter, 0, 0, 10, 10, pl::SplitterSecondFixed);
  pl::SetSplitterSide(GADGET_Explorer_Splitter, 0, GADGET_Explorer);
  pl::SetSplitterSide(GADGET_Explorer_Splitter, 1, GADGET_Explorer_Favorites);
  ToolImageButton(GADGET_Explorer_AddFavorite, AddFavoriteImage, Language("ToolsPanel", "AddFavorite"));
  ToolImageButton(GADGET_Explorer_RemoveFavorite, RemoveFavoriteImage, Language("ToolsPanel", "RemoveFavorite"));
  pl::EnableGadgetDrop(GADGET_Explorer_Favorites, true, false);
  ApplyToolsPanelStyle(tool, GADGET_Explorer);
  ApplyToolsPanelStyle(tool, GADGET_Explorer_Favorites);
  // The splitter is new and has no useful position yet, so the next Resize must apply the kept
  // height instead of reading one back.
  IsSplitterPlaced = false;
  FillFavorites();
}

// The splitter takes the height left between the pattern box and the button row. In its own window
// it ends at height - bh - 5, five pixels above the buttons; in the panel it ends at height - bh -
// 6, four pixels above them.
void Resize(PanelTool& tool, int width, int height) {
  int bw = 0, bh = 0, pw = 0, ph = 0;
  pl::GadgetRequiredSize(GADGET_Explorer_AddFavorite, bw, bh);
  pl::GadgetRequiredSize(GADGET_Explorer_Pattern, pw, ph);
  if (IsInOwnWindow(tool)) {
    pl::ResizeGadget(GADGET_Explorer_Pattern, 5, 5, width - 10, ph);
    pl::ResizeGadget(GADGET_Explorer_Splitter, 5, ph + 10, width - 10, height - ph - bh - 15);
    pl::ResizeGadget(GADGET_Explorer_AddFavorite, width - 2 * bw - 11, height - bh, bw, bh);
    pl::ResizeGadget(GADGET_Explorer_RemoveFavorite, width - bw - 5, height - bh, bw, bh);
  } else {
    pl::ResizeGadget(GADGET_Explorer_Pattern, 0, 0, width, ph);
    pl::ResizeGadget(GADGET_Explorer_Splitter, 0, ph + 1, width, height - ph - bh - 7);
    pl::ResizeGadget(GADGET_Explorer_AddFavorite, width - 2 * bw - 6, height - bh - 2, bw, bh);
    pl::ResizeGadget(GADGET_Explorer_RemoveFavorite, width - bw, height - bh - 2, bw, bh);
  }
  // Only the list form has a column to widen; in mode 1 the gadget is a tree.
  if (Explorer.Mode == 0) pl::SetGadgetColumnWidth(GADGET_Explorer, 0, pl::GadgetWidth(GADGET_Explorer) - 8);
  pl::SetGadgetColumnWidth(GADGET_Explorer_Favorites, 0, pl::GadgetWidth(GADGET_Explorer_Favorites) - 8);
  int splitterHeight = pl::GadgetHeight(GADGET_Explorer_Splitter);
  // Without a usable height there is nothing to place, and reading back would overwrite the kept
  // favourites height with 0.
  if (splitterHeight <= 0) return;
  if (!IsSplitterPlaced) {
    // The gadget's state counts from the top while the setting counts from the bottom. A splitter
    // 400 high with a kept 90 is set to 310; if it is later found at 250, 150 is kept.
    pl::SetGadgetState(GADGET_Explorer_Splitter, std::max(splitterHeight - Explorer.Splitter, 0));
    IsSplitterPlaced = true;
  } else {
    Explorer.Splitter = std::max(splitterHeight - pl::GetGadgetState(GADGET_Explorer_Splitter), 0);
  }
}

void FolderViewEvent() {
  // Runs on each event of the view, so ExplorerPath follows the user's browsing and PreferenceSave
  // writes the folder last seen.
  ExplorerPath = FolderOf(pl::GetGadgetText(GADGET_Explorer));
  if (PanelToolEventType == pl::GadgetDragStart) {
    std::string files, folder = FolderOf(pl::GetGadgetText(GADGET_Explorer));
    if (Explorer.Mode == 1) {
      files = pl::GetGadgetText(GADGET_Explorer);
    } else {
      for (int item = 0; item < pl::CountGadgetItems(GADGET_Explorer); item++) {
        std::string name = pl::GetGadgetItemText(GADGET_Explorer, item);
        // The ".." row is left out, or dragging it would hand over the parent folder. The paths
        // are joined by line feeds, with none before the first.
        if ((pl::GetGadgetItemState(GADGET_Explorer, item) & pl::ItemSelected) && name != "..")
          files += (files.empty() ? "" : "\n") + folder + name;
      }
    }
    if (!files.empty()) pl::DragFiles(GADGET_Explorer, files);
  } else if (PanelToolEventType == pl::GadgetLeftDoubleClick) {
    // The selection is collected in full before the first file opens, so events handled by
    // FlushEvents cannot disturb the loop. Folders are left out.
    for (const std::string& file : SelectedPaths(true)) {
      OpenSourceFile(file, true);
      FlushEvents();
    }
  }
}

void FavoritesEvent() {
  int item = pl::GetGadgetState(GADGET_Explorer_Favorites);
  // A state of -1 means that no row is selected, so events without a row end here.
  if (item < 0 || size_t(item) >= Explorer.Favorites.size()) return;
  // A copy, which stays valid whatever the calls below do to the favourites.
  const std::string path = Explorer.Favorites[size_t(item)];
  if (PanelToolEventType == pl::GadgetLeftDoubleClick) {
    // The final slash alone decides between showing a folder and opening a source.
    if (path.ends_with('/')) ShowFolder(path);
    else OpenSourceFile(path, true);
  } else if (PanelToolEventType == pl::GadgetDragStart) {
    pl::DragFiles(GADGET_Explorer_Favorites, path);
  }
}

void Events(PanelTool&, int gadget) {
  if (IsFocusChangeEvent()) return;
  switch (gadget) {
    case GADGET_Explorer: FolderViewEvent(); break;
    case GADGET_Explorer_Favorites: FavoritesEvent(); break;
    case GADGET_Explorer_AddFavorite:
      // AddFavorite gets IsSameFile as its test for paths already in the list. The rows are then
      // rebuilt as a whole, so they match the vector whichever paths were taken.
      for (const std::string& path : SelectedPaths(false)) AddFavorite(Explorer.Favorites, path, IsSameFile);
      FillFavorites();
      break;
    case GADGET_Explorer_RemoveFavorite:
      if (int item = pl::GetGadgetState(GADGET_Explorer_Favorites); item >= 0 && size_t(item) < Explorer.Favorites.size()) {
        // The entry and its row go together, which keeps the later row numbers matching without a
        // refill.
        Explorer.Favorites.erase(Explorer.Favorites.begin() + item);
        pl::RemoveGadgetItem(GADGET_Explorer_Favorites, item);
      }
      break;
    case GADGET_Explorer_Pattern:
      if (int entry = pl::GetGadgetState(GADGET_Explorer_Pattern); entry >= 0 && entry != Explorer.Pattern) {
        // Must be set before ShowFolder, which takes the pattern from it. The folder stays the
        // same and only the part behind the last slash is replaced.
        Explorer.Pattern = entry;
        ShowFolder(FolderOf(pl::GetGadgetText(GADGET_Explorer)));
      }
      break;
  }
}

void PreferenceLoad(PanelTool&, const pl::PreferenceReader& file) {
  pl::PreferenceReader reader = ToolGroup(file, "Explorer");
  Explorer.Mode = reader.ReadInteger("Mode", 0);
  Explorer.Pattern = reader.ReadInteger("Pattern", 0);
  Explorer.SavePath = reader.ReadInteger("SavePath", 1);
  Explorer.ShowHidden = reader.ReadInteger("ShowHidden", 0);
  Explorer.Splitter = reader.ReadInteger("Splitter", 90);
  // A path that is already set wins over the stored one. With neither, the general source folder
  // is used.
  if (ExplorerPath.empty()) ExplorerPath = reader.ReadString("Path", Prefs.Global.SourceDirectory);
  Explorer.Favorites.clear();
  // The entries are numbered from 1, and empty ones are skipped. A gap in the numbers therefore
  // disappears at the next save, which counts afresh.
  int count = reader.ReadInteger("Favorites", 0);
  for (int i = 1; i <= count; i++)
    if (std::string path = reader.ReadString("Fav" + std::to_string(i)); !path.empty()) Explorer.Favorites.push_back(path);
}

void PreferenceSave(PanelTool&, pl::PreferenceWriter& writer) {
  writer.WriteComment("");
  writer.WriteGroup("Explorer");
  writer.WriteInteger("Mode", Explorer.Mode);
  writer.WriteInteger("Pattern", Explorer.Pattern);
  writer.WriteInteger("SavePath", Explorer.SavePath);
  writer.WriteInteger("ShowHidden", Explorer.ShowHidden);
  writer.WriteInteger("Splitter", Explorer.Splitter);
  // When the folder is not to be kept the key is left out, so the next start falls back to the
  // source folder.
  if (Explorer.SavePath) writer.WriteString("Path", ExplorerPath);
  writer.WriteInteger("Favorites", int64_t(Explorer.Favorites.size()));
  for (size_t i = 0; i < Explorer.Favorites.size(); i++) writer.WriteString("Fav" + std::to_string(i + 1), Explorer.Favorites[i]);
}

}  // namespace

// Gathers the entries in a fixed order: the tool's own patterns, up to five source patterns, then
// the file viewer's. A stored Pattern is a position in that order, so reordering the groups would
// change what it selects.
void FillExplorerPatternCombos() {
  PatternList.clear();
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& pair : PatternPairs(ToolFilePatterns)) entries.push_back(pair);
  std::vector<std::pair<std::string, std::string>> sources = PatternPairs(Language("FileStuff", "Pattern"));
  for (size_t i = 0; i < sources.size() && i < 5; i++) entries.push_back(sources[i]);
  std::string viewer = Language("FileViewer", "Pattern");
  // Each spelling includes the separator in front, so none is left dangling: "*.bmp, *.ico, *.png"
  // becomes "*.bmp, *.png".
  for (const char* ico : {", *.ico", ",*.ico", ";*.ico"})
    for (size_t at; (at = viewer.find(ico)) != std::string::npos;) viewer.erase(at, std::string_view(ico).size());
  for (const auto& pair : PatternPairs(viewer)) entries.push_back(pair);
  // Corrected before the boxes are described below, so the tool's box and CurrentPattern agree on
  // the entry.
  if (Explorer.Pattern < 0 || size_t(Explorer.Pattern) >= entries.size()) Explorer.Pattern = 0;
  for (const auto& [name, pattern] : entries) PatternList.push_back(pattern);
  // The project options window's box keeps its own entry, back to the first when it is gone.
  const std::pair<int, int> boxes[] = {{GADGET_Explorer_Pattern, Explorer.Pattern},
                                       {GADGET_Project_ExplorerPattern, pl::GetGadgetState(GADGET_Project_ExplorerPattern)}};
  for (auto [box, selected] : boxes) {
    // Either box may be absent while the other is open; PatternList is already filled by then in
    // any case.
    if (!pl::IsGadget(box)) continue;
    pl::ClearGadgetItems(box);
    for (const auto& [name, pattern] : entries) pl::AddGadgetItem(box, -1, name);
    pl::SetGadgetState(box, selected >= 0 && size_t(selected) < entries.size() ? selected : 0);
  }
}

std::string ExplorerPatternOf(int index) {
  return index >= 0 && size_t(index) < PatternList.size() ? PatternList[size_t(index)] : "*";
}

void DropOnExplorerFavorites(const std::string& files) {
  // Of several dropped paths, separated by line feeds, only the first is taken.
  std::string path = files.substr(0, files.find('\n'));
  if (path.empty()) return;
  // Dropped folders may come without the slash that marks a favourite as a folder; without it a
  // double click would try to open the folder as a source.
  if (!path.ends_with('/') && pl::IsDirectory(path)) path += "/";
  bool isShown = pl::IsGadget(GADGET_Explorer_Favorites);
  // While the tool is not shown, -1 stands for no selected row. The vector still changes, and
  // Create shows the result later.
  DropFavorite(Explorer.Favorites, path, isShown ? pl::GetGadgetState(GADGET_Explorer_Favorites) : -1, IsSameFile);
  if (isShown) FillFavorites();
}

namespace {

// Display mode, kept folder and hidden files: a label and two options, then
// two check boxes, one column at x = 10.
ToolPreferencePage ExplorerPage() {
  constexpr int List = GADGET_Preferences_ExplorerMode0, Tree = GADGET_Preferences_ExplorerMode1,
                SavePath = GADGET_Preferences_ExplorerSavePath, ShowHidden = GADGET_Preferences_ExplorerShowHidden;
  ToolPreferencePage page;
  // The order mode, kept folder, hidden files is shared by Settings, TakeSettings, Make and Read,
  // which address the values by position. A new setting must get the same place in all four.
  page.Settings = [] { return std::vector<int32_t>{Explorer.Mode, Explorer.SavePath, Explorer.ShowHidden}; };
  page.TakeSettings = [](const std::vector<int32_t>& v) { Explorer.Mode = v[0], Explorer.SavePath = v[1], Explorer.ShowHidden = v[2]; };
  page.Make = [](PanelTool& tool, const std::vector<int32_t>& v) {
    std::vector<int> column{pl::TextGadget(-1, 0, 0, 0, 0, Language("Preferences", "ExplorerMode") + ":"),
                            pl::OptionGadget(List, 0, 0, 0, 0, Language("Preferences", "ExplorerList")),
                            pl::OptionGadget(Tree, 0, 0, 0, 0, Language("Preferences", "ExplorerTree")),
                            pl::CheckBoxGadget(SavePath, 0, 0, 0, 0, Language("Preferences", "ExplorerSavePath")),
                            pl::CheckBoxGadget(ShowHidden, 0, 0, 0, 0, Language("Preferences", "ShowHiddenFiles"))};
    int w = WidestGadget(column), h = GadgetNaturalHeight(List), y = 10;
    for (size_t i = 0; i < column.size(); i++) {
      // The larger gap sets the check boxes apart from the display options. With a height of 20
      // the rows start at 10, 35, 60, 95 and 120, and the page becomes 150 high.
      if (i) y += h + (column[i] == SavePath ? 15 : 5);
      pl::ResizeGadget(column[i], 10, y, w, h);
    }
    tool.PreferencePageWidth = std::max(320, w), tool.PreferencePageHeight = y + h + 10;
    pl::SetGadgetState(v[0] == 0 ? List : Tree, 1);
    pl::SetGadgetState(SavePath, v[1]);
    pl::SetGadgetState(ShowHidden, v[2]);
  };
  page.Read = [] {
    // Tree counts as chosen whenever List is not, so the mode read back is only ever 0 or 1.
    return std::vector<int32_t>{pl::GetGadgetState(List) ? 0 : 1, pl::GetGadgetState(SavePath), pl::GetGadgetState(ShowHidden)};
  };
  return page;
}

}  // namespace

void RegisterExplorer() {
  PanelTool* tool = FindPanelTool("Explorer");
  if (!tool) return;
  InstallPreferencePage(*tool, ExplorerPage());
  tool->Methods.Create = Create;
  tool->Methods.Resize = Resize;
  tool->Methods.Events = Events;
  tool->Methods.PreferenceLoad = PreferenceLoad;
  tool->Methods.PreferenceSave = PreferenceSave;
}
