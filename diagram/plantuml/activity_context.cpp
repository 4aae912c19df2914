// The activity parse context: token reads, statement readers, placement
// records, flow links and the node makers of the one-line statements.

#include <algorithm>
#include <utility>

#include "diagram/activity_names.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/activity_grammar.hpp"
#include "diagram/plantuml/comment_position.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/stream_key.hpp"
#include "diagram/text/trivia.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }
constexpr bool is_line_break(char c) noexcept { return c == '\n' || c == '\r'; }

// End of text and the end marker count as statement ends beside the line break, so loops that stop
// on this test also finish on a last line that has no break.
bool ends_statement(const Token& t) noexcept {
    return t.kind == TokenKind::line_end || t.kind == TokenKind::end_of_text || t.kind == TokenKind::end_uml;
}

// The role's shape onto the node; nothing for roles without one.
void shape_of_role(diagram::DiagramNode& node, ActivityRole role) {
    // A role without a shape leaves node.shape as it was, which for nodes prepared by
    // init_activity_node() is the rounded rectangle.
    if (const auto shape = diagram::activity_shape_of_role(role)) node.shape = shape->shape;
}

}  // namespace

ParseContext::ParseContext(std::string_view text)
    : scanner(text, scanner_keywords(), diagram::parser::TokenClass::Identifier, false) {}

// ---------------------------------------------------------------- tokens

Token ParseContext::next_token() {
    // The end marker is noted as soon as it is read, and the note stays even if the caller then
    // rewinds the scanner, as finish_statement() does. Lookahead that must not leave this trace
    // goes through peek_token().
    Token t = scanner.next_token();
    if (t.kind == TokenKind::end_uml) {
        enduml_seen = true;
        enduml_line = t.line;
    }
    return t;
}

// Reads from the scanner directly instead of through next_token(), so looking at an end marker
// does not set enduml_seen. The mark is restored before returning, so the same token is read again
// by the next call.
Token ParseContext::peek_token() {
    const ScanMark at = scanner.mark();
    Token t = scanner.next_token();
    scanner.reset_to(at);
    return t;
}

int ParseContext::statement_end_line() const noexcept {
    const int line = scanner.line();
    if (scanner.column() == 1 && line > 1) return line - 1;
    return std::max(line, 1);
}

// Steps through the characters instead of assigning cursor.pos, because a bare assignment would
// leave cursor.line at its old value. An offset at or behind the cursor changes nothing, and one
// beyond the text stops at its end.
void ParseContext::seek_forward(std::size_t offset) {
    diagram::parser::Cursor& cursor = scanner.cursor();
    while (cursor.pos < offset && !cursor.at_end()) cursor.advance();
}

// Returns the token that decides which statement follows, after taking off a prefix that starts
// with "#" or "<" and runs up to a ":". Without such a prefix the first token comes back as read.
// With one, the result is the colon, so the rest is read as an action, or the keyword behind it
// when the text has the form of a control statement.
Token ParseContext::read_statement_start() {
    const ScanMark before = scanner.mark();
    Token t = next_token();
    if (t.kind != TokenKind::hash && t.text != "<") return t;
    const std::string_view text = scanner.text();
    // The token text is a view into the scanner's text, so pointer distance gives its offset,
    // including blanks skipped after the mark: with the mark at 40 and the token at 42 this is 40
    // + 2 = 42.
    const std::size_t start = before.offset + (t.text.data() - (text.data() + before.offset));
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const std::size_t n = action_prefix_length(line);
    if (n == 0) return t;
    seek_forward(start + n);
    Token colon = next_token();
    // The peek further down looks for a keyword behind the colon, so label mode has to be dropped
    // first.
    scanner.clear_label_mode();
    if (colon.kind != TokenKind::colon) {
        // The prefix test saw a ":" here; anything else is read as it stands.
        return colon;
    }
    // Kept with its line number because the node does not exist yet. add_statement_node() attaches
    // the prefix only to a node made while current_line is still this line.
    pending_prefix = PendingPrefix{line.substr(0, n), t.line};
    diagnostics().push_back(make_note_diagnostic(t.line, t.column, "deprecated Activity statement prefix"));
    const Token next = peek_token();
    // Only "#" prefixes can stand before a control keyword. After a "<" prefix the text behind the
    // colon remains an action, even if it begins with a keyword.
    if (line.front() == '#' && next.kind == TokenKind::keyword) {
        const std::string_view after_colon = util::trim_ascii(line.substr(n + 1));
        std::string_view rest;
        // The length test keeps substr() from throwing when the trimmed line is shorter than the
        // keyword token; rest then stays empty.
        if (after_colon.size() >= next.text.size()) rest = util::trim_ascii(after_colon.substr(next.text.size()));
        // "#red:repeat" and "#red:repeat :Work;" give the repeat keyword, while "#red:repeat the
        // test;" has other words behind it and stays an action.
        if (next.keyword == "repeat" && (rest.empty() || rest.front() == ':')) return next_token();
        // These keywords need a "(" behind them and no action terminator in the rest of the line.
        // Without the second condition, an action whose text happens to begin with "if (" would be
        // taken for a branch.
        if ((next.keyword == "if" || next.keyword == "elseif" || next.keyword == "switch" ||
             next.keyword == "while") &&
            rest.starts_with('(') && !find_action_terminator(after_colon).found) {
            return next_token();
        }
    }
    return colon;
}

// Keywords are accepted too, so a name may be spelled like one. Any other token is left unread and
// the result is empty, which lets the caller go on from the same place.
std::string ParseContext::read_name_argument() {
    const Token t = peek_token();
    if (t.kind != TokenKind::keyword && t.kind != TokenKind::word && t.kind != TokenKind::string) return {};
    next_token();
    return std::string(t.text);
}

// Consumes the rest of the statement, including its line break. Comments on the way are recorded,
// and of the remaining tokens only the first is reported, so a long leftover gives one warning at
// the place where it begins.
void ParseContext::finish_statement() {
    std::optional<Token> first;
    for (;;) {
        const ScanMark at = scanner.mark();
        const Token t = next_token();
        // Tested ahead of ends_statement(), which accepts the end marker too and would leave the
        // loop with that token already consumed.
        if (t.kind == TokenKind::end_uml) {
            // Left for the statement loop, which ends there.
            scanner.reset_to(at);
            break;
        }
        if (ends_statement(t)) break;
        if (t.kind == TokenKind::comment) {
            record_comment(t);
            continue;
        }
        if (!first) first = t;
    }
    if (first) warn_unread_statement(*first);
}

// last_diagnostic_line is shared with the other once-per-line warnings in this context, so several
// failed reads of one line do not pile up messages.
void ParseContext::warn_unread_statement(const Token& token) {
    add_error_once_per_line(last_diagnostic_line, diagnostics(),
                            make_unread_statement_warning(token.line, token.column, true,
                                                          scanner.line_text(token.line)));
}

// The warning comes first so that it points at the given token. What finish_statement() then finds
// on the same line goes through the same once-per-line check.
void ParseContext::reject_statement(const Token& token) {
    warn_unread_statement(token);
    finish_statement();
}

std::string ParseContext::read_rest_of_line() {
    scanner.clear_label_mode();
    return std::string(util::trim_ascii(scanner.rest_of_line_view()));
}

// Unlike read_rest_of_line(), this resolves the escapes of label text. A line holding only blanks
// gives an empty string.
std::string ParseContext::read_rest_label() {
    scanner.clear_label_mode();
    const std::string_view span = diagram::parser::trim_blanks(scanner.rest_of_line_view());
    if (diagram::parser::trim_blanks(span).empty()) return {};
    return diagram::plantuml::unescape_line_text(span);
}

// The opening parenthesis must already be consumed, which is why depth starts at 1. Nested pairs
// stay in the result: for "a (b) c) then" depth goes to 2 and back to 1, the next ")" ends the
// text, and "a (b) c" is returned with the cursor behind that parenthesis. If none closes it, the
// text up to the line break is returned and the break stays unread. The result is a view into the
// scanner's text.
std::string_view ParseContext::read_parenthesized() {
    diagram::parser::Cursor& cursor = scanner.cursor();
    const std::string_view text = scanner.text();
    const std::size_t start = cursor.pos;
    int depth = 1;
    while (!cursor.at_end() && !is_line_break(cursor.peek())) {
        const char c = cursor.peek();
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 1) {
                const std::string_view inside = text.substr(start, cursor.pos - start);
                cursor.advance();
                return inside;
            }
            --depth;
        }
        cursor.advance();
    }
    return text.substr(start, cursor.pos - start);
}

// An empty result has two meanings: there was no "(" and the scanner is back where it began, or
// the parentheses were consumed and held nothing but blanks.
std::string ParseContext::read_paren_label() {
    const ScanMark at = scanner.mark();
    const Token t = next_token();
    if (t.kind != TokenKind::open_paren) {
        scanner.reset_to(at);
        return {};
    }
    return diagram::plantuml::unescape_line_text(util::trim_ascii(read_parenthesized()));
}

// Differs from read_paren_label() in keeping the blanks just inside the parentheses, for callers
// to whom they are part of the text.
std::string ParseContext::read_paren_text() {
    const ScanMark at = scanner.mark();
    const Token t = next_token();
    if (t.kind != TokenKind::open_paren) {
        scanner.reset_to(at);
        return {};
    }
    return diagram::plantuml::unescape_line_text(read_parenthesized());
}

// Expects the "(" to be consumed already and joins the tokens with single blanks, so "A   B)"
// gives "A B". If the line ends before a ")", the ending token is put back so that the caller can
// still finish the statement.
std::string ParseContext::read_connector_name() {
    std::string name;
    for (;;) {
        const ScanMark at = scanner.mark();
        const Token t = next_token();
        if (t.kind == TokenKind::close_paren) break;
        if (t.kind == TokenKind::end_uml || ends_statement(t)) {
            scanner.reset_to(at);
            break;
        }
        if (!name.empty()) name.push_back(' ');
        name.append(t.text);
    }
    return name;
}

// Returns empty without consuming anything when no brace follows. Otherwise tokens are joined by
// single blanks, and a missing "}" leaves the line end unread, as in read_connector_name().
std::string ParseContext::read_braced_text() {
    if (peek_token().kind != TokenKind::open_brace) return {};
    next_token();
    std::string text;
    for (;;) {
        const ScanMark at = scanner.mark();
        const Token t = next_token();
        if (t.kind == TokenKind::close_brace) break;
        if (ends_statement(t)) {
            scanner.reset_to(at);
            break;
        }
        if (!text.empty()) text.push_back(' ');
        text.append(t.text);
    }
    return text;
}

namespace {

// Turns a raw color run into a fill, with an optional second color and gradient. Zero alpha stands
// for "no color", so a valid but fully transparent fill does not set has_color.
ColorSpec parse_color_run(std::string_view run) {
    ColorSpec spec;
    if (run.empty()) return spec;
    const InlineStyleSpec parts = parse_inline_style_spec(ensure_hash_prefix(run));
    const ResolvedInlineStyle resolved = resolve_inline_style(parts, false);
    spec.fill = resolved.fill.first;
    spec.second = resolved.fill.second;
    spec.gradient = resolved.fill.gradient;
    spec.has_color = resolved.fill.valid && spec.fill.a > 0.0f;
    // True only if the run held nothing beyond a fill. Line color, text color, line style and
    // extras have no place in ColorSpec, so their presence has to be signalled to the caller,
    // which warns or rewinds.
    spec.clean = resolved.valid && resolved.fill.valid && parts.line.empty() && parts.text.empty() &&
                 parts.line_style == LineStyle::none && parts.extras.empty();
    return spec;
}

}  // namespace

// Line and column are taken before the run is consumed, so the warning points at the start of the
// color and not behind it.
ColorSpec ParseContext::read_color_spec_until(std::string_view stop_characters) {
    const int line = scanner.line();
    const int column = scanner.column();
    const ColorSpec spec = parse_color_run(scanner.take_color_spec(stop_characters));
    if (!spec.clean) diagnostics().push_back(make_partially_read_warning(line, column, scanner.line_text(line)));
    return spec;
}

// For places that can use one color only. A second color is dropped with a warning while the first
// is still returned; testing spec.clean here avoids a second warning for a run already reported by
// read_color_spec_until(). Zero alpha in the result means no color was found.
glm::vec4 ParseContext::read_inline_color() {
    const int line = scanner.line();
    const int column = scanner.column();
    const ColorSpec spec = read_color_spec_until({});
    if (spec.clean && spec.second.a > 0.0f) {
        diagnostics().push_back(make_partially_read_warning(line, column, scanner.line_text(line)));
    }
    return spec.has_color ? spec.fill : glm::vec4{0.0f};
}

// A trial read: the run is accepted only as one plain fill, otherwise the scanner goes back and
// the text can be read in another way. It calls parse_color_run() directly because a failed trial
// must not leave a warning.
glm::vec4 ParseContext::read_color_prefix() {
    const ScanMark at = scanner.mark();
    const ColorSpec spec = parse_color_run(scanner.take_color_spec(":;"));
    if (spec.clean && spec.has_color && spec.second.a <= 0.0f) return spec.fill;
    scanner.reset_to(at);
    return glm::vec4{0.0f};
}

// ---------------------------------------------------------------- comments

void ParseContext::record_comment(const Token& comment) {
    // The comment is stored twice in the result: here as one trimmed entry, and below as one or
    // more trivia lines that carry their relation to the statement.
    result.comments.push_back({comment.line, std::string(util::trim_ascii(comment.text)), false});
    const CommentPosition position = block_comment_at_column(scanner.line_text(comment.line), comment.column);
    const bool block = is_block_comment(scanner, comment);
    if (position.text_before && !block) diagnostics().push_back(make_trailing_comment_note(comment.line));
    for (diagram::text::TriviaLine& line : comment_trivia_lines(scanner, comment)) {
        // Whether statement text stands before the comment is decided once, on the line where it
        // starts, and applied to all of its trivia lines.
        line.statement_bound = position.text_before;
        result.trivia_lines.push_back(std::move(line));
    }
}

// ---------------------------------------------------------------- placements

std::string ParseContext::fresh_node_name(std::string_view prefix) {
    // One counter serves all prefixes, so an action with number 4 may be followed by "merge_5".
    // Statement keys are built from these names, so creating a node earlier, later or additionally
    // renumbers the nodes after it and changes their keys.
    const std::uint32_t n = node_name_counter++;
    std::string name(prefix);
    name.push_back('_');
    name.append(util::decimal_text(n));
    return name;
}

// Replaces the whole node with a fresh one, so it must run before any other field is set.
void ParseContext::init_activity_node(diagram::DiagramNode& node) const {
    node = diagram::DiagramNode{};
    node.shape = model::NodeShape::RoundedRect;
    node.corner_radius = 6.0f;
}

// Id 0 means no subgraph. The direct index is tried first, id 3 at position 2, and used only if
// the entry there really carries that id; otherwise the graph is searched.
diagram::DiagramSubgraph* ParseContext::subgraph_at(SubgraphId id) noexcept {
    if (id == 0) return nullptr;
    auto& subgraphs = graph().subgraphs;
    if (id <= subgraphs.size() && subgraphs[id - 1].id == id) return &subgraphs[id - 1];
    return graph().find_subgraph_mut(id);
}

// The common way into the graph for the node makers here. It attaches a waiting prefix, records
// the source line and enters the node into the current lane, so a node added directly to the graph
// would miss all three.
NodeId ParseContext::add_statement_node(diagram::DiagramNode&& node) {
    if (pending_prefix && pending_prefix->line == current_line) {
        node.ensure_activity_info().statement_prefix = std::string(pending_prefix->text);
        pending_prefix.reset();
    }
    if (current_line > 0 && !node.is_note()) {
        const ActivityRole role = node.activity_role();
        if (role != ActivityRole::Merge && role != ActivityRole::Join && role != ActivityRole::SplitJoin &&
            role != ActivityRole::RepeatEntry) {
            result.element_lines.try_emplace(current_line - 1, node.name);
        }
    }
    const NodeId id = graph().add_node(std::move(node));
    if (diagram::DiagramSubgraph* lane = subgraph_at(current_lane)) {
        lane->members.push_back(id);
        node_lane_[id] = current_lane;
    }
    return id;
}

// Records that a range of lines belongs to a key, inside the innermost open scope. An empty key,
// as node_key() gives for an unknown node, or a line below 1 records nothing. A last line before
// the first is raised to the first.
void ParseContext::add_placement(int first_line, int last_line, const std::string& key) {
    if (key.empty() || first_line <= 0) return;
    const std::string scope = placement_stack.empty() ? std::string() : placement_stack.back();
    result.statement_keys.spans.push_back(
        diagram::text::statement_span(first_line, std::max(first_line, last_line), key, scope, false));
}

void ParseContext::place_statement(int line, const std::string& key) { add_placement(line, statement_end_line(), key); }

void ParseContext::place_node_statement(NodeId node) { place_statement(current_line, node_key(node)); }

// The opening statement is recorded before its key is pushed, so it belongs to the surrounding
// scope and only what follows lies inside the new one. The key is pushed even if empty, which
// keeps opening and closing calls paired.
void ParseContext::open_placement_scope(int line, const std::string& key) {
    place_statement(line, key);
    placement_stack.push_back(key);
}

// Pops before opening, so the new part becomes a sibling of the previous one under the same parent
// instead of nesting inside it.
void ParseContext::reopen_placement_scope(int line, const std::string& key) {
    if (!placement_stack.empty()) placement_stack.pop_back();
    open_placement_scope(line, key);
}

void ParseContext::add_closing_placement(int line, const std::string& key) {
    if (key.empty() || line <= 0) return;
    const std::string scope = placement_stack.empty() ? std::string() : placement_stack.back();
    result.statement_keys.spans.push_back(diagram::text::statement_span(line, line, key, scope, true));
}

// The key is popped before the closing line is recorded, which gives that line the same outer
// scope as the opening one. With nothing open the key stays empty and no span is added.
void ParseContext::close_placement_scope(int line) {
    std::string key;
    if (!placement_stack.empty()) {
        key = std::move(placement_stack.back());
        placement_stack.pop_back();
    }
    add_closing_placement(line, key);
}

void ParseContext::place_block_statement(int first_line, const std::string& key) {
    const int end = statement_end_line();
    if (first_line < end) {
        add_placement(first_line, end - 1, key);
        add_closing_placement(end, key);
    } else {
        add_placement(first_line, end, key);
    }
}

// Ordinals count from 1, so with 2 directives before and 4 now, numbers 3 and 4 are placed, both
// on the given line.
void ParseContext::place_new_directives(int line, std::size_t count_before) {
    for (std::size_t i = count_before + 1; i <= directive_lines.size(); ++i) {
        place_statement(line, diagram::text::directive_key(diagram::text::directive_ordinal(i)));
    }
}

// A lane may be entered repeatedly, and each visit needs its own key: the first visit to "Sales"
// uses "Sales", the second "Sales#2". The count goes by label, so lanes with equal labels share
// it.
void ParseContext::place_lane_statement(int line) {
    const diagram::DiagramSubgraph* lane = subgraph_at(current_lane);
    if (lane == nullptr) return;
    const int count = ++lane_occurrences[lane->label];
    std::string name = lane->label;
    if (count > 1) {
        name.push_back('#');
        name.append(util::decimal_text(count));
    }
    place_statement(line, diagram::text::lane_key(name));
}

// Only shrinks the stack. A depth at or above the current size must not reach resize(), which
// would add empty scopes.
void ParseContext::truncate_placement_stack(std::size_t depth) {
    if (depth < placement_stack.size()) placement_stack.resize(depth);
}

// An unknown node gives an empty key, which add_placement() and add_closing_placement() skip, so
// callers need no check of their own.
std::string ParseContext::node_key(NodeId node) const {
    const diagram::DiagramNode* n = result.graph.find_node(node);
    return n == nullptr ? std::string() : diagram::text::escape_leading_marker(n->name);
}

std::string ParseContext::subgraph_key(SubgraphId subgraph) const {
    const diagram::DiagramSubgraph* s = result.graph.find_subgraph(subgraph);
    return s == nullptr ? std::string() : diagram::text::escape_leading_marker(s->name);
}

std::string ParseContext::control_key(NodeId node, std::string_view part) const {
    const diagram::DiagramNode* n = result.graph.find_node(node);
    return n == nullptr ? std::string() : diagram::text::ctl_key(n->name, part);
}

std::string ParseContext::subgraph_name(SubgraphId subgraph) const {
    const diagram::DiagramSubgraph* s = result.graph.find_subgraph(subgraph);
    return s == nullptr ? std::string() : s->name;
}

// ---------------------------------------------------------------- links

bool ParseContext::is_flow_end(NodeId node) const {
    const diagram::DiagramNode* n = result.graph.find_node(node);
    if (n == nullptr) return false;
    const ActivityRole role = n->activity_role();
    return role == ActivityRole::Kill || role == ActivityRole::Detach || role == ActivityRole::EndFlow ||
           role == ActivityRole::Stop || role == ActivityRole::Goto;
}

std::uint32_t ParseContext::add_link(NodeId from, NodeId to, const std::string& label, EdgeBranch branch) {
    diagram::DiagramEdge edge;
    edge.from = from;
    edge.to = to;
    // Behind a node that ends the flow an edge is still added, but invisible and marked Unlinked.
    // The label and branch are not used, and a waiting arrow stays pending for a later link
    // because label_edge() is not reached.
    if (is_flow_end(from)) {
        edge.arrow_end = model::Arrowhead::None;
        edge.line_style = model::LineStyle::Invisible;
        edge.ensure_activity_info().branch = EdgeBranch::Unlinked;
        return graph().add_edge(std::move(edge));
    }
    edge.arrow_start = model::Arrowhead::None;
    edge.arrow_end = model::Arrowhead::Filled;
    edge.line_style = model::LineStyle::Solid;
    label_edge(edge, label);
    if (branch != EdgeBranch::None) edge.ensure_activity_info().branch = branch;
    return graph().add_edge(std::move(edge));
}

std::uint32_t ParseContext::add_plain_link(NodeId from, NodeId to) { return add_link(from, to, {}, EdgeBranch::None); }

// A waiting arrow serves exactly one link: it is applied, its source lines are recorded, and it is
// cleared. Without the reset every later link would take the same style and label.
void ParseContext::label_edge(diagram::DiagramEdge& edge, const std::string& label) {
    if (!pending_arrow.present) {
        edge.label = label;
        return;
    }
    apply_arrow_style(edge, pending_arrow, label);
    record_style_lines(pending_arrow);
    pending_arrow = PendingArrow{};
}

// The arrow's own label wins over the one from the flow, and a thickness of zero keeps the edge's
// width. The style is moved out, so arrow.style should not be read after this call.
void ParseContext::apply_arrow_style(diagram::DiagramEdge& edge, PendingArrow& arrow, const std::string& label) {
    edge.label = arrow.label.empty() ? label : arrow.label;
    if (arrow.thickness > 0.0f) edge.width = arrow.thickness;
    diagram::parser::plantuml::apply_arrow_style_set(edge, std::move(arrow.style));
}

void ParseContext::record_style_lines(const PendingArrow& arrow) {
    if (arrow.first_line <= 0) return;
    for (int line = arrow.first_line; line <= std::max(arrow.first_line, arrow.last_line); ++line) {
        arrow_style_lines.push_back(line);
    }
}

// The entry label belongs to the first step of a body only; once entry_label_used is set, further
// links get no label. next_link_branch() follows the same rule for the branch.
std::string ParseContext::next_link_label(const BodySpec& spec, const BodyState& state) {
    return state.entry_label_used ? std::string() : spec.entry_label;
}

EdgeBranch ParseContext::next_link_branch(const BodySpec& spec, const BodyState& state) {
    return state.entry_label_used ? EdgeBranch::None : spec.entry_branch;
}

// has_tail_name is set even if the node is not found, which keeps "remembered, but empty" apart
// from "nothing remembered yet".
void ParseContext::remember_tail_name(BodyState& state, NodeId node) {
    const diagram::DiagramNode* n = result.graph.find_node(node);
    state.tail_name = n == nullptr ? std::string() : n->name;
    state.has_tail_name = true;
}

// Links the node behind the current one and makes it the new end of the flow. The link has to come
// first, since it reads state.current and entry_label_used before they change. With no current
// node there is no link, yet the entry label counts as used.
void ParseContext::append_to_flow(const BodySpec& spec, BodyState& state, NodeId node) {
    if (state.current != 0) add_link(state.current, node, next_link_label(spec, state), next_link_branch(spec, state));
    ++state.count;
    state.flow_ended = false;
    state.entry_label_used = true;
    state.current = node;
    remember_tail_name(state, node);
    place_node_statement(node);
}

// ---------------------------------------------------------------- node makers

NodeId ParseContext::add_action_node(std::string label) {
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("action");
    node.label = std::move(label);
    return add_statement_node(std::move(node));
}

NodeId ParseContext::add_action_from_statement(ActionStatement&& action, StereotypeMode mode) {
    const NodeId id = add_action_node(std::move(action.text));
    // The node was moved into the graph, so it is looked up again by id before the stereotypes and
    // the link are applied.
    if (diagram::DiagramNode* node = graph().find_node_mut(id)) {
        apply_node_stereotypes(*node, action.stereotypes, mode);
        node->link_url = std::move(action.link);
    }
    return id;
}

// Reads the line from the source text, not from tokens, which keeps its spacing. The marker must
// be a view into the scanner's text, because its offset comes from pointer distance.
NodeId ParseContext::read_bullet_action(const Token& marker) {
    const std::string_view text = scanner.text();
    const std::size_t marker_at = static_cast<std::size_t>(marker.text.data() - text.data());
    std::size_t start = marker_at + 1;
    // Only one blank after the marker is a separator; further blanks stay at the front of the
    // label. With the marker at offset 10 and a blank at 11, the text starts at 12.
    if (start < text.size() && is_blank(text[start])) ++start;
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view body = diagram::parser::trim_blanks_right(text.substr(start, end - start));
    // Splits the line into label text and a trailing part with stereotypes and link, so these do
    // not show up in the label.
    const std::size_t suffix_at = action_text_length(body);
    const ActionSuffix suffix = parse_action_suffix(body.substr(suffix_at));
    const std::string label =
        diagram::plantuml::unescape_line_text(diagram::parser::trim_blanks_right(body.substr(0, suffix_at)));
    const NodeId id = add_action_node(label);
    if (diagram::DiagramNode* node = graph().find_node_mut(id)) {
        node->ensure_activity_info().list_marker = std::string(1, marker.text.front());
        std::vector<std::string> items(suffix.stereotypes.begin(), suffix.stereotypes.end());
        apply_node_stereotypes(*node, items, StereotypeMode::colors);
        node->link_url = std::string(suffix.link);
    }
    // The cursor has not followed the direct reads above, so it is brought to the line end here.
    // The call after it also clears label mode, and its result is not needed.
    seek_forward(end);
    read_rest_of_line();
    return id;
}

// A from of 0 makes the connector without an incoming link.
NodeId ParseContext::add_connector_node(std::string name, NodeId from, glm::vec4 color) {
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("connector");
    node.label = std::move(name);
    node.shape = model::NodeShape::Connector;
    node.fill = color;
    const NodeId id = add_statement_node(std::move(node));
    if (from != 0) add_link(from, id, {}, EdgeBranch::None);
    return id;
}

// Expects the color to be read already and the cursor on the ":". False means that this is no
// connector and the scanner stands where it did; true means the statement is consumed, even when
// the name was empty and only a warning came of it.
bool ParseContext::read_colored_connector(BodyState& state, glm::vec4 color) {
    diagram::parser::Cursor& cursor = scanner.cursor();
    if (cursor.at_end() || cursor.peek() != ':') return false;
    const ScanMark at = scanner.mark();
    cursor.advance();
    cursor.skip_blanks();
    if (cursor.peek() != '(') {
        scanner.reset_to(at);
        return false;
    }
    const std::string name = read_paren_label();
    cursor.skip_blanks();
    // A ";" behind the parentheses makes the whole an action, as in "#red:(A);", so everything
    // read since the colon is given back.
    if (cursor.peek() == ';') {
        scanner.reset_to(at);
        return false;
    }
    finish_statement();
    if (!name.empty()) {
        const NodeId id = add_connector_node(name, state.current, color);
        state.current = id;
        place_node_statement(id);
    } else {
        add_error_once_per_line(last_diagnostic_line, diagnostics(),
                                make_unrecognised_statement_warning(current_line, 0, scanner.line_text(current_line)));
    }
    return true;
}

NodeId ParseContext::add_label_node(std::string name) {
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("label");
    node.label = name;
    node.shape = model::NodeShape::Connector;
    node.ensure_activity_info().role = ActivityRole::LabelAnchor;
    const NodeId id = add_statement_node(std::move(node));
    // Labels and gotos draw from one jump_sequence, so their relative order can be compared across
    // the two lists: label 0, goto 1, label 2. The gotos also keep the line and column of their
    // token.
    labels.push_back({id, std::move(name), jump_sequence++, 0, 0});
    return id;
}

NodeId ParseContext::add_goto_node(std::string target, const Token& goto_token) {
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("goto");
    node.label = target;
    node.shape = model::NodeShape::Connector;
    node.ensure_activity_info().role = ActivityRole::Goto;
    const NodeId id = add_statement_node(std::move(node));
    gotos.push_back({id, std::move(target), jump_sequence++, goto_token.line, goto_token.column});
    return id;
}

std::pair<NodeId, std::string> ParseContext::add_merge_node() {
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("merge");
    node.ensure_activity_info().role = ActivityRole::Merge;
    shape_of_role(node, ActivityRole::Merge);
    // The name is copied before the node is moved into the graph, since it is returned together
    // with the id.
    std::string name = node.name;
    const NodeId id = add_statement_node(std::move(node));
    return {id, std::move(name)};
}

NodeId ParseContext::add_repeat_entry_node() {
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("repeat_entry");
    node.ensure_activity_info().role = ActivityRole::RepeatEntry;
    shape_of_role(node, ActivityRole::RepeatEntry);
    return add_statement_node(std::move(node));
}

// Makes the node that ends a flow and links it if from is not 0. With kind None the keyword
// decides: "end" gives EndFlow, anything else Stop, and both take names with the "stop" prefix.
// Because is_flow_end() knows these roles, a link leaving such a node becomes an invisible one.
NodeId ParseContext::add_terminal_node(ActivityRole kind, std::string_view keyword, NodeId from,
                                       const std::string& label, EdgeBranch branch) {
    diagram::DiagramNode node;
    init_activity_node(node);
    ActivityRole role = kind;
    if (kind == ActivityRole::Kill) {
        node.name = fresh_node_name("kill");
    } else if (kind == ActivityRole::Detach) {
        node.name = fresh_node_name("detach");
    } else {
        node.name = fresh_node_name("stop");
        if (kind == ActivityRole::None) role = keyword == "end" ? ActivityRole::EndFlow : ActivityRole::Stop;
    }
    node.label = std::string(keyword);
    node.ensure_activity_info().role = role;
    shape_of_role(node, role);
    const NodeId id = add_statement_node(std::move(node));
    if (from != 0) add_link(from, id, label, branch);
    return id;
}

NodeId ParseContext::add_start_node() {
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("start");
    node.label = "start";
    node.ensure_activity_info().role = ActivityRole::Start;
    shape_of_role(node, ActivityRole::Start);
    return add_statement_node(std::move(node));
}

// Makes no edge itself. The color is stored as a pending arrow and colors the next visible link;
// without a "#" and a color that is not transparent the statement is rejected.
void ParseContext::read_link_statement(const Token& link_token) {
    glm::vec4 color{0.0f};
    if (peek_token().kind == TokenKind::hash) {
        next_token();
        color = read_inline_color();
    }
    if (color.a <= 0.0f) {
        reject_statement(link_token);
        return;
    }
    PendingArrow arrow;
    arrow.style.color = color;
    arrow.present = true;
    arrow.first_line = link_token.line;
    arrow.last_line = link_token.line;
    set_pending_arrow(std::move(arrow));
    finish_statement();
}

// ---------------------------------------------------------------- arrows

namespace {

constexpr bool starts_statement_character(char c) noexcept {
    return std::string_view(":-*|#()}@<").find(c) != std::string_view::npos;
}

// Compared without regard to case, whereas starts_new_statement() matches the statement keywords
// exactly.
bool is_shared_statement_word(std::string_view word) noexcept {
    static constexpr std::string_view kWords[] = {"skinparam", "hide", "show",        "!theme",
                                                  "!pragma",   "!option", "allowmixing", "sprite"};
    for (std::string_view w : kWords) {
        if (diagram::parser::iequals_ascii(word, w)) return true;
    }
    return false;
}

}  // namespace

// Decides whether a line can still belong to a label begun above it. Empty text counts as a new
// statement, so a blank line ends the label.
bool starts_new_statement(std::string_view text) {
    if (text.empty()) return true;
    if (starts_statement_character(text.front())) return true;
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    for (std::string_view k : statement_start_keywords()) {
        if (word == k) return true;
    }
    return is_shared_statement_word(word);
}

// Reads "[style]->" with the cursor on the "[" and leaves it unmoved on failure. The search for
// "]" stops at a line break, so a bracket left open cannot reach into later lines.
bool ParseContext::read_arrow_style(PendingArrow& arrow) {
    diagram::parser::Cursor& cursor = scanner.cursor();
    if (cursor.peek() != '[') return false;
    const ScanMark at = scanner.mark();
    const std::string_view text = scanner.text();
    const std::size_t open = cursor.pos;
    const std::size_t close = text.find_first_of("]\r\n", open + 1);
    if (close == std::string_view::npos || text[close] != ']' || text.substr(close + 1, 2) != "->") {
        scanner.reset_to(at);
        return false;
    }
    const diagram::plantuml::LinkStyle style = parse_link_style(text.substr(open + 1, close - open - 1));
    // Passes the "]" and the "->" behind it: in "[#red]->" the brackets are at 0 and 5, so the
    // cursor goes to 8.
    seek_forward(close + 3);
    arrow.style = activity_arrow_style_set(style);
    if (style.thickness > 0.0f) arrow.thickness = style.thickness;
    // Unknown parts of the style only cause a warning; what was understood stays in the arrow.
    if (!style.all_known || !arrow.style.colors_known) {
        add_error_once_per_line(last_diagnostic_line, diagnostics(),
                                make_partially_read_warning(scanner.line(), 0, scanner.line_text(scanner.line())));
    }
    return true;
}

// An arrow still pending here was not taken up by any link, so its line is reported before the new
// one replaces it.
void ParseContext::set_pending_arrow(PendingArrow&& arrow) {
    if (pending_arrow.present && pending_arrow.first_line > 0) {
        diagnostics().push_back(make_partially_read_warning(pending_arrow.first_line, 1,
                                                            scanner.line_text(pending_arrow.first_line)));
    }
    pending_arrow = std::move(arrow);
}

// Extends a label over the following lines up to a ";". From "first", with "second" and "third;"
// below, it makes three lines joined by line breaks. The cursor must already be past the first
// line's break, since an empty remainder ends the search at once.
void ParseContext::continue_label_lines(std::string& label) {
    diagram::parser::Cursor& cursor = scanner.cursor();
    const int start_line = cursor.line;
    // An earlier search from this line or above ran to the end of the text without success, so it
    // is not repeated; otherwise many open labels would each scan the rest of the text.
    if (continuation_dead_line_ > 0 && start_line >= continuation_dead_line_) return;
    const std::string_view text = scanner.text();
    std::string buffer;
    std::size_t at = cursor.pos;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        const std::size_t semicolon = line.find(';');
        const std::string_view piece = util::trim_ascii(semicolon == std::string_view::npos ? line : line.substr(0, semicolon));
        // The lines so far are only in buffer and the cursor has not moved, so giving up here
        // leaves them to be read as statements of their own.
        if (starts_new_statement(piece)) return;
        buffer.push_back('\n');
        buffer.append(piece);
        if (semicolon != std::string_view::npos) {
            seek_forward(at + semicolon + 1);
            label.append(buffer);
            return;
        }
        at = end + 1;
    }
    // Ran to the end: a later search from here on finds nothing either.
    continuation_dead_line_ = start_line;
}

// False means no arrow was recognised, with the scanner as it was after the first token. True
// means the statement was consumed, even if the arrow could not be used.
bool ParseContext::read_arrow_statement(const Token& first, NodeId current) {
    if (first.kind != TokenKind::arrow && !(first.kind == TokenKind::word && first.text == "-")) return false;
    if (first.kind == TokenKind::arrow && (first.text == "--" || first.text == "---")) return false;
    // The arrow is read from the text: "->", "-->", "-[style]->".
    const std::string_view source = scanner.text();
    const std::size_t at = static_cast<std::size_t>(first.text.data() - source.data());
    std::size_t i = at;
    while (i < source.size() && source[i] == '-') ++i;
    if (i == at) return false;
    const ScanMark after_token = scanner.mark();
    // The scanner may have split the characters differently, so it returns to the token's start
    // and goes past the counted dashes. "->" and "-->" are treated alike from here on.
    scanner.reset_to(ScanMark{at, first.line, first.column, false});
    seek_forward(i);
    PendingArrow arrow;
    if (i < source.size() && source[i] == '[') {
        if (!read_arrow_style(arrow)) {
            scanner.reset_to(after_token);
            return false;
        }
    } else if (i < source.size() && source[i] == '>') {
        seek_forward(i + 1);
    } else {
        scanner.reset_to(after_token);
        return false;
    }
    arrow.present = true;
    const Token next = peek_token();
    std::string text;
    if (next.kind == TokenKind::line_end || next.kind == TokenKind::end_of_text || next.kind == TokenKind::end_uml) {
        finish_statement();
    } else {
        text = read_rest_of_line();
        if (const std::optional<float> thickness = take_arrow_thickness_comment(text)) arrow.thickness = *thickness;
        if (!text.empty()) {
            // A ";" anywhere on the first line closes the label. This must be noted before the
            // trailing ones are stripped, or the following lines would be searched for an end that
            // was already given.
            const bool had_semicolon = text.find(';') != std::string::npos;
            while (!text.empty() && (text.back() == ';' || is_blank(text.back()))) text.pop_back();
            if (!text.empty() && !had_semicolon) continue_label_lines(text);
        }
    }
    arrow.label = diagram::plantuml::unescape_line_text(text);
    arrow.first_line = first.line;
    // Taken only after the label is complete, so that the lines added by continue_label_lines()
    // are included.
    arrow.last_line = statement_end_line();
    // Without a node to start from, or behind one that ends the flow, no link can take the arrow.
    // It is reported and dropped instead of staying pending and styling an unrelated link later.
    if (current == 0 || is_flow_end(current)) {
        add_error_once_per_line(last_diagnostic_line, diagnostics(),
                                make_unread_statement_warning(first.line, first.column, true,
                                                              scanner.line_text(first.line)));
    } else {
        set_pending_arrow(std::move(arrow));
    }
    return true;
}

}  // namespace diagram::parser::plantuml::activity_grammar
