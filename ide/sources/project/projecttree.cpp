// The project panel's tree without the display: the two groups (files inside the
// project folder, and external files by their folder), directories before files, and
// the expanded states kept in the entries' PanelState.
#include "projecttree.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The three markers are 0, -1 and -2, values no entry's address takes. EntryOf's result may be
// followed only for data that passes this test.
bool IsFileItem(intptr_t data) {
  return data != PanelDirectoryData && data != PanelInternalGroupData && data != PanelExternalGroupData;
}

ProjectFileEntry* EntryOf(intptr_t data) { return reinterpret_cast<ProjectFileEntry*>(data); }

int FileImage(const ProjectFileEntry& entry) { return entry.Scan ? PanelScannedFileImage : PanelFileImage; }

// A created item is expanded unless the entry it was made for says "-" for its depth.
bool StartsExpanded(const ProjectFileEntry& entry, int depth) {
  // PanelState has one character per depth, the group's first. With "+-" the group opens, the
  // folder at depth 1 stays closed, and one at depth 2 opens because the state says nothing about
  // it.
  return size_t(depth) >= entry.PanelState.size() || entry.PanelState[size_t(depth)] != '-';
}

int FindItem(ProjectTreeView& tree, intptr_t data) {
  for (int i = 0; i < tree.Count(); i++)
    if (tree.Data(i) == data) return i;
  return -1;
}

// The order of two folder paths, component by component from the root: equal components
// go on, a folder comes before its sub-folders, and at the first differing component a
// path that goes on into further folders comes before one that ends there. (The
// directory comparison's order takes a file and a folder of one name apart first, which
// would put /home/x/lib before /home/x here.)
int CompareFolderPaths(std::string_view a, std::string_view b) {
  for (;;) {
    if (a.empty() || b.empty()) return a.empty() && b.empty() ? 0 : a.empty() ? -1 : 1;
    size_t endA = a.find('/'), endB = b.find('/');
    std::string_view first = a.substr(0, endA), second = b.substr(0, endB);
    if (first != second) {
      bool aGoesOn = endA != std::string_view::npos, bGoesOn = endB != std::string_view::npos;
      // With home/a and home/b/c the second components differ and only the latter goes on, so
      // home/b/c comes first although b sorts after a.
      if (aGoesOn != bGoesOn) return aGoesOn ? -1 : 1;
      return first < second ? -1 : 1;
    }
    // After its last component a path becomes empty, and the test at the top of the loop then
    // settles the order.
    a = endA == std::string_view::npos ? std::string_view() : a.substr(endA + 1);
    b = endB == std::string_view::npos ? std::string_view() : b.substr(endB + 1);
  }
}

int ParentOf(ProjectTreeView& tree, int item) {
  int depth = tree.Depth(item);
  for (int i = item - 1; i >= 0; i--)
    if (tree.Depth(i) < depth) return i;
  return -1;
}

// Inserts the file below parent, one directory item per folder of path.
void InsertPath(ProjectTreeView& tree, const std::string& path, int parent, ProjectFileEntry& entry) {
  // Takes off one folder per call: src/gui/a.mw below the group first finds or makes src at depth
  // 1, then goes on with gui/a.mw below it. Siblings stay sorted by name, with directories before
  // files.
  int level = tree.Depth(parent) + 1;
  size_t slash = path.find('/');
  bool isDir = slash != std::string::npos;
  std::string first = isDir ? path.substr(0, slash) : path;
  int position = -1, match = -1;
  for (int i = parent + 1; i < tree.Count(); i++) {
    int depth = tree.Depth(i);
    // A shallower item ends the parent's children, so the new item goes just before it. If the
    // loop finds no place, position stays -1 and the item is appended.
    if (depth < level) {
      position = i;
      break;
    }
    if (depth != level) continue;
    bool itemIsDir = tree.Data(i) == PanelDirectoryData;
    // The first file among the siblings marks the end of the directories, so a new directory that
    // sorts after the others goes here.
    if (isDir && !itemIsDir) {
      position = i;
      break;
    }
    if (!isDir && itemIsDir) continue;
    int order = first.compare(tree.Text(i));
    if (order < 0) {
      position = i;
      break;
    }
    if (order == 0) {
      match = i;
      break;
    }
  }
  if (!isDir) {
    if (match < 0) tree.Insert(position, level, first, reinterpret_cast<intptr_t>(&entry), FileImage(entry));
    return;
  }
  std::string rest = path.substr(slash + 1);
  if (match >= 0) return InsertPath(tree, rest, match, entry);
  // An append puts the item at the present count, so the index must be worked out before the
  // insert changes it.
  int item = position < 0 ? tree.Count() : position;
  tree.Insert(position, level, first, PanelDirectoryData, PanelDirectoryImage);
  InsertPath(tree, rest, item, entry);
  // Only a directory made here takes its state from the entry. One that was already there keeps
  // what the user set.
  if (StartsExpanded(entry, level)) tree.SetExpanded(item, true);
}

void Prune(ProjectTreeView& tree, int item) {
  // A following deeper item is a child, and an item with children must stay. This also ends the
  // climb at the first folder that still holds something.
  if (item + 1 < tree.Count() && tree.Depth(item + 1) > tree.Depth(item)) return;
  // The group of internal files stays even when empty, while an empty external group is removed.
  if (tree.Data(item) == PanelInternalGroupData) return;
  // Looked up before the removal, while the item's depth can still be read. The parent lies before
  // the item, so its index stays valid.
  int parent = ParentOf(tree, item);
  tree.Remove(item);
  if (parent >= 0) Prune(tree, parent);
}

void AddInternalFiles(ProjectTreeView& tree, ProjectModel& project, const std::string& folder, const std::string& text) {
  int group = FindItem(tree, PanelInternalGroupData);
  ProjectFileEntry* groupEntry = nullptr;
  for (ProjectFileEntry& entry : project.ProjectFiles) {
    // The longer-than test leaves a non-empty rest for the substr below. That rest is a relative
    // path when folder ends in a slash: /home/p/ and /home/p/src/a.mw give src/a.mw.
    if (!entry.Panel || !(entry.FileName.size() > folder.size() && entry.FileName.starts_with(folder))) continue;
    if (int item = FindItem(tree, reinterpret_cast<intptr_t>(&entry)); item >= 0) {
      tree.SetImage(item, FileImage(entry));
      continue;
    }
    if (group < 0) {
      tree.Insert(0, 0, text, PanelInternalGroupData, PanelInternalImage);
      group = 0;
      groupEntry = &entry;
    }
    InsertPath(tree, entry.FileName.substr(folder.size()), group, entry);
  }
  // Set only if the group was made in this call, from the first entry put in it. An existing group
  // keeps its state.
  if (groupEntry && StartsExpanded(*groupEntry, 0)) tree.SetExpanded(group, true);
}

// The directory item of an external folder, or where a new one goes (-1 the end).
int FindExternalDirectory(ProjectTreeView& tree, int group, const std::string& folder, bool& found) {
  std::string key = folder.starts_with("/") ? folder.substr(1) : folder;
  for (int i = group + 1; i < tree.Count(); i++) {
    // External folders are single items at depth 1 with their full path as text. The group is
    // appended last, so no internal folder can follow it and be taken for one of these.
    if (tree.Data(i) != PanelDirectoryData || tree.Depth(i) != 1) continue;
    std::string text = tree.Text(i);
    int order = CompareFolderPaths(key, text.starts_with("/") ? text.substr(1) : text);
    if (order == 0 || order < 0) {
      found = order == 0;
      return i;
    }
  }
  found = false;
  return -1;
}

void AddExternalFiles(ProjectTreeView& tree, ProjectModel& project, const std::string& folder, const std::string& text) {
  int group = FindItem(tree, PanelExternalGroupData);
  ProjectFileEntry* groupEntry = nullptr;
  for (ProjectFileEntry& entry : project.ProjectFiles) {
    if (!entry.Panel || (entry.FileName.size() > folder.size() && entry.FileName.starts_with(folder))) continue;
    if (int item = FindItem(tree, reinterpret_cast<intptr_t>(&entry)); item >= 0) {
      tree.SetImage(item, FileImage(entry));
      continue;
    }
    if (group < 0) {
      tree.Insert(-1, 0, text, PanelExternalGroupData, PanelExternalImage);
      group = tree.Count() - 1;
      groupEntry = &entry;
    }
    std::string dir = paths::FolderOf(entry.FileName);
    // Folder items are shown without the closing slash, but the root keeps its own, or its text
    // would be empty.
    if (dir.size() > 1 && dir.ends_with("/")) dir.pop_back();
    bool found = false;
    int at = FindExternalDirectory(tree, group, dir, found);
    if (found) {
      InsertPath(tree, paths::FilePart(entry.FileName), at, entry);
      continue;
    }
    int item = at < 0 ? tree.Count() : at;
    tree.Insert(at, 1, dir, PanelDirectoryData, PanelDirectoryImage);
    InsertPath(tree, paths::FilePart(entry.FileName), item, entry);
    if (StartsExpanded(entry, 1)) tree.SetExpanded(item, true);
  }
  if (groupEntry && StartsExpanded(*groupEntry, 0)) tree.SetExpanded(group, true);
}

}  // namespace

void RefreshProjectTree(ProjectTreeView& tree, ProjectModel& project, const std::string& internalText,
                        const std::string& externalText) {
  if (!project.Settings.IsProjectOpen) return tree.Clear();
  std::string folder = paths::FolderOf(project.Settings.ProjectFileName);
  // New files go in before old ones are taken out, so a folder that loses its last old file but
  // gains a new one is never empty and keeps its expanded state.
  AddInternalFiles(tree, project, folder, internalText);
  AddExternalFiles(tree, project, folder, externalText);
  for (int i = tree.Count() - 1; i >= 0; i--) {
    // Prune may remove parents as well as the file, so the count can drop by more than one and the
    // index is brought back to the last item.
    if (i >= tree.Count()) i = tree.Count() - 1;
    if (i < 0) break;
    intptr_t data = tree.Data(i);
    if (!IsFileItem(data)) continue;
    // Compares addresses without following them, because the entry behind an old item may no
    // longer exist.
    bool inProject = std::any_of(project.ProjectFiles.begin(), project.ProjectFiles.end(),
                                 [&](const ProjectFileEntry& entry) { return &entry == EntryOf(data); });
    if (!inProject) Prune(tree, i);
  }
}

void StoreProjectTreeStates(ProjectTreeView& tree) {
  std::string states;
  int previousDepth = 0;
  for (int i = 0; i < tree.Count(); i++) {
    int depth = tree.Depth(i);
    // A step down adds the state of the item just above, which is the parent; a step up cuts the
    // string to the new depth. With an open group and a closed src, src/a.mw gets "+-" and a
    // following file at depth 1 gets "+".
    if (depth > previousDepth && i > 0) states += tree.IsExpanded(i - 1) ? "+" : "-";
    else if (depth < previousDepth) states.resize(size_t(depth));
    if (IsFileItem(tree.Data(i))) EntryOf(tree.Data(i))->PanelState = states;
    previousDepth = depth;
  }
}

std::string ProjectTreeItemPath(ProjectTreeView& tree, int item, const std::string& projectFolder) {
  intptr_t data = tree.Data(item);
  if (data == PanelInternalGroupData) return projectFolder;
  if (data == PanelExternalGroupData) return "";
  if (IsFileItem(data)) return EntryOf(data)->FileName;
  // Builds a directory's path from its parents: the internal group gives the project folder and
  // src adds src/. Below the external group the base is empty, so /home/x becomes /home/x/.
  int parent = ParentOf(tree, item);
  std::string base = parent < 0 ? "" : ProjectTreeItemPath(tree, parent, projectFolder);
  return base + tree.Text(item) + "/";
}
