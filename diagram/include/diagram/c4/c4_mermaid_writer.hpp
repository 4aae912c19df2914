#pragma once

// Writing a C4 model as Mermaid C4 statements, with notes for what Mermaid C4
// cannot hold.

#include <string>
#include <vector>

#include "diagram/c4/c4_body_plan.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/c4/c4_view_types.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::c4 {

inline constexpr std::string_view kEmptyBoundaryMessage =
    "an empty boundary is not written: mermaid.js reads no empty block";
inline constexpr std::string_view kTagDefinitionsMessage = "C4 tag definitions cannot be written in Mermaid";
inline constexpr std::string_view kTitleLineBreakMessage = "a line break in the title is dropped in Mermaid";

text::TextDocument write_c4_mermaid_text(const C4DiagramModel& model, C4ViewType view);

// A copy without elements of kinds Interface to Actor and the relations that
// touch them; one counted note when relations went.
C4DiagramModel strip_interface_figures(const C4DiagramModel& model, std::vector<text::WriteNote>& notes);

std::vector<text::Statement> body_statements(const C4DiagramModel& model, const C4BodyPlan& plan);

// A setting statement after the body; nothing for an empty text.
void append_setting_statement(std::vector<text::Statement>& statements, std::string key, std::string text);

void mermaid_c4_loss_notes(const C4DiagramModel& model, std::vector<text::WriteNote>& notes);

}  // namespace diagram::c4
