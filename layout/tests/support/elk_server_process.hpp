/*
 * Runs the bundled Node server as a child process for the lifetime of one object. The constructor
 * opens the listening socket itself and spawns the child with it as standard input. As the socket
 * listens before the spawn, a client may connect at once and wait in the backlog until the server
 * accepts. A failed socket call or spawn leaves the port at 0, so check started() before using
 * url().
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ui2/assets/asset_path.hpp"

extern char** environ;

namespace layout::testing {

// The build's layout server bundle (lib/elk beside bin/).
inline std::string elk_bundle_directory() { return ui2::assets::base_directory() + "/../lib/elk"; }

// The real layout server, started the launcher's way: a loopback socket on
// port 0 handed over as descriptor 0. Stopped with the object.
class ElkServerProcess {
public:
    ElkServerProcess() {
        // Close-on-exec keeps this descriptor out of the child; the duplicate made at 0 does not
        // inherit the flag.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // getsockname replaces the requested port 0 with the one the kernel assigned.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            return;
        }
        const std::string bundle = elk_bundle_directory();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fd, 0);
        // Changes directory in the child only, so server.js is found in the bundle.
        posix_spawn_file_actions_addchdir_np(&actions, bundle.c_str());
        char node[] = "node";
        char heap[] = "--max-old-space-size=512";
        char script[] = "server.js";
        char* argv[] = {node, heap, script, nullptr};
        const std::string program = bundle + "/runtime/bin/node";
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        // The child has its own copy of the socket by now, so the parent's can go too.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fd);
        if (pid_ > 0) port_ = ntohs(address.sin_port);
    }
    ~ElkServerProcess() {
        // kill() with 0 or -1 would signal a whole group of processes, so only a real pid gets
        // past here.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Reaps the child so no zombie remains; this blocks until it exits.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would signal and reap the same pid twice.
    ElkServerProcess(const ElkServerProcess&) = delete;
    ElkServerProcess& operator=(const ElkServerProcess&) = delete;

    bool started() const { return port_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace layout::testing
