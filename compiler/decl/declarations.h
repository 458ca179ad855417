// Declaration statements: Define, Global, Protected, Shared, Static, the
// explicit mode and the procedure statements, dispatched from their keyword.
#pragma once
#include <string>
#include <string_view>

// Compiles the statement when `word` is one of these keywords; false otherwise.
// `arguments` is the text after the keyword.
bool CompileDeclarationStatement(std::string_view word, const char* arguments);
// The runtime's registration lines of every item marked Runtime (script head).
void WriteRuntimeRegistrations();
