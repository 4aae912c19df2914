/*
 * Measures the real window from outside its drawing code: how soon the first frame comes, and how
 * much processor time an idle window uses. The first benchmark runs the window inside this process
 * and quits it from the frame callback. The second starts the separate program as a child, waits
 * for it to settle and compares two readings of its processor time. Both report manual time and
 * work in a temporary folder that also serves as home directory.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "flowchart_fixture.hpp"

#include "app/app_state.hpp"
#include "app/bootstrap/window_main.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"

namespace {

namespace fs = std::filesystem;


// From the start-up call to the first frame drawn, the document read and
// laid out on the way.
void BM_FirstFrameOfAHundredNodeFlowchart(benchmark::State& state) {
    // The process id keeps runs that overlap from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("korvane-first-frame-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "flow.mmd").string();
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the window reads it.
    std::ofstream(file) << app::bench::branching_flowchart(100);
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const char* argv[] = {"korvane-ide", file.c_str()};
    std::size_t nodes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0.0;
        app::bootstrap::run_window(2, argv, [&](ui2::infra::sdl2_gles2::StandaloneApp& window, app::AppState& app) {
            // Zero stands for no frame seen yet; if the callback runs again before the window
            // closes, the first reading is kept.
            if (seconds == 0.0) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (const auto* flowchart = app::graph_state_part(app.diagram_state)) {
                    nodes = flowchart->layout.nodes.size();
                }
            }
            window.request_quit();
        });
        // The interval ends at the first callback, so closing the window is not counted.
        state.SetIterationTime(seconds);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    fs::remove_all(folder);
}
BENCHMARK(BM_FirstFrameOfAHundredNodeFlowchart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// User and system time of a process so far, in seconds.
double process_cpu_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a closing one, so the
    // fields are counted from the last parenthesis. A file that can't be read gives empty text and
    // a result of 0.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0.0;
    // Counting starts at 3 because the process id and the name have been skipped; i then matches
    // the field numbers of the proc format.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    }
    // With 100 ticks a second, 250 ticks become 2.5 seconds.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The program beside this one, started on a 100-node flowchart: its
// processor time while the window sits idle for 2 s, once the frames that
// follow the last activity have run out (the feedback hint has shown and
// gone by 12 s); as a share of one core.
void BM_IdleWorkspaceWindow(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("korvane-idle-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "flow.mmd").string();
    std::ofstream(file) << app::bench::branching_flowchart(100);
    // Looks in the folder of the running benchmark, whatever the current directory is.
    std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "korvane-ide").string();
    double share = 0.0;
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("HOME", folder.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(12));
        const double cpu0 = process_cpu_seconds(pid);
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double cpu = process_cpu_seconds(pid) - cpu0;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        // For example, 0.05 s of processor time over 2 s of wall time gives 2.5.
        share = 100.0 * cpu / wall;
        ::kill(pid, SIGTERM);
        // Collects the ended child before its folder is removed, so it is not still writing there.
        int status = 0;
        ::waitpid(pid, &status, 0);
        state.SetIterationTime(wall);
    }
    state.counters["core_pct"] = share;
    fs::remove_all(folder);
}
BENCHMARK(BM_IdleWorkspaceWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
