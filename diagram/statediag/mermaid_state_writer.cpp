/*
 * Writes a state diagram model as a Mermaid document and records as notes what the Mermaid text
 * cannot carry. build_mermaid_state_text fills the document part by part: header, settings, body,
 * free notes, styles and clicks. The body follows a plan whose steps StateBody turns into
 * statements one at a time. A single Spelling is shared by the code that writes state names and
 * gathers doubtful ones, so its report is complete only after the body and the clicks. The plan's
 * losses begin the list of notes, and later checks append to it.
 */
#include "diagram/statediag/mermaid_state_writer.hpp"

#include "diagram/statediag/state_heads.hpp"
#include "diagram/statediag/state_hierarchy.hpp"
#include "diagram/statediag/state_text_plan.hpp"
#include "diagram/style/class_assignments.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "util/unicode.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace diagram::statediag {
namespace {

using text::Statement;

constexpr std::uint8_t kDeclaration = 1;
constexpr std::uint8_t kBareName = 2;
constexpr std::uint8_t kTransition = 3;
constexpr std::uint8_t kBlock = 4;
constexpr std::uint8_t kRegion = 5;
constexpr std::uint8_t kDirection = 7;
constexpr std::uint8_t kNote = 9;
constexpr std::uint8_t kStyle = 10;
constexpr std::uint8_t kClick = 11;

using NameTest = bool (*)(std::string_view) noexcept;

// Names as written, and the names Mermaid would read as something else.
struct Spelling {
    // Has to be filled before the plan is made, since label_is_drawn looks here to choose how an
    // id is decoded.
    StateIdSet composites;
    // Read names that only look like generated pseudo-state ids.
    std::unordered_set<std::string_view> plain_names;
    // The set filters out repeats, while the list keeps the order of first use for the note.
    std::unordered_set<std::string> reported;
    std::vector<std::string> reported_list;

    // A pseudo-state id is replaced by its label and skips the test. Other names come back
    // unchanged even when the test fails; the failure is only remembered, once per name. What a
    // name may look like depends on where it stands, so each caller passes its own test.
    std::string spell(std::string_view name, NameTest test) {
        if (is_pseudo_state_id(name) && !plain_names.contains(name)) return std::string(pseudo_state_label(name));
        if (!test(name) && reported.insert(std::string(name)).second) reported_list.emplace_back(name);
        return std::string(name);
    }
};

// The subject is the key or id the note belongs to; notes that sum up several states leave it
// empty.
text::WriteNote loss(std::string subject, std::string message) {
    return {std::move(subject), std::move(message), text::WriteNoteCode::NotationLoss};
}

// A label that equals the id, or what the id decodes to, says nothing new and needs no line. The
// decoding depends on whether the state has a description or is a composite.
bool label_is_drawn(const StateInfo& state, const Spelling& spelling) {
    if (state.label.empty() || state.label == state.id) return false;
    const bool decoded = !state.description.empty() || spelling.composites.count(state.id) != 0;
    return state.label != decode_state_text(state.id, decoded);
}

bool is_marked_kind(StateKind kind) noexcept {
    return kind == StateKind::Choice || kind == StateKind::Fork || kind == StateKind::Join;
}

// True when a state has something its bare name cannot carry: a marker, a label of its own or a
// description.
bool needs_declaration(const StateInfo& state, const Spelling& spelling) {
    return is_marked_kind(state.kind) || label_is_drawn(state, spelling) || !state.description.empty();
}

// A colon is coded only at the end of the text or before another colon. In a::b the first colon is
// coded and the second is not, a:b stays as it is, and a: has its colon coded. Semicolons are
// coded wherever they stand.
bool label_char_needs_entity(std::string_view text, std::size_t i) {
    if (text[i] == ';') return true;
    return text[i] == ':' && (i + 1 == text.size() || text[i + 1] == ':');
}

// Stricter than the rule for labels: here the colon in a:b is coded as well. It applies to notes
// written on one line.
bool note_char_needs_entity(std::string_view text, std::size_t i) { return text[i] == ';' || text[i] == ':'; }

std::string label_text(std::string_view text, LabelTextMode mode) {
    return mermaid::escape_chars_as_codes(mermaid::escape_label_text(text, mode), label_char_needs_entity);
}

// The first line carries the label, or the id when there is only a description, and each
// description line follows on its own. State s1 with label Idle and a two-line description of a
// and b gives "s1 : Idle", "s1 : a", "s1 : b". With neither label nor description the result is
// empty and the caller decides what to write.
std::vector<std::string> declaration_lines(const StateInfo& state, Spelling& spelling) {
    std::string_view head;
    if (label_is_drawn(state, spelling)) head = state.label;
    else if (!state.description.empty()) head = state.id;
    else return {};
    const std::string name = spelling.spell(state.id, is_bare_state_id);
    std::vector<std::string> lines{name + " : " + label_text(head, LabelTextMode::html)};
    // Every line, the empty last one too.
    std::string_view rest = state.description;
    // The loop ends after the piece that has no line break behind it, so a description ending in a
    // break yields one more line with no text. The test for an empty description keeps such a line
    // from appearing when there is none at all.
    for (std::size_t cut = 0; !state.description.empty() && cut != std::string_view::npos;) {
        cut = rest.find('\n');
        lines.push_back(name + " : " + label_text(rest.substr(0, cut), LabelTextMode::html));
        if (cut != std::string_view::npos) rest.remove_prefix(cut + 1);
    }
    return lines;
}

// Expects a kind that is_marked_kind accepts, because all kinds other than choice and fork come
// out as a join.
std::string_view marker_of(StateKind kind) noexcept {
    switch (kind) {
    case StateKind::Choice: return "<<choice>>";
    case StateKind::Fork: return "<<fork>>";
    default: return "<<join>>";
    }
}

// A marked kind is written with its marker alone; its label does not appear, and
// build_mermaid_state_text notes the loss.
Statement state_declaration(const StateInfo& state, std::string key, Spelling& spelling) {
    std::vector<std::string> lines;
    if (is_marked_kind(state.kind)) {
        lines.push_back("state " + spelling.spell(state.id, is_bare_pseudo_state_name) + " " +
                        std::string(marker_of(state.kind)));
    } else {
        lines = declaration_lines(state, spelling);
        // A state without label or description is still declared by its bare name, so the
        // statement has at least one line.
        if (lines.empty()) lines.push_back(spelling.spell(state.id, is_bare_state_id));
    }
    return text::make_statement_from_lines(kDeclaration, std::move(key), std::move(lines));
}

// build_mermaid_state_text uses this same key to ask whether the plan already placed a note, so
// the two must be formed alike.
std::string note_key(std::size_t index) { return text::escape_leading_marker(note_id(index)); }

// The text stays in one quoted label, and the alias is written as it stands, without passing
// through Spelling.
Statement floating_note_statement(const StateDiagramModel& model, std::size_t index) {
    const StateNote& note = model.notes[index];
    return Statement(kNote, note_key(index),
                     "note " + mermaid::quote_escaped_label(note.text, LabelTextMode::html, '"') + " as " + note.alias);
}

Statement note_statement(const StateDiagramModel& model, std::size_t index, Spelling& spelling) {
    const StateNote& note = model.notes[index];
    if (note.position == NoteSide::Floating) return floating_note_statement(model, index);
    // Every attached side but the left is written as right. For notes above or below a state,
    // add_mermaid_state_fidelity_notes reports the change.
    const std::string_view side = note.position == NoteSide::Left ? "left" : "right";
    Statement s(kNote, note_key(index),
                "note " + std::string(side) + " of " +
                    spelling.spell(note_anchor(model, index), is_bare_note_target));
    std::vector<std::string> lines;
    std::string_view rest = note.text;
    // Unlike in declaration_lines, a final line break adds no empty line: the text "a" plus a
    // break gives a single line and so takes the short form below. An empty text gives no lines
    // and takes the block form.
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\n');
        lines.push_back(mermaid::escape_label_text(rest.substr(0, cut), LabelTextMode::html));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    // Only the short form puts the text on the statement's own line after a colon, so only there
    // are colons and semicolons coded. Block lines keep them, apart from what the label escaping
    // does.
    if (lines.size() == 1) {
        s.text += " : " + mermaid::escape_chars_as_codes(lines.front(), note_char_needs_entity);
        return s;
    }
    s.inner_lines = std::move(lines);
    s.closing = "end note";
    return s;
}

// The body: the plan's steps spelled as Mermaid statements.
class StateBody {
public:
    // The plan is the first member and so is built first, before spelling_ is set; its callback
    // therefore captures the parameter and not the member. Model and spelling are kept as pointers
    // and must outlive this object.
    StateBody(const StateDiagramModel& model, const text::Trivia& trivia, Spelling& spelling)
        : plan(make_state_text_plan(
              model, [&spelling](const StateInfo& s) { return needs_declaration(s, spelling); }, trivia,
              kMermaidPlanOptions, {})),
          model_(&model), spelling_(&spelling) {}

    // To be called once per object: the counters for openings and regions carry on from one call
    // to the next, and a second run would number regions differently.
    std::vector<Statement> statements() {
        return text::emit_body_steps(plan.body_plan(), [this](const text::BodyStep& step) { return spell_step(step); });
    }

    StateTextPlan plan;
    // Blocks written in pieces whose later pieces hold separators, in the
    // order met.
    std::vector<std::string> split_regions;

private:
    // Spells one step of the plan. A step with nothing to write returns a statement that has
    // neither key nor text.
    Statement spell_step(const text::BodyStep& step) {
        namespace kinds = text::body_step_kind;
        const std::string key(step.key);
        const StatePlanTarget target = plan.target_of(step);
        switch (step.kind) {
        case kinds::element: {
            if (target.note) return note_statement(*model_, *target.note, *spelling_);
            // A composite is written by its block; its label follows the block.
            if (!target.state || target.composite) return Statement(kBareName, {}, {});
            return state_declaration(*target.state, key, *spelling_);
        }
        case kinds::element_alt: {
            // The step may name an id for which there is no state in the model; whether it is a
            // pseudo-state is then judged from the id alone. Pseudo-states get no bare name line
            // here.
            if (target.note || target.id.empty() || (target.state ? is_pseudo_state(*target.state) : is_pseudo_state_id(target.id)))
                return Statement(kBareName, {}, {});
            return Statement(kBareName, key, spelling_->spell(target.id, is_bare_state_id));
        }
        case kinds::relation: {
            if (step.index >= model_->transitions.size()) return Statement(kBareName, {}, {});
            const Transition& t = model_->transitions[step.index];
            // The target is spelled before the source, so if both names are doubtful the target
            // comes first in the report.
            const std::string b = spelling_->spell(t.to, is_bare_state_id);
            const std::string a = spelling_->spell(t.from, is_bare_state_id);
            std::string line = a + " --> " + b;
            if (!t.label.empty()) line += " : " + label_text(t.label, LabelTextMode::markdown_variant_2);
            return Statement(kTransition, key, std::move(line));
        }
        case kinds::open_block: {
            if (!target.composite) return Statement(kBlock, {}, {});
            // Counts how often this block has been opened, since the region separator case must
            // tell a first opening from a later one.
            ++openings_[key];
            const CompositeInfo& c = *target.composite;
            Statement s(kBlock, key, "state " + spelling_->spell(c.id, is_bare_declared_name) + " {");
            // A block without its own direction takes the diagram's when read,
            // so only a direction that differs is written; the reader knows
            // top to bottom as "TB" only.
            if (c.direction != model_->direction)
                s.body.emplace_back(kDirection, std::string(),
                                    "direction " + std::string(c.direction == Direction::top_bottom
                                                                   ? std::string_view("TB")
                                                                   : text::direction_code(c.direction)));
            return s;
        }
        case kinds::region_separator: {
            // A block opened again reads its separators as regions after
            // those already read, not from its first region.
            if (openings_[key] > 1 && std::find(split_regions.begin(), split_regions.end(), key) == split_regions.end())
                split_regions.push_back(key);
            // The count is not reset when a block is opened again. One separator in the first
            // piece and one in the second get the numbers 1 and 2, so their keys differ.
            const std::int32_t n = ++regions_[key];
            const std::string_view id = target.composite ? std::string_view(target.composite->id) : target.id;
            return Statement(kRegion, composite_region_key(plan, id, n), "--");
        }
        case kinds::close_block: return Statement(kBlock, {}, "}");
        default: return Statement(kBareName, {}, {});
        }
    }

    const StateDiagramModel* model_;
    Spelling* spelling_;
    std::unordered_map<std::string, std::int32_t> regions_;
    std::unordered_map<std::string, std::int32_t> openings_;
};

// The label of a composite that is also a state, written after its block.
std::vector<std::string> composite_label_lines(const StateInfo& state, Spelling& spelling) {
    if (!label_is_drawn(state, spelling)) return {};
    // Gives the label only; the description lines that declaration_lines would add are left out.
    return {spelling.spell(state.id, is_bare_state_id) + " : " + label_text(state.label, LabelTextMode::html)};
}

// Names that class_style_statements leaves out, sorted by reason, each list becoming one note
// later. The two lists of class definitions hold class names, the other three hold state ids.
struct Dropped {
    std::vector<std::string> classes;
    std::vector<std::string> styles;
    std::vector<std::string> empty_styles;
    std::vector<std::string> empty_class_defs;
    std::vector<std::string> class_defs;
};

bool has_space(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || util::unicode_space_length(text, i) > 0) return true;
    return false;
}

// Returns class definitions first, then class assignments, then the styles of single states. What
// cannot be written goes into dropped instead of vanishing silently.
std::vector<Statement> class_style_statements(const StateDiagramModel& model, Dropped& dropped) {
    std::vector<Statement> out;
    for (const ClassDef* def : ordered_style_classes(model)) {
        // The name is tested before the declarations, so a definition that fails both tests is
        // reported once, under its name.
        if (!is_identifier(def->name)) {
            dropped.class_defs.push_back(def->name);
            continue;
        }
        const std::string declarations = format_style_declarations(def->style);
        if (declarations.empty()) {
            dropped.empty_class_defs.push_back(def->name);
            continue;
        }
        out.emplace_back(kStyle, text::class_def_key(def->name), "classDef " + def->name + " " + declarations);
    }
    std::vector<NodeClasses> assigned;
    for (const StateInfo& s : model.states) {
        if (s.css_classes.empty()) continue;
        bool fits = is_identifier(s.id);
        // One unsuitable class name drops all classes of the state. With the classes hot and "two
        // words" on s1, hot is not assigned either, and s1 is reported.
        for (const std::string& c : s.css_classes) fits = fits && !c.empty() && !has_space(c);
        if (fits) assigned.push_back({s.id, s.css_classes});
        else dropped.classes.push_back(s.id);
    }
    // States go through a shared plan that can put several ids in one statement. The key uses the
    // first id, so a group needs at least one.
    for (const ClassAssignment& group : plan_class_assignments(assigned))
        out.emplace_back(kStyle, text::class_key(group.ids.front(), group.class_name), format_class_statement(group));
    for (const StateInfo& s : model.states) {
        if (!s.style) continue;
        const std::string declarations = format_style_declarations(*s.style);
        // Here the declarations are tested before the id, so a style with nothing to write counts
        // as empty even when its state could not be named.
        if (declarations.empty()) {
            dropped.empty_styles.push_back(s.id);
            continue;
        }
        if (!is_identifier(s.id)) {
            dropped.styles.push_back(s.id);
            continue;
        }
        out.emplace_back(kStyle, text::style_key(s.id), "style " + s.id + " " + declarations);
    }
    return out;
}

// A link that loses a quote or line break is noted by build_state_text.
std::vector<Statement> click_statements(const StateDiagramModel& model, Spelling& spelling) {
    std::vector<Statement> out;
    for (const StateInfo& s : model.states) {
        // A tooltip is written only along with a link; without a link the state gets no click
        // statement.
        if (s.link_url.empty()) continue;
        std::string line = "click " + spelling.spell(s.id, is_bare_state_id) + " " + quote_text(s.link_url, '"');
        if (!s.link_tooltip.empty()) line += " " + quote_text(s.link_tooltip, '"');
        out.emplace_back(kClick, text::click_key(s.id), std::move(line));
    }
    return out;
}

std::string count_note_text(std::size_t count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// The count covers all names but only the first three are shown, which keeps the note short. Four
// names a, b, c, d give "4 ... (a, b, c)", and an empty list adds no note.
void add_listed_note(std::vector<text::WriteNote>& notes, const std::vector<std::string>& names,
                     std::string_view singular, std::string_view plural) {
    if (names.empty()) return;
    std::string message = count_note_text(names.size(), singular, plural) + " (";
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        if (i > 0) message += ", ";
        message += names[i];
    }
    notes.push_back(loss({}, message + ")"));
}

void add_counted_note(std::vector<text::WriteNote>& notes, std::size_t count, std::string_view singular,
                      std::string_view plural) {
    if (count > 0) notes.push_back(loss({}, count_note_text(count, singular, plural)));
}

// Reads the model alone, so it does not depend on how far the writing has come. Findings are first
// gathered per kind and then reported in a fixed order, one note per kind, except where a note
// needs the key of its own statement.
void add_mermaid_state_fidelity_notes(const StateDiagramModel& model, std::vector<text::WriteNote>& notes) {
    std::vector<std::string> frames, borders, note_colours, axes, fills;
    for (const StateInfo& s : model.states) {
        if (s.framed) frames.push_back(s.id);
        if (!s.fill.empty()) fills.push_back(s.id);
        // A state enters the list once, whether one or all three border properties are set.
        if (!s.stroke.empty() || s.stroke_pattern != model::StrokePattern::Solid || s.border_bold)
            borders.push_back(s.id);
    }
    std::size_t link_notes = 0, lengths = 0, ends = 0, anchored = 0;
    for (const Transition& t : model.transitions) {
        link_notes += t.note ? 1 : 0;
        // The sum tests both conditions as one, so an arrow with a length of 2 and a direction
        // hint counts once, not twice.
        lengths += t.min_length != 1 || t.direction_hint != EdgeDirectionHint::None ? 1 : 0;
        ends += t.crossed_source || t.circled_target ? 1 : 0;
    }
    for (const StateNote& n : model.notes) {
        anchored += n.anchor ? 1 : 0;
        // A note is listed by its alias if it has one, otherwise by the state it is attached to.
        if (!n.color.empty()) note_colours.push_back(n.alias.empty() ? n.target : n.alias);
    }
    add_listed_note(notes, frames, "frame becomes a plain composite state in Mermaid",
                    "frames become plain composite states in Mermaid");
    add_listed_note(notes, borders, "state border style is not expressible in Mermaid",
                    "state border styles are not expressible in Mermaid");
    add_listed_note(notes, fills, "state fill written in PlantUML form is not written in Mermaid",
                    "state fills written in PlantUML form are not written in Mermaid");
    std::size_t plantuml_settings = 0;
    // Each comparison adds 0 or 1, so the sum is the number of PlantUML entries.
    for (const RawDirectiveEntry& d : model.raw_directives) plantuml_settings += d.dialect == text::Dialect::plantuml;
    add_counted_note(notes, plantuml_settings, "PlantUML setting is not written in Mermaid",
                     "PlantUML settings are not written in Mermaid");
    add_counted_note(notes, link_notes, "note on a link is dropped", "notes on links are dropped");
    add_counted_note(notes, anchored, "note on a note hangs on its state in Mermaid",
                     "notes on notes hang on their states in Mermaid");
    add_counted_note(notes, lengths, "arrow loses its length or direction in Mermaid",
                     "arrows lose their length or direction in Mermaid");
    add_counted_note(notes, ends, "arrow loses its crossed or circled end in Mermaid",
                     "arrows lose their crossed or circled ends in Mermaid");
    add_listed_note(notes, note_colours, "note colour is not expressible in Mermaid",
                    "note colours are not expressible in Mermaid");
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        // These get a note each, under the key of the note statement, because the loss belongs to
        // one place in the text.
        const NoteSide side = model.notes[i].position;
        if (side == NoteSide::Top || side == NoteSide::Bottom)
            notes.push_back(loss(note_key(i), "a note above or below a state stands on its right in Mermaid"));
    }
    for (const CompositeInfo& c : model.composites) {
        // A composite need not have a state with the same id; without one there is no description
        // to report.
        auto state = std::find_if(model.states.begin(), model.states.end(),
                                  [&](const StateInfo& s) { return s.id == c.id; });
        if (state != model.states.end() && !state->description.empty())
            notes.push_back(loss(text::escape_leading_marker(c.id), "mermaid.js draws no description of a composite state"));
        // An axis says how regions lie to each other, so with a single region nothing is lost.
        if (c.regions.size() > 1 && c.region_axis != RegionAxis::None) axes.push_back(c.id);
    }
    add_listed_note(notes, axes, "region axis is not expressible in Mermaid", "region axes are not expressible in Mermaid");
    const DiagramChrome& chrome = model.chrome;
    if (!chrome.header.empty() || !chrome.footer.empty() || !chrome.caption.empty() || !chrome.legend.empty())
        notes.push_back(loss({}, "header, footer, caption and legend are dropped in Mermaid"));
}

// Mermaid names a pseudo-state only in a transition.
void add_lone_pseudo_state_notes(const StateDiagramModel& model, std::vector<text::WriteNote>& notes) {
    std::unordered_set<std::string_view> named;
    for (const Transition& t : model.transitions) {
        named.insert(t.from);
        named.insert(t.to);
    }
    for (const StateInfo& s : model.states)
        if (is_pseudo_state(s) && named.insert(s.id).second)
            notes.push_back(loss(text::escape_leading_marker(s.id),
                                 "a start, end or history state without a transition is not written"));
}

bool names_direction_loosely(std::string_view text) {
    const std::optional<DirectionPhrase> phrase = find_direction_phrase(text);
    return phrase && !phrase->exact;
}

// Nested statements are searched before the one that holds them, so their notes come first. A
// statement gets at most one note, even if its text and several continuation lines name a
// direction. The inner_lines of block notes are not searched.
void note_direction_lines(const std::vector<Statement>& statements, std::vector<text::WriteNote>& notes) {
    for (const Statement& s : statements) {
        note_direction_lines(s.leading, notes);
        note_direction_lines(s.body, notes);
        bool loose = names_direction_loosely(s.text);
        for (std::size_t i = 0; !loose && i < s.continuation.size(); ++i)
            loose = names_direction_loosely(s.continuation[i]);
        if (loose) notes.push_back(loss(s.key, "mermaid.js reads a line naming a direction as a `direction` statement"));
    }
}

}  // namespace

text::TextDocument build_mermaid_state_text(const StateDiagramModel& model, const text::Trivia& trivia) {
    text::TextDocument document;
    Spelling spelling;
    spelling.composites = composite_ids(model.composites);
    // Must be done before StateBody is built and before any name is spelled, or these ordinary
    // states would be written as pseudo-states. The set holds views of the ids, so the model's
    // states must stay unchanged while spelling is in use.
    for (const StateInfo& s : model.states)
        if (is_pseudo_state_id(s.id) && !is_pseudo_state(s)) spelling.plain_names.insert(s.id);
    StateBody body(model, trivia, spelling);

    // Kept apart for now, because document.notes is assigned as a whole from the plan's losses
    // further down and would lose anything added earlier.
    std::vector<text::WriteNote> header_notes;
    const std::vector<text::MermaidDirective> directives = text::mermaid_directives(model.config_entries, header_notes);
    text::MermaidHeader header;
    header.front_matter = model.front_matter;
    header.title = model.title;
    header.directives = directives;
    header.keyword = "stateDiagram-v2";
    text::statements_of_part(document.parts, text::document_part::header) = text::mermaid_header_statements(header);

    std::vector<Statement>& settings = text::statements_of_part(document.parts, text::document_part::title);
    // Top to bottom is Mermaid's default and needs no statement.
    if (model.direction != Direction::top_bottom)
        settings.emplace_back(kDirection, "@direction",
                              "direction " + std::string(text::direction_code(model.direction)));
    if (std::optional<Statement> acc = text::accessibility_statements(model.acc_title, model.acc_description))
        settings.push_back(std::move(*acc));

    std::vector<Statement>& statements = text::statements_of_part(document.parts, text::document_part::body);
    // Composite labels are put in after the body has been spelled, since each of them follows the
    // block it belongs to.
    statements = insert_composite_descriptions(body.statements(), model, [&spelling](const StateInfo& state) {
        return composite_label_lines(state, spelling);
    });

    std::vector<Statement>& floating = text::statements_of_part(document.parts, text::document_part::notes);
    // Free notes the plan placed among the states are written there.
    for (std::size_t i : notes_in_chain_order(model)) {
        const StateNote& note = model.notes[i];
        if (note.position != NoteSide::Floating || body.plan.targets.contains(note_key(i))) continue;
        floating.push_back(floating_note_statement(model, i));
    }

    Dropped dropped;
    text::statements_of_part(document.parts, text::document_part::styles) = class_style_statements(model, dropped);
    // Clicks are spelled through the same Spelling, so a name that is doubtful only there still
    // reaches the report below.
    text::statements_of_part(document.parts, text::document_part::interactions) = click_statements(model, spelling);

    // The moves below empty parts of the plan, so the body must be spelled and the check for
    // placed notes finished before this point.
    text::BodyPlan& plan = body.plan.body_plan();
    document.notes = std::move(plan.losses);
    // spell_step fills split_regions while the body is written, so the list is complete only now.
    for (const std::string& key : body.split_regions)
        document.notes.push_back(loss(key, std::string(kSplitRegionsMessage)));
    document.name_list = std::move(plan.node_order);
    document.second_name_list = std::move(plan.relation_order);
    document.grouped_names = std::move(plan.block_members);
    document.string_triples = std::move(plan.statement_places);

    std::vector<text::WriteNote>& notes = document.notes;
    notes.insert(notes.end(), header_notes.begin(), header_notes.end());
    add_mermaid_state_fidelity_notes(model, notes);
    add_listed_note(notes, spelling.reported_list, "state name reads as another statement in Mermaid",
                    "state names read as other statements in Mermaid");
    std::vector<std::string> plain;
    std::vector<std::string> marked_labels;
    for (const StateInfo& s : model.states) {
        // A start or end state counts as plain only when its id is not a terminal id. The four
        // other kinds in the condition below are listed whatever their id is.
        const bool plain_terminal = (s.kind == StateKind::Start || s.kind == StateKind::End) && !is_terminal_state_id(s.id);
        if (plain_terminal || s.kind == StateKind::History || s.kind == StateKind::DeepHistory ||
            s.kind == StateKind::EntryPoint || s.kind == StateKind::ExitPoint)
            plain.push_back(s.id);
        // state_declaration writes only the marker for these kinds, so a label that would
        // otherwise be drawn is lost.
        if (is_marked_kind(s.kind) && label_is_drawn(s, spelling)) marked_labels.push_back(s.id);
    }
    add_listed_note(notes, plain, "history, entry, exit, start or end state becomes a plain state in Mermaid",
                    "history, entry, exit, start and end states become plain states in Mermaid");
    add_listed_note(notes, marked_labels, "label of a fork, join or choice is not drawn in Mermaid",
                    "labels of forks, joins and choices are not drawn in Mermaid");
    add_listed_note(notes, dropped.classes, "class of a state a Mermaid `class` statement cannot name is dropped",
                    "classes of states a Mermaid `class` statement cannot name are dropped");
    add_listed_note(notes, dropped.styles, "style of a state a Mermaid `style` statement cannot name is dropped",
                    "styles of states a Mermaid `style` statement cannot name are dropped");
    add_listed_note(notes, dropped.empty_styles, "style statement with no declaration mermaid.js reads is dropped",
                    "style statements with no declaration mermaid.js reads are dropped");
    add_listed_note(notes, dropped.empty_class_defs, "class definition with no declaration mermaid.js reads is dropped",
                    "class definitions with no declaration mermaid.js reads are dropped");
    add_listed_note(notes, dropped.class_defs, "class definition with a name Mermaid cannot write is dropped",
                    "class definitions with names Mermaid cannot write are dropped");
    add_outer_region_notes(model, notes);
    add_lone_pseudo_state_notes(model, notes);
    // Comes last because it searches the finished statements and not the model. The header part is
    // left out of the search.
    for (text::DocumentPart part : {text::document_part::title, text::document_part::body, text::document_part::notes,
                                    text::document_part::styles, text::document_part::interactions})
        note_direction_lines(text::statements_of_part(document.parts, part), notes);
    return document;
}

}  // namespace diagram::statediag
