// The web servers that show compiled programs: one mwmongoose per served folder for the
// whole IDE run, listening on loopback. Each is started from an argument vector, its
// banner is waited for within a bound, and a thread of its own reads its output to the
// end, so that a server logging requests never stalls on a full pipe.
#pragma once

#include <cstdint>
#include <string>

struct WebServerSettings {
  std::string Program;                // the installation's mwmongoose
  std::string InstallationDirectory;  // served to pages as the language's libraries
  std::string LibraryPath;            // put in front of the server's LD_LIBRARY_PATH; "" none
  int32_t BasePort = 19080;           // the first default port; later servers take the next ones (after 65535, 1024 on)
};

constexpr const char* WebServerBanner = "Mongoose web server v.4.2 started";
constexpr int WebServerBannerTimeout = 5000;  // ms for the banner line

// The "address:port" of the server of DocumentRoot (a folder ending in "/"). A server is
// started when none serves the folder (yet, or any more: one that ended serves nothing),
// or when RequestedAddress (a source's setting, "" for the default) names another address.
// An address from a source's settings must name this machine's loopback; one the user
// typed in the compiler options window (addressFromUser) may name another. "" after the
// failure was shown in a message box. Called on the GUI thread: a server ends with the
// thread that started it.
std::string ServeFolder(const std::string& documentRoot, const std::string& requestedAddress,
                        const WebServerSettings& settings, bool addressFromUser = false);

// The address that opens a program: "http://" + server + "/" + file part of the page +
// "?t=" + the seconds given.
std::string ProgramAddress(const std::string& serverAddress, const std::string& page, int64_t seconds);

// Ends every server that was started; the IDE calls it once, at its end.
void StopWebServers();
// Kills every server with only async-signal-safe calls, for the crash handler's
// signal handler; the servers' records stay for StopWebServers.
void KillWebServersAtCrash();
