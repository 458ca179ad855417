// JSON values are nlohmann::json; this adds parsing that reports failure instead
// of throwing, which is how the rest of the layer reports errors.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pl {

using Json = nlohmann::json;

// nullopt (and the parser's message in error) when the text is not JSON.
inline std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& failure) {
    if (error) *error = failure.what();
    return std::nullopt;
  }
}

// Compact text; invalid UTF-8 in strings is replaced rather than thrown over.
inline std::string FormatJson(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace pl
