// The simple gadgets of the preferences pages, each bound to one setting of the
// working copy: filled when its page is made, read back on each of its events,
// so a page never shown still passes its settings through unchanged.
#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/gui/gadgets.h"
#include "preferenceswindow_private.h"
#include "windownumbers.h"

namespace prefswindow {
namespace {

// The kind picks the conversion in both directions, so a new kind needs a case in Fill and a
// matching one in Read; neither switch has a default to fall back on.
enum class Kind {
  Flag,       // check box: 0 or 1
  Number,     // text field holding a decimal number (no number reads as 0)
  Index,      // combo box: the selected item
  IndexPlus1, // combo box: the selected item, stored one higher
  Kilobytes,  // text field in kilobytes of a setting in bytes
  Text,       // text field or combo text
  Option,     // option gadget standing for one value of the setting
};

// One row of the table. Text rows must set String and the other kinds must set Integer, because
// Fill and Read call the accessor their kind needs without testing it for null. Accessors take the
// Settings as an argument instead of holding a pointer into it, so rows stay valid when the whole
// working copy is replaced, as a refresh or an import does.
struct Binding {
  int Gadget;
  Kind Type;
  int32_t& (*Integer)(Settings&) = nullptr;
  std::string& (*String)(Settings&) = nullptr;
  int32_t Value = 0;  // the value an option stands for
};

using S = Settings;
#define INT(field) [](S& s) -> int32_t& { return s.field; }
// The key is looked up when the accessor is called, not when the table is built, so the row
// reaches the entry of whichever Settings it is given.
#define DEBUGGER(key) [](S& s) -> int32_t& { return DebuggerValue(s, key); }
// Supplies two initializers: the null fills the Integer slot so that the lambda lands in String.
// Option rows write their own null after INT for the same reason, to reach Value.
#define TEXT(field) nullptr, [](S& s) -> std::string& { return s.field; }
#define G(name) GADGET_Preferences_##name

// Built on the first call and shared from then on. FillBoundGadgets and ReadBoundGadget both walk
// this one table, so a new row is enough to have a simple setting shown and read back; enabling or
// disabling its gadget is a separate matter for UpdateDependentStates.
const std::vector<Binding>& Bindings() {
  static const std::vector<Binding> bindings = {
      // General
      {G(RunOnce), Kind::Flag, INT(Global.RunOnce)},
      {G(NoSplashScreen), Kind::Flag, INT(Global.NoSplashScreen)},
      {G(MemorizeWindow), Kind::Flag, INT(Global.MemorizeWindow)},
      {G(AutoReload), Kind::Flag, INT(Global.AutoReload)},
      {G(DisplayFullPath), Kind::Flag, INT(Global.DisplayFullPath)},
      {G(EnableAccessibility), Kind::Flag, INT(Global.EnableAccessibility)},
      {G(FileHistorySize), Kind::Number, INT(RecentHistorySize)},
      {G(FindHistorySize), Kind::Number, INT(Find.HistorySize)},
      {G(UpdateCheckInterval), Kind::Index, INT(Global.UpdateCheckInterval)},
      {G(UpdateCheckVersions), Kind::Index, INT(Global.UpdateCheckVersions)},
      // Themes
      {G(EnableMenuIcons), Kind::Flag, INT(Global.EnableMenuIcons)},
      {G(ShowMainToolbar), Kind::Flag, INT(Global.ShowToolbar)},
      // Editor
      {G(FilesPanelMultiline), Kind::Flag, INT(Editor.FilesPanelMultiline)},
      {G(FilesPanelCloseButtons), Kind::Flag, INT(Editor.FilesPanelCloseButtons)},
      {G(FilesPanelNewButton), Kind::Flag, INT(Editor.FilesPanelNewButton)},
      {G(MonitorFileChanges), Kind::Flag, INT(Global.MonitorFileChanges)},
      {G(AutoSave), Kind::Flag, INT(Global.AutoSave)},
      {G(AutoSaveAll), Kind::Flag, INT(Global.AutoSaveAll)},
      {G(MemorizeCursor), Kind::Flag, INT(Global.MemorizeCursor)},
      {G(MemorizeMarkers), Kind::Flag, INT(Global.MemorizeMarkers)},
      {G(AlwaysHideLog), Kind::Flag, INT(Global.AlwaysHideLog)},
      {G(SaveProjectSettings), Kind::Index, INT(Global.SaveSettingsMode)},
      {G(TabLength), Kind::Number, INT(Global.TabLength)},
      {G(RealTab), Kind::Flag, INT(Global.RealTab)},
      {G(SourcePath), Kind::Text, TEXT(Global.SourceDirectory)},
      {G(CodeFileExtensions), Kind::Text, TEXT(Editor.CodeFileExtensions)},
      // Editing
      {G(EnableBolding), Kind::Flag, INT(Global.EnableKeywordBolding)},
      {G(EnableCaseCorrection), Kind::Flag, INT(Global.EnableCaseCorrection)},
      {G(EnableBraceMatch), Kind::Flag, INT(Global.EnableBraceMatch)},
      {G(EnableKeywordMatch), Kind::Flag, INT(Global.EnableKeywordMatch)},
      {G(EnableLineNumbers), Kind::Flag, INT(Global.EnableLineNumbers)},
      {G(ExtraWordChars), Kind::Text, TEXT(Editor.ExtraWordChars)},
      // Keywords, Folding, Indent
      {G(KeywordFile), Kind::Text, TEXT(CustomKeywordFile)},
      {G(EnableFolding), Kind::Flag, INT(Folding.EnableFolding)},
      {G(IndentNo), Kind::Option, INT(Indentation.IndentMode), nullptr, 0},
      {G(IndentBlock), Kind::Option, INT(Indentation.IndentMode), nullptr, 1},
      {G(IndentSensitive), Kind::Option, INT(Indentation.IndentMode), nullptr, 2},
      {G(ShowIndentGuides), Kind::Flag, INT(Global.ShowIndentGuides)},
      {G(ShowWhiteSpace), Kind::Flag, INT(Global.ShowWhiteSpace)},
      {G(UseTabIndentForSplittedLines), Kind::Flag, INT(Global.UseTabIndentForSplittedLines)},
      {G(BackspaceUnindent), Kind::Flag, INT(Indentation.BackspaceUnindent)},
      // AutoComplete
      {G(AddBrackets), Kind::Flag, INT(AutoComplete.AddBrackets)},
      {G(AddSpaces), Kind::Flag, INT(AutoComplete.AddSpaces)},
      {G(AddEndKeywords), Kind::Flag, INT(AutoComplete.AddEndKeywords)},
      {G(BoxWidth), Kind::Number, INT(AutoComplete.Width)},
      {G(BoxHeight), Kind::Number, INT(AutoComplete.Height)},
      {G(StructureItems), Kind::Flag, INT(AutoComplete.CompleteStructures)},
      {G(ModulePrefix), Kind::Flag, INT(AutoComplete.CompleteModules)},
      {G(AutoPopup), Kind::Flag, INT(AutoComplete.AutoPopup)},
      {G(AutoPopupLength), Kind::Number, INT(AutoComplete.AutoPopupLength)},
      // EditHistory
      {G(EnableHistory), Kind::Flag, INT(EditHistory.Enable)},
      {G(HistoryTimer), Kind::Number, INT(EditHistory.Timer)},
      {G(HistoryMaxFileSize), Kind::Kilobytes, INT(EditHistory.MaxFileSize)},
      {G(HistoryPurgeNever), Kind::Option, INT(EditHistory.PurgeMode), nullptr, 0},
      {G(HistoryPurgeByCount), Kind::Option, INT(EditHistory.PurgeMode), nullptr, 1},
      {G(HistoryPurgeByDays), Kind::Option, INT(EditHistory.PurgeMode), nullptr, 2},
      {G(HistoryCount), Kind::Number, INT(EditHistory.MaxCount)},
      {G(HistoryDays), Kind::Number, INT(EditHistory.MaxDays)},
      // Compiler and Defaults
      {G(WebBrowser), Kind::Text, TEXT(CompilerDefaults.WebBrowser)},
      {G(WebServerPort), Kind::Number, INT(CompilerDefaults.WebServerPort)},
      {G(JDK), Kind::Text, TEXT(CompilerDefaults.JDK)},
      {G(AppleTeamID), Kind::Text, TEXT(CompilerDefaults.AppleTeamID)},
      {G(ErrorLog), Kind::Flag, INT(CompilerDefaults.ShowErrorLog)},
      {G(UseCompileCount), Kind::Flag, INT(CompilerDefaults.UseCompileCount)},
      {G(Debugger), Kind::Flag, INT(CompilerDefaults.Debugger)},
      {G(UseBuildCount), Kind::Flag, INT(CompilerDefaults.UseBuildCount)},
      {G(CustomCompiler), Kind::Flag, INT(CompilerDefaults.CustomCompiler)},
      {G(SelectCustomCompiler), Kind::Text, TEXT(CompilerDefaults.CompilerVersion)},
      {G(SubSystem), Kind::Text, TEXT(CompilerDefaults.SubSystem)},
      {G(Encoding), Kind::Index, INT(CompilerDefaults.TextEncoding)},
      {G(NewLineType), Kind::Index, INT(CompilerDefaults.NewLineType)},
      // The containers no tree item shows: debugger and form settings
      {G(DebuggerMode), Kind::IndexPlus1, DEBUGGER("DebuggerMode")},
      {G(WarningMode), Kind::Index, DEBUGGER("WarningMode")},
      {G(DebuggerMemorizeWindows), Kind::Flag, DEBUGGER("MemorizeWindows")},
      {G(DebuggerAlwaysOnTop), Kind::Flag, DEBUGGER("StayOnTop")},
      {G(DebuggerBringToTop), Kind::Flag, DEBUGGER("AutoBringToTop")},
      {G(DebuggerLogTimeStamp), Kind::Flag, DEBUGGER("LogTimeStamp")},
      {G(DebuggerStopAtStart), Kind::Flag, DEBUGGER("CallOnStart")},
      {G(DebuggerStopAtEnd), Kind::Flag, DEBUGGER("CallOnEnd")},
      {G(KillOnError), Kind::Flag, DEBUGGER("KillOnError")},
      {G(KeepErrorMarks), Kind::Flag, DEBUGGER("KeepErrorMarks")},
      {G(AutoClearLog), Kind::Flag, DEBUGGER("AutoClearLog")},
      {G(DisplayErrorWindow), Kind::Flag, DEBUGGER("DisplayErrorWindow")},
      {G(DebuggerTimeout), Kind::Number, DEBUGGER("StartupTimeout")},
      {G(DebugIsHex), Kind::Flag, DEBUGGER("DebugIsHex")},
      {G(DebugOutTimeStamp), Kind::Flag, DEBUGGER("DebugTimeStamp")},
      {G(DebugToLog), Kind::Flag, DEBUGGER("DebugOutputToErrorLog")},
      {G(DebugOutUseFont), Kind::Flag, DEBUGGER("DebugOutUseFont")},
      {G(ProfilerStartup), Kind::Flag, DEBUGGER("ProfilerRunAtStart")},
      {G(RegisterIsHex), Kind::Flag, DEBUGGER("RegisterIsHex")},
      {G(StackIsHex), Kind::Flag, DEBUGGER("StackIsHex")},
      {G(AutoStackUpdate), Kind::Flag, DEBUGGER("AutoStackUpdate")},
      {G(MemoryIsHex), Kind::Flag, DEBUGGER("MemoryIsHex")},
      {G(MemoryOneColumn), Kind::Flag, DEBUGGER("MemoryOneColumnOnly")},
      {G(VariableIsHex), Kind::Flag, DEBUGGER("VariableIsHex")},
      {G(DataBreakpointsOpen), Kind::Flag, DEBUGGER("AutoOpenDataBreakpoints")},
      {G(DebugWindowOpen), Kind::Flag, DEBUGGER("AutoOpenDebugOutput")},
      {G(WatchlistWindowOpen), Kind::Flag, DEBUGGER("AutoOpenWatchlist")},
      {G(VariableWindowOpen), Kind::Flag, DEBUGGER("AutoOpenVariableViewer")},
      {G(ProfilerWindowOpen), Kind::Flag, DEBUGGER("AutoOpenProfiler")},
      {G(HistoryWindowOpen), Kind::Flag, DEBUGGER("AutoOpenHistory")},
      {G(MemoryWindowOpen), Kind::Flag, DEBUGGER("AutoOpenMemoryViewer")},
      {G(LibraryViewerWindowOpen), Kind::Flag, DEBUGGER("AutoOpenLibraryViewer")},
      {G(PurifierOpen), Kind::Flag, DEBUGGER("AutoOpenPurifier")},
      {G(AsmWindowOpen), Kind::Flag, DEBUGGER("AutoOpenAsmWindow")},
      {G(FormVariable), Kind::Flag, INT(Form.Variable)},
      {G(FormVariableCaption), Kind::Flag, INT(Form.VariableCaption)},
      {G(FormGrid), Kind::Flag, INT(Form.Grid)},
      {G(FormEventProcedure), Kind::Flag, INT(Form.EventProcedure)},
      {G(FormGridSize), Kind::Number, INT(Form.GridSize)},
      // Options (tools panel)
      {G(ToolsPanelSide), Kind::Index, INT(ToolsPanel.Side)},
      {G(UseToolsPanelFont), Kind::Flag, INT(ToolsPanel.UseFont)},
      {G(AutoHidePanel), Kind::Flag, INT(ToolsPanel.AutoHide)},
      {G(UseToolsPanelColors), Kind::Flag, INT(ToolsPanel.UseColors)},
      {G(NoIndependentToolsColors), Kind::Flag, INT(ToolsPanel.NoIndependantColors)},
      {G(ToolsPanelDelay), Kind::Number, INT(ToolsPanel.HideDelay)},
  };
  return bindings;
}

#undef INT
#undef DEBUGGER
#undef TEXT

// Writes one setting into its gadget. The gadget must exist already, which FillBoundGadgets
// ensures by asking NeedsFill first.
void Fill(const Binding& b) {
  Settings& s = Copy.Values;
  switch (b.Type) {
    case Kind::Flag: pl::SetGadgetState(b.Gadget, b.Integer(s) != 0); break;
    case Kind::Index: pl::SetGadgetState(b.Gadget, b.Integer(s)); break;
    // A stored 1 selects item 0 and a stored 3 selects item 2. A stored 0 becomes -1, no
    // selection, which Read in turn leaves alone, so the 0 survives.
    case Kind::IndexPlus1: pl::SetGadgetState(b.Gadget, b.Integer(s) - 1); break;
    case Kind::Number: pl::SetGadgetText(b.Gadget, std::to_string(b.Integer(s))); break;
    // The division drops the remainder: 2500 bytes show as 2. The setting itself stays at 2500
    // until an event of this field makes Read store 2 * 1024 = 2048.
    case Kind::Kilobytes: pl::SetGadgetText(b.Gadget, std::to_string(b.Integer(s) / 1024)); break;
    case Kind::Text: pl::SetGadgetText(b.Gadget, b.String(s)); break;
    // Rows that share a setting form the group. With IndentMode at 1, IndentNo gets 0, IndentBlock
    // 1 and IndentSensitive 0; a value that no row stands for leaves the whole group off.
    case Kind::Option: pl::SetGadgetState(b.Gadget, b.Integer(s) == b.Value); break;
  }
}

// The reverse of Fill: takes the gadget's present content into the working copy. It runs on an
// event of that gadget, so the gadget exists by then.
void Read(const Binding& b) {
  Settings& s = Copy.Values;
  int state = pl::GetGadgetState(b.Gadget);
  switch (b.Type) {
    case Kind::Flag: b.Integer(s) = state != 0; break;
    case Kind::Index:
      if (state >= 0) b.Integer(s) = state;  // no selection keeps the value
      break;
    case Kind::IndexPlus1:
      if (state >= 0) b.Integer(s) = state + 1;
      break;
    case Kind::Number: b.Integer(s) = FieldNumber(pl::GetGadgetText(b.Gadget)); break;
    // The product is formed in 64 bits and then limited, since a large entry would overflow 32
    // bits: 3000000 kilobytes are 3072000000 bytes, above the limit of 2147483647, and are stored
    // as that limit.
    case Kind::Kilobytes: b.Integer(s) = int32_t(std::clamp<int64_t>(int64_t(FieldNumber(pl::GetGadgetText(b.Gadget))) * 1024, INT32_MIN, INT32_MAX)); break;
    case Kind::Text: b.String(s) = pl::GetGadgetText(b.Gadget); break;
    case Kind::Option:
      // An option that is off writes nothing, because its being off does not tell which other
      // value of the group holds. Only the selected one stores its value.
      if (state) b.Integer(s) = b.Value;
      break;
  }
}

// Gadgets of pages not made yet are skipped. They get their state later, when their page is made
// and FillBoundGadgets runs UpdateDependentStates again. The flag is turned round because the
// platform call asks whether to disable.
void Enable(int gadget, bool enable) {
  if (Made(gadget)) pl::DisableGadget(gadget, !enable);
}

// The form skin combo: items stand for skin 4, skin 1 version 7, skin 1 version 8 and skin 2.
void FillFormSkin() {
  // This test also records the combo as filled, so a later call leaves it alone until ForgetFills.
  if (!NeedsFill(G(FormSkin))) return;
  const FormSettings& f = Copy.Values.Form;
  // Two settings decide the item, which is why the combo has no row in the table. Skin 1 with
  // version 8 gives item 2; skin 1 with a version other than 7 or 8 gives -1, no selection, and so
  // does an unlisted skin.
  int item = f.FormSkin == 4 ? 0 : f.FormSkin == 1 && f.FormSkinVersion == 7 ? 1 : f.FormSkin == 1 && f.FormSkinVersion == 8 ? 2 : f.FormSkin == 2 ? 3 : -1;
  pl::SetGadgetState(G(FormSkin), item);
}

// Must keep the same item order as FillFormSkin. Items 0 and 3 leave the version as it was, since
// the fill looks at it for skin 1 only. Without a selection both settings stay, so a pair the
// combo cannot show is not lost.
void ReadFormSkin() {
  FormSettings& f = Copy.Values.Form;
  switch (pl::GetGadgetState(G(FormSkin))) {
    case 0: f.FormSkin = 4; break;
    case 1: f.FormSkin = 1, f.FormSkinVersion = 7; break;
    case 2: f.FormSkin = 1, f.FormSkinVersion = 8; break;
    case 3: f.FormSkin = 2; break;
    default: break;
  }
}

}  // namespace

// May be called again whenever another page has been made: gadgets filled before are passed over,
// and only the new ones take their values from the copy.
void FillBoundGadgets() {
  for (const Binding& binding : Bindings())
    if (NeedsFill(binding.Gadget)) Fill(binding);
  FillFormSkin();
  // Comes last because it can override a state just filled, such as the menu icons box, and
  // because gadgets of a new page need their enabled state too.
  UpdateDependentStates();
}

// The result tells the window's event handler whether the gadget was dealt with here. On false it
// offers the event to the import and export page, then the list pages, then the tool pages, so a
// gadget with a row here does not reach those.
bool ReadBoundGadget(int Gadget) {
  if (Gadget == G(FormSkin)) return ReadFormSkin(), true;
  bool bound = false;
  for (const Binding& binding : Bindings())
    if (binding.Gadget == Gadget) Read(binding), bound = true;
  return bound;
}

// Works from the working copy, not from the gadgets, so a changed gadget must be read with
// ReadBoundGadget before this is called. The deciding setting can therefore belong to a page that
// has not been made.
void UpdateDependentStates() {
  const Settings& s = Copy.Values;
  // The test is needed here because the state is set directly, without the check that Enable
  // makes.
  if (Made(G(EnableMenuIcons))) {
    if (s.Global.EnableAccessibility) pl::SetGadgetState(G(EnableMenuIcons), 0);
    Enable(G(EnableMenuIcons), !s.Global.EnableAccessibility);
  }
  // Both settings must be on: with folding at 1 and line numbers at 0, the fold keyword gadgets
  // are disabled. Changing either box brings control back here.
  bool folding = s.Folding.EnableFolding && s.Global.EnableLineNumbers;
  for (int g : {G(FoldStartList), G(FoldStartText), G(FoldStartAdd), G(FoldStartRemove), G(FoldEndList), G(FoldEndText),
                G(FoldEndAdd), G(FoldEndRemove)})
    Enable(g, folding);
  // 2 is the value the IndentSensitive option stores; 0 and 1 disable the keyword list and its
  // fields.
  bool sensitive = s.Indentation.IndentMode >= 2;
  for (int g : {G(IndentList), G(IndentKeyword), G(IndentBefore), G(IndentAfter), G(IndentAdd), G(IndentRemove)}) Enable(g, sensitive);
  Enable(G(AutoPopupLength), s.AutoComplete.AutoPopup != 0);
  Enable(G(AutoPopupText), s.AutoComplete.AutoPopup != 0);
  bool history = s.EditHistory.Enable != 0;
  // The EnableHistory box is left out of this list, otherwise turning history off would disable
  // the way to turn it on again.
  for (int g : {G(HistoryTimer), G(HistoryMaxFileSize), G(HistoryPurgeNever), G(HistoryPurgeByCount), G(HistoryPurgeByDays),
                G(HistoryCount), G(HistoryDays), G(HistoryPurgeByCount2), G(HistoryPurgeByDays2)})
    Enable(g, history);
  Enable(G(SelectCustomCompiler), s.CompilerDefaults.CustomCompiler != 0);
  Enable(G(SelectToolsPanelFont), s.ToolsPanel.UseFont != 0);
  Enable(G(ToolsPanelFrontColorSelect), s.ToolsPanel.UseColors != 0);
  Enable(G(ToolsPanelBackColorSelect), s.ToolsPanel.UseColors != 0);
  Enable(G(ToolsPanelDelay), s.ToolsPanel.AutoHide != 0);
  Enable(G(ToolsPanelDelayText), s.ToolsPanel.AutoHide != 0);
  // With no debugger values present, the font button is disabled without looking up the key.
  Enable(G(DebugOutFont), Copy.Values.Debugger.Values.empty() ? false : DebuggerValue(Copy.Values, "DebugOutUseFont") != 0);
}

// Pages are made when first shown, so a gadget number may have no gadget behind it yet.
bool Made(int Gadget) { return pl::IsGadget(Gadget); }

namespace {
// Gadget numbers already filled since the last ForgetFills. It holds numbers, not gadgets, so
// closing the window does not empty it.
std::set<int> Filled;
}

// Tests and records in one step: the first call for an existing gadget returns true and later ones
// false, so a caller that gets true must do the fill. The order of the two tests matters, because
// a gadget not made yet must not be recorded, or it would stay unfilled once its page is made.
bool NeedsFill(int Gadget) { return Made(Gadget) && Filled.insert(Gadget).second; }
// Needed whenever the working copy is replaced or the window is opened anew. Otherwise the next
// fill would skip the recorded numbers, leaving old values on show or new gadgets without any.
void ForgetFills() { Filled.clear(); }

}  // namespace prefswindow
