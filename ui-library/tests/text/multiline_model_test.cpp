// The line table of a multiline model: splitting, incremental edits against
// a fresh full scan, the fallbacks for edit logs that do not line up, and
// the lazily rebuilt prefix tables.

#include "ui2/text/multiline_model.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "textmodel_support.hpp"

namespace {

using ui2::text::MultilineLayoutParams;
using ui2::text::MultilineTextModel;
using ui2::text::TextEditRecord;
using textmodel_test::expect_same_lines;

// Start value of the FNV-1a hash. An empty line mixes in no bytes, so this is also its hash.
constexpr uint64_t kBasis = 0xcbf29ce484222325ull;

class Model : public testing::Test {
protected:
    // The width is stored even when wrapping is off, because a sync compares it as a parameter
    // either way.
    MultilineLayoutParams params(bool wrap = false, float width = 0.0f) const {
        MultilineLayoutParams p;
        p.font = stack.font;
        p.pixel_size = 16;
        p.wrap = wrap ? 1 : 0;
        p.wrap_width = width;
        return p;
    }
    // Passes an empty slice and refuses edits, so a model that has to take in new text scans all
    // of it. This gives the reference table that incremental results are compared with.
    void full(MultilineTextModel& m, std::string_view text, int64_t rev, const MultilineLayoutParams& p) {
        m.sync(text, rev, p, stack.engine, {}, false, 1);
    }
    textmodel_test::TextStack stack;
};

TEST_F(Model, SplitsAtEveryTerminator) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, int>> lines;  // length, terminator
    };
    // A line's length includes its terminator, and a text that ends in one has an empty line after
    // it. In "\r\r\n\n" the first CR stands alone, the next CR and LF form one pair of length 2,
    // the last LF ends an empty line, and a line of length 0 follows.
    const Case cases[] = {
        {"", {{0, 0}}},
        {"a\nb\n", {{2, 1}, {2, 1}, {0, 0}}},
        {"a\r\nb", {{3, 2}, {1, 0}}},
        {"a\rb", {{2, 1}, {1, 0}}},
        {"\r\r\n\n", {{1, 1}, {2, 2}, {1, 1}, {0, 0}}},
        {"tail\r", {{5, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        MultilineTextModel m;
        full(m, c.text, 1, params());
        ASSERT_EQ(m.line_count(), static_cast<int>(c.lines.size())) << c.text;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(m.line_entries[i].length, c.lines[i].first) << c.text << " " << i;
            EXPECT_EQ(m.line_entries[i].terminator_length, c.lines[i].second) << c.text << " " << i;
            EXPECT_EQ(m.line_entries[i].visual_lines, 1);
        }
        EXPECT_EQ(m.line_at_offset(static_cast<int>(c.text.size())), m.line_count() - 1) << c.text;
    }
    MultilineTextModel empty;
    full(empty, "", 1, params());
    EXPECT_EQ(empty.line_entries[0].hash, kBasis);
    EXPECT_FLOAT_EQ(empty.line_entries[0].width, 0.0f);
}

TEST_F(Model, LookupsClampAndFindTheirLine) {
    MultilineTextModel m;
    full(m, "a\nb\n", 1, params());
    EXPECT_EQ(m.line_start(2), 4);
    const std::pair<int, int> offsets[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {50, 2}};
    for (auto [offset, line] : offsets) EXPECT_EQ(m.line_at_offset(offset), line) << offset;
    EXPECT_EQ(m.line_at_visual_line(-1), 0);
    EXPECT_EQ(m.line_at_visual_line(99), 2);
    // The text of a line leaves out its terminator, although its length counts it.
    EXPECT_EQ(m.line_text(0), "a");
    EXPECT_EQ(m.line_text(2), "");
}

TEST_F(Model, LineHashReadsEightByteWords) {
    // Below eight bytes the hash is plain byte-wise FNV-1a.
    uint64_t h = kBasis;
    for (char c : std::string("abc")) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    EXPECT_EQ(ui2::text::line_content_hash("abc"), h);
    uint64_t word = 0;
    // Builds the word with "a" in the lowest byte and "h" in the highest, by shifting in the
    // characters from last to first.
    for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>("abcdefgh"[i]);
    // All eight bytes go in with a single xor and multiply, where the byte-wise form would need
    // eight.
    EXPECT_EQ(ui2::text::line_content_hash("abcdefgh"), (kBasis ^ word) * 0x100000001b3ull);
    EXPECT_NE(ui2::text::line_content_hash("abcdefgh"), ui2::text::line_content_hash("abcdefgi"));
}

TEST(MergeEdits, FoldsASliceIntoOneEdit) {
    struct Case {
        std::vector<TextEditRecord> edits;
        bool mergeable;
        int start, old_end, new_end;
    };
    // Each record's offsets refer to the text left by the record before it. The merged start and
    // old end refer to the text before the slice, the new end to the text after it. In the fourth
    // row an insertion at 2 shifts the rest by one, so deleting 8 to 9 removes old byte 7: old
    // bytes 2 to 8 become new bytes 2 to 8.
    const Case cases[] = {
        {{{1, 3, 3, 4}}, true, 3, 3, 4},                      // one insertion
        {{{1, 3, 3, 4}, {2, 4, 4, 5}}, true, 3, 3, 5},        // typing on
        {{{1, 5, 6, 5}, {2, 4, 5, 4}}, true, 4, 6, 4},        // two backspaces
        {{{1, 2, 2, 3}, {2, 8, 9, 8}}, true, 2, 8, 8},        // far apart
        {{{1, 2, 2, 3}, {2, 0, 0, 0, 1}}, false, 0, 0, 0},    // not mergeable
        {{}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto m = ui2::text::merge_edits(c.edits.data(), c.edits.size());
        EXPECT_EQ(m.mergeable, c.mergeable) << c.edits.size();
        // A slice that cannot be merged has no meaningful range, so its offsets are not compared.
        if (!c.mergeable) continue;
        EXPECT_EQ(m.start, c.start);
        EXPECT_EQ(m.old_end, c.old_end);
        EXPECT_EQ(m.new_end, c.new_end);
    }
}

// One replacement: the bytes from start up to end in before give way to insert. The name becomes
// part of the test's name, so it must be unique and use only letters, digits and underscores.
struct EditCase {
    const char* name;
    std::string before;
    int start, end;
    std::string insert;
};

class IncrementalEdit : public Model, public testing::WithParamInterface<EditCase> {};

// An edit described by the log rescans only its lines and ends with the same
// table as a full scan of the new text, wrapped or not.
TEST_P(IncrementalEdit, MatchesAFullScan) {
    const EditCase& c = GetParam();
    const std::string after = c.before.substr(0, static_cast<std::size_t>(c.start)) + c.insert +
                              c.before.substr(static_cast<std::size_t>(c.end));
    // The model was synced at revision 1, so the record carries revision 2. Its new end is the
    // start plus the inserted length, which is 0 for a pure deletion.
    const TextEditRecord rec{2, c.start, c.end, c.start + static_cast<int>(c.insert.size())};
    for (const bool wrap : {false, true}) {
        const MultilineLayoutParams p = params(wrap, 40.0f);
        MultilineTextModel m;
        full(m, c.before, 1, p);
        ASSERT_EQ(m.full_rescans, 1);
        m.visual_line_count();  // prefix tables built before the edit
        m.sync(after, 2, p, stack.engine, std::span(&rec, 1), true, 1);
        EXPECT_EQ(m.full_rescans, 1) << c.name;
        EXPECT_EQ(m.edit_fallbacks, 0) << c.name;
        // Bounds the measuring to the lines around the edit. The insert_lines case, for example,
        // turns "head" into "he1", "2" and "3ad", which are three lines to measure, and leaves
        // "tail" alone.
        EXPECT_LE(m.lines_measured, 4) << c.name;
        EXPECT_EQ(m.text, after);
        MultilineTextModel fresh;
        full(fresh, after, 2, p);
        expect_same_lines(m, fresh, std::string(c.name) + (wrap ? " wrapped" : ""));
        // The prefix tables existed before the edit, so a table that was not invalidated would
        // show up here as an old count.
        EXPECT_EQ(m.visual_line_count(), fresh.visual_line_count()) << c.name;
        EXPECT_FLOAT_EQ(m.max_line_width(), fresh.max_line_width()) << c.name;
    }
}

// The cases sit on line borders, where an edit can change a line it does not lie in. Adding LF at
// 3 in "ab\rcd" starts on the second line, yet the CR before it now forms a pair, so the first
// line has to be scanned again. The join_lines case removes bytes 1 to 7 and leaves the single
// line "ac".
INSTANTIATE_TEST_SUITE_P(
    Cases, IncrementalEdit,
    testing::Values(EditCase{"type_in_middle_line", "one\ntwo\nthree", 5, 5, "x"},
                    EditCase{"lf_after_cr_joins_pair", "ab\rcd", 3, 3, "\n"},
                    EditCase{"cr_before_lf_joins_pair", "ab\ncd", 2, 2, "\r"},
                    EditCase{"delete_cr_of_pair", "ab\r\ncd", 2, 3, ""},
                    EditCase{"delete_lf_of_pair", "ab\r\ncd", 3, 4, ""},
                    EditCase{"delete_final_lf", "ab\ncd\n", 5, 6, ""},
                    EditCase{"append_after_final_lf", "ab\n", 3, 3, "z"},
                    EditCase{"insert_lines", "head\ntail", 2, 2, "1\n2\n3"},
                    EditCase{"join_lines", "aa\nbb\ncc", 1, 7, ""},
                    EditCase{"into_empty_text", "", 0, 0, "hello world again\n"},
                    EditCase{"at_start", "x\ny", 0, 0, "\n"},
                    EditCase{"wrap_long_line", "short\nline", 6, 6, "a long run of words that wraps "}),
    [](const testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

TEST_F(Model, TypingFoldsSeveralLogEntries) {
    MultilineTextModel m;
    full(m, "ab\ncd", 1, params());
    // The text goes from "ab" to "axb", "axyb" and back to "axb", so the three records amount to
    // inserting one byte at 1. The sync moves the model from revision 1 to 4 in one step.
    const TextEditRecord log[] = {{2, 1, 1, 2}, {3, 2, 2, 3}, {4, 2, 3, 2}};  // "x", "y", backspace
    m.sync("axb\ncd", 4, params(), stack.engine, std::span(log), true, 1);
    EXPECT_EQ(m.full_rescans, 1);
    EXPECT_EQ(m.line_entries[0].length, 4);
    EXPECT_EQ(m.line_text(0), "axb");
}

// Logs that do not describe the change fall back to a full rescan and never
// end the program.
TEST_F(Model, InconsistentLogsRescanEverything) {
    struct Case {
        const char* name;
        std::string after;
        TextEditRecord rec;
        bool logged;
    };
    const Case cases[] = {
        {"not_mergeable", "ab\ncdX", {2, 5, 5, 6, 1}, false},
        {"tail_lengths_differ", "ab\ncdX", {2, 0, 1, 0}, false},
        {"offsets_elsewhere", "ab\ncX", {2, 0, 1, 1}, true},  // claims line 0 changed
        {"far_beyond_text", "ab\ncd!", {2, 900, 900, 901}, false},
        {"negative_offsets", "Zab\ncd", {2, -40, -40, 1}, false},
    };
    for (const Case& c : cases) {
        ui2_test::LogCapture log;
        MultilineTextModel m;
        full(m, "ab\ncd", 1, params(true, 50.0f));
        m.sync(c.after, 2, params(true, 50.0f), stack.engine, std::span(&c.rec, 1), true, 1);
        MultilineTextModel fresh;
        full(fresh, c.after, 2, params(true, 50.0f));
        expect_same_lines(m, fresh, c.name);
        EXPECT_EQ(m.text, c.after) << c.name;
        // The other rows check only the resulting table and text. This one also requires exactly
        // one message and a second full scan.
        if (c.logged) {
            EXPECT_EQ(m.full_rescans, 2) << c.name;
            EXPECT_EQ(log.count_containing("MultilineTextModel: edit log does not match"), 1u) << c.name;
        }
    }
}

TEST_F(Model, SyncDoesOnlyTheWorkItMust) {
    MultilineTextModel m;
    full(m, "a\nb", 1, params());
    const int measured = m.lines_measured;
    // The revision and parameters are the same as before, so the sync must neither scan nor
    // measure, even with edits allowed and an empty slice.
    m.sync("a\nb", 1, params(), stack.engine, {}, true, 1);
    EXPECT_EQ(m.full_rescans, 1);
    EXPECT_EQ(m.lines_measured, measured);

    // No usable slice: a full rescan with the old configuration.
    m.sync("a\nbc", 2, params(), stack.engine, {}, false, 1);
    EXPECT_EQ(m.full_rescans, 2);

    // wrap_width counts as a parameter even while wrap is off.
    m.shaped(0);
    // The cache must hold something first, or finding it empty after the parameter change would
    // prove nothing.
    ASSERT_EQ(m.shaped_cache.size(), 1u);
    MultilineLayoutParams p = params();
    p.wrap_width = 10.0f;
    m.sync("a\nbc", 2, p, stack.engine, {}, true, 1);
    EXPECT_EQ(m.full_rescans, 3);
    EXPECT_TRUE(m.shaped_cache.empty());
}

TEST_F(Model, WithoutAUsableFontLinesAreNotMeasured) {
    MultilineTextModel m;
    MultilineLayoutParams p = params(true, 10.0f);
    p.font = ui2::FontHandle{};
    full(m, "some words here\nmore", 1, p);
    EXPECT_FALSE(m.layout_enabled);
    // The text is still split into lines, but without measuring each line counts as one visual
    // line, however narrow the wrap width.
    EXPECT_EQ(m.visual_line_count(), 2);
    EXPECT_FLOAT_EQ(m.max_line_width(), 0.0f);
    EXPECT_FLOAT_EQ(m.visual_line_height, 0.0f);
}

TEST_F(Model, WrappingCountsVisualLines) {
    MultilineTextModel m;
    full(m, "one two three four five six\nx", 1, params(true, 60.0f));
    EXPECT_GT(m.line_entries[0].visual_lines, 1);
    EXPECT_EQ(m.line_entries[1].visual_lines, 1);
    EXPECT_EQ(m.first_visual_line(1), m.line_entries[0].visual_lines);
    EXPECT_EQ(m.line_at_visual_line(m.first_visual_line(1)), 1);
    EXPECT_EQ(m.line_at_visual_line(m.first_visual_line(1) - 1), 0);
    // Each wrapped piece should fit the width of 60; the extra half pixel allows for rounding.
    EXPECT_LE(m.max_line_width(), 60.5f);
}

// Changing engines rebuilds with the new one instead of aborting.
TEST_F(Model, AnotherEngineRebuilds) {
    ui2_test::LogCapture log;
    MultilineTextModel m;
    full(m, "abc", 1, params());
    textmodel_test::TextStack other;
    MultilineLayoutParams p = params();
    // A font handle belongs to the font manager that issued it, so the parameters must name the
    // other stack's font along with its engine.
    p.font = other.font;
    m.sync("abc", 1, p, other.engine, {}, false, 1);
    EXPECT_EQ(m.engine, &other.engine);
    // Text and revision are unchanged, yet the switch costs a second full scan and leaves one
    // message in the log.
    EXPECT_EQ(m.full_rescans, 2);
    EXPECT_EQ(log.count_containing("engine identity must be stable"), 1u);
}

// A model has no line table or engine until its first sync, and both kinds of query end the
// process rather than return a made-up answer.
TEST(ModelDeathTest, QueriesBeforeSyncAbort) {
    MultilineTextModel m;
    EXPECT_DEATH(m.line_at_offset(0), "query before sync");
    EXPECT_DEATH(m.shaped(0), "shaped before sync");
}

}  // namespace
