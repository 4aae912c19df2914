#pragma once

// Legend position words of PlantUML diagrams, and the decorations record
// whose emptiness they are tested with. The activity role and branch tables
// live in diagram/activity_names.hpp.

#include "diagram/activity_names.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace diagram {

enum class HorizontalAlignment : std::uint8_t { Center = 0, Left = 1, Right = 2 };
enum class VerticalAlignment : std::uint8_t { Bottom = 0, Top = 1 };

// Two bytes: vertical first (the low byte), horizontal second.
struct LegendPosition {
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    friend bool operator==(const LegendPosition&, const LegendPosition&) = default;
};

// "center", "left", "right"; empty for values above the table.
std::string_view horizontal_alignment_name(HorizontalAlignment alignment) noexcept;

// Applies "left", "right", "center", "top" and "bottom" in order from
// bottom center; other words are ignored.
LegendPosition parse_position_words(std::string_view text) noexcept;
// Every word is a position word; the empty text is; a text starting with a
// blank is not.
bool is_position_words(std::string_view text) noexcept;
// The shortest words that parse back to the position.
std::string position_words_text(LegendPosition position);

}  // namespace diagram

namespace diagram::plantuml {

struct DiagramDecorations {
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    LegendPosition legend_placement;
};

}  // namespace diagram::plantuml

namespace diagram {

// True when the four texts are empty; the legend position is not looked at.
bool decorations_empty(const plantuml::DiagramDecorations& decorations) noexcept;

}  // namespace diagram
