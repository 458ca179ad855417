// The library viewer's built-in viewers: the image viewer for images and
// sprites (the pixel rows of the viewer data, checked against their header)
// and the XML viewer (the document's node tree, with its comments, CDATA
// sections, DTD and instructions, beside a panel of the selected node's
// information, attributes and text). Each makes its display inside the
// container the library viewer opened for it.
#include <algorithm>
#include <memory>

#include "librarydata.h"
#include "libraryplugins.h"
#include "paneltools.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/system/xml.h"

namespace {

// Fills the callback table of a library viewer with one of two sets. A display callback decodes
// the data, builds gadgets in the given container and returns a heap object, or null if the data
// cannot be shown. That pointer comes back untyped to the other callbacks, which cast it to the
// type their own display function made, so the two sets must not be mixed. The remove callback
// ends the object's life.
struct ImageObject {
  int Image = -1, Gadget = -1, Width = 0, Height = 0;
};

void* ImageDisplay(LibraryViewerPlugin&, int container, const void* data, int64_t size) {
  // A negative size counts as 0 bytes, as it would turn huge in the cast to size_t.
  std::optional<LibraryImage> decoded = DecodeLibraryImage(static_cast<const uint8_t*>(data), size_t(std::max<int64_t>(size, 0)));
  if (!decoded) return nullptr;
  int image = pl::CreateImage(-1, decoded->Width, decoded->Height, 0xFFFFFFFF);
  if (image == -1) return nullptr;
  // Pixels lie row after row without gaps: in an image 4 wide, x 1 and y 2 is entry 2 * 4 + 1 = 9.
  for (int y = 0; y < decoded->Height; y++)
    for (int x = 0; x < decoded->Width; x++) pl::SetImagePixel(image, x, y, decoded->Pixels[size_t(y * decoded->Width + x)]);
  pl::OpenGadgetList(container);
  int gadget = pl::ImageGadget(-1, 0, 0, decoded->Width, decoded->Height, image);
  pl::CloseGadgetList();
  return new ImageObject{image, gadget, decoded->Width, decoded->Height};
}

// Frees the image and the record; the gadget is not freed here.
void ImageRemove(void* object) {
  auto* shown = static_cast<ImageObject*>(object);
  pl::FreeImage(shown->Image);
  delete shown;
}

// Xml owns the nodes that Items points to, so the document must stay unchanged while the tree is
// shown. Entry i of Items belongs to tree item i.
struct XmlObject {
  pl::XmlDocument Xml;
  int Tree = 0, Panel = 0, Splitter = 0, InfoText = 0, AttributeList = 0, NodeText = 0;
  std::vector<const pl::XmlNode*> Items;  // the node of each tree item
};

// Adds the first attribute called "id" in any letter case, to tell elements of the same name
// apart: an item element with ID="7" reads "item  (ID=7)".
std::string ElementItemText(const pl::XmlNode& node) {
  for (const auto& [name, value] : node.attributes) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower == "id") return node.name + "  (" + name + "=" + value + ")";
  }
  return node.name;
}

// The tree text of a node; "" for a kind the tree leaves out.
std::string ItemText(const pl::XmlNode& node) {
  switch (node.kind) {
    case pl::XmlNodeKind::Element: return ElementItemText(node);
    case pl::XmlNodeKind::Comment: return "#comment";
    case pl::XmlNodeKind::CData: return "#cdata";
    case pl::XmlNodeKind::Dtd: return "#dtd";
    case pl::XmlNodeKind::Instruction: return "#instruction: " + node.name;
    default: return "";
  }
}

// Adds a node and then its subtree, depth first. An element a holding b and d, with c inside b,
// gives items a, b, c, d at levels 0, 1, 2, 1.
void FillTree(XmlObject& xml, const pl::XmlNode& node, int level) {
  std::string text = ItemText(node);
  if (text.empty()) return;
  pl::AddGadgetItem(xml.Tree, -1, text, -1, level);
  // The count before the push is the new item's number in the tree. This holds only because a node
  // left out returns before both lists grow.
  int item = int(xml.Items.size());
  xml.Items.push_back(&node);
  if (node.kind != pl::XmlNodeKind::Element) return;
  for (const auto& child : node.children) FillTree(xml, *child, level + 1);
  // Expanded only after the children are in; the number was saved before the recursion added more
  // items.
  if (!node.children.empty()) pl::SetGadgetItemState(xml.Tree, item, pl::ItemExpanded);
}

// Counts nodes of every kind, also those the tree leaves out, so the number can exceed the items
// seen below an element. For a holding b and d, with c inside b, it is 2 + 1 = 3.
int Descendants(const pl::XmlNode& node) {
  int count = 0;
  for (const auto& child : node.children) count += 1 + Descendants(*child);
  return count;
}

// Sizes the three pages to the panel's inner area, so it has to run after each change of the
// panel's size.
void FitPages(XmlObject& xml) {
  int w = pl::GetGadgetAttribute(xml.Panel, pl::PanelItemWidth), h = pl::GetGadgetAttribute(xml.Panel, pl::PanelItemHeight);
  for (int page : {xml.InfoText, xml.AttributeList, xml.NodeText}) pl::ResizeGadget(page, 0, 0, std::max(w, 1), std::max(h, 1));
}

void* XmlDisplay(LibraryViewerPlugin&, int container, const void* data, int64_t size) {
  auto xml = std::make_unique<XmlObject>();
  xml->Xml = pl::ParseXmlNodes(std::string(static_cast<const char*>(data), size_t(std::max<int64_t>(size, 0))));
  // Checked before the first gadget is made, so a document that does not parse leaves the
  // container empty, and the unique_ptr frees the object.
  if (!xml->Xml.root || !xml->Xml.error.empty()) return nullptr;
  pl::OpenGadgetList(container);
  xml->Tree = pl::TreeGadget(-1, 0, 0, 10, 10);
  xml->Panel = pl::PanelGadget(-1, 0, 0, 10, 10);
  pl::AddGadgetItem(xml->Panel, -1, "Information");
  xml->InfoText = pl::EditorGadget(-1, 0, 0, 10, 10, pl::EditorReadOnly);
  pl::AddGadgetItem(xml->Panel, -1, "Attributes");
  xml->AttributeList = pl::ListIconGadget(-1, 0, 0, 10, 10, "Attribute", 100, pl::ListGridLines);
  pl::AddGadgetColumn(xml->AttributeList, 1, "Value", 300);
  pl::AddGadgetItem(xml->Panel, -1, "Text");
  xml->NodeText = pl::EditorGadget(-1, 0, 0, 10, 10, pl::EditorReadOnly);
  pl::CloseGadgetList();
  xml->Splitter = pl::SplitterGadget(-1, 0, 0, 10, 10);
  pl::SetSplitterSide(xml->Splitter, 0, xml->Tree);
  pl::SetSplitterSide(xml->Splitter, 1, xml->Panel);
  pl::CloseGadgetList();
  // The root gets no item itself; its children form the top level of the tree.
  for (const auto& child : xml->Xml.root->children) FillTree(*xml, *child, 0);
  // From here the caller holds the object, until XmlRemove deletes it.
  return xml.release();
}

// The cast is needed: deleting through a void pointer would not run the destructor that releases
// the document.
void XmlRemove(void* object) { delete static_cast<XmlObject*>(object); }

void XmlSize(void* object, int width, int height) {
  auto& xml = *static_cast<XmlObject*>(object);
  pl::ResizeGadget(xml.Splitter, 5, 5, std::max(width - 10, 1), std::max(height - 10, 1));
  // The splitter's new size changes the panel beside the tree, so the pages are fitted after it.
  FitPages(xml);
}

// A node's position among its parent's child nodes, from 0.
int OffsetInParent(const pl::XmlNode& node) {
  if (!node.parent) return 0;
  // Compares addresses, not names, so equal siblings keep their own offsets. Siblings of every
  // kind count, including those without a tree item.
  for (size_t k = 0; k < node.parent->children.size(); k++)
    if (node.parent->children[k].get() == &node) return int(k);
  return 0;
}

std::string ElementInformation(const pl::XmlNode& node) {
  return "Node type: Normal node\n\nNode name: " + node.name + "\nOffset in parent: " + std::to_string(OffsetInParent(node)) +
         "\nAttributes: " + std::to_string(node.attributes.size()) + "\nDirect children: " + std::to_string(node.children.size()) +
         "\nAll children: " + std::to_string(Descendants(node));
}

std::string Information(const pl::XmlNode& node) {
  switch (node.kind) {
    case pl::XmlNodeKind::Element: return ElementInformation(node);
    case pl::XmlNodeKind::Comment: return "Node type: Comment";
    case pl::XmlNodeKind::CData: return "Node type: CData section";
    case pl::XmlNodeKind::Dtd: return "Node type: DTD tag";
    case pl::XmlNodeKind::Instruction: return "Node type: Processing instruction\nNode name: " + node.name;
    default: return "";
  }
}

// Moving the splitter refits the pages; a selection in the tree refills all three. Other gadgets
// are ignored.
void XmlEvents(void* object, int gadget, int) {
  auto& xml = *static_cast<XmlObject*>(object);
  if (gadget == xml.Splitter) return FitPages(xml);
  if (gadget != xml.Tree) return;
  pl::ClearGadgetItems(xml.AttributeList);
  int item = pl::GetGadgetState(xml.Tree);
  // Without a selected item the pages are emptied, so they don't keep the last node's details.
  if (item < 0 || size_t(item) >= xml.Items.size()) {
    pl::SetGadgetText(xml.NodeText, "");
    pl::SetGadgetText(xml.InfoText, "");
    return;
  }
  const pl::XmlNode& node = *xml.Items[size_t(item)];
  pl::SetGadgetText(xml.NodeText, node.text);
  // The line feed parts the two columns of the row.
  for (const auto& [name, value] : node.attributes) pl::AddGadgetItem(xml.AttributeList, -1, name + "\n" + value);
  pl::SetGadgetText(xml.InfoText, Information(node));
}

}  // namespace

// Any library other than the XML one gets the image viewer. That one reports its fixed width and
// height, while the XML viewer takes a size and fits itself to it.
void AttachBuiltinLibraryViewer(LibraryViewerPlugin& Viewer) {
  if (Viewer.LibraryId == "TQ_LIBRARY_Xml") {
    Viewer.DisplayObject = XmlDisplay;
    Viewer.RemoveObject = XmlRemove;
    Viewer.SetObjectSize = XmlSize;
    Viewer.ProcessEvents = XmlEvents;
    return;
  }
  Viewer.DisplayObject = ImageDisplay;
  Viewer.RemoveObject = ImageRemove;
  Viewer.GetObjectWidth = [](void* object) { return static_cast<ImageObject*>(object)->Width; };
  Viewer.GetObjectHeight = [](void* object) { return static_cast<ImageObject*>(object)->Height; };
}
