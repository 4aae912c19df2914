/*
 * Checks how the gantt scanner cuts text into tokens and how it reads whole lines. tokens_of
 * flattens each token into one string of kind, text and place, so a table of inputs can be
 * compared in one go. The NUL test steps the scanner by hand instead, to watch its position grow
 * with each word. Line reads and next_token move the same cursor, which the last test uses by
 * mixing them.
 */
#include "diagram/plantuml/gantt_scanner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using Kind = pu::GanttTokenKind;

// "kind:text@line:column", comments with their kind; up to the end token.
std::vector<std::string> tokens_of(std::string_view text) {
    pu::GanttScanner scanner(text);
    std::vector<std::string> out;
    // Indexed by the numeric value of the token kind, so the order has to follow GanttTokenKind.
    static constexpr std::string_view kNames[] = {"bracket", "brace", "word", "comment", "eol", "end"};
    // The bound keeps a scanner that fails to reach its end token from hanging the test.
    for (int guard = 0; guard < 100; ++guard) {
        const pu::GanttToken t = scanner.next_token();
        std::string item = std::string(kNames[static_cast<int>(t.kind)]) + ":" + std::string(t.text) + "@" +
                           std::to_string(t.line) + ":" + std::to_string(t.column);
        if (t.kind == Kind::comment) item += "/" + std::to_string(static_cast<int>(t.comment_kind));
        out.push_back(std::move(item));
        if (t.kind == Kind::end_of_text) break;
    }
    return out;
}

TEST(GanttScanner, Tokens) {
    struct Case {
        std::string_view text;
        std::vector<std::string> tokens;
    };
    // An apostrophe opens a comment at a line start or after white space, but right behind a
    // bracket it begins a word, which keeps [A]'s end readable. An unclosed block comment stops
    // before a @startgantt line, and runs to the end without one.
    const Case cases[] = {
        {"", {"end:@1:1"}},
        {"[Task 1] lasts 5 days", {"bracket:Task 1@1:1", "word:lasts@1:10", "word:5@1:16", "word:days@1:18",
                                   "end:@1:22"}},
        {"' note\nit's {a b}", {"comment:note@1:1/1", "eol:@1:7", "word:it's@2:1", "brace:a b@2:6", "end:@2:11"}},
        {"a ' b", {"word:a@1:1", "comment:b@1:3/1", "end:@1:6"}},
        {"[A]'s end", {"bracket:A@1:1", "word:'s@1:4", "word:end@1:7", "end:@1:10"}},
        {"x\t'c", {"word:x@1:1", "comment:c@1:3/1", "end:@1:5"}},
        {"[A]'s {B}' x", {"bracket:A@1:1", "word:'s@1:4", "brace:B@1:7", "word:'@1:10", "word:x@1:12",
                          "end:@1:13"}},
        {"/x", {"word:/x@1:1", "end:@1:3"}},
        {"[open\nnext", {"bracket:open@1:1", "eol:@1:6", "word:next@2:1", "end:@2:5"}},
        {"a\r\nb", {"word:a@1:1", "eol:@1:2", "eol:@1:2", "word:b@2:1", "end:@2:2"}},
        {"/' one\ntwo '/ x", {"comment:one\ntwo@1:1/2", "word:x@2:8", "end:@2:9"}},
        {"/' open\nmore\n@startgantt\n", {"comment:open\nmore@1:1/2", "eol:@2:5", "word:@startgantt@3:1",
                                          "eol:@3:12", "end:@4:1"}},
        {"/' open to the end ", {"comment:open to the end@1:1/3", "end:@1:20"}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(GanttScanner, NulIsAOneByteWord) {
    // The length is given because a plain C string would be cut at the first NUL.
    const std::string text("a\0b\0", 4);
    pu::GanttScanner scanner(text);
    std::vector<std::string> words;
    for (int guard = 0; guard < 10; ++guard) {
        const std::size_t before = scanner.position();
        const pu::GanttToken t = scanner.next_token();
        if (t.kind == Kind::end_of_text) break;
        EXPECT_GT(scanner.position(), before);
        words.emplace_back(t.text);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"a", std::string(1, '\0'), "b", std::string(1, '\0')}));
}

TEST(GanttScanner, LineReads) {
    pu::GanttScanner scanner("  first line  \r\nsecond\n");
    EXPECT_EQ(scanner.rest_of_line(), "first line");
    EXPECT_FALSE(scanner.at_line_start());
    // rest_of_line has used up the first line's text, so take_line gets a new scanner.
    scanner = pu::GanttScanner("  first line  \r\nsecond\n");
    EXPECT_EQ(scanner.take_line(), "first line");
    EXPECT_TRUE(scanner.at_line_start());
    EXPECT_EQ(scanner.take_line(), "second");
    EXPECT_TRUE(scanner.at_end());
    // A comment mark right at the start of a taken line starts a comment.
    pu::GanttScanner after("x\n'c");
    after.take_line();
    EXPECT_EQ(after.next_token().kind, Kind::comment);
}

}  // namespace
