// Import ... EndImport blocks: the import name of the block, and its lines
// declaring the JavaScript functions and variables that the program may use
// under their own names.
#pragma once
#include <string>

// `Import "name"`, the text after the keyword.
void CompileImportBlockStart(const char* afterWord);
void CompileEndImport();
bool ImportBlockOpen();
// One statement inside the block.
void CompileImportLine(const char* statementStart);
// After the name of a line: `As "script.name"` gives the JavaScript name, no As
// the name as written. The cursor ends on the statement's next operator.
bool ReadImportedScriptName(const std::string& name, std::string& scriptName);
// At the program's end: an Import without EndImport.
void CheckImportBlockClosed();
void ResetImportBlocks();
