// The preferences window in the running IDE under a display, on a fresh home
// with one source open: opened from the main menu with only its first page
// made, Cancel changing nothing, edits on the Colors, Editing, Shortcuts and
// Toolbar pages enabling Apply and reaching the editor, the menu, the toolbar
// and the preferences file; then export, import and damaged import files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalog.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "dialogdefinitions.h"
#include "dialogwindows.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/drawing.h"
#include "platform/gui/events.h"
#include "platform/gui/fonts.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/scintilla.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "preferenceswindow.h"
#include "preferenceswindow_private.h"
#include "shell.h"
#include "sources/opensources.h"
#include "sources/sources.h"
#include "testing/colorchooser_answer.h"
#include "testing/gui_test_support.h"
#include "tools/tools.h"
#include "utilities.h"

#define G(name) GADGET_Preferences_##name

namespace {

void Post(pl::EventKind kind, int window, int number) {
  pl::Event event;
  event.kind = kind;
  event.window = window;
  if (kind == pl::EventKind::Menu) event.menuItem = number;
  else event.gadget = number;
  pl::PostEvent(event);
  Settle(100);
}
void Press(int gadget) { Post(pl::EventKind::Gadget, WINDOW_Preferences, gadget); }
// The focus arriving on a gadget or leaving it, as the toolkit reports it.
void MoveFocus(int gadget, int type) {
  pl::Event event;
  event.kind = pl::EventKind::Gadget, event.window = WINDOW_Preferences, event.gadget = gadget, event.type = type;
  pl::PostEvent(event);
  Settle(100);
}
void Set(int gadget, int state) { pl::SetGadgetState(gadget, state), Press(gadget); }
void ShowPage(int treeItem) { Set(G(Tree), treeItem); }
// A row dragged from one list and dropped on a row of another (or the same); the
// toolkit selects the row under the drop before the event.
void DragRow(int from, int row, int to, int target) {
  pl::SetGadgetState(from, row);
  pl::Event start;
  start.kind = pl::EventKind::Gadget, start.window = WINDOW_Preferences, start.gadget = from, start.type = pl::GadgetDragStart;
  pl::PostEvent(start);
  Settle(100);
  pl::SetGadgetState(to, target);
  pl::Event drop;
  drop.kind = pl::EventKind::Drop, drop.window = WINDOW_Preferences, drop.gadget = to;
  pl::PostEvent(drop);
  Settle(100);
}
std::vector<std::string> RowTexts(int list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < pl::CountGadgetItems(list); row++) texts.push_back(pl::GetGadgetItemText(list, row, column));
  return texts;
}
void DropText(int list, const std::string& text) {
  pl::Event drop;
  drop.kind = pl::EventKind::Drop, drop.window = WINDOW_Preferences, drop.gadget = list;
  drop.data = text, drop.dropIsText = true;
  pl::PostEvent(drop);
  Settle(100);
}
void PressKey(const std::string& key) { pl::RunAndWait("xdotool", {"key", "--clearmodifiers", key}, 10000, nullptr, {}); }
bool ApplyEnabled() { return !pl::IsGadgetDisabled(G(Apply)); }

std::string FileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of a key of one group of a preferences file, "" when missing.
std::string GroupValue(const std::string& text, const std::string& group, const std::string& key) {
  size_t start = text.find("[" + group + "]\n");
  if (start == std::string::npos) return "";
  size_t end = text.find("\n[", start + 1);
  size_t at = text.find("\n" + key + " = ", start);
  if (at == std::string::npos || at > end) return "";
  at += key.size() + 4;
  return text.substr(at, text.find('\n', at) - at);
}

int Bgr(int color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

int SlotOf(const char* key) {
  for (int slot = 0; slot < ShortcutCount; slot++)
    if (std::string(ShortcutDefinitions[size_t(slot)].CommandKey) == key) return slot;
  return -1;
}

// A gadget whose text or items came after its page was made still got the room
// they need.
void ExpectRoomFor(int gadget) {
  int width = 0, height = 0;
  pl::GadgetRequiredSize(gadget, width, height);
  EXPECT_GE(pl::GadgetWidth(gadget), width) << "gadget " << gadget;
  EXPECT_GE(pl::GadgetHeight(gadget), height) << "gadget " << gadget;
}

// The editor font's preview, drawn in that font, keeps to its row: the check
// boxes below it are not covered.
void ExpectFontPreviewAboveItsPage() {
  int x, y, width, height, boxX, boxY, boxWidth, boxHeight;
  ASSERT_TRUE(WaitUntil([&] { return pl::GadgetShownRect(G(CurrentFont), x, y, width, height); }, 5000));
  ASSERT_TRUE(pl::GadgetShownRect(G(EnableBolding), boxX, boxY, boxWidth, boxHeight));
  EXPECT_LE(y + height, boxY) << "the preview ends at " << y + height << ", the first check box starts at " << boxY;
}

// Every text of the Shortcuts column fits it, measured in the default font, and
// both columns fit the list.
void ExpectShortcutsUnclipped() {
  int image = pl::CreateImage(-1, 16, 16);
  ASSERT_TRUE(pl::StartDrawingImage(image));
  pl::DrawingFont(-1);
  double widest = 0;
  for (const std::string& text : RowTexts(G(ShortcutList), 1)) widest = std::max(widest, pl::TextWidth(text));
  double longDefault = pl::TextWidth("Ctrl+Shift+Up");
  pl::StopDrawing();
  pl::FreeImage(image);
  EXPECT_GE(widest, longDefault - 1);  // a default key as long as the old width's worst
  int shortcuts = pl::GetGadgetColumnWidth(G(ShortcutList), 1);
  EXPECT_GE(shortcuts, widest + 4);
  EXPECT_LE(pl::GetGadgetColumnWidth(G(ShortcutList), 0) + shortcuts, pl::GadgetWidth(G(ShortcutList)));
}

struct Scenario {
  std::string Home, PrefsFile;
  std::vector<std::string> Messages;  // message boxes shown, answered Yes
  int FirstOpenWidth = 0, FirstOpenHeight = 0;  // the window at the run's first opening

  void OpenWindow() {
    Post(pl::EventKind::Menu, WINDOW_Main, 15);
    Settle(300);
  }

  void CancelChangesNothing() {
    OpenWindow();
    ASSERT_TRUE(pl::IsWindow(WINDOW_Preferences) && pl::IsWindowVisible(WINDOW_Preferences));
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(pl::IsGadget(G(RunOnce)));
    FirstOpenWidth = pl::WindowWidth(WINDOW_Preferences), FirstOpenHeight = pl::WindowHeight(WINDOW_Preferences);
    // Page Down and Page Up walk the tree; items from Tools on skip the containers no item shows.
    Post(pl::EventKind::Menu, WINDOW_Preferences, G(PageDown));
    EXPECT_EQ(pl::GetGadgetState(G(Tree)), 1);
    EXPECT_TRUE(pl::IsGadget(G(Languages)));
    ExpectRoomFor(G(LanguageInfo));  // three lines, set once the page was made
    EXPECT_FALSE(pl::IsGadgetHidden(G(FirstContainer) + 1));
    EXPECT_TRUE(pl::IsGadgetHidden(G(FirstContainer)));
    ShowPage(19);
    Post(pl::EventKind::Menu, WINDOW_Preferences, G(PageDown));
    EXPECT_EQ(pl::GetGadgetState(G(Tree)), 19);  // the last page stays
    Post(pl::EventKind::Menu, WINDOW_Preferences, G(PageUp));
    Post(pl::EventKind::Menu, WINDOW_Preferences, G(PageUp));
    EXPECT_EQ(pl::GetGadgetState(G(Tree)), 17);
    EXPECT_FALSE(pl::IsGadgetHidden(G(FirstContainer) + 21));  // Tools
    EXPECT_FALSE(ApplyEnabled());  // pages made and filled change nothing
    std::string before = FileText(PrefsFile);
    int runOnce = Prefs.Global.RunOnce;
    Set(G(RunOnce), !runOnce);
    EXPECT_TRUE(ApplyEnabled());
    Set(G(RunOnce), runOnce);
    EXPECT_FALSE(ApplyEnabled());  // changed back: nothing to apply
    Set(G(RunOnce), !runOnce);
    Post(pl::EventKind::Menu, WINDOW_Preferences, G(Cancel));  // the Escape shortcut
    EXPECT_FALSE(pl::IsWindow(WINDOW_Preferences));
    EXPECT_EQ(Prefs.Global.RunOnce, runOnce);
    EXPECT_EQ(FileText(PrefsFile), before);
  }

  // A stored colour (red in the low byte) shows as itself in its swatch and in the
  // colour requester, and the colour chosen there is stored as itself.
  void ColorsShowAsStored() {
    OpenWindow();
    EXPECT_FALSE(pl::IsGadget(G(ShortcutList))) << "a later opening makes only the page shown";
    ShowPage(7);
    int selection = 18;  // the selection background, RGB(10, 36, 106), a row shown without scrolling
    ASSERT_TRUE(pl::IsGadget(G(FirstColor) + selection));
    pl::SetActiveWindow(WINDOW_Preferences);
    ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_Preferences; }, 5000));
    Settle(300);
    int swatchX = pl::GadgetWidth(G(FirstColor) + selection) / 2, swatchY = pl::GadgetHeight(G(FirstColor) + selection) / 2;
    EXPECT_EQ(ScreenColorInGadget(G(FirstColor) + selection, swatchX, swatchY, Home + "swatch.png"), 0x0A246A);
    GdkRGBA shown;
    AnswerColorChooserWith({1, 0, 0, 1}, shown);
    ASSERT_TRUE(ClickGadgetMiddle(G(FirstSelectColor) + selection));
    ASSERT_TRUE(WaitUntil([&] { return shown.red >= 0; }));
    EXPECT_EQ(std::lround(shown.red * 255), 10);
    EXPECT_EQ(std::lround(shown.green * 255), 36);
    EXPECT_EQ(std::lround(shown.blue * 255), 106);
    Settle(300);
    EXPECT_EQ(ScreenColorInGadget(G(FirstColor) + selection, swatchX, swatchY, Home + "swatch.png"), 0xFF0000);
    EXPECT_EQ(prefswindow::Copy.Colors[size_t(selection)], 0x0000FF) << "red is stored in the low byte";
    Press(G(Cancel));
  }

  void EditsReachTheIde() {
    OpenWindow();
    int editor = ShownSource() ? ShownSource()->Editor : 0;
    ASSERT_NE(editor, 0);
    int comment = ColorTable[3].Color;
    // Colors: the comment colour through the colour requester.
    ShowPage(7);
    ASSERT_TRUE(pl::IsGadget(G(FirstSelectColor) + 3));
    PreferenceRequesters.Color = [](int) { return 0x336699; };
    Press(G(FirstSelectColor) + 3);
    EXPECT_TRUE(ApplyEnabled());
    // Editing: the editor font size through the font requester.
    ShowPage(6);
    ExpectFontPreviewAboveItsPage();
    PreferenceRequesters.Font = [](const pl::FontChoice& start) { return pl::FontChoice{start.name, 15, 0}; };
    Press(G(SelectFont));
    // Shortcuts: Ctrl+Alt+K for File > Save.
    ShowPage(2);
    int slot = SlotOf("Save"), shortcut = ShortcutCtrl | ShortcutAlt | 'K';
    Set(G(ShortcutList), slot);
    pl::SetGadgetState(G(SelectShortcut), shortcut);
    Press(G(ShortcutSet));
    EXPECT_EQ(pl::GetGadgetItemText(G(ShortcutList), slot, 1), ShortcutToText(shortcut));
    ExpectShortcutsUnclipped();
    // Items to show: each kind of item by its name.
    ShowPage(12);
    std::vector<std::string> kinds = RowTexts(G(CodeOptions), 0), builtIns = RowTexts(G(TQOptions), 0);
    ASSERT_EQ(kinds.size(), 13u);
    ASSERT_EQ(builtIns.size(), 7u);
    EXPECT_EQ(kinds[0], "Variables");
    EXPECT_EQ(kinds[6], "Imported functions");  // not the Import button's text
    EXPECT_EQ(builtIns[1], "Assembler keywords");
    for (const std::vector<std::string>* texts : {&kinds, &builtIns})
      for (const std::string& text : *texts) EXPECT_NE(text, StringNotFound);
    // Toolbar: the Close button's entry removed.
    ShowPage(4);
    ExpectRoomFor(G(ToolbarActionList));  // filled with every menu item
    int count = ToolbarItems.Count;
    ASSERT_EQ(ToolbarItems.Items[5].Icon, "Menu:Close");
    Set(G(ToolbarList), 4);
    Press(G(ToolbarDelete));
    EXPECT_EQ(pl::CountGadgetItems(G(ToolbarList)), count - 1);
    // Dragging row 0 onto row 3 moves rows 1 to 3 up by one.
    std::vector<std::string> rows = RowTexts(G(ToolbarList), 1);
    DragRow(G(ToolbarList), 0, G(ToolbarList), 3);
    std::vector<std::string> dragged = RowTexts(G(ToolbarList), 1);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(dragged.begin(), dragged.begin() + 5),
              (std::vector<std::string>{rows[1], rows[2], rows[3], rows[0], rows[4]}));
    EXPECT_EQ(pl::GetGadgetState(G(ToolbarList)), 3);
    // The tools panel's lists: a used tool dragged out, back in at the top, then within.
    ShowPage(17);
    std::vector<std::string> used = RowTexts(G(UsedTools), 0), available = RowTexts(G(AvailableTools), 0);
    ASSERT_GE(used.size(), 3u);
    DragRow(G(UsedTools), 1, G(AvailableTools), 0);
    EXPECT_EQ(pl::CountGadgetItems(G(UsedTools)), int(used.size() - 1));
    int back = int(std::find(available.begin(), available.end(), used[1]) - available.begin());
    DragRow(G(AvailableTools), back, G(UsedTools), 0);
    EXPECT_EQ(RowTexts(G(UsedTools), 0).front(), used[1]);
    DragRow(G(UsedTools), 0, G(UsedTools), 1);
    EXPECT_EQ(RowTexts(G(UsedTools), 0), used);
    DragRow(G(AvailableTools), back, G(UsedTools), 0);  // used already: only selected
    EXPECT_EQ(RowTexts(G(UsedTools), 0), used);
    EXPECT_EQ(pl::GetGadgetState(G(UsedTools)), 1);
    Set(G(UsedTools), 0);
    Press(G(RemoveTool));  // the list shows the change at once
    EXPECT_EQ(RowTexts(G(UsedTools), 0), std::vector<std::string>(used.begin() + 1, used.end()));
    Set(G(AvailableTools), int(std::find(available.begin(), available.end(), used[0]) - available.begin()));
    Press(G(AddTool));
    EXPECT_EQ(RowTexts(G(UsedTools), 0).back(), used[0]);
    EXPECT_FALSE(pl::GetToolbarToolTip(0, 6).empty());  // nothing in force before Apply
    EXPECT_EQ(ColorTable[3].Color, comment);

    // Keywords: a dropped file gives one keyword per line of one word.
    ShowPage(8);
    std::ofstream(Home + "words.txt") << "Alpha\n  Beta\t\ntwo words\n";
    size_t keywords = Prefs.CustomKeywordList.size();
    pl::Event drop;
    drop.kind = pl::EventKind::Drop, drop.window = WINDOW_Preferences, drop.gadget = G(KeywordList);
    drop.data = Home + "words.txt";
    pl::PostEvent(drop);
    Settle(100);
    EXPECT_EQ(pl::CountGadgetItems(G(KeywordList)), int(keywords + 2));
    ShowPage(14);
    EXPECT_NE(pl::GetGadgetText(G(HistoryFile)).find(HistoryDatabaseFileName), std::string::npos);
    // Themes: the built-in theme's entry, chosen.
    ShowPage(3);
    EXPECT_GT(pl::GetGadgetAttribute(G(Themes), pl::ScrollAreaInnerHeight), 50);

    // Pages never shown pass their settings through: the debugger's and the form designer's.
    EXPECT_FALSE(pl::IsGadget(G(DebuggerTimeout)) || pl::IsGadget(G(FormSkin)));
    int32_t timeout = DebuggerSetting("StartupTimeout"), skin = Prefs.Form.FormSkin;

    EXPECT_TRUE(ApplyEnabled());
    int designerCalls = 0;
    Services.FormApplySkinMetrics = [&] { designerCalls++; };
    Press(G(Apply));
    Settle(300);
    Services.FormApplySkinMetrics = {};
    EXPECT_EQ(designerCalls, 1) << "an open form designer hears of the change";
    EXPECT_EQ(DebuggerSetting("StartupTimeout"), timeout);
    EXPECT_EQ(Prefs.Form.FormSkin, skin);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(pl::IsWindow(WINDOW_Preferences));
    EXPECT_EQ(ColorTable[3].Color, 0x336699);
    EXPECT_EQ(pl::sci::StyleGetFore(editor, 3), Bgr(0x336699));
    EXPECT_EQ(Prefs.Editor.EditorFontSize, 15);
    EXPECT_EQ(pl::sci::StyleGetSize(editor, 0), 15);
    EXPECT_EQ(ShortcutTable[size_t(slot)], shortcut);
    std::string save = pl::GetMenuItemText(MainMenu, 2);
    EXPECT_NE(save.find("\t" + ShortcutToText(shortcut)), std::string::npos) << save;
    EXPECT_EQ(ToolbarItems.Count, count - 1);
    EXPECT_TRUE(pl::GetToolbarToolTip(0, 6).empty());
    EXPECT_EQ(Prefs.CustomKeywordList.size(), keywords + 2);
    EXPECT_FALSE(pl::GetToolbarToolTip(0, 2).empty());
    std::string file = FileText(PrefsFile);
    EXPECT_NE(file.find("EditorFontSize = 15\n"), std::string::npos);
    EXPECT_NE(file.find("CommentColor = " + std::to_string(0x336699) + "\n"), std::string::npos);
    EXPECT_NE(file.find("ItemCount = " + std::to_string(count - 1) + "\n"), std::string::npos);
    EXPECT_NE(file.find("StartupTimeout = " + std::to_string(timeout) + "\n"), std::string::npos);

    // Apply and Ok with nothing changed write nothing.
    std::filesystem::file_time_type written = std::filesystem::last_write_time(PrefsFile);
    Press(G(Apply));
    Post(pl::EventKind::Gadget, WINDOW_Preferences, G(Ok));
    EXPECT_FALSE(pl::IsWindow(WINDOW_Preferences));
    EXPECT_EQ(std::filesystem::last_write_time(PrefsFile), written);
  }

  void ExportAndImport() {
    OpenWindow();
    ShowPage(19);
    std::string exported = Home + "colors.prefs";
    pl::SetGadgetText(G(ExportFile), exported);
    Press(G(Export));
    EXPECT_EQ(Messages.back(), "Exporting Preferences complete.");
    EXPECT_NE(FileText(exported).find("[Colors]\n"), std::string::npos);
    // The focus coming back to a button (as it does to Save when the message box
    // closes) or leaving it is no press: nothing is saved again and Ok closes nothing.
    size_t before = Messages.size();
    for (int button : {G(Export), G(OpenImport), G(Ok), G(Cancel)})
      for (int type : {pl::GadgetFocus, pl::GadgetLostFocus}) MoveFocus(button, type);
    EXPECT_EQ(Messages.size(), before);
    EXPECT_TRUE(pl::IsWindow(WINDOW_Preferences));
    // A colour changed after the export comes back with the import.
    ShowPage(7);
    PreferenceRequesters.Color = [](int) { return 0x0000FF; };
    Press(G(FirstSelectColor) + 3);
    ShowPage(19);
    pl::SetGadgetText(G(ImportFile), exported);
    Press(G(ImportFile));
    EXPECT_TRUE(pl::IsGadgetDisabled(G(Import)));
    Press(G(OpenImport));
    EXPECT_FALSE(pl::IsGadgetDisabled(G(Import)));
    EXPECT_FALSE(pl::IsGadgetDisabled(G(ImpColor)));
    pl::SetGadgetState(G(ImpColor), 1);
    Press(G(Import));
    EXPECT_EQ(Messages.back(), "Importing Preferences complete.");
    EXPECT_FALSE(ApplyEnabled());  // the colours are those in force again

    // Damaged import files: an error, nothing taken.
    size_t shown = Messages.size();
    std::ofstream(Home + "neither.prefs") << "[Something]\nElse = 1\n";
    for (const std::string& bad : {Home + "neither.prefs", Home + "missing.prefs", Home}) {
      pl::SetGadgetText(G(ImportFile), bad);
      Press(G(ImportFile));
      Press(G(OpenImport));
      EXPECT_TRUE(pl::IsGadgetDisabled(G(Import))) << bad;
      Press(G(Import));  // disabled for the user; refused all the same
    }
    ASSERT_EQ(Messages.size(), shown + 6);
    EXPECT_EQ(Messages[shown], "This Preference file format is unknown.");
    EXPECT_EQ(Messages[shown + 2], "Cannot open the file.");
    EXPECT_EQ(Messages[shown + 4], "Cannot open the file.");
    EXPECT_FALSE(ApplyEnabled());
    Press(G(Cancel));
    EXPECT_FALSE(pl::IsWindow(WINDOW_Preferences));
    // The file names stay from one opening to the next, also past one that did not show them.
    OpenWindow();
    Press(G(Cancel));
    OpenWindow();
    ShowPage(19);
    EXPECT_EQ(pl::GetGadgetText(G(ExportFile)), exported);
    EXPECT_EQ(pl::GetGadgetText(G(ImportFile)), Home);
    Press(G(Cancel));
  }

  int AvailableRow(const std::string& toolId) {
    int row = 0;
    for (const PanelToolEntry& tool : Prefs.ToolsPanel.PanelToolList) {
      if (tool.ToolId == toolId) return row;
      row++;
    }
    return -1;
  }

  // The panel tools' own pages on the Tools page: shown for the tool chosen in
  // either list, read back when another is chosen, applied, and dropped by Cancel.
  void ToolPages() {
    OpenWindow();
    ShowPage(17);
    Set(G(AvailableTools), AvailableRow("Explorer"));
    ASSERT_TRUE(pl::IsGadget(G(ExplorerMode0)));
    EXPECT_EQ(pl::GetGadgetText(G(ToolSettingsTitle)), "Configuration - Explorer");
    EXPECT_EQ(pl::GetGadgetState(G(ExplorerMode0)), 1);
    EXPECT_FALSE(ApplyEnabled());
    Set(G(ExplorerMode1), 1);
    pl::SetGadgetState(G(ExplorerMode0), 0);
    Set(G(ExplorerShowHidden), 1);
    EXPECT_TRUE(ApplyEnabled());
    // Another tool's page takes the place; the explorer's edits stay in its working copy.
    int browser = -1;
    for (size_t i = 0; i < Prefs.ToolsPanel.UsedPanelTools.size(); i++)
      if (Prefs.ToolsPanel.UsedPanelTools[i]->ToolId == "ProcedureBrowser") browser = int(i);
    ASSERT_NE(browser, -1);
    Set(G(UsedTools), browser);
    EXPECT_FALSE(pl::IsGadget(G(ExplorerMode0)));
    ASSERT_TRUE(pl::IsGadget(G(ProcedureBrowserSort)));
    EXPECT_EQ(pl::GetGadgetState(G(AvailableTools)), -1);
    Set(G(ProcedureBrowserSort), 1);
    Set(G(ProcedureBrowserGroup), 1);
    EXPECT_TRUE(ApplyEnabled());
    // The panel's own font, loaded by Apply.
    ShowPage(18);
    ASSERT_EQ(Prefs.ToolsPanel.FontHandle, -1);
    Set(G(UseToolsPanelFont), 1);
    PreferenceRequesters.Font = [](const pl::FontChoice&) { return pl::FontChoice{"Monospace", 13, 0}; };
    Press(G(SelectToolsPanelFont));
    ShowPage(17);
    Press(G(Apply));
    EXPECT_TRUE(pl::IsFont(Prefs.ToolsPanel.FontHandle));
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_TRUE(pl::IsGadget(G(ProcedureBrowserSort))) << "the shown page stays after Apply";
    EXPECT_EQ(pl::GetGadgetState(G(UsedTools)), browser);
    std::string file = FileText(PrefsFile);
    EXPECT_EQ(GroupValue(file, "Explorer", "Mode"), "1");
    EXPECT_EQ(GroupValue(file, "Explorer", "ShowHidden"), "1");
    EXPECT_EQ(GroupValue(file, "ProcedureBrowser", "Sort"), "3");
    EXPECT_EQ(pl::GetGadgetKind(GADGET_Explorer), pl::GadgetKind::ExplorerTree) << "the panel's explorer follows";
    // Cancel drops a page's edit.
    Set(G(AvailableTools), AvailableRow("Templates"));
    ASSERT_TRUE(pl::IsGadget(G(TemplatesAskDelete)));
    int ask = pl::GetGadgetState(G(TemplatesAskDelete));
    Set(G(TemplatesAskDelete), !ask);
    EXPECT_TRUE(ApplyEnabled());
    Press(G(Cancel));
    EXPECT_EQ(FileText(PrefsFile), file);
    OpenWindow();
    ShowPage(17);
    Set(G(AvailableTools), AvailableRow("Templates"));
    EXPECT_EQ(pl::GetGadgetState(G(TemplatesAskDelete)), ask);
    EXPECT_FALSE(ApplyEnabled());
    Set(G(AvailableTools), AvailableRow("VariableViewer"));  // its options show the scope in force
    EXPECT_EQ(pl::GetGadgetText(G(ToolSettingsTitle)), "Configuration - Variable Viewer");
    EXPECT_FALSE(ApplyEnabled());
    Press(G(Cancel));
  }

  // The Compiler page. The "..." buttons choose the browser program and the JDK
  // folder, starting at the settings in force. The additional compilers: the
  // installation's own compiler is none of them and adding it adds nothing; a folder
  // stands for the compiler program in it or in its "compilers" folder; a program
  // listed already is only selected. A first start lists no program that is not there.
  void CompilerPage() {
    std::string own = std::string(std::getenv("MALLOWSCRIPT_HOME")) + "compilers/mwcompiler";
    auto ownRows = [&] {
      std::vector<std::string> paths = RowTexts(G(CompilerList), 1);
      return std::count_if(paths.begin(), paths.end(), [&](const std::string& path) { return IsSameFile(path, own); });
    };
    OpenWindow();
    int generalWidth = pl::WindowWidth(WINDOW_Preferences), generalHeight = pl::WindowHeight(WINDOW_Preferences);
    ShowPage(15);
    ASSERT_TRUE(pl::IsGadget(G(CompilerList)));
    for (int field : {G(WebServerPort), G(JDK), G(AppleTeamID)})
      EXPECT_EQ(pl::GadgetX(field), pl::GadgetX(G(WebBrowser))) << "the fields of gadgets " << field << " and the web browser are out of line";
    // The window keeps the size of its largest page on every page, the size it had
    // at the run's first opening; the Shortcuts list's Action column gets its 200.
    EXPECT_EQ(generalWidth, FirstOpenWidth);
    EXPECT_EQ(generalHeight, FirstOpenHeight);
    for (int item = 0; item < pl::CountGadgetItems(G(Tree)); item++) {
      ShowPage(item);
      EXPECT_EQ(pl::WindowWidth(WINDOW_Preferences), generalWidth) << "tree item " << item;
      EXPECT_EQ(pl::WindowHeight(WINDOW_Preferences), generalHeight) << "tree item " << item;
      if (item == 2) EXPECT_GE(pl::GetGadgetColumnWidth(G(ShortcutList), 0), 200);
    }
    ShowPage(15);
    // The additional compilers' list shows both columns whole, beside its scroll bar.
    EXPECT_GE(pl::GadgetWidth(G(CompilerList)) - 22,
              pl::GetGadgetColumnWidth(G(CompilerList), 0) + pl::GetGadgetColumnWidth(G(CompilerList), 1));
    PreferenceRequesterSet requesters = PreferenceRequesters;
    std::vector<std::string> asked;
    auto answer = [&](const std::string& path) {
      return [&, path](const std::string& title, const std::string& start) { return asked.push_back(title + "|" + start), path; };
    };
    PreferenceRequesters.File = answer(Home + "browser");
    PreferenceRequesters.Folder = answer(Home + "jdk/");
    Press(G(SelectWebBrowser));
    Press(G(SelectJDK));
    PreferenceRequesters = requesters;
    EXPECT_EQ(asked, (std::vector<std::string>{"Select Web Browser|" + Prefs.CompilerDefaults.WebBrowser,
                                               "Select JDK|" + Prefs.CompilerDefaults.JDK}));
    EXPECT_EQ(pl::GetGadgetText(G(WebBrowser)), Home + "browser");
    EXPECT_EQ(pl::GetGadgetText(G(JDK)), Home + "jdk/");
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(ownRows(), 0) << "the IDE's own compiler is listed as an additional one";
    for (const std::string& path : RowTexts(G(CompilerList), 1)) EXPECT_GT(pl::FileSize(path), 0) << "a row for a program that is not there: " << path;
    int rows = pl::CountGadgetItems(G(CompilerList));
    size_t shown = Messages.size();
    for (const std::string& named : {own, std::string(std::getenv("MALLOWSCRIPT_HOME"))}) {  // the program, its installation
      pl::SetGadgetText(G(CompilerExe), named);
      Press(G(AddCompiler));
      EXPECT_EQ(pl::CountGadgetItems(G(CompilerList)), rows);
      EXPECT_EQ(pl::GetGadgetState(G(CompilerList)), -1);
    }
    std::string told = "This is the IDE's own compiler. It is always listed as the Default Compiler, so it is not added "
                       "to the Additional Compilers.";
    EXPECT_EQ(std::vector<std::string>(Messages.begin() + long(shown), Messages.end()),
              (std::vector<std::string>{told, told}));
    pl::CreateDirectories(Home + "other/compilers");
    std::ofstream(Home + "other/compilers/mwcompiler") << "not a program\n";
    pl::SetGadgetText(G(CompilerExe), Home + "other/");
    Press(G(AddCompiler));
    ASSERT_EQ(pl::CountGadgetItems(G(CompilerList)), rows + 1);
    EXPECT_EQ(pl::GetGadgetItemText(G(CompilerList), rows, 1), Home + "other/compilers/mwcompiler");
    EXPECT_EQ(pl::GetGadgetItemText(G(CompilerList), rows, 0), "Cannot read version");
    pl::Event drop;
    drop.kind = pl::EventKind::Drop, drop.window = WINDOW_Preferences, drop.gadget = G(CompilerList);
    drop.data = Home + "other/compilers/mwcompiler";
    pl::SetGadgetState(G(CompilerList), -1);
    pl::PostEvent(drop);
    Settle(100);
    EXPECT_EQ(pl::CountGadgetItems(G(CompilerList)), rows + 1);
    EXPECT_EQ(pl::GetGadgetState(G(CompilerList)), rows) << "the program listed already is selected";
    Press(G(Cancel));

    // A number beyond 32 bits is held to the field's limits, not wrapped first.
    int port = Prefs.CompilerDefaults.WebServerPort;
    OpenWindow();
    ShowPage(15);
    for (auto [typed, kept] : std::vector<std::pair<std::string, int>>{{"4294987376", 65535}, {"-4294901760", 1}, {std::to_string(port), port}}) {
      pl::SetGadgetText(G(WebServerPort), typed);
      Press(G(WebServerPort));
      Press(G(Apply));
      EXPECT_EQ(Prefs.CompilerDefaults.WebServerPort, kept) << "typed " << typed;
    }
    Press(G(Cancel));
  }

  void SetShortcut(int slot, int shortcut) {
    ShowPage(2);
    Set(G(ShortcutList), slot);
    pl::SetGadgetState(G(SelectShortcut), shortcut);
    Press(G(ShortcutSet));
  }

  // Text dropped on the word lists, and what Apply refreshes beyond the main
  // window: the keys of an open debugger window, the texts of open dialogs and
  // the type of an open source.
  void DropsAndOtherWindows() {
    RunningDebugger& debugger = CreateWebViewDebugger();
    ShowDebugOutputWindow(debugger, false);
    int output = debugger.Windows[DebugOutputSlot];
    ASSERT_TRUE(pl::IsWindow(output));
    Commands.OpenAboutWindow();
    ASSERT_TRUE(pl::IsWindow(WINDOW_About));
    std::string aboutTitle = pl::GetWindowTitle(WINDOW_About);
    pl::SetWindowTitle(WINDOW_About, "stale");
    std::ofstream(Home + "notes.txt") << "Procedure Noted()\n";
    ASSERT_EQ(OpenSourceFile(Home + "notes.txt", false), 1);
    SourceFile* notes = FindSourceByFileName(Home + "notes.txt");
    ASSERT_TRUE(notes && !notes->IsCode);

    OpenWindow();
    ShowPage(5);  // ".txt" files become code files
    pl::SetGadgetText(G(CodeFileExtensions), "txt");
    Press(G(CodeFileExtensions));
    ShowPage(8);
    DropText(G(KeywordList), "one, two-three");
    std::vector<std::string> keywords = RowTexts(G(KeywordList), 0);
    ASSERT_GE(keywords.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(keywords.end() - 3, keywords.end()), (std::vector<std::string>{"one", "two", "three"}));
    ShowPage(9);
    std::string words;
    for (int i = 0; i < 120; i++) words += "w" + std::to_string(i) + "\n";
    DropText(G(FoldStartList), words);
    EXPECT_EQ(pl::CountGadgetItems(G(FoldStartList)), 100);  // the 101st word is not taken
    EXPECT_EQ(RowTexts(G(FoldStartList), 0).back(), "w" + std::to_string(99 - int(Prefs.Folding.FoldStartWords.size())));

    // Kill on Ctrl+Alt+J, then on Ctrl+Alt+L: the debugger window follows both.
    int kill = SlotOf("Kill");
    SetShortcut(kill, ShortcutCtrl | ShortcutAlt | 'J');
    Press(G(Apply));
    EXPECT_EQ(pl::GetWindowTitle(WINDOW_About), aboutTitle);
    EXPECT_TRUE(notes->IsCode) << "the open .txt source follows the code file extensions";
    EXPECT_EQ(Prefs.Folding.FoldStartWords.size(), 100u);
    SetShortcut(kill, ShortcutCtrl | ShortcutAlt | 'L');
    Press(G(Apply));
    Press(G(Cancel));
    Post(pl::EventKind::CloseWindow, WINDOW_About, 0);
    pl::SetActiveWindow(output);
    ASSERT_TRUE(WaitUntil([&] { return pl::GetActiveWindow() == output; }, 5000));
    PressKey("ctrl+alt+j");
    Settle(500);
    EXPECT_EQ(WebViewDebugger, &debugger) << "the old key was taken off the window";
    PressKey("ctrl+alt+l");
    EXPECT_TRUE(WaitUntil([] { return WebViewDebugger == nullptr; }, 5000)) << "the new key kills the program";
  }
};

TEST(PreferencesWindowInTheIde, OpenEditApplyCancelExportImport) {
  Scenario scenario;
  scenario.Home = NewHomeFolder("prefswindow");
  scenario.PrefsFile = scenario.Home + "session.prefs";
  std::ofstream(scenario.Home + "test.mw") << "; a comment\nDebug 1\n";
  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  ConnectSources();
  ConnectPreferencesWindow();
  MessageBoxHook = [&](const std::string&, const std::string& text, int) {
    scenario.Messages.push_back(text);
    return 6;
  };
  EXPECT_TRUE(RunIdeScenario({"-p", scenario.PrefsFile, scenario.Home + "test.mw"}, [&] {
    Settle(300);
    scenario.CancelChangesNothing();
    scenario.ColorsShowAsStored();
    scenario.EditsReachTheIde();
    scenario.ExportAndImport();
    scenario.ToolPages();
    scenario.CompilerPage();
    scenario.DropsAndOtherWindows();
  }));
  // The home folder is not removed here: the web view's network process lives
  // as long as this program and still writes its cookie and cache databases
  // into it; the folder goes with the display runner's scratch once it has ended.
}

// The figures bench/dialog_open_bench.py prints (not a test of its own): the
// preferences window opened from the running IDE's loop, laid out and shown,
// with every page made at once as before, and as it opens now.
std::string OpenTimes(const std::function<void()>& open, const std::function<void()>& close) {
  std::vector<double> times;
  for (int round = 0; round < 5; round++) {
    auto start = std::chrono::steady_clock::now();
    open();
    while (pl::PollEvent().kind != pl::EventKind::None) {
    }
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    close();
    Settle(50);
  }
  double first = times.front();
  std::sort(times.begin(), times.end());
  char line[120];
  std::snprintf(line, sizeof line, "first %.1f ms, median %.1f ms, best %.1f ms", first, times[times.size() / 2], times.front());
  return line;
}

TEST(PreferencesWindowInTheIde, DISABLED_OpenTime) {
  std::string home = NewHomeFolder("prefswindow");
  ConnectGui();
  ConnectPreferencesWindow();
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [] {
    Settle(200);
    DialogDefinition everyPage = *FindDialogDefinition("preferences");
    std::vector<DialogRecord*> pending{&everyPage.Window};
    while (!pending.empty()) {
      DialogRecord* record = pending.back();
      pending.pop_back();
      std::erase_if(record->Attributes, [](const auto& attribute) { return attribute.first == "DEFERRED"; });
      for (DialogRecord& child : record->Children) pending.push_back(&child);
    }
    DialogWindow* window = nullptr;
    std::string before = OpenTimes(
        [&] {
          window = OpenDialogWindow(everyPage, WINDOW_Main, &Prefs.Preference, GuiDialogBackend());
          pl::HideWindow(WINDOW_Preferences, false);
        },
        [&] { window->DialogWindowClose(nullptr); });
    std::string now = OpenTimes(OpenPreferencesWindow, [] { Press(G(Cancel)); });
    std::printf("preferences window open, every page made at once: %s\n", before.c_str());
    std::printf("preferences window open, pages made when first shown: %s\n", now.c_str());
  }));
}

}  // namespace
