// The structure viewer in the running IDE with the installation's compiler: opened
// on the word at the caret (a structure, a constant written without "#"), a member
// view asked from the compiler and left again with Back, letter buttons, a typed
// prefix, Insert name into the source and a dropped name.
#include <gtest/gtest.h>

#include <filesystem>

#include "build/buildcore.h"
#include "commands.h"
#include "debugger/debugger.h"
#include "editor/editor.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "scanner/scantables.h"
#include "shell.h"
#include "sources/sources.h"
#include "structureviewer.h"
#include "testing/gui_test_support.h"
#include "tools/tools.h"

namespace {

constexpr int List = GADGET_StructureViewer_List;

void Send(WindowEventKind kind, int gadget, int type, const std::string& data = "") {
  WindowEvent event{};
  event.Kind = kind;
  event.Window = WINDOW_StructureViewer;
  event.Gadget = gadget;
  event.Type = type;
  event.Data = data;
  DispatchWindowEvent(event);
}
void Click(int gadget) { Send(WindowEventKind::Gadget, gadget, pl::GadgetLeftClick); }

std::string Row(int row) { return pl::GetGadgetItemText(List, row); }
std::string SelectedText() { return pl::GetGadgetState(List) < 0 ? "" : Row(pl::GetGadgetState(List)); }

void CloseViewer() {
  WindowEvent close{};
  close.Kind = WindowEventKind::CloseWindow;
  close.Window = WINDOW_StructureViewer;
  DispatchWindowEvent(close);
}

void CheckViewer() {
  ASSERT_TRUE(WaitUntil([] { return CompilerReady && !StructureNames.empty() && !ConstantNames.empty(); }, 60000));
  SourceList.push_back(std::make_unique<SourceFile>());
  SourceFile& source = *SourceList.back();
  ASSERT_NE(CreateSourceEditor(source), -1);
  SetSourceText(source, "Define n.scnotification\nx = TQ_Gadget_BackColor\n\n");
  ActiveSource = &source;
  ShowSourceEditor(&source);

  GotoSourcePosition(source, 1, 12);
  HandleMainMenuCommand(86);
  ASSERT_TRUE(pl::IsWindow(WINDOW_StructureViewer));
  EXPECT_TRUE(pl::IsWindowVisible(WINDOW_StructureViewer));
  EXPECT_EQ(pl::GetGadgetState(GADGET_StructureViewer_Panel), 0);
  EXPECT_EQ(SelectedText(), "SCNotification") << "the structure at the caret, in another letter case";
  EXPECT_EQ(pl::GetWindowTitle(WINDOW_StructureViewer), "Structure Viewer - SCNotification");
  // At its first size the letter buttons have their room, side by side in two rows.
  for (int i = 0; i < 28; i++) {
    int button = GADGET_StructureViewer_Char0 + i, width = 0, height = 0;
    pl::GadgetRequiredSize(button, width, height);
    EXPECT_GE(pl::GadgetWidth(button), width) << "letter button " << i;
    if (i % 14 != 13) EXPECT_LE(pl::GadgetX(button) + pl::GadgetWidth(button), pl::GadgetX(button + 1)) << i;
  }

  // Its members from the compiler, and back to the names.
  Send(WindowEventKind::Gadget, List, pl::GadgetLeftDoubleClick);
  ASSERT_GE(pl::CountGadgetItems(List), 3);
  EXPECT_EQ(Row(0), "Structure SCNotification");
  EXPECT_EQ(Row(1), "  hwndFrom.i");
  EXPECT_EQ(Row(pl::CountGadgetItems(List) - 1), "EndStructure");
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_StructureViewer_Char0));
  GotoSourcePosition(source, 3, 1);
  Click(GADGET_StructureViewer_InsertName);
  EXPECT_EQ(GetSourceText(source), "Define n.scnotification\nx = TQ_Gadget_BackColor\n\n") << "no row selected";
  pl::SetGadgetState(List, 1);
  Click(GADGET_StructureViewer_InsertName);
  EXPECT_EQ(GetSourceText(source), "Define n.scnotification\nx = TQ_Gadget_BackColor\n.SCNotification\n");
  Click(GADGET_StructureViewer_Parent);
  EXPECT_EQ(SelectedText(), "SCNotification") << "Back selects the row the view was opened from";
  EXPECT_FALSE(pl::IsGadgetDisabled(GADGET_StructureViewer_Char0));

  // A letter button filters; the pressed one stays pressed when clicked again.
  int letterS = GADGET_StructureViewer_Char0 + 19;
  pl::SetGadgetState(letterS, 1);
  Click(letterS);
  ASSERT_GT(pl::CountGadgetItems(List), 0);
  for (int i = 0; i < pl::CountGadgetItems(List); i++) EXPECT_TRUE(Row(i)[0] == 'S' || Row(i)[0] == 's') << Row(i);
  pl::SetGadgetState(letterS, 0);
  Click(letterS);
  EXPECT_EQ(pl::GetGadgetState(letterS), 1);
  EXPECT_TRUE(pl::IsGadgetDisabled(GADGET_StructureViewer_Char0 + 26)) << "no structure begins with Z";

  // A typed prefix selects the first name beginning with it.
  pl::SetGadgetText(GADGET_StructureViewer_Name, "scn");
  Send(WindowEventKind::Gadget, GADGET_StructureViewer_Name, pl::GadgetChange);
  EXPECT_EQ(SelectedText(), "SCNotification");

  // A dropped name with blanks around it, of a structure: its members.
  Send(WindowEventKind::Other, List, 0, "  long ");
  EXPECT_EQ(Row(0), "Structure Long");
  CloseViewer();
  EXPECT_FALSE(pl::IsWindow(WINDOW_StructureViewer));

  // A constant written without "#": the constants tab with it selected.
  GotoSourcePosition(source, 2, 8);
  HandleMainMenuCommand(86);
  EXPECT_EQ(pl::GetGadgetState(GADGET_StructureViewer_Panel), 2);
  EXPECT_EQ(SelectedText(), "#TQ_Gadget_BackColor = 2");
  HandleMainMenuCommand(86);
  EXPECT_EQ(pl::GetGadgetState(GADGET_StructureViewer_Panel), 2) << "an open viewer only comes to the front";
  CloseViewer();

  ActiveSource = nullptr;
  FreeSourceEditor(source);
  SourceList.clear();
}

TEST(StructureViewerInTheIde, OpensOnTheCaretWordShowsMembersAndInserts) {
  std::string folder = NewHomeFolder("structuregui");
  ConnectGui();
  ConnectDebugger();
  ConnectEditor();
  ConnectTools();
  ConnectStructureViewer();
  EXPECT_TRUE(RunIdeScenario({"-p", folder + "session.prefs"}, [&] {
    CheckViewer();
  }));
  std::filesystem::remove_all(folder);
}

}  // namespace
