#pragma once

// Writes a state model back as PlantUML state text: the user's order,
// comments and kept statements through the shared state text plan, class
// definitions, class assignments and clicks as marker comments, and loss
// notes for what the text cannot carry.

#include "diagram/statediag/state_declarations.hpp"
#include "diagram/statediag/state_model.hpp"
#include "diagram/statediag/state_text_plan.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diagram::statediag {

inline constexpr std::string_view kCompositeDirectionLossMessage =
    "the direction of a composite state is not written in PlantUML";
inline constexpr std::string_view kClickQuoteLossMessage = "a quote or line break of a click is dropped";
inline constexpr std::string_view kUnclosedBlockLossMessage = "a block without its closing '}' is written closed";
inline constexpr std::string_view kUnreadableNameMessage = "a state name PlantUML reads otherwise is not written";
inline constexpr std::string_view kLooseNoteMessage = "a note on no state is not written";
inline constexpr std::string_view kFrameKindLossMessage =
    "a frame that is also a special kind of state is written as a state";
inline constexpr std::string_view kStereotypeLossMessage = "a stereotype the text cannot close is not written";
inline constexpr std::string_view kNoteTextLossMessage =
    "a note text with \":\" or \";\" that cannot stand in a block is cut where it is read back";
inline constexpr std::string_view kColourLossMessage = "a state colour that is no colour word is not written";
inline constexpr std::string_view kNoteColourLossMessage = "the colour of a note is not written in PlantUML";
inline constexpr std::string_view kCircledEndMessage = "the circled end of an arrow is not written in PlantUML";
inline constexpr std::string_view kStyledDirectionMessage =
    "an arrow with both a style and a direction keeps only its style";
inline constexpr std::string_view kStateStyleLossMessage =
    "a state style beyond its fill, border and text colour is not written in PlantUML";

// "<<start>>", "<<choice>>", ... for the kinds 1 to 9; empty otherwise.
std::string_view pseudo_state_stereotype(StateKind kind) noexcept;

// The fill and the text colour as one "#fill;text:colour" style text; empty
// when neither is set.
std::string state_style_text(const StateInfo& state);
// The "##[dashed,bold]colour" border of a state; empty when it has none.
std::string state_border_text(const StateInfo& state);

// A state name that reads back as itself wherever a transition, a
// description line or a marker comment names it.
bool is_bare_state_name(std::string_view id) noexcept;

// "state" or "frame", the name (the label quoted, " as ", the id), the
// kind's stereotype, further stereotypes, the style and the border; no " {".
std::string state_declaration_line(const StateInfo& state);
// One "id : text" line per line of the description.
std::vector<std::string> description_lines(const StateInfo& state);

// State id -> the whole text of the "json" block written for it.
using JsonBlocks = std::unordered_map<std::string_view, std::string_view>;

// Whether a state gets a statement of its own: declared in the source,
// written with a json block, decorated or described, or the one state kept
// declared.
class DeclarationWish {
public:
    DeclarationWish(const JsonBlocks& json, const ImplicitDeclarations& implicit) : json_(&json), implicit_(&implicit) {}
    bool operator()(const StateInfo& state) const;

private:
    const JsonBlocks* json_;
    const ImplicitDeclarations* implicit_;
};

// The context of one body pass.
struct StepScope {
    const StateTextPlan* plan = nullptr;
    const JsonBlocks* json = nullptr;
    const StateDiagramModel* model = nullptr;
    std::vector<std::string> open_composites{std::string()};  // innermost last; the top level stays
    std::unordered_map<std::string, std::int32_t> separators;
    std::unordered_map<std::string, std::int32_t> openings;
    // What the pass could not write, each name once.
    std::vector<text::WriteNote> losses;
    std::unordered_set<std::string> reported;
};

text::Statement emit_state_step(StepScope& scope, const text::BodyStep& step);

// "[*]" for a start or end state; "[H]" / "[H*]" inside its owner's block
// (or for the owner "root"), owner + mark outside it; any other id as it is.
std::string endpoint_text(std::string_view id, std::string_view enclosing);

// The model's notes in chain order. A floating note without an alias gets
// one no state or note uses; a note that names nothing is left out, and a
// note colour (the state grammar reads none) is dropped, each with a loss
// note.
std::vector<text::Statement> note_statements(const StateDiagramModel& model, std::vector<text::WriteNote>& losses);

// The "note on link" statements after every transition statement (at any
// depth) whose transition carries one.
std::vector<text::Statement> insert_link_notes(std::vector<text::Statement> statements, const StateDiagramModel& model,
                                               const StateTextPlan& plan);

text::TextDocument build_plantuml_state_text(const StateDiagramModel& model, const text::Trivia& trivia);

// The writer of the dialect, then one note per click whose target or
// tooltip holds a double quote or a line break.
text::TextDocument build_state_text(const StateDiagramModel& model, const text::Trivia& trivia, text::Dialect dialect);

}  // namespace diagram::statediag
