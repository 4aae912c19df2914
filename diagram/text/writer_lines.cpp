/*
 * Cuts text at '\n' into views of the caller's buffer, which must outlive them; the two splitters
 * differ only in what follows the final break.
 */
#include "diagram/text/writer_lines.hpp"

namespace diagram::text {

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Keeps the piece after the last break even when empty: "a\n" gives "a" and "" here but only "a"
// from split_lines, and empty text gives one empty line, not none.
std::vector<std::string_view> split_lines_keep_last(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace diagram::text
