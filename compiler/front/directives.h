// Compiler directives: the CompilerIf and CompilerSelect levels that raise and
// lower SkipDepth, CompilerError / CompilerWarning, and the EnableJS and
// HeaderSection blocks whose lines are copied as JavaScript.
#pragma once

// Runs before any other statement work: conditional directives (seen even while
// skipping), the raw lines of EnableJS / HeaderSection blocks, and the passing
// over of skipped statements. True when the statement was taken here.
bool CompileDirectiveOrSkip(const char* statementStart);

// Keyword statements reached only while compiling; each gets the cursor just
// after its word.
void CompileEnableJS(const char* afterWord);
void CompileHeaderSection(const char* afterWord);
void CompileCompilerError(const char* afterWord);
void CompileCompilerWarning(const char* afterWord);

// Open CompilerIf (127) before open CompilerSelect (128) at the program's end.
void CheckDirectivesClosed();
void ResetDirectives();
