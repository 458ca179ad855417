// Tests of the form code reader and writer: golden texts (the worked example and
// one form per gadget kind), round trips, the losses the format admits, parser
// details, refused files, form file bytes, and a property test over random
// models. Golden files live in testdata/; MALLOW_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "ide/formcode/formcode.h"
#include "ide/formcode/formcode_private.h"
#include "platform/system/test_support.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps byte-order marks and line ends as they are on disk. A file that cannot be
// opened gives an empty string, so a missing golden file shows up as a text mismatch.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // bytes can be read back at once.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Compares with a golden file, or rewrites it when asked to.
void ExpectGolden(const std::string& text, const std::string& name) {
  fs::path path = fs::path(FORMCODE_TESTDATA) / name;
  // The comparison below still runs after a rewrite and then reads the bytes just written, so an
  // update run fails if the golden file could not be stored.
  if (std::getenv("MALLOW_UPDATE_GOLDEN")) WriteFile(path, text);
  EXPECT_EQ(text, ReadFile(path)) << "golden file " << path;
}

// Gives each test a temporary folder and default preferences, and clears the designer's global
// window list afterwards. The helpers build models directly, without a canvas, and ExpectRoundTrip
// ties the writer, the reader and the dump together.
class FormCode : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences are global and some tests switch the event procedure off, so each test starts
    // from fresh defaults.
    FormPreferences = FormDesignerPreferences();
    // Fixes the skin measures, because sizes in the written resize lines can depend on them, such
    // as the inner size of a panel tab.
    FormSetSkinMeasures(2);
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/formcode-XXXXXX";
    folder = mkdtemp(pattern);
    // Kept because ParseFormFile changes the current directory of the whole process to the folder
    // of the form file.
    previousFolder = fs::current_path();
  }
  void TearDown() override {
    // This comes before the removal: a process left inside a deleted folder could not ask for its
    // current path, and the next SetUp does just that.
    fs::current_path(previousFolder);
    fs::remove_all(folder);
    FormWindows.clear();
    FormActiveWindow = nullptr;
  }

  // A window as the designer creates it, with a constant name.
  FormWindow& NewWindow(std::string name = "Main") {
    FormWindow& window = FormNewWindow();
    // The constant name, with `tqany` off, makes the written code refer to the window as #Main
    // rather than through a variable that holds a #TQ_Any result.
    window.variable = std::move(name);
    window.tqany = false;
    window.gadgets.reserve(64);  // tests hold references to gadgets they add
    return window;
  }

  // Appends a gadget with a new id, given by its corners and not by its size: 10, 10, 110, 35 is
  // 100 wide and 25 high. The returned reference lasts until the gadget vector reallocates or its
  // elements are reordered.
  static FormGadget& AddGadget(FormWindow& window, int64_t type, std::string name, int64_t x1, int64_t y1,
                               int64_t x2, int64_t y2) {
    FormGadget& gadget = window.gadgets.emplace_back();
    gadget.id = FormNextGadgetId++, gadget.type = type, gadget.variable = std::move(name);
    gadget.x1 = x1, gadget.y1 = y1, gadget.x2 = x2, gadget.y2 = y2;
    // Left and top locks keep a gadget at a fixed place. Tests that need a resize line set the
    // right or bottom lock themselves.
    gadget.lockleft = gadget.locktop = true;
    return gadget;
  }

  // Returns the key that menus, toolbar buttons, status fields and gadgets store as their
  // reference. The key stays valid when other images are added or removed, which a position in the
  // list would not.
  static FormImageRef AddImage(FormWindow& window, std::string path, bool isInline = false, bool tqany = false) {
    window.images.push_back({"", std::move(path), isInline, tqany, FormNewImageKey()});
    return window.images.back().key;
  }

  // Level 0 is a title in the menu bar and higher levels lie below the nearest earlier entry of a
  // lower level. The order of the entries thus carries the menu's structure.
  static FormMenu MenuEntry(int level, std::string item, std::string id = "", std::string shortcut = "",
                            std::string event = "") {
    FormMenu entry;
    entry.level = level, entry.item = std::move(item), entry.id = std::move(id);
    entry.shortcut = std::move(shortcut), entry.event = std::move(event);
    return entry;
  }

  // The worked example of the format: a window with a menu, toolbar, status
  // bar, one image, a button and an editor locked on all four sides.
  FormWindow& WorkedExample() {
    FormWindow& w = NewWindow("Main");
    // FormIgnore leaves the position open, while the size is fixed at 400 by 300, the base from
    // which the locked editor's margins are worked out.
    w.x = w.y = FormIgnore, w.width = 400, w.height = 300, w.caption = "Demo";
    w.flags = FormConstantValue("#TQ_Window_SystemMenu") | FormConstantValue("#TQ_Window_SizeGadget");
    // The toolbar button below uses this key. Without any use the image would be dropped from the
    // form when the code is generated.
    FormImageRef image = AddImage(w, "/tmp/open.png");
    FormMenu separator;
    separator.level = 1, separator.separator = true;
    w.menus = {MenuEntry(0, "File"), MenuEntry(1, "Open", "#MenuItem_1", "Ctrl+O", "DoOpen"), separator,
               MenuEntry(1, "Quit", "#MenuItem_3", "", "DoQuit")};
    FormToolbar button;
    button.id = "#Toolbar_0", button.img = image, button.tooltip = "Open", button.event = "DoOpen";
    w.toolbar = {button};
    FormStatusbar field;
    field.width = 100, field.text = "Ready";
    w.statusbar = {field};
    FormGadget& ok = AddGadget(w, FormKindButton, "Button_0", 10, 10, 110, 35);
    ok.caption = "OK", ok.eventproc = "OnOk";
    FormGadget& editor = AddGadget(w, FormKindEditor, "Editor_0", 10, 40, 390, 250);
    // Together with the left and top locks from AddGadget this makes the editor stretch. In the
    // 400 by 300 window its right edge at 390 leaves 10 and its lower edge at 250 leaves 50.
    editor.lockright = editor.lockbottom = true;
    return w;
  }

  // Reads form code into a fresh window, as a form file would be.
  FormWindow& Parse(std::string_view code) {
    FormWindow& window = FormNewWindow();
    // An empty file name and a false last argument select the path for a form file's text, without
    // touching the disk.
    FormParseResult result = ParseFormText(window, code, "", false);
    // A refusal is reported but does not stop the helper, so the caller goes on with a fresh
    // window and its own comparisons fail as well.
    EXPECT_TRUE(result.ok) << result.error;
    return window;
  }

  // Writes, reads back and compares both the model and the rewritten text.
  void ExpectRoundTrip(FormWindow& window, const std::string& context = "") {
    // The code is generated before the model is dumped, because generating removes images that
    // nothing uses. A dump taken earlier would list images the code cannot bring back.
    std::string code = GenerateFormCode(window, true, false);
    FormWindow& back = Parse(code);
    // The two comparisons catch different faults: the dumps show a field lost or changed in
    // reading, and the second text shows a difference in what the writer makes of the model that
    // was read. The code is printed to help trace the first kind.
    EXPECT_EQ(DumpFormModel(window), DumpFormModel(back)) << context << "\n" << code;
    EXPECT_EQ(code, GenerateFormCode(back, true, false)) << context;
  }

  fs::path folder, previousFolder;
};

// ---------------------------------------------------------------------------
// Golden texts
// ---------------------------------------------------------------------------

TEST_F(FormCode, WorkedExampleIsExact) {
  FormWindow& w = WorkedExample();
  fs::path file = folder / "worked.mwf";
  // Encoding 0 writes no byte-order mark, so the golden file begins directly with the header
  // lines.
  ASSERT_TRUE(SaveFormFile(w, file, 0));
  ExpectGolden(ReadFile(file), "worked-example.mwf");
  EXPECT_EQ(w.file, file.string());
  EXPECT_FALSE(w.modified);
  ExpectRoundTrip(w);
}

// A form file is stored as any file is: another name of it sees the new code, and a
// read-only one is refused by an ordinary user and named as such.
TEST_F(FormCode, FormFileGoesThroughTheSharedWriter) {
  FormWindow& w = WorkedExample();
  fs::path file = folder / "linked.mwf", other = folder / "other name.mwf";
  ASSERT_TRUE(SaveFormFile(w, file, 0));
  // Both names now lead to the same file on disk. If the second save put a new file in place of
  // the old one, the other name would still show the old caption.
  fs::create_hard_link(file, other);
  w.caption = "Changed";
  ASSERT_TRUE(SaveFormFile(w, file, 0));
  EXPECT_EQ(ReadFile(other), ReadFile(file));
  fs::remove(other);
  // Takes away every write permission, so the next save has to fail when it opens the file.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string before = ReadFile(file);
  w.caption = "Again";
  // Runs as an ordinary user because root can write to a file without write permission. The
  // callback wants three things at once: a refusal, an error that names the cause, and unchanged
  // bytes on disk.
  EXPECT_EQ(pl::RunAsOrdinaryUser(folder.string(), [&] {
              std::string error;
              return !SaveFormFile(w, file, 0, &error) && error.starts_with("cannot open for writing") &&
                     ReadFile(file) == before;
            }), 0);
}

// One form per creation call, each with the kind's arguments, all its flags and
// the lines that follow a gadget.
void FillKindForm(FormWindow& w, const GadgetCall& call,
                  const std::function<FormGadget&(int64_t, std::string, int64_t, int64_t, int64_t, int64_t)>& add) {
  // Cuts the six letters of "Gadget" off the call name, so ButtonGadget gives Button_0. The
  // caller's `add` may put a prefix in front and shift the gadget down.
  FormGadget& g = add(call.type, std::string(call.call.substr(0, call.call.size() - 6)) + "_0", 10, 20, 210, 120);
  // Sets every flag the kind has, so each flag's name has to be written and read back at least
  // once.
  for (const FormFlagConstant& flag : FormFindKind(call.type)->flags) g.flags |= flag.bit;
  using A = GadgetArguments;
  if (call.arguments == A::Text || call.arguments == A::Hyperlink || call.arguments == A::Date)
    g.caption = "Text of " + g.variable;
  // These three argument shapes share the `min` and `max` fields, although a scroll area uses them
  // for its inner width and height.
  if (call.arguments == A::Range || call.arguments == A::ScrollBar || call.arguments == A::ScrollArea)
    g.min = 5, g.max = 300;
  // The image is added here and not by the caller, so that it has a user and its path, made from
  // the gadget's name, is different for each gadget.
  if (call.arguments == A::Image) {
    w.images.push_back({"", "pictures/" + g.variable + ".png", false, false, FormNewImageKey()});
    g.image = w.images.back().key;
  }
  // This kind has no text argument. Its caption field holds the callback expression that the
  // creation call takes the address of.
  if (call.type == FormKindScintilla) g.caption = "Callback_Scintilla_0()";
  if (call.type == FormKindCheckBox || call.type == FormKindOption) g.state = 1;
  if (call.type == FormKindListIcon) {
    g.columns = {{"Name", 120}, {"Size", 60}};
    // The "|" separates columns, so this one item fills both of the columns set above.
    g.items = {{"a|b", 0, 0}};
  }
  // The second node has level 1 and so belongs below Root. The level has to survive the round trip
  // along with the name.
  if (call.type == FormKindTree) g.items = {{"Root", 0, 0}, {"Leaf", 1, 0}};
  if (call.type == FormKindPanel) g.items = {{"Tab 1", 0, 0}};
  g.tooltip = "Tip", g.frontcolor = 0x0000FF, g.backcolor = 0x102030;
  // Two style bits are joined, so the font line has to carry more than one style name.
  g.fontname = "Sans", g.fontsize = 10, g.fontflags = 1 | 8;
  if (FormOpensGadgetList(g)) {
    FormGadget& child = add(FormKindButton, "Inside", 5, 5, 55, 30);
    // A gadget inside a panel names its tab, here tab 0, while one inside any other container has
    // -1. The reader sets the same values from the open gadget list, so anything else would show
    // as a difference in the dump.
    child.parent = g.id, child.parentitem = call.type == FormKindPanel ? 0 : -1;
  }
  if (call.type == FormKindSplitter) {
    // The id is saved first because the rotation below moves the elements, after which `g` refers
    // to a different gadget.
    int64_t splitter = g.id;
    // Copies rather than references, since only the ids are needed later and the rotation would
    // change what a reference shows.
    FormGadget first = add(FormKindEditor, "Left", 0, 0, 0, 0);
    FormGadget second = add(FormKindEditor, "Right", 0, 0, 0, 0);
    // The designer keeps a splitter's gadgets before it.
    auto at = std::find_if(w.gadgets.begin(), w.gadgets.end(), [&](const FormGadget& x) { return x.id == splitter; });
    // Moves the splitter behind its two gadgets and keeps the order of the rest: splitter, Left,
    // Right becomes Left, Right, splitter. The creation call needs both gadgets to exist already.
    std::rotate(at, at + 1, w.gadgets.end());
    FormGadget& s = *FormFindGadget(w, splitter);
    s.gadget1 = first.id, s.gadget2 = second.id, s.state = 80;
    // The link is kept on both sides: the splitter names its two gadgets and each of them names
    // the splitter. All three are looked up again by id because their positions have changed.
    FormFindGadget(w, first.id)->splitter = FormFindGadget(w, second.id)->splitter = splitter;
    // Works out the rectangles of the two gadgets, which were added with empty ones, from the
    // splitter's own size and its state of 80.
    FormLayoutSplitters(w);
  }
}

TEST_F(FormCode, EveryKindIsExactAndReadsBack) {
  FormPreferences.eventProcedure = false;  // the worked example covers it
  // The code of all kinds is gathered in one text with a heading for each call, so one golden file
  // covers them and a difference can be traced to its kind.
  std::string all;
  for (const GadgetCall& call : GadgetCalls()) {
    if (call.call == "Frame3DGadget") continue;  // read as an alias, never written
    FormWindow& w = NewWindow("Kinds");
    // Matches the preference switched off above: a form written without an event procedure reads
    // back with `generateevents` off, and the dumps would otherwise differ.
    w.generateevents = false;
    auto add = [&](int64_t type, std::string name, int64_t x1, int64_t y1, int64_t x2, int64_t y2) -> FormGadget& {
      return AddGadget(w, type, std::move(name), x1, y1, x2, y2);
    };
    FillKindForm(w, call, add);
    std::string code = GenerateFormCode(w, true, false);
    all += "=== " + std::string(call.call) + " ===\n" + code;
    ExpectRoundTrip(w, std::string(call.call));
    // Closes the form before the next one is made, since each of them carries the same name.
    FormCloseWindow(w);
  }
  ExpectGolden(all, "kinds.txt");
}

// All kinds in one form file, with test code: the fixture the compiler checks.
TEST_F(FormCode, AllKindsInOneFormFile) {
  FormWindow& w = NewWindow("Showcase");
  // One window takes the gadgets of every kind here, so more room is reserved than NewWindow
  // gives. FillKindForm holds references while it adds children, and a reallocation would leave
  // them dangling.
  w.gadgets.reserve(256);
  int64_t row = 0;
  for (const GadgetCall& call : GadgetCalls()) {
    if (call.call == "Frame3DGadget") continue;
    // Uses the row number before it is raised: the first kind starts at 0, the second at 40. The
    // names below are made after the raise, so the first kind has the prefix K1.
    int64_t top = 40 * row++;
    auto add = [&](int64_t type, std::string name, int64_t x1, int64_t y1, int64_t x2, int64_t y2) -> FormGadget& {
      // The prefix keeps names apart that repeat from kind to kind, such as Inside, Left and
      // Right. The row's offset goes on both y values, so heights stay as they were.
      return AddGadget(w, type, "K" + std::to_string(row) + "_" + name, x1, y1 + top, x2, y2 + top);
    };
    FillKindForm(w, call, add);
  }
  fs::path file = folder / "showcase.mwf";
  // Encoding 1 puts a UTF-8 byte-order mark at the start, so the golden file holds it too.
  ASSERT_TRUE(SaveFormFile(w, file, 1));
  ExpectGolden(ReadFile(file), "every-kind.mwf");
  ExpectRoundTrip(w);
}

TEST_F(FormCode, OnlyAWindow) {
  // Uses FormNewWindow directly, so the expected text also pins the designer's defaults: a size of
  // 600 by 400, the system menu flag and an identifier taken from #TQ_Any.
  FormWindow& w = FormNewWindow();
  w.variable = "Window_0";
  w.x = w.y = 0;
  std::string code = GenerateFormCode(w, true, false);
  std::string header = std::string(FormFileHeader);
  EXPECT_EQ(code,
            ";\n; This code is automatically generated by the Form Designer.\n"
            "; Manual modification is possible to adjust existing commands, but anything else will be dropped when the code is compiled.\n"
            "; Event procedures need to be put in another source file.\n;\n\n"
            "Global Window_0\n\n\n"
            "Procedure OpenWindow_0(x = 0, y = 0, width = 600, height = 400)\n"
            "  Window_0 = OpenWindow(#TQ_Any, x, y, width, height, \"\", #TQ_Window_SystemMenu)\n"
            "EndProcedure\n\n"
            "Procedure Window_0_Events(event)\n  Select event\n    Case #TQ_Event_CloseWindow\n"
            "      ProcedureReturn #False\n\n    Case #TQ_Event_Menu\n      Select EventMenu()\n"
            "      EndSelect\n\n    Case #TQ_Event_Gadget\n      Select EventGadget()\n      EndSelect\n"
            "  EndSelect\n  ProcedureReturn #True\nEndProcedure\n\n");
  // Without the event procedure the text ends right after the open procedure. With `tqany` off the
  // window's name moves from a Global line into an enumeration.
  FormPreferences.eventProcedure = false;
  w.tqany = false;
  code = GenerateFormCode(w, true, false);
  EXPECT_NE(code.find("Enumeration FormWindow\n  #Window_0\nEndEnumeration\n\n\nProcedure"), std::string::npos) << code;
  EXPECT_TRUE(code.ends_with("EndProcedure\n\n")) << code;
}

TEST_F(FormCode, TestCodeMakesAProgram) {
  FormWindow& w = WorkedExample();
  // The copy keeps the event procedure, so two gadgets call OnOk. The checks below want one
  // declaration and one stub, but a Case line for each gadget.
  w.gadgets.push_back(w.gadgets[0]);
  w.gadgets.back().variable = "Button_1";  // a second gadget bound to OnOk
  // An inline image is loaded with CatchImage from a label, which in turn needs a data section
  // with that label at the end of the program.
  w.images[0].isinline = true;
  std::string code = GenerateFormCode(w, true, true);
  // Captures `code` by reference, so the same helper counts in the new text once the code has been
  // generated again.
  auto count = [&](std::string_view part) {
    size_t n = 0;
    for (size_t at = code.find(part); at != std::string::npos; at = code.find(part, at + 1)) n++;
    return n;
  };
  EXPECT_EQ(count("Declare OnOk(EventType)"), 1u);
  EXPECT_EQ(count("Procedure OnOk(EventType) : EndProcedure"), 1u);
  EXPECT_EQ(count("        Case #Button_"), 2u);
  // A procedure bound to a menu entry and to a gadget is declared in both
  // groups but defined once, so that the test program compiles.
  w.gadgets.back().eventproc = "DoQuit";
  code = GenerateFormCode(w, true, true);
  EXPECT_EQ(count("Declare DoQuit("), 2u);
  EXPECT_EQ(count("Procedure DoQuit("), 1u);
  EXPECT_NE(code.find("CatchImage(#Img_Main_0,?Img_Main_0)"), std::string::npos);
  EXPECT_NE(code.find("OpenMain()\n\nRepeat\n  event = WaitWindowEvent()\nUntil Main_Events(event) = #False\n\nEnd"
                      "\n\nDataSection\n  Img_Main_0: : IncludeBinary \"/tmp/open.png\"\nEndDataSection\n"),
            std::string::npos) << code;
  // An image loaded from its path needs no data section, so the program now ends with the End
  // line.
  w.images[0].isinline = false;
  EXPECT_TRUE(GenerateFormCode(w, true, true).ends_with("= #False\n\nEnd"));
}

// ---------------------------------------------------------------------------
// Generator details
// ---------------------------------------------------------------------------

TEST_F(FormCode, LayoutDetails) {
  FormWindow& w = NewWindow("W");
  // Nothing refers to this image. It stands first on purpose: once it is gone the photo has to be
  // written as number 0.
  FormImageRef unused = AddImage(w, "/x/unused.tga");
  // The folder name holds "jpg" and the file ends in .png, and the expected text below lists both
  // decoders.
  FormImageRef photo = AddImage(w, "/a/jpgs/photo.png", false, true);
  (void)unused;
  FormGadget& image = AddGadget(w, FormKindImage, "Image_0", 0, 0, 10, 10);
  image.image = photo;
  FormGadget& a = AddGadget(w, FormKindText, "A", 0, 0, 10, 10);
  FormGadget& b = AddGadget(w, FormKindText, "B", 0, 0, 10, 10);
  FormGadget& c = AddGadget(w, FormKindText, "C", 0, 0, 10, 10);
  a.fontname = b.fontname = c.fontname = "Serif";
  // Three gadgets share a family but only two share a size, so two fonts are expected: number 0
  // for size 9 and number 1 for size 12.
  a.fontsize = b.fontsize = 9, c.fontsize = 12;
  FormGadget& frame = AddGadget(w, FormKindFrame, "F", 0, 0, 10, 10);
  // A frame holds no gadget list of its own. Although the button names it as parent, the button's
  // line follows the frame's directly and no CloseGadgetList may appear.
  AddGadget(w, FormKindButton, "AfterFrame", 0, 0, 10, 10).parent = frame.id;
  // Going from level 3 back to level 1 has to close two submenus before the next entry. The second
  // branch ends the menu at level 3, so the same two closing lines are needed after the last
  // entry.
  w.menus = {MenuEntry(0, "M"), MenuEntry(1, "One"), MenuEntry(2, "Two"), MenuEntry(3, "Three", "#T3", "Ctrl+Shift+S"),
             MenuEntry(1, "Back", "#B1"), MenuEntry(1, "Deep"), MenuEntry(2, "Deeper"), MenuEntry(3, "Last", "#L3")};
  std::string code = GenerateFormCode(w, true, false);
  EXPECT_EQ(w.images.size(), 1u);  // the unused image went, the next one is number 0
  for (std::string_view line : {
           "UseJPEGImageDecoder()\nUsePNGImageDecoder()\n\nImg_W_0 = LoadImage(#TQ_Any,\"/a/jpgs/photo.png\")\n",
           "Global Img_W_0\n", "  ImageGadget(#Image_0, 0, 0, 10, 10, ImageID(Img_W_0))\n",
           "LoadFont(#Font_W_0,\"Serif\", 9)\nLoadFont(#Font_W_1,\"Serif\", 12)\n",
           "  SetGadgetFont(#B, FontID(#Font_W_0))\n", "  SetGadgetFont(#C, FontID(#Font_W_1))\n",
           "#TQ_Shortcut_Control | #TQ_Shortcut_Shift, #T3)\n",
           "  MenuItem(#T3, \"Three\" + Chr(9) + \"Ctrl+Shift+S\")\n  CloseSubMenu()\n  CloseSubMenu()\n  MenuItem(#B1, \"Back\")\n",
           "  MenuItem(#L3, \"Last\")\n  CloseSubMenu()\n  CloseSubMenu()\n  ImageGadget(",
           "  FrameGadget(#F, 0, 0, 10, 10, \"\")\n  ButtonGadget(#AfterFrame",
       })
    EXPECT_NE(code.find(line), std::string::npos) << line << "\n---\n" << code;
  EXPECT_EQ(code.find("CloseGadgetList"), std::string::npos);
  // With `complete` false the call does no more than remove unused images, and it returns an empty
  // text.
  EXPECT_EQ(GenerateFormCode(w, false, false), "");
}

TEST_F(FormCode, ResizeExpressions) {
  FormWindow& w = NewWindow("W");
  // The expected numbers are distances from this size. The lower button starts at 300 in a height
  // of 400, which gives the 100 that its line subtracts.
  w.width = 500, w.height = 400;
  // The toolbar is there for its height: a gadget that moves with the lower edge has to add it to
  // its y value.
  w.toolbar.resize(1);
  w.toolbar[0].id = "#Toolbar_0";
  FormGadget& bottom = AddGadget(w, FormKindButton, "Bottom", 10, 300, 110, 330);
  bottom.locktop = false, bottom.lockbottom = true;
  FormGadget& panel = AddGadget(w, FormKindPanel, "P", 0, 0, 300, 200);
  panel.items = {{"T", 0, 0}};
  FormGadget& inPanel = AddGadget(w, FormKindEditor, "E", 10, 10, 100, 100);
  // The editor is 90 wide and 90 high in a panel of 300 by 200. Across, 300 - 90 gives 210. Down,
  // the expected 81 means an inner tab height of 171, which is 29 less than the panel's own.
  inPanel.parent = panel.id, inPanel.lockright = inPanel.lockbottom = true;
  FormGadget& box = AddGadget(w, FormKindContainer, "Box", 0, 0, 200, 100);
  FormGadget& right = AddGadget(w, FormKindButton, "R", 150, 10, 190, 30);
  // Only the right lock is set across, so the button keeps its width of 40 and its x moves: the
  // container's 200 minus 150 gives the 50 in the line.
  right.parent = box.id, right.parentitem = -1, right.lockleft = false, right.lockright = true;
  std::string code = GenerateFormCode(w, true, false);
  for (std::string_view line : {
           "  ResizeGadget(#Bottom, 10, ToolBarHeight(0) + FormWindowHeight - 100, 100, 30)\n",
           "  ResizeGadget(#E, 10, 10, GetGadgetAttribute(#P,#TQ_Panel_ItemWidth) - 210, "
           "GetGadgetAttribute(#P,#TQ_Panel_ItemHeight) - 81)\n",
           "  ResizeGadget(#R, GadgetWidth(#Box) - 50, 10, 40, 20)\n",
       })
    EXPECT_NE(code.find(line), std::string::npos) << line << "\n---\n" << code;
  // The reader has to turn the expressions back into the coordinates and locks above, not just
  // accept them.
  ExpectRoundTrip(w);
}

TEST_F(FormCode, CustomGadget) {
  FormWindow& w = NewWindow("W");
  AddGadget(w, FormKindButton, "First", 0, 0, 10, 10);
  FormGadget& custom = AddGadget(w, FormKindCustom, "Knob_0", 20, 30, 70, 90);
  custom.custominit = "InitKnobs()";
  // The writer fills in the placeholders, with a size for %w% and %h% and not the far corner: 70 -
  // 20 gives 50 and 90 - 30 gives 60. The template itself is kept in the comment line above the
  // call, where the reader finds it.
  custom.customcreate = "KnobGadget(%id%, %x%, %y%, %w%, %h%, %txt%)";
  custom.caption = "Volume";
  // A template that calls a built-in creation function stays one gadget.
  FormGadget& wrapped = AddGadget(w, FormKindCustom, "Wrapped_0", 1, 2, 3, 4);
  // The expected line holds the gadget's constant for both %id% and %hwnd%. The text is fixed in
  // the template, so the gadget's own caption does not appear.
  wrapped.customcreate = "ButtonGadget(%id%, %x%, %y%, %w%, %h%, \"fixed\") : Decorate(%hwnd%)";
  std::string code = GenerateFormCode(w, true, false);
  for (std::string_view line : {
           "; 1 Custom gadget initialisation (do Not remove this line)\nInitKnobs()\n\n",
           "  ; 1 Custom gadget creation (do not remove this line) KnobGadget(%id%, %x%, %y%, %w%, %h%, %txt%)\n"
           "  KnobGadget(#Knob_0, 20, 30, 50, 60, \"Volume\")\n",
           "  ButtonGadget(#Wrapped_0, 1, 2, 2, 2, \"fixed\") : Decorate(#Wrapped_0)\n",
       })
    EXPECT_NE(code.find(line), std::string::npos) << line << "\n---\n" << code;
  ExpectRoundTrip(w);
}

// ---------------------------------------------------------------------------
// Rulings: quotes in texts, the geometry line, parent chains
// ---------------------------------------------------------------------------

TEST_F(FormCode, QuotesAndLineBreaksInTextsReadBack) {
  // Besides the quotes and line breaks this holds a comma, parentheses and an equals sign, which
  // the reader uses to find names and arguments. They must count as plain text between quotes.
  const std::string nasty = "say \"hi\", (x) = 1\nnext\rline";
  FormWindow& w = NewWindow("W");
  w.caption = nasty;
  AddGadget(w, FormKindButton, "B", 0, 0, 10, 10).caption = nasty;
  FormGadget& list = AddGadget(w, FormKindListIcon, "L", 0, 0, 100, 100);
  list.tooltip = nasty;
  list.columns = {{nasty, 50}, {"\"", 40}};
  // In a list item "|" parts the columns and is written as Chr(10). The tab name further down
  // holds a "|" too, but there it is an ordinary character and has to stay one.
  list.items = {{"\"a\"|b\"", 0, 0}};
  FormGadget& panel = AddGadget(w, FormKindPanel, "P", 0, 0, 100, 100);
  panel.items = {{"tab \"one\"|still one", 0, 0}};
  w.menus = {MenuEntry(0, nasty), MenuEntry(1, nasty, "#MenuItem_1", "Ctrl+\"")};
  FormStatusbar field;
  field.width = 10, field.text = nasty;
  w.statusbar = {field};
  w.toolbar.resize(1);
  w.toolbar[0].id = "#Toolbar_0", w.toolbar[0].tooltip = nasty;
  std::string code = GenerateFormCode(w, true, false);
  // Pins the exact spelling: each quote or line break ends the literal, adds a Chr() piece and
  // opens a new literal.
  EXPECT_NE(code.find("\"say \" + Chr(34) + \"hi\" + Chr(34) + \", (x) = 1\" + Chr(10) + \"next\" + Chr(13) + \"line\""),
            std::string::npos) << code;
  ExpectRoundTrip(w);
}

TEST_F(FormCode, OnlyTheOpenProcedureSetsTheGeometry) {
  FormWindow& w = NewWindow("Dialog");
  w.x = 30, w.y = 40, w.width = 320, w.height = 200;
  w.variable = "Dialog";
  std::string code = GenerateFormCode(w, true, true);  // test code adds OpenDialog() too
  // A window named Open... has an event procedure beginning "Procedure Open".
  FormWindow& open = NewWindow("OpenDialog");
  open.x = 30, open.y = 40, open.width = 320, open.height = 200;
  std::string openCode = GenerateFormCode(open, true, true);
  // Guards the test itself: if the event procedure were named otherwise, the second text would no
  // longer hold a misleading line that begins with "Procedure Open".
  ASSERT_NE(openCode.find("Procedure OpenDialog_Events(event)"), std::string::npos);
  // A hand-written procedure before the open procedure is not the window's either.
  std::string handWritten = "Procedure OpenOther(x = 1, y = 2, width = 3, height = 4)\nEndProcedure\n" + code;
  for (const std::string& text : {code, openCode, handWritten}) {
    FormWindow& back = Parse(text);
    EXPECT_EQ(back.x, 30);
    EXPECT_EQ(back.y, 40);
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 200);
  }
}

TEST_F(FormCode, ParentCyclesAndMissingParentsDoNotHang) {
  FormWindow& w = NewWindow("W");
  FormGadget& a = AddGadget(w, FormKindContainer, "A", 0, 0, 100, 100);
  FormGadget& b = AddGadget(w, FormKindContainer, "B", 0, 0, 50, 50);
  // Each container is now inside the other. Neither can be reached from the window, so a plain
  // walk down from it would miss both and a walk up from either would not end.
  a.parent = b.id, a.parentitem = -1, b.parent = a.id, b.parentitem = -1;
  FormGadget& orphan = AddGadget(w, FormKindButton, "Orphan", 10, 10, 20, 20);
  // No gadget has this id. The right lock forces a resize line, which has to measure against some
  // parent and so shows which one was chosen.
  orphan.parent = 999999, orphan.lockright = true;
  std::string code = GenerateFormCode(w, true, false);
  // The missing parent is the window: the resize line measures from the window.
  EXPECT_NE(code.find("ResizeGadget(#Orphan, 10, 10, FormWindowWidth - 590, 10)"), std::string::npos) << code;
  // Both containers of the cycle and the orphan have to be in the code, so none of the three is
  // dropped.
  EXPECT_EQ(Parse(code).gadgets.size(), 3u);
}

// ---------------------------------------------------------------------------
// Round-trip losses the format admits
// ---------------------------------------------------------------------------

TEST_F(FormCode, AdmittedLosses) {
  struct Loss {
    const char* what;
    std::function<void(FormWindow&)> change;  // applied to the model before writing
    std::function<void(FormWindow&)> expect;  // what the written model loses
  };
  const Loss losses[] = {
    {"multi-line custom initialisation keeps its first line",
     [](FormWindow& w) {
       // Gadget 0 of the worked example is the OK button, which this case turns into a custom
       // gadget.
       FormGadget& g = w.gadgets[0];
       g.type = FormKindCustom, g.customcreate = "K(%id%, %x%, %y%, %w%, %h%, %txt%)", g.custominit = "a()\nb()";
     },
     [](FormWindow& w) { w.gadgets[0].custominit = "a()"; }},
    {"a list icon without columns gets one empty column",
     [](FormWindow& w) { w.gadgets[0].type = FormKindListIcon, w.gadgets[0].caption.clear(); },
     [](FormWindow& w) { w.gadgets[0].columns = {{"", 100}}; }},
    {"a status field keeps only its text",
     [](FormWindow& w) { w.statusbar[0].progressbar = true, w.statusbar[0].img = w.toolbar[0].img; },
     [](FormWindow& w) { w.statusbar[0].progressbar = false, w.statusbar[0].img = 0; }},
    {"without the event procedure every binding is lost",
     [](FormWindow&) { FormPreferences.eventProcedure = false; },
     [](FormWindow& w) {
       // Without an event procedure the text has no place for any binding, so the flag and the
       // procedures of the menu, toolbar and gadgets go together.
       w.generateevents = false;
       for (FormMenu& m : w.menus) m.event.clear();
       for (FormToolbar& t : w.toolbar) t.event.clear();
       for (FormGadget& g : w.gadgets) g.eventproc.clear();
     }},
    {"a toolbar button with a menu id takes the menu's procedure",
     [](FormWindow& w) { w.toolbar[0].id = "#MenuItem_1", w.toolbar[0].event = "Other"; },
     [](FormWindow& w) { w.toolbar[0].event = "DoOpen"; }},
    {"the event file and the bar flags are not written",
     [](FormWindow& w) { w.eventfile = "events.mw", w.menupresent = w.toolbarpresent = w.statusbarpresent = true; },
     [](FormWindow& w) { w.eventfile.clear(), w.menupresent = w.toolbarpresent = w.statusbarpresent = false; }},
    {"an empty expression caption comes back as an empty literal",
     [](FormWindow& w) { w.gadgets[0].caption.clear(), w.gadgets[0].captionvariable = true; },
     [](FormWindow& w) { w.gadgets[0].captionvariable = false; }},
  };
  for (const Loss& loss : losses) {
    // Each case starts from a new worked example, so one change cannot reach into the next case.
    FormWindow& w = WorkedExample();
    loss.change(w);
    std::string code = GenerateFormCode(w, true, false);
    FormWindow& back = Parse(code);
    // Applied after the code was generated, so that it alters only the expectation. It turns the
    // original into what the text can still carry, and the two dumps then have to agree.
    loss.expect(w);
    EXPECT_EQ(DumpFormModel(w), DumpFormModel(back)) << loss.what << "\n" << code;
    // One of the cases switches this off globally, and the cases after it need their bindings
    // written.
    FormPreferences.eventProcedure = true;
  }
}

// ---------------------------------------------------------------------------
// Parser details
// ---------------------------------------------------------------------------

constexpr std::string_view MinimalWindow = "Procedure OpenW(x = 1, y = 2, width = 300, height = 200)\n"
                                           "  OpenWindow(#W, x, y, width, height, \"t\")\n";

TEST_F(FormCode, ParserReadsLinesByTheirRules) {
  // Most lines here probe one reading rule each, and the checks below follow the same order. They
  // include lines that must be passed over without spoiling the rest.
  FormWindow& w = Parse(std::string(MinimalWindow) +
                        "  ButtonGadget(#Button_7, 1, 2, 3, 4, \"a, (b) = c\")\n"
                        "  Checkbox_3 = CheckBoxGadget(#TQ_Any, 10, MenuHeight() + ToolBarHeight(0) + 12, 5, 6, \"x\")\n"
                        "  SetGadgetColor(#Button_7, #TQ_Gadget_BackColor,$FF0000)\n"
                        "  SetGadgetColor(Checkbox_3, #TQ_Gadget_BackColor,RGB(0,0,255))\n"
                        "  ListViewGadget(#LV, 0, 0, 9, 9)\n"
                        "  AddGadgetItem(#LV, -1, \"second\")\n"
                        "  AddGadgetItem(#LV, 0, \"first\")\n"
                        "  AddGadgetItem(#LV, 7, \"third\" + Chr(10) + \"col\")\n"
                        "  AddStatusBarField(#TQ_Ignore)\n"
                        "  StatusBarText(0, 3, \"no such field\")\n"
                        "  SetGadgetFont(#LV, FontID(#Font_Nowhere))\n"
                        "\tTextGadget(#Tabbed, 0, 0, 1, 1, \"tab\")\n"
                        "  TextGadget(#Plain, 0, 0, 1, 1, \"text\")\n"
                        "  ResizeGadget(#Plain, 0, 0, FormWindowWidth - 3, WindowHeight(#W) - 1)\n");
  // Five creation lines would be gadgets by their text alone if the reader took tabs as
  // indentation, but the one that begins with a tab is left out.
  ASSERT_EQ(w.gadgets.size(), 4u);
  const FormGadget& button = w.gadgets[0];
  EXPECT_EQ(button.variable, "Button_7");
  EXPECT_EQ(button.caption, "a, (b) = c");
  EXPECT_FALSE(button.tqany);
  // A counter moves past the highest number read, so the next default name is new: Button_7 gives
  // 8 and Checkbox_3 gives 4.
  EXPECT_EQ(w.namecounters[size_t(FormNameCounter::Button)], 8);
  EXPECT_EQ(w.namecounters[size_t(FormNameCounter::Checkbox)], 4);
  const FormGadget& check = w.gadgets[1];
  EXPECT_TRUE(check.tqany);
  // The menu and toolbar heights in the expression are dropped and just the 12 counts, since the
  // model measures from below the bars.
  EXPECT_EQ(check.y1, 12);
  EXPECT_TRUE(check.locktop);
  // Colours hold red in the lowest byte, so $FF0000 and RGB(0,0,255) are the same blue.
  EXPECT_EQ(button.backcolor, check.backcolor);
  EXPECT_EQ(button.backcolor, 0xFF0000);
  const FormGadget& list = w.gadgets[2];
  ASSERT_EQ(list.items.size(), 3u);
  // Position -1 appends, position 0 puts the new item before "second", and position 7 lies past
  // the end and appends as well. The order is then first, second, third.
  EXPECT_EQ(list.items[0].name, "first");
  EXPECT_EQ(list.items[2].name, "third|col");
  // The line names a font that was not loaded, so the list keeps having none.
  EXPECT_TRUE(list.fontname.empty());
  EXPECT_EQ(w.statusbar.size(), 1u);
  EXPECT_EQ(w.statusbar[0].width, -1);
  // The text was meant for field 3 and there is one field, so it is not put anywhere else.
  EXPECT_TRUE(w.statusbar[0].text.empty());
  EXPECT_EQ(w.gadgets[3].variable, "Plain");  // the tab-indented line is not recognised
  // Expressions in width and height lock the right and lower edges, while the plain zeros for x
  // and y keep the left and top locks.
  EXPECT_TRUE(w.gadgets[3].lockleft && w.gadgets[3].lockright && w.gadgets[3].locktop && w.gadgets[3].lockbottom);
  EXPECT_EQ(w.x, 1);
  EXPECT_EQ(w.width, 300);
}

TEST_F(FormCode, ArgumentsAndNumbers) {
  const std::pair<std::string_view, std::vector<std::string>> rows[] = {
    {"F(a, \"b,c\", g(h, i), j)", {"a", "\"b,c\"", "g(h, i)", "j"}},
    {"F(g(h(1), 2), z)", {"g(h(1)", "2"}},  // parentheses do not nest
    {"F(\"open", {"\"open"}}, {"F()", {}}, {"F(a) + G(b)", {"a"}}, {"F(,x)", {"", "x"}},
  };
  // An unclosed quote runs to the end of the line, empty parentheses give no arguments, and a call
  // after the closing parenthesis is ignored. An empty first argument stays in the list, so the
  // later ones keep their positions.
  for (const auto& [line, arguments] : rows) EXPECT_EQ(SplitArguments(line), arguments) << line;
  const std::pair<std::string_view, int64_t> numbers[] = {
    {"42", 42}, {" -7x", -7}, {"$ff", 255}, {"%101", 5}, {"+3", 3}, {"abc", 0}, {"", 0}, {"\t12", 12},
    {"-99999999999999999999999", -(int64_t(1) << 40)}, {"$FFFFFFFFFFFFFFFFFFFF", int64_t(1) << 40},
  };
  // Reading stops at the first character that does not fit, so " -7x" gives -7 and "abc" gives 0.
  // Numbers too large for the range stop at 2^40 with their sign kept instead of overflowing.
  for (auto [text, value] : numbers) EXPECT_EQ(NumericValue(text), value) << text;
  // The equals sign before the parenthesis marks an assignment, and the one inside the quoted text
  // must not be taken for it.
  EXPECT_EQ(GetCallName("  x = Foo(\"a = b\")"), "Foo");
  EXPECT_EQ(GetCallName("Foo(\"a = b\")"), "Foo");
  EXPECT_EQ(GetCallName("no call"), "");
}

TEST_F(FormCode, CodeViewTextKeepsScalarsAndLastLine) {
  FormWindow& w = WorkedExample();
  w.eventfile = "kept.mw";
  w.codeview = true;
  std::string code = GenerateFormCode(w, true, false);
  // Has no line feed at its end, as text from an editor may not, and still has to be read as a
  // full line.
  code += "  TextGadget(#Extra, 1, 2, 3, 4, \"no final line feed\")";
  w.gadgets.clear();
  FormParseResult result = ParseFormCodeText(w, code);
  ASSERT_TRUE(result.ok) << result.error;
  // The list is rebuilt from the text: the two gadgets of the example and the added one. The
  // single image likewise has to come back once, not be added to the one already there.
  EXPECT_EQ(w.gadgets.size(), 3u);
  EXPECT_EQ(w.gadgets.back().variable, "Extra");
  EXPECT_EQ(w.images.size(), 1u);
}

// ---------------------------------------------------------------------------
// Form files
// ---------------------------------------------------------------------------

TEST_F(FormCode, FileBytesAndEncodings) {
  FormWindow& w = WorkedExample();
  w.caption = "Grüße";
  ASSERT_TRUE(SaveFormFile(w, folder / "utf8.mwf", 1));
  ASSERT_TRUE(SaveFormFile(w, folder / "plain.mwf", 0));
  // A save makes its file the window's own, and reading a file that a window already has open is
  // refused.
  w.file.clear();  // so that the files are not open here
  std::string utf8 = ReadFile(folder / "utf8.mwf"), plain = ReadFile(folder / "plain.mwf");
  EXPECT_TRUE(utf8.starts_with("\xEF\xBB\xBF; Form Designer for Torvane - 6.21\n"));
  EXPECT_TRUE(plain.starts_with("; Form Designer for Torvane - 6.21\n"));
  // In the 8-bit form each of the two special letters takes one byte. The literal is split because
  // the following "e" is a hexadecimal digit and would be read as part of the escape.
  EXPECT_NE(plain.find("\"Gr\xFC\xDF" "e\""), std::string::npos);  // 8-bit text
  EXPECT_EQ(plain.find('\r'), std::string::npos);
  for (const char* name : {"utf8.mwf", "plain.mwf"}) {
    FormWindow& back = FormNewWindow();
    FormParseResult result = ParseFormFile(back, folder / name);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.encoding, name[0] == 'u' ? 1 : 0);
    EXPECT_EQ(back.caption, "Grüße");
    EXPECT_EQ(back.file, (folder / name).string());
    EXPECT_EQ(FormActiveWindow, &back);
    // Reading a file leaves the process in that file's folder, against which relative image paths
    // are then resolved.
    EXPECT_EQ(fs::current_path(), folder);
  }
  // Characters beyond 8 bits keep the plain file in UTF-8 rather than losing them.
  w.caption = "π";
  ASSERT_TRUE(SaveFormFile(w, folder / "wide.mwf", 0));
  w.file.clear();
  FormWindow& wide = FormNewWindow();
  ASSERT_TRUE(ParseFormFile(wide, folder / "wide.mwf").ok);
  EXPECT_EQ(wide.caption, "π");
}

TEST_F(FormCode, SaveFailureLeavesTheFormAsItWas) {
  FormWindow& w = WorkedExample();
  w.modified = true, w.file = "old.mwf";
  // The folder does not exist, so the file cannot be created. The window has to stay marked as
  // modified and keep its old file name.
  EXPECT_FALSE(SaveFormFile(w, folder / "missing" / "x.mwf", 0));
  EXPECT_TRUE(w.modified);
  EXPECT_EQ(w.file, "old.mwf");
}

TEST_F(FormCode, SaveReplacesTheLinkedFileAndKeepsItsPermissions) {
  FormWindow& w = WorkedExample();
  fs::path real = folder / "real.mwf", link = folder / "link.mwf";
  WriteFile(real, "old");
  // Owner-only access is narrower than a newly made file would usually get, so a save that lost
  // the permissions would show.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, link);
  // Saving through the link has to change the file it points to and leave the link in place, while
  // the window remembers the name it was given.
  ASSERT_TRUE(SaveFormFile(w, link, 0));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(ReadFile(real).starts_with(FormFileHeader));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(w.file, link.string());
  EXPECT_FALSE(fs::exists(folder / "real.mwf.saving"));
}

TEST_F(FormCode, RefusedFilesLeaveTheWindowUnchanged) {
  FormWindow& w = WorkedExample();
  ASSERT_TRUE(SaveFormFile(w, folder / "open.mwf", 0));
  // The length is given because the text holds a zero byte, at which a plain literal would end: 22
  // characters, a line feed and three binary bytes make 26.
  WriteFile(folder / "binary.mwf", std::string("Procedure OpenW(x = 1)\n\0\x01\x02", 26));
  WriteFile(folder / "prose.mwf", "Dear reader,\nthis is a letter (not a form).\n");
  // The mark at the start promises UTF-8, but the byte C3 opens a two-byte character and "("
  // cannot continue it.
  WriteFile(folder / "damaged.mwf", "\xEF\xBB\xBF" + std::string(MinimalWindow) + "\xC3(\n");
  const std::pair<const char*, std::string_view> rows[] = {
    {"open.mwf", "This file is already opened."},
    {"binary.mwf", "This is not a form file: it holds binary data."},
    {"prose.mwf", "This is not a form file: it has no OpenWindow line."},
    {"damaged.mwf", "This is not a form file: its UTF-8 text is damaged."},
    {"absent.mwf", "The form file cannot be read: "},
  };
  for (auto [name, error] : rows) {
    // A target with a name and a gadget of its own makes a partial read visible, which an empty
    // window might hide.
    FormWindow& target = NewWindow("Untouched");
    AddGadget(target, FormKindButton, "Keep", 0, 0, 1, 1);
    std::string before = DumpFormModel(target);
    FormParseResult result = ParseFormFile(target, folder / name);
    EXPECT_FALSE(result.ok) << name;
    // Compares just the beginning, because the message for a file that cannot be read goes on with
    // further detail.
    EXPECT_TRUE(result.error.starts_with(error)) << name << ": " << result.error;
    EXPECT_EQ(DumpFormModel(target), before) << name;
  }
  EXPECT_FALSE(ParseFormCodeText(w, "nothing here").ok);
  EXPECT_EQ(w.gadgets.size(), 2u);
}

// ---------------------------------------------------------------------------
// Property test: random valid models write and read back unchanged
// ---------------------------------------------------------------------------

class RandomForm {
 public:
  explicit RandomForm(uint32_t seed) : random_(seed) {}

  // Builds a model that form code can carry in full, so each difference after a round trip is an
  // error and not an admitted loss. Images come first because menus, buttons and gadgets pick from
  // them, and the clean-up steps at the end need the whole model.
  void Fill(FormWindow& w) {
    w.variable = "Win" + std::to_string(Pick(0, 99));
    w.tqany = Chance(2), w.captionvariable = Chance(5);
    // An expression caption is given a name and is not left empty, because an empty one would come
    // back as an empty literal.
    w.caption = w.captionvariable ? "captionOf" + w.variable : Text();
    w.x = Chance(3) ? FormIgnore : Pick(-50, 900), w.y = Chance(3) ? FormIgnore : Pick(-50, 700);
    w.width = Pick(50, 1200), w.height = Pick(50, 900);
    w.flags = Bits(FormFindKind(FormKindWindow)->flags);
    if (Chance(3)) w.customflags = {"#MyFlag_" + std::to_string(Pick(0, 9)), "CustomFlag"};
    // Taking one flag off now and then makes lists of none, one and two custom flags.
    if (Chance(3) && !w.customflags.empty()) w.customflags.pop_back();
    w.color = Chance(2) ? FormNoColor : Pick(0, 0xFFFFFF);
    w.hidden = Chance(3), w.disabled = Chance(3);
    w.parent = Chance(3) ? "" : Chance(2) ? "ParentWin" : "=ParentHandle()";
    w.generateevents = !Chance(5);
    if (w.generateevents && Chance(2)) w.eventproc = "WindowProc";
    for (int i = Pick(0, 3); i > 0; i--)
      // Distinct paths: the writer names a referenced image by its path.
      w.images.push_back({"", "/img/" + std::to_string(i) + Text() + (Chance(2) ? ".png" : ".jpeg"), Chance(2),
                          Chance(2), FormNewImageKey()});
    AddMenu(w);
    AddToolbarAndStatusbar(w);
    for (int i = Pick(0, 12); i > 0; i--) AddRandomGadget(w);
    FormLayoutSplitters(w);
    // The writer drops images without a user, so the model has to drop them before the two are
    // compared.
    FormRemoveUnusedImages(w);
    if (!w.generateevents) ClearEvents(w);
    SortIntoWrittenOrder(w);
  }

 private:
  int64_t Pick(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random_); }
  // True once in `oneIn` draws on average: Chance(2) is a coin toss.
  bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }

  // Texts of letters and of the characters that could break a line or a quote.
  std::string Text() {
    static constexpr std::string_view alphabet = "abcXYZ019 _\"\n\r,()=;#+-.:$%";
    std::string text;
    for (int i = Pick(0, 12); i > 0; i--) text += alphabet[size_t(Pick(0, alphabet.size() - 1))];
    return text;
  }
  std::string ItemText() {  // a line feed in an item is its column separator
    std::string text = Text();
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
  }
  std::string Name(std::string_view prefix) { return std::string(prefix) + "_" + std::to_string(next_++); }

  // Takes each flag with a chance of one in three, so a draw gives none, some or at times all of
  // the bits.
  int64_t Bits(const std::vector<FormFlagConstant>& flags) {
    int64_t bits = 0;
    for (const FormFlagConstant& flag : flags)
      if (Chance(3)) bits |= flag.bit;
    return bits;
  }
  FormImageRef AnyImage(const FormWindow& w) {
    return w.images.empty() || Chance(3) ? 0 : w.images[size_t(Pick(0, w.images.size() - 1))].key;
  }
  std::string Procedure() { return Chance(3) ? "" : "Proc" + std::to_string(Pick(0, 5)); }

  void AddMenu(FormWindow& w) {
    int level = -1;
    bool afterSeparator = false;
    for (int i = Pick(0, 14); i > 0; i--) {
      FormMenu entry;
      // The first entry has to be a title, and a later one may go at most one level deeper than
      // the entry before it, down to level 4. After a separator it may not go deeper at all,
      // because a separator cannot open a submenu.
      int deepest = level < 0 ? 0 : afterSeparator ? level : std::min(level + 1, 4);
      entry.level = int(Pick(0, deepest));
      entry.item = Text();
      if (entry.level > 0 && Chance(5)) entry.separator = true, entry.item.clear();
      w.menus.push_back(entry);
      level = entry.level, afterSeparator = entry.separator;
    }
    // Only plain entries (not titles, submenus or separators) carry an id.
    for (size_t i = 0; i < w.menus.size(); i++) {
      FormMenu& entry = w.menus[i];
      // An entry opens a submenu when the next one is deeper, which is known only after all levels
      // are set. That is why ids are given out in this second pass.
      bool opensSubmenu = i + 1 < w.menus.size() && w.menus[i + 1].level > entry.level;
      if (entry.level == 0 || entry.separator || opensSubmenu) continue;
      entry.id = "#MenuItem_" + std::to_string(i);
      entry.shortcut = Chance(2) ? "" : Chance(2) ? "Ctrl+" + std::string(1, char('A' + Pick(0, 25))) : "F5";
      entry.icon = AnyImage(w);
      entry.event = Procedure();
    }
  }

  void AddToolbarAndStatusbar(FormWindow& w) {
    for (int i = Pick(0, 4); i > 0; i--) {
      FormToolbar button;
      button.separator = Chance(4);
      if (!button.separator) {
        button.id = "#Toolbar_" + std::to_string(i), button.img = AnyImage(w);
        button.tooltip = Chance(2) ? "" : Text(), button.toggle = Chance(2), button.event = Procedure();
      }
      w.toolbar.push_back(button);
    }
    for (int i = Pick(0, 3); i > 0; i--) {
      FormStatusbar field;
      field.width = Chance(3) ? -1 : Pick(1, 300);
      field.flags = Bits(FormFindKind(FormKindStatusBar)->flags);
      int what = int(Pick(0, 3));
      // The leading letter keeps the text from being empty, because an empty text would leave
      // nothing to write for the field and its flags would be lost.
      if (what == 0) field.text = "x" + Text();
      if (what == 1) field.img = AnyImage(w);
      if (what == 2) field.progressbar = true;
      if (what == 3 || (what == 1 && field.img == 0)) field.flags = 0;  // flags alone are not written
      w.statusbar.push_back(field);
    }
  }

  // A gadget of any kind, inside a container or panel tab made before it.
  void AddRandomGadget(FormWindow& w) {
    std::span<const GadgetCall> calls = GadgetCalls();
    const GadgetCall& call = calls[size_t(Pick(0, calls.size() - 1))];
    if (call.call == "Frame3DGadget") return;
    FormGadget g;
    g.id = FormNextGadgetId++, g.type = call.type;
    // The running number is shared by all kinds, so no two gadgets of a form get the same name.
    g.variable = Name(call.call.substr(0, call.call.size() - 6));
    g.tqany = Chance(2);
    g.x1 = Pick(-20, 500), g.y1 = Pick(-20, 400), g.x2 = g.x1 + Pick(0, 300), g.y2 = g.y1 + Pick(0, 300);
    g.lockleft = !Chance(4), g.locktop = !Chance(4);
    // Each axis gets at least one lock: a gadget without the left lock has the right one, and one
    // without the top lock has the bottom one.
    g.lockright = !g.lockleft || Chance(3), g.lockbottom = !g.locktop || Chance(3);
    g.flags = Bits(FormFindKind(g.type)->flags);
    FillArguments(w, g, call.arguments);
    if (Chance(3)) g.tooltipvariable = Chance(3), g.tooltip = g.tooltipvariable ? "tipVariable" : Text();
    if (Chance(4)) g.frontcolor = Pick(0, 0xFFFFFF);
    if (Chance(4)) g.backcolor = Pick(0, 0xFFFFFF);
    if (Chance(4)) g.fontname = "Font" + Text(), g.fontsize = Pick(6, 20), g.fontflags = Bits(FormFontFlagConstants());
    g.hidden = Chance(4), g.disabled = Chance(4);
    g.eventproc = Procedure();
    FillItems(g);
    PlaceRandomly(w, g);
    // A splitter that finds no two gadgets to hold is thrown away here, before it enters the
    // window. Nothing refers to it yet, so nothing has to be undone.
    if (g.type == FormKindSplitter && !AttachSplitterGadgets(w, g)) return;
    // Splitters are left out because the two gadgets attached just above already point to this one
    // as their splitter.
    if (Chance(8) && g.type != FormKindSplitter && !FormOpensGadgetList(g)) MakeCustom(g);
    w.gadgets.push_back(g);
  }

  void FillArguments(FormWindow& w, FormGadget& g, GadgetArguments shape) {
    using A = GadgetArguments;
    if (shape == A::Text || shape == A::Hyperlink || shape == A::Date) {
      g.captionvariable = Chance(4);
      g.caption = g.captionvariable ? "captionVariable" : Text();
    }
    if (shape == A::Range || shape == A::ScrollBar || shape == A::ScrollArea) g.min = Pick(-5, 100), g.max = Pick(0, 1000);
    if (shape == A::Image) g.image = AnyImage(w);
    if (shape == A::Scintilla && Chance(2)) g.caption = "Callback_" + g.variable + "()";
    if (shape == A::ListIcon) {
      for (int i = Pick(1, 3); i > 0; i--) g.columns.push_back({Text(), int16_t(Pick(0, 400))});
    }
    if (g.type == FormKindCheckBox || g.type == FormKindOption) g.state = Chance(2);
    if (g.type == FormKindSplitter) g.state = Pick(0, 100);
  }

  void FillItems(FormGadget& g) {
    const int64_t kinds[] = {FormKindTree, FormKindListView, FormKindListIcon, FormKindComboBox, FormKindPanel};
    if (std::find(std::begin(kinds), std::end(kinds), g.type) == std::end(kinds)) return;
    // A panel gets at least one tab, which PlaceRandomly relies on when it picks a tab for a
    // child. Its names may hold line feeds, while for the other kinds a line feed would mean a new
    // column.
    for (int i = Pick(g.type == FormKindPanel ? 1 : 0, 4); i > 0; i--)
      g.items.push_back({g.type == FormKindPanel ? Text() : ItemText(),
                         g.type == FormKindTree ? int(Pick(0, 3)) : 0, 0});
  }

  void PlaceRandomly(FormWindow& w, FormGadget& g) {
    g.parentitem = 0;
    std::vector<const FormGadget*> containers;
    for (const FormGadget& other : w.gadgets)
      if (FormOpensGadgetList(other)) containers.push_back(&other);
    // Half of the gadgets stay directly in the window, with no parent and item 0. The others go
    // into a gadget made earlier, so no cycle can arise.
    if (containers.empty() || Chance(2)) return;
    const FormGadget& parent = *containers[size_t(Pick(0, containers.size() - 1))];
    g.parent = parent.id;
    g.parentitem = parent.type == FormKindPanel ? Pick(0, parent.items.size() - 1) : -1;
  }

  // A splitter takes two earlier gadgets of its own gadget list.
  bool AttachSplitterGadgets(FormWindow& w, FormGadget& splitter) {
    std::vector<FormGadget*> candidates;
    // The two have to share the splitter's parent and tab and must not belong to another splitter.
    // The pointers hold because no gadget is added before they are used.
    for (FormGadget& other : w.gadgets)
      if (other.parent == splitter.parent && other.parentitem == splitter.parentitem && other.splitter == 0 &&
          other.type != FormKindCustom)
        candidates.push_back(&other);
    if (candidates.size() < 2) return false;
    // The upper limit leaves room for the neighbour: with two candidates the choice is 0, with
    // three it is 0 or 1.
    size_t first = size_t(Pick(0, candidates.size() - 2));
    splitter.gadget1 = candidates[first]->id, splitter.gadget2 = candidates[first + 1]->id;
    candidates[first]->splitter = candidates[first + 1]->splitter = splitter.id;
    return true;
  }

  void MakeCustom(FormGadget& g) {
    g.type = FormKindCustom;
    g.customcreate = "CustomThing(%id%, %x%, %y%, %w%, %h%, %txt%)";
    g.custominit = Chance(2) ? "InitCustom(" + std::to_string(Pick(0, 9)) + ")" : "";
    g.lockleft = g.locktop = true, g.lockright = g.lockbottom = false;
    // Clears what a custom gadget's creation template does not carry, since values left over from
    // the former kind would be missing after reading.
    g.flags = 0, g.min = g.max = g.state = 0, g.image = 0, g.columns.clear(), g.items.clear();
    g.tooltip.clear(), g.tooltipvariable = false, g.hidden = g.disabled = false;
    g.frontcolor = g.backcolor = FormNoColor, g.fontname.clear(), g.fontsize = g.fontflags = 0;
    if (g.caption.empty() && !g.captionvariable) g.caption = "text";
  }

  // Form code holds the gadgets in object list order, so they come back in it.
  static void SortIntoWrittenOrder(FormWindow& w) {
    // The object list also has rows for single items, told by an item number of 0 or more.
    // Skipping them keeps a gadget from being copied more than once.
    RefreshFormObjectList(&w);
    std::vector<FormGadget> sorted;
    for (const FormObjectEntry& entry : FormObjectList)
      if (entry.gadget && entry.item < 0) sorted.push_back(*entry.gadget);
    w.gadgets = std::move(sorted);
  }

  void ClearEvents(FormWindow& w) {
    w.eventproc.clear();
    for (FormMenu& entry : w.menus) entry.event.clear();
    for (FormToolbar& button : w.toolbar) button.event.clear();
    for (FormGadget& gadget : w.gadgets) gadget.eventproc.clear();
  }

  std::mt19937 random_;
  int next_ = 0;
};

TEST_F(FormCode, RandomModelsRoundTrip) {
  for (uint32_t seed = 1; seed <= 1000; seed++) {
    FormWindow& w = FormNewWindow();
    RandomForm(seed).Fill(w);
    // The seed goes into the failure message, so a failing form can be built again by itself.
    ExpectRoundTrip(w, "seed " + std::to_string(seed));
    // Stops at the first seed that fails, as later ones would mostly bury the first report.
    if (HasFailure()) break;
    // Drops the original and the copy read back, so that a thousand rounds do not pile up windows.
    FormWindows.clear();
  }
}

TEST_F(FormCode, GarbledCodeNeverCrashes) {
  FormWindow& source = WorkedExample();
  std::string code = GenerateFormCode(source, true, true);
  // The fixed seed makes the same damage in each run, so a crash can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 300; round++) {
    std::string garbled = code;
    for (int cuts = std::uniform_int_distribution<int>(1, 20)(random); cuts > 0; cuts--) {
      size_t at = std::uniform_int_distribution<size_t>(0, garbled.size() - 1)(random);
      // Characters that carry the structure of a line do more harm than random letters. The array
      // also holds the ending zero, hence the 2 taken from its size to reach the last real index.
      const char replacements[] = "\"(),=|#\n ;";
      garbled[at] = replacements[std::uniform_int_distribution<size_t>(0, sizeof replacements - 2)(random)];
    }
    FormWindow& target = FormNewWindow();
    FormParseResult result = ParseFormCodeText(target, garbled);
    // Damaged text may be accepted or refused, so neither is checked. A model that was accepted
    // goes on to the writer, which has to cope with whatever references and levels came out of it.
    if (result.ok) GenerateFormCode(target, true, false);
    FormCloseWindow(target);
  }
}

}  // namespace
