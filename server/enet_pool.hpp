// ENet's allocations served from free lists, so a warm server's message path never reaches malloc.
#pragma once

namespace kestrune::server {

// Initialises ENet with the pool; ENet's callbacks are process-wide, so one pool serves every host of
// the process. Single-threaded use only, like the server loop.
bool initialiseEnetWithPool();

} // namespace kestrune::server
