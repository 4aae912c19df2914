#pragma once

#include <string_view>

#include "app/log_message.hpp"
#include "ui2/core/log.hpp"

namespace ui2::text::detail {

// The text engine's lines go through the UI library's levelled log.
template <class... Args>
void log(int level, std::string_view tmpl, const Args&... args) {
    ui2::log::write_line(level, tmpl, args...);
}

}  // namespace ui2::text::detail
