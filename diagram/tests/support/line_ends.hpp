#pragma once

#include <string>
#include <string_view>

namespace diagram::testing {

// The three line ends a text may use: each reader must read them alike.
inline constexpr std::string_view kLineEnds[] = {"\n", "\r\n", "\r"};

// The text with each LF spelled as the given line end.
inline std::string with_line_end(std::string_view text, std::string_view end) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += end;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace diagram::testing
