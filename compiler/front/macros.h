// Macros: definitions collected from the source (and the resident ones), the
// textual expansion of every statement before it is tokenized, UndefineMacro,
// and the report of an error that lies in expanded text.
#pragma once
#include <deque>
#include <string>
#include "lib/residents.h"

// The Macro statement (cursor just after the word); opens the body collection.
void BeginMacroDefinition(const char* afterWord);
// Every statement while a definition is open, EndMacro included.
void CollectMacroLine(const char* statementStart);
// The text to compile for the statement at statementStart: the statement itself,
// or its expansion followed by the rest of the line.
const char* ExpandStatementMacros(const char* statementStart);
void UndefineMacroStatement(const char* afterWord);
// End of the statement at start: ';', a ':' that is not '::', or the line's end;
// literals are passed over whole.
const char* FindStatementEnd(const char* start);
// UseModule: error 287 when a public macro of the module is already visible.
void CheckPublicMacroClash(const std::string& module);
// The statement being compiled comes from a macro's expansion.
bool InMacroExpansion();
// After a failed statement: when it lies in expanded text, the expansion is
// attached to the error report and written to the macro file.
void NoteMacroError();
// The macros the source defined outside modules, for "-r".
void CollectResidentMacros(std::deque<ResidentMacro>& into);
// Between compilations: source macros dropped, resident ones fresh.
void ResetMacros();
