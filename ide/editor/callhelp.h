// The status-bar text of quick help: a prototype with the argument under the
// cursor in bold, as markup in which the help's own "<" and "&" show as
// themselves. Headless.
#pragma once

#include <string>

// Markup of `help` with argument `argumentIndex` (from 1) in bold; the plain
// escaped help when the prototype has no such argument.
std::string QuickHelpMarkup(const std::string& help, int argumentIndex);
std::string EscapeMarkup(const std::string& text);
