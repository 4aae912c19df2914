/*
 * Turns a diagram's header, directives, accessibility text and click links into Mermaid text and
 * statements, and orders nested names for writing. Directives first pass through
 * mermaid_directive, which flags those without their closing marks; mermaid_header_statements then
 * folds what it can into the front matter and emits the rest after it. Functions that take a notes
 * vector append to it what the written text loses. They share no state beyond their arguments.
 */
#include "diagram/text/writer_mermaid.hpp"

#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/text/writer_lines.hpp"
#include "util/text.hpp"

#include <charconv>
#include <unordered_set>
#include <utility>

namespace diagram::text {

// TB and TD read as one direction, which direction_code writes as TD, so a TB comes back as TD.
std::optional<Direction> parse_direction_code(std::string_view token) noexcept {
    if (token == "TD" || token == "TB") return Direction::top_bottom;
    if (token == "BT") return Direction::bottom_top;
    if (token == "LR") return Direction::left_right;
    if (token == "RL") return Direction::right_left;
    return std::nullopt;
}

std::optional<Direction> parse_direction_arrow(std::string_view token) noexcept {
    if (token == "v") return Direction::top_bottom;
    if (token == "^") return Direction::bottom_top;
    if (token == ">") return Direction::left_right;
    if (token == "<") return Direction::right_left;
    return std::nullopt;
}

std::string_view direction_code(Direction direction) noexcept {
    switch (direction) {
        case Direction::left_right: return "LR";
        case Direction::bottom_top: return "BT";
        case Direction::right_left: return "RL";
        default: return "TD";
    }
}

void append_click_href(std::string& out, std::string_view url, std::string_view tooltip, std::string_view target) {
    out += " href ";
    out += quote_text(url, '"');
    if (!tooltip.empty()) {
        out.push_back(' ');
        out += quote_text(tooltip, '"');
    }
    if (!target.empty()) {
        out.push_back(' ');
        out += strip_line_breaks(target);
    }
}

void append_click_href(std::string& out, std::string_view url, std::string_view tooltip, std::string_view target,
                       std::string_view subject, std::vector<WriteNote>& notes) {
    out += " href ";
    out += quote_text(url, '"', subject, notes);
    if (!tooltip.empty()) {
        out.push_back(' ');
        out += quote_text(tooltip, '"', subject, notes);
    }
    if (!target.empty()) {
        out.push_back(' ');
        // Tested on the target as given, since the stripped text written below no longer has the
        // break that the note reports.
        if (has_line_break(target))
            notes.push_back(make_write_note(std::string(subject), kClickTargetLossMessage.data(),
                                            kClickTargetLossMessage.size()));
        out += strip_line_breaks(target);
    }
}

// Tests by a round trip: the title is set in the front matter, the result is fenced with "---"
// lines and read back, and the title read must equal the one given.
bool front_matter_gives_title(std::string_view front_matter, std::string_view title) {
    const std::string front = parser::set_front_matter_title(front_matter, title);
    std::string block = "---\n";
    block += front;
    // The closing "---" must stand on a line of its own.
    if (!front.empty() && front.back() != '\n') block.push_back('\n');
    block += "---\n";
    return parser::read_front_matter(block).title_text() == title;
}

std::vector<MermaidDirective> mermaid_directives(std::span<const parser::DirectiveRecord> records,
                                                 std::vector<WriteNote>& notes) {
    std::vector<MermaidDirective> out;
    out.reserve(records.size());
    for (const parser::DirectiveRecord& d : records) out.push_back(mermaid_directive(d.id, d.text, notes));
    return out;
}

MermaidDirective mermaid_directive(std::string name, std::string text, std::vector<WriteNote>& notes) {
    // Blanks after the closing marks are ignored, so "{init: {}}%% " counts as closed.
    const bool unclosed = !trim_blanks(text).ends_with("}%%");
    if (unclosed)
        notes.push_back({directive_key(name), std::string(kUnclosedDirectiveLossMessage), WriteNoteCode::NotationLoss});
    return {std::move(name), std::move(text), unclosed};
}

// Directives are tried in order against the front matter built so far, so each merge sees the
// earlier ones. A merged directive leaves no statement of its own; one that cannot merge stays a
// "%%" line.
std::vector<Statement> mermaid_header_statements(const MermaidHeader& header) {
    std::string front = parser::set_front_matter_title(header.front_matter, header.title);
    std::vector<Statement> directives;
    for (const MermaidDirective& d : header.directives) {
        if (d.suppressed) continue;
        if (std::optional<std::string> merged = parser::apply_init_directive(front, d.text)) {
            front = std::move(*merged);
            continue;
        }
        directives.emplace_back(7, directive_key(d.name), concat_views("%%", d.text));
    }

    std::vector<Statement> out;
    if (!front.empty()) {
        Statement prologue(4, "@prologue", "---");
        prologue.closing = "---";
        prologue.opens_block = true;
        std::vector<std::string_view> lines = parser::split_lines(front);
        // Paths and lines are paired by index; a line with an empty path gets an empty key.
        std::vector<std::string> paths = front_matter_key_paths(lines);
        prologue.body.reserve(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            prologue.body.emplace_back(7, paths[i].empty() ? std::string() : config_key(paths[i]),
                                       std::string(lines[i]));
        out.push_back(std::move(prologue));
    }
    for (Statement& d : directives) out.push_back(std::move(d));
    if (!header.keyword.empty()) out.emplace_back(0, "@header", std::string(header.keyword));
    return out;
}

// Encodes one blank at each end as a character code so that trimming cannot take it: " a " becomes
// "#32;a#32;". Further blanks inward are shielded by that code and stay as they are.
std::string keep_edge_blanks(std::string escaped) {
    const auto code = [](char c) {
        char buffer[8] = {'#'};
        const auto [end, ec] = std::to_chars(buffer + 1, buffer + sizeof buffer - 1, static_cast<unsigned char>(c));
        *end = ';';
        return std::string(buffer, end + 1);
    };
    // The back goes first: a lone blank becomes "#32;" here, and the front test then sees '#' and
    // does not encode it twice.
    if (!escaped.empty() && util::is_ascii_trim_space(escaped.back())) {
        const char last = escaped.back();
        escaped.pop_back();
        escaped += code(last);
    }
    if (!escaped.empty() && util::is_ascii_trim_space(escaped.front())) escaped.replace(0, 1, code(escaped.front()));
    return escaped;
}

namespace {

// A line of an "accDescr {" block: the readers drop empty lines and end the
// block at the first "}".
std::string description_block_line(std::string_view line) {
    // Braces are replaced after the escaping, so the codes put in here do not pass through
    // escape_line_text themselves.
    std::string inner;
    for (char c : keep_edge_blanks(mermaid::escape_line_text(line))) {
        if (c == '}')
            inner += "#125;";
        else
            inner.push_back(c);
    }
    return inner;
}

}  // namespace

// With both texts present, the description is the statement proper and the title travels in its
// leading list; with neither there is no statement.
std::optional<Statement> accessibility_statements(std::string_view title, std::string_view description) {
    Statement s(7, "@acc", std::string());
    if (!title.empty()) s.text = concat_views("accTitle: ", keep_edge_blanks(mermaid::escape_line_text(title)));
    if (description.empty()) {
        if (title.empty()) return std::nullopt;
        return s;
    }
    // Copies the title line out before s.text is reused for the description.
    if (!title.empty()) s.leading.emplace_back(7, "@acc", s.text);
    if (description.find('\n') == std::string_view::npos) {
        s.text = concat_views("accDescr: ", keep_edge_blanks(mermaid::escape_line_text(description)));
        return s;
    }
    s.text = "accDescr {";
    s.closing = "}";
    // A line break next to an empty line stays inside a line (as "<br>"):
    // an empty line would be dropped.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = description.find('\n', start);
        pieces.push_back(nl == std::string_view::npos ? description.substr(start) : description.substr(start, nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    std::size_t line_start = 0;
    std::size_t line_end = 0;  // one past the last piece of the line
    // Pieces are views into description, so pointer distance gives their offset, and a group can
    // be cut out with its inner breaks intact.
    const auto piece_offset = [&](std::size_t i) {
        return static_cast<std::size_t>(pieces[i].data() - description.data());
    };
    // "a\nb\n\nc" has the pieces a, b, empty, c: a stands alone, then b, the empty piece and c
    // join into "b\n\nc", because each neighbouring pair there has an empty member. Every round
    // takes at least one piece, so the loop ends.
    while (line_start < pieces.size()) {
        line_end = line_start + 1;
        while (line_end < pieces.size() && (pieces[line_end].empty() || pieces[line_end - 1].empty())) ++line_end;
        const std::size_t from = piece_offset(line_start);
        const std::size_t to = piece_offset(line_end - 1) + pieces[line_end - 1].size();
        s.inner_lines.push_back(description_block_line(description.substr(from, to - from)));
        line_start = line_end;
    }
    return s;
}

namespace {

// Working state of one order_by_nesting call; it holds a reference and views, so the names and the
// parent map must outlive it.
struct NestingOrder {
    const ParentMap& parent_of;
    std::unordered_set<std::string_view> inputs;
    std::unordered_map<std::string_view, std::vector<std::string_view>> children;
    std::unordered_set<std::string_view> emitted;
    std::vector<std::string_view> result;

    // A parent that is empty or not among the inputs counts as none.
    std::optional<std::string_view> parent(std::string_view name) const {
        auto it = parent_of.find(name);
        if (it == parent_of.end() || it->second.empty() || !inputs.count(it->second)) return std::nullopt;
        return it->second;
    }

    // Depth first with an explicit stack, so deep nesting cannot overflow.
    void emit_subtree(std::string_view root) {
        std::vector<std::string_view> stack{root};
        while (!stack.empty()) {
            std::string_view x = stack.back();
            stack.pop_back();
            // Writes a name once, skips a leaf already placed, and ends the walk when parents form
            // a cycle.
            if (!emitted.insert(x).second) continue;
            result.push_back(x);
            auto it = children.find(x);
            if (it == children.end()) continue;
            // Pushed in reverse so that the stack hands children back in input order.
            for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) stack.push_back(*c);
        }
    }
};

}  // namespace

// From each name it climbs to the highest ancestor not yet written and emits that subtree. With c
// under b under a, the input c, a, b gives a, b, c; with leaves_in_place the leaf c is not pulled
// under its parent and the result is c, a, b.
std::vector<std::string_view> order_by_nesting(std::span<const std::string_view> names, const ParentMap& parent_of,
                                               bool leaves_in_place) {
    NestingOrder order{parent_of, {}, {}, {}, {}};
    order.inputs.insert(names.begin(), names.end());
    for (std::string_view n : names) {
        if (auto p = order.parent(n)) order.children[*p].push_back(n);
    }
    order.result.reserve(names.size());
    for (std::string_view r : names) {
        auto p = order.parent(r);
        if (leaves_in_place && !order.children.count(r) && p && !order.emitted.count(*p)) {
            if (order.emitted.insert(r).second) order.result.push_back(r);
            continue;
        }
        std::string_view b = r;
        std::size_t steps = 0;
        // A cycle of parents has no top, so the climb is capped at names.size() steps.
        while (steps < names.size()) {
            auto up = order.parent(b);
            if (!up || order.emitted.count(*up)) break;
            b = *up;
            ++steps;
        }
        order.emit_subtree(b);
    }
    return order.result;
}

}  // namespace diagram::text
