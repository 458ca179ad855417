// XML trees: parsing through expat (optionally resolving namespaces) into a small
// owned tree, walking it, building one, and laying it out as text with a
// two-blank indent. A node owns its children; the document owns the root.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pl {

// Only ParseXmlNodes makes nodes of other kinds than Element.
enum class XmlNodeKind { Element, Comment, CData, Dtd, Instruction, Document };

struct XmlNode {
  XmlNodeKind kind = XmlNodeKind::Element;
  std::string name;           // local name when parsed with namespaces; an instruction's target, a DTD's root name
  std::string namespaceUri;   // filled only when parsed with namespaces
  std::vector<std::pair<std::string, std::string>> attributes;   // in document order
  std::string text;           // the character data directly inside, joined; a comment's, CDATA section's
                              // or instruction's content; a DTD's whole declaration
  std::vector<std::unique_ptr<XmlNode>> children;
  XmlNode* parent = nullptr;

  std::string Attribute(const std::string& key, const std::string& fallback = "") const;
  bool HasAttribute(const std::string& key) const;
  void SetAttribute(const std::string& key, const std::string& value);  // keeps the order set
  XmlNode* FirstChild(const std::string& childName) const;   // nullptr when none
  std::vector<XmlNode*> Children(const std::string& childName) const;
  XmlNode& AddChild(const std::string& childName);
};

struct XmlDocument {
  std::unique_ptr<XmlNode> root;
  std::string error;          // empty after a successful parse
  int errorLine = 0;
};

// With namespaces on, element names are split into namespaceUri and name through
// the xmlns declarations in scope, and the declarations are not kept as attributes.
XmlDocument ParseXml(const std::string& text, bool namespaces = false);
XmlDocument ParseXmlFile(const std::string& path, bool namespaces = false);
// Every node kind kept, for showing a document as it stands: root is a Document
// node whose children are the top-level nodes in order (the DTD, comments,
// instructions and the root element); comments, CDATA sections and
// instructions inside elements are children of their element, and the text of
// a CDATA section is not part of its element's text. Nothing inside the DTD's
// internal subset becomes a node.
XmlDocument ParseXmlNodes(const std::string& text);

// The declaration, an empty line, then one element per line indented two blanks
// per level; single-line text stays inline, longer text gets lines of its own.
// Runs of blanks and tabs in text shrink to their first character and blank lines
// are dropped. UTF-8, LF line ends, one LF at the end.
std::string FormatXml(const XmlNode& root);
std::string EscapeXmlAttribute(const std::string& value);
std::string EscapeXmlText(const std::string& value);

}  // namespace pl
