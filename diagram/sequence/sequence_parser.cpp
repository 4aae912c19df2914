/*
 * Reads Mermaid sequence text into a model, together with diagnostics, kept comments and a record
 * of which source lines hold which statements. run drives the steps in a fixed order: front
 * matter, header, statements, closing of blocks left open, completion of the model, and handing
 * over the statement keys. Each statement begins with a token that dispatch_statement routes to a
 * handler, and the handlers pull further tokens from the lexer base class themselves. Open
 * fragments, boxes and activations are held in members until their end is read or
 * close_open_blocks ends them.
 */
#include "sequence_parser.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/sequence/mermaid_arrows.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <array>

namespace diagram::parser::sequence {

namespace {

namespace seq = diagram::sequence;

struct HandlerRow {
    std::string_view keyword;
    SequenceParser::Handler handler;
};

// Matched by exact keyword in dispatch_statement, after participant keywords have been dealt with.
// The size is written out: a surplus row does not compile, but a missing one leaves an empty
// keyword with a null handler.
const std::array<HandlerRow, 27> kStatementHandlers{{
    {"box", &SequenceParser::parse_box},
    {"create", &SequenceParser::parse_create},
    {"destroy", &SequenceParser::parse_destroy},
    {"links", &SequenceParser::parse_participant_details},
    {"link", &SequenceParser::parse_participant_details},
    {"properties", &SequenceParser::parse_participant_details},
    {"details", &SequenceParser::parse_participant_details},
    {"title", &SequenceParser::parse_title},
    {"accTitle", &SequenceParser::parse_acc_title},
    {"accDescr", &SequenceParser::parse_acc_descr},
    {"autonumber", &SequenceParser::parse_autonumber},
    {"note", &SequenceParser::parse_note},
    {"loop", &SequenceParser::parse_fragment},
    {"alt", &SequenceParser::parse_fragment},
    {"opt", &SequenceParser::parse_fragment},
    {"par", &SequenceParser::parse_fragment},
    {"par_over", &SequenceParser::parse_fragment},
    {"critical", &SequenceParser::parse_fragment},
    {"break", &SequenceParser::parse_fragment},
    {"group", &SequenceParser::parse_fragment},
    {"rect", &SequenceParser::parse_fragment},
    {"else", &SequenceParser::parse_fragment_section},
    {"and", &SequenceParser::parse_fragment_section},
    {"option", &SequenceParser::parse_fragment_section},
    {"end", &SequenceParser::parse_end},
    {"activate", &SequenceParser::parse_activate},
    {"deactivate", &SequenceParser::parse_deactivate},
}};

// Builds a diagnostic of kind Note with warning severity; a line or column of 0 is passed where no
// place is known.
ParseError note_at(std::int32_t line, std::int32_t column, std::string message) {
    ParseError e;
    e.line = line;
    e.column = column;
    e.message = std::move(message);
    e.severity = Severity::Warning;
    e.kind = ParseErrorKind::Note;
    return e;
}

}  // namespace

SequenceParser::SequenceParser(std::string_view text, int skip_lines) : SequenceLexer(text), lines_(text) {
    // Sends the lexer's notes on trailing # comments to the same list as the parser's own
    // diagnostics, in the order they arise.
    notes = &result.diagnostics;
    // The qualified name is needed because the parameter hides the base class method.
    if (skip_lines > 0) SequenceLexer::skip_lines(skip_lines);
}

// Lines count from 1; 0 or less gives an empty view, so a diagnostic without a line can pass
// through.
std::string_view SequenceParser::line_text(std::int32_t line) const noexcept {
    return line > 0 ? lines_.line(static_cast<std::size_t>(line)) : std::string_view{};
}

void SequenceParser::warn(const SequenceToken& at, std::string message, ParseErrorKind kind) {
    ParseError e;
    e.line = at.line;
    e.column = at.column;
    e.message = std::move(message);
    e.severity = Severity::Warning;
    e.kind = kind;
    result.diagnostics.push_back(std::move(e));
}

void SequenceParser::run(std::string_view fallback_title) {
    const FrontMatter front = read_front_matter(lines_);
    // A block that is never closed is not treated as front matter: nothing is taken from it and
    // its lines are read like any others.
    if (!front.unterminated) {
        result.model.front_matter_config =
            front.body.empty() ? std::string() : set_front_matter_title(front.body, "");
        result.diagnostics.insert(result.diagnostics.end(), front.diagnostics.begin(), front.diagnostics.end());
        result.statement_keys.spans = text::collect_front_matter_spans(lines_);
        // The block's lines are YAML, not statements: a "%%" in them is no directive.
        const std::int64_t first_after = static_cast<std::int64_t>(front.line_offset()) + 1;
        if (cursor.line < first_after) SequenceLexer::skip_lines(static_cast<int>(first_after - cursor.line));
    }
    // Without a header the model is not assembled, but keys and directives found so far are still
    // handed over.
    if (read_header()) {
        read_statements();
        close_open_blocks();
        assemble(fallback_title, front);
    }
    hand_over_keys();
}

// Passes over everything before the header except %% comments, which may hold directives. It
// succeeds at the line end that follows the header word.
bool SequenceParser::read_header() {
    bool seen = false;
    while (true) {
        const SequenceToken t = next_token();
        switch (t.kind) {
            case TokenKind::end: return false;
            case TokenKind::comment: read_comment(t); break;
            case TokenKind::line_end:
                if (seen) return true;
                break;
            case TokenKind::keyword:
                // Compares the text as written, so here the header's case matters, although
                // keywords are recognised in any case.
                if (t.text == "sequenceDiagram") {
                    keys.record(t.line, "@header");
                    seen = true;
                }
                break;
            default: break;
        }
    }
}

void SequenceParser::read_statements() {
    while (true) {
        const SequenceToken t = next_token();
        if (t.kind == TokenKind::end) return;
        if (t.kind == TokenKind::semicolon || t.kind == TokenKind::line_end) continue;
        if (t.kind == TokenKind::comment) {
            read_comment(t);
            continue;
        }
        // Both sizes are taken before the handler runs, to tell afterwards what this one statement
        // added.
        const std::size_t keys_before = placements.size();
        const std::size_t diagnostics_before = result.diagnostics.size();
        keys.set_position(message_count());
        dispatch_statement(t);
        // If the handler filed no key of its own and the line drew no unrecognised diagnostic, the
        // statement is recorded by its position among the messages.
        if (placements.size() == keys_before &&
            !has_unrecognised_on_line(result.diagnostics.data(), result.diagnostics.size(), diagnostics_before,
                                      t.line)) {
            keys.record_positional(t.line);
        }
    }
}

void SequenceParser::dispatch_statement(const SequenceToken& first) {
    switch (first.kind) {
        case TokenKind::keyword:
            // The arrow test comes first, so that a participant may be named like a keyword: "loop
            // ->> B: hi" is a message, not the start of a loop.
            if (arrow_follows()) return parse_message(first);
            if (seq::is_participant_keyword(first.keyword)) return parse_participant(first);
            for (const HandlerRow& row : kStatementHandlers) {
                if (row.keyword == first.keyword) return (this->*row.handler)(first);
            }
            return read_unread_statement(first);
        case TokenKind::divider: return parse_divider(first);
        case TokenKind::name: return parse_message(first);
        default: return read_unread_statement(first);
    }
}

void SequenceParser::read_unread_statement(const SequenceToken& first) {
    result.diagnostics.push_back(make_unread_statement_warning(first.line, first.column, true, line_text(first.line)));
    skip_rest_of_line();
}

void SequenceParser::read_comment(const SequenceToken& comment) {
    // A comment that begins with "{" is a directive: it is merged into the configuration and
    // recorded by key instead of being kept as a comment.
    if (!comment.text.empty() && comment.text.front() == '{') {
        std::string key = absorb_directive(comment.text, result.model.front_matter_config, result.directives);
        keys.record(comment.line, key);
        return;
    }
    const std::string_view line = line_text(comment.line);
    // Columns count from 1, so column - 1 characters precede the comment. In "activate A %% x" the
    // column is 12 and the 11 characters before it hold text, which makes the comment trailing.
    // The clamp keeps the length within the line.
    const std::size_t before = std::min(static_cast<std::size_t>(std::max(comment.column - 1, 0)), line.size());
    const bool trailing = line.substr(0, before).find_first_not_of(" \t") != std::string_view::npos;
    if (trailing) result.diagnostics.push_back(make_mermaid_trailing_comment_note(comment.line));
    text::TriviaLine kept;
    kept.line = comment.line;
    kept.text = std::string(comment.text);
    kept.kind = text::kKeptComment;
    kept.statement_bound = trailing;
    result.trivia.push_back(std::move(kept));
}

// Finishes a statement and warns once about what was left on its line. Comments do not count as
// left over.
void SequenceParser::skip_rest_of_line() {
    bool unread = false;
    while (true) {
        const SequenceToken t = next_token();
        if (t.ends_line()) return;
        if (t.kind == TokenKind::comment) continue;
        if (t.kind == TokenKind::semicolon) {
            // A semicolon ends the statement cleanly while nothing unread has been met. After an
            // unread token it no longer does, and the rest of the line is dropped under the one
            // warning.
            if (!unread) return;
            continue;
        }
        if (!unread) {
            add_partially_read_warning(result.diagnostics, covered, t.line, t.column, line_text(t.line));
            unread = true;
        }
    }
}

// For handlers that have already taken a token. If that token ended the statement, another skip
// would swallow the following one.
void SequenceParser::skip_rest_of_line_from(const SequenceToken& read) {
    if (read.ends_line() || read.kind == TokenKind::semicolon) return;
    skip_rest_of_line();
}

// Unlike skip_rest_of_line it adds no warning about unread input, and a semicolon does not stop
// it.
void SequenceParser::skip_line_silently() {
    in_text = false;
    while (!next_token().ends_line()) {
    }
}

// The fragment's own condition belongs to its first section and later sections use
// section_condition, so this has to run before the section is added to the list. The last message
// is included: a start of 3 with a last message of 2 is a section without messages.
seq::FragmentSection make_fragment_section(const OpenFragment& open, std::int32_t last_message) {
    seq::FragmentSection section;
    section.condition = open.fragment.sections.empty() ? open.fragment.condition : open.section_condition;
    section.start_msg_idx = open.section_start;
    section.end_msg_idx = last_message;
    section.order = open.section_order;
    return section;
}

void SequenceParser::close_open_blocks() {
    const std::int32_t last = message_count() - 1;
    // Runs from the innermost fragment outwards, so inner ones take their end order and enter the
    // model before those around them. The event stream relies on that list order to break ties
    // between nested fragments.
    for (auto it = open_fragments.rbegin(); it != open_fragments.rend(); ++it) {
        result.diagnostics.push_back(note_at(
            it->line, it->column, "Unclosed " + std::string(seq::fragment_kind_name(it->fragment.kind)) + " fragment"));
        it->fragment.sections.push_back(make_fragment_section(*it, last));
        it->fragment.end_order = take_order();
        result.model.fragments.push_back(std::move(it->fragment));
    }
    open_fragments.clear();
    for (auto it = open_boxes.rbegin(); it != open_boxes.rend(); ++it) {
        // The message is built before the title is moved into the box.
        result.diagnostics.push_back(note_at(it->line, it->column, "Unclosed box '" + it->title + "'"));
        result.model.boxes.push_back(seq::make_box(std::move(it->title), std::move(it->color), it->number));
    }
    open_boxes.clear();
    for (seq::ActivationInfo& a : seq::close_open_activations(open_activations, last)) {
        result.model.activations.push_back(std::move(a));
    }
    std::vector<ParseError> warnings;
    for (const auto& [name, stack] : open_activations) {
        const auto lines = activation_lines.find(name);
        for (std::size_t p = 0; p < stack.size(); ++p) {
            // Entry p of the participant's stack pairs with entry p of its recorded lines; where
            // there is none, the line is 0.
            const std::int32_t line =
                lines != activation_lines.end() && p < lines->second.size() ? lines->second[p] : 0;
            warnings.push_back(note_at(line, 0, "Unclosed activation for participant '" + name + "'"));
        }
    }
    // Sorting by line and then text makes the output independent of the order in which the
    // container yields its participants.
    std::sort(warnings.begin(), warnings.end(), [](const ParseError& a, const ParseError& b) {
        if (a.line != b.line) return a.line < b.line;
        return a.message < b.message;
    });
    result.diagnostics.insert(result.diagnostics.end(), std::make_move_iterator(warnings.begin()),
                              std::make_move_iterator(warnings.end()));
}

// Merges the # comments gathered by the lexer with the %% comments already kept, then fills in
// what needs the finished model. The stable sort leaves comments on the same line in the order
// they were added.
void SequenceParser::assemble(std::string_view fallback_title, const FrontMatter& front) {
    for (const CommentLine& c : comments) {
        text::TriviaLine kept;
        kept.line = c.line;
        kept.text = c.text;
        kept.kind = text::kKeptComment;
        kept.statement_bound = c.trailing;
        result.trivia.push_back(std::move(kept));
    }
    std::stable_sort(result.trivia.begin(), result.trivia.end(),
                     [](const text::TriviaLine& a, const text::TriviaLine& b) { return a.line < b.line; });
    seq::SequenceModel& model = result.model;
    // A title statement wins, then the caller's fallback, then the title from the front matter.
    if (model.title.empty()) model.title = fallback_title.empty() ? std::string(front.title_text()) : std::string(fallback_title);
    seq::complete_model(model);
    // The arrow kind is worked out from the whole model, so this has to follow complete_model.
    for (seq::MessageInfo& m : model.messages) m.arrow_style = seq::oriented_half_arrow_kind(model, m);
}

// Joins the front matter spans with those of the statements and sorts by first line; spans that
// begin on the same line keep their relative order. It runs last, once every handler has added its
// placements.
void SequenceParser::hand_over_keys() {
    auto& spans = result.statement_keys.spans;
    spans.reserve(spans.size() + placements.size());
    for (text::StatementSpan& p : placements) spans.push_back(std::move(p));
    placements.clear();
    std::stable_sort(spans.begin(), spans.end(), [](const text::StatementSpan& a, const text::StatementSpan& b) {
        return a.first_line < b.first_line;
    });
    for (const DirectiveRecord& d : result.directives) {
        result.model.directives.push_back({d.id, d.text, false});
    }
}

}  // namespace diagram::parser::sequence

namespace diagram::parser {

// Uses a fresh parser for each call, as its state is filled by one run; the result is taken out
// after run has finished.
sequence::SequenceParseResult parse_mermaid_sequence(std::string_view text, int skip_lines,
                                                     std::string_view fallback_title) {
    sequence::SequenceParser parser(text, skip_lines);
    parser.run(fallback_title);
    return parser.take_result();
}

}  // namespace diagram::parser
