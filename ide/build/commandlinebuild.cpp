// The command-line build: "mallowscript -b project.mwp [-T target...] [-q] [-r]" loads
// the project, builds the chosen targets with the console as the only report, prints a
// summary and writes the raised counters back into the project file.
#include "buildcore_private.h"

#include <cstdio>

#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "sources/sources.h"

namespace {

constexpr size_t SeparatorWidth = 78;
// Target names are cut or padded to this width so that the states line up: two spaces, 58 for the
// name, then the bracket.
constexpr size_t SummaryNameWidth = 58;

// What loading and saving the project needs of the IDE, with the console as its face.
class ConsoleSourcesHost : public SourcesHost {
 public:
  const Settings& Preferences() override { return Prefs; }
  std::string CompilerVersionText() override { return DefaultCompiler.VersionText; }
  // Counts up from 1, unique only within this host and so within one build run.
  int64_t GetUniqueID() override { return ++LastID; }
  bool IsCommandLineBuild() override { return true; }
  std::string Language(const std::string& group, const std::string& key) override {
    return Build.Language ? Build.Language(group, key) : SourcesHost::Language(group, key);
  }
  void ShowMessage(const std::string& title, const std::string& text) override { PrintLine(title + ": " + text); }
  // Nobody is there to answer, so every question counts as answered with no.
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void PrintLine(const std::string& text) override {
    if (Build.PrintLine) Build.PrintLine(text);
  }

 private:
  int64_t LastID = 0;
};

void Print(const std::string& line) {
  if (Build.PrintLine) Build.PrintLine(line);
}

void PrintUnlessQuiet(const std::string& line) {
  if (!QuietMode) Print(line);
}

// Any state other than failed or built is shown as a warning count.
std::string StateText(TargetState state, int newWarnings) {
  if (state == TargetState::Failed) return Text("Compiler", "StatusError");
  if (state == TargetState::Built) return Text("Compiler", "StatusOk");
  return TextWith("Compiler", "StatusWarning", "%count%", std::to_string(newWarnings));
}

// Targets named with -T, in project order, each name taking one target at most.
std::vector<CompileTarget*> ChooseNamedTargets(ProjectModel& project, std::vector<std::string> names) {
  std::vector<CompileTarget*> chosen;
  for (CompileTarget& target : project.ProjectTargets) {
    for (auto name = names.begin(); name != names.end(); ++name) {
      if (*name != target.Name) continue;
      chosen.push_back(&target);
      // Erasing ends the use of the iterator, so the loop must be left at once. It also spends the
      // name: with two targets called "A", one -T A picks the first and a second -T A picks the
      // other.
      names.erase(name);
      break;
    }
  }
  // Names still left matched no target. They are reported, but the build goes on with those that
  // were found.
  for (const std::string& name : names) Print(Text("Compiler", "TargetNotFound") + ": " + name);
  return chosen;
}

// Without names the enabled targets are built, or the default target when none is enabled. Names
// that match nothing do not fall back to these, so the result can be empty.
std::vector<CompileTarget*> ChooseTargets(ProjectModel& project, const std::vector<std::string>& names) {
  if (!names.empty()) return ChooseNamedTargets(project, names);
  std::vector<CompileTarget*> chosen;
  for (CompileTarget& target : project.ProjectTargets)
    if (target.IsEnabled) chosen.push_back(&target);
  if (chosen.empty() && project.DefaultTarget) chosen.push_back(project.DefaultTarget);
  return chosen;
}

void PrintTotals(const std::vector<std::string>& summary, const TargetBuildTotals& totals) {
  if (QuietMode) return;
  Print(std::string(SeparatorWidth, '-'));
  Print("");
  for (const std::string& line : summary) Print(line);
  Print("");
  auto count = [](const char* key, int number) {
    if (number >= 1) Print("  " + TextWith("Compiler", key, "%count%", std::to_string(number)));
  };
  count("BuildStatsNoError", totals.Successes);
  count("BuildStatsError", totals.Failures);
  count("BuildStatsWarning", totals.Warnings);
  if (totals.Aborted) Print("  " + Text("Compiler", "BuildStatsAborted"));
  Print("");
}

}  // namespace

// True only if no target failed and the project could be saved where saving was allowed. The
// project is loaded and its targets chosen before the wait for the compiler, so a wrong file or
// name ends the build without it. CommandLineBuildMode must already be set, since ReportLine sends
// compiler lines to the console only then.
bool BuildTargetsFromCommandLine(const CommandLineBuildRequest& request) {
  ConsoleSourcesHost host;
  ProjectModel project;
  if (!LoadProject(project, request.ProjectFile, host)) return false;
  std::vector<CompileTarget*> targets = ChooseTargets(project, request.TargetNames);
  if (targets.empty()) {
    Print(Text("Compiler", "NoTargets"));
    return false;
  }
  if (!WaitCompilerReady(false)) return false;
  std::vector<std::string> summary;
  TargetBuildHooks hooks;
  hooks.Started = [](const CompileTarget& target) {
    PrintUnlessQuiet(std::string(SeparatorWidth, '-'));
    PrintUnlessQuiet("  " + TextWith("Compiler", "BuildStart", "%target%", target.Name));
    PrintUnlessQuiet(std::string(SeparatorWidth, '-'));
  };
  hooks.Finished = [&summary](const CompileTarget& target, TargetState state, int newWarnings) {
    if (state == TargetState::Built) PrintUnlessQuiet(Text("Compiler", "BuildSuccess"));
    // In quiet mode the usual heading is missing, so a failure names its target here.
    if (state == TargetState::Failed && QuietMode)
      Print("-- " + TextWith("Compiler", "TargetBuildError", "%target%", target.Name));
    std::string name = target.Name.substr(0, SummaryNameWidth);
    // Pads short names: "Demo" gets 54 spaces after it.
    name.resize(SummaryNameWidth, ' ');
    summary.push_back("  " + name + "[ " + StateText(state, newWarnings) + " ]");
    PrintUnlessQuiet("");
  };
  // The hooks fill the summary during this call, so it is complete when PrintTotals shows it.
  TargetBuildTotals totals = BuildTargetSequence(targets, project.Settings.ProjectFileName, hooks);
  PrintTotals(summary, totals);
  // The counters are written back; a project file that cannot be written fails the build.
  if (!request.ReadOnly && !SaveProject(project, false, host)) {
    // Written straight to the error stream, so it appears in quiet mode and without a PrintLine
    // hook.
    std::fprintf(stderr, "%s\n%s\n", Text("Project", "SaveError").c_str(), project.Settings.ProjectFileName.c_str());
    return false;
  }
  // Warnings alone do not fail the build.
  return totals.Failures == 0;
}
