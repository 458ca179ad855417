// What the project files of this folder share: the section lookup, the root test and
// the reader and writer of the whole document.
#pragma once

#include "sources.h"
#include "xmltree.h"

// The first "section" of that name below parent, or null (also when its minversion is
// above the version this IDE reads).
const XmlNode* FindProjectSection(const XmlNode& parent, std::string_view name);
bool IsProjectRoot(const XmlNode& root);
int64_t ParseProjectDate(const std::string& text);  // 0 for "", -1 when it does not fit

// Reads the sections of a parsed project file into the project, whose settings hold
// their values from before reading.
void ReadProjectDocument(const XmlNode& root, ProjectModel& project, SourcesHost& host);
std::unique_ptr<XmlNode> BuildProjectDocument(ProjectModel& project, SourcesHost& host);
