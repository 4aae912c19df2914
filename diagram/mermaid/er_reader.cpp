/*
 * Reads an entity-relationship diagram into entities, relationships, styles and diagnostics, and
 * notes which source lines each statement covers. ErScanner hands out one token per call, and
 * ErReader sets its mode beforehand, because the same bytes can be a name in one place and a
 * cardinality in another. The reader takes front matter, then the header, then the statements, and
 * last the comments that the scanner gathered on the way. A statement that cannot be read is
 * reported and skipped to its line end, so the following lines are still read.
 */
#include "diagram/mermaid/er_reader.hpp"

#include "diagram/mermaid/markdown_label_canonical.hpp"

#include "diagram/mermaid/statement_text.hpp"
#include "diagram/parser/included_content.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"
#include "util/unicode.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

namespace diagram {

// Each kind is a bit of its own, so several keys combine by OR: PK and FK give 1 | 2 = 3. Only the
// upper-case spellings match, which is why the reader passes the canonical form.
int er_key_kind(std::string_view word) noexcept {
    if (word == "PK") return 1;
    if (word == "FK") return 2;
    if (word == "UK") return 4;
    return 0;
}

}  // namespace diagram

namespace diagram::erdiag {

// Returns the lowest free number: with "Entity1" and "Entity3" present the result is "Entity2".
// The loop ends because the list is finite.
std::string next_free_entity_name(const std::vector<ErEntity>& entities) {
    for (std::size_t n = 1;; ++n) {
        std::string name = "Entity" + std::to_string(n);
        bool used = false;
        for (const ErEntity& e : entities) {
            if (e.name == name) {
                used = true;
                break;
            }
        }
        if (!used) return name;
    }
}

}  // namespace diagram::erdiag

namespace diagram::parser::erdiag {

namespace {

using T = ErTokenKind;

constexpr std::array<std::string_view, 4> kStatementKeywords{"erDiagram", "style", "classDef", "class"};

// Bytes from 0x80 up count as word bytes, so names in UTF-8 scripts stay in one piece.
bool is_word_byte(char c) noexcept {
    auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

// Narrower than is_word_byte: used to decide where a keyword ends, so a non-ASCII byte ends one.
bool is_ascii_ident(char c) noexcept {
    auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_';
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ci(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// The form at the start of rest, followed by the end or a byte that is no word character.
bool word_form_at(std::string_view rest, std::string_view form) noexcept {
    return starts_with_ci(rest, form) && (rest.size() == form.size() || !is_word_byte(rest[form.size()]));
}

// A cardinality in words and the symbol that the token carries in its place.
struct CardinalityWord {
    std::string_view form;
    std::string_view symbol;
};

// The first match wins, so longer forms must stand before their beginnings. With "one" ahead of
// "one or more", the blank after "one" would already count as a word end; the same holds for
// "many" and "many(1)".
constexpr std::array<CardinalityWord, 13> kCardinalityWords{{
    {"zero or more", "o{"}, {"zero or many", "o{"}, {"one or more", "|{"}, {"one or many", "|{"},
    {"zero or one", "|o"},  {"one or zero", "|o"},  {"only one", "||"},    {"many(1)", "|{"},
    {"many(0)", "o{"},      {"many", "o{"},         {"one", "||"},         {"1+", "|{"},
    {"0+", "o{"},
}};

// All entries are two bytes long, and cardinality_symbol_token relies on that length.
constexpr std::array<std::string_view, 7> kCardinalitySymbols{"||", "|o", "}|", "}o", "o|", "o{", "|{"};

}  // namespace

// Cuts the token out of the text and then moves the cursor to its end. Line and column are passed
// in because advancing changes the cursor's own. A length of 0 leaves the cursor where it is.
ErToken ErScanner::make(ErTokenKind kind, std::size_t start, std::size_t length, std::int32_t line, std::int32_t column) {
    ErToken t;
    t.kind = kind;
    t.text = cursor_.text().substr(start, length);
    t.line = line;
    t.column = column;
    while (cursor_.pos < start + length && !cursor_.at_end()) cursor_.advance();
    return t;
}

// Stops in front of the line end, so the next token after it is still the Newline that ends the
// statement.
std::string_view ErScanner::take_rest_of_line() noexcept {
    const std::size_t from = cursor_.pos;
    while (!cursor_.at_end() && cursor_.peek() != '\r' && cursor_.peek() != '\n') cursor_.advance();
    return cursor_.text().substr(from, cursor_.pos - from);
}

// Where a token starts, and the text from there on.
struct ErScanner::TokenStart {
    std::size_t pos;
    std::int32_t line;
    std::int32_t column;
    std::string_view rest;

    // Gives a zero byte past the end, so looking ahead needs no length test.
    char at(std::size_t k) const noexcept { return k < rest.size() ? rest[k] : '\0'; }
};

namespace {

// A lone `1` before a line or a name stands for exactly one.
bool one_as_cardinality(std::string_view rest) noexcept {
    // rest must not be empty. "1--" and "1 to" pass; "1x", and a "1" with nothing but blanks after
    // it, do not.
    if (rest[0] != '1' || rest.size() <= 1) return false;
    const std::string_view two = rest.substr(1, 2);
    if (two == "--" || two == ".." || two == ".-" || two == "-.") return true;
    if (rest[1] != ' ' && rest[1] != '\t') return false;
    std::size_t k = 1;
    while (k < rest.size() && (rest[k] == ' ' || rest[k] == '\t')) ++k;
    if (k >= rest.size()) return false;
    const char d = rest[k];
    return is_word_byte(d) || d == '"' || d == '\'';
}

}  // namespace

// The order of the attempts decides the meaning. Cardinality symbols come before the braces
// because "}o" and "}|" begin with one, and words come last because word_token takes any byte. At
// the end of the text each further call gives End again.
ErToken ErScanner::next_token() {
    skip_spaces();
    const TokenStart at{cursor_.pos, cursor_.line, cursor_.column, cursor_.text().substr(cursor_.pos)};
    if (cursor_.at_end()) return make(T::End, at.pos, 0, at.line, at.column);
    if (at.rest[0] == '%' && at.at(1) == '%') return comment_token(at);
    if (auto t = punctuation_token(at)) return *t;
    if (auto t = cardinality_symbol_token(at)) return *t;
    if (at.rest[0] == '{') return make(T::LBrace, at.pos, 1, at.line, at.column);
    if (auto t = relationship_word_token(at)) return *t;
    if (auto t = line_token(at)) return *t;
    if (at.rest[0] == '}') return make(T::RBrace, at.pos, 1, at.line, at.column);
    if (mode_ == ErScanMode::AttributeBlock) return attribute_token(at);
    return word_token(at);
}

void ErScanner::skip_spaces() noexcept {
    const std::string_view text = cursor_.text();
    while (!cursor_.at_end()) {
        // A carriage return that is a line end by itself must not be skipped as a space, since
        // punctuation_token has to report it as a Newline.
        if (text[cursor_.pos] == '\r' && line_end_length(text, cursor_.pos) == 1) break;
        std::size_t n = util::unicode_space_length(text, cursor_.pos);
        if (n == 0) break;
        for (std::size_t i = 0; i < n; ++i) cursor_.advance();
    }
}

// A `%%` comment to the end of its line, kept once per line; the token is the line's end.
ErToken ErScanner::comment_token(const TokenStart& at) {
    const std::string_view text = cursor_.text();
    ErComment comment;
    comment.line = at.line;
    // Has to be asked with the position of the "%%": it tells whether a statement stands before
    // the comment on its line.
    comment.trailing = has_text_before_on_line(text, at.pos);
    cursor_.advance();
    cursor_.advance();
    // The cursor is now past "%%". The brace is only looked at, so it remains part of the comment
    // text.
    comment.directive = cursor_.peek() == '{';
    const std::size_t from = cursor_.pos;
    cursor_.skip_to_line_end();
    comment.text = util::trim_ascii(text.substr(from, cursor_.pos - from));
    if (comments_.empty() || comments_.back().line < comment.line) comments_.push_back(comment);
    // A comment on the last line has no line end to return, so End closes the statement in its
    // place.
    if (cursor_.at_end()) return make(T::End, cursor_.pos, 0, cursor_.line, cursor_.column);
    const std::int32_t l = cursor_.line;
    const std::int32_t col = cursor_.column;
    return make(T::Newline, cursor_.pos, 1, l, col);
}

// Line ends, colons, quoted text, commas and (outside attribute blocks) brackets.
std::optional<ErToken> ErScanner::punctuation_token(const TokenStart& at) {
    const std::string_view rest = at.rest;
    const char c = rest[0];
    if (c == '\n' || c == '\r') return make(T::Newline, at.pos, 1, at.line, at.column);
    if (c == ':') {
        // The three-colon mark is tested before the single colon, which would otherwise split it.
        if (at.at(1) == ':' && rest.size() > 2 && rest[2] == ':') return make(T::ClassMark, at.pos, 3, at.line, at.column);
        return make(T::Colon, at.pos, 1, at.line, at.column);
    }
    if (c == '"') {
        // A string also ends at the line end, so a missing quote affects one line only. The token
        // leaves both quotes out, and a closing quote is consumed if it is there.
        std::size_t end = 1;
        while (end < rest.size() && rest[end] != '"' && rest[end] != '\n' && rest[end] != '\r') ++end;
        ErToken t = make(T::Quoted, at.pos + 1, end - 1, at.line, at.column);
        if (!cursor_.at_end() && cursor_.peek() == '"') cursor_.advance();
        return t;
    }
    if (c == ',') return make(T::Comma, at.pos, 1, at.line, at.column);
    // In attribute blocks brackets belong to types such as "string[]", which attribute_token reads
    // as one word.
    if (mode_ != ErScanMode::AttributeBlock) {
        if (c == '[') return make(T::LBracket, at.pos, 1, at.line, at.column);
        if (c == ']') return make(T::RBracket, at.pos, 1, at.line, at.column);
    }
    return std::nullopt;
}

std::optional<ErToken> ErScanner::cardinality_symbol_token(const TokenStart& at) {
    for (std::string_view symbol : kCardinalitySymbols) {
        if (starts_with_ci(at.rest, symbol)) {
            ErToken t = make(T::Cardinality, at.pos, 2, at.line, at.column);
            // The source may write "|O"; the token carries the table's spelling, so later
            // comparisons need only one form.
            t.text = symbol;
            return t;
        }
    }
    return std::nullopt;
}

// The words of a relationship: `to` lines after a cardinality, cardinality words (and `1`,
// `u`) after a name or a line.
std::optional<ErToken> ErScanner::relationship_word_token(const TokenStart& at) {
    const std::string_view rest = at.rest;
    if (mode_ == ErScanMode::AfterCardinality) {
        // "optionally to" gives a dotted line and "to" a solid one. Both are words of the line
        // only after a cardinality, so an entity may still be called "to".
        if (word_form_at(rest, "optionally to")) {
            ErToken t = make(T::Line, at.pos, 13, at.line, at.column);
            t.text = "..";
            return t;
        }
        if (word_form_at(rest, "to")) {
            ErToken t = make(T::Line, at.pos, 2, at.line, at.column);
            t.text = "--";
            return t;
        }
    }
    if (mode_ != ErScanMode::AfterName && mode_ != ErScanMode::AfterLine) return std::nullopt;
    if (one_as_cardinality(rest)) {
        ErToken t = make(T::Cardinality, at.pos, 1, at.line, at.column);
        t.text = "||";
        return t;
    }
    const char c = rest[0];
    const char next = at.at(1);
    // The letter counts only when a line or a bar follows directly, so names beginning with "u"
    // are left alone. cardinality_of_symbol turns this token into no value.
    if (mode_ == ErScanMode::AfterName && (c == 'u' || c == 'U') && (next == '-' || next == '.' || next == '|')) {
        ErToken t = make(T::Cardinality, at.pos, 1, at.line, at.column);
        t.text = "u";
        return t;
    }
    for (const CardinalityWord& w : kCardinalityWords) {
        if (word_form_at(rest, w.form)) {
            ErToken t = make(T::Cardinality, at.pos, w.form.size(), at.line, at.column);
            t.text = w.symbol;
            return t;
        }
    }
    return std::nullopt;
}

// `--` is a solid line; `..`, `.-` and `-.` are dotted.
std::optional<ErToken> ErScanner::line_token(const TokenStart& at) {
    // Tried in every mode. A single "-" or "." does not match and is left for the word readers.
    const std::string_view two = at.rest.substr(0, 2);
    if (two == "--") {
        ErToken t = make(T::Line, at.pos, 2, at.line, at.column);
        t.text = "--";
        return t;
    }
    if (two == ".." || two == ".-" || two == "-.") {
        ErToken t = make(T::Line, at.pos, 2, at.line, at.column);
        t.text = "..";
        return t;
    }
    return std::nullopt;
}

// Inside an attribute block: a type or name (with brackets, parentheses, `~` generics), or a key.
ErToken ErScanner::attribute_token(const TokenStart& at) {
    const std::string_view rest = at.rest;
    const char c = rest[0];
    // Anything that cannot begin a type or name is returned as one byte, which guarantees
    // progress.
    if (!is_word_byte(c) && c != '*') return make(T::Other, at.pos, 1, at.line, at.column);
    std::size_t k = 0;
    while (k < rest.size()) {
        char b = rest[k];
        if (is_word_byte(b) || b == '(' || b == ')' || b == '*' || b == '-' || b == '[' || b == ']' || b == '~') {
            ++k;
        } else {
            break;
        }
    }
    std::string_view word = rest.substr(0, k);
    ErToken t = make(T::Word, at.pos, k, at.line, at.column);
    for (std::string_view key : {std::string_view("PK"), std::string_view("FK"), std::string_view("UK")}) {
        // Only a word of exactly two bytes can be a key, so "PKey" stays a word. "pk" becomes a
        // Key with canonical "PK", while its text keeps the source spelling.
        if (word.size() == 2 && starts_with_ci(word, key)) {
            t.kind = T::Key;
            t.canonical = key;
        }
    }
    return t;
}

// A statement keyword, a number, a word, or one other byte.
ErToken ErScanner::word_token(const TokenStart& at) {
    const std::string_view rest = at.rest;
    const char c = rest[0];
    for (std::string_view keyword : kStatementKeywords) {
        // The byte after the keyword must not continue an identifier; this keeps "class" from
        // matching the start of "classDef".
        if (starts_with_ci(rest, keyword) && (rest.size() == keyword.size() || !is_ascii_ident(rest[keyword.size()]))) {
            ErToken t = make(T::Keyword, at.pos, keyword.size(), at.line, at.column);
            t.canonical = keyword;
            return t;
        }
    }
    if (is_word_byte(c) || c == '-' || c == '.' || c == '*') {
        std::size_t k = 0;
        // A number takes digits and at most one fraction. "1.5" is one token, but "1.." stops
        // after the "1" so that the dotted line can follow. "12abc" is split into "12" and "abc".
        if (is_digit(c)) {
            while (k < rest.size() && is_digit(rest[k])) ++k;
            if (k + 1 < rest.size() && rest[k] == '.' && is_digit(rest[k + 1])) {
                ++k;
                while (k < rest.size() && is_digit(rest[k])) ++k;
            }
        } else {
            while (k < rest.size() && (is_word_byte(rest[k]) || rest[k] == '-' || rest[k] == '.' || rest[k] == '*')) ++k;
        }
        return make(T::Word, at.pos, k, at.line, at.column);
    }
    return make(T::Other, at.pos, 1, at.line, at.column);
}

// Works on the scanner's own cursor, so the next token starts where the block reader stopped.
std::string read_acc_descr_block(ErScanner& scanner) { return take_brace_block(scanner.cursor()); }

std::span<const std::string_view> er_statement_keywords() noexcept { return kStatementKeywords; }

std::span<const std::string_view> er_vocabulary() {
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> v(kStatementKeywords.begin(), kStatementKeywords.end());
        v.insert(v.end(), {"direction", "PK", "FK", "UK"});
        for (const CardinalityWord& w : kCardinalityWords) v.push_back(w.form);
        v.insert(v.end(), {"optionally to", "to"});
        return v;
    }();
    return words;
}

// The first token must be a Word that covers the text completely. Comparing the data pointers
// rules out skipped leading spaces, and empty text gives End and so false.
bool is_single_er_word(std::string_view text) {
    ErScanner scanner(text);
    ErToken t = scanner.next_token();
    return t.kind == T::Word && t.text.size() == text.size() && t.text.data() == text.data();
}

// The two mirrored spellings share one value: 0 is exactly one, 1 zero or one, 2 zero or more and
// 3 one or more. "u" has no value, and an unknown symbol counts as exactly one.
std::optional<diagram::erdiag::ErCardinality> cardinality_of_symbol(std::string_view symbol) noexcept {
    if (symbol == "u") return std::nullopt;
    if (symbol == "||") return 0;
    if (symbol == "|o" || symbol == "o|") return 1;
    if (symbol == "}|" || symbol == "|{") return 3;
    if (symbol == "}o" || symbol == "o{") return 2;
    return 0;
}

// Pieces are trimmed and empty ones dropped: "a,, b ," gives "a" and "b".
std::vector<std::string> split_comma_list(std::string_view text) {
    std::vector<std::string> out;
    std::size_t begin = 0;
    // begin may equal the size after a final comma; that last round finds an empty piece and
    // stops.
    while (begin <= text.size()) {
        std::size_t comma = text.find(',', begin);
        std::string_view piece = util::trim_ascii(text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        if (!piece.empty()) out.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
    }
    return out;
}

namespace {

using diagram::erdiag::ErAttribute;
using diagram::erdiag::ErEntity;
using diagram::erdiag::ErRelationship;

// Reads one diagram and is used once, since run moves the result out. Its methods share the
// scanner and its mode: each statement method either consumes the line end or stops right before
// it, and leaves the mode for the next reader to set.
class ErReader {
public:
    ErReader(std::string_view text, std::span<const std::int32_t> claims, const LineIndex* lines)
        : scanner_(text), lines_(line_index_for(text, lines, own_lines_)), claims_(claims) {}

    ErParseResult run(int skip_lines, std::string_view external_title, const FrontMatter* front) {
        if (skip_lines > 0) scanner_.skip_lines(skip_lines);
        // Front matter that the caller has already read takes precedence over reading it again.
        const FrontMatter fm = front != nullptr ? *front : read_front_matter(lines_);
        // Front matter without an end adds no body, diagnostics or statement spans.
        if (!fm.unterminated) {
            result_.front_matter = fm.body;
            result_.diagnostics.insert(result_.diagnostics.end(), fm.diagnostics.begin(), fm.diagnostics.end());
            for (text::StatementSpan& s : text::collect_front_matter_spans(lines_)) {
                // Claiming these lines first keeps a later statement or directive from getting a
                // second span on them.
                claimed_.insert(s.first_line);
                result_.statement_keys.spans.push_back(std::move(s));
            }
        }
        if (read_header()) statement_loop();
        // The caller's title wins over the one from the front matter, if it is not empty.
        result_.title = !external_title.empty() ? std::string(external_title) : fm.title;
        // Comments are handled after the statements because the scanner collects them while tokens
        // are read, and because a statement on the same line must claim it first. Lines held by
        // the claims are passed over.
        for (const ErComment& c : scanner_.comments()) {
            if (claims_.is_claimed(c.line)) continue;
            if (c.directive) {
                // A directive changes the front matter and directives of the result, and the key
                // it returns is recorded for its line.
                std::string key = absorb_directive(c.text, result_.front_matter, result_.directives);
                record_statement(c.line, std::move(key), {}, false);
                continue;
            }
            if (c.trailing) result_.diagnostics.push_back(make_mermaid_trailing_comment_note(c.line));
            text::TriviaLine kept;
            kept.line = c.line;
            kept.text = std::string(c.text);
            // A comment behind a statement is marked as bound to it; one on a line of its own is
            // not.
            kept.statement_bound = c.trailing;
            result_.trivia_lines.push_back(std::move(kept));
        }
        // An entity may be named alone on one line and declared with a block or alias on another.
        // The lines that only name it then keep their spans but lose their keys, so the key refers
        // to the full declaration.
        for (const auto& [name, bare] : bare_lines_) {
            if (declared_.count(name) == 0) continue;
            for (text::StatementSpan& s : result_.statement_keys.spans) {
                if (std::find(bare.begin(), bare.end(), s.first_line) != bare.end()) {
                    s.key.clear();
                    s.read_key.clear();
                }
            }
        }
        auto& spans = result_.statement_keys.spans;
        // Front matter, statements and directives were added in separate passes, so the spans need
        // sorting by line. A stable sort keeps spans of one line in the order they were recorded.
        std::stable_sort(spans.begin(), spans.end(),
                         [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; });
        return std::move(result_);
    }

private:
    ErToken next() { return scanner_.next_token(); }
    void mode(ErScanMode m) { scanner_.set_mode(m); }
    std::string_view line_text(int line) const { return lines_.line(static_cast<std::size_t>(line)); }

    void record_statement_span(int first, int last, std::string key, std::string scope, bool closes) {
        if (first < 1) return;
        if (claimed_.count(first) != 0) {
            result_.statement_keys.repeated_lines.push_back(first);
            return;
        }
        claimed_.insert(first);
        // The lines inside the span are claimed as well, so no other statement can start a span on
        // them.
        for (int l = first + 1; l <= last; ++l) claimed_.insert(l);
        result_.statement_keys.spans.push_back(text::statement_span(first, last, std::move(key), std::move(scope), closes));
    }

    void record_statement(int line, std::string key, std::string scope, bool closes) {
        record_statement_span(line, line, std::move(key), std::move(scope), closes);
    }

    // Consumes the line end too. Only the first leftover token is reported, so a line with much
    // unread text gives one warning here, and a line that is already at its end gives none.
    void skip_statement() {
        bool first = true;
        while (true) {
            ErToken t = next();
            if (t.kind == T::Newline || t.kind == T::End) break;
            if (first) {
                add_partially_read_warning(result_.diagnostics, covered_lines_, t.line, t.column, line_text(t.line));
            }
            first = false;
        }
        mode(ErScanMode::Statement);
    }

    // Returns 1 only if the token passed in is End. After skipping leftovers it returns 0 even at
    // the end of the text, where the next read simply gives End again. The mode is Statement
    // afterwards in each case, so callers inside a block must set theirs anew.
    int expect_statement_end(const ErToken& t) {
        if (t.kind == T::Newline) {
            mode(ErScanMode::Statement);
            return 0;
        }
        if (t.kind == T::End) {
            mode(ErScanMode::Statement);
            return 1;
        }
        add_partially_read_warning(result_.diagnostics, covered_lines_, t.line, t.column, line_text(t.line));
        skip_statement();
        mode(ErScanMode::Statement);
        return 0;
    }

    std::string decode_label_token(const ErToken& t) {
        mermaid::CanonicalLabel decoded = mermaid::unescape_label_text(t.text, LabelTextMode::markdown_variant_3);
        // The label is used either way; the warning tells that its decoded form would not be read
        // back as the same text.
        if (!decoded.reads_back) result_.diagnostics.push_back(make_markdown_rewrite_warning(t.line));
        return std::move(decoded.text);
    }

    // Tokens before "erDiagram" are ignored without a diagnostic, as is the rest of the header's
    // line. The scanner accepts the keyword in any case, but the header needs this exact spelling.
    bool read_header() {
        bool armed = false;
        while (true) {
            ErToken t = next();
            // A header on the last line, without a line end, still counts as found.
            if (t.kind == T::End) return armed;
            if (!armed && t.kind == T::Keyword && t.text == "erDiagram") {
                record_statement(t.line, "@header", {}, false);
                armed = true;
            } else if (armed && t.kind == T::Newline) {
                return true;
            }
        }
    }

    void statement_loop() {
        while (true) {
            mode(ErScanMode::Statement);
            ErToken t1 = next();
            switch (t1.kind) {
                case T::Newline: continue;
                case T::End: return;
                case T::Keyword: {
                    // Style statements are read as raw text because their declarations do not
                    // follow the token rules. The line end stays behind and is passed over in the
                    // next round.
                    std::string_view rest = scanner_.take_rest_of_line();
                    // A second "erDiagram" is reported as unrecognised, just like a style
                    // statement that returns false.
                    if (t1.canonical == "erDiagram" || !read_style_statement(t1.canonical, rest, t1.line)) {
                        result_.diagnostics.push_back(make_unrecognised_statement_warning(t1.line, t1.column, line_text(t1.line)));
                    }
                    continue;
                }
                case T::Word: case T::Quoted: read_named_statement(t1); continue;
                case T::LBrace: {
                    ParseError e;
                    e.line = t1.line;
                    e.column = t1.column;
                    e.message = "Expected entity name before '{'";
                    e.severity = Severity::Error;
                    e.end_line = 0;
                    e.kind = ParseErrorKind::Syntax;
                    result_.diagnostics.push_back(std::move(e));
                    // Only this line is skipped. The further lines of such a block come back to
                    // statement_loop as statements of their own.
                    skip_statement();
                    continue;
                }
                default:
                    result_.diagnostics.push_back(make_unread_statement_warning(t1.line, t1.column, true, line_text(t1.line)));
                    skip_statement();
                    continue;
            }
        }
    }

    void read_named_statement(const ErToken& t1) {
        // Must be set before the second token is read: only in this mode are "one" or "many" taken
        // as cardinalities.
        mode(ErScanMode::AfterName);
        ErToken t2 = next();
        if (t1.kind == T::Word) {
            // "direction", "accTitle" and "accDescr" are no scanner keywords. The second token
            // decides, so "direction {" still declares an entity of that name.
            if (iequals_ascii(t1.text, "direction") && t2.kind == T::Word) {
                const std::pair<std::string_view, Direction> codes[] = {{"TB", Direction::top_bottom},
                                                                         {"TD", Direction::top_bottom},
                                                                         {"LR", Direction::left_right},
                                                                         {"BT", Direction::bottom_top},
                                                                         {"RL", Direction::right_left}};
                for (const auto& [word, code] : codes) {
                    if (iequals_ascii(t2.text, word)) {
                        result_.direction = code;
                        record_statement(t1.line, "@direction", {}, false);
                        // Reads up to the line end and warns if anything stands behind the
                        // direction.
                        skip_statement();
                        return;
                    }
                }
            }
            const bool title = iequals_ascii(t1.text, "accTitle");
            const bool descr = iequals_ascii(t1.text, "accDescr");
            if ((title || descr) && t2.kind == T::Colon) {
                (title ? result_.acc_title : result_.acc_descr) = decode_trimmed_label(scanner_.take_rest_of_line());
                record_statement(t1.line, "@acc", {}, false);
                // The text of the line is already taken, so this only consumes the line end.
                skip_statement();
                return;
            }
            if (descr && t2.kind == T::LBrace) {
                result_.acc_descr = read_acc_descr_block(scanner_);
                const int last = scanner_.line();
                record_statement_span(t1.line, last - 1, "@acc", {}, false);
                record_statement(last, "@acc", {}, true);
                mode(ErScanMode::Statement);
                return;
            }
        }
        read_entity_statement(t1, t2);
    }

    // Entities are stored in order of first mention, and a second mention gives the same position.
    // A position is returned and not a reference, because adding an entity can move the others in
    // memory. line0 counts from 0, while tokens count from 1.
    std::size_t ensure_entity(const std::string& name, std::optional<int> line0) {
        auto it = index_.find(name);
        if (it != index_.end()) return it->second;
        ErEntity e;
        e.name = name;
        result_.entities.push_back(std::move(e));
        const std::size_t pos = result_.entities.size() - 1;
        index_.emplace(name, pos);
        // try_emplace keeps the entry that a line already has, so the first entity noted for it
        // stays.
        if (line0) result_.entity_lines.try_emplace(*line0, name);
        return pos;
    }

    void record_entity_statement(std::size_t pos, int line0, bool full) {
        const std::string name = result_.entities[pos].name;
        result_.entity_lines.try_emplace(line0, name);
        record_statement(line0 + 1, text::escape_leading_marker(name), {}, false);
        // A block or alias brackets make a declaration full. The line number is kept for the
        // others, so that run can clear their keys once all statements are known.
        if (full) {
            declared_.insert(name);
        } else {
            bare_lines_[name].push_back(line0 + 1);
        }
    }

    // Reads names after ":::" and returns the first token that is not part of the list. For
    // "A:::x,y ||--o{ B" it collects "x" and "y" and returns the "||". Surplus commas are skipped.
    ErToken read_class_list(std::vector<std::string>& classes, ErScanMode back) {
        while (true) {
            // Names are read in Statement mode so that a class may be called "one" or "many". The
            // mode in back applies to the token after a name, where a cardinality may follow.
            mode(ErScanMode::Statement);
            ErToken t = next();
            if (t.kind == T::Word) {
                classes.emplace_back(t.text);
                mode(back);
                ErToken after = next();
                if (after.kind == T::Comma) continue;
                return after;
            }
            mode(back);
            if (t.kind == T::Comma) continue;
            return t;
        }
    }

    void read_entity_statement(const ErToken& t1, ErToken t2) {
        const std::string name(t1.text);
        // The entity exists from here on, even if the rest of its line turns out to be unreadable.
        const std::size_t pos = ensure_entity(name, t1.line - 1);
        const bool bracket = t2.kind == T::LBracket;
        if (bracket) {
            // The alias is read in Statement mode for the same reason as a class name, and the
            // mode is switched back before the token behind it is read.
            mode(ErScanMode::Statement);
            ErToken t3 = next();
            mode(ErScanMode::AfterName);
            if (t3.kind == T::RBracket) {
                result_.entities[pos].alias = std::string();
                t2 = next();
            } else if (t3.kind == T::Word || t3.kind == T::Quoted) {
                result_.entities[pos].alias = t3.kind == T::Word ? std::string(t3.text) : decode_label_token(t3);
                ErToken t = next();
                // A missing "]" is tolerated: the token found in its place is taken as what
                // follows the alias.
                t2 = t.kind == T::RBracket ? next() : t;
            } else {
                t2 = t3;
            }
        }
        // The reference into entities stays valid because read_class_list adds no entity.
        if (t2.kind == T::ClassMark) t2 = read_class_list(result_.entities[pos].classes, ErScanMode::AfterName);
        switch (t2.kind) {
            case T::Cardinality: read_relationship(t1, t2); return;
            case T::LBrace:
                // Recorded before the block is read, so the opening line belongs to the entity and
                // not to an attribute on the same line.
                record_entity_statement(pos, t1.line - 1, true);
                read_attribute_block(pos);
                return;
            case T::Newline: case T::End: record_entity_statement(pos, t1.line - 1, bracket); return;
            default:
                result_.diagnostics.push_back(make_unread_statement_warning(t2.line, t2.column, true, line_text(t2.line)));
                skip_statement();
                return;
        }
    }

    void close_block(std::size_t pos, const ErToken& brace) {
        const std::string& name = result_.entities[pos].name;
        result_.entity_lines.try_emplace(brace.line - 1, name);
        // The closing brace has a span of its own under the entity's key, marked as closing. If it
        // shares a line with an attribute, that line is counted as repeated instead.
        record_statement(brace.line, text::escape_leading_marker(name), {}, true);
        mode(ErScanMode::Statement);
    }

    // Reads attributes as type, name, keys and comment until "}" or the end of the text.
    // expect_statement_end leaves Statement mode behind, so the block mode is restored after each
    // call before reading goes on.
    void read_attribute_block(std::size_t pos) {
        const std::string name = result_.entities[pos].name;
        const std::string key = text::escape_leading_marker(name);
        mode(ErScanMode::AttributeBlock);
        while (true) {
            ErToken a = next();
            if (a.kind == T::Newline) continue;
            if (a.kind == T::RBrace) {
                close_block(pos, a);
                return;
            }
            if (a.kind == T::End) {
                // A block that is never closed keeps its attributes but gets no closing span.
                mode(ErScanMode::Statement);
                return;
            }
            // A line that begins with none of these holds no attribute; it is reported and skipped
            // as a whole.
            if (a.kind != T::Key && a.kind != T::Word && a.kind != T::Quoted) {
                expect_statement_end(a);
                mode(ErScanMode::AttributeBlock);
                continue;
            }
            result_.entity_lines.try_emplace(a.line - 1, name);
            ErAttribute attr;
            attr.type = a.kind == T::Quoted ? decode_label_token(a) : std::string(a.text);
            attr.nullable = true;
            // Numbered by position: with two attributes already stored, the next one is "a3".
            attr.id = "a" + std::to_string(result_.entities[pos].attributes.size() + 1);
            record_statement(a.line, text::attr_key(name, attr.id), key, false);
            ErToken b = next();
            // A key word in second place is the name, so an attribute may be called "pk"; the
            // source spelling is kept.
            if (b.kind == T::Key || b.kind == T::Word) {
                attr.name = std::string(b.text);
            } else if (b.kind == T::Quoted) {
                attr.name = decode_label_token(b);
            } else {
                // A type without a name is not stored. The result 1 means that the text has ended
                // and the block with it.
                if (expect_statement_end(b) == 1) return;
                mode(ErScanMode::AttributeBlock);
                continue;
            }
            ErToken c = next();
            if (c.kind == T::Key) {
                // The bits use the canonical form and key_spelling the written one: "pk, FK" gives
                // 3 and the spellings "pk" and "FK".
                attr.keys = static_cast<std::uint8_t>(attr.keys | er_key_kind(c.canonical));
                attr.key_spelling.emplace_back(c.text);
                while (true) {
                    ErToken n = next();
                    if (n.kind != T::Comma) {
                        // The token that ends the key list is passed on as c, since it can be the
                        // comment, the brace or the line end.
                        c = n;
                        break;
                    }
                    ErToken k = next();
                    if (k.kind != T::Key) {
                        c = k;
                        break;
                    }
                    attr.keys = static_cast<std::uint8_t>(attr.keys | er_key_kind(k.canonical));
                    attr.key_spelling.emplace_back(k.text);
                }
            }
            const bool quoted_comment = c.kind == T::Quoted;
            if (quoted_comment) attr.comment = decode_label_token(c);
            // Stored before the rest of the line is checked, so unreadable leftovers do not cost
            // the attribute. attr is empty after the move.
            result_.entities[pos].attributes.push_back(std::move(attr));
            if (quoted_comment) {
                // A "}" right after the comment closes the block, as it does after any other attribute.
                c = next();
                if (c.kind == T::RBrace) {
                    close_block(pos, c);
                    return;
                }
            }
            switch (c.kind) {
                case T::RBrace: close_block(pos, c); return;
                case T::End: mode(ErScanMode::Statement); return;
                case T::Newline: continue;
                default:
                    // The result can be ignored because End has its own case above.
                    expect_statement_end(c);
                    mode(ErScanMode::AttributeBlock);
                    continue;
            }
        }
    }

    // Each part needs its own scanner mode, set just before its token is read. "A ||--o{ B : has"
    // gives the cardinalities 0 and 2, a solid line and the label "has". If the line, second
    // cardinality or second name is missing, no relationship is stored, though the first entity
    // remains.
    void read_relationship(const ErToken& t1, const ErToken& c1) {
        ErRelationship rel;
        rel.first_cardinality = cardinality_of_symbol(c1.text);
        mode(ErScanMode::AfterCardinality);
        ErToken line = next();
        if (line.kind != T::Line) {
            expect_statement_end(line);
            return;
        }
        rel.dotted = line.text == "..";
        mode(ErScanMode::AfterLine);
        ErToken c2 = next();
        if (c2.kind != T::Cardinality) {
            expect_statement_end(c2);
            return;
        }
        rel.second_cardinality = cardinality_of_symbol(c2.text);
        // Back to Statement mode, so that the second entity may bear a name such as "many".
        mode(ErScanMode::Statement);
        ErToken t2 = next();
        if (t2.kind != T::Word && t2.kind != T::Quoted) {
            expect_statement_end(t2);
            return;
        }
        rel.first = std::string(t1.text);
        rel.second = std::string(t2.text);
        // The second entity is created only now, when the relationship is known to be complete.
        ensure_entity(rel.first, t1.line - 1);
        const std::size_t second = ensure_entity(rel.second, t1.line - 1);
        // The key is the position that the relationship is about to take, so it has to be made
        // before the push_back below.
        rel.key = text::relation_key(std::to_string(result_.relationships.size()));
        record_statement(t1.line, rel.key, {}, false);
        ErToken t = next();
        if (t.kind == T::ClassMark) t = read_class_list(result_.entities[second].classes, ErScanMode::Statement);
        if (t.kind == T::Colon) {
            mode(ErScanMode::Label);
            ErToken label = next();
            // A label that cannot be read is reported, but the relationship is kept without it.
            if (label.kind == T::Word || label.kind == T::Quoted) {
                rel.label = decode_label_token(label);
                mode(ErScanMode::Statement);
            } else {
                expect_statement_end(label);
            }
        } else if (t.kind != T::Newline && t.kind != T::End) {
            expect_statement_end(t);
        }
        // Counted from 0 like the entity lines. The first relationship noted for a line keeps the
        // entry.
        result_.relationship_lines.try_emplace(t1.line - 1, rel.first + "->" + rel.second);
        result_.relationships.push_back(std::move(rel));
    }

    // Stricter than the scanner's words, since "." is refused. An empty name would pass, but
    // split_comma_list yields none.
    static bool is_name(std::string_view name) noexcept {
        for (char c : name) {
            if (!is_word_byte(c) && c != '-' && c != '*') return false;
        }
        return true;
    }

    // Expects a name list, a blank and then declarations, as in "style A,B fill:red". Returns
    // false for any other form so that statement_loop reports the line.
    bool read_style_statement(std::string_view keyword, std::string_view rest, int line) {
        std::string_view t = util::trim_ascii(rest);
        const std::size_t blank = t.find_first_of(" \t");
        // The first blank ends the name list, so the names must be separated by commas alone.
        if (blank == std::string_view::npos) return false;
        std::vector<std::string> names = split_comma_list(t.substr(0, blank));
        std::string_view declarations = util::trim_ascii(t.substr(blank));
        if (names.empty() || declarations.empty()) return false;
        for (const std::string& n : names) {
            if (!is_name(n)) return false;
        }
        // Styling on claimed lines goes into the included fields, apart from the diagram's own.
        // Class definitions are not divided in this way.
        const bool included = keyword != "classDef" && claims_.is_claimed(line);
        if (included) result_.included_style_lines.push_back(line);
        if (keyword == "class") {
            std::vector<std::string> classes = split_comma_list(declarations);
            for (const std::string& c : classes) {
                // All class names are checked before the first entity is changed, so a bad one
                // leaves the entities untouched.
                if (!is_name(c)) return false;
            }
            // The key names only the first entity and the first class, even if the statement lists
            // several.
            if (!classes.empty()) record_statement(line, text::class_key(names[0], classes[0]), {}, false);
            for (const std::string& n : names) {
                auto it = index_.find(n);
                // Only entities mentioned further up are found; other names are passed over
                // without a diagnostic.
                if (it == index_.end()) continue;
                ErEntity& e = result_.entities[it->second];
                auto& target = included ? e.included_classes : e.classes;
                target.insert(target.end(), classes.begin(), classes.end());
            }
            return true;
        }
        const StyleDefinition style = diagram::parse_style_declarations(declarations);
        if (const std::string_view dropped = diagram::first_unnamed_style_item(declarations); !dropped.empty()) {
            // Only a note: the declarations that could be parsed are applied all the same.
            result_.diagnostics.push_back(make_unnamed_declaration_warning(line, dropped));
        }
        if (keyword == "classDef") {
            record_statement(line, text::class_def_key(names[0]), {}, false);
            for (const std::string& n : names) {
                auto it = std::find_if(result_.class_defs.begin(), result_.class_defs.end(),
                                       [&](const diagram::erdiag::ErClassDef& d) { return d.name == n; });
                if (it == result_.class_defs.end()) {
                    result_.class_defs.push_back({n, StyleDefinition{}, 0, false});
                    // push_back can move the elements, so the iterator from the search must be
                    // replaced.
                    it = result_.class_defs.end() - 1;
                }
                // A repeated definition is laid over the earlier one, and the line recorded is
                // that of the latest.
                it->style.overlay(style);
                it->line = line;
            }
            return true;
        }
        record_statement(line, text::style_key(names[0]), {}, false);
        for (const std::string& n : names) {
            auto it = index_.find(n);
            if (it == index_.end()) continue;
            ErEntity& e = result_.entities[it->second];
            auto& target = included ? e.included_style : e.style;
            // The style is created on first use; further style lines for the same entity are laid
            // over it.
            if (!target) target.emplace();
            target->overlay(style);
        }
        return true;
    }

    ErScanner scanner_;
    // Must be declared before lines_: the constructor passes it to line_index_for while setting
    // lines_, so it has to exist by then.
    std::optional<LineIndex> own_lines_;
    const LineIndex& lines_;
    CoveredLines covered_lines_;
    LineClaims claims_;
    ErParseResult result_;
    // Maps an exact name to its position in result_.entities. Positions stay valid because
    // entities are only ever appended.
    std::unordered_map<std::string, std::size_t> index_;
    // Lines, counted from 1, that already belong to a span.
    std::unordered_set<int> claimed_;
    // For each entity, the lines that name it without a block or alias; used with declared_ at the
    // end of run.
    std::map<std::string, std::vector<int>> bare_lines_;
    std::unordered_set<std::string> declared_;
};

}  // namespace

// Makes a new reader for each call, so no state passes from one diagram to the next. A null front
// means that the front matter is read from the text itself.
ErParseResult parse_er_diagram(std::string_view text, int skip_lines, std::string_view external_title,
                               std::span<const std::int32_t> line_claims, const FrontMatter* front,
                               const LineIndex* lines) {
    ErReader reader(text, line_claims, lines);
    return reader.run(skip_lines, external_title, front);
}

}  // namespace diagram::parser::erdiag
