// The project panel's tree without the display: which items the open project's files
// make, in which order, and which expanded states they take. The tree is a list of
// items with depths (a child follows its parent and is one deeper), kept up to date in
// place so that the selection and expanded states of existing items stay.
#pragma once

#include "sources/sources.h"

#include <cstdint>
#include <string>

// Item data: a file item holds its entry's address, the others one of these.
constexpr intptr_t PanelDirectoryData = 0, PanelInternalGroupData = -1, PanelExternalGroupData = -2;
// Images of the items (icon theme numbers).
constexpr int PanelInternalImage = 71, PanelExternalImage = 72, PanelDirectoryImage = 73, PanelFileImage = 74,
              PanelScannedFileImage = 75;

// The tree the algorithms work on: the panel's gadget, or a plain list in tests.
class ProjectTreeView {
 public:
  virtual ~ProjectTreeView() = default;
  virtual int Count() = 0;
  virtual int Depth(int item) = 0;
  virtual intptr_t Data(int item) = 0;
  virtual std::string Text(int item) = 0;
  virtual bool IsExpanded(int item) = 0;
  virtual void Insert(int position, int depth, const std::string& text, intptr_t data, int image) = 0;  // -1 appends
  virtual void Remove(int item) = 0;  // only items without children
  virtual void SetExpanded(int item, bool expanded) = 0;
  virtual void SetImage(int item, int image) = 0;
  virtual void Clear() = 0;
};

// Brings the tree up to date with the project (empty when none is open).
// The group items show internalText and externalText.
void RefreshProjectTree(ProjectTreeView& tree, ProjectModel& project, const std::string& internalText,
                        const std::string& externalText);
// Each file entry's PanelState from the expanded states of the items above it.
void StoreProjectTreeStates(ProjectTreeView& tree);
// The folder an item stands for ("" for the external files group), or a file's name.
std::string ProjectTreeItemPath(ProjectTreeView& tree, int item, const std::string& projectFolder);
