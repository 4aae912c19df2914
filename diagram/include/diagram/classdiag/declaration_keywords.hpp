#pragma once

// Fixed word lists of the notations: PlantUML class-declaration keywords
// after a visibility mark, and the Mermaid gantt keywords.

#include "diagram/classdiag/class_member.hpp"

#include <span>
#include <string_view>

namespace diagram::classdiag {

struct DeclarationMark {
    structure::MemberVisibility visibility = structure::MemberVisibility::None;
    std::string_view rest;
};

// The visibility mark before a class declaration keyword and the text after
// the mark; None and the whole text when no keyword follows the mark.
DeclarationMark declaration_visibility_mark(std::string_view text) noexcept;

std::span<const std::string_view> class_declaration_keyword_forms() noexcept;

// A PlantUML class declaration prefix (a keyword and a space or "{") and the
// annotation it gives the class.
struct PlantumlKeywordRow {
    std::string_view annotation;
    std::string_view prefix;
};

std::span<const PlantumlKeywordRow> plantuml_keyword_table() noexcept;
// The keyword of the first row with that annotation; "class" when none.
std::string_view plantuml_class_keyword(std::string_view annotation) noexcept;
// The annotation is written as a "<<" ... ">>" stereotype: not empty and in
// no row.
bool needs_stereotype_spelling(std::string_view annotation) noexcept;

}  // namespace diagram::classdiag

namespace diagram::mermaid {

std::span<const std::string_view> gantt_keywords() noexcept;
std::span<const std::string_view> gantt_task_keywords() noexcept;

}  // namespace diagram::mermaid
