/*
 * Checks the index that finds kept lines by statement key and placement, and the text helpers for
 * front matter and kept lines. Front matter lines are turned into dotted key paths from their
 * indentation, and the same paths serve to build spans, read a value and add one. Kept text is cut
 * into numbered lines, with blanks at the edges removed by rules that differ between one line and
 * several. Each test builds its own input, so none depends on another.
 */
#include "diagram/text/front_matter.hpp"
#include "diagram/text/trivia.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

// Callers may give the placement as a plain number: 0 is before the statement and 1 is after it.
// Members that aren't set here keep their defaults.
TriviaEntry entry(std::string key, TriviaPlacement placement, std::string text = "c") {
    TriviaEntry e;
    e.key = std::move(key);
    e.placement = placement;
    e.text = std::move(text);
    return e;
}

TEST(TriviaIndex, FindsEntriesByKeyAndPlacementInStoredOrder) {
    std::vector<TriviaEntry> entries;
    for (int i = 0; i < 10; ++i) entries.push_back(entry("other", 0, std::to_string(i)));
    // The entries for A are put among others and with mixed placements, so both the lookup by key
    // and the stored order are tested.
    entries[2] = entry("A", 0, "two");
    entries[5] = entry("A", 1, "five");
    entries[9] = entry("A", 0, "nine");
    entries[3] = entry("", 0, "empty key");
    Trivia trivia(std::move(entries));

    // The index holds vector positions for a key whatever the placement is. entries_at then
    // narrows 2, 5 and 9 down to 2 and 9 for "before".
    EXPECT_EQ(trivia.positions_by_key.at("A"), (std::vector<std::size_t>{2, 5, 9}));
    auto before = trivia.entries_at("A", trivia_placement::before);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0]->text, "two");
    EXPECT_EQ(before[1]->text, "nine");
    EXPECT_EQ(trivia.entries_at("A", trivia_placement::after).size(), 1u);
    EXPECT_TRUE(trivia.entries_at("A", trivia_placement::block_end).empty());
    // An empty key is indexed like any other; it is found here because of entry 3, while an empty
    // trivia answers false for it.
    EXPECT_TRUE(trivia.has_key(""));
    EXPECT_FALSE(trivia.has_key("B"));
    EXPECT_TRUE(trivia.entries_at("B", 0).empty());
    EXPECT_EQ(trivia.entries_view().size, 10u);
}

TEST(TriviaIndex, EmptyTriviaAnswersNothing) {
    Trivia trivia;
    EXPECT_FALSE(trivia.has_key(""));
    EXPECT_TRUE(trivia.entries_at("", 0).empty());
    EXPECT_EQ(trivia.entries_view().size, 0u);
}

TEST(SameEntries, ComparesEveryMember) {
    const TriviaEntry base = entry("A", 0, "x");
    // Each function takes a copy and changes one member, so a comparison that skipped that member
    // would fail on its row.
    std::vector<TriviaEntry (*)(TriviaEntry)> changes = {
        [](TriviaEntry e) { e.key = "B"; return e; },
        [](TriviaEntry e) { e.placement = 2; return e; },
        [](TriviaEntry e) { e.kind = 2; return e; },
        [](TriviaEntry e) { e.text = "y"; return e; },
        [](TriviaEntry e) { e.dialect = Dialect::mermaid; return e; },
        [](TriviaEntry e) { e.block_key = "blk"; return e; },
    };
    EXPECT_TRUE(same_entries({base}, {base}));
    EXPECT_FALSE(same_entries({base}, {base, base}));
    for (auto change : changes) EXPECT_FALSE(same_entries({base}, {change(base)}));
    TriviaEntry a = base, b = base;
    // With the dialect set on both sides, equality must look at the values and not only at whether
    // they are present.
    a.dialect = Dialect::plantuml;
    b.dialect = Dialect::plantuml;
    EXPECT_TRUE(same_entries({a}, {b}));
}

// Taking a vector lets the tests pass a braced list of lines.
std::vector<std::string> key_paths(std::vector<std::string_view> lines) { return front_matter_key_paths(lines); }

TEST(FrontMatter, KeyPathsFollowIndentation) {
    // There is one path for each input line, so positions stay aligned; comments and list items
    // give an empty path. "curve" at indent 4 falls under "flowchart" at 2 and "config" at 0, and
    // "top" at indent 0 leaves them all.
    EXPECT_EQ(key_paths({"title: T", "config:", "  theme: dark", "  flowchart:", "    curve: basis", "  # note",
                         "  - item: x", "top: 1"}),
              (std::vector<std::string>{"title", "config", "config.theme", "config.flowchart",
                                        "config.flowchart.curve", "", "", "top"}));
    // A tab doesn't count as indentation, so "tab" is a top-level key.
    EXPECT_EQ(key_paths({"config:", "\ttab: 1"}), (std::vector<std::string>{"config", "tab"}));
    // A missing name still gives a path, "config.", and a line is split at its first colon, so "a:
    // b: c" has the key "a".
    EXPECT_EQ(key_paths({"config:", "  : v", "a: b: c"}), (std::vector<std::string>{"config", "config.", "a"}));
    EXPECT_EQ(key_paths({"", "plain words"}), (std::vector<std::string>{"", ""}));
}

struct SpanCase {
    std::string_view text;
    std::vector<std::pair<std::int32_t, std::string>> spans;  // line, key
};

TEST(FrontMatter, SpansOfTheLeadingBlock) {
    const SpanCase cases[] = {
        {"  ---\r\ntitle: T\n---\nflowchart", {{1, "@prologue"}, {2, "@config:title"}, {3, "@prologue"}}},
        {"---\n# c\n---\n", {{1, "@prologue"}, {3, "@prologue"}}},
        {"---\n---", {{1, "@prologue"}, {2, "@prologue"}}},
        {"---", {}},
        {"---\ntitle: x\n", {}},
        // Blank lines before the block, as the front matter reader allows.
        {"\n \t\n---\ntitle: x\n---", {{3, "@prologue"}, {4, "@config:title"}, {5, "@prologue"}}},
        {"\n\n---", {}},
        {"\nx\n---\ntitle: x\n---", {}},
        {"----\na: 1\n---", {}},
    };
    for (const SpanCase& c : cases) {
        std::vector<StatementSpan> spans = collect_front_matter_spans(parser::LineIndex(c.text));
        // Stops the test on a different count, since the loop below indexes both lists.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.text;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].first_line, c.spans[i].first);
            EXPECT_EQ(spans[i].last_line, c.spans[i].first);
            EXPECT_EQ(spans[i].key, c.spans[i].second);
            EXPECT_EQ(spans[i].read_key, spans[i].key);
            // Both fences have the same key, so this flag is what tells the closing one from the
            // opening one.
            EXPECT_EQ(spans[i].closes_block, i + 1 == spans.size());
            EXPECT_EQ(spans[i].parent_key, spans[i].key == "@prologue" ? "" : "@prologue");
        }
    }
}

TEST(FrontMatter, ValueByKeyPath) {
    const std::string_view text = "config:\n  gantt:\n    topAxis: true # shown\n  color: #fff\n  q: \"a\"#b\n";
    EXPECT_EQ(front_matter_value(text, "config.gantt.topAxis"), "true");
    // A key without a value gives an empty string, which differs from the nullopt for a key that
    // isn't there.
    EXPECT_EQ(front_matter_value(text, "config.gantt"), "");
    // A "#" after a blank starts a comment, so the colour is lost and the value is empty. In the
    // next check the "#" follows a quote directly and stays, as do the quotes.
    EXPECT_EQ(front_matter_value(text, "config.color"), "");
    EXPECT_EQ(front_matter_value(text, "config.q"), "\"a\"#b");
    EXPECT_EQ(front_matter_value(text, "config.none"), std::nullopt);
}

TEST(FrontMatter, AddValueInsertsMissingSegments) {
    struct Case {
        std::string_view text;
        std::string_view path;
        std::string_view expected;
    };
    // New lines go after the last child of the deepest segment that exists and follow the indent
    // of its children: "theme" stands at 4, so "gantt" goes to 4 and "topAxis" to 6. An existing
    // value is left alone, here "false", and so is the text when the path is empty. A text without
    // a final line break gets none.
    const Case cases[] = {
        {"title: T\nconfig:\n", "config.gantt.topAxis", "title: T\nconfig:\n  gantt:\n    topAxis: true\n"},
        {"config:\n  gantt:\n    other: 1\n", "config.gantt.topAxis",
         "config:\n  gantt:\n    other: 1\n    topAxis: true\n"},
        {"config:\n    theme: x\nnext: 1\n", "config.gantt.topAxis",
         "config:\n    theme: x\n    gantt:\n      topAxis: true\nnext: 1\n"},
        {"", "config.gantt.topAxis", "config:\n  gantt:\n    topAxis: true\n"},
        {"title: T", "a", "title: T\na: true"},
        {"config:\n  gantt:\n    topAxis: false\n", "config.gantt.topAxis",
         "config:\n  gantt:\n    topAxis: false\n"},
        {"a: 1\n", "", "a: 1\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(add_front_matter_value(c.text, c.path, "true"), c.expected) << c.text;
}

TEST(KeptLineText, StripOneLeadingBlank) {
    EXPECT_EQ(strip_one_leading_blank(""), "");
    EXPECT_EQ(strip_one_leading_blank(" "), "");
    EXPECT_EQ(strip_one_leading_blank("  x"), " x");
    EXPECT_EQ(strip_one_leading_blank("\t x"), " x");
    // A carriage return isn't taken as a leading blank, but the next check shows that it is
    // trimmed at the end.
    EXPECT_EQ(strip_one_leading_blank("\rx"), "\rx");
    EXPECT_EQ(strip_one_leading_blank(" x \t\r"), "x");
}

TEST(KeptLineText, SplitTriviaLines) {
    std::vector<TriviaLine> lines = split_trivia_lines(10, "  \n  words one  \n\n   two\r\n \n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 11);
    EXPECT_EQ(lines[0].text, "  words one");
    EXPECT_EQ(lines[1].line, 12);
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].line, 13);
    EXPECT_EQ(lines[2].text, "   two");
    for (const TriviaLine& t : lines) {
        EXPECT_EQ(t.kind, 0);
        EXPECT_FALSE(t.dialect.has_value());
        EXPECT_FALSE(t.statement_bound);
    }
    std::vector<TriviaLine> one = split_trivia_lines(4, "  only  ");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].line, 4);
    // A single line loses the blanks on both sides, while lines of a longer text keep their
    // indent, as "  words one" does above.
    EXPECT_EQ(one[0].text, "only");
    EXPECT_TRUE(split_trivia_lines(1, " \n\t\n").empty());
    EXPECT_TRUE(split_trivia_lines(1, "").empty());
}

}  // namespace
}  // namespace diagram::text
