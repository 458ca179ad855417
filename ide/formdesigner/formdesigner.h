// Form designer model: the records of every open form (window, gadgets, menu,
// toolbar, status bar, images, undo steps), the gadget kind table, the object
// list and the upkeep that keeps derived fields consistent. Headless: the canvas,
// dialogs and property grid build on it. Owned by the designer for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr int64_t FormIgnore = -65535;  // #TQ_Ignore: the system places the window
constexpr int64_t FormNoColor = -1;     // no colour set: the system default is used

// Kind numbers stored in FormGadget::type (49 is the window; 82 is a custom
// gadget, which exists only in form code and has no kind table entry).
enum FormKind : int64_t {
  FormKindWindow = 49, FormKindButton = 50, FormKindButtonImage = 51, FormKindString = 52,
  FormKindCheckBox = 53, FormKindText = 54, FormKindOpenGL = 55, FormKindOption = 56,
  FormKindTree = 57, FormKindListView = 58, FormKindListIcon = 59, FormKindComboBox = 60,
  FormKindSpin = 61, FormKindTrackBar = 62, FormKindProgressBar = 63, FormKindImage = 64,
  FormKindIP = 65, FormKindScrollBar = 66, FormKindHyperlink = 67, FormKindEditor = 68,
  FormKindExplorerTree = 69, FormKindExplorerList = 70, FormKindExplorerCombo = 71,
  FormKindDate = 72, FormKindCalendar = 73, FormKindScintilla = 74, FormKindFrame = 75,
  FormKindScrollArea = 76, FormKindWeb = 77, FormKindWebView = 78, FormKindContainer = 79,
  FormKindPanel = 80, FormKindCanvas = 81, FormKindCustom = 82, FormKindSplitter = 83,
  FormKindToolBar = 84, FormKindStatusBar = 85, FormKindMenu = 86,
};

constexpr int64_t FormFrameContainerBit = 8;  // #TQ_Frame_Container: a frame that holds gadgets

// The default gadget name prefixes, in the order of FormWindow::namecounters.
// ORDER NAMECOUNTER
enum class FormNameCounter {
  Canvas, Button, ButtonImage, Calendar, Checkbox, Combo, Container, Date, Editor,
  ExplorerCombo, ExplorerList, ExplorerTree, Frame, Hyperlink, Image, IP, ListIcon,
  ListView, OpenGL, Option, Panel, ProgressBar, Scintilla, ScrollArea, Scrollbar, Spin,
  Splitter, String, Text, TrackBar, Tree, WebView, Count
};
// The prefix of each counter without its "_" ("Checkbox", "Combo", "WebView").
std::string_view FormNameCounterPrefix(FormNameCounter counter);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// An image reference (gadget image, menu icon, toolbar and status bar image, item
// icon) holds the `key` of a FormImg of the same window; 0 means "no image". Keys
// are unique for the run and survive copies of the lists.
using FormImageRef = uint64_t;

struct FormImg {
  std::string id;         // name as read from form code ("#" kept); empty when added in the designer
  std::string img;        // file path, or the data label while a parse runs
  bool isinline = false;  // the data is included in the code and caught from there
  bool tqany = false;     // created with #TQ_Any into a variable
  FormImageRef key = 0;   // identity for references; set by FormNewImageKey
};

struct FormGadgetItems {
  std::string name;       // item text ("|" separates the columns of a list row)
  int level = 0;          // nesting level, 0 at the top
  FormImageRef icon = 0;  // item image, 0 none
};

struct FormGadgetColumns {
  std::string name;   // column title
  int16_t width = 0;  // column width
};

struct FormGadget {
  int64_t id = 0;                 // unique for the run (FormNextGadgetId)
  int64_t x1 = 0, y1 = 0;         // top-left, relative to the parent's client area
  int64_t x2 = 0, y2 = 0;         // bottom-right; width = x2 - x1, height = y2 - y1
  bool lockleft = false, lockright = false, locktop = false, lockbottom = false;
  int64_t dragx = 0, dragy = 0;   // x1, y1 when a mouse move began
  int handle = 0;                 // resize handle under the mouse: 0 none, 87..94
  bool selected = false;          // part of the selection
  int64_t undoindex = 0;          // undo copies only: position in `gadgets`
  std::string caption;            // text, or an expression when captionvariable
  bool captionvariable = false;
  std::string tooltip;            // tooltip text or expression ("" none)
  bool tooltipvariable = false;
  std::string variable;           // name without "#"
  FormImageRef image = 0;         // shown image of the image kinds, 0 none
  int64_t flags = 0;              // designer bits of the kind's flags
  int64_t type = 0;               // kind number
  int64_t min = 0, max = 0;       // the range some kinds take (scroll area: inner size)
  int64_t frontcolor = FormNoColor;
  int64_t backcolor = FormNoColor;
  std::string fontname;           // "" no font set
  int64_t fontsize = 0;
  int64_t fontflags = 0;          // designer bits of the font styles
  int64_t parent = 0;             // id of the holding container, 0 on the window
  int64_t parentitem = 0;         // the panel tab the gadget lies on (-1: not a panel)
  int64_t currentitem = 0;        // panel: the tab shown on the canvas
  int64_t gadget1 = 0, gadget2 = 0;  // splitter: ids of its two gadgets
  int64_t splitter = 0;           // id of the splitter holding the gadget, 0 none
  bool tqany = false;             // created with #TQ_Any into a variable
  bool disabled = false, hidden = false;
  int64_t state = 0;              // initial state, 0 none
  std::string eventproc;          // procedure bound to the gadget's events
  std::string custominit;         // custom gadget: initialisation code
  std::string customcreate;       // custom gadget: creation template
  int64_t scrollx = 0, scrolly = 0;  // scroll area: content offset on the canvas
  std::vector<FormGadgetItems> items;
  std::vector<FormGadgetColumns> columns;
};

struct FormMenu {
  int level = 0;           // 0 a menu title, 1 and more an entry at that depth
  bool separator = false;
  std::string id;          // item constant, "#" included
  std::string item;        // text
  std::string shortcut;    // shortcut text, "" none
  FormImageRef icon = 0;
  std::string event;       // procedure called for the entry
  int64_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // canvas rectangle as last drawn
};

struct FormMenuSlot {
  size_t menu = 0;   // index in `menus` of the entry after which a new one goes
  int level = 0;
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // canvas rectangle as last drawn
};

struct FormToolbar {
  std::string id;          // item constant, "#" included
  FormImageRef img = 0;
  std::string tooltip;
  bool separator = false;  // a separator instead of a button
  bool toggle = false;
  std::string event;
  int64_t x1 = 0, x2 = 0, y = 0;  // canvas position as last drawn
};

struct FormStatusbar {
  int64_t width = 0;         // field width, -1 for #TQ_Ignore
  std::string text;
  FormImageRef img = 0;
  int64_t flags = 0;         // designer bits of the status bar styles
  bool progressbar = false;
  int64_t x1 = 0, x2 = 0, y = 0;  // canvas position as last drawn
};

// The window properties kept by an undo step.
struct FormUndoWindow {
  int64_t x = 0, y = 0, width = 0, height = 0;
  std::string variable, caption;
  bool captionvariable = false;
  int64_t flags = 0;
  bool tqany = false;
  int64_t color = FormNoColor;
  bool generateevents = false, disabled = false, hidden = false;
  std::string eventfile, eventproc;
};

enum class FormUndoAction : uint8_t { Change = 0, Create = 1, Delete = 2 };

struct FormUndoStep {
  FormUndoAction action = FormUndoAction::Change;
  std::vector<FormToolbar> toolbarbefore, toolbarafter;
  std::vector<FormStatusbar> statusbarbefore, statusbarafter;
  std::vector<FormMenu> menubefore, menuafter;
  std::vector<FormGadget> gadgets;      // change: befores then afters; else one per gadget
  std::vector<FormUndoWindow> windows;  // before copy, then after copy
  bool withprevious = false;            // undone and redone together with the step before
};

struct FormWindow {
  int64_t x = 0, y = 0;                // FormIgnore allowed
  int64_t width = 600, height = 400;   // inner size
  std::string variable;                // name without "#"
  std::string caption;
  bool captionvariable = false;
  int64_t flags = 1;                   // #TQ_Window_SystemMenu for a new window
  bool tqany = false;
  int64_t color = FormNoColor;
  bool generateevents = true;
  bool disabled = false, hidden = false;
  std::string parent;                  // parent window name, or "=" + expression; "" none
  int64_t alignref = 0;                // id of the align commands' reference gadget, 0 none
  std::string eventfile;
  std::string eventproc;
  std::vector<std::string> customflags;
  std::vector<FormImg> images;
  std::vector<FormGadget> gadgets;     // creation order
  std::vector<FormMenu> menus;         // display order
  std::vector<FormMenuSlot> menuslots;
  int64_t menuaddx = 0, menuaddy = 0;
  bool menupresent = false;
  std::vector<FormToolbar> toolbar;
  int64_t toolbaraddx = 0, toolbaraddy = 0;
  bool toolbarpresent = false;
  std::vector<FormStatusbar> statusbar;
  int64_t statusbaraddx = 0, statusbaraddy = 0;
  bool statusbarpresent = false;
  std::vector<FormUndoStep> undo;      // oldest first
  int64_t undopos = -1;                // last step in effect; -1 all undone
  int64_t scrollx = 0, scrolly = 0;
  bool modified = false;
  std::string file;                    // "" never saved
  bool codeview = false;
  std::array<int64_t, size_t(FormNameCounter::Count)> namecounters{};
};

// ---------------------------------------------------------------------------
// Global state: every open form and the designer's run-wide counters
// ---------------------------------------------------------------------------

extern std::list<FormWindow> FormWindows;  // one per open form; addresses stay valid
extern FormWindow* FormActiveWindow;      // the form the designer works on, null none
extern int64_t FormNextGadgetId;          // next gadget id: 1 at start, never reused
extern int64_t FormUndoLimit;             // 99 undo steps per window
extern bool FormCanvasDirty;              // the canvas must be redrawn
extern std::vector<FormGadget> FormClipboard;  // copied gadgets, kept until the next copy
extern std::vector<int64_t> FormCopiedGadgets;  // ids copied in one copy run (no child twice)
extern std::vector<int64_t> FormDeleteList;     // ids of one delete, a container before its children

// The OS skin the canvas imitates (4 Mac, 1 Windows, 2 Linux) and its measures.
struct FormSkinMetrics {
  int skin = 2;
  int64_t titleheight = 28, statusbarheight = 23, menuheight = 22;
  int64_t paneltabheight = 29, splitterwidth = 9;
  int64_t scrollareabar = 18, scrollareamargin = 20;
};
extern FormSkinMetrics FormSkin;
// Sets FormSkin from a FormSkin preference value; other values leave it as it was.
void FormSetSkinMeasures(int skin);

// The designer's settings from the preference group "Form".
struct FormDesignerPreferences {
  bool variable = true;          // new objects are created with #TQ_Any
  bool variableCaption = false;  // new captions are expressions
  bool eventProcedure = true;    // form code carries the window's event procedure
};
extern FormDesignerPreferences FormPreferences;

// A new, empty 600 x 400 window appended to FormWindows and made the active one,
// named "Window_" + a number above every "..._Window_N" name ever seen this run.
FormWindow& FormNewWindow();
// Removes a window from FormWindows; FormActiveWindow is cleared when it was it.
void FormCloseWindow(FormWindow& window);
// A fresh image key (never 0).
FormImageRef FormNewImageKey();

// ---------------------------------------------------------------------------
// Lookups and upkeep
// ---------------------------------------------------------------------------

// The window's gadget with this id; null when there is none (never a stand-in).
FormGadget* FormFindGadget(FormWindow& window, int64_t id);
const FormGadget* FormFindGadget(const FormWindow& window, int64_t id);
// The window's image a reference designates, null for 0 or a stale reference.
const FormImg* FormFindImage(const FormWindow& window, FormImageRef ref);
// True when `gadget` lies inside the container `containerId` at any depth. The
// walk up the parent chain stops on a repeated id and at a missing parent.
bool FormIsInside(const FormWindow& window, const FormGadget& gadget, int64_t containerId);

// Places the two gadgets of every splitter from the splitter's rectangle and
// separator position, repeated once per splitter so that nested splitters settle.
void FormLayoutSplitters(FormWindow& window);
// Deletes the images that no gadget, menu entry, toolbar button or status field uses.
void FormRemoveUnusedImages(FormWindow& window);
void FormRemoveUnusedImages();  // for every window of FormWindows
// Leading characters of A forming its common directory prefix with B, up to and
// including the last "/" of the common part; 0 when that holds no "/".
size_t CommonDirectoryPrefixLength(std::string_view a, std::string_view b);

// Ids for new menu entries ("#MenuItem_N", N from 1) and toolbar buttons
// ("#Toolbar_N", N from 0): the smallest N whose id no menu entry or toolbar
// button of the window uses.
std::string FormNewMenuItemId(const FormWindow& window);
std::string FormNewToolbarId(const FormWindow& window);

// ---------------------------------------------------------------------------
// Gadget kind table
// ---------------------------------------------------------------------------

struct FormFlagConstant {
  std::string_view name;  // constant as form code writes it, "#" included
  int64_t bit;            // designer bit
};

struct FormGadgetKind {
  std::string_view name;  // empty for the window
  int64_t type;           // kind number
  int64_t icon;           // object list image
  uint8_t category;       // 0 window, 1 gadget, 2 container, 3 bar
  std::vector<FormFlagConstant> flags;
  std::vector<std::string_view> events;
};

// The 37 kinds in table order; built on first use, never changed.
const std::vector<FormGadgetKind>& FormGadgetKinds();
// The four font styles.
const std::vector<FormFlagConstant>& FormFontFlagConstants();
// The kind entry of a kind number; null for one the table lacks (82, unknown).
const FormGadgetKind* FormFindKind(int64_t type);
// The designer bit of a flag constant name: the kinds in table order, then the
// font styles; exact and case-sensitive; 0 when no list holds the name.
int64_t FormConstantValue(std::string_view name);
// Whether a gadget opens a gadget list of its own in form code.
bool FormOpensGadgetList(const FormGadget& gadget);

// ---------------------------------------------------------------------------
// Object list
// ---------------------------------------------------------------------------

struct FormObjectEntry {
  int level = 0;                      // 0 window, 1 on the window, +1 per container or tab
  const FormWindow* window = nullptr;
  const FormGadget* gadget = nullptr;  // null for the window; valid until `gadgets` changes
  int64_t gadgetid = 0;               // 0 for the window
  int64_t item = -1;                  // item index for an item entry, else -1
  std::string name;                   // variable, or the item's name
};

// The flat tree of the window last refreshed: the window, then every gadget under
// its container (a panel's under its tab's item entry), each followed by its items.
extern std::vector<FormObjectEntry> FormObjectList;
// Rebuilds FormObjectList for `window` (empties it for null): the list of the
// form the designer shows, which only that form's window is given for.
void RefreshFormObjectList(const FormWindow* window);
// The entries of a window's list in that order, leaving FormObjectList alone.
std::vector<FormObjectEntry> FormObjectEntries(const FormWindow& window);
// Called after every rebuild (the designer refills the tree that shows the list).
extern std::function<void()> FormObjectListRefreshed;

// The line (from 0) of the procedure `name` in an event file: the last line
// holding the name followed by "(" or " "; 0 when no line does or the file
// cannot be read; -1 when `file` is empty or names no regular file.
int64_t FormEventProcedureLine(const std::string& file, std::string_view name);

// Whether two gadgets can be the two sides of a new splitter.
enum class FormSplitterChoice {
  Valid,
  SameOrMissing,   // catalog Form/SelectError: "You need to select two different gadgets."
  DifferentLists,  // catalog Form/GadgetListError: "The two gadgets need to belong to the same gadget list."
};
FormSplitterChoice FormCheckSplitterGadgets(const FormGadget* first, const FormGadget* second);
