// Environment variables, user and host names, and the console.
#include "platform/system/environment.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace pl {

// The fallback serves only for an unset variable; one that is set but empty comes back empty.
std::string GetEnvironment(const std::string& name, const std::string& fallback) {
  const char* value = std::getenv(name.c_str());
  return value ? value : fallback;
}

bool HasEnvironment(const std::string& name) { return std::getenv(name.c_str()) != nullptr; }

void SetEnvironment(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void RemoveEnvironment(const std::string& name) { ::unsetenv(name.c_str()); }

std::string HomeDirectory() {
  std::string home = GetEnvironment("HOME");
  // An unset and an empty HOME both lead to the password database, then to "/". So home is never
  // empty when back() is called, and the result always ends in a slash: "/srv/x" becomes
  // "/srv/x/".
  if (home.empty()) {
    if (passwd* entry = ::getpwuid(::getuid())) home = entry->pw_dir;
  }
  if (home.empty()) home = "/";
  return home.back() == '/' ? home : home + "/";
}

std::string UserName() {
  if (passwd* entry = ::getpwuid(::getuid())) return entry->pw_name;
  return GetEnvironment("USER");
}

std::string HostName() {
  // The zeroed buffer and the size one short keep the name terminated even if gethostname cuts it
  // off.
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}

int CurrentPid() { return int(::getpid()); }

void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  // Output to a pipe or file is buffered, so without the flush a reader would get the line late.
  // stderr is unbuffered and needs none.
  std::fflush(stdout);
}

void PrintErrorLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace pl
