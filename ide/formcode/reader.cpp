// Form code parser: reads form code line by line into one form window. Each
// trimmed line is classified by keywords and its call name; the window's own
// lines, the event bindings and custom gadgets are read here, gadget and
// statement lines by their readers. The parse runs on a copy that replaces the
// window only when the text was accepted.
#include <algorithm>
#include <optional>

#include "ide/formcode/formcode_private.h"

namespace {

// "; 3 Custom gadget ..." gives 3: the first word after the comment's two characters.
int64_t MarkerNumber(std::string_view line) {
  std::string rest = Trim(line.substr(std::min<size_t>(2, line.size())));
  return NumericValue(rest.substr(0, rest.find(' ')));
}

// A header of an open procedure: "Procedure Open<name>(x = ...". Only the one
// named after the window sets its geometry, so that another procedure whose
// name begins with "Open" (the event procedure of a window named Open...)
// changes nothing.
bool IsGeometryLine(std::string_view line) {
  if (!line.starts_with("Procedure Open")) return false;
  size_t open = line.find('(');
  return open != std::string_view::npos && Trim(line.substr(open + 1)).starts_with('x');
}

bool IsPassedOver(std::string_view line) {
  if (IsGeometryLine(line)) return false;
  for (std::string_view word : {";", "Global", "Protected", "Procedure", "EndProcedure"})
    if (line.starts_with(word)) return true;
  return line.empty();
}

void ApplyGeometry(FormWindow& window, const FormParse::Geometry& geometry) {
  window.x = geometry.values[0], window.y = geometry.values[1];
  window.width = geometry.values[2], window.height = geometry.values[3];
}

// Applies the geometry of the window's own open procedure once both its header
// and the OpenWindow line (which names the window) have been read.
void ApplyOwnGeometry(FormParse& parse) {
  if (!parse.windowRead || parse.geometryApplied) return;
  for (const FormParse::Geometry& geometry : parse.geometries)
    if (geometry.name == parse.window.variable) {
      ApplyGeometry(parse.window, geometry);
      parse.geometryApplied = true;
      return;
    }
}

void ReadGeometryLine(FormParse& parse, std::string_view line) {
  std::vector<std::string> arguments = SplitArguments(line);
  const std::string_view keys[] = {"x", "y", "width", "height"};
  FormParse::Geometry geometry{Trim(line.substr(14, line.find('(') - 14)), {}};
  for (size_t i = 0; i < 4; i++) {
    std::string value = ArgumentAt(arguments, i);
    value = ReplaceAll(value, std::string(keys[i]) + " =", "");
    value = Trim(ReplaceAll(value, std::string(keys[i]) + "=", ""));
    geometry.values[i] = i < 2 && value == "#TQ_Ignore" ? FormIgnore : NumericValue(value);
  }
  parse.geometries.push_back(geometry);
  ApplyOwnGeometry(parse);
}

// Window flag names the kind table does not know are kept as custom flags.
void ReadWindowFlags(FormWindow& window, const std::string& argument) {
  const std::vector<FormFlagConstant>& known = FormFindKind(FormKindWindow)->flags;
  window.flags = FlagBits(argument, known);
  std::vector<std::string> names = SplitFlagNames(argument);
  for (const std::string& name : names) {
    bool listed = std::find(window.customflags.begin(), window.customflags.end(), name) != window.customflags.end();
    bool noFlags = names.size() == 1 && name == "0";
    if (!name.empty() && FlagBits(name, known) == 0 && !listed && !noFlags) window.customflags.push_back(name);
  }
}

// OpenWindow(#W | #TQ_Any, x, y, width, height, caption[, flags[, parent]])
void ReadWindowLine(FormParse& parse, std::string_view line, const std::string& fileName) {
  FormWindow& w = parse.window;
  std::vector<std::string> a = SplitArguments(line);
  w.file = fileName;
  w.generateevents = false;
  w.tqany = IsAssignmentForm(line);
  w.variable = w.tqany ? AssignedName(line) : StripHash(ArgumentAt(a, 0));
  parse.windowRead = true;
  ApplyOwnGeometry(parse);
  const std::string_view parameters[] = {"x", "y", "width", "height"};
  int64_t* fields[] = {&w.x, &w.y, &w.width, &w.height};
  for (size_t i = 0; i < 4; i++) {
    std::string value = ArgumentAt(a, i + 1);
    if (value == parameters[i]) continue;
    *fields[i] = i < 2 && value == "#TQ_Ignore" ? FormIgnore : NumericValue(value);
  }
  std::string caption = ArgumentAt(a, 5);
  if (caption.starts_with('"')) w.caption = UnquoteText(caption);
  else w.caption = caption, w.captionvariable = true;
  ReadWindowFlags(w, ArgumentAt(a, 6));
  std::string parent = ArgumentAt(a, 7);
  if (Contains(parent, "WindowID(")) w.parent = ReplaceAll(ReplaceAll(parent, "WindowID(", ""), ")", "");
  else w.parent = parent.empty() ? "" : "=" + parent;
  w.color = FormNoColor;
  w.eventfile = parse.eventFile;
}

// A custom gadget's creation line, read against its template: each placeholder
// takes the text of the line that stands where the template has it (the name
// before "=", or the argument of the same position).
void ReadCustomGadget(FormParse& parse, std::string_view line) {
  FormGadget& gadget = parse.window.gadgets.emplace_back();
  gadget.id = FormNextGadgetId++;
  gadget.type = FormKindCustom;
  gadget.customcreate = parse.customTemplate;
  for (const CustomInitCode& init : parse.customInits)
    if (init.number == parse.customNumber) {
      gadget.custominit = init.code;
      break;
    }
  const std::string& pattern = parse.customTemplate;
  std::vector<std::string> templateArguments = SplitArguments(pattern), lineArguments = SplitArguments(line);
  auto valueOf = [&](std::string_view placeholder) -> std::optional<std::string> {
    size_t at = pattern.find(placeholder);
    if (at == std::string::npos) return std::nullopt;
    if (IsAssignmentForm(pattern) && at < pattern.find('=')) return AssignedName(line);
    for (size_t k = 0; k < templateArguments.size(); k++)
      if (Contains(templateArguments[k], placeholder)) return ArgumentAt(lineArguments, k);
    return std::nullopt;
  };
  if (auto id = valueOf("%id%")) {
    gadget.tqany = !Contains(*id, "#");
    gadget.variable = StripHash(*id);
  }
  if (auto x = valueOf("%x%")) gadget.x1 = ReadCoordinate(gadget, *x, 0);
  if (auto y = valueOf("%y%")) gadget.y1 = ReadCoordinate(gadget, *y, 1);
  if (auto w = valueOf("%w%")) gadget.x2 = gadget.x1 + ReadCoordinate(gadget, *w, 2);
  if (auto h = valueOf("%h%")) gadget.y2 = gadget.y1 + ReadCoordinate(gadget, *h, 3);
  if (auto text = valueOf("%txt%")) {
    if (text->starts_with('"')) gadget.caption = UnquoteText(*text);
    else gadget.caption = *text, gadget.captionvariable = true;
  }
  PlaceInOpenList(parse, gadget);
}

// Menu and gadget bindings of the event procedure; true when the line is done.
bool ReadEventBinding(FormParse& parse, std::string_view line) {
  std::string procedure(line.substr(0, line.find('(')));
  if (parse.inMenuSelect) {
    if (Contains(line, "Case")) {
      parse.caseName = Trim(line.substr(std::min<size_t>(5, line.size())));
      return true;
    }
    if (parse.caseName.empty()) return false;
    for (FormMenu& entry : parse.window.menus)
      if (entry.id == parse.caseName) { entry.event = procedure; break; }
    for (FormToolbar& button : parse.window.toolbar)
      if (button.id == parse.caseName) { button.event = procedure; break; }
    parse.caseName.clear();
    return true;
  }
  if (!parse.inGadgetSelect) return false;
  if (Contains(line, "Case")) {
    parse.caseName = StripHash(Trim(line.substr(std::min<size_t>(5, line.size()))));
    return true;
  }
  if (Contains(line, "Default")) return parse.pendingDefault = true;
  if (parse.pendingDefault) {
    parse.window.eventproc = procedure;
    parse.pendingDefault = false;
    return false;
  }
  if (parse.caseName.empty()) return false;
  if (FormGadget* gadget = NamedGadget(parse, parse.caseName)) gadget->eventproc = procedure;
  parse.caseName.clear();
  return true;
}

// The block states (enumerations, data section, Select blocks); true when done.
bool ReadBlockLine(FormParse& parse, std::string_view line) {
  if (line.starts_with("Enumeration")) parse.inEnumeration = true;
  if (line.starts_with("EndEnumeration")) return !(parse.inEnumeration = false);
  if (parse.inEnumeration) return true;
  if (Contains(line, "EndDataSection")) return !(parse.inDataSection = false);
  if (Contains(line, "DataSection")) return parse.inDataSection = true;
  if (parse.inDataSection) {
    std::string label(line.substr(0, line.find(':')));
    size_t first = line.find('"'), last = line.rfind('"');
    std::string path = first < last ? UnquoteText(line.substr(first, last - first + 1)) : "";
    for (FormImg& image : parse.images)
      if (image.img == label) image.img = path;
    return true;
  }
  if (Contains(line, "Select EventGadget()")) return parse.window.generateevents = parse.inGadgetSelect = true;
  if (Contains(line, "Select EventMenu()")) return parse.window.generateevents = parse.inMenuSelect = true;
  if (parse.inMenuSelect && Contains(line, "EndSelect")) return !(parse.inMenuSelect = false);
  return parse.inGadgetSelect && Contains(line, "EndSelect");
}

void ReadLine(FormParse& parse, std::string_view line, const std::string& fileName) {
  if (Contains(line, "Custom gadget initialisation")) {
    parse.customNumber = MarkerNumber(line);
    parse.customInitPending = true;
    return;
  }
  if (Contains(line, "Custom gadget creation")) {
    parse.customNumber = MarkerNumber(line);
    size_t close = line.find(") ");
    parse.customTemplate = close == std::string_view::npos ? "" : std::string(line.substr(close + 2));
    parse.customCreatePending = true;
    return;
  }
  // The initialisation code is the line right after its marker, whatever it holds.
  if (parse.customInitPending) {
    parse.customInitPending = false;
    parse.customInits.push_back({parse.customNumber, std::string(line)});
    return;
  }
  if (IsPassedOver(line) || ReadBlockLine(parse, line) || ReadEventBinding(parse, line)) return;
  std::string call = GetCallName(line);
  // A custom creation line is that gadget only, even when its template uses a
  // built-in creation call.
  if (parse.customCreatePending) {
    parse.customCreatePending = false;
    return ReadCustomGadget(parse, line);
  }
  if (Contains(line, "XIncludeFile")) {
    size_t first = line.find('"'), second = line.find('"', first + 1);
    if (second != std::string_view::npos) parse.eventFile = Trim(line.substr(first + 1, second - first - 1));
  }
  if (IsGeometryLine(line)) return ReadGeometryLine(parse, line);
  if (call == "OpenWindow") return ReadWindowLine(parse, line, fileName);
  if (!ReadGadgetLine(parse, call, line)) ReadStatementLine(parse, call, line);
}

// Image positions become references to the window's images.
void ResolveImages(FormWindow& window) {
  for (FormImg& image : window.images) image.key = FormNewImageKey();
  auto resolve = [&](FormImageRef& ref) {
    ref = ref > 0 && ref <= window.images.size() ? window.images[ref - 1].key : 0;
  };
  for (FormToolbar& button : window.toolbar) resolve(button.img);
  for (FormGadget& gadget : window.gadgets) resolve(gadget.image);
  for (FormMenu& entry : window.menus) resolve(entry.icon);
  for (FormStatusbar& field : window.statusbar) resolve(field.img);
}

bool IsBinary(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

FormParseResult ParseFormText(FormWindow& window, std::string_view text, const std::string& fileName,
                              bool fromEditor) {
  if (IsBinary(text)) return {false, "This is not a form file: it holds binary data."};
  FormWindow scratch = window;
  scratch.gadgets.clear(), scratch.images.clear(), scratch.menus.clear();
  scratch.statusbar.clear(), scratch.toolbar.clear(), scratch.customflags.clear();
  FormParse parse{scratch};
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ReadLine(parse, Trim(line), fileName);
    start = end + 1;
  }
  if (!parse.windowRead) return {false, "This is not a form file: it has no OpenWindow line."};
  scratch.images = std::move(parse.images);
  window = std::move(scratch);
  ResolveImages(window);
  if (!fromEditor) FormActiveWindow = &window;
  if (&window == FormActiveWindow) RefreshFormObjectList(&window);   // not for a form saved from another tab
  if (window.codeview) GenerateFormCode(window, false, false);
  else FormCanvasDirty = true;
  return {true, "", 0};
}

FormParseResult ParseFormCodeText(FormWindow& window, std::string_view text) {
  return ParseFormText(window, text, window.file, true);
}
