#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/app_state.hpp"
#include "app/bootstrap/window_main.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"

namespace {

namespace fs = std::filesystem;

// n nodes in a chain with a branch every fifth node.
std::string flowchart_text(int n) {
    std::string text = "flowchart TD\n";
    for (int i = 1; i < n; ++i) {
        const int from = (i % 5 == 0) ? i - 5 : i - 1;
        text += "  N" + std::to_string(from) + "[Node " + std::to_string(from) + "] --> N" + std::to_string(i) +
                "[Node " + std::to_string(i) + "]\n";
    }
    return text;
}

// From the start-up call to the first frame drawn, the document read and
// laid out on the way.
void BM_FirstFrameOfAHundredNodeFlowchart(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("korvane-first-frame-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string file = (folder / "flow.mmd").string();
    std::ofstream(file) << flowchart_text(100);
    ::setenv("HOME", folder.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const char* argv[] = {"korvane-ide", file.c_str()};
    std::size_t nodes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0.0;
        app::bootstrap::run_window(2, argv, [&](ui2::infra::sdl2_gles2::StandaloneApp& window, app::AppState& app) {
            if (seconds == 0.0) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (const auto* flowchart = app::graph_state_part(app.diagram_state)) {
                    nodes = flowchart->layout.nodes.size();
                }
            }
            window.request_quit();
        });
        state.SetIterationTime(seconds);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    fs::remove_all(folder);
}
BENCHMARK(BM_FirstFrameOfAHundredNodeFlowchart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
