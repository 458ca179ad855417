// A history host without windows, for the tests and the harness: sources are plain
// records with their editor text beside them, messages are collected, waiting for
// window events is a short sleep, and what the writer hands to the GUI thread runs
// when the caller's thread waits for events or calls RunPosted.
#pragma once

#include "callqueue.h"
#include "services.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class PlainHistoryHost : public HistoryHost {
 public:
  struct Source {
    HistorySource Record;
    std::string Text;  // what the editor holds
  };

  std::string Path;                      // the database file
  HistorySettings SettingsValue;
  std::string CompilerVersion = "Mallowscript 1.0 Linux - x64";
  bool AnswerYes = false;                // the answer to every Yes/No question
  std::vector<std::string> Messages;     // message boxes, questions and fatal texts
  std::vector<std::string> Errors;       // error log lines (also from the writer thread)
  std::vector<int64_t> OpenedWindows;    // sessions the history window was opened on
  int SnapshotInterval = 0;              // last timer interval asked for
  int WaitWindowChanges = 0;
  std::map<int64_t, bool> RunningIDEs;   // process numbers that count as running IDEs
  std::vector<std::unique_ptr<Source>> Sources;

  Source& AddSource(const std::string& fileName, const std::string& text) {
    auto source = std::make_unique<Source>();
    source->Record.ID = int64_t(Sources.size()) + 1;
    source->Record.FileName = fileName;
    source->Text = text;
    Sources.push_back(std::move(source));
    return *Sources.back();
  }

  std::string EditorText(const HistorySource& record) override {
    for (auto& source : Sources)
      if (&source->Record == &record) return source->Text;
    return "";
  }
  std::vector<HistorySource*> SourceList() override {
    std::vector<HistorySource*> list;
    for (auto& source : Sources) list.push_back(&source->Record);
    return list;
  }
  HistorySettings Settings() override { return SettingsValue; }
  std::string HistoryFilePath() override { return Path; }
  std::string CatalogText(const std::string&, const std::string&,
                          const std::string& fallback) override {
    return fallback;
  }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    Messages.push_back(text);
    return AnswerYes;
  }
  void Fatal(const std::string& text) override { Messages.push_back("FATAL " + text); }
  void LogError(const std::string& text) override {
    std::lock_guard lock(errorLock_);
    Errors.push_back(text);
  }
  void StartSnapshotTimer(int milliseconds) override { SnapshotInterval = milliseconds; }
  void OpenHistoryWindow(int64_t sessionId) override { OpenedWindows.push_back(sessionId); }
  bool IsIDEProcess(int64_t processId) override { return RunningIDEs[processId]; }
  std::string DefaultCompilerVersion() override { return CompilerVersion; }
  std::string LoginName() override { return "tester"; }
  void WaitForEvents(int) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RunPosted();
  }
  void ShowHistoryWaitWindow(bool) override { WaitWindowChanges++; }
  void RunOnGuiThread(std::function<void()> call) override { posted_.Add(std::move(call)); }
  // Runs what was handed over, in order, on the calling thread.
  void RunPosted() { posted_.RunAll(); }

 private:
  std::mutex errorLock_;
  CallQueue posted_;
};
