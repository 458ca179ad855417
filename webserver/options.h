// Command line of the web server: the listening address, the program's folder and
// the installation folder. Read once at start-up by main; pure text handling, so
// the tests can drive it without opening a socket.
#pragma once

#include <string>
#include <vector>

struct ServerOptions {
  std::string listen_host;       // numeric address or host name to bind, never empty
  int listen_port = 0;           // 1..65535
  std::string document_root;     // folder served at "/", as given
  std::string mallowscript_root; // folder served at "/mallowscript/"; "" for none
  bool wants_help = false;       // "-h" or "--help": print the usage and stop
};

// Splits one argument string the way a shell would for plain words and double
// quotes, for callers that pass the whole command line as a single argument.
std::vector<std::string> SplitArgumentString(const std::string &text);

// Reads "host:port", "[v6]:port", a bare port (loopback) or a bare host (port 80).
// Returns "" when the text is valid, else the reason.
std::string ParseListenAddress(const std::string &text, ServerOptions &options);

// Fills options from the program's arguments (without argv[0]); returns "" or the
// error to show the user.
std::string ParseServerOptions(const std::vector<std::string> &args,
                               ServerOptions &options);

extern const char *const ServerUsage;
