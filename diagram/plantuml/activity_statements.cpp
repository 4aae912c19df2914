// Activity statements with a grammar of their own: actions, swimlanes,
// notes, node stereotypes and the statements about the document.

#include <algorithm>
#include <utility>

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/activity_grammar.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/note_position.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/simple_defines.hpp"
#include "diagram/plantuml/titles.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

std::size_t offset_of(const StatementScanner& scanner, std::string_view piece) noexcept {
    return static_cast<std::size_t>(piece.data() - scanner.text().data());
}

// One line of the text from an offset: its end before CR/LF, and the start of the next.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

// For "ab\r\ncd" from 0 the span is 0 to 2 and the next line starts at 4. On a last line without a
// line feed, next is the size of the text, which ends a caller's loop.
LineSpan line_at(std::string_view text, std::size_t begin) noexcept {
    std::size_t end = text.find('\n', begin);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::size_t stop = end;
    if (stop > begin && text[stop - 1] == '\r') --stop;
    return {begin, stop, next};
}

// Case matters here, and blanks before the "@" do not.
bool is_end_line(std::string_view line) noexcept {
    const std::string_view left = util::trim_ascii_left(line);
    return left.size() > 3 && left.starts_with("@end");
}

}  // namespace

// ---------------------------------------------------------------- actions

ActionTerminator ParseContext::find_action_end_cached(std::size_t offset) {
    // Looks for the semicolon that ends an action, first on the rest of the starting line and then
    // line by line. The positions returned are offsets into the whole text. Lines after the first
    // are remembered, so a run of unterminated actions does not scan the same tail again and
    // again.
    const std::string_view text = scanner.text();
    if (offset > text.size()) return {};
    const LineSpan first = line_at(text, offset);
    // Not taken from the cache, because the answer depends on where in the line the search begins.
    const ActionTerminator own = find_action_terminator(text.substr(first.begin, first.end - first.begin));
    if (own.found) return {first.begin + own.semicolon, first.begin + own.after, true};
    // The lines after the first line: a search that began on an earlier line
    // went over them with the same rules.
    const int line = scanner.line_index().line_of(offset);
    TerminatorCache& cache = terminator_cache_;
    if (cache.valid && cache.start_line < line && line < cache.stop_line) return cache.found;
    ActionTerminator found;
    int stop_line = line;
    std::size_t at = first.next;
    int at_line = line + 1;
    while (at < text.size()) {
        const LineSpan span = line_at(text, at);
        const std::string_view l = text.substr(span.begin, span.end - span.begin);
        stop_line = at_line;
        // An action cannot run past the end of the diagram. The failed search is cached as well,
        // with this line as its stop.
        if (is_end_line(l)) break;
        // A semicolon inside a comment line does not end the action.
        if (!is_comment_line(l)) {
            const ActionTerminator t = find_action_terminator(l);
            if (t.found) {
                found = {span.begin + t.semicolon, span.begin + t.after, true};
                break;
            }
        }
        at = span.next;
        ++at_line;
        // When the text runs out, the stop is one past the last line, so the last line is covered
        // by the cache too.
        stop_line = at_line;
    }
    cache = {line, stop_line, found, true};
    return found;
}

// Reads the action's text, then the stereotypes and link that may follow its semicolon on the same
// line. The text keeps its line breaks but loses the indentation it shares with the line the
// action starts on.
ActionStatement read_action_statement(ParseContext& context) {
    StatementScanner& scanner = context.scanner;
    scanner.clear_label_mode();
    scanner.cursor().skip_blanks();
    const std::string_view text = scanner.text();
    const std::size_t start = scanner.offset();
    const int start_line = scanner.line();
    const int start_column = scanner.column();
    ActionStatement action;
    const ActionTerminator end = context.find_action_end_cached(start);
    if (!end.found) {
        // Without a terminator the action is cut at the end of its first line, or at a semicolon
        // there that the terminator search did not accept. The statements below can then still be
        // read.
        std::size_t stop = text.find_first_of("\r\n;", start);
        if (stop == std::string_view::npos) stop = text.size();
        context.seek_forward(stop);
        ParseError e;
        e.line = start_line;
        e.column = start_column;
        e.message = "unterminated action (missing ';')";
        e.severity = Severity::Warning;
        e.end_line = 0;
        e.kind = ParseErrorKind::PartiallyRead;
        context.diagnostics().push_back(std::move(e));
        action.text = diagram::plantuml::unescape_line_text(
            diagram::parser::trim_blanks_right(text.substr(start, stop - start)));
        return action;
    }
    // Indentation of the physical line that holds the start.
    std::size_t line_begin = text.rfind('\n', start == 0 ? 0 : start - 1);
    line_begin = (line_begin == std::string_view::npos || start == 0) ? 0 : line_begin + 1;
    if (start > 0 && text[start - 1] == '\n') line_begin = start;
    std::size_t indent = 0;
    while (line_begin + indent < text.size() && is_blank(text[line_begin + indent])) ++indent;

    std::string buffer;
    std::size_t at = start;
    int line = start_line;
    bool first = true;
    bool multi_line = false;
    while (at <= end.semicolon) {
        std::size_t line_end = text.find('\n', at);
        // The line that holds the semicolon is cut there instead of at its line feed.
        const bool last = line_end == std::string_view::npos || line_end >= end.semicolon;
        if (last) line_end = end.semicolon;
        std::string_view piece = text.substr(at, line_end - at);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (first) {
            // The first line is taken as it is, even if it looks like a comment, because the
            // statement has already begun on it.
            buffer.append(piece);
        } else if (is_comment_line(piece)) {
            // Comment lines inside an action are left out of its text together with their line
            // break, and are kept as comments and as trivia with their own line number.
            std::string_view comment = util::trim_ascii_left(piece).substr(1);
            if (!comment.empty() && is_blank(comment.front())) comment.remove_prefix(1);
            while (!comment.empty() && (is_blank(comment.back()) || comment.back() == '\r')) comment.remove_suffix(1);
            context.result.comments.push_back({line, std::string(comment), false});
            diagram::text::TriviaLine kept;
            kept.line = line;
            kept.text = std::string(comment);
            context.result.trivia_lines.push_back(std::move(kept));
        } else {
            buffer.push_back('\n');
            // Removes at most the starting line's indentation. With an indent of 4, a line with 6
            // blanks keeps 2 and a line with 2 loses both.
            std::size_t drop = 0;
            while (drop < indent && drop < piece.size() && is_blank(piece[drop])) ++drop;
            buffer.append(piece.substr(drop));
        }
        if (last) break;
        multi_line = true;
        first = false;
        at = line_end + 1;
        ++line;
    }
    // A semicolon on a line of its own would otherwise leave an empty last line in the text.
    while (!buffer.empty() && (is_blank(buffer.back()) || buffer.back() == '\n' || buffer.back() == '\r')) {
        buffer.pop_back();
    }
    context.seek_forward(end.after);
    const std::string_view rest = scanner.cursor().rest_of_line();
    const ActionSuffix suffix = parse_action_suffix(diagram::parser::trim_blanks_right(rest));
    for (std::string_view s : suffix.stereotypes) action.stereotypes.emplace_back(s);
    action.link = std::string(suffix.link);
    // Uses the untrimmed length, so trailing blanks are passed over too and the scanner stands at
    // the line break.
    context.seek_forward(end.after + rest.size());
    // The multi-line form counts as such even if the further lines were all comments. It then has
    // its tabs unescaped and not the escapes of a one-line text.
    action.text = multi_line ? diagram::plantuml::unescape_tabs(buffer) : diagram::plantuml::unescape_line_text(buffer);
    return action;
}

// Reads stereotypes that stand on their own after a statement. A link is not accepted here: with
// one, or with text that is no suffix, the line gets a warning and no stereotype of it is used.
// The position is taken before the line is consumed, so the warning points at its start.
std::vector<std::string> read_statement_stereotypes(ParseContext& context) {
    const int line = context.scanner.line();
    const int column = context.scanner.column();
    std::string rest = context.read_rest_of_line();
    std::string_view text = rest;
    // One leading semicolon is allowed and ignored.
    if (!text.empty() && text.front() == ';') text.remove_prefix(1);
    const ActionSuffix suffix = parse_action_suffix(text);
    if (!suffix.found || !suffix.link.empty()) {
        context.diagnostics().push_back(make_partially_read_warning(line, column, context.scanner.line_text(line)));
        return {};
    }
    return {suffix.stereotypes.begin(), suffix.stereotypes.end()};
}

// ---------------------------------------------------------------- stereotypes

namespace {

struct ShapeWord {
    std::string_view word;
    model::NodeShape shape;
};

// Words must be written in lower case without hyphens, because the lookup folds the stereotype
// that way and compares exactly.
constexpr ShapeWord kStereotypeShapes[] = {
    {"input", model::NodeShape::Parallelogram},      {"output", model::NodeShape::ParallelogramInv},
    {"procedure", model::NodeShape::Subroutine},     {"load", model::NodeShape::Trapezoid},
    {"save", model::NodeShape::TrapezoidInv},        {"continuous", model::NodeShape::RoundedRect},
    {"task", model::NodeShape::RoundedRect},         {"object", model::NodeShape::RoundedRect},
    {"objectsignal", model::NodeShape::RoundedRect}, {"trigger", model::NodeShape::RoundedRect},
    {"sendsignal", model::NodeShape::RoundedRect},   {"acceptevent", model::NodeShape::RoundedRect},
    {"timeevent", model::NodeShape::RoundedRect},
};

// Drops hyphens and lowers the case, so "Time-Event" matches "timeevent".
std::optional<model::NodeShape> stereotype_shape(std::string_view item) {
    std::string folded;
    for (char c : item) {
        if (c != '-') folded.push_back(util::ascii_lower(c));
    }
    for (const ShapeWord& row : kStereotypeShapes) {
        if (folded == row.word) return row.shape;
    }
    return std::nullopt;
}

std::optional<glm::vec4> one_color(std::string_view text) {
    if (diagram::parser::iequals_ascii(text, "transparent")) return glm::vec4{0.0f};
    return parse_plantuml_color(text);
}

}  // namespace

// Reads a stereotype that is really a colour: three hashes set the text, two the outline, one the
// fill with optional line and text colours. The longest prefix is tested first, since it also
// begins with the shorter ones. On false the node is unchanged, because values are parsed before
// any is assigned, and the caller may then treat the item as a plain stereotype.
bool ParseContext::apply_color_item(diagram::DiagramNode& node, std::string_view item) {
    if (item.size() > 2 && item.starts_with("###")) {
        const std::optional<glm::vec4> color = parse_plantuml_color(item.substr(3));
        if (!color) return false;
        node.text_color = *color;
        return true;
    }
    if (item.starts_with("##")) {
        const std::optional<glm::vec4> color = one_color(item.substr(2));
        if (!color) return false;
        node.stroke = *color;
        return true;
    }
    if (!item.starts_with('#')) return false;
    InlineStyleSpec spec = parse_inline_style_spec(item);
    // Anything in the spec that is not understood rejects the whole item, so no part of it is
    // silently lost.
    if (!spec.extras.empty()) return false;
    std::string back = spec.back.empty() ? spec.color : spec.back;
    // A line or text colour alone is not enough; this form needs a background.
    if (back.empty()) return false;
    // The fill parser is given a hex colour with zero alpha in place of the word.
    if (diagram::parser::iequals_ascii(strip_hash(back), "transparent")) back = "00000000";
    const ColorFill fill = parse_color_fill(strip_hash(back));
    if (!fill.valid) return false;
    std::optional<glm::vec4> line;
    if (!spec.line.empty()) {
        line = one_color(strip_hash(spec.line));
        if (!line) return false;
    }
    std::optional<glm::vec4> text_color;
    if (!spec.text.empty()) {
        text_color = parse_plantuml_color(strip_hash(spec.text));
        if (!text_color) return false;
    }
    node.fill = fill.first;
    if (line) node.stroke = *line;
    // A fully transparent text colour would hide the label, so the node keeps the one it has.
    if (text_color && text_color->a > 0.0f) node.text_color = *text_color;
    // A second colour with some opacity is what marks a gradient.
    if (fill.second.a > 0.0f) {
        ActivityNodeInfo& info = node.ensure_activity_info();
        info.fill2 = diagram::color_to_hex(fill.second, false);
        info.gradient = static_cast<diagram::Gradient>(fill.gradient);
    }
    return true;
}

void ParseContext::apply_node_stereotypes(diagram::DiagramNode& node, const std::vector<std::string>& items,
                                          StereotypeMode mode) {
    // The first item with a known shape decides; later ones are still stored but do not change the
    // shape.
    bool shape_matched = false;
    for (const std::string& item : items) {
        // Raw mode stores items as written, colours included.
        if (mode == StereotypeMode::raw) {
            node.ensure_activity_info().stereotypes.push_back(item);
            continue;
        }
        // An item used as a colour is not stored as a stereotype as well.
        if (apply_color_item(node, item)) continue;
        node.ensure_activity_info().stereotypes.push_back(item);
        if (mode == StereotypeMode::shapes && !shape_matched) {
            if (const std::optional<model::NodeShape> shape = stereotype_shape(item)) {
                node.shape = *shape;
                shape_matched = true;
            }
        }
    }
}

// ---------------------------------------------------------------- swimlanes

void ParseContext::move_to_current_lane(NodeId node) {
    // Takes the node out of its recorded lane before adding it to the current one, so that it is a
    // member of one lane at a time. The map from node to lane saves searching every lane. Without
    // a current lane the node ends up in none.
    if (const auto it = node_lane_.find(node); it != node_lane_.end()) {
        if (diagram::DiagramSubgraph* lane = subgraph_at(it->second)) {
            // Recent nodes stand at the back.
            const auto found = std::find(lane->members.rbegin(), lane->members.rend(), node);
            // A reverse iterator refers to the element before its base, so it is advanced by one
            // first to erase the node that was found.
            if (found != lane->members.rend()) lane->members.erase(std::next(found).base());
        }
        node_lane_.erase(it);
    }
    if (diagram::DiagramSubgraph* lane = subgraph_at(current_lane)) {
        lane->members.push_back(node);
        node_lane_[node] = current_lane;
    }
}

// Reads up to the next bar or the end of the line and tells whether the bar was there. The bar is
// consumed, a line break is not. The name is trimmed and can be empty.
std::pair<std::string, bool> ParseContext::read_lane_name() {
    diagram::parser::Cursor& cursor = scanner.cursor();
    const std::string_view text = scanner.text();
    const std::size_t start = cursor.pos;
    while (!cursor.at_end() && cursor.peek() != '|' && cursor.peek() != '\n' && cursor.peek() != '\r') cursor.advance();
    const std::string name(util::trim_ascii(text.substr(start, cursor.pos - start)));
    if (!cursor.at_end() && cursor.peek() == '|') {
        cursor.advance();
        return {name, true};
    }
    return {name, false};
}

// Makes a lane current, creating it on first use. An alias is replaced by its label before the
// lookup. Entering a known lane again ignores the colour, so the first declaration decides how it
// looks.
void ParseContext::enter_lane(const std::string& given, const ColorSpec& color) {
    std::string name = given;
    if (const auto alias = lane_aliases.find(name); alias != lane_aliases.end()) name = alias->second;
    if (const auto it = lane_ids.find(name); it != lane_ids.end()) {
        current_lane = it->second;
        return;
    }
    diagram::DiagramSubgraph lane;
    lane.name = "swimlane:" + name;
    lane.label = name;
    lane.kind = diagram::SubgraphKind::OrthogonalCategory;
    if (color.has_color) {
        lane.fill = color.fill;
        lane.fill2 = color.second;
        lane.gradient = static_cast<std::uint8_t>(color.gradient);
    }
    lane.ensure_activity_info().role = ActivityRole::Swimlane;
    const SubgraphId id = graph().add_subgraph(std::move(lane));
    lane_ids.try_emplace(name, id);
    current_lane = id;
}

// Gives a lane a short name and a label. If the short name has already been used as a lane, as
// with "|a|" followed by "|a| Anna", that lane is relabelled and keeps its members; otherwise the
// lane of the label is entered or created.
void ParseContext::enter_aliased_lane(const std::string& alias, const std::string& label, const ColorSpec& color) {
    lane_aliases[alias] = label;
    if (const auto it = lane_ids.find(alias); it != lane_ids.end()) {
        const SubgraphId id = it->second;
        if (diagram::DiagramSubgraph* lane = subgraph_at(id)) {
            lane->name = "swimlane:" + label;
            lane->label = label;
        }
        // A later use of the alias is translated to the label before the lookup. Without this
        // entry it would find nothing and open a second lane.
        lane_ids[label] = id;
        current_lane = id;
    } else {
        enter_lane(label, color);
    }
    if (diagram::DiagramSubgraph* lane = subgraph_at(current_lane)) lane->ensure_activity_info().lane_alias = alias;
}

// Reads a bar, an optional colour closed by its own bar, the name, its closing bar and an optional
// label. A label makes the name an alias for it. The failure paths leave the current lane as it
// was.
void ParseContext::read_lane_statement(const Token& bar) {
    ColorSpec color;
    if (peek_token().kind == TokenKind::hash) {
        next_token();
        const ColorSpec spec = read_color_spec_until("|");
        // A spec that yields no colour leaves the default, and the lane gets no fill from it.
        if (spec.has_color) color = spec;
        if (next_token().kind != TokenKind::pipe) {
            reject_statement(bar);
            return;
        }
    }
    const auto [name, closed] = read_lane_name();
    if (!closed) {
        ParseError e;
        e.line = bar.line;
        e.column = 0;
        e.message = "malformed swimlane declaration: missing closing '|' for lane '" + name + "'";
        e.severity = Severity::Warning;
        e.end_line = 0;
        e.kind = ParseErrorKind::Unrecognised;
        diagnostics().push_back(std::move(e));
        finish_statement();
        return;
    }
    if (name.empty()) {
        reject_statement(bar);
        return;
    }
    const Token next = peek_token();
    if (next.kind != TokenKind::line_end && next.kind != TokenKind::end_of_text && next.kind != TokenKind::end_uml) {
        const std::string label = read_rest_label();
        if (!label.empty()) {
            enter_aliased_lane(name, label, color);
            place_lane_statement(bar.line);
            return;
        }
        // Something followed the bar but gave an empty label, so the name counts as a plain lane
        // name.
        enter_lane(name, color);
        place_lane_statement(bar.line);
        return;
    }
    enter_lane(name, color);
    finish_statement();
    place_lane_statement(bar.line);
}

// Takes the rest of the line as the name, without colour or label. Aliases declared earlier still
// apply, because enter_lane resolves them.
void ParseContext::read_swimlane_keyword(const Token& keyword) {
    const std::string name = read_rest_of_line();
    if (name.empty()) {
        warn_unread_statement(keyword);
        return;
    }
    enter_lane(name, ColorSpec{});
    place_lane_statement(keyword.line);
}

// ---------------------------------------------------------------- notes and containers

void ParseContext::read_note(const std::string& anchor, bool has_anchor, bool floating) {
    // Reads an optional side, an optional colour and then either one line after a colon or a block
    // up to its end line. The line number is kept from here, since a block moves the scanner well
    // past it before the diagnostics and the placement need it.
    const int note_line = scanner.line();
    Token t = next_token();
    std::optional<diagram::NoteSide> side;
    if (t.kind == TokenKind::keyword || t.kind == TokenKind::word) {
        if (diagram::parser::iequals_ascii(t.text, "left") || diagram::parser::iequals_ascii(t.text, "right")) {
            std::string lowered;
            for (char c : t.text) lowered.push_back(util::ascii_lower(c));
            side = parse_note_position(lowered);
            t = next_token();
        }
    }
    // All zero unless a colour is given, and assigned as the fill either way.
    glm::vec4 color{0.0f};
    if (t.kind == TokenKind::hash) {
        color = read_inline_color();
        t = next_token();
    }
    std::string text;
    if (t.kind == TokenKind::colon) {
        text = diagram::plantuml::unescape_line_text(read_rest_of_line());
    } else if (t.kind == TokenKind::end_of_text || t.kind == TokenKind::end_uml) {
        diagnostics().push_back(report_unclosed_block(note_line, "note", scanner.line_text(note_line)));
        return;
    } else {
        // Words on the opening line that are neither side nor colour become the first line of the
        // note.
        std::string first;
        if (t.kind != TokenKind::line_end) {
            first = std::string(t.text);
            const std::string rest = read_rest_of_line();
            if (!rest.empty()) {
                first.push_back(' ');
                first.append(rest);
            }
        }
        const std::string_view whole = scanner.text();
        const BlockLines block = collect_block_lines(whole.size(), whole, scanner.offset(), "note");
        if (!block.found) {
            diagnostics().push_back(report_unclosed_block(note_line, "note", scanner.line_text(note_line)));
            return;
        }
        seek_forward(block.next);
        text = diagram::plantuml::unescape_tabs(first);
        // The line break is added only if there is text on both sides of it.
        if (!first.empty() && !block.lines.empty()) text.push_back('\n');
        text.append(join_and_unescape_lines(block.lines));
        drop_trailing_line_feeds(text);
    }
    // An empty note is dropped without a node, unless it names a side.
    if (!side && text.empty()) return;
    diagram::DiagramNode node;
    init_activity_node(node);
    node.name = fresh_node_name("note");
    node.label = std::move(text);
    node.shape = model::NodeShape::Ellipse;
    node.fill = color;
    diagram::NoteInfo& info = node.ensure_note_info();
    info.side = side.value_or(diagram::NoteSide::Floating);
    // An attached note lists the node it belongs to as an anchor, while a floating one merely
    // remembers which node it came after.
    if (!floating) {
        if (!anchor.empty()) info.anchors.push_back(anchor);
    } else {
        info.after = anchor;
    }
    if (!has_anchor) {
        // These warnings tell that the note, though read, would not be written back at the place
        // where it stood.
        diagnostics().push_back(
            make_unrewritable_warning(note_line, "a note opening a loop body or a fork branch is written after its block"));
    } else if (anchor.empty() && !floating && container_stack.empty()) {
        diagnostics().push_back(
            make_unrewritable_warning(note_line, "a note before every statement without `floating` is written floating"));
    }
    const NodeId id = add_statement_node(std::move(node));
    place_block_statement(note_line, node_key(id));
    join_target_container(id, anchor);
}

// Puts a note into the container of the node it belongs to. It does nothing if the target is
// unknown or in no container yet; in the latter case a container still open collects the note
// itself when it closes.
void ParseContext::join_target_container(NodeId note, const std::string& target) {
    const diagram::DiagramNode* node = graph().find_node_by_name(target);
    if (node == nullptr || !contained_nodes.contains(node->id)) return;
    const NodeId target_id = node->id;
    if (const auto known = container_of_.find(target_id); known != container_of_.end()) {
        diagram::DiagramSubgraph* s = subgraph_at(known->second);
        // Each node is given to one container only, so that one is the first holding it.
        if (s != nullptr && s->is_plain()) {
            // The insertion succeeds only for a node that is in no container, which keeps every
            // node in one at most.
            if (contained_nodes.insert(note).second) {
                s->members.push_back(note);
                container_of_[note] = s->id;
            }
            return;
        }
    }
    // Reached when no usable container is on record for the target; the first plain subgraph that
    // lists it is taken.
    for (diagram::DiagramSubgraph& s : graph().subgraphs) {
        if (!s.is_plain()) continue;
        if (std::find(s.members.begin(), s.members.end(), target_id) == s.members.end()) continue;
        if (contained_nodes.insert(note).second) {
            s.members.push_back(note);
            container_of_[note] = s.id;
        }
        return;
    }
}

// Links the container to the one around it before becoming the innermost itself. The node count
// returned marks where its content starts, for close_container to use.
OpenContainer ParseContext::push_container(SubgraphId subgraph) {
    if (!container_stack.empty()) graph().set_subgraph_parent(subgraph, container_stack.back());
    container_stack.push_back(subgraph);
    return {subgraph, graph().nodes.size()};
}

// Claims the nodes added since the container was opened, which relies on nodes being appended
// only. Inner containers close first: if the outer opened at 3 nodes and the inner spans 5 to 7,
// the outer gets 3, 4 and whatever came after 7.
void ParseContext::close_container(const OpenContainer& container) {
    // Popped even if the subgraph cannot be found, so that the stack stays in step with the open
    // blocks.
    if (!container_stack.empty()) container_stack.pop_back();
    diagram::DiagramSubgraph* s = subgraph_at(container.id);
    if (s == nullptr) return;
    const auto& nodes = graph().nodes;
    for (std::size_t i = container.node_count; i < nodes.size(); ++i) {
        if (contained_nodes.insert(nodes[i].id).second) {
            s->members.push_back(nodes[i].id);
            container_of_[nodes[i].id] = container.id;
        }
    }
}

// Records a label or goto that is all a body holds. resolve_gotos passes over such labels when it
// looks for a visible target and gives such gotos an invisible edge.
void ParseContext::mark_lone_jump(const BodyState& state) {
    if (state.count != 1) return;
    const diagram::DiagramNode* node = graph().find_node(state.current);
    if (node == nullptr) return;
    const ActivityRole role = node->activity_role();
    if (role == ActivityRole::LabelAnchor || role == ActivityRole::Goto) lone_jumps.insert(state.current);
}

// Copies without asking whether a colour was given, so an empty spec overwrites what the subgraph
// had.
void ParseContext::apply_container_style(diagram::DiagramSubgraph& subgraph, const ColorSpec& style) const {
    subgraph.fill = style.fill;
    subgraph.fill2 = style.second;
    subgraph.gradient = static_cast<std::uint8_t>(style.gradient);
}

// ---------------------------------------------------------------- document statements

std::optional<std::pair<std::string, std::uint32_t>> ParseContext::read_document_block(const Token& first) {
    // Rebuilds the opening line as word and argument, such as "legend right", and tries to read a
    // block from there. The text comes back together with the number of lines it took.
    std::string header(first.text);
    const ScanMark at = scanner.mark();
    const std::string rest = std::string(util::trim_ascii(scanner.cursor().rest_of_line()));
    if (!rest.empty()) {
        header.push_back(' ');
        header.append(rest);
    }
    const std::string_view text = scanner.text();
    std::size_t line_end = text.find('\n', scanner.offset());
    std::size_t position = line_end == std::string_view::npos ? text.size() : line_end + 1;
    DecorationBlock block = read_decoration_block(header, text, position);
    if (!block.found) {
        // The rest of the line was consumed while trying, so the scanner goes back and the
        // statement can be read another way.
        scanner.reset_to(at);
        return std::nullopt;
    }
    seek_forward(position);
    return std::pair{std::move(block.text), block.lines_consumed};
}

// Splits "legend right" into the word, which picks the graph field, and the argument. Without a
// line break the argument is the text itself; with one, the text is what stands before the
// matching end line. The returned key is what the caller places the statement under.
std::string ParseContext::store_document_block(const std::string& text) {
    const std::size_t lf = text.find('\n');
    const std::string_view first_line = util::trim_ascii(std::string_view(text).substr(0, lf));
    const std::size_t word_end = first_word_end(first_line);
    std::string word;
    for (char c : first_line.substr(0, word_end)) word.push_back(util::ascii_lower(c));
    const std::string_view argument = util::trim_ascii(first_line.substr(word_end));
    diagram::DiagramGraph& g = graph();
    // Caption is the fallback, so callers must pass blocks that begin with one of these four
    // words.
    std::string* slot = word == "legend" ? &g.legend : word == "header" ? &g.header : word == "footer" ? &g.footer
                                                                                                        : &g.caption;
    if (lf == std::string::npos) {
        *slot = diagram::plantuml::unescape_line_text(argument);
    } else {
        const std::string_view after = std::string_view(text).substr(lf + 1);
        const BlockLines lines = collect_block_lines(after.size(), after, 0, word);
        if (lines.found) {
            *slot = join_and_unescape_lines(lines.lines);
            // For a block the argument is a position and not text, and only the legend has a use
            // for it.
            if (word == "legend") g.legend_placement = diagram::parse_position_words(argument);
        } else {
            *slot = diagram::plantuml::unescape_line_text(argument);
        }
    }
    return word == "legend" ? std::string("@legend") : diagram::text::setting_key(word);
}

// Tries a simple define, then the statements shared with other diagrams, then those handled here.
// False means the statement is not of this kind and the caller may go on with it.
bool ParseContext::read_document_statement(const Token& t) {
    // Both are noted before reading, so that the end of the method can tell what this statement
    // changed.
    const std::size_t directives_before = directive_lines.size();
    const bool started_before = document_started;
    const std::string_view line = scanner.line_text(t.line);
    if (t.text == "!" && parse_simple_define(util::trim_ascii(line))) {
        directive_lines.emplace_back(util::trim_ascii(line));
        scanner.rest_of_line();
    } else {
        SharedStatementSink sink{directive_lines, document_started, nullptr, nullptr, &result.diagnostics};
        const SharedStatementResult shared = read_shared_statement(scanner, t, sink);
        // Recognised as shared but not readable: it gets a warning and still counts as handled.
        if (shared == SharedStatementResult::unread) {
            add_error_once_per_line(last_diagnostic_line, diagnostics(),
                                    make_unrecognised_statement_warning(t.line, t.column, line));
        } else if (shared == SharedStatementResult::not_shared) {
            if (t.kind != TokenKind::keyword && t.kind != TokenKind::word) return false;
            if (t.kind == TokenKind::keyword && (t.keyword == "header" || t.keyword == "footer" ||
                                                 t.keyword == "caption" || t.keyword == "legend")) {
                // If no block is found the scanner is back where it was, none of the tests below
                // match these keywords, and the method returns false.
                if (auto block = read_document_block(t)) {
                    const std::string key = store_document_block(block->first);
                    place_block_statement(t.line, key);
                    return true;
                }
            }
            if (t.kind == TokenKind::keyword && t.keyword == "title") {
                read_title(scanner, t.line, graph().title, diagnostics());
                place_block_statement(t.line, "@title");
                return true;
            }
            if (t.kind == TokenKind::keyword && t.keyword == "swimlane") {
                read_swimlane_keyword(t);
                return true;
            }
            if (t.kind == TokenKind::word && diagram::parser::iequals_ascii(t.text, "link")) {
                read_link_statement(t);
                return true;
            }
            return false;
        }
    }
    // Placed once, by the statement that started the document.
    if (!started_before && document_started) place_statement(t.line, "@prologue");
    place_new_directives(t.line, directives_before);
    return true;
}

}  // namespace diagram::parser::plantuml::activity_grammar
