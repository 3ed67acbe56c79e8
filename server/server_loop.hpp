// The server's run: open the sockets, serve until SIGINT or SIGTERM, then close cleanly.
#pragma once

#include "server/server_settings.hpp"

namespace kestrune::server {

// Returns the process's exit code.
int runServer(const ServerSettings& settings);

} // namespace kestrune::server
