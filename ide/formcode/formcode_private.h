// What the form code reader and writer files share: the quoting of texts, the
// reading of one line's call name and arguments, numbers, and the working state
// of one parse. Private to ide/formcode/.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ide/formcode/formcode.h"

// ---------------------------------------------------------------------------
// Texts (text.cpp)
// ---------------------------------------------------------------------------

// A text between double quotes, with every double quote, line feed and carriage
// return written as a Chr() piece so that no text breaks its line or turns into
// code. `itemColumns`: "|" (the column separator of list items) becomes Chr(10).
std::string QuoteText(std::string_view text, bool itemColumns = false);
// The reverse of QuoteText for an argument that begins with a double quote.
std::string UnquoteText(std::string_view argument, bool itemColumns = false);
// The runtime's numeric conversion: blanks, a sign, "$" hex, "%" binary or
// decimal digits, stopping at the first other character; 0 without a number.
// Magnitudes stop at 2^40.
int64_t NumericValue(std::string_view text);
std::string Trim(std::string_view text);  // spaces only: tabs stay
bool Contains(std::string_view text, std::string_view part);
// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// ---------------------------------------------------------------------------
// One line of form code (text.cpp)
// ---------------------------------------------------------------------------

// The position of the "," or ")" that ends the argument starting at `position`
// (quotes and one level of parentheses skipped), or the line's length.
size_t FindArgumentEnd(std::string_view line, size_t position);
// The name of the function the line calls: the text before its first "(", after
// an "=" that stands before it; "" without "(".
std::string GetCallName(std::string_view line);
// True when the line's first "=" stands before its first "(" (a #TQ_Any result).
bool IsAssignmentForm(std::string_view line);
// The trimmed text before the line's first "=".
std::string AssignedName(std::string_view line);
// The trimmed arguments of the line's call, from its first "(" to the ")" that
// closes the list (or the end of the line).
std::vector<std::string> SplitArguments(std::string_view line);
// Argument k (from 0) or "" when absent.
std::string ArgumentAt(const std::vector<std::string>& arguments, size_t k);
// A name with one leading "#" removed.
std::string StripHash(std::string_view name);
// The text inside the first "(...)" of an argument (the name in ImageID(...)).
std::string InnerName(std::string_view argument);

// ---------------------------------------------------------------------------
// Gadget creation calls (gadgetcalls.cpp)
// ---------------------------------------------------------------------------

// What a creation call takes after its four coordinates.
enum class GadgetArguments {
  Flags,        // flags
  Text,         // text, flags
  Image,        // image, flags
  Range,        // min, max, flags
  ListIcon,     // first column title and width, flags
  ScrollBar,    // min, max, page length (0), flags
  Hyperlink,    // text, colour (0), flags
  Date,         // mask text, date (0, written only before flags), flags
  Calendar,     // date (0), flags
  Scintilla,    // callback address or 0
  ScrollArea,   // inner width and height, scroll step (1), flags
  Splitter,     // first gadget, second gadget, flags
};

struct GadgetCall {
  std::string_view call;  // the function name in form code
  int64_t type;           // kind number
  GadgetArguments arguments;
};

// The creation calls in the reader's order; a kind's first row is the one the
// writer uses (FrameGadget before its alias Frame3DGadget).
std::span<const GadgetCall> GadgetCalls();
const GadgetCall* FindGadgetCall(int64_t type);

// ---------------------------------------------------------------------------
// Parse state (reader.cpp, readgadgets.cpp, readstatements.cpp)
// ---------------------------------------------------------------------------

struct OpenGadgetList {
  int64_t gadget = 0;  // id of the container
  int64_t item = -1;   // the tab following gadgets go into; -1 until one is named
};

struct ParsedFont {
  std::string id;    // name as written, "#" kept
  std::string name;  // family
  int64_t size = 0;
  int64_t flags = 0;  // designer bits of the styles
};

struct CustomInitCode {
  int64_t number = 0;
  std::string code;
};

// The working state of one parse; image fields of the window hold 1-based
// positions in `images` until the parse ends.
struct FormParse {
  explicit FormParse(FormWindow& target) : window(target) {}
  FormWindow& window;
  std::vector<FormImg> images;        // images read so far
  std::vector<OpenGadgetList> openLists;
  std::vector<ParsedFont> fonts;
  std::vector<CustomInitCode> customInits;
  int menuLevel = 0;
  bool inEnumeration = false, inDataSection = false;
  bool inMenuSelect = false, inGadgetSelect = false;
  bool pendingDefault = false;
  std::string caseName;
  bool customInitPending = false, customCreatePending = false;
  int64_t customNumber = -1;
  std::string customTemplate;
  std::string eventFile;
  // Headers "Procedure Open<name>(x = ..." read so far: the window's own one
  // (its name is the window's) gives the geometry, whichever comes first.
  struct Geometry {
    std::string name;
    int64_t values[4];  // x, y, width, height
  };
  std::vector<Geometry> geometries;
  bool geometryApplied = false;
  bool windowRead = false;    // the OpenWindow line has been read
};

// Parses form code into `window` (the code view's text when `fromEditor`): the
// text is read into a copy that replaces the window only when it is accepted.
FormParseResult ParseFormText(FormWindow& window, std::string_view text, const std::string& fileName,
                              bool fromEditor);
// Reads a gadget creation line when its call names one; false otherwise.
bool ReadGadgetLine(FormParse& parse, const std::string& call, std::string_view line);
// Reads a statement line when its call names one; false otherwise.
bool ReadStatementLine(FormParse& parse, const std::string& call, std::string_view line);
// The named gadget of the window, null when none has the name.
FormGadget* NamedGadget(FormParse& parse, std::string_view argument);
// Reads a coordinate argument into a value and the locks it implies (used by
// creation lines and custom gadgets). `axis` 0 x, 1 y, 2 width, 3 height.
int64_t ReadCoordinate(FormGadget& gadget, std::string argument, int axis);
// Parent and tab of a new gadget from the innermost open gadget list.
void PlaceInOpenList(FormParse& parse, FormGadget& gadget);
// Raises the window's name counter for a default-style name ("Button_3").
void RaiseNameCounter(FormWindow& window, std::string_view variable);
// The trimmed names of a "|"-separated flag argument.
std::vector<std::string> SplitFlagNames(std::string_view argument);
// The OR of the designer bits of "|"-separated names in the given flag lists.
int64_t FlagBits(std::string_view argument, const std::vector<FormFlagConstant>& flags);
int64_t AnyKindFlagBits(std::string_view argument);
// The 1-based position of the parsed image named in an argument, `current` when
// the argument names none that was read.
FormImageRef ImagePosition(const FormParse& parse, std::string_view argument, FormImageRef current);
