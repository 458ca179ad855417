// What the panel tools show and write, without a display: the character table's
// rows, the procedure browser's entries and its current-entry rule, the
// variable viewer's names, the issues list and its CSV export, the templates
// file, the colour models with their insert texts and history, and the
// explorer's favourites. The tools' gadgets (ide/tools/*tool.cpp) call these.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scanner/scanstorage.h"

struct SourceScanData;

// ------------------------------------------------------------ character table

struct CharacterRow {
  std::string Char, Ascii, Hex, Html;  // the four columns, UTF-8
};
CharacterRow CharacterTableRow(int code);  // code 0..255
// The text a double click inserts: the column of the mode (0 Char .. 3 Html);
// the Char column of a code above 127 is one byte in a source that is not UTF-8.
std::string CharacterInsertText(int code, int mode, bool isUtf8);

// ---------------------------------------------------------- procedure browser

enum ProcedureEntryKind { EntryProcedure = 0, EntryMacro = 1, EntryMarker = 2, EntryIssue = 3 };

// The texts are the scan's own, shared: a long source lists thousands of entries.
struct ProcedureBrowserEntry {
  ScanString Name;        // as written; a comment's text
  ScanString Module;      // the module it is in, "" outside one or with module names hidden
  ScanString Prototype;   // procedures and macros: the parameter list
  int32_t Line = 0;       // from 1
  int32_t EndLine = 0;    // procedures and macros: EndProcedure's or EndMacro's line, 0 none seen
  int32_t Kind = 0;       // a ProcedureEntryKind
  std::string ListedName() const;  // "Module::Name", or the name alone
};

struct ProcedureListOptions {
  int Sort = 0;                  // 0 line, 1 kind + line, 2 name, 3 kind + name
  bool HideModuleName = false;
  std::string Filter;            // entries whose name lacks it (any case) are left out; "" none
  std::function<bool(int64_t IssueNumber)> IsIssueInBrowser;  // empty: no issues listed
};

std::vector<ProcedureBrowserEntry> BuildProcedureList(const SourceScanData& scanData, const ProcedureListOptions& options);
// The list text: "+ " before a macro, "> " before a marker, the parameters when asked.
std::string ProcedureEntryText(const ProcedureBrowserEntry& entry, bool showPrototype);
// Whether two entries are listed with the same text (each with its own
// parameter setting), told from their shared texts without making the texts;
// false also for a procedure and an issue that read alike.
bool HasSameEntryText(const ProcedureBrowserEntry& a, bool aPrototype, const ProcedureBrowserEntry& b, bool bPrototype);
// The entry holding `line` (from 1): inside a procedure or macro the nearest entry
// above the caret, outside them the nearest preceding top-level entry; -1 none.
int FindCurrentProcedureEntry(const std::vector<ProcedureBrowserEntry>& entries, int line, int sort);
// Procedure names one per line (every entry with allEntries), parameters appended on request.
std::string ProcedureNamesText(const std::vector<ProcedureBrowserEntry>& entries, bool allEntries, bool withArguments);
std::string WithoutModulePrefix(std::string_view name);

// A user's colour for every entry whose name (without module) starts with Name.
struct ProcedureItemColor {
  std::string Name;
  int32_t BackColor = -1, FrontColor = -1;  // 0xRRGGBB, -1 not set
};
void SetProcedureItemColor(std::vector<ProcedureItemColor>& colors, std::string_view name, int32_t front, int32_t back);
void RemoveProcedureItemColor(std::vector<ProcedureItemColor>& colors, std::string_view name);
const ProcedureItemColor* MatchProcedureItemColor(const std::vector<ProcedureItemColor>& colors, std::string_view name);
// The stored form "front,back,name"; false for a value without two commas or a name.
bool ParseProcedureItemColor(std::string_view value, ProcedureItemColor& color);
std::string FormatProcedureItemColor(const ProcedureItemColor& color);

// ------------------------------------------------------------ variable viewer

struct VariableViewerKind {
  int ItemKind;      // the scanner's item kind, also its module slot
  const char* Name;  // the preference value and the catalog key suffix
};
extern const std::array<VariableViewerKind, 8> VariableViewerKinds;
int VariableViewerKindIndex(std::string_view name);  // any letter case; 0 when unknown
// The names of one slot in every module part except the "IMPL::" ones; the
// module index must be built.
void CollectModuleNames(const SourceScanData& scanData, int slot, std::vector<std::string>& names);
// Sorted without regard to case, each name once (the first of those equal in any case).
std::vector<std::string> SortedDistinctNames(std::vector<std::string> names);

// ---------------------------------------------------------------- issues tool

struct IssueKind {  // an issue definition as the tool reads it
  std::string Name;
  int32_t Priority = 0;
  bool InTool = true;
};

struct DisplayIssue {
  std::string Name, Text, File;  // File "" for an unsaved source
  int32_t Line = 0;              // from 1
  int32_t Priority = 0;
  bool operator==(const DisplayIssue& other) const {
    return Name == other.Name && Text == other.Text && File == other.File && Line == other.Line;
  }
};

// Appends the issues of one scan that pass the filter entry (0, 1, 7 all; 2..6 a
// priority; 8.. one definition) and are shown in the tool; the index must be built.
void CollectSourceIssues(const SourceScanData& scanData, const std::string& file, const std::vector<IssueKind>& kinds,
                         int filter, std::vector<DisplayIssue>& issues);
// By priority, then (with all files) by file, then by line.
void SortDisplayIssues(std::vector<DisplayIssue>& issues, bool multiFile);
int IssuesFilterEntryCount(size_t kindCount);
int ValidIssuesFilter(int filter, size_t kindCount);  // separators and out of range give 0
// Quoted when it holds a comma, a double quote or a line break.
std::string CsvQuoteField(std::string_view text);
// The export file: the header row, then the issues by file and line, LF line ends.
std::string IssuesCsvText(std::vector<DisplayIssue> issues, const std::array<std::string, 5>& header,
                          const std::array<std::string, 5>& priorityNames);

// ------------------------------------------------------------------ templates

struct CodeTemplate {
  std::string Name;
  int32_t IsDirectory = 0;
  int32_t Level = 0;         // depth, 0 at the top
  int32_t Expanded = 0;      // directories: shown open
  std::string Comment, Code; // stored (escaped) form
};

// "\" doubled, line feeds as "\n", carriage returns as "\r": one line each.
std::string EscapeTemplateText(std::string_view text);
std::string UnescapeTemplateText(std::string_view text, std::string_view newLine);
// False (and the list unchanged) when the first line is not the file's header.
bool ReadTemplatesText(std::string_view fileText, std::vector<CodeTemplate>& templates);
std::string WriteTemplatesText(const std::vector<CodeTemplate>& templates);
// Writes the file through a temporary one; "" on success, else why it failed.
std::string SaveTemplatesFile(const std::string& path, const std::vector<CodeTemplate>& templates);
size_t TemplateSubtreeEnd(const std::vector<CodeTemplate>& templates, size_t index);  // first index after it
int PreviousTemplateSibling(const std::vector<CodeTemplate>& templates, int index);    // -1 none
int NextTemplateSibling(const std::vector<CodeTemplate>& templates, int index);        // -1 none
// Moves an entry with its subtree: mode 1 before the target, 2 after it (after a
// directory's subtree), 3 onto it (into a directory first, before a template).
// Returns the entry's new index.
int MoveTemplateElement(std::vector<CodeTemplate>& templates, int source, int target, int mode);
// Whether a drag of `source` dropped on `target` (-1 the last entry) moves anything.
bool IsTemplateDropAllowed(const std::vector<CodeTemplate>& templates, int source, int target);
// Where a new entry goes with `selected` chosen (-1 none): index and level.
void NewTemplatePlace(const std::vector<CodeTemplate>& templates, int selected, int& index, int& level);
// The code to insert at a caret after `textBeforeCaret`: every further line
// starts at the caret's column.
std::string IndentedTemplateCode(std::string_view storedCode, std::string_view textBeforeCaret);

// ------------------------------------------------------------------- colours

// Colours are 0xBBGGRR (red in the low byte) with alpha, when used, in the top byte.
uint32_t ColorWithAlpha(uint32_t color, int alpha);
uint32_t ColorFromFloats(float red, float green, float blue);  // each 0..1, truncated
uint32_t HueToColor(float hue);
uint32_t HsvToColor(float hue, float saturation, float value);
uint32_t HslToColor(float hue, float saturation, float lightness);
float HslHueChannel(float p, float q, float hue);
void RgbToHsl(uint32_t color, float& hue, float& saturation, float& lightness);
void RgbToHsv(uint32_t color, float& hue, float& saturation, float& value);
void RotatePoint(float& x, float& y, float degrees);
// "$" hexadecimal, "%" binary, else decimal; blanks and tabs inside are dropped.
bool ParseColorNumber(std::string_view text, int64_t& value);
// The "Insert Color" text ($BBGGRR or $AABBGGRR) and the RGB()/RGBA() call.
std::string ColorHexText(uint32_t color, bool useAlpha, int alpha);
std::string ColorCallText(uint32_t color, bool useAlpha, int alpha);
uint32_t ToDisplayColor(uint32_t color);  // 0xRRGGBB for the drawing layer

struct ColorHistoryEntry {
  int32_t Color = 0xD0D0D0;
  int32_t Alpha = -1;  // 0..255, -1 saved without alpha
};
using ColorHistory = std::array<ColorHistoryEntry, 24>;
void SaveColorToHistory(ColorHistory& history, uint32_t color, int alpha);  // alpha -1: none
// The entry under a point of the history canvas (logical units), -1 in a gap.
int ColorHistoryIndexAt(int x, int y, int canvasWidth);
constexpr int ColorSwatchStep = 23;

struct PaletteColor {
  std::string Name;
  uint32_t Color = 0;
};
struct ColorPalette {
  std::string Id, Name;
  std::vector<PaletteColor> Colors;
};
// The palettes of a colour table file in the language's column ("en", "de",
// "fr"; empty names fall back to "en"); one empty palette for a bad table.
std::vector<ColorPalette> ReadColorTable(std::string_view xmlText, const std::string& language);
std::string ColorTableLanguage(const std::string& currentLanguage);
// The name mode's list: sorted by name (any case), those holding every word of the filter.
std::vector<PaletteColor> FilterColorNames(const std::vector<PaletteColor>& colors, std::string_view filter);

// ------------------------------------------------------------------ explorer

enum FavoriteIcon { FavoriteFolder, FavoriteNativeFile, FavoriteOtherFile };
// The favourite's row: a folder's own name, a file's name; which icon it gets.
std::string FavoriteItemText(const std::string& path, FavoriteIcon& icon);
using SameFileTest = std::function<bool(const std::string&, const std::string&)>;
// Moves a path to the end of the favourites (it is never there twice).
void AddFavorite(std::vector<std::string>& favorites, const std::string& path, const SameFileTest& isSame);
// Puts a dropped path before the entry at `position` (-1 or past the end: last),
// removing it from where it was; returns its new index.
int DropFavorite(std::vector<std::string>& favorites, const std::string& path, int position, const SameFileTest& isSame);
// The explorer's patterns: name and pattern pairs of "name|pattern|name|pattern".
std::vector<std::pair<std::string, std::string>> PatternPairs(std::string_view text);
