// The character table's rows: control names, the code in decimal and hexadecimal,
// and the HTML form of each of the 256 codes.
#include "tools/data/paneldata.h"

#include <iterator>

namespace {

// Builds the texts for one character code on request from two constant name tables, with no state
// kept between calls. CharacterTableRow assembles the columns through the small helpers, and
// CharacterInsertText picks one of them for the chosen mode. The tables are indexed directly by
// code, so their order and length must not change.
constexpr const char* ControlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
                                        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "Space"};
// Codes 0 to 32 index this table directly, the space included.
static_assert(std::size(ControlNames) == 33);

// The named entities of codes 160 to 255, in code order.
constexpr const char* LatinEntities[] = {
    "nbsp",   "iexcl", "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",  "laquo",
    "not",    "shy",   "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",  "middot",
    "cedil",  "sup1",  "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde",
    "Auml",   "Aring", "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN", "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute",
    "ocirc",  "otilde", "ouml",  "divide", "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn", "yuml"};
// One name for each code from 160 to 255, found at code - 160.
static_assert(std::size(LatinEntities) == 96);

std::string Utf8OfLatin1(int code) {
  if (code < 128) return std::string(1, char(code));
  // Two bytes are enough up to 255: 233 (0xE9) becomes 0xC3 0xA9.
  return {char(0xC0 | (code >> 6)), char(0x80 | (code & 0x3F))};
}

std::string HtmlOf(int code) {
  if (code < 32) return "";
  switch (code) {
    case 34: return "&quot;";
    case 38: return "&amp;";
    case 60: return "&lt;";
    case 62: return "&gt;";
  }
  if (code >= 160) return std::string("&") + LatinEntities[code - 160] + ";";
  // Reached by 32 to 159 except the four above: 65 gives &#65;.
  return "&#" + std::to_string(code) + ";";
}

std::string HexOf(int code) {
  const char* digits = "0123456789ABCDEF";
  std::string text = "$";
  // No leading zero is written: 10 gives $A and 16 gives $10.
  if (code >= 16) text += digits[code >> 4];
  return text + digits[code & 15];
}

}  // namespace

CharacterRow CharacterTableRow(int code) {
  // Keeps the table indexes in range: 256 wraps to 0.
  code &= 0xFF;
  return {code <= 32 ? ControlNames[code] : Utf8OfLatin1(code), std::to_string(code), HexOf(code), HtmlOf(code)};
}

std::string CharacterInsertText(int code, int mode, bool isUtf8) {
  CharacterRow row = CharacterTableRow(code);
  switch (mode) {
    case 1: return row.Ascii;
    case 2: return row.Hex;
    case 3: return row.Html;
  }
  // Outside UTF-8 the code goes in as its single byte, not as the two of row.Char.
  if (code > 127 && !isUtf8) return std::string(1, char(code));
  return row.Char;
}
