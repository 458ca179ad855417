// The dialog elements: building the tree of a definition, measuring and placing
// it. Every element class is local to this file; the window class is public.
#include "dialoglayout.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A grid allocates all its rows at once, so these limits also bound its cell table: at most 70 *
// 15 = 1050 cells.
constexpr int MaxGridColumns = 15, MaxGridRows = 70;
constexpr int ScrollBarRoom = 22;  // room for a scroll bar beside a one-way scrolling area

DialogSize RecordSize(const DialogRecord& record) { return {record.Width, record.Height}; }

// One direction of a child in the room left by the margins: expanded (up to
// the cap), or its own size aligned; a child too large gets the room as it is.
int Fit(int wanted, int room, bool expand, int cap, int align, int& position) {
  // Position stays as it is here, so a child that is too large starts at the margin and is cut to
  // the room.
  if (wanted >= room) return room;
  int size = wanted;
  // With 80 wanted and a room of 300, a cap of 200 gives 200, a cap of 50 gives 80 (never below
  // the wanted size), and a cap of 0 or of 300 and more gives the whole 300.
  if (expand) size = cap >= 1 && cap < room ? std::max(wanted, cap) : room;
  // Only the room left over is shared out: size 200 in a room of 300 moves by 50 when centred and
  // by 100 at the end. A child that fills the room does not move.
  if (align == AlignCenter) position += (room - size) / 2;
  else if (align == AlignEnd) position += room - size;
  return size;
}

// Places a single child inside the rectangle x, y, width, height of its holder.
void PlaceSingleChild(DialogElement* child, const DialogChildLayout& layout, DialogSize childSize, int x, int y, int width, int height) {
  if (!child) return;
  // x and y go to the corner inside the margins first; Fit then adds the alignment offset to them
  // through its reference parameter, so both calls must come before Resize.
  x += layout.MarginLeft, y += layout.MarginTop;
  int room = width - layout.MarginLeft - layout.MarginRight;
  int roomHeight = height - layout.MarginTop - layout.MarginBottom;
  int childWidth = Fit(childSize.Width, room, layout.ExpandHorizontal, layout.ExpandWidth, layout.AlignHorizontal, x);
  int childHeight = Fit(childSize.Height, roomHeight, layout.ExpandVertical, layout.ExpandHeight, layout.AlignVertical, y);
  child->Resize(x, y, childWidth, childHeight);
}

// Gadgets of every kind: natural or definition size, text and items.
class GadgetElement : public DialogElement {
 public:
  GadgetElement(const DialogRecord& record, DialogBuild& build) : DialogElement(record, build.Backend) {
    DialogKind kind = record.Kind;
    // These kinds are measured by the backend, so they follow font and text. The other kinds
    // handled here take the size in their record.
    UsesNaturalSize = kind == DialogKind::Button || kind == DialogKind::CheckBox || kind == DialogKind::Image ||
                      kind == DialogKind::Option || kind == DialogKind::ComboBox || kind == DialogKind::Text ||
                      kind == DialogKind::String || kind == DialogKind::ExplorerCombo || kind == DialogKind::Shortcut ||
                      kind == DialogKind::ButtonImage || kind == DialogKind::HyperLink;
    // The kinds left out here do not get their own text set again on a change of language; the
    // entries and column titles of lists are renewed separately in LanguageUpdate.
    TextUpdate = kind != DialogKind::Image && kind != DialogKind::ButtonImage && kind != DialogKind::ComboBox &&
                 kind != DialogKind::ListIcon && kind != DialogKind::Tree && kind != DialogKind::ListView;
    Gadget = Backend->CreateGadget(record, DialogElementText(record));
  }
  DialogSize SizeRequest() override {
    // Natural is kept because Resize needs the height again to place a plain text; Resize
    // therefore relies on an earlier measuring pass.
    if (UsesNaturalSize) Natural = Backend->RequiredSize(Gadget);
    DialogSize size = UsesNaturalSize ? Natural : RecordSize(*Definition);
    // A list shows every column at the width its definition gives, beside a scroll bar.
    if (ColumnsWidth > 0) size.Width = std::max(size.Width, ColumnsWidth + ScrollBarRoom);
    return size;
  }
  void Resize(int x, int y, int width, int height) override {
    bool isPlainText = Definition->Kind == DialogKind::Text && !(Definition->Flags & 0x4);
    int required = isPlainText ? std::max(Natural.Height, Definition->Height) : 0;
    // With a required height of 17 in a row of 24, the text moves down 2 and gets 22. In a row of
    // 18 it stays where it is, since 17 does not fit in 16.
    if (isPlainText && required <= height - 2) y += 2, height -= 2;  // text sits on the line of its neighbours
    Backend->ResizeGadget(Gadget, x, y, width, height);
  }
  void AddItem(const DialogRecord& record) override {
    int position = int(Items.size());
    if (record.Kind == DialogKind::Column) {
      // The first column of the definition clears out the columns the gadget was created with, one
      // for a ListIcon and four for other kinds. ColumnsReplaced keeps the next column from
      // removing those added here.
      if (!ColumnsReplaced) Backend->RemoveColumns(Gadget, Definition->Kind == DialogKind::ListIcon ? 1 : 4);
      ColumnsReplaced = true;
      Backend->AddColumn(Gadget, position, DialogElementText(record), record.Width);
      // A negative width, such as the -1 of a column that asks for nothing, must not reduce the
      // sum.
      ColumnsWidth += std::max(record.Width, 0);
    } else {
      Backend->AddItem(Gadget, position, DialogElementText(record), record.Flags);
    }
    // Points into the definition without copying, so the definition has to outlive the element:
    // LanguageUpdate reads these records again.
    Items.push_back(&record);
  }
  void LanguageUpdate() override {
    UpdateGadgetText(TextUpdate);
    if (Definition->Kind == DialogKind::ListIcon) {
      // For a ListIcon the entries are taken as its columns, so an index in Items is the column
      // number.
      for (size_t i = 0; i < Items.size(); i++) Backend->SetColumnTitle(Gadget, int(i), DialogElementText(*Items[i]));
    } else if (!Items.empty()) {
      // The selection is read before the texts are replaced and set again afterwards, so the
      // user's choice survives whatever the replacement does to it.
      int selected = Backend->GetSelection(Gadget);
      for (size_t i = 0; i < Items.size(); i++) Backend->SetItemText(Gadget, int(i), DialogElementText(*Items[i]));
      Backend->SetSelection(Gadget, selected);
    }
  }

 private:
  bool UsesNaturalSize = false, TextUpdate = true, ColumnsReplaced = false;
  int ColumnsWidth = 0;  // the sum of the definition's column widths
  DialogSize Natural;  // the toolkit's size of the gadget, from the last request
  std::vector<const DialogRecord*> Items;  // items and columns in insertion order
};

// Takes up room in a box or grid cell without having a gadget, so there is nothing to move in
// Resize.
class EmptyElement : public DialogElement {
 public:
  using DialogElement::DialogElement;
  DialogSize SizeRequest() override { return RecordSize(*Definition); }
  void Resize(int, int, int, int) override {}
};

// Elements around one child with margins, expansion and alignment.
class SingleChildElement : public DialogElement {
 public:
  SingleChildElement(const DialogRecord& record, DialogBackend& backend, int defaultMargin)
      : DialogElement(record, backend), Layout(ParseLayoutAttributes(record, defaultMargin)) {}
  // There is one place only: a second child replaces the first, whose element is destroyed. A
  // definition that needs several children here has to wrap them in a box.
  void AddChild(DialogElementPointer child) override {
    child->Parent = this;
    Child = std::move(child);
  }
  void Hide(bool state) override {
    DialogElement::Hide(state);
    // Hiding goes all the way down, but showing stops at a folded element. Otherwise showing an
    // outer element would bring folded parts back.
    if (Child && !(Folded && !state)) Child->Hide(state);
  }
  DialogElement* FindByName(const std::string& name) override {
    if (DialogElement* found = DialogElement::FindByName(name)) return found;
    return Child ? Child->FindByName(name) : nullptr;
  }
  void LanguageUpdate() override {
    // TextUpdate is false unless a subclass sets it, so by default only the child is updated.
    UpdateGadgetText(TextUpdate);
    if (Child) Child->LanguageUpdate();
  }
  std::vector<DialogElement*> Children() const override {
    return Child ? std::vector<DialogElement*>{Child.get()} : std::vector<DialogElement*>{};
  }

 protected:
  // The child's size plus the margins; ChildSize keeps the child's for Resize.
  DialogSize ChildWithMargins() {
    // Has to run before PlaceChild, which works with the ChildSize stored here. A child of 100 x
    // 20 with margins of 10 gives 120 x 40.
    ChildSize = Child ? Child->GetRequiredSize() : DialogSize{};
    return {ChildSize.Width + Layout.MarginLeft + Layout.MarginRight, ChildSize.Height + Layout.MarginTop + Layout.MarginBottom};
  }
  void PlaceChild(int x, int y, int width, int height) { PlaceSingleChild(Child.get(), Layout, ChildSize, x, y, width, height); }

  DialogElementPointer Child;
  DialogChildLayout Layout;
  DialogSize ChildSize;
  bool TextUpdate = false;
};

// Gives one child margins, alignment and expansion without a gadget of its own, so the child is
// placed in the coordinates of the box's holder. Its default margin is 0.
class SingleBoxElement : public SingleChildElement {
 public:
  SingleBoxElement(const DialogRecord& record, DialogBuild& build) : SingleChildElement(record, build.Backend, 0) {}
  DialogSize SizeRequest() override { return ChildWithMargins(); }
  void Resize(int x, int y, int width, int height) override { PlaceChild(x, y, width, height); }
};

void BuildChildren(DialogElement& element, const DialogRecord& record, DialogBuild& build);

// A container; a hidden page of a DEFERRED multibox makes its gadget at once but
// its content only when first shown (most pages of a large dialog are never seen).
class ContainerElement : public SingleChildElement {
 public:
  ContainerElement(const DialogRecord& record, DialogBuild& build) : SingleChildElement(record, build.Backend, 10) {
    Gadget = Backend->CreateGadget(record, DialogElementText(record));
    // Both conditions are needed: BuildChildren sets DeferHiddenPages only for the direct children
    // of a DEFERRED multibox, and a page that is visible at once needs its content at once.
    IsDeferred = build.DeferHiddenPages && IsDialogAttributeYes(record, "INVISIBLE");
  }
  // Also runs for a deferred page that got no children, so the gadget list is closed in either
  // case; MakeDeferredContent opens it again later.
  void FinishChildren(DialogBuild&) override { Backend->CloseGadgetList(); }
  bool Defers() const { return IsDeferred; }
  bool MakeDeferredContent() override {
    if (!IsDeferred) return false;
    // Cleared before the work starts, so the content is made once and a later call returns false.
    IsDeferred = false;
    // The list was closed when the dialog was built; without opening it again the new gadgets
    // would not go into this container.
    Backend->OpenGadgetList(Gadget);
    // Starts with an empty panel stack: a panel inside the page pushes its own entry, and no tab
    // can attach itself to a panel outside the page.
    DialogBuild build{*Backend, {}};
    for (const DialogRecord& child : Definition->Children) AddChild(CreateDialogElement(child, build));
    Backend->CloseGadgetList();
    return true;
  }
  DialogSize SizeRequest() override {
    // A container with any flag set reserves 8, that is 4 on each side. Resize takes off the same
    // amount, so a content of 120 asks for 128 and gets its 120 back.
    Border = Definition->Flags != 0 ? 8 : 0;
    DialogSize size = ChildWithMargins();
    return {size.Width + Border, size.Height + Border};
  }
  void Resize(int x, int y, int width, int height) override {
    Backend->ResizeGadget(Gadget, x, y, width, height);
    // The child's coordinates count from the container's own corner, which is why x and y are not
    // added.
    PlaceChild(Border / 2, Border / 2, width - Border, height - Border);  // inside the container
  }

 private:
  int Border = 0;
  bool IsDeferred = false;  // its content is not made yet
};

// Tells a page whose content is still to be made from all other elements; an element that is not a
// container is never deferred.
bool IsDeferredPage(const DialogElement& page) {
  auto* container = dynamic_cast<const ContainerElement*>(&page);
  return container && container->Defers();
}

class TabElement : public SingleChildElement {
 public:
  TabElement(const DialogRecord& record, DialogBuild& build) : SingleChildElement(record, build.Backend, 10) {
    // Without a panel around it the tab makes no page, and PanelGadget stays 0. FinishChildren and
    // LanguageUpdate test for that.
    if (build.PanelStack.empty()) return;
    DialogBuild::PanelEntry& panel = build.PanelStack.back();
    // The top of the stack is the innermost open panel. Counting in its entry numbers the tabs in
    // the order of the definition, from 0.
    PanelGadget = panel.Panel, TabIndex = panel.NextTab++;
    Backend->AddPanelTab(PanelGadget, TabIndex, DialogElementText(record));
  }
  void FinishChildren(DialogBuild&) override {
    if (PanelGadget) Backend->CloseGadgetList();  // the page's list
  }
  DialogSize SizeRequest() override { return ChildWithMargins(); }
  // The position is ignored, because the child lies in the page's own coordinates.
  void Resize(int, int, int width, int height) override { PlaceChild(0, 0, width, height); }
  // The search ends at the tab: elements on its page are not reached by name from here, unlike
  // with other single-child elements.
  DialogElement* FindByName(const std::string& name) override { return DialogElement::FindByName(name); }
  void LanguageUpdate() override {
    if (Definition->Translated && PanelGadget) Backend->SetPanelTabTitle(PanelGadget, TabIndex, DialogElementText(*Definition));
    if (Child) Child->LanguageUpdate();
  }

 private:
  int PanelGadget = 0, TabIndex = 0;
};

class ScrollAreaElement : public SingleChildElement {
 public:
  ScrollAreaElement(const DialogRecord& record, DialogBuild& build) : SingleChildElement(record, build.Backend, 10) {
    InnerWidth = ParseDialogNumber(DialogAttribute(record, "INNERWIDTH"));
    InnerHeight = ParseDialogNumber(DialogAttribute(record, "INNERHEIGHT"));
    std::string scrolling = DialogAttributeUpper(record, "SCROLLING");
    // Any other value, or none, means that both directions scroll.
    Scrolling = scrolling == "VERTICAL" ? 1 : scrolling == "HORIZONTAL" ? 2 : 0;
    Gadget = Backend->CreateGadget(record, DialogElementText(record));
  }
  void FinishChildren(DialogBuild&) override { Backend->CloseGadgetList(); }
  DialogSize SizeRequest() override {
    // Measured in all three cases, even where the result is not returned, because Resize needs
    // ChildSize for the inner area.
    DialogSize size = ChildWithMargins();
    // Scrolling vertically, the area has to be wide enough for its content plus the bar, while its
    // height is free and comes from the definition. The horizontal case mirrors this.
    if (Scrolling == 1) return {size.Width + ScrollBarRoom, Definition->Height};
    if (Scrolling == 2) return {Definition->Width, size.Height + ScrollBarRoom};
    return RecordSize(*Definition);
  }
  void Resize(int x, int y, int width, int height) override {
    Backend->ResizeGadget(Gadget, x, y, width, height);
    // The inner area is never smaller than the content with its margins, so a small INNERWIDTH or
    // INNERHEIGHT cannot cut anything off.
    int innerWidth = std::max(InnerWidth, ChildSize.Width + Layout.MarginLeft + Layout.MarginRight);
    int innerHeight = std::max(InnerHeight, ChildSize.Height + Layout.MarginTop + Layout.MarginBottom);
    // In the direction that does not scroll, the inner size follows the visible one: a width of
    // 300 leaves 278 beside the bar.
    if (Scrolling == 1) innerWidth = width - ScrollBarRoom;
    if (Scrolling == 2) innerHeight = height - ScrollBarRoom;
    // A definition value of -1 is passed on to the gadget as it is, while the child is still
    // placed in the computed size.
    Backend->SetScrollAreaInnerSize(Gadget, InnerWidth == -1 ? -1 : innerWidth, InnerHeight == -1 ? -1 : innerHeight);
    PlaceChild(0, 0, innerWidth, innerHeight);
  }

 private:
  int InnerWidth = 0, InnerHeight = 0, Scrolling = 0;  // Scrolling: 0 both, 1 vertical only, 2 horizontal only
};

// The frame's child is its sibling, placed inside the frame's rectangle.
class FrameElement : public SingleChildElement {
 public:
  FrameElement(const DialogRecord& record, DialogBuild& build) : SingleChildElement(record, build.Backend, 5) {
    Gadget = Backend->CreateGadget(record, DialogElementText(record));
    TextUpdate = true;
  }
  DialogSize SizeRequest() override {
    LabelHeight = Backend->FrameLabelHeight(Gadget);
    DialogSize size = ChildWithMargins();
    // 4 on each side, the label above and 4 below. A content of 110 x 60 under a label of 16 asks
    // for 118 x 80, and Resize takes the same amounts off again.
    return {size.Width + 8, size.Height + LabelHeight + 4};
  }
  void Resize(int x, int y, int width, int height) override {
    Backend->ResizeGadget(Gadget, x, y, width, height);
    PlaceChild(x + 4, y + LabelHeight, width - 8, height - LabelHeight - 4);
  }

 private:
  int LabelHeight = 0;
};

// Elements of several children; their own gadget, if any, comes first.
class MultiChildElement : public DialogElement {
 public:
  using DialogElement::DialogElement;
  void AddChild(DialogElementPointer child) override {
    child->Parent = this;
    Elements.push_back(std::move(child));
  }
  void Hide(bool state) override {
    DialogElement::Hide(state);
    // The element's own gadget is dealt with above; a folded element also keeps its children
    // hidden when it is asked to show.
    if (Folded && !state) return;
    for (auto& child : Elements) child->Hide(state);
  }
  DialogElement* FindByName(const std::string& name) override {
    if (DialogElement* found = DialogElement::FindByName(name)) return found;
    for (auto& child : Elements)
      if (DialogElement* found = child->FindByName(name)) return found;
    return nullptr;
  }
  void LanguageUpdate() override {
    UpdateGadgetText(true);
    for (auto& child : Elements) child->LanguageUpdate();
  }
  // The pointers are borrowed and the element keeps ownership, so they are good only as long as
  // the tree stands.
  std::vector<DialogElement*> Children() const override {
    std::vector<DialogElement*> children;
    for (auto& child : Elements) children.push_back(child.get());
    return children;
  }

 protected:
  std::vector<DialogElementPointer> Elements;
};

// vbox and hbox: children one after the other along the box's direction.
class BoxElement : public MultiChildElement {
 public:
  BoxElement(const DialogRecord& record, DialogBuild& build) : MultiChildElement(record, build.Backend) {
    IsHorizontal = record.Kind == DialogKind::HBox;
    std::string spacing = DialogAttribute(record, "SPACING");
    // The test for an empty value is needed because ParseDialogNumber would turn a missing SPACING
    // into 0; only an explicit "0" removes the gaps.
    Spacing = spacing.empty() ? 5 : ParseDialogNumber(spacing);
    Expand = ParseExpandMode(DialogAttributeUpper(record, "EXPAND"), DialogExpand::Yes);
    std::string align = DialogAttributeUpper(record, "ALIGN");
    Align = align == "CENTER" ? AlignCenter : align == "BOTTOM" || align == "RIGHT" ? AlignEnd : AlignStart;
  }
  DialogSize SizeRequest() override {
    ChildLength.assign(Elements.size(), 0);
    RequiredLength = 0;
    int across = 0, folded = 0;
    for (size_t i = 0; i < Elements.size(); i++) {
      DialogSize size = Elements[i]->GetRequiredSize();
      ChildLength[i] = IsHorizontal ? size.Width : size.Height;
      RequiredLength += ChildLength[i];
      across = std::max(across, IsHorizontal ? size.Height : size.Width);
      // A folded child reports 0 x 0, so it adds no length. It is counted here so that its gap can
      // be left out too.
      folded += Elements[i]->Folded;
    }
    Visible = int(Elements.size()) - folded;
    // Gaps lie only between visible children. Lengths of 20, 30 and 40 with a spacing of 5 require
    // 100; with the middle one folded it is 65.
    if (Visible > 0) RequiredLength += Spacing * (Visible - 1);
    return IsHorizontal ? DialogSize{RequiredLength, across} : DialogSize{across, RequiredLength};
  }
  void Resize(int x, int y, int width, int height) override {
    // Leaves early when nothing is visible, which also keeps LengthOf from dividing by zero, or
    // when the children no longer match the last measuring pass.
    if (Visible <= 0 || ChildLength.size() != Elements.size()) return;
    int length = IsHorizontal ? width : height;
    int position = IsHorizontal ? x : y;
    // ALIGN takes effect only with EXPAND "NO"; the other modes start at the front edge.
    if (Expand.Mode == DialogExpand::No) position += Align == AlignCenter ? (length - RequiredLength) / 2 : Align == AlignEnd ? length - RequiredLength : 0;
    for (size_t i = 0; i < Elements.size(); i++) {
      // Skipped before position moves on, so a folded child leaves no double gap behind.
      if (Elements[i]->Folded) continue;
      int childLength = LengthOf(i, length);
      if (IsHorizontal) Elements[i]->Resize(position, y, childLength, height);
      else Elements[i]->Resize(x, position, width, childLength);
      position += childLength + Spacing;
    }
  }

 private:
  int LengthOf(size_t i, int length) const {
    // Comes first, so equal shares hold when room is short as well: a length of 100 with three
    // visible children and a spacing of 5 gives 90 / 3 = 30 each.
    if (Expand.Mode == DialogExpand::Equal) return (length - Spacing * (Visible - 1)) / Visible;
    if (length > 0 && length < RequiredLength) {
      // Short of room: the expanding item gives up its own first, so its neighbours keep their size.
      bool itemGivesEnough = Expand.Mode == DialogExpand::Item && Expand.Item >= 0 && size_t(Expand.Item) < ChildLength.size() &&
                             ChildLength[Expand.Item] >= RequiredLength - length;
      // Lengths of 50, 100 and 50 with gaps of 5 require 210. In 180 the middle item, if it is the
      // expanding one, drops to 70 and its neighbours keep their 50.
      if (itemGivesEnough) return ChildLength[i] - (int(i) == Expand.Item ? RequiredLength - length : 0);
      // Otherwise all of them shrink in proportion: in the same 180 of 210, a child of 100 becomes
      // 85 and one of 50 becomes 42.
      return ChildLength[i] * length / RequiredLength;  // spacing not taken off
    }
    // Each child grows by the same whole number, whatever its size. The remainder of the division,
    // less than one unit per child, stays empty at the end.
    if (Expand.Mode == DialogExpand::Yes) return ChildLength[i] + (length - RequiredLength) / Visible;
    // An index that names no child, such as -1, leaves all children at their own length and the
    // extra room unused.
    if (Expand.Mode == DialogExpand::Item) return ChildLength[i] + (int(i) == Expand.Item ? length - RequiredLength : 0);
    return ChildLength[i];
  }

  bool IsHorizontal = false;
  int Spacing = 5, Align = AlignStart, RequiredLength = 0, Visible = 0;
  DialogExpandMode Expand;
  std::vector<int> ChildLength;  // each child's required length along the box, from the last request
};

// The size each page of a DEFERRED multibox asked for when it was last measured in
// this run, so that a page not made this time still counts for the window's size.
std::map<const DialogRecord*, DialogSize> MeasuredPageSizes;

bool IsDeferredPage(const DialogElement& page);

// Pages on top of each other: as large as the largest of them, whichever is shown,
// so that the window keeps its size from page to page. A page of a DEFERRED one that
// is not made counts with the size it had when it was last measured.
class MultiBoxElement : public MultiChildElement {
 public:
  MultiBoxElement(const DialogRecord& record, DialogBuild& build)
      : MultiChildElement(record, build.Backend), RemembersPages(IsDialogAttributeYes(record, "DEFERRED")) {}
  // Shows page, one of its children, and hides the others.
  void ShowPage(DialogElement* page) {
    // Works on the pages' gadgets directly and leaves Folded alone. A page without a gadget keeps
    // its state.
    for (auto& child : Elements)
      if (child->Gadget) Backend->HideGadget(child->Gadget, child.get() != page);
  }
  DialogSize SizeRequest() override {
    DialogSize largest;
    for (auto& child : Elements) {
      DialogSize size;
      if (!RemembersPages) {
        size = child->GetRequiredSize();
      } else if (!IsDeferredPage(*child)) {
        // The key is the address of the page's record, so the sizes carry over to the next window
        // opened from the same definition. That works because the definition stays at one address.
        size = MeasuredPageSizes[child->Definition] = child->GetRequiredSize();
      } else if (auto known = MeasuredPageSizes.find(child->Definition); known != MeasuredPageSizes.end()) {
        // A page found neither made nor measured counts as 0 x 0, so the box may be too small
        // until MakePagesToMeasure has run.
        size = known->second;
      }
      largest = {std::max(largest.Width, size.Width), std::max(largest.Height, size.Height)};
    }
    return largest;
  }
  void Resize(int x, int y, int width, int height) override {
    // Hidden pages are placed too, so each of them already fits when it is shown.
    for (auto& child : Elements) child->Resize(x, y, width, height);
  }

 private:
  bool RemembersPages;
};

class PanelElement : public MultiChildElement {
 public:
  PanelElement(const DialogRecord& record, DialogBuild& build) : MultiChildElement(record, build.Backend) {
    Gadget = Backend->CreateGadget(record, DialogElementText(record));
    // The tabs built next find their panel and their number in this entry. A stack is needed
    // because a page can hold another panel.
    build.PanelStack.push_back({Gadget, 0});
  }
  void FinishChildren(DialogBuild& build) override {
    Backend->CloseGadgetList();
    // Makes the outer panel current again, so that its next tab is not added to this one.
    if (!build.PanelStack.empty()) build.PanelStack.pop_back();
  }
  DialogSize SizeRequest() override {
    DialogSize largest;
    for (auto& tab : Elements) {
      DialogSize size = tab->GetRequiredSize();
      largest = {std::max(largest.Width, size.Width), std::max(largest.Height, size.Height)};
    }
    // Without tabs no room is asked for labels; GetRequiredSize still raises the result to the
    // definition's size.
    if (Elements.empty()) return largest;
    LabelHeight = Backend->PanelTabLabelHeight(Gadget);
    // Resize subtracts the same 4 and LabelHeight + 14. Pages of 200 x 100 at most under labels of
    // 24 ask for 204 x 138 and get 200 x 100 back; the two places must change together.
    return {largest.Width + 4, largest.Height + LabelHeight + 14};
  }
  void Resize(int x, int y, int width, int height) override {
    Backend->ResizeGadget(Gadget, x, y, width, height);
    if (Elements.empty()) return;
    for (auto& tab : Elements) tab->Resize(0, 0, width - 4, height - LabelHeight - 14);
  }
  // The search covers the panel's own name only, not its tabs or what is on them.
  DialogElement* FindByName(const std::string& name) override { return DialogElement::FindByName(name); }

 private:
  int LabelHeight = 0;
};

class SplitterElement : public MultiChildElement {
 public:
  SplitterElement(const DialogRecord& record, DialogBuild& build) : MultiChildElement(record, build.Backend) {
    IsVertical = (record.Flags & 0x1) != 0;
    Minimum[0] = ReadMinimum(record, "FIRSTMIN"), Minimum[1] = ReadMinimum(record, "SECONDMIN");
    Gadget = Backend->CreateSplitter(record);
    // The first side is opened before any child is built, because a child's gadgets are created
    // before AddChild receives it.
    Backend->OpenSplitterSide(Gadget, 0);
  }
  void AddChild(DialogElementPointer child) override {
    // There are two sides only; a further child is not kept.
    if (Elements.size() >= 2) return;
    // The child handed over has already put its gadgets into the open side, so that list is closed
    // now, and the second side is opened for the gadgets of the next child.
    Backend->CloseGadgetList();
    MultiChildElement::AddChild(std::move(child));
    if (Elements.size() == 1) Backend->OpenSplitterSide(Gadget, 1);
  }
  // Switches the splitter gadget alone and does not walk through the elements of its sides.
  void Hide(bool state) override { DialogElement::Hide(state); }
  DialogSize SizeRequest() override {
    DialogSize sides[2];
    for (size_t i = 0; i < 2; i++) {
      if (i < Elements.size()) sides[i] = Elements[i]->GetRequiredSize();
      // A side without a number gets its measured size as its minimum, along the direction the bar
      // moves in. It is set again on each pass and so follows font and language.
      if (Minimum[i] == -1) Backend->SetSplitterMinimum(Gadget, int(i), IsVertical ? sides[i].Width : sides[i].Height);
    }
    // 5 is the room between the sides: 100 x 50 beside 80 x 70 asks for 185 x 70.
    if (IsVertical) return {sides[0].Width + sides[1].Width + 5, std::max(sides[0].Height, sides[1].Height)};
    return {std::max(sides[0].Width, sides[1].Width), sides[0].Height + sides[1].Height + 5};
  }
  void Resize(int x, int y, int width, int height) override {
    Backend->ResizeGadget(Gadget, x, y, width, height);
    for (size_t i = 0; i < Elements.size(); i++) {
      // Asked for only after the splitter has its new size, since the gadget decides where the bar
      // stands. Each side has its own coordinates, hence the 0, 0.
      DialogSize side = Backend->SplitterSideSize(Gadget, int(i));
      Elements[i]->Resize(0, 0, side.Width, side.Height);
    }
  }
  void LanguageUpdate() override {
    for (auto& child : Elements) child->LanguageUpdate();
  }

 private:
  // A number keeps its value here; only REQUEST (or nothing) reaches the gadget.
  static int ReadMinimum(const DialogRecord& record, const char* name) {
    // -1 marks a minimum that comes from measuring; a missing attribute is treated like REQUEST.
    std::string value = DialogAttributeUpper(record, name);
    return value.empty() || value == "REQUEST" ? -1 : ParseDialogNumber(value);
  }
  bool IsVertical = false;
  int Minimum[2] = {-1, -1};
};

class GridBoxElement : public DialogElement {
 public:
  GridBoxElement(const DialogRecord& record, DialogBuild& build) : DialogElement(record, build.Backend) {
    std::string columns = DialogAttribute(record, "COLUMNS");
    // The lower limit of 1 also guards the divisions by Columns in AddChild, for example against a
    // COLUMNS value that is not a number and reads as 0.
    Columns = std::clamp(columns.empty() ? 2 : ParseDialogNumber(columns), 1, MaxGridColumns);
    std::string colSpacing = DialogAttribute(record, "COLSPACING"), rowSpacing = DialogAttribute(record, "ROWSPACING");
    ColSpacing = colSpacing.empty() ? 5 : ParseDialogNumber(colSpacing);
    RowSpacing = rowSpacing.empty() ? 5 : ParseDialogNumber(rowSpacing);
    // The defaults differ: columns share extra width, rows keep their height.
    ColExpand = ParseExpandMode(DialogAttributeUpper(record, "COLEXPAND"), DialogExpand::Yes);
    RowExpand = ParseExpandMode(DialogAttributeUpper(record, "ROWEXPAND"), DialogExpand::No);
    Cells.assign(size_t(MaxGridRows * Columns), Cell{});
  }
  void AddChild(DialogElementPointer child) override {
    // Cells that an earlier span covers are passed over. In three columns, a first child with
    // COLSPAN 2 takes cells 0 and 1, so the second starts looking at 1 and lands in 2.
    int index = NextCell;
    while (index < int(Cells.size()) && Cells[size_t(index)].State != Free) index++;
    child->Parent = this;
    DialogElement* element = child.get();
    // Kept even if no cell is left, so the element lives as long as the grid. Without a cell it is
    // neither measured nor placed, and Children does not list it.
    Owned.push_back(std::move(child));
    if (index >= int(Cells.size())) return;  // the grid is full
    int row = index / Columns, column = index % Columns;
    // A missing COLSPAN reads as 0 and becomes 1. The span is cut at the right edge: in column 2
    // of three, COLSPAN 4 becomes 1.
    int colSpan = std::min(std::max(1, ParseDialogNumber(DialogAttribute(*element->Definition, "COLSPAN"))), Columns - column);
    int rowSpan = std::max(1, ParseDialogNumber(DialogAttribute(*element->Definition, "ROWSPAN")));
    // The whole area is marked as covered first; the next step then turns its top left cell into
    // the one that holds the element.
    for (int r = row; r < row + rowSpan && r < MaxGridRows; r++)
      for (int c = column; c < column + colSpan; c++) At(r, c).State = Covered;
    At(row, column) = Cell{Holds, element, colSpan, rowSpan, {}};
    // One step is enough even after a wide child, because the search above skips the covered cells
    // itself.
    NextCell++;
  }
  void FinishChildren(DialogBuild&) override {
    // Can be decided only after the last child. Covered cells count as used, so a ROWSPAN of 3 in
    // the first row makes at least three rows.
    Rows = MaxGridRows;
    for (int row = 0; row < MaxGridRows; row++) {
      bool allFree = true;
      for (int column = 0; column < Columns; column++) allFree = allFree && At(row, column).State == Free;
      // The first row that is entirely free ends the grid; if there is none, Rows keeps the
      // maximum set above.
      if (allFree) return void(Rows = row);
    }
  }
  DialogSize SizeRequest() override;
  void Resize(int x, int y, int width, int height) override;
  void Hide(bool state) override {
    // The grid has no gadget to switch, so a folded grid that is asked to show has nothing else to
    // do.
    if (Folded && !state) return;
    for (DialogElement* element : Children()) element->Hide(state);
  }
  DialogElement* FindByName(const std::string& name) override {
    if (DialogElement* found = DialogElement::FindByName(name)) return found;
    for (DialogElement* element : Children())
      if (DialogElement* found = element->FindByName(name)) return found;
    return nullptr;
  }
  void LanguageUpdate() override {
    for (DialogElement* element : Children()) element->LanguageUpdate();
  }
  std::vector<DialogElement*> Children() const override {
    std::vector<DialogElement*> children;
    for (const Cell& cell : Cells)
      if (cell.State == Holds) children.push_back(cell.Element);
    return children;
  }

 private:
  enum CellState { Free, Covered, Holds };
  struct Cell {
    CellState State = Free;
    DialogElement* Element = nullptr;
    int ColSpan = 1, RowSpan = 1;
    DialogSize Size;  // the element's required size, from the last request
  };
  // Cells lie row by row: row 2, column 1 in three columns is index 7. The caller keeps both
  // numbers in range.
  Cell& At(int row, int column) { return Cells[size_t(row * Columns + column)]; }
  // Spreads the room a spanning cell lacks over the columns or rows it covers.
  static void Widen(std::vector<int>& sizes, int first, int span, int spacing, int wanted, DialogExpandMode expand) {
    // The gaps inside the span belong to the cell as well. Columns of 50 and 60 with a gap of 5
    // already offer 115, so a cell that wants 155 lacks 40.
    int spanned = (span - 1) * spacing;
    for (int i = first; i < first + span; i++) spanned += sizes[size_t(i)];
    if (spanned >= wanted) return;
    int missing = wanted - spanned;
    if (expand.Mode == DialogExpand::Equal) {
      // Lifts each covered size to the same share: 215 wanted over two columns with a gap of 5
      // gives 105 each. A size that is already larger stays.
      for (int i = first; i < first + span; i++) sizes[size_t(i)] = std::max(sizes[size_t(i)], (wanted - (span - 1) * spacing) / span);
    } else if (expand.Mode == DialogExpand::Yes) {
      // The missing 40 from columns of 50 and 60 becomes 20 each, so they end at 70 and 80. A
      // remainder of the division is dropped.
      for (int i = first; i < first + span; i++) sizes[size_t(i)] += missing / span;
    } else if (expand.Mode == DialogExpand::Item && expand.Item >= first && expand.Item < first + span) {
      // Only when the expanding column or row lies inside the span can it take the whole shortage.
      sizes[size_t(expand.Item)] += missing;
    } else {
      // In NO mode, or with the expanding one outside the span, the last column or row covered
      // takes it all.
      sizes[size_t(first + span - 1)] += missing;
    }
  }
  // The sizes of the columns or rows for the length given.
  static std::vector<int> Distribute(const std::vector<int>& required, int total, int length, int spacing,
                                     DialogExpandMode expand, bool roundEqual) {
    int count = int(required.size());
    std::vector<int> sizes = required;
    if (expand.Mode == DialogExpand::Equal) {
      double each = double(length - (count - 1) * spacing) / count;
      // Rounding is used for more than ten equal columns only. Twelve columns with gaps of 5 in a
      // length of 400 have 345 / 12 = 28.75 each, which becomes 29 instead of 28.
      for (int& size : sizes) size = roundEqual && count > 10 ? int(std::lround(each)) : (length - (count - 1) * spacing) / count;
    } else if (length > 0 && length < total) {
      // Total includes the gaps while the sizes do not; each size shrinks by the same ratio of
      // length to total.
      for (int& size : sizes) size = size * length / total;
    } else if (expand.Mode == DialogExpand::Yes) {
      // Each gets the same whole number, so up to count - 1 units may stay unused at the far edge.
      for (int& size : sizes) size += (length - total) / count;
    } else if (expand.Mode == DialogExpand::Item && expand.Item >= 0 && expand.Item < count) {
      sizes[size_t(expand.Item)] += length - total;
    }
    return sizes;
  }

  int Columns = 2, Rows = 0, NextCell = 0, ColSpacing = 5, RowSpacing = 5;
  DialogExpandMode ColExpand, RowExpand;
  std::vector<Cell> Cells;                    // MaxGridRows rows of Columns cells
  std::vector<DialogElementPointer> Owned;    // every child, placed or not
  std::vector<int> ColumnWidth, RowHeight;    // from the last request
  int RequiredWidth = 0, RequiredHeight = 0;
};

DialogSize GridBoxElement::SizeRequest() {
  // A grid without children has no rows to measure and asks for the size in its record.
  if (Rows <= 0) return RecordSize(*Definition);
  // Measured afresh on every pass, so that the grid also shrinks after a smaller font.
  ColumnWidth.assign(size_t(Columns), 0);
  RowHeight.assign(size_t(Rows), 0);
  int widest = 0, highest = 0;
  for (int row = 0; row < Rows; row++) {
    for (int column = 0; column < Columns; column++) {
      Cell& cell = At(row, column);
      if (cell.State != Holds) continue;
      cell.Size = cell.Element->GetRequiredSize();
      // Only cells of one column set a width in this pass. A spanning cell has to wait until all
      // widths are known, or it would widen columns that later rows make wide enough anyway.
      if (cell.ColSpan == 1) ColumnWidth[size_t(column)] = std::max(ColumnWidth[size_t(column)], cell.Size.Width);
      if (cell.RowSpan == 1) RowHeight[size_t(row)] = std::max(RowHeight[size_t(row)], cell.Size.Height);
      widest = std::max(widest, ColumnWidth[size_t(column)]);
      highest = std::max(highest, RowHeight[size_t(row)]);
    }
  }
  // Evened out before the spanning cells are looked at, so that they are compared with the final
  // equal widths.
  if (ColExpand.Mode == DialogExpand::Equal) ColumnWidth.assign(size_t(Columns), widest);
  if (RowExpand.Mode == DialogExpand::Equal) RowHeight.assign(size_t(Rows), highest);
  for (int row = 0; row < Rows; row++) {
    for (int column = 0; column < Columns; column++) {
      Cell& cell = At(row, column);
      if (cell.State != Holds) continue;
      if (cell.ColSpan > 1) Widen(ColumnWidth, column, cell.ColSpan, ColSpacing, cell.Size.Width, ColExpand);
      // The span is cut at the last row, because ROWSPAN was not limited when the child was added
      // and Widen indexes RowHeight with it.
      if (cell.RowSpan > 1) Widen(RowHeight, row, std::min(cell.RowSpan, Rows - row), RowSpacing, cell.Size.Height, RowExpand);
    }
  }
  // Gaps first, then the sizes: widths of 50, 60 and 70 with a spacing of 5 make 190. Resize
  // compares the length it is given with these sums.
  RequiredWidth = (Columns - 1) * ColSpacing, RequiredHeight = (Rows - 1) * RowSpacing;
  for (int width : ColumnWidth) RequiredWidth += width;
  for (int height : RowHeight) RequiredHeight += height;
  return {RequiredWidth, RequiredHeight};
}

void GridBoxElement::Resize(int x, int y, int width, int height) {
  // Without rows, or before the first measuring pass, there are no widths to distribute.
  if (Rows <= 0 || ColumnWidth.size() != size_t(Columns)) return;
  std::vector<int> widths = Distribute(ColumnWidth, RequiredWidth, width, ColSpacing, ColExpand, true);
  std::vector<int> heights = Distribute(RowHeight, RequiredHeight, height, RowSpacing, RowExpand, false);
  int top = y;
  for (int row = 0; row < Rows; row++) {
    int left = x;
    for (int column = 0; column < Columns; column++) {
      Cell& cell = At(row, column);
      if (cell.State == Holds) {
        int cellWidth = widths[size_t(column)], cellHeight = heights[size_t(row)];
        // A spanning cell also takes the gaps it bridges: widths of 70 and 80 with a spacing of 5
        // make 155.
        for (int c = column + 1; c < column + cell.ColSpan; c++) cellWidth += ColSpacing + widths[size_t(c)];
        for (int r = row + 1; r < row + cell.RowSpan && r < Rows; r++) cellHeight += RowSpacing + heights[size_t(r)];
        cell.Element->Resize(left, top, cellWidth, cellHeight);
      }
      // Moves on for covered and free cells as well, so each column keeps its left edge in all
      // rows.
      left += widths[size_t(column)] + ColSpacing;
    }
    top += heights[size_t(row)] + RowSpacing;
  }
}

DialogElementPointer NewElement(const DialogRecord& record, DialogBuild& build) {
  switch (record.Kind) {
    case DialogKind::Container: return std::make_unique<ContainerElement>(record, build);
    case DialogKind::Panel: return std::make_unique<PanelElement>(record, build);
    case DialogKind::Tab: return std::make_unique<TabElement>(record, build);
    case DialogKind::ScrollArea: return std::make_unique<ScrollAreaElement>(record, build);
    case DialogKind::Frame: return std::make_unique<FrameElement>(record, build);
    case DialogKind::Splitter: return std::make_unique<SplitterElement>(record, build);
    case DialogKind::VBox:
    case DialogKind::HBox: return std::make_unique<BoxElement>(record, build);
    case DialogKind::MultiBox: return std::make_unique<MultiBoxElement>(record, build);
    case DialogKind::SingleBox: return std::make_unique<SingleBoxElement>(record, build);
    case DialogKind::GridBox: return std::make_unique<GridBoxElement>(record, build);
    case DialogKind::Empty: return std::make_unique<EmptyElement>(record, build.Backend);
    // Each kind without a case of its own becomes a plain gadget.
    default: return std::make_unique<GadgetElement>(record, build);
  }
}

// Builds the children of an element below its record, then applies its states.
void BuildChildren(DialogElement& element, const DialogRecord& record, DialogBuild& build) {
  bool defers = record.Kind == DialogKind::MultiBox && IsDialogAttributeYes(record, "DEFERRED");
  auto* container = dynamic_cast<ContainerElement*>(&element);
  bool deferOuter = build.DeferHiddenPages;
  // Holds for the direct children only: a nested call sets the flag for its own level and puts
  // this value back when it ends.
  build.DeferHiddenPages = defers;
  for (const DialogRecord& child : record.Children) {
    // Items and columns become entries of the gadget and not elements of the tree, so they are
    // neither measured nor found by name.
    if (child.Kind == DialogKind::Item || child.Kind == DialogKind::Column) element.AddItem(child);
    else if (!(container && container->Defers())) element.AddChild(CreateDialogElement(child, build));
    build.DeferHiddenPages = defers;
  }
  build.DeferHiddenPages = deferOuter;
  // Comes after the last child, because it closes the gadget list the children were created in
  // and, for a panel, takes it off the stack.
  element.FinishChildren(build);
  if (element.HasGadget() && IsDialogAttributeYes(record, "DISABLED")) build.Backend.DisableGadget(element.Gadget);
  if (element.HasGadget() && IsDialogAttributeYes(record, "INVISIBLE")) build.Backend.HideGadget(element.Gadget, true);
  // Folded is applied last, when the children exist, so that Hide reaches all of them.
  if (IsDialogAttributeYes(record, "FOLDED")) element.Folded = true, element.Hide(true);
}

}  // namespace

// ---- Common element operations

DialogSize DialogElement::GetRequiredSize() {
  // A folded element asks for nothing, whatever its definition says, and its content is not
  // measured.
  if (Folded) return {};
  DialogSize size = SizeRequest();
  // The definition's size is a lower limit, and -1 suppresses the request: a button that needs 60
  // gets 80 with Width 80 and reports 0 with Width -1.
  size.Width = Definition->Width == -1 ? 0 : std::max(size.Width, Definition->Width);
  size.Height = Definition->Height == -1 ? 0 : std::max(size.Height, Definition->Height);
  return size;
}

// By default an element has no place for children, and the one handed over is destroyed on return.
void DialogElement::AddChild(DialogElementPointer) {}

void DialogElement::Hide(bool State) {
  // Showing an outer element must not reveal a folded one; hiding is always carried out.
  if (Folded && !State) return;
  if (Gadget) Backend->HideGadget(Gadget, State);
}

// An exact comparison. GetGadget and Fold turn the name they look for into upper case, so names in
// the definitions must be in upper case to be found.
DialogElement* DialogElement::FindByName(const std::string& Name) { return Definition->Name == Name ? this : nullptr; }

void DialogElement::LanguageUpdate() { UpdateGadgetText(true); }

void DialogElement::UpdateGadgetText(bool TextUpdate) {
  // Texts that do not come from the catalog are left alone, so what the program or the user put
  // into such a gadget stays.
  if (TextUpdate && Gadget && Definition->Translated) Backend->SetGadgetText(Gadget, DialogElementText(*Definition));
}

DialogElementPointer CreateDialogElement(const DialogRecord& Record, DialogBuild& Build) {
  // The constructor creates the element's own gadget, so this has to come before its children are
  // built into it.
  DialogElementPointer element = NewElement(Record, Build);
  BuildChildren(*element, Record, Build);
  return element;
}

// ---- Dialog windows

std::list<std::unique_ptr<DialogWindow>> OpenDialogList;

DialogWindow::DialogWindow(const DialogRecord& Record, DialogBackend& Backend, int ParentWindow)
    : DialogElement(Record, Backend), Layout(ParseLayoutAttributes(Record, 10)) {
  int flags = Record.Flags | 0x1;
  // Only an explicit NO leaves this flag out; a missing attribute sets it.
  if (DialogAttributeUpper(Record, "CLOSEBUTTON") != "NO") flags |= 0x4;
  Window = Backend.OpenWindow(Record.Id, DialogElementText(Record), flags, ParentWindow);
}

DialogSize DialogWindow::SizeRequest() {
  ChildSize = Child ? Child->GetRequiredSize() : DialogSize{};
  DialogSize size{ChildSize.Width + Layout.MarginLeft + Layout.MarginRight, ChildSize.Height + Layout.MarginTop + Layout.MarginBottom};
  size = {std::max(size.Width, Definition->Width), std::max(size.Height, Definition->Height)};
  // Set again on each pass, so the limit follows a change of language, font or folded parts.
  if (IsDialogAttributeYes(*Definition, "FORCESIZE")) Backend->SetWindowMinimumSize(Window, size.Width, size.Height);
  return size;
}

void DialogWindow::Resize(int, int, int Width, int Height) { PlaceSingleChild(Child.get(), Layout, ChildSize, 0, 0, Width, Height); }

void DialogWindow::AddChild(DialogElementPointer NewChild) {
  NewChild->Parent = this;
  Child = std::move(NewChild);
}

// Passes the state to the content only; the window itself is neither shown nor hidden here.
void DialogWindow::Hide(bool State) {
  if (Child && !(Folded && !State)) Child->Hide(State);
}

DialogElement* DialogWindow::FindByName(const std::string& Name) {
  if (DialogElement* found = DialogElement::FindByName(Name)) return found;
  return Child ? Child->FindByName(Name) : nullptr;
}

// The title is not touched here; DialogWindowLanguageUpdate sets it before it calls this.
void DialogWindow::LanguageUpdate() {
  if (Child) Child->LanguageUpdate();
}

std::vector<DialogElement*> DialogWindow::Children() const {
  return Child ? std::vector<DialogElement*>{Child.get()} : std::vector<DialogElement*>{};
}

int DialogWindow::GetGadget(const std::string& Name) {
  std::string upper = Name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  DialogElement* element = FindByName(upper);
  // 0 stands both for an unknown name and for an element without a gadget, such as a box.
  return element ? element->Gadget : 0;
}

void DialogWindow::Fold(const std::string& Name, bool State) {
  std::string upper = Name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  DialogElement* element = FindByName(upper);
  if (!element) return;
  // Has to change before Hide is called: Hide(false) returns at once while the element still
  // counts as folded.
  element->Folded = State;
  bool anyFolded = false;
  // Inside a folded ancestor the element stays hidden for now. It appears when that ancestor is
  // unfolded, because Hide(false) then passes down to it.
  for (DialogElement* up = element->Parent; up; up = up->Parent) anyFolded = anyFolded || up->Folded;
  if (State) element->Hide(true);
  else if (!anyFolded) element->Hide(false);
  // Folding changes the required size, so the window is measured and laid out again in either
  // case.
  DialogWindowSizeUpdate();
}

namespace {

// The element below root (root itself excluded) whose gadget is Gadget, or null.
DialogElement* FindElementOfGadget(DialogElement* root, int Gadget) {
  // Walks the tree with a list of its own through Children, and so also reaches elements on the
  // tabs of a panel, where FindByName stops.
  std::vector<DialogElement*> pending{root};
  while (!pending.empty()) {
    DialogElement* element = pending.back();
    pending.pop_back();
    if (element->Gadget == Gadget && element != root) return element;
    for (DialogElement* child : element->Children()) pending.push_back(child);
  }
  return nullptr;
}

}  // namespace

bool DialogWindow::MakeDeferredPage(int Gadget) {
  DialogElement* page = FindElementOfGadget(this, Gadget);
  if (!page || !page->MakeDeferredContent()) return false;
  // Only now does the new content have a size and a place; the window may grow with it.
  DialogWindowSizeUpdate();
  return true;
}

// Makes the pages whose size is not known yet, so that the window can be sized for all of them. It
// does not lay anything out: after true the caller has to update the size.
bool DialogWindow::MakePagesToMeasure() {
  std::vector<DialogElement*> pending{this};
  bool made = false;
  while (!pending.empty()) {
    DialogElement* element = pending.back();
    pending.pop_back();
    // MakeDeferredContent stands on the left of the ||, so it runs for each such page, even after
    // one has already been made.
    if (IsDeferredPage(*element) && !MeasuredPageSizes.count(element->Definition)) made = element->MakeDeferredContent() || made;
    // Asked for after the page was made, so that deferred pages inside the new content are visited
    // as well.
    for (DialogElement* child : element->Children()) pending.push_back(child);
  }
  return made;
}

void ForgetMeasuredPages() { MeasuredPageSizes.clear(); }

bool DialogWindow::ShowPage(int Gadget) {
  DialogElement* page = FindElementOfGadget(this, Gadget);
  // Only a direct child of a multibox is a page; for any other gadget nothing changes and the
  // result is false.
  auto* pages = page ? dynamic_cast<MultiBoxElement*>(page->Parent) : nullptr;
  if (!pages) return false;
  pages->ShowPage(page);
  DialogWindowSizeUpdate();
  return true;
}

void DialogWindow::DialogWindowLanguageUpdate() {
  Backend->SetWindowTitle(Window, DialogElementText(*Definition));
  LanguageUpdate();
}

namespace {

// A dialog with no remembered place opens centred over the window it belongs to
// (kept on the desktop's positive side), rather than where it was made, at 0, 0.
void CenterOver(DialogBackend& Backend, int Window, int Over, DialogSize Size) {
  if (Over == -1) return;
  DialogGeometry over = Backend.WindowGeometry(Over);
  // Over a window at X 100 with a width of 800, a dialog of 400 goes to 300. Over one at 0 with a
  // width of 300, a dialog of 500 would start at -100 and is moved to 0.
  Backend.MoveWindow(Window, std::max(over.X + (over.Width - Size.Width) / 2, 0), std::max(over.Y + (over.Height - Size.Height) / 2, 0));
}

}  // namespace

void DialogWindow::SetWindowSize(int Width, int Height) {
  Backend->ResizeWindow(Window, Width, Height);
  // A changed size would put a centred dialog off centre, so it is centred again as long as it is
  // not shown. Once it is visible, it stays where it is.
  if (!Backend->IsWindowShown(Window)) CenterOver(*Backend, Window, CenteredOver, {Width, Height});
  Resize(0, 0, Width, Height);
}

void DialogWindow::DialogWindowSizeUpdate() {
  // Measured even if the window keeps its size, because Resize distributes the room by the sizes
  // found in this pass.
  DialogSize size = GetRequiredSize();
  DialogGeometry current = Backend->WindowGeometry(Window);
  // A maximized or resizable window has a size the user chose, which an update of the content
  // should not take away.
  bool keepsSize = Backend->WindowState(Window) == DialogWindowMaximized || (Definition->Flags & 0x2);
  if (keepsSize && IsDialogAttributeYes(*Definition, "FORCESIZE")) {
    // With FORCESIZE the window may only grow: 400 x 300 with 450 x 250 required becomes 450 x
    // 300.
    SetWindowSize(std::max(size.Width, current.Width), std::max(size.Height, current.Height));
  } else if (keepsSize) {
    Resize(0, 0, current.Width, current.Height);
  } else {
    // A window of fixed size takes exactly what its content needs, so it also shrinks.
    SetWindowSize(size.Width, size.Height);
  }
}

// Does not measure again: a change of the window's size leaves the requests of the content as they
// were, so the last pass still holds.
void DialogWindow::DialogWindowOnResize() {
  DialogGeometry current = Backend->WindowGeometry(Window);
  Resize(0, 0, current.Width, current.Height);
}

void DialogWindow::DialogWindowClose(DialogWindowPosition* Position) {
  int state = Backend->WindowState(Window);
  // A minimized window has no useful place to remember, so the earlier one is left as it was.
  if (Position && state != DialogWindowMinimized) {
    Position->IsMaximized = state == DialogWindowMaximized ? DialogWindowMaximized : 0;
    // For a maximized window only the flag is stored; the place and size from before stay, so the
    // next window still knows its normal size.
    if (state != DialogWindowMaximized) {
      DialogGeometry current = Backend->WindowGeometry(Window);
      *Position = {current.X, current.Y, current.Width, current.Height, 0};
    }
  }
  Backend->CloseWindow(Window);
  // Deletes this very object, so nothing may use a member after it, and pointers to the window
  // held elsewhere end here.
  OpenDialogList.remove_if([this](const std::unique_ptr<DialogWindow>& open) { return open.get() == this; });  // frees the tree
}

DialogWindow* OpenDialogWindow(const DialogDefinition& Definition, int ParentWindow, DialogWindowPosition* Position,
                               DialogBackend& Backend) {
  const DialogRecord& record = Definition.Window;
  if (record.Kind != DialogKind::Window) return nullptr;
  DialogBuild build{Backend, {}};
  auto window = std::make_unique<DialogWindow>(record, Backend, ParentWindow);
  // The window keeps pointing to the definition, and its elements to the records inside it, so the
  // caller must keep the definition until the window is closed.
  window->Source = &Definition;
  BuildChildren(*window, record, build);
  for (const DialogShortcutRecord& shortcut : Definition.Shortcuts)
    Backend.AddWindowShortcut(window->Window, shortcut.Shortcut, shortcut.MenuItem);
  // Has to come before any Resize, since it fills in the sizes that placing relies on.
  DialogSize size = window->GetRequiredSize();
  bool resizable = (record.Flags & 0x2) != 0;
  // A remembered size counts only for a resizable window; one of fixed size always opens as large
  // as its content needs.
  if (Position && resizable && Position->Width > 0 && Position->Height > 0) {
    // FORCESIZE keeps a size remembered under a smaller font or shorter texts from cutting off the
    // content.
    if (IsDialogAttributeYes(record, "FORCESIZE")) size = {std::max(size.Width, Position->Width), std::max(size.Height, Position->Height)};
    else size = {Position->Width, Position->Height};
  }
  // A -1 in either coordinate means that no place is remembered.
  if (Position && Position->X != -1 && Position->Y != -1) Backend.MoveWindow(window->Window, Position->X, Position->Y);
  else CenterOver(Backend, window->Window, window->CenteredOver = ParentWindow != -1 ? ParentWindow : Backend.MainWindow(), size);
  Backend.ResizeWindow(window->Window, size.Width, size.Height);
  // The remembered state is used only if the definition's flags include 0x10.
  if (Position && Position->IsMaximized && (record.Flags & 0x10)) {
    Backend.MaximizeWindow(window->Window);
    // Maximizing changes the size, so the layout takes the window's actual one instead of the size
    // computed above.
    window->DialogWindowOnResize();
  } else {
    window->Resize(0, 0, size.Width, size.Height);
  }
  if (IsDialogAttributeYes(record, "DISABLED")) Backend.DisableWindow(window->Window);
  // Shown last, when all gadgets are in place, so that the user does not see them being arranged.
  if (!IsDialogAttributeYes(record, "INVISIBLE")) Backend.ShowWindow(window->Window);
  OpenDialogList.push_back(std::move(window));
  // The list holds pointers to the windows, so this address stays valid while others open and
  // close, until this window itself is closed.
  return OpenDialogList.back().get();
}

void RelayoutOpenDialogs() {
  ForgetMeasuredPages();  // a new font: the pages not made now take other sizes
  for (auto& window : OpenDialogList) window->DialogWindowSizeUpdate();
}
