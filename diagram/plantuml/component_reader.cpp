/*
 * Turns the text of a PlantUML component or use case diagram into a graph of elements, groups,
 * links and notes, with diagnostics and a record of which lines belong to which key.
 * read_statements hands the first token of each statement to dispatch_statement, which picks a
 * reader; finish_statement then files the keys that the reader left pending. Names may be used
 * before they are declared, so such nodes are held as implicit and get a kind once the whole text
 * is read. A reader that meets something it cannot take reports the line, skips the rest and lets
 * reading go on.
 */
#include "diagram/plantuml/component_reader.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/layout/note_nodes.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/comment_position.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/keyword_tables.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/plantuml/preprocess.hpp"
#include "diagram/plantuml/scanner.hpp"
#include "diagram/plantuml/titles.hpp"
#include "diagram/plantuml/token_stream.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/stream_key.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using diagram::plantuml::unescape_line_text;

// These words start a declaration that can stand without a brace. dispatch_statement tests them
// before kContainerWords, so a word in both tables, such as "component" or "card", goes to
// read_keyword_declaration, which opens a group itself when a brace follows.
constexpr std::array<std::string_view, 17> kElementWords{
    "component", "interface", "actor", "artifact", "card",  "usecase", "storage", "boundary", "control",
    "entity",    "queue",     "hexagon", "label",  "file",  "port",    "portin",  "portout"};
// Words that may carry a brace and open a group. Those in no earlier table, such as "package" and
// "node", reach read_container_statement; for the others read_keyword_declaration looks here when
// it meets an open brace.
constexpr std::array<std::string_view, 16> kContainerWords{
    "package", "node",     "database", "cloud", "folder", "frame",   "rectangle", "component",
    "together", "card",    "artifact", "queue", "stack",  "storage", "file",      "hexagon"};
// The shape is a plain number that is later cast to model::NodeShape, so the entries depend on the
// numbering of that enum.
struct FurtherWord {
    std::string_view word;
    std::uint8_t shape;
};
// "stack" stands both here and in kContainerWords. This table is asked first, so stack S becomes
// an element and stack S { still opens a group.
constexpr std::array<FurtherWord, 7> kFurtherWords{{{"action", 7},
                                                    {"agent", 0},
                                                    {"circle", 3},
                                                    {"collections", 0},
                                                    {"person", 1},
                                                    {"process", 7},
                                                    {"stack", 0}}};
// Listed so that the scanner yields these as keyword tokens. The readers compare the token's
// keyword, as read_element_decl_tail does with "as", so a word taken out of this table would stop
// matching there.
constexpr std::array<std::string_view, 11> kDocumentWords{"header", "footer", "caption", "legend",
                                                          "remove", "restore", "newpage", "title",
                                                          "note",   "end",     "as"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& words, std::string_view w) noexcept {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// The pointer goes into the constant table and stays valid for the whole run; null means that the
// word has no entry.
const FurtherWord* further_word(std::string_view w) noexcept {
    for (const FurtherWord& f : kFurtherWords)
        if (f.word == w) return &f;
    return nullptr;
}

// Box keywords that also name an element when no brace follows.
std::optional<std::uint8_t> box_shape(std::string_view w) noexcept {
    if (w == "component" || w == "rectangle" || w == "node" || w == "folder" || w == "frame") return 0;
    if (w == "database") return 5;
    if (w == "cloud") return 1;
    // Among the words that get here from read_container_statement, "package" is the one without a
    // shape: written without a brace it makes an empty group, not an element.
    return std::nullopt;
}

std::uint8_t element_shape(std::string_view keyword) noexcept {
    // element_kind_of_keyword is asked before kFurtherWords, so a word known to both takes its
    // shape from there. A word known to neither gets shape 0.
    if (const diagram::plantuml::ElementKindInfo* info = diagram::plantuml::element_kind_of_keyword(keyword))
        return static_cast<std::uint8_t>(info->shape);
    if (const FurtherWord* f = further_word(keyword)) return f->shape;
    return 0;
}


// An end_uml token does not count as a stop. Callers test for it separately because it must also
// set ended.
bool is_line_stop(TokenKind k) noexcept { return k == TokenKind::line_end || k == TokenKind::end_of_text; }

// A text of "top", "left", "right", "bottom", "center" separated by one blank or tab.
bool is_position_words(std::string_view text) noexcept {
    // Empty text counts as position words, so a bare "legend" takes the block form in
    // read_decoration.
    if (text.empty()) return true;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = text.find_first_of(" \t", at);
        // For "top left" the first word ends at 3, the next search starts at 4 and finds no
        // further blank, so the result is true. Two blanks in a row give an empty word, which
        // fails the test below.
        const std::string_view w = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (w != "top" && w != "left" && w != "right" && w != "bottom" && w != "center") return false;
        if (end == std::string_view::npos) return true;
        at = end + 1;
        // A trailing blank promises another word that is not there, so the text is treated as
        // ordinary text.
        if (at >= text.size()) return false;
    }
}

// Start of the first line at or after start that begins "@start" or "@end"
// (trimmed), or the text's size: where a block search gives up.
std::size_t block_search_stop(std::string_view text, std::size_t start) noexcept {
    // Goes line by line. With the lines "a" and "@enduml" and start 0, the first line feed is at
    // 1, start becomes 2, and 2 is returned because the line there begins with "@end".
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        const std::string_view t = util::trim_ascii(text.substr(start, end - start));
        if (t.starts_with("@start") || t.starts_with("@end")) return start;
        // A last line without a line feed sets start to the text's size, which ends the loop.
        start = end == text.size() ? end : end + 1;
    }
    return text.size();
}

// What one written reference names. An empty keyword means a plain or quoted name that says
// nothing of its kind; otherwise keyword and shape come from the marks around the name, as "[A]"
// gives "component".
struct ElementRef {
    std::string name;
    std::string display;
    std::uint8_t shape = 0;
    std::string keyword;
    bool business = false;
    bool present = false;
};

// Three outcomes are told apart: present is false when no "[" came, present is true with last_line
// 0 when no closing line was found, and last_line is above 0 when text holds a complete block.
struct BracketBlock {
    std::string text;
    int first_line = 0;
    int last_line = 0;  // 0: not closed
    bool present = false;
};

// The line closes a description block: trimmed, a trailing block comment cut
// off, it ends with "]" and holds no other bracket. before: its text before the "]".
bool closes_description(std::string_view trimmed, std::string& before) {
    std::string_view c = trimmed;
    if (c.size() >= 2 && c.ends_with("'/")) {
        // The search starts left of the closing mark, so it finds the opening mark of the trailing
        // comment: "done ] /' x '/" is cut to "done ]" before the bracket test.
        const std::size_t open = c.size() >= 3 ? c.rfind("/'", c.size() - 3) : std::string_view::npos;
        if (open != std::string_view::npos) c = util::trim_ascii(c.substr(0, open));
    }
    if (c.empty() || c.back() != ']') return false;
    const std::string_view body = c.substr(0, c.size() - 1);
    // A line such as "see [1]" ends in "]" but holds an opening bracket as well, so it counts as
    // text and the block goes on.
    if (body.find_first_of("[]") != std::string_view::npos) return false;
    before = std::string(body);
    return true;
}

// What may follow an element's or a group's name on its statement.
struct ElementDeclTail {
    // read_element_decl_tail fills alias or display, not both. With as X the element is found
    // under X and shows its written name; with a quoted text after "as" the written name stays the
    // key and the quoted text is shown.
    std::optional<std::string> alias;
    std::optional<std::string> display;
    std::string stereotype;
    // Held as written; create_group and apply_node_colors resolve it when the target is known.
    std::optional<InlineStyleSpec> color;
    std::vector<std::string> tags;
    bool stereotype_after_color = false;

    bool is_bare() const noexcept { return stereotype.empty() && !color && !alias && !display && tags.empty(); }
};

// One object reads one text, since read_statements moves the results out at its end. Tokens come
// through lookahead, which can hold pushed-back tokens, or straight from scanner. Reading scanner
// directly, or its offset as peek_rest does, gives the right place only while nothing is pending
// in lookahead, so a change that adds a push_back must check what is read next.
class ComponentPumlParser {
public:
    // lookahead is built from scanner, and fields are built in the order of their declaration, so
    // scanner has to stay declared before lookahead.
    explicit ComponentPumlParser(std::string_view text)
        : scanner(text, component_keywords(), TokenClass::DottedWord, true), lookahead(scanner) {
        graph.direction = Direction::top_bottom;
    }

    ParseResult read_statements();

private:
    // --- statement frame ----------------------------------------------------
    void dispatch_statement(const Token& first);
    void finish_statement();
    // The span takes scope_name as it stands at the moment of the call, which is why close_group
    // sets scope_name anew before it calls this. key is the first thing the statement read and
    // last_key the last.
    void add_statement_span(int first, int last, const std::string& key, const std::string& last_key,
                            bool closing) {
        text::StatementSpan span = text::statement_span(first, last, key, scope_name, closing);
        span.read_key = last_key;
        statement_spans.push_back(std::move(span));
    }
    void read_comment(const Token& token);
    void report_unread(const Token& token, bool allow_unrecognised) {
        add_error_once_per_line(last_diagnostic_line, diagnostics,
                                make_unread_statement_warning(token.line, token.column, allow_unrecognised,
                                                              scanner.line_text(token.line)));
    }
    void skip_statement();
    // Puts usecase_style back first, so that a refused statement has no say in what
    // finish_implicit_nodes makes of undeclared names. Nodes the statement already made are not
    // touched here; the link readers call drop_node for those. The warning points at the
    // statement's first token, wherever the reading stopped.
    void reject_statement() {
        usecase_style = usecase_style_at_start;
        report_unread(statement_token, true);
        skip_statement();
    }
    // For a statement of which some part was taken: usecase_style stays as it is, and the warning
    // is made with allow_unrecognised false.
    void reject_statement_partly_read() {
        report_unread(statement_token, false);
        skip_statement();
    }
    // Names from the text go through escape_leading_marker, while fixed keys such as "@title" or
    // "@direction" are pushed into pending_keys as they are.
    void add_key(std::string_view name) { pending_keys.push_back(text::escape_leading_marker(name)); }
    void set_key(std::string_view name) {
        pending_link_keys.clear();
        pending_keys.clear();
        add_key(name);
    }
    // Escaped in the same way as in add_key, so that a scope equals the key under which its group
    // was filed. The result is empty at top level and inside a group without a name.
    std::string current_scope_name() const {
        if (group_stack.empty()) return {};
        const DiagramSubgraph* s = group(group_stack.back());
        return s != nullptr ? text::escape_leading_marker(s->name) : std::string{};
    }
    // Groups are only added, so their places are kept by id.
    DiagramSubgraph* group(std::uint32_t id) {
        // Null for an id that was not registered in group_at. The pointer goes into
        // graph.subgraphs, which grows with each new group, so fetch it again after create_group
        // instead of keeping it.
        const auto found = group_at.find(id);
        return found == group_at.end() || found->second >= graph.subgraphs.size() ? nullptr
                                                                                 : &graph.subgraphs[found->second];
    }
    const DiagramSubgraph* group(std::uint32_t id) const { return const_cast<ComponentPumlParser*>(this)->group(id); }
    // The rest of the current line, the cursor left where it is.
    std::string_view peek_rest() const {
        // Measured from the scanner's offset, so a token pushed back into lookahead is not part of
        // the result. A carriage return ends the line as well, which keeps it out of names and
        // labels cut from here.
        const std::string_view all = scanner.text();
        const std::size_t at = std::min(scanner.offset(), all.size());
        const std::size_t end = all.find_first_of("\r\n", at);
        return all.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    }
    // The block after the statement's line up to "end <name>". A search that
    // failed is remembered, so later openers of the same kind inside the
    // region it looked at do not scan it again.
    // at_line_start: the statement's line end was consumed already.
    BlockLines collect_block(int statement_line, std::string_view name, bool at_line_start = false) {
        const std::string_view all = scanner.text();
        const std::size_t lf = all.find('\n', scanner.offset());
        const std::size_t start = at_line_start ? scanner.offset() : lf == std::string_view::npos ? all.size() : lf + 1;
        // For a name not searched before, the lookup makes {0, 0}, a region that no start falls
        // into. A search that failed from offset 100 and gave up at 400 leaves {100, 400}, and a
        // later opener whose block would start at 250 returns at once. Without the entry, each
        // unclosed opener would scan the same lines again.
        std::pair<std::size_t, std::size_t>& failed = no_closer[std::string(name)];
        if (start >= failed.first && start < failed.second) return {};
        BlockLines block = at_line_start ? collect_block_from_cursor(scanner.cursor(), name)
                                         : collect_block_from_next_line(scanner.cursor(), statement_line, name);
        // The region ends at the next "@start" or "@end" line, so an opener beyond that line is
        // searched afresh.
        if (!block.found) failed = {start, block_search_stop(all, start)};
        return block;
    }
    // The same test as in collect_block, for titles: read_title does its own search, so
    // read_document_row asks here beforehand and files a failed title search in no_closer itself.
    bool block_has_no_closer(std::string_view name) const {
        const std::string_view all = scanner.text();
        const std::size_t lf = all.find('\n', scanner.offset());
        const std::size_t start = lf == std::string_view::npos ? all.size() : lf + 1;
        const auto failed = no_closer.find(std::string(name));
        return failed != no_closer.end() && start >= failed->second.first && start < failed->second.second;
    }
    void note_block_end() {
        if (scanner.line() - 1 > statement_token.line) block_end_line = scanner.line() - 1;
    }
    // True when only blanks or one block comment stand on the rest of the line.
    bool rest_is_blank_or_block_comment() {
        const std::string_view rest = util::trim_ascii(peek_rest());
        if (rest.empty()) return true;
        // The first closing mark after the opening one has to be the last two characters. In "/' a
        // '/ b '/" the first closer comes earlier, so text stands outside the comment and the
        // answer is false. The length test keeps the two marks from sharing a quote.
        return rest.size() >= 4 && rest.starts_with("/'") && rest.ends_with("'/") && rest.find("'/", 2) == rest.size() - 2;
    }
    // Answers whether t ends the statement and deals with it: an end_uml sets ended, and a block
    // comment is pushed back so that read_statements meets it next and records it. On false, t
    // still belongs to the caller, who pushes it back before refusing the statement.
    bool at_statement_end(const Token& t) {
        if (t.kind == TokenKind::end_uml) {
            ended = true;
            return true;
        }
        if (is_line_stop(t.kind)) return true;
        if (t.kind == TokenKind::comment && is_block_comment(scanner, t)) {
            lookahead.push_back(t);
            return true;
        }
        return false;
    }

    // --- document statements ----------------------------------------------
    bool read_document_row(const Token& first, bool late);
    void read_decoration(const Token& first);
    void read_kept_statement(const Token& first);

    // --- groups -------------------------------------------------------------
    void read_container_statement(const Token& first);
    std::uint32_t create_group(std::string_view keyword, const std::string& label, const std::string& name,
                               const ElementDeclTail& tail);
    void open_group(std::string_view keyword, const std::string& label, const std::string& name, const ElementDeclTail& tail);
    void close_group(const Token& brace);
    std::uint32_t container_of(const std::string& name) const;

    // --- elements -----------------------------------------------------------
    std::optional<ElementDeclTail> read_element_decl_tail();
    BracketBlock read_bracket_block();
    // A description block after a declaration; false when the caller goes on
    // (display set from a closed block when the name may carry one).
    bool settle_description_block(const BracketBlock& block, bool bare_word, ElementDeclTail& tail,
                                  std::string& display);
    void report_block_lines(int first_line, int last_line);
    std::uint32_t make_group_proxy(const std::string& name);
    std::uint32_t node_for_name(const std::string& name, const std::string& display, std::uint8_t shape,
                                bool implicit);
    void add_to_open_group(std::uint32_t node_id);
    // Takes back a node the current statement made before it was refused.
    void drop_node(std::uint32_t node_id, const std::string& name);
    void declare_element(const std::string& display, const std::string& key, std::uint8_t shape,
                         std::string_view keyword, const ElementDeclTail& tail, bool business = false);
    // A "/" right after a keyword or a closing mark, not opening "/'".
    bool take_business_marker();
    void apply_node_colors(DiagramNode& node, const ElementDeclTail& tail);
    void read_keyword_declaration(const Token& first, std::string_view keyword, std::uint8_t shape);
    void read_shorthand(const Token& first, ElementRef ref);
    void finish_bare_declaration(const Token& first, ElementRef ref);
    std::optional<ElementRef> read_element_ref(const Token& t);
    std::optional<std::string> read_bracket_text(char close);

    // --- names and links ----------------------------------------------------
    void read_name_statement(const Token& first, const std::string& name);
    void read_description_line(const Token& first, const std::string& name);
    bool read_link_rest(std::uint32_t source, std::string_view arrow, std::string source_label);
    std::uint32_t node_of_ref(const ElementRef& ref);

    // --- notes --------------------------------------------------------------
    void read_note_statement(const Token& first);
    std::optional<std::string> read_note_text(const Token& first, bool& block);
    std::uint32_t add_note_node(std::string name, std::string text, NoteSide side, std::vector<std::string> anchors);

    void finish_implicit_nodes();

public:
    StatementScanner scanner;
    TokenStream lookahead;
    DiagramGraph graph;
    std::vector<ParseError> diagnostics;
    // Keys here and in link_key_by_line count lines from 0, hence statement_token.line - 1 at each
    // write, while claimed_lines and the spans count from 1. node_for_name writes with emplace, so
    // the first name on a line stays.
    std::unordered_map<int, std::string> first_name_by_line;
    std::unordered_map<int, std::string> link_key_by_line;
    std::vector<CommentRecord> comments;
    std::vector<text::StatementSpan> statement_spans;
    // Numbers of lines that were read but yield no key of their own, such as the opening of an
    // unnamed group or a dotted line that anchors a note.
    std::vector<int> claimed_lines;
    std::vector<text::TriviaLine> trivia_lines;
    // The position of an entry is its identity: entry 0 becomes directive "d1" in the result, and
    // finish_statement derives the statement's key from the same number. Append to it, but do not
    // remove or reorder entries.
    std::vector<std::string> style_sources;
    // Notes and the hidden nodes that stand for groups are entered here too, so one lookup tells
    // whether some node already has the name.
    std::unordered_map<std::string, std::uint32_t> element_ids;
    // Ids of the groups whose brace is still open, the innermost last.
    std::vector<std::uint32_t> group_stack;
    std::int32_t note_count = 0;
    bool started = false;
    bool ended = false;
    std::int32_t last_diagnostic_line = -1;
    // Chooses between actor and interface for names that were used but not declared. A use case
    // sets it, and so does a business marker after "usecase" or "actor".
    bool usecase_style = false;
    // In order of creation. A node that gets its declaration leaves implicit_set but stays listed
    // here, so test implicit_set before acting on an entry.
    std::vector<std::uint32_t> implicit_nodes;
    std::unordered_set<std::uint32_t> implicit_set;
    std::unordered_set<std::uint32_t> note_ids;
    // The keyword as written, with "/" added for the business form. An empty text means that the
    // node exists without a stated kind, so a later declaration may still give it one.
    std::unordered_map<std::uint32_t, std::string> keyword_by_id;
    Token statement_token{};
    // When this holds anything, finish_statement uses it in place of pending_keys, so a link line
    // is filed under its link.
    std::vector<std::string> pending_link_keys;
    std::vector<std::string> pending_keys;
    std::string scope_name;
    // This and the other fields ending in at_start are a snapshot taken by dispatch_statement.
    // finish_statement compares the current state with it to learn what the statement changed.
    std::size_t style_count_at_start = 0;
    // Last line of the statement's block, or 0 when it had none. finish_statement sets it and
    // last_line back to 0, so neither leaks into the next statement.
    std::int32_t block_end_line = 0;
    std::int32_t last_line = 0;
    bool started_at_start = false;
    Direction direction_at_start = Direction::top_bottom;
    bool usecase_style_at_start = false;
    // The shared statement reader writes its direction here; dispatch_statement copies it into
    // graph.direction once that reader reports success.
    DirectionKind direction = DirectionKind::top_to_bottom;
    // Edge id to the note node attached to it.
    std::unordered_map<std::uint32_t, std::uint32_t> link_notes;
    // (group, node) pairs already joined, so membership is not searched.
    std::unordered_set<std::uint64_t> group_members;
    // The link that "note on link" refers to; 0 is taken to mean that there has been no link yet.
    std::uint32_t last_edge = 0;
    // Per block name, the text region a failed search for its closer covered.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> no_closer;
    std::unordered_map<std::uint32_t, std::size_t> group_at;
    // Lines [first, second) a failed description block search looked at.
    std::pair<int, int> no_bracket_closer{0, 0};
};

// ---------------------------------------------------------------------------

ParseResult ComponentPumlParser::read_statements() {
    // Running out of text leaves ended false, which is how the missing @enduml is noticed after
    // the loop.
    for (Token t = lookahead.next(); t.kind != TokenKind::end_of_text; t = lookahead.next()) {
        if (t.kind == TokenKind::end_uml) {
            ended = true;
            // The closing mark belongs to no group, even when a brace was left open, so the scope
            // is emptied before its span is added.
            scope_name.clear();
            add_statement_span(t.line, t.line, "@epilogue", "@epilogue", true);
            break;
        }
        if (t.kind == TokenKind::line_end) continue;
        if (t.kind == TokenKind::comment) {
            // A comment that holds a diagram directive is passed over here and is not kept among
            // the comments.
            if (parse_diagram_directive(t.text)) continue;
            comments.push_back({t.line, std::string(t.text), false});
            read_comment(t);
            continue;
        }
        // These two calls belong together. dispatch_statement takes the snapshot and lets a reader
        // fill the pending keys; finish_statement turns the keys into spans and empties them.
        // Without the second call the keys would be added to the next statement's.
        dispatch_statement(t);
        finish_statement();
        // An "@enduml" taken inside a statement ends the reading too.
        if (ended) break;
    }

    // Has to wait for the whole text: a use case on the last line still turns a name linked on the
    // first line into an actor.
    finish_implicit_nodes();
    diagram::layout::place_notes_in_anchor_subgraphs(graph);
    std::vector<ParseError> comment = unterminated_comment_diagnostics(scanner);
    // A comment left open can run over the "@enduml" line, so the missing end is not reported on
    // top of the open comment.
    const bool open_comment = !comment.empty();
    for (ParseError& e : comment) diagnostics.push_back(std::move(e));
    // A missing start is reported only when some node was made, so an empty text raises no
    // complaint.
    if (!graph.nodes.empty() && !started) diagnostics.push_back(frame_error("missing @startuml"));
    else if (started && !ended && !open_comment) diagnostics.push_back(frame_error("missing @enduml"));
    // Spans that begin on the same line keep the order in which they were added, which is what the
    // stable sort is for.
    std::stable_sort(statement_spans.begin(), statement_spans.end(),
                     [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; });

    ParseResult result;
    result.graph = std::move(graph);
    result.diagnostics = std::move(diagnostics);
    result.element_lines = std::move(first_name_by_line);
    result.relationship_lines = std::move(link_key_by_line);
    result.comments = std::move(comments);
    result.statement_keys.spans = std::move(statement_spans);
    result.statement_keys.repeated_lines = std::move(claimed_lines);
    result.trivia_lines = std::move(trivia_lines);
    for (std::size_t i = 0; i < style_sources.size(); ++i)
        result.directives.push_back({"d" + util::decimal_text(i + 1), std::move(style_sources[i]), false});
    return result;
}

void ComponentPumlParser::read_comment(const Token& token) {
    // A comment that may not start at its place gets a note but its trivia lines are kept all the
    // same. statement_bound records that other text stands before it on its line.
    const CommentPosition position = block_comment_at_column(scanner.line_text(token.line), token.column);
    if (!position.may_start) diagnostics.push_back(make_trailing_comment_note(token.line));
    for (text::TriviaLine line : comment_trivia_lines(scanner, token)) {
        line.statement_bound = position.text_before;
        trivia_lines.push_back(std::move(line));
    }
}

void ComponentPumlParser::skip_statement() {
    // A reader may have pushed back the token it could not use. If that token is the line end, the
    // scanner already stands on the next line, and reading on would swallow the next statement.
    // Any other pending token is dropped and the rest of the line is read away.
    if (std::optional<Token> t = lookahead.take_pending()) {
        if (t->kind == TokenKind::end_uml) {
            ended = true;
            return;
        }
        if (is_line_stop(t->kind)) return;
    }
    for (;;) {
        const Token t = scanner.next_token();
        if (t.kind == TokenKind::end_uml) {
            ended = true;
            return;
        }
        if (is_line_stop(t.kind)) return;
    }
}

void ComponentPumlParser::finish_statement() {
    // The statement during which started became true also carries the prologue key, next to the
    // keys its reader added.
    if (!started_at_start && started) pending_keys.push_back("@prologue");
    // Entries added to style_sources since the snapshot came from this statement. If there were 2
    // before and 3 now, the loop runs for i = 2 and adds the key for ordinal 3.
    for (std::size_t i = style_count_at_start; i < style_sources.size(); ++i)
        pending_keys.push_back(text::directive_key(text::directive_ordinal(i + 1)));
    if (graph.direction != direction_at_start) pending_keys.push_back("@direction");
    // The first key names the span and the last one becomes its read_key, so the order in which
    // readers push keys matters.
    const std::vector<std::string>& keys = pending_link_keys.empty() ? pending_keys : pending_link_keys;
    const int first = statement_token.line;
    if (!keys.empty() && first >= 1) {
        int last = std::max(scanner.line() - 1, first);
        if (last_line > last) last = last_line;
        if (block_end_line > 0) last = block_end_line - 1;
        last = std::max(last, first);
        add_statement_span(first, last, keys.front(), keys.back(), false);
        if (block_end_line > 0) add_statement_span(block_end_line, block_end_line, keys.front(), keys.front(), true);
    }
    pending_link_keys.clear();
    pending_keys.clear();
    block_end_line = 0;
    last_line = 0;
}

void ComponentPumlParser::dispatch_statement(const Token& first) {
    // The snapshot must be complete before a reader runs. scope_name is taken here too, so a line
    // that opens a group counts to the group around it and not to the one it opens.
    statement_token = first;
    scope_name = current_scope_name();
    style_count_at_start = style_sources.size();
    started_at_start = started;
    direction_at_start = graph.direction;
    usecase_style_at_start = usecase_style;

    // A name followed by an arrow is a link whatever the name's word.
    if (first.kind == TokenKind::keyword || first.kind == TokenKind::word || first.kind == TokenKind::string) {
        // A quoted end label may stand between the name and the arrow, as in node "1" --> B. The
        // search steps over the label and tests for an arrow behind it; a quote that does not
        // close leaves no position, and the ordinary rules below apply.
        const std::string_view rest = peek_rest();
        std::size_t at = rest.find_first_not_of(" \t");
        if (at != std::string_view::npos && rest[at] == '"') {
            const std::size_t close = rest.find('"', at + 1);
            at = close == std::string_view::npos ? std::string_view::npos : rest.find_first_not_of(" \t", close + 1);
        }
        if (at != std::string_view::npos && link_arrow_length_at(rest, static_cast<int>(at)) > 0) {
            read_name_statement(first, first.kind == TokenKind::string ? unescape_line_text(first.text)
                                                                      : std::string(first.text));
            return;
        }
    }
    if (read_document_row(first, false)) return;

    // The shared reader is given the addresses of the parser's own fields, so its results land
    // there and the snapshot comparison in finish_statement picks them up.
    SharedStatementSink sink{style_sources, started, &direction, &claimed_lines, &diagnostics};
    switch (read_shared_statement(scanner, first, sink)) {
        // The number is carried over from one enum to the other, so both have to list their
        // directions in the same order.
        case SharedStatementResult::read: graph.direction = static_cast<Direction>(direction); return;
        case SharedStatementResult::unread:
            add_error_once_per_line(last_diagnostic_line, diagnostics,
                                    make_unrecognised_statement_warning(first.line, first.column,
                                                                        scanner.line_text(first.line)));
            return;
        case SharedStatementResult::not_shared: break;
    }
    if (scanner.read_json_statement(first, style_sources, diagnostics)) return;

    switch (first.kind) {
        case TokenKind::colon:
        case TokenKind::open_bracket:
        case TokenKind::open_paren:
        case TokenKind::string: {
            std::optional<ElementRef> ref = read_element_ref(first);
            if (!ref) {
                reject_statement();
                return;
            }
            read_shorthand(first, std::move(*ref));
            return;
        }
        case TokenKind::close_brace: close_group(first); return;
        default: break;
    }
    if (read_document_row(first, true)) return;
    if (first.kind == TokenKind::keyword) {
        const std::string_view kw = first.keyword;
        // The order of these three tests decides between element and group readers for words in
        // more than one table. With the container test first, component A would go to the other
        // reader.
        if (among(kElementWords, kw)) {
            read_keyword_declaration(first, kw, element_shape(kw));
            return;
        }
        if (const FurtherWord* f = further_word(kw)) {
            read_keyword_declaration(first, kw, f->shape);
            return;
        }
        if (among(kContainerWords, kw)) {
            read_container_statement(first);
            return;
        }
    }
    if (first.kind == TokenKind::keyword || first.kind == TokenKind::word) {
        read_name_statement(first, std::string(first.text));
        return;
    }
    // What is left are tokens that cannot begin a statement, such as a stray arrow or brace.
    report_unread(first, true);
    skip_statement();
}

// --- document statements ----------------------------------------------------

bool ComponentPumlParser::read_document_row(const Token& first, bool late) {
    // Called twice for one token. The first call takes caption, header, footer, legend, remove,
    // restore and newpage; the second, with late set, takes title and note once the shared and
    // JSON readers have declined. False means that the token is still unused.
    if (first.kind != TokenKind::keyword) return false;
    const std::string_view kw = first.keyword;
    if (late) {
        if (kw == "title") {
            pending_keys.push_back("@title");
            const std::string_view rest = peek_rest();
            // A title without text on its line opens a block. When an earlier search already
            // showed that no closer follows, it is reported without another scan.
            if (rest.find_first_not_of(" \t") == std::string_view::npos && block_has_no_closer("title")) {
                diagnostics.push_back(report_unclosed_block(first.line, "title", scanner.line_text(first.line)));
                return true;
            }
            const bool block = rest.find_first_not_of(" \t") == std::string_view::npos;
            const std::size_t warnings = diagnostics.size();
            read_title(scanner, first.line, graph.title, diagnostics);
            // New diagnostics after a block title are taken as a failed search. The region is then
            // remembered, as collect_block does for the other block names, so that the next bare
            // title can use it.
            if (block && diagnostics.size() > warnings) {
                const std::string_view all = scanner.text();
                const std::size_t lf = all.find('\n', scanner.offset());
                const std::size_t start = lf == std::string_view::npos ? all.size() : lf + 1;
                no_closer["title"] = {start, block_search_stop(all, start)};
            }
            note_block_end();
            return true;
        }
        if (kw == "note") {
            read_note_statement(first);
            return true;
        }
        return false;
    }
    // From here on is the first call, which leaves title and note alone.
    if (kw == "caption") {
        pending_keys.push_back(text::setting_key("caption"));
        graph.caption = unescape_line_text(scanner.rest_of_line());
        return true;
    }
    if (kw == "header" || kw == "footer" || kw == "legend") {
        read_decoration(first);
        return true;
    }
    if (kw == "remove" || kw == "restore" || kw == "newpage") {
        read_kept_statement(first);
        return true;
    }
    return false;
}

void ComponentPumlParser::read_decoration(const Token& first) {
    const std::string_view kw = first.keyword;
    const bool legend = kw == "legend";
    // The key is added before the text is read, so the line is filed under it even when the block
    // turns out to be unclosed.
    pending_keys.push_back(legend ? std::string("@legend") : text::setting_key(kw));
    const std::string rest = scanner.rest_of_line();
    std::string& target = legend ? graph.legend : kw == "header" ? graph.header : graph.footer;
    // A legend may name its place before the block, as in legend top left, while a header or
    // footer opens a block only when nothing follows the keyword.
    const bool block = legend ? is_position_words(rest) : rest.empty();
    if (!block) {
        target = unescape_line_text(rest);
        return;
    }
    const BlockLines lines = collect_block(first.line, kw);
    if (lines.found) {
        // The placement is set only once the closer is found. Without one, the words are not a
        // place but the text itself: legend right with no "end legend" gives a legend reading
        // "right".
        if (legend) graph.legend_placement = diagram::parse_position_words(rest);
        target = join_and_unescape_lines(lines.lines);
        note_block_end();
        return;
    }
    if (!rest.empty()) {
        target = unescape_line_text(rest);
        return;
    }
    diagnostics.push_back(report_unclosed_block(first.line, kw, scanner.line_text(first.line)));
}

void ComponentPumlParser::read_kept_statement(const Token& first) {
    std::string kept(first.text);
    const std::string rest = scanner.rest_of_line();
    // The statement is not acted on but kept as text, with a single blank between keyword and
    // rest. finish_statement notices the new style_sources entry and adds the key for it.
    if (!rest.empty()) {
        kept += ' ';
        kept += rest;
    }
    style_sources.push_back(std::move(kept));
}

// --- groups -----------------------------------------------------------------

void ComponentPumlParser::read_container_statement(const Token& first) {
    const std::string_view kw = first.keyword;
    Token t = lookahead.next();
    // A brace right after the keyword opens a group without name or label. This is the one form
    // that "together" accepts, as the next test shows.
    if (t.kind == TokenKind::open_brace) {
        open_group(kw, {}, {}, {});
        return;
    }
    if (kw == "together") {
        lookahead.push_back(t);
        reject_statement();
        return;
    }
    std::string name;
    // The name is optional. With package #red { the "#" is not a name, so it is pushed back for
    // read_element_decl_tail and the group stays unnamed.
    if (t.kind == TokenKind::string || t.kind == TokenKind::keyword || t.kind == TokenKind::word)
        name = t.kind == TokenKind::string ? unescape_line_text(t.text) : std::string(t.text);
    else
        lookahead.push_back(t);
    std::optional<ElementDeclTail> tail = read_element_decl_tail();
    // An empty tail means that the statement has already been reported and skipped, so there is
    // nothing left to do here.
    if (!tail) return;
    // Both ways of writing an alias lead to the same pair. For "Big Part" as BP the alias gives
    // key BP and the name gives the label; for BP as "Big Part" the name gives the key and the
    // display gives the label.
    const std::string key = tail->alias.value_or(name);
    std::string label = tail->display.value_or(name);
    const bool bare_word = t.kind == TokenKind::keyword || t.kind == TokenKind::word;
    if (settle_description_block(read_bracket_block(), bare_word, *tail, label)) return;
    t = lookahead.next();
    if (t.kind == TokenKind::open_brace) {
        open_group(kw, label, key, *tail);
        return;
    }
    if (!at_statement_end(t)) {
        lookahead.push_back(t);
        reject_statement();
        return;
    }
    // No brace followed. A keyword with a box shape then declares an element; for the others a
    // group is made but not pushed on group_stack, so the next lines do not fall into it.
    if (const std::optional<std::uint8_t> shape = box_shape(kw)) {
        if (!key.empty()) declare_element(label, key, *shape, kw, *tail);
        return;
    }
    if (!label.empty() && !key.empty()) create_group(kw, label, key, *tail);
}

void ComponentPumlParser::open_group(std::string_view keyword, const std::string& label, const std::string& name,
                                     const ElementDeclTail& tail) {
    // Checked before anything is made, so text after the brace refuses the statement without
    // leaving a group behind.
    if (!rest_is_blank_or_block_comment()) {
        reject_statement();
        return;
    }
    group_stack.push_back(create_group(keyword, label, name, tail));
}

std::uint32_t ComponentPumlParser::create_group(std::string_view keyword, const std::string& label,
                                                const std::string& name, const ElementDeclTail& tail) {
    if (!name.empty()) {
        // A name used again reopens the same group: its id goes back on the stack and new members
        // join the old ones. The container kind is updated, while label, stereotype and colours of
        // the second opening are not taken over.
        if (DiagramSubgraph* existing = graph.find_subgraph_by_name_mut(name)) {
            existing->ensure_container_info().container_kind = std::string(keyword);
            return existing->id;
        }
    }
    DiagramSubgraph group;
    group.name = name;
    group.label = label;
    const auto element = element_ids.find(name);
    // When an element of this name already exists, the new group takes over its label in place of
    // the one passed in.
    if (!name.empty() && element != element_ids.end()) {
        if (const DiagramNode* node = graph.find_node(element->second)) group.label = node->label;
    }
    ComponentContainerInfo& info = group.ensure_container_info();
    info.container_kind = std::string(keyword);
    info.stereotype = tail.stereotype;
    if (tail.color) {
        const ResolvedInlineStyle style = resolve_inline_style(*tail.color, false);
        if (style.fill.valid) group.fill = style.fill.first;
        // A colour of all zeros means that none was given, so the stroke keeps its own value.
        if (style.line_color != glm::vec4{0.0f}) group.stroke = style.line_color;
    }
    // Must run before the element of the same name is taken out of its group further down, since
    // container_of finds the parent through that membership.
    group.parent_id = container_of(name);
    if (!name.empty()) {
        first_name_by_line.emplace(statement_token.line - 1, name);
        add_key(name);
    } else if (statement_token.line > 0) {
        // A group without a name has no key to file its line under, so the line is claimed
        // instead.
        claimed_lines.push_back(statement_token.line);
    }
    const std::uint32_t id = graph.add_subgraph(std::move(group));
    // The new group is the last entry, so its index is the size minus 1. group() relies on this
    // entry to find it by id.
    group_at.emplace(id, graph.subgraphs.size() - 1);
    // An element of the group's name gives the name up: it stays, hidden,
    // as the group's stand-in, so that its links end at the group.
    if (!name.empty() && element != element_ids.end()) {
        const std::uint32_t node_id = element->second;
        if (DiagramNode* node = graph.find_node_mut(node_id)) node->hidden = 1;
        // Out of implicit_set, the hidden node is passed over by finish_implicit_nodes. It also
        // leaves the groups' member lists, and group_members is kept in step, because a pair left
        // there would make add_to_open_group believe that the node is still a member.
        implicit_set.erase(node_id);
        for (DiagramSubgraph& s : graph.subgraphs) {
            if (std::erase(s.members, node_id) > 0) group_members.erase((std::uint64_t{s.id} << 32) | node_id);
        }
        // An assignment, not emplace as above: the line must now carry the group's name even if
        // another name was entered first.
        first_name_by_line[statement_token.line - 1] = name;
    }
    return id;
}

// A group that replaces an element belongs where that element was placed, which need not be the
// group now open; 0 means no parent. Any other name goes into the innermost open group.
std::uint32_t ComponentPumlParser::container_of(const std::string& name) const {
    const auto element = element_ids.find(name);
    if (!name.empty() && element != element_ids.end()) {
        for (const DiagramSubgraph& s : graph.subgraphs)
            if (std::find(s.members.begin(), s.members.end(), element->second) != s.members.end()) return s.id;
        return 0;
    }
    return group_stack.empty() ? 0 : group_stack.back();
}

void ComponentPumlParser::close_group(const Token& brace) {
    if (!rest_is_blank_or_block_comment()) {
        reject_statement();
        return;
    }
    // A closing brace with no open group is reported and changes nothing else.
    if (group_stack.empty()) {
        add_error_once_per_line(last_diagnostic_line, diagnostics,
                                make_unmatched_delimiter_warning(brace.line, brace.column, scanner.line_text(brace.line)));
        return;
    }
    // The key is read while the group is still on the stack, and the scope only after it is
    // popped. The closing line is thus filed under the group's name but in the surrounding scope,
    // the same as the opening line.
    const std::string key = current_scope_name();
    group_stack.pop_back();
    scope_name = current_scope_name();
    add_statement_span(brace.line, brace.line, key, key, true);
}

// --- elements ---------------------------------------------------------------

// "as" alias or display, stereotypes and a "#" colour after a declared name.
std::optional<ElementDeclTail> ComponentPumlParser::read_element_decl_tail() {
    // Reads until a pass takes nothing. For #red <<x>> the first pass reads the colour and pushes
    // "<" back, the second reads the stereotype, the third finds nothing and returns with the
    // unread token pushed back for the caller. An empty result means that the statement was
    // refused here and the caller must just return.
    ElementDeclTail tail;
    // Each part once, in any order: passes run while one reads something.
    for (;;) {
        bool progress = false;
        Token t = lookahead.next();
        if (tail.stereotype.empty() && t.kind == TokenKind::word && t.text == "<") {
            lookahead.push_back(t);
            if (std::optional<StereotypeClause> s = read_stereotype_clause(lookahead)) {
                // One stereotype is kept, the first. Further ones or a missing closing mark are
                // reported, but the declaration itself still goes through.
                if (s->stereotypes.size() > 1 || !s->closed) report_unread(statement_token, false);
                if (!s->stereotypes.empty() && !s->stereotypes.front().empty()) {
                    tail.stereotype = s->stereotypes.front();
                    tail.stereotype_after_color = tail.color.has_value();
                    progress = true;
                }
            }
            t = lookahead.next();
        }
        if (!tail.color && t.kind == TokenKind::hash) {
            lookahead.push_back(t);
            tail.color = read_color_clause(lookahead);
            progress = true;
            t = lookahead.next();
        }
        // Taken once: after an alias or a display, another "as" is left unread, and the caller
        // then finds that the statement does not end there.
        if (!tail.alias && !tail.display && t.kind == TokenKind::keyword && t.keyword == "as") {
            // A quote after "as" must close on its line.
            const std::string_view rest = peek_rest();
            const std::size_t at = rest.find_first_not_of(" \t");
            if (at != std::string_view::npos && rest[at] == '"' && rest.find('"', at + 1) == std::string_view::npos) {
                reject_statement_partly_read();
                return std::nullopt;
            }
            lookahead.push_back(t);
            AliasClause alias = read_alias_clause(lookahead, scanner.name_class());
            if (alias.label) tail.display = std::move(*alias.label);
            else if (alias.name) tail.alias = std::move(*alias.name);
            else {
                reject_statement();
                return std::nullopt;
            }
            progress = true;
            t = lookahead.next();
        }
        // The token that fits nothing is handed back before read_tags looks, so tags are found
        // wherever they stand among the other parts.
        lookahead.push_back(t);
        TagList tags = read_tags(lookahead);
        for (std::string& tag : tags.tags) tail.tags.push_back(std::move(tag));
        if (!progress && !tags.saw_tag_sign) return tail;
    }
}

void ComponentPumlParser::add_to_open_group(std::uint32_t node_id) {
    if (group_stack.empty()) return;
    const std::uint32_t group = group_stack.back();
    // The pair is packed into one number with the group in the upper 32 bits: group 2 and node 5
    // give 8589934597. An insert that finds the pair already there means that the node has joined
    // before, so it is not listed twice.
    if (!group_members.insert((std::uint64_t{group} << 32) | node_id).second) return;
    if (DiagramSubgraph* s = this->group(group)) s->members.push_back(node_id);
}

void ComponentPumlParser::drop_node(std::uint32_t node_id, const std::string& name) {
    // Each table that can hold the node's id has to be cleared before the node leaves the graph,
    // its edges included. A new table keyed by node id needs a line here too.
    element_ids.erase(name);
    implicit_set.erase(node_id);
    std::erase(implicit_nodes, node_id);
    keyword_by_id.erase(node_id);
    for (DiagramSubgraph& s : graph.subgraphs) {
        if (std::erase(s.members, node_id) > 0) group_members.erase((std::uint64_t{s.id} << 32) | node_id);
    }
    const auto line = first_name_by_line.find(statement_token.line - 1);
    // The line's entry goes only if it carries this name, since it may belong to another name that
    // came first on the line.
    if (line != first_name_by_line.end() && line->second == name) first_name_by_line.erase(line);
    graph.remove_edges_of_node(node_id);
    graph.remove_node(node_id);
}

// Reads a description that may run over several lines. The lines are copied from the text without
// moving the cursor, and the cursor moves only when a closing line is found. With no closer it
// still stands behind the "[", so refusing the statement skips the opening line alone and the
// lines below are read as statements.
BracketBlock ComponentPumlParser::read_bracket_block() {
    BracketBlock block;
    const Token t = lookahead.next();
    if (t.kind != TokenKind::open_bracket) {
        lookahead.push_back(t);
        return block;
    }
    block.present = true;
    block.first_line = t.line;
    // A block that found no closer before: later openers in the lines that
    // search looked at find none either.
    if (t.line >= no_bracket_closer.first && t.line < no_bracket_closer.second) return block;
    const std::string_view all = scanner.text();
    std::string raw(peek_rest());
    std::size_t at = all.find('\n', scanner.offset());
    int n = t.line;
    std::size_t close_end = 0;
    // at is the line feed that ends the line handled last. The text on the opening line is already
    // in raw, so the loop starts with the line below it.
    while (at != std::string_view::npos && at + 1 <= all.size()) {
        const std::size_t start = at + 1;
        if (start >= all.size()) break;
        at = all.find('\n', start);
        const std::size_t end = at == std::string_view::npos ? all.size() : at;
        std::string_view line = all.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++n;
        const std::string_view trimmed = util::trim_ascii(line);
        // A description cannot run past the end of the diagram; the block then counts as not
        // closed.
        if (trimmed.starts_with("@enduml")) break;
        raw += '\n';
        std::string before;
        if (closes_description(trimmed, before)) {
            raw += before;
            block.last_line = n;
            close_end = start + line.size();
            break;
        }
        raw += line;
    }
    if (block.last_line == 0) {
        no_bracket_closer = {t.line, n + 1};
        return block;
    }
    const std::string decoded =
        diagram::plantuml::unescape_tabs(join_variable_names(util::trim_ascii(raw)));
    std::string text;
    std::size_t from = 0;
    for (;;) {
        const std::size_t lf = decoded.find('\n', from);
        // A break goes in before each line but the first, also when the text so far is empty. The
        // lines "a", "" and " b" give "a", an empty line and "b", each one trimmed.
        if (!text.empty() || from > 0) text += '\n';
        text += util::trim_ascii(std::string_view(decoded).substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos) break;
        from = lf + 1;
    }
    // From here the block is accepted, and the cursor is moved forward step by step to the end of
    // the closing line, without the line end itself.
    block.text = std::move(text);
    while (scanner.offset() < close_end && !scanner.at_end()) scanner.cursor().advance();
    // Tells finish_statement how far the statement reaches, since the cursor stays on the closing
    // line.
    last_line = block.last_line;
    return block;
}

// True means that the statement is finished and the caller returns. An unclosed block refuses it.
// A closed one becomes the display text for an unquoted name without alias; for a quoted or
// aliased name each line of the block is reported and nothing is declared.
bool ComponentPumlParser::settle_description_block(const BracketBlock& block, bool bare_word, ElementDeclTail& tail,
                                                   std::string& display) {
    if (!block.present) return false;
    if (block.last_line == 0) {
        reject_statement();
        return true;
    }
    if (bare_word && !tail.alias) {
        display = block.text;
        // Set in the tail as well, because apply_node_colors reads the tail to decide whether the
        // element is unlabelled.
        tail.display = block.text;
        return false;
    }
    report_block_lines(block.first_line, block.last_line);
    return true;
}

// Used when the whole block has been read and is then refused. No skipping is needed, as the
// cursor already stands at the block's end, but usecase_style is put back just as reject_statement
// does. Blank lines get no warning.
void ComponentPumlParser::report_block_lines(int first_line, int last_line) {
    usecase_style = usecase_style_at_start;
    for (int n = first_line; n <= last_line; ++n) {
        const std::string_view line = scanner.line_text(n);
        const std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string_view::npos) continue;
        add_error_once_per_line(last_diagnostic_line, diagnostics,
                                make_unrecognised_statement_warning(n, static_cast<int>(at) + 1, line));
    }
}

std::uint32_t ComponentPumlParser::node_for_name(const std::string& name, const std::string& display,
                                                 std::uint8_t shape, bool implicit) {
    if (const auto found = element_ids.find(name); found != element_ids.end()) return found->second;
    if (!name.empty() && graph.has_subgraph_named(name)) return make_group_proxy(name);
    DiagramNode node;
    node.name = name;
    node.label = display;
    node.shape = static_cast<model::NodeShape>(shape);
    node.ensure_element_info();
    const std::uint32_t id = graph.add_node(std::move(node));
    element_ids.emplace(name, id);
    if (implicit && implicit_set.insert(id).second) implicit_nodes.push_back(id);
    first_name_by_line.emplace(statement_token.line - 1, name);
    add_to_open_group(id);
    return id;
}

// A link end naming a group ends at a hidden node of that name, which
// stands for the group and is never declared.
std::uint32_t ComponentPumlParser::make_group_proxy(const std::string& name) {
    DiagramNode node;
    node.name = name;
    for (const DiagramSubgraph& s : graph.subgraphs) {
        if (s.name == name) {
            node.label = s.label;
            break;
        }
    }
    node.hidden = 1;
    const std::uint32_t id = graph.add_node(std::move(node));
    element_ids.emplace(name, id);
    return id;
}

// Writes only what the tail holds, so a second declaration without colour or stereotype keeps the
// earlier ones.
void ComponentPumlParser::apply_node_colors(DiagramNode& node, const ElementDeclTail& tail) {
    if (!tail.stereotype.empty()) node.ensure_element_info().stereotype = tail.stereotype;
    // Tags replace those of an earlier declaration; none leaves them.
    if (!tail.tags.empty()) node.ensure_element_info().tags = tail.tags;
    // An empty quoted text after "as" asks for an element without a label, which differs from
    // giving no display at all.
    if (tail.display) node.ensure_element_info().is_unlabelled = tail.display->empty();
    if (!tail.color) return;
    const ResolvedInlineStyle style = resolve_inline_style(*tail.color, false);
    if (style.fill.valid) node.fill = style.fill.first;
    if (style.line_color != glm::vec4{0.0f}) node.stroke = style.line_color;
    if (style.text_color != glm::vec4{0.0f}) node.text_color = style.text_color;
}

bool ComponentPumlParser::take_business_marker() {
    // A pending token means that the reading has gone past the place where the mark would stand.
    // "/'" opens a comment and is left for the scanner.
    if (lookahead.has_pending()) return false;
    const std::string_view all = scanner.text();
    const std::size_t at = scanner.offset();
    if (at >= all.size() || all[at] != '/' || (at + 1 < all.size() && all[at + 1] == '\'')) return false;
    scanner.cursor().advance();
    return true;
}

// Declares a new element or completes one that exists. A node known only from links takes on the
// keyword, kind and shape given here; one with the same keyword gets its label, colours and group
// updated; one with another keyword is an error and stays as it was. The key is added only when
// the declaration is accepted.
void ComponentPumlParser::declare_element(const std::string& display, const std::string& key, std::uint8_t shape,
                                          std::string_view keyword, const ElementDeclTail& tail, bool business) {
    if (keyword == "usecase") usecase_style = true;
    // The keyword as written: a business element is another kind.
    const std::string written = keyword.empty() ? std::string() : std::string(keyword) + (business ? "/" : "");
    const auto found = element_ids.find(key);
    if (found != element_ids.end()) {
        const std::uint32_t id = found->second;
        const DiagramNode* existing = graph.find_node(id);
        if (note_ids.contains(id) || (existing != nullptr && existing->hidden != 0)) {
            diagnostics.push_back(make_already_defined_error(statement_token.line, statement_token.column, key));
            return;
        }
        // A reference into the map, made as an empty entry if the id was absent. The write to
        // keyword_by_id[id] further down changes this same text, so use it before that line.
        const std::string& had = keyword_by_id[id];
        const bool implicit = implicit_set.contains(id);
        // The business mark counts as part of the keyword: "actor/" after "actor" for the same
        // name is a conflict, just as "usecase" after "actor" is.
        if (!implicit && !had.empty() && !written.empty() && had != written) {
            diagnostics.push_back(make_already_defined_error(statement_token.line, statement_token.column, key));
            return;
        }
        DiagramNode* node = graph.find_node_mut(id);
        if (node == nullptr) return;
        if (implicit || had.empty()) {
            implicit_set.erase(id);
            if (!keyword.empty()) {
                keyword_by_id[id] = written;
                node->ensure_element_info().element_kind = std::string(keyword);
                node->ensure_element_info().is_business = business;
                node->shape = static_cast<model::NodeShape>(shape);
            }
        }
        // A repeated declaration without a display has display equal to key. Component A after
        // component A as "Front" therefore keeps the label "Front"; only a differing text replaces
        // it.
        if (display != key || node->label.empty()) node->label = display;
        apply_node_colors(*node, tail);
        add_to_open_group(id);
        first_name_by_line.emplace(statement_token.line - 1, key);
        add_key(key);
        return;
    }
    const std::uint32_t id = node_for_name(key, display, shape, false);
    keyword_by_id[id] = written;
    DiagramNode* node = graph.find_node_mut(id);
    node->ensure_element_info().element_kind = std::string(keyword);
    node->ensure_element_info().is_business = business;
    apply_node_colors(*node, tail);
    add_key(key);
}

void ComponentPumlParser::read_keyword_declaration(const Token& first, std::string_view keyword, std::uint8_t shape) {
    // Asked before the next token is fetched, because the mark must follow the keyword directly
    // and a token read ahead would move the offset past it. Keywords other than these two do not
    // look for it.
    const bool business = (keyword == "usecase" || keyword == "actor") && take_business_marker();
    if (business) usecase_style = true;
    Token t = lookahead.next();
    std::string name;
    if (t.kind == TokenKind::string || t.kind == TokenKind::keyword || t.kind == TokenKind::word) {
        name = t.kind == TokenKind::string ? unescape_line_text(t.text) : std::string(t.text);
    } else if (t.kind == TokenKind::open_bracket || t.kind == TokenKind::open_paren || t.kind == TokenKind::colon) {
        std::optional<ElementRef> ref = read_element_ref(t);
        if (!ref) {
            reject_statement();
            return;
        }
        // Only the name inside the marks is used. In component [A] or actor :A: the leading
        // keyword decides the kind, not the marks.
        name = ref->name;
    } else if (t.kind == TokenKind::open_brace && among(kContainerWords, keyword)) {
        open_group(keyword, {}, {}, {});
        return;
    } else {
        lookahead.push_back(t);
        reject_statement();
        return;
    }
    // Refers to the name token, so it must be worked out before t is used again for the token
    // after the tail.
    const bool bare_word = t.kind == TokenKind::keyword || t.kind == TokenKind::word;
    std::optional<ElementDeclTail> tail = read_element_decl_tail();
    if (!tail) return;
    const std::string key = tail->alias.value_or(name);
    std::string display = tail->display.value_or(name);
    if (settle_description_block(read_bracket_block(), bare_word, *tail, display)) return;
    t = lookahead.next();
    // A brace after the name turns the declaration into a group, with the same key and label the
    // element would have had. Words outside kContainerWords, such as "actor", fail the statement
    // end test below.
    if (t.kind == TokenKind::open_brace && among(kContainerWords, keyword)) {
        open_group(keyword, display, key, *tail);
        return;
    }
    if (!at_statement_end(t)) {
        lookahead.push_back(t);
        reject_statement();
        return;
    }
    (void)first;
    declare_element(display, key, shape, keyword, *tail, business);
}

// Returns the trimmed text up to the matching closer on the same line and moves the cursor past
// that closer. Nested pairs are counted: in "a[1]b] --> C" the bracket at 3 closes the one at 1,
// the one at 5 is the match, and the result is "a[1]b" with the cursor moved 6 characters. With no
// match the cursor stays.
std::optional<std::string> ComponentPumlParser::read_bracket_text(char close) {
    const std::string_view rest = peek_rest();
    int depth = 0;
    const char open = close == ']' ? '[' : '(';
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == open) ++depth;
        else if (rest[i] == close) {
            if (depth == 0) {
                std::string inner(util::trim_ascii(rest.substr(0, i)));
                for (std::size_t k = 0; k <= i; ++k) scanner.cursor().advance();
                return inner;
            }
            --depth;
        }
    }
    return std::nullopt;
}

// A name, "[name]", "(name)", ":name:" or "() name" starting at t.
std::optional<ElementRef> ComponentPumlParser::read_element_ref(const Token& t) {
    ElementRef ref;
    ref.present = true;
    switch (t.kind) {
        case TokenKind::keyword:
        case TokenKind::word:
            ref.name = std::string(t.text);
            // This number does not reach a node: without a keyword, node_of_ref passes shape 0
            // instead.
            ref.shape = 255;
            break;
        case TokenKind::string:
            ref.name = unescape_line_text(t.text);
            ref.shape = 255;
            break;
        case TokenKind::open_bracket: {
            std::optional<std::string> inner = read_bracket_text(']');
            if (!inner) return std::nullopt;
            ref.name = std::move(*inner);
            ref.keyword = "component";
            ref.shape = element_shape("component");
            // No business variant of a component.
            if (take_business_marker()) return std::nullopt;
            break;
        }
        case TokenKind::open_paren: {
            std::optional<std::string> inner = read_bracket_text(')');
            if (!inner) return std::nullopt;
            // Empty parentheses are the interface mark, so the name is the token that follows.
            // With text inside, the parentheses hold a use case.
            if (inner->empty()) {
                const Token n = lookahead.next();
                if (n.kind != TokenKind::word && n.kind != TokenKind::keyword && n.kind != TokenKind::string)
                    return std::nullopt;
                ref.name = n.kind == TokenKind::string ? unescape_line_text(n.text) : std::string(n.text);
                ref.keyword = "interface";
                ref.shape = element_shape("interface");
            } else {
                ref.name = std::move(*inner);
                ref.keyword = "usecase";
                ref.shape = element_shape("usecase");
                ref.business = take_business_marker();
            }
            break;
        }
        case TokenKind::colon: {
            const std::string_view rest = peek_rest();
            const std::size_t close = rest.find(':');
            if (close == std::string_view::npos) return std::nullopt;
            ref.name = std::string(util::trim_ascii(rest.substr(0, close)));
            for (std::size_t k = 0; k <= close; ++k) scanner.cursor().advance();
            // The scanner met this colon as it would one before a label. Clearing that mode lets
            // what follows the second colon be read as ordinary tokens again.
            scanner.clear_label_mode();
            ref.keyword = "actor";
            ref.shape = element_shape("actor");
            ref.business = take_business_marker();
            break;
        }
        default: return std::nullopt;
    }
    ref.display = ref.name;
    return ref;
}

// Gives the node a reference stands for, made if needed. A plain name makes an implicit node. A
// marked form states a kind, which counts only for a new or still implicit node: after A --> B,
// [A] --> C makes A a component, and a later (A) --> D leaves it one.
std::uint32_t ComponentPumlParser::node_of_ref(const ElementRef& ref) {
    if (ref.keyword.empty()) {
        const std::uint32_t id = node_for_name(ref.name, ref.display, 0, true);
        return id;
    }
    if (ref.keyword == "usecase") usecase_style = true;
    // Must be read before node_for_name, which enters the name and would make this true in each
    // case.
    const bool known = element_ids.contains(ref.name);
    const std::uint32_t id = node_for_name(ref.name, ref.display, ref.shape, false);
    if (const DiagramNode* node = graph.find_node(id); node != nullptr && node->hidden != 0) return id;
    if (!known || implicit_set.contains(id)) {
        implicit_set.erase(id);
        keyword_by_id[id] = ref.business ? ref.keyword + "/" : ref.keyword;
        if (DiagramNode* node = graph.find_node_mut(id)) {
            node->ensure_element_info().element_kind = ref.keyword;
            node->ensure_element_info().is_business = ref.business;
            node->shape = static_cast<model::NodeShape>(ref.shape);
        }
    }
    return id;
}

// A bare declaration ("[A]", "(A)", ":A:", "() A", a quoted name) and what follows it.
void ComponentPumlParser::read_shorthand(const Token& first, ElementRef ref) {
    if (first.kind == TokenKind::string) {
        // A quoted name alone on its line declares nothing.
        Token t = lookahead.next();
        if (t.kind == TokenKind::arrow) {
            const std::uint32_t source = node_of_ref(ref);
            if (!read_link_rest(source, t.text, {})) reject_statement();
            return;
        }
        lookahead.push_back(t);
        reject_statement();
        return;
    }
    // An alias, stereotype or colour only in a declaration that is no link.
    const ScanMark before = scanner.mark();
    Token t = lookahead.next();
    std::string source_label;
    // A quoted text after the shorthand can only be the label at the link's near end, as in [A]
    // "1" --> B, so an arrow has to follow it.
    if (t.kind == TokenKind::string) {
        source_label = unescape_line_text(t.text);
        t = lookahead.next();
        if (t.kind != TokenKind::arrow) {
            lookahead.push_back(t);
            reject_statement();
            return;
        }
    }
    if (t.kind == TokenKind::arrow) {
        // Both values are taken before node_of_ref may add a node. If the link is refused, the
        // source is dropped only when this statement made it; one known from earlier lines stays.
        const bool known = element_ids.contains(ref.name);
        const std::size_t nodes_before = graph.nodes.size();
        const std::uint32_t source = node_of_ref(ref);
        if (!read_link_rest(source, t.text, std::move(source_label))) {
            if (!known && graph.nodes.size() > nodes_before) drop_node(source, ref.name);
            reject_statement();
        }
        return;
    }
    // No arrow: the token goes back and may begin the alias, stereotype or colour of a
    // declaration.
    lookahead.push_back(t);
    (void)before;
    finish_bare_declaration(first, std::move(ref));
}

void ComponentPumlParser::finish_bare_declaration(const Token& first, ElementRef ref) {
    std::optional<ElementDeclTail> tail = read_element_decl_tail();
    if (!tail) return;
    const Token t = lookahead.next();
    if (!at_statement_end(t)) {
        lookahead.push_back(t);
        reject_statement();
        return;
    }
    (void)first;
    // For [First part] as FP the alias gives key FP, and the text in the brackets stays as the
    // label.
    const std::string key = tail->alias.value_or(ref.name);
    const std::string display = tail->display.value_or(ref.display);
    declare_element(display, key, ref.shape, ref.keyword, *tail, ref.business);
}

// --- names and links ----------------------------------------------------------

void ComponentPumlParser::read_name_statement(const Token& first, const std::string& name) {
    // The token after first decides the case: an arrow or an end label makes a link, a colon a
    // description line, a "<" a stereotype on the name. A name with nothing usable after it is
    // reported as unread.
    const Token t = scanner.next_token();
    switch (t.kind) {
        case TokenKind::end_uml: ended = true; return;
        case TokenKind::arrow: {
            // Looked up before the node is made, so that a refused link takes away only a node
            // that it brought in itself.
            const bool known = element_ids.contains(name);
            const std::uint32_t source = node_for_name(name, name, 0, true);
            if (!read_link_rest(source, t.text, {})) {
                if (!known) drop_node(source, name);
                reject_statement();
            }
            return;
        }
        case TokenKind::colon: read_description_line(first, name); return;
        case TokenKind::string: {
            const Token arrow = lookahead.next();
            if (arrow.kind == TokenKind::arrow) {
                const std::uint32_t source = node_for_name(name, name, 0, true);
                if (!read_link_rest(source, arrow.text, unescape_line_text(t.text))) reject_statement();
                return;
            }
            lookahead.push_back(arrow);
            report_unread(first, true);
            skip_statement();
            return;
        }
        default: break;
    }
    if (t.kind == TokenKind::word && t.text == "<") {
        lookahead.push_back(t);
        std::optional<StereotypeClause> s = read_stereotype_clause(lookahead);
        std::string stereotype = s && !s->stereotypes.empty() ? s->stereotypes.front() : std::string{};
        // The "<" turned out not to begin a usable stereotype, so the name alone declares nothing.
        if (stereotype.empty()) {
            report_unread(first, true);
            skip_statement();
            return;
        }
        std::optional<ElementDeclTail> tail = read_element_decl_tail();
        if (!tail) return;
        const Token end = lookahead.next();
        if (!at_statement_end(end)) {
            lookahead.push_back(end);
            reject_statement();
            return;
        }
        const bool known = element_ids.contains(name);
        const std::uint32_t id = node_for_name(name, name, 0, true);
        // The empty keyword records that a stereotype was given but no kind. The node stays
        // implicit, so a later declaration or the end of the text still decides its kind.
        if (!known) keyword_by_id[id] = {};
        DiagramNode* node = graph.find_node_mut(id);
        // Replaces whatever stereotype the tail may have read after the first one, so the first
        // one written counts.
        tail->stereotype = std::move(stereotype);
        apply_node_colors(*node, *tail);
        add_key(name);
        return;
    }
    report_unread(first, true);
    // If the line end itself was the token just read, skipping would run on into the next line.
    if (!is_line_stop(t.kind)) skip_statement();
}

// Reads name : text, which adds an extension point to a use case. A known name must already be a
// use case, otherwise the line is refused; an unknown name is made into one on the spot.
void ComponentPumlParser::read_description_line(const Token& first, const std::string& name) {
    const Token t = scanner.next_token();
    std::string text;
    if (t.kind == TokenKind::end_uml) {
        ended = true;
        return;
    }
    if (!is_line_stop(t.kind)) text = unescape_line_text(util::trim_ascii(t.text));
    if (text.empty()) {
        report_unread(first, true);
        return;
    }
    const auto found = element_ids.find(name);
    if (found != element_ids.end()) {
        DiagramNode* node = graph.find_node_mut(found->second);
        if (node != nullptr && node->element_kind_text() == "usecase") {
            node->ensure_element_info().extension_points.push_back(std::move(text));
            // The use case has its key from the line that declared it, so this line is claimed
            // instead of being filed under a key.
            claimed_lines.push_back(first.line);
            return;
        }
        add_error_once_per_line(last_diagnostic_line, diagnostics,
                                make_unrecognised_warning(first.line, first.column,
                                                          "PlantUML reads `name : text` on a use case only",
                                                          scanner.line_text(first.line)));
        return;
    }
    const std::uint32_t id = node_for_name(name, name, 15, true);
    DiagramNode* node = graph.find_node_mut(id);
    node->ensure_element_info().element_kind = "usecase";
    keyword_by_id[id] = "usecase";
    // The node was made as implicit, but its kind is now settled, so finish_implicit_nodes must
    // pass it over.
    implicit_set.erase(id);
    node->ensure_element_info().extension_points.push_back(std::move(text));
    add_key(name);
}

// After the arrow: an optional target-end label, the target, "#" colour,
// stereotypes and ": label". Builds the edge; false when the rest is no link.
bool ComponentPumlParser::read_link_rest(std::uint32_t source, std::string_view arrow, std::string source_label) {
    // The source node exists by now, but the target and the edge are made only after the whole
    // statement has been checked. A false return therefore leaves no edge behind, and the caller
    // has just the source to take back.
    Token t = scanner.next_token();
    std::string target_label;
    if (t.kind == TokenKind::string) {
        // A quoted text here is either the far end's label or the target itself. In A --> "1" B
        // another name follows, so it is the label; in A --> "B" none does, and the scanner goes
        // back so that the text is read as the target.
        const ScanMark mark = scanner.mark();
        const Token t2 = scanner.next_token();
        if (t2.kind == TokenKind::keyword || t2.kind == TokenKind::word || t2.kind == TokenKind::open_bracket ||
            t2.kind == TokenKind::open_paren || t2.kind == TokenKind::string) {
            target_label = unescape_line_text(t.text);
            t = t2;
        } else {
            scanner.reset_to(mark);
        }
    }
    const bool ref_token = t.kind == TokenKind::keyword || t.kind == TokenKind::word ||
                           t.kind == TokenKind::open_bracket || t.kind == TokenKind::open_paren ||
                           t.kind == TokenKind::string || t.kind == TokenKind::colon;
    if (!ref_token) {
        lookahead.push_back(t);
        return false;
    }
    const int target_line = t.line;
    const std::optional<ElementRef> target = read_element_ref(t);
    if (!target) return false;

    std::optional<InlineStyleSpec> color;
    std::vector<std::string> stereotypes;
    std::string label;
    Token n = lookahead.next();
    if (n.kind == TokenKind::hash) {
        lookahead.push_back(n);
        color = read_color_clause(lookahead);
        n = lookahead.next();
    }
    if (n.kind == TokenKind::word && n.text == "<") {
        lookahead.push_back(n);
        if (std::optional<StereotypeClause> s = read_stereotype_clause(lookahead))
            for (std::string& st : s->stereotypes)
                if (!st.empty()) stereotypes.push_back(std::move(st));
        n = lookahead.next();
    }
    if (n.kind == TokenKind::colon) {
        for (Token l = scanner.next_token();; l = scanner.next_token()) {
            if (l.kind == TokenKind::end_uml) {
                ended = true;
                break;
            }
            if (is_line_stop(l.kind)) break;
            // The label may come as several tokens. They are joined with one blank each, whatever
            // blanks stood between them in the text.
            if (!label.empty()) label += ' ';
            label += l.text;
        }
        label = unescape_line_text(util::trim_ascii(label));
    } else if (!at_statement_end(n)) {
        // Something stands after the target that is no part of a link; the token goes back so that
        // the caller's skip can judge it.
        lookahead.push_back(n);
        return false;
    }

    const LinkArrowSummary summary = summarize_link_arrow(arrow);
    // A headless dotted line between a note and an element anchors the note.
    if (summary.head == model::Arrowhead::None && summary.tail == model::Arrowhead::None &&
        summary.line_kind == LinkLineKind::Dotted) {
        // The note may stand on either side. If it is the source, the target's name is the anchor;
        // if not, a target that is a note gets the source's name. With no note on either side, an
        // ordinary dashed edge is made below.
        DiagramNode* note = note_ids.contains(source) ? graph.find_node_mut(source) : nullptr;
        std::string anchor = target->name;
        if (note == nullptr) {
            const auto found = element_ids.find(target->name);
            if (found != element_ids.end() && note_ids.contains(found->second)) {
                note = graph.find_node_mut(found->second);
                const DiagramNode* from = graph.find_node(source);
                anchor = from != nullptr ? from->name : std::string{};
            }
        }
        if (note != nullptr) {
            NoteInfo& info = note->ensure_note_info();
            info.anchors.push_back(anchor);
            info.anchors_named_first.push_back(anchor);
            // No edge comes of this line, so nothing is to be filed under a key and the line is
            // claimed for the note.
            pending_keys.clear();
            if (statement_token.line > 0) claimed_lines.push_back(statement_token.line);
            return true;
        }
    }
    const std::uint32_t target_id = node_of_ref(*target);
    DiagramEdge edge;
    // tail is the mark at the written left end and head the one at the right. When the arrow
    // points back, source and target change places and the marks and end labels change with them,
    // so each mark stays at the element beside which it was written. Change these four pairs
    // together.
    edge.from = summary.reversed ? target_id : source;
    edge.to = summary.reversed ? source : target_id;
    edge.label = std::move(label);
    edge.arrow_start = summary.reversed ? summary.head : summary.tail;
    edge.arrow_end = summary.reversed ? summary.tail : summary.head;
    // "." lines are dashed, "=" bold and "~" dotted.
    edge.line_style = summary.line_kind == LinkLineKind::Dotted ? model::LineStyle::Dashed
                      : summary.line_kind == LinkLineKind::Double ? model::LineStyle::Thick
                      : summary.line_kind == LinkLineKind::Wavy   ? model::LineStyle::Dotted
                                                                  : model::LineStyle::Solid;
    // A line length of 1 gives 0, 2 gives 1 and 3 gives 2; the lower bound keeps a length of 0
    // from turning negative.
    edge.min_length = std::max(0, summary.line_length - 1);
    EdgeActivityInfo& info = edge.ensure_activity_info();
    info.written_backwards = summary.reversed;
    info.direction_hint = summary.direction;
    info.multiplicity_from = summary.reversed ? target_label : source_label;
    info.multiplicity_to = summary.reversed ? source_label : target_label;
    info.stereotypes = std::move(stereotypes);
    info.middle_glyph = interface_kind_of_arrow(arrow, summary.reversed);
    const LinkArrow parsed = parse_link_arrow(arrow, 0);
    if (!parsed.style.empty()) {
        const diagram::plantuml::LinkStyle style = parse_link_style(parsed.style);
        diagram::plantuml::ArrowStyleSet set = component_arrow_style_set(style);
        // Read before the set is moved away in the next line.
        const bool usable = set.colors_known;
        apply_arrow_style_set(edge, std::move(set));
        if (style.thickness > 0.0f) edge.width = style.thickness;
        // Layout hints the drawing cannot keep are reported.
        if (!usable || style.norank || style.single || style.node)
            diagnostics.push_back(make_partially_read_warning(target_line, 0, scanner.line_text(target_line)));
    }
    // Comes after the style in the arrow's brackets, so a "#" colour behind the target wins over
    // one given there. The clause's line colour goes before its fill.
    if (color) {
        const ResolvedInlineStyle style = resolve_inline_style(*color, true);
        if (style.line_color != glm::vec4{0.0f}) edge.color = style.line_color;
        else if (style.fill.valid) edge.color = style.fill.first;
    }
    // Links are keyed by their position, the first one being 0. This is the count before the edge
    // is added and differs from the id that add_edge returns into last_edge.
    const std::size_t number = graph.edges.size();
    last_edge = graph.add_edge(std::move(edge));
    pending_link_keys.push_back(text::relation_key(util::decimal_text(number)));
    link_key_by_line.emplace(statement_token.line - 1, pending_link_keys.back());
    return true;
}

// --- notes ------------------------------------------------------------------

std::uint32_t ComponentPumlParser::add_note_node(std::string name, std::string text, NoteSide side,
                                                 std::vector<std::string> anchors) {
    DiagramNode node;
    node.name = std::move(name);
    node.label = std::move(text);
    node.shape = model::NodeShape::Note;
    NoteInfo& info = node.ensure_note_info();
    info.side = side;
    info.anchors_named_first = anchors;
    info.anchors = std::move(anchors);
    // Copied out because the node, and its name with it, is moved into the graph before the key is
    // added.
    const std::string key = node.name;
    const std::uint32_t id = graph.add_node(std::move(node));
    note_ids.insert(id);
    add_to_open_group(id);
    add_key(key);
    return id;
}

// The text after ":" on the line, or the block up to "end note".
std::optional<std::string> ComponentPumlParser::read_note_text(const Token& first, bool& block) {
    // Three results: text, an empty text for a colon with nothing behind it, or no value when the
    // note was refused. In the last case the report has already been made and the caller only
    // returns.
    const Token t = lookahead.next();
    block = false;
    if (t.kind == TokenKind::colon) {
        const Token text = scanner.next_token();
        if (text.kind == TokenKind::end_uml) ended = true;
        if (is_line_stop(text.kind) || text.kind == TokenKind::end_uml) return std::string{};
        std::string body = unescape_line_text(util::trim_ascii(text.text));
        // The text token is taken already; this reads the line to its end so that the next
        // statement starts on a fresh line.
        skip_statement();
        return body;
    }
    if (!at_statement_end(t)) {
        lookahead.push_back(t);
        reject_statement();
        return std::nullopt;
    }
    // at_statement_end accepts these two tokens as well, but no lines can follow them, so a block
    // cannot be closed.
    if (t.kind == TokenKind::end_uml || t.kind == TokenKind::end_of_text) {
        diagnostics.push_back(report_unclosed_block(first.line, "note", scanner.line_text(first.line)));
        return std::nullopt;
    }
    // If the line end was consumed, the cursor is already on the block's first line and the search
    // starts right there. After a trailing block comment it starts from the next line instead.
    const BlockLines lines = collect_block(first.line, "note", t.kind == TokenKind::line_end);
    if (!lines.found) {
        diagnostics.push_back(report_unclosed_block(first.line, "note", scanner.line_text(first.line)));
        return std::nullopt;
    }
    block = true;
    note_block_end();
    return join_and_unescape_lines(lines.lines);
}

void ComponentPumlParser::read_note_statement(const Token& first) {
    // Sorts out four forms by the next token: "as" for a floating note with a block or colon text,
    // a quoted text followed by "as" and a name, a side or "on" with "link", and a side with "of"
    // and an element.
    Token t = lookahead.next();
    // "note as N" and "note "text" as N": a floating note.
    if (t.kind == TokenKind::keyword && t.keyword == "as") {
        const Token n = lookahead.next();
        if (n.kind != TokenKind::word && n.kind != TokenKind::keyword) {
            lookahead.push_back(n);
            reject_statement();
            return;
        }
        const std::string name(n.text);
        bool block = false;
        std::optional<std::string> text = read_note_text(first, block);
        // The element keeps its name; the note's lines are read and refused.
        if (element_ids.contains(name)) {
            diagnostics.push_back(make_already_defined_error(first.line, first.column, name));
            return;
        }
        if (!text) return;
        const std::uint32_t id = add_note_node(name, std::move(*text), NoteSide::Floating, {});
        // Entered under its name so that a later dotted line can tie the note to an element.
        element_ids.emplace(name, id);
        return;
    }
    if (t.kind == TokenKind::string) {
        std::string body = unescape_line_text(t.text);
        const Token as = lookahead.next();
        const Token n = lookahead.next();
        if (!(as.kind == TokenKind::keyword && as.keyword == "as") ||
            (n.kind != TokenKind::word && n.kind != TokenKind::keyword)) {
            lookahead.push_back(n);
            reject_statement();
            return;
        }
        const std::string name(n.text);
        if (element_ids.contains(name)) {
            diagnostics.push_back(make_already_defined_error(first.line, first.column, name));
            skip_statement();
            return;
        }
        const Token end = lookahead.next();
        if (!at_statement_end(end)) {
            lookahead.push_back(end);
            reject_statement();
            return;
        }
        element_ids.emplace(name, add_note_node(name, std::move(body), NoteSide::Floating, {}));
        return;
    }
    // Words other than these sides fall through to the refusal below; the sides are compared
    // without regard to case.
    const std::string_view side_word = t.kind == TokenKind::word || t.kind == TokenKind::keyword ? t.text : "";
    NoteSide side = NoteSide::Floating;
    if (util::iequals_lower(side_word, "left")) side = NoteSide::Left;
    else if (util::iequals_lower(side_word, "right")) side = NoteSide::Right;
    else if (util::iequals_lower(side_word, "top")) side = NoteSide::Top;
    else if (util::iequals_lower(side_word, "bottom")) side = NoteSide::Bottom;
    else if (util::iequals_lower(side_word, "on")) side = NoteSide::Floating;
    else {
        lookahead.push_back(t);
        reject_statement();
        return;
    }
    Token next = lookahead.next();
    // Covers both note on link and note right on link. In the first form "link" is already in
    // next; in the second next holds "on" and another token has to be fetched.
    if (util::iequals_lower(side_word, "on") || (next.kind != TokenKind::colon && util::iequals_lower(next.text, "on"))) {
        // "note on link": the last link of the text.
        Token word = util::iequals_lower(side_word, "on") ? next : lookahead.next();
        if (!util::iequals_lower(word.text, "link")) {
            lookahead.push_back(word);
            reject_statement();
            return;
        }
        // There must be a link before the note, and it must still be in the graph.
        if (last_edge == 0 || graph.find_edge(last_edge) == nullptr) {
            reject_statement();
            return;
        }
        bool block = false;
        if (link_notes.contains(last_edge)) {
            // The first note stays; the second is reported and its lines kept.
            std::optional<std::string> ignored = read_note_text(first, block);
            diagnostics.push_back(make_unrecognised_warning(first.line, first.column, "a link takes one note",
                                                            scanner.line_text(first.line)));
            if (statement_token.line > 0) claimed_lines.push_back(first.line);
            return;
        }
        std::optional<std::string> text = read_note_text(first, block);
        if (!text) return;
        // Unnamed notes get GMN and a running number. If GMN1 is already taken by a name in the
        // text, the loop goes on to GMN2, and the counter keeps the higher value for the next
        // note.
        std::string name = "GMN" + util::decimal_text(++note_count);
        while (element_ids.contains(name)) name = "GMN" + util::decimal_text(++note_count);
        const std::uint32_t id = add_note_node(name, std::move(*text), side, {});
        element_ids.emplace(name, id);
        DiagramNode* node = graph.find_node_mut(id);
        // Ties the note to the edge by id, while link_notes keeps the reverse direction for the
        // test above.
        node->ensure_note_info().link_edge = last_edge;
        link_notes.emplace(last_edge, id);
        return;
    }
    if (!util::iequals_lower(next.text, "of")) {
        lookahead.push_back(next);
        reject_statement();
        return;
    }
    const Token target = lookahead.next();
    std::optional<ElementRef> ref = read_element_ref(target);
    if (!ref) {
        lookahead.push_back(target);
        reject_statement();
        return;
    }
    // Naming an element here makes it if it is new, by the same rules as a link end, and this
    // happens before the note's text is read.
    const std::uint32_t anchor = node_of_ref(*ref);
    const DiagramNode* anchor_node = graph.find_node(anchor);
    // The node's own name is used as anchor and the written one serves only when the node cannot
    // be found.
    const std::string anchor_name = anchor_node != nullptr ? anchor_node->name : ref->name;
    bool block = false;
    std::optional<std::string> text = read_note_text(first, block);
    if (!text) return;
    std::string name = "GMN" + util::decimal_text(++note_count);
    while (element_ids.contains(name)) name = "GMN" + util::decimal_text(++note_count);
    pending_keys.clear();
    element_ids.emplace(name, add_note_node(name, std::move(*text), side, {anchor_name}));
}

// Gives a kind to nodes that no declaration settled: actors if the text uses use cases, interfaces
// if not. Entries declared since then, notes and nodes that already have a kind are passed over.
void ComponentPumlParser::finish_implicit_nodes() {
    const std::string_view keyword = usecase_style ? "actor" : "interface";
    const auto shape = static_cast<model::NodeShape>(element_shape(keyword));
    for (const std::uint32_t id : implicit_nodes) {
        // implicit_nodes still lists nodes that were declared later or replaced by a group; the
        // set tells which are open.
        if (!implicit_set.contains(id)) continue;
        DiagramNode* node = graph.find_node_mut(id);
        if (node == nullptr || node->is_note() || !node->element_kind_text().empty()) continue;
        node->ensure_element_info().element_kind = std::string(keyword);
        node->shape = shape;
    }
}

}  // namespace

// The list is built on the first call and kept for the whole run, so the returned span stays
// valid. Words in more than one table, such as "component", are reduced to one entry.
std::span<const std::string_view> component_keywords() {
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> all(kElementWords.begin(), kElementWords.end());
        all.insert(all.end(), kContainerWords.begin(), kContainerWords.end());
        for (const FurtherWord& f : kFurtherWords) all.push_back(f.word);
        all.insert(all.end(), kDocumentWords.begin(), kDocumentWords.end());
        return util::unique_string_views(all);
    }();
    return words;
}

ParseResult read_component_diagram(std::string_view text) {
    ComponentPumlParser parser(text);
    // preprocess_lines runs after the parse, on the same raw text, and puts its findings into the
    // same diagnostics list.
    ParseResult result = parser.read_statements();
    preprocess_lines(text, result.diagnostics);
    return result;
}

}  // namespace diagram::parser::plantuml
