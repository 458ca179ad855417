// The project panel's tree order, pruning and expanded states, on a plain list in place
// of the tree gadget; and the project tab's geometry.
#include <gtest/gtest.h>

#include "sources/project/projectlayout.h"
#include "sources/project/projecttree.h"

#include <vector>

namespace {

// The tree is kept flat in display order: an item's children are the deeper items that follow it.
struct Item {
  int Depth;
  std::string Text;
  intptr_t Data;
  bool Expanded = false;
};

class ListTree : public ProjectTreeView {
 public:
  std::vector<Item> Items;
  int Count() override { return int(Items.size()); }
  int Depth(int i) override { return Items[size_t(i)].Depth; }
  intptr_t Data(int i) override { return Items[size_t(i)].Data; }
  std::string Text(int i) override { return Items[size_t(i)].Text; }
  bool IsExpanded(int i) override { return Items[size_t(i)].Expanded; }
  // A negative position appends. The new item starts collapsed, as Expanded is left at its
  // default, so an open item in a test must have been opened through SetExpanded. The image is
  // ignored.
  void Insert(int at, int depth, const std::string& text, intptr_t data, int) override {
    Items.insert(at < 0 ? Items.end() : Items.begin() + at, Item{depth, text, data});
  }
  // Takes out one row and leaves its children in place, so the code under test has to remove those
  // itself.
  void Remove(int i) override { Items.erase(Items.begin() + i); }
  void SetExpanded(int i, bool expanded) override { Items[size_t(i)].Expanded = expanded; }
  void SetImage(int, int) override {}
  void Clear() override { Items.clear(); }
  // "depth:text" per item, the way the panel shows them.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const Item& item : Items) shown.push_back(std::to_string(item.Depth) + ":" + item.Text);
    return shown;
  }
};

// The project file lies in /p, so paths below /p/ count as internal and others as external. Panel
// is set because a file without it stays out of the tree.
ProjectModel ProjectWith(const std::vector<std::string>& files) {
  ProjectModel project;
  project.Settings.IsProjectOpen = 1;
  project.Settings.ProjectFileName = "/p/app.mwp";
  for (const std::string& file : files) project.ProjectFiles.push_back({.FileName = file, .Panel = 1});
  return project;
}

// Refreshes the tree it is given: passing the same one again tests an update, a new one tests a
// build from nothing.
std::vector<std::string> TreeOf(ProjectModel& project, ListTree& tree) {
  RefreshProjectTree(tree, project, "Project Folder", "External Files");
  return tree.Shown();
}

using Rows = std::vector<std::string>;

TEST(ProjectTree, OrdersGroupsFoldersAndFiles) {
  struct Case {
    const char* Name;
    std::vector<std::string> Files;
    Rows Expected;
  };
  // The project's files go under "Project Folder" with folders relative to /p, external ones under
  // their full folder path. Sorting goes by character code, so A.mw comes before b.mw.
  const Case cases[] = {
      {"only external files", {"/x/a.mw"}, {"0:External Files", "1:/x", "2:a.mw"}},
      {"folders first, then files by character", {"/p/b.mw", "/p/A.mw", "/p/src/c.mw"},
       {"0:Project Folder", "1:src", "2:c.mw", "1:A.mw", "1:b.mw"}},
      {"a folder before its sub-folder", {"/home/x/lib/a.mw", "/home/x/lib/b.mw", "/home/x/c.mw"},
       {"0:External Files", "1:/home/x", "2:c.mw", "1:/home/x/lib", "2:a.mw", "2:b.mw"}},
      {"a path going on before one that ends", {"/home/b/a.mw", "/home/c/z/a.mw"},
       {"0:External Files", "1:/home/c/z", "2:a.mw", "1:/home/b", "2:a.mw"}},
      {"internal group first, external last", {"/q/e.mw", "/p/i.mw"},
       {"0:Project Folder", "1:i.mw", "0:External Files", "1:/q", "2:e.mw"}},
      {"a file not marked for the panel", {}, {}},
  };
  for (const Case& c : cases) {
    ProjectModel project = ProjectWith(c.Files);
    ListTree tree;
    EXPECT_EQ(TreeOf(project, tree), c.Expected) << c.Name;
  }
  ProjectModel hidden = ProjectWith({"/p/a.mw"});
  hidden.ProjectFiles.front().Panel = 0;
  ListTree tree;
  EXPECT_EQ(TreeOf(hidden, tree), Rows{});
}

TEST(ProjectTree, RemovedFilesTakeEmptyFoldersAndTheExternalGroupAlong) {
  ProjectModel project = ProjectWith({"/p/src/a.mw", "/p/b.mw", "/x/e.mw"});
  ListTree tree;
  TreeOf(project, tree);
  // Keeps b.mw alone, so src and the whole external group lose their last file and have to go in
  // the next refresh.
  project.ProjectFiles.remove_if([](const ProjectFileEntry& e) { return e.FileName != "/p/b.mw"; });
  EXPECT_EQ(TreeOf(project, tree), (Rows{"0:Project Folder", "1:b.mw"}));
  project.ProjectFiles.clear();
  EXPECT_EQ(TreeOf(project, tree), (Rows{"0:Project Folder"}));  // the project folder group stays
  // The empty project folder group depends on this flag: once no project is open, it goes too.
  project.Settings.IsProjectOpen = 0;
  EXPECT_EQ(TreeOf(project, tree), Rows{});
}

TEST(ProjectTree, ExpandedStatesSurviveARebuild) {
  ProjectModel project = ProjectWith({"/p/src/a.mw", "/x/e.mw"});
  ListTree tree;
  TreeOf(project, tree);
  for (const Item& item : tree.Items)
    if (item.Data <= 0) EXPECT_TRUE(item.Expanded) << item.Text;  // new items open
  tree.Items[0].Expanded = false;  // the user collapses the project folder group
  StoreProjectTreeStates(tree);
  // One character per level above the file, outermost first: '-' for the collapsed group, '+' for
  // src, which is still open below it.
  EXPECT_EQ(project.ProjectFiles.front().PanelState, "-+");
  EXPECT_EQ(project.ProjectFiles.back().PanelState, "++");
  ListTree rebuilt;
  TreeOf(project, rebuilt);
  EXPECT_FALSE(rebuilt.Items[0].Expanded);
  EXPECT_TRUE(rebuilt.Items[1].Expanded);  // src
  // The rows are 0 Project Folder, 1 src, 2 a.mw, 3 External Files, 4 /x, 5 e.mw. An internal
  // folder is joined to the project path, an external one already shows its full path, and the
  // external group has no path of its own.
  EXPECT_EQ(ProjectTreeItemPath(rebuilt, 1, "/p/"), "/p/src/");
  EXPECT_EQ(ProjectTreeItemPath(rebuilt, 4, "/p/"), "/x/");
  EXPECT_EQ(ProjectTreeItemPath(rebuilt, 3, "/p/"), "");
}

TEST(ProjectInfoLayout, UpperFrameTakesAtMostHalfAndTheListsShareTheRest) {
  ProjectInfoMeasures m{.Width = 600, .Height = 300, .ButtonWidth = 80, .OptionsButtonHeight = 30,
                        .CompilerButtonHeight = 30, .FrameTop = 20, .InfoTextHeight = 500};
  ProjectInfoPlaces p = PlaceProjectInfo(m);
  // Margins of 20 above and below and two gaps of 10 leave 240 of the 300. The text wants 500, so
  // the upper frame is held to half, 120, and the two lists get 60 each.
  EXPECT_EQ(p.FrameProject, (LayoutRect{20, 20, 560, 120}));
  EXPECT_EQ(p.FrameFiles, (LayoutRect{20, 150, 560, 60}));
  EXPECT_EQ(p.FrameTargets, (LayoutRect{20, 220, 560, 60}));
  EXPECT_EQ(p.Files, (LayoutRect{30, 175, 540, 25}));
  EXPECT_EQ(p.OpenOptions, (LayoutRect{470, 45, 100, 30}));  // buttons at least 100 wide
  EXPECT_EQ(p.OpenCompilerOptions, (LayoutRect{470, 80, 100, 30}));
  m.InfoTextHeight = 10;  // a short text: the buttons decide
  // The buttons need 30 + 5 + 30 = 65, more than the text's 10. With 20 and 15 around them the
  // frame is 100 high, still under the limit of 120.
  EXPECT_EQ(PlaceProjectInfo(m).FrameProject.Height, 20 + 65 + 15);
}

}  // namespace
