/*
 * Checks the report on included lines that would add diagram content nobody has accounted for. A
 * document is first expanded, then account_included_content goes over the lines that came from
 * files and sets aside blanks, comments, lines covered by reading diagnostics or extra claims, and
 * known texts. What remains gives one warning per directive. Line numbers here are those of the
 * expanded text until remap_include_diagnostics converts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/parser/included_content.hpp"
#include "include_fixtures.hpp"

namespace diagram::parser {
namespace {

using testing::FakeFiles;
using testing::kTestSyntax;

// Optional inputs of the accounting. The lines in reading and extra are output lines, counted from
// 1 in the expanded text.
struct Accounting {
    std::vector<std::string> known;
    std::vector<ParseError> reading;
    bool plantuml_comments = true;
    bool count_comments = false;
    std::vector<std::int32_t> extra;
};

class IncludedContent : public ::testing::Test {
protected:
    FakeFiles fs;

    IncludedContentReport account(std::string_view doc, const Accounting& a = {}) {
        expansion = expand_includes(LineIndex(doc), "doc", fs.resolver(), kTestSyntax, IncludeLimits{});
        return account_included_content(expansion, LineIndex(expansion.text), a.known, a.reading,
                                        a.plantuml_comments, a.count_comments, a.extra);
    }

    // Kept as a member because the report's line numbers refer to this text, and a test may need
    // it to remap them. A further account call replaces it.
    IncludeExpansion expansion;
};

TEST_F(IncludedContent, NothingWithoutIncludes) {
    IncludedContentReport r = account("a\nb\n");
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_TRUE(r.matched_texts.empty());
}

// blank.puml holds nothing but blanks and gives no warning, while lib.puml is included twice and
// gives two.
TEST_F(IncludedContent, OneWarningPerDirectiveWithContent) {
    fs.files["lib.puml"] = "A -> B\nB -> C\n";
    fs.files["blank.puml"] = "\n  \n";
    IncludedContentReport r = account("x\n!include lib.puml\n!include blank.puml\n!include lib.puml\n");
    ASSERT_EQ(r.diagnostics.size(), 2u);
    for (const ParseError& e : r.diagnostics) {
        EXPECT_EQ(e.kind, ParseErrorKind::IncludedContent);
        EXPECT_EQ(e.message, "included file adds diagram content: lib.puml");
        EXPECT_EQ(e.line, e.end_line);
        EXPECT_EQ(e.severity, Severity::Warning);
    }
    // Lines of the expanded text: the two lib directives are output lines 2 and 8.
    EXPECT_EQ(r.diagnostics[0].line, 2);
    EXPECT_EQ(r.diagnostics[1].line, 8);

    std::vector<ParseError> all = r.diagnostics;
    remap_include_diagnostics(all, expansion);
    EXPECT_EQ(all[0].line, 2);
    EXPECT_EQ(all[1].line, 4);
    EXPECT_EQ(all[1].from_include, 0);
    EXPECT_EQ(all[1].message, "included file adds diagram content: lib.puml");
}

TEST_F(IncludedContent, LinesLostByTheReadingAreAccountedFor) {
    fs.files["lib"] = "junk one\njunk two\n";
    Accounting a;
    ParseError lost = make_swallowed_block_warning(2, 3, "unclosed", "");
    // The span is set in output lines: 1 is x, 2 the directive, and 3 and 4 the two junk lines.
    lost.line = 3;
    lost.end_line = 4;
    a.reading.push_back(lost);
    EXPECT_TRUE(account("x\n!include lib\n", a).diagnostics.empty());

    Accounting notes;
    // Notes on the same two lines do not account for them, so the content warning stays.
    notes.reading.push_back(make_note_diagnostic(3, 0, "n"));
    notes.reading.push_back(make_note_diagnostic(4, 0, "n"));
    EXPECT_EQ(account("x\n!include lib\n", notes).diagnostics.size(), 1u);

    Accounting extra;
    // 3 and 4 claim the two junk lines. 99 and -1 lie outside the text and have no effect.
    extra.extra = {3, 4, 99, -1};
    EXPECT_TRUE(account("x\n!include lib\n", extra).diagnostics.empty());
}

struct CommentCase {
    const char* what;
    const char* file;
    bool plantuml_comments;
    bool count_comments;
    bool warned;
};

class IncludedComments : public IncludedContent, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(IncludedComments, CommentsCountOnlyWhenAsked) {
    const CommentCase& c = GetParam();
    fs.files["f"] = c.file;
    Accounting a;
    a.plantuml_comments = c.plantuml_comments;
    a.count_comments = c.count_comments;
    EXPECT_EQ(account("!include f\n", a).diagnostics.size(), c.warned ? 1u : 0u) << c.what;
}

// With plantuml_comments off, an apostrophe line is content. In the short opener the apostrophe
// can't serve both the opening and the closing mark, so the block stays open and hides the arrow
// below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludedComments,
    ::testing::Values(
        CommentCase{"line and block comments", "' one\n/' two\nthree\nfour '/\n", true, false, false},
        CommentCase{"counted", "' one\n/' two\nthree\nfour '/\n", true, true, true},
        CommentCase{"one-line block", "/' x '/\n", true, false, false},
        CommentCase{"block ends, content follows", "/' x\n'/\nA -> B\n", true, false, true},
        CommentCase{"short block opener stays open", "/'/\nA -> B\n", true, false, false},
        CommentCase{"apostrophe is content elsewhere", "' not a comment\n", false, false, true},
        CommentCase{"percent comment", "%% note\n", false, false, false}));

// The comment state starts afresh for the next file. If it carried over, the unclosed block would
// hide the arrow in next.
TEST_F(IncludedContent, BlockCommentEndsWithTheFile) {
    fs.files["open"] = "/' never closed\n";
    fs.files["next"] = "A -> B\n";
    IncludedContentReport r = account("!include open\n!include next\n");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].message, "included file adds diagram content: next");
}

// Texts are compared line by line after trimming, so the different indents of the file and the
// known text do not matter, and the match is reported in trimmed form. A known text is used up by
// its first match, so the second include of lib is warned about.
TEST_F(IncludedContent, KnownTextsMatchOnce) {
    fs.files["lib"] = "  skinparam a 1\nskinparam b 2  \n";
    Accounting a;
    a.known = {"skinparam a 1\n  skinparam b 2", "never"};
    IncludedContentReport r = account("!include lib\n", a);
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(r.matched_texts, std::vector<std::string>{"skinparam a 1\nskinparam b 2"});

    IncludedContentReport twice = account("!include lib\n!include lib\n", a);
    EXPECT_EQ(twice.matched_texts.size(), 1u);
    ASSERT_EQ(twice.diagnostics.size(), 1u);
    EXPECT_EQ(twice.diagnostics[0].line, 4);  // the second directive
}

// The lines one and two come from different files, with the second directive between them, so the
// two-line text must not match and both files are warned about.
TEST_F(IncludedContent, KnownTextDoesNotSpanTwoFiles) {
    fs.files["a"] = "one\n";
    fs.files["b"] = "two\n";
    Accounting a;
    a.known = {"one\ntwo"};
    IncludedContentReport r = account("!include a\n!include b\n", a);
    EXPECT_TRUE(r.matched_texts.empty());
    EXPECT_EQ(r.diagnostics.size(), 2u);
}

// Blank lines at the start or end are ignored, but one in the middle makes a difference. Removal
// takes one pool item per matched text: the first a/b item goes, its twin stays, and a text that
// is not in the pool changes nothing.
TEST(MatchedTexts, SameTrimmedLinesAndRemoval) {
    EXPECT_TRUE(same_trimmed_lines("a\nb", "  a \n\tb\n"));
    EXPECT_TRUE(same_trimmed_lines("a\nb", "\n\na\nb"));  // leading blank lines vanish
    EXPECT_FALSE(same_trimmed_lines("a\nb", "a\n\nb"));
    std::vector<std::string> pool{"x", " a\n b ", "a\nb", "y"};
    remove_matched_texts(pool, std::vector<std::string>{"a\nb", "missing"});
    EXPECT_EQ(pool, (std::vector<std::string>{"x", "a\nb", "y"}));
}

// Line n reads table entry n - 1, and -1 there means unclaimed, so 0 is a valid claim. Lines
// outside 1 to 3 are unclaimed, as is any line of a default-made object, which has no table.
TEST(LineClaimsTest, Claims) {
    const std::int32_t table[] = {-1, 0, 7};
    LineClaims claims(table, 3);
    const std::pair<std::int32_t, bool> cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {-2, false}};
    for (const auto& [line, claimed] : cases) EXPECT_EQ(claims.is_claimed(line), claimed) << line;
    EXPECT_FALSE(LineClaims{}.is_claimed(1));
}

}  // namespace
}  // namespace diagram::parser
