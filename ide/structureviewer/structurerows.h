// What the structure viewer makes of names and member rows without a window: the
// member query it sends, the rows of a member view, the texts its insert buttons
// write, the name a typed prefix selects and the letter of a name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// "STRUCTURE\t<name>" or "INTERFACE\t<name>": the name without its surrounding
// blanks and without any TAB, CR or LF, which would end or split the line.
std::string MemberQueryLine(bool isInterface, std::string_view name);
// The member view of a structure or interface: "Structure Name", each answer line
// after two blanks, "EndStructure" (the interface words for an interface).
std::vector<std::string> MemberViewRows(bool isInterface, const std::string& name, const std::vector<std::string>& answer);

// The type a member row refers to ("pt.Point[4]" gives "Point"); "" for a native
// one-letter type, which opens nothing.
std::string MemberRowType(const std::string& row);

// The blanks that put inserted lines under the caret: the caret line's leading
// blanks up to the caret, then filler for the columns left (tabs with realTab).
std::string InsertIndentation(std::string_view line, int caretCharacterColumn, bool realTab, int tabLength);
// Insert: "var.Name" and one "var\field = " line per member, the fields padded to
// one width, arrays written with element 0.
std::string StructureAssignmentText(const std::vector<std::string>& rows, const std::string& structure,
                                    const std::string& variable, const std::string& indentation);
// Insert copy: the definition with its members indented by one step.
std::string DefinitionCopyText(const std::vector<std::string>& rows, const std::string& indentation, bool realTab,
                               int tabLength);

// The index in `names` (sorted without letter case) of the name a typed text selects:
// the last name sorting before the text when no name begins with it; -1 before
// every name, except with `isConstant`, which selects the first constant then.
int TypedNameIndex(const std::vector<std::string>& names, const std::string& text, bool isConstant);
// The letter slot of a name: "_" 27, "A" to "Z" in either case 1 to 26, else 0.
int LetterIndex(char c);
