// Stand-ins for the steps of app building and the optimizer run until they are
// built: each reports plainly that the step is not available.
#include "app/app.h"
#include "base/errors.h"

namespace {
void NotAvailable(const char* what) {
  SetErrorText(std::string(what) + " is not available in this version of the compiler.");
}
}  // namespace

void RunOptimizer(const std::string&) { NotAvailable("The JavaScript optimizer"); }
void CreateCordovaProject(const std::string&) { NotAvailable("Building apps"); }
void BuildCordovaApp(const std::string&) { NotAvailable("Building apps"); }
void CreateAppIcons(const std::string&) { NotAvailable("Building apps"); }
void FinishAppBuild(const std::string&) { NotAvailable("Building apps"); }
