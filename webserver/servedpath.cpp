// Request path to file: picks the root from the "/mallowscript/" prefix, refuses
// ".." segments and NUL bytes outright, then resolves symlinks with realpath and,
// in the program's folder, keeps the result only when it still lies inside it.
#include "servedpath.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "percentencode.h"

namespace {

constexpr std::string_view RuntimePrefix = "/mallowscript";

// realpath into a string; "" with errno set on failure.
std::string RealPath(const std::string &name) {
  char buffer[PATH_MAX];
  return realpath(name.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool IsInside(const std::string &canonical, const std::string &root) {
  if (canonical == root) return true;
  if (root == "/") return true;
  return canonical.size() > root.size() &&
         canonical.compare(0, root.size(), root) == 0 && canonical[root.size()] == '/';
}

// Joins the segments of rest under root; false when a segment is "..".
bool JoinSegments(const std::string &root, std::string_view rest, std::string &joined) {
  joined = root;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return false;
    joined += '/';
    joined += segment;
  }
  return true;
}

// Canonical name and verdict for one joined name, which must stay inside root
// unless the root is trusted to hold links that lead anywhere.
ServedPath Locate(const std::string &root, const std::string &joined, bool links_may_leave) {
  ServedPath result;
  result.file = RealPath(joined);
  if (result.file.empty()) {
    result.verdict = errno == EACCES ? PathVerdict::Forbidden : PathVerdict::NotFound;
    return result;
  }
  struct stat info;
  if ((!links_may_leave && !IsInside(result.file, root)) || stat(result.file.c_str(), &info) != 0)
    result.verdict = PathVerdict::Forbidden;
  else if (S_ISDIR(info.st_mode))
    result.verdict = PathVerdict::AddSlash;
  else
    result.verdict = S_ISREG(info.st_mode) ? PathVerdict::Found : PathVerdict::Forbidden;
  return result;
}

}  // namespace

std::string CanonicalFolder(const std::string &folder) {
  std::string canonical = RealPath(folder);
  struct stat info;
  if (canonical.empty() || stat(canonical.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return "";
  return canonical;
}

ServedPath ResolveServedPath(const ServedRoots &roots, std::string_view url_path) {
  ServedPath result;
  if (url_path.empty() || url_path.front() != '/') {
    result.verdict = PathVerdict::BadRequest;
    return result;
  }
  if (url_path.find('\0') != std::string_view::npos) {
    result.verdict = PathVerdict::Forbidden;
    return result;
  }
  const std::string *root = &roots.document_root;
  std::string_view rest = url_path;
  bool is_runtime = !roots.runtime_root.empty() && rest.starts_with(RuntimePrefix) &&
                    (rest.size() == RuntimePrefix.size() || rest[RuntimePrefix.size()] == '/');
  if (is_runtime) {
    root = &roots.runtime_root;
    rest.remove_prefix(RuntimePrefix.size());
  }
  std::string joined;
  if (!JoinSegments(*root, rest, joined)) {
    result.verdict = PathVerdict::Forbidden;
    return result;
  }
  // The installation is a trusted tree, and packaged ones are often made of
  // links: those it holds are followed wherever they point. The request itself
  // still can't climb out, since ".." was refused above.
  result = Locate(*root, joined, is_runtime);
  // A folder is served through its index page, never as a listing.
  if (result.verdict == PathVerdict::AddSlash && url_path.back() == '/') {
    result = Locate(*root, result.file + "/index.html", is_runtime);
    if (result.verdict != PathVerdict::Found) result.verdict = PathVerdict::Forbidden;
  }
  result.is_runtime = is_runtime;
  return result;
}

std::string EncodeUrlPath(std::string_view path) {
  return PercentEncoded(path, [](unsigned char c) {
    return std::isalnum(c) || std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
  });
}
