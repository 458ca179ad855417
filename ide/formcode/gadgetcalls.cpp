// The gadget creation calls of form code with the kind each creates and the
// arguments it takes: one table that both the writer and the reader follow.
#include "ide/formcode/formcode_private.h"

namespace {

using A = GadgetArguments;

// Two rows share FormKindFrame, and their order matters: reading accepts both "FrameGadget" and
// "Frame3DGadget", while a lookup by kind stops at the first row and so yields "FrameGadget". The
// third value of a row tells the line reader which arguments follow the height, so a wrong shape
// there would shift the position at which the flags are read.
constexpr GadgetCall Calls[] = {
  {"ButtonGadget", FormKindButton, A::Text},
  {"ButtonImageGadget", FormKindButtonImage, A::Image},
  {"CalendarGadget", FormKindCalendar, A::Calendar},
  {"CanvasGadget", FormKindCanvas, A::Flags},
  {"CheckBoxGadget", FormKindCheckBox, A::Text},
  {"ComboBoxGadget", FormKindComboBox, A::Flags},
  {"DateGadget", FormKindDate, A::Date},
  {"EditorGadget", FormKindEditor, A::Flags},
  {"ExplorerComboGadget", FormKindExplorerCombo, A::Text},
  {"ExplorerListGadget", FormKindExplorerList, A::Text},
  {"ExplorerTreeGadget", FormKindExplorerTree, A::Text},
  {"HyperLinkGadget", FormKindHyperlink, A::Hyperlink},
  {"FrameGadget", FormKindFrame, A::Text},
  {"Frame3DGadget", FormKindFrame, A::Text},
  {"IPAddressGadget", FormKindIP, A::Flags},
  {"ImageGadget", FormKindImage, A::Image},
  {"ListIconGadget", FormKindListIcon, A::ListIcon},
  {"ListViewGadget", FormKindListView, A::Flags},
  {"OpenGLGadget", FormKindOpenGL, A::Flags},
  {"OptionGadget", FormKindOption, A::Text},
  {"ProgressBarGadget", FormKindProgressBar, A::Range},
  {"ScintillaGadget", FormKindScintilla, A::Scintilla},
  {"ScrollBarGadget", FormKindScrollBar, A::ScrollBar},
  {"SpinGadget", FormKindSpin, A::Range},
  {"StringGadget", FormKindString, A::Text},
  {"TextGadget", FormKindText, A::Text},
  {"TrackBarGadget", FormKindTrackBar, A::Range},
  {"TreeGadget", FormKindTree, A::Flags},
  {"WebGadget", FormKindWeb, A::Text},
  {"WebViewGadget", FormKindWebView, A::Flags},
  {"ContainerGadget", FormKindContainer, A::Flags},
  {"ScrollAreaGadget", FormKindScrollArea, A::ScrollArea},
  {"PanelGadget", FormKindPanel, A::Flags},
  {"SplitterGadget", FormKindSplitter, A::Splitter},
};

}  // namespace

// The span views a constexpr array with static storage, so it and pointers to its rows stay valid
// for the whole run.
std::span<const GadgetCall> GadgetCalls() { return Calls; }

// Goes from kind to call, the reverse of the name search in ReadGadgetLine.
const GadgetCall* FindGadgetCall(int64_t type) {
  for (const GadgetCall& call : Calls)
    if (call.type == type) return &call;
  // Reached for kinds without a row, such as FormKindCustom, so callers must handle null.
  return nullptr;
}
