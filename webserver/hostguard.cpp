/*
 * Splits a Host value into name and port, requires the port to match, then compares the name with
 * the loopback names, the listening address and, when listening on every interface, any numeric
 * address.
 */
#include "hostguard.h"

#include <arpa/inet.h>

#include "httprequest.h"

namespace {

bool IsNumericAddress(const std::string &name) {
  unsigned char address[16];
  return inet_pton(AF_INET, name.c_str(), address) == 1 || inet_pton(AF_INET6, name.c_str(), address) == 1;
}

std::string_view WithoutBrackets(std::string_view name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

bool IsOwnHost(std::string_view host, const std::string &listen_host, int port) {
  std::string_view name = host, port_text;
  size_t colon = host.rfind(':');
  bool bracketed = !host.empty() && host.front() == '[';
  // An unbracketed IPv6 address has several colons, so none of them is taken for a port: "::1"
  // stays whole, while "[::1]:8080" gives "[::1]" and "8080".
  if (colon != std::string_view::npos && (bracketed ? host[colon - 1] == ']' : host.find(':') == colon)) {
    name = host.substr(0, colon);
    port_text = host.substr(colon + 1);
  }
  if (port_text.empty() ? port != 80 : port_text != std::to_string(port)) return false;
  name = WithoutBrackets(name);
  std::string_view listening = WithoutBrackets(listen_host);
  if (EqualsIgnoringCase(name, "127.0.0.1") || EqualsIgnoringCase(name, "localhost") ||
      EqualsIgnoringCase(name, listening))
    return true;
  bool every_interface = listening == "0.0.0.0" || listening == "::";
  return every_interface && IsNumericAddress(std::string(name));
}
