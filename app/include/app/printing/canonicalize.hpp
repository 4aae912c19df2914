#pragma once

// Rewriting a document's text into the standard form of its notation, chosen
// by the document's path. Pure: text in, text out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/include_expansion.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/write_result.hpp"

namespace app {

enum class RefusalKind : std::uint8_t {
    does_not_read = 0,
    empty_text = 1,
    read_with_warnings = 2,  // also: reading the text loses lines
    planner_loss = 3,
    not_a_document = 4,
};

inline constexpr std::string_view kNotADocumentMessage =
    "expected a native diagram, Mermaid, PlantUML or Markdown file";

struct RefusalContext {
    std::int32_t line = 0;
    std::string detail;     // what the reader said of the line
    std::string statement;  // the line's text
};

struct CanonicalizeRefusal {
    RefusalKind kind = RefusalKind::does_not_read;
    std::string message;
    std::int32_t line = 0;  // 0 when no line applies
    std::optional<RefusalContext> context;
};

struct CanonicalizeLoss {
    std::int32_t line = 0;  // 0 for a whole diagram file; the fence's line in Markdown
    std::string subject;
    std::string message;
    diagram::text::WriteNoteCode not_reproducible = diagram::text::WriteNoteCode::NotationLoss;
};

struct CanonicalizeResult {
    std::string text;  // the input unchanged when nothing could be rewritten
    std::vector<CanonicalizeRefusal> refusals;
    std::vector<CanonicalizeLoss> losses;
};

// Exactly one of text and refusal; losses only with text.
struct DiagramCanonicalization {
    std::optional<std::string> text;
    std::optional<CanonicalizeRefusal> refusal;
    std::vector<diagram::text::WriteNote> losses;
};

CanonicalizeResult canonicalize_document_text(const std::string& text, const std::string& path,
                                              const diagram::parser::IncludeResolver& read_include);
CanonicalizeResult canonicalize_markdown_text(const std::string& text, const std::string& path,
                                              const diagram::parser::IncludeResolver& read_include);
DiagramCanonicalization canonicalize_diagram_text(const std::string& text, const std::string& path,
                                                  const diagram::parser::IncludeResolver& read_include);

// A line with the key "korvane_document" and the value "diagram".
bool is_native_document_text(std::string_view text) noexcept;

}  // namespace app

namespace diagram::text {

// The canonical text of a Mermaid or PlantUML text, or why there is none.
app::DiagramCanonicalization canonicalize_source(const std::string& text, const std::string& path, Dialect dialect,
                                                 const diagram::parser::IncludeResolver& read_include);
// Moves a refusal of a block to the block's place in its document.
void move_refusal_into_document(app::CanonicalizeRefusal& refusal, std::int32_t offset);

}  // namespace diagram::text
