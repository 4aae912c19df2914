/*
 * Checks the parsing of stereotype text in two steps: cutting a run of <<...>> groups off the
 * front of a text, and reading a leading spot such as (S,#FF7700) from inside a group. Each test
 * walks a table whose text is also the failure trace. The spot table runs through three readers,
 * which must agree on what counts as a spot and on the text left after it.
 */
#include "diagram/plantuml/stereotypes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;

struct SplitCase {
    std::string text;
    std::vector<std::string> items;
    // Offset just past the last group taken, without the white space after it: 10 + 2 + 14 = 26 in
    // the first case. It is the text's length when a group is left open, and 0 when there is no
    // group.
    std::size_t end;
    // False only when a group was opened and never ended; a text with no group at all still counts
    // as closed.
    bool closed;
};

TEST(SplitStereotypes, CaseTable) {
    const SplitCase cases[] = {
        {"<<entity>>  <<persistent>> Customer", {"entity", "persistent"}, 26, true},
        {"<< a >>", {"a"}, 7, true},
        {"<<entity", {"entity"}, 8, false},
        {"plain", {}, 0, true},
        {"", {}, 0, true},
        {"<<", {""}, 2, false},
        {"<<a>><<b", {"a", "b"}, 8, false},
        {"<<a>>\t<<b>>", {"a", "b"}, 11, true},
        {"<<a>> x <<b>>", {"a"}, 5, true},  // a word ends the run
        {"<<>>", {""}, 4, true},
        {"<", {}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pu::StereotypeList list = pu::split_stereotypes(c.text);
        std::vector<std::string> items(list.items.begin(), list.items.end());
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(list.end, c.end);
        EXPECT_EQ(list.closed, c.closed);
    }
}

// Unlike split_stereotypes, this finds a group anywhere in the text and keeps the spaces inside
// it. An unclosed group gives the same empty result as no group, so callers cannot tell the two
// apart.
TEST(FirstStereotype, CaseTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"class A << x >> <<y>>", " x "}, {"no stereotype", ""}, {"<<open", ""}, {"<<>>", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(pu::first_stereotype(text), expected);
    }
}

struct SpotCase {
    const char* text;
    bool valid;
    const char* character;
    const char* color;
    const char* rest;  // text_after_spot
};

TEST(StereotypeSpot, CaseTable) {
    // A spot needs its character directly between "(" and the comma or ")", so a space on either
    // side rejects it, while white space around the colour is trimmed. A hex colour passes with
    // six digits but not with three or eight, and a comma with no colour after it is rejected.
    const SpotCase cases[] = {
        {"(S,#FF7700) Singleton", true, "S", "#FF7700", "Singleton"},
        {"(E, orchid ) Entity", true, "E", "orchid", "Entity"},
        {"(X) Thing", true, "X", "", "Thing"},
        {"(X), Thing", true, "X", "", "Thing"},
        {"  (C,#ADD1B2)  ", true, "C", "#ADD1B2", ""},
        {"(\xC3\xA9,#00FF00) Accent", true, "\xC3\xA9", "#00FF00", "Accent"},
        {"(S,light_blue) x", true, "S", "light_blue", "x"},
        // A byte above 127 is never white space, whatever the locale.
        {"(\xA0) x", true, "\xA0", "", "x"},
        {"(S,\t#FF7700\v) x", true, "S", "#FF7700", "x"},
        {"(S,#F70) Singleton", false, "", "", "(S,#F70) Singleton"},
        {"(S,#FF770080) Singleton", false, "", "", "(S,#FF770080) Singleton"},
        {"(S,light-blue) Singleton", false, "", "", "(S,light-blue) Singleton"},
        {"( S) Singleton", false, "", "", "( S) Singleton"},
        {"(X ) Thing", false, "", "", "(X ) Thing"},
        {"(S,#FF7700 Singleton", false, "", "", "(S,#FF7700 Singleton"},
        {"(S Singleton", false, "", "", "(S Singleton"},
        {"(S,) x", false, "", "", "(S,) x"},
        {"(S", false, "", "", "(S"},
        {"(\xC3\xA9", false, "", "", "(\xC3\xA9"},
        {"  entity  ", false, "", "", "entity"},
        {"", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pu::StereotypeSpot spot = pu::parse_stereotype_spot(c.text);
        EXPECT_EQ(spot.valid, c.valid);
        // The parsed fields are compared only for a valid spot. The two other readers are checked
        // on rejected texts too, where the rest is the whole input with its outer spaces trimmed.
        if (c.valid) {
            EXPECT_EQ(spot.character, c.character);
            EXPECT_EQ(spot.color, c.color);
            EXPECT_EQ(spot.rest, c.rest);
        }
        EXPECT_EQ(pu::text_after_spot(c.text), c.rest);

        pu::StereotypeSpotText read = pu::read_stereotype_spot(c.text);
        EXPECT_EQ(read.spot.has_value(), c.valid);
        if (read.spot) {
            EXPECT_EQ(read.spot->letter, c.character);
            EXPECT_EQ(read.spot->colour, c.color);
        }
        EXPECT_EQ(read.rest, c.rest);
    }
}

}  // namespace
