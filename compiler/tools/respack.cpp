// mwrespack: writes a resident file from its readable source, at build time.
//
//   mwrespack <source.txt> <resident>
//
// Lines: "structure Name size", then its "field name typecode typename offset
// elementsize" lines; "#Name value" for a constant, the value an integer, a
// decimal number with a point (a Double) or a text in double quotes. ';' starts
// a comment line.
#include "lib/residents.h"
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "mwrespack: %s: %s\n", where.c_str(), why.c_str());
  std::exit(1);
}

ResidentConstant ParseConstant(std::istringstream& words, const std::string& where) {
  ResidentConstant constant;
  std::string value;
  words >> constant.Name;
  constant.Name.erase(0, 1);
  std::getline(words >> std::ws, value);
  if (constant.Name.empty() || value.empty()) Fail(where, "constant needs a name and a value");
  if (value.front() == '"') {
    if (value.size() < 2 || value.back() != '"') Fail(where, "unclosed text");
    constant.Kind = ResidentConstantKind::String;
    constant.Text = value.substr(1, value.size() - 2);
  } else if (value.find('.') != std::string::npos) {
    constant.Kind = ResidentConstantKind::Double;
    constant.Double = std::stod(value);
  } else {
    constant.Integer = std::stoll(value);
  }
  return constant;
}

void ParseLine(const std::string& line, const std::string& where, ResidentDeclarations& out) {
  std::istringstream words(line);
  std::string key;
  if (line.empty() || line[0] == ';') return;
  if (line[0] == '#') return out.Constants.push_back(ParseConstant(words, where));
  words >> key;
  if (key.empty()) return;
  if (key == "structure") {
    ResidentStructure& s = out.Structures.emplace_back();
    if (!(words >> s.Name >> s.Size)) Fail(where, "structure needs a name and a size");
    s.LargestAlignment = uint8_t(s.Size < 8 ? s.Size : 8);
  } else if (key == "field") {
    if (out.Structures.empty()) Fail(where, "field outside a structure");
    ResidentField& f = out.Structures.back().Fields.emplace_back();
    int typeCode = 0;
    if (!(words >> f.Name >> typeCode >> f.TypeName >> f.Offset >> f.ElementSize))
      Fail(where, "field needs name, type code, type name, offset and size");
    f.TypeCode = uint8_t(typeCode);
  } else {
    Fail(where, "unknown line '" + key + "'");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage", "mwrespack <source.txt> <resident>");
  std::ifstream in(argv[1]);
  if (!in) Fail(argv[1], "cannot be read");
  ResidentDeclarations declarations;
  int number = 0;
  for (std::string line; std::getline(in, line);)
    ParseLine(line, std::string(argv[1]) + ":" + std::to_string(++number), declarations);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!(out << ResidentFileImage(declarations)) || !out.flush()) Fail(argv[2], "cannot be written");
  return 0;
}
