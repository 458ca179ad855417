// Compiler messages: the text of every numbered error and warning. The English
// texts are built in; LoadErrorCatalog (catalog.h) may replace them once at start.
#pragma once
#include <string>

constexpr int MessageCount = 372;   // codes 0 to 371; 0 means "no error"

// English text of a code, as built in ("" for codes without text).
const char* EnglishMessageText(int code);
// Current text of a code: the catalog's when one was loaded, else English.
const char* MessageText(int code);
// Replaces the text of one code (the catalog loader).
void SetMessageText(int code, const std::string& text);
