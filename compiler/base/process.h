// Outside programs: run from an argument vector (never through a shell), with
// standard output and standard error captured together through one pipe.
#pragma once
#include <functional>
#include <string>
#include <vector>

using ToolLineCallback = std::function<void(const std::string&)>;

// True when the program ended with status 0. The printed text goes to output on
// failure, and on success only with keepOutputOnSuccess. Each complete line
// (without its line feed, cut to 4,095 characters) is passed to the callback.
bool RunTool(const std::vector<std::string>& arguments, std::string* output,
             const ToolLineCallback& lineCallback = nullptr, bool keepOutputOnSuccess = false);

// Full path of a program found on PATH, or empty (the in-process "which").
std::string FindProgram(const std::string& name);
