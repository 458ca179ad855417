// The update check in the running IDE against a loopback server serving fixture feeds
// (newer, older, equal, malformed, huge, slow, missing): what the user is told, the
// Updates window and its links, the cache that remembers what was told, and a second
// check while one runs joining it. Nothing reaches beyond this machine: the feed comes
// from the test-only address, and the browser is a stand-in on PATH.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "commands.h"
#include "mainwindow.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/windows.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"
#include "preferences.h"
#include "shell.h"
#include "platform/gui/events.h"
#include "platform/system/clock.h"
#include "testing/gui_test_support.h"
#include "updates/updates.h"

namespace {

std::string Feed(const std::string& versions) {
  return "<?xml version=\"1.0\"?>\n<versions xmlns=\"https://www.mallowscript.org/xml\">" + versions + "</versions>";
}
std::string Version(const char* name, const char* number, const char* category = "final") {
  return std::string("<version category=\"") + category + "\" name=\"" + name + "\" number=\"" + number + "\"/>";
}

struct FeedServer {
  httplib::Server Server;
  std::thread Serving;
  std::atomic<int> Requests{0};
  std::string Base;
  FeedServer() {
    auto serve = [this](const std::string& path, std::string body, int delayMs = 0) {
      Server.Get(path, [this, body, delayMs](const httplib::Request&, httplib::Response& response) {
        ++Requests;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        response.set_content(body, "text/xml");
      });
    };
    serve("/newer", Feed(Version("Mallowscript 3.20", "3.20") + Version("Mallowscript 3.10", "3.10")));
    serve("/two", Feed(Version("Mallowscript 3.20", "3.20") + Version("Mallowscript 4.10", "4.10")));
    serve("/older", Feed(Version("Mallowscript 3.00", "3.00")));
    serve("/equal", Feed(Version("Mallowscript 3.10", "3.10") + Version("Mallowscript 3.10 fix", "3.10", "bugfix")));
    serve("/beta", Feed(Version("Mallowscript 3.30 Beta 1", "3.30", "beta")));
    serve("/malformed", Feed("<version category=\"final\" name=\"x\"").substr(0, 90));
    serve("/huge", Feed(std::string(3 << 20, ' ') + Version("Mallowscript 9.00", "9.00")));
    serve("/slow", Feed(Version("Mallowscript 3.40", "3.40")), 2000);
    int port = Server.bind_to_any_port("127.0.0.1");
    Serving = std::thread([this] { Server.listen_after_bind(); });
    while (!Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Base = "http://127.0.0.1:" + std::to_string(port);
  }
  ~FeedServer() { Server.stop(), Serving.join(); }
};

std::vector<std::string> Boxes;   // message boxes: title|text
std::string Home;

// Handles events until the condition holds; every event waited for is dispatched too,
// timer 4's among them.
bool Pump(const std::function<bool()>& condition, int milliseconds) {
  int64_t deadline = pl::ElapsedMilliseconds() + milliseconds;
  while (!condition() && pl::ElapsedMilliseconds() < deadline) {
    FlushEvents();
    DispatchWindowEvent(Services.NextEvent(false));
    pl::Event next = pl::WaitEvent(20);
    if (next.kind != pl::EventKind::None) pl::PostEvent(next);
  }
  return condition();
}
bool CheckEnded() { return Pump([] { return !IsUpdateCheckRunning(); }, 20000); }
void PumpFor(int milliseconds) { Pump([] { return false; }, milliseconds); }

// One check from this feed, by the menu or automatically, to its end.
void Check(FeedServer& server, const std::string& path, bool byMenu) {
  Boxes.clear();
  UpdateFeedAddressForTests = server.Base + path;
  if (byMenu) {
    CheckForUpdatesNow();
  } else {
    Prefs.Global.UpdateCheckInterval = 0;
    AutoCheckForUpdates();
  }
  EXPECT_TRUE(CheckEnded()) << path;
  PumpFor(100);
}

std::string UpdatesMessage() {
  return pl::IsWindow(WINDOW_Updates) ? pl::GetGadgetText(GADGET_Updates_Message) : "(no window)";
}

void ClickUpdates(int gadget) {
  WindowEvent event;
  event.Kind = WindowEventKind::Gadget, event.Window = WINDOW_Updates, event.Gadget = gadget;
  DispatchWindowEvent(event);
  PumpFor(50);
}

void RunScenarios(FeedServer& server) {
  const std::string told = Language("Updates", "Title") + "|";
  Check(server, "/newer", true);
  EXPECT_EQ(UpdatesMessage(), Language("Updates", "MessageSingle") + ":\n\nMallowscript 3.20\n");
  EXPECT_TRUE(Boxes.empty());
  EXPECT_GT(Prefs.Global.LastUpdateCheck, 0);
  ClickUpdates(GADGET_Updates_Website);   // the fixed download page, in the stand-in browser
  EXPECT_TRUE(Pump([] { return pl::FileExists(Home + "browser.record"); }, 10000));
  EXPECT_EQ(pl::ReadFileBytes(Home + "browser.record").value_or(""), "https://www.mallowscript.org/download/\n");
  EXPECT_FALSE(pl::IsWindow(WINDOW_Updates));

  Check(server, "/newer", false);   // told before: the automatic check stays silent
  EXPECT_FALSE(pl::IsWindow(WINDOW_Updates));
  EXPECT_TRUE(Boxes.empty());
  Check(server, "/two", false);     // only what is new since; 4.10 sorts above 3.20
  EXPECT_EQ(UpdatesMessage(), Language("Updates", "MessageSingle") + ":\n\nMallowscript 4.10\n");
  ClickUpdates(GADGET_Updates_Ok);
  Check(server, "/two", true);      // the menu forgets what was told
  EXPECT_EQ(UpdatesMessage(), Language("Updates", "MessageMulti") + ":\n\nMallowscript 4.10\nMallowscript 3.20\n");
  ClickUpdates(GADGET_Updates_Ok);

  Prefs.Global.UpdateCheckVersions = 1;
  for (const char* path : {"/older", "/equal", "/beta"}) {
    Check(server, path, true);
    EXPECT_EQ(Boxes, std::vector<std::string>{told + Language("Updates", "NoUpdates")}) << path;
    EXPECT_FALSE(pl::IsWindow(WINDOW_Updates)) << path;
  }
  Prefs.Global.UpdateCheckVersions = 0;
  Check(server, "/older", true);
  EXPECT_EQ(Boxes, std::vector<std::string>{told + Language("Updates", "NoUpdatesBeta")});

  // A bad download keeps the cache and the date; only the menu's check says so.
  std::string cache = UpdateCheckFile;
  int32_t lastCheck = Prefs.Global.LastUpdateCheck = 1000;
  std::string cached = pl::ReadFileBytes(cache).value_or("");
  for (const char* path : {"/malformed", "/huge", "/missing"}) {
    pl::WriteFileBytes(cache, cached);   // the menu's check below deletes it
    Check(server, path, false);
    EXPECT_TRUE(Boxes.empty()) << path;
    EXPECT_EQ(pl::ReadFileBytes(cache).value_or(""), cached) << path;
    EXPECT_FALSE(pl::FileExists(cache + "_new")) << path;
    Check(server, path, true);
    EXPECT_EQ(Boxes, std::vector<std::string>{told + Language("Updates", "Error")}) << path;
  }
  EXPECT_EQ(Prefs.Global.LastUpdateCheck, lastCheck);

  // A slow feed: the IDE keeps handling events, and a second request joins the first.
  Boxes.clear();
  int before = server.Requests;
  UpdateFeedAddressForTests = server.Base + "/slow";
  Prefs.Global.UpdateCheckInterval = 0;
  AutoCheckForUpdates();
  PumpFor(300);
  EXPECT_TRUE(IsUpdateCheckRunning());
  CheckForUpdatesNow();
  EXPECT_TRUE(CheckEnded());
  PumpFor(100);
  EXPECT_EQ(server.Requests - before, 1);
  EXPECT_EQ(UpdatesMessage(), Language("Updates", "MessageSingle") + ":\n\nMallowscript 3.40\n");
  bool settingsOpened = false;
  Commands.OpenPreferencesWindow = [&] { settingsOpened = true; };
  ClickUpdates(GADGET_Updates_Settings);
  EXPECT_TRUE(settingsOpened);
  EXPECT_FALSE(pl::IsWindow(WINDOW_Updates));

  // The feed's file is written when the IDE takes the download (timer 4, not
  // dispatched here), never by the download thread: one the program's end cuts
  // short leaves no file, whole or in part.
  before = server.Requests;
  UpdateFeedAddressForTests = server.Base + "/newer";
  CheckForUpdatesNow();
  while (server.Requests == before) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string feedFile = std::filesystem::path(UpdateCheckFile).filename();
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(UpdateCheckFile).parent_path()))
    EXPECT_NE(entry.path().filename().string().rfind(feedFile, 0), 0u) << entry.path();
  EXPECT_TRUE(CheckEnded());
  EXPECT_TRUE(pl::FileExists(UpdateCheckFile));
  ClickUpdates(GADGET_Updates_Ok);
}

TEST(UpdateCheckGui, FixtureFeedsFromALoopbackServer) {
  Home = NewHomeFolder("updatesgui");
  std::string bin = Home + "bin/";
  std::filesystem::create_directory(bin);
  pl::WriteFileBytes(bin + "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + Home + "browser.record'\n");
  chmod((bin + "xdg-open").c_str(), 0755);
  pl::SetEnvironment("PATH", bin + ":" + pl::GetEnvironment("PATH"));
  FeedServer server;

  ConnectGui();
  ConnectUpdates();
  MessageBoxHook = [](const std::string& title, const std::string& text, int) {
    Boxes.push_back(title + "|" + text);
    return 1;
  };
  bool ran = false;
  auto nextEvent = Services.NextEvent;
  Services.NextEvent = [&](bool wait) -> WindowEvent {
    if (wait && !ran) {
      ran = true;
      CheckEnded();   // the start-up check, from the real address, is not ours: wait it out
      RunScenarios(server);
      pl::Event close;
      close.kind = pl::EventKind::CloseWindow;
      close.window = WINDOW_Main;
      pl::PostEvent(close);
    }
    return nextEvent(wait);
  };
  UpdateFeedAddressForTests = server.Base + "/missing";   // the start-up check stays here too
  EXPECT_EQ(RunIDE({"-p", Home + "session.prefs"}), 0);
  EXPECT_TRUE(ran);
  std::filesystem::remove_all(Home);
}

}  // namespace
