#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace app {

// Log levels.
inline constexpr int kLogDebug = 0;
inline constexpr int kLogInfo = 1;
inline constexpr int kLogWarn = 2;
inline constexpr int kLogError = 3;
// Above every level: as the minimum, no line passes.
inline constexpr int kLogSilent = 4;

// The eight-character prefix of a level: "[DEBUG] ", "[INFO]  ", "[WARN]  ",
// "[ERROR] "; empty for any other level.
std::string_view log_level_prefix(int level) noexcept;

// Receives (level, text) instead of standard error while installed.
using LogSink = std::function<void(int level, const std::string& text)>;

// Installs the process-wide sink; an empty function removes it.
void set_log_sink(LogSink sink);

// Process-wide minimum level, 0 (debug) at start. Callers test it with
// log_enabled before they build a message; log_message itself writes whatever
// it is given.
int min_log_level() noexcept;
void set_min_log_level(int level) noexcept;
bool log_enabled(int level) noexcept;

// Writes one line: to the installed sink as (level, text), otherwise to
// standard error as prefix, text and a newline in one write. Credentials in
// URLs and bearer tokens in the text are masked first.
void log_message(int level, const std::string& message);

// Masks the password of "scheme://user:password@host" and the token after
// "Bearer " as "***"; other text is unchanged.
std::string redact_log_secrets(std::string_view text);

// Real-time clock in milliseconds since the Unix epoch (truncated).
std::int64_t wall_clock_ms() noexcept;

}  // namespace app
