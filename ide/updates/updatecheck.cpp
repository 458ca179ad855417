// The update check in the running IDE. The download thread touches only the
// downloaded body and the flags below, writing the result before the done flag; the
// GUI thread reads the result only after it has seen that flag, from timer 4, and
// writes the feed's file itself: a download cut short by the program's end leaves none.
#include <atomic>
#include <ctime>
#include <thread>

#include "build/buildcore.h"
#include "commands.h"
#include "dialogwindows.h"
#include "platform/gui/app.h"
#include "platform/gui/events.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/files.h"
#include "platform/system/http.h"
#include "preferences.h"
#include "shell.h"
#include "updatefeed.h"
#include "updates.h"

std::string UpdateFeedAddressForTests;

namespace {

constexpr const char* FeedAddress = "https://www.mallowscript.org/versions.xml";
// The download pages by catalog language. Only these are ever opened: the feed names none.
constexpr const char* DownloadPage = "https://www.mallowscript.org/download/";
constexpr const char* GermanDownloadPage = "https://www.mallowscript.org/de/download/";
constexpr const char* FrenchDownloadPage = "https://www.mallowscript.org/fr/download/";

bool UserRequested = false;                 // errors and "no new versions" are told only then
std::atomic<bool> DownloadDone{true};       // set by the thread after DownloadResult
std::atomic<bool> DownloadResult{false};    // the feed was downloaded
std::string DownloadedBody;                 // the feed, once DownloadResult is set
std::atomic<bool> DownloadCancelled{false}; // set at shutdown: the transfer gives up
std::thread Downloader;                     // joined by FinishUpdateCheck or at shutdown
bool CheckRunning = false;                  // from StartUpdateCheck to FinishUpdateCheck
DialogWindow* UpdatesWindow = nullptr;      // while the window is open

std::string CachedFeed() { return UpdateCheckFile; }
std::string DownloadedFeed() { return UpdateCheckFile + "_new"; }

// The fetch program downloads: the HTTP and TLS libraries stay out of the IDE.
void UpdateDownloadThread(std::string fetchProgram, std::string address) {
  pl::HttpOptions options;
  options.maximumBytes = 1 << 20;   // a feed lists a few dozen releases
  options.cancel = &DownloadCancelled;
  pl::HttpResult result = pl::HttpDownloadInChild(fetchProgram, address, options);
  DownloadedBody = std::move(result.body);
  DownloadResult.store(result.ok, std::memory_order_relaxed);
  DownloadDone.store(true, std::memory_order_release);
}

void CloseUpdatesWindow() {
  if (!UpdatesWindow) return;
  UpdatesWindow->DialogWindowClose(Prefs.Global.MemorizeWindow ? &Prefs.Updates : nullptr);
  UpdatesWindow = nullptr;
}

// Seconds since 1970 of the local time read as UTC, as LastUpdateCheck keeps them.
int64_t LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<int64_t>(timegm(&local));
}

void ShowUpdatesMessage(const std::string& key) {
  ShowMessageRequester(Language("Updates", "Title"), Language("Updates", key), 0);
}

void ShowUpdatesWindow(const std::vector<UpdateVersion>& releases) {
  bool hasPosition = Prefs.Updates.X != -1 || Prefs.Updates.Y != -1;
  if (!(UpdatesWindow = OpenDialogWindow("updates", WINDOW_Main, &Prefs.Updates))) return;
  EnsureWindowOnScreen(WINDOW_Updates);
  std::string message = Language("Updates", releases.size() == 1 ? "MessageSingle" : "MessageMulti") + ":\n\n";
  for (const UpdateVersion& release : releases) message += release.Name + "\n";
  pl::SetGadgetText(GADGET_Updates_Message, message);
  UpdatesWindow->DialogWindowSizeUpdate();
  pl::HideWindow(WINDOW_Updates, false);
  if (!hasPosition) {
    FlushEvents();
    pl::Rect area = pl::DesktopArea(0);
    pl::ResizeWindow(WINDOW_Updates, area.x + (area.width - pl::WindowWidth(WINDOW_Updates)) / 2,
                     area.y + (area.height - pl::WindowHeight(WINDOW_Updates)) / 2, pl::Ignore, pl::Ignore);
  }
}

UpdateVersion OwnVersion() {
  ParsedVersion parsed;
  ParseVersionText(DefaultCompiler.VersionText, parsed);
  return OwnUpdateVersion(parsed.Version, parsed.Beta);
}

// The downloaded feed becomes the cache, and what it holds that is new is shown.
void CompareWithCache() {
  std::vector<UpdateVersion> known, downloaded;
  ParseVersionsXml(CachedFeed(), known);   // missing or invalid: nothing is known
  if (!ParseVersionsXml(DownloadedFeed(), downloaded)) {
    if (UserRequested) ShowUpdatesMessage("Error");
    pl::DeleteFile(DownloadedFeed());
    return;
  }
  pl::DeleteFile(CachedFeed());
  pl::RenameFile(DownloadedFeed(), CachedFeed());
  int32_t versions = Prefs.Global.UpdateCheckVersions;
  std::vector<UpdateVersion> news = NewReleases(downloaded, known, OwnVersion(), versions);
  if (!news.empty()) ShowUpdatesWindow(news);
  else if (UserRequested) ShowUpdatesMessage(versions == 2 ? "NoUpdatesLTS" : versions == 0 ? "NoUpdatesBeta" : "NoUpdates");
  Prefs.Global.LastUpdateCheck = static_cast<int32_t>(LocalNow());
}

int64_t UpdatesWindowEvents(const WindowEvent& Event) {
  if (Event.IsFocusChange()) return 0;
  int gadget = Event.Kind == WindowEventKind::Menu ? Event.MenuItem : Event.Kind == WindowEventKind::Gadget ? Event.Gadget : -1;
  if (Event.Kind == WindowEventKind::CloseWindow || gadget == GADGET_Updates_Ok) {
    CloseUpdatesWindow();
  } else if (gadget == GADGET_Updates_Website) {
    OpenDownloadPage();
    CloseUpdatesWindow();
  } else if (gadget == GADGET_Updates_Settings) {
    if (Commands.OpenPreferencesWindow) Commands.OpenPreferencesWindow();
    CloseUpdatesWindow();
  } else if (Event.Kind == WindowEventKind::SizeWindow && UpdatesWindow) {
    UpdatesWindow->DialogWindowOnResize();
  }
  return 0;
}

// A download still under way is cancelled and joined: the thread kills the fetch
// program within a tenth of a second, whatever the transfer waits for.
void JoinDownloaderAtShutdown() {
  if (!Downloader.joinable()) return;
  DownloadCancelled = true;
  Downloader.join();
}

}  // namespace

void AutoCheckForUpdates() {
  UserRequested = false;
  if (IsUpdateCheckDue(Prefs.Global.UpdateCheckInterval, Prefs.Global.LastUpdateCheck, LocalNow())) StartUpdateCheck();
}

void CheckForUpdatesNow() {
  UserRequested = true;
  pl::DeleteFile(CachedFeed());   // every release the filters let through is told again
  StartUpdateCheck();
}

void StartUpdateCheck() {
  if (CheckRunning) return;   // the running check reports, and to the user when one asked now
  CloseUpdatesWindow();
  if (Downloader.joinable()) Downloader.join();
  CheckRunning = true;
  DownloadDone = false;
  DownloadCancelled = false;
  std::string address = UpdateFeedAddressForTests.empty() ? FeedAddress : UpdateFeedAddressForTests;
  Downloader = std::thread(UpdateDownloadThread, InstallPath + "compilers/" + pl::FetchProgramName, address);
  pl::AddWindowTimer(WINDOW_Main, TimerUpdateCheck, 500);
}

void FinishUpdateCheck() {
  if (!DownloadDone.load(std::memory_order_acquire)) return;
  pl::RemoveWindowTimer(WINDOW_Main, TimerUpdateCheck);
  if (Downloader.joinable()) Downloader.join();
  CheckRunning = false;
  bool written = DownloadResult.load(std::memory_order_relaxed) && pl::WriteFileBytes(DownloadedFeed(), DownloadedBody);
  DownloadedBody.clear();
  if (!written) {
    if (UserRequested) ShowUpdatesMessage("Error");
    pl::DeleteFile(DownloadedFeed());
    return;
  }
  CompareWithCache();
}

void OpenDownloadPage() {
  std::string language = Prefs.Global.CurrentLanguage;
  for (char& c : language) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  LaunchWebBrowser(language == "DEUTSCH" ? GermanDownloadPage : language == "FRANCAIS" ? FrenchDownloadPage : DownloadPage);
}

bool IsUpdateCheckRunning() { return CheckRunning; }

void ConnectUpdates() {
  Commands.CheckForUpdatesNow = CheckForUpdatesNow;
  Services.AutoCheckForUpdates = AutoCheckForUpdates;
  Dispatch.FinishUpdateCheck = FinishUpdateCheck;
  SetWindowHandler(WINDOW_Updates, UpdatesWindowEvents);
  auto stopThreads = Services.StopSubsystemThreads;
  Services.StopSubsystemThreads = [stopThreads] {
    CallService(stopThreads);
    JoinDownloaderAtShutdown();
  };
}
