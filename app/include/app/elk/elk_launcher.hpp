#pragma once

#include <functional>
#include <string>

namespace app {

// Makes the bundled layout server reachable: reserves a loopback port,
// publishes it in KORVANE_BUNDLED_ELK_PORT and leaves a thread waiting on
// the listening socket, which starts the server, with the socket as its
// descriptor 0, when the first connection arrives (connections wait in the
// socket's queue until it serves them). The server's output is dropped, and
// it ends with this process, which holds the write end of a pipe it watches. Does
// nothing when ELK_SERVER_URL names a server; when the bundle beside the
// executable is incomplete or a step fails, an inherited
// KORVANE_BUNDLED_ELK_PORT is removed and the failure is logged. Call once.
void arm_bundled_elk_on_demand();

// The same with the folder of the executable given by base_directory; one
// that throws leaves nothing armed.
void arm_bundled_elk_on_demand(const std::function<std::string()>& base_directory);

}  // namespace app
