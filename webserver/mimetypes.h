// Content types by file extension, for the Content-Type of every file served.
#pragma once

#include <string_view>

// The type for a file name, matched on its extension in any letter case;
// "application/octet-stream" when the extension is unknown.
std::string_view MimeTypeFor(std::string_view file_name);
