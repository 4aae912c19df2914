#include "ui2/md/incremental_document.hpp"

#include <gtest/gtest.h>

namespace {

TEST(IncrementalDocument, StartsWithOneEmptyLineAndNoBlocks) {
    const ui2::md::IncrementalDocument doc;
    EXPECT_EQ(doc.line_starts, std::vector<int32_t>{0});
    EXPECT_TRUE(doc.blocks.empty());
    EXPECT_EQ(doc.block_of_line(0), -1);
}

TEST(IncrementalDocument, BlockOfLineFindsTheSpanHoldingTheLine) {
    ui2::md::IncrementalDocument doc;
    doc.blocks = {{0, 3, 11}, {3, 1, 12}, {4, 5, 13}};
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

}  // namespace
