#pragma once

// The latest time at which an idle main loop must run a frame anyway,
// because a timer of the application falls due.

#include <cstdint>
#include <optional>

namespace app {

struct AppState;

// How often the loop runs while work is polled.
inline constexpr std::int64_t kPollingStepNs = 250'000'000;

// now plus seconds, rounded up to whole nanoseconds in single precision.
std::int64_t deadline_after(std::int64_t now_ns, float seconds) noexcept;

// The earliest deadline of the application's timers on the monotonic clock
// now_ns is read from; none when nothing is due.
std::optional<std::int64_t> next_service_deadline(const AppState& app, std::int64_t now_ns);

}  // namespace app
