// What the settings readers and writers of a source share: the names of its companion
// files and the line handling of "project.cfg".
#pragma once

#include "sources.h"

namespace settings_files {

std::string CfgFileName(const SourceFile& source);         // the source's name + ".cfg"
std::string ProjectCfgFileName(const SourceFile& source);  // "project.cfg" in its folder
std::vector<std::string> SplitLines(std::string_view text); // LF breaks, a CR before them dropped
bool IsSectionHeader(std::string_view line);               // first non-blank character "["

// Finds the section header of a source: the exact name first, the name in any letter
// case only when no exact section exists. Returns the header's line index or -1.
int FindSection(const std::vector<std::string>& lines, const std::string& filePart);

}  // namespace settings_files
