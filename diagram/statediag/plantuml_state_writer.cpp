/*
 * Turns a state diagram model into a PlantUML text document, and hands the model to the Mermaid
 * writer for other dialects. The PlantUML path first sorts the directives into header statements,
 * JSON blocks and statements placed beside a state, then builds a plan from the model and turns
 * its steps into statements one by one. Those steps share a StepScope holding the open composites,
 * block and separator counts, reported names and losses, so they have to run in plan order. Link
 * notes and composite descriptions are merged into the finished body afterwards. What the notation
 * cannot carry is left out or altered and recorded as a note on the document, and writing goes on.
 */
#include "diagram/statediag/plantuml_state_writer.hpp"

#include "diagram/diagram_type.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/json_blocks.hpp"
#include "diagram/plantuml/link_style_text.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/state_arrow.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/state_markers.hpp"
#include "diagram/statediag/mermaid_state_writer.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <utility>

namespace diagram::statediag {
namespace {

using text::Statement;

// Kinds stamped on the statements built here. insert_link_notes finds transitions by kTransition
// alone, so no other statement may share that value.
constexpr std::uint8_t kDeclaration = 1;
constexpr std::uint8_t kBareName = 2;
constexpr std::uint8_t kTransition = 3;
constexpr std::uint8_t kBlock = 4;
constexpr std::uint8_t kRegion = 5;
constexpr std::uint8_t kDirective = 7;
constexpr std::uint8_t kClass = 10;
constexpr std::uint8_t kClick = 11;

text::WriteNote loss(std::string subject, std::string_view message) {
    return {std::move(subject), std::string(message), text::WriteNoteCode::NotationLoss};
}

// Stands for a step that writes no text: the emitter has to return a statement for each step, so
// an empty one is returned instead of skipping.
Statement nothing() { return Statement(kBareName, {}, {}); }

// A colour the style and border texts carry as written: a name or hex
// digits, or a gradient of them.
bool is_colour_word(std::string_view text) noexcept {
    // One leading '#' is optional, so "red", "#red" and "#red-blue" pass. "#" alone is empty after
    // the cut and fails, "##red" fails on its second '#', and "rgb(1,2,3)" fails at the bracket.
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!util::is_ascii_letter(c) && !util::is_ascii_digit(c) && c != '\\' && c != '/' && c != '|' && c != '-')
            return false;
    return true;
}

// An empty colour is unset and no loss. The style and border texts skip colours by this same test,
// so what is reported here is what they leave out.
bool has_unwritable_colour(const StateInfo& state) {
    return (!state.fill.empty() && !is_colour_word(state.fill)) || (!state.stroke.empty() && !is_colour_word(state.stroke)) ||
           (state.style && !state.style->color.empty() && !is_colour_word(state.style->color));
}

// "<<" + text + ">>" reads back as the text.
bool is_writable_stereotype(std::string_view text) noexcept {
    // A text ending in '>' is refused because "a>" would be written as "<<a>>>", where the first
    // ">>" closes the stereotype one character early. An empty text passes, so callers test for
    // that themselves.
    return text.find(">>") == std::string_view::npos && !text.ends_with('>') &&
           text.find_first_of("\r\n") == std::string_view::npos;
}

// The main stereotype counts only for the three kinds whose declaration writes it; the others get
// the fixed word of their kind. The extra stereotypes are written for every kind, so they are
// checked whatever the kind is.
bool has_unwritable_stereotype(const StateInfo& state) {
    if (!state.stereotype.empty() && !is_writable_stereotype(state.stereotype) &&
        (state.kind == StateKind::Normal || state.kind == StateKind::EntryPoint || state.kind == StateKind::ExitPoint))
        return true;
    for (const std::string& extra : state.stereotypes)
        if (!is_writable_stereotype(extra)) return true;
    return false;
}

// A frame opens a block, and a block cannot be a pseudo-state or a
// choice, fork or join.
bool writes_frame(const StateInfo& state) noexcept { return state.framed && state.kind == StateKind::Normal; }

bool has_line_break_or_quote(std::string_view text) noexcept {
    return text.find_first_of("\"\r\n") != std::string_view::npos;
}

// A word the marker comments read as one: no blank, no line break.
using plantuml::is_marker_word;

// The set lets an id be reported once per walk, however many transitions and declarations use it.
// The same set also holds region keys, told apart by a leading "|".
void report_name(StepScope& scope, std::string_view id) {
    if (scope.reported.insert(std::string(id)).second)
        scope.losses.push_back(loss(text::escape_leading_marker(id), kUnreadableNameMessage));
}

// A name as the reader takes it in a transition; reported when it is not.
std::string named(StepScope& scope, std::string_view id) {
    // Reads the innermost open composite, so the stack must not be empty; the close_block step
    // keeps its last entry for that reason.
    const std::string text = endpoint_text(id, scope.open_composites.back());
    // Pseudo-state ids are not held to the bare word rule. Any other unreadable name is still
    // written as it stands, and the loss tells that it will not read back.
    if (!is_pseudo_state_id(id) && !is_bare_state_name(id)) report_name(scope, id);
    return text;
}

// Writes a state that is no composite in one of three shapes: its JSON block, a declaration line
// with any description lines after it, or description lines alone. A state A with the description
// "x" and no decorations becomes just "A : x", since that line already names the state.
Statement state_statement(StepScope& scope, const StateInfo& state, std::string key) {
    const auto json = scope.json->find(state.id);
    // Description lines carry the id without quotes, unlike the declaration line, so an id that is
    // no bare word is reported as soon as one of them or a JSON block is written.
    if (!is_bare_state_name(state.id) && (json != scope.json->end() || !state.description.empty()))
        report_name(scope, state.id);
    // The JSON text takes the place of the declaration line, so no label, colour or border is
    // written for such a state. Its description lines follow the block.
    if (json != scope.json->end()) {
        Statement s = text::make_multiline_statement(kDeclaration, std::move(key), json->second);
        for (std::string& line : description_lines(state)) s.continuation.push_back(std::move(line));
        return s;
    }
    std::vector<std::string> lines;
    if (has_decorations(state) || state.description.empty()) {
        // The declaration quotes an id that is no bare word, so only one with a quote, a line
        // break or a dot is reported here. An id already reported above is not reported again.
        if (!is_bare_state_name(state.id) && state.id.find_first_of("\"\r\n.") != std::string::npos)
            report_name(scope, state.id);
        lines.push_back(state_declaration_line(state));
        // The frame is closed at once because a state with a composite is written by the
        // open_block step instead. Description lines therefore stand after the "}".
        if (writes_frame(state)) {
            lines.back() += " {";
            lines.emplace_back("}");
        }
    }
    for (std::string& line : description_lines(state)) lines.push_back(std::move(line));
    return text::make_statement_from_lines(kDeclaration, std::move(key), std::move(lines));
}

Statement transition_statement(StepScope& scope, const text::BodyStep& step) {
    if (step.index >= scope.model->transitions.size()) return nothing();
    const Transition& t = scope.model->transitions[step.index];
    // The target is named before the source, so when both names are unreadable the loss of the
    // target comes first.
    const std::string to = named(scope, t.to);
    const std::string from = named(scope, t.from);
    const std::string style = plantuml::link_style_text(t.style);
    EdgeDirectionHint direction = t.direction_hint;
    // The reader takes a bracketed style or a direction word, not both.
    if (!style.empty() && direction != EdgeDirectionHint::None) {
        scope.losses.push_back(loss(std::string(step.key), kStyledDirectionMessage));
        direction = EdgeDirectionHint::None;
    }
    // A circled target end is reported and not drawn; the rest of the arrow is written as usual.
    if (t.circled_target) scope.losses.push_back(loss(std::string(step.key), kCircledEndMessage));
    std::string line = from;
    line += ' ';
    line += plantuml::state_arrow_text(direction, t.min_length, style, t.crossed_source, false);
    line += ' ';
    line += to;
    // A stereotype that cannot be written is dropped by itself; the arrow and the label stay.
    if (!is_writable_stereotype(t.style.third_text))
        scope.losses.push_back(loss(std::string(step.key), kStereotypeLossMessage));
    else if (!t.style.third_text.empty()) {
        line += " <<";
        line += t.style.third_text;
        line += ">>";
    }
    // The label has to come last, since everything after the colon is label text: "<<s>> : go"
    // keeps the stereotype, while the other order would make it part of the label.
    if (!t.label.empty()) {
        line += " : ";
        line += plantuml::escape_line_text(t.label);
    }
    return Statement(kTransition, std::string(step.key), std::move(line));
}

// Gives a floating note a name when it has none that can be written. State ids and note aliases
// are checked together because both can be ends of a line such as "alias -- target".
std::string fresh_alias(const StateDiagramModel& model, std::size_t index) {
    std::string alias = note_id(index);
    auto used = [&](std::string_view name) {
        for (const StateInfo& s : model.states)
            if (s.id == name) return true;
        for (const StateNote& n : model.notes)
            if (n.alias == name) return true;
        return false;
    };
    // Each round lengthens the alias, so a name no state or note holds is
    // found within one round per state and note.
    for (std::size_t round = 0; used(alias) && round <= model.states.size() + model.notes.size(); ++round) alias += '_';
    return alias;
}

// Floating also falls to "right" here, but note_statements handles floating notes before it asks
// for a side.
std::string_view side_word(NoteSide side) noexcept {
    switch (side) {
        case NoteSide::Top: return "top";
        case NoteSide::Bottom: return "bottom";
        case NoteSide::Left: return "left";
        default: return "right";
    }
}

// An anchor counts only when it is in range and points at another note. With any other anchor the
// note is treated as one on its target state.
bool has_valid_anchor(const StateDiagramModel& model, std::size_t i) {
    const std::optional<std::size_t>& a = model.notes[i].anchor;
    return a && *a < model.notes.size() && *a != i;
}

// Directive entries as name and text: the view's PlantUML directives, or
// those of a reading that kept them as texts.
struct DirectiveEntry {
    std::string name;
    // A view into the model's directives, which must outlive the entry. The name is owned because
    // some names are made up on the spot.
    std::string_view text;
};

std::vector<DirectiveEntry> directive_entries(const StateDiagramModel& model) {
    std::vector<DirectiveEntry> out;
    // One raw entry of any dialect is enough to switch to the raw list. If all raw entries belong
    // to another dialect, the result is empty and model.directives is not consulted.
    if (!model.raw_directives.empty()) {
        for (const RawDirectiveEntry& d : model.raw_directives)
            if (d.dialect == text::Dialect::plantuml) out.push_back({d.id, d.text});
        return out;
    }
    // Plain directives have no name of their own, so they are numbered from 1: the first is "d1".
    for (std::size_t i = 0; i < model.directives.size(); ++i)
        out.push_back({"d" + util::decimal_text(i + 1), model.directives[i]});
    return out;
}

// Collects the JSON blocks that belong to a state of the model. For two blocks with the same name
// the first one is kept.
JsonBlocks json_blocks(const StateDiagramModel& model, const std::vector<DirectiveEntry>& entries) {
    std::unordered_set<std::string_view> ids;
    for (const StateInfo& s : model.states) ids.insert(s.id);
    JsonBlocks out;
    for (const DirectiveEntry& entry : entries) {
        const std::string_view name = parser::plantuml::json_element_name(entry.text);
        const auto id = ids.find(name);
        if (!name.empty() && id != ids.end()) out.try_emplace(*id, entry.text);
    }
    return out;
}

// The header statements; hide and show statements that name a state go to
// `placed`, to stand beside that state.
std::vector<Statement> header_statements(const StateDiagramModel& model, const std::vector<DirectiveEntry>& entries,
                                         const JsonBlocks& json, std::vector<text::StatementToPlace>& placed) {
    std::unordered_set<std::string_view> ids;
    for (const StateInfo& s : model.states) ids.insert(s.id);
    std::vector<Statement> header;
    for (const DirectiveEntry& entry : entries) {
        const std::string_view name = parser::plantuml::json_element_name(entry.text);
        // state_statement writes these at the place of their state. A JSON block whose name
        // matches no state is not in the map and stays in the header.
        if (!name.empty() && json.contains(name)) continue;
        Statement s = text::make_multiline_statement(kDirective, text::directive_key(entry.name), entry.text);
        // A target that is no state of the model leaves the statement in the header, in its
        // original order among the other entries.
        const std::optional<std::string> target = plantuml::hide_show_target(s.text);
        if (target && ids.contains(*target)) {
            text::add_statement_of_entity(placed, std::move(s), text::escape_leading_marker(*target));
            continue;
        }
        header.push_back(std::move(s));
    }
    // Top to bottom is taken as the default and gets no statement, nor does a direction for which
    // PlantUML has no phrase.
    if (model.direction != Direction::top_bottom) {
        const std::string_view phrase = plantuml::direction_phrase(model.direction);
        if (!phrase.empty()) header.emplace_back(kDirective, "@direction", std::string(phrase));
    }
    return header;
}

// Writes the class definitions first and then one line per state and class. Both names of a pair
// must be single words, since the marker comments split on blanks; a pair that fails is reported
// and skipped while the rest go on.
std::vector<Statement> class_statements(const StateDiagramModel& model, std::vector<text::WriteNote>& losses) {
    std::vector<Statement> out;
    for (const ClassDef* def : ordered_style_classes(model)) {
        if (!is_marker_word(def->name)) {
            losses.push_back(loss(text::class_def_key(def->name), kUnreadableNameMessage));
            continue;
        }
        std::string key = text::class_def_key(def->name);
        if (std::optional<std::string> line = plantuml::state_classdef_marker(*def, key, &losses))
            out.emplace_back(kClass, std::move(key), std::move(*line));
    }
    for (const StateInfo& s : model.states) {
        for (const std::string& name : s.css_classes) {
            if (!is_marker_word(s.id) || !is_marker_word(name)) {
                losses.push_back(loss(text::class_key(s.id, name), kUnreadableNameMessage));
                continue;
            }
            std::string key = text::class_key(s.id, name);
            if (std::optional<std::string> line = plantuml::state_class_marker(s.id, name, key, &losses))
                out.emplace_back(kClass, std::move(key), std::move(*line));
        }
    }
    return out;
}

std::vector<Statement> click_statements(const StateDiagramModel& model, std::vector<text::WriteNote>& losses) {
    std::vector<Statement> out;
    for (const StateInfo& s : model.states) {
        // Pseudo-states and states without a link are passed over silently, so a tooltip without a
        // link is not written.
        if (s.link_url.empty() || is_pseudo_state(s)) continue;
        if (!is_marker_word(s.id)) {
            losses.push_back(loss(text::click_key(s.id), kUnreadableNameMessage));
            continue;
        }
        std::string key = text::click_key(s.id);
        if (std::optional<std::string> line =
                plantuml::state_click_marker({s.id, s.link_url, s.link_tooltip}, key, &losses))
            out.emplace_back(kClick, std::move(key), std::move(*line));
    }
    return out;
}

// Reports per state what the declaration line left out. It changes no text, so it can run after
// the whole body has been written.
void add_style_losses(const StateDiagramModel& model, std::vector<text::WriteNote>& losses) {
    for (const StateInfo& s : model.states) {
        if (s.framed && !writes_frame(s)) losses.push_back(loss(text::escape_leading_marker(s.id), kFrameKindLossMessage));
        // A label equal to the id is not written as a label, so it is not checked. A line feed is
        // no loss here, while a carriage return is.
        if (s.label != s.id && s.label.find_first_of("\"\r") != std::string::npos)
            losses.push_back(loss(text::escape_leading_marker(s.id), kQuotedTextLossMessage));
        if (has_unwritable_colour(s)) losses.push_back(loss(text::escape_leading_marker(s.id), kColourLossMessage));
        if (has_unwritable_stereotype(s)) losses.push_back(loss(text::escape_leading_marker(s.id), kStereotypeLossMessage));
        if (!s.style) continue;
        // The text colour is the one part of the style that gets written, so it is cleared in a
        // copy. Anything still set is lost: a style with a colour only adds no note, one with
        // another property too adds one.
        StyleDefinition rest = *s.style;
        rest.color.clear();
        if (!rest.empty()) losses.push_back(loss(text::escape_leading_marker(s.id), kStateStyleLossMessage));
    }
}

}  // namespace

// Empty for a kind without a stereotype of its own, such as Normal.
std::string_view pseudo_state_stereotype(StateKind kind) noexcept {
    switch (kind) {
        case StateKind::Start: return "<<start>>";
        case StateKind::End: return "<<end>>";
        case StateKind::Choice: return "<<choice>>";
        case StateKind::Fork: return "<<fork>>";
        case StateKind::Join: return "<<join>>";
        case StateKind::History: return "<<history>>";
        case StateKind::DeepHistory: return "<<history*>>";
        case StateKind::EntryPoint: return "<<entryPoint>>";
        case StateKind::ExitPoint: return "<<exitPoint>>";
        default: return {};
    }
}

// Joins fill and text colour into one colour text. A fill of "red" gives "#red;text:" and then the
// text colour; without a writable fill the text starts with "#text:". The result is empty when
// neither can be written.
std::string state_style_text(const StateInfo& state) {
    std::string out;
    if (is_colour_word(state.fill)) out = parser::plantuml::ensure_hash_prefix(state.fill);
    if (state.style && is_colour_word(state.style->color)) {
        out += out.empty() ? "#" : ";";
        out += "text:";
        out += plantuml::color_hex_or_text(state.style->color);
    }
    return out;
}

// A stroke colour that cannot be written leaves the line pattern and the bold mark in force.
std::string state_border_text(const StateInfo& state) {
    plantuml::StateBorderSpec spec;
    if (is_colour_word(state.stroke)) spec.color = state.stroke;
    spec.line = state.stroke_pattern == model::StrokePattern::Dashed   ? 1
                : state.stroke_pattern == model::StrokePattern::Dotted ? 2
                                                                       : 0;
    spec.bold = state.border_bold;
    return plantuml::state_border_spec_text(spec);
}

// Tells whether an id can stand in a statement without quotes. The words listed here are matched
// exactly, while the grammar's own keywords are matched without regard to case.
bool is_bare_state_name(std::string_view id) noexcept {
    if (!plantuml::is_plain_name(id)) return false;
    // Words that open a statement of their own at the start of a line.
    for (std::string_view word : {"state", "frame", "class", "style", "click", "note", "direction", "classdef"})
        if (id == word) return false;
    for (std::string_view word : parser::plantuml::state_grammar::statement_keywords())
        if (parser::iequals_ascii(id, word)) return false;
    return true;
}

// Builds the line in the order name, stereotypes, colours, border, and leaves the opening brace to
// the caller. Id A with label "Ready" gives state "Ready" as A, while id "my state" with the same
// label gives state "my state" as "Ready".
std::string state_declaration_line(const StateInfo& state) {
    std::string line = writes_frame(state) ? "frame " : "state ";
    const bool bare = is_bare_state_name(state.id);
    if (!state.label.empty() && state.label != state.id) {
        // A name that is no bare word stands first, quoted, with the
        // quoted label after "as".
        const std::string label = plantuml::quoted_label(state.label);
        line += bare ? label : quote_text(state.id, '"');
        line += " as ";
        line += bare ? state.id : label;
    } else {
        // A name that is no bare word reads back inside double quotes.
        line += bare ? state.id : quote_text(state.id, '"');
    }
    // Entry and exit points keep the spelling given in the model and fall back to the word of
    // their kind when it is empty or cannot be written. A normal state has no such fallback, and
    // the remaining kinds ignore the given spelling.
    const bool spelled = !state.stereotype.empty() && is_writable_stereotype(state.stereotype);
    switch (state.kind) {
        case StateKind::EntryPoint:
        case StateKind::ExitPoint:
            line += ' ';
            line += spelled ? "<<" + state.stereotype + ">>" : std::string(pseudo_state_stereotype(state.kind));
            break;
        case StateKind::Normal:
            if (spelled) line += " <<" + state.stereotype + ">>";
            break;
        default:
            line += ' ';
            line += pseudo_state_stereotype(state.kind);
            break;
    }
    // Extra stereotypes that cannot be written are skipped here without a note, as
    // add_style_losses reports them.
    for (const std::string& extra : state.stereotypes)
        if (is_writable_stereotype(extra)) line += " <<" + extra + ">>";
    if (const std::string style = state_style_text(state); !style.empty()) line += " " + style;
    if (const std::string border = state_border_text(state); !border.empty()) line += " " + border;
    return line;
}

std::vector<std::string> description_lines(const StateInfo& state) {
    std::vector<std::string> lines;
    if (state.description.empty()) return lines;
    // Every line, an empty last one too: a reading adds a line per line.
    std::string_view rest = state.description;
    // The start value only lets the loop begin. When no line feed is left, the cut is npos, the
    // whole rest becomes the last line and the loop ends. "a\nb\n" gives three lines, the third
    // for the empty text after the last break.
    for (std::size_t cut = 0; cut != std::string_view::npos;) {
        cut = rest.find('\n');
        lines.push_back(state.id + " : " + plantuml::escape_line_text(rest.substr(0, cut)));
        if (cut != std::string_view::npos) rest.remove_prefix(cut + 1);
    }
    return lines;
}

// Decides whether a state gets a statement of its own or is left to be implied by its use
// elsewhere. The JSON blocks and implicit declarations are held by pointer and must outlive this
// object.
bool DeclarationWish::operator()(const StateInfo& state) const {
    if (state.declared || json_->contains(state.id)) return true;
    if (has_decorations(state) || !state.description.empty()) return true;
    // The test for an empty keep_id stops a state with an empty id from matching by accident.
    return !implicit_->keep_id.empty() && implicit_->keep_id == state.id;
}

std::string endpoint_text(std::string_view id, std::string_view enclosing) {
    // "[*]" names no owner: PlantUML takes it as belonging to the block it stands in, so the
    // transition must be written inside the right composite.
    if (is_terminal_state_id(id)) return "[*]";
    if (is_history_state_id(id)) {
        // The history mark stands alone at the root or inside its owner. Anywhere else the owner's
        // name goes in front, so the history of Outer, used outside Outer, becomes "Outer"
        // followed directly by the mark.
        const std::string_view owner = pseudo_state_scope(id);
        const std::string_view mark = pseudo_state_label(id);
        if (owner == "root" || owner == enclosing) return std::string(mark);
        return std::string(owner) + std::string(mark);
    }
    return std::string(id);
}

// Turns one plan step into a statement and keeps the scope in step with the blocks. open_block
// pushes the composite, close_block pops it, and the steps between them read the top of the stack
// to shorten history names.
Statement emit_state_step(StepScope& scope, const text::BodyStep& step) {
    namespace kinds = text::body_step_kind;
    const StatePlanTarget target = scope.plan->target_of(step);
    switch (step.kind) {
        case kinds::element:
            // A composite is written by its open_block step; writing it here too would declare it
            // twice.
            if (!target.state || target.composite) return nothing();
            return state_statement(scope, *target.state, std::string(step.key));
        case kinds::element_alt:
            // A pseudo-state must not get a plain "state" line. With no state in the model the id
            // alone decides.
            if (target.id.empty() || (target.state ? is_pseudo_state(*target.state) : is_pseudo_state_id(target.id)))
                return nothing();
            if (!is_bare_state_name(target.id)) report_name(scope, target.id);
            return Statement(kBareName, std::string(step.key), "state " + std::string(target.id));
        case kinds::relation: return transition_statement(scope, step);
        case kinds::kept_statement: return scope.plan->copy_placed_statement(step);
        case kinds::open_block: {
            // A block without a composite writes no line but still pushes an entry, so that its
            // close_block does not pop the composite around it.
            if (!target.composite) {
                scope.open_composites.emplace_back();
                return Statement(kBlock, {}, {});
            }
            const std::string& id = target.composite->id;
            scope.open_composites.push_back(id);
            // Counts how often this block has been opened; the region_separator step uses the
            // count to notice a split composite.
            ++scope.openings[std::string(step.key)];
            std::string line = target.state ? state_declaration_line(*target.state)
                                            : "state " + (is_bare_state_name(id) ? id : quote_text(id, '"'));
            if (!is_bare_state_name(id) && id.find_first_of("\"\r\n.") != std::string::npos) report_name(scope, id);
            line += " {";
            return Statement(kBlock, std::string(step.key), std::move(line));
        }
        case kinds::region_separator: {
            const std::string key(step.key);
            // The count runs on through all openings of the block and is not reset. With two
            // separators in the first opening, the first one in the second opening is number 3,
            // which keeps the region keys apart.
            const std::int32_t n = ++scope.separators[key];
            // A block opened again reads its separators as regions after
            // those already read, not from its first region.
            if (scope.openings[key] > 1 && scope.reported.insert("|" + key).second)
                scope.losses.push_back(loss(key, kSplitRegionsMessage));
            // When the step carries no composite, it is looked up by key. If that fails as well,
            // the key itself serves as the id and the separator is "--".
            const CompositeInfo* composite = target.composite ? target.composite : find_composite(*scope.model, key);
            const std::string_view id = composite ? std::string_view(composite->id) : std::string_view(key);
            const bool side_by_side = composite && composite->region_axis == RegionAxis::SideBySide;
            return Statement(kRegion, composite_region_key(*scope.plan, id, n), side_by_side ? "||" : "--");
        }
        case kinds::close_block:
            // The bottom entry stays even when closings outnumber openings, since naming a
            // transition end reads the top of the stack.
            if (scope.open_composites.size() > 1) scope.open_composites.pop_back();
            return Statement(kBlock, {}, "}");
        default: return nothing();
    }
}

std::vector<Statement> note_statements(const StateDiagramModel& model, std::vector<text::WriteNote>& losses) {
    std::vector<Statement> out;
    // A note on another note is written without naming it, so its meaning depends on what stands
    // before it and the order of this loop matters.
    for (std::size_t i : notes_in_chain_order(model)) {
        const StateNote& note = model.notes[i];
        std::string key = text::escape_leading_marker(note_id(i));
        if (!note.color.empty()) losses.push_back(loss(key, kNoteColourLossMessage));
        if (note.position == NoteSide::Floating) {
            // PlantUML has no floating note without a name, nor one whose
            // name is no bare word.
            const bool named = !note.alias.empty() && is_bare_state_name(note.alias);
            if (!note.alias.empty() && !named) losses.push_back(loss(key, kUnreadableNameMessage));
            // An alias that is no bare word is replaced by a made-up one and reported, so the note
            // itself is still written.
            const std::string alias = named ? note.alias : fresh_alias(model, i);
            Statement s = plantuml::floating_note_statement(key, note.text, alias, {});
            // Only the connecting line is lost when the target cannot be written; the note stays.
            // A writable target A adds the line "alias -- A" after the note.
            if (!note.target.empty() && !is_bare_state_name(note.target))
                losses.push_back(loss(std::move(key), kUnreadableNameMessage));
            else if (!note.target.empty())
                s.continuation.push_back(alias + " -- " + note.target);
            out.push_back(std::move(s));
            continue;
        }
        const bool on_note = has_valid_anchor(model, i);
        if (!on_note && note.target.empty()) {
            losses.push_back(loss(std::move(key), kLooseNoteMessage));
            continue;
        }
        // The name after "of" is written without quotes, so a note on such a state is dropped
        // whole and not just cut loose.
        if (!on_note && !is_bare_state_name(note.target)) {
            losses.push_back(loss(std::move(key), kUnreadableNameMessage));
            continue;
        }
        std::string head = "note ";
        head += side_word(note.position);
        if (!on_note) head += " of " + note.target;
        // A note's own line ends its text at ":" or ";".
        const bool cut = note.text.find_first_of(":;") != std::string::npos;
        // A text such as "a: b" sets the cut flag. The loss is reported only if the statement that
        // comes back is still not a block, which would keep the text whole.
        Statement s = plantuml::note_statement(key, std::move(head), note.text, cut);
        if (cut && !s.opens_block) losses.push_back(loss(std::move(key), kNoteTextLossMessage));
        out.push_back(std::move(s));
    }
    return out;
}

// Puts each link note straight after its transition, because PlantUML attaches such a note to the
// last link written. A transition T1 followed by a block holding T2, both with notes, becomes T1,
// note, and the block with T2, note inside.
std::vector<Statement> insert_link_notes(std::vector<Statement> statements, const StateDiagramModel& model,
                                         const StateTextPlan& plan) {
    // The keys are views of the plan's transition keys, not of the statements, so they stay valid
    // while statements are moved about. If a key occurs twice, the first note is kept.
    std::unordered_map<std::string_view, const LinkNote*> notes;
    for (std::size_t k = 0; k < model.transitions.size() && k < plan.transition_keys.size(); ++k)
        if (model.transitions[k].note) notes.try_emplace(plan.transition_key(k), &*model.transitions[k].note);
    if (notes.empty()) return statements;
    // Blocks nest as deep as the plan's composites; an explicit stack keeps
    // the walk off the call stack.
    struct Level {
        std::vector<Statement> in;
        std::vector<Statement> out;
        std::size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back({std::move(statements), {}, 0});
    while (true) {
        Level& level = stack.back();
        if (level.next == level.in.size()) {
            // The output is moved out before pop_back destroys the level. The parent's index still
            // points at the block whose body was walked, because it is advanced only now that the
            // body is back in place.
            std::vector<Statement> done = std::move(level.out);
            stack.pop_back();
            if (stack.empty()) return done;
            Level& parent = stack.back();
            parent.in[parent.next].body = std::move(done);
            parent.out.push_back(std::move(parent.in[parent.next]));
            ++parent.next;
            continue;
        }
        Statement& s = level.in[level.next];
        const auto note = s.kind == kTransition ? notes.find(s.key) : notes.end();
        if (note != notes.end()) {
            // The key is copied before the statement is moved away, as the note that follows
            // carries the same key.
            std::string key = s.key;
            level.out.push_back(std::move(s));
            ++level.next;
            const LinkNote& n = *note->second;
            level.out.push_back(plantuml::link_note_statement(std::move(key), n.position, n.color, n.text));
            continue;
        }
        if (s.opens_block && !s.body.empty()) {
            // The body goes to a local first: push_back may move the levels in memory, after which
            // level and s no longer refer to anything valid. The loop starts over and fetches the
            // top again.
            std::vector<Statement> body = std::move(s.body);
            stack.push_back({std::move(body), {}, 0});
            continue;
        }
        level.out.push_back(std::move(s));
        ++level.next;
    }
}

text::TextDocument build_plantuml_state_text(const StateDiagramModel& model, const text::Trivia& trivia) {
    const std::vector<DirectiveEntry> entries = directive_entries(model);
    // The JSON blocks must be known before the header is built, since the header leaves out the
    // entries found there.
    const JsonBlocks json = json_blocks(model, entries);
    const ImplicitDeclarations implicit = collect_implicit_declarations(model);
    std::vector<text::StatementToPlace> placed;
    std::vector<Statement> header = header_statements(model, entries, json, placed);
    const DeclarationWish wish(json, implicit);
    // The placed statements are moved into the plan, so the header has to be built first to fill
    // them. The emitter gets them back as kept_statement steps.
    const StateTextPlan plan = make_state_text_plan(
        model, [&wish](const StateInfo& s) { return wish(s); }, trivia, kPlantUmlPlanOptions, std::move(placed));

    text::TextDocument document;
    auto part = [&document](text::DocumentPart p) -> std::vector<Statement>& {
        return text::statements_of_part(document.parts, p);
    };
    part(text::document_part::header).push_back(plantuml::startuml_statement(DiagramType::PlantumlState));
    if (!model.title.empty()) part(text::document_part::title).push_back(plantuml::title_statement(model.title));
    part(text::document_part::settings) = std::move(header);

    StepScope scope;
    scope.plan = &plan;
    scope.json = &json;
    scope.model = &model;
    std::vector<Statement> body =
        text::emit_body_steps(plan.body_plan(), [&scope](const text::BodyStep& step) { return emit_state_step(scope, step); });
    body = insert_link_notes(std::move(body), model, plan);
    part(text::document_part::body) = insert_composite_descriptions(std::move(body), model, description_lines);

    // Taken over only once the body has been emitted. Notes, classes and clicks then append to the
    // same list, which orders the losses by document part.
    std::vector<text::WriteNote> losses = std::move(scope.losses);
    part(text::document_part::notes) = note_statements(model, losses);
    part(text::document_part::styles) = class_statements(model, losses);
    part(text::document_part::interactions) = click_statements(model, losses);
    const DiagramChrome& chrome = model.chrome;
    part(text::document_part::decorations) =
        plantuml::decoration_statements(chrome.header, chrome.footer, chrome.caption, chrome.legend,
                                        chrome.legend_placement);
    part(text::document_part::closing).push_back(plantuml::append_enduml());

    const text::BodyPlan& body_plan = plan.body_plan();
    document.name_list = body_plan.node_order;
    document.second_name_list = body_plan.relation_order;
    document.grouped_names = body_plan.block_members;
    document.string_triples = body_plan.statement_places;
    // Losses found while planning come first, then those met while writing, then those read off
    // the model alone.
    document.notes = body_plan.losses;
    document.notes.insert(document.notes.end(), std::make_move_iterator(losses.begin()),
                          std::make_move_iterator(losses.end()));
    add_style_losses(model, document.notes);
    add_outer_region_notes(model, document.notes);
    // A composite adds no note when its direction is top to bottom or the same as the diagram's.
    // Any other direction is not written and is reported.
    for (const CompositeInfo& c : model.composites)
        if (c.direction != Direction::top_bottom && c.direction != model.direction)
            document.notes.push_back(loss(text::escape_leading_marker(c.id), kCompositeDirectionLossMessage));
    return document;
}

text::TextDocument build_state_text(const StateDiagramModel& model, const text::Trivia& trivia, text::Dialect dialect) {
    text::TextDocument document = dialect == text::Dialect::plantuml ? build_plantuml_state_text(model, trivia)
                                                                     : build_mermaid_state_text(model, trivia);
    // Runs for both dialects, after the text is built. A tooltip is checked only when its state
    // has a link.
    for (const StateInfo& s : model.states) {
        if (s.link_url.empty()) continue;
        if (has_line_break_or_quote(s.link_url) || has_line_break_or_quote(s.link_tooltip))
            document.notes.push_back(loss(text::click_key(s.id), kClickQuoteLossMessage));
    }
    return document;
}

}  // namespace diagram::statediag
