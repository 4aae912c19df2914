#pragma once

// Writing a C4 model back as C4-PlantUML statements: the include line, the
// title, the header settings, the body with its property and index lines,
// the notes and the links to them, with notes for what the text cannot say.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/c4/c4_view_types.hpp"
#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::c4 {

struct C4BodyPlan;
class PropertyWriter;

inline constexpr std::string_view kElementStyleLossMessage = "a style of one element or relation has no C4-PlantUML form";
inline constexpr std::string_view kInterfaceNameLossMessage =
    "a Rel cannot name an interface whose name is no bare alias";
inline constexpr std::string_view kMermaidDirectiveLossMessage = "a Mermaid directive is dropped in C4-PlantUML";
inline constexpr std::string_view kFrontMatterLossMessage = "the front matter is dropped in C4-PlantUML";
inline constexpr std::string_view kAccessibilityLossMessage =
    "an accessibility title or description is dropped in C4-PlantUML";

// A line that includes the C4 library: "!include" (or "!include_once", ...)
// of "<C4/...>", compared without ASCII case, or of a file or address whose
// last path part has "c4" at the start of a word ("C4_Context.puml",
// "my_c4.puml"). "<office/...>", "style.puml" or "doc4.puml" do not count.
bool is_c4_library_include(std::string_view line);

// Appends {key, kElementStyleLossMessage}.
void add_style_note(std::vector<text::WriteNote>& notes, std::string key);

// "Lay_R(a, b)", or "Lay_Distance(a, b, 2)" for a positive distance; the
// ends as given, or as the model's relation ends are spelled.
std::string layout_hint_text(const C4LayoutHint& hint, std::string_view from, std::string_view to);
std::string layout_hint_text(const C4DiagramModel& model, const C4LayoutHint& hint);

// "setIndex(5)", "increment()", "increment(3)".
std::string index_step_text(const C4IndexStep& step);

// A relationship kept as the plain arrow it was read from: "a --> b", with
// " : label" when it has a label.
std::string relation_arrow_text(const C4Relationship& relationship, std::string_view from, std::string_view to);
std::string relation_arrow_text(const C4DiagramModel& model, const C4Relationship& relationship);

// "\"text\"" with the one-line escapes written.
std::string quoted_line_text(std::string_view text);

// One note of the C4-PlantUML part; `index` is its place in the note list.
// A floating note without an alias is written with its key as alias, so
// the text reads back with the same key.
text::Statement c4_note_statement(const C4Note& note, std::size_t index);

// Fills `result` (cleared first) with the C4-PlantUML document of the model:
// prologue, title, header settings, body, notes and the links to them, the
// layout configuration and "@enduml", with the plan's key lists and places
// and the notes for what the text cannot carry.
text::TextDocument& write_c4_plantuml_text(text::TextDocument& result, const C4DiagramModel& model, C4ViewType view,
                                           const text::Trivia& trivia,
                                           std::span<const text::StatementPlace> placements);

// One body pass over the plan. The first writes everything but the
// relations that link to notes; the second only those, after the notes
// they name. Both passes share the property writer.
std::vector<text::Statement> body_statements(const C4DiagramModel& model, const C4BodyPlan& plan, bool second_pass,
                                             PropertyWriter& properties);

}  // namespace diagram::c4
