#pragma once

// Setting statements ("skinparam", "hide", "!theme", ...) and decoration
// statements ("header", "footer", "caption", "legend") that every PlantUML
// grammar keeps as text, and the tests the grammars, highlighters and the
// kind detection share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::plantuml {

struct SettingKeyword {
    std::string_view keyword;
    bool prefix_form = false;   // one token may be longer than the keyword ("!includeurl")
    bool glued_suffix = false;  // the statement may go on without a blank ("skinparamX y")
};

inline constexpr std::array<SettingKeyword, 9> kSettingKeywords{{
    {"skinparam", false, true},
    {"hide", false, false},
    {"show", false, false},
    {"!theme", true, true},
    {"!pragma", true, true},
    {"!option", true, true},
    {"allowmixing", false, false},
    {"sprite", false, false},
    {"!include", true, true},
}};

std::span<const std::string_view> block_delimiter_keywords() noexcept;
std::span<const std::string_view> setting_keywords() noexcept;
std::span<const std::string_view> decoration_keywords() noexcept;

bool setting_keyword_entry_matches(std::string_view statement, const SettingKeyword& entry) noexcept;
// Some row of kSettingKeywords begins the statement.
bool setting_statement_matches(std::string_view statement) noexcept;
// The first token of a statement is a setting keyword.
bool setting_keyword_matches(std::string_view token) noexcept;
// "!include" (and longer words) after leading white space.
bool is_include_statement(std::string_view statement) noexcept;
bool is_decoration_keyword(std::string_view word) noexcept;
bool starts_with_decoration_keyword(std::string_view text) noexcept;
// The first space or tab, or the text's length.
std::size_t first_word_end(std::string_view text) noexcept;

struct DecorationBlock {
    bool found = false;
    std::string text;
    std::uint32_t lines_consumed = 0;  // lines after the statement's own, the closer included
};

// line is the statement; position is the offset of the line after it in
// text, moved past the block when one is read.
DecorationBlock read_decoration_block(std::string_view line, std::string_view text, std::size_t& position);

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {

// The values of the "skinparam <name> <value>" lines of a text (exactly three
// words), the words compared ignoring ASCII case, in text order.
std::vector<std::string_view> find_skinparam_values(std::string_view text, std::string_view name);

}  // namespace diagram::plantuml

namespace diagram::plantuml {

// The first run of non-blank bytes after leading spaces and tabs; empty when
// there is none.
std::string_view first_word(std::string_view text) noexcept;

// What a kept directive statement is, by its first word alone (byte-wise,
// case-sensitive): "<style..." a style block; "skinparam", "!pragma",
// "!theme", "hide", "show", "remove", "restore" a setting; "newpage" a page
// break; "json" a JSON block. The values are the document sections they go to.
enum class DirectiveStatementClass : std::uint8_t { style_block = 0, setting = 1, page_break = 11, json_block = 12 };
std::optional<DirectiveStatementClass> directive_statement_class(std::string_view text) noexcept;

// The element a "hide", "show", "remove" or "restore" statement names: a
// double-quoted name without its quotes, or the word up to the next blank.
// None for other statements and for names beginning with "@", "$", "<" or
// "*".
std::optional<std::string> hide_show_target(std::string_view statement);

}  // namespace diagram::plantuml
