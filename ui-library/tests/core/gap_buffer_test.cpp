// Edits through the gap, the revision counter and the bounded change log.

#include "ui2/core/gap_buffer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using ui2::GapBuffer;
using ui2::GapBufferChange;

// Checks one log entry. The range start to old_end lies in the text before the edit and start to
// new_end in the text after it, so an insert has old_end equal to start and an erase has new_end
// equal to start. The whole flag is 1 for replace_all and 0 for ranged edits.
void expect_change(const GapBufferChange& c, int32_t start, int32_t old_end, int32_t new_end, uint8_t whole) {
    EXPECT_EQ(c.start, start);
    EXPECT_EQ(c.old_end, old_end);
    EXPECT_EQ(c.new_end, new_end);
    EXPECT_EQ(c.whole, whole);
}

TEST(GapBuffer, EditsMoveTheGapAndRecordEachChange) {
    GapBuffer b;
    b.replace_all("hello world");
    b.insert(5, ",");
    // An edit leaves the flat copy stale. The call to text() below rebuilds it and sets the flag
    // again.
    EXPECT_FALSE(b.flat_valid);
    b.insert(0, ">");
    b.insert(99, "!");  // past the end appends
    EXPECT_EQ(b.text(), ">hello, world!");
    EXPECT_TRUE(b.flat_valid);
    // Removes "hello" from the 14 bytes of ">hello, world!", which is logged as 1, 6, 1. Nine
    // bytes remain, so the next erase at 8 is cut to one byte and logged as 8, 9, 8 rather than
    // with the requested 50.
    b.erase(1, 5);
    b.erase(8, 50);  // a count past the end removes to the end
    EXPECT_EQ(b.text(), ">, world");
    b.replace(3, 8, "there");
    EXPECT_EQ(b.text(), ">, there");
    EXPECT_EQ(b.length(), 8u);
    EXPECT_EQ(b.revision, 7u);
    ASSERT_EQ(b.changes.size(), 7u);
    expect_change(b.changes[0], 0, 0, 11, 1);
    expect_change(b.changes[3], 13, 13, 14, 0);
    expect_change(b.changes[4], 1, 6, 1, 0);
    expect_change(b.changes[5], 8, 9, 8, 0);
    expect_change(b.changes[6], 3, 8, 8, 0);
    for (std::size_t i = 0; i < b.changes.size(); ++i) EXPECT_EQ(b.changes[i].revision, i + 1);
}

// Covers an empty insert, an erase at the end, a zero count, an erase past the end and an empty
// range replaced by nothing. None of them may raise the revision or add an entry, or a reader of
// the log would see a change where the text is the same.
TEST(GapBuffer, EmptyEditsChangeNothing) {
    GapBuffer b;
    b.replace_all("abc");
    const uint64_t rev = b.revision;
    b.insert(1, "");
    b.erase(3, 1);
    b.erase(1, 0);
    b.erase(7, 2);
    b.replace(2, 2, "");
    EXPECT_EQ(b.revision, rev);
    EXPECT_EQ(b.changes.size(), 1u);
    EXPECT_TRUE(b.text() == "abc");
}

TEST(GapBuffer, WholeReplacementKeepsTheArray) {
    GapBuffer b;
    b.replace_all("0123456789");
    const std::size_t capacity = b.bytes.size();
    b.replace_all("abc");
    // The entry spans the whole old and new text: 10 bytes out, 3 bytes in.
    expect_change(b.changes.back(), 0, 10, 3, 1);
    EXPECT_EQ(b.bytes.size(), capacity);
    EXPECT_EQ(b.text(), "abc");
    b.replace_all("");
    EXPECT_EQ(b.text(), "");
    EXPECT_TRUE(b.empty());
}

// After 33 inserts the log holds revisions 17 to 33. The 16 oldest entries are gone, while the
// revision counter runs on.
TEST(GapBuffer, LogKeepsTheNewestChanges) {
    GapBuffer b;
    for (int i = 0; i < 33; ++i) b.insert(b.length(), "x");
    ASSERT_EQ(b.changes.size(), 17u);
    EXPECT_EQ(b.changes.front().revision, 17u);
    EXPECT_EQ(b.changes.back().revision, 33u);
}

// Both inserts go in at offset 1, so "a" before the gap and "b" after it have to survive the
// growth.
TEST(GapBuffer, GrowsPastTheGapWithLargeInserts) {
    GapBuffer b;
    b.replace_all("ab");
    const std::string big(10000, 'z');
    b.insert(1, big);
    b.insert(1, big);
    EXPECT_EQ(b.text(), "a" + big + big + "b");
}

// Random edits against a plain string.
TEST(GapBuffer, MatchesAStringUnderRandomEdits) {
    // A fixed seed makes a failing step repeatable.
    std::mt19937 rng(7);
    GapBuffer b;
    std::string model;
    for (int step = 0; step < 2000; ++step) {
        // The range reaches one past the end, so clamping is exercised, and the divisor is at
        // least 2 even for an empty model.
        const std::size_t pos = rng() % (model.size() + 2);
        const std::size_t n = rng() % 40;
        const std::string chunk(rng() % 6000 == 0 ? 5000 : n, static_cast<char>('a' + step % 26));
        switch (rng() % 3) {
            case 0:
                b.insert(pos, chunk);
                // std::string throws for a position past its size where the buffer clamps, so the
                // model has to be clamped by hand.
                model.insert(std::min(pos, model.size()), chunk);
                break;
            case 1:
                b.erase(pos, n);
                if (pos < model.size()) model.erase(pos, n);
                break;
            default: {
                const std::size_t end = pos + n;
                b.replace(pos, end, chunk);
                const std::size_t s = std::min(pos, model.size());
                // Both ends are clamped before the subtraction. As end is never below pos, the
                // unsigned count cannot wrap.
                model.replace(s, std::min(end, model.size()) - s, chunk);
            }
        }
        if (step % 50 == 0) {
            ASSERT_EQ(b.text(), model) << step;
        }
    }
    EXPECT_EQ(b.text(), model);
    EXPECT_EQ(b.length(), model.size());
}

}  // namespace
