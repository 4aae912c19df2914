#pragma once

// Keyword lists of the Mermaid highlighter, one per diagram kind, and the
// small matchers the notation highlighters share.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace editor {

// Where a keyword counts within a statement.
enum class KeywordRule : std::uint8_t {
    Anywhere = 0,
    StatementStart = 1,
    // First word, and "(" follows directly or nothing else does on the line.
    StatementStartCall = 2,
    // The keyword matched just before it is the context word.
    AfterKeyword = 3,
    // Past the first word of a statement whose first keyword is the context word.
    InStatementOf = 4,
};

struct MermaidKeyword {
    std::string_view text;
    std::uint8_t highlight_class = 0;
    KeywordRule rule = KeywordRule::Anywhere;
    std::uint8_t case_insensitive = 0;
    std::string_view context_word;
};

struct MermaidKeywordList {
    std::vector<MermaidKeyword> rows;
    bool semicolon_ends_statement = false;
};

// The list of a diagram kind (0 to 28); a kind above 28 reads list 0. All
// lists are built together on the first call and kept until exit.
const MermaidKeywordList& mermaid_keywords_for_kind(std::uint8_t kind);

// The word stands in the text at pos (ASCII case ignored when asked); false
// when pos lies beyond the text or the word does not fit. An empty word
// matches.
bool keyword_at(std::string_view text, std::size_t pos, std::string_view word, bool case_insensitive) noexcept;
// pos is at or past the end, or the byte there is not a word byte.
bool word_ends_at(std::string_view text, std::size_t pos) noexcept;

// A bracket of the Mermaid shape table at pos: its length (0 for none) and
// its text.
struct BracketMatch {
    std::size_t length = 0;
    std::string_view text;
};
// The longest opener, or closer, that lies wholly in the text at pos.
BracketMatch mermaid_shape_opener_at(std::string_view text, std::size_t pos) noexcept;
BracketMatch mermaid_shape_closer_at(std::string_view text, std::size_t pos) noexcept;
// Length of a closer of opener at pos: of the first two table rows with that
// opener, the first that matches, or the second when it matches and is
// longer; 0 for none.
std::size_t mermaid_closer_for_opener_at(std::string_view opener, std::string_view text, std::size_t pos) noexcept;

}  // namespace editor
