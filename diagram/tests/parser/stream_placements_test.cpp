/*
 * These tests pin the recording of where statements sit in a stream: a line range, a key, the
 * parent block and whether the record closes that block. Positions supply generated keys, and the
 * stack of open blocks supplies parents. As each test compares the complete list, order and
 * omissions count as much as the values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/parser/stream_placements.hpp"

namespace diagram::parser {
namespace {

struct Expected {
    std::int32_t first, last;
    std::string key, parent;
    bool closes;
};

// The label is expected to equal the key for every record made here. A size mismatch ends the
// helper before its loop could read past the shorter list.
void expect_placements(const std::vector<StreamPlacement>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first_line, want[i].first) << i;
        EXPECT_EQ(got[i].last_line, want[i].last) << i;
        EXPECT_EQ(got[i].key, want[i].key) << i;
        EXPECT_EQ(got[i].label, want[i].key) << i;
        EXPECT_EQ(got[i].parent, want[i].parent) << i;
        EXPECT_EQ(got[i].closes, want[i].closes) << i;
    }
}

TEST(StreamPlacements, KeysCountPerPosition) {
    std::vector<StreamPlacement> out;
    StreamPlacementRecorder rec(&out);
    rec.set_stream_position(3);
    rec.record_stream_line(1);
    rec.record_stream_line(2);
    rec.set_stream_position(4);
    rec.record_stream_line(3);
    rec.set_stream_position(3);
    rec.record_stream_line(4);
    rec.record_stream_line(0);  // key drawn, nothing recorded
    rec.record_stream_line(5);
    rec.set_stream_position(-5);
    rec.record_stream_line(6);
    expect_placements(out, {{1, 1, "@stream:3/0", "", false},
                            {2, 2, "@stream:3/1", "", false},
                            {3, 3, "@stream:4/0", "", false},
                            {4, 4, "@stream:3/0", "", false},
                            {5, 5, "@stream:3/2", "", false},
                            {6, 6, "@stream:0/0", "", false}});
}

TEST(StreamPlacements, BlocksAndParents) {
    std::vector<StreamPlacement> out;
    StreamPlacementRecorder rec(&out);
    rec.open_block(2, "A");
    rec.open_stream_block(3);
    EXPECT_EQ(rec.current_parent(), "@stream:0/0");
    rec.close_block(6);
    rec.close_block(7);
    rec.close_block(8);  // nothing open
    expect_placements(out, {{2, 2, "A", "", false},
                            {3, 3, "@stream:0/0", "A", false},
                            {6, 6, "@stream:0/0", "A", true},
                            {7, 7, "A", "", true}});
}

TEST(StreamPlacements, RecordBlockAndLine) {
    std::vector<StreamPlacement> out;
    StreamPlacementRecorder rec(&out);
    rec.record_block(5, 8, "k");
    rec.record_block(5, 5, "one");
    rec.record_line(0, "zero");
    rec.record_line(3, "");
    expect_placements(out, {{5, 7, "k", "", false}, {8, 8, "k", "", true}, {5, 5, "one", "", false}});
}

TEST(StreamPlacements, ReplaceContinuesAFragment) {
    std::vector<StreamPlacement> out;
    StreamPlacementRecorder rec(&out);
    rec.open_block(1, "outer");
    rec.open_stream_block(2);
    // The open stream block gives way to a new one under the same parent, without a closing
    // record. With no block open the call simply opens one, and the count runs on to 0/2 because
    // clearing the parents leaves it alone.
    rec.replace_stream_block(4);
    EXPECT_EQ(rec.open_blocks(), (std::vector<std::string>{"outer", "@stream:0/1"}));
    rec.clear_parents();
    EXPECT_EQ(rec.current_parent(), "");
    rec.replace_stream_block(9);  // nothing to pop
    expect_placements(out, {{1, 1, "outer", "", false},
                            {2, 2, "@stream:0/0", "outer", false},
                            {4, 4, "@stream:0/1", "outer", false},
                            {9, 9, "@stream:0/2", "", false}});
}

}  // namespace
}  // namespace diagram::parser
