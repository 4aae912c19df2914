/*
 * Checks that the layout server shipped with the program is armed only when its bundle is
 * complete, and that it starts on demand and ends with the program. The first tests run the
 * launcher in this process against a fake bundle and look at the environment it leaves behind. The
 * end to end test forks a child that arms the real bundle, lays out an example through the
 * announced port and reports over a pipe. The parent then kills the child and checks that the port
 * closes and that no server output leaked.
 */
#include "app/elk/elk_launcher.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "app/settings/layout_env_overrides.hpp"
#include "layout/engines/elk_server_engine.hpp"
#include "tests/support/elk_example.hpp"
#include "tests/support/route_checks.hpp"
#include "tests/support/scoped_env.hpp"

namespace {

namespace fs = std::filesystem;
using app::testing::env;
using app::testing::ScopedEnv;

// The launcher announces its port to the rest of the program through this variable, so a value
// inherited from a parent process must be replaced or dropped.
constexpr const char* kPort = "KORVANE_BUNDLED_ELK_PORT";

// A bundle of empty stand-ins under a temporary base folder.
class FakeBundle {
public:
    // The process id keeps test processes running at the same time apart, and the first remove_all
    // clears what an aborted run with the same id may have left.
    FakeBundle() : root_(fs::temp_directory_path() / ("elk-bundle-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(elk() / "runtime/bin");
        fs::create_directories(elk() / "node_modules/elkjs");
        write(elk() / "runtime/bin/node", "#!/bin/sh\nexit 0\n");
        // A file written by ofstream is not executable, and the launcher refuses a runtime without
        // that permission.
        fs::permissions(elk() / "runtime/bin/node", fs::perms::owner_all);
        write(elk() / "server.js", "");
        write(elk() / "node_modules/elkjs/package.json", "{}");
    }
    ~FakeBundle() { fs::remove_all(root_); }

    fs::path elk() const { return root_ / "lib/elk"; }
    // The launcher is given the bin folder and finds the server beside it, under lib/elk of the
    // same root.
    std::string base() const { return (root_ / "bin").string(); }

private:
    // The temporary stream closes at the end of the statement, so the file is complete when its
    // permissions are set.
    static void write(const fs::path& path, const char* text) { std::ofstream(path) << text; }
    fs::path root_;
};

TEST(ElkLauncher, AnOutsideServerLeavesEverythingAlone) {
    ScopedEnv scoped;
    scoped.set("ELK_SERVER_URL", "http://elsewhere:9");
    scoped.set(kPort, "4242");
    int looked = 0;
    ::testing::internal::CaptureStderr();
    // The counter shows that the folder lookup is not even called when an outside server is set.
    app::arm_bundled_elk_on_demand([&] {
        ++looked;
        return std::string("/nonexistent");
    });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(looked, 0);
    EXPECT_EQ(env(kPort), "4242");
}

TEST(ElkLauncher, NoCompleteBundleArmsNothingAndDropsAnInheritedPort) {
    struct Case {
        const char* name;
        std::function<void(const FakeBundle&)> spoil;
    };
    // Each case takes one piece from an otherwise complete bundle, so a failure points to the
    // check that was lost.
    const Case cases[] = {
        {"runtime not executable",
         [](const FakeBundle& b) { fs::permissions(b.elk() / "runtime/bin/node", fs::perms::owner_read | fs::perms::owner_write); }},
        {"no runtime", [](const FakeBundle& b) { fs::remove(b.elk() / "runtime/bin/node"); }},
        {"no server script", [](const FakeBundle& b) { fs::remove(b.elk() / "server.js"); }},
        {"no elkjs", [](const FakeBundle& b) { fs::remove_all(b.elk() / "node_modules/elkjs"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeBundle bundle;
        c.spoil(bundle);
        ScopedEnv scoped;
        scoped.set("ELK_SERVER_URL", "");
        scoped.set(kPort, "4242");
        ::testing::internal::CaptureStderr();
        app::arm_bundled_elk_on_demand([&] { return bundle.base(); });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(env(kPort), std::nullopt);
        // With nothing armed, no address comes back, not even the one passed in.
        EXPECT_EQ(app::resolve_elk_url("http://127.0.0.1:7777"), std::nullopt);
    }
}

TEST(ElkLauncher, AnUnknownExecutableFolderArmsNothing) {
    ScopedEnv scoped;
    scoped.set("ELK_SERVER_URL", nullptr);
    scoped.set(kPort, "4242");
    app::arm_bundled_elk_on_demand([]() -> std::string {
        // The lookup of the program's own folder can throw. The launcher has to catch that and
        // treat it like a missing bundle, or the exception would end the test here.
        throw fs::filesystem_error("read_symlink", std::make_error_code(std::errc::no_such_file_or_directory));
    });
    EXPECT_EQ(env(kPort), std::nullopt);
}

// --- The launcher end to end, in a child process that plays the program ---

enum class Streams { as_given, stdin_closed, stderr_closed };

// These words become part of the test names, where googletest allows only letters, digits and
// underscores.
const char* stream_case_name(Streams streams) {
    switch (streams) {
        case Streams::stdin_closed: return "StdinClosed";
        case Streams::stderr_closed: return "StderrClosed";
        default: return "AsGiven";
    }
}

// googletest finds this by argument lookup and prints the name instead of raw bytes, so it must
// stay in the namespace of Streams.
void PrintTo(Streams streams, std::ostream* out) { *out << stream_case_name(streams); }

// Reads one byte at a time so that nothing after the newline is consumed. The timeout covers the
// whole line, as the time left is worked out again before each poll. False means timeout, error or
// end of file, and line then holds whatever arrived before it.
bool read_line(int fd, std::string& line, int timeout_ms) {
    line.clear();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char c = 0;
        if (::read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line += c;
    }
}

// True when something accepts a connection on the loopback address at this port.
bool connects(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// What the program reports back: the port, then one word per check.
std::string play_the_program(Streams streams) {
    ::unsetenv("ELK_SERVER_URL");
    ::setenv(kPort, "1", 1);  // inherited: to be replaced
    // Closed before arming on purpose: a new descriptor takes the lowest free number, so one the
    // launcher opens can land on 0 or 2, and its redirections have to cope with that.
    if (streams == Streams::stdin_closed) ::close(0);
    if (streams == Streams::stderr_closed) ::close(2);
    app::arm_bundled_elk_on_demand();

    const char* port = std::getenv(kPort);
    // The parent skips the five characters of the prefix and reads the port up to the next space.
    std::string report = std::string("port=") + (port ? port : "none");
    // Nothing is started before the first connection.
    if (::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD) return report + " started-early";
    const auto url = app::resolve_elk_url("http://127.0.0.1:7777");
    if (!url) return report + " no-url";

    // The second round lays out a different example with a new engine on the same address, so the
    // server has to serve more than its first request. The crossing example has two edges to
    // check, the other one.
    for (const bool crossing : {true, false}) {
        layout::ElkServerConfig config;
        config.url = *url;
        // Two rounds of 30 seconds stay well inside the 120 seconds the parent waits for the
        // report.
        config.timeout_ms = 30000;
        const layout::ElkServerEngine engine(std::move(config));
        const layout::LayoutOutput out = engine.layout(layout::testing::backend_example(crossing), {});
        if (out.status != layout::LayoutStatus::complete) return report + " not-laid-out";
        const bool touch = crossing ? layout::testing::touches_its_nodes(out, 0, "web", "api") &&
                                          layout::testing::touches_its_nodes(out, 1, "api", "db")
                                    : static_cast<bool>(layout::testing::touches_its_nodes(out, 0, "api", "db"));
        report += touch ? " touches" : " off-nodes";
        // One round is enough with a closed stream, and the parent expects one word then instead
        // of two.
        if (streams != Streams::as_given) break;
    }
    return report;
}

class ElkLauncherEndToEnd : public ::testing::TestWithParam<Streams> {};

TEST_P(ElkLauncherEndToEnd, TheServerAnswersKeepsItsOutputApartAndEndsWithTheProgram) {
    // Close on exec keeps these pipe ends out of the server. The copies made by dup2 lose that
    // flag, so the launcher itself must keep the server off the program's output.
    int out[2];
    int report[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const std::string log_path = (fs::temp_directory_path() / ("elk-launcher-" + std::to_string(::getpid()))).string();

    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // Errors go to a file, so the parent can read them after the child is dead without
        // draining another pipe.
        const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(out[1], 1);
        ::dup2(log, 2);
        const std::string line = play_the_program(GetParam()) + "\n";
        [[maybe_unused]] auto w = ::write(report[1], line.data(), line.size());
        // The child must not return from here, or it would run the rest of the test as a second
        // copy.
        for (;;) ::pause();  // killed by the test
    }
    ::close(out[1]);
    ::close(report[1]);

    std::string line;
    // Only noted here and asserted later, so that the child is killed and the log removed even
    // when no report came.
    const bool reported = read_line(report[0], line, 120000);
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    std::ifstream log_file(log_path);
    const std::string log((std::istreambuf_iterator<char>(log_file)), std::istreambuf_iterator<char>());
    fs::remove(log_path);
    ASSERT_TRUE(reported) << log;

    const std::string want = GetParam() == Streams::as_given ? " touches touches" : " touches";
    EXPECT_THAT(line, ::testing::EndsWith(want)) << log;
    // For example, "port=4242 touches" has its first space at 9, so 9 - 5 = 4 characters are taken
    // from position 5, giving 4242.
    const std::string port_text = line.substr(5, line.find(' ') - 5);
    ASSERT_NE(port_text, "1") << "the inherited port was kept";
    const int port = std::stoi(port_text);

    // The server dies with the program; its socket with it.
    bool refused = false;
    // SIGKILL gives the program no chance to clean up, so the server has to end by itself, which
    // takes a moment. 400 tries 25 ms apart allow it about 10 seconds.
    for (int i = 0; i < 400 && !refused; ++i) {
        refused = !connects(port);
        if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(refused) << "the server outlived the program on port " << port;

    // The server's output reached neither of the program's streams.
    EXPECT_EQ(log.find("[elk-server]"), std::string::npos) << log;
    std::string printed;
    // False alone could also mean a line that was cut off, so the partial text is checked to be
    // empty as well.
    EXPECT_FALSE(read_line(out[0], printed, 10000));
    EXPECT_EQ(printed, "");
    ::close(out[0]);
    ::close(report[0]);
}

// The name function gives the cases readable suffixes in place of plain indexes.
INSTANTIATE_TEST_SUITE_P(Streams, ElkLauncherEndToEnd,
                         ::testing::Values(Streams::as_given, Streams::stdin_closed, Streams::stderr_closed),
                         [](const auto& info) { return std::string(stream_case_name(info.param)); });

}  // namespace
