/*
 * Checks that the five note position words and the NoteSide values map to each other both ways,
 * with floating as the fallback in either direction.
 */
#include "diagram/plantuml/note_position.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using diagram::NoteSide;

TEST(NotePosition, WordsBothWays) {
    for (std::string_view word : {"floating", "left", "right", "top", "bottom"}) {
        EXPECT_EQ(diagram::plantuml::note_position_keyword(diagram::parser::plantuml::parse_note_position(word)), word);
    }
    EXPECT_EQ(diagram::parser::plantuml::parse_note_position("bottom"), NoteSide::Bottom);
    // Matching is exact: other case, a shortened word or a trailing space gives Floating.
    for (std::string_view other : {"", "Left", "LEFT", "lef", "middle", "left "}) {
        EXPECT_EQ(diagram::parser::plantuml::parse_note_position(other), NoteSide::Floating) << other;
    }
    EXPECT_EQ(diagram::plantuml::note_position_keyword(static_cast<NoteSide>(5)), "floating");
    EXPECT_EQ(diagram::plantuml::note_position_keyword(static_cast<NoteSide>(255)), "floating");
}

}  // namespace
