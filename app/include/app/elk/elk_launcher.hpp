#pragma once

#include <functional>
#include <string>

namespace app {

// Makes the bundled layout server reachable without starting it: reserves a
// loopback port, publishes it in KORVANE_BUNDLED_ELK_PORT and leaves a child
// process that holds the listening socket and starts the server (on that
// socket as its descriptor 0) when the first connection arrives. The child
// dies with this process. Does nothing when ELK_SERVER_URL names a server;
// when the bundle beside the executable is incomplete or a step fails, an
// inherited KORVANE_BUNDLED_ELK_PORT is removed. Call once, before any thread
// of the program starts.
void arm_bundled_elk_on_demand();

// The same with the folder of the executable given by base_directory; one
// that throws leaves nothing armed.
void arm_bundled_elk_on_demand(const std::function<std::string()>& base_directory);

}  // namespace app
