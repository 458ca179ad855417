// The character table tool: the 256 codes with their decimal, hexadecimal and
// HTML forms; a double click inserts the form the pressed button chooses.
#include "paneltools_private.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/events.h"
#include "shell.h"
#include "sources/sources.h"
#include "tools/data/paneldata.h"

namespace {

int AsciiMode = 0;  // the inserted column: 0 Char, 1 Ascii, 2 Hex, 3 Html; kept in the preferences

constexpr const char* ModeNames[] = {"Char", "Ascii", "Hex", "Html"};

// Relies on the four insert buttons having consecutive gadget numbers in the order of ModeNames;
// Events subtracts the first number to get the mode back.
int ModeButton(int mode) { return GADGET_Ascii_InsertChar + mode; }

void Create(PanelTool& tool) {
  pl::ListIconGadget(GADGET_AsciiTable, 0, 0, 10, 10, "Char", 50, pl::ListGridLines);
  pl::AddGadgetColumn(GADGET_AsciiTable, 1, "Ascii", 50);
  pl::AddGadgetColumn(GADGET_AsciiTable, 2, "Hex", 50);
  pl::AddGadgetColumn(GADGET_AsciiTable, 3, "Html", 80);
  ApplyToolsPanelStyle(tool, GADGET_AsciiTable);
  for (int mode = 0; mode < 4; mode++) pl::ButtonGadget(ModeButton(mode), 0, 0, 10, 10, ModeNames[mode], pl::ButtonToggle);
  // Preferences read after this point change AsciiMode but not the pressed button, as
  // PreferenceLoad touches no gadget.
  pl::SetGadgetState(ModeButton(AsciiMode), 1);
  pl::FreezeGadget(GADGET_AsciiTable, true);
  for (int code = 0; code < 256; code++) {
    CharacterRow row = CharacterTableRow(code);
    // Rows are appended in code order to an empty table, so a row's index is its character code;
    // Events depends on that.
    int item = pl::AddGadgetItem(GADGET_AsciiTable, -1, row.Char);
    pl::SetGadgetItemText(GADGET_AsciiTable, item, row.Ascii, 1);
    pl::SetGadgetItemText(GADGET_AsciiTable, item, row.Hex, 2);
    pl::SetGadgetItemText(GADGET_AsciiTable, item, row.Html, 3);
  }
  pl::FreezeGadget(GADGET_AsciiTable, false);
}

void Resize(PanelTool& tool, int width, int height) {
  int buttonWidth = 0, h = 0;
  pl::GadgetRequiredSize(GADGET_Ascii_InsertChar, buttonWidth, h);
  int margin = IsInOwnWindow(tool) ? 5 : 0, w = width - 2 * margin;
  int widest = WidestGadget({GADGET_Ascii_InsertChar, GADGET_Ascii_InsertAscii, GADGET_Ascii_InsertHex, GADGET_Ascii_InsertHtml});
  FitToolWindow(tool, 4 * widest + 2 * margin, 0);  // four buttons as wide as the widest
  // With height 300, h 25 and margin 5 the table spans 5 to 265 and the buttons 270 to 295, which
  // leaves the gap of 5 between them.
  pl::ResizeGadget(GADGET_AsciiTable, margin, margin, w, height - h - 5 - 2 * margin);
  for (int mode = 0; mode < 4; mode++)
    pl::ResizeGadget(ModeButton(mode), margin + (w / 4) * mode, height - h - margin, w / 4, h);
}

void Events(PanelTool&, int gadget) {
  if (IsFocusChangeEvent()) return;
  if (gadget == GADGET_AsciiTable) {
    int code = pl::GetGadgetState(GADGET_AsciiTable);
    if (code < 0) return;
    SourceFile* source = ActiveEditableSource();
    // Without an editable source the UTF-8 form is used, so a row can still be dragged elsewhere.
    std::string text = CharacterInsertText(code, AsciiMode, !source || source->IsUtf8);
    // The focus moves to the editor only if the insertion worked; otherwise it stays in the table.
    if (PanelToolEventType == pl::GadgetLeftDoubleClick && InsertIntoActiveSource(text)) FocusActiveEditor();
    else if (PanelToolEventType == pl::GadgetDragStart) pl::DragText(GADGET_AsciiTable, text);
  } else if (gadget >= GADGET_Ascii_InsertChar && gadget <= GADGET_Ascii_InsertHtml) {
    int mode = gadget - GADGET_Ascii_InsertChar;
    // The toggle buttons don't release each other, so the previous one is released by hand to keep
    // exactly one pressed.
    if (mode != AsciiMode) pl::SetGadgetState(ModeButton(AsciiMode), 0);
    pl::SetGadgetState(gadget, 1);  // the pressed button cannot be released
    AsciiMode = mode;
  }
}

}  // namespace

void RegisterCharacterTable() {
  PanelTool* tool = FindPanelTool("AsciiTable");
  if (!tool) return;
  tool->Methods.Create = Create;
  tool->Methods.Resize = Resize;
  tool->Methods.Events = Events;
  tool->Methods.PreferenceLoad = [](PanelTool&, const pl::PreferenceReader& file) {
    pl::PreferenceReader reader = ToolGroup(file, "AsciiTable");
    AsciiMode = reader.ReadInteger("Mode", 0);
    // The mode picks a button and an inserted column, so a stored value such as 7 falls back to 0
    // rather than addressing a gadget beyond the four.
    if (AsciiMode < 0 || AsciiMode > 3) AsciiMode = 0;
  };
  tool->Methods.PreferenceSave = [](PanelTool&, pl::PreferenceWriter& writer) {
    writer.WriteComment("");
    writer.WriteGroup("AsciiTable");
    writer.WriteInteger("Mode", AsciiMode);
  };
}
