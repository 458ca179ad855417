// Stops through an async-signal-safe handler: it only records the signal and
// kills the tool group; the cleanup runs on the main path at a stop point.
#include "base/stops.h"
#include "base/files.h"
#include "base/options.h"
#include <signal.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int HangUpStop = -1;  // the stop that comes from the IDE closing the pipe

std::atomic<int> StopSignal{0};
std::atomic<pid_t> ToolGroup{0};
std::atomic<bool> AreStopsHeld{false};

void KillToolGroup() {
  if (pid_t group = ToolGroup.load()) kill(-group, SIGKILL);
}

void OnEndSignal(int signalNumber) {
  if (!AreStopsHeld.load() && !ToolGroup.load()) {
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);  // delivered as this handler returns
    return;
  }
  StopSignal = signalNumber;
  KillToolGroup();
}

}  // namespace

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before {};
    sigaction(signalNumber, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signalNumber, &action, nullptr);  // nohup's stays
  }
}

void HoldStops(bool isHeld) {
  AreStopsHeld = isHeld;
  if (!isHeld) EndIfStopped();
}

bool IsStopRequested() { return StopSignal.load() != 0; }

void RequestStop() {
  int none = 0;
  StopSignal.compare_exchange_strong(none, HangUpStop);
  KillToolGroup();
}

void SetToolGroup(pid_t group) { ToolGroup = group; }

void EndIfStopped() {
  int signalNumber = StopSignal.load();
  if (!signalNumber) return;
  KillToolGroup();
  if (!Options.KeepAppDirectory) DeleteAppTempDirectory();
  std::fflush(nullptr);
  if (signalNumber != HangUpStop) {
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
  }
  std::_Exit(1);
}
