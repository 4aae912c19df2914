/*
 * Starts a program with given arguments, directory, input and environment, and collects its exit
 * code and both output streams. run_program locates the binary and passes everything on to
 * run_program_at, which spawns it with three pipes. One poll loop then feeds the input and drains
 * both outputs together, so neither side can stall on a full pipe, and the child is reaped after
 * its outputs are closed. It relies on Linux features such as /proc/self/exe.
 */
#pragma once

// Runs the built korvane-ide as a child process, as a user's shell would.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Declared at global scope on purpose: inside the namespace the same line would name a different
// variable.
extern char** environ;

namespace app::testing {

struct ProgramRun {
    // Stays -1 when the pipes or the child could not be created; a child that ran gives 0 or more.
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Resolves the running test binary, so the build has to put korvane-ide in the same directory as
// the tests.
inline std::string korvane_ide_path() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "korvane-ide").string();
}

// Runs the program in cwd with the input on standard input; env entries
// "NAME=value" are added to (or replace) the test's environment, "NAME"
// alone removes it.
inline ProgramRun run_program_at(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& cwd, const std::string& input = {},
                                 const std::vector<std::string>& env = {}) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // Without an equals sign find gives npos and substr keeps the whole entry, so a bare
        // "NAME" matches too: the inherited value is dropped here and the loop below adds nothing
        // for it.
        for (const std::string& change : env) replaced = replaced || change.substr(0, change.find('=')) == name;
        if (!replaced) environment.push_back(entry);
    }
    for (const std::string& change : env) {
        if (change.find('=') != std::string::npos) environment.push_back(change);
    }
    std::vector<char*> envp;
    // The pointers refer into the strings, so they are taken only once the vector is complete;
    // growing it later could move the text.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int in_pipe[2], out_pipe[2], err_pipe[2];
    // Close-on-exec keeps the original pipe ends out of the program, while the copies made by dup2
    // survive. Otherwise the child would hold the write end of its own input and never see its
    // end.
    if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent also gives up the child's ends, as its own open write ends would keep the reads
    // below from ever reaching end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    ProgramRun run;
    if (spawned != 0) {
        ::close(in_pipe[1]);
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return run;
    }

    std::size_t written = 0;
    // With no input the child sees end of file at once. Otherwise writes must not block, since the
    // child may itself be waiting for its output to be read.
    if (input.empty()) {
        ::close(in_pipe[1]);
        in_pipe[1] = -1;
    } else {
        ::fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
    }
    bool out_open = true, err_open = true;
    char buffer[65536];
    while (out_open || err_open) {
        pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
        // poll skips negative descriptors, so a finished stream no longer wakes the loop.
        if (!out_open) fds[0].fd = -1;
        if (!err_open) fds[1].fd = -1;
        // The limit of 60 seconds applies to each wait and starts anew after every event.
        if (::poll(fds, 3, 60000) <= 0) break;
        if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t n = ::write(in_pipe[1], input.data() + written, input.size() - written);
            // A pipe may take only part of the input; the next round goes on from this offset.
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 || written == input.size()) {
                ::close(in_pipe[1]);
                in_pipe[1] = -1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            // A hangup can arrive while data is still buffered, so a stream counts as finished
            // only when read returns no more bytes.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                (i == 0 ? out_open : err_open) = false;
            }
        }
    }
    if (in_pipe[1] >= 0) ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit with 2 gives 2; a child ended by signal 11 gives 128 + 11 = 139, as shells report
    // it.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The built korvane-ide, as run_program_at runs it.
inline ProgramRun run_program(const std::vector<std::string>& args, const std::string& cwd,
                              const std::string& input = {}, const std::vector<std::string>& env = {}) {
    return run_program_at(korvane_ide_path(), args, cwd, input, env);
}

}  // namespace app::testing
