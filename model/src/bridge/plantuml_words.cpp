#include "model/bridge/plantuml_words.hpp"

#include <array>

namespace diagram::parser::plantuml {

std::uint8_t parse_note_position(std::string_view text) noexcept {
    if (text == "left") return 1;
    if (text == "right") return 2;
    if (text == "top") return 3;
    if (text == "bottom") return 4;
    return 0;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {
namespace {

constexpr std::array<std::string_view, 5> kHintWords = {"", "up", "down", "left", "right"};

}  // namespace

std::string_view direction_hint_word(std::uint8_t hint) noexcept {
    return hint < kHintWords.size() ? kHintWords[hint] : std::string_view();
}

std::uint8_t parse_direction_hint_word(std::string_view text) noexcept {
    if (text.empty()) return 0;
    for (std::uint8_t i = 1; i < kHintWords.size(); ++i) {
        if (kHintWords[i] == text) return i;
    }
    return 0;
}

}  // namespace diagram::plantuml
