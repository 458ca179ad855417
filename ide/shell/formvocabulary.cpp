// Form designer vocabulary tables: one constexpr array of flags per kind, one of
// event names per kind that reports events, and the kind table that ties them
// together. Read-only for the life of the process.
#include "ide/shell/formvocabulary.h"


namespace {

using Events = std::string_view;

// Holds constant tables that give each form constant its name, its number in the platform layer
// and its bit in the designer's flag set. The flag arrays and then the event-name arrays come
// before GadgetTypes, because its rows refer to them through spans. FormGadgetTypes and
// FormFontFlags hand out views of this storage, so no entry is copied and nothing has to be filled
// at start-up. Value and Bit are separate numberings, so a set of flags has to be built and tested
// in one of the two columns, not in a mix.
constexpr FormFlag FontFlags[] = {
  {"#TQ_Font_Bold", 1, 1}, {"#TQ_Font_Italic", 2, 2},
  {"#TQ_Font_Underline", 0, 4}, {"#TQ_Font_StrikeOut", 0, 8},
};

// Bits run 1, 2, 4 up to 8192 in row order, while the platform values follow an order of their
// own. SystemMenu with SizeGadget is 4 + 2 = 6 in values but 1 + 8 = 9 in bits, so a stored set
// has to be translated row by row.
constexpr FormFlag WindowFlags[] = {
  {"#TQ_Window_SystemMenu", 4, 1}, {"#TQ_Window_MinimizeGadget", 32, 2},
  {"#TQ_Window_MaximizeGadget", 16, 4}, {"#TQ_Window_SizeGadget", 2, 8},
  {"#TQ_Window_Invisible", 1, 16}, {"#TQ_Window_TitleBar", 8, 32},
  {"#TQ_Window_Tool", 2048, 64}, {"#TQ_Window_BorderLess", 128, 128},
  {"#TQ_Window_ScreenCentered", 64, 256}, {"#TQ_Window_WindowCentered", 256, 512},
  {"#TQ_Window_Maximize", 512, 1024}, {"#TQ_Window_Minimize", 1024, 2048},
  {"#TQ_Window_NoGadgets", 4096, 4096}, {"#TQ_Window_NoActivate", 8192, 8192},
};
constexpr FormFlag ButtonFlags[] = {
  {"#TQ_Button_Right", 1, 1}, {"#TQ_Button_Left", 2, 2}, {"#TQ_Button_Default", 8, 4},
  {"#TQ_Button_MultiLine", 16, 8}, {"#TQ_Button_Toggle", 4, 16},
};
// Toggle keeps the value 4 and the bit 16 it has in ButtonFlags, although it is the only row here.
// A bit can therefore not be worked out from a row's position.
constexpr FormFlag ButtonImageFlags[] = {{"#TQ_Button_Toggle", 4, 16}};
constexpr FormFlag CalendarFlags[] = {{"#TQ_Calendar_Borderless", 1, 1}};
// DrawFocus has the value 12, which is 8 + 4 and so contains Keyboard's 4. Its bit is a plain 8,
// so in the designer's set the two flags stay independent.
constexpr FormFlag CanvasFlags[] = {
  {"#TQ_Canvas_Border", 1, 1}, {"#TQ_Canvas_ClipMouse", 2, 2},
  {"#TQ_Canvas_Keyboard", 4, 4}, {"#TQ_Canvas_DrawFocus", 12, 8},
};
constexpr FormFlag CheckBoxFlags[] = {
  {"#TQ_CheckBox_Right", 1, 1}, {"#TQ_CheckBox_Center", 2, 2}, {"#TQ_CheckBox_ThreeState", 4, 4},
};
constexpr FormFlag ComboBoxFlags[] = {
  {"#TQ_ComboBox_Editable", 1, 1}, {"#TQ_ComboBox_LowerCase", 2, 2},
  {"#TQ_ComboBox_UpperCase", 4, 4}, {"#TQ_ComboBox_Image", 8, 8},
};
// BorderLess has the value 0: adding it to a combined value changes nothing, and a mask test on
// the value cannot find it. Its bit 1 is what records that it was chosen.
constexpr FormFlag ContainerFlags[] = {
  {"#TQ_Container_BorderLess", 0, 1}, {"#TQ_Container_Flat", 1, 2},
  {"#TQ_Container_Raised", 2, 4}, {"#TQ_Container_Single", 4, 8},
  {"#TQ_Container_Double", 8, 16},
};
constexpr FormFlag DateFlags[] = {{"#TQ_Date_UpDown", 1, 1}, {"#TQ_Date_CheckBox", 2, 2}};
constexpr FormFlag EditorFlags[] = {{"#TQ_Editor_ReadOnly", 1, 1}, {"#TQ_Editor_WordWrap", 2, 2}};
// The three Explorer arrays draw on one shared numbering. A constant found in several of them,
// such as NoMyDocuments with value 1 and bit 32768, has the same pair in each, and a new one needs
// a bit that is free in all three.
constexpr FormFlag ExplorerComboFlags[] = {
  {"#TQ_Explorer_DrivesOnly", 65536, 8}, {"#TQ_Explorer_Editable", 131072, 16},
  {"#TQ_Explorer_NoMyDocuments", 1, 32768},
};
constexpr FormFlag ExplorerListFlags[] = {
  {"#TQ_Explorer_NoMyDocuments", 1, 32768}, {"#TQ_Explorer_BorderLess", 16, 4},
  {"#TQ_Explorer_AlwaysShowSelection", 32, 1}, {"#TQ_Explorer_MultiSelect", 1024, 256},
  {"#TQ_Explorer_GridLines", 2048, 64}, {"#TQ_Explorer_HeaderDragDrop", 4096, 128},
  {"#TQ_Explorer_FullRowSelect", 8192, 32}, {"#TQ_Explorer_NoFiles", 2, 4096},
  {"#TQ_Explorer_NoFolders", 128, 8192}, {"#TQ_Explorer_NoParentFolder", 64, 65536},
  {"#TQ_Explorer_NoDirectoryChange", 256, 1024}, {"#TQ_Explorer_NoDriveRequester", 4, 2048},
  {"#TQ_Explorer_NoSort", 512, 131072}, {"#TQ_Explorer_AutoSort", 8, 2},
};
// The same number can mean different flags in the two columns: 32768 is NoButtons as a value but
// NoMyDocuments as a bit.
constexpr FormFlag ExplorerTreeFlags[] = {
  {"#TQ_Explorer_BorderLess", 16, 4}, {"#TQ_Explorer_AlwaysShowSelection", 32, 1},
  {"#TQ_Explorer_NoLines", 16384, 16384}, {"#TQ_Explorer_NoButtons", 32768, 512},
  {"#TQ_Explorer_NoFiles", 2, 4096}, {"#TQ_Explorer_NoDriveRequester", 4, 2048},
  {"#TQ_Explorer_NoMyDocuments", 1, 32768}, {"#TQ_Explorer_AutoSort", 8, 2},
};
// Flat's value 3 equals Double's 1 combined with Single's 2, so the values have to be compared
// whole, not masked. The bits 1, 2 and 4 do not overlap.
constexpr FormFlag FrameFlags[] = {
  {"#TQ_Frame_Single", 2, 1}, {"#TQ_Frame_Double", 1, 2}, {"#TQ_Frame_Flat", 3, 4},
  {"#TQ_Frame_Container", 8, 8},
};
constexpr FormFlag HyperlinkFlags[] = {{"#TQ_HyperLink_Underline", 1, 1}};
constexpr FormFlag ImageFlags[] = {{"#TQ_Image_Border", 1, 1}};
// FullRowSelect and AlwaysShowSelection both have the value 0, so a numeric value cannot be turned
// back into either name. Their bits 16 and 64 still tell them apart.
constexpr FormFlag ListIconFlags[] = {
  {"#TQ_ListIcon_CheckBoxes", 2, 1}, {"#TQ_ListIcon_ThreeState", 8, 2},
  {"#TQ_ListIcon_MultiSelect", 1, 4}, {"#TQ_ListIcon_GridLines", 4, 8},
  {"#TQ_ListIcon_FullRowSelect", 0, 16}, {"#TQ_ListIcon_HeaderDragDrop", 16, 32},
  {"#TQ_ListIcon_AlwaysShowSelection", 0, 64},
};
constexpr FormFlag ListViewFlags[] = {{"#TQ_ListView_MultiSelect", 1, 1}, {"#TQ_ListView_ClickSelect", 2, 2}};
// Keyboard has bit 1 here and bit 4 in CanvasFlags, with the value 4 in both. A bit set can be
// read only together with the kind it belongs to.
constexpr FormFlag OpenGLFlags[] = {{"#TQ_OpenGL_Keyboard", 4, 1}};
constexpr FormFlag ProgressBarFlags[] = {{"#TQ_ProgressBar_Smooth", 0, 1}, {"#TQ_ProgressBar_Vertical", 1, 2}};
constexpr FormFlag ScrollAreaFlags[] = {
  {"#TQ_ScrollArea_Flat", 1, 1}, {"#TQ_ScrollArea_Raised", 2, 2}, {"#TQ_ScrollArea_Single", 4, 4},
  {"#TQ_ScrollArea_BorderLess", 8, 8}, {"#TQ_ScrollArea_Center", 16, 16},
};
constexpr FormFlag ScrollBarFlags[] = {{"#TQ_ScrollBar_Vertical", 1, 1}};
constexpr FormFlag SpinFlags[] = {{"#TQ_Spin_ReadOnly", 4, 1}, {"#TQ_Spin_Numeric", 8, 2}};
constexpr FormFlag SplitterFlags[] = {
  {"#TQ_Splitter_Vertical", 1, 1}, {"#TQ_Splitter_Separator", 2, 2},
  {"#TQ_Splitter_FirstFixed", 4, 4}, {"#TQ_Splitter_SecondFixed", 8, 8},
};
// Password with ReadOnly is 1 + 2 = 3 in values and 2 + 4 = 6 in bits.
constexpr FormFlag StringFlags[] = {
  {"#TQ_String_Numeric", 16, 1}, {"#TQ_String_Password", 1, 2}, {"#TQ_String_ReadOnly", 2, 4},
  {"#TQ_String_LowerCase", 8, 8}, {"#TQ_String_UpperCase", 4, 16}, {"#TQ_String_BorderLess", 32, 32},
};
// Center and Right have their numbers crossed between the columns: Center is value 2 and bit 1,
// Right is value 1 and bit 2. Taking one column for the other would swap the alignment.
constexpr FormFlag TextFlags[] = {{"#TQ_Text_Center", 2, 1}, {"#TQ_Text_Right", 1, 2}, {"#TQ_Text_Border", 4, 4}};
constexpr FormFlag TrackBarFlags[] = {{"#TQ_TrackBar_Ticks", 1, 1}, {"#TQ_TrackBar_Vertical", 2, 2}};
constexpr FormFlag TreeFlags[] = {
  {"#TQ_Tree_AlwaysShowSelection", 0, 1}, {"#TQ_Tree_NoLines", 1, 2}, {"#TQ_Tree_NoButtons", 2, 4},
  {"#TQ_Tree_CheckBoxes", 4, 8}, {"#TQ_Tree_ThreeState", 8, 16},
};
constexpr FormFlag WebFlags[] = {{"#TQ_Web_Edge", 1, 1}};
constexpr FormFlag WebViewFlags[] = {{"#TQ_WebView_Debug", 1, 1}};
constexpr FormFlag StatusBarFlags[] = {
  {"#TQ_StatusBar_Raised", 1, 1}, {"#TQ_StatusBar_BorderLess", 2, 2},
  {"#TQ_StatusBar_Center", 4, 4}, {"#TQ_StatusBar_Right", 8, 8},
};

// The window's names begin with #TQ_Event_, those of the gadget arrays below with #TQ_EventType_.
constexpr Events WindowEvents[] = {
  "#TQ_Event_CloseWindow", "#TQ_Event_Repaint", "#TQ_Event_SizeWindow", "#TQ_Event_MoveWindow",
  "#TQ_Event_MinimizeWindow", "#TQ_Event_MaximizeWindow", "#TQ_Event_RestoreWindow",
  "#TQ_Event_ActivateWindow", "#TQ_Event_WindowDrop", "#TQ_Event_Menu", "#TQ_Event_Gadget",
  "#TQ_Event_SysTray", "#TQ_Event_Timer", "#TQ_Event_GadgetDrop",
};
constexpr Events CanvasEvents[] = {
  "#TQ_EventType_MouseEnter", "#TQ_EventType_MouseLeave", "#TQ_EventType_MouseMove",
  "#TQ_EventType_MouseWheel", "#TQ_EventType_LeftButtonDown", "#TQ_EventType_LeftButtonUp",
  "#TQ_EventType_LeftClick", "#TQ_EventType_LeftDoubleClick", "#TQ_EventType_RightButtonDown",
  "#TQ_EventType_RightButtonUp", "#TQ_EventType_RightDoubleClick", "#TQ_EventType_MiddleButtonDown",
  "#TQ_EventType_MiddleButtonUp", "#TQ_EventType_Focus", "#TQ_EventType_LostFocus",
  "#TQ_EventType_KeyDown", "#TQ_EventType_KeyUp", "#TQ_EventType_Input",
};
// Serves both the ComboBox and the String row, so a change here alters what both kinds offer.
constexpr Events TextEntryEvents[] = {"#TQ_EventType_Change", "#TQ_EventType_LostFocus", "#TQ_EventType_Focus"};
constexpr Events ExplorerTreeEvents[] = {
  "#TQ_EventType_LeftClick", "#TQ_EventType_RightClick", "#TQ_EventType_LeftDoubleClick",
  "#TQ_EventType_RightDoubleClick", "#TQ_EventType_DragStart", "#TQ_EventType_Change",
};
constexpr Events ImageEvents[] = {
  "#TQ_EventType_LeftClick", "#TQ_EventType_RightClick", "#TQ_EventType_LeftDoubleClick",
  "#TQ_EventType_RightDoubleClick", "#TQ_EventType_DragStart",
};
// The five names of ImageEvents plus ColumnClick and Change. The order is the one in which the
// designer offers them, so a new name goes where it should be displayed.
constexpr Events ListIconEvents[] = {
  "#TQ_EventType_LeftClick", "#TQ_EventType_RightClick", "#TQ_EventType_LeftDoubleClick",
  "#TQ_EventType_RightDoubleClick", "#TQ_EventType_ColumnClick", "#TQ_EventType_DragStart",
  "#TQ_EventType_Change",
};
constexpr Events ListViewEvents[] = {"#TQ_EventType_LeftClick", "#TQ_EventType_LeftDoubleClick"};
constexpr Events SpinEvents[] = {"#TQ_EventType_Change"};

// The numbers have to agree with the meaning that FormGadgetType::Category documents, since
// readers of the table see only the number.
constexpr uint8_t W = 0, G = 1, C = 2, B = 3;  // categories, shortened for the table
// A default-constructed span has length 0, so a loop over the flags of a kind such as Panel runs
// zero times and needs no special case.
constexpr std::span<const FormFlag> None;
constexpr std::span<const Events> NoEvents;

// Each array converts to a span that takes its length along, so a flag added above shows up here
// without a count to adjust. Rows are in list order, not in order of Code: Calendar is at index 3
// but has code 73, so a kind has to be looked up by comparing Code. Icon is no key either, as
// Editor and Scintilla share 98.
constexpr FormGadgetType GadgetTypes[] = {
  {"", 49, 92, W, WindowFlags, WindowEvents},
  {"Button", 50, 90, G, ButtonFlags, NoEvents},
  {"ButtonImage", 51, 91, G, ButtonImageFlags, NoEvents},
  {"Calendar", 73, 92, G, CalendarFlags, NoEvents},
  {"Canvas", 81, 93, G, CanvasFlags, CanvasEvents},
  {"CheckBox", 53, 94, G, CheckBoxFlags, NoEvents},
  {"ComboBox", 60, 95, G, ComboBoxFlags, TextEntryEvents},
  {"Container", 79, 96, C, ContainerFlags, NoEvents},
  {"Date", 72, 97, G, DateFlags, NoEvents},
  {"Editor", 68, 98, G, EditorFlags, NoEvents},
  {"Explorer Combo", 71, 99, G, ExplorerComboFlags, NoEvents},
  {"Explorer List", 70, 100, G, ExplorerListFlags, NoEvents},
  {"Explorer Tree", 69, 101, G, ExplorerTreeFlags, ExplorerTreeEvents},
  {"Frame", 75, 102, C, FrameFlags, NoEvents},
  {"Hyperlink", 67, 103, G, HyperlinkFlags, NoEvents},
  {"Image", 64, 104, G, ImageFlags, ImageEvents},
  {"IP", 65, 105, G, None, NoEvents},
  {"ListIcon", 59, 106, G, ListIconFlags, ListIconEvents},
  {"ListView", 58, 107, G, ListViewFlags, ListViewEvents},
  {"OpenGL", 55, 96, G, OpenGLFlags, NoEvents},
  {"Option", 56, 109, G, None, NoEvents},
  {"Panel", 80, 110, C, None, NoEvents},
  {"ProgressBar", 63, 111, G, ProgressBarFlags, NoEvents},
  {"Scintilla", 74, 98, G, None, NoEvents},
  {"ScrollArea", 76, 112, C, ScrollAreaFlags, NoEvents},
  {"ScrollBar", 66, 113, G, ScrollBarFlags, NoEvents},
  {"Spin", 61, 114, G, SpinFlags, SpinEvents},
  {"Splitter", 83, 115, C, SplitterFlags, NoEvents},
  {"String", 52, 117, G, StringFlags, TextEntryEvents},
  {"Text", 54, 118, G, TextFlags, NoEvents},
  {"TrackBar", 62, 120, G, TrackBarFlags, NoEvents},
  {"Tree", 57, 121, G, TreeFlags, NoEvents},
  {"Web", 77, 122, G, WebFlags, NoEvents},
  {"WebView", 78, 122, G, WebViewFlags, NoEvents},
  {"ToolBar", 84, 119, B, None, NoEvents},
  {"StatusBar", 85, 116, B, StatusBarFlags, NoEvents},
  {"Menu", 86, 108, B, None, NoEvents},
};
// Stops the build when a row is added or lost without the documented count being adjusted. Codes
// 49 to 86 are 38 numbers, and without the unused 82 they give 37.
static_assert(std::size(GadgetTypes) == 37);
// Fourteen rows match the bits 1 to 8192, which is 2 to the power 13.
static_assert(std::size(WindowFlags) == 14);

}  // namespace

// The view refers to static storage, so callers may keep it, and the names in it, for as long as
// the program runs.
std::span<const FormGadgetType> FormGadgetTypes() { return GadgetTypes; }

// Font styles belong to no kind and are not reachable from GadgetTypes, hence the separate access.
std::span<const FormFlag> FormFontFlags() { return FontFlags; }
