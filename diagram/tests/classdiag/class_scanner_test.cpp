/*
 * Checks how class diagram text is cut into tokens, comments and arrows. The helper scan drains a
 * scanner and spells each token as kind number, colon and text, so a whole sequence is compared as
 * one string. Other tests drive a scanner by hand to check positions, marks and block text, then
 * may pass the same object to scan to see what follows. Comments are read from the scanner only
 * after its tokens have been consumed.
 */
#include "diagram/classdiag/class_scanner.hpp"

#include "diagram/classdiag/class_arrows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::classdiag {
namespace {

// Tokens up to the end as "kind:text", line ends as "nl".
std::string scan(std::string_view text, bool whole_line_comments = false, ClassScanner* out = nullptr) {
    // A scanner passed in is continued from its current position and the text argument then plays
    // no part. This lets a test inspect the object afterwards.
    ClassScanner local(text);
    ClassScanner& scanner = out ? *out : local;
    if (whole_line_comments) scanner.set_whole_line_comments_only();
    std::string spelled;
    // The limit keeps a scanner that fails to advance from hanging the test. The result then lacks
    // its final "end" and the comparison fails.
    for (int guard = 0; guard < 1000; ++guard) {
        ClassToken t = scanner.next_token();
        if (!spelled.empty()) spelled += ' ';
        if (t.kind == ClassTokenKind::end) {
            spelled += "end";
            break;
        }
        if (t.kind == ClassTokenKind::line_end) {
            // An empty line end is one that covers no characters of the text, and nl0 keeps it
            // apart from a real line break.
            spelled += t.text.empty() ? "nl0" : "nl";
            continue;
        }
        // The kind is printed as its numeric value, so reordering ClassTokenKind changes the
        // expected strings.
        spelled += std::to_string(static_cast<int>(t.kind)) + (t.quoted ? "q" : "") + ":" + std::string(t.text);
    }
    return spelled;
}

TEST(ClassScanner, TokenSequences) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    // Three colons form one token, two colons are two tokens. An unclosed quote or << stops at the
    // line end, so the next line is scanned normally. "class~T~" is one name and not the keyword,
    // and in "--oB" the o goes to the name, leaving the arrow "--".
    const Case cases[] = {
        {"", "end"},
        {"  \t ", "end"},
        {"class Animal{", "0:class 2:Animal 5:{ end"},
        {"A <|-- B : extends", "2:A 3:<|-- 2:B 4:: 2:extends end"},
        {"Duck : +swim()", "2:Duck 4:: 11:+ 2:swim() end"},
        {"A:::hot", "2:A 9:::: 2:hot end"},
        {"A::b", "2:A 4:: 4:: 2:b end"},
        {"\"a b\"", "2q:a b end"},
        {"\"ab\nx", "2q:ab nl 2:x end"},
        {"<<interface>> A", "1:<<interface>> 2:A end"},
        {"<<open\nB", "1:<<open nl 2:B end"},
        {"``", "14:`` end"},
        {"`a b`", "2:a b end"},
        {"foo\\nbar", "2:foo\\nbar end"},
        {"my-class a.b", "2:my-class 2:a.b end"},
        {"A-->B", "2:A 3:--> 2:B end"},
        {"foo*--bar", "2:foo 3:*-- 2:bar end"},
        {"List~int~ getName()$ x", "2:List~int~ 2:getName()$ 2:x end"},
        {"class~T~", "2:class~T~ end"},
        {"A ..|> B", "2:A 3:..|> 2:B end"},
        {"A --o B", "2:A 3:--o 2:B end"},
        {"A --oB", "2:A 3:-- 2:oB end"},
        {"A <-- B", "2:A 3:<-- 2:B end"},
        {"# ~ , [ ] } ;", "11:# 11:~ 10:, 7:[ 8:] 6:} 14:; end"},
    };
    for (const Case& c : cases) EXPECT_EQ(scan(c.text), c.tokens) << c.text;
}

TEST(ClassScanner, CommentsAndDirectives) {
    ClassScanner scanner("%% note\nA %% tail\n%%{init: {}}%% %% same line\nB");
    // The first comment leaves only its line break. The directive yields the empty line end nl0,
    // followed by the real one. The comment after it on that line yields no token and is not
    // recorded, hence three comments.
    EXPECT_EQ(scan("", false, &scanner), "nl 2:A nl nl0 nl 2:B end");
    const std::vector<ScannerComment>& comments = scanner.comments();
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(comments[0].text, "note");
    EXPECT_EQ(comments[0].line, 1);
    EXPECT_FALSE(comments[0].directive || comments[0].trailing);
    EXPECT_EQ(comments[1].text, "tail");
    EXPECT_TRUE(comments[1].trailing);
    // The stored text of a directive loses the leading %% but keeps the closing one.
    EXPECT_EQ(comments[2].text, "{init: {}}%%");
    EXPECT_TRUE(comments[2].directive);
    EXPECT_EQ(comments[2].line, 3);

    // With only whole-line comments allowed, a %% after other text becomes two ordinary tokens and
    // the words behind it are scanned.
    EXPECT_EQ(scan("A %% x", true), "2:A 14:% 14:% 2:x end");
    EXPECT_EQ(scan("%% last"), "end");
    EXPECT_EQ(scan("%%{open"), "nl0 end");
}

TEST(ClassScanner, PositionsMarksAndRestOfLine) {
    ClassScanner scanner("a\n  bb cc dd\r\nx");
    EXPECT_TRUE(scanner.at_line_start());
    scanner.next_token();
    ClassToken nl = scanner.next_token();
    EXPECT_EQ(nl.kind, ClassTokenKind::line_end);
    EXPECT_TRUE(scanner.at_line_start());
    parser::CursorMark mark = scanner.mark();
    ClassToken bb = scanner.next_token();
    EXPECT_EQ(bb.line, 2);
    // Columns count from 1, so two leading spaces put bb at column 3.
    EXPECT_EQ(bb.column, 3);
    // The carriage return before the line break is not part of the result.
    EXPECT_EQ(scanner.rest_of_line(), "cc dd");
    // Restoring undoes both the token and the rest-of-line read.
    scanner.restore(mark);
    EXPECT_EQ(scanner.next_token().text, "bb");
}

TEST(ClassScanner, BlockTextLeavesTheCursorAfterTheBlock) {
    ClassScanner scanner("accDescr {\n  first line\n\n  second\n}\nA");
    EXPECT_EQ(scanner.next_token().text, "accDescr");
    EXPECT_EQ(scanner.next_token().kind, ClassTokenKind::open_brace);
    // Indentation and the blank line are dropped. The closing brace is consumed with the block, so
    // the next token is the line break after it.
    EXPECT_EQ(scanner.read_block_text(), "first line\nsecond");
    EXPECT_EQ(scan("", false, &scanner), "nl 2:A end");
}

TEST(ClassScanner, ArrowLengths) {
    struct Case {
        const char* text;
        int length;
    };
    // A length of 0 means no arrow starts here: "x--" has one only later, and "-." or "<-" lack a
    // complete line. In "--oa" the o begins a word and is not counted.
    const Case cases[] = {{"--", 2},   {"-->", 3},  {"<|--", 4}, {"--|>", 4}, {"*--*", 4}, {"()--()", 6},
                          {"..>", 3},  {"--o x", 3}, {"--oa", 2}, {"-.", 0},  {"x--", 0},  {"<-", 0},
                          {"", 0},     {"o--o", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(relation_arrow_length_at(c.text, 0, ArrowNotation::mermaid), static_cast<std::size_t>(c.length))
            << c.text;
    // An offset beyond the end of the text gives 0.
    EXPECT_EQ(relation_arrow_length_at("--", 5, ArrowNotation::mermaid), 0u);
}

// Lookup is case-sensitive, and "classDiagram-v2" is an entry as a whole.
TEST(ClassScanner, KeywordTable) {
    EXPECT_EQ(class_keywords().size(), 15u);
    EXPECT_TRUE(is_class_keyword("classDiagram-v2"));
    EXPECT_TRUE(is_class_keyword("style"));
    EXPECT_FALSE(is_class_keyword("Class"));
}

}  // namespace
}  // namespace diagram::classdiag
