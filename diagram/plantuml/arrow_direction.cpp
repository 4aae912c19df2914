/*
 * Converts between edge direction hints, the words that spell them inside a PlantUML arrow, and
 * the number of dashes that carries an edge's length. The parser side reads a full or shortened
 * word out of arrow text and turns a dash count into a link length. The writer side turns a length
 * back into dashes and splices dashes, style and word into an existing arrow. The two length
 * functions mirror each other and have to change together.
 */
#include "diagram/plantuml/arrow_direction.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "diagram/text/arrow_spelling.hpp"

namespace diagram {

namespace {

// The position is the link to the enum: index + 1 is cast to EdgeDirectionHint and back, so the
// words and the enum values must stay in the same order.
constexpr std::array<std::string_view, 4> kDirectionWords = {"up", "down", "left", "right"};

constexpr bool is_sideways(EdgeDirectionHint d) noexcept {
    return d == EdgeDirectionHint::Left || d == EdgeDirectionHint::Right;
}
constexpr bool is_upright(EdgeDirectionHint d) noexcept {
    return d == EdgeDirectionHint::Up || d == EdgeDirectionHint::Down;
}

constexpr char ascii_lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view direction_word(EdgeDirectionHint direction) noexcept {
    const auto code = static_cast<std::size_t>(direction);
    // Codes outside 1 to 4 have no word; rebuild_arrow appends the empty result as nothing.
    if (code < 1 || code > kDirectionWords.size()) return {};
    return kDirectionWords[code - 1];
}

EdgeDirectionHint direction_of_word(std::string_view word) noexcept {
    for (std::size_t i = 0; i < kDirectionWords.size(); ++i) {
        if (kDirectionWords[i] == word) return static_cast<EdgeDirectionHint>(i + 1);
    }
    return EdgeDirectionHint::None;
}

EdgeDirectionHint opposite_direction(EdgeDirectionHint direction) noexcept {
    switch (direction) {
        case EdgeDirectionHint::Up: return EdgeDirectionHint::Down;
        case EdgeDirectionHint::Down: return EdgeDirectionHint::Up;
        case EdgeDirectionHint::Left: return EdgeDirectionHint::Right;
        case EdgeDirectionHint::Right: return EdgeDirectionHint::Left;
        default: return EdgeDirectionHint::None;
    }
}

}  // namespace diagram

namespace diagram::parser::plantuml {

// Ignores case and accepts a word cut short. The four words start with different letters, so at
// most one can match.
std::optional<DirectionMatch> match_direction_word(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return std::nullopt;
    const std::string_view rest = text.substr(pos);
    for (std::size_t i = 0; i < diagram::kDirectionWords.size(); ++i) {
        const std::string_view word = diagram::kDirectionWords[i];
        const std::size_t limit = std::min(word.size(), rest.size());
        std::size_t matched = 0;
        while (matched < limit && diagram::ascii_lower(rest[matched]) == word[matched]) ++matched;
        if (matched == 0) continue;
        // A full word counts whole, anything shorter counts two letters at most: "left" gives 4,
        // "l" gives 1, and "lef" gives 2, which leaves the "f" for the caller to trip over.
        const std::size_t length = matched == word.size() ? matched : std::min<std::size_t>(matched, 2);
        return DirectionMatch{static_cast<EdgeDirectionHint>(i + 1), length};
    }
    return std::nullopt;
}

// Without a direction, two dashes mean length 1 and one dash means 0. Sideways edges are 0
// whatever the dashes, and upright ones never drop below 1.
std::int32_t link_length_of_arrow(EdgeDirectionHint direction, std::int32_t dash_count) noexcept {
    if (is_sideways(direction)) return 0;
    if (is_upright(direction) && dash_count < 2) return 1;
    return dash_count < 1 ? 0 : dash_count - 1;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

namespace {

// length + 1 without overflowing.
constexpr std::int32_t one_more(std::int32_t length) noexcept {
    return length == std::numeric_limits<std::int32_t>::max() ? length : length + 1;
}

}  // namespace

// Inverse of link_length_of_arrow: length 2 without a direction gives 3 dashes, which read back as
// 2. Any named direction gets at least 2, so rebuild_arrow has a dash for each side of the word.
std::int32_t dash_count_for_link_length(EdgeDirectionHint direction, std::int32_t link_length) noexcept {
    if (is_sideways(direction)) return 2;
    if (is_upright(direction)) return one_more(std::max(link_length, 1));
    return one_more(std::max(link_length, 0));
}

// Replaces only the first run of one repeated line character and keeps the text around it. "-->"
// with 3 dashes, Left and style "#red" becomes "--[#red]left->". An arrow without a line character
// comes back unchanged.
std::string rebuild_arrow(std::string_view arrow, std::int32_t dash_count, EdgeDirectionHint direction,
                          std::string_view style) {
    const auto first = std::find_if(arrow.begin(), arrow.end(), diagram::is_line_char);
    if (first == arrow.end()) return std::string(arrow);
    const std::size_t start = static_cast<std::size_t>(first - arrow.begin());
    const char c = *first;
    std::size_t end = start;
    while (end < arrow.size() && arrow[end] == c) ++end;

    const std::size_t total = dash_count > 0 ? static_cast<std::size_t>(dash_count) : 0;
    // An odd dash goes in front of the word: 3 splits into 2 and 1.
    const std::size_t after = total / 2;
    std::string out(arrow.substr(0, start));
    out.append(total - after, c);
    if (!style.empty()) {
        out += '[';
        out += style;
        out += ']';
    }
    out += diagram::direction_word(direction);
    out.append(after, c);
    out += arrow.substr(end);
    return out;
}

}  // namespace diagram::plantuml
