// Statements read as whole lines: directive comments, titles, header,
// footer, caption and legend, kept settings, preprocessor and url lines,
// direction phrases.

#include <array>
#include <charconv>

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/json_blocks.hpp"
#include "diagram/plantuml/scanner.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/state_markers.hpp"
#include "diagram/plantuml/statement_tests.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "state_grammar_context.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml::state_grammar {
namespace {

// The marker prefixes without the comment's apostrophe.
constexpr std::string_view kClassDefMarker = diagram::plantuml::kStateClassDefMarker.substr(1);
constexpr std::string_view kClickMarker = diagram::plantuml::kStateClickMarker.substr(1);
constexpr std::string_view kClassMarker = diagram::plantuml::kStateClassMarker.substr(1);

}  // namespace

// Tries the line-based readers in turn and returns true once one of them has consumed the
// statement. Readers that return true have already skipped their own lines, except
// read_directive_comment, whose skip is done here. The paths that return false never call
// skip_lines_through, so the caller can still read the line as tokens.
bool StateGrammar::read_line_statement() {
    const std::string_view rest = lexer_.line_rest();
    const std::string_view text = util::trim_ascii(rest);
    if (text.empty()) return false;
    const std::int32_t line = lexer_.line();
    // Must run before the apostrophe test below: marker comments begin with an apostrophe too and
    // would otherwise be passed over as ordinary comments.
    if (read_directive_comment(text, line)) {
        skip_lines_through(line);
        return true;
    }
    if (text.starts_with('\'') || text.starts_with('@')) return false;
    if (read_decoration(text, line) || read_kept_setting(text, line) || read_title(text, line) ||
        read_bang_or_url_line(text, line)) {
        return true;
    }
    const std::optional<DirectionKind> direction = direction_of_phrase(text);
    if (!direction) return false;
    // The direction is set in whatever scope is current, but a statement entry under "@direction"
    // is written for the root alone.
    if (context_.at_root()) record_line(line, "@direction");
    context_.set_direction(static_cast<Direction>(*direction));
    skip_lines_through(line);
    return true;
}

// Strips the apostrophe and any blanks after it, then compares the rest with the three markers. A
// recognised marker returns true even if its body does not parse: the line is then consumed, with
// nothing stored and nothing recorded. False means that the comment carries none of the markers.
bool StateGrammar::read_directive_comment(std::string_view text, std::int32_t line) {
    if (text.empty() || text.front() != '\'') return false;
    const std::string_view rest = util::trim_ascii_left(text.substr(1));
    if (rest.size() > kClassDefMarker.size() - 1 && rest.starts_with(kClassDefMarker)) {
        PendingClassDefinition definition;
        if (parse_style_class_body(rest.substr(kClassDefMarker.size()), definition.name, definition.style)) {
            // Recorded before the push below, which moves the definition and its name away.
            record_line(line, text::class_def_key(definition.name));
            definition.line = line;
            // Definitions are queued with their line number instead of being applied here; class
            // assignments are queued in the same way further down.
            class_definitions_.push_back(std::move(definition));
        }
        return true;
    }
    if (rest.size() >= kClickMarker.size() && rest.starts_with(kClickMarker)) {
        if (const auto click = parse_state_click_marker(rest.substr(kClickMarker.size()))) {
            // Kept as written: whoever opens or exports the link checks it.
            StateInfo& state = context_.state(click->id, 0);
            state.link_url = click->url;
            state.link_tooltip = click->tooltip;
            record_line(line, text::click_key(click->id));
        }
        return true;
    }
    if (rest.size() >= kClassMarker.size() && rest.starts_with(kClassMarker)) {
        PendingClassAssignment assignment;
        if (parse_state_class_marker(rest.substr(kClassMarker.size()), assignment.state, assignment.class_name)) {
            // The key is built from both names while they are still in place; the next line moves
            // them out.
            record_line(line, text::class_key(assignment.state, assignment.class_name));
            class_assignments_.push_back(std::move(assignment));
        }
        return true;
    }
    return false;
}

namespace {

// One row per keyword. The member pointer lets a single loop write to whichever chrome string
// belongs to the keyword, and block_allowed says whether the keyword may open a block of several
// lines.
struct DecorationRow {
    std::string_view keyword;
    std::string diagram::DiagramChrome::*field;
    bool block_allowed;
};

const std::array<DecorationRow, 4> kDecorations{{
    {"header", &diagram::DiagramChrome::header, true},
    {"footer", &diagram::DiagramChrome::footer, true},
    {"caption", &diagram::DiagramChrome::caption, false},
    {"legend", &diagram::DiagramChrome::legend, true},
}};

// Longer than the word, begins with it ignoring case, then a space.
bool starts_with_word(std::string_view text, std::string_view word) noexcept {
    // The strict size test rejects the bare word and also keeps the index at word.size() in range.
    // For "title", "title x" matches while "title" and "titles x" do not. A tab after the word
    // does not count as the space.
    return text.size() > word.size() && iequals_ascii(text.substr(0, word.size()), word) && text[word.size()] == ' ';
}

bool is_keyword_line(std::string_view text, std::string_view word) noexcept {
    return iequals_ascii(text, word) || starts_with_word(text, word);
}

}  // namespace

// Finds the row whose keyword opens the line, tries the block form where the row allows it, and
// otherwise takes the rest of the line as the text. To support another keyword, add a row to the
// table; legend alone has extra handling, for its key and its position words.
bool StateGrammar::read_decoration(std::string_view text, std::int32_t line) {
    for (const DecorationRow& row : kDecorations) {
        if (!is_keyword_line(text, row.keyword)) continue;
        // A link line that merely starts with the keyword is given up at once, without trying the
        // remaining rows, so that it can be read as a link.
        if (is_link_line(text)) return false;
        const bool legend = row.keyword == "legend";
        const std::string key = legend ? std::string("@legend") : text::setting_key(row.keyword);
        const std::string_view rest = util::trim_ascii(text.substr(row.keyword.size()));
        // A block is tried when nothing follows the keyword, or when a legend is followed by
        // position words alone. If no block is found, control falls through to the one-line form:
        // "legend top" then becomes a legend whose text is "top".
        if (row.block_allowed && (rest.empty() || (legend && diagram::is_position_words(rest)))) {
            const std::string_view document = document_view();
            const BlockLines block =
                collect_block_lines(document.size(), document, std::min(next_line_offset(), document.size()),
                                    row.keyword);
            if (block.found) {
                const std::int32_t last = line + static_cast<std::int32_t>(block.consumed);
                reading_->chrome.*row.field = join_and_unescape_lines(block.lines);
                // The placement comes from the block form alone; a one-line legend leaves it as it
                // was.
                if (legend) reading_->chrome.legend_placement = diagram::parse_position_words(rest);
                context_.record_multiline_statement(line, last, key);
                skip_lines_through(last);
                return true;
            }
        }
        // Reached with no text when a bare keyword has no block, or may not have one, as with
        // "caption". The line is then left for other readers.
        if (rest.empty()) return false;
        reading_->chrome.*row.field = diagram::plantuml::unescape_line_text(rest);
        record_line(line, key);
        skip_lines_through(line);
        return true;
    }
    return false;
}

// Appends the lines needed to close an open "{" to the statement and returns how many lines after
// the first were taken. The local position is dropped afterwards: the caller moves the lexer by
// adding the returned count to its own line. On failure the statement is unchanged and the count
// is 0.
std::int32_t StateGrammar::append_brace_continuation(std::string_view text, std::int32_t line,
                                                     std::string& statement) {
    const std::string_view document = document_view();
    std::size_t position = std::min(next_line_offset(), document.size());
    const BraceContinuation continuation = read_brace_continuation(text, document.size(), document, position);
    if (continuation.closed) {
        statement += continuation.text;
        return continuation.line_count;
    }
    // A "{" that never balances takes no line after it: they are read as
    // statements, and the line says why.
    reading_->diagnostics.push_back(
        make_swallowed_block_warning(line, line, "no '}' closes the block", line_text(line)));
    return 0;
}

// Keeps a statement as raw text in directives. Each branch settles two things: the full text, and
// the count of further lines it covers. A line that fits none of the named forms gets a last try
// as a decoration block, and false is returned if that is not found either.
bool StateGrammar::read_kept_setting(std::string_view text, std::int32_t line) {
    if (is_link_line(text)) return false;
    std::string statement(text);
    std::int32_t count = 0;
    std::string_view json_name;
    if (setting_statement_matches(text) || starts_with_word(text, "scale")) {
        count = append_brace_continuation(text, line, statement);
    } else if (text.size() > 6 && text.starts_with("<style>")) {
        const std::string_view document = document_view();
        const std::size_t next = std::min(next_line_offset(), document.size());
        // Lines are read ahead only when the closing tag is missing from this line, searched from
        // behind the 7 characters of "<style>", and does occur later. Without that second test an
        // unclosed tag could swallow the rest of the document; as it stands, just this line is
        // kept.
        if (text.find("</style>", 7) == std::string_view::npos && document.find("</style>", next) != std::string_view::npos) {
            std::size_t position = next;
            int lines = 0;
            statement += read_lines_until(document.size(), document, position, "</style>", lines);
            count = lines;
        }
    } else if (is_json_line(text)) {
        count = append_brace_continuation(text, line, statement);
        json_name = json_element_name(text);
        if (!json_name.empty()) {
            // A named JSON element also becomes a state in the current block, and its name then
            // serves as the statement key.
            context_.state(json_name, line);
            context_.place_in_current_block(json_name, true, line);
        }
    } else if (starts_with_word(text, "mainframe")) {
        // One line, kept as written.
    } else {
        const std::string_view document = document_view();
        std::size_t position = std::min(next_line_offset(), document.size());
        DecorationBlock block = read_decoration_block(text, document, position);
        if (!block.found) return false;
        statement = std::move(block.text);
        count = static_cast<std::int32_t>(block.lines_consumed);
    }
    // The number is the directive's place in the list, so it must be taken before the push below.
    // With two directives kept, the next unnamed one gets "d3". Named JSON elements take no such
    // key but still advance the count, as they are pushed too.
    const std::string key = json_name.empty()
                                ? text::directive_key("d" + util::decimal_text(reading_->directives.size() + 1))
                                : text::escape_leading_marker(json_name);
    context_.record_statement(line, line + count, key, false);
    reading_->directives.push_back(std::move(statement));
    skip_lines_through(line + count);
    return true;
}

// The bare word opens a block, while "title " followed by text is a one-line title. Both forms are
// recorded as "@title", and both overwrite a title read earlier.
bool StateGrammar::read_title(std::string_view text, std::int32_t line) {
    if (iequals_ascii(text, "title")) {
        const std::string_view document = document_view();
        const BlockLines block =
            collect_block_lines(document.size(), document, std::min(next_line_offset(), document.size()), "title");
        // Unlike a bare "header", an unclosed title counts as consumed: it leaves a diagnostic,
        // and just its own line is skipped, so the lines below are read as statements of their
        // own.
        if (!block.found) {
            reading_->diagnostics.push_back(report_unclosed_block(line, "title", text));
            skip_lines_through(line);
            return true;
        }
        const std::int32_t last = line + static_cast<std::int32_t>(block.consumed);
        reading_->title = join_and_unescape_lines(block.lines);
        context_.record_multiline_statement(line, last, "@title");
        skip_lines_through(last);
        return true;
    }
    if (starts_with_word(text, "title") && !is_link_line(text)) {
        // Offset 6 is the five letters of "title" plus the space that starts_with_word has
        // checked.
        reading_->title = diagram::plantuml::unescape_line_text(util::trim_ascii(text.substr(6)));
        record_line(line, "@title");
        skip_lines_through(line);
        return true;
    }
    return false;
}

bool StateGrammar::read_bang_or_url_line(std::string_view text, std::int32_t line) {
    if (text.starts_with('!')) {
        // Uses the whole source line instead of the trimmed text, so that the reported column
        // still counts the indentation.
        const std::string_view source = line_text(line);
        reading_->diagnostics.push_back(
            make_unrecognised_statement_warning(line, parser::statediag::first_text_column(source), source));
        skip_lines_through(line);
        return true;
    }
    // Dropped without a diagnostic, in contrast to the lines that begin with "!".
    if (starts_with_word(text, "url") && !is_link_line(text)) {
        skip_lines_through(line);
        return true;
    }
    return false;
}

}  // namespace diagram::parser::plantuml::state_grammar
