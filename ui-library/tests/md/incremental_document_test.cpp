/*
 * Checks that a markdown document kept up to date by edits ends in the same state as one built
 * from scratch, while blocks the edit did not reach keep their keys. Most tests set a text, derive
 * the edit offsets with edit_to, and pass the result to expect_matches_fresh_parse. The returned
 * BlockChange lists first block, old count, new count and parsed count, in that order, and is
 * compared as four numbers such as {2, 1, 1, 1}. Keys have to be read before the edit, because
 * apply_edit changes the document in place. A seeded random run at the end combines these checks
 * over long chains of edits.
 */
#include "ui2/md/incremental_document.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/md/parser.hpp"

namespace {

using ui2::md::BlockChange;
using ui2::md::IncrementalDocument;

// Keys come back in block order, so index i of two lists taken around an edit compares the same
// position until the edited range, and a shifted position after it.
std::vector<uint64_t> keys_of(const IncrementalDocument& doc) {
    std::vector<uint64_t> keys;
    for (const auto& b : doc.blocks) keys.push_back(b.key);
    return keys;
}

// The edit that turns the document's text into `after`: common prefix and
// suffix, as the editor's preview computes it.
BlockChange edit_to(IncrementalDocument& doc, std::string_view after) {
    // This view points into the document's own text, so it may be read only until apply_edit
    // replaces that text.
    const std::string_view before = doc.text;
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    // The suffix may use only the bytes the prefix left over in both texts. For "aa" to "aaa" the
    // prefix is 2 and nothing is left of the old text, so the suffix stays 0 and the edit is (2,
    // 2, 3). Without the bound the old end would fall to 0, below the start.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // The start holds for both texts, while the two ends differ: one is an offset in the old text,
    // the other in the new. A pure insertion therefore has start equal to old end.
    return doc.apply_edit(after, static_cast<int32_t>(prefix), static_cast<int32_t>(before.size() - suffix),
                          static_cast<int32_t>(after.size() - suffix));
}

// A document of `text` after putting `inserted` before the first `anchor`,
// with its keys from before the edit.
struct Inserted {
    IncrementalDocument doc;
    // Taken between set_text and the edit, so a test can tell which blocks of the edited document
    // were carried over.
    std::vector<uint64_t> before;
    BlockChange change;
};
Inserted insert_before(const std::string& text, std::string_view anchor, std::string_view inserted) {
    Inserted r;
    r.doc.set_text(text);
    r.before = keys_of(r.doc);
    std::string after = text;
    // The anchor has to occur in the text. Otherwise find gives npos and insert throws
    // std::out_of_range, which ends the test.
    after.insert(after.find(anchor), inserted);
    r.change = edit_to(r.doc, after);
    return r;
}

// Every block as parse_document gives it, each span where a document built
// from scratch has it, and the line table as a full rebuild makes it.
void expect_matches_fresh_parse(const IncrementalDocument& doc, const std::string& where) {
    // Keys and ordinals are left out of the comparison on purpose: they depend on the edits made
    // so far. A copy inserted between equal blocks gets a higher ordinal than a fresh build would
    // give it at that place.
    IncrementalDocument fresh;
    fresh.set_text(doc.text);
    EXPECT_EQ(doc.line_starts, fresh.line_starts) << where;
    ASSERT_EQ(doc.line_views.size(), doc.line_starts.size()) << where;
    const ui2::md::MarkdownDocument parsed = ui2::md::parse_document(doc.text);
    // The size checks are ASSERTs because the loop indexes three lists with one counter. They
    // leave this helper alone, not the calling test, so a caller that must stop has to look for
    // the failure itself.
    ASSERT_EQ(doc.blocks.size(), parsed.blocks.size()) << where;
    ASSERT_EQ(doc.blocks.size(), fresh.blocks.size()) << where;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const auto& b = doc.blocks[i];
        const auto& f = fresh.blocks[i];
        // The parser is the independent witness for the block's content. Spans, start states,
        // hashes and labels are compared with the fresh document instead, as they belong to the
        // incremental bookkeeping.
        EXPECT_TRUE(b.block == parsed.blocks[i]) << where << ", block " << i;
        EXPECT_EQ(b.first_line, f.first_line) << where << ", block " << i;
        EXPECT_EQ(b.line_count, f.line_count) << where << ", block " << i;
        EXPECT_EQ(b.start_state, f.start_state) << where << ", block " << i;
        EXPECT_EQ(b.content_hash, f.content_hash) << where << ", block " << i;
        EXPECT_EQ(b.reference_labels, f.reference_labels) << where << ", block " << i;
    }
    EXPECT_TRUE(doc.references == fresh.references) << where;
}

TEST(MdWordFnv64, HashesWordsThenTheRemainingBytes) {
    const auto bytewise = [](std::string_view s) {
        uint64_t h = 0xcbf29ce484222325ull;
        // The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended, which
        // would flip the upper bits of the hash.
        for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        return h;
    };
    // In the cases \10 is an octal escape for the byte 8, so the eight bytes 1 to 8 form this word
    // with the last byte on top. A full word costs one xor and one multiplication, and the 'z'
    // after it is then mixed in as a single byte.
    const uint64_t word = 0x0807060504030201ull;  // "\1\2...\8" read little-endian
    const struct {
        std::string_view bytes;
        uint64_t hash;
    } cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"abcdefg", bytewise("abcdefg")},
        {"\1\2\3\4\5\6\7\10", (0xcbf29ce484222325ull ^ word) * 0x100000001b3ull},
        {"\1\2\3\4\5\6\7\10z", ((0xcbf29ce484222325ull ^ word) * 0x100000001b3ull ^ 'z') * 0x100000001b3ull},
    };
    for (const auto& c : cases) EXPECT_EQ(ui2::md::word_fnv64(c.bytes), c.hash) << c.bytes;
    // Seven bytes hash as plain bytewise FNV-1a, but the eighth completes a word and the results
    // part. Hashes from the two methods can't be mixed.
    EXPECT_NE(ui2::md::word_fnv64("abcdefgh"), bytewise("abcdefgh"));
}

TEST(IncrementalDocument, StartsWithOneEmptyLineAndNoBlocks) {
    const IncrementalDocument doc;
    EXPECT_EQ(doc.text, "");
    EXPECT_EQ(doc.line_starts, std::vector<int32_t>{0});
    EXPECT_TRUE(doc.blocks.empty());
    EXPECT_EQ(doc.block_of_line(0), -1);
    EXPECT_EQ(doc.line_of_offset(0), 0);
}

TEST(IncrementalDocument, BlockOfLineFindsTheSpanHoldingTheLine) {
    IncrementalDocument doc;
    doc.blocks.resize(3);
    doc.blocks[0].first_line = 0;
    doc.blocks[1].first_line = 3;
    doc.blocks[2].first_line = 4;
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {2, 0}, {3, 1}, {4, 2}, {8, 2},
        {9, 2},          // past the last line: the last block
        {1000000, 2},    //
        {-5, 0},         // before the first line: the first block
        {INT32_MIN, 0},  //
        {INT32_MAX, 2},
    };
    for (const auto& [line, block] : cases) EXPECT_EQ(doc.block_of_line(line), block) << "line " << line;
}

TEST(IncrementalDocument, LineBreaksAreLfCrLfAndLoneCr) {
    // A text that ends in a break has one more, empty line: "a\n" starts lines at 0 and 2. In
    // "\n\r\r\n" the first CR stands alone and the second pairs with the LF, which gives the
    // starts 0, 1, 2 and 4.
    const struct {
        std::string_view text;
        std::vector<int32_t> starts;
    } cases[] = {
        {"", {0}},
        {"a\r\nb", {0, 3}},
        {"a\rb", {0, 2}},
        {"a\n", {0, 2}},
        {"\r\n\r\n", {0, 2, 4}},
        {"\r", {0, 1}},
        {"\n\r\r\n", {0, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        IncrementalDocument doc;
        doc.set_text(c.text);
        EXPECT_EQ(doc.line_starts, c.starts) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(doc.line_views.size(), c.starts.size());
    }
}

TEST(IncrementalDocument, LineOfOffsetIsABinarySearchClampedToTheLines) {
    IncrementalDocument doc;
    doc.set_text("ab\ncd\n\nef");
    const std::pair<int32_t, int32_t> cases[] = {{-3, 0}, {0, 0}, {2, 0}, {3, 1}, {5, 1},
                                                 {6, 2},  {7, 3}, {9, 3}, {500, 3}};
    for (const auto& [offset, line] : cases) EXPECT_EQ(doc.line_of_offset(offset), line) << "offset " << offset;
}

// Edits that change how line breaks pair up: the table is walked again from
// the edited line and must equal a full rebuild.
TEST(IncrementalDocument, LineTableFollowsEditsThatJoinOrSplitBreaks) {
    // In the first case the old starts are 0, 2 and 4 and the new ones 0 and 3. The edit begins at
    // offset 2, right after the CR, yet the start at 2 has to vanish, so the break just before an
    // edit must be looked at again too.
    const struct {
        std::string_view before;
        std::string_view after;
    } cases[] = {
        {"a\rX\nb", "a\r\nb"},      // CR and LF become one break
        {"a\r\nb", "a\rX\nb"},      // and come apart again
        {"a\rb\nc", "a\r\nb\nc"},   // an LF after a lone CR
        {"x\n\n\ny\nz", "x\ny\nz"},  // lines removed before unchanged ones
        {"x\ny", "x\n1\n2\n3\ny"},  // lines inserted
        {"\n", ""},
        {"", "\r\n"},
    };
    for (const auto& c : cases) {
        IncrementalDocument doc;
        doc.set_text(c.before);
        edit_to(doc, c.after);
        expect_matches_fresh_parse(doc, testing::PrintToString(std::string(c.after)));
    }
}

// Offsets out of range are clamped; offsets that do not describe the change
// are widened until they do.
TEST(IncrementalDocument, EditOffsetsAreClampedAndMended) {
    // The true edit puts the six bytes "zero\n\n" at the front, so (0, 0, 6) would describe it
    // exactly; the texts are 9 and 15 bytes long. The case {9, 9, 15} claims an append although
    // the first bytes already differ, and {0, 1, 2} leaves tails of 8 and 13 bytes.
    const std::string before = "one\n\ntwo\n";
    const std::string after = "zero\n\none\n\ntwo\n";
    const struct {
        int32_t start, old_end, new_end;
    } cases[] = {
        {-7, 0, 6},        // a negative start acts as 0
        {0, -4, 6},        // an old end below the start acts as the start
        {0, 0, 1000},      // a new end past the new text acts as its length
        {-1, -1, INT32_MAX},
        {9, 9, 15},        // the change claimed at the end
        {0, 0, 0},         // no change claimed
        {0, 1, 2},         // suffixes of different lengths
        {4, 9, 15},        // a start past the common prefix
    };
    for (const auto& c : cases) {
        IncrementalDocument doc;
        doc.set_text(before);
        doc.apply_edit(after, c.start, c.old_end, c.new_end);
        EXPECT_EQ(doc.text, after);
        expect_matches_fresh_parse(doc, std::to_string(c.start) + ", " + std::to_string(c.old_end));
    }
}

TEST(IncrementalDocument, FirstEditOfANewDocumentParsesTheWholeText) {
    const std::string text = "# Title\n\nSome text.\n\n- a\n- b\n";
    IncrementalDocument doc;
    // A new document has no blocks, so nothing is replaced: old count 0, and the three new blocks
    // are each parsed.
    EXPECT_EQ(doc.apply_edit(text, 0, 0, static_cast<int32_t>(text.size())), (BlockChange{0, 0, 3, 3}));
    expect_matches_fresh_parse(doc, "first edit");

    IncrementalDocument set;
    EXPECT_EQ(set.set_text(text), (BlockChange{0, 0, 3, 3}));
    // Both ways of filling an empty document must agree on the keys, so these can't depend on
    // which call delivered the text.
    EXPECT_EQ(keys_of(set), keys_of(doc));
    // set_text reports a replacement of the whole document: the three old blocks go and one parsed
    // block comes.
    EXPECT_EQ(set.set_text("other"), (BlockChange{0, 3, 1, 1}));
}

TEST(IncrementalDocument, BlanksOnlyGiveNoBlocks) {
    IncrementalDocument doc;
    EXPECT_EQ(doc.set_text("\n  \n\t\n"), (BlockChange{0, 0, 0, 0}));
    EXPECT_TRUE(doc.blocks.empty());
    EXPECT_EQ(doc.block_of_line(1), -1);
    EXPECT_EQ(edit_to(doc, "\n  \nx\n"), (BlockChange{0, 0, 1, 1}));
    EXPECT_EQ(doc.blocks.at(0).first_line, 0);  // leading blank lines belong to the first block
    // The block spans the two blank lines, the line with x and the empty line after the last
    // break, so four lines in total.
    EXPECT_EQ(doc.blocks.at(0).line_count, 4);
    expect_matches_fresh_parse(doc, "blank lines");
}

// Three paragraphs and a heading; the edits below each change one place.
const std::string kFourBlocks = "# Head\n\nalpha text\n\nbeta text\n\ngamma text\n";

TEST(IncrementalDocument, TypingInAMiddleParagraphReparsesOnlyIt) {
    IncrementalDocument doc;
    doc.set_text(kFourBlocks);
    ASSERT_EQ(doc.blocks.size(), 4u);
    const std::vector<uint64_t> before = keys_of(doc);
    // "beta" starts at byte 20, so the X goes in at 22 and the edit is (22, 22, 23). It lies
    // inside the third block, away from both of its borders, which is why the neighbours can stay.
    const std::size_t at = kFourBlocks.find("beta") + 2;
    std::string after = kFourBlocks;
    after.insert(at, "X");
    EXPECT_EQ(doc.apply_edit(after, static_cast<int32_t>(at), static_cast<int32_t>(at), static_cast<int32_t>(at + 1)),
              (BlockChange{2, 1, 1, 1}));
    const std::vector<uint64_t> now = keys_of(doc);
    EXPECT_EQ(now[0], before[0]);
    EXPECT_EQ(now[1], before[1]);
    EXPECT_NE(now[2], before[2]);
    EXPECT_EQ(now[3], before[3]);
    expect_matches_fresh_parse(doc, "typing");
}

TEST(IncrementalDocument, EditsAtTheEdgesOfTheText) {
    // The expected ranges show how a change is counted. Appending replaces the last block by two,
    // {3, 1, 2, 2}, since the old last block grows by a blank line. An unchanged text gives {4, 0,
    // 0, 0}: an empty range placed after the fourth block.
    const struct {
        std::string_view name;
        std::string after;
        BlockChange change;
    } cases[] = {
        {"in the first block", "# Heat\n\nalpha text\n\nbeta text\n\ngamma text\n", {0, 1, 1, 1}},
        {"in the leading blank lines", "\n\n# Head\n\nalpha text\n\nbeta text\n\ngamma text\n", {0, 1, 1, 1}},
        {"in the last block", "# Head\n\nalpha text\n\nbeta text\n\ngamma texts\n", {3, 1, 1, 1}},
        {"appending a block", "# Head\n\nalpha text\n\nbeta text\n\ngamma text\n\ndelta\n", {3, 1, 2, 2}},
        // The scan runs past the block that moved up into the edited line;
        // that block is reused, not parsed.
        {"removing a block", "# Head\n\nalpha text\n\ngamma text\n", {2, 2, 1, 0}},
        {"no change", kFourBlocks, {4, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        IncrementalDocument doc;
        doc.set_text(kFourBlocks);
        EXPECT_EQ(edit_to(doc, c.after), c.change) << c.name;
        expect_matches_fresh_parse(doc, std::string(c.name));
    }
}

TEST(IncrementalDocument, ABlankLineAfterAParagraphReparsesItAndMovesTheRest) {
    // The blank line joins the block above it, so the alpha block gets a new key though its words
    // are the same. The blocks after it only slide down by one line, from 4 to 5 and from 6 to 7.
    const Inserted r = insert_before(kFourBlocks, "\nbeta", "\n");
    EXPECT_EQ(r.change.first_block, 1);
    EXPECT_EQ(r.change.parsed_count, 1);
    const std::vector<uint64_t> now = keys_of(r.doc);
    EXPECT_NE(now[1], r.before[1]);
    EXPECT_EQ(now[2], r.before[2]);
    EXPECT_EQ(now[3], r.before[3]);
    EXPECT_EQ(r.doc.blocks[2].first_line, 5);
    EXPECT_EQ(r.doc.blocks[3].first_line, 7);
    expect_matches_fresh_parse(r.doc, "blank line");
}

TEST(IncrementalDocument, AnOpeningFenceRescansUntilTheStatesMeetAgain) {
    IncrementalDocument doc;
    doc.set_text(kFourBlocks);
    std::string after = kFourBlocks;
    // The fence takes in alpha, beta and gamma, so the three old blocks collapse into one. The
    // bytes of beta and gamma did not change, which shows that matching text alone can't end the
    // rescan.
    after.insert(after.find("alpha"), "```\n");
    const BlockChange opened = edit_to(doc, after);
    EXPECT_EQ(opened.first_block, 1);
    EXPECT_EQ(opened.old_count, 3);  // the fence runs to the end of the text
    EXPECT_EQ(opened.new_count, 1);
    expect_matches_fresh_parse(doc, "fence opened");

    const std::vector<uint64_t> head = keys_of(doc);
    // Closing the fence after the alpha line sets beta and gamma free again: the one fenced block
    // turns into three, while the heading above keeps its key.
    after.insert(after.find("\n\nbeta"), "\n```");
    const BlockChange closed = edit_to(doc, after);
    EXPECT_EQ(closed.first_block, 1);
    EXPECT_EQ(closed.new_count, 3);
    EXPECT_EQ(doc.blocks[0].key, head[0]);
    expect_matches_fresh_parse(doc, "fence closed");
}

TEST(IncrementalDocument, EqualBlocksGetOrdinalsAndKeysOfTheirOwn) {
    IncrementalDocument doc;
    // Each copy ends in the same two breaks, the last one too, so the sources are equal and the
    // ordinal is what keeps the keys apart.
    doc.set_text("same\n\nsame\n\nother\n\nsame\n\n");
    ASSERT_EQ(doc.blocks.size(), 4u);
    EXPECT_EQ(doc.blocks[0].ordinal, 0);
    EXPECT_EQ(doc.blocks[1].ordinal, 1);
    EXPECT_EQ(doc.blocks[3].ordinal, 2);
    const std::vector<uint64_t> keys = keys_of(doc);
    EXPECT_EQ(std::set<uint64_t>(keys.begin(), keys.end()).size(), 4u);

    // A new copy gets an ordinal above the kept ones; the old copies keep theirs.
    const BlockChange change = edit_to(doc, "same\n\nsame\n\nsame\n\nother\n\nsame\n\n");
    EXPECT_EQ(change.parsed_count, 1);
    const std::vector<uint64_t> now = keys_of(doc);
    EXPECT_EQ(std::set<uint64_t>(now.begin(), now.end()).size(), 5u);
    // Each old key must be there exactly once: a count of 0 would mean a kept block lost its
    // identity, 2 that the new copy took one already in use.
    for (const uint64_t k : keys) EXPECT_EQ(std::count(now.begin(), now.end(), k), 1);
    // The new copy stands third, but ordinal 2 still belongs to the last copy. Counting in reading
    // order would give two blocks the same ordinal or force a kept block to change its key.
    EXPECT_EQ(doc.blocks[2].ordinal, 3);
    expect_matches_fresh_parse(doc, "copies");
}

// A paragraph with a reference link, one without, and the definition.
const std::string kLinked = "See [docs][d] now.\n\nPlain words.\n\nAlso [x][nope].\n\n[d]: /one\n";

TEST(IncrementalDocument, ADefinitionChangeReparsesTheBlocksThatUseIt) {
    const struct {
        std::string_view name;
        std::string after;
        std::vector<bool> keeps;  // per block of the result: the key stays
    } cases[] = {
        {"destination changed", "See [docs][d] now.\n\nPlain words.\n\nAlso [x][nope].\n\n[d]: /two\n",
         {false, true, true, false}},
        {"definition added", "See [docs][d] now.\n\nPlain words.\n\nAlso [x][nope].\n\n[d]: /one\n[nope]: /n\n",
         {true, true, false, false}},
        {"definition removed", "See [docs][d] now.\n\nPlain words.\n\nAlso [x][nope].\n\nthe end\n",
         {false, true, true, false}},
    };
    for (const auto& c : cases) {
        IncrementalDocument doc;
        doc.set_text(kLinked);
        ASSERT_EQ(doc.blocks.size(), 4u);
        EXPECT_EQ(doc.blocks[0].reference_labels, std::vector<std::string>{"d"});
        // A label is recorded although nothing defines it. That is how the "definition added" case
        // can find this block once [nope] gets a destination.
        EXPECT_EQ(doc.blocks[2].reference_labels, std::vector<std::string>{"nope"});
        const std::vector<uint64_t> before = keys_of(doc);
        const BlockChange change = edit_to(doc, c.after);
        // The reported range covers the whole document although some blocks inside it keep their
        // keys. The parsed count and the keys, not the range, tell what was really redone.
        EXPECT_EQ(change.first_block, 0) << c.name;
        EXPECT_EQ(change.old_count, 4) << c.name;
        EXPECT_EQ(change.new_count, 4) << c.name;
        EXPECT_EQ(change.parsed_count, 2) << c.name;  // the definition's block and the block using it
        const std::vector<uint64_t> now = keys_of(doc);
        for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i] == before[i], c.keeps[i]) << c.name << " " << i;
        expect_matches_fresh_parse(doc, std::string(c.name));
    }
}

TEST(IncrementalDocument, AnEditThatLeavesTheDefinitionsAloneKeepsReferenceBlocks) {
    const Inserted r = insert_before(kLinked, "words", "more ");
    // Definitions are untouched here, so the range stays at the one edited block and the link
    // blocks around it are not parsed again.
    EXPECT_EQ(r.change, (BlockChange{1, 1, 1, 1}));
    EXPECT_EQ(r.doc.blocks[0].key, r.before[0]);
    EXPECT_EQ(r.doc.blocks[2].key, r.before[2]);
}

// "cats ... on" and "cuts ... cn" are 8 bytes apart at the same word
// positions and hash alike: the block must still be parsed again.
TEST(IncrementalDocument, AnEditWithTheSameHashIsStillReparsed) {
    const std::string before = "# Top\n\nSeven cats sat on a mat today\n\nLast line\n";
    const std::string after = "# Top\n\nSeven cuts sat cn a mat today\n\nLast line\n";
    // The changed letters are bytes 7 and 15, each the top byte of its word. Multiplying modulo
    // 2^64 keeps a top-byte difference in the top byte, so the second letter can cancel the first.
    // This check guards the premise: without equal hashes the test would prove nothing.
    ASSERT_EQ(ui2::md::word_fnv64("Seven cats sat on a mat today\n\n"),
              ui2::md::word_fnv64("Seven cuts sat cn a mat today\n\n"));
    IncrementalDocument doc;
    doc.set_text(before);
    const uint64_t key = doc.blocks.at(1).key;
    const auto at = static_cast<int32_t>(before.find("cats") + 1);
    // The range runs from the a of "cats" to the o of "on", both included, which makes nine bytes.
    // Both ends are the same because the length does not change.
    EXPECT_EQ(doc.apply_edit(after, at, at + 9, at + 9), (BlockChange{1, 1, 1, 1}));
    EXPECT_EQ(doc.block_plain_text(1), "Seven cuts sat cn a mat today");
    EXPECT_NE(doc.blocks[1].key, key);
    expect_matches_fresh_parse(doc, "colliding edit");
}

// Openers typed before unchanged blocks change the state those blocks
// start in.
TEST(IncrementalDocument, OpenersBeforeUnchangedBlocksRescanThem) {
    // In the first case "x -->" keeps its bytes but now follows an opened comment. A block may be
    // reused only if its start state matches as well as its text.
    const struct {
        std::string_view before, after;
    } cases[] = {
        {"a\n\nx -->\n\ny\n", "a <!--\n\nx -->\n\ny\n"},
        {"a\n\n<pre>\n\nx\n", "<pre>\n\n<pre>\n\nx\n"},
        {"p\n\n</details>\n\nq\n", "<details>\n\n</details>\n\nq\n"},
        {"- a\n\n  x\n", "- a\n  x\n\n  x\n"},
        {"> a\n\n<!-- x\n", "> a <!--\n\n<!-- x\n"},
    };
    for (const auto& c : cases) {
        IncrementalDocument doc;
        doc.set_text(c.before);
        edit_to(doc, c.after);
        expect_matches_fresh_parse(doc, std::string(c.after));
    }
}

TEST(IncrementalDocument, BlockSourceDropsOnlyTheTrailingBreaks) {
    IncrementalDocument doc;
    doc.set_text("\n# A\r\n\r\n\npara\n  \nlast");
    ASSERT_EQ(doc.blocks.size(), 3u);
    // The leading blank line is part of the first block and stays in its source; only breaks at
    // the end are cut, be they CRLF or LF.
    EXPECT_EQ(doc.block_source(0), "\n# A");
    EXPECT_EQ(doc.block_source(1), "para\n  ");  // a line of spaces keeps them
    EXPECT_EQ(doc.block_source(2), "last");
    EXPECT_EQ(doc.block_plain_text(0), "A");
    // The arguments are a first line and a count, and the hash includes the line breaks. A count
    // that reaches past the last line, as in (6, 5), is cut to the lines there are.
    EXPECT_EQ(doc.line_range_hash(1, 3), ui2::md::word_fnv64("# A\r\n\r\n\n"));
    EXPECT_EQ(doc.line_range_hash(6, 1), ui2::md::word_fnv64("last"));
    EXPECT_EQ(doc.line_range_hash(6, 5), ui2::md::word_fnv64("last"));
    // A bad index ends the process with a message instead of returning something. EXPECT_DEATH
    // runs the call in a child process, so the test itself goes on.
    EXPECT_DEATH((void)doc.block_source(3), "block index out of range");
    EXPECT_DEATH((void)doc.block_plain_text(-1), "block index out of range");
}

// Pieces that change how the lines around them scan: fences, lists,
// tables, details, comments, quotes, definitions and their uses.
constexpr std::string_view kPieces[] = {
    "```", "~~~", "- ", "1. ", "> ", "# ", "---", "===", "| a | b |", "|---|---|", "<details>", "</details>",
    "<summary>s</summary>", "<pre>", "</pre>", "<!--", "-->", "[l]: /u", "[l]", "[m]: /v", "[m][l]", "    ",
    "\t", "*x*", "\n", "\n\n", "\r", "\r\n", "word ", "- [ ] t", "![i](p)", "<b>",
};

TEST(IncrementalDocument, RandomEditsMatchAFreshParseAndKeepUntouchedKeys) {
    // The seed is fixed and the numbers are reduced with a plain modulo, as the standard leaves
    // the output of its distributions to each library. A failing run and step can thus be repeated
    // elsewhere.
    std::mt19937 rng(20261228);
    const auto below = [&rng](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
    for (int run = 0; run < 6; ++run) {
        IncrementalDocument doc;
        doc.set_text(run % 2 == 0 ? kFourBlocks : kLinked);
        for (int step = 0; step < 120; ++step) {
            const std::string where = "run " + std::to_string(run) + " step " + std::to_string(step);
            std::string after = doc.text;
            const std::size_t at = below(after.size() + 1);
            // About one step in four tries to remove text, at most 24 bytes and never past the
            // end. The extra 1 makes both "nothing" and the full length possible.
            const std::size_t removed = below(4) == 0 ? below(std::min<std::size_t>(after.size() - at, 24) + 1) : 0;
            std::string inserted;
            // A step that removes nothing inserts one to three pieces, so it never comes out
            // empty; one that removes inserts none to two.
            for (std::size_t n = below(3) + (removed == 0 ? 1 : 0); n > 0; --n)
                inserted += kPieces[below(std::size(kPieces))];
            after.replace(at, removed, inserted);

            const std::vector<uint64_t> before = keys_of(doc);
            // Sizes and keys of the old state are saved here since the edit overwrites them, and
            // the range checks below need both sides.
            const auto old_size = static_cast<int32_t>(before.size());
            const auto old_length = static_cast<int32_t>(doc.text.size());
            // The chat streams with the old and the new length as the ends.
            const BlockChange change = step % 5 == 4 ? doc.apply_edit(after, static_cast<int32_t>(at), old_length,
                                                                      static_cast<int32_t>(after.size()))
                                                     : edit_to(doc, after);
            ASSERT_EQ(doc.text, after) << where;
            expect_matches_fresh_parse(doc, where);
            // The ASSERTs in the helper return only from the helper. Later steps build on this
            // text, so going on would bury the first failure under others.
            if (testing::Test::HasFailure()) return;

            const std::vector<uint64_t> now = keys_of(doc);
            ASSERT_GE(change.first_block, 0) << where;
            ASSERT_LE(change.first_block + change.old_count, old_size) << where;
            // Blocks outside the range must account for the rest of the document: four blocks with
            // two replaced by one leave three. This also keeps the index in the last loop within
            // bounds.
            ASSERT_EQ(old_size - change.old_count + change.new_count, static_cast<int32_t>(now.size())) << where;
            EXPECT_LE(change.parsed_count, static_cast<int32_t>(now.size())) << where;
            for (int32_t i = 0; i < change.first_block; ++i) EXPECT_EQ(now[i], before[i]) << where << " block " << i;
            // Blocks behind the range move by new count minus old count. If one block became two,
            // old block 3 is found at index 4, with its key unchanged.
            for (int32_t i = change.first_block + change.old_count; i < old_size; ++i)
                EXPECT_EQ(now[i - change.old_count + change.new_count], before[i]) << where << " block " << i;
            EXPECT_EQ(std::set<uint64_t>(now.begin(), now.end()).size(), now.size()) << where << ": keys repeat";
        }
    }
}

}  // namespace
