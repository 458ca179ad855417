// The image manager's grid: one row per image of the active form window (its
// path, inline and #TQ_Any flags, a Select... and a Set Relative Path button).
// A row names an image only while it is inside the list, and the grid is
// filled again whenever the list changes, since removing unused images (each
// code generation does) can shrink it under the grid.
#include "ide/formdesigner/formdialogs.h"

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/propertygrid.h"

// While this is null, filling, event handling and following the form do nothing.
Grid* ImageManagerGrid = nullptr;
std::function<void()> FormImagesEdited;

namespace {

// The comparison covers all four members, so a change to any of them makes ImageManagerFollowForm
// fill the grid again.
struct ShownImage {
  FormImageRef key;
  std::string img;
  bool isinline, tqany;
  bool operator==(const ShownImage&) const = default;
};
std::vector<ShownImage> shownImages;   // what the grid was last filled from
// Used for comparison and not followed, so it may outlive the window it points to.
const FormWindow* shownWindow = nullptr;

std::vector<ShownImage> Snapshot(const FormWindow* w) {
  std::vector<ShownImage> images;
  if (w)
    for (const FormImg& image : w->images) images.push_back({image.key, image.img, image.isinline, image.tqany});
  return images;
}

std::string Catalog(const std::string& key, const std::string& builtin) {
  return FormCanvasText ? FormCanvasText(key, builtin) : builtin;
}

// The snapshot is taken again because the grid already shows this edit; otherwise
// ImageManagerFollowForm would see a difference and refill. The callback comes last, as it may
// change the image list.
void Edited() {
  shownImages = Snapshot(FormActiveWindow);
  if (FormImagesEdited) FormImagesEdited();
}

// The image is a reference into the window's list, so it must not be used after Edited, whose
// callback may shrink that list.
void Clicked(FormWindow& w, FormImg& image, int column, int row) {
  if (column == 3) {
    std::string path = FormRequesters.chooseImageFile ? FormRequesters.chooseImageFile() : "";
    // An empty path, from the requester or because none is set, leaves the image as it was.
    if (path.empty()) return;
    image.img = path;
    GridSetCellText(ImageManagerGrid, 0, row, path);
    Edited();
  } else if (column == 4) {
    // Without a form file there is no folder to which the path could be relative.
    if (w.file.empty()) {
      if (FormCanvasMessage) FormCanvasMessage(Catalog("SaveRequiredWarning", "You need to save your project first."));
      return;
    }
    image.img = FormRelativeImagePath(w.file, image.img);
    GridSetCellText(ImageManagerGrid, 0, row, image.img);
    Edited();
  }
}

void Changed(FormImg& image, int column, int row) {
  if (column == 0) image.img = GridGetCellText(ImageManagerGrid, 0, row);
  else if (column == 1) image.isinline = GridGetCellData(ImageManagerGrid, 1, row) != 0;
  else if (column == 2) image.tqany = GridGetCellData(ImageManagerGrid, 2, row) != 0;
  else return;
  Edited();
}

}  // namespace

void FormSetUpImageManagerGrid(Grid* grid) {
  GridSetAttribute(grid, 5, 1);
  GridSetAttribute(grid, 24, 1);
  // The order here fixes the column numbers that Clicked and Changed test, such as 3 for selecting
  // and 4 for the relative path.
  const std::pair<std::string, int> columns[] = {{Catalog("ImageURL", "Image URL"), 250}, {"CatchImage?", 100},
                                                 {"TQAny?", 100}, {Catalog("SelectImage", "Select Image"), 110},
                                                 {Catalog("RelativePath", "Relative Path"), 150}};
  for (int column = 0; column < 5; ++column) {
    GridSetColumnTitle(grid, column, columns[column].first);
    GridSetColumnWidth(grid, column, columns[column].second, 0);
  }
}

void FillImageManagerGrid() {
  if (!ImageManagerGrid) return;
  // An open edit has to end before its row is removed.
  GridEndEdit(ImageManagerGrid, true);
  GridClearRows(ImageManagerGrid);
  // Both are recorded before the test for a window, so having no window also counts as shown and
  // does not cause another fill each time.
  shownWindow = FormActiveWindow;
  shownImages = Snapshot(FormActiveWindow);
  if (!FormActiveWindow) return GridMarkRedraw(ImageManagerGrid);
  int row = 0;
  for (const FormImg& image : FormActiveWindow->images) {
    GridInsertRow(ImageManagerGrid, row);
    GridSetCellText(ImageManagerGrid, 0, row, image.img);
    GridSetRowTitle(ImageManagerGrid, row, " ");
    for (int column : {1, 2}) {
      GridSetCellType(ImageManagerGrid, column, row, GridCheckBoxCell);
      GridSetCellData(ImageManagerGrid, column, row, (column == 1 ? image.isinline : image.tqany) ? 1 : 0);
    }
    GridSetCellType(ImageManagerGrid, 3, row, GridCustomCell);
    GridSetCellProcedure(ImageManagerGrid, 3, row, DrawImageSelectButtonCell);
    GridSetCellType(ImageManagerGrid, 4, row, GridCustomCell);
    GridSetCellProcedure(ImageManagerGrid, 4, row, DrawRelativePathButtonCell);
    ++row;
  }
  GridMarkRedraw(ImageManagerGrid);
}

void HandleImageManagerEvents() {
  // The pointer is tested again on each turn, so the loop ends if handling an event has cleared
  // it.
  while (ImageManagerGrid) {
    int kind = GridNextEvent(ImageManagerGrid);
    if (kind == 0) break;
    FormWindow* w = FormActiveWindow;
    int row = int(GridEventRow(ImageManagerGrid)), column = int(GridEventColumn(ImageManagerGrid));
    // The grid may show an older list than the window now has.
    if (kind != GridCellAction || !w || w != shownWindow || row < 0 || size_t(row) >= w->images.size()) continue;
    int64_t type = GridEventType(ImageManagerGrid);
    if (type == GridLeftRelease) Clicked(*w, w->images[size_t(row)], column, row);
    else if (type == GridCellChanged) Changed(w->images[size_t(row)], column, row);
  }
}

void ImageManagerFollowForm() {
  // Filling the grid would end an edit in progress, so a refill waits for a later call when no
  // cell is active.
  if (!ImageManagerGrid || GridHasActiveCell(ImageManagerGrid)) return;
  if (FormActiveWindow != shownWindow || Snapshot(FormActiveWindow) != shownImages) FillImageManagerGrid();
}

std::string FormRelativeImagePath(const std::string& formFile, const std::string& image) {
  // A file name without a slash gives an empty folder, because rfind's npos plus 1 wraps to 0.
  std::string folder = formFile.substr(0, formFile.rfind('/') + 1);
  size_t common = CommonDirectoryPrefixLength(folder, image);
  if (common == 0) return image;
  std::string relative;
  // Each folder left after the common part costs one step up. From "/a/forms/" to "/a/img/b.png"
  // with 3 characters in common, "forms/" gives one "../" and the result is "../img/b.png".
  for (size_t i = common; i < folder.size(); ++i)
    if (folder[i] == '/') relative += "../";
  return relative + image.substr(common);
}
