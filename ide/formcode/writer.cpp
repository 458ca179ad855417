// Form code generator: writes one form window as BASIC code, section by section
// (declarations, images, fonts, the open procedure with every gadget, the resize
// and event procedures, test code, data section). One Generation per call.
#include <algorithm>
#include <cctype>
#include <set>

#include "ide/formcode/formcode_private.h"

namespace {

// Ties the name used in the generated code to an image of the window.
struct ImageEntry {
  std::string name;  // "#Img_W_0" or "Img_W_0"
  // Points into window.images, so that vector must not change while a generation runs.
  const FormImg* image;
};

// One entry for each distinct combination of family, size and flags; gadgets with the same
// combination share it.
struct FontEntry {
  std::string name;  // "#Font_W_0"
  std::string family;
  int64_t size, flags;
};

struct EventPair {
  std::string item;  // menu or toolbar id, "#" kept
  // May be empty; the item then still gets its Case in the event procedure, but no call.
  std::string procedure;
};

// The working state of one generation.
struct Generation {
  // Only a reference to the window is kept, so the window must outlive the generation.
  Generation(FormWindow& target, bool testCode) : window(target), withTestCode(testCode) {}
  FormWindow& window;
  bool withTestCode;
  std::string out;
  std::vector<ImageEntry> images;
  std::vector<FontEntry> fonts;
  std::vector<EventPair> events;
  std::vector<int> openLists;  // depths of the open gadget lists
  // Filled while the open procedure is written and put out later by WriteResizeProcedure, so the
  // open procedure has to come first.
  std::vector<std::string> resizeBody;
  // Set during collection, because the declaration of the resize procedure is written before
  // resizeBody has any lines.
  bool hasResize = false;

  void Line(std::string_view text) {
    out += text;
    out += '\n';
  }
};

std::string Number(int64_t value) { return std::to_string(value); }

// An object created with #TQ_Any is known by a variable, any other by a constant with a leading
// "#". GadgetRef follows the same rule.
std::string WindowRef(const FormWindow& window) {
  return window.tqany ? window.variable : "#" + window.variable;
}

std::string GadgetRef(const FormGadget& gadget) {
  return gadget.tqany ? gadget.variable : "#" + gadget.variable;
}

// Red sits in the lowest byte, then green, then blue: 65280 gives RGB(0,255,0).
std::string Rgb(int64_t color) {
  return "RGB(" + Number(color & 255) + "," + Number((color >> 8) & 255) + "," +
         Number((color >> 16) & 255) + ")";
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// The names of the flags whose designer bit is set in `value`, in list order.
std::vector<std::string> FlagNames(const std::vector<FormFlagConstant>& flags, int64_t value) {
  std::vector<std::string> names;
  for (const FormFlagConstant& flag : flags)
    if (value & flag.bit) names.emplace_back(flag.name);
  return names;
}

// Flag names in a fixed order of constants (font and status bar styles).
std::string StyleNames(std::initializer_list<std::string_view> order, int64_t value) {
  std::vector<std::string> names;
  // The output follows the order of the list passed in, whatever the bit values are.
  for (std::string_view name : order)
    if (value & FormConstantValue(name)) names.emplace_back(name);
  return Join(names, " | ");
}

std::string KindFlags(int64_t type, int64_t value) {
  const FormGadgetKind* kind = FormFindKind(type);
  // A type without a kind entry gives no flags.
  return kind ? Join(FlagNames(kind->flags, value), " | ") : "";
}

// The generated name of the image a reference designates: the first image
// entry with the same path; "" when it designates no image of the window.
std::string ImageName(const Generation& g, FormImageRef ref) {
  const FormImg* image = FormFindImage(g.window, ref);
  if (!image) return "";
  // Paths are compared, not pointers, so several images with one path all resolve to the name of
  // the first.
  for (const ImageEntry& entry : g.images)
    if (entry.image->img == image->img) return entry.name;
  return "";
}

// "ImageID(name)" for a reference to an image of the window, else "0".
std::string ImageArgument(const Generation& g, FormImageRef ref) {
  std::string name = ImageName(g, ref);
  return name.empty() ? "0" : "ImageID(" + name + ")";
}

// A caption or tooltip: quoted text, or the expression as written.
std::string TextArgument(const std::string& text, bool isExpression) {
  if (!isExpression) return QuoteText(text);
  // An empty expression becomes an empty literal, so that the argument keeps its place in the
  // call.
  return text.empty() ? "\"\"" : text;
}

// Collect uses this to avoid double entries and WriteFollowingLines to find the name. The pointer
// leads into g.fonts and must not be kept across an insertion there.
const FontEntry* FindFont(const Generation& g, const FormGadget& gadget) {
  for (const FontEntry& font : g.fonts)
    if (font.flags == gadget.fontflags && font.family == gadget.fontname && font.size == gadget.fontsize)
      return &font;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Collection: names, fonts, events and images before anything is written
// ---------------------------------------------------------------------------

void CollectEvents(Generation& g) {
  // Menu entries go in before toolbar buttons, so that a button sharing a menu id can join the
  // pair already there. Entries without an id cannot be told apart by an event and are left out.
  for (const FormMenu& entry : g.window.menus)
    if (!entry.id.empty()) g.events.push_back({entry.id, entry.event});
  for (const FormToolbar& button : g.window.toolbar) {
    if (button.id.empty()) continue;
    bool isMenuId = std::any_of(g.window.menus.begin(), g.window.menus.end(),
                                [&](const FormMenu& m) { return m.id == button.id; });
    if (isMenuId) {
      for (EventPair& pair : g.events)
        if (pair.item == button.id) {
          // The menu's own procedure wins; the button's procedure only fills a gap.
          if (pair.procedure.empty()) pair.procedure = button.event;
          break;
        }
    } else if (!button.separator) {
      g.events.push_back({button.id, button.event});
    }
  }
}

// Fixes every generated name up front, since the writers refer to fonts, images and menu ids in
// several sections.
void Collect(Generation& g) {
  CollectEvents(g);
  for (const FormGadget& gadget : g.window.gadgets) {
    if (gadget.lockright || gadget.lockbottom) g.hasResize = true;
    // Gadgets without a font name, or with a combination already listed, add no entry.
    if (gadget.fontname.empty() || FindFont(g, gadget)) continue;
    // The number is the entry's index: the third distinct font of a window named Main becomes
    // "#Font_Main_2".
    std::string name = "#Font_" + g.window.variable + "_" + Number(int64_t(g.fonts.size()));
    g.fonts.push_back({name, gadget.fontname, gadget.fontsize, gadget.fontflags});
  }
  for (size_t i = 0; i < g.window.images.size(); i++) {
    const FormImg& image = g.window.images[i];
    // Images are numbered by their place in window.images, so unused ones have to be removed
    // before this runs.
    std::string name = "Img_" + g.window.variable + "_" + Number(int64_t(i));
    g.images.push_back({image.tqany ? name : "#" + name, &image});
  }
}

// ---------------------------------------------------------------------------
// Sections 1 to 8: header comment, globals, enumerations, custom
// initialisation, images, fonts, callback stubs, declarations
// ---------------------------------------------------------------------------

void WriteHeaderComment(Generation& g) {
  g.Line(";");
  g.Line("; This code is automatically generated by the Form Designer.");
  g.Line("; Manual modification is possible to adjust existing commands, but anything else will be dropped when the code is compiled.");
  g.Line("; Event procedures need to be put in another source file.");
  g.Line(";");
  g.Line("");
}

// Covers only objects created with #TQ_Any: their variables are assigned in one part of the
// generated code and read in other procedures. Objects with constants go to WriteEnumerations
// instead.
void WriteGlobals(Generation& g) {
  std::vector<std::string> windows, gadgets, images;
  if (g.window.tqany) windows.push_back(g.window.variable);
  for (const FormGadget& gadget : g.window.gadgets)
    if (gadget.tqany) gadgets.push_back(gadget.variable);
  for (const ImageEntry& entry : g.images)
    if (entry.image->tqany) images.push_back(entry.name);
  // Each group that has names gets a line of its own, such as "Global Button_0, Button_1".
  for (const auto* names : {&windows, &gadgets, &images}) {
    if (names->empty()) continue;
    g.Line("Global " + Join(*names, ", "));
    g.Line("");
  }
}

void WriteEnumeration(Generation& g, std::string_view block, const std::vector<std::string>& entries) {
  // A block without entries leaves no trace, not even the empty line.
  if (entries.empty()) return;
  g.Line("Enumeration " + std::string(block));
  for (const std::string& entry : entries) g.Line("  " + entry);
  g.Line("EndEnumeration");
  g.Line("");
}

void WriteEnumerations(Generation& g) {
  std::vector<std::string> windows, gadgets, menus, images;
  if (!g.window.tqany) windows.push_back("#" + g.window.variable);
  for (const FormGadget& gadget : g.window.gadgets)
    if (!gadget.tqany) gadgets.push_back("#" + gadget.variable);
  // Takes the ids of menu entries and toolbar buttons as stored, with whatever prefix they carry.
  for (const EventPair& pair : g.events) menus.push_back(pair.item);
  for (const ImageEntry& entry : g.images)
    if (!entry.image->tqany) images.push_back(entry.name);
  WriteEnumeration(g, "FormWindow", windows);
  WriteEnumeration(g, "FormGadget", gadgets);
  WriteEnumeration(g, "FormMenu", menus);
  WriteEnumeration(g, "FormImage", images);
}

void WriteCustomInitialisation(Generation& g) {
  bool any = false;
  for (size_t i = 0; i < g.window.gadgets.size(); i++) {
    const FormGadget& gadget = g.window.gadgets[i];
    if (gadget.custominit.empty()) continue;
    // The number is the gadget's index in the window, the same one WriteCustomGadget puts in its
    // marker line.
    g.Line("; " + Number(int64_t(i)) + " Custom gadget initialisation (do Not remove this line)");
    g.Line(gadget.custominit);
    any = true;
  }
  if (any) g.Line("");
}

std::string Lowered(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

void WriteImages(Generation& g) {
  if (g.images.empty()) return;
  struct Decoder { std::vector<std::string_view> parts; std::string_view line; };
  static const Decoder Decoders[] = {
    {{"jpg", "jpeg"}, "UseJPEGImageDecoder()"}, {{"png"}, "UsePNGImageDecoder()"},
    {{"tga"}, "UseTGAImageDecoder()"}, {{"tiff"}, "UseTIFFImageDecoder()"},
  };
  bool anyDecoder = false;
  // Each decoder line is written at most once, however many images need it.
  for (const Decoder& decoder : Decoders) {
    bool used = std::any_of(g.images.begin(), g.images.end(), [&](const ImageEntry& entry) {
      std::string path = Lowered(entry.image->img);
      // The text is looked for anywhere in the lowered path, not just at its end.
      return std::any_of(decoder.parts.begin(), decoder.parts.end(),
                         [&](std::string_view part) { return Contains(path, part); });
    });
    if (used) g.Line(decoder.line), anyDecoder = true;
  }
  if (anyDecoder) g.Line("");
  for (const ImageEntry& entry : g.images) {
    const FormImg& image = *entry.image;
    std::string label = StripHash(entry.name);
    // An inline image is read from a label in the data section, a loaded one from its path. The
    // label is the entry's name without "#", exactly as WriteDataSection writes it.
    std::string source = image.isinline ? "?" + label : QuoteText(image.img);
    std::string call = image.isinline ? "CatchImage(" : "LoadImage(";
    // An image with #TQ_Any gives Img_Main_0 = LoadImage(#TQ_Any,"a.png"), one with a constant
    // LoadImage(#Img_Main_0,"a.png").
    if (image.tqany) g.Line(entry.name + " = " + call + "#TQ_Any," + source + ")");
    else g.Line(call + entry.name + "," + source + ")");
  }
  g.Line("");
}

void WriteFonts(Generation& g) {
  if (g.fonts.empty()) return;
  std::vector<std::string> names;
  for (const FontEntry& font : g.fonts) names.push_back(font.name);
  // The constants have to be enumerated before the LoadFont lines that use them.
  WriteEnumeration(g, "FormFont", names);
  for (const FontEntry& font : g.fonts) {
    std::string style = StyleNames(
        {"#TQ_Font_Bold", "#TQ_Font_Italic", "#TQ_Font_StrikeOut", "#TQ_Font_Underline"}, font.flags);
    g.Line("LoadFont(" + font.name + "," + QuoteText(font.family) + ", " + Number(font.size) +
           (style.empty() ? "" : ", " + style) + ")");
  }
  g.Line("");
}

// For a Scintilla gadget the caption holds the callback; an empty caption or "0" means there is
// none.
bool HasCallback(const FormGadget& gadget) {
  return gadget.type == FormKindScintilla && !gadget.caption.empty() && gadget.caption != "0";
}

void WriteCallbackStubs(Generation& g) {
  for (const FormGadget& gadget : g.window.gadgets) {
    if (!HasCallback(gadget)) continue;
    // The caption's last character, its closing parenthesis, is cut off to make room for the
    // parameters: "Cb()" becomes "ProcedureDLL Cb(Gadget, *scinotify.SCNotification)".
    g.Line("ProcedureDLL " + gadget.caption.substr(0, gadget.caption.size() - 1) +
           "Gadget, *scinotify.SCNotification)");
    g.Line("  ");
    g.Line("EndProcedure");
    g.Line("");
  }
}

// The distinct non-empty procedures of each group, in order of first use.
std::vector<std::string> EventProcedures(const Generation& g) {
  std::vector<std::string> names;
  for (const EventPair& pair : g.events)
    if (!pair.procedure.empty() && std::find(names.begin(), names.end(), pair.procedure) == names.end())
      names.push_back(pair.procedure);
  return names;
}

std::vector<std::string> GadgetProcedures(const Generation& g) {
  std::vector<std::string> names;
  for (const FormGadget& gadget : g.window.gadgets)
    if (!gadget.eventproc.empty() && std::find(names.begin(), names.end(), gadget.eventproc) == names.end())
      names.push_back(gadget.eventproc);
  return names;
}

// Declarations (section 8) and test code stubs (section 12) name the same
// procedures with the same parameters; only the wording around them differs.
// Declarations name a procedure once per group; a stub is written once in all,
// since one procedure of one parameter answers both the menu and the gadget
// calls, and a second definition of the same name would not compile.
void WriteProcedureLines(Generation& g, std::string_view before, std::string_view after, bool onceInAll) {
  std::set<std::string> written;
  auto line = [&](const std::string& name, std::string_view parameters) {
    // insert reports whether the name is new; without onceInAll the set is not touched at all.
    if (onceInAll && !written.insert(name).second) return;
    g.Line(std::string(before) + name + std::string(parameters) + std::string(after));
  };
  // The order decides the parameters of a stub: a procedure used by both a menu entry and a gadget
  // is written with "(Event)", as that group comes first.
  for (const std::string& name : EventProcedures(g)) line(name, "(Event)");
  for (const std::string& name : GadgetProcedures(g)) line(name, "(EventType)");
  if (!g.window.eventproc.empty()) line(g.window.eventproc, "(Event, Window)");
}

void WriteDeclarations(Generation& g) {
  // Tests the flag rather than resizeBody, which is still empty at this point.
  if (g.hasResize) {
    g.Line("Declare ResizeGadgets" + g.window.variable + "()");
    g.Line("");
  }
  WriteProcedureLines(g, "Declare ", "", false);
  g.Line("");
}

// ---------------------------------------------------------------------------
// Section 9: the open procedure (window, shortcuts, bars, gadgets)
// ---------------------------------------------------------------------------

void WriteWindowLine(Generation& g) {
  const FormWindow& w = g.window;
  auto position = [](int64_t v) { return v == FormIgnore ? std::string("#TQ_Ignore") : Number(v); };
  // Position and size become default parameters, so the generated procedure can be called without
  // arguments, as the test code does, or with other values.
  g.Line("Procedure Open" + w.variable + "(x = " + position(w.x) + ", y = " + position(w.y) +
         ", width = " + Number(w.width) + ", height = " + Number(w.height) + ")");
  // Relies on the kind table having an entry for the window itself; the result is used without a
  // test.
  std::vector<std::string> flags = FlagNames(FormFindKind(FormKindWindow)->flags, w.flags);
  flags.insert(flags.end(), w.customflags.begin(), w.customflags.end());
  std::string wflags = flags.empty() ? "" : ", " + Join(flags, " | ");
  std::string parent;
  if (!w.parent.empty()) {
    // The parent comes after the flags in the call, so a 0 fills the place of the flags when there
    // are none.
    parent = wflags.empty() ? ", 0, " : ", ";
    // A leading '=' marks an expression, written without its equals signs: "=handle" gives handle,
    // while "Main" gives WindowID(Main). A parent of nothing but equals signs gives empty text.
    size_t start = w.parent.find_first_not_of('=');
    parent += w.parent[0] == '=' ? w.parent.substr(start == std::string::npos ? w.parent.size() : start)
                                 : "WindowID(" + w.parent + ")";
  }
  std::string rest = "x, y, width, height, " + TextArgument(w.caption, w.captionvariable) + wflags + parent + ")";
  if (w.tqany) g.Line("  " + w.variable + " = OpenWindow(#TQ_Any, " + rest);
  else g.Line("  OpenWindow(" + WindowRef(w) + ", " + rest);
  // The lines from here on act on the window just opened, so they must follow the OpenWindow line.
  if (w.hidden) g.Line("  HideWindow(" + WindowRef(w) + ", 1)");
  if (w.disabled) g.Line("  DisableWindow(" + WindowRef(w) + ", 1)");
  // A negative colour means none was set; 0 is black and is written.
  if (w.color >= 0) g.Line("  SetWindowColor(" + WindowRef(w) + ", " + Rgb(w.color) + ")");
}

// Maps the spellings accepted here, in any letter case, to the name used in the shortcut
// constants. Other modifiers pass through unchanged.
std::string ShortcutModifier(const std::string& modifier) {
  std::string lowered = Lowered(modifier);
  if (lowered == "cmd") return "Command";
  if (lowered == "ctrl" || lowered == "strg") return "Control";
  return modifier;
}

void WriteShortcuts(Generation& g) {
  bool any = false;
  for (const FormMenu& entry : g.window.menus) {
    if (entry.shortcut.empty()) continue;
    // Stands for a shortcut of a single key, such as "F5"; one with a '+' is rebuilt below.
    std::string keys = "#TQ_Shortcut_" + entry.shortcut;
    size_t plus = entry.shortcut.find('+');
    if (plus != std::string::npos) {
      size_t next = entry.shortcut.find('+', plus + 1);
      std::string key = entry.shortcut.substr(plus + 1, next == std::string::npos ? next : next - plus - 1);
      // "Ctrl + S" becomes "#TQ_Shortcut_Control | #TQ_Shortcut_S"; trimming removes the spaces
      // around the '+'.
      keys = "#TQ_Shortcut_" + ShortcutModifier(Trim(entry.shortcut.substr(0, plus))) +
             " | #TQ_Shortcut_" + Trim(key);
    }
    g.Line("  AddKeyboardShortcut(" + WindowRef(g.window) + ", " + keys + ", " + entry.id + ")");
    any = true;
  }
  if (any) g.Line("");
}

void WriteToolbar(Generation& g) {
  if (g.window.toolbar.empty()) return;
  // The toolbar has number 0, which the tooltip lines and each ToolBarHeight(0) term depend on.
  g.Line("  CreateToolbar(0, WindowID(" + WindowRef(g.window) + "))");
  for (const FormToolbar& button : g.window.toolbar) {
    if (button.separator) {
      g.Line("  ToolBarSeparator()");
      continue;
    }
    // A button whose image cannot be found still gets its line, with 0 as the image.
    g.Line("  ToolBarImageButton(" + button.id + "," + ImageArgument(g, button.img) +
           (button.toggle ? ", #TQ_ToolBar_Toggle" : "") + ")");
    if (!button.tooltip.empty())
      g.Line("  ToolBarToolTip(0, " + button.id + ", " + QuoteText(button.tooltip) + ")");
  }
}

void WriteStatusbar(Generation& g) {
  if (g.window.statusbar.empty()) return;
  g.Line("  CreateStatusBar(0, WindowID(" + WindowRef(g.window) + "))");
  for (size_t i = 0; i < g.window.statusbar.size(); i++) {
    const FormStatusbar& field = g.window.statusbar[i];
    // A width of -1 is written as #TQ_Ignore instead of a number.
    g.Line("  AddStatusBarField(" + (field.width == -1 ? std::string("#TQ_Ignore") : Number(field.width)) + ")");
    std::string style = StyleNames({"#TQ_StatusBar_BorderLess", "#TQ_StatusBar_Center",
                                    "#TQ_StatusBar_Raised", "#TQ_StatusBar_Right"}, field.flags);
    if (!style.empty()) style = ", " + style;
    // The field's index is its number in the status bar, so the content lines address the field
    // added just before.
    std::string head = "(0, " + Number(int64_t(i)) + ", ";
    // A field shows one thing only: text goes before an image, and an image before a progress bar.
    // Text "Ready" in the second field gives StatusBarText(0, 1, "Ready").
    if (!field.text.empty()) g.Line("  StatusBarText" + head + QuoteText(field.text) + style + ")");
    else if (field.img != 0) g.Line("  StatusBarImage" + head + ImageArgument(g, field.img) + style + ")");
    else if (field.progressbar) g.Line("  StatusBarProgress" + head + "0" + style + ")");
  }
}

void CloseSubMenus(Generation& g, int count) {
  // A zero or negative count writes nothing; WriteMenu relies on that when an entry lies deeper
  // than the one before it.
  for (int i = 0; i < count; i++) g.Line("  CloseSubMenu()");
}

// Every entry first closes the submenus deeper than its level (separators and
// submenu entries too), so that it lands in the menu its level names.
void WriteMenu(Generation& g) {
  const std::vector<FormMenu>& menus = g.window.menus;
  if (menus.empty()) return;
  // One entry with an icon is enough to make the whole menu an image menu.
  bool anyIcon = std::any_of(menus.begin(), menus.end(), [](const FormMenu& m) { return m.icon != 0; });
  g.Line(std::string(anyIcon ? "  CreateImageMenu(0" : "  CreateMenu(0") + ", WindowID(" + WindowRef(g.window) + "))");
  // Holds the level of the entry written last. For levels 0, 1, 2, 2, 1 the entry at level 1 opens
  // a submenu, both at level 2 close nothing, and the last one closes 2 - 1 = 1 submenu.
  int open = 1;
  for (size_t i = 0; i < menus.size(); i++) {
    const FormMenu& entry = menus[i];
    // The last entry has no successor; -1 is below every level, so it cannot open a submenu.
    int nextLevel = i + 1 < menus.size() ? menus[i + 1].level : -1;
    if (entry.level == 0 && !entry.separator) {
      // Entries directly below a title have level 1, so only levels above 1 stand for open
      // submenus.
      CloseSubMenus(g, open - 1);
      g.Line("  MenuTitle(" + QuoteText(entry.item) + ")");
      open = 0;
    } else if (entry.separator) {
      // A separator at level 0 is treated as lying directly below the title, since it is no title
      // itself.
      int level = std::max(entry.level, 1);
      CloseSubMenus(g, open - level);
      g.Line("  MenuBar()");
      open = level;
    } else if (nextLevel > entry.level && nextLevel != 5) {
      CloseSubMenus(g, open - entry.level);
      g.Line("  OpenSubMenu(" + QuoteText(entry.item) + ")");
      open = entry.level;
    } else {
      CloseSubMenus(g, open - entry.level);
      std::string line = "  MenuItem(" + entry.id + ", " + QuoteText(entry.item);
      // The shortcut is shown behind a tab in the entry's text, as in "Save" + Chr(9) + "Ctrl+S";
      // the shortcut itself is set up by WriteShortcuts.
      if (!entry.shortcut.empty()) line += " + Chr(9) + " + QuoteText(entry.shortcut);
      std::string icon = ImageName(g, entry.icon);
      if (!icon.empty()) line += ", ImageID(" + icon + ")";
      g.Line(line + ")");
      open = entry.level;
    }
  }
  // Closes the submenus that the last entry left open.
  CloseSubMenus(g, open - 1);
}

// ---------------------------------------------------------------------------
// Gadgets of the open procedure, and their resize lines
// ---------------------------------------------------------------------------

std::string YBase(const Generation& g, int depth) {
  // Only gadgets at depth 1 are moved down by the toolbar's height, and only in a window that has
  // a toolbar. For y = 10 the call then contains ToolBarHeight(0) + 10.
  return depth == 1 && !g.window.toolbar.empty() ? "ToolBarHeight(0) + " : "";
}

// Builds what stands between the size and the flags. Each non-empty result starts with ", ", so
// the caller can append it directly, and an empty one leaves the call well formed.
std::string FurtherArguments(const Generation& g, const FormGadget& gadget, GadgetArguments shape,
                             bool hasFlags) {
  using A = GadgetArguments;
  std::string text = ", " + TextArgument(gadget.caption, gadget.captionvariable);
  std::string range = ", " + Number(gadget.min) + ", " + Number(gadget.max);
  auto reference = [&](int64_t id) {
    const FormGadget* other = FormFindGadget(g.window, id);
    // A gadget id that is not found in the window is written as 0, so the splitter call keeps both
    // its arguments.
    return other ? GadgetRef(*other) : std::string("0");
  };
  switch (shape) {
    case A::Flags: return "";
    case A::Text: return text;
    case A::Image: return ", " + ImageArgument(g, gadget.image);
    case A::Range: return range;
    case A::ListIcon:
      // The creation call takes the first column; WriteFollowingLines adds the others. Without
      // columns an empty title and a width of 100 stand in.
      return gadget.columns.empty() ? ", \"\", 100"
             : ", " + QuoteText(gadget.columns[0].name) + ", " + Number(gadget.columns[0].width);
    case A::ScrollBar: return range + ", 0";
    case A::Hyperlink: return text + ", 0";
    // The 0 is needed only when flags follow, to fill the place before them.
    case A::Date: return hasFlags ? text + ", 0" : text;
    case A::Calendar: return ", 0";
    case A::Scintilla: return HasCallback(gadget) ? ", @" + gadget.caption : ", 0";
    case A::ScrollArea: return range + ", 1";
    case A::Splitter: return ", " + reference(gadget.gadget1) + ", " + reference(gadget.gadget2);
  }
  // A shape that no case handles adds no arguments.
  return "";
}

// These lines address the gadget by its reference, so they must come after the line that creates
// it.
void WriteFollowingLines(Generation& g, const FormGadget& gadget) {
  std::string ref = GadgetRef(gadget);
  if (gadget.hidden) g.Line("  HideGadget(" + ref + ", 1)");
  if (!gadget.tooltip.empty())
    g.Line("  GadgetToolTip(" + ref + ", " +
           (gadget.tooltipvariable ? gadget.tooltip : QuoteText(gadget.tooltip)) + ")");
  // Starts at 1 because column 0 is already part of the creation call.
  for (size_t i = 1; i < gadget.columns.size(); i++)
    g.Line("  AddGadgetColumn(" + ref + ", " + Number(int64_t(i)) + ", " +
           QuoteText(gadget.columns[i].name) + ", " + Number(gadget.columns[i].width) + ")");
  // Among all kinds only check boxes, options and splitters have their state written, and only
  // when it is not 0.
  if (gadget.state != 0 && gadget.type == FormKindCheckBox) g.Line("  SetGadgetState(" + ref + ", #TQ_Checkbox_Checked)");
  if (gadget.state != 0 && gadget.type == FormKindOption) g.Line("  SetGadgetState(" + ref + ", 1)");
  if (gadget.state != 0 && gadget.type == FormKindSplitter) g.Line("  SetGadgetState(" + ref + ", " + Number(gadget.state) + ")");
  // As with the window colour, a negative value means that no colour was set.
  if (gadget.frontcolor >= 0) g.Line("  SetGadgetColor(" + ref + ", #TQ_Gadget_FrontColor," + Rgb(gadget.frontcolor) + ")");
  if (gadget.backcolor >= 0) g.Line("  SetGadgetColor(" + ref + ", #TQ_Gadget_BackColor," + Rgb(gadget.backcolor) + ")");
  // The entry comes from Collect, which used the same comparison, so a gadget with a font name
  // finds its font here.
  if (const FontEntry* font = gadget.fontname.empty() ? nullptr : FindFont(g, gadget))
    g.Line("  SetGadgetFont(" + ref + ", FontID(" + font->name + "))");
  if (gadget.disabled) g.Line("  DisableGadget(" + ref + ", 1)");
}

void WriteGadget(Generation& g, const FormGadget& gadget, int depth) {
  const GadgetCall* call = FindGadgetCall(gadget.type);
  // A kind without a creation call writes nothing, not even the lines that would follow it.
  if (!call) return;
  std::string flags = KindFlags(gadget.type, gadget.flags);
  // The designer stores two corners while the call wants a size: x1 = 10 and x2 = 110 give x 10
  // and width 100.
  std::string line = "  " + (gadget.tqany ? gadget.variable + " = " : std::string()) + std::string(call->call) +
                     "(" + (gadget.tqany ? std::string("#TQ_Any") : "#" + gadget.variable) + ", " +
                     Number(gadget.x1) + ", " + YBase(g, depth) + Number(gadget.y1) + ", " +
                     Number(gadget.x2 - gadget.x1) + ", " + Number(gadget.y2 - gadget.y1) +
                     FurtherArguments(g, gadget, call->arguments, !flags.empty()) +
                     (flags.empty() ? "" : ", " + flags) + ")";
  g.Line(line);
  WriteFollowingLines(g, gadget);
}

std::string CustomText(const FormGadget& gadget) {
  // Unlike TextArgument, this leaves an empty expression empty instead of turning it into an empty
  // literal.
  return gadget.captionvariable ? gadget.caption : QuoteText(gadget.caption);
}

void WriteCustomGadget(Generation& g, const FormGadget& gadget, int depth) {
  // The gadget is found by its address, so it must be the element of window.gadgets itself and not
  // a copy.
  auto position = std::find_if(g.window.gadgets.begin(), g.window.gadgets.end(),
                               [&](const FormGadget& other) { return &other == &gadget; }) - g.window.gadgets.begin();
  // The marker line carries the creation code with its placeholders still in it; the line after it
  // has them filled in.
  g.Line("  ; " + Number(position) + " Custom gadget creation (do not remove this line) " + gadget.customcreate);
  std::string code = gadget.customcreate;
  // The caption comes last, so that a caption containing text such as "%x%" is not itself filled
  // in.
  const std::pair<std::string_view, std::string> replacements[] = {
    {"%id%", GadgetRef(gadget)}, {"%hwnd%", GadgetRef(gadget)}, {"%x%", Number(gadget.x1)},
    {"%y%", YBase(g, depth) + Number(gadget.y1)}, {"%w%", Number(gadget.x2 - gadget.x1)},
    {"%h%", Number(gadget.y2 - gadget.y1)}, {"%txt%", CustomText(gadget)},
  };
  for (const auto& [placeholder, value] : replacements) code = ReplaceAll(code, placeholder, value);
  g.Line("  " + code);
}

// The resize expressions keep each locked edge at its designed distance.
std::string ResizeLine(const Generation& g, const FormGadget& gadget, int depth) {
  // Without a parent gadget the window's size is the reference for all distances.
  const FormGadget* parent = FormFindGadget(g.window, gadget.parent);
  int64_t w = gadget.x2 - gadget.x1, h = gadget.y2 - gadget.y1;
  int64_t pw = g.window.width, ph = g.window.height;
  std::string widthTerm = "FormWindowWidth - ", heightTerm = "FormWindowHeight - ";
  if (parent) {
    std::string pref = GadgetRef(*parent);
    // pw and ph are the designed size, while the terms read the current size at run time; the
    // fixed distances come from the former.
    pw = parent->x2 - parent->x1, ph = parent->y2 - parent->y1;
    widthTerm = "GadgetWidth(" + pref + ") - ", heightTerm = "GadgetHeight(" + pref + ") - ";
    if (parent->type == FormKindPanel) {
      // The item height of a panel does not include its tabs, so the tab height is taken off the
      // designed height too.
      ph -= FormSkin.paneltabheight;
      widthTerm = "GetGadgetAttribute(" + pref + ",#TQ_Panel_ItemWidth) - ";
      heightTerm = "GetGadgetAttribute(" + pref + ",#TQ_Panel_ItemHeight) - ";
    }
  }
  // A gadget not locked to the left keeps its distance to the right edge: with a designed width of
  // 400 and x1 = 300 the result is FormWindowWidth - 100, which is 400 once the window is 500
  // wide.
  std::string x = gadget.lockleft ? Number(gadget.x1) : widthTerm + Number(pw - gadget.x1);
  std::string y = YBase(g, depth) + (gadget.locktop ? Number(gadget.y1) : heightTerm + Number(ph - gadget.y1));
  // Only a gadget locked on both sides stretches: 380 wide in a width of 400, it becomes
  // FormWindowWidth - 20. Otherwise the designed width stays.
  std::string width = gadget.lockleft && gadget.lockright ? widthTerm + Number(pw - w) : Number(w);
  std::string height = Number(h);
  if (gadget.locktop && gadget.lockbottom && parent) {
    height = heightTerm + Number(ph - h);
  } else if (gadget.locktop && gadget.lockbottom) {
    const FormWindow& win = g.window;
    // The bars present in the window are measured at run time, so their heights appear as calls
    // instead of numbers.
    std::string bars = std::string(win.menus.empty() ? "" : " - MenuHeight()") +
                       (win.toolbar.empty() ? "" : " - ToolBarHeight(0)") +
                       (win.statusbar.empty() ? "" : " - StatusBarHeight(0)");
    // What is left after the gadget and the bars is the fixed margin. With a window height of 300,
    // a gadget height of 200 and a status bar height of 20, v is 80 and the result ends in " -
    // StatusBarHeight(0) - 80".
    int64_t v = win.height - h;
    if (!win.statusbar.empty() || win.statusbarpresent) v -= FormSkin.statusbarheight;
    if (FormSkin.skin != 4) {
      if (!win.toolbar.empty() || win.toolbarpresent) v -= 16 + 6;
      if (!win.menus.empty()) v -= FormSkin.menuheight;
    }
    height = "FormWindowHeight" + bars + " - " + Number(v);
  }
  return "  ResizeGadget(" + GadgetRef(gadget) + ", " + x + ", " + y + ", " + width + ", " + height + ")";
}

void WriteObjectEntry(Generation& g, const FormObjectEntry& entry) {
  // Whatever the generated code creates goes into the innermost open list, so lists at the entry's
  // level or deeper are closed first. With lists open at levels 1 and 2, an entry at level 2
  // closes one and an entry at level 1 closes both.
  while (!g.openLists.empty() && g.openLists.back() >= entry.level) {
    g.Line("  CloseGadgetList()");
    g.openLists.pop_back();
  }
  const FormGadget& gadget = *entry.gadget;
  // An index of 0 or more means the entry is an item of the gadget; a negative one means the
  // gadget itself.
  if (entry.item >= 0) {
    const FormGadgetItems& item = gadget.items[size_t(entry.item)];
    // A '|' separates columns in the items of other gadgets, but is plain text in the title of a
    // panel's tab.
    g.Line("  AddGadgetItem(" + GadgetRef(gadget) + ", -1, " + QuoteText(item.name, gadget.type != FormKindPanel) +
           (item.level > 0 ? ", 0, " + Number(item.level) : "") + ")");
  } else if (gadget.type == FormKindCustom) {
    WriteCustomGadget(g, gadget, entry.level);
  } else {
    // The loop above has removed all levels from this one on, so the levels in openLists rise
    // strictly from bottom to top.
    if (FormOpensGadgetList(gadget)) g.openLists.push_back(entry.level);
    // The resize line is made here because the depth, which decides on the toolbar term, is known
    // only from the entry.
    if (gadget.lockright || gadget.lockbottom) g.resizeBody.push_back(ResizeLine(g, gadget, entry.level));
    WriteGadget(g, gadget, entry.level);
  }
}

// The window has to exist before the bars that refer to it, and the toolbar before the gadgets
// whose positions use ToolBarHeight(0).
void WriteOpenProcedure(Generation& g) {
  WriteWindowLine(g);
  WriteShortcuts(g);
  WriteToolbar(g);
  WriteStatusbar(g);
  WriteMenu(g);
  // A form saved while another is shown must leave the shown form's list alone.
  for (const FormObjectEntry& entry : FormObjectEntries(g.window))
    if (entry.gadget) WriteObjectEntry(g, entry);
  // Lists left open by the last entries are closed here, one line for each.
  for (; !g.openLists.empty(); g.openLists.pop_back()) g.Line("  CloseGadgetList()");
  g.Line("EndProcedure");
  g.Line("");
}

// ---------------------------------------------------------------------------
// Sections 10 to 13: resize procedure, event procedure, test code, data
// ---------------------------------------------------------------------------

void WriteResizeProcedure(Generation& g) {
  if (!g.hasResize) return;
  std::string wref = WindowRef(g.window);
  g.Line("Procedure ResizeGadgets" + g.window.variable + "()");
  // The resize expressions use these two variable names, so they must stay the same as in
  // ResizeLine.
  g.Line("  Protected FormWindowWidth, FormWindowHeight");
  g.Line("  FormWindowWidth = WindowWidth(" + wref + ")");
  g.Line("  FormWindowHeight = WindowHeight(" + wref + ")");
  for (const std::string& line : g.resizeBody) g.Line(line);
  g.Line("EndProcedure");
  g.Line("");
}

// The generated procedure returns #False when the window is closed and #True otherwise; the loop
// in the test code ends on #False.
void WriteEventProcedure(Generation& g) {
  const FormWindow& w = g.window;
  g.Line("Procedure " + w.variable + "_Events(event)");
  g.Line("  Select event");
  if (g.hasResize) {
    g.Line("    Case #TQ_Event_SizeWindow");
    g.Line("      ResizeGadgets" + w.variable + "()");
  }
  g.Line("    Case #TQ_Event_CloseWindow");
  g.Line("      ProcedureReturn #False");
  g.Line("");
  g.Line("    Case #TQ_Event_Menu");
  g.Line("      Select EventMenu()");
  // An item without a procedure still gets an empty Case, where the user can add code.
  for (const EventPair& pair : g.events) {
    g.Line("        Case " + pair.item);
    if (!pair.procedure.empty()) g.Line("          " + pair.procedure + "(EventMenu())");
  }
  g.Line("      EndSelect");
  g.Line("");
  g.Line("    Case #TQ_Event_Gadget");
  g.Line("      Select EventGadget()");
  for (const FormGadget& gadget : w.gadgets) {
    // Unlike menu items, gadgets without a procedure get no Case.
    if (gadget.eventproc.empty()) continue;
    g.Line("        Case " + GadgetRef(gadget));
    g.Line("          " + gadget.eventproc + "(EventType())          ");
  }
  g.Line("      EndSelect");
  // The window's own procedure receives only events that no Case above has taken, together with
  // the window they belong to.
  if (!w.eventproc.empty()) {
    g.Line("    Default");
    g.Line("      " + w.eventproc + "(event," + WindowRef(w) + ")");
  }
  g.Line("  EndSelect");
  g.Line("  ProcedureReturn #True");
  g.Line("EndProcedure");
  g.Line("");
}

void WriteTestCode(Generation& g) {
  // Empty stubs stand in for the event procedures, so that the test program compiles on its own.
  WriteProcedureLines(g, "Procedure ", " : EndProcedure", true);
  g.Line("Open" + g.window.variable + "()");
  g.Line("");
  g.Line("Repeat");
  g.Line("  event = WaitWindowEvent()");
  g.Line("Until " + g.window.variable + "_Events(event) = #False");
  g.Line("");
  // Written without a line end; WriteDataSection supplies it if a data section follows.
  g.out += "End";
}

// "DataSection" follows one empty line after test code and two otherwise.
void WriteDataSection(Generation& g) {
  bool any = std::any_of(g.images.begin(), g.images.end(), [](const ImageEntry& e) { return e.image->isinline; });
  if (!any) return;
  // After test code the first line break ends the "End" line and the second makes the empty line.
  // Otherwise the text already ends with an empty line, and one break adds another.
  g.out += g.withTestCode ? "\n\n" : "\n";
  g.Line("DataSection");
  for (const ImageEntry& entry : g.images)
    if (entry.image->isinline)
      g.Line("  " + StripHash(entry.name) + ": : IncludeBinary " + QuoteText(entry.image->img));
  g.Line("EndDataSection");
}

}  // namespace

// Changes the window even when no code is wanted: with complete false it only removes unused
// images and returns empty text.
std::string GenerateFormCode(FormWindow& window, bool complete, bool withTestCode) {
  FormRemoveUnusedImages();
  FormRemoveUnusedImages(window);
  if (!complete) return "";
  Generation g{window, withTestCode};
  // Must come after the removal above, since it numbers the images and keeps pointers to them, and
  // before the writers, which read its lists.
  Collect(g);
  WriteHeaderComment(g);
  WriteGlobals(g);
  WriteEnumerations(g);
  WriteCustomInitialisation(g);
  WriteImages(g);
  WriteFonts(g);
  // Stubs for the callbacks are written only for test code, ahead of the open procedure that takes
  // their address.
  if (withTestCode) WriteCallbackStubs(g);
  WriteDeclarations(g);
  WriteOpenProcedure(g);
  WriteResizeProcedure(g);
  // Test code needs the event procedure whatever the settings say, because its loop calls it.
  if ((window.generateevents && FormPreferences.eventProcedure) || withTestCode) WriteEventProcedure(g);
  if (withTestCode) WriteTestCode(g);
  WriteDataSection(g);
  return g.out;
}
