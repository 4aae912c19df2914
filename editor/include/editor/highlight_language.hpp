#pragma once

// The editor's language numbers, and the language of a document path or of
// a fenced block's info word.

#include <cstdint>
#include <optional>
#include <string_view>

namespace editor {

// Stored as these numbers: 0-3 the notation highlighters, 4-18 the
// tree-sitter languages, 19 plain text.
enum class HighlightLanguage : std::int32_t {
    Mermaid = 0,
    Plantuml = 1,
    PlantumlClass = 2,
    PlantumlState = 3,
    Json = 4,
    Yaml = 5,
    Cpp = 6,
    Python = 7,
    JavaScript = 8,
    TypeScript = 9,
    Bash = 10,
    Rust = 11,
    Go = 12,
    Java = 13,
    Toml = 14,
    Css = 15,
    Html = 16,
    Sql = 17,
    Markdown = 18,
    PlainText = 19,
};

// Mermaid, PlantUML and its class and state configurations, and plain text:
// the languages with a hand-written highlighter.
constexpr bool is_handwritten_language(HighlightLanguage language) noexcept {
    const auto n = static_cast<std::int32_t>(language);
    return (n >= 0 && n <= 3) || n == 19;
}

// By the path's suffix (ASCII case ignored); ".korx.yaml" is Mermaid,
// unknown suffixes and paths without one are plain text.
HighlightLanguage source_language_for_path(std::string_view path);
// The bare info word (ASCII case ignored, nothing trimmed); no value for an
// empty or unknown word. PlantUML words have no entry.
std::optional<HighlightLanguage> source_language_for_fence(std::string_view word);

}  // namespace editor
