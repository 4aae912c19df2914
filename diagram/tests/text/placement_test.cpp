/*
 * Tests how comments, blank lines and verbatim lines of a source text are tied to the statements
 * around them, so that each can be written back in its place. A reading supplies the text, the
 * line spans of its statements, the kept lines and the lines claimed elsewhere; placement turns
 * these into ordered entries with a key and a position of before, after or block end. Later tests
 * build the placement state by hand to check its ordering, the filling of entries and the
 * agreement between the scanned and the cached anchor search.
 */
#include "diagram/text/placement.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

using namespace trivia_placement;

// Lines count from 1 and both ends are included. The one key fills two fields of the span. A span
// with closes set stands for the line that ends a block and carries that block's key.
StatementSpan span(std::int32_t first, std::int32_t last, std::string key, std::string parent = {},
                   bool closes = false) {
    return {first, last, key, key, std::move(parent), closes};
}

// A bound comment belongs to the statement whose span covers its line, while a loose one gets its
// anchor from the lines around it.
TriviaLine comment(std::int32_t line, std::string text = "c", bool bound = false) {
    TriviaLine t;
    t.line = line;
    t.text = std::move(text);
    t.statement_bound = bound;
    return t;
}

// A reading of a text given as lines; lines holding "%%" are kept as
// comments (unless listed), statements are given by their spans.
struct Fixture {
    std::string text;
    std::vector<StatementSpan> spans;
    std::vector<TriviaLine> kept;
    std::vector<std::int32_t> claimed;

    // The reading points at this fixture's spans, so the fixture must outlive it.
    TriviaReading reading() const { return {text, kept, &spans, claimed}; }
    Trivia place() const { return place_trivia(reading()); }
};

// Every line gets a line end, the last one included, so the nth string is line n of the text.
std::string join(std::vector<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

struct Want {
    std::string key;
    TriviaPlacement placement;
    // 0 stands for a comment and 1 for a blank line, whose text is empty.
    std::uint8_t kind;
    std::string text;
};

void expect_entries(const Trivia& trivia, const std::vector<Want>& want, const char* name) {
    // A wrong count leaves only this helper, which keeps the loop below inside both lists; the
    // caller goes on with its next case.
    ASSERT_EQ(trivia.entries.size(), want.size()) << name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(trivia.entries[i].key, want[i].key) << name << " #" << i;
        EXPECT_EQ(trivia.entries[i].placement, want[i].placement) << name << " #" << i;
        EXPECT_EQ(trivia.entries[i].kind, want[i].kind) << name << " #" << i;
        EXPECT_EQ(trivia.entries[i].text, want[i].text) << name << " #" << i;
    }
}

struct RunCase {
    const char* name;
    Fixture fixture;
    std::vector<Want> want;
};

std::vector<RunCase> run_cases() {
    std::vector<RunCase> cases;
    // With no blank line between them, a comment belongs to the statement below it.
    cases.push_back({"comment between statements goes before the next",
                     {join({"A", "%% c", "B"}), {span(1, 1, "A"), span(3, 3, "B")}, {comment(2)}, {}},
                     {{"B", before, 0, "c"}}});
    // The blank line separates the comment from B while nothing separates it from A, so A is the
    // anchor.
    cases.push_back({"blank below keeps the comment after the previous",
                     {join({"A", "%% c", "", "B"}), {span(1, 1, "A", "P"), span(4, 4, "B")}, {comment(2)}, {}},
                     {{"A", after, 0, "c"}}});
    // B has A as its parent, so the comment is inside the block that A opens. An anchor after A
    // would put it behind the whole block, and the blank line is overruled.
    cases.push_back({"inside an opened block goes forward",
                     {join({"A {", "%% c", "", "B"}), {span(1, 1, "A"), span(4, 4, "B", "A")}, {comment(2)}, {}},
                     {{"B", before, 0, "c"}}});
    cases.push_back({"no previous statement goes forward",
                     {join({"", "%% c", "", "B"}), {span(4, 4, "B")}, {comment(2)}, {}},
                     {{"B", before, 1, ""}, {"B", before, 0, "c"}}});
    // The next statement is the closing line of A, so the comment becomes the last thing in that
    // block.
    cases.push_back({"before a closing line goes to the block end",
                     {join({"A {", "B", "%% c", "}"}),
                      {span(1, 1, "A"), span(2, 2, "B", "A"), span(4, 4, "A", "", true)},
                      {comment(3)},
                      {}},
                     {{"A", block_end, 0, "c"}}});
    // The epilogue is a closing span too, but it ends no block that could hold the comment.
    cases.push_back({"before the epilogue stays after the previous",
                     {join({"A", "%% c", "@enduml"}), {span(1, 1, "A"), span(3, 3, "@epilogue", "", true)},
                      {comment(2)}, {}},
                     {{"A", after, 0, "c"}}});
    cases.push_back({"only the epilogue below and nothing above",
                     {join({"%% c", "@enduml"}), {span(2, 2, "@epilogue", "", true)}, {comment(1)}, {}},
                     {{"@end", before, 0, "c"}}});
    // Adjacent comments form one run and share an anchor, keeping their order.
    cases.push_back({"run at the very end",
                     {join({"A", "%% c", "%% d"}), {span(1, 1, "A")}, {comment(2), comment(3, "d")}, {}},
                     {{"A", after, 0, "c"}, {"A", after, 0, "d"}}});
    cases.push_back({"text of only the run", {join({"%% c"}), {}, {comment(1)}, {}}, {{"@end", before, 0, "c"}}});
    cases.push_back({"previous statement across an unread line, no blank",
                     {join({"A", "junk", "%% c", "B"}), {span(1, 1, "A"), span(4, 4, "B")}, {comment(3)}, {}},
                     {{"B", before, 0, "c"}}});
    cases.push_back({"previous statement across an unread line, blank below",
                     {join({"A", "junk", "%% c", "", "B"}), {span(1, 1, "A"), span(5, 5, "B")}, {comment(3)}, {}},
                     {{"A", after, 0, "c"}}});
    cases.push_back({"previous closing line anchors with its key",
                     {join({"A {", "}", "%% c", "", "B"}),
                      {span(1, 1, "A"), span(2, 2, "A", "", true), span(5, 5, "B")},
                      {comment(3)},
                      {}},
                     {{"A", after, 0, "c"}}});
    // A statement with an empty key can't serve as an anchor, so even with a blank line below the
    // comment goes to B.
    cases.push_back({"empty previous key and top-level next go forward",
                     {join({"x", "%% c", "", "B"}), {span(1, 1, ""), span(4, 4, "B")}, {comment(2)}, {}},
                     {{"B", before, 0, "c"}}});
    return cases;
}

TEST(PlaceTrivia, AnchorsOfRuns) {
    for (const RunCase& c : run_cases()) expect_entries(c.fixture.place(), c.want, c.name);
}

TEST(PlaceTrivia, BlankLineEntries) {
    const std::vector<RunCase> cases = {
        {"one entry for a blank stretch",
         {join({"x", "A", "", "", "B"}), {span(2, 2, "A"), span(5, 5, "B")}, {}, {1}},
         {{"B", before, 1, ""}}},
        {"blank stretch in front of a comment run before the statement",
         {join({"A", "", "", "%% c", "B"}), {span(1, 1, "A"), span(5, 5, "B")}, {comment(4)}, {}},
         {{"B", before, 1, ""}, {"B", before, 0, "c"}}},
        {"a run after the previous statement prevents it",
         {join({"A", "%% c", "", "B"}), {span(1, 1, "A"), span(4, 4, "B")}, {comment(2)}, {}},
         {{"A", after, 0, "c"}}},
        {"first statement and closing lines get none",
         {join({"A {", "", "}"}), {span(1, 1, "A"), span(3, 3, "A", "", true)}, {}, {}},
         {}},
        {"a key gets one entry only",
         {join({"A", "", "A", "", "A"}), {span(1, 1, "A"), span(3, 3, "A"), span(5, 5, "A")}, {}, {}},
         {{"A", before, 1, ""}}},
    };
    for (const RunCase& c : cases) expect_entries(c.fixture.place(), c.want, c.name);

    Trivia t = cases[0].fixture.place();
    ASSERT_EQ(t.entries.size(), 1u);
}

TEST(PlaceTrivia, FrontMatterLinesAnchorToConfigKeys) {
    const std::string text = join({"---", "title: T", "# c", "theme: dark", "---", "graph"});
    std::vector<StatementSpan> spans = {span(6, 6, "@header")};
    const std::vector<RunCase> cases = {
        {"forward to the next key", {text, spans, {comment(3)}, {}}, {{"@config:theme", before, 0, "c"}}},
        {"backward when no key follows",
         {join({"---", "title: T", "# c", "# d", "---"}), {}, {comment(3)}, {}},
         {{"@config:title", after, 0, "c"}}},
        {"no key at all",
         {join({"---", "# c", "---"}), {}, {comment(2)}, {}},
         {{"@prologue", block_end, 0, "c"}}},
        {"line 2 never looks backward",
         {join({"---", "# c", "title: T", "---"}), {}, {comment(2)}, {}},
         {{"@config:title", before, 0, "c"}}},
        {"unclosed front matter is ordinary text",
         {join({"---", "%% c", "A"}), {span(3, 3, "A")}, {comment(2)}, {}},
         {{"A", before, 0, "c"}}},
    };
    for (const RunCase& c : cases) expect_entries(c.fixture.place(), c.want, c.name);
}

TEST(PlaceTrivia, StatementBoundAndOutOfRangeLines) {
    Fixture f;
    f.text = join({"A", "B", "C", "D"});
    f.spans = {span(1, 1, "A"), span(2, 4, "B", "blk"), span(4, 4, "late")};
    f.kept = {comment(4, "bound", true), comment(9, "beyond", true), comment(0, "zero", true),
              comment(3, "claimed", true), comment(7, "loose")};
    f.claimed = {3};
    Trivia t = f.place();
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_EQ(t.entries[0].key, "B");
    EXPECT_EQ(t.entries[0].placement, after);

    // A bound comment that no span covers falls back to the end of the text; it isn't moved to the
    // nearest statement.
    Fixture unspanned;
    unspanned.text = join({"A", "junk"});
    unspanned.spans = {span(1, 1, "A")};
    unspanned.kept = {comment(2, "bound", true)};
    expect_entries(unspanned.place(), {{"@end", before, 0, "bound"}}, "no span covers the line");
}

TEST(PlaceTrivia, SpanRangesAndClaims) {
    const std::string text = join({"A", "B", "C", "D", "E", "F"});
    const std::vector<RunCase> cases = {
        {"first span covering a line wins",
         {text, {span(5, 5, "first"), span(4, 6, "second")}, {comment(5, "b", true)}, {}},
         {{"first", after, 0, "b"}}},
        {"span from line 0 covers line 1",
         {text, {span(0, 1, "A")}, {comment(1, "b", true)}, {}},
         {{"A", after, 0, "b"}}},
        {"span beyond the text covers the last line",
         {text, {span(6, 99, "F", "blk")}, {comment(6, "b", true)}, {}},
         {{"F", after, 0, "b"}}},
        {"closing span anchors bound lines with its key",
         {text, {span(2, 2, "G", "up", true)}, {comment(2, "b", true)}, {}},
         {{"G", after, 0, "b"}}},
        {"kept lines on claimed or out-of-range lines make no entry",
         {text, {span(1, 1, "A"), span(3, 3, "C")}, {comment(2, "claimed"), comment(0), comment(7)}, {2}},
         {}},
    };
    for (const RunCase& c : cases) expect_entries(c.fixture.place(), c.want, c.name);
}

TEST(PlaceTrivia, VerbatimLinesCarryTheAnchorsBlock) {
    Fixture f;
    f.text = join({"A {", "raw", "%% c", "B", "}"});
    f.spans = {span(1, 1, "A"), span(4, 4, "B", "A"), span(5, 5, "A", "", true)};
    // Both kept lines share the anchor B, whose parent is A. The verbatim one also records A as
    // its block and keeps its dialect, while the comment leaves the block key empty.
    TriviaLine raw = comment(2, "raw");
    raw.kind = kKeptVerbatim;
    raw.dialect = Dialect::plantuml;
    f.kept = {raw, comment(3)};
    Trivia t = f.place();
    ASSERT_EQ(t.entries.size(), 2u);
    EXPECT_EQ(t.entries[0].key, "B");
    EXPECT_EQ(t.entries[0].block_key, "A");
    EXPECT_EQ(t.entries[0].dialect, Dialect::plantuml);
    EXPECT_EQ(t.entries[1].block_key, "");
}

TEST(PlaceTrivia, SeveralKeptLinesOnOneLineKeepTheirOrder) {
    Fixture f;
    f.text = join({"A", "x", "x", "x", "x", "x", "%% c", "B"});
    f.spans = {span(1, 1, "A"), span(8, 8, "B")};
    f.kept = {comment(7, "first"), comment(7, "second"), comment(7, "third")};
    f.claimed = {2, 3, 4, 5, 6};
    expect_entries(f.place(), {{"B", before, 0, "first"}, {"B", before, 0, "second"}, {"B", before, 0, "third"}},
                   "three on line 7");
}

TEST(PlaceTrivia, EmptyText) {
    Fixture f;
    f.kept = {comment(1), comment(1, "bound", true)};
    EXPECT_TRUE(f.place().entries.empty());
    TriviaReading no_spans{"A\n", {}, nullptr, {}};
    EXPECT_TRUE(place_trivia(no_spans).entries.empty());
}

TEST(PlacementState, TablesOfALineIndex) {
    Fixture f;
    f.text = "A\r\n\r\n\f\nB\n";
    f.spans = {span(0, 1, "A"), span(4, 40, "B"), span(1, 1, "second")};
    f.kept = {comment(3), comment(3, "more"), comment(3, "most")};
    TriviaReading reading = f.reading();
    TriviaPlacementState state(&reading);
    // The line index of place_trivia is observable through the entries; the
    // state's own tables are checked on a hand-built state here.
    state.pending = {{9, {}}, {3, {}}, {9, {}}, {5, {}}};
    state.pending[0].entry.text = "first nine";
    state.order_pending();
    std::vector<std::int32_t> lines;
    for (const PendingTriviaEntry& p : state.pending) lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<std::int32_t>{3, 5, 9, 9}));
    EXPECT_EQ(state.pending[2].entry.text, "first nine");

    // Line 2 ("\r") is blank, line 3 ("\f") carries kept lines: the three
    // comments form one run before B, and the blank line 2 separates it.
    expect_entries(place_trivia(reading), {{"B", before, 1, ""}, {"B", before, 0, "c"}, {"B", before, 0, "more"}, {"B", before, 0, "most"}},
                   "crlf text");
}

// Both calls pass the same anchor with block "blk", but the block is stored only for the verbatim
// line. The line number comes from the argument and is what order_pending sorts by.
TEST(PlacementState, AppendPendingEntryTakesKindTextAndDialect) {
    Fixture f;
    TriviaReading reading = f.reading();
    TriviaPlacementState state(&reading);
    TriviaLine verbatim = comment(4, "v");
    verbatim.kind = kKeptVerbatim;
    verbatim.dialect = Dialect::mermaid;
    append_pending_entry(state, 4, verbatim, {"K", after, "blk"});
    append_pending_entry(state, 5, comment(5, "c"), {"K", after, "blk"});
    ASSERT_EQ(state.pending.size(), 2u);
    EXPECT_EQ(state.pending[0].entry.block_key, "blk");
    EXPECT_EQ(state.pending[0].entry.dialect, Dialect::mermaid);
    EXPECT_EQ(state.pending[1].entry.block_key, "");
    EXPECT_EQ(state.pending[1].line, 5);
}

}  // namespace
}  // namespace diagram::text

namespace diagram::text {
namespace {

// A state built by hand, without the position caches that the placement
// fills, gives the same anchors as the placement itself.
TEST(AnchorForRun, SameAnchorWithAndWithoutPositionCaches) {
    struct Case {
        const char* name;
        std::vector<LineClass> classes;  // per line 1..n
        std::vector<std::int32_t> span_of;  // per line 1..n
        std::vector<StatementSpan> spans;
        std::uint64_t first, last;
    };
    using namespace line_class;
    const std::vector<Case> cases = {
        {"across unread lines, blank below", {in_statement, other, kept, blank, in_statement}, {0, -1, -1, -1, 1},
         {span(1, 1, "A"), span(5, 5, "B")}, 2, 2},
        {"into an opened block", {in_statement, kept, blank, in_statement}, {0, -1, -1, 1},
         {span(1, 1, "A"), span(4, 4, "B", "A")}, 1, 1},
        {"nothing open below", {in_statement, kept, blank, in_statement}, {0, -1, -1, 1},
         {span(1, 1, "A"), span(4, 4, "A", "", true)}, 1, 1},
        {"only closing lines ahead, forward", {blank, kept, other, in_statement}, {-1, -1, -1, 0},
         {span(4, 4, "G", "", true)}, 1, 1},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.classes.size();
        std::vector<TriviaLine> kept;
        for (std::size_t k = 1; k <= n; ++k) {
            // The local vector named kept hides the class of that name, so the class has to be
            // qualified here.
            if (c.classes[k - 1] == line_class::kept) kept.push_back(comment(static_cast<std::int32_t>(k)));
        }
        TriviaReading reading{"", kept, &c.spans, {}};
        TriviaPlacementState state(&reading);
        // The text lines are filler, since the classes are set by hand. The tables below have n +
        // 1 slots so that a line number can index them directly, which leaves slot 0 unused.
        state.lines.assign(n, "x");
        state.line_class.assign(n + 1, other);
        state.span_of_line.assign(n + 1, -1);
        state.kept_line_of_line.assign(n + 1, -1);
        state.list_position.assign(n + 1, -1);
        for (std::size_t t = 0; t < kept.size(); ++t)
            state.kept_line_of_line[static_cast<std::size_t>(kept[t].line)] = static_cast<std::int32_t>(t);
        for (std::size_t k = 1; k <= n; ++k) {
            state.line_class[k] = c.classes[k - 1];
            state.span_of_line[k] = c.span_of[k - 1];
            state.list_position[k] = static_cast<std::int32_t>(k - 1);
            state.listed_lines.push_back(static_cast<std::int32_t>(k));
        }
        // This search has to run before place_kept_lines, while the caches are still empty.
        TriviaAnchor scanned = anchor_for_run(state, c.first, c.last);

        // Placing the kept lines fills the caches.
        TriviaPlacementState cached = state;
        (void)place_kept_lines(cached);
        // The same run is looked up again through the caches, which may save work but must not
        // change the key, placement or block.
        TriviaAnchor fast = anchor_for_run(cached, c.first, c.last);
        EXPECT_EQ(fast.key, scanned.key) << c.name;
        EXPECT_EQ(fast.placement, scanned.placement) << c.name;
        EXPECT_EQ(fast.block, scanned.block) << c.name;
    }
}

// A statement broken over two lines by a lone CR, as inside a quoted label:
// the placement counts its lines as the reader does, so the comment after it
// keeps its place and no blank line appears.
TEST(PlaceTrivia, EveryLineEndCountsAsTheReaderCountsIt) {
    const auto reading_with = [](std::string_view end) {
        Fixture f;
        f.text = "flowchart TD\na[\"x" + std::string(end) + "y\"] --> b\n%% after a\nc --> d\n";
        f.spans = {span(1, 1, "@header"), span(2, 3, "A"), span(5, 5, "C")};
        f.kept = {comment(4, "after a")};
        return f;
    };
    const Trivia want = reading_with("\n").place();
    ASSERT_EQ(want.entries.size(), 1u);
    EXPECT_EQ(want.entries[0].text, "after a");
    for (std::string_view end : {"\r\n", "\r"}) {
        const Trivia got = reading_with(end).place();
        // The last byte is printed as a number, 10 or 13, because a raw line end would garble the
        // message.
        EXPECT_TRUE(same_entries(got.entries, want.entries)) << int(end.back()) << " gave " << got.entries.size();
    }
}

}  // namespace
}  // namespace diagram::text
