/*
 * Splits state diagram text into tokens under one of two rule sets, chosen by the cursor's mode.
 * next_token hands over to mermaid_token or plantuml_token, which test the text at the cursor in a
 * fixed order, move past what they consume and return one token. The order matters because longer
 * or line-wide forms must be tried before their shorter prefixes. The cursor also remembers failed
 * direction and arrow searches, so later calls on the same stretch skip them. TokenStream puts a
 * single pushed-back token in front of this, and peeking lexes ahead and then rewinds.
 */
#include "diagram/statediag/state_lexer.hpp"

#include "diagram/plantuml/state_arrow.hpp"

#include <algorithm>
#include <array>

#include "diagram/parser/line_utils.hpp"
#include "diagram/statediag/state_heads.hpp"
#include "util/text.hpp"
#include "util/unicode.hpp"

namespace diagram::parser::statediag {

namespace {

using diagram::statediag::StateKind;

// Entries are in lower case because mermaid_starts_statement compares the keyword found here with
// lower-case literals, while the lookup in the source text ignores case.
constexpr std::array<std::string_view, 18> kMermaidKeywords{
    "state", "statediagram", "statediagram-v2", "direction", "note", "as", "right", "left", "of",
    "hide", "scale", "acctitle", "accdescr", "click", "href", "classdef", "class", "style",
};
constexpr std::array<std::string_view, 18> kPlantUmlKeywords{
    "state", "direction", "note", "as", "right", "left", "of", "hide", "scale",
    "click", "href", "classdef", "class", "style", "frame", "on", "link", "end",
};

// One stereotype word and its kind. When mermaid is false, stereotype_kind gives the kind only in
// PlantUML mode.
struct StereotypeRow {
    std::string_view word;
    StateKind kind;
    bool mermaid;
};

// The two word lists below repeat these words for each mode, so a new row also needs an entry in
// kPlantUmlStereotypeWords and, if its flag is true, in kMermaidStereotypeWords.
constexpr std::array<StereotypeRow, 14> kStereotypes{{
    {"start", StateKind::Start, false},
    {"end", StateKind::End, false},
    {"choice", StateKind::Choice, true},
    {"fork", StateKind::Fork, true},
    {"join", StateKind::Join, true},
    {"history", StateKind::History, false},
    {"history*", StateKind::DeepHistory, false},
    {"deepHistory", StateKind::DeepHistory, false},
    {"entryPoint", StateKind::EntryPoint, false},
    {"exitPoint", StateKind::ExitPoint, false},
    {"inputPin", StateKind::EntryPoint, false},
    {"outputPin", StateKind::ExitPoint, false},
    {"expansionInput", StateKind::EntryPoint, false},
    {"expansionOutput", StateKind::ExitPoint, false},
}};
constexpr std::array<std::string_view, 14> kPlantUmlStereotypeWords{
    "start", "end", "choice", "fork", "join", "history", "history*", "deepHistory",
    "entryPoint", "exitPoint", "inputPin", "outputPin", "expansionInput", "expansionOutput",
};
constexpr std::array<std::string_view, 3> kMermaidStereotypeWords{"choice", "fork", "join"};

constexpr std::string_view kNewlineText = "\n";

// Mermaid white space: a line feed never counts.
std::size_t space_length(std::string_view text, std::size_t pos) noexcept {
    return util::unicode_space_length(text, pos);
}

// Unlike space_length this accepts a line feed. The end of the text does not count, so a keyword
// that is the very last thing in the text is not taken as followed by space.
bool followed_by_space(std::string_view text, std::size_t pos) noexcept {
    return pos < text.size() && (text[pos] == '\n' || space_length(text, pos) != 0);
}

std::size_t skip_space_from(std::string_view text, std::size_t pos) noexcept {
    while (const std::size_t n = space_length(text, pos)) pos += n;
    return pos;
}

bool is_plain_word_byte(char c) noexcept {
    return is_word_char(c);
}

// Line and column are read from the cursor now, so call this before moving it; otherwise the token
// would report where it ends instead of where it starts.
Token make_token(const StateCursor& cursor, TokenKind kind) {
    Token token;
    token.kind = kind;
    token.line = cursor.line();
    token.column = cursor.column();
    return token;
}

// Moves the cursor over n bytes and sets the token's text to them.
Token take(StateCursor& cursor, TokenKind kind, std::size_t n) {
    Token token = make_token(cursor, kind);
    token.text = cursor.text().substr(cursor.position(), n);
    cursor.advance_by(n);
    return token;
}

// The cursor moves to the line end (before a CR LF or LF).
void move_to_line_end(StateCursor& cursor) {
    parser::Cursor& raw = cursor.raw();
    const std::string_view text = raw.text();
    while (!raw.at_end()) {
        const char c = text[raw.pos];
        if (c == '\n') return;
        // A CR ends the line only when an LF follows; a lone CR is passed over like any other
        // character.
        if (c == '\r' && raw.pos + 1 < text.size() && text[raw.pos + 1] == '\n') return;
        raw.advance();
    }
}

// "%%" comment: its body up to CR or LF, trimmed; the line end stays.
Token percent_comment(StateCursor& cursor) {
    Token token = make_token(cursor, TokenKind::Comment);
    const std::string_view text = cursor.text();
    const std::size_t body = cursor.position() + 2;
    std::size_t end = text.find_first_of("\r\n", body);
    if (end == std::string_view::npos) end = text.size();
    token.text = util::trim_ascii(text.substr(body, end - body));
    // The brace must follow the percent signs directly: "%%{" sets the flag, "%% {" does not,
    // although the trimmed text starts with a brace in both cases.
    token.directive = body < text.size() && text[body] == '{';
    cursor.advance_by(end - cursor.position());
    return token;
}

// Decides whether a keyword found in the text really opens a statement or is just a word; after is
// the offset behind it and must not exceed the text size. Inside a body only the state keywords
// and the v2 header can qualify, so the checks below in_body apply to the top level alone.
bool mermaid_starts_statement(std::string_view text, std::size_t after, std::string_view keyword, bool in_body) {
    if (keyword == "statediagram-v2") return followed_by_space(text, after);
    if (diagram::statediag::is_state_keyword(keyword, in_body)) return followed_by_space(text, after);
    if (in_body) return false;
    if (keyword == "click" || keyword == "href") return true;
    if (keyword == "hide") {
        // The compared phrase is 18 characters long with its leading blank, so exactly one space
        // must separate it from the keyword. The size test comes first so that a shorter rest
        // fails at once.
        return text.size() - after >= 18 && iequals_ascii(text.substr(after, 18), " empty description");
    }
    if (keyword == "acctitle" || keyword == "accdescr") {
        // Spaces may stand before the colon, but a line feed stops the skip, so the colon or brace
        // must be on the keyword's line.
        const std::size_t at = skip_space_from(text, after);
        if (at >= text.size()) return false;
        return text[at] == ':' || (keyword == "accdescr" && text[at] == '{');
    }
    return false;
}

Token word_token(StateCursor& cursor, std::size_t length) {
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.position();
    Token token = make_token(cursor, TokenKind::Identifier);
    std::size_t end = start + length;
    std::size_t resume = end;
    const std::string_view word = text.substr(start, length);
    // The header word is joined with its version suffix here. For "stateDiagram-v2" the length is
    // 12, tail runs to 15 and the token covers all 15 characters. For "stateDiagram-v3" the text
    // stays "stateDiagram", yet resume is also 15, so the suffix is consumed and does not come
    // back as tokens of its own.
    if (iequals_ascii(word, "statediagram") && end < text.size() && text[end] == '-') {
        std::size_t tail = end + 1;
        while (tail < text.size() && is_plain_word_byte(text[tail])) ++tail;
        if (iequals_ascii(text.substr(end + 1, tail - end - 1), "v2")) end = tail;
        resume = tail;
    }
    token.text = text.substr(start, end - start);
    cursor.advance_by(resume - start);
    const std::span<const std::string_view> table = keyword_table(cursor.mode());
    if (const auto keyword = find_keyword_ci(table.data(), table.size(), token.text)) {
        token.kind = TokenKind::Keyword;
        token.keyword = *keyword;
        if (cursor.mode() == StateLexMode::Mermaid) {
            // The test looks from resume, behind any consumed suffix, not from the end of the
            // token's text. PlantUML keywords leave this flag as it was.
            token.starts_statement = mermaid_starts_statement(text, resume, *keyword, cursor.in_block());
        }
    }
    return token;
}

Token other_token(StateCursor& cursor) {
    const std::string_view text = cursor.text();
    std::size_t n = util::utf8_sequence_length(static_cast<unsigned char>(text[cursor.position()]));
    // Take a whole UTF-8 character so that its bytes are not split over several tokens; the limit
    // covers a sequence cut short by the end of the text.
    n = std::min(n, text.size() - cursor.position());
    return take(cursor, TokenKind::Other, n);
}

// "-->" is an arrow, any other "--" a region separator.
Token dash_token(StateCursor& cursor) {
    const std::string_view rest = cursor.text().substr(cursor.position());
    if (rest.starts_with("-->")) return take(cursor, TokenKind::Arrow, 3);
    return take(cursor, TokenKind::DoubleDash, 2);
}

// The rest of the line, when it names a direction, as one token.
std::optional<Token> direction_line(StateCursor& cursor) {
    const std::string_view text = cursor.text();
    const std::size_t pos = cursor.position();
    // A suffix of a line without the phrase has none either.
    if (pos >= cursor.no_direction_from && pos <= cursor.no_direction_line_end &&
        cursor.no_direction_line_end != static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    std::size_t line_end = text.find('\n', pos);
    if (line_end == std::string_view::npos) line_end = text.size();
    const std::string_view rest = text.substr(pos, line_end - pos);
    bool body_rules = cursor.in_block();
    if (rest.size() >= 2 && rest.starts_with("%%")) {
        std::size_t back = pos;
        while (back > 0 && (text[back - 1] == ' ' || text[back - 1] == '\t' || text[back - 1] == '\r')) --back;
        // At the start of a line the percent signs open a comment, which is left to
        // percent_comment. Behind other text on the line the search for a direction goes on.
        if (back == 0 || text[back - 1] == '\n') return std::nullopt;
        body_rules = false;
        if (cursor.in_block()) body_rules = true;
    }
    if (!body_rules) {
        // Outside a block, a link keyword or a quoted string closed on this line keeps the line
        // from being swallowed whole, so it is split into its own tokens.
        if (diagram::statediag::starts_with_link_keyword(rest)) return std::nullopt;
        if (rest.starts_with('"') && rest.find('"', 1) != std::string_view::npos) return std::nullopt;
    } else {
        if (rest.starts_with('#')) return std::nullopt;
        const std::size_t n = token_length(rest, 0, TokenClass::NameToBrace);
        const std::span<const std::string_view> table = keyword_table(StateLexMode::Mermaid);
        if (const auto keyword = find_keyword_ci(table.data(), table.size(), rest.substr(0, n))) {
            // Inside a block, a keyword that opens a statement wins over a direction phrase later
            // in the line. "note" is the exception: such a line still goes through the phrase
            // search.
            if (*keyword != "note" && diagram::statediag::is_state_keyword(*keyword, true) &&
                mermaid_starts_statement(text, pos + n, *keyword, true)) {
                return std::nullopt;
            }
        }
    }
    if (!diagram::statediag::find_direction_phrase(rest)) {
        // Remember the miss from pos to the line end, so that the following tokens of this line do
        // not search it again. The earlier returns record nothing, because they depend on what
        // stands at this position and a later one may still match.
        cursor.no_direction_line_end = line_end;
        cursor.no_direction_from = pos;
        return std::nullopt;
    }
    return take(cursor, TokenKind::DirectionLine, rest.size());
}

Token mermaid_token(StateCursor& cursor) {
    const std::string_view text = cursor.text();
    while (const std::size_t n = space_length(text, cursor.position())) cursor.advance_by(n);
    if (cursor.at_end()) return make_token(cursor, TokenKind::End);
    const std::size_t pos = cursor.position();
    const char c = text[pos];
    if (c == '\n') {
        Token token = make_token(cursor, TokenKind::Newline);
        token.text = kNewlineText;
        cursor.advance_by(1);
        return token;
    }
    // This has to run before the comment and word tests, since it takes the whole rest of the
    // line. It declines a "%%" at the line start, which the next test then picks up.
    if (std::optional<Token> direction = direction_line(cursor)) return *direction;
    if (text.substr(pos).starts_with("%%")) return percent_comment(cursor);
    if (const auto comment = diagram::statediag::comment_start_at(text, pos, cursor.in_block())) {
        Token token = make_token(cursor, TokenKind::Comment);
        // The offset is limited to the comment's length, so a comment with no body gives an empty
        // text and the subtraction below cannot wrap around.
        const std::size_t body = std::min(pos + comment->body_offset, pos + comment->length);
        token.text = util::trim_ascii(text.substr(body, pos + comment->length - body));
        move_to_line_end(cursor);
        return token;
    }
    if (c == ':') return take(cursor, text.substr(pos).starts_with(":::") ? TokenKind::TripleColon : TokenKind::Colon,
                              text.substr(pos).starts_with(":::") ? 3 : 1);
    if (c == '{') return take(cursor, TokenKind::OpenBrace, 1);
    // Outside a block a closing brace is no CloseBrace token; it falls through to the later tests.
    if (c == '}' && cursor.in_block()) return take(cursor, TokenKind::CloseBrace, 1);
    // A quote forms a string only outside a block and only if it closes before the line feed.
    // Otherwise the quote falls through and the characters behind it are lexed on their own.
    if (c == '"' && !cursor.in_block()) {
        const std::size_t close = text.find_first_of("\"\n", pos + 1);
        if (close != std::string_view::npos && text[close] == '"') {
            Token token = make_token(cursor, TokenKind::QuotedString);
            token.text = text.substr(pos + 1, close - pos - 1);
            cursor.advance_by(close + 1 - pos);
            return token;
        }
    }
    if (text.substr(pos).starts_with("[*]")) return take(cursor, TokenKind::Terminal, 3);
    if (text.substr(pos).starts_with("--")) return dash_token(cursor);
    if (const std::size_t n = token_length(text, pos, TokenClass::NameToBrace)) return word_token(cursor, n);
    return other_token(cursor);
}

// Looks backwards over blanks and CRs, so an indented position still counts as a line start, as
// does the beginning of the text.
bool at_line_start(std::string_view text, std::size_t pos) noexcept {
    while (pos > 0) {
        const char c = text[pos - 1];
        if (c == '\n') return true;
        if (c != ' ' && c != '\t' && c != '\r') return false;
        --pos;
    }
    return true;
}

bool is_colour_delimiter(char c) noexcept {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '<' || c == '{' || c == '}';
}

// Also used for line styles and "@start" markers, as these end at the same delimiters. In "#red {"
// it stops at the blank and the token is "#red".
std::size_t colour_word_end(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size() && !is_colour_delimiter(text[pos])) ++pos;
    return pos;
}

// "/'" at a line start up to "'/", the end of the text, or a line end before
// a "@start"/"@end" line.
Token block_comment(StateCursor& cursor) {
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.position();
    Token token = make_token(cursor, TokenKind::Comment);
    token.block_comment = true;
    // Start behind the opening pair, so that its quote cannot serve as the first half of the
    // closing "'/": the text "/'/" stays open.
    std::size_t at = start + 2;
    while (true) {
        if (at >= text.size()) {
            token.unterminated = true;
            token.text = text.substr(start);
            cursor.advance_by(text.size() - start);
            return token;
        }
        if (text.substr(at).starts_with("'/")) {
            token.text = text.substr(start, at + 2 - start);
            cursor.advance_by(at + 2 - start);
            return token;
        }
        if (text[at] == '\n') {
            // Blank lines and indentation are skipped before looking for the marker, so it need
            // not stand directly on the next line.
            std::size_t next = at + 1;
            while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r' ||
                                          text[next] == '\n')) {
                ++next;
            }
            const std::string_view after = text.substr(next);
            if (after.starts_with("@start") || after.starts_with("@end")) {
                token.unterminated = true;
                token.text = text.substr(start, at - start);
                // The line feed is consumed but left out of the text, and the marker then stands
                // at a line start as its test demands. For "/' a" followed by "@enduml" the text
                // is "/' a" and the cursor goes to offset 5.
                cursor.advance_by(at + 1 - start);
                return token;
            }
        }
        ++at;
    }
}

// The loop repeats only for a "[" that opens no known form; all other paths return a token.
Token plantuml_token(StateCursor& cursor) {
    const std::string_view text = cursor.text();
    while (true) {
        cursor.raw().skip_blanks_and_cr();
        if (cursor.at_end()) return make_token(cursor, TokenKind::End);
        const std::size_t pos = cursor.position();
        const std::string_view rest = text.substr(pos);
        const char c = text[pos];
        if (rest.starts_with("%%")) return percent_comment(cursor);
        // Block comments, apostrophe comments and diagram markers count only at a line start; the
        // same characters further along a line go on to the tests below.
        if (at_line_start(text, pos)) {
            if (rest.starts_with("/'")) return block_comment(cursor);
            if (c == '\'') {
                Token token = make_token(cursor, TokenKind::Comment);
                std::size_t end = text.find('\n', pos);
                if (end == std::string_view::npos) end = text.size();
                token.text = text::strip_one_leading_blank(util::trim_ascii_right(text.substr(pos + 1, end - pos - 1)));
                move_to_line_end(cursor);
                return token;
            }
            if (rest.starts_with("@start") || rest.starts_with("@end")) {
                Token token = make_token(cursor, TokenKind::DiagramMarker);
                // Only the first word is kept: "@startuml name" gives "@startuml", and the rest of
                // the line is dropped.
                token.text = text.substr(pos, colour_word_end(text, pos) - pos);
                move_to_line_end(cursor);
                return token;
            }
        }
        switch (c) {
            case '#': {
                if (rest.starts_with("##")) {
                    std::size_t at = pos + 2;
                    if (at < text.size() && text[at] == '[') {
                        // A bracket part is stepped over as a unit, so blanks or braces inside it
                        // do not end the token. In "##[bold]red" at moves from 2 to 8 and the
                        // token takes all 11 characters. If the bracket does not close on this
                        // line, the usual delimiters apply from the bracket on.
                        const std::size_t close = text.find_first_of("]\n", at);
                        if (close != std::string_view::npos && text[close] == ']') at = close + 1;
                    }
                    return take(cursor, TokenKind::LineStyle, colour_word_end(text, at) - pos);
                }
                return take(cursor, TokenKind::Color, colour_word_end(text, pos + 1) - pos);
            }
            case '|':
                if (rest.starts_with("||")) return take(cursor, TokenKind::DoubleBar, 2);
                break;
            case '\n': {
                Token token = make_token(cursor, TokenKind::Newline);
                token.text = kNewlineText;
                cursor.advance_by(1);
                return token;
            }
            case ':':
                if (rest.starts_with(":::")) return take(cursor, TokenKind::TripleColon, 3);
                return take(cursor, TokenKind::Colon, 1);
            case '{': return take(cursor, TokenKind::OpenBrace, 1);
            case '}': return take(cursor, TokenKind::CloseBrace, 1);
            case '"': {
                Token token = make_token(cursor, TokenKind::QuotedString);
                std::size_t close = text.find_first_of("\"\n", pos + 1);
                // Unlike in Mermaid mode, a string without a closing quote is accepted and runs to
                // the end of the line or text.
                if (close == std::string_view::npos) close = text.size();
                std::size_t text_end = close;
                // The CR of a CR LF belongs to the line end, not to the string. With an open
                // quote, ab, CR and LF, close is 4 and text_end 3, so the text is "ab" and the
                // cursor stops before the CR.
                if (text_end > pos + 1 && text[text_end - 1] == '\r' && close < text.size() && text[close] == '\n') {
                    --text_end;
                }
                token.text = text.substr(pos + 1, text_end - pos - 1);
                const bool closed = close < text.size() && text[close] == '"';
                cursor.advance_by((closed ? close + 1 : text_end) - pos);
                return token;
            }
            case '<':
                if (rest.starts_with("<<")) {
                    Token token = make_token(cursor, TokenKind::Bracketed);
                    const std::size_t close = rest.find(">>");
                    const std::size_t line_end = std::min(rest.find_first_of("\r\n"), rest.size());
                    // The closing pair counts only on the same line; without it the token takes
                    // the rest of the line. "<<choice>> x" has close at 8, so n is 10.
                    const std::size_t n = close != std::string_view::npos && close < line_end ? close + 2 : line_end;
                    token.text = rest.substr(0, n);
                    cursor.advance_by(n);
                    return token;
                }
                break;
            case '[': {
                if (rest.starts_with("[*]")) return take(cursor, TokenKind::Terminal, 3);
                if (rest.starts_with("[H*]")) return take(cursor, TokenKind::DeepHistory, 4);
                if (rest.starts_with("[H]")) return take(cursor, TokenKind::History, 3);
                if (rest.starts_with("[[")) {
                    Token token = make_token(cursor, TokenKind::Bracketed);
                    std::size_t close = rest.find_first_of("]\n", 2);
                    if (close == std::string_view::npos || rest[close] == '\n') {
                        close = std::min(rest.find_first_of("\r\n", 2), rest.size());
                    }
                    // The brackets are left out of the text here, whereas the "<<" form keeps its
                    // own, which lets readers of the shared Bracketed kind tell the two apart.
                    token.text = rest.substr(2, close - 2);
                    std::size_t n = close;
                    // Up to two closing brackets are consumed, so "[[a]" ends after its single
                    // one. At a line end there are none and the cursor stops there.
                    for (int k = 0; k < 2 && n < rest.size() && rest[n] == ']'; ++k) ++n;
                    cursor.advance_by(n);
                    return token;
                }
                // Any other opening bracket is dropped without a token and lexing goes on behind
                // it.
                cursor.advance_by(1);
                continue;
            }
            default: break;
        }
        const bool known_miss = pos >= cursor.no_arrow_from && pos < cursor.no_arrow_until;
        if (rest.front() == '<' || (rest.front() == '-' && !known_miss)) {
            const parser::plantuml::StateArrow arrow = parser::plantuml::match_state_arrow(text, pos);
            if (arrow.found) return take(cursor, TokenKind::Arrow, arrow.length);
            if (rest.front() == '-') {
                // A failed match holds for the whole run of dashes. If four dashes at offset 10
                // give no arrow, the range is 10 to 14, and after dash_token has taken two, the
                // call at 12 skips the match. This keeps long dash lines from being scanned again
                // for each pair.
                cursor.no_arrow_from = pos;
                cursor.no_arrow_until = pos + std::min(rest.find_first_not_of('-'), rest.size());
            }
        }
        if (rest.starts_with("--")) return dash_token(cursor);
        if (const std::size_t n = token_length(text, pos, TokenClass::QualifiedIdentifier)) {
            return word_token(cursor, n);
        }
        return other_token(cursor);
    }
}

}  // namespace

StateCursor::StateCursor(std::string_view text, StateLexMode mode) noexcept : cursor_(text), mode_(mode) {}

// A negative or zero count does nothing, and a count past the end stops at the end of the text.
void StateCursor::skip_chars(std::int64_t n) noexcept {
    for (std::int64_t i = 0; i < n && !cursor_.at_end(); ++i) cursor_.advance();
}

void StateCursor::advance_by(std::size_t n) noexcept {
    for (std::size_t i = 0; i < n && !cursor_.at_end(); ++i) cursor_.advance();
}

// The mode picks what counts as spacing. Mermaid uses the same Unicode test as mermaid_token,
// which leaves line feeds in place.
void StateCursor::skip_spacing() noexcept {
    if (mode_ == StateLexMode::PlantUml) {
        cursor_.skip_blanks_and_cr();
        return;
    }
    while (const std::size_t n = space_length(text(), cursor_.pos)) advance_by(n);
}

std::string_view StateCursor::line_rest() const noexcept {
    // The offset is limited to the text size because substr throws beyond it, which would end the
    // program in a noexcept function. Without a line feed the rest of the text is returned, and a
    // CR before the line feed stays in.
    const std::string_view rest = text().substr(std::min(cursor_.pos, text().size()));
    return rest.substr(0, rest.find('\n'));
}

void StateCursor::skip_lines(int n) noexcept { cursor_.skip_lines(n); }

Token next_token(StateCursor& cursor) {
    if (cursor.mode() == StateLexMode::PlantUml) return plantuml_token(cursor);
    return mermaid_token(cursor);
}

// Only the raw cursor is rewound. The remembered direction and arrow misses stay, since they
// describe the text and not the position, and the real call that follows can use them.
Token peek_token(StateCursor& cursor) {
    const parser::CursorMark mark = cursor.raw().mark();
    Token token = next_token(cursor);
    cursor.raw().restore(mark);
    return token;
}

Token next_reference_token(StateCursor& cursor) {
    if (cursor.mode() == StateLexMode::Mermaid) {
        cursor.skip_spacing();
        const std::size_t pos = cursor.position();
        // A name read this way is an Identifier even if it spells a keyword, and reference_end
        // records where it stopped. If no name starts here, the ordinary lexer takes over and
        // reference_end keeps its old value.
        if (const std::size_t n = token_length(cursor.text(), pos, TokenClass::NameToColon)) {
            Token token = take(cursor, TokenKind::Identifier, n);
            cursor.reference_end = pos + n;
            return token;
        }
    }
    return next_token(cursor);
}

// A pushed-back token goes out first and leaves the cursor where it is.
Token TokenStream::next() {
    if (pushed_) {
        Token token = *pushed_;
        pushed_.reset();
        return token;
    }
    return next_token(*cursor_);
}

// There is one slot only: a second call before next() or take_pushed() replaces the first token.
void TokenStream::push_back(const Token& token) noexcept { pushed_ = token; }

TokenKind TokenStream::peek_kind() {
    if (pushed_) return pushed_->kind;
    // Nothing is stored from this look ahead, so the next call to next() lexes the same token
    // again.
    return peek_token(*cursor_).kind;
}

// Empties the slot without reading from the cursor; with nothing pushed back the result is empty.
std::optional<Token> TokenStream::take_pushed() noexcept {
    std::optional<Token> token = pushed_;
    pushed_.reset();
    return token;
}

// The spans returned here and by stereotype_words refer to constants with static storage, so they
// stay valid for the whole run.
std::span<const std::string_view> keyword_table(StateLexMode mode) noexcept {
    if (mode == StateLexMode::PlantUml) return kPlantUmlKeywords;
    return kMermaidKeywords;
}

std::span<const std::string_view> stereotype_words(StateLexMode mode) noexcept {
    if (mode == StateLexMode::PlantUml) return kPlantUmlStereotypeWords;
    return kMermaidStereotypeWords;
}

// The comparison respects case, so "deepHistory" matches and "deephistory" does not. A word known
// only to PlantUML gives Normal in Mermaid mode, just like an unknown word, so callers cannot tell
// the two apart by the result.
StateKind stereotype_kind(std::string_view word, StateLexMode mode) noexcept {
    for (const StereotypeRow& row : kStereotypes) {
        if (row.word != word) continue;
        return row.mermaid || mode == StateLexMode::PlantUml ? row.kind : StateKind::Normal;
    }
    return StateKind::Normal;
}

// Keywords are accepted as names, so a state may be called "note" or "end". Token kinds that
// cannot stand at the end of a transition, such as Arrow or Newline, give an empty result.
std::optional<Endpoint> endpoint_of(const Token& token) noexcept {
    switch (token.kind) {
        case TokenKind::Keyword:
        case TokenKind::Identifier: return Endpoint{EndpointKind::Named, token.text, {}};
        case TokenKind::Terminal: return Endpoint{EndpointKind::Terminal, {}, {}};
        case TokenKind::History: return Endpoint{EndpointKind::History, {}, {}};
        case TokenKind::DeepHistory: return Endpoint{EndpointKind::DeepHistory, {}, {}};
        default: return std::nullopt;
    }
}

}  // namespace diagram::parser::statediag
