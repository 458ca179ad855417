// Calls of library commands from BASIC code: the variant for the number of
// arguments written, the check and conversion of each argument for its
// parameter kind, and the "mallow_<Command>(...)" text with its result type.
#pragma once
#include <string>
#include "expr/expression.h"

struct LibraryCommand;

// True when the word names a library command the program may call now.
bool IsLibraryCommandName(std::string_view name);
// The call of the command FindLibraryCommand found for the name (a
// compile-time function gives its value); the tokenizer has just read `name(`.
ExpressionResult LibraryCallOperand(LibraryCommand& command, std::string_view name);
// The call as a statement of its own, its result dropped.
void CompileLibraryCallStatement(LibraryCommand& command, std::string_view name);
// An `await` was written: in a procedure it makes the procedure async, in the
// main code the launcher.
void NoteAwaitedCall();
bool MainCodeWaits();
void ResetLibraryCalls();
