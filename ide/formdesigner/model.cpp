// Form model state: the list of open forms, the run-wide gadget id and image key
// counters, the skin measures, and the lookups every designer part shares.
// Lives for the whole run; windows leave FormWindows when their tab closes.
#include "ide/formdesigner/formdesigner.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>

std::list<FormWindow> FormWindows;
FormWindow* FormActiveWindow = nullptr;
int64_t FormNextGadgetId = 1;
int64_t FormUndoLimit = 99;
bool FormCanvasDirty = false;
std::vector<FormGadget> FormClipboard;
std::vector<int64_t> FormCopiedGadgets;
std::vector<int64_t> FormDeleteList;
FormSkinMetrics FormSkin;
FormDesignerPreferences FormPreferences;

namespace {

// ORDER NAMECOUNTER
constexpr std::string_view NameCounterPrefixes[] = {
  "Canvas", "Button", "ButtonImage", "Calendar", "Checkbox", "Combo", "Container", "Date",
  "Editor", "ExplorerCombo", "ExplorerList", "ExplorerTree", "Frame", "Hyperlink", "Image",
  "IP", "ListIcon", "ListView", "OpenGL", "Option", "Panel", "ProgressBar", "Scintilla",
  "ScrollArea", "Scrollbar", "Spin", "Splitter", "String", "Text", "TrackBar", "Tree", "WebView",
};
static_assert(std::size(NameCounterPrefixes) == size_t(FormNameCounter::Count));

// Skin measures by FormSkin value: Mac (4), Windows (1), Linux (2).
constexpr FormSkinMetrics SkinTable[] = {
  {4, 22, 24, 23, 31, 12, 18, 14},
  {1, 29, 23, 22, 22, 9, 18, 20},
  {2, 28, 23, 22, 29, 9, 18, 20},
};

uint64_t NextImageKey = 1;    // next image key; never 0
int64_t FormWindowCounter = 0;  // number of the next default window name; only grows

// Raises FormWindowCounter above the "Window_N" names of the open windows.
void RaiseWindowCounter() {
  for (const FormWindow& window : FormWindows) {
    size_t last = window.variable.rfind('_');
    if (last == std::string::npos || last == 0) continue;
    size_t before = window.variable.rfind('_', last - 1);
    size_t start = before == std::string::npos ? 0 : before + 1;
    if (window.variable.compare(start, last - start, "Window") != 0) continue;
    int64_t number = std::atoll(window.variable.c_str() + last + 1);
    if (number >= FormWindowCounter) FormWindowCounter = number + 1;
  }
}

// The smallest N >= first for which prefix + N is no menu or toolbar id.
std::string SmallestUnusedId(const FormWindow& window, std::string_view prefix, int64_t first) {
  std::set<std::string> used;
  for (const FormMenu& entry : window.menus) used.insert(entry.id);
  for (const FormToolbar& button : window.toolbar) used.insert(button.id);
  for (int64_t n = first;; n++) {
    std::string id = std::string(prefix) + std::to_string(n);
    if (!used.count(id)) return id;
  }
}

}  // namespace

std::string_view FormNameCounterPrefix(FormNameCounter counter) {
  return NameCounterPrefixes[size_t(counter)];
}

void FormSetSkinMeasures(int skin) {
  for (const FormSkinMetrics& row : SkinTable)
    if (row.skin == skin) FormSkin = row;
}

FormWindow& FormNewWindow() {
  RaiseWindowCounter();
  FormWindow& window = FormWindows.emplace_back();
  window.variable = "Window_" + std::to_string(FormWindowCounter);
  window.tqany = FormPreferences.variable;
  window.captionvariable = FormPreferences.variableCaption;
  FormActiveWindow = &window;
  return window;
}

void FormCloseWindow(FormWindow& window) {
  if (FormActiveWindow == &window) FormActiveWindow = nullptr;
  FormWindows.remove_if([&](const FormWindow& w) { return &w == &window; });
}

FormImageRef FormNewImageKey() { return NextImageKey++; }

FormGadget* FormFindGadget(FormWindow& window, int64_t id) {
  if (id == 0) return nullptr;
  auto it = std::find_if(window.gadgets.begin(), window.gadgets.end(),
                         [&](const FormGadget& g) { return g.id == id; });
  return it == window.gadgets.end() ? nullptr : &*it;
}

const FormGadget* FormFindGadget(const FormWindow& window, int64_t id) {
  return FormFindGadget(const_cast<FormWindow&>(window), id);
}

const FormImg* FormFindImage(const FormWindow& window, FormImageRef ref) {
  if (ref == 0) return nullptr;
  for (const FormImg& image : window.images)
    if (image.key == ref) return &image;
  return nullptr;
}

bool FormIsInside(const FormWindow& window, const FormGadget& gadget, int64_t containerId) {
  std::set<int64_t> seen{gadget.id};
  const FormGadget* current = &gadget;
  while (current->parent != 0 && seen.insert(current->parent).second) {
    if (current->parent == containerId) return true;
    current = FormFindGadget(window, current->parent);
    if (!current) return false;  // a missing parent means "on the window"
  }
  return false;
}

std::string FormNewMenuItemId(const FormWindow& window) {
  return SmallestUnusedId(window, "#MenuItem_", 1);
}

std::string FormNewToolbarId(const FormWindow& window) {
  return SmallestUnusedId(window, "#Toolbar_", 0);
}
