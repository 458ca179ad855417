// Helpers of the panel tools: the active source as the tools see it, text
// insertion at its caret, the panel's look on a tool's gadgets, image buttons.
#include "editor/editor.h"
#include "mainwindow.h"
#include "paneltools_private.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/scintilla.h"
#include "preferences.h"
#include "colortable.h"
#include "scanner/sourcetext.h"
#include "shell.h"
#include "sources/sources.h"
#include "tools/data/paneldata.h"
#include "tools/tools.h"

// Gives the panel tools one place for the questions they share: which source they may act on, and
// how a gadget should look and be sized where its tool now lives. The source helpers build on one
// check that yields null without an active source, for the project's own entry and for a source
// without an editor. The layout and style helpers branch on whether the tool has its own window.
SourceFile* ActiveEditableSource() {
  if (!ActiveSource || ActiveSource == ProjectSource || ActiveSource->Editor == 0) return nullptr;
  return ActiveSource;
}

SourceFile* ActiveCodeSource() {
  SourceFile* source = ActiveEditableSource();
  return source && source->IsCode ? source : nullptr;
}

// The result lets a caller move the focus to the editor only after text really went in.
bool InsertIntoActiveSource(const std::string& utf8) {
  if (!ActiveEditableSource()) return false;
  InsertTextAtCursor(utf8);
  return true;
}

void FocusActiveEditor() {
  if (SourceFile* source = ActiveEditableSource()) FocusSourceEditor(*source);
}

bool IsInOwnWindow(const PanelTool& tool) { return tool.ToolWindowOpen != 0; }

// In the panel only the tool on show is laid out; for a hidden one this does nothing.
void RelayoutTool(PanelTool& tool) {
  if (IsInOwnWindow(tool)) ResizeToolWindow(int(tool.ToolWindow));
  else if (tool.Methods.Resize && MainWindow.ShownPanelTool == &tool)
    tool.Methods.Resize(tool, pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemWidth),
                        pl::GetGadgetAttribute(GADGET_ToolsPanel, pl::PanelItemHeight));
}

void ApplyToolsPanelStyle(const PanelTool& tool, int gadget) {
  if (IsInOwnWindow(tool) && Prefs.ToolsPanel.NoIndependantColors) return;
  if (Prefs.ToolsPanel.UseColors) {
    // The mask keeps the low 24 bits: 0xFF102030 becomes 0x102030.
    pl::SetGadgetColor(gadget, pl::GadgetFrontColor, int(ToDisplayColor(uint32_t(ToolsPanelFrontColor)) & 0xFFFFFF));
    pl::SetGadgetColor(gadget, pl::GadgetBackColor, int(ToDisplayColor(uint32_t(ToolsPanelBackColor)) & 0xFFFFFF));
  }
  if (Prefs.ToolsPanel.UseFont && Prefs.ToolsPanel.FontHandle != -1) pl::SetGadgetFont(gadget, Prefs.ToolsPanel.FontHandle);
}

// Falls back to a text button, labelled with the tool tip, when accessibility is on or the image
// does not exist.
int ToolImageButton(int gadget, int image, const std::string& toolTip, bool toggle) {
  int flags = toggle ? pl::ButtonToggle : 0;
  int made = Prefs.Global.EnableAccessibility || !pl::IsImage(image)
                 ? pl::ButtonGadget(gadget, 0, 0, 10, 10, toolTip, flags)
                 : pl::ButtonImageGadget(gadget, 0, 0, 10, 10, image, flags);
  // With -1 the toolkit picks the number and returns it; otherwise the caller's number names the
  // gadget.
  pl::SetGadgetToolTip(gadget == -1 ? made : gadget, toolTip);
  return made;
}

// Selects the group on a copy, so the caller's reader keeps its own position.
pl::PreferenceReader ToolGroup(const pl::PreferenceReader& file, const std::string& group) {
  pl::PreferenceReader reader = file;
  reader.SelectGroup(group);
  return reader;
}

bool IsFocusChangeEvent() { return PanelToolEventType == pl::GadgetFocus || PanelToolEventType == pl::GadgetLostFocus; }
