// The explorer's favourites list: its rows, adding and dropping paths without
// doubles, and the file patterns of its pattern box.
#include <algorithm>

#include "tools/data/paneldata.h"

namespace {

bool HasNativeExtension(const std::string& path) {
  size_t dot = path.rfind('.'), slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "lib.mw/readme" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = path.substr(dot + 1);
  // The cast matters where char is signed: tolower is undefined for negative values, which bytes
  // of UTF-8 letters would be.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension == "mw" || extension == "mwi" || extension == "mwf" || extension == "mwp";
}

// Removes every favourite naming the same file; returns how many stood before `position`.
int RemoveSame(std::vector<std::string>& favorites, const std::string& path, int position, const SameFileTest& isSame) {
  int before = 0;
  // Backwards, so an erase moves only entries already visited and i is still the index from before
  // the call, as the comparison with `position` needs.
  for (size_t i = favorites.size(); i-- > 0;) {
    // Equal strings match without the test being called; with an empty test only equal strings
    // count as the same file.
    if (favorites[i] != path && !(isSame && isSame(favorites[i], path))) continue;
    if (int(i) < position) before++;
    favorites.erase(favorites.begin() + long(i));
  }
  return before;
}

}  // namespace

std::string FavoriteItemText(const std::string& path, FavoriteIcon& icon) {
  if (path.ends_with('/')) {
    icon = FavoriteFolder;
    // The trailing slash is cut first, else the search for the last slash would find it and leave
    // no name: "/home/docs/" gives "docs".
    std::string folder = path.substr(0, path.size() - 1);
    std::string name = folder.substr(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
    return name.empty() ? folder : name;
  }
  icon = HasNativeExtension(path) ? FavoriteNativeFile : FavoriteOtherFile;
  return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
}

void AddFavorite(std::vector<std::string>& favorites, const std::string& path, const SameFileTest& isSame) {
  RemoveSame(favorites, path, 0, isSame);
  favorites.push_back(path);
}

int DropFavorite(std::vector<std::string>& favorites, const std::string& path, int position, const SameFileTest& isSame) {
  // A large number stands for "last"; the clamp below brings it down to the size of the list.
  if (position < 0) position = 9999999;
  // Each removed entry before the target moves the target up by one. Dropping a at 3 in a, b, c, d
  // removes one before it, so it goes in at 2: b, c, a, d.
  position -= RemoveSame(favorites, path, position, isSame);
  position = std::clamp(position, 0, int(favorites.size()));
  favorites.insert(favorites.begin() + position, path);
  return position;
}

std::vector<std::pair<std::string, std::string>> PatternPairs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t start = 0;
  while (start < text.size()) {
    size_t bar = text.find('|', start);
    // A name without a bar after it has no pattern and is left out: "A|*.a|B" gives one pair.
    if (bar == std::string_view::npos) break;
    // The last pattern needs no closing bar; it runs to the end of the text, and start then lies
    // past the end, which stops the loop.
    size_t end = std::min(text.find('|', bar + 1), text.size());
    if (bar == start) break;  // an empty name ends the list
    pairs.emplace_back(std::string(text.substr(start, bar - start)), std::string(text.substr(bar + 1, end - bar - 1)));
    start = end + 1;
  }
  return pairs;
}
