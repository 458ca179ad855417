// The form designer in the running IDE, on a new form in design view: a
// preferences change of the group "Form", handed over as the preferences
// window's Apply hands it (Services.FormApplySkinMetrics), gives the canvas the
// new skin at once, the new grid step and the new settings of new gadgets; the
// canvas scroll bars follow the canvas size over the window's extent, and the
// canvas is drawn again at the width a wider source area gives it; the
// property grid shows the labels and values of a window and of every gadget
// kind whole; the Edit menu's keys
// work on a property cell being edited, and with none on the gadgets; the
// object tree lists the form of the tab shown; the editor's commands are off in
// the design view; a second Image Manager command
// brings the open window to the front, refilled; its keys work on the cell
// being edited, and Escape closes it;
// the keyboard focus moving onto the splitter dialog's buttons presses neither,
// nor does it over the parent dialog's lists change the chosen tab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ide/formdesigner/canvas.h"
#include "ide/formdesigner/designergui.h"
#include "ide/formdesigner/designerpanel.h"
#include "ide/formdesigner/editing.h"
#include "ide/formdesigner/formdialogs.h"
#include "ide/formdesigner/propertygrid.h"
#include "ide/grid/grid.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/app.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/images.h"
#include "platform/gui/menus.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/process.h"
#include "preferences.h"
#include "shell.h"
#include "shell/commands.h"
#include "shell/mainmenu.h"
#include "shell/windownumbers.h"
#include "sources/opensources.h"
#include "testing/gui_test_support.h"

namespace {

void PreferencesReachTheDesigner() {
  Commands.NewFormFile();
  ASSERT_TRUE(WaitUntil([] { return FormActiveWindow != nullptr && FormTitleHeight == 28; }));   // the Linux skin
  Prefs.Form.FormSkin = 4;
  Prefs.Form.GridSize = 7;
  Prefs.Form.Variable = 0;
  CallService(Services.FormApplySkinMetrics);
  EXPECT_EQ(FormSkin.skin, 4);
  EXPECT_EQ(FormTitleHeight, 22);   // the canvas was drawn again in the Mac skin
  EXPECT_EQ(FormSkin.paneltabheight, 31);
  EXPECT_EQ(FormSnapToGrid(20), 14);
  EXPECT_FALSE(FormPreferences.variable);
  // A skin value without a look keeps the measures; the other settings still follow.
  Prefs.Form.FormSkin = 3;
  Prefs.Form.GridSize = 10;
  CallService(Services.FormApplySkinMetrics);
  EXPECT_EQ(FormSkin.skin, 4);
  EXPECT_EQ(FormSnapToGrid(20), 20);
}

// The vertical bar comes when the canvas is lower than the drawn window and
// scrolls over exactly the rest of it; when it goes, the view is back at the top.
void CanvasScrollBarsFollowTheCanvasSize() {
  Prefs.Form.FormSkin = 2;
  CallService(Services.FormApplySkinMetrics);
  auto barShown = [] { return !pl::IsGadgetHidden(GADGET_Form_ScrollV); };
  auto rest = [] { return 448 - pl::GadgetHeight(GADGET_Form_Canvas); };   // 28 + 400 + 20 high
  pl::ResizeWindow(WINDOW_Main, pl::Ignore, pl::Ignore, 1180, 500);
  EXPECT_TRUE(WaitUntil([&] { return barShown() && pl::GetGadgetAttribute(GADGET_Form_ScrollV, pl::AttributeMaximum) == rest(); }));
  pl::Event wheel;   // far down: the bar stops at its end
  wheel.kind = pl::EventKind::Gadget, wheel.window = WINDOW_Main, wheel.gadget = GADGET_Form_Canvas;
  wheel.type = pl::GadgetMouseWheel, wheel.wheel = -100;
  pl::PostEvent(wheel);
  EXPECT_TRUE(WaitUntil([&] { return FormActiveWindow->scrolly == rest(); })) << FormActiveWindow->scrolly;
  pl::ResizeWindow(WINDOW_Main, pl::Ignore, pl::Ignore, 1180, 1000);
  EXPECT_TRUE(WaitUntil([&] { return !barShown(); }));
  EXPECT_EQ(FormActiveWindow->scrolly, 0);
}

// The source area made wider by the tools panel's divider: the canvas gets its
// new size from the toolkit after the designer drew it, and was left white
// beyond its old width until something else redrew it.
void CanvasIsDrawnAgainWhenTheSourceAreaGrows() {
  ASSERT_TRUE(pl::IsGadget(GADGET_ToolsSplitter));
  int full = pl::GetGadgetState(GADGET_ToolsSplitter);
  pl::SetGadgetState(GADGET_ToolsSplitter, full - 400);
  ASSERT_TRUE(WaitUntil([&] { return pl::GadgetWidth(GADGET_SourceContainer) < full - 300; }));
  Settle(500);
  int narrow = pl::GadgetWidth(GADGET_Form_Canvas);
  pl::SetGadgetState(GADGET_ToolsSplitter, full);
  ASSERT_TRUE(WaitUntil([&] { return pl::GadgetWidth(GADGET_Form_Canvas) > narrow + 300; })) << narrow << " " << pl::GadgetWidth(GADGET_Form_Canvas);
  Settle(500);
  int x = 0, y = 0;
  ASSERT_TRUE(pl::GadgetDesktopPosition(GADGET_Form_Canvas, x, y));
  std::string shot = std::string(std::getenv("HOME")) + "/canvas.png";
  pl::RunAndWait("import", {"-window", "root", shot}, 10000, nullptr, {});
  int image = pl::LoadImage(-1, shot);
  ASSERT_NE(image, -1);
  // Below and right of the drawn window lies the designer's grey, never white.
  int px = pl::GadgetWidth(GADGET_Form_Canvas) - 10, py = pl::GadgetHeight(GADGET_Form_Canvas) - 10;
  uint32_t pixel = pl::GetImagePixel(image, x + px, y + py) & 0xFFFFFF;
  EXPECT_NE(pixel, 0xFFFFFFu) << "pixel " << px << "," << py << ": the canvas was not drawn again at its new width";
  pl::FreeImage(image);
}

void SecondImageManagerCommandRefillsTheOpenWindow() {
  constexpr int ImageManagerWindow = 115;
  Commands.OpenImageManager();
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(ImageManagerWindow) && ImageManagerGrid != nullptr; }));
  Grid* grid = ImageManagerGrid;
  EXPECT_EQ(grid->row_count, 0);
  pl::SetActiveWindow(WINDOW_Main);
  EXPECT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_Main; }));
  FormAddImage(*FormActiveWindow, "/images/one.png");
  Commands.OpenImageManager();
  EXPECT_EQ(ImageManagerGrid, grid);   // the same window, not a second one
  EXPECT_EQ(grid->row_count, 1);
  EXPECT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == ImageManagerWindow; }));
}

// Every label and text value of the window's rows, and of each gadget kind's
// (its flag names too), is shown whole at the panel's width; the values keep
// at least 100 pixels.
void PropertyGridShowsWholeTexts() {
  FormWindow& form = *FormActiveWindow;
  auto expectWhole = [](const std::string& shown) {
    int labels = GridGetColumnWidth(PropertyGrid, 1), values = GridGetColumnWidth(PropertyGrid, 2);
    EXPECT_GE(values, 100) << shown;
    for (int row = 0; row < GridGetRowCount(PropertyGrid); ++row) {
      EXPECT_LE(GridCellTextWidth(PropertyGrid, 1, row), labels) << shown << ": cut label " << GridGetCellText(PropertyGrid, 1, row);
      if (GridGetCellType(PropertyGrid, 2, row) == GridTextCell) {
        EXPECT_LE(GridCellTextWidth(PropertyGrid, 2, row), values) << shown << ": cut value " << GridGetCellText(PropertyGrid, 2, row);
      }
    }
  };
  PropertyGridShowWindow(form);
  expectWhole("the window");
  for (const FormGadgetKind& kind : FormGadgetKinds()) {
    if (kind.category != 1 && kind.category != 2) continue;
    FormGadget& g = form.gadgets.emplace_back();
    g.id = FormNextGadgetId++;
    g.type = kind.type, g.variable = "Gadget_0", g.tqany = true;
    g.x1 = 10, g.y1 = 10, g.x2 = 200, g.y2 = 100;
    PropertyGridShowGadget(g);
    expectWhole(std::string(kind.name));
    PropertyGridShowWindow(form);
    form.gadgets.clear();
  }
}

// A button "Button_0" at 10,10 to 60,30 on the form.
FormGadget& AddButton(FormWindow& form, bool selected) {
  FormGadget& button = form.gadgets.emplace_back();
  button.id = FormNextGadgetId++;
  button.type = FormKindButton, button.variable = "Button_0", button.tqany = true, button.selected = selected;
  button.x1 = 10, button.y1 = 10, button.x2 = 60, button.y2 = 30;
  return button;
}

void Keys(const std::vector<std::string>& arguments) {
  pl::RunAndWait("xdotool", arguments, 10000, nullptr, {});
  Settle(300);
}

// Ctrl+A, Ctrl+C and Ctrl+V on a property cell being edited work on its text;
// they selected nothing, copied the gadgets and pasted gadgets.
void EditKeysWorkOnTheEditedPropertyCell() {
  constexpr int VariableRow = 2;
  FormWindow& form = *FormActiveWindow;
  AddButton(form, true);
  FormClipboard.clear();
  PropertyGridShowWindow(form);
  pl::SetActiveWindow(WINDOW_Main);
  ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == WINDOW_Main; }));
  std::string variable = form.variable;
  GridStartEdit(PropertyGrid, 2, VariableRow);
  GridSetFocus(PropertyGrid);
  Settle(200);
  ASSERT_TRUE(GridHasActiveCell(PropertyGrid));
  Keys({"key", "ctrl+a", "ctrl+c"});
  EXPECT_EQ(pl::GetClipboardText(), variable);
  Keys({"type", "Main"});   // in place of the selected text
  Keys({"key", "End", "ctrl+v", "Return"});   // the Return ended the edit before the paste came
  EXPECT_TRUE(WaitUntil([&] { return form.variable == "Main" + variable; })) << form.variable;
  EXPECT_TRUE(FormClipboard.empty()) << "Ctrl+C copied the selected gadget";
  ASSERT_EQ(form.gadgets.size(), 1u);
  // With no cell edited, Select All selects the gadgets (it selected the hidden code view's text).
  form.gadgets[0].selected = false;
  Keys({"key", "ctrl+a"});
  EXPECT_TRUE(form.gadgets[0].selected);
  form.gadgets.clear();
}

// In the design view the Edit menu's editor commands (here Insert comments)
// are disabled: they worked on the hidden code view. The code view enables them.
void EditorCommandsFollowTheView() {
  constexpr int InsertComment = 24, SelectAll = 27;
  ASSERT_TRUE(Commands.IsFormDesignViewActive());
  EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, InsertComment));
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, SelectAll));   // it works on the form
  FormSwitchView();
  EXPECT_FALSE(pl::IsMenuItemDisabled(MainMenu, InsertComment));
  FormSwitchView();
  EXPECT_TRUE(pl::IsMenuItemDisabled(MainMenu, InsertComment));
}

// The object tree lists the form of the tab shown; it kept the entries of the
// form shown before (pointing into that form's gadgets) when a form tab came up.
void ObjectTreeFollowsTheShownForm() {
  FormWindow* first = FormActiveWindow;
  SourceFile* firstTab = ActiveSource;
  AddButton(*first, false);
  RefreshFormObjectList(first);
  ASSERT_EQ(pl::CountGadgetItems(Form_PropObjList), 2);
  Commands.NewFormFile();
  ASSERT_TRUE(WaitUntil([&] { return FormActiveWindow && FormActiveWindow != first; }));
  EXPECT_EQ(pl::CountGadgetItems(Form_PropObjList), 1) << "the tree still lists the other form";
  ChangeActiveSource(firstTab);
  ASSERT_TRUE(WaitUntil([&] { return FormActiveWindow == first; }));
  EXPECT_EQ(pl::CountGadgetItems(Form_PropObjList), 2);
  first->gadgets.clear();
  RefreshFormObjectList(first);
}

// In the image manager, Ctrl+A and Ctrl+X work on the cell being edited (Ctrl+X
// cut the form's selected gadgets); Escape gives up the edit, a second Escape
// closes the window.
void ImageManagerKeys() {
  constexpr int ImageManagerWindow = 115;
  FormWindow& form = *FormActiveWindow;
  AddButton(form, true);
  FormAddImage(form, "/images/one.png");
  Commands.OpenImageManager();
  ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == ImageManagerWindow; }));
  Grid* grid = ImageManagerGrid;
  ASSERT_EQ(GridGetCellText(grid, 0, 0), "/images/one.png");
  GridStartEdit(grid, 0, 0);
  GridSetFocus(grid);
  Settle(200);
  Keys({"key", "ctrl+a", "ctrl+x"});
  EXPECT_EQ(pl::GetClipboardText(), "/images/one.png");
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "");
  EXPECT_EQ(form.gadgets.size(), 1u) << "Ctrl+X cut the form's gadget";
  Keys({"key", "Escape"});
  EXPECT_TRUE(pl::IsWindow(ImageManagerWindow));
  EXPECT_FALSE(GridHasActiveCell(grid));
  EXPECT_EQ(GridGetCellText(grid, 0, 0), "/images/one.png");
  Keys({"key", "Escape"});
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(ImageManagerWindow); })) << "Escape left the image manager open";
  EXPECT_EQ(ImageManagerGrid, nullptr);
  EXPECT_EQ(form.images.size(), 1u);
  form.gadgets.clear();
}

int MessagesShown = 0;

// The dialog's handler reads any event of its buttons as a press: Cancel would
// close it, OK would complain that no gadgets are chosen.
void FocusOnTheSplitterButtonsPressesNothing() {
  constexpr int SplitterWindow = 116;
  int messagesBefore = MessagesShown;
  OpenSplitterDialog();
  ASSERT_TRUE(pl::IsWindow(SplitterWindow));
  pl::SetActiveWindow(SplitterWindow);
  ASSERT_TRUE(WaitUntil([] { return pl::GetActiveWindow() == SplitterWindow; }));
  for (int button : {Form_Splitter_Cancel, Form_Splitter_OK, Form_Splitter_Cancel}) {
    pl::SetActiveGadget(button);
    Settle(200);
  }
  EXPECT_EQ(pl::GetActiveGadget(), Form_Splitter_Cancel);
  EXPECT_TRUE(pl::IsWindow(SplitterWindow)) << "the focus landing on Cancel closed the dialog";
  EXPECT_EQ(MessagesShown, messagesBefore) << "the focus landing on OK took the (empty) choice";
  pl::Event escape;
  escape.kind = pl::EventKind::Menu, escape.window = SplitterWindow, escape.menuItem = Form_Splitter_Cancel;
  pl::PostEvent(escape);
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(SplitterWindow); }));
}

// The focus passing over the parent dialog's two lists, as tabbing does, is no new
// choice: the tab chosen for the gadget stays chosen.
void FocusInTheParentDialogKeepsItsChoices() {
  FormWindow& form = *FormActiveWindow;
  FormGadget& button = AddButton(form, false);
  int64_t buttonId = button.id;   // the reference goes with the next gadget
  auto moveFocus = [](int window, int gadget) {
    for (int type : {pl::GadgetFocus, pl::GadgetLostFocus}) {
      pl::Event event;
      event.kind = pl::EventKind::Gadget, event.window = window, event.gadget = gadget, event.type = type;
      pl::PostEvent(event);
    }
    Settle(200);
  };
  FormGadget& panel = form.gadgets.emplace_back();
  panel.id = FormNextGadgetId++;
  panel.type = FormKindPanel, panel.variable = "Panel_0", panel.tqany = true, panel.items = {{"Tab A"}, {"Tab B"}};
  panel.x1 = 100, panel.y1 = 10, panel.x2 = 300, panel.y2 = 200;
  FormRequesters.openParentDialog(buttonId);
  ASSERT_TRUE(WaitUntil([] { return pl::IsWindow(WINDOW_Form_Parent); }));
  // The panel's second tab chosen, then the focus passes over both lists.
  pl::SetGadgetState(GADGET_Form_Parent_Select, pl::CountGadgetItems(GADGET_Form_Parent_Select) - 1);
  pl::Event choose;
  choose.kind = pl::EventKind::Gadget, choose.window = WINDOW_Form_Parent, choose.gadget = GADGET_Form_Parent_Select;
  pl::PostEvent(choose);
  EXPECT_TRUE(WaitUntil([] { return pl::CountGadgetItems(GADGET_Form_Parent_SelectItem) == 2; }));
  pl::SetGadgetState(GADGET_Form_Parent_SelectItem, 1);
  for (int gadget : {GADGET_Form_Parent_Select, GADGET_Form_Parent_SelectItem}) moveFocus(WINDOW_Form_Parent, gadget);
  EXPECT_EQ(pl::GetGadgetState(GADGET_Form_Parent_SelectItem), 1) << "the chosen tab was lost on a focus change";
  EXPECT_EQ(FormFindGadget(form, buttonId)->parent, 0);
  pl::Event cancel;
  cancel.kind = pl::EventKind::Gadget, cancel.window = WINDOW_Form_Parent, cancel.gadget = GADGET_Form_Parent_Cancel;
  pl::PostEvent(cancel);
  EXPECT_TRUE(WaitUntil([] { return !pl::IsWindow(WINDOW_Form_Parent); })) << "Cancel closes it";
}

TEST(FormDesignerInTheIde, PreferencesAndTheImageManager) {
  std::string home = NewHomeFolder("formprefs");
  ConnectGui();
  ConnectEditor();
  ConnectSources();
  ConnectFormDesigner();
  MessageBoxHook = [](const std::string&, const std::string&, int) {
    ++MessagesShown;
    return 7;   // No: nothing is saved
  };
  EXPECT_TRUE(RunIdeScenario({"-p", home + "session.prefs"}, [] {
    Settle(300);
    PreferencesReachTheDesigner();
    PropertyGridShowsWholeTexts();
    CanvasScrollBarsFollowTheCanvasSize();
    CanvasIsDrawnAgainWhenTheSourceAreaGrows();
    SecondImageManagerCommandRefillsTheOpenWindow();
    EditKeysWorkOnTheEditedPropertyCell();
    ObjectTreeFollowsTheShownForm();
    EditorCommandsFollowTheView();
    ImageManagerKeys();
    FocusOnTheSplitterButtonsPressesNothing();
    FocusInTheParentDialogKeepsItsChoices();
  }));
  std::filesystem::remove_all(home);
}

}  // namespace
