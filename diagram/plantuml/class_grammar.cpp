/*
 * Drives the parse of a class diagram: a loop takes the first token of each statement, hands the
 * statement to a reader, then clears what is left of its line. ClassGrammarState is shared by the
 * readers and holds the scanner, the token reader, the result, the stacks of open blocks and the
 * lines already claimed by a span. Readers add to the result as they go and report problems as
 * diagnostics, so parsing continues after a bad statement. Relations are tried before shared
 * statements, and those before the class handlers. Checks on the whole text follow the loop, and
 * the spans are sorted last.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <algorithm>
#include <mutex>

#include "diagram/plantuml/comment_position.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/preprocess.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/class_markers.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/trivia.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// Matched against the complete raw line, so a different spacing or case has no effect.
constexpr std::string_view kUseIntermediatePackagesOff = "!pragma useIntermediatePackages false";


// The loop's end of a statement: a pending line end or comment is taken,
// the rest of the statement's line is dropped, comments on it still kept.
// Returns the token the loop goes on with.
Token finish_statement(const Token& first, ClassGrammarState& state) {
    // A reader that went one token too far leaves it pending; it has to be dealt with before new
    // tokens are read.
    if (const std::optional<Token> pending = state.reader.take_pending()) {
        switch (pending->kind) {
            case TokenKind::line_end:
            case TokenKind::end_of_text: return state.reader.next();
            // A reader that stopped at "@enduml", or at a "}" that closes an
            // enclosing block, leaves it for the loop.
            case TokenKind::end_uml: return *pending;
            case TokenKind::close_brace:
                if (!state.block_stack.empty()) return *pending;
                break;
            case TokenKind::comment: read_comment(*pending, state); break;
            default: break;
        }
    }
    // When the scanner is already on a later line, the statement used up its own line, and
    // dropping more would lose the next statement.
    if (state.scanner.line() == first.line) {
        for (;;) {
            const Token t = state.reader.next();
            if (t.kind == TokenKind::line_end || t.kind == TokenKind::end_of_text) break;
            if (t.kind == TokenKind::comment) read_comment(t, state);
        }
    }
    return state.reader.next();
}

void add_unrecognised(const Token& first, ClassGrammarState& state) {
    state.result.diagnostics.push_back(
        make_unrecognised_statement_warning(first.line, 1, state.scanner.line_text(first.line)));
}

// Tries the readers in table order; true when one took the statement.
bool dispatch_statement(const Token& first, ClassGrammarState& state) {
    // Taken before a reader runs, so that after_statement can tell what it added or changed.
    const std::size_t raw_before = state.result.raw_lines.size();
    const Direction direction_before = state.result.model.direction;
    // Both must agree: a statement that looks like a relation but is declined by its reader goes
    // on to the other readers.
    if (is_relation_statement(first, state) && handle_relation_statement(first, state)) return true;
    SharedStatementSink sink{state.result.raw_lines, state.started, &state.direction, &state.result.line_claims,
                             &state.result.diagnostics};
    switch (read_shared_statement(state.scanner, first, sink)) {
        case SharedStatementResult::read:
            // The shared reader writes to state.direction, so the value is copied into the model
            // before after_statement compares it with the earlier one.
            state.result.model.direction = static_cast<Direction>(state.direction);
            state.after_statement(first, raw_before, direction_before);
            return true;
        // A shared statement that could not be read is not offered to the class handlers; the main
        // loop reports it as unrecognised.
        case SharedStatementResult::unread: return false;
        case SharedStatementResult::not_shared: break;
    }
    // The first handler to return true wins, so the order of the table decides between handlers
    // that accept the same start.
    for (ClassStatementHandler handler : class_statement_handlers()) {
        if (handler(first, state)) {
            state.after_statement(first, raw_before, direction_before);
            return true;
        }
    }
    return false;
}

// Text with neither content nor "@startuml" gives no frame error, so an empty input passes
// quietly.
void check_end_of_text(ClassGrammarState& state, std::string_view text, bool content_before_start, bool ended) {
    std::vector<ParseError>& diagnostics = state.result.diagnostics;
    std::vector<ParseError> comment = unterminated_comment_diagnostics(state.scanner);
    const bool open_comment = !comment.empty();
    for (ParseError& e : comment) diagnostics.push_back(std::move(e));
    if (state.in_class_body) report_unclosed_body(state);
    if (content_before_start && !state.started) diagnostics.push_back(frame_error("missing @startuml"));
    // An unterminated comment runs on over the rest of the text and may have taken "@enduml" with
    // it, so only the comment is reported.
    if (state.started && !ended && !open_comment) diagnostics.push_back(frame_error("missing @enduml"));
    preprocess_lines(text, diagnostics);
}

}  // namespace

// The reader is built on the scanner, so the scanner must be declared first in the class.
ClassGrammarState::ClassGrammarState(std::string_view text)
    : scanner(text, class_keywords(), TokenClass::QualifiedIdentifier, false), reader(scanner) {}

ClassGrammarState::~ClassGrammarState() = default;

// Records a span for a statement whose only trace is a changed direction or a new raw line. If the
// handler recorded one itself, its first line is already claimed and the call here does nothing.
void ClassGrammarState::after_statement(const Token& first, std::size_t raw_lines_before,
                                        Direction direction_before) {
    if (result.model.direction != direction_before) {
        record_statement_span(*this, first.line, first.line, "@direction", false);
        return;
    }
    if (result.raw_lines.size() <= raw_lines_before) return;
    // Include statements stay in raw_lines but get no span.
    if (is_include_statement(result.raw_lines[raw_lines_before])) return;
    record_statement_span(*this, first.line, std::max(first.line, scanner.last_consumed_line()),
                          "@directive:d" + util::decimal_text(raw_lines_before + 1), false);
}

bool ClassGrammarState::keeps_package_paths() {
    for (; pragma_lines_seen_ < result.raw_lines.size(); ++pragma_lines_seen_) {
        if (result.raw_lines[pragma_lines_seen_] == kUseIntermediatePackagesOff) keeps_package_paths_ = true;
    }
    return keeps_package_paths_;
}

// Brings the index up to date with classes added since the last call, then looks the name up; null
// means no class has it. A class already indexed keeps its old name here until
// forget_display_names is called, and that call also ends the use of a returned pointer.
const std::vector<std::size_t>* ClassGrammarState::classes_named(std::string_view display_name) {
    const auto& classes = result.model.classes;
    // Fewer classes than were indexed means stored positions may point past the end, so the index
    // starts over.
    if (named_classes_seen_ > classes.size()) forget_display_names();
    for (; named_classes_seen_ < classes.size(); ++named_classes_seen_) {
        const std::string_view name = classdiag::display_name_of(classes[named_classes_seen_]);
        auto found = classes_by_name_.find(name);
        if (found == classes_by_name_.end()) found = classes_by_name_.emplace(std::string(name), std::vector<std::size_t>{}).first;
        // Several classes may share a display name, so each name keeps a list of positions in
        // ascending order.
        found->second.push_back(named_classes_seen_);
    }
    const auto found = classes_by_name_.find(display_name);
    return found == classes_by_name_.end() ? nullptr : &found->second;
}

void ClassGrammarState::forget_display_names() noexcept {
    classes_by_name_.clear();
    named_classes_seen_ = 0;
}

// Built once, even with several threads parsing, and never changed after that, so the returned
// span stays valid while scanners use it. The vector holds views only, so the words must come from
// storage that lasts as long.
std::span<const std::string_view> class_keywords() {
    static std::vector<std::string_view> keywords;
    static std::once_flag built;
    std::call_once(built, [] {
        std::vector<std::string_view> words;
        collect_class_keyword_words(words);
        words.push_back("note");
        words.push_back("as");
        words.push_back("title");
        for (std::string_view w : setting_keywords()) words.push_back(w);
        for (std::string_view w : {"url", "remove", "restore", "set", "caption", "mainframe", "scale", "page", "legend",
                                   "endlegend", "header", "endheader", "footer", "endfooter", "json"}) {
            words.push_back(w);
        }
        keywords = util::unique_string_views(words);
    });
    return keywords;
}

// Statements outside the frame are not parsed: those before "@startuml" are only noted and
// dropped, and reading stops at "@enduml". Comments ahead of the start are still read.
ClassParseResult parse_class_diagram(std::string_view text) {
    ClassGrammarState state(text);
    bool ended = false;
    bool content_before_start = false;
    Token t = state.reader.next();
    for (;;) {
        if (t.kind == TokenKind::end_of_text) break;
        if (t.kind == TokenKind::line_end) {
            t = state.reader.next();
            continue;
        }
        // Kept for readers such as close_innermost_block that are not given the first token.
        state.statement_line = t.line;
        if (t.kind == TokenKind::comment) {
            read_comment(t, state);
            t = state.reader.next();
            continue;
        }
        if (t.kind == TokenKind::start_uml) {
            state.started = true;
            record_statement_span(state, t.line, t.line, "@prologue", false);
        } else if (!state.started) {
            content_before_start = true;
        } else if (t.kind == TokenKind::end_uml) {
            ended = true;
            record_statement_span(state, t.line, t.line, "@epilogue", true);
            break;
        } else if (state.in_class_body) {
            // Inside a class body every line is a member line, so the statement readers are not
            // tried until the body is closed.
            read_class_body_line(t, state);
        } else if (!dispatch_statement(t, state)) {
            add_unrecognised(t, state);
        }
        t = finish_statement(t, state);
    }
    check_end_of_text(state, text, content_before_start, ended);
    // Spans are not recorded strictly in line order. The stable sort keeps those with the same
    // first line in the order they were recorded.
    std::stable_sort(state.result.statements.begin(), state.result.statements.end(),
                     [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; });
    return std::move(state.result);
}

void record_statement_span(ClassGrammarState& state, std::int32_t first_line, std::int32_t last_line,
                           const std::string& key, bool closing) {
    if (first_line <= 0 || state.claimed_lines.contains(first_line)) return;
    for (std::int32_t line = first_line; line <= std::max(first_line, last_line); ++line) state.claimed_lines.insert(line);
    state.result.statements.push_back(
        text::statement_span(first_line, last_line, key, current_scope_name(state), closing));
}

void record_block_spans(ClassGrammarState& state, std::int32_t first_line, std::int32_t last_line,
                        const std::string& key) {
    if (first_line < last_line) {
        record_statement_span(state, first_line, last_line - 1, key, false);
        record_statement_span(state, last_line, last_line, key, true);
        return;
    }
    record_statement_span(state, first_line, first_line, key, false);
}

// Keeps the stacks in step: block_stack records the kind of each open block, and that kind tells
// whether together_stack or package_stack loses its top entry.
void close_innermost_block(ClassGrammarState& state) {
    const std::int32_t line = state.statement_line;
    if (state.block_stack.empty()) {
        state.result.diagnostics.push_back(make_unmatched_delimiter_warning(line, 1, state.scanner.line_text(line)));
        return;
    }
    // Read before the pops, while the block being closed is still the current scope; afterwards
    // the name would be that of the enclosing one.
    const std::string key = current_scope_name(state);
    const BlockKind kind = state.block_stack.back();
    state.block_stack.pop_back();
    if (kind == BlockKind::together) {
        if (!state.together_stack.empty()) state.together_stack.pop_back();
    } else if (!state.package_stack.empty()) {
        state.package_stack.pop_back();
    }
    // Recorded after the pops, so the closing line belongs to the enclosing scope.
    record_statement_span(state, line, line, key, true);
}

void rewind_to(const ScanMark& mark, ClassGrammarState& state) {
    state.scanner.reset_to(mark);
    // A pending token was read from beyond the mark; left in place, it would come out ahead of the
    // text that is about to be read again.
    state.reader.take_pending();
}

std::string_view statement_text_at(const Token& token, const ClassGrammarState& state) {
    const std::string_view line = state.scanner.line_text(token.line);
    // Columns count from 1, so column 5 is offset 4; lower values are taken as the start of the
    // line.
    const std::size_t at = token.column > 1 ? static_cast<std::size_t>(token.column - 1) : 0;
    if (at >= line.size()) return {};
    return util::trim_ascii(line.substr(at));
}

// Works from the stored line and leaves the scanner where it is, unlike keyword_and_rest.
std::string together_line_text(const Token& token, const ClassGrammarState& state) {
    const std::string_view line = state.scanner.line_text(token.line);
    // A token of 8 characters at column 3 ends at offset 2 + 8 = 10, and the line's length caps
    // this.
    const std::size_t after = std::min(line.size(), static_cast<std::size_t>(std::max(token.column, 1) - 1) + token.text.size());
    std::string out(token.kind == TokenKind::keyword ? token.keyword : token.text);
    out.append(util::trim_ascii_right(line.substr(after)));
    return out;
}

void read_block_comment(const Token& token, ClassGrammarState& state) {
    const std::string_view text = state.scanner.text();
    const std::size_t start = static_cast<std::size_t>(token.text.data() - text.data());
    // The token's text runs from after "/'" to before "'/" when it closed.
    const std::size_t end = start + token.text.size();
    const bool closed = end + 2 <= text.size() && text.substr(end, 2) == "'/";
    // An unclosed comment is not kept as trivia; check_end_of_text reports it.
    if (!closed) return;
    for (text::TriviaLine& line : text::split_trivia_lines(token.line, token.text)) {
        state.result.trivia.push_back(std::move(line));
    }
}

namespace {

// The marker prefixes without the comment's apostrophe.
constexpr std::string_view kClassDefPrefix = diagram::plantuml::kClassDefMarker.substr(1);
constexpr std::string_view kClassPrefix = diagram::plantuml::kClassMarker.substr(1);

// A style class definition or assignment carried by a comment; true when
// the comment was one (even one that changes nothing).
bool read_style_directive(const Token& token, std::string_view text, ClassGrammarState& state) {
    if (text.size() > kClassDefPrefix.size() - 1 && text.starts_with(kClassDefPrefix)) {
        classdiag::ClassStyleDef def;
        // A marker that fails to parse is swallowed without a diagnostic, and it does not become
        // trivia either.
        if (parse_classdef_marker(text.substr(kClassDefPrefix.size()), def)) {
            // The key has to be made before def is moved into the model.
            record_statement_span(state, token.line, token.line, text::class_def_key(def.name), false);
            def.line = token.line;
            state.result.model.class_defs.push_back(std::move(def));
        }
        return true;
    }
    if (text.size() > kClassPrefix.size() - 1 && text.starts_with(kClassPrefix)) {
        std::string id;
        std::string style_class;
        if (parse_class_marker(text.substr(kClassPrefix.size()), id, style_class)) {
            // Only classes read so far can be found, so an assignment placed before its class has
            // no effect.
            const auto found = state.class_index.find(id);
            if (found != state.class_index.end()) {
                state.result.model.classes[found->second].css_classes.push_back(style_class);
                record_statement_span(state, token.line, token.line, text::css_class_key(style_class, id), false);
            }
        }
        return true;
    }
    return false;
}

}  // namespace

// Directives and style markers are taken out first; whatever is left is an ordinary comment and is
// kept as trivia.
void read_line_comment(const Token& token, ClassGrammarState& state) {
    if (parse_diagram_directive(token.text)) return;
    if (read_style_directive(token, util::trim_ascii_right(token.text), state)) return;
    const CommentPosition position = block_comment_at_column(state.scanner.line_text(token.line), token.column);
    // A comment that starts where it may not is noted but still kept.
    if (!position.may_start) state.result.diagnostics.push_back(make_trailing_comment_note(token.line));
    text::TriviaLine line;
    line.line = token.line;
    line.text = std::string(util::trim_ascii_right(token.text));
    line.statement_bound = position.text_before;
    state.result.trivia.push_back(std::move(line));
}

void read_comment(const Token& token, ClassGrammarState& state) {
    if (is_block_comment(state.scanner, token)) read_block_comment(token, state);
    else read_line_comment(token, state);
}

}  // namespace diagram::parser::plantuml
