// Model upkeep: the splitter layout, the removal of images nothing uses, and the
// common directory prefix of two paths. Called by the designer after edits, by
// the form code reader and writer, and by the shell's relative path helper.
#include "ide/formdesigner/formdesigner.h"

#include <algorithm>
#include <set>

namespace {

// Gives the splitter's two gadgets its rectangle, split at `state`.
void LayoutOneSplitter(FormWindow& window, const FormGadget& splitter) {
  bool vertical = (splitter.flags & FormConstantValue("#TQ_Splitter_Vertical")) != 0;
  int64_t p = splitter.state, d = FormSkin.splitterwidth;
  for (FormGadget& child : window.gadgets) {
    bool first = child.id == splitter.gadget1, second = child.id == splitter.gadget2;
    if ((!first && !second) || child.id == 0 || child.id == splitter.id) continue;
    child.x1 = splitter.x1, child.x2 = splitter.x2;
    child.y1 = splitter.y1, child.y2 = splitter.y2;
    if (vertical && first) child.x2 = splitter.x1 + p;
    if (vertical && second) child.x1 = splitter.x1 + p + d;
    if (!vertical && first) child.y2 = splitter.y1 + p;
    if (!vertical && second) child.y1 = splitter.y1 + p + d;
  }
}

}  // namespace

void FormLayoutSplitters(FormWindow& window) {
  auto count = std::count_if(window.gadgets.begin(), window.gadgets.end(),
                             [](const FormGadget& g) { return g.type == FormKindSplitter; });
  for (int64_t round = 0; round < count; round++)
    for (size_t i = 0; i < window.gadgets.size(); i++)
      if (window.gadgets[i].type == FormKindSplitter) {
        FormGadget splitter = window.gadgets[i];  // a copy: the loop moves its children
        LayoutOneSplitter(window, splitter);
      }
  if (count > 0) FormCanvasDirty = true;
}

void FormRemoveUnusedImages(FormWindow& window) {
  std::set<FormImageRef> used;
  for (const FormGadget& gadget : window.gadgets) used.insert(gadget.image);
  for (const FormMenu& entry : window.menus) used.insert(entry.icon);
  for (const FormStatusbar& field : window.statusbar) used.insert(field.img);
  for (const FormToolbar& button : window.toolbar) used.insert(button.img);
  std::erase_if(window.images, [&](const FormImg& image) { return !used.count(image.key); });
}

void FormRemoveUnusedImages() {
  for (FormWindow& window : FormWindows) FormRemoveUnusedImages(window);
}

size_t CommonDirectoryPrefixLength(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size()), remembered = 0;
  for (size_t i = 0; i < n && a[i] == b[i]; i++)
    if (a[i] == '/') remembered = i + 1;
  return remembered;
}
