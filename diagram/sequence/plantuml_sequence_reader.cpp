/*
 * Turns the text of a PlantUML sequence diagram into one parse result: the model, the diagnostics,
 * and the spans that tie source lines to statement keys. A loop takes the first token of a
 * statement and offers it to several readers in a fixed order, with messages first and the keyword
 * table near the end. The readers share one context, which holds the scanner position, the open
 * blocks and the model being built. An "@enduml" ends the loop, whether it is met as a token,
 * returned by a reader or flagged in the context. After the loop, open blocks are closed, the
 * model is completed and the context's contents are moved out.
 */
#include "plantuml_sequence_context.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/preprocess.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/token_stream.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/stream_key.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace diagram::parser::plantuml::sequence_grammar {

namespace seq = diagram::sequence;

namespace {

struct SequenceStatementEntry {
    std::string_view keyword;
    SequenceStatementHandler handler;
};

// Feeds both find_handler() and sequence_scanner_keywords(), so a new row makes its word a scanner
// keyword and dispatches it in one step. The array size must match the number of rows, since a
// missing row would leave an entry with an empty keyword and a null handler.
constexpr std::array<SequenceStatementEntry, 29> kStatements{{
    {"title", parse_title_statement},
    {"autonumber", parse_autonumber_statement},
    {"box", parse_box_statement},
    {"create", parse_create_statement},
    {"destroy", parse_destroy_statement},
    {"header", parse_header_footer_statement},
    {"footer", parse_header_footer_statement},
    {"caption", parse_caption_statement},
    {"legend", parse_legend_statement},
    {"ref", parse_ref_statement},
    {"return", parse_return_statement},
    {"activate", parse_activate_statement},
    {"autoactivate", parse_autoactivate_statement},
    {"deactivate", parse_deactivate_statement},
    {"loop", parse_fragment_statement},
    {"alt", parse_fragment_statement},
    {"opt", parse_fragment_statement},
    {"par", parse_fragment_statement},
    {"par2", parse_fragment_statement},
    {"critical", parse_fragment_statement},
    {"break", parse_fragment_statement},
    {"group", parse_fragment_statement},
    {"partition", parse_fragment_statement},
    {"else", parse_fragment_section_statement},
    {"and", parse_fragment_section_statement},
    {"end", parse_end_statement},
    {"note", parse_note_statement},
    {"hnote", parse_note_statement},
    {"rnote", parse_note_statement},
}};

constexpr std::string_view kAutonumberWords[] = {"stop", "resume", "inc"};

// Compares exactly, including case. A null result is not an error yet, because read_statement()
// then tries the participant words.
SequenceStatementHandler find_handler(std::string_view keyword) noexcept {
    for (const SequenceStatementEntry& e : kStatements) {
        if (e.keyword == keyword) return e.handler;
    }
    return nullptr;
}

// The first non-blank byte after the token on its line starts an arrow.
bool arrow_follows(const SequenceParseContext& ctx) {
    const std::string_view text = ctx.scanner.text();
    // Looks ahead on a copy of the offset, so the scanner itself does not move.
    std::size_t p = ctx.scanner.offset();
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    // An arrow on the next line does not count, which keeps a bare keyword at the end of its line
    // a statement.
    if (p >= text.size() || text[p] == '\r' || text[p] == '\n') return false;
    return seq::is_plantuml_arrow_at(text, p);
}

// Good for one run() only, because the results are moved out of the context. The text is held as a
// view and must outlive the reader.
class SequenceReader {
public:
    explicit SequenceReader(std::string_view text) : text_(text), ctx_(text) {}

    SequenceParseResult run();

private:
    // True when "@enduml" ended the statement.
    bool read_statement(const Token& first);
    bool read_word_statement(const Token& first);
    void keep_verbatim(std::string text, int line);

    std::string_view text_;
    SequenceParseContext ctx_;
};

void SequenceReader::keep_verbatim(std::string text, int line) {
    ctx_.directives.push_back(std::move(text));
    // Taken after the push, so the first directive gets ordinal 1. The loop over shared directives
    // in read_statement() numbers them the same way with i + 1.
    ctx_.key_recorder.record(line, text::directive_key(text::directive_ordinal(ctx_.directives.size())));
}

// Returns true when the statement was taken whole. Otherwise the scanner is back just behind the
// first token, so the next reader sees the line untouched.
bool SequenceReader::read_word_statement(const Token& first) {
    StatementScanner& scanner = ctx_.scanner;
    const ScanMark mark = scanner.mark();
    // "ignore" and "hide" are not in sequence_scanner_keywords(), so they are matched by their
    // text in either case rather than by keyword.
    if (iequals_ascii(first.text, "ignore")) {
        const std::string rest = scanner.rest_of_line();
        if (iequals_ascii(rest, "newpage")) {
            keep_verbatim(std::string(first.text) + " " + rest, first.line);
            return true;
        }
    } else if (first.kind == TokenKind::keyword && first.keyword == "newpage") {
        const std::string rest = scanner.rest_of_line();
        std::string kept(first.text);
        if (!rest.empty()) kept += " " + rest;
        kept += read_brace_block(scanner, rest, &ctx_.diagnostics);
        keep_verbatim(std::move(kept), first.line);
        return true;
    } else if (first.kind == TokenKind::keyword && first.keyword == "mainframe") {
        ctx_.state.mainframe = diagram::plantuml::unescape_line_text(scanner.rest_of_line());
        ctx_.key_recorder.record(first.line, text::setting_key("mainframe"));
        return true;
    } else if (iequals_ascii(first.text, "hide")) {
        const std::string phrase = std::string(first.text) + " " + scanner.rest_of_line();
        if (iequals_ascii(phrase, "hide footbox")) {
            ctx_.state.hide_footbox = true;
            ctx_.key_recorder.record(first.line, text::setting_key("hide footbox"));
            return true;
        }
        if (iequals_ascii(phrase, "hide unlinked")) {
            ctx_.state.hide_unlinked = true;
            ctx_.key_recorder.record(first.line, text::setting_key("hide unlinked"));
            return true;
        }
    }
    // An "ignore" or "hide" with some other phrase has already consumed its line here, for example
    // "hide stereotype", and must give it back.
    scanner.reset_to(mark);
    return false;
}

// The order of attempts decides the meaning: message, word statement, shared statement, keyword
// table, then token kind. Readers without a return value signal "@enduml" through
// ctx_.enduml_seen, which run() checks as well.
bool SequenceReader::read_statement(const Token& first) {
    // Set before the statement is read, so the position does not count a message that this
    // statement adds.
    ctx_.key_recorder.set_position(ctx_.message_count());
    const bool named = first.kind == TokenKind::keyword || first.kind == TokenKind::word;
    // A name followed by an arrow is a message, whatever the word.
    if (named && first.text != "&" && first.text != "/" && arrow_follows(ctx_)) {
        return parse_message_statement(ctx_, first);
    }
    if (named && read_word_statement(first)) return false;

    // The shared reader can change both through the sink, so the values from before the call are
    // needed to see what this statement added.
    const bool started_before = ctx_.startuml_seen;
    const std::size_t directives_before = ctx_.directives.size();
    SharedStatementSink sink{ctx_.directives, ctx_.startuml_seen, nullptr, nullptr, &ctx_.diagnostics};
    const SharedStatementResult shared = read_shared_statement(ctx_.scanner, first, sink);
    if (shared != SharedStatementResult::not_shared) {
        if (shared == SharedStatementResult::unread) {
            ctx_.report_unread_statement(first);
            // A repeated "@startuml" has taken its line already.
            if (ctx_.scanner.line() == first.line && skip_rest_of_statement(ctx_.scanner)) ctx_.enduml_seen = true;
        } else if (!started_before && ctx_.startuml_seen) {
            // Recorded only by the statement that turns startuml_seen on, so a later "@startuml"
            // gets no second prologue key.
            ctx_.key_recorder.record(first.line, "@prologue");
        }
        for (std::size_t i = directives_before; i < ctx_.directives.size(); ++i) {
            ctx_.key_recorder.record(first.line, text::directive_key(text::directive_ordinal(i + 1)));
        }
        return false;
    }

    switch (first.kind) {
        case TokenKind::keyword:
            if (SequenceStatementHandler handler = find_handler(first.keyword)) {
                handler(ctx_, first);
            } else if (seq::is_participant_keyword(first.keyword)) {
                parse_participant_statement(ctx_, first);
            } else {
                report_unread_and_skip_line(ctx_, first);
            }
            return false;
        case TokenKind::word:
            if (first.text == "&") {
                // The marker counts as a statement of its own and the rest of the line is read
                // next. In "& note left: x" the note finds 1 here, while "/" leaves 2;
                // parse_note_statement() then sets it back to 0.
                ctx_.parallel_marker = 1;
                return false;
            }
            if (first.text == "/") {
                ctx_.parallel_marker = 2;
                return false;
            }
            return parse_message_statement(ctx_, first);
        case TokenKind::open_bracket: return parse_edge_message_statement(ctx_, first);
        case TokenKind::open_brace: return parse_anchor_statement(ctx_, first);
        case TokenKind::string: return parse_message_statement(ctx_, first);
        case TokenKind::separator: parse_divider_statement(ctx_, first); return false;
        case TokenKind::ellipsis: parse_delay_statement(ctx_, first); return false;
        case TokenKind::pipe: parse_spacer_statement(ctx_, first); return false;
        default: report_unread_and_skip_line(ctx_, first); return false;
    }
}

SequenceParseResult SequenceReader::run() {
    StatementScanner& scanner = ctx_.scanner;
    for (;;) {
        const Token t = scanner.next_token();
        if (t.kind == TokenKind::end_of_text) break;
        if (t.kind == TokenKind::end_uml) {
            ctx_.enduml_seen = true;
            ctx_.key_recorder.clear_scopes();
            ctx_.statement_spans.push_back(text::statement_span(t.line, t.line, "@epilogue", {}, true));
            break;
        }
        if (t.kind == TokenKind::line_end) continue;
        if (t.kind == TokenKind::comment) {
            // A comment that reads as a diagram directive is neither kept nor marked for
            // continuation lines.
            if (parse_diagram_directive(t.text)) continue;
            ctx_.keep_comment(t);
            ctx_.mark_continuation_lines(t.line);
            continue;
        }
        // These sizes show afterwards whether the statement recorded a span or drew a diagnostic.
        const std::size_t spans_before = ctx_.statement_spans.size();
        const std::size_t diagnostics_before = ctx_.diagnostics.size();
        const bool stop = read_statement(t);
        if (ctx_.statement_spans.size() == spans_before && ctx_.parallel_marker == 0 &&
            !has_unrecognised_on_line(ctx_.diagnostics.data(), ctx_.diagnostics.size(), diagnostics_before, t.line)) {
            // Fallback for statements that record no key themselves, such as autoactivate. A lone
            // "&" or "/" is left out because its marker is still pending, and so is a line
            // reported as unrecognised.
            ctx_.key_recorder.record_positional(t.line);
        }
        ctx_.split_block_span(spans_before, t.line);
        ctx_.mark_continuation_lines(t.line);
        // Nothing after an "@enduml" is read, wherever a statement met it.
        if (stop || ctx_.enduml_seen) break;
    }

    ctx_.close_open_blocks();
    ctx_.sort_participants_by_order();

    bool below_arrow = false;
    for (const std::string& d : ctx_.directives) {
        for (std::string_view value : diagram::plantuml::find_skinparam_values(d, "responseMessageBelowArrow")) {
            // The last value found wins across the directives: "true" followed by "false" ends as
            // false.
            below_arrow = iequals_ascii(value, "true");
        }
    }
    if (!below_arrow) {
        // Without the setting, the flag survives only on messages to self and on those with a
        // border end.
        for (seq::MessageInfo& m : ctx_.state.messages) {
            if (m.from != m.to && !seq::is_border_end(m.from) && !seq::is_border_end(m.to)) m.head_written_left = false;
        }
    }
    seq::complete_model(ctx_.state);

    append_frame_diagnostics(ctx_.diagnostics, scanner, ctx_.startuml_seen, ctx_.enduml_seen,
                             !ctx_.state.messages.empty());
    // A stable sort, so spans that start on the same line stay in the order they were recorded.
    std::stable_sort(ctx_.statement_spans.begin(), ctx_.statement_spans.end(),
                     [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; });
    // Called for the diagnostics it adds, so it has to run before they are moved into the result.
    preprocess_lines(text_, ctx_.diagnostics);

    SequenceParseResult result;
    result.state = std::move(ctx_.state);
    result.diagnostics = std::move(ctx_.diagnostics);
    result.line_participants = std::move(ctx_.line_participants);
    result.statement_spans = std::move(ctx_.statement_spans);
    result.continuation_lines = std::move(ctx_.continuation_lines);
    result.trivia_lines = std::move(ctx_.trivia_lines);
    result.directives = std::move(ctx_.directives);
    return result;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned span stays valid.
std::span<const std::string_view> sequence_scanner_keywords() {
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> all;
        for (const SequenceStatementEntry& e : kStatements) all.push_back(e.keyword);
        // The bound must cover the values of ParticipantKind; a kind numbered 8 or higher would
        // not become a scanner keyword.
        for (std::uint8_t k = 0; k < 8; ++k) all.push_back(seq::participant_keyword(static_cast<seq::ParticipantKind>(k)));
        for (std::string_view w : {"newpage", "mainframe", "as", "over"}) all.push_back(w);
        return util::unique_string_views(all);
    }();
    return words;
}

std::span<const std::string_view> autonumber_keywords() noexcept { return kAutonumberWords; }

SequenceParseResult parse_sequence_document(std::string_view text) {
    SequenceReader reader(text);
    return reader.run();
}

}  // namespace diagram::parser::plantuml::sequence_grammar
