// expat callbacks build the tree; the layout writer walks it back out.
#include "platform/system/xml.h"

#include "platform/system/files.h"

#include <expat.h>

namespace pl {

namespace {

// U+0001 is not a legal XML 1.0 character, so it cannot occur in a name or URI and the first one
// found is where expat joined the two.
constexpr char NamespaceSeparator = '\x01';

// Trees are laid out and freed by recursion, so a document nested deeper than
// any file of ours is refused rather than let run out of stack.
constexpr int MaxDepth = 1000;

// Handed to expat as user data. It lives on the stack of ParseXml or ParseXmlNodes, which suffices
// because the whole parse ends before they return. Both fill it by position, so the order of the
// fields matters.
struct ParseState {
  XML_Parser parser;
  XmlDocument* document;
  int depth = 0;
  // The innermost open element. ParseXml starts with null; ParseXmlNodes starts with its Document
  // node, which takes the top-level nodes.
  XmlNode* current = nullptr;
  bool namespaces;
  // Only for ParseXmlNodes: the text parsed, the open CDATA section and DTD.
  const std::string* input = nullptr;
  XmlNode* cdata = nullptr;
  XmlNode* dtd = nullptr;
  // Byte offset into input, or -1 when the start was not found.
  int64_t dtdStart = 0;
};

// "uri<sep>local" into its parts (expat's form in namespace mode).
void SplitName(const std::string& expanded, bool namespaces, std::string& uri, std::string& local) {
  // With namespaces on, "urn:a\x01item" gives "urn:a" and "item"; a name in no namespace has no
  // separator and stays whole.
  size_t separator = namespaces ? expanded.find(NamespaceSeparator) : std::string::npos;
  uri = separator == std::string::npos ? "" : expanded.substr(0, separator);
  local = separator == std::string::npos ? expanded : expanded.substr(separator + 1);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* state = static_cast<ParseState*>(data);
  // depth counts the open elements, so 1000 may be open and the next one stops the parse. The
  // message is set here because ParseAndFree would otherwise report expat's own text for a stopped
  // parser.
  if (state->depth >= MaxDepth) {
    state->document->error = "elements nested too deeply";
    XML_StopParser(state->parser, XML_FALSE);
    return;
  }
  ++state->depth;
  std::unique_ptr<XmlNode> node = std::make_unique<XmlNode>();
  SplitName(name, state->namespaces, node->namespaceUri, node->name);
  // expat passes names and values alternately, ended by a null name.
  for (int i = 0; attributes[i]; i += 2) {
    std::string uri, local;
    SplitName(attributes[i], state->namespaces, uri, local);
    node->attributes.emplace_back(local, attributes[i + 1]);
  }
  // Taken before the move empties node; the element itself stays at the same address on the heap.
  XmlNode* raw = node.get();
  if (state->current) {
    node->parent = state->current;
    state->current->children.push_back(std::move(node));
  } else {
    state->document->root = std::move(node);
  }
  state->current = raw;
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto* state = static_cast<ParseState*>(data);
  if (!state->current) return;   // an empty element's end after the parse was stopped
  --state->depth;
  // Closing the root of a ParseXml tree makes this null again, as the root has no parent.
  state->current = state->current->parent;
}

// expat may deliver one run of text in several calls, and the pieces are not null-terminated,
// hence the append with a length.
void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto* state = static_cast<ParseState*>(data);
  // ParseXml sets no CDATA handlers, so there cdata stays null and a section's content joins its
  // element's text.
  if (state->cdata) state->cdata->text.append(text, size_t(length));
  else if (state->current) state->current->text.append(text, size_t(length));
}

// ---- The other node kinds (ParseXmlNodes)

XmlNode* AddNode(ParseState& state, XmlNodeKind kind, const std::string& name, const std::string& text) {
  // While a DTD is open, comments and instructions belong to its internal subset and get no node.
  // Callers must cope with the null result.
  if (!state.current || state.dtd) return nullptr;
  XmlNode& node = state.current->AddChild(name);
  node.kind = kind;
  node.text = text;
  return &node;
}

void XMLCALL OnComment(void* data, const XML_Char* text) {
  AddNode(*static_cast<ParseState*>(data), XmlNodeKind::Comment, "", text);
}

void XMLCALL OnInstruction(void* data, const XML_Char* target, const XML_Char* content) {
  AddNode(*static_cast<ParseState*>(data), XmlNodeKind::Instruction, target, content ? content : "");
}

void XMLCALL OnCDataStart(void* data) {
  auto* state = static_cast<ParseState*>(data);
  state->cdata = AddNode(*state, XmlNodeKind::CData, "", "");
}

void XMLCALL OnCDataEnd(void* data) { static_cast<ParseState*>(data)->cdata = nullptr; }

void XMLCALL OnDoctypeStart(void* data, const XML_Char* name, const XML_Char*, const XML_Char*, int) {
  auto* state = static_cast<ParseState*>(data);
  state->dtd = AddNode(*state, XmlNodeKind::Dtd, name ? name : "", "");
  // The event comes where the declaration's name ends or its internal subset begins.
  int64_t at = XML_GetCurrentByteIndex(state->parser);
  // Searching backwards from the event finds the declaration itself, even when an earlier comment
  // contains the same word.
  size_t start = at < 0 ? std::string::npos : state->input->rfind("<!DOCTYPE", size_t(at));
  state->dtdStart = start == std::string::npos ? -1 : int64_t(start);
}

// The DTD's text is its declaration as written, from "<!DOCTYPE" to its ">".
void XMLCALL OnDoctypeEnd(void* data) {
  auto* state = static_cast<ParseState*>(data);
  if (!state->dtd) return;
  // This event is the closing ">", so adding its length gives the offset just past it: in
  // "<!DOCTYPE a>" that is 11 + 1 = 12, and the text is bytes 0 to 11.
  int64_t end = XML_GetCurrentByteIndex(state->parser) + XML_GetCurrentByteCount(state->parser);
  int64_t size = int64_t(state->input->size());
  if (state->dtdStart >= 0 && state->dtdStart <= end && end <= size)
    state->dtd->text = state->input->substr(size_t(state->dtdStart), size_t(end - state->dtdStart));
  // From here on AddNode accepts nodes again.
  state->dtd = nullptr;
}

// Text as the layout writes it: blank runs shrink, lines are trimmed at the
// start, empty lines go.
std::vector<std::string> NormalisedLines(const std::string& text) {
  // For example, "a  b\r\n\r\n  c " gives the two lines "a b" and "c".
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  for (char c : text) {
    bool blank = c == ' ' || c == '\t';
    // CRLF flushes twice, but the second flush finds an empty line and adds nothing.
    if (c == '\n' || c == '\r') flush();
    else if (blank && (line.empty() || line.back() == ' ' || line.back() == '\t')) continue;
    else line += c;
  }
  // The last line usually has no line break after it to flush it.
  flush();
  return lines;
}

// Text is written ahead of the children, since the tree does not record where between them it
// stood: "x<b/>y" inside an element comes out as the line "xy" and then <b/>. kind is not
// consulted, so the tree should hold Element nodes only.
void WriteNode(const XmlNode& node, int depth, std::string& out) {
  std::string indent(size_t(depth) * 2, ' ');
  out += indent + "<" + node.name;
  for (const auto& [key, value] : node.attributes) out += " " + key + "=\"" + EscapeXmlAttribute(value) + "\"";
  std::vector<std::string> lines = NormalisedLines(node.text);
  // Text of nothing but blanks and line breaks counts as none, so such an element is written in
  // the short form.
  if (lines.empty() && node.children.empty()) {
    out += "/>\n";
    return;
  }
  out += ">";
  if (lines.size() == 1 && node.children.empty()) {
    out += EscapeXmlText(lines[0]) + "</" + node.name + ">\n";
    return;
  }
  out += "\n";
  for (const std::string& line : lines) out += indent + "  " + EscapeXmlText(line) + "\n";
  for (const auto& child : node.children) WriteNode(*child, depth + 1, out);
  out += indent + "</" + node.name + ">\n";
}

// Each input character is looked at once, so the "&" of an entity just written is not escaped
// again.
std::string Escape(const std::string& value, bool forAttribute) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      // Escaping this in text as well keeps "]]>" out, which XML forbids in character data.
      case '>': out += "&gt;"; break;
      case '"': out += forAttribute ? "&quot;" : "\""; break;
      case '\'': out += forAttribute ? "&apos;" : "'"; break;
      // A parser turns a literal line break in an attribute value into a blank; a character
      // reference survives being read back.
      case '\n': out += forAttribute ? "&#10;" : "\n"; break;
      case '\r': out += forAttribute ? "&#13;" : "\r"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// An attribute that is present but empty yields "", not the fallback.
std::string XmlNode::Attribute(const std::string& key, const std::string& fallback) const {
  for (const auto& [name, value] : attributes) {
    if (name == key) return value;
  }
  return fallback;
}

bool XmlNode::HasAttribute(const std::string& key) const {
  for (const auto& attribute : attributes) {
    if (attribute.first == key) return true;
  }
  return false;
}

// A known key keeps its place and only its value changes; a new one goes to the end.
void XmlNode::SetAttribute(const std::string& key, const std::string& value) {
  for (auto& attribute : attributes) {
    if (attribute.first == key) {
      attribute.second = value;
      return;
    }
  }
  attributes.emplace_back(key, value);
}

// Looks at direct children only. The pointer is still owned by this node and dies with the child.
XmlNode* XmlNode::FirstChild(const std::string& childName) const {
  for (const auto& child : children) {
    if (child->name == childName) return child.get();
  }
  return nullptr;
}

std::vector<XmlNode*> XmlNode::Children(const std::string& childName) const {
  std::vector<XmlNode*> found;
  for (const auto& child : children) {
    if (child->name == childName) found.push_back(child.get());
  }
  return found;
}

// The reference stays valid as more children are added, because only the owning pointers move. The
// child points back at this node, which must therefore keep its address.
XmlNode& XmlNode::AddChild(const std::string& childName) {
  children.push_back(std::make_unique<XmlNode>());
  children.back()->name = childName;
  children.back()->parent = this;
  return *children.back();
}

namespace {

// Runs the parser over the whole text and frees it; on a fault the document keeps
// the first error and its line, and no tree.
void ParseAndFree(XML_Parser parser, const std::string& text, XmlDocument& document) {
  // XML_TRUE marks the text as complete, so empty input or an unclosed element is an error.
  if (XML_Parse(parser, text.data(), int(text.size()), XML_TRUE) == XML_STATUS_ERROR) {
    if (document.error.empty()) document.error = XML_ErrorString(XML_GetErrorCode(parser));
    // The line must be read before the parser is freed.
    document.errorLine = int(XML_GetCurrentLineNumber(parser));
    document.root.reset();
  }
  XML_ParserFree(parser);
}

}  // namespace

XmlDocument ParseXml(const std::string& text, bool namespaces) {
  XmlDocument document;
  XML_Parser parser = namespaces ? XML_ParserCreateNS("UTF-8", NamespaceSeparator)
                                 : XML_ParserCreate("UTF-8");
  ParseState state{parser, &document, 0, nullptr, namespaces};
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  ParseAndFree(parser, text, document);
  return document;
}

XmlDocument ParseXmlNodes(const std::string& text) {
  XmlDocument document;
  // With this node in place before the parse, OnStart finds a current node even for the root
  // element and never replaces the document's root.
  document.root = std::make_unique<XmlNode>();
  document.root->kind = XmlNodeKind::Document;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  // The Document node does not count towards the depth. Namespaces are off, so names keep their
  // prefixes and xmlns declarations stay as attributes.
  ParseState state{parser, &document, 0, document.root.get(), false, &text};
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetCommentHandler(parser, OnComment);
  XML_SetProcessingInstructionHandler(parser, OnInstruction);
  XML_SetCdataSectionHandler(parser, OnCDataStart, OnCDataEnd);
  XML_SetDoctypeDeclHandler(parser, OnDoctypeStart, OnDoctypeEnd);
  ParseAndFree(parser, text, document);
  return document;
}

XmlDocument ParseXmlFile(const std::string& path, bool namespaces) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  // An unreadable file gives a null root and errorLine 0, as no line was parsed.
  if (!bytes) {
    XmlDocument document;
    document.error = "cannot read the file";
    return document;
  }
  return ParseXml(*bytes, namespaces);
}

std::string FormatXml(const XmlNode& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";
  WriteNode(root, 0, out);
  return out;
}

std::string EscapeXmlAttribute(const std::string& value) { return Escape(value, true); }
std::string EscapeXmlText(const std::string& value) { return Escape(value, false); }

}  // namespace pl
