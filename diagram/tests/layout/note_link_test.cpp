/*
 * Casts raw integers to placement sides, so that values outside the known five also reach the
 * lookup.
 */
#include "diagram/layout/note_link.hpp"

#include <gtest/gtest.h>

namespace {

using layout::NoteLink;

TEST(NoteLink, EverySide) {
    const std::pair<int, NoteLink> cases[] = {
        {0, {true, 0, true}},    // left
        {1, {false, 0, true}},   // right
        {2, {true, 2, false}},   // top
        {3, {false, 2, false}},  // bottom
        {4, {true, 1, false}},   // floating
        {5, {false, 0, true}},   // unknown sides behave as right
        {255, {false, 0, true}},
    };
    for (const auto& [side, link] : cases) {
        // The streamed side tells which case failed, since the loop shares one assertion.
        EXPECT_EQ(layout::note_link_for_side(static_cast<layout::NotePlacementSide>(side)), link) << side;
    }
}

}  // namespace
