// Command line of the web server: option names, argument splitting and the
// listening address. The IDE passes all options as one argument string, a shell
// passes them one by one; both reach ParseServerOptions as a list of words.
#include "options.h"

#include <algorithm>
#include <cctype>

const char *const ServerUsage =
    "usage: mwmongoose -listening_ports ADDRESS -document_root DIR"
    " [-mallowscript_root INSTALLDIR]\n"
    "  ADDRESS is host:port, [ipv6]:port, a port alone (served on 127.0.0.1)\n"
    "  or a host alone (port 80).\n";

namespace {

bool IsAllDigits(const std::string &text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c); });
}

// Port text to number, 0 when it is not a port.
int PortNumber(const std::string &text) {
  if (!IsAllDigits(text) || text.size() > 5) return 0;
  int port = std::stoi(text);
  return port <= 65535 ? port : 0;
}

// A value may arrive still wrapped in the double quotes of the IDE's string.
std::string Unquoted(const std::string &value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

struct OptionSlot {
  const char *name;
  std::string ServerOptions::*field;
};

constexpr OptionSlot OptionSlots[] = {
    {"-document_root", &ServerOptions::document_root},
    {"-mallowscript_root", &ServerOptions::mallowscript_root},
};

}  // namespace

std::vector<std::string> SplitArgumentString(const std::string &text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, in_quotes = false;
  for (char c : text) {
    if (c == '"') {
      in_quotes = !in_quotes;
      in_word = true;
    } else if (!in_quotes && std::isspace(static_cast<unsigned char>(c))) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::string ParseListenAddress(const std::string &text, ServerOptions &options) {
  std::string host = text, port_text;
  if (!text.empty() && text.front() == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return "unclosed '[' in the address";
    host = text.substr(1, close - 1);
    std::string rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return "text after ']' in the address";
    port_text = rest.empty() ? "" : rest.substr(1);
  } else if (size_t colon = text.rfind(':'); colon != std::string::npos) {
    if (text.find(':') != colon) return "IPv6 addresses go in brackets: [::1]:8080";
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
  } else if (IsAllDigits(text)) {
    host.clear();
    port_text = text;
  }
  // Without a host the server stays on this machine: it never opens itself to
  // the network unless it is told which address to use.
  options.listen_host = host.empty() ? "127.0.0.1" : host;
  options.listen_port = port_text.empty() ? 80 : PortNumber(port_text);
  if (options.listen_port == 0) return "'" + port_text + "' is not a port number";
  return "";
}

std::string ParseServerOptions(const std::vector<std::string> &given,
                               ServerOptions &options) {
  std::vector<std::string> args = given;
  if (args.size() == 1) args = SplitArgumentString(args[0]);
  bool has_address = false;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string &name = args[i];
    if (name == "-h" || name == "--help") {
      options.wants_help = true;
      return "";
    }
    if (i + 1 == args.size()) return "missing value after '" + name + "'";
    std::string value = Unquoted(args[++i]);
    if (name == "-listening_ports") {
      if (std::string error = ParseListenAddress(value, options); !error.empty())
        return "invalid listening address '" + value + "': " + error;
      has_address = true;
      continue;
    }
    auto slot = std::find_if(std::begin(OptionSlots), std::end(OptionSlots),
                             [&](const OptionSlot &s) { return name == s.name; });
    if (slot == std::end(OptionSlots)) return "unknown option '" + name + "'";
    if (value.empty()) return "empty folder name after '" + name + "'";
    options.*(slot->field) = value;
  }
  if (!has_address) return "no listening address (-listening_ports)";
  if (options.document_root.empty()) return "no document root (-document_root)";
  return "";
}
