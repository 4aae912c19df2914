#include "ui2/core/log.hpp"

#include <cstdlib>

#include "app/log_message.hpp"

namespace ui2::log {

bool enabled(Level level) noexcept { return app::log_enabled(static_cast<int>(level)); }

void write_text(Level level, const std::string& text) { app::log_message(static_cast<int>(level), text); }

std::string format_message_sv(std::string_view tmpl, std::string_view arg) {
    return format_message(tmpl, arg);
}

std::string format_message_u32(std::string_view tmpl, uint32_t arg) {
    return format_message(tmpl, arg);
}

std::string format_message_int(std::string_view tmpl, int32_t arg) {
    return format_message(tmpl, arg);
}

std::string format_message_int2(std::string_view tmpl, int32_t a, int32_t b) {
    return format_message(tmpl, a, b);
}

std::string format_assert_message(std::string_view tmpl, std::string_view message,
                                  std::string_view file, int line) {
    return format_message(tmpl, message, file, line);
}

void assert_fail(std::string_view message, SourcePlace where) {
    if (enabled(Level::Error)) {
        write_text(Level::Error, format_assert_message("[ASSERT] {} ({}:{})", message, where.file, where.line));
    }
    std::abort();
}

}  // namespace ui2::log
