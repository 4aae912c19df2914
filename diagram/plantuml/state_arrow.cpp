#include "diagram/plantuml/state_arrow.hpp"

#include "diagram/plantuml/arrow_direction.hpp"

namespace diagram::plantuml {

namespace {

std::size_t dashes_at(std::string_view text, std::size_t at) noexcept {
    std::size_t n = 0;
    while (at + n < text.size() && text[at + n] == '-') ++n;
    return n;
}

}  // namespace

std::size_t scan_state_arrow(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return 0;
    std::size_t at = pos;
    const bool head_first = text[at] == '<';
    if (head_first) ++at;
    std::size_t run = dashes_at(text, at);
    if (run == 0) return 0;
    at += run;

    // The middle part, then the dashes after it.
    std::size_t middle = 0;
    if (at < text.size() && text[at] == '[') {
        const std::size_t close = text.find_first_of("]\n", at);
        if (close != std::string_view::npos && text[close] == ']') middle = close + 1 - at;
    } else if (const auto word = parser::plantuml::match_direction_word(text, at)) {
        middle = word->length;
    }
    if (middle != 0) {
        const std::size_t more = dashes_at(text, at + middle);
        if (more != 0) at += middle + more;
    }

    const bool head_last = at < text.size() && text[at] == '>';
    if (head_first) {
        if (head_last) return 0;
        if (at < text.size() && text[at] == 'x') ++at;
        return at - pos;
    }
    return head_last ? at + 1 - pos : 0;
}

std::string state_arrow_text(EdgeDirectionHint direction, std::int32_t link_length, std::string_view style, bool cross,
                             bool circle) {
    std::string out = cross ? "x" : "";
    out += rebuild_arrow("->", dash_count_for_link_length(direction, link_length), direction, style);
    if (circle) out += 'o';
    return out;
}

}  // namespace diagram::plantuml
