// The guard against DNS rebinding: a page from another site can make its own
// name resolve to this machine, but its requests still carry that name in Host,
// so only the server's own names are answered (421 otherwise).
#pragma once
#include <string>
#include <string_view>

// True when host ("name" or "name:port") is 127.0.0.1, localhost or the address
// the server listens on, with the server's port (none only for port 80). A
// server listening on every interface also answers any numeric address, which
// no rebinding page can send.
bool IsOwnHost(std::string_view host, const std::string &listen_host, int port);
