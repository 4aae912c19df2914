#pragma once

// Reading a diagram text and printing it back in its own dialect, with the
// checks that must hold before the new text may replace the old one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "diagram/parser/include_expansion.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/write_result.hpp"
#include "model/canonical_document.hpp"

namespace app {

// Why writing a reading back would lose a line of its text.
struct LostLineReason {
    diagram::parser::ParseErrorKind type = diagram::parser::ParseErrorKind::Unrecognised;
    std::int32_t line = 0;  // > 0 when a source line is named
    std::string detail;     // the reader's message
    std::string statement;  // the line's text, trimmed
};

struct ReadContext {
    bool gantt = false;
    model::ViewType view_type = model::ViewType::Generic;
    diagram::text::Dialect dialect = diagram::text::Dialect::mermaid;
};

enum class LostLineForm : std::uint8_t { short_form = 0, sentence = 1 };

// Nothing when every line of the text reaches the model or is kept as it
// stands; otherwise the first lost line in text order.
std::optional<LostLineReason> assess_lost_lines(const std::vector<diagram::parser::ParseError>& diagnostics,
                                                const ReadContext& context, std::string_view text);
std::string lost_line_message(const LostLineReason& reason, LostLineForm form);

}  // namespace app

namespace diagram::text {

enum class ReprintProblemKind : std::uint8_t {
    does_not_read = 0,
    empty_text = 1,
    lost_lines = 2,
    planner_loss = 3,
};

inline constexpr std::string_view kTextDoesNotReadMessage = "the text does not read";
inline constexpr std::string_view kNoTextInDialectMessage = "the diagram has no text in this dialect";

struct ReprintProblem {
    ReprintProblemKind kind = ReprintProblemKind::does_not_read;
    std::string message;
    std::int32_t line = 0;  // 0 when none is known
    std::optional<app::LostLineReason> reason;  // lost lines only
};

using ReprintOutcome = std::variant<TextWriteResult, ReprintProblem>;

ReprintOutcome reprint_diagram_text(std::string_view text, const std::string& file_name, Dialect dialect,
                                    const diagram::parser::IncludeResolver& read_include);
// Moves a problem of a block into the document the block stands in.
ReprintProblem shift_reprint_problem(ReprintProblem problem, std::int32_t offset);
std::optional<ReprintProblem> lost_line_problem(const std::vector<diagram::parser::ParseError>& diagnostics,
                                                const app::ReadContext& context, std::string_view text);
ReprintOutcome outcome_of_write(TextWriteResult written);
// The first loss of the planner, the outline contract or the check, or a
// refusal; notation losses never make a problem.
std::optional<ReprintProblem> first_planner_loss(const TextWriteResult& written);

}  // namespace diagram::text
