#pragma once

// Reading Mermaid erDiagram text into an ER model, with the diagnostics,
// statement spans, kept comments and line maps of the reading.

#include "diagram/graph_codes.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/style/style_definition.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram {

// 1 "PK", 2 "FK", 4 "UK" (exact bytes), else 0.
int er_key_kind(std::string_view word) noexcept;

}  // namespace diagram

namespace diagram::erdiag {

// 0 exactly one, 1 zero or one, 2 zero or more, 3 one or more, 4 many.
using ErCardinality = std::uint8_t;

struct ErAttribute {
    std::string type;
    std::string name;
    std::uint8_t keys = 0;  // PK 1, FK 2, UK 4
    std::string comment;
    bool nullable = true;
    std::string note;
    std::vector<std::string> key_spelling;
    std::string id;  // "a1", "a2", ...
};

struct ErEntity {
    std::string name;
    std::optional<std::string> alias;
    std::vector<ErAttribute> attributes;
    std::vector<std::string> classes;
    std::optional<StyleDefinition> style;
    std::vector<std::string> included_classes;
    std::optional<StyleDefinition> included_style;
};

struct ErRelationship {
    std::string first;
    std::string second;
    std::optional<ErCardinality> first_cardinality;
    std::optional<ErCardinality> second_cardinality;
    bool dotted = false;
    std::string label;
    std::string relationship_id;
    std::string key;
};

struct ErClassDef {
    std::string name;
    StyleDefinition style;
    int line = 0;
    bool included = false;
};

struct ErDiagramModel {
    std::vector<ErEntity> entities;
    std::vector<ErRelationship> relationships;
    Direction direction = Direction::top_bottom;
    std::vector<ErClassDef> class_defs;
    std::string title;
    std::string acc_title;
    std::string acc_descr;
    std::string front_matter;
    std::vector<parser::DirectiveRecord> directives;
};

// "Entity1", "Entity2", ...: the first that no entity is named.
std::string next_free_entity_name(const std::vector<ErEntity>& entities);

}  // namespace diagram::erdiag

namespace diagram::parser::erdiag {

enum class ErScanMode : std::uint8_t { Statement, AttributeBlock, AfterName, AfterCardinality, AfterLine, Label };

enum class ErTokenKind : std::uint8_t {
    Key, Keyword, Word, Quoted, Cardinality, Line, Colon, ClassMark, LBrace, RBrace, LBracket, RBracket, Comma,
    Newline, End, Other,
};

struct ErToken {
    ErTokenKind kind = ErTokenKind::End;
    std::string_view text;
    std::int32_t line = 1;
    std::int32_t column = 1;
    std::string_view canonical;  // keywords and keys
};

struct ErComment {
    int line = 0;
    std::string_view text;
    bool directive = false;
    bool trailing = false;
};

class ErScanner {
public:
    explicit ErScanner(std::string_view text) noexcept : cursor_(text) {}

    ErToken next_token();
    void set_mode(ErScanMode mode) noexcept { mode_ = mode; }
    ErScanMode mode() const noexcept { return mode_; }
    void skip_lines(int count) noexcept { cursor_.skip_lines(count); }
    std::string_view take_rest_of_line() noexcept;
    std::string_view text() const noexcept { return cursor_.text(); }
    std::int32_t line() const noexcept { return cursor_.line; }
    const std::vector<ErComment>& comments() const noexcept { return comments_; }
    Cursor& cursor() noexcept { return cursor_; }

private:
    ErToken make(ErTokenKind kind, std::size_t start, std::size_t length, std::int32_t line, std::int32_t column);
    // next_token's steps; the optional ones return nothing when their kind of token does not start there.
    struct TokenStart;
    void skip_spaces() noexcept;
    ErToken comment_token(const TokenStart& at);
    std::optional<ErToken> punctuation_token(const TokenStart& at);
    std::optional<ErToken> cardinality_symbol_token(const TokenStart& at);
    std::optional<ErToken> relationship_word_token(const TokenStart& at);
    std::optional<ErToken> line_token(const TokenStart& at);
    ErToken attribute_token(const TokenStart& at);
    ErToken word_token(const TokenStart& at);

    Cursor cursor_;
    ErScanMode mode_ = ErScanMode::Statement;
    std::vector<ErComment> comments_;
};

std::string read_acc_descr_block(ErScanner& scanner);
std::span<const std::string_view> er_statement_keywords() noexcept;
std::span<const std::string_view> er_vocabulary();
bool is_single_er_word(std::string_view text);
std::optional<diagram::erdiag::ErCardinality> cardinality_of_symbol(std::string_view symbol) noexcept;
std::vector<std::string> split_comma_list(std::string_view text);

struct ErParseResult : diagram::erdiag::ErDiagramModel {
    std::vector<ParseError> diagnostics;
    text::StatementKeyMap statement_keys;
    std::vector<text::TriviaLine> trivia_lines;
    std::unordered_map<int, std::string> entity_lines;        // 0-based line
    std::unordered_map<int, std::string> relationship_lines;  // 0-based line
    std::vector<int> included_style_lines;

    bool is_usable() const noexcept { return !has_error_diagnostic(diagnostics); }
};

// line_claims: one entry per 1-based line, -1 for lines of the text itself;
// front, lines: the text's front matter and lines when the caller has read
// them already.
ErParseResult parse_er_diagram(std::string_view text, int skip_lines, std::string_view external_title,
                               std::span<const std::int32_t> line_claims, const FrontMatter* front = nullptr,
                               const LineIndex* lines = nullptr);

}  // namespace diagram::parser::erdiag
