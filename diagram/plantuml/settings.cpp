/*
 * Recognises the statements that configure or decorate a diagram and pulls out the parts that
 * callers need. The matchers compare the start of a statement with keyword tables, while
 * read_decoration_block goes further and can take in the lines that follow. The functions in the
 * second namespace split text on blanks to classify a first word, collect skinparam values or find
 * what a hide or show statement names. Nothing is remembered between calls; a caller's position is
 * the one thing changed from here.
 */
#include "diagram/plantuml/settings.hpp"

#include <cctype>

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

constexpr std::array<std::string_view, 4> kBlockDelimiters{"@startuml", "@enduml", "@startgantt", "@endgantt"};
constexpr std::array<std::string_view, 9> kSettingWords{"skinparam", "hide",        "show",   "!theme",  "!pragma",
                                                       "!option",   "allowmixing", "sprite", "!include"};
constexpr std::array<std::string_view, 4> kDecorations{"header", "footer", "caption", "legend"};

// Directives match byte for byte, the other keywords ignoring ASCII case.
bool begins_with_keyword(std::string_view text, std::string_view keyword) noexcept {
    if (text.size() < keyword.size()) return false;
    const std::string_view head = text.substr(0, keyword.size());
    // The keyword must not be empty, because front() is read without a check.
    return keyword.front() == '!' ? head == keyword : diagram::parser::iequals_ascii(head, keyword);
}

}  // namespace

std::span<const std::string_view> block_delimiter_keywords() noexcept { return kBlockDelimiters; }
std::span<const std::string_view> setting_keywords() noexcept { return kSettingWords; }
std::span<const std::string_view> decoration_keywords() noexcept { return kDecorations; }

// Unless the entry allows a glued suffix, the keyword must end the statement or be followed by a
// space. An entry "hide" then takes "hide" and "hide x" but not "hidex".
bool setting_keyword_entry_matches(std::string_view statement, const SettingKeyword& entry) noexcept {
    if (!begins_with_keyword(statement, entry.keyword)) return false;
    return entry.glued_suffix || statement.size() == entry.keyword.size() || statement[entry.keyword.size()] == ' ';
}

bool setting_statement_matches(std::string_view statement) noexcept {
    for (const SettingKeyword& entry : kSettingKeywords) {
        if (setting_keyword_entry_matches(statement, entry)) return true;
    }
    return false;
}

// Tests a single token, so a longer token passes only for entries marked prefix_form. The loop
// stops before the table's last entry; the test after it accepts whatever starts with "!include",
// such as "!include_once".
bool setting_keyword_matches(std::string_view token) noexcept {
    for (std::size_t i = 0; i + 1 < kSettingKeywords.size(); ++i) {
        const SettingKeyword& entry = kSettingKeywords[i];
        if (begins_with_keyword(token, entry.keyword) && (entry.prefix_form || token.size() == entry.keyword.size())) {
            return true;
        }
    }
    return token.size() >= 8 && token.substr(0, 8) == "!include";
}

bool is_include_statement(std::string_view statement) noexcept {
    const std::string_view text = util::trim_ascii_left(statement);
    return text.size() >= 8 && text.substr(0, 8) == "!include";
}

bool is_decoration_keyword(std::string_view word) noexcept {
    for (std::string_view k : kDecorations) {
        if (word == k) return true;
    }
    return false;
}

// Case matters here, and a leading blank gives an empty first word, which matches nothing. With no
// blank at all, end is npos and the whole text is the word.
bool starts_with_decoration_keyword(std::string_view text) noexcept {
    const std::size_t end = text.find_first_of(" \t\r\n");
    return is_decoration_keyword(text.substr(0, end));
}

std::size_t first_word_end(std::string_view text) noexcept {
    const std::size_t end = text.find_first_of(" \t");
    return end == std::string_view::npos ? text.size() : end;
}

// Once the keyword matches, the result is found and holds at least the opening line. The position
// moves past the block only when collect_block_lines finds one; otherwise it stays put and
// lines_consumed keeps its default.
DecorationBlock read_decoration_block(std::string_view line, std::string_view text, std::size_t& position) {
    DecorationBlock block;
    const std::size_t word_end = first_word_end(line);
    const auto keyword = diagram::parser::find_keyword_ci(kDecorations.data(), kDecorations.size(),
                                                          line.substr(0, word_end));
    if (!keyword) return block;
    block.found = true;
    block.text = std::string(line);
    const bool legend = *keyword == "legend";
    const std::string_view after = diagram::parser::trim_blanks(line.substr(word_end));
    // Text after the keyword makes the other decorations one-liners, so "header Draft" ends here.
    // A legend goes on, since "legend right" still opens a block.
    if (!after.empty() && !legend) return block;
    const BlockLines lines = collect_block_lines(text.size(), text, position, *keyword);
    if (!lines.found) return block;
    position = lines.next;
    block.lines_consumed = lines.consumed;
    for (std::string_view l : lines.lines) {
        block.text.push_back('\n');
        block.text.append(util::trim_ascii(l));
    }
    block.text.push_back('\n');
    block.text.append(lines.closer);
    return block;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

namespace {

bool equals_lowered(std::string_view a, std::string_view b) noexcept { return util::iequals_lower(a, b); }

}  // namespace

// Returns views into the text in the order of the lines, repeats included, so the text must
// outlive the result and the caller decides which value counts.
std::vector<std::string_view> find_skinparam_values(std::string_view text, std::string_view name) {
    std::vector<std::string_view> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // The form wanted has three words; the fourth slot exists so that an extra word raises
        // count to 4 and the line is refused rather than cut short.
        std::array<std::string_view, 4> words{};
        std::size_t count = 0;
        std::size_t i = 0;
        while (i < line.size() && count < words.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            const std::size_t w = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            if (i > w) words[count++] = line.substr(w, i - w);
        }
        // A brace in the third word means a block is being opened, as in "skinparam state {", so
        // there is no value to collect.
        if (count == 3 && equals_lowered(words[0], "skinparam") && equals_lowered(words[1], name) &&
            words[2].find('{') == std::string_view::npos) {
            values.push_back(words[2]);
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return values;
}

}  // namespace diagram::plantuml

namespace diagram::plantuml {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

bool is_hide_show_word(std::string_view word) noexcept {
    return word == "hide" || word == "show" || word == "remove" || word == "restore";
}

}  // namespace

// The result points into the given text even when it is empty; hide_show_target relies on that to
// work out an offset. Line ends are not blanks here and stay in the word.
std::string_view first_word(std::string_view text) noexcept {
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !is_blank(text[end])) ++end;
    return text.substr(start, end - start);
}

std::optional<DirectiveStatementClass> directive_statement_class(std::string_view text) noexcept {
    const std::string_view word = first_word(text);
    // A prefix test, because the tag may carry its bracket with it, as in "<style>".
    if (word.starts_with("<style")) return DirectiveStatementClass::style_block;
    if (word == "skinparam" || word == "!pragma" || word == "!theme" || is_hide_show_word(word)) {
        return DirectiveStatementClass::setting;
    }
    if (word == "newpage") return DirectiveStatementClass::page_break;
    if (word == "json") return DirectiveStatementClass::json_block;
    return std::nullopt;
}

std::optional<std::string> hide_show_target(std::string_view statement) {
    auto blank = is_blank;
    const std::string_view word = first_word(statement);
    if (!is_hide_show_word(word)) return std::nullopt;
    // The word's offset in the statement plus its length: for "  hide Foo" that is 2 + 4 = 6, from
    // where the blanks before "Foo" are skipped.
    std::size_t at = static_cast<std::size_t>(word.data() - statement.data()) + word.size();
    while (at < statement.size() && blank(statement[at])) ++at;
    if (at >= statement.size()) return std::nullopt;
    const char c = statement[at];
    // These first characters mean the statement does not start with a plain name, so no target is
    // reported.
    if (c == '@' || c == '$' || c == '<' || c == '*') return std::nullopt;
    if (c == '"') {
        const std::size_t close = statement.find('"', at + 1);
        if (close == std::string_view::npos) return std::nullopt;
        // Quotes are dropped and blanks inside them kept: "Foo Bar" in quotes comes back as one
        // target. An unclosed quote gives none, while an empty pair gives an empty string.
        return std::string(statement.substr(at + 1, close - at - 1));
    }
    std::size_t stop = at;
    while (stop < statement.size() && !blank(statement[stop]) && statement[stop] != '\r' && statement[stop] != '\n')
        ++stop;
    return std::string(statement.substr(at, stop - at));
}

}  // namespace diagram::plantuml
