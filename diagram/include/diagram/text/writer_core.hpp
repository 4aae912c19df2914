#pragma once

// Writing a document of statements as Mermaid or PlantUML text, with the
// kept source lines put back beside the statements of the same key.

#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {

inline constexpr std::string_view kOtherDialectLineMessage = "a line of the other dialect is written as a comment";
inline constexpr std::string_view kLineBreakInStatementMessage =
    "a line break inside a statement line is written as a space";
inline constexpr std::string_view kVerbatimOutsideBlockMessage =
    "a verbatim line outside the block it was read in is written as a comment";

// What a writer hands to the renderer.
struct TextDocument {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    TextDocument() = default;
    TextDocument(const TextDocument&);
    TextDocument(TextDocument&&) noexcept;
    TextDocument& operator=(const TextDocument&);
    TextDocument& operator=(TextDocument&&) noexcept;
    ~TextDocument();

    DocumentParts parts;
    std::optional<std::size_t> body_break;  // blank line before this body statement
    std::vector<std::string> name_list;
    std::vector<std::string> second_name_list;
    std::vector<BlockMembers> grouped_names;
    std::vector<StatementPlace> string_triples;
    std::vector<WriteNote> notes;
};

// Working state of one rendering.
class StatementRenderer {
public:
    StatementRenderer(const TextDocument& document, const DialectProfile& profile, const Trivia& trivia);

    TextWriteResult render();

    std::int32_t write_line(std::int32_t depth, std::string_view prefix, std::string_view text);
    void write_statement(const Statement& s, std::int32_t depth, std::string_view block, bool first,
                         DocumentPart part);
    void write_statement_lines(const Statement& s, std::int32_t depth, std::string_view block);
    std::string single_line(std::string_view text, std::string_view key);
    void write_trivia_entry(const TriviaEntry& e, std::int32_t depth, std::string_view prefix,
                            std::string_view block);

private:
    // Writes indentation and the pieces as one line, trailing blanks cut.
    std::int32_t write_pieces(std::int32_t depth, std::string_view a, std::string_view b, std::string_view c);
    // The text, or its copy in `scratch` with line breaks as spaces (noted).
    std::string_view one_line(std::string_view text, std::string_view key, std::string& scratch);
    void append_indent(std::string& line, std::int32_t depth) const;
    void owe_blank_line();

    const TextDocument* document_;
    const DialectProfile* profile_;
    const Trivia* trivia_;
    std::vector<bool> written_;
    TextWriteResult result_;
    std::int32_t line_count_ = 0;
    bool pending_blank_ = false;
};

TextWriteResult render_document_text(const TextDocument& document, const DialectProfile& profile,
                                     const Trivia& trivia);

}  // namespace diagram::text
