// The program's surroundings: environment variables, home, user and host names,
// our own pid and executable, other processes by pid, and the console used by
// the command-line modes.
#pragma once

#include <string>

namespace pl {

std::string GetEnvironment(const std::string& name, const std::string& fallback = "");
bool HasEnvironment(const std::string& name);
void SetEnvironment(const std::string& name, const std::string& value);
void RemoveEnvironment(const std::string& name);

std::string HomeDirectory();      // $HOME or the password entry, with a trailing "/"
std::string UserName();           // the login name
std::string HostName();
int CurrentPid();

// Linux /proc lookups (procfs_linux.cpp).
std::string ProgramFile();                    // absolute path of our executable
std::string ProcessExecutable(int pid);       // empty when the process is gone
bool ProcessExists(int pid);
int ProcessUserId(int pid);                   // owner of a process; -1 when it is gone

// Console output of the command-line modes; a line end is added.
void PrintLine(const std::string& text);
void PrintErrorLine(const std::string& text);

}  // namespace pl
