// The test installations whose compiler is the fake compiler script: the build core
// tests' fixture, with the files that steer it and the console lines captured, and
// the installation of an IDE under test.
#pragma once

#include "build/buildcore.h"
#include "platform/system/environment.h"
#include "platform/system/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

// Makes a fresh folder the installation and the home folder of the IDE under test:
// its compiler is the fake one, steered from Steering (Home + "fake/"), and its web
// server the real one of the installation the tests run from.
inline void MakeFakeCompilerInstallation(const std::string& prefix, std::string& Home, std::string& Steering) {
  Home = pl::CreateTemporaryDirectory(prefix);
  Steering = Home + "fake/";
  for (const std::string& folder : {Home + "compilers", Steering}) pl::CreateDirectories(folder);
  std::string installation = pl::GetEnvironment("MALLOWSCRIPT_HOME");
  ASSERT_EQ(symlink(FAKE_COMPILER, (Home + "compilers/mwcompiler").c_str()), 0);
  ASSERT_EQ(symlink((installation + "compilers/mwmongoose").c_str(), (Home + "compilers/mwmongoose").c_str()), 0);
  pl::SetEnvironment("FAKE_COMPILER_DIR", Steering);
  pl::SetEnvironment("MALLOWSCRIPT_HOME", Home);
  pl::SetEnvironment("HOME", Home);
}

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
