// Statements about the class diagram as a whole: title, caption, legend,
// header and footer, main frame, namespace separator, and the statements
// kept as written (remove, restore, set, scale, page, json).

#include "diagram/plantuml/class_grammar.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/titles.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <array>

namespace diagram::parser::plantuml {

namespace {

// Describes a statement that can be written on one line or as a block. The text member points to
// the DiagramChrome field to fill; aligned marks the one whose position words are stored and whose
// span key is "@legend".
struct DecorationSpec {
    std::string_view name;
    std::string DiagramChrome::*text;
    bool aligned;
};

constexpr std::array<DecorationSpec, 3> kDecorations{{
    {"legend", &DiagramChrome::legend, true},
    {"header", &DiagramChrome::header, false},
    {"footer", &DiagramChrome::footer, false},
}};

bool is_blank_or_end(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The byte right after the token, or NUL at the end of the text.
char byte_after(const Token& token, const ClassGrammarState& state) {
    // The offset comes from subtracting pointers, so token.text must be a view into the scanner's
    // own text, not a copy.
    const std::string_view text = state.scanner.text();
    const std::size_t after = static_cast<std::size_t>(token.text.data() - text.data()) + token.text.size();
    return after < text.size() ? text[after] : '\0';
}

void add_unrecognised(const Token& first, ClassGrammarState& state) {
    state.result.diagnostics.push_back(
        make_unrecognised_statement_warning(first.line, 1, state.scanner.line_text(first.line)));
}

// The line the last consumed byte stands on, never before the statement's.
std::int32_t current_line(const Token& first, const ClassGrammarState& state) {
    return std::max<std::int32_t>(first.line, state.scanner.last_consumed_line());
}

// Position words or nothing after the keyword may open a block, so a closer is looked for first.
// Without one, the words are the text themselves: "legend right" with no closing line sets the
// legend to "right".
void read_decoration(const Token& first, const DecorationSpec& spec, ClassGrammarState& state) {
    const std::string key = spec.aligned ? std::string("@legend") : text::setting_key(spec.name);
    std::string& field = state.result.model.chrome.*spec.text;
    const std::string rest = state.scanner.rest_of_line();
    if (diagram::is_position_words(rest)) {
        const BlockLines block = collect_block_from_next_line(state.scanner.cursor(), first.line, spec.name);
        if (block.found) {
            // Placement is stored only once the block is known to be closed.
            if (spec.aligned) state.result.model.chrome.legend_placement = diagram::parse_position_words(rest);
            field = join_and_unescape_lines(block.lines);
            record_block_spans(state, first.line, current_line(first, state), key);
            return;
        }
        // Nothing on the line and no closer: the field keeps its old value and only a warning is
        // added.
        if (rest.empty()) {
            state.result.diagnostics.push_back(
                report_unclosed_block(first.line, spec.name, state.scanner.line_text(first.line)));
            return;
        }
    }
    field = diagram::plantuml::unescape_line_text(rest);
    record_statement_span(state, first.line, first.line, key, false);
}

// Covers the four ASCII punctuation ranges and, unlike std::ispunct, does not depend on the
// locale.
bool is_ascii_punctuation(unsigned char c) noexcept {
    return (c >= 0x21 && c <= 0x2f) || (c >= 0x3a && c <= 0x40) || (c >= 0x5b && c <= 0x60) ||
           (c >= 0x7b && c <= 0x7e);
}

// Allows "none" and "null" in any case, two backslashes, "::", or a single punctuation character
// outside the listed set. A single backslash is refused though the pair is allowed, and so is an
// empty value.
bool accepted_separator(std::string_view value) noexcept {
    if (diagram::parser::iequals_ascii(value, "none") || diagram::parser::iequals_ascii(value, "null")) return true;
    if (value == "\\\\" || value == "::") return true;
    if (value.size() != 1) return false;
    const unsigned char c = static_cast<unsigned char>(value[0]);
    return is_ascii_punctuation(c) && std::string_view("_$#\\{}<>\"").find(value[0]) == std::string_view::npos;
}

// The warnings about rewriting don't stop the statement: a second separator is reported and still
// replaces the first. Only a value that accepted_separator refuses leaves the model as it was.
void read_separator(const Token& first, ClassGrammarState& state) {
    const std::string value = state.scanner.rest_of_line();
    auto& model = state.result.model;
    // An unset separator counts as ".", so a class id such as "a.b" read earlier already uses one.
    const std::string_view current = model.separator.empty() ? std::string_view(".") : std::string_view(model.separator);
    if (state.separator_set) {
        state.result.diagnostics.push_back(
            make_unrewritable_warning(first.line, "a second set separator: the text keeps one separator"));
    } else {
        for (const auto& c : model.classes) {
            if (c.id.find(current) != std::string::npos ||
                (!value.empty() && c.id.find(value) != std::string::npos)) {
                state.result.diagnostics.push_back(make_unrewritable_warning(
                    first.line,
                    "set separator after a name that uses a separator: names before it would be read differently"));
                // One warning covers all earlier names.
                break;
            }
        }
    }
    // Set even when the value is refused below, so the next set separator is reported as a second
    // one.
    state.separator_set = true;
    if (!accepted_separator(value)) {
        add_unrecognised(first, state);
        return;
    }
    model.separator = value;
    // Display names indexed so far date from before the change; dropping them makes classes_named
    // build the index again.
    state.forget_display_names();
    record_statement_span(state, first.line, first.line, text::setting_key("separator"), false);
}

}  // namespace

// Takes the rest of the line from the scanner, so it can be called only once per statement.
// Trailing blanks go, the spacing after the keyword stays.
std::string keyword_and_rest(const Token& token, ClassGrammarState& state) {
    std::string out(token.kind == TokenKind::keyword ? token.keyword : token.text);
    out.append(util::trim_ascii_right(state.scanner.read_line()));
    return out;
}

// True means the statement was taken, even if only to report it; false leaves it to the next
// handler in the table.
bool handle_document_statement(const Token& first, ClassGrammarState& state) {
    if (first.kind == TokenKind::word) {
        if (first.text != "@") return false;
        // A lone "@" is claimed here so that no later handler reads it as a name.
        add_unrecognised(first, state);
        return true;
    }
    if (first.kind != TokenKind::keyword) return false;
    const std::string_view word = first.keyword;
    auto& model = state.result.model;
    if (word == "title") {
        read_title(state.scanner, first.line, model.title, state.result.diagnostics);
        record_block_spans(state, first.line, current_line(first, state), "@title");
        return true;
    }
    if (word == "json") {
        // The token is handed on as an ordinary word, on a copy, so that first stays a keyword for
        // the caller.
        Token as_word = first;
        as_word.kind = TokenKind::word;
        return state.scanner.read_json_statement(as_word, state.result.raw_lines, state.result.diagnostics);
    }
    const char after = byte_after(first, state);
    // A keyword with something attached, as in "page:", is not a statement of this kind. Title and
    // json are handled above and skip this test.
    if (after != '\0' && !is_blank_or_end(after)) return false;
    for (const DecorationSpec& spec : kDecorations) {
        if (word == spec.name) {
            read_decoration(first, spec, state);
            return true;
        }
    }
    if (word == "set") {
        // The next token is only a peek: if it names no separator, the scanner goes back so that
        // the raw line kept below still holds everything after "set".
        const ScanMark mark = state.scanner.mark();
        const Token next = state.reader.next();
        if ((next.kind == TokenKind::word || next.kind == TokenKind::keyword) &&
            (next.text == "separator" || next.text == "namespaceSeparator")) {
            read_separator(first, state);
            return true;
        }
        rewind_to(mark, state);
    }
    if (word == "remove" || word == "restore" || word == "set" || word == "scale" || word == "page") {
        // No span is recorded here; after_statement does so when it sees that raw_lines has grown.
        state.result.raw_lines.push_back(keyword_and_rest(first, state));
        return true;
    }
    if (word == "caption") {
        model.chrome.caption = diagram::plantuml::unescape_line_text(state.scanner.rest_of_line());
        record_statement_span(state, first.line, first.line, text::setting_key("caption"), false);
        return true;
    }
    if (word == "mainframe") {
        model.mainframe = state.scanner.rest_of_line();
        record_statement_span(state, first.line, first.line, text::setting_key("mainframe"), false);
        return true;
    }
    return false;
}

}  // namespace diagram::parser::plantuml
