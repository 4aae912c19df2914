/*
 * Forwards both directions of the conversion between edge direction hints and words to shared
 * diagram functions, adding no rules of its own.
 */
#include "model/bridge/plantuml_words.hpp"

#include "diagram/plantuml/arrow_direction.hpp"

#include <array>

namespace diagram::plantuml {

std::string_view direction_hint_word(EdgeDirectionHint hint) noexcept { return diagram::direction_word(hint); }

EdgeDirectionHint parse_direction_hint_word(std::string_view text) noexcept { return diagram::direction_of_word(text); }

}  // namespace diagram::plantuml
