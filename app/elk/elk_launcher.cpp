#include "app/elk/elk_launcher.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "app/log_message.hpp"
#include "ui2/assets/asset_path.hpp"

extern char** environ;

namespace app {

namespace {

constexpr const char* kPortVariable = "KORVANE_BUNDLED_ELK_PORT";
// The server's descriptors: 0 the listening socket, 1 and 2 its output
// (dropped), 3 the read end of the lifeline.
constexpr int kLifelineDescriptor = 3;

// "<message>: <system error>" as a log line.
void report_error(const char* message, int error) {
    if (!log_enabled(kLogError)) return;
    log_message(kLogError, std::string(message) + ": " + std::system_category().message(error));
}

bool bundle_complete(const std::string& bundle) {
    return ::access((bundle + "/runtime/bin/node").c_str(), X_OK) == 0 &&
           ::access((bundle + "/server.js").c_str(), R_OK) == 0 &&
           ::access((bundle + "/node_modules/elkjs/package.json").c_str(), R_OK) == 0;
}

// A close-on-exec copy of the descriptor above the server's own numbers, so
// that no file action overwrites a source before it is used.
int lifted(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, kLifelineDescriptor + 1); }

// Descriptor actions and attributes of the server's start, released on leaving.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int failed = 0;

    SpawnSetup() {
        failed = ::posix_spawn_file_actions_init(&actions);
        if (failed == 0) failed = ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    void add(int result) {
        if (failed == 0) failed = result;
    }
};

// Starts the server on the listening socket. Its output goes to /dev/null,
// never into this program's report; it ends when the lifeline, whose write
// end this process keeps open for its whole life, reaches its end. Returns 0
// or the error.
int spawn_server(int socket_fd, const std::string& bundle) {
    int lifeline[2];
    if (::pipe2(lifeline, O_CLOEXEC) != 0) return errno;
    const int socket_source = lifted(socket_fd);
    const int lifeline_source = lifted(lifeline[0]);
    const int lift_error = socket_source < 0 || lifeline_source < 0 ? errno : 0;
    ::close(lifeline[0]);

    int result = lift_error;
    if (result == 0) {
        SpawnSetup setup;
        setup.add(::posix_spawn_file_actions_adddup2(&setup.actions, socket_source, 0));
        setup.add(::posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0));
        setup.add(::posix_spawn_file_actions_adddup2(&setup.actions, 1, 2));
        setup.add(::posix_spawn_file_actions_adddup2(&setup.actions, lifeline_source, kLifelineDescriptor));
        setup.add(::posix_spawn_file_actions_addclosefrom_np(&setup.actions, kLifelineDescriptor + 1));
        // Signals this program blocks stay its own.
        sigset_t none;
        sigemptyset(&none);
        setup.add(::posix_spawnattr_setsigmask(&setup.attributes, &none));
        setup.add(::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK));
        result = setup.failed;
        if (result == 0) {
            const std::string node = bundle + "/runtime/bin/node";
            const std::string script = bundle + "/server.js";
            const char* const argv[] = {"node", "--max-old-space-size=512", script.c_str(), "--lifeline", nullptr};
            pid_t child = 0;
            result = ::posix_spawnp(&child, node.c_str(), &setup.actions, &setup.attributes,
                                    const_cast<char* const*>(argv), environ);
        }
    }
    if (socket_source >= 0) ::close(socket_source);
    if (lifeline_source >= 0) ::close(lifeline_source);
    if (result != 0) ::close(lifeline[1]);
    return result;
}

// Waits until the listening socket has a connection queued, then starts the
// server on it: a run that never lays out with ELK never starts the server.
void start_on_first_connection(int socket_fd, std::string bundle) {
    pollfd waiting{socket_fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        report_error("ELK socket activation", errno);
    } else if ((waiting.revents & POLLIN) != 0) {
        if (const int error = spawn_server(socket_fd, bundle); error != 0) report_error("ELK server process", error);
    }
    ::close(socket_fd);
}

}  // namespace

void arm_bundled_elk_on_demand() { arm_bundled_elk_on_demand(ui2::assets::base_directory); }

void arm_bundled_elk_on_demand(const std::function<std::string()>& base_directory) {
    if (const char* url = std::getenv("ELK_SERVER_URL"); url != nullptr && *url != '\0') return;

    // From here on an inherited port is not ours: it goes unless we arm.
    std::string bundle;
    try {
        bundle = std::filesystem::absolute(base_directory() + "/../lib/elk").string();
    } catch (const std::exception&) {
        ::unsetenv(kPortVariable);
        return;
    }
    if (!bundle_complete(bundle)) {
        ::unsetenv(kPortVariable);
        return;
    }

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Kept while the server waits to be started: never on a standard stream's
    // number, where a write meant for a closed stream would reach it.
    if (fd >= 0 && fd <= 2) {
        const int above = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        fd = above;
    }
    if (fd < 0) {
        report_error("ELK socket", errno);
        ::unsetenv(kPortVariable);
        return;
    }
    const auto give_up = [fd](const char* message, int error) {
        report_error(message, error);
        ::close(fd);
        ::unsetenv(kPortVariable);
    };

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        give_up("ELK loopback listener", errno);
        return;
    }

    const std::string port = std::to_string(ntohs(address.sin_port));
    if (::setenv(kPortVariable, port.c_str(), 1) != 0) {
        give_up("ELK endpoint", errno);
        return;
    }
    try {
        std::thread(start_on_first_connection, fd, std::move(bundle)).detach();
    } catch (const std::system_error& error) {
        give_up("ELK activation thread", error.code().value());
    }
}

}  // namespace app
