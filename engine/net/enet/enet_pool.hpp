// ENet's allocations served from free lists, so a warm server's message path never reaches malloc.
#pragma once

namespace engine::net {

// Initialises ENet with the pool, once per process; later calls do nothing. ENet's callbacks are
// process-wide, so one pool serves every host of the process: use it only where ENet runs on one
// thread (the server loop, the game's main thread), never in a process that runs hosts on several.
bool initialiseEnetWithPool();

} // namespace engine::net
