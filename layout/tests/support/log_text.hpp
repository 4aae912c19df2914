#pragma once

// What a log capture holds, as the lines read on standard error without a
// sink: each text followed by a newline, without the level prefix.

#include <string>

#include "tests/support/log_capture.hpp"

namespace layout::testing {

inline std::string log_text(const ui2_test::LogCapture& capture) {
    std::string text;
    for (const auto& [level, line] : capture.lines()) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace layout::testing
