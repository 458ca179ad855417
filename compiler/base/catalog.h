// Message catalog: a "compiler.catalog" file of the installation that replaces
// the English message texts for one language (switch "-g"). Loaded at most once.
#pragma once
#include <string>

// 1 when a catalog of the language was found and its texts applied.
int LoadErrorCatalog(const std::string& language);
