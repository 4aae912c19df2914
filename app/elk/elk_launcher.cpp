#include "app/elk/elk_launcher.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "ui2/assets/asset_path.hpp"

namespace app {

namespace {

constexpr const char* kPortVariable = "KORVANE_BUNDLED_ELK_PORT";

// "<message>: <system error>", in one write, safe between fork and exec.
void report_error(const char* message) {
    const int error = errno;
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%s: %s\n", message, std::strerror(error));
    if (n > 0) {
        const auto length = static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1;
        [[maybe_unused]] const auto written = ::write(2, line, length);
    }
}

[[noreturn]] void fatal(const char* message) {
    report_error(message);
    ::_exit(1);
}

bool bundle_complete(const std::string& bundle) {
    return ::access((bundle + "/runtime/bin/node").c_str(), X_OK) == 0 &&
           ::access((bundle + "/server.js").c_str(), R_OK) == 0 &&
           ::access((bundle + "/node_modules/elkjs/package.json").c_str(), R_OK) == 0;
}

// Between fork and exec: only system calls on what was prepared before.
[[noreturn]] void run_activation_child(int socket_fd, pid_t parent, const char* bundle) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fatal("ELK parent lifetime");
    if (::getppid() != parent) ::_exit(0);

    if (socket_fd != 0 && ::dup2(socket_fd, 0) < 0) fatal("ELK standard streams");
    if (::fcntl(0, F_SETFD, 0) != 0) fatal("ELK standard streams");
    if (socket_fd != 0) ::close(socket_fd);
    if (::dup2(2, 1) < 0 && errno != EBADF) fatal("ELK log stream");
    // The program's other descriptors (files, pipes, sockets) stay out of the server.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);

    pollfd waiting{0, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) fatal("ELK socket activation");
    if ((waiting.revents & POLLIN) == 0) ::_exit(1);

    if (::chdir(bundle) != 0) fatal("ELK bundle");
    ::execl("runtime/bin/node", "node", "--max-old-space-size=512", "server.js", static_cast<char*>(nullptr));
    fatal("ELK runtime");
}

}  // namespace

void arm_bundled_elk_on_demand() { arm_bundled_elk_on_demand(ui2::assets::base_directory); }

void arm_bundled_elk_on_demand(const std::function<std::string()>& base_directory) {
    if (const char* url = std::getenv("ELK_SERVER_URL"); url != nullptr && *url != '\0') return;

    // From here on an inherited port is not ours: it goes unless we arm.
    std::string bundle;
    try {
        bundle = base_directory() + "/../lib/elk";
    } catch (const std::exception&) {
        ::unsetenv(kPortVariable);
        return;
    }
    if (!bundle_complete(bundle)) {
        ::unsetenv(kPortVariable);
        return;
    }

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        report_error("ELK socket");
        ::unsetenv(kPortVariable);
        return;
    }
    const auto give_up = [fd](const char* message) {
        report_error(message);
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
        give_up("ELK loopback listener");
        return;
    }

    const std::string port = std::to_string(ntohs(address.sin_port));
    if (::setenv(kPortVariable, port.c_str(), 1) != 0) {
        give_up("ELK endpoint");
        return;
    }

    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        give_up("ELK activation process");
        return;
    }
    if (child == 0) run_activation_child(fd, parent, bundle.c_str());
    ::close(fd);
}

}  // namespace app
