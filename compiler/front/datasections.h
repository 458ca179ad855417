// Data sections: DataSection / EndDataSection, the Data items, the labels that
// name positions in the data, Read and Restore, and the script text that holds
// the data array and the labels' indexes. Labels exist only inside data.
#pragma once
#include <string>
#include <string_view>

// Statements; `arguments` is the text after the keyword.
void CompileDataSection(const char* arguments);
void CompileEndDataSection(const char* arguments);
void CompileData(const char* arguments, bool stringType);
void CompileRead(const char* arguments, bool stringType);
void CompileRestore(const char* arguments);
// A line `Name:` defines a label; true when the statement at `start` was one.
bool CompileLabelLine(std::string_view name, const char* afterName);
bool InDataSection();
// A label defined so far that a reference here would reach (a pending module
// prefix applied and consumed).
bool IsLabelName(const std::string& name);

// Label references made in the current procedure, module or main program are
// checked at its end: at EndProcedure, EndModule and the program's end.
void CheckLabelReferences();
// At EndModule: the aliases of labels the module's procedures use.
void WriteModuleLabelAliases();
// At a procedure's start.
void ClearProcedureLabels();
// At the program's end: a DataSection still open is an error; `@name()` items
// of procedures declared after them get their function names.
void FinishDataSections();

// Script head: the data pointer, the labels' indexes and aliases, when the
// program has data; the data array goes into the declaration text.
void WriteDataSectionHeader();
void ResetLabels();
