/*
 * Checks how the text after a Mermaid box keyword is split into a colour and a title, and how a
 * colour is normalized for storage.
 */
#include "diagram/sequence/mermaid_boxes.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::sequence;

TEST(MermaidBoxSpec, ColourAndTitle) {
    struct Case {
        std::string_view text;
        std::string_view color;
        std::string_view title;
    };
    // A leading colour is split off only if it is complete: the unclosed rgb( leaves everything in
    // the title. Blanks inside a title are kept, and "#35;" is decoded to "#".
    const Case cases[] = {
        {"", "", ""},
        {"rgb(10, 20, 30) Team", "rgb(10, 20, 30)", "Team"},
        {"rgb(10, 20, 30 Team", "", "rgb(10, 20, 30 Team"},
        {"transparent Team", "transparent", "Team"},
        {"Front End", "", "Front End"},
        {"Aqua", "Aqua", ""},
        {"#ccc  Back  end", "#ccc", "Back  end"},
        {"Team #35;1", "", "Team #1"},
    };
    for (const Case& c : cases) {
        const BoxSpec spec = parse_mermaid_box_spec(c.text);
        EXPECT_EQ(spec.color, c.color) << c.text;
        EXPECT_EQ(spec.title, c.title) << c.text;
        EXPECT_FALSE(spec.title_rewritten) << c.text;
    }
}

TEST(MermaidBoxSpec, MarkupInTheTitleIsRewritten) {
    EXPECT_TRUE(parse_mermaid_box_spec("Aqua a &amp; <b>b</b>").title_rewritten);
    EXPECT_FALSE(parse_mermaid_box_spec("Aqua a &amp; b").title_rewritten);
}

TEST(MermaidBoxSpec, StoredColours) {
    // Transparent is stored as no colour at all, while text that is no colour is kept, trimmed of
    // outer blanks.
    EXPECT_EQ(normalize_mermaid_color(" transparent "), "");
    EXPECT_EQ(normalize_mermaid_color("AQUA"), "#00ffff");
    EXPECT_EQ(normalize_mermaid_color("rgb(255, 0, 0)"), "#ff0000");
    EXPECT_EQ(normalize_mermaid_color("#zz0"), "#zz0");
    EXPECT_EQ(normalize_mermaid_color("  not a colour "), "not a colour");
}

}  // namespace
