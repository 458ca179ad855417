// Rules about the text of one line of the dialect that the editor's commands
// share: the lexical state at the end of a text, where a comment starts, the
// word around a column, leading blanks and display widths. Texts are UTF-8;
// positions are byte offsets (the characters these rules look for are ASCII).
// Headless: tested without an editor.
#pragma once

#include <string>
#include <string_view>

enum LexState : int { LexCode = 0, LexComment = 1, LexString = 2, LexCharacter = 3 };

// The state at the end of `text`: inside a ';' comment, an open string or
// escaped string, an open character constant, or code.
LexState LineEndLexState(std::string_view text);
// Byte offset of the ';' that starts the line's comment, or -1 (none, or an
// inline-code line starting with '!').
int FindCommentColumn(std::string_view text);

// The word around byte `column` (mode 0) or ending just before it (mode 1):
// identifier characters, a trailing '$', and in mode 1 a leading '#' or '*'.
// `end` is exclusive. False when there is no word.
bool FindWordBoundaries(std::string_view text, int column, int mode, int& start, int& end);
std::string ExtractWordAt(std::string_view text, int column);

std::string_view LeadingBlanks(std::string_view text);
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);
// Width in columns, tabs expanded to the next multiple of tabLength; counts characters.
int TextDisplayWidth(std::string_view text, int tabLength);
// Whether the line holds only blanks and perhaps a comment.
bool IsBlankCodeLine(std::string_view text);
