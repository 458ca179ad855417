// Escaping of outside values written into generated files: JavaScript string
// contents (safe inside a page's script element too) and HTML text or attributes.
#pragma once
#include <string>
#include <string_view>

// For inside "..." or '...': backslash, both quotes, control characters, and "</".
std::string JavaScriptStringText(std::string_view value);
// For HTML text and attribute values: & < > " '.
std::string HtmlText(std::string_view value);
