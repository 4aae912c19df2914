/*
 * These tests pin how statements are recorded as line spans, each with a key and the scope around
 * it. Keys are either given by the caller or drawn from a position and a running count, and blocks
 * nest through a stack of open scopes. Each test drives a recorder over a local list and compares
 * the whole list in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/parser/statement_key_recorder.hpp"

namespace diagram::parser {
namespace {

struct Expected {
    std::int32_t first, last;
    std::string key, scope;
    bool closes;
};

// The size assertion leaves this helper early, so a short list is never indexed past its end. It
// checks that key and read_key both start out with the same value.
void expect_spans(const std::vector<text::StatementSpan>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first_line, want[i].first) << i;
        EXPECT_EQ(got[i].last_line, want[i].last) << i;
        EXPECT_EQ(got[i].key, want[i].key) << i;
        EXPECT_EQ(got[i].read_key, want[i].key) << i;
        EXPECT_EQ(got[i].parent_key, want[i].scope) << i;
        EXPECT_EQ(got[i].closes_block, want[i].closes) << i;
    }
}

TEST(StatementKeyRecorder, PositionalKeysCountPerPosition) {
    std::vector<text::StatementSpan> out;
    StatementKeyRecorder rec(&out);
    EXPECT_EQ(rec.record_positional(1), "@stream:0/0");  // no position yet
    rec.set_position(3);
    rec.record_positional(2);
    rec.record_positional(3);
    rec.set_position(4);
    rec.record_positional(4);
    rec.set_position(3);
    rec.record_positional(5);
    EXPECT_EQ(rec.record_positional(0), "@stream:3/1");  // key drawn, nothing recorded
    rec.record_positional(6);
    rec.set_position(-5);
    rec.record_positional(7);
    expect_spans(out, {{1, 1, "@stream:0/0", "", false},
                       {2, 2, "@stream:3/0", "", false},
                       {3, 3, "@stream:3/1", "", false},
                       {4, 4, "@stream:4/0", "", false},
                       {5, 5, "@stream:3/0", "", false},
                       {6, 6, "@stream:3/2", "", false},
                       {7, 7, "@stream:0/0", "", false}});
}

// Closing leaves the scope first and then records the block's own key under the scope around it.
// The inner block therefore closes with parent "@box:0", and the outer with none. A close with
// nothing open records nothing.
TEST(StatementKeyRecorder, ScopesAndBlocks) {
    std::vector<text::StatementSpan> out;
    StatementKeyRecorder rec(&out);
    rec.open_scope(2, "@box:0");
    EXPECT_EQ(rec.open_block(3), "@stream:0/0");
    EXPECT_EQ(rec.current_scope(), "@stream:0/0");
    rec.record(4, "@title");
    rec.close_block(6);
    rec.close_block(7);
    rec.close_block(8);  // nothing open
    expect_spans(out, {{2, 2, "@box:0", "", false},
                       {3, 3, "@stream:0/0", "@box:0", false},
                       {4, 4, "@title", "@stream:0/0", false},
                       {6, 6, "@stream:0/0", "@box:0", true},
                       {7, 7, "@box:0", "", true}});
}

TEST(StatementKeyRecorder, RecordAndSpans) {
    std::vector<text::StatementSpan> out;
    StatementKeyRecorder rec(&out);
    rec.record_span(5, 8, "k");
    rec.record_span(5, 5, "one");
    rec.record(0, "zero");
    rec.record(3, "");
    expect_spans(out, {{5, 7, "k", "", false}, {8, 8, "k", "", true}, {5, 5, "one", "", false}});
}

TEST(StatementKeyRecorder, NextBlockContinuesAFragment) {
    std::vector<text::StatementSpan> out;
    StatementKeyRecorder rec(&out);
    rec.open_scope(1, "outer");
    rec.open_block(2);
    // The innermost scope is replaced by a sibling under the same parent, and no closing span is
    // written for the old one. Clearing the scopes does not reset the count, so the later block is
    // 0/2.
    rec.next_block(4);
    EXPECT_EQ(rec.open_scopes(), (std::vector<std::string>{"outer", "@stream:0/1"}));
    rec.clear_scopes();
    EXPECT_EQ(rec.current_scope(), "");
    rec.next_block(9);  // nothing to pop
    expect_spans(out, {{1, 1, "outer", "", false},
                       {2, 2, "@stream:0/0", "outer", false},
                       {4, 4, "@stream:0/1", "outer", false},
                       {9, 9, "@stream:0/2", "", false}});
}

// Without a list the scope stack is not kept either, and the same calls can still be made.
TEST(StatementKeyRecorder, NoListRecordsNothing) {
    StatementKeyRecorder rec(nullptr);
    rec.open_block(1);
    rec.record(2, "x");
    rec.close_block(3);
    EXPECT_TRUE(rec.open_scopes().empty());
}

}  // namespace
}  // namespace diagram::parser
