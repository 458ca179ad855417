// The test installation of the build core's tests: a folder whose compiler is the fake
// compiler script, with the files that steer it, and the console lines captured.
#pragma once

#include "build/buildcore.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

class FakeCompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Home = pl::CreateTemporaryDirectory("buildcore-test-");
    Steering = Home + "fake/";
    pl::CreateDirectories(Home + "compilers");
    pl::CreateDirectories(Steering + "lists");
    ASSERT_EQ(symlink(FAKE_COMPILER, (Home + "compilers/mwcompiler").c_str()), 0);
    pl::SetEnvironment("FAKE_COMPILER_DIR", Steering);
    InstallationDirectory = Home;
    Build = BuildHooks{};
    Build.PrintLine = [this](const std::string& line) { Console.push_back(line); };
    CommandLineBuildMode = 1;
    QuietMode = BuildInProgress = CompilerBusy = 0;
    LogLocationList.clear();
  }
  void TearDown() override {
    StopCompiler();
    CleanupRunFiles();
    CommandLineBuildMode = 0;
    pl::DeleteDirectory(Home, true);
  }

  void Steer(const std::string& name, const std::string& text) {
    std::ofstream(Steering + name) << text;
  }
  std::vector<std::string> Requests() { return LinesOf(Steering + "requests.log"); }
  std::vector<std::string> Starts() { return LinesOf(Steering + "starts.log"); }
  bool StartFake() { return StartCompiler(DefaultCompiler) && WaitCompilerReady(false); }

  static std::vector<std::string> LinesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string Home, Steering;
  std::vector<std::string> Console;
};
