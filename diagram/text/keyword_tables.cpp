/*
 * Converts legend positions to and from words such as `top left`, names horizontal alignments and
 * tests whether decorations are empty. for_each_word drives both word readers: the parser ignores
 * words it does not know, while is_position_words rejects them.
 */
#include "diagram/text/keyword_tables.hpp"

#include "util/text.hpp"

#include <array>

namespace diagram {

namespace {

// Indexed by the numeric value of HorizontalAlignment, so the order must follow that enumeration.
constexpr std::array<std::string_view, 3> kHorizontalNames{"center", "left", "right"};

// Calls `on_word` for each word; a word ends at a space or tab, and the
// blanks and line ends after it are skipped.
template <class F>
void for_each_word(std::string_view text, F&& on_word) {
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (!on_word(text.substr(0, end))) return;
        text = util::trim_ascii_left(text.substr(end));
    }
}

}  // namespace

std::string_view horizontal_alignment_name(HorizontalAlignment alignment) noexcept {
    auto i = static_cast<std::size_t>(alignment);
    return i < kHorizontalNames.size() ? kHorizontalNames[i] : std::string_view{};
}

LegendPosition parse_position_words(std::string_view text) noexcept {
    LegendPosition position;
    // Later words win over earlier ones for the same direction: `left right` gives Right. A
    // direction not mentioned keeps its default.
    for_each_word(text, [&](std::string_view word) {
        if (word == "left") position.horizontal = HorizontalAlignment::Left;
        else if (word == "right") position.horizontal = HorizontalAlignment::Right;
        else if (word == "center") position.horizontal = HorizontalAlignment::Center;
        else if (word == "top") position.vertical = VerticalAlignment::Top;
        else if (word == "bottom") position.vertical = VerticalAlignment::Bottom;
        return true;
    });
    return position;
}

bool is_position_words(std::string_view text) noexcept {
    // Empty text has no words and therefore counts as valid. A leading blank gives an empty first
    // word, which does not.
    bool all = true;
    for_each_word(text, [&](std::string_view word) {
        // Plain assignment is enough, because the walk stops at the first word that fails.
        all = word == "left" || word == "right" || word == "top" || word == "bottom" || word == "center";
        return all;
    });
    return all;
}

std::string position_words_text(LegendPosition position) {
    std::string side;
    // Only top, left and right are written. Center and bottom produce no word, so a centered
    // bottom position gives an empty string.
    if (position.horizontal == HorizontalAlignment::Left) side = "left";
    else if (position.horizontal == HorizontalAlignment::Right) side = "right";
    if (position.vertical == VerticalAlignment::Top) return side.empty() ? std::string("top") : "top " + side;
    return side;
}

bool decorations_empty(const plantuml::DiagramDecorations& d) noexcept {
    return d.header.empty() && d.footer.empty() && d.caption.empty() && d.legend.empty();
}

}  // namespace diagram
