// Keys, names, actions, arrows, style tags, notes and the small control
// statements of the activity writer.

#include "diagram/plantuml/activity_writer.hpp"

#include "diagram/plantuml/action_text.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/link_style_text.hpp"
#include "diagram/plantuml/note_position.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"

#include <utility>

namespace diagram::plantuml {

namespace {

using parser::plantuml::GradientKind;
using text::Statement;

// Zero alpha stands for "no colour given", so a colour whose alpha is 0 counts as unset here
// whatever its red, green and blue are.
bool is_set(const glm::vec4& color) noexcept { return color.a > 0.0f; }

// Tells an explicit alpha of 0 from a missing value, which is_set cannot do. An empty optional
// gives false.
bool is_transparent(const std::optional<glm::vec4>& color) noexcept { return color && color->a == 0.0f; }

// Six upper-case digits, without "#".
std::string hex_digits(const glm::vec4& color) { return color_to_hex(color, false).substr(1); }

// Only 1 to 4 are cast. Anything else, such as 0 or 5, becomes none, so a stray number never turns
// into an enumerator by the cast.
GradientKind gradient_kind(std::uint8_t direction) noexcept {
    return direction >= 1 && direction <= 4 ? static_cast<GradientKind>(direction) : GradientKind::none;
}

// The comparison is exact, with no tolerance, so two colours that differ by a rounding step count
// as different even if they print the same hex digits.
bool same_color(const glm::vec4& a, const glm::vec4& b) noexcept {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The fill tag is left out when the fills of both nodes match.
bool same_fill(const DiagramNode& a, const DiagramNode& b) noexcept {
    // Comparing presence first is what lets the next line dereference both optionals after testing
    // only a's.
    if (a.style.fill.has_value() != b.style.fill.has_value()) return false;
    if (a.style.fill && !same_color(*a.style.fill, *b.style.fill)) return false;
    if (!same_color(a.fill, b.fill)) return false;
    // A node without activity info compares as one with an empty second fill and no gradient, so
    // it can still match a node whose info holds just those defaults.
    const ActivityNodeInfo* ia = a.activity_info();
    const ActivityNodeInfo* ib = b.activity_info();
    const std::string_view second_a = ia ? std::string_view(ia->fill2) : std::string_view{};
    const std::string_view second_b = ib ? std::string_view(ib->fill2) : std::string_view{};
    const Gradient gradient_a = ia ? ia->gradient : Gradient::None;
    const Gradient gradient_b = ib ? ib->gradient : Gradient::None;
    return second_a == second_b && gradient_a == gradient_b;
}

}  // namespace

// ---- keys and texts ----

std::string node_statement_key(const DiagramNode& node) { return text::escape_leading_marker(node.name); }

std::string subgraph_statement_key(const DiagramSubgraph& subgraph) {
    return text::escape_leading_marker(subgraph.name);
}

// Built from the raw name, not from the escaped form that node_statement_key returns.
std::string node_control_key(const DiagramNode& node, std::string_view word) {
    return text::ctl_key(node.name, word);
}

std::string escaped_line(std::string_view text) { return one_line_text(text).text; }

std::string label_name_text(std::string_view text) { return name_or_quoted(text); }

std::string single_line(std::string_view text) { return strip_line_breaks(text); }

// Drops every parenthesis that has no partner and keeps all other characters in order. For example
// "a)(b(c)" becomes "ab(c)": the first ")" has nothing open, and the "(" before "b" is never
// closed.
std::string paired_parentheses(std::string_view text, bool& changed) {
    std::vector<bool> keep(text.size(), true);
    // Stack of positions of "(" still waiting for a partner. A ")" pairs with the most recent one.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')') {
            if (open.empty()) keep[i] = false;
            else open.pop_back();
        }
    }
    // Whatever is left on the stack was never closed.
    for (const std::size_t i : open) keep[i] = false;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (keep[i]) out.push_back(text[i]);
    // Characters are only ever removed, so a difference in length is a full test for change.
    changed = out.size() != text.size();
    return out;
}

std::string quoted_escaped_text(std::string_view text) { return quoted(escaped_line(text)); }

// Attaches the text to the last statement and turns that statement into a block opener. The
// statement to be closed must therefore be the last in the list when this is called; with an empty
// list the text is dropped.
void set_closing_text(StatementList& list, std::string&& text) {
    if (list.empty()) return;
    list.back().closing = std::move(text);
    list.back().opens_block = true;
}

// True as soon as one property departs from the default of no width, no colour, a solid line and
// no strokes. The label plays no part.
bool edge_has_arrow_style(const DiagramEdge& edge) noexcept {
    return edge.width > 0.0f || edge.color.a > 0.0f || edge.line_style != model::LineStyle::Solid ||
           !edge.strokes().empty();
}

// Empty text gives the bare word without "()". For example "else" with "no" gives "else (no)".
std::string keyword_with_text(std::string_view word, std::string_view text) {
    std::string out(word);
    if (text.empty()) return out;
    out += " (";
    out += escaped_line(text);
    out += ')';
    return out;
}

// The number is joined to the word before the key is made, so several branches of one node get
// distinct keys: "else" and 2 use the word "else2".
std::string branch_key(const DiagramNode& node, std::string_view word, std::uint64_t number) {
    std::string full(word);
    full += std::to_string(number);
    return node_control_key(node, full);
}

Statement middle_statement(std::string key, std::string text) {
    Statement s(activity_kind::middle, std::move(key), std::move(text));
    s.opens_block = true;
    return s;
}

std::string fill_color_text(const DiagramSubgraph& subgraph) {
    const std::string first = "#" + hex_digits(subgraph.fill);
    // An unset second colour is passed on as an empty string, in the same way as a node without a
    // second fill in append_style_tags.
    const std::string second = is_set(subgraph.fill2) ? hex_digits(subgraph.fill2) : std::string();
    return "#" + parser::plantuml::gradient_text(first, second, gradient_kind(subgraph.gradient), '/');
}

// ---- style tags ----

void append_stereotype(std::string& text, std::string_view item) {
    text += " <<";
    text += strip_line_breaks(item);
    text += ">>";
}

// Appends the tags in a fixed order: fill, stroke, text colour, stereotypes, link. The number of
// "#" signs tells the colours apart: one for fill, two for stroke, three for text.
void append_style_tags(std::string& text, const DiagramNode& node, bool with_fill) {
    const ActivityNodeInfo* info = node.activity_info();
    if (with_fill) {
        // Has to be tested before node.fill, because an explicit transparent fill wins over any
        // colour held there. Stroke follows the same order below.
        if (is_transparent(node.style.fill)) {
            append_stereotype(text, "#transparent");
        } else if (is_set(node.fill)) {
            const std::string_view second = info ? std::string_view(info->fill2) : std::string_view{};
            const GradientKind kind =
                info ? gradient_kind(static_cast<std::uint8_t>(info->gradient)) : GradientKind::none;
            append_stereotype(text, "#" + parser::plantuml::gradient_text(hex_digits(node.fill), second, kind, '\\'));
        }
    }
    if (is_transparent(node.style.stroke)) append_stereotype(text, "##transparent");
    else if (is_set(node.stroke)) append_stereotype(text, "##" + hex_digits(node.stroke));
    if (is_set(node.text_color)) append_stereotype(text, "###" + hex_digits(node.text_color));
    if (info != nullptr) {
        for (const std::string& item : info->stereotypes) append_stereotype(text, item);
    }
    if (!node.link_url.empty()) {
        text += " [[";
        text += strip_line_breaks(node.link_url);
        text += "]]";
    }
}

// The prefix goes in front of the text and the style tags go behind it, so the text must already
// be complete, including any closing ";".
void apply_node_style(std::string& text, const DiagramNode& node) {
    const ActivityNodeInfo* info = node.activity_info();
    if (info != nullptr && !info->statement_prefix.empty()) {
        const std::string& prefix = info->statement_prefix;
        // The colon is added for the check because the prefix is written directly before one.
        const std::string probe = prefix + ":";
        // Written only when the reader takes the same prefix back.
        if (parser::plantuml::action_prefix_length(probe) == prefix.size()) {
            // Text that already starts with ":" supplies the colon itself. With prefix "P",
            // ":Save;" becomes "P:Save;" and "stop" becomes "P:stop".
            text.insert(0, text.starts_with(':') ? prefix : probe);
        }
    }
    append_style_tags(text, node, true);
}

// Only the fill tag depends on the other node; stroke, text colour, stereotypes and link are still
// written when they match. No statement prefix is added.
void append_style_tags_against(std::string& text, const DiagramNode& node, const DiagramNode& other) {
    append_style_tags(text, node, !same_fill(node, other));
}

// ---- actions and arrows ----

void write_action(ActivityWriteContext& context, StatementList& out, const DiagramNode& node,
                  StatementList&& leading) {
    const ActivityNodeInfo* info = node.activity_info();
    const std::string& label = node.label;
    std::string action;
    // List items take their marker in place of ":" and get no closing ";".
    if (info != nullptr && !info->list_marker.empty()) {
        action = info->list_marker;
        // A label that begins with "-" or "*" carries on the marker, so no space may split them:
        // marker "-" with label "- x" gives "-- x", while label "x" gives "- x".
        if (!label.starts_with('-') && !label.starts_with('*')) action += ' ';
        action += escape_line_text(label);
    } else {
        action = info != nullptr && info->backward ? "backward:" : ":";
        // Line breaks are passed to escape_tabs instead of escape_line_text only if the node has a
        // prefix, the label has several lines and its tabs survive the round trip.
        const bool block = info != nullptr && !info->statement_prefix.empty() &&
                           label.find('\n') != std::string::npos && tab_escape_round_trips(label);
        action += block ? escape_tabs(label) : escape_line_text(label);
        action += ';';
    }
    // Runs after the ";" is in place, since the tags belong behind it.
    apply_node_style(action, node);
    Statement s = text::make_multiline_statement(activity_kind::action, node_statement_key(node), action);
    s.leading = std::move(leading);
    out.push_back(std::move(s));
    // Comes after the push so that the notes follow their action in the list.
    write_attached_notes(context, out, node.name);
}

// Writes "->" or "-[style]->", then the label and ";". Style "#FF0000" with label "yes" gives
// "-[#FF0000]-> yes;".
void write_arrow(StatementList& out, const DiagramEdge& edge, std::string_view label) {
    const std::string style = activity_arrow_style_text(edge).text;
    // An arrow with nothing to show is left out. A width alone is enough to keep it, because the
    // thickness comment below has to have a line to sit on.
    if (style.empty() && label.empty() && !(edge.width > 0.0f)) return;
    std::string arrow = style.empty() ? std::string("->") : "-[" + style + "]->";
    if (!label.empty()) {
        arrow += ' ';
        arrow += escaped_line(label);
    }
    arrow += ';';
    append_arrow_thickness_comment(arrow, edge.width);
    out.emplace_back(activity_kind::arrow, std::string(), std::move(arrow));
}

// Returns an empty list or a single arrow, in the form that write_action and
// write_styled_statement take as leading statements. The edge is not marked in written_edges.
StatementList arrow_statements_before(const ActivityWriteContext& context, std::uint32_t node_id) {
    StatementList list;
    const auto it = context.structure.sole_in_edge.find(node_id);
    if (it != context.structure.sole_in_edge.end() && it->second != nullptr)
        write_arrow(list, *it->second, it->second->label);
    return list;
}

// Leaves the label out, so an edge with a label but no style or width writes nothing at all.
void write_plain_arrow(StatementList& out, const DiagramEdge* edge) {
    if (edge != nullptr) write_arrow(out, *edge, {});
}

void write_labelled_arrow(StatementList& out, const DiagramEdge* edge) {
    if (edge != nullptr) write_arrow(out, *edge, edge->label);
}

// Styles the text as write_action does but writes no attached notes; a caller that wants them must
// call write_attached_notes itself.
void write_styled_statement(StatementList& out, const DiagramNode& node, std::string_view text,
                            StatementList&& leading) {
    std::string styled(text);
    apply_node_style(styled, node);
    Statement s = text::make_multiline_statement(activity_kind::terminal, node_statement_key(node), styled);
    s.leading = std::move(leading);
    out.push_back(std::move(s));
}

// ---- notes ----

std::string_view note_prefix(const DiagramNode& note) noexcept {
    return note.first_note_anchor().empty() ? std::string_view("floating ") : std::string_view{};
}

void write_note(ActivityWriteContext& context, StatementList& out, const DiagramNode& note, std::string_view prefix) {
    // The insert both tests and marks, so a note reachable through several anchors or lists is
    // written once, at the first place that asks for it.
    if (!context.written_nodes.insert(note.id).second) return;
    const NoteInfo* info = note.note_info();
    // A note without info is treated like a floating one: it gets no position keyword.
    const bool positioned = info != nullptr && info->side != NoteSide::Floating;
    std::string head(prefix);
    head += "note";
    if (positioned) {
        head += ' ';
        head += note_position_keyword(info->side);
    }
    head += note_color_suffix(note);
    out.push_back(note_statement(node_statement_key(note), std::move(head), note.label, !positioned, context.warnings));
}

void write_attached_notes(ActivityWriteContext& context, StatementList& out, const std::string& name) {
    const auto it = context.structure.notes_by_anchor.find(name);
    if (it == context.structure.notes_by_anchor.end()) return;
    for (const DiagramNode* note : it->second) {
        if (note != nullptr) write_note(context, out, *note, note_prefix(*note));
    }
}

// Forces the "floating " prefix whatever anchor the note has. The group's list must hold no null
// pointers.
void write_floating_notes(ActivityWriteContext& context, StatementList& out, std::uint32_t group) {
    const auto it = context.floating_notes.find(group);
    if (it == context.floating_notes.end()) return;
    for (const DiagramNode* note : it->second) write_note(context, out, *note, "floating ");
}

// ---- breaks, back edges and written-edge arrows ----

void write_break_after(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                       std::uint32_t node_id) {
    // The break edge itself produces no arrow here; its presence alone adds the statement.
    if (find_out_edge_by_branch(context.structure, node_id, EdgeBranch::Break) == nullptr) return;
    const DiagramNode* node = writer.graph->find_node(node_id);
    if (node == nullptr) return;
    out.emplace_back(activity_kind::control, node_control_key(*node, "break"), "break");
}

// Warns about edges that lead to a node already written and that no loop or merge accounts for. It
// adds no statements.
void report_unresolved_back_edges(const ActivityWriter& writer, ActivityWriteContext& context,
                                  std::uint32_t node_id) {
    const auto it = context.structure.out_edges.find(node_id);
    if (it == context.structure.out_edges.end()) return;
    const DiagramNode* source = writer.graph->find_node(node_id);
    for (const DiagramEdge* edge : it->second) {
        // Break edges are expressed by write_break_after.
        if (edge->branch() == EdgeBranch::Break) continue;
        // A target not yet written lies ahead, so the edge does not go back.
        if (!context.written_nodes.contains(edge->to)) continue;
        const DiagramNode* target = writer.graph->find_node(edge->to);
        if (target == nullptr) continue;
        // Repeat conditions, merges and while conditions are ordinary targets for an edge to an
        // earlier node, so these are not reported.
        const ActivityRole role = target->activity_role();
        if (role == ActivityRole::RepeatCond || role == ActivityRole::Merge || role == ActivityRole::WhileCond)
            continue;
        // The warning is still given if the source node cannot be found, with "?" as its name and
        // an empty key.
        const std::string source_name = source != nullptr ? source->name : std::string("?");
        writer.warn(source != nullptr ? text::escape_leading_marker(source->name) : std::string(),
                    "Unresolved back-edge from '" + source_name + "' to '" + target->name + "'");
    }
}

// Writes arrows into the target from nodes already written, limited to one branch kind and leaving
// out the edges from excluded_id.
void write_arrows_from_written(const ActivityWriter&, ActivityWriteContext& context, StatementList& out,
                               std::uint32_t target_id, std::uint32_t excluded_id, EdgeBranch branch) {
    const auto it = context.in_edges.find(target_id);
    if (it == context.in_edges.end()) return;
    for (const DiagramEdge* edge : it->second) {
        if (edge->from == excluded_id || edge->branch() != branch) continue;
        if (!context.written_nodes.contains(edge->from)) continue;
        // Must stay the last test. Inserting earlier would mark edges that the other tests reject,
        // and a later call would then skip them without their arrow ever being written.
        if (!context.written_edges.insert(edge).second) continue;
        write_arrow(out, *edge, edge->label);
    }
}

// Marks the edge so that write_arrows_from_written passes over it later. It does not check for an
// earlier mark, so calling it twice writes the arrow twice.
void mark_and_write_arrow(ActivityWriteContext& context, StatementList& out, const DiagramEdge& edge) {
    context.written_edges.insert(&edge);
    write_arrow(out, edge, edge.arrow_label());
}

// Builds the closing line of a repeat block, for example "repeat while (more?) is (yes) not (no)",
// and hangs it on the last statement of the list, which must be the one that opens the block.
void write_repeat_while(StatementList& list, const DiagramNode& condition, const DiagramNode* reference,
                        const DiagramEdge* back_edge, const std::string& exit_label,
                        std::vector<text::WriteNote>* notes) {
    const std::string key = node_statement_key(condition);
    // Each text ends up inside parentheses, where a lone ")" would end it early, so it is
    // flattened to one line first and then stripped of unpaired ones. With notes given, a removal
    // is recorded under the condition's key; without them it is silent.
    auto one_line = [&](std::string_view text) {
        bool changed = false;
        std::string paired = paired_parentheses(notes != nullptr ? one_line_text(text, key, *notes)
                                                                 : escaped_line(text),
                                                changed);
        if (changed && notes != nullptr) {
            text::WriteNote note;
            note.subject = key;
            note.message = std::string(kUnpairedParenthesisMessage);
            notes->push_back(std::move(note));
        }
        return paired;
    };
    std::string line = "repeat while (" + one_line(condition.label) + ")";
    if (back_edge != nullptr && !back_edge->repeat_is_label().empty())
        line += " is (" + one_line(back_edge->repeat_is_label()) + ")";
    if (!exit_label.empty()) line += " not (" + one_line(exit_label) + ")";
    // With a reference node the fill tag appears only if it differs from that node's, and the
    // statement prefix is not used.
    if (reference != nullptr) append_style_tags_against(line, condition, *reference);
    else apply_node_style(line, condition);
    set_closing_text(list, std::move(line));
}

// For output that belongs to no node: the last position is cleared, yet the counter still moves,
// so a comparison of counter values shows that something was written.
void record_unnamed_write(ActivityWriteContext& context) {
    context.last_written = FlowPosition{};
    ++context.write_counter;
}

}  // namespace diagram::plantuml
