/*
 * Checks reading and writing of the front matter block between two "---" lines at the top of a
 * diagram text. read_front_matter is tested for the title, body, line count and diagnostics it
 * returns, with different line ends and deep nesting. The quick look-ups take a body that is
 * already cut out, and are checked against what the set_ functions write, so reader and writer
 * have to agree on quoting. The last test follows directives that are merged into the header or
 * kept as records.
 */
#include "diagram/text/front_matter_read.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../support/line_ends.hpp"
#include "diagram/text/front_matter.hpp"

namespace diagram::parser {
namespace {

// An empty body means that the body is not compared. lines runs from the start of the text through
// the closing fence, leading blank lines included.
struct FrontCase {
    const char* text;
    const char* title;
    const char* body;
    int lines;
    bool unterminated;
};

TEST(FrontMatterRead, Blocks) {
    // In the first case two blank lines, two fences and one title line make 5. Blanks around a
    // fence are allowed, but four dashes, a byte order mark or any other text ahead of it mean
    // there is no block. Bodies come out with \n whatever the input used, and <br> in its
    // spellings becomes a line break in the title while <b> stays.
    const FrontCase cases[] = {
        {"\n\n---\ntitle: A\n---\nflowchart LR", "A", "title: A\n", 5, false},
        {"flowchart LR\n---\n---\n", "", "", 0, false},
        {"---", "", "", 0, true},
        {"---\ntitle: x", "", "", 0, true},
        {" --- \r\ntitle: A\r\n---\r\n", "A", "title: A\n", 3, false},
        {"---\rtitle: A\r---\r", "A", "title: A\n", 3, false},
        {"----\ntitle: x\n---", "", "", 0, false},
        {"\xEF\xBB\xBF---\ntitle: x\n---", "", "", 0, false},
        {"---\n---\n", "", "", 2, false},
        {"---\ntitle: A<br>B<BR/>C<br />D <b>\n---", "A\nB\nC\nD <b>", "", 3, false},
    };
    for (const FrontCase& c : cases) {
        FrontMatter fm = read_front_matter(c.text);
        EXPECT_EQ(fm.title, c.title) << c.text;
        if (*c.body != 0) {
            EXPECT_EQ(fm.body, c.body) << c.text;
        }
        EXPECT_EQ(fm.line_count, c.lines) << c.text;
        EXPECT_EQ(fm.unterminated, c.unterminated) << c.text;
        // A block that is never closed shifts nothing, since its lines still count as part of the
        // text.
        EXPECT_EQ(fm.line_offset(), c.unterminated ? 0 : c.lines);
    }
}

// A quote that never closes is read as plain text: each such value is a
// partly read line; closed quotes, also over several lines, are not.
TEST(FrontMatterRead, QuotesThatNeverCloseAreReportedAtTheirLine) {
    // Lines count from 1 over the whole text, so the blank line in the second case moves the
    // report from 2 to 3. An escaped \" does not close a value, a doubled '' does not end one
    // early, and a quote in a comment or in the middle of a value opens nothing.
    const struct {
        const char* text;
        std::vector<std::int32_t> lines;
    } cases[] = {
        {"---\ntitle: \"abc\n---\n", {2}},
        {"\n---\ntitle: 'abc\n---\n", {3}},
        {"---\nconfig:\n  theme: \"dark\n---\n", {3}},
        {"---\ntitle: \"abc\\\"\n---\n", {2}},
        {"---\ntitle: \"abc\"\nnote: 'it''s'\n---\n", {}},
        {"---\ntitle: \"two\n  lines\"\n---\n", {}},
        {"---\n# title: \"abc\n---\n", {}},
        {"---\ntitle: abc \"def\n---\n", {}},
        // Left open, the block is no front matter.
        {"---\ntitle: \"abc\n", {}},
    };
    for (const auto& c : cases) {
        const FrontMatter fm = read_front_matter(c.text);
        std::vector<std::int32_t> lines;
        for (const ParseError& e : fm.diagnostics) {
            EXPECT_EQ(e.kind, ParseErrorKind::PartiallyRead) << c.text;
            EXPECT_EQ(e.severity, Severity::Warning) << c.text;
            lines.push_back(e.line);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    const FrontMatter open = read_front_matter("---\ntitle: \"abc\n---\nflowchart TD\n");
    ASSERT_EQ(open.diagnostics.size(), 1u);
    EXPECT_EQ(open.diagnostics[0].message, "quoted value not closed, read as plain text: title: \"abc");
    // Read as plain text, the value keeps its opening quote.
    EXPECT_EQ(open.title, "\"abc");
}

// The block, its line count and its statement lines, whichever line end the text uses.
TEST(FrontMatterRead, LineEndsOfEveryKind) {
    const std::string text = "---\ntitle: Plan\nconfig:\n  theme: dark\n\n---\ngantt\n";
    for (std::string_view end : diagram::testing::kLineEnds) {
        const std::string t = diagram::testing::with_line_end(text, end);
        const FrontMatter fm = read_front_matter(t);
        // Prints the character code of the line end, as the character itself would be unreadable
        // in a failure message.
        EXPECT_EQ(fm.title, "Plan") << int(end.back());
        EXPECT_EQ(fm.line_count, 6) << int(end.back());
        EXPECT_EQ(fm.body, "title: Plan\nconfig:\n  theme: dark\n") << int(end.back());
        std::string spans;
        for (const auto& s : text::collect_front_matter_spans(LineIndex(t))) spans += std::to_string(s.first_line) + "=" + s.key + " ";
        EXPECT_EQ(spans, "1=@prologue 2=@config:title 3=@config:config 4=@config:config.theme 6=@prologue ")
            << int(end.back());
    }
}

// A # starts a comment only after a blank and outside quotes, so "A # b" is cut to "A" but "A#b"
// stays whole. An indented title is not the top-level key and gives an empty result.
TEST(FrontMatterRead, QuickLookUps) {
    EXPECT_EQ(front_matter_title("title: 'A # b' c\n"), "A # b");
    EXPECT_EQ(front_matter_title("title: A # b\n"), "A");
    EXPECT_EQ(front_matter_title("title: A#b\n"), "A#b");
    EXPECT_EQ(front_matter_title("  title: x\n"), "");
    // The backslash and the n stay two characters; escapes in double quotes are not decoded.
    EXPECT_EQ(front_matter_title("title: \"a\\n\"\n"), "a\\n");
    const char* body = "config:\n  gantt:\n    displayMode: compact\n  layout: elk\n";
    EXPECT_EQ(front_matter_config_value(body, "gantt.displayMode"), std::optional<std::string>("compact"));
    EXPECT_EQ(front_matter_config_value("config:\n  layout: elk\n", "layout"), std::optional<std::string>("elk"));
    // layout holds a plain value, so a path that goes on below it finds nothing.
    EXPECT_EQ(front_matter_config_value("config:\n  layout: elk\n", "layout.x"), std::nullopt);
    EXPECT_EQ(front_matter_config_value("config:\n  layout: elk\n", "theme"), std::nullopt);
    // Quotes around the key are removed and no blank is needed after the colon, but an empty key
    // does not count as found.
    YamlKeyValue kv = split_yaml_key_value(" 'k':v ");
    EXPECT_TRUE(kv.found);
    EXPECT_EQ(kv.key, "k");
    EXPECT_EQ(kv.value, "v");
    EXPECT_FALSE(split_yaml_key_value(":x").found);
}

// What the writer quotes, the quick look-ups read back whole.
TEST(FrontMatterRead, QuickLookUpsReadWrittenQuotesWhole) {
    const std::string_view titles[] = {"Team: \"Bob's\" view", "it's: 'odd'", "a: b", "\"", "''", "x #y"};
    // Each title goes through the writer and back through both readers, so a change to quoting on
    // one side alone fails here.
    for (std::string_view title : titles) {
        const std::string body = set_front_matter_title("", title);
        EXPECT_EQ(front_matter_title(body), title) << body;
        EXPECT_EQ(read_front_matter("---\n" + body + "---\n").title, title) << body;
        // A second header write from the title read keeps it.
        EXPECT_EQ(set_front_matter_title(body, front_matter_title(body)), body) << body;
    }
    const std::string config = set_front_matter_config_value("", "theme", "Bob's \"dark\": v");
    EXPECT_EQ(front_matter_config_value(config, "theme"), std::optional<std::string>("Bob's \"dark\": v"));
    // A doubled '' is read as one quote, while \" in double quotes keeps its backslash. An
    // unclosed quote stays in the text, and a comment after it is still cut off.
    EXPECT_EQ(yaml_scalar_text("'a''b' # c"), "a'b");
    EXPECT_EQ(yaml_scalar_text("\"a\\\"b\" c"), "a\\\"b");
    EXPECT_EQ(yaml_scalar_text("'"), "'");
    EXPECT_EQ(yaml_scalar_text("'ab # c"), "'ab");
}

// Nesting past the reader's depth is kept as written and reported once, at
// the key whose block is not read as keys.
TEST(FrontMatterRead, DeepNestingIsReportedNotFollowed) {
    std::string text = "---\n";
    for (int i = 0; i < 1000; ++i) text += std::string(static_cast<std::size_t>(i), ' ') + "k:\n";
    text += "---\nflowchart LR\n";
    const FrontMatter fm = read_front_matter(text);
    EXPECT_FALSE(fm.unterminated);
    EXPECT_EQ(fm.line_count, 1002);
    ASSERT_EQ(fm.diagnostics.size(), 1u);
    EXPECT_EQ(fm.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
    EXPECT_EQ(fm.diagnostics[0].line, 201);
    // Normalising must leave the part that was not read as keys unchanged, or deep content would
    // be altered.
    EXPECT_EQ(normalize_front_matter(fm.body), fm.body);
    EXPECT_TRUE(read_front_matter("---\na:\n  b:\n    c: 1\n---\n").diagnostics.empty());

    // A dotted key deeper than that keeps its remaining pieces as one key.
    std::string dotted;
    // Makes a path of 100001 pieces, far past the depth limit. The checks below ask only that the
    // written body is stable and still holds the value, not where the key was split.
    for (int i = 0; i < 100000; ++i) dotted += "a.";
    dotted += "z";
    const std::string body = set_front_matter_config_value("", dotted, "v");
    EXPECT_EQ(normalize_front_matter(body), body);
    EXPECT_NE(body.find(": v\n"), std::string::npos);
}

// The return value tells where a directive went: "@header" when it was merged into the front
// matter, otherwise "@directive:d" with a number that grows with the records. {wrap} and an init
// that holds a list have no keys to merge, so both are kept word for word and the header stays
// untouched.
TEST(FrontMatterRead, AbsorbDirective) {
    std::string fm = "title: T\n";
    std::vector<DirectiveRecord> records;
    EXPECT_EQ(absorb_directive("{wrap}%%", fm, records), "@directive:d1");
    EXPECT_EQ(absorb_directive("{init: [1]}%%", fm, records), "@directive:d2");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].text, "{init: [1]}%%");
    EXPECT_EQ(fm, "title: T\n");
    // An init with a map is rewritten as YAML below config, without its quotes, and adds no
    // record.
    EXPECT_EQ(absorb_directive("{init: {'theme': 'dark'}}%%", fm, records), "@header");
    EXPECT_EQ(fm, "title: T\nconfig:\n  theme: dark\n");
    EXPECT_EQ(records.size(), 2u);
}

}  // namespace
}  // namespace diagram::parser
