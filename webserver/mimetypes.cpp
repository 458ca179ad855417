// Content types by file extension: one table, searched from the file name's last
// dot. Text types carry the charset, because compiled pages and scripts are UTF-8.
#include "mimetypes.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The search compares extensions exactly, after lower-casing only the file's own, so a row with a
// capital letter or a leading dot would never match.
struct MimeRow {
  std::string_view extension;  // lower case, without the dot
  std::string_view type;
};

// The views refer to string literals, so a type handed out from here stays valid for the whole
// run.
constexpr MimeRow MimeTable[] = {
    {"html", "text/html; charset=utf-8"},   {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"}, {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},     {"json", "application/json"},
    {"map", "application/json"},            {"txt", "text/plain; charset=utf-8"},
    {"xml", "application/xml"},             {"wasm", "application/wasm"},
    {"png", "image/png"},                   {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},                 {"gif", "image/gif"},
    {"svg", "image/svg+xml"},               {"ico", "image/x-icon"},
    {"webp", "image/webp"},                 {"bmp", "image/bmp"},
    {"woff", "font/woff"},                  {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},                    {"otf", "font/otf"},
    {"eot", "application/vnd.ms-fontobject"}, {"mp3", "audio/mpeg"},
    {"ogg", "audio/ogg"},                   {"oga", "audio/ogg"},
    {"opus", "audio/ogg"},                  {"wav", "audio/wav"},
    {"m4a", "audio/mp4"},                   {"aac", "audio/aac"},
    {"flac", "audio/flac"},                 {"mp4", "video/mp4"},
    {"m4v", "video/mp4"},                   {"webm", "video/webm"},
    {"ogv", "video/ogg"},                   {"mov", "video/quicktime"},
    {"pdf", "application/pdf"},             {"zip", "application/zip"},
};

}  // namespace

std::string_view MimeTypeFor(std::string_view file_name) {
  size_t dot = file_name.rfind('.');
  size_t slash = file_name.rfind('/');
  // A dot before the last slash belongs to a folder: in "site.v2/readme" the dot is at 4 and the
  // slash at 7, so the file has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  // A view can't be changed, so the extension is copied for lower-casing. "a.min.JS" gives "JS",
  // then "js"; a name ending in a dot gives an empty text, which matches no row.
  std::string extension(file_name.substr(dot + 1));
  // Taking the byte as unsigned char matters: tolower is undefined for negative values other than
  // EOF, which non-ASCII bytes could become.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const MimeRow &row : MimeTable)
    if (row.extension == extension) return row.type;
  return "application/octet-stream";
}
