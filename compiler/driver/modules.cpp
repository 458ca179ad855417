// The module order of start, reset and exit, one call per line. Reset runs
// after a failed compilation exactly as after a successful one.
#include "driver/modules.h"
#include "app/app.h"
#include "base/containers.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/options.h"
#include "decl/collections.h"
#include "decl/constants.h"
#include "decl/elements.h"
#include "decl/enumerations.h"
#include "decl/modules.h"
#include "decl/procedures.h"
#include "decl/prototypes.h"
#include "decl/structures.h"
#include "decl/variables.h"
#include "emit/literals.h"
#include "expr/compiletime.h"
#include "expr/expression.h"
#include "expr/librarycalls.h"
#include "emit/output.h"
#include "emit/script.h"
#include "front/keywords.h"
#include "front/datasections.h"
#include "front/reader.h"
#include "front/macros.h"
#include "front/statements.h"
#include "lib/loaders.h"

void InitAllModules() {
  CompilationPool.Reset();
  InitOutputBuffers();
  ResetParserState();
  ResetSourceReader();
  ResetStringLiterals();
  InitLibraryModules();
  RegisterCompileTimeFunctions();   // into the command table just created
  ResetMacros();
}

void ResetAllModules() {
  CompilationPool.Reset();
  ResetOutputBuffers();
  ResetOutputFiles();
  ResetEmissionState();
  ResetExpressionState();
  ResetLibraryCalls();
  ResetVariables();
  ResetLabels();
  ResetCollections();
  ResetNativeStructures();
  ResetConstants();
  ResetEnumerations();
  ResetProcedures();
  ResetStructures();   // keeps the resident structures and prototypes
  ResetPrototypes();
  ResetModules();
  ResetStringLiterals();
  ResetParserState();
  ResetAppPlugins();
  ResetLibraryModules();   // keeps the loaded descriptors, residents and imports
  ResetCompileTimeFunctions();
  ResetSourceReader();   // also empties the include-once registry
  MainSourceFile.Close();
  ClearPendingError();
  SkipDepth = 0;
  Options.SourceAlias.clear();
}

void FreeAllModules() {
  ResetStringLiterals();
  MainSourceFile.Close();
}
