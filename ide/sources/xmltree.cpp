// The project file's XML: parsing with expat into XmlNode trees, and the layout writer
// with its text normalisation and escaping.
#include "xmltree.h"

#include "atomicfile.h"
#include "platform/system/textcodec.h"
#include "platform/system/xml.h"

#include <cstdint>
#include <expat.h>

namespace {

// Turns XML text into a tree of owned nodes and writes such a tree back in one fixed layout. While
// reading, expat calls OnStart, OnText and OnEnd in document order; they share a ParseState whose
// Open stack tells which element receives the next child or text. Writing walks the tree
// recursively and normalises and escapes text on the way. An element with child elements is
// written without its own text, so mixed content does not survive a round trip.
constexpr char NamespaceSeparator = '\x01';

// A project file lists files and options: 64 MiB is far beyond any.
constexpr uint64_t MaxProjectFileSize = uint64_t(64) << 20;

// Trees are built, laid out and freed by recursion, so a document nested deeper
// than any project file is refused rather than let run out of stack.
constexpr size_t MaxDepth = 1000;

// Root owns the tree and Open only points into it. The pointers stay valid while Children vectors
// grow, because the nodes themselves stay put on the heap.
struct ParseState {
  XML_Parser Parser;
  std::unique_ptr<XmlNode> Root;
  std::vector<XmlNode*> Open;  // elements from the root to the current one
};

// expat gives "uri<sep>local<sep>prefix", "uri<sep>local" or "local".
void SetNames(XmlNode& node, std::string_view raw) {
  // With prefix p bound to urn:a, the element p:item arrives as urn:a, item and p, giving Name
  // "p:item" and ExpandedName "urn:a/item". The separator is a character XML 1.0 forbids, so it
  // cannot be part of a name.
  size_t first = raw.find(NamespaceSeparator);
  if (first == std::string_view::npos) {
    node.Name = node.ExpandedName = std::string(raw);
    return;
  }
  std::string_view uri = raw.substr(0, first);
  std::string_view rest = raw.substr(first + 1);
  size_t second = rest.find(NamespaceSeparator);
  std::string_view local = rest.substr(0, second);
  node.ExpandedName = std::string(uri) + "/" + std::string(local);
  node.Name = second == std::string_view::npos
                  ? std::string(local)
                  : std::string(rest.substr(second + 1)) + ":" + std::string(local);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* state = static_cast<ParseState*>(data);
  // Open holds the ancestors, so 1000 levels pass and the next one stops the parser. XML_Parse
  // then reports an error and ParseXmlText returns null.
  if (state->Open.size() >= MaxDepth) {
    XML_StopParser(state->Parser, XML_FALSE);
    return;
  }
  auto node = std::make_unique<XmlNode>();
  SetNames(*node, name);
  // The array alternates names and values and ends with a null. Attribute names have the same
  // separated form as element names, so a scratch node splits them; only the prefixed name is
  // kept.
  for (size_t i = 0; attributes[i]; i += 2) {
    XmlNode names;
    SetNames(names, attributes[i]);
    node->Attributes.emplace_back(names.Name, attributes[i + 1]);
  }
  // Taken before the move below, which leaves node empty.
  XmlNode* raw = node.get();
  if (state->Open.empty()) state->Root = std::move(node);
  else state->Open.back()->Children.push_back(std::move(node));
  state->Open.push_back(raw);
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto* state = static_cast<ParseState*>(data);
  if (!state->Open.empty()) state->Open.pop_back();
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto* state = static_cast<ParseState*>(data);
  if (state->Open.empty()) return;
  auto& children = state->Open.back()->Children;
  // Expat may deliver one run of text in several calls, so a piece that follows text is appended
  // to the same node. After a child element a new text node begins.
  if (children.empty() || children.back()->IsElement) {
    children.push_back(std::make_unique<XmlNode>());
    children.back()->IsElement = false;
  }
  children.back()->Text.append(text, size_t(length));
}

std::string Indent(int depth) { return std::string(size_t(depth) * 2, ' '); }

// Control characters XML 1.0 cannot carry are dropped, and bytes that are no UTF-8
// (surrogates and overlong forms included) become U+FFFD, so that a written project
// always reads back.
std::string XmlSafe(std::string_view text) {
  std::string out;
  // The cast to unsigned keeps the bytes of multi-byte characters, which a signed char would make
  // negative and so drop.
  for (char c : pl::DecodeText(std::string(text), pl::TextEncoding::Utf8))
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
  return out;
}

std::string Escape(std::string_view text, bool inAttribute) {
  std::string safe = XmlSafe(text);
  return inAttribute ? pl::EscapeXmlAttribute(safe) : pl::EscapeXmlText(safe);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Text content as laid out: runs of blanks cut to their first character, no blanks
// after a line break, no empty lines; several lines also lose the leading blanks.
std::vector<std::string> LayoutTextLines(std::string_view text) {
  // Starting with one empty line keeps lines.back() valid from the first character on.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The CR of a CR LF pair is skipped and the LF makes the break; a lone CR breaks the line by
    // itself.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\r' || c == '\n') { lines.emplace_back(); continue; }
    std::string& line = lines.back();
    // The first line keeps one leading blank for now, since whether it must go depends on how many
    // lines are kept in the end.
    if (IsBlank(c) && (lines.size() > 1 ? line.empty() : false)) continue;
    if (IsBlank(c) && !line.empty() && IsBlank(line.back())) continue;
    line += c;
  }
  std::vector<std::string> kept;
  for (std::string& line : lines)
    if (line.find_first_not_of(" \t") != std::string::npos) kept.push_back(std::move(line));
  // Runs are already cut, so at most one leading blank is left to erase. Two blanks and "a", a
  // line break and "b" give "a" and "b", while the first line alone would stay " a".
  if (kept.size() > 1 && IsBlank(kept[0][0])) kept[0].erase(0, 1);
  return kept;
}

// Adds no line break after the element: the caller does, the loop below for children and
// LayoutXmlDocument for the root. Names are written unescaped, so they must already be valid XML
// names.
void WriteElement(std::string& out, const XmlNode& node, int depth) {
  out += Indent(depth) + "<" + node.Name;
  for (const auto& [name, value] : node.Attributes) out += " " + name + "=\"" + Escape(value, true) + "\"";
  bool hasElements = false;
  for (const auto& child : node.Children) hasElements |= child->IsElement;
  if (hasElements) {
    out += ">\n";
    for (const auto& child : node.Children)
      if (child->IsElement) WriteElement(out, *child, depth + 1), out += "\n";
    out += Indent(depth) + "</" + node.Name + ">";
    return;
  }
  // Text of nothing but blanks and line breaks yields no lines, so such an element is written as
  // an empty tag.
  std::vector<std::string> lines = LayoutTextLines(node.ElementText());
  if (lines.empty()) {
    out += "/>";
  } else if (lines.size() == 1) {
    out += ">" + Escape(lines[0], false) + "</" + node.Name + ">";
  } else {
    out += ">\n";
    for (const std::string& line : lines) out += Indent(depth + 1) + Escape(line, false) + "\n";
    out += Indent(depth) + "</" + node.Name + ">";
  }
}

}  // namespace

std::string XmlNode::Attribute(std::string_view name) const {
  for (const auto& [key, value] : Attributes)
    if (key == name) return value;
  return "";
}

// Overwriting keeps the attribute's place and a new one goes last, so the written order stays
// stable.
void XmlNode::SetAttribute(std::string_view name, std::string_view value) {
  for (auto& [key, old] : Attributes)
    if (key == name) return void(old = value);
  Attributes.emplace_back(name, value);
}

const XmlNode* XmlNode::FirstChild(std::string_view name) const {
  for (const auto& child : Children)
    if (child->IsElement && child->Name == name) return child.get();
  return nullptr;
}

std::string XmlNode::ElementText() const {
  std::string text;
  for (const auto& child : Children)
    if (!child->IsElement) text += child->Text;
  return text;
}

// Empty text adds no text node. The returned reference outlives later additions to this parent,
// since the child lives on the heap.
XmlNode& XmlNode::AddChild(std::string_view name, std::string_view text) {
  auto child = std::make_unique<XmlNode>();
  child->Name = child->ExpandedName = std::string(name);
  if (!text.empty()) {
    auto textNode = std::make_unique<XmlNode>();
    textNode->IsElement = false;
    textNode->Text = std::string(text);
    child->Children.push_back(std::move(textNode));
  }
  Children.push_back(std::move(child));
  return *Children.back();
}

std::unique_ptr<XmlNode> ParseXmlText(std::string_view text) {
  // XML_Parse takes its length as an int, so a longer text is refused before the cast below.
  if (text.size() > size_t(INT32_MAX)) return nullptr;
  XML_Parser parser = XML_ParserCreateNS(nullptr, NamespaceSeparator);
  if (!parser) return nullptr;
  // Without triplets expat leaves out the prefix, and SetNames could not rebuild the name as
  // written.
  XML_SetReturnNSTriplet(parser, 1);
  ParseState state{parser};
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  // The last argument marks the end of input, which makes an unfinished document an error.
  bool ok = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok ? std::move(state.Root) : nullptr;
}

// Null stands for a failed read as well as for malformed XML; the caller cannot tell them apart.
std::unique_ptr<XmlNode> ParseXmlFile(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text, MaxProjectFileSize)) return nullptr;
  return ParseXmlText(text);
}

std::string LayoutXmlDocument(const XmlNode& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";
  WriteElement(out, root, 0);
  return out + "\n";
}
