// Test doubles for the storage tests: a host made of plain records that answers
// questions from a queue and records every message, and a temporary folder.
#pragma once

#include "sources.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

struct TestHost : SourcesHost {
  Settings Prefs;
  int64_t NextID = 100;
  bool CommandLine = false;
  std::deque<bool> Answers;                  // AskYesNo answers, "no" when empty
  std::string ChosenFile;                    // what the open requester returns
  std::vector<std::string> Messages;         // "title|text" of every box and question
  std::vector<std::string> Printed;
  std::vector<std::string> Opened;           // files opened through OpenSourceFile
  bool AllowClose = true;
  const SourceFile* Active = nullptr;
  EditorFacts Editor;

  const Settings& Preferences() override { return Prefs; }
  std::string CompilerVersionText() override { return "Mallowscript 3.10 (Linux - x64)"; }
  int64_t GetUniqueID() override { return NextID++; }
  bool IsCommandLineBuild() override { return CommandLine; }
  bool IsActiveSource(const SourceFile& source) override { return &source == Active; }
  EditorFacts ReadEditorFacts(const SourceFile&) override { return Editor; }
  void ShowMessage(const std::string& title, const std::string& text) override {
    Messages.push_back(title + "|" + text);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void PrintLine(const std::string& text) override { Printed.push_back(text); }
  bool CloseProject() override { return AllowClose; }
  bool OpenSourceFile(const std::string& path) override { Opened.push_back(path); return true; }
  std::string ChooseFileToOpen(const std::string&, const std::string&, const std::string&) override {
    return ChosenFile;
  }
  std::string CurrentDateText() override { return "2026-12-18 19:30"; }
  std::string LoginName() override { return "tester"; }
  std::string HostName() override { return "buildbox"; }
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string Path(const std::string& name = "") const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// Files may grow to a few bytes only while it lives, as on a nearly full disk; writes
// past the limit fail instead of raising a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();

 private:
  rlimit saved_{};
};

// Runs check in a child process that sees folder mounted read-only (a bind mount in a
// private mount namespace, so it binds the superuser too) and gives the child's exit
// status: 0 when check held, 1 when it failed, ReadOnlyFolderUnavailable when no
// such mount could be made here.
constexpr int ReadOnlyFolderUnavailable = 77;
int RunWithReadOnlyFolder(const std::string& folder, const std::function<bool()>& check);

// The file's text, or "<missing>".
std::string ReadFileText(const std::string& path);
