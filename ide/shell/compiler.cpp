// The compiler child kept running in standby mode: started with MALLOWSCRIPT_HOME
// pointing at the installation, checked by its start line, waited for until
// READY, and ended with "END" (killed when it does not end in time).
#include <atomic>
#include <memory>

#include "platform/system/clock.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "shell.h"

CompilerRecord DefaultCompiler;

namespace {

std::unique_ptr<pl::Process> CompilerChild;
std::atomic<int> CompilerPid{0};  // read by the crash signal handler

std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

void ForgetChild() {
  CompilerChild.reset();
  CompilerPid = 0;
}

void ReportWrongResponse() {
  std::string text = LanguagePattern("Compiler", "ResponseError", "%product%", "Mallowscript");
  if (BuildMode) {
    pl::PrintErrorLine(text);
    ExitCode = 1;
  } else {
    ShowMessageRequester("Mallowscript", text, 0);
  }
}

}  // namespace

bool StartCompiler(CompilerRecord& Compiler) {
  StopCompiler(Compiler);
  Compiler.VersionText = "Mallowscript";
  Compiler.IsStarted = Compiler.IsReady = false;
  pl::ProcessOptions options;
  options.pipeInput = options.pipeOutput = true;
  options.setEnvironment["MALLOWSCRIPT_HOME"] = pl::GetPathPart(Compiler.Executable) + "../";
  CompilerChild = std::make_unique<pl::Process>();
  if (!CompilerChild->Start(Compiler.Executable, {"--standby"}, options)) {
    ForgetChild();  // counts as not ready; the build window says so when asked
    return false;
  }
  CompilerPid = CompilerChild->Pid();
  std::string line;
  std::vector<std::string> fields;
  if (CompilerChild->ReadLine(line, CompilerStartTimeout) == pl::ReadResult::Line) fields = TabFields(line);
  if (fields.size() < 3 || fields[0] != "STARTING") {
    CompilerChild->Kill();
    ForgetChild();
    ReportWrongResponse();
    return false;
  }
  Compiler.VersionText = fields[2];
  Compiler.IsStarted = true;
  return true;
}

bool WaitCompilerReady(CompilerRecord& Compiler, const std::function<void()>& Pump) {
  if (Compiler.IsReady) return true;
  if (!CompilerChild || !Compiler.IsStarted) return false;
  int64_t deadline = pl::ElapsedMilliseconds() + CompilerStartTimeout;
  std::string line;
  while (pl::ElapsedMilliseconds() < deadline) {
    pl::ReadResult result = CompilerChild->ReadLine(line, Pump ? 20 : int(deadline - pl::ElapsedMilliseconds()));
    if (result == pl::ReadResult::Closed) break;
    if (result == pl::ReadResult::Line && line == "READY") return Compiler.IsReady = true;
    if (Pump) Pump();
  }
  CompilerChild->Kill();  // silent or gone: it cannot serve this session
  ForgetChild();
  return false;
}

void StopCompiler(CompilerRecord& Compiler) {
  Compiler.IsReady = false;
  if (!CompilerChild) return;
  CompilerChild->WriteInput("END\n");
  CompilerChild->CloseInput();
  if (!CompilerChild->Wait(CompilerEndTimeout)) CompilerChild->Kill();
  CompilerChild->Wait(CompilerEndTimeout);
  ForgetChild();
}

int CompilerProcessId() { return CompilerPid.load(); }
