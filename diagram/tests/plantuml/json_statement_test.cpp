/*
 * Checks how the statement scanner handles a json element: it keeps the source text and adds one
 * note instead of drawing it. The helper hands the first token to read_json_statement, then scans
 * on to see where normal reading resumes. That position shows whether the block was consumed,
 * skipped in part or left alone.
 */
#include "diagram/plantuml/scanner.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::parser::ParseError;
using pu::TokenKind;

// "json" is not among the keywords, so the scanner has to recognise the statement from the word
// itself.
constexpr std::array<std::string_view, 1> kKeywords{"class"};

// The first token of the text through read_json_statement, then the first
// word token read after it.
struct JsonRead {
    bool handled = false;
    std::vector<std::string> kept;
    std::vector<ParseError> diagnostics;
    std::string next_word;
    int next_line = 0;
};

JsonRead read_json(std::string_view text) {
    pu::StatementScanner scanner(text, kKeywords, diagram::parser::TokenClass::DottedWord);
    JsonRead out;
    const pu::Token first = scanner.next_token();
    out.handled = scanner.read_json_statement(first, out.kept, out.diagnostics);
    // The limit of 20 tokens ends the loop even if the scanner stops advancing. With no word
    // found, next_word stays empty and next_line 0.
    for (int i = 0; i < 20; ++i) {
        const pu::Token t = scanner.next_token();
        if (t.kind == TokenKind::end_of_text) break;
        if (t.kind == TokenKind::word || t.kind == TokenKind::start_uml || t.kind == TokenKind::end_uml) {
            out.next_word = std::string(t.text);
            out.next_line = t.line;
            break;
        }
    }
    return out;
}

TEST(JsonStatement, KeptWithANote) {
    struct Case {
        const char* text;
        bool handled;
        const char* kept;  // empty: nothing kept
        const char* next_word;
        int next_line;
    };
    const Case cases[] = {
        {"json Config {\na: 1\n}\nafter\n", true, "json Config {\na: 1\n}", "after", 4},
        {"json Config { a: 1 }\nafter\n", true, "json Config { a: 1 }", "after", 2},
        {"JSON Config {\n}\nafter\n", true, "JSON Config {\n}", "after", 3},
        // Unclosed: only the first line is kept and the rest reads normally.
        {"json Config {\nfoo\n@enduml\n", true, "json Config {", "foo", 2},
        {"json Config {\n  a: {\n}\n", true, "json Config {", "a", 2},
        {"json Config\nafter\n", false, "", "Config", 1},
        {"jsonx Config {\n}\n", false, "", "Config", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonRead r = read_json(c.text);
        EXPECT_EQ(r.handled, c.handled);
        if (c.handled) {
            // The size is asserted first because the next line indexes the vector.
            ASSERT_EQ(r.kept.size(), 1u);
            EXPECT_EQ(r.kept[0], c.kept);
            ASSERT_EQ(r.diagnostics.size(), 1u);
            EXPECT_EQ(r.diagnostics[0].message, "json element is kept, not drawn");
            EXPECT_EQ(r.diagnostics[0].line, 1);
            EXPECT_EQ(r.diagnostics[0].column, 1);
        } else {
            EXPECT_TRUE(r.kept.empty());
            EXPECT_TRUE(r.diagnostics.empty());
        }
        EXPECT_EQ(r.next_word, c.next_word);
        EXPECT_EQ(r.next_line, c.next_line);
    }
}

}  // namespace
