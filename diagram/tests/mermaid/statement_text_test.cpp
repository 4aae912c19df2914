/*
 * Checks the helpers that take statement text apart: splitting style lists into declarations,
 * trimming and decoding labels, and reading brace blocks. For a description block,
 * acc_descr_block_start finds the offset just after the opening brace, and read_brace_block
 * continues from such an offset. take_brace_block does the same work on a Cursor and leaves it
 * after the closing brace.
 */
#include "diagram/mermaid/statement_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::parser {
namespace {

// Writes a piece as [text|key|value]. A piece without a colon shows an empty key and value.
std::string dump_pieces(std::string_view text) {
    std::string out;
    for (const DeclarationPiece& p : split_declarations(text)) {
        out += "[" + std::string(p.text) + "|" + std::string(p.key) + "|" + std::string(p.value) + "]";
    }
    return out;
}

// Commas and semicolons separate, and empty pieces vanish. A comma inside parentheses or after a
// backslash does not split, but a stray closing parenthesis leaves later commas working. The first
// colon ends the key.
TEST(StatementText, SplitDeclarations) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {" ; ;", ""},
        {",,", ""},
        {",,fill:red,,", "[fill:red|fill|red]"},
        {"fill:#f9f,stroke:#333,stroke-width:4px", "[fill:#f9f|fill|#f9f][stroke:#333|stroke|#333][stroke-width:4px|stroke-width|4px]"},
        {"fill:rgb(1,2,3),color:red", "[fill:rgb(1,2,3)|fill|rgb(1,2,3)][color:red|color|red]"},
        {"a\\,b,c", "[a\\,b||][c||]"},
        {")x,y", "[)x||][y||]"},
        {" color : red ; ", "[color : red|color|red]"},
        {"stroke-dasharray: 5 5", "[stroke-dasharray: 5 5|stroke-dasharray|5 5]"},
        {"url:a:b", "[url:a:b|url|a:b]"},
        // A list ending in a backslash keeps its last declaration.
        {"fill:red,color:blue\\", "[fill:red|fill|red][color:blue\\|color|blue\\]"},
        {"fill:red\\;", "[fill:red\\|fill|red\\]"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(dump_pieces(text), want) << text;
}

TEST(StatementText, StyleDeclarationsAndTails) {
    // red has no colon and :x has no key, so both are dropped, while fill: stays with an empty
    // value.
    EXPECT_EQ(parse_style_declarations("red,fill:,:x"), (std::vector<StyleDeclaration>{{"fill", ""}}));
    EXPECT_EQ(trim_statement_tail("a;; ; "), "a");
    EXPECT_EQ(trim_statement_tail(";"), "");
    EXPECT_EQ(decode_trimmed_label("  a<br>b #35; "), "a\nb #");
}

// The result is the offset after the brace, with 0 for no block. A no-break space may precede the
// brace and counts as two bytes, 8 + 2 + 1 = 11, but a line end may not.
TEST(StatementText, AccDescrBlockStart) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"accDescr{x", 9}, {"accDescr { x", 11}, {"accDescr {", 10}, {"accDescr", 0},
        {"accDescr:", 0},  {"accDescrX {", 0},   {"accDescr\n{", 0}, {"accDescr\xC2\xA0{", 11},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(acc_descr_block_start(text), want) << text;
}

TEST(StatementText, BraceBlocks) {
    EXPECT_EQ(join_block_lines("  first  \r\n\n   second\n"), "first\nsecond");
    const std::string text = "accDescr {\n a \n}\nrest";
    // Offset 10 is the first byte after the brace. The closing brace is byte 15, so end is 16.
    BraceBlock closed = read_brace_block(text, 10);
    EXPECT_EQ(closed.text, "a");
    EXPECT_EQ(closed.end, 16u);
    EXPECT_TRUE(closed.closed);
    // Without a closing brace the block runs to the end of the text, and closed tells the two
    // cases apart.
    BraceBlock open = read_brace_block("accDescr {\n a", 10);
    EXPECT_EQ(open.end, 13u);
    EXPECT_FALSE(open.closed);

    Cursor cursor(text);
    for (int i = 0; i < 10; ++i) cursor.advance();
    EXPECT_EQ(take_brace_block(cursor), "a");
    EXPECT_EQ(cursor.line, 3);
    EXPECT_EQ(cursor.column, 2);
    EXPECT_EQ(cursor.pos, 16u);
}

}  // namespace
}  // namespace diagram::parser
