#pragma once

// Levelled log lines and assertion reports of the UI library.

#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace ui2::log {

// Severity of a line; the numbers are those of util's log levels.
enum class Level : int32_t { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// True when a line of this level passes the process-wide minimum level.
bool enabled(Level level) noexcept;

// Writes prefix and finished text as one line (through app::log_message); a
// level outside the four gets no prefix.
void write_text(Level level, const std::string& text);

namespace detail {

template <class T>
void put(std::ostringstream& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out << (value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                         std::is_same_v<T, unsigned char>) {
        out << static_cast<int>(value);
    } else {
        out << value;
    }
}

inline void fill(std::ostringstream& out, std::string_view tmpl) { out << tmpl; }

template <class T, class... Rest>
void fill(std::ostringstream& out, std::string_view tmpl, const T& first, const Rest&... rest) {
    const std::size_t at = tmpl.find("{}");
    if (at == std::string_view::npos) {
        out << tmpl;  // arguments left over are dropped
        return;
    }
    out << tmpl.substr(0, at);
    put(out, first);
    fill(out, tmpl.substr(at + 2), rest...);
}

}  // namespace detail

// Replaces each "{}" in order with the next argument as a stream writes it;
// further "{}" stay literal, extra arguments are dropped.
template <class... Args>
std::string format_message(std::string_view tmpl, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return std::string(tmpl);
    } else {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        detail::fill(out, tmpl, args...);
        return out.str();
    }
}

std::string format_message_sv(std::string_view tmpl, std::string_view arg);
std::string format_message_u32(std::string_view tmpl, uint32_t arg);
std::string format_message_int(std::string_view tmpl, int32_t arg);
std::string format_message_int2(std::string_view tmpl, int32_t a, int32_t b);
std::string format_assert_message(std::string_view tmpl, std::string_view message,
                                  std::string_view file, int line);

// Formats and writes one line when the level passes the minimum; the level
// test comes before the formatting.
template <class... Args>
void write_line(Level level, std::string_view tmpl, const Args&... args) {
    if (!enabled(level)) return;
    write_text(level, format_message(tmpl, args...));
}

// The file and line of a call, taken as a default argument at the caller's
// place. Our own, as clang 14 (the fuzz builds') cannot make a
// std::source_location.
struct SourcePlace {
    const char* file = "";
    int line = 0;
    static constexpr SourcePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

// Writes "[ASSERT] <message> (<file>:<line>)" at ERROR level, naming the
// caller's place, and aborts.
[[noreturn]] void assert_fail(std::string_view message, SourcePlace where = SourcePlace::current());

}  // namespace ui2::log
