#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/plantuml/link_style_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using diagram::parser::plantuml::apply_link_style_item;
using diagram::parser::plantuml::parse_link_style;
using diagram::plantuml::LinkCopyStyle;
using diagram::plantuml::LinkStyle;
using diagram::plantuml::link_style_text;

LinkCopyStyle group(std::string color, std::optional<model::LineStyle> line = {}, bool hidden = false) {
    return LinkCopyStyle{std::move(color), line, hidden};
}

TEST(ParseLinkStyle, Lists) {
    struct Case {
        const char* text;
        const char* color;
        const char* flags;  // link_style_text of the flags alone
        float thickness;
        std::vector<LinkCopyStyle> copies;
        bool all_known;
        bool any_known;
    };
    const Case cases[] = {
        {"", "", "", 0, {}, true, false},
        {"#red,dashed;#blue,bold", "#red;#blue", "bold", 0,
         {group("#red", model::LineStyle::Dashed), group("#blue", model::LineStyle::Thick)}, true, true},
        {"dashed,bold", "", "bold", 0, {group("", model::LineStyle::Thick)}, true, true},
        {"bold,dashed", "", "dashed", 0, {group("", model::LineStyle::Dashed)}, true, true},
        {"#red,#green", "#red;#green", "", 0, {group("#green")}, true, true},
        {"Dashed", "", "", 0, {group("")}, false, false},
        {"thickness=2.5", "", "", 2.5f, {group("")}, true, true},
        {"thickness=-1", "", "", 0, {group("")}, false, false},
        {"thickness=", "", "", 0, {group("")}, false, false},
        {"thickness=2px", "", "", 0, {group("")}, false, false},
        {"thickness = 2", "", "", 0, {group("")}, false, false},
        {"thickness=nan", "", "", 0, {group("")}, false, false},
        {" dotted , #00ff00 ", "#00ff00", "dotted", 0, {group("#00ff00", model::LineStyle::Dotted)}, true, true},
        {"a;b", "", "", 0, {group(""), group("")}, false, false},
        {"#red;", "#red", "", 0, {group("#red")}, true, true},
        {"#red,", "#red", "", 0, {group("#red")}, true, true},
        {"hidden;#blue", "#blue", "hidden", 0, {group("", std::nullopt, true), group("#blue")}, true, true},
        {"plain,norank,single,node", "", "plain,norank,single,node", 0, {group("")}, true, true},
        {"#", "#", "", 0, {group("#")}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LinkStyle style = parse_link_style(c.text);
        EXPECT_EQ(style.color, c.color);
        LinkStyle flags_only = style;
        flags_only.color.clear();
        flags_only.thickness = 0;
        EXPECT_EQ(link_style_text(flags_only), c.flags);
        EXPECT_EQ(style.thickness, c.thickness);
        EXPECT_EQ(style.copies, c.copies);
        EXPECT_EQ(style.all_known, c.all_known);
        EXPECT_EQ(style.any_known, c.any_known);
        EXPECT_TRUE(style.second_text.empty() && style.third_text.empty());
    }
}

TEST(ParseLinkStyle, UnknownItemLeavesRecordAlone) {
    LinkStyle style = parse_link_style("#red,bold,thickness=3");
    LinkStyle before = style;
    for (const char* item : {"", "BOLD", "thickness=x", "red"}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(apply_link_style_item(item, style));
        EXPECT_EQ(style, before);
    }
}

TEST(LinkStyleQueries, LineStyleRanksAndFill) {
    LinkStyle style;
    EXPECT_EQ(diagram::plantuml::edge_line_style(style), std::nullopt);
    style.dashed = style.dotted = true;
    EXPECT_EQ(diagram::plantuml::edge_line_style(style), model::LineStyle::Dotted);
    style.bold = true;
    EXPECT_EQ(diagram::plantuml::edge_line_style(style), model::LineStyle::Thick);

    EXPECT_TRUE(diagram::plantuml::ranks_layout(LinkStyle{}));
    for (bool LinkStyle::*flag : {&LinkStyle::norank, &LinkStyle::single, &LinkStyle::node}) {
        LinkStyle s;
        s.*flag = true;
        EXPECT_FALSE(diagram::plantuml::ranks_layout(s));
    }

    LinkStyle own = parse_link_style("#red,dotted");
    LinkStyle other = parse_link_style("#blue,hidden,thickness=2");
    other.second_text = "s";
    auto copies = own.copies;
    diagram::plantuml::fill_from(own, other);
    EXPECT_EQ(own.color, "#red");
    EXPECT_EQ(own.second_text, "s");
    EXPECT_EQ(own.thickness, 2.0f);
    EXPECT_TRUE(own.dotted && own.hidden);
    EXPECT_EQ(own.copies, copies);
    LinkStyle self = other;
    diagram::plantuml::fill_from(self, self);
    EXPECT_EQ(self, other);
}

TEST(LinkStyleText, Spelling) {
    struct Case {
        const char* parsed;
        float thickness;
        const char* text;
    };
    const Case cases[] = {
        {"", 1.5f, "thickness=1.5"},
        {"#red,bold", 1.5f, "#red,bold,thickness=1.5"},
        {"hidden,dashed", 0, "dashed,hidden"},
        {"", 0, ""},
        {"", 2, "thickness=2"},
        {"", 1e-7f, "thickness=1e-07"},
        {"#a;#b,node,plain", 0, "#a;#b,plain,node"},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LinkStyle style = parse_link_style(c.parsed);
        style.thickness = c.thickness;
        EXPECT_EQ(link_style_text(style), c.text);
    }
    LinkStyle nan_thickness;
    nan_thickness.thickness = std::nanf("");
    EXPECT_EQ(link_style_text(nan_thickness), "");
}

TEST(LinkStyleText, ReadsBack) {
    for (const char* text : {"#red;#blue,dotted,hidden,thickness=3", "bold,norank", "#00FF00,thickness=0.25"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(link_style_text(parse_link_style(text)), text);
    }
}

}  // namespace
