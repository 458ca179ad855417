// Statement line readers: the calls of form code that add items, columns, images,
// toolbar buttons, menu entries and status fields, declare fonts, or set colours,
// fonts, states, visibility, tooltips and locks of objects read before. One row
// per call name; a statement naming an object that does not exist changes nothing.
#include "ide/formcode/formcode_private.h"

namespace {

using Arguments = std::vector<std::string>;
using Reader = void (*)(FormParse&, std::string_view line, const Arguments&);

// Begins with the quote that closes the item text and ends with the quote that opens the shortcut;
// MenuItem relies on both.
constexpr std::string_view ShortcutPiece = "\" + Chr(9) + \"";

FormWindow* NamedWindow(FormParse& parse, std::string_view argument) {
  // A parse holds one window, so a statement that names a different one gets null and is dropped
  // by the callers.
  return parse.window.variable == StripHash(argument) ? &parse.window : nullptr;
}

// Fields are addressed by their zero-based order of creation, so an AddStatusBarField line must
// precede the statements that fill its field. An index out of range gives null.
FormStatusbar* StatusField(FormParse& parse, const std::string& index) {
  int64_t i = NumericValue(index);
  std::vector<FormStatusbar>& fields = parse.window.statusbar;
  return i >= 0 && size_t(i) < fields.size() ? &fields[size_t(i)] : nullptr;
}

// Precondition: the kind table has an entry for FormKindStatusBar, since the result is
// dereferenced at once.
const std::vector<FormFlagConstant>& StatusBarFlags() { return FormFindKind(FormKindStatusBar)->flags; }

// A colour argument: "$hex" or "RGB(r,g,b)".
int64_t ColorValue(std::string_view argument) {
  // Cuts at the first ")", which leaves "RGB(255,128,0" and then "255,128,0". With red in the
  // lowest byte this gives 255 + 256 * 128 + 65536 * 0 = 33023.
  std::string text = Trim(argument.substr(0, argument.find(')')));
  text = ReplaceAll(text, "RGB(", "");
  if (text.starts_with('$')) return NumericValue(text);
  // Missing parts count as 0. When only one comma exists, second is npos and the length computed
  // for green is so large that substr simply runs to the end.
  size_t first = text.find(','), second = first == std::string::npos ? first : text.find(',', first + 1);
  int64_t r = NumericValue(text.substr(0, first));
  int64_t g = first == std::string::npos ? 0 : NumericValue(text.substr(first + 1, second - first - 1));
  int64_t b = second == std::string::npos ? 0 : NumericValue(text.substr(second + 1));
  return r + 256 * g + 65536 * b;
}

void CloseGadgetList(FormParse& parse, std::string_view, const Arguments&) {
  // Closes the innermost list, so gadgets that follow belong to the one around it. A surplus close
  // is ignored.
  if (!parse.openLists.empty()) parse.openLists.pop_back();
}

// AddGadgetItem(gadget, position, text[, image, level])
void AddGadgetItem(FormParse& parse, std::string_view, const Arguments& a) {
  FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0));
  if (!gadget) return;
  bool isPanel = gadget->type == FormKindPanel;
  FormGadgetItems item{UnquoteText(ArgumentAt(a, 2), !isPanel), int(NumericValue(ArgumentAt(a, 4))), 0};
  int64_t position = NumericValue(ArgumentAt(a, 1));
  // A negative position or one past the last item appends. With three items, position 1 inserts
  // before the second, while -1 and 3 both give index 3.
  size_t index = position < 0 || size_t(position) >= gadget->items.size() ? gadget->items.size() : size_t(position);
  gadget->items.insert(gadget->items.begin() + index, item);
  // Gadget lines that follow belong to the newest tab: PlaceInOpenList copies this index into
  // their parentitem. It takes effect only while the panel's list is still open.
  if (isPanel)
    for (OpenGadgetList& list : parse.openLists)
      if (list.gadget == gadget->id) list.item = int64_t(index);
}

void ReadImage(FormParse& parse, std::string_view line, const Arguments& a, bool isInline) {
  FormImg image;
  image.isinline = isInline;
  image.tqany = IsAssignmentForm(line);
  // Without an assignment the id keeps its spelling from the line, including any "#";
  // ImagePosition compares it with the inner name of the argument that refers to it.
  image.id = image.tqany ? AssignedName(line) : ArgumentAt(a, 0);
  std::string source = ArgumentAt(a, 1);
  // For an inline image this is a data label: "?Label" is stored as "Label". When ReadBlockLine
  // meets that label in the data section, it replaces it with the file path given there.
  image.img = isInline ? ReplaceAll(source, "?", "") : UnquoteText(source);
  parse.images.push_back(image);
}

// The two wrappers exist because the signature shared by the table's readers has no place for
// isInline.
void LoadImage(FormParse& parse, std::string_view line, const Arguments& a) { ReadImage(parse, line, a, false); }
void CatchImage(FormParse& parse, std::string_view line, const Arguments& a) { ReadImage(parse, line, a, true); }

void ToolBarImageButton(FormParse& parse, std::string_view, const Arguments& a) {
  FormToolbar& button = parse.window.toolbar.emplace_back();
  // Kept as written, since ReadEventBinding compares it with a Case name whose "#" is not stripped
  // either.
  button.id = ArgumentAt(a, 0);
  // An unknown image name yields 0, which ResolveImages keeps as no image.
  button.img = ImagePosition(parse, ArgumentAt(a, 1), 0);
  button.toggle = ArgumentAt(a, 2) == "#TQ_ToolBar_Toggle";
}

void ToolBarToolTip(FormParse& parse, std::string_view, const Arguments& a) {
  for (FormToolbar& button : parse.window.toolbar)
    if (button.id == ArgumentAt(a, 1)) {
      button.tooltip = UnquoteText(ArgumentAt(a, 2));
      return;
    }
}

void ToolBarSeparator(FormParse& parse, std::string_view, const Arguments&) {
  parse.window.toolbar.emplace_back().separator = true;
}

void MenuTitle(FormParse& parse, std::string_view, const Arguments& a) {
  FormMenu& entry = parse.window.menus.emplace_back();
  entry.item = UnquoteText(ArgumentAt(a, 0));
  // Entries below a title start at level 1 again, whatever depth the previous menu ended at.
  parse.menuLevel = 1;
}

void MenuBar(FormParse& parse, std::string_view, const Arguments&) {
  FormMenu& entry = parse.window.menus.emplace_back();
  entry.separator = true;
  entry.level = parse.menuLevel;
}

void OpenSubMenu(FormParse& parse, std::string_view, const Arguments& a) {
  FormMenu& entry = parse.window.menus.emplace_back();
  entry.item = UnquoteText(ArgumentAt(a, 0));
  // The submenu's own entry takes the current level and its contents one more: after a title it is
  // at 1 and its items at 2, until CloseSubMenu returns to 1.
  entry.level = parse.menuLevel++;
}

// MenuItem(id, "text"[ + Chr(9) + "shortcut"][, ImageID(image)])
void MenuItem(FormParse& parse, std::string_view, const Arguments& a) {
  FormMenu& entry = parse.window.menus.emplace_back();
  entry.id = ArgumentAt(a, 0);
  entry.level = parse.menuLevel;
  std::string text = ArgumentAt(a, 1);
  size_t tab = text.find(ShortcutPiece);
  if (tab == std::string::npos) {
    entry.item = UnquoteText(text);
  } else {
    // Both cuts keep their quotes so that each part is a full literal. In "Open" + Chr(9) +
    // "Ctrl+O" the piece is found at 5 and is 14 long, so the text is the first 6 characters and
    // the shortcut starts at 5 + 14 - 1 = 18.
    entry.item = UnquoteText(text.substr(0, tab + 1));
    entry.shortcut = UnquoteText(text.substr(tab + ShortcutPiece.size() - 1));
  }
  entry.icon = ImagePosition(parse, ArgumentAt(a, 2), 0);
}

void CloseSubMenu(FormParse& parse, std::string_view, const Arguments&) { parse.menuLevel--; }

void AddStatusBarField(FormParse& parse, std::string_view, const Arguments& a) {
  std::string width = ArgumentAt(a, 0);
  parse.window.statusbar.emplace_back().width = width == "#TQ_Ignore" ? -1 : NumericValue(width);
}

void StatusBarText(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormStatusbar* field = StatusField(parse, ArgumentAt(a, 1))) {
    field->text = UnquoteText(ArgumentAt(a, 2));
    // Replaces the field's flags rather than adding to them, so the last statement for a field
    // decides.
    field->flags = FlagBits(ArgumentAt(a, 3), StatusBarFlags());
  }
}

void StatusBarProgress(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormStatusbar* field = StatusField(parse, ArgumentAt(a, 1))) {
    field->progressbar = true;
    field->flags = FlagBits(ArgumentAt(a, 3), StatusBarFlags());
  }
}

void StatusBarImage(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormStatusbar* field = StatusField(parse, ArgumentAt(a, 1))) {
    // Passing the present image as fallback keeps it when the name is unknown.
    field->img = ImagePosition(parse, ArgumentAt(a, 2), field->img);
    field->flags = FlagBits(ArgumentAt(a, 3), StatusBarFlags());
  }
}

void SetGadgetColor(FormParse& parse, std::string_view, const Arguments& a) {
  FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0));
  if (!gadget) return;
  // Other attributes are ignored and leave both colours unchanged.
  std::string attribute = ArgumentAt(a, 1);
  if (attribute == "#TQ_Gadget_BackColor") gadget->backcolor = ColorValue(ArgumentAt(a, 2));
  if (attribute == "#TQ_Gadget_FrontColor") gadget->frontcolor = ColorValue(ArgumentAt(a, 2));
}

void SetWindowColor(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormWindow* window = NamedWindow(parse, ArgumentAt(a, 0))) window->color = ColorValue(ArgumentAt(a, 1));
}

void HideWindow(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormWindow* window = NamedWindow(parse, ArgumentAt(a, 0))) window->hidden = NumericValue(ArgumentAt(a, 1));
}

void DisableWindow(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormWindow* window = NamedWindow(parse, ArgumentAt(a, 0))) window->disabled = NumericValue(ArgumentAt(a, 1));
}

void HideGadget(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0))) gadget->hidden = NumericValue(ArgumentAt(a, 1));
}

void DisableGadget(FormParse& parse, std::string_view, const Arguments& a) {
  if (FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0))) gadget->disabled = NumericValue(ArgumentAt(a, 1));
}

void GadgetToolTip(FormParse& parse, std::string_view, const Arguments& a) {
  FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0));
  if (!gadget) return;
  std::string tip = ArgumentAt(a, 1);
  // Anything that does not begin with a quote is kept as an expression, in its source form.
  gadget->tooltipvariable = !tip.starts_with('"');
  gadget->tooltip = gadget->tooltipvariable ? tip : UnquoteText(tip);
}

void LoadFont(FormParse& parse, std::string_view, const Arguments& a) {
  // Fonts live only in the parse, not in the window; they reach it through SetGadgetFont, so this
  // line must come first.
  parse.fonts.push_back({ArgumentAt(a, 0), UnquoteText(ArgumentAt(a, 1)), NumericValue(ArgumentAt(a, 2)),
                         FlagBits(ArgumentAt(a, 3), FormFontFlagConstants())});
}

void SetGadgetFont(FormParse& parse, std::string_view, const Arguments& a) {
  FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0));
  std::string font = ArgumentAt(a, 1);
  // "FontID(#F)" is cut to "FontID(#F" and then to "#F", the same spelling that LoadFont stored as
  // the id.
  font = Trim(ReplaceAll(font.substr(0, font.find(')')), "FontID(", ""));
  for (const ParsedFont& parsed : parse.fonts)
    if (gadget && parsed.id == font) {
      // The values are copied into the gadget; among fonts with the same id the first one read
      // wins.
      gadget->fontname = parsed.name, gadget->fontsize = parsed.size, gadget->fontflags = parsed.flags;
      return;
    }
}

void SetGadgetState(FormParse& parse, std::string_view, const Arguments& a) {
  FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0));
  if (!gadget) return;
  std::string state = ArgumentAt(a, 1);
  gadget->state = state == "#TQ_Checkbox_Checked" ? 1 : NumericValue(state);
  // Runs for gadgets of every kind, after the new state is stored, so that the layout works with
  // it.
  FormLayoutSplitters(parse.window);
}

void AddGadgetColumn(FormParse& parse, std::string_view, const Arguments& a) {
  // Columns are appended in line order after the one from the creation call; the position in
  // argument 1 is not used.
  if (FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0)))
    gadget->columns.push_back({UnquoteText(ArgumentAt(a, 2)), int16_t(NumericValue(ArgumentAt(a, 3)))});
}

bool UsesWord(const std::string& expression, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words)
    if (Contains(expression, word)) return true;
  return false;
}

// ResizeGadget(gadget, x, y, width, height): only the locks the expressions imply.
void ResizeGadget(FormParse& parse, std::string_view, const Arguments& a) {
  // The numbers are not read, so the rectangle from the creation line stays.
  FormGadget* gadget = NamedGadget(parse, ArgumentAt(a, 0));
  if (!gadget) return;
  auto width = [&](size_t k) {
    return UsesWord(ArgumentAt(a, k), {"FormWindowWidth", "WindowWidth", "GadgetWidth", "GetGadgetAttribute"});
  };
  auto height = [&](size_t k) {
    return UsesWord(ArgumentAt(a, k), {"FormWindowHeight", "WindowHeight", "GadgetHeight", "GetGadgetAttribute"});
  };
  if (width(1)) gadget->lockleft = false, gadget->lockright = true;
  if (height(2)) gadget->locktop = false, gadget->lockbottom = true;
  // Must follow the x and y checks: if both x and width depend on the window, x clears lockleft
  // and this sets it again, so the gadget stretches with both sides locked.
  if (width(3)) gadget->lockleft = true, gadget->lockright = true;
  if (height(4)) gadget->locktop = true, gadget->lockbottom = true;
}

struct StatementRow {
  // Compared whole with the name taken from the line.
  std::string_view call;
  Reader read;
};

// Supporting another statement takes one reader with the common signature and one row here.
constexpr StatementRow Statements[] = {
  {"CloseGadgetList", CloseGadgetList}, {"AddGadgetItem", AddGadgetItem},
  {"LoadImage", LoadImage}, {"CatchImage", CatchImage},
  {"ToolBarImageButton", ToolBarImageButton}, {"ToolBarToolTip", ToolBarToolTip},
  {"ToolBarSeparator", ToolBarSeparator}, {"MenuTitle", MenuTitle}, {"MenuBar", MenuBar},
  {"OpenSubMenu", OpenSubMenu}, {"MenuItem", MenuItem}, {"CloseSubMenu", CloseSubMenu},
  {"AddStatusBarField", AddStatusBarField}, {"StatusBarText", StatusBarText},
  {"StatusBarProgress", StatusBarProgress}, {"StatusBarImage", StatusBarImage},
  {"SetGadgetColor", SetGadgetColor}, {"SetWindowColor", SetWindowColor},
  {"HideWindow", HideWindow}, {"DisableWindow", DisableWindow},
  {"HideGadget", HideGadget}, {"DisableGadget", DisableGadget},
  {"GadgetToolTip", GadgetToolTip}, {"LoadFont", LoadFont}, {"SetGadgetFont", SetGadgetFont},
  {"SetGadgetState", SetGadgetState}, {"AddGadgetColumn", AddGadgetColumn},
  {"ResizeGadget", ResizeGadget},
};

}  // namespace

bool ReadStatementLine(FormParse& parse, const std::string& call, std::string_view line) {
  for (const StatementRow& row : Statements)
    if (row.call == call) {
      // The argument list is a temporary that lives only until the reader returns, so readers must
      // copy what they keep.
      row.read(parse, line, SplitArguments(line));
      // Means that the call name is known, not that something changed; a reader may have found no
      // target.
      return true;
    }
  return false;
}
