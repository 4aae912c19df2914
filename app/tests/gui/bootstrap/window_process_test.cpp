// The program started as a user starts it, on the example file: it paints,
// and a SIGTERM (a quit event to the window) ends it cleanly.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Runs the real window program as a separate process and judges it from outside, by its standard
// error, its exit status and its process group. The test spawns the child with a throwaway home,
// reads the pipe until the paint marker shows, sends the signal, reaps the child and then drains
// the pipe. The process id doubles as the group id, so anything left in the group can be found and
// killed after the child itself is gone.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int err = -1;  // the read end of its standard error
};

Child spawn_window(const fs::path& program, const fs::path& file, const fs::path& home) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // Inherited values are dropped before new ones are added, since with two entries of one
        // name the child could read the old one. KORVANE_ON_DEMAND is not set again.
        if (name == "HOME" || name == "XDG_CONFIG_HOME" || name == "XDG_DATA_HOME" || name == "UI2_TRACE_PACING" ||
            name == "KORVANE_ON_DEMAND")
            continue;
        environment.push_back(entry);
    }
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    environment.push_back("XDG_DATA_HOME=" + (home / "data").string());
    environment.push_back("UI2_TRACE_PACING=1");
    // These pointers reach into the strings of environment, so they are taken only after its last
    // push_back; a later one could move the strings.
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program_text = program.string();
    std::string file_text = file.string();
    char* argv[] = {program_text.data(), file_text.data(), nullptr};

    int err_pipe[2];
    // Close-on-exec keeps both pipe ends out of the child except for the copy dup2 makes as
    // descriptor 2. The parent closes its write end after the spawn, or the reader would never see
    // the end of the stream.
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // its own group: helpers it starts are found by it
    posix_spawnattr_setpgroup(&attributes, 0);
    Child child;
    const int spawned = posix_spawn(&child.pid, program_text.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(err_pipe[1]);
    // posix_spawn returns the error number itself; the default Child, with pid -1, tells the
    // caller it failed.
    if (spawned != 0) {
        ::close(err_pipe[0]);
        return {};
    }
    child.err = err_pipe[0];
    return child;
}

// Reads standard error until the text holds the marker, the stream ends or
// the time is up; the text read.
std::string read_until(int fd, const std::string& marker, std::chrono::seconds limit, std::string text = {}) {
    // One fixed deadline for the whole call, so a steady trickle of output cannot extend it.
    const auto end = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    // The search covers all the text so far, so a marker split across two reads is still found.
    while (text.find(marker) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The exit status once the child ended within the limit; -1 otherwise.
int wait_for(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // A death by signal maps above 128, so SIGKILL (9) gives 137 and is not mistaken for a
        // clean 0 or the -1 of a timeout.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ::usleep(20000);
    }
    return -1;
}

TEST(WindowProcess, PaintsTheExampleAndEndsWithZeroOnSigterm) {
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "korvane-ide";
    const fs::path example = fs::path(KORVANE_TEST_DATA) / ".." / ".." / ".." / "examples" / "checkout.mmd";
    ASSERT_TRUE(fs::exists(example)) << example;
    const fs::path home = fs::temp_directory_path() / ("korvane-process-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);

    const Child child = spawn_window(exe, example.lexically_normal(), home);
    ASSERT_GT(child.pid, 0);
    std::string err = read_until(child.err, "UI2_PAINT", std::chrono::seconds(120));
    const bool painted = err.find("UI2_PAINT") != std::string::npos;
    ::kill(child.pid, SIGTERM);
    int code = wait_for(child.pid, std::chrono::seconds(60));
    // Still running after the limit: the whole group is killed, and the second wait reaps the
    // child. The code is then 137, so the check for 0 still fails.
    if (code == -1) {
        ::kill(-child.pid, SIGKILL);
        code = wait_for(child.pid, std::chrono::seconds(10));
    }
    err = read_until(child.err, "\x01", std::chrono::seconds(5), err);  // whatever it wrote until it closed
    ::close(child.err);
    // Signal 0 delivers nothing and only asks whether the group exists. With the child already
    // reaped, success means another member is still alive.
    const bool group_left = ::kill(-child.pid, 0) == 0;
    if (group_left) ::kill(-child.pid, SIGKILL);
    fs::remove_all(home);

    // The checks come after the cleanup, so a failed one leaves no process or directory behind.
    EXPECT_TRUE(painted) << err;
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_FALSE(group_left) << "a process it started outlived it";
}

}  // namespace
