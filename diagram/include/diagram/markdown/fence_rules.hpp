#pragma once

// Which Markdown fences are diagrams, and what their build needs. Pure
// functions over constant tables; any thread may call them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram_type.hpp"
#include "diagram/parser/parse_error.hpp"

namespace diagram::markdown {

// Stored by number.
enum class FenceLanguage : std::int32_t { mermaid = 0, plantuml = 1, other = 2 };

struct SupportedFenceKind {
    FenceLanguage language = FenceLanguage::other;
    diagram::DiagramType kind = diagram::DiagramType::Unknown;
    bool needs_text_measure = false;
};

// Exactly "mermaid" or "plantuml"; case and blanks matter.
FenceLanguage fence_language_kind(std::string_view info) noexcept;

// The diagram kinds an inline preview draws, Mermaid first; lookups take
// the first match.
std::span<const SupportedFenceKind> supported_fence_kinds();
// The entry for the fence's language and the kind detected in its body;
// null when the language is no diagram language or the kind is not drawn.
const SupportedFenceKind* find_supported_fence_kind(std::string_view info, std::string_view body);
bool fence_needs_text_measure(std::string_view info, std::string_view body);

// The key of a code block: fnv1a_64 of info, 0x1F and the code.
std::uint64_t code_key(std::string_view info, std::string_view code);

// The first error's message, else the first diagnostic's, else "Parse error".
std::string first_error_message(const std::vector<diagram::parser::ParseError>& diagnostics);

}  // namespace diagram::markdown
