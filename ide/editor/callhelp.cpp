// Finding an argument's span in a help text: strings are blanked so their
// commas and brackets do not count; square brackets mark optional arguments and
// stay outside the bold part.
#include "callhelp.h"

#include <string_view>

std::string EscapeMarkup(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string QuickHelpMarkup(const std::string& help, int argumentIndex) {
  size_t open = help.find('('), close = help.find(')');
  if (open == std::string::npos || close == std::string::npos || argumentIndex < 1) return EscapeMarkup(help);
  std::string copy = help;
  size_t p = open + 1;
  for (int depth = 1; depth > 0 && p < copy.size(); p++) {
    char c = copy[p];
    if (c == '(') {
      depth++;
    } else if (c == ')') {
      if (--depth == 0) break;
    } else if (c == '"' || c == '\'' || (c == '~' && p + 1 < copy.size() && copy[p + 1] == '"')) {
      char quote = c == '~' ? '"' : c;
      size_t q = c == '~' ? p + 2 : p + 1;
      for (; q < copy.size() && copy[q] != quote; q++) {
        if (c == '~' && copy[q] == '\\' && q + 1 < copy.size()) copy[q++] = ' ';
        copy[q] = ' ';
      }
      for (size_t b = p; b < q && b < copy.size(); b++) copy[b] = ' ';
      p = q;
    }
  }
  copy.resize(std::min(p, copy.size()));
  std::string_view trimmed(copy);
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
  if (!trimmed.empty() && trimmed.back() == '(') return EscapeMarkup(help);
  size_t start = copy.find('(');
  for (int n = 1; n < argumentIndex && start != std::string::npos; n++) start = copy.find(',', start + 1);
  if (start == std::string::npos) return EscapeMarkup(help);
  size_t end = copy.find(',', start + 1);
  if (end == std::string::npos) end = copy.size();
  auto outside = [](char c) { return c == ' ' || c == ',' || c == '[' || c == ']'; };
  while (start + 1 < end && outside(help[start + 1])) start++;
  while (end > start + 1 && outside(help[end - 1])) end--;
  return EscapeMarkup(help.substr(0, start + 1)) + "<b>" + EscapeMarkup(help.substr(start + 1, end - start - 1)) + "</b>" +
         EscapeMarkup(help.substr(end));
}
