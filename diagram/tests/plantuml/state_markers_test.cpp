#include "diagram/plantuml/state_markers.hpp"
#include "diagram/plantuml/statement_tests.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace diagram::parser::plantuml;

TEST(StateBorderSpec, ReadsColourLineAndBold) {
    struct Case {
        std::string_view text;
        std::string color;
        std::uint8_t line;
        bool bold;
        std::vector<std::string_view> unknown;
    };
    const Case cases[] = {
        {"##[dashed,bold]#red", "#FF0000", 1, true, {}},
        {"##", "", 0, false, {}},
        {"#red", "", 0, false, {"#red"}},
        {"##[dashed", "", 0, false, {"[dashed"}},
        {"##[#red,#blue]green", "#FF0000", 0, false, {"#blue", "green"}},
        {"##[dashed;dotted]", "", 2, false, {}},
        {"##[ , bold ]", "", 0, true, {}},
        {"##[plain]", "", 0, false, {"plain"}},
        {"##blue", "#0000FF", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const diagram::plantuml::StateBorderSpec spec = parse_state_border_spec(c.text);
        EXPECT_EQ(spec.color, c.color);
        EXPECT_EQ(spec.line, c.line);
        EXPECT_EQ(spec.bold, c.bold);
        EXPECT_EQ(spec.unknown_items, c.unknown);
    }
}

TEST(StateMarkerBodies, ClassDefinitionBodies) {
    struct Case {
        std::string_view body;
        bool ok;
        std::string name;
        std::string fill;
        std::string stroke_width;
    };
    const Case cases[] = {
        {"hot fill=red", true, "hot", "#ff0000", ""},
        {"hot stroke-width=\"1 2\"", true, "hot", "", "1 2"},
        {"hot fill =red stroke-width=3", true, "hot", "", "3"},
        {"hot fill=", true, "hot", "", ""},
        {"hot stroke-width=2 fill=\"never closed", true, "hot", "", "2"},
        {"hot stroke-width=a=b", true, "hot", "", "a=b"},
        {"   ", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string name;
        diagram::StyleDefinition style;
        EXPECT_EQ(parse_style_class_body(c.body, name, style), c.ok);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(style.fill, c.fill);
        EXPECT_EQ(style.stroke_width, c.stroke_width);
    }
}

TEST(StateMarkerBodies, AssignmentAndClickBodies) {
    std::string id, name;
    EXPECT_FALSE(parse_state_class_marker("A", id, name));
    EXPECT_TRUE(id.empty());
    EXPECT_TRUE(parse_state_class_marker("A hot extra", id, name));
    EXPECT_EQ(id, "A");
    EXPECT_EQ(name, "hot");

    struct Case {
        std::string_view body;
        bool ok;
        std::string url;
        std::string tooltip;
    };
    const Case cases[] = {
        {"A \"docs/a.html\"", true, "docs/a.html", ""},
        {"A \"docs/a.html\" \"Open\"", true, "docs/a.html", "Open"},
        {"A \"\"", true, "", ""},
        {"A \"u\" word", false, "", ""},
        {"A docs/a.html", false, "", ""},
        {"A", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto click = parse_state_click_marker(c.body);
        ASSERT_EQ(click.has_value(), c.ok);
        if (!click) continue;
        EXPECT_EQ(click->id, "A");
        EXPECT_EQ(click->url, c.url);
        EXPECT_EQ(click->tooltip, c.tooltip);
    }
}

TEST(StatementTests, LinkLines) {
    EXPECT_TRUE(is_link_statement("header --> footer"));
    EXPECT_TRUE(is_link_statement("\"A b\" \"label\" -> C"));
    EXPECT_FALSE(is_link_statement("header page 1"));
    EXPECT_FALSE(is_link_statement("title A -> B"));
}

}  // namespace
