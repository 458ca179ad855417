// A small XML tree for the project file: parsed through expat with namespaces
// resolved, built in memory by the writer, and laid out in the project file's fixed
// form (two-blank indentation, LF line ends, UTF-8).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XmlNode {
  bool IsElement = true;
  std::string Name;          // as written, with its prefix
  std::string ExpandedName;  // namespace + "/" + local name; the local name without one
  std::vector<std::pair<std::string, std::string>> Attributes;  // in document order
  std::string Text;          // the content of a text node
  std::vector<std::unique_ptr<XmlNode>> Children;

  std::string Attribute(std::string_view name) const;  // "" when missing
  void SetAttribute(std::string_view name, std::string_view value);
  const XmlNode* FirstChild(std::string_view name) const;  // first element of exactly that name
  std::string ElementText() const;                         // the text children joined
  XmlNode& AddChild(std::string_view name, std::string_view text = "");
};

// The root element of the document, or null when it does not parse.
std::unique_ptr<XmlNode> ParseXmlText(std::string_view text);
std::unique_ptr<XmlNode> ParseXmlFile(const std::string& path);

// The whole document: declaration, an empty line, the laid-out root and one LF.
std::string LayoutXmlDocument(const XmlNode& root);
