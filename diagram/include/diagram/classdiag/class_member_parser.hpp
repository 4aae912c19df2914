#pragma once

// One member line of a class body read into a member record, with the
// Mermaid or the PlantUML member rules. A line that does not read as a
// field or a method is kept whole as a raw entry.

#include "diagram/classdiag/class_member.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace diagram::classdiag {

// The characters that open and close generic arguments in a dialect; with
// tilde matching one character does both.
struct GenericBrackets {
    char open = '<';
    char close = '>';
    bool tilde_matching = false;
};

GenericBrackets generic_brackets(bool mermaid) noexcept;

// Field gives false, Method true, None the fallback.
constexpr bool is_method_for_kind(structure::ClassifierKind kind, bool fallback) noexcept {
    switch (kind) {
    case structure::ClassifierKind::Field: return false;
    case structure::ClassifierKind::Method: return true;
    default: return fallback;
    }
}

// Structured when the line reads as a field or a method, else raw with the
// line's text; never a divider.
structure::ClassMember parse_class_member(std::string_view text, bool mermaid);

// A raw entry with text, any divider, a structured entry with a name.
bool member_entry_present(const structure::ClassMember& member) noexcept;

}  // namespace diagram::classdiag
