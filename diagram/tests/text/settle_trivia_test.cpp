/*
 * Covers how kept comments and blank lines find a new anchor when the statement they were attached
 * to is no longer written. The key index describes the text that was read, the written document
 * tells which keys exist now, and the entries move between the two. Settling repeats writing and
 * reanchoring until the entries stop changing or the calls run out.
 */
#include "diagram/text/settle_trivia.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

Statement st(std::string key) { return Statement(0, key, key); }

Statement block(std::string key, std::vector<Statement> body) {
    Statement s = st(std::move(key));
    s.opens_block = true;
    s.body = std::move(body);
    return s;
}

// The anchor goes into the key of the entry: trivia has no key of its own and is found through the
// statement it belongs to.
TriviaEntry comment(std::string anchor, TriviaPlacement slot = trivia_placement::before, std::string text = "c") {
    TriviaEntry e;
    e.key = std::move(anchor);
    e.placement = slot;
    e.kind = kKeptComment;
    e.text = std::move(text);
    return e;
}

TriviaEntry blank(std::string anchor, TriviaPlacement slot = trivia_placement::before) {
    TriviaEntry e = comment(std::move(anchor), slot, "");
    e.kind = kKeptBlank;
    return e;
}

// The number after the slash is the slot: 0 before, 1 after, 2 at the end of the block. Blanks
// show as an underscore, since their text is empty.
std::string spell(const std::vector<TriviaEntry>& entries) {
    std::string out;
    for (const TriviaEntry& e : entries) {
        if (!out.empty()) out += ' ';
        out += (e.kind == kKeptBlank ? "_" : e.text) + "@" + e.key + "/" + std::to_string(e.placement);
    }
    return out;
}

// The text the trivia was read from: top level A, block K { B, C, inner block N { D }, E }, F.
std::vector<StatementSpan> read_keys() {
    return {{1, 1, "A", "A", "", false},  {2, 2, "K", "K", "", false},  {3, 3, "B", "B", "K", false},
            {4, 4, "C", "C", "K", false}, {5, 5, "N", "N", "K", false}, {6, 6, "D", "D", "N", false},
            {7, 7, "N", "N", "K", true},  {8, 8, "E", "E", "K", false}, {9, 9, "K", "K", "", true},
            {10, 10, "F", "F", "", false}};
}

TextDocument written(std::vector<Statement> body) {
    TextDocument doc;
    doc.parts[document_part::body] = std::move(body);
    return doc;
}

TEST(ReanchorOrphans, FindsTheNearestWrittenNeighbour) {
    struct Case {
        const char* name;
        std::vector<std::string> written;
        TriviaEntry entry;
        std::string expected;  // empty when dropped
    };
    // A comment looks for an earlier sibling first, then a later one, then the end of its block,
    // and last the end of the document. So C goes after B even when E is written too. A blank only
    // moves forward: C to E with its slot kept, while the blank at E is dropped although B is
    // written, as nothing follows E in K.
    const Case cases[] = {
        {"written anchor stays", {"C"}, comment("C"), "c@C/0"},
        {"after the earlier sibling", {"B", "E", "K"}, comment("C"), "c@B/1"},
        {"before the later sibling", {"E", "K"}, comment("C"), "c@E/0"},
        {"inside the block", {"K"}, comment("C"), "c@K/2"},
        {"top level goes to the end", {}, comment("A"), "c@@end/0"},
        {"after a nested block", {"N", "K"}, comment("E"), "c@N/1"},
        {"unknown anchor", {"A"}, comment("zz"), "c@@end/0"},
        {"end stays", {}, comment("@end", trivia_placement::after), "c@@end/1"},
        {"blank moves forward with its slot", {"E"}, blank("C", trivia_placement::after), "_@E/1"},
        {"blank at the end of a block goes", {"B", "K"}, blank("E"), ""},
        {"blank without anchor goes", {}, blank("zz"), ""},
    };
    KeyedLineIndex index = build_keyed_line_index(read_keys());
    for (const Case& c : cases) {
        std::unordered_set<std::string, hash_key, key_equal> keys(c.written.begin(), c.written.end());
        // The end of the document is a valid anchor even when nothing else is written.
        keys.insert("@end");
        EXPECT_EQ(spell(reanchor_orphans({c.entry}, keys, index)), c.expected) << c.name;
    }
}

TEST(KeyedLineIndex, ClosingLinesAreNeverFoundByKey) {
    std::vector<StatementSpan> keys{{5, 5, "x", "x", "", false}, {2, 2, "K", "K", "", true},
                                    {2, 2, "y", "y", "", false}, {9, 9, "x", "x", "", false}};
    KeyedLineIndex index = build_keyed_line_index(keys);
    EXPECT_EQ(index.lines[0].key, "K");
    EXPECT_EQ(index.lines[1].key, "y");
    EXPECT_FALSE(index.by_key.count("K"));
    EXPECT_EQ(index.by_key.at("x"), 2u);
}

TEST(PruneBlankLines, KeepsOneBlankPerAnchorAndNoneAtOpeningStatements) {
    WrittenFacts facts;
    facts.first_keys = {"A"};
    facts.sibling_pairs = {{"A", "B"}, {"B", "C"}, {"C", "D"}};
    // The blank at A goes because A opens a list, and the second one at B because B already has
    // one. The blank at C goes while the first at D stays; C's earlier sibling B has a comment in
    // its after slot, D's has none. Comments are kept throughout.
    std::vector<TriviaEntry> entries{blank("A"), blank("B"), blank("B"), comment("B", trivia_placement::after),
                                     blank("C"), blank("D"), blank("D", trivia_placement::after), comment("A")};
    EXPECT_EQ(spell(prune_blank_lines(entries, facts)), "_@B/0 c@B/1 _@D/0 c@A/0");
}

TEST(ReanchorTrivia, LinesAfterALastChildJoinTheBlockEnd) {
    std::vector<StatementSpan> keys = read_keys();
    TextDocument doc = written({st("A"), block("K", {st("B"), st("E")}), st("F")});
    // E is the last child of K as written, so x and y move to the end of K. They go ahead of
    // "early", which already stood there, and keep their own order.
    Trivia trivia({comment("K", trivia_placement::block_end, "early"), comment("E", trivia_placement::after, "x"),
                   comment("E", trivia_placement::after, "y"), comment("F")});
    reanchor_trivia(doc, keys, trivia);
    EXPECT_EQ(spell(trivia.entries), "x@K/2 y@K/2 early@K/2 c@F/0");
    EXPECT_EQ(trivia.positions_by_key.at("K").size(), 3u);
    // A second pass must change nothing, otherwise the settling loop could not recognise that it
    // is done.
    Trivia again = trivia;
    reanchor_trivia(doc, keys, again);
    EXPECT_TRUE(same_entries(again.entries, trivia.entries));
}

TEST(SettleTrivia, StopsWhenTheTriviaStopsChanging) {
    std::vector<StatementSpan> keys = read_keys();
    int calls = 0;
    TriviaWriter writer = [&](const Trivia&) {
        ++calls;
        return written({st("A"), block("K", {st("B"), st("E")}), st("F")});
    };
    // One call is enough here, as there are no entries that could move.
    SettledTrivia empty = settle_trivia(writer, keys, Trivia{});
    EXPECT_TRUE(empty.settled);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(empty.trivia.entries.empty());

    calls = 0;
    SettledTrivia moved = settle_trivia(writer, keys, Trivia({comment("C"), comment("F")}));
    EXPECT_TRUE(moved.settled);
    // The first call moves C's comment behind B, and the second confirms that the entries no
    // longer change.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(spell(moved.trivia.entries), "c@B/1 c@F/0");
}

TEST(SettleTrivia, ReportsAWriterThatNeverSettles) {
    // The writer writes only the statement the kept line is not anchored to.
    std::vector<StatementSpan> keys{{1, 1, "A", "A", "", false}, {2, 2, "B", "B", "", false}};
    int calls = 0;
    TriviaWriter writer = [&](const Trivia& t) {
        ++calls;
        bool on_a = !t.entries.empty() && t.entries[0].key == "A";
        return written({st(on_a ? "B" : "A")});
    };
    // The comment swings between the two: with A missing it goes before B, with B missing it goes
    // after A, and so on. The loop gives up after three writer calls and reports this through
    // settled instead of throwing.
    SettledTrivia result = settle_trivia(writer, keys, Trivia({comment("A")}));
    EXPECT_FALSE(result.settled);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(result.writer_calls, 3u);
    EXPECT_EQ(unsettled_trivia_note().message, kUnsettledTriviaMessage);
    // The writer is called even without trivia, so an empty one throws here as well.
    EXPECT_THROW(settle_trivia(TriviaWriter{}, keys, Trivia{}), std::bad_function_call);
}

TEST(SettleTrivia, DialectPresenceCountsAsAChange) {
    TriviaEntry a = comment("A");
    TriviaEntry b = a;
    // An entry with a default dialect is not equal to one without, though nothing else differs.
    b.dialect = Dialect{};
    EXPECT_FALSE(same_entries({a}, {b}));
}

}  // namespace
}  // namespace diagram::text
