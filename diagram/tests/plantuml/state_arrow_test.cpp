/*
 * Checks that state arrows such as -[#red]up-> are read correctly and that written arrows can be
 * read back. match_state_arrow looks for an arrow at a given position, parse_arrow_middle reads
 * the styles and direction word between the dashes, and state_arrow_text goes the other way. shape
 * folds a match into a short string so that a table row can hold it.
 */
#include "diagram/plantuml/state_arrow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace pp = diagram::parser::plantuml;
using D = diagram::EdgeDirectionHint;

// "length dashes direction [before|after] <rev x o>", or "-" when none.
std::string shape(const pp::StateArrow& a) {
    if (!a.found) return "-";
    // The direction is shown as its enum number; in the rows below 0 is none, 1 up, 2 down, 3 left
    // and 4 right.
    std::string out = std::to_string(a.length) + " " + std::to_string(a.dash_count) + " " +
                      std::to_string(static_cast<int>(a.direction));
    // The bar tells on which side of the direction word a style stood: [#red|] is before it.
    if (!a.style_before.empty() || !a.style_after.empty())
        out += " [" + std::string(a.style_before) + "|" + std::string(a.style_after) + "]";
    if (a.reversed) out += " rev";
    if (a.cross_end) out += " x";
    if (a.circle_end) out += " o";
    return out;
}

// An arrow has exactly one head, so <--> and -- give no match. Direction words ignore case and can
// be short, as le is, but rig is refused. A style must close on its own line.
TEST(MatchStateArrow, ShapesOfArrowsAndNonArrows) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::string_view shape;
    };
    // The end marks depend on what follows. In <-x the x counts when more text comes after it, so
    // the length is 2 alone and 3 in <-xy. The o counts before a blank, as in ->o B, but in ->oB
    // it belongs to the name.
    const Case cases[] = {
        {"-->", 0, "3 2 0"},
        {"->", 0, "2 1 0"},
        {"---> B", 0, "4 3 0"},
        {"A --> B", 2, "3 2 0"},
        {"-right->", 0, "8 2 4"},
        {"-DOWN->", 0, "7 2 2"},
        {"-le->", 0, "5 2 3"},
        {"-up>", 0, "4 1 1"},
        {"-[#red]->", 0, "9 2 0 [#red|]"},
        {"-[#red]up[bold]->", 0, "17 2 1 [#red|bold]"},
        {"-[#blue,bold]->", 0, "15 2 0 [#blue,bold|]"},
        {"<--", 0, "3 2 0 rev"},
        {"<-up-", 0, "5 2 1 rev"},
        {"<-[#red]-", 0, "9 2 0 [#red|] rev"},
        {"<-x B", 0, "3 1 0 rev x"},
        {"<-x[*]", 0, "3 1 0 rev x"},
        {"<-x", 0, "2 1 0 rev"},
        {"<-xy", 0, "3 1 0 rev x"},
        {"->o B", 0, "3 1 0 o"},
        {"->oB", 0, "2 1 0"},
        {"<-->", 0, "-"},
        {"<-up->", 0, "-"},
        {"--", 0, "-"},
        {"<", 0, "-"},
        {"<up-", 0, "4 1 1 rev"},
        {"-[#red->", 0, "-"},
        {"-[#red\n]->", 0, "-"},
        {"-rig->", 0, "-"},
        {"x-->", 0, "-"},
        {"-", 0, "-"},
        {"->", 2, "-"},
        {"", 0, "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(pp::match_state_arrow(c.text, c.pos)), c.shape) << c.text;

    // A dash run too long for the counter saturates instead of wrapping.
    const std::string long_run = std::string(100000, '-') + ">";
    // The length stays exact, 100001 with the head, however long the run is.
    EXPECT_EQ(pp::match_state_arrow(long_run, 0).length, long_run.size());
}

TEST(MatchStateArrow, Middles) {
    // Reading starts at index 1, after the first dash, and end is the index of the closing dash,
    // 11.
    const pp::ArrowMiddle m = pp::parse_arrow_middle("-[a]left[b]-", 1);
    EXPECT_EQ(m.style_before, "a");
    EXPECT_EQ(m.direction, D::Left);
    EXPECT_EQ(m.style_after, "b");
    EXPECT_EQ(m.end, 11u);
    // An end equal to the start means that nothing was read; an unclosed bracket gives the same
    // answer.
    const pp::ArrowMiddle none = pp::parse_arrow_middle("-->", 1);
    EXPECT_EQ(none.end, 1u);
    EXPECT_EQ(none.direction, D::None);
    EXPECT_EQ(pp::parse_arrow_middle("[x", 0).end, 0u);
    EXPECT_EQ(pp::parse_arrow_middle("", 0).end, 0u);
}

TEST(StateArrowText, WritesWhatTheMatcherReads) {
    struct Case {
        D direction;
        std::int32_t length;
        std::string_view style;
        bool cross;
        bool circle;
        std::string_view text;
    };
    // Without a direction, length 0 gives one dash and length 1 gives two. With a direction there
    // is one dash on each side, whether the length is 1 or 3.
    const Case cases[] = {
        {D::None, 1, "", false, false, "-->"},
        {D::Down, 1, "", false, false, "-down->"},
        {D::None, 0, "#red", false, false, "-[#red]>"},
        {D::None, 1, "", true, true, "x-->o"},
        {D::Left, 3, "bold", false, false, "-[bold]left->"},
    };
    for (const Case& c : cases) {
        const std::string text = diagram::plantuml::state_arrow_text(c.direction, c.length, c.style, c.cross, c.circle);
        EXPECT_EQ(text, c.text);
        // The x stands before the arrow and the matcher does not accept it there, so matching
        // starts one character later.
        const std::size_t start = c.cross ? 1 : 0;
        // The blank is needed for the circle: an o directly followed by a letter would be read as
        // part of a name.
        const std::string line = text + " B";
        const pp::StateArrow back = pp::match_state_arrow(line, start);
        ASSERT_TRUE(back.found) << text;
        EXPECT_EQ(back.direction, c.direction) << text;
        EXPECT_EQ(back.style_before, c.style) << text;
        EXPECT_EQ(back.circle_end, c.circle) << text;
    }
}

}  // namespace
