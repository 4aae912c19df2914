// CPU time of an idle main window with the application's pacing (on demand,
// 60 fps, 4 wake-ups a second): nothing happens for two seconds after the
// loop has gone idle. Real clock and software GL; run under xvfb-run.

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ui2/infra/sdl2_gles2/standalone_app.hpp"

namespace {

using ui2::infra::sdl2::AppConfig;
using ui2::infra::sdl2_gles2::StandaloneApp;

double process_cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleWindowCpu(benchmark::State& state) {
    double idle_share = 0.0;
    int frames = 0;
    for (auto _ : state) {
        AppConfig config;
        config.title = "idle";
        config.width = 640;
        config.height = 400;
        config.on_demand = true;
        config.max_fps = 60;
        config.idle_wakeups_per_second = 4;
        StandaloneApp app(config);
        if (!app.is_initialized()) {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
        const auto wake = app.service_wakeup();
        std::atomic<bool> quit{false};
        std::thread watcher([&] {
            // The loop goes idle 2 s after the last activity; measure the two seconds after that.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            const double start = process_cpu_seconds();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            idle_share = (process_cpu_seconds() - start) / 2.0;
            quit = true;
            if (wake) wake();
        });
        frames = 0;
        app.run([&](ui2::runtime::UISystem&, float, const glm::vec2&) {
            ++frames;
            if (quit.load()) app.request_quit();
        });
        watcher.join();
    }
    state.counters["idle_cpu_percent_of_one_core"] = idle_share * 100.0;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
