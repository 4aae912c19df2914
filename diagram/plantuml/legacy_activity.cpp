/*
 * Reads the older PlantUML activity syntax, with "(*)" endpoints, arrows, "if" conditions, notes
 * and partitions, into a diagram graph. LegacyBuilder takes the source line by line, hands each
 * statement to its reader and keeps the current node, from which an arrow without a source
 * continues. Beside the graph it builds a statement map, in which stretches of untouched source
 * alternate with records that stand for the editable pieces. The first statement that cannot be
 * read stops the work with one error, and a construct left open at the end gives another.
 */
#include "diagram/plantuml/legacy_activity.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "diagram/activity_names.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/note_position.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "util/json_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace legacy_activity {

namespace {

bool is_keyword_end(std::string_view text, std::size_t at) noexcept {
    // The length is compared first, so text[at] is not read at the end. The caller has to make
    // sure that at is not beyond it.
    return at == text.size() || text[at] == ' ' || text[at] == '\t';
}

// The keyword at the start (ASCII case folded) followed by a blank or the
// end; on a match the text becomes what follows, trimmed.
bool take_keyword(std::string_view& text, std::string_view keyword) noexcept {
    if (text.size() < keyword.size()) return false;
    // Only the text is folded, so the keyword has to be passed in lower case. The text is changed
    // on a match alone, which lets a caller try several keywords in turn.
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (util::ascii_lower(text[i]) != keyword[i]) return false;
    }
    if (!is_keyword_end(text, keyword.size())) return false;
    text = util::trim_ascii(text.substr(keyword.size()));
    return true;
}

bool has_keyword(std::string_view text, std::string_view keyword) noexcept {
    // Works on its own copy of the view, so the caller's text is not shortened.
    return take_keyword(text, keyword);
}

// Word bytes of an unquoted activity or an alias.
bool is_word_byte(char c) noexcept {
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters, so names in other scripts pass
    // without being decoded.
    return util::is_ascii_alnum(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool is_word(std::string_view text) noexcept {
    if (text.empty()) return false;
    for (char c : text) {
        if (!is_word_byte(c)) return false;
    }
    return true;
}

}  // namespace

// Meant for one run, which moves the result out. It holds a view of the source, so the text has to
// outlive it.
class LegacyBuilder {
public:
    explicit LegacyBuilder(std::string_view source) : source_(source) {}

    LegacyActivityReading run();

private:
    // Statement readers; false stops the reading with E1 at the statement.
    bool read_lines();
    bool read_line(std::string_view trimmed, std::size_t raw_end);
    bool read_style(std::string_view trimmed);
    bool read_note(std::string_view trimmed, std::size_t raw_end);
    bool read_partition(std::string_view rest);
    void read_title(std::string_view rest);
    bool read_arrow(std::string_view statement);
    std::uint32_t read_condition(std::string_view rest);

    std::uint32_t read_endpoint(std::string_view& cursor, bool target_side);
    std::uint32_t node_for_key(std::string_view key, std::string label, ActivityRole role);
    std::uint32_t add_node(std::string label, ActivityRole role);
    void record_statement(std::string_view span, nlohmann::json record);
    // Works by pointer difference, so the view must point into source_. A view of a copied or
    // unescaped string would give a meaningless offset.
    std::size_t offset_of(std::string_view view) const noexcept {
        return static_cast<std::size_t>(view.data() - source_.data());
    }
    std::string_view text_from(std::size_t begin, std::size_t end) const noexcept {
        return source_.substr(begin, end - begin);
    }
    // Moves the reading past the lines after the current one up to the line
    // ending at raw_end.
    void advance_to(std::size_t raw_end) noexcept;

    std::string_view source_;
    LegacyActivityReading out_;
    // Maps the written name or alias of an activity to its node id. The transparent comparison
    // allows a lookup by string_view without building a string.
    std::map<std::string, std::uint32_t, std::less<>> keys_;
    // Partition name -> position in the graph's subgraph list (only this
    // reader adds subgraphs, so positions stay).
    std::map<std::string, std::size_t, std::less<>> partitions_;
    // A stack of the open conditions: "else" goes back to the top one and "endif" removes it.
    std::vector<std::uint32_t> conditions_;
    std::size_t current_partition_ = 0;  // position + 1 of the open partition; 0 when none
    // The node the next arrow starts from; 0 means that there is none yet.
    std::uint32_t current_node_ = 0;
    nlohmann::json statement_map_ = nlohmann::json::array();
    // End of the last recorded span in the source. Text from here on has not yet gone into the
    // statement map.
    std::size_t recorded_end_ = 0;
    std::int32_t line_ = 0;
    std::int32_t statement_line_ = 0;  // first line of the statement being read
    bool started_ = false;
    bool ended_ = false;
    std::size_t position_ = 0;  // start of the next line to read
};

namespace {

ParseError legacy_error(std::int32_t line, std::string_view message) {
    ParseError error;
    error.line = line;
    error.column = 1;
    error.message = std::string(message);
    error.severity = Severity::Error;
    error.end_line = 0;
    error.kind = ParseErrorKind::Syntax;
    return error;
}

// The last line may lack a line feed; its end is then the size of the text, and callers test for
// that before stepping over the line feed.
std::size_t line_end_from(std::string_view text, std::size_t from) noexcept {
    const std::size_t lf = text.find('\n', from);
    return lf == std::string_view::npos ? text.size() : lf;
}

}  // namespace

void LegacyBuilder::advance_to(std::size_t raw_end) noexcept {
    // An end before position_ belongs to the line already taken, so there is nothing to skip.
    // Otherwise the first skipped line counts as one and each line feed inside the stretch adds
    // another: from 10 to 20 with a line feed at 14, line_ grows by two and position_ becomes 21.
    if (raw_end < position_) return;
    ++line_;
    for (std::size_t i = position_; i < raw_end; ++i) {
        if (source_[i] == '\n') ++line_;
    }
    position_ = raw_end < source_.size() ? raw_end + 1 : source_.size();
}

LegacyActivityReading LegacyBuilder::run() {
    if (!read_lines()) {
        out_.result.diagnostics.push_back(legacy_error(statement_line_, kLegacyStatementError));
        return std::move(out_);
    }
    // A complete reading needs both frame lines, each "if" closed by its "endif" and no partition
    // left open.
    if (!started_ || !ended_ || !conditions_.empty() || current_partition_ != 0) {
        out_.result.diagnostics.push_back(legacy_error(line_, kLegacyUnclosedError));
        return std::move(out_);
    }
    // The text after the last record closes the map; without it the end of the source would be
    // missing.
    statement_map_.push_back(std::string(source_.substr(recorded_end_)));
    out_.statements = util::dump_json_replacing(statement_map_);
    // The map carries every line of the text back.
    std::vector<int>& kept = out_.result.statement_keys.repeated_lines;
    kept.reserve(static_cast<std::size_t>(line_));
    for (std::int32_t line = 1; line <= line_; ++line) kept.push_back(line);
    return std::move(out_);
}

bool LegacyBuilder::read_lines() {
    while (position_ < source_.size()) {
        const std::size_t raw_end = line_end_from(source_, position_);
        const std::string_view trimmed = util::trim_ascii(text_from(position_, raw_end));
        ++line_;
        statement_line_ = line_;
        // Moved on before the statement is read, so the readers find position_ at the following
        // line and can take in more lines through advance_to.
        position_ = raw_end < source_.size() ? raw_end + 1 : source_.size();
        // Blank lines and comment lines are passed over anywhere, even outside the frame. Other
        // text before "@startuml" or after "@enduml" stops the reading.
        if (trimmed.empty() || trimmed.front() == '\'') continue;
        if (trimmed.substr(0, 9) == "@startuml") {
            if (started_) return false;
            started_ = true;
            continue;
        }
        if (trimmed == "@enduml") {
            ended_ = true;
            continue;
        }
        if (!started_ || ended_ || !read_line(trimmed, raw_end)) return false;
    }
    return true;
}

bool LegacyBuilder::read_line(std::string_view trimmed, std::size_t raw_end) {
    // Styles and notes are sorted out before quotes are counted, because a stray quote in them
    // must not draw in the lines that follow.
    if (trimmed.size() > 9 && trimmed.substr(0, 10) == "skinparam ") return read_style(trimmed);
    if (trimmed.substr(0, 5) == "note ") return read_note(trimmed, raw_end);
    std::string_view statement = trimmed;
    std::size_t quotes = 0;
    for (char c : trimmed) quotes += c == '"' ? 1 : 0;
    // An odd number of quotes means that a quoted text goes on below. For a line holding "First
    // with no closing quote, the statement runs to the end of the line with the next quote. Titles
    // are exempt, as a quote there is plain text.
    if (quotes % 2 == 1 && trimmed.substr(0, 6) != "title ") {
        // The statement takes in every line up to the next quote, so no part
        // of the text is searched twice.
        const std::size_t quote = source_.find('"', raw_end);
        if (quote != std::string_view::npos) {
            const std::size_t end = line_end_from(source_, quote);
            statement = util::trim_ascii(text_from(offset_of(trimmed), end));
            advance_to(end);
        }
    }
    if (parser::iequals_ascii(statement, "else")) {
        if (conditions_.empty()) return false;
        // The second branch leaves from the condition again, not from the last activity of the
        // first branch.
        current_node_ = conditions_.back();
        return true;
    }
    if (parser::iequals_ascii(statement, "endif")) {
        if (conditions_.empty()) return false;
        // The current node stays where the last branch ended, so an arrow after "endif" continues
        // from there.
        conditions_.pop_back();
        return true;
    }
    std::string_view rest = statement;
    if (take_keyword(rest, "partition")) return read_partition(rest);
    if (statement == "}") {
        if (current_partition_ == 0) return false;
        current_partition_ = 0;
        return true;
    }
    rest = statement;
    if (take_keyword(rest, "title")) {
        read_title(rest);
        return true;
    }
    return read_arrow(statement);
}

bool LegacyBuilder::read_style(std::string_view trimmed) {
    // A block is kept as a single directive, from its "skinparam" line through the first line that
    // is just "}". Nothing is recorded for it, so in the statement map it remains ordinary source
    // text.
    if (trimmed.back() != '{') {
        out_.directive_lines.emplace_back(trimmed);
        return true;
    }
    std::size_t from = position_;
    while (from < source_.size()) {
        const std::size_t end = line_end_from(source_, from);
        if (util::trim_ascii(text_from(from, end)) == "}") {
            out_.directive_lines.emplace_back(util::trim_ascii(text_from(offset_of(trimmed), end)));
            advance_to(end);
            return true;
        }
        from = end < source_.size() ? end + 1 : source_.size();
    }
    out_.directive_lines.emplace_back(util::trim_ascii(source_.substr(offset_of(trimmed))));
    return false;
}

bool LegacyBuilder::read_note(std::string_view trimmed, std::size_t raw_end) {
    // A colon on the first line marks the short form, as in "note right: text". Without one, the
    // body runs up to a line reading "end note", and a missing end stops the reading.
    const std::size_t first_colon = trimmed.find(':');
    const bool one_line = first_colon != std::string_view::npos;
    std::string_view text;
    std::size_t block_end = raw_end;
    if (one_line) {
        text = util::trim_ascii(trimmed.substr(first_colon + 1));
    } else {
        std::size_t from = position_;
        std::optional<std::size_t> closing;
        while (from < source_.size()) {
            const std::size_t end = line_end_from(source_, from);
            if (util::trim_ascii(text_from(from, end)) == "end note") {
                closing = from;
                block_end = end;
                break;
            }
            from = end < source_.size() ? end + 1 : source_.size();
        }
        if (!closing) return false;
        const std::string_view body = text_from(position_, *closing);
        text = util::trim_ascii(body);
        // Keeps an empty note's view at the start of the body, so that record_statement can still
        // work out its offset.
        if (text.empty()) text = body.substr(0, 0);
    }
    if (current_node_ == 0) return false;
    const std::string_view rest = util::trim_ascii(trimmed.substr(4));
    const std::size_t colon = rest.find(':');
    const std::string_view word = util::trim_ascii(colon == std::string_view::npos ? rest : rest.substr(0, colon));
    const NoteSide side = parse_note_position(word);
    if (side == NoteSide::Floating) return false;
    const DiagramNode* anchor = out_.result.graph.find_node(current_node_);
    // The name is copied before add_node, so nothing depends on the anchor pointer after the graph
    // has grown.
    std::string anchor_name = anchor != nullptr ? anchor->name : std::string();
    const std::uint32_t id = add_node(diagram::plantuml::unescape_line_text(text), ActivityRole::None);
    DiagramNode* note = out_.result.graph.find_node_mut(id);
    note->shape = model::NodeShape::Ellipse;
    NoteInfo& info = note->ensure_note_info();
    info.anchors.push_back(std::move(anchor_name));
    info.side = side;
    // The last value tells the two forms apart: true for a note written as a block. current_node_
    // is left alone, so the next arrow starts from the annotated activity and not from the note.
    record_statement(text, nlohmann::json::array({"note", note->name, !one_line}));
    if (!one_line) advance_to(block_end);
    return true;
}

bool LegacyBuilder::read_partition(std::string_view rest) {
    // Partitions do not nest: a second one has to wait for the "}" of the first.
    if (current_partition_ != 0 || rest.empty() || rest.back() != '{') return false;
    const std::string_view head = util::trim_ascii(rest.substr(0, rest.size() - 1));
    const std::size_t hash = head.find('#');
    const std::string_view name = util::trim_ascii(hash == std::string_view::npos ? head : head.substr(0, hash));
    if (name.empty()) return false;
    DiagramGraph& graph = out_.result.graph;
    // A name seen before reopens its partition, and new nodes join the same subgraph. A colour
    // written on the later line is not read.
    if (const auto known = partitions_.find(name); known != partitions_.end()) {
        current_partition_ = known->second + 1;
    } else {
        DiagramSubgraph subgraph;
        subgraph.name = "legacy_partition_" + std::to_string(partitions_.size());
        subgraph.label = std::string(name);
        subgraph.ensure_activity_info().role = ActivityRole::Partition;
        if (hash != std::string_view::npos) {
            const std::optional<glm::vec4> colour = parse_plantuml_color(head.substr(hash));
            if (!colour) return false;
            subgraph.fill = *colour;
        }
        graph.add_subgraph(std::move(subgraph));
        partitions_.emplace(std::string(name), graph.subgraphs.size() - 1);
        // The size after the insertion equals the new position plus one, which is the form
        // current_partition_ uses: the first partition gives 1.
        current_partition_ = graph.subgraphs.size();
    }
    record_statement(name, nlohmann::json::array({"partition", graph.subgraphs[current_partition_ - 1].name}));
    return true;
}

void LegacyBuilder::read_title(std::string_view rest) {
    out_.result.graph.title = std::string(rest);
    record_statement(rest, nlohmann::json::array({"title"}));
}

bool LegacyBuilder::read_arrow(std::string_view statement) {
    std::string_view cursor = statement;
    std::uint32_t source = 0;
    DiagramEdge edge;
    std::string_view target_part;
    // A statement that opens with "if" has no arrow of its own; the edge runs from the current
    // node to the new condition.
    if (has_keyword(cursor, "if")) {
        source = current_node_;
        if (source == 0) return false;
        target_part = cursor;
    } else {
        if (!cursor.empty() && cursor.front() == '-') {
            source = current_node_;
        } else {
            source = read_endpoint(cursor, false);
            if (cursor.empty() || cursor.front() != '-') return false;
        }
        if (source == 0) return false;
        const std::size_t head = cursor.find('>');
        if (head == std::string_view::npos) return false;
        // What is left between the dashes is a direction word or nothing. In "-down->" the '>' is
        // at 6, the inner text "-down-" shrinks to "down", and the match must cover all of it. For
        // "-->" nothing remains and no hint is set.
        std::string_view inner = cursor.substr(0, head);
        while (!inner.empty() && inner.front() == '-') inner.remove_prefix(1);
        while (!inner.empty() && inner.back() == '-') inner.remove_suffix(1);
        if (!inner.empty()) {
            const std::optional<DirectionMatch> match = match_direction_word(inner, 0);
            if (!match || match->length != inner.size()) return false;
            edge.ensure_activity_info().direction_hint = match->direction;
        }
        target_part = util::trim_ascii(cursor.substr(head + 1));
        if (!target_part.empty() && target_part.front() == '[') {
            const std::size_t close = target_part.find(']');
            if (close == std::string_view::npos) return false;
            const std::string_view guard = target_part.substr(1, close - 1);
            edge.label = diagram::plantuml::unescape_line_text(guard);
            // The number of edges so far is the index this edge will get, as no other edge is
            // added before it. The guard is recorded before the target is read because records
            // have to follow source order.
            record_statement(guard, nlohmann::json::array({"guard", out_.result.graph.edges.size()}));
            target_part = util::trim_ascii(target_part.substr(close + 1));
        }
    }
    edge.from = source;
    std::string_view rest = target_part;
    if (take_keyword(rest, "if")) {
        const std::uint32_t condition = read_condition(rest);
        if (condition == 0) return false;
        current_node_ = condition;
    } else {
        const std::uint32_t target = read_endpoint(target_part, true);
        // Text left over after the target makes the whole statement unreadable rather than being
        // dropped.
        if (target == 0 || !target_part.empty()) return false;
        current_node_ = target;
    }
    edge.to = current_node_;
    out_.result.graph.add_edge(std::move(edge));
    return true;
}

std::uint32_t LegacyBuilder::read_condition(std::string_view rest) {
    if (rest.size() < 2 || rest.front() != '"') return 0;
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return 0;
    const std::string_view condition = rest.substr(1, close - 1);
    if (!parser::iequals_ascii(util::trim_ascii(rest.substr(close + 1)), "then")) return 0;
    // Each condition gets a node of its own without going through the key map, so two conditions
    // with the same wording stay separate.
    const std::uint32_t id = add_node(diagram::plantuml::unescape_line_text(condition), ActivityRole::IfCond);
    conditions_.push_back(id);
    record_statement(condition, nlohmann::json::array({"condition", out_.result.graph.find_node(id)->name}));
    return id;
}

// Reads one end of an arrow from the front of cursor and moves cursor past it, together with an
// alias and a stereotype if present. A return of 0 means failure, and cursor may have moved by
// then.
std::uint32_t LegacyBuilder::read_endpoint(std::string_view& cursor, bool target_side) {
    if (cursor.substr(0, 3) == "(*)" || cursor.substr(0, 6) == "(*top)") {
        // The third byte tells the two spellings apart: ')' in "(*)", which is 3 long, and 't' in
        // "(*top)", which is 6.
        cursor = util::trim_ascii(cursor.substr(cursor[2] == ')' ? 3 : 6));
        return target_side ? node_for_key("(*)end", "stop", ActivityRole::Stop)
                           : node_for_key("(*)start", "start", ActivityRole::Start);
    }
    if (cursor.substr(0, 2) == "==") {
        // For "===B1===" the name starts at 3 and the next "==" is at 5, which gives "B1"; the
        // loop then skips the remaining signs. The "===" in the key keeps a bar apart from an
        // activity of the same name.
        const std::size_t name_start = cursor.find_first_not_of('=');
        if (name_start == std::string_view::npos) return 0;
        const std::size_t name_end = cursor.find("==", name_start);
        if (name_end == std::string_view::npos) return 0;
        const std::string_view name = util::trim_ascii(cursor.substr(name_start, name_end - name_start));
        std::size_t after = name_end;
        while (after < cursor.size() && cursor[after] == '=') ++after;
        cursor = util::trim_ascii(cursor.substr(after));
        return node_for_key("===" + std::string(name), std::string(), ActivityRole::Fork);
    }
    std::string_view token;
    std::string_view written;
    const bool quoted = cursor.size() >= 2 && cursor.front() == '"';
    if (quoted) {
        const std::size_t close = cursor.find('"', 1);
        if (close == std::string_view::npos) return 0;
        token = cursor.substr(0, close + 1);
        written = cursor.substr(1, close - 1);
        cursor = util::trim_ascii(cursor.substr(close + 1));
    } else {
        // A dash or '>' also ends a bare word, so "a-->b" is split without blanks around the
        // arrow.
        const std::size_t end = std::min(cursor.find_first_of(" \t->"), cursor.size());
        token = cursor.substr(0, end);
        if (!is_word(token)) return 0;
        written = token;
        cursor = util::trim_ascii(cursor.substr(end));
    }
    std::string label = diagram::plantuml::unescape_line_text(written);
    std::string_view key = written;
    if (take_keyword(cursor, "as")) {
        const std::size_t end = std::min(cursor.find_first_of(" \t"), cursor.size());
        const std::string_view alias = cursor.substr(0, end);
        if (!is_word(alias)) return 0;
        key = alias;
        cursor = util::trim_ascii(cursor.substr(end));
    }
    const std::uint32_t id = node_for_key(key, std::move(label), ActivityRole::None);
    DiagramNode* node = out_.result.graph.find_node_mut(id);
    // A bare word that is an alias is not recorded, since the label is not written there. After
    // "Do it" as A, a later A finds a node labelled "Do it", which differs from the key, and
    // remains ordinary text in the map.
    if (quoted || node->label == key) {
        const bool multiline = written.find('\n') != std::string_view::npos;
        record_statement(token, nlohmann::json::array({"action", node->name, multiline}));
    }
    if (cursor.substr(0, 2) == "<<") {
        const std::size_t close = cursor.find(">>", 2);
        if (close == std::string_view::npos) return 0;
        const std::string stereotype(util::trim_ascii(cursor.substr(2, close - 2)));
        std::vector<std::string>& list = node->ensure_activity_info().stereotypes;
        // The same activity may be named many times, so a stereotype is added once.
        if (std::find(list.begin(), list.end(), stereotype) == list.end()) list.push_back(stereotype);
        cursor = util::trim_ascii(cursor.substr(close + 2));
    }
    return id;
}

std::uint32_t LegacyBuilder::node_for_key(std::string_view key, std::string label, ActivityRole role) {
    // A known key returns its node and drops the label and role passed in; the first mention
    // decides both.
    if (const auto known = keys_.find(key); known != keys_.end()) return known->second;
    const std::uint32_t id = add_node(std::move(label), role);
    keys_.emplace(std::string(key), id);
    return id;
}

std::uint32_t LegacyBuilder::add_node(std::string label, ActivityRole role) {
    DiagramGraph& graph = out_.result.graph;
    DiagramNode node;
    node.name = "legacy_" + std::to_string(graph.nodes.size());
    node.label = std::move(label);
    node.ensure_activity_info().role = role;
    if (const std::optional<ActivityRoleShape> shape = activity_shape_of_role(role)) {
        node.shape = shape->shape;
        node.is_structural = shape->structural ? 1 : 0;
    }
    // Lines are stored from zero, and try_emplace keeps the first node created by a statement.
    // This has to come before the move below, which takes the name away.
    out_.result.element_lines.try_emplace(statement_line_ - 1, node.name);
    const std::uint32_t id = graph.add_node(std::move(node));
    // A node joins the partition that is open when it is created. Naming it again inside another
    // partition does not move it.
    if (current_partition_ != 0) {
        graph.subgraphs[current_partition_ - 1].members.push_back(id);
    }
    return id;
}

// Adds the source between the last record and the span, then the record in place of the span
// itself. For "title My plan" the text up to "My plan" goes in, followed by the title record.
// Spans must not overlap and must come in source order, or the length passed to text_from would
// wrap round.
void LegacyBuilder::record_statement(std::string_view span, nlohmann::json record) {
    const std::size_t start = offset_of(span);
    statement_map_.push_back(std::string(text_from(recorded_end_, start)));
    statement_map_.push_back(std::move(record));
    recorded_end_ = start + span.size();
}

}  // namespace legacy_activity

LegacyActivityReading read_legacy_activity(std::string_view text) {
    return legacy_activity::LegacyBuilder(text).run();
}

}  // namespace diagram::parser::plantuml
