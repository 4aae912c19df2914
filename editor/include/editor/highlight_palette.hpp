#pragma once

// Colours of the highlighters: the nine highlight classes (token kinds) and
// the tree-sitter capture names.

#include <cstdint>
#include <string_view>

#include <glm/vec4.hpp>

namespace editor {

// Token kinds of the hand-written highlighters; the value is the class.
enum class TokenKind : std::uint8_t {
    Annotation = 0,
    Direction = 1,
    Arrow = 2,
    Identifier = 3,
    Label = 4,
    Bracket = 5,
    Comment = 6,
    String = 7,
    Punctuation = 8,
};

// Class 0 to 8; other values read class 0.
glm::vec4 highlight_class_color(std::uint8_t highlight_class) noexcept;
inline glm::vec4 token_kind_color(TokenKind kind) noexcept {
    return highlight_class_color(static_cast<std::uint8_t>(kind));
}

// The colour of the first palette name that equals the capture name or is
// followed in it by "." ("function" serves "function.method"); null for an
// empty name or when none fits.
const glm::vec4* capture_color(std::string_view capture) noexcept;

}  // namespace editor
