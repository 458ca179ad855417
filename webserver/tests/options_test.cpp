// Command-line reading of the web server: the IDE's one-string form, the
// listening address forms and the errors a user can make.
#include <gtest/gtest.h>

#include "options.h"

namespace {

// The port selects how host is read, which works because 0 is itself refused as a port.
struct AddressCase {
  const char *text;
  const char *host;  // expected host, or the start of the expected error
  int port;          // 0 when an error is expected
};

TEST(ServerOptions, ListenAddresses) {
  const AddressCase cases[] = {
      {"127.0.0.1:19080", "127.0.0.1", 19080},
      {"19081", "127.0.0.1", 19081},
      {"192.168.1.5", "192.168.1.5", 80},
      {"localhost:8080", "localhost", 8080},
      {":8080", "127.0.0.1", 8080},
      {"[::1]:8080", "::1", 8080},
      {"127.0.0.1:65536", "'65536' is not a port", 0},
      {"127.0.0.1:0", "'0' is not a port", 0},
      {"127.0.0.1:80x", "'80x' is not a port", 0},
      {"::1:8080", "IPv6 addresses go in brackets", 0},
      {"[::1", "unclosed", 0},
  };
  for (const AddressCase &row : cases) {
    ServerOptions options;
    std::string error = ParseListenAddress(row.text, options);
    if (row.port == 0) {
      // True when the error starts with the expected text, so the wording after it may change
      // freely.
      EXPECT_EQ(error.rfind(row.host, 0), 0u) << row.text << ": " << error;
    } else {
      EXPECT_EQ(error, "") << row.text;
      EXPECT_EQ(options.listen_host, row.host) << row.text;
      EXPECT_EQ(options.listen_port, row.port) << row.text;
    }
  }
}

TEST(ServerOptions, OneArgumentStringAsTheIdeSendsIt) {
  ServerOptions options;
  // The whole command line is a single element with a leading blank, so the parser must split it
  // itself; the quotes hold a folder name with a space together.
  std::string line = " -listening_ports 127.0.0.1:19080 -document_root \"/tmp/my programs/\""
                     " -mallowscript_root \"/opt/mallow script/\"";
  ASSERT_EQ(ParseServerOptions({line}, options), "");
  EXPECT_EQ(options.listen_port, 19080);
  EXPECT_EQ(options.document_root, "/tmp/my programs/");
  EXPECT_EQ(options.mallowscript_root, "/opt/mallow script/");
}

// Here each element is already one option or value, so the space in the folder name must not split
// it, yet its surrounding quotes still go.
TEST(ServerOptions, SeparateArgumentsKeepSpacesAndStripQuotes) {
  ServerOptions options;
  ASSERT_EQ(ParseServerOptions({"-document_root", "\"/a b/\"", "-listening_ports", "9000"},
                               options), "");
  EXPECT_EQ(options.document_root, "/a b/");
  EXPECT_EQ(options.mallowscript_root, "");
}

// Several cases lack more than one thing, which fixes the order of the checks: '-port' is reported
// although the document root is missing too. A quoted empty name counts as given but empty, not as
// absent.
TEST(ServerOptions, Errors) {
  const std::pair<std::vector<std::string>, const char *> cases[] = {
      {{"-listening_ports", "1:2", "-document_root"}, "missing value after '-document_root'"},
      {{"-listening_ports", "8080", "-port", "9"}, "unknown option '-port'"},
      {{"-document_root", "/tmp"}, "no listening address"},
      {{"-listening_ports", "8080"}, "no document root"},
      {{"-listening_ports", "8080", "-document_root", "\"\""}, "empty folder name"},
      {{"-listening_ports", "x:y", "-document_root", "/"}, "invalid listening address 'x:y'"},
  };
  for (const auto &[args, expected] : cases) {
    ServerOptions options;
    std::string error = ParseServerOptions(args, options);
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
  }
}

}  // namespace
