/*
 * Turns Mermaid flowchart text into a graph of nodes, edges and subgraphs, with styles, classes,
 * comments, statement keys and diagnostics beside it. One parser object walks the text once: it
 * holds the current token, while the cursor already stands behind that token, so raw text such as
 * labels and style lists is read straight from the cursor before the next advance(). Statements
 * are told apart by their first word and the token after it, and subgraphs nest by recursion.
 * Trouble is recorded as a diagnostic and reading goes on. The functions after the class decode
 * labels and start the parser.
 */
#include "diagram/mermaid/flowchart_reader.hpp"

#include "diagram/mermaid/flow_lexer.hpp"
#include "diagram/mermaid/link_arrows.hpp"
#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/mermaid/shape_metadata.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

namespace diagram::mermaid {

// The flowchart escapes are decoded first, and their result is what the HTML-mode decoding reads.
// Swapping the two would hand the second step text with the escapes still in it.
std::string decode_flowchart_label(std::string_view text) {
    return decode_label_text(decode_flowchart_escapes(text), LabelTextMode::html);
}

}  // namespace diagram::mermaid

namespace diagram::parser::flowchart {

namespace {

using mermaid::FlowToken;
using K = mermaid::FlowTokenKind;

// read_subgraph and read_statement call each other, so this bounds the recursion. With 32
// subgraphs open, a further one is skipped as a whole block with a warning.
constexpr std::size_t kMaxSubgraphDepth = 32;

// "click" is left out on purpose of the dispatch: read_statement tests it separately, because it
// can also be a node id, as in click[Go].
bool is_statement_keyword(std::string_view w) noexcept {
    return w == "style" || w == "class" || w == "classDef" || w == "linkStyle";
}

// A cheap necessary test, not a proof: leading blanks and empty lines are passed over, and a text
// that starts with a single "-" also answers true. The real decision is left to the front matter
// reader.
bool starts_with_dash(std::string_view text) noexcept {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '-';
}

void append_joined(std::string& stored, std::string_view text) {
    if (!stored.empty()) stored += ", ";
    stored += text;
}

// One object serves one reading, since run() moves the collected results out. Tokens and the text
// taken from them are views, so the source text has to outlive the parser.
class FlowchartParser {
public:
    FlowchartParser(std::string_view text, int skip, const FrontMatter* front, const LineIndex* known_lines)
        : text_(text), lines_(line_index_for(text, known_lines, own_lines_)), cursor_(mermaid::make_flow_cursor(text)) {
        // Front matter the caller has already read is reused instead of being read again. When the
        // block has no end, neither its body nor its diagnostics are taken over; the flag also
        // keeps statement_loop() from collecting spans for it.
        if (may_hold_front_matter_) {
            const FrontMatter fm = front != nullptr ? *front : read_front_matter(lines_);
            front_matter_open_ = fm.unterminated;
            if (!fm.unterminated) {
                result_.front_matter = fm.body;
                result_.diagnostics.insert(result_.diagnostics.end(), fm.diagnostics.begin(), fm.diagnostics.end());
            }
        }
        // Must come before the first advance(), or the first token would be taken from the lines
        // to be skipped.
        if (skip > 0) cursor_.skip_lines(skip);
        // Most statements take one line: the line count bounds the maps keyed by line.
        const std::size_t lines = lines_.start_count();
        element_lines_.reserve(lines);
        relationship_lines_.reserve(lines);
        result_.statement_keys.spans.reserve(lines);
        node_index_.reserve(lines);
        node_subgraph_.reserve(lines);
        extras_.element_order.reserve(lines);
        // Loads the first token, so it stands last: advance() stores comments and directives as it
        // meets them, and a directive is merged with the front matter read above.
        advance();
    }

    FlowchartParseResult run(std::string_view default_title) {
        statement_loop();
        FlowchartParseResult out;
        // Moves just the shared base part of the result. The extras follow after the loop below,
        // which still reads the link styles from them.
        static_cast<ParseResult&>(out) = std::move(result_);
        if (out.graph.title.empty() && !default_title.empty()) out.graph.title = std::string(default_title);
        // Starts at a value that no line number takes, so the first link style out of range is not
        // mistaken for a repeat.
        std::int32_t last_line = INT32_MIN;
        // Link style indexes can be judged only now, because a linkStyle line may stand before the
        // edges it names. Edges count from 0: with two edges, "linkStyle 1" fits and "linkStyle 2"
        // is warned about.
        for (const FlowchartLinkStyle& ls : extras_.link_styles) {
            if (ls.is_default || ls.index < static_cast<std::int64_t>(out.graph.edges.size())) continue;
            add_error_once_per_line(last_line, out.diagnostics, make_partially_read_warning(ls.line, 0, line_text(ls.line)));
        }
        out.extras = std::move(extras_);
        return out;
    }

private:
    // Token stream.

    void advance() {
        // Loops until something other than a comment turns up, so the rest of the parser never
        // sees a comment or directive as tok_. Both are filed here, which means that any call of
        // advance() may add diagnostics, trivia or statement spans.
        while (true) {
            tok_ = mermaid::next_flow_token(cursor_);
            if (tok_.kind != K::Comment) return;
            if (tok_.is_directive()) {
                std::string key = absorb_directive(tok_.text, result_.front_matter, result_.directives);
                add_one_line_statement(tok_.line, std::move(key));
                continue;
            }
            text::TriviaLine kept;
            kept.line = tok_.line;
            kept.text = std::string(tok_.text);
            kept.kind = text::kKeptComment;
            kept.statement_bound = tok_.is_trailing();
            result_.trivia_lines.push_back(std::move(kept));
            if (tok_.is_trailing()) result_.diagnostics.push_back(make_mermaid_trailing_comment_note(tok_.line));
            result_.comments.push_back({tok_.line, std::string(tok_.text), tok_.is_trailing()});
        }
    }

    FlowToken peek_token() const { return mermaid::peek_flow_token(cursor_); }

    std::string_view line_text(int line) const { return lines_.line(static_cast<std::size_t>(line)); }

    // Works by pointer distance, so the view must point into text_ itself. A view into a copied
    // std::string would give a meaningless offset.
    std::size_t offset_of(std::string_view view) const {
        return static_cast<std::size_t>(view.data() - text_.data());
    }

    // Lines count from 1. A line outside the index gives offset 0 instead of reading past the
    // table.
    std::size_t line_start(int line) const {
        const auto& starts = lines_.starts();
        if (line < 1 || static_cast<std::size_t>(line) > starts.size()) return 0;
        return starts[static_cast<std::size_t>(line) - 1];
    }

    bool is_separator() const noexcept { return tok_.is_separator(); }

    // The separator stays the current token, so the caller can still see which kind ended the
    // statement.
    K skip_to_separator() {
        while (!is_separator()) advance();
        return tok_.kind;
    }

    // Position is saved before skipping, because tok_ moves on. A semicolon as the end is passed
    // on as a separate case, since the same line may go on with another statement.
    void skip_unread_statement() {
        const std::int32_t line = tok_.line;
        const std::int32_t column = tok_.column;
        K stop = skip_to_separator();
        result_.diagnostics.push_back(make_unread_statement_warning(line, column, stop != K::Semicolon, line_text(line)));
    }

    void report_syntax_error(std::int32_t line, std::int32_t column, std::string message) {
        ParseError e;
        e.line = line;
        e.column = column;
        e.message = std::move(message);
        e.severity = Severity::Error;
        e.end_line = 0;
        e.kind = ParseErrorKind::Syntax;
        result_.diagnostics.push_back(std::move(e));
    }

    // Every span keeps its own key as its second key too.
    void add_statement_span(std::int32_t first, std::int32_t last, std::string key, bool closes_block) {
        text::StatementSpan span;
        span.first_line = first;
        span.last_line = last;
        // Copied before the next line moves the key away; the other order would leave the read key
        // empty or unspecified.
        span.read_key = key;
        span.key = std::move(key);
        if (!parent_keys_.empty()) span.parent_key = parent_keys_.back();
        span.closes_block = closes_block;
        result_.statement_keys.spans.push_back(std::move(span));
    }

    void add_one_line_statement(std::int32_t line, std::string key) { add_statement_span(line, line, std::move(key), false); }

    // An edge key wins over a node key: "A --> B" is filed under its first edge, and a lone "A"
    // under the node. With neither set, no span is added.
    void record_statement_keys(std::int32_t first, std::int32_t last) {
        if (!edge_key_.empty()) {
            add_statement_span(first, last, std::move(edge_key_), false);
        } else if (!node_key_.empty()) {
            add_statement_span(first, last, std::move(node_key_), false);
        }
        // Both are cleared even after a move, whose leftover content is unspecified. A leftover
        // key would be taken for the next statement's first edge or node.
        edge_key_.clear();
        node_key_.clear();
    }

    // A missing closer is reported but nothing is consumed, so the caller goes on with the token
    // that stood in its place.
    void expect_shape_closer() {
        if (tok_.kind == K::ShapeClose) {
            advance();
        } else {
            report_syntax_error(tok_.line, tok_.column, "unclosed shape label");
        }
    }

    void skip_separators() {
        while (tok_.kind == K::Newline || tok_.kind == K::Semicolon) advance();
    }

    // Statement loop and dispatch.

    void statement_loop() {
        // The front matter spans are put in front because the constructor's first advance() may
        // already have recorded directives.
        if (!front_matter_open_ && may_hold_front_matter_) {
            std::vector<text::StatementSpan> fm = text::collect_front_matter_spans(lines_);
            auto& spans = result_.statement_keys.spans;
            spans.insert(spans.begin(), std::make_move_iterator(fm.begin()), std::make_move_iterator(fm.end()));
        }
        skip_separators();
        // The header is accepted just here, as the first token that is not a separator. Without
        // one, reading starts directly with the statements.
        if (tok_.kind == K::HeaderKeyword) read_header();
        while (tok_.kind != K::EndOfInput) {
            skip_separators();
            if (tok_.kind == K::EndOfInput) break;
            read_statement();
        }
        // A new node gets its own name as label. For a node with an image or icon that default is
        // removed, unless a label was given explicitly. This waits until the end because label and
        // media may come from different statements: A@{ img: "x.png" } ends with no label, but
        // keeps "Cat" if A[Cat] stands anywhere in the text.
        for (DiagramNode& node : result_.graph.nodes) {
            if (node.media && labelled_.find(node.name) == labelled_.end()) node.label.clear();
        }
        result_.element_lines = std::move(element_lines_);
        result_.relationship_lines = std::move(relationship_lines_);
        auto& spans = result_.statement_keys.spans;
        auto by_line = [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; };
        // The sort is stable so that spans that start on the same line, such as two statements
        // parted by a semicolon, keep the order in which they were recorded.
        if (!std::is_sorted(spans.begin(), spans.end(), by_line)) std::stable_sort(spans.begin(), spans.end(), by_line);
    }

    // Accepts a direction code or one of four signs: ">" for left to right, "<" for right to left,
    // "^" for bottom to top and "v" for top to bottom. The signs come as different token kinds,
    // since ">" also opens a shape and "v" is an ordinary word. The header keeps the written form,
    // so "graph >" stays "graph >".
    void read_header() {
        add_one_line_statement(tok_.line, "@header");
        extras_.header = std::string(tok_.text);
        advance();
        std::optional<Direction> direction;
        if (tok_.kind == K::Direction) {
            direction = text::parse_direction_code(tok_.text);
        } else if (tok_.kind == K::ShapeOpen && tok_.text == ">") {
            direction = Direction::left_right;
        } else if (tok_.kind == K::Invalid && tok_.text == "<") {
            direction = Direction::right_left;
        } else if (tok_.kind == K::Invalid && tok_.text == "^") {
            direction = Direction::bottom_top;
        } else if (tok_.kind == K::Identifier && tok_.text == "v") {
            direction = Direction::top_bottom;
        }
        if (direction) {
            result_.graph.direction = *direction;
            extras_.header += ' ';
            extras_.header += tok_.text;
            advance();
        } else {
            // Without a direction the layout runs top to bottom, and the current token is left for
            // the statement loop.
            result_.graph.direction = Direction::top_bottom;
        }
    }

    // Must be entered on a token that is not a separator. Keywords arrive as plain identifiers, so
    // the checks below look at the following token before they claim the word; what none of them
    // claims is read as a node statement.
    void read_statement() {
        switch (tok_.kind) {
            case K::Subgraph: read_subgraph(); return;
            // The "end" of an open subgraph is consumed by read_subgraph before it gets here, so
            // this one closes nothing.
            case K::End:
                report_syntax_error(tok_.line, tok_.column, "unexpected 'end' outside subgraph");
                advance();
                return;
            case K::Identifier: break;
            default: {
                std::string message = "unexpected token: '";
                message += tok_.text;
                message += "'";
                report_syntax_error(tok_.line, tok_.column, std::move(message));
                skip_to_separator();
                return;
            }
        }
        if (read_accessibility_statement()) return;
        if (read_direction_statement()) return;
        if (tok_.text == "click") {
            // A name after "click" makes it a click statement; an arrow, a line end or the end of
            // the text makes it unreadable. Anything else falls through, so click[Go] defines a
            // node called "click".
            FlowToken next = peek_token();
            if (next.kind == K::Identifier) {
                read_click_statement();
                return;
            }
            if (next.kind == K::Link || next.kind == K::Newline || next.kind == K::EndOfInput) {
                skip_unread_statement();
                return;
            }
        }
        // These four words are reserved at the start of a statement: if no identifier follows, as
        // in "style --> A", the statement is skipped with a warning and not read as a node.
        if (is_statement_keyword(tok_.text)) {
            if (peek_token().kind != K::Identifier) {
                skip_unread_statement();
            } else if (tok_.text == "style") {
                read_style_statement();
            } else if (tok_.text == "classDef") {
                read_class_def_statement();
            } else if (tok_.text == "class") {
                read_class_statement();
            } else {
                read_link_style_statement();
            }
            return;
        }
        read_node_statement();
    }

    // Subgraphs, direction and accessibility.

    std::string generated_subgraph_id() { return "subGraph" + std::to_string(generated_++); }

    struct Heading {
        std::string id;
        std::string title;
        bool markdown = false;
    };

    void take_title(Heading& h, std::string_view raw, std::int32_t line) {
        ShapeLabel label = decode_shape_label(raw, LabelTextMode::markdown);
        h.title = std::move(label.text);
        h.markdown = label.is_markdown;
        if (!label.reads_back) result_.diagnostics.push_back(make_markdown_rewrite_warning(line));
    }

    // Four written forms are told apart. A quoted title gets a generated id, a[My title] gives
    // both parts, a single word is id and title at once, and several words such as "one two"
    // become a title with a generated id like subGraph0. On return tok_ is the first token behind
    // the heading.
    Heading read_subgraph_heading() {
        Heading h;
        const std::int32_t a = tok_.line;
        if (tok_.kind == K::Invalid && tok_.text == "\"") {
            // The quote has already been taken as the current token, so the cursor stands on the
            // first character of the title.
            std::string_view raw = mermaid::read_quoted_body(cursor_);
            take_title(h, raw, a);
            advance();
            h.id = generated_subgraph_id();
            return h;
        }
        if (tok_.kind == K::Identifier) {
            const FlowToken w = tok_;
            advance();
            if (tok_.kind == K::ShapeOpen && tok_.text == "[") {
                std::string_view raw = mermaid::read_shape_label(cursor_, "[", &label_stops_);
                take_title(h, raw, a);
                advance();
                if (tok_.kind == K::ShapeClose) advance();
                h.id = std::string(w.text);
                return h;
            }
            if (is_separator()) {
                h.id = h.title = std::string(w.text);
                return h;
            }
            // The advance above has read past the first word. The cursor goes back to that word's
            // start so that the whole heading is taken as raw text, with the blanks between the
            // words intact.
            cursor_.restore(offset_of(w.text), w.line, w.column);
            std::string_view rest = util::trim_ascii(mermaid::rest_of_statement(cursor_));
            advance();
            // Text that the lexer cut into several tokens but that holds no blank can still serve
            // as an id, so none is generated.
            if (rest.find_first_of(" \t") == std::string_view::npos) {
                h.id = h.title = std::string(rest);
            } else {
                take_title(h, rest, a);
                h.id = generated_subgraph_id();
            }
            return h;
        }
        // No usable heading was found. Nothing is consumed here; the token goes to the body loop
        // of read_subgraph.
        h.id = "subgraph_" + std::to_string(generated_++);
        return h;
    }

    // A name may be used as a node first and become a subgraph later, as in "A --> B" followed by
    // "subgraph A". The node stays in the graph so that its edges keep a valid end, but it is
    // hidden and taken out of the subgraph it belonged to. get_or_create_node covers the opposite
    // order.
    void release_node_for_subgraph(const std::string& id) {
        DiagramNode* node = result_.graph.find_node_by_name_mut(id);
        if (node == nullptr) return;
        node->hidden = 1;
        auto it = node_subgraph_.find(node->id);
        if (it == node_subgraph_.end()) return;
        if (DiagramSubgraph* sg = result_.graph.find_subgraph_mut(it->second)) {
            auto& m = sg->members;
            m.erase(std::remove(m.begin(), m.end(), node->id), m.end());
        }
        node_subgraph_.erase(it);
    }

    void read_subgraph() {
        const std::int32_t first = tok_.line;
        advance();
        if (subgraph_stack_.size() >= kMaxSubgraphDepth) {
            // Counts nested blocks so that the skip stops at this block's own "end". An inner
            // subgraph raises the count to 2 and its "end" lowers it to 1; the next "end" is ours.
            // Without one, the skip runs to the end of the text.
            int nesting = 1;
            std::int32_t last = first;
            while (tok_.kind != K::EndOfInput) {
                last = tok_.line;
                if (tok_.kind == K::Subgraph) {
                    ++nesting;
                } else if (tok_.kind == K::End) {
                    if (nesting == 1) {
                        advance();
                        break;
                    }
                    --nesting;
                }
                advance();
            }
            ParseError e;
            e.line = first;
            e.column = 1;
            e.message = "subgraph nesting depth limit exceeded";
            e.severity = Severity::Warning;
            e.end_line = last;
            e.kind = ParseErrorKind::SwallowedBlock;
            result_.diagnostics.push_back(std::move(e));
            return;
        }
        Heading h = read_subgraph_heading();
        if (h.markdown) extras_.markdown_subgraphs.insert(h.id);
        extras_.element_order.push_back(h.id);
        // tok_ now stands behind the heading, possibly on a later line than "subgraph". The lines
        // between are mapped to this id, and try_emplace leaves a line that already has an element
        // alone.
        const std::int32_t last = std::max(first, tok_.line);
        for (std::int32_t line = first; line <= last; ++line) element_lines_.try_emplace(line - 1, h.id);
        add_statement_span(first, last, text::escape_leading_marker(h.id), false);
        release_node_for_subgraph(h.id);

        DiagramSubgraph sg;
        sg.name = h.id;
        sg.label = std::move(h.title);
        sg.is_markdown = h.markdown ? 1 : 0;
        // 0 stands for no parent, that is, a subgraph at the top level.
        sg.parent_id = subgraph_stack_.empty() ? 0 : subgraph_stack_.back();
        sg.kind = SubgraphKind::Plain;
        sg.framed = 1;
        // This stack and parent_keys_ grow and shrink together. The statements read below take
        // their subgraph and span parent from the two tops, so an exit between push and pop would
        // misplace all that follows.
        subgraph_stack_.push_back(result_.graph.add_subgraph(std::move(sg)));
        parent_keys_.push_back(text::escape_leading_marker(h.id));

        // The check is repeated after the separators, because "end" commonly follows a line break
        // and read_statement would report it as an error.
        while (tok_.kind != K::End && tok_.kind != K::EndOfInput) {
            skip_separators();
            if (tok_.kind == K::End || tok_.kind == K::EndOfInput) break;
            read_statement();
        }
        subgraph_stack_.pop_back();
        parent_keys_.pop_back();
        if (tok_.kind == K::End) {
            add_statement_span(tok_.line, tok_.line, text::escape_leading_marker(h.id), true);
            advance();
        } else {
            // Reported at the opening line, as the place where "end" belongs is unknown. The
            // subgraph and its members are kept.
            report_syntax_error(first, 1, "unclosed subgraph '" + h.id + "'");
        }
    }

    // The word counts as a statement only before a direction token, so "direction --> A" still
    // names a node. Inside a subgraph the innermost one is set; at the top level the line gives a
    // warning and the header's direction stands.
    bool read_direction_statement() {
        if (tok_.text != "direction" || peek_token().kind != K::Direction) return false;
        const std::int32_t line = tok_.line;
        const std::int32_t column = tok_.column;
        advance();
        if (subgraph_stack_.empty()) {
            result_.diagnostics.push_back(make_unrecognised_warning(
                line, column, "mermaid.js draws no direction outside a subgraph", line_text(line)));
        } else if (DiagramSubgraph* sg = result_.graph.find_subgraph_mut(subgraph_stack_.back())) {
            if (auto d = text::parse_direction_code(tok_.text)) sg->direction = *d;
            result_.statement_keys.repeated_lines.push_back(line);
        }
        advance();
        return true;
    }

    // Handles "accTitle: text", "accDescr: text" and the block form accDescr { ... }, which the
    // title does not have. It peeks before it advances, so on a mismatch tok_ is untouched and the
    // word can still be a node id.
    bool read_accessibility_statement() {
        const bool title = tok_.text == "accTitle";
        if (!title && tok_.text != "accDescr") return false;
        const std::int32_t line = tok_.line;
        FlowToken next = peek_token();
        if (next.kind == K::Invalid && next.text == ":") {
            advance();
            std::string decoded = decode_trimmed_label(mermaid::rest_of_line(cursor_));
            (title ? extras_.acc_title : extras_.acc_descr) = std::move(decoded);
            add_one_line_statement(line, "@acc");
            advance();
            return true;
        }
        if (!title && next.kind == K::ShapeOpen && next.text == "{") {
            advance();
            std::string_view raw = mermaid::read_until_close(cursor_, "}", true);
            extras_.acc_descr = join_block_lines(raw);
            advance();
            add_statement_span(line, std::max(line, tok_.line - 1), "@acc", false);
            add_statement_span(tok_.line, tok_.line, "@acc", true);
            expect_shape_closer();
            return true;
        }
        return false;
    }

    // Node references.

    std::uint32_t get_or_create_node(const std::string& id) {
        // Every mention of a node passes through here, also of one that exists, since a node first
        // named at the top level joins the first subgraph that names it later.
        auto it = node_index_.find(id);
        if (it != node_index_.end()) {
            last_gid_ = it->second;
            join_open_subgraph(it->second);
            return it->second;
        }
        DiagramNode node;
        node.name = id;
        node.label = id;
        node.shape = model::NodeShape::Rect;
        // A subgraph already has this name, so the edges attach to a node that is not shown. Such
        // a node also stays out of the member lists.
        node.hidden = result_.graph.has_subgraph_named(id) ? 1 : 0;
        const std::uint32_t gid = result_.graph.add_node(std::move(node));
        last_gid_ = gid;
        node_index_.emplace(id, gid);
        extras_.element_order.push_back(id);
        join_open_subgraph(gid);
        return gid;
    }

    // The gid must come from this graph, because the lookup result is dereferenced without a test.
    DiagramNode& node_of(std::uint32_t gid) { return *result_.graph.find_node_mut(gid); }

    void join_open_subgraph(std::uint32_t gid) {
        if (subgraph_stack_.empty()) return;
        DiagramNode* node = result_.graph.find_node_mut(gid);
        if (node == nullptr || node->hidden) return;
        // The first subgraph wins: a node that is a member of S stays there when T names it later.
        if (node_subgraph_.count(gid) != 0) return;
        const std::uint32_t top = subgraph_stack_.back();
        node_subgraph_.emplace(gid, top);
        if (DiagramSubgraph* sg = result_.graph.find_subgraph_mut(top)) sg->members.push_back(gid);
    }

    void set_label(std::uint32_t gid, std::string_view raw, std::int32_t line) {
        ShapeLabel label = decode_shape_label(raw, LabelTextMode::markdown);
        DiagramNode& node = node_of(gid);
        node.label = std::move(label.text);
        node.is_markdown = label.is_markdown ? 1 : 0;
        if (!label.reads_back) result_.diagnostics.push_back(make_markdown_rewrite_warning(line));
    }

    // Entered with the opening bracket as tok_. The label is read raw from the cursor, so blanks
    // and signs in it are not taken for tokens; the advance() afterwards loads the closer for
    // expect_shape_closer().
    void read_bracket_shape(const std::string& id) {
        const std::string_view open = tok_.text;
        const std::int32_t line = tok_.line;
        // Some openers belong to two shapes, and the character before "]" decides. For [/text/]
        // the raw text is "text/", which gives the label "text" and the closer "/]"; [/text\]
        // gives "\]" and may select another shape.
        if (mermaid::is_shared_shape_open(open)) {
            std::string_view raw = mermaid::read_until_close(cursor_, "]", false);
            // No node is created in this case, so the reference keeps gid 0 until an edge needs
            // the node.
            if (raw.empty()) {
                report_syntax_error(tok_.line, tok_.column, "empty shape label");
                advance();
                expect_shape_closer();
                return;
            }
            std::string_view label;
            char shape_char;
            if (raw.front() != '"') {
                label = raw.substr(0, raw.size() - 1);
                shape_char = raw.back();
            } else {
                // In a quoted label the last quote ends the text, so slashes inside it stay. For
                // "a/b"/ with its quotes, that quote is at index 4, the label is a/b and the
                // deciding character is the one at index 5. If nothing follows the quote, "/" is
                // assumed.
                const std::size_t last = raw.rfind('"');
                label = last > 0 ? raw.substr(1, last - 1) : std::string_view{};
                shape_char = last + 1 < raw.size() ? raw[last + 1] : '/';
            }
            const char closer[2] = {shape_char, ']'};
            const std::uint8_t shape = mermaid::shape_for_delimiters(open, std::string_view(closer, 2));
            const std::uint32_t gid = get_or_create_node(id);
            set_label(gid, label, line);
            node_of(gid).shape = static_cast<model::NodeShape>(shape);
            advance();
            expect_shape_closer();
            return;
        }
        std::string_view raw = mermaid::read_shape_label(cursor_, open, &label_stops_);
        // A leading part between two pipes is not label text and is dropped: "|x|Text" has its
        // second pipe at index 2 and leaves "Text". With a single pipe the text stays whole.
        if (raw.size() > 1 && raw.front() == '|') {
            const std::size_t second = raw.find('|', 1);
            if (second != std::string_view::npos) raw = util::trim_ascii(raw.substr(second + 1));
        }
        const std::uint32_t gid = get_or_create_node(id);
        set_label(gid, raw, line);
        node_of(gid).shape = static_cast<model::NodeShape>(mermaid::shape_for_delimiters(open, {}));
        advance();
        expect_shape_closer();
    }

    // A node named in a statement; gid 0 while no node has the name.
    struct NodeRef {
        std::string name;
        std::uint32_t gid = 0;
    };

    // Gid 0 remains after an empty shape label or after metadata that belonged to an edge. The
    // node is then made when an edge uses the name.
    std::uint32_t node_gid(const NodeRef& ref) { return ref.gid != 0 ? ref.gid : get_or_create_node(ref.name); }

    // Reads a name with an optional bracket shape and then metadata blocks and class shorthands in
    // whatever order they come. The two fields reset below report back from the nested calls:
    // whether the block belonged to an edge, and which node was touched.
    NodeRef read_node_reference() {
        std::string id(tok_.text);
        own_span_ = false;
        last_gid_ = 0;
        advance();
        bool shaped = false;
        if (tok_.kind == K::ShapeOpen) {
            read_bracket_shape(id);
            labelled_.insert(id);
            shaped = true;
        }
        while (true) {
            if (tok_.kind == K::ShapeDataOpen) {
                read_shape_metadata(id);
                shaped = true;
                continue;
            }
            if (tok_.kind == K::ClassShorthand) {
                advance();
                if (tok_.kind == K::Identifier) {
                    extras_.node_classes[id].emplace_back(tok_.text);
                    advance();
                    continue;
                }
            }
            break;
        }
        // A bare name creates its node here. After a shape or metadata block this is left out on
        // purpose, because the name may be an edge id and must not become a node as well.
        if (!shaped) get_or_create_node(id);
        // Just the first node of a statement supplies the key, and a name that turned out to be an
        // edge id does not.
        if (!own_span_ && node_key_.empty()) node_key_ = text::escape_leading_marker(id);
        return {std::move(id), last_gid_};
    }

    // Reads "A & B & C" into a list in written order. If no name follows an "&", the list ends and
    // the caller deals with the token found there.
    std::vector<NodeRef> read_node_group() {
        std::vector<NodeRef> group;
        group.push_back(read_node_reference());
        while (tok_.kind == K::Ampersand) {
            advance();
            if (tok_.kind != K::Identifier) break;
            group.push_back(read_node_reference());
        }
        return group;
    }

    // Shape metadata.

    void read_shape_metadata(const std::string& id) {
        const std::int32_t line = tok_.line;
        std::string_view raw = mermaid::read_until_close(cursor_, "}", true);
        advance();
        std::vector<ShapeMetadataEntry> entries = parse_shape_metadata(raw);
        auto& edges = result_.graph.edges;
        // Nodes and edges share the @{ ... } form. The name means an edge only if an earlier link
        // already carried it as its id; otherwise the block applies to a node of that name, which
        // is created if needed. An index equal to the edge count stands for "no edge".
        auto found = edge_by_name_.find(id);
        const std::size_t index = found == edge_by_name_.end() ? edges.size() : found->second;
        if (index == edges.size()) {
            apply_node_metadata(id, entries, line);
        } else {
            own_span_ = true;
            if (edge_key_.empty()) edge_key_ = text::relation_key(std::to_string(index));
            for (const ShapeMetadataEntry& e : entries) {
                // The first curve entry takes effect and later ones do not, though the loop below
                // keeps the text of every entry, this one included. A second block for the same
                // edge is appended after a comma.
                if (e.key == "curve") {
                    edges[index].interpolate = std::string(e.value);
                    break;
                }
            }
            std::string& stored = extras_.edge_metadata[id];
            for (const ShapeMetadataEntry& e : entries) append_joined(stored, e.text);
        }
        expect_shape_closer();
    }

    // Works in passes so that the order of entries does not matter: it picks label, type and form,
    // then sets the media, then the label, and last stores what was not used up. For the three
    // picked keys the first entry counts, while for img, icon and a known shape the last one does.
    void apply_node_metadata(const std::string& id, const std::vector<ShapeMetadataEntry>& entries, std::int32_t line) {
        const std::uint32_t gid = get_or_create_node(id);
        const ShapeMetadataEntry* label_entry = nullptr;
        const ShapeMetadataEntry* label_type = nullptr;
        const ShapeMetadataEntry* form = nullptr;
        for (const ShapeMetadataEntry& e : entries) {
            if (e.key == "label" && label_entry == nullptr) label_entry = &e;
            if (e.key == "labelType" && label_type == nullptr) label_type = &e;
            if (e.key == "form" && form == nullptr) form = &e;
        }
        const bool has_label = label_entry != nullptr && !label_entry->value.empty();
        // Taken after get_or_create_node(), which may add a node; none is added while this pointer
        // is in use.
        DiagramNode* node = &node_of(gid);
        for (const ShapeMetadataEntry& e : entries) {
            if ((e.key != "img" && e.key != "icon") || e.value.empty()) continue;
            NodeMedia media;
            media.source = metadata_value_text(e);
            media.is_icon = e.key == "icon" ? 1 : 0;
            media.variant = MediaLabelSide::below;
            media.show_label = 1;
            media.form = media.is_icon ? IconForm::None : IconForm::Node;
            node->media = std::move(media);
        }
        // Applied after the media loop, so "form" may stand before "icon". It affects icons and
        // not images, and an unknown word gives no form.
        if (node->media && node->media->is_icon && form != nullptr) {
            const std::string_view f = form->value;
            node->media->form = f == "square"    ? IconForm::Square
                                : f == "rounded" ? IconForm::Rounded
                                : f == "circle"  ? IconForm::Circle
                                                 : IconForm::None;
        }
        if (has_label) {
            labelled_.insert(id);
            // Metadata labels are Markdown by default, without the backticks a bracket label
            // needs. A labelType of "text" or "string" turns that off.
            bool markdown = true;
            if (label_type != nullptr) {
                const std::string t = metadata_value_text(*label_type);
                markdown = t != "text" && t != "string";
            }
            std::string value = normalise_label_lines(metadata_value_text(*label_entry));
            if (markdown) {
                mermaid::CanonicalLabel decoded =
                    mermaid::unescape_label_text(value, LabelTextMode::markdown_variant_1);
                node->label = std::move(decoded.text);
                node->is_markdown = 1;
                if (!decoded.reads_back) result_.diagnostics.push_back(make_markdown_rewrite_warning(line));
            } else {
                node->label = mermaid::decode_flowchart_label(value);
                node->is_markdown = 0;
            }
        } else if (node->media && label_entry != nullptr) {
            // An explicitly empty label on a node with media means no caption. On a node without
            // media an empty label changes nothing.
            labelled_.insert(id);
            node->label.clear();
            node->is_markdown = 0;
        }
        // Entries that took effect above or have a field of their own are left out, and the rest
        // is stored as text. An unknown shape name gets a note and is stored the same way, so the
        // node keeps its present shape. labelType is dropped only if a label used it.
        for (const ShapeMetadataEntry& e : entries) {
            if (e.key == "label" || (has_label && e.key == "labelType")) continue;
            if (e.key == "shape") {
                if (auto shape = shape_of_name(e.value)) {
                    node->shape = static_cast<model::NodeShape>(*shape);
                    extras_.node_shape_names[id] = std::string(e.value);
                    continue;
                }
                std::string message = "shape '";
                message += e.value;
                message += "' is not a mermaid.js shape; kept as written";
                result_.diagnostics.push_back(make_note_diagnostic(line, 0, std::move(message)));
            }
            append_joined(extras_.node_metadata[id], e.text);
        }
    }

    // Node and edge statements.

    // Without a quote no token reaches past the line end, so a line that
    // spells no keyword holds none of the statement's words.
    // The line's last quote or word is found once per line, not per statement.
    bool keyword_may_follow() const {
        const std::size_t from = std::min(cursor_.pos, text_.size());
        // The cached scan holds while the cursor is between its start and its line end. If the
        // last hit is at offset 112, a question from 105 answers true and one from 113 answers
        // false, with no new search. This keeps a long line of many statements from being searched
        // again for each.
        if (!keyword_scan_.known || from < keyword_scan_.from || from > keyword_scan_.line_end) {
            const std::size_t end = std::min(text_.find_first_of("\r\n", from), text_.size());
            const std::string_view rest = text_.substr(from, end - from);
            // A quote counts as a hit because quoted text may run over the line end, where this
            // scan does not look. "class" also finds "classDef", so that word needs no entry of
            // its own.
            std::size_t last = rest.rfind('"');
            for (std::string_view word : {"style", "class", "linkStyle", "click"}) {
                const std::size_t at = rest.rfind(word);
                if (at != std::string_view::npos && (last == std::string_view::npos || at > last)) last = at;
            }
            keyword_scan_ = {true, from, end, last == std::string_view::npos ? last : from + last};
        }
        return keyword_scan_.last_hit != std::string_view::npos && keyword_scan_.last_hit >= from;
    }

    // Two words in a row (other than an edge id), or a statement keyword
    // standing where a node is expected.
    bool is_unread_node_statement() const {
        // Looks ahead on a copy, so the parser's own position stays as it is and the statement can
        // still be read normally afterwards.
        Cursor copy = cursor_;
        FlowToken t = mermaid::next_flow_token(copy);
        if (t.kind == K::Identifier) {
            // In "A e1@--> B" the second word is an edge id, shown by the marker behind it, and
            // the check goes on after that marker. In "A B" no marker follows, so the statement
            // counts as unread.
            if (mermaid::next_flow_token(copy).kind != K::EdgeIdMarker) return true;
            t = mermaid::next_flow_token(copy);
        }
        if (is_statement_keyword(tok_.text)) return true;
        if (!keyword_may_follow()) return false;
        // True after a link or "&", and kept across a pipe label: "A -->|x| style" is rejected.
        // Bracket labels are seen here as loose tokens, so the flag is off inside them and "style"
        // in A[style] does no harm.
        bool expect_node = false;
        for (;; t = mermaid::next_flow_token(copy)) {
            switch (t.kind) {
                case K::Newline: case K::Semicolon: case K::EndOfInput: return false;
                case K::Link: case K::Ampersand: expect_node = true; break;
                case K::PipeText: break;
                case K::Identifier:
                    if (expect_node && (is_statement_keyword(t.text) || t.text == "click")) return true;
                    expect_node = false;
                    break;
                default: expect_node = false; break;
            }
        }
    }

    // False when the byte after the blanks cannot start an edge id marker,
    // a comment or a blank the lexer skips.
    bool may_precede_edge_id_marker() const noexcept {
        std::size_t p = cursor_.pos;
        while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
        if (p >= text_.size()) return false;
        const auto c = static_cast<unsigned char>(text_[p]);
        return c == '@' || c == '%' || c == 0x0B || c == 0x0C || c >= 0x80;
    }

    std::string read_edge_id_prefix() {
        // The byte test comes before the peek to save lexing a token for ordinary names. It merely
        // rules markers out; the peek decides.
        if (tok_.kind != K::Identifier || !may_precede_edge_id_marker() || peek_token().kind != K::EdgeIdMarker) return {};
        std::string id(tok_.text);
        // Two steps: the first moves from the id to the marker, the second to the token behind it,
        // usually the link.
        advance();
        advance();
        return id;
    }

    // Checks the whole statement for readability before it touches the graph, then reads the first
    // node group and the links that follow. An edge id found in front is handed to the first link.
    void read_node_statement() {
        if (is_unread_node_statement()) {
            skip_unread_statement();
            return;
        }
        const std::int32_t first = tok_.line;
        std::string pending = read_edge_id_prefix();
        if (tok_.kind != K::Identifier) {
            report_syntax_error(tok_.line, tok_.column, "expected node identifier");
            skip_to_separator();
            return;
        }
        // Keyed by line counted from 0, while tokens count from 1. The first statement on a line
        // keeps the entry.
        element_lines_.try_emplace(tok_.line - 1, tok_.text);
        std::vector<NodeRef> source = read_node_group();
        edge_limit_reported_ = false;
        read_edge_chain(std::move(source), std::move(pending));
        // Must follow the chain, which sets the keys and moves tok_ to the statement's last line.
        record_statement_keys(first, std::max(first, tok_.line));
        // Tokens left before the separator are reported and skipped; the nodes and edges read up
        // to there are kept.
        if (!is_separator()) skip_unread_statement();
    }

    // Each target group becomes the next source. "A --> B & C --> D" makes A to B and A to C, then
    // B to D and C to D.
    void read_edge_chain(std::vector<NodeRef> source, std::string pending) {
        while (true) {
            if (pending.empty()) pending = read_edge_id_prefix();
            if (tok_.kind != K::Link) return;
            // Copied because advance() overwrites tok_, while the arrow, its length and its line
            // are needed after the targets are read.
            const FlowToken link = tok_;
            advance();
            std::string_view inline_label = util::trim_ascii(link.text);
            if (inline_label.size() >= 2 && inline_label.front() == '"' && inline_label.back() == '"') {
                inline_label = inline_label.substr(1, inline_label.size() - 2);
            }
            // A pipe label replaces an inline one if a link has both.
            std::string_view label = inline_label;
            if (tok_.kind == K::PipeText) {
                label = tok_.text;
                advance();
            }
            if (tok_.kind != K::Identifier) {
                report_syntax_error(tok_.line, tok_.column, "expected node identifier after arrow");
                skip_to_separator();
                return;
            }
            std::vector<NodeRef> target = read_node_group();
            create_edges(source, target, link, label, pending);
            // An edge id belongs to one link, so it must not carry over to the next one in the
            // chain.
            pending.clear();
            source = std::move(target);
        }
    }

    // Joins every source with every target, so two sources and three targets make six edges with
    // the same label and arrow. It stops with one warning at the edge limit.
    void create_edges(std::vector<NodeRef>& source, std::vector<NodeRef>& target, const FlowToken& link,
                      std::string_view label_text, const std::string& edge_id) {
        mermaid::LinkArrow arrow = mermaid::link_arrow_from_token(link.link).value_or(mermaid::LinkArrow{});
        ShapeLabel label = decode_shape_label(label_text, LabelTextMode::markdown_variant_2);
        if (!label.reads_back) result_.diagnostics.push_back(make_markdown_rewrite_warning(link.line));
        bool first = true;
        for (NodeRef& s : source) {
            // The gid is written back into the group, so a target that becomes the next source
            // needs no second lookup by name.
            const std::uint32_t from = s.gid = node_gid(s);
            for (NodeRef& t : target) {
                if (result_.graph.edges.size() >= kMaxEdges) {
                    report_edge_limit(link);
                    return;
                }
                const std::uint32_t to = t.gid = node_gid(t);
                // The index the new edge will get, so it is read before add_edge(). Markdown
                // marks, relation keys and edge names refer to edges by it.
                const std::size_t position = result_.graph.edges.size();
                if (label.is_markdown) extras_.markdown_edges.insert(position);
                if (edge_key_.empty()) edge_key_ = text::relation_key(std::to_string(position));
                DiagramEdge edge;
                edge.from = from;
                edge.to = to;
                edge.label = label.text;
                edge.is_markdown = label.is_markdown ? 1 : 0;
                edge.line_style = static_cast<model::LineStyle>(arrow.line_style);
                edge.arrow_start = static_cast<model::Arrowhead>(arrow.start_head);
                edge.arrow_end = static_cast<model::Arrowhead>(arrow.end_head);
                edge.min_length = link.length;
                // With several edges from one link the first alone gets the id. If the id is used
                // again later, metadata still goes to the edge that had it first.
                if (first && !edge_id.empty()) {
                    edge.name = edge_id;
                    edge_by_name_.try_emplace(edge_id, position);
                }
                first = false;
                result_.graph.add_edge(std::move(edge));
                // A line with several edges is represented by its first one, written as "A->B" and
                // keyed by the line counted from 0.
                if (relationship_lines_.find(link.line - 1) == relationship_lines_.end()) {
                    relationship_lines_.emplace(link.line - 1, s.name + "->" + t.name);
                }
            }
        }
    }

    // Every node of the statement is kept; its edges past the limit are not.
    // Each statement that loses edges says so once.
    void report_edge_limit(const FlowToken& link) {
        if (edge_limit_reported_) return;
        edge_limit_reported_ = true;
        ParseError warning = make_partially_read_warning(link.line, link.column, line_text(link.line));
        // Keeps the position and kind of the general warning and replaces its text with one that
        // gives the limit.
        warning.message = message_with_excerpt(
            "statement not fully read: the diagram makes more than " + std::to_string(kMaxEdges) + " edges",
            line_text(link.line));
        result_.diagnostics.push_back(std::move(warning));
    }

    // style, classDef, class, linkStyle.

    // A declaration without a name is dropped; say so once per line.
    void warn_unnamed_declaration(std::int32_t line, std::string_view declarations) {
        const std::string_view piece = first_unnamed_declaration(declarations);
        if (piece.empty()) return;
        // An earlier warning of this kind for the line is enough, whatever part of the line it was
        // about. The search runs only when a nameless piece was found.
        for (const ParseError& e : result_.diagnostics) {
            if (e.line == line && e.kind == ParseErrorKind::PartiallyRead) return;
        }
        result_.diagnostics.push_back(make_unnamed_declaration_warning(line, piece));
    }

    void read_style_statement() {
        const std::int32_t line = tok_.line;
        advance();
        if (tok_.kind != K::Identifier) {
            skip_to_separator();
            return;
        }
        FlowchartStyleStatement st;
        st.node = std::string(tok_.text);
        // The declarations are taken raw before advance(), since the lexer would cut them into
        // tokens. The advance() then loads what ends the statement; the other style readers keep
        // the same order.
        std::string_view rest = mermaid::rest_of_statement(cursor_);
        advance();
        st.declarations = parse_style_declarations(rest);
        warn_unnamed_declaration(line, rest);
        st.text = trim_statement_tail(rest);
        st.line = line;
        add_one_line_statement(line, text::style_key(st.node));
        extras_.styles.push_back(std::move(st));
    }

    void read_class_def_statement() {
        const std::int32_t line = tok_.line;
        advance();
        if (tok_.kind != K::Identifier) {
            skip_to_separator();
            return;
        }
        std::vector<std::string_view> names{tok_.text};
        std::string_view rest = mermaid::rest_of_statement(cursor_);
        advance();
        // The first name ends at the comma, so further names are cut from the raw text. For
        // "classDef a,b fill:red" the rest is ",b fill:red"; the loop takes "b" and leaves "
        // fill:red". An empty name from a double comma is skipped below.
        while (!rest.empty() && rest.front() == ',') {
            rest.remove_prefix(1);
            const std::size_t end = rest.find_first_of(", \t");
            std::string_view name = rest.substr(0, end);
            names.push_back(name);
            rest.remove_prefix(name.size());
        }
        std::vector<StyleDeclaration> declarations = parse_style_declarations(rest);
        warn_unnamed_declaration(line, rest);
        std::string first_key;
        for (std::string_view name : names) {
            if (name.empty()) continue;
            if (first_key.empty()) first_key = text::class_def_key(name);
            extras_.class_defs.push_back({std::string(name), declarations, line, false});
        }
        // One line gives one span, filed under the first name that is not empty, however many
        // classes it defines.
        if (!first_key.empty()) add_statement_span(line, line, std::move(first_key), false);
    }

    // The last word is the class and the words before it are nodes: "class A,B hot" gives "hot" to
    // A and B. Commas may be left out, and at least two words are needed.
    void read_class_statement() {
        const std::int32_t line = tok_.line;
        const std::int32_t column = tok_.column;
        advance();
        std::vector<std::string> names;
        while (tok_.kind == K::Identifier) {
            names.emplace_back(tok_.text);
            advance();
            if (tok_.kind == K::Invalid && tok_.text == ",") advance();
        }
        if (names.size() < 2) {
            result_.diagnostics.push_back(
                make_unrecognised_warning(line, column, "a class statement names a node and a class", line_text(line)));
            return;
        }
        FlowchartClassAssignment a;
        a.class_name = std::move(names.back());
        names.pop_back();
        // The per-node lists and the span key read the names, so both steps must come before the
        // list is moved into the assignment.
        for (const std::string& n : names) extras_.node_classes[n].push_back(a.class_name);
        add_statement_span(line, line, text::class_key(names.front(), a.class_name), false);
        a.nodes = std::move(names);
        a.line = line;
        extras_.class_assignments.push_back(std::move(a));
    }

    void read_link_style_statement() {
        const std::int32_t line = tok_.line;
        advance();
        if (tok_.kind != K::Identifier) {
            skip_to_separator();
            return;
        }
        const std::string_view first = tok_.text;
        std::string_view rest = mermaid::rest_of_statement(cursor_);
        advance();
        // Numbers the statement, not the edge: "linkStyle 0,2 stroke:red" stores two styles that
        // share one number. The count goes up once on either way out below.
        const std::uint64_t number = extras_.link_style_count;
        add_one_line_statement(line, text::link_style_setting_key(number));
        auto make = [&](std::int64_t index, bool is_default, const InterpolateSplit& split) {
            FlowchartLinkStyle ls;
            ls.index = index;
            ls.is_default = is_default;
            ls.declarations = parse_style_declarations(split.rest);
            warn_unnamed_declaration(line, split.rest);
            ls.curve = split.curve;
            ls.text = trim_statement_tail(split.rest);
            ls.line = line;
            ls.statement = number;
            return ls;
        };
        if (first == "default") {
            // The default style has no edge of its own; its index 0 is a filler, and is_default
            // must be tested first, as run() does.
            extras_.link_styles.push_back(make(0, true, split_interpolate(rest)));
            ++extras_.link_style_count;
            return;
        }
        std::string list(first);
        std::string_view remaining = rest;
        // Rebuilds an index list that the lexer ended at the comma. With "0" read and ",2
        // stroke:red" left, the list becomes "0,2" and " stroke:red" remains for the declarations.
        if (!rest.empty() && rest.front() == ',') {
            const std::size_t blank = rest.find_first_of(" \t");
            list += rest.substr(0, blank);
            remaining = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank);
        }
        const InterpolateSplit split = split_interpolate(remaining);
        // Declarations are parsed once and copied for each index, so a nameless one is not looked
        // at again per edge.
        const FlowchartLinkStyle model = make(0, false, split);
        std::string_view items = list;
        while (true) {
            const std::size_t comma = items.find(',');
            std::string_view item = items.substr(0, comma);
            // Items that are not a number, or are negative, give no style. An index beyond the
            // last edge is accepted here and checked in run().
            if (std::optional<std::int32_t> v = util::parse_int(item); v && *v >= 0) {
                FlowchartLinkStyle ls = model;
                ls.index = *v;
                extras_.link_styles.push_back(std::move(ls));
            }
            if (comma == std::string_view::npos) break;
            items.remove_prefix(comma + 1);
        }
        ++extras_.link_style_count;
    }

    // click.

    static std::string take_quoted_prefix(std::string_view& view) {
        // Returns the text between the quotes and moves the view behind the closing one. Without a
        // complete pair the view is merely trimmed and the result is empty, which looks the same
        // as the result for "" and so cannot serve as a test.
        view = util::trim_ascii(view);
        if (view.size() < 2 || view.front() != '"') return {};
        const std::size_t close = view.find('"', 1);
        if (close == std::string_view::npos) return {};
        std::string out(view.substr(1, close - 1));
        view.remove_prefix(close + 1);
        return out;
    }

    static bool opens_unclosed_quote(std::string_view view) noexcept {
        return !view.empty() && view.front() == '"' && view.find('"', 1) == std::string_view::npos;
    }

    // Takes the link address first, then tooltip and target in either order: "u" "tip" _blank
    // fills all three. What cannot be read is returned as a view into the source text, because the
    // caller turns it into a column.
    static std::string_view read_href_tail(std::string_view text, DiagramNode& node) {
        std::string_view t = util::trim_ascii(text);
        node.link_url = take_quoted_prefix(t);
        while (true) {
            t = util::trim_ascii(t);
            if (t.empty()) return {};
            if (t.front() == '"') {
                // take_quoted_prefix() would consume nothing here and the loop would not end, so
                // an unclosed quote is handed back as unread.
                if (opens_unclosed_quote(t)) {
                    node.link_tooltip.clear();
                    return t;
                }
                node.link_tooltip = take_quoted_prefix(t);
            } else if (t.front() == '_') {
                const std::size_t blank = t.find_first_of(" \t");
                node.link_target = std::string(t.substr(0, blank));
                t = blank == std::string_view::npos ? std::string_view{} : t.substr(blank);
            } else {
                return t;
            }
        }
    }

    // Reads a callback with optional arguments and tooltip: fn(a, b) "tip" gives the name fn, the
    // arguments "a, b" as one string and the tooltip tip. If the closing parenthesis is missing,
    // the name is kept and the text from "(" on is returned as unread.
    static std::string_view read_call_tail(std::string_view text, DiagramNode& node) {
        std::string_view t = util::trim_ascii(text);
        if (t.empty()) {
            node.callback_name.clear();
            return {};
        }
        if (const std::size_t open = t.find('('); open != std::string_view::npos) {
            node.callback_name = std::string(t.substr(0, open));
            const std::size_t close = t.find(')', open + 1);
            if (close == std::string_view::npos) return t.substr(open);
            node.callback_args = std::string(t.substr(open + 1, close - open - 1));
            t = util::trim_ascii(t.substr(close + 1));
        } else {
            const std::size_t blank = t.find_first_of(" \t");
            node.callback_name = std::string(t.substr(0, blank));
            if (blank == std::string_view::npos) return {};
            t = util::trim_ascii(t.substr(blank));
        }
        if (!t.empty() && t.front() == '"') {
            node.link_tooltip = take_quoted_prefix(t);
            t = util::trim_ascii(t);
        }
        return t;
    }

    // Links and callbacks are stored as written; whatever opens or exports
    // them checks their scheme.
    void read_click_statement() {
        const std::int32_t line = tok_.line;
        advance();
        if (tok_.kind != K::Identifier) {
            skip_to_separator();
            return;
        }
        const std::string id(tok_.text);
        // Recorded before the node is looked up, so the line has its key even if the name is
        // unknown.
        add_one_line_statement(line, text::click_key(id));
        advance();
        // A click does not create a node: one that no earlier statement has named is left without
        // the link. The pointer is used to the end of this method, which adds no nodes.
        DiagramNode* node = result_.graph.find_node_by_name_mut(id);
        if (node == nullptr) {
            skip_to_separator();
            return;
        }
        std::string_view unread;
        if (tok_.kind == K::Invalid && tok_.text == "\"") {
            // tok_ is the opening quote and the cursor is already behind it. read_href_tail()
            // needs that quote, so the slice is built from offsets, and the end is noted before
            // advance() moves the cursor again.
            const std::size_t start = offset_of(tok_.text);
            mermaid::rest_of_statement(cursor_);
            const std::size_t end = cursor_.pos;
            advance();
            unread = read_href_tail(text_.substr(start, end - start), *node);
        } else if (tok_.kind == K::Identifier) {
            const FlowToken word = tok_;
            std::string_view rest = mermaid::rest_of_statement(cursor_);
            const std::size_t end = cursor_.pos;
            advance();
            if (word.text == "href") {
                unread = read_href_tail(rest, *node);
            } else if (word.text == "call") {
                unread = read_call_tail(rest, *node);
            } else {
                // Without "href" or "call" the word itself is the callback name, so the slice
                // starts at the word and not behind it.
                const std::size_t start = offset_of(word.text);
                unread = read_call_tail(text_.substr(start, end - start), *node);
            }
        } else {
            skip_to_separator();
            return;
        }
        if (!unread.empty()) {
            // Columns count from 1: unread text at offset 40 in a line that starts at offset 30 is
            // in column 11.
            const std::size_t column = offset_of(unread) - line_start(line) + 1;
            add_partially_read_warning(result_.diagnostics, covered_lines_, line, static_cast<std::int32_t>(column),
                                       line_text(line));
        }
    }

    // Edges of the whole diagram: an edge product of every node with every
    // other costs the layout far more than the reading.
    static constexpr std::size_t kMaxEdges = 10000;
    bool edge_limit_reported_ = false;  // for the node statement being read

    std::string_view text_;
    // Front matter opens with "---" on the first line that is not blank, so
    // a text starting otherwise need not be cut into lines to look for it.
    bool may_hold_front_matter_ = starts_with_dash(text_);
    // Declared before lines_, because the constructor passes it to line_index_for() while lines_
    // is being set up, and members are initialised in declaration order.
    std::optional<LineIndex> own_lines_;
    const LineIndex& lines_;
    CoveredLines covered_lines_;
    // Handed to each read_shape_label() call, so it has to live as long as the reading and not be
    // made anew per label.
    mermaid::NextBracket label_stops_;
    struct KeywordScan {
        bool known = false;
        std::size_t from = 0;
        std::size_t line_end = 0;
        std::size_t last_hit = 0;  // npos when the line holds none
    };
    // Mutable because it is a cache filled by a const lookahead; it does not affect what is read.
    mutable KeywordScan keyword_scan_;
    Cursor cursor_;
    // The token being looked at. It has already left the cursor, so raw reads begin right behind
    // it.
    FlowToken tok_;
    bool front_matter_open_ = false;
    ParseResult result_;
    FlowchartExtras extras_;
    NameIndex node_index_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> edge_by_name_;  // first edge of each id
    std::uint32_t generated_ = 0;
    // Gids of the open subgraphs, the innermost last.
    std::vector<std::uint32_t> subgraph_stack_;
    std::vector<std::string> parent_keys_;  // span parent key of each open subgraph
    // The key of a statement's first edge and first node.
    std::string edge_key_;
    std::uint32_t last_gid_ = 0;  // the node get_or_create_node last returned
    std::string node_key_;
    bool own_span_ = false;
    // Names that were given a label in the text, as opposed to the default label taken from the
    // name.
    std::unordered_set<std::string> labelled_;
    std::unordered_map<int, std::string> element_lines_;
    std::unordered_map<int, std::string> relationship_lines_;
    // Node gid to subgraph gid; one entry per node, so a node is a member of at most one subgraph.
    std::unordered_map<std::uint32_t, std::uint32_t> node_subgraph_;
};

}  // namespace

// Brings line breaks to "\n" and trims the blanks around them: "a", a blank, a break, two blanks
// and "b" become "a\nb". The first line keeps its leading blanks, and text without a break is
// returned unchanged, trailing blanks included.
std::string normalise_label_lines(std::string_view text) {
    if (text.find_first_of("\r\n") == std::string_view::npos) return std::string(text);
    std::string out;
    std::size_t begin = 0;
    bool first = true;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", begin);
        std::string_view line = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (!first) out.push_back('\n');
        out += first ? util::trim_ascii_right(line) : util::trim_ascii(line);
        first = false;
        if (end == std::string_view::npos) break;
        begin = end + line_end_length(text, end);
    }
    return out;
}

// Backticks around the whole label mark it as Markdown, and mode matters for that case alone. The
// size test keeps a single backtick from counting as both ends. Other text takes the plain
// flowchart decoding, and empty text returns the default result.
ShapeLabel decode_shape_label(std::string_view text, LabelTextMode mode) {
    ShapeLabel out;
    if (text.empty()) return out;
    std::string lines = normalise_label_lines(text);
    if (lines.size() > 1 && lines.front() == '`' && lines.back() == '`') {
        mermaid::CanonicalLabel decoded =
            mermaid::unescape_flowchart_label(std::string_view(lines).substr(1, lines.size() - 2), mode);
        out.text = std::move(decoded.text);
        out.reads_back = decoded.reads_back;
        out.is_markdown = true;
        return out;
    }
    out.text = mermaid::decode_flowchart_label(lines);
    return out;
}

InterpolateSplit split_interpolate(std::string_view text) {
    InterpolateSplit out;
    std::string_view t = util::trim_ascii(text);
    // The prefix is 12 characters long with its blank. " interpolate basis stroke:red" gives the
    // curve "basis" and the rest " stroke:red". Without the prefix the text comes back untrimmed
    // as the rest, with no curve.
    if (t.size() >= 12 && t.substr(0, 12) == "interpolate ") {
        std::string_view after = t.substr(12);
        const std::size_t blank = after.find_first_of(" \t");
        out.curve = std::string(after.substr(0, blank));
        out.rest = blank == std::string_view::npos ? std::string_view{} : after.substr(blank);
        return out;
    }
    out.rest = text;
    return out;
}

// Builds a new parser for each call, so nothing carries over between texts. front may be null, in
// which case the front matter is read from the text itself.
FlowchartParseResult read_flowchart(std::string_view text, int skip, std::string_view default_title,
                                    const FrontMatter* front, const LineIndex* lines) {
    FlowchartParser parser(text, skip, front, lines);
    return parser.run(default_title);
}

// Judged by the diagnostics alone: a result that fails this test still holds the graph as far as
// it was read.
bool flowchart_reading_ok(const FlowchartParseResult& result) noexcept {
    return !has_error_diagnostic(result.diagnostics);
}

// Defaulted here and not in the class body, so their code is generated in this file. The noexcept
// moves matter to standard containers, which otherwise copy elements when they grow.
FlowchartExtras::FlowchartExtras(const FlowchartExtras&) = default;
FlowchartExtras::FlowchartExtras(FlowchartExtras&&) noexcept = default;
FlowchartExtras& FlowchartExtras::operator=(const FlowchartExtras&) = default;
FlowchartExtras& FlowchartExtras::operator=(FlowchartExtras&&) noexcept = default;
FlowchartExtras::~FlowchartExtras() = default;

}  // namespace diagram::parser::flowchart
