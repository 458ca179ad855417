// The property panel of the running IDE: the property grid at the right of
// the design canvas, created with the designer, and the desktop requesters its
// rows open (colour, font, image file, the resize question). GUI thread only.
#include "ide/formdesigner/designerpanel.h"

#include "editor/editor.h"
#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/propertygrid.h"
#include "platform/gui/fonts.h"
#include "platform/gui/images.h"
#include "platform/gui/requesters.h"
#include "preferences/colortable.h"
#include "shell/catalog.h"
#include "shell/shell.h"
#include "shell/windownumbers.h"
#include "sources/sources.h"

namespace {

// Model colours are r | g << 8 | b << 16, the requester's 0xRRGGBB.
int64_t SwapRedBlue(int64_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

std::string FormText(const std::string& key) { return Language("Form", key); }

std::vector<const SourceScanData*> ProcedureSources() {
  std::vector<const SourceScanData*> sources;
  for (const auto& source : SourceList)
    if (source.get() != ProjectSource && !source->FormWindow)
      if (const SourceScanData* scan = SourceScanDataOf(*source)) sources.push_back(scan);
  return sources;
}

void InstallRequesters() {
  FormRequesters.chooseColor = [](int64_t color) -> int64_t {
    int chosen = pl::ColorRequester(color < 0 ? 0xFFFFFF : int(SwapRedBlue(color)));
    return chosen < 0 ? -1 : SwapRedBlue(chosen);
  };
  FormRequesters.chooseFont = [](std::string& name, int64_t& size, int& style) {
    pl::FontChoice initial{name, int(size > 0 ? size : 10), style};
    std::optional<pl::FontChoice> chosen = pl::FontRequester(initial);
    if (!chosen) return false;
    name = chosen->name, size = chosen->size, style = chosen->style & (pl::FontBold | pl::FontItalic);
    return true;
  };
  FormRequesters.chooseImageFile = [] {
    std::vector<std::string> files = pl::OpenFileRequester(FormText("SelectImage"), "", FormText("MaskAllFiles"), 0);
    return files.empty() ? std::string() : files.front();
  };
  FormRequesters.askYesNo = [](const std::string& question) {
    return ShowMessageRequester("Mallowscript", question, pl::MessageYesNo) == pl::ResultYes;
  };
  FormRequesters.imageSize = [](int64_t& width, int64_t& height, const std::string& path) {
    int image = pl::LoadImage(-1, path);
    if (image == -1) return false;
    width = pl::ImageWidth(image), height = pl::ImageHeight(image);
    pl::FreeImage(image);
    return true;
  };
}

}  // namespace

void CreatePropertyPanel(int window) {
  Grid* grid = GridCreate(0, 0, PropertyPanelWidth, 100, window, 3, 0, 20, 80, "Lucida Grande", 11,
                          uint32_t(ToolsPanelFrontColor), GADGET_Form, 0);
  if (!grid) return;
  PropertyTextColor = uint32_t(ToolsPanelFrontColor);
  GridSetColor(grid, 15, uint32_t(ToolsPanelBackColor));
  GridSetAttribute(grid, 5, 1);    // no horizontal scroll bar
  GridSetAttribute(grid, 20, 1);   // no row headers
  GridSetAttribute(grid, 21, 1);   // no column headers: the sections title the rows
  PropertyGridAttach(grid);
  PropertyProcedureSources = ProcedureSources;
  InstallRequesters();
}

void LayoutPropertyPanel(int x, int height) {
  if (PropertyGrid) GridResize(PropertyGrid, x, 0, PropertyPanelWidth, height);
}
