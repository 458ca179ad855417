// Gadget line reader: turns one gadget creation line of form code into a new
// gadget of the window being parsed (name, rectangle and locks, caption, image,
// range, flags, place in the open gadget lists), keeping the name counters above
// every default-style name it reads. Called by the form code parser per line.
#include "ide/formcode/formcode_private.h"

namespace {

// Words that mark a coordinate as measured from the far edge, by axis.
constexpr std::string_view WidthMarkers[] = {"GadgetWidth", "WindowWidth", "GetGadgetAttribute"};
constexpr std::string_view HeightMarkers[] = {"GadgetHeight", "WindowHeight", "GetGadgetAttribute"};

// Removes the first call of `word`: from the word to the first ")" after it and
// the one character behind that ")".
std::string RemoveFirstCall(std::string text, std::string_view word) {
  // "ToolBarHeight(0)" has its ")" at 15 and a size of 16; close + 2 would be 17, so the end is
  // clamped to 16 and nothing remains. Without a ")" everything from the word on goes.
  size_t start = text.find(word);
  if (start == std::string::npos) return text;
  size_t close = text.find(')', start);
  size_t end = close == std::string::npos ? text.size() : std::min(text.size(), close + 2);
  return text.erase(start, end - start);
}

// When the text holds a marker: true, and the value becomes the text after the
// "-" that follows the marker (the whole text when there is none).
bool FindFarEdge(std::string& value, std::span<const std::string_view> markers) {
  // Markers are tried in table order, not in the order they stand in the text, and the first one
  // found decides. "WindowWidth(#W) - 110" leaves " 110". A "-" before the marker is not
  // considered.
  for (std::string_view marker : markers) {
    size_t at = value.find(marker);
    if (at == std::string::npos) continue;
    size_t minus = value.find('-', at);
    if (minus != std::string::npos) value = value.substr(minus + 1);
    return true;
  }
  return false;
}

FormGadget& NewGadget(FormParse& parse, int64_t type) {
  // The gadget is already in the window's list while the rest of its line is read, so searches
  // through that list meet it too.
  FormGadget& gadget = parse.window.gadgets.emplace_back();
  gadget.type = type;
  // The id counter is global and is not rolled back when a parse is rejected, so ids may have gaps
  // but are not handed out twice here.
  gadget.id = FormNextGadgetId++;
  return gadget;
}

// The name and the four coordinates; returns the index of the first argument
// after the height.
size_t ReadNameAndRectangle(FormParse& parse, FormGadget& gadget, std::string_view line,
                            const std::vector<std::string>& arguments) {
  if (IsAssignmentForm(line)) {
    gadget.variable = AssignedName(line);
    gadget.tqany = true;
  } else {
    std::string first = ArgumentAt(arguments, 0);
    // Drops the first character, the "#" of "#Name". The empty check is needed because substr(1)
    // on an empty string throws.
    gadget.variable = first.empty() ? "" : first.substr(1);
  }
  RaiseNameCounter(parse.window, gadget.variable);
  gadget.x1 = ReadCoordinate(gadget, ArgumentAt(arguments, 1), 0);
  gadget.y1 = ReadCoordinate(gadget, ArgumentAt(arguments, 2), 1);
  // The far corner is stored, not the size: x 10 and width 100 give x2 = 110. x1 and y1 must
  // therefore be read first.
  gadget.x2 = gadget.x1 + ReadCoordinate(gadget, ArgumentAt(arguments, 3), 2);
  gadget.y2 = gadget.y1 + ReadCoordinate(gadget, ArgumentAt(arguments, 4), 3);
  return 5;
}

void ReadText(FormGadget& gadget, const std::string& argument) {
  if (argument.starts_with('"')) {
    gadget.caption = UnquoteText(argument);
  } else {
    gadget.caption = argument;
    gadget.captionvariable = true;
  }
}

// The splitter's two gadgets, found by name among the gadgets read before it.
void ReadSplitterGadgets(FormParse& parse, FormGadget& splitter, const std::string& first,
                         const std::string& second) {
  for (FormGadget& other : parse.window.gadgets) {
    // The splitter is itself in the list by now and must not become its own child.
    if (&other == &splitter) continue;
    // Links both ways: the child gets the splitter's id, the splitter the child's. A name that
    // matches nothing leaves the field as it was.
    if (other.variable == StripHash(first)) other.splitter = splitter.id, splitter.gadget1 = other.id;
    if (other.variable == StripHash(second)) other.splitter = splitter.id, splitter.gadget2 = other.id;
  }
}

// The arguments after the coordinates, by the call's shape.
void ReadFurtherArguments(FormParse& parse, FormGadget& gadget, GadgetArguments shape,
                          const std::vector<std::string>& arguments, size_t k) {
  using A = GadgetArguments;
  // Each case must move k exactly to the flags argument. With k starting at 5, Text takes 5 and
  // finds flags at 6; ScrollBar takes 5 and 6, skips 7 and finds flags at 8.
  auto next = [&]() { return ArgumentAt(arguments, k++); };
  auto range = [&]() { gadget.min = NumericValue(next()), gadget.max = NumericValue(next()); };
  switch (shape) {
    case A::Flags: break;
    case A::Text: ReadText(gadget, next()); break;
    case A::Image: gadget.image = ImagePosition(parse, next(), gadget.image); break;
    case A::Range: range(); break;
    case A::ListIcon: {
      std::string title = next();
      gadget.columns.push_back({UnquoteText(title), int16_t(NumericValue(next()))});
      break;
    }
    case A::ScrollBar: case A::ScrollArea: range(), k++; break;
    case A::Hyperlink: case A::Date: ReadText(gadget, next()), k++; break;
    case A::Calendar: k++; break;
    // This shape has no flags argument, hence the return. The callback loses its first character:
    // "@Proc()" becomes "Proc()".
    case A::Scintilla: {
      std::string callback = next();
      gadget.caption = callback.empty() ? "" : callback.substr(1);
      return;
    }
    case A::Splitter: {
      // Two separate declarations fix the order; two next() calls inside one argument list could
      // run in either order and swap the gadgets.
      std::string first = next(), second = next();
      ReadSplitterGadgets(parse, gadget, first, second);
      break;
    }
  }
  gadget.flags = AnyKindFlagBits(ArgumentAt(arguments, k));
}

}  // namespace

// Axis 0 is x, 1 is y, 2 is width and 3 is height. Bar heights are cut out first so that only the
// plain number is left: for y, "MenuHeight() + ToolBarHeight(0) + 10" shrinks to blanks and "10".
int64_t ReadCoordinate(FormGadget& gadget, std::string value, int axis) {
  if (axis == 1) {
    value = ReplaceAll(ReplaceAll(value, "MenuHeight()", ""), "+", "");
    value = RemoveFirstCall(value, "ToolBarHeight(");
  } else if (axis == 3) {
    value = RemoveFirstCall(RemoveFirstCall(value, "ToolBarHeight("), "StatusBarHeight(");
  }
  bool vertical = axis == 1 || axis == 3;
  bool farEdge = FindFarEdge(value, vertical ? std::span(HeightMarkers) : std::span(WidthMarkers));
  switch (axis) {
    // The conditional picks one lock and sets it; the opposite lock is not cleared. A width or
    // height tied to the far edge sets both locks of its axis instead.
    case 0: (farEdge ? gadget.lockright : gadget.lockleft) = true; break;
    case 1: (farEdge ? gadget.lockbottom : gadget.locktop) = true; break;
    case 2: if (farEdge) gadget.lockleft = gadget.lockright = true; break;
    default: if (farEdge) gadget.locktop = gadget.lockbottom = true; break;
  }
  return NumericValue(value);
}

void PlaceInOpenList(FormParse& parse, FormGadget& gadget) {
  if (parse.openLists.empty()) return;
  // The last entry is the innermost open list. Its item is -1 until AddGadgetItem adds a tab to
  // that panel.
  gadget.parent = parse.openLists.back().gadget;
  gadget.parentitem = parse.openLists.back().item;
}

void RaiseNameCounter(FormWindow& window, std::string_view variable) {
  size_t last = variable.rfind('_');
  // Also keeps last - 1 below from wrapping around when the only underscore comes first.
  if (last == std::string_view::npos || last == 0) return;
  size_t before = variable.rfind('_', last - 1);
  // The prefix is the part between the last two underscores, or from the start if there is one:
  // "Window_0_Button_3" and "Button_3" both give "Button" and number 3.
  std::string_view prefix = variable.substr(before == std::string_view::npos ? 0 : before + 1,
                                            last - (before == std::string_view::npos ? 0 : before + 1));
  int64_t number = NumericValue(variable.substr(last + 1));
  for (size_t i = 0; i < size_t(FormNameCounter::Count); i++) {
    auto counter = FormNameCounter(i);
    if (counter == FormNameCounter::OpenGL || FormNameCounterPrefix(counter) != prefix) continue;
    // Counters only rise, so the order of the gadget lines does not matter; number 3 lifts a
    // counter to at least 4.
    if (number >= window.namecounters[i]) window.namecounters[i] = number + 1;
  }
}

std::vector<std::string> SplitFlagNames(std::string_view argument) {
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    size_t bar = argument.find('|', start);
    // An empty argument still yields one empty name, so the result has at least one element.
    names.push_back(Trim(argument.substr(start, bar == std::string_view::npos ? bar : bar - start)));
    if (bar == std::string_view::npos) return names;
    start = bar + 1;
  }
}

// Names must match exactly; unknown ones add no bit. ReadWindowFlags relies on this to tell custom
// flags by a result of 0.
int64_t FlagBits(std::string_view argument, const std::vector<FormFlagConstant>& flags) {
  int64_t bits = 0;
  for (const std::string& name : SplitFlagNames(argument))
    for (const FormFlagConstant& flag : flags)
      if (flag.name == name) bits |= flag.bit;
  return bits;
}

int64_t AnyKindFlagBits(std::string_view argument) {
  int64_t bits = 0;
  for (const FormGadgetKind& kind : FormGadgetKinds()) bits |= FlagBits(argument, kind.flags);
  return bits;
}

FormImageRef ImagePosition(const FormParse& parse, std::string_view argument, FormImageRef current) {
  std::string name = InnerName(argument);
  if (name.empty()) return current;
  // Positions count from 1 so that 0 can mean no image; ResolveImages later turns them into keys.
  // Only images read before this line can be found.
  for (size_t i = 0; i < parse.images.size(); i++)
    if (parse.images[i].id == name) return i + 1;
  return current;
}

FormGadget* NamedGadget(FormParse& parse, std::string_view argument) {
  std::string name = StripHash(argument);
  for (FormGadget& gadget : parse.window.gadgets)
    if (gadget.variable == name) return &gadget;
  return nullptr;
}

bool ReadGadgetLine(FormParse& parse, const std::string& call, std::string_view line) {
  const GadgetCall* found = nullptr;
  for (const GadgetCall& row : GadgetCalls())
    if (row.call == call) found = found ? found : &row;
  // False lets ReadLine try the line as a statement instead.
  if (!found) return false;
  FormGadget& gadget = NewGadget(parse, found->type);
  std::vector<std::string> arguments = SplitArguments(line);
  size_t k = ReadNameAndRectangle(parse, gadget, line, arguments);
  ReadFurtherArguments(parse, gadget, found->arguments, arguments, k);
  // Must come before the push below, or a container would become its own parent.
  PlaceInOpenList(parse, gadget);
  if (FormOpensGadgetList(gadget)) parse.openLists.push_back({gadget.id, -1});
  if (gadget.type == FormKindSplitter) FormLayoutSplitters(parse.window);
  return true;
}
