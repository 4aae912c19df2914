/*
 * Checks how PlantUML arrow styles travel between text and diagram edges. A text such as
 * "#red,dashed;#blue" is parsed into a LinkStyle, which holds one merged record plus a copy per
 * ";" group, and is then written back or turned into an ArrowStyleSet that is applied to an edge.
 * The other way, an edge's colour, line kind, width and extra strokes are spelled as arrow text,
 * and copies with no spelling become notes. Activity and component arrows follow different rules
 * in both directions.
 */
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/plantuml/link_style_text.hpp"

#include "diagram/graph.hpp"
#include "diagram/text/write_result.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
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

// In the record a later line kind replaces an earlier one, even across groups, while the colours
// are joined with ";". So "#red,#green" gives the record colour "#red;#green", but its single copy
// keeps just the last one, "#green".
TEST(ParseLinkStyle, Lists) {
    struct Case {
        const char* text;
        const char* color;
        const char* flags;  // link_style_text of the flags alone
        float thickness;
        // One entry per ";" group, even if nothing in the group is known: "a;b" yields two empty
        // copies. An empty last group adds none, so "#red;" has one copy.
        std::vector<LinkCopyStyle> copies;
        bool all_known;
        bool any_known;
    };
    // A thickness that is negative, empty, nan, followed by a unit or spaced round its "=" leaves
    // 0 and clears all_known. Spaces round a whole item are dropped, as in " dotted , #00ff00 ".
    // The empty text has no unknown item and no known one, hence true and false.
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
        // Colour and thickness are cleared on a copy so that the writer prints just the flags;
        // style stays whole for the checks below.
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

// A rejected item must return false and change nothing. The record starts out filled so that a
// reset or partial write would show. "BOLD" fails because case counts, "red" because a colour
// needs its "#".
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
    EXPECT_EQ(style.edge_line_style(), std::nullopt);
    // Flags set by hand can coexist, and then a fixed rank decides: bold beats dotted, and dotted
    // beats dashed.
    style.dashed = style.dotted = true;
    EXPECT_EQ(style.edge_line_style(), model::LineStyle::Dotted);
    style.bold = true;
    EXPECT_EQ(style.edge_line_style(), model::LineStyle::Thick);

    EXPECT_TRUE(LinkStyle{}.ranks_layout());
    for (bool LinkStyle::*flag : {&LinkStyle::norank, &LinkStyle::single, &LinkStyle::node}) {
        LinkStyle s;
        s.*flag = true;
        EXPECT_FALSE(s.ranks_layout());
    }

    LinkStyle own = parse_link_style("#red,dotted");
    LinkStyle other = parse_link_style("#blue,hidden,thickness=2");
    other.second_text = "s";
    // fill_from fills gaps only: "#red" survives "#blue", while the missing second text, thickness
    // and hidden flag are taken over. The copies must stay as they were, so they are saved first.
    auto copies = own.copies;
    own.fill_from(other);
    EXPECT_EQ(own.color, "#red");
    EXPECT_EQ(own.second_text, "s");
    EXPECT_EQ(own.thickness, 2.0f);
    EXPECT_TRUE(own.dotted && own.hidden);
    EXPECT_EQ(own.copies, copies);
    LinkStyle self = other;
    self.fill_from(self);
    EXPECT_EQ(self, other);
}

// Items come out in a fixed order whatever order was parsed, with the thickness last:
// "hidden,dashed" becomes "dashed,hidden". A thickness of zero, below zero or NaN is not written.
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
        // Every digit the float holds, and no more.
        {"", 1.2345678f, "thickness=1.2345678"},
        {"", 0.1f, "thickness=0.1"},
        {"", 123456792.0f, "thickness=123456792"},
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

// These texts already use the writer's order and number form, so they must come back character for
// character.
TEST(LinkStyleText, ReadsBack) {
    for (const char* text : {"#red;#blue,dotted,hidden,thickness=3", "bold,norank", "#00FF00,thickness=0.25"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(link_style_text(parse_link_style(text)), text);
    }
}

struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// A user locale with a decimal comma must not reach the style text, where a
// "," separates items.
TEST(LinkStyleText, ThicknessIgnoresTheGlobalLocale) {
    // The new locale owns the facet and deletes it, so nothing is freed here. The call returns the
    // previous locale, which is needed to undo the change.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    LinkStyle style;
    style.thickness = 2.5f;
    const std::string text = link_style_text(style);
    std::string comment = "->;";
    diagram::plantuml::append_arrow_thickness_comment(comment, 2.5f);
    // The global locale is shared by the whole test process, so it is put back before the checks.
    // Only the two writers above run under the decimal comma.
    std::locale::global(before);
    EXPECT_EQ(text, "thickness=2.5");
    EXPECT_EQ(parse_link_style(text).thickness, 2.5f);
    EXPECT_EQ(comment, "->; /'!korx thickness=2.5'/");
}

namespace pp = diagram::parser::plantuml;
namespace pu = diagram::plantuml;

diagram::EdgeStroke stroke(glm::vec4 color, std::optional<model::LineStyle> line = {}) {
    diagram::EdgeStroke s;
    for (int i = 0; i < 4; ++i) s.colour[i] = color[i];
    s.line_style = line.value_or(model::LineStyle::Solid);
    // Tells an explicit Solid from no line kind at all, since line_style is Solid in both cases.
    s.has_line_style = line.has_value();
    return s;
}

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};

// In an activity arrow the first group styles the arrow itself and each later group becomes a copy
// with its own line kind. So the set has no line kind although the second group is dotted. The
// unknown colour clears colors_known, but its copy is kept with alpha 0.
TEST(ArrowStyleSets, ActivityGroups) {
    const pu::ArrowStyleSet set = pp::activity_arrow_style_set(parse_link_style("#red;#nosuchcolour,dotted;hidden"));
    EXPECT_EQ(set.color, kRed);
    EXPECT_FALSE(set.line_style);
    EXPECT_FALSE(set.colors_known);
    ASSERT_EQ(set.copies.size(), 2u);
    EXPECT_EQ(set.copies[0].colour[3], 0.0f);
    EXPECT_EQ(set.copies[0].line_style, model::LineStyle::Dotted);
    EXPECT_EQ(set.copies[1].line_style, model::LineStyle::Invisible);
    EXPECT_TRUE(set.copies[1].has_line_style);

    // "-[#red,]->": the trailing "," keeps the group, so the red arrives.
    const pu::ArrowStyleSet trailing = pp::activity_arrow_style_set(parse_link_style("#red,"));
    EXPECT_EQ(trailing.color, kRed);
    EXPECT_TRUE(trailing.copies.empty());
    const pu::ArrowStyleSet two = pp::activity_arrow_style_set(parse_link_style("#red;#blue,dashed,"));
    ASSERT_EQ(two.copies.size(), 1u);
    EXPECT_EQ(two.copies[0].line_style, model::LineStyle::Dashed);
}

// Component arrows take their line kind from the whole record, and a copy carries just a colour.
// Of the groups after "#red,dashed", "dotted" has no colour and "#zzz" is unknown, so only "#blue"
// becomes a copy.
TEST(ArrowStyleSets, ComponentGroupsAndApply) {
    pu::ArrowStyleSet set = pp::component_arrow_style_set(parse_link_style("#red,dashed;dotted;#blue;#zzz"));
    EXPECT_EQ(set.color, kRed);
    EXPECT_EQ(set.line_style, model::LineStyle::Dotted);  // the record's last line kind
    EXPECT_FALSE(set.colors_known);
    ASSERT_EQ(set.copies.size(), 1u);
    EXPECT_FALSE(set.copies[0].has_line_style);
    EXPECT_EQ(pp::component_arrow_style_set(parse_link_style("hidden,bold")).line_style, model::LineStyle::Invisible);

    diagram::DiagramEdge edge;
    edge.line_style = model::LineStyle::Dashed;
    // An empty set must not reset what the edge already has.
    pp::apply_arrow_style_set(edge, pu::ArrowStyleSet{});
    EXPECT_EQ(edge.line_style, model::LineStyle::Dashed);
    EXPECT_TRUE(edge.strokes().empty());
    pp::apply_arrow_style_set(edge, std::move(set));
    EXPECT_EQ(edge.color, kRed);
    EXPECT_EQ(edge.line_style, model::LineStyle::Dotted);
    EXPECT_EQ(edge.strokes().size(), 1u);
}

TEST(ArrowStyleText, EdgeSpellings) {
    struct Case {
        const char* name;
        glm::vec4 color;
        model::LineStyle line;
        float thickness;
        std::vector<diagram::EdgeStroke> copies;
        std::string activity;
        bool activity_spelled;
        std::string component;
        bool component_spelled;
    };
    // Without colour, line kind or width of its own, an activity edge with one blue copy is
    // written as "#0000FF", which loses the copy, so spelled is false. A width of 2 gives the edge
    // an empty first group, ";#0000FF", and the copy is kept. The component form can name the bare
    // arrow with "plain". The activity text leaves the thickness out, yet still counts as spelled.
    const Case cases[] = {
        {"red dashed", kRed, model::LineStyle::Dashed, 0, {}, "#FF0000,dashed", true, "#FF0000", true},
        {"blue copy", {}, model::LineStyle::Solid, 0, {stroke(kBlue)}, "#0000FF", false, "plain;#0000FF", true},
        {"thick blue copy", {}, model::LineStyle::Solid, 2, {stroke(kBlue)}, ";#0000FF", true,
         "thickness=2;#0000FF", true},
        {"bare copy", {}, model::LineStyle::Solid, 0, {stroke({}, model::LineStyle::Solid)}, "", false, "plain",
         false},
        {"styled copy", {}, model::LineStyle::Solid, 0, {stroke(kBlue, model::LineStyle::Dotted)}, "#0000FF,dotted",
         false, "plain", false},
        {"thickness", {}, model::LineStyle::Thick, 1.5f, {}, "bold", true, "bold,thickness=1.5", true},
    };
    for (const Case& c : cases) {
        diagram::DiagramEdge edge;
        edge.color = c.color;
        edge.line_style = c.line;
        edge.width = c.thickness;
        if (!c.copies.empty()) edge.ensure_activity_info().strokes = c.copies;
        const pu::ArrowStyleText activity = pu::activity_arrow_style_text(edge);
        EXPECT_EQ(activity.text, c.activity) << c.name;
        EXPECT_EQ(activity.spelled, c.activity_spelled) << c.name;
        const pu::ArrowStyleText component = pu::component_arrow_style_text(edge);
        EXPECT_EQ(component.text, c.component) << c.name;
        EXPECT_EQ(component.spelled, c.component_spelled) << c.name;
    }
}

// A component arrow can hold neither edge 0's copy, which has its own line kind, nor edge 1's,
// which has no colour; edge 2's blue copy fits and gives no note. The subject uses the edge's
// name, or its index if it has none.
TEST(ArrowStyleText, UnspelledCopiesAreNoted) {
    diagram::DiagramGraph graph;
    graph.edges.resize(3);
    graph.edges[0].name = "r1";
    graph.edges[0].ensure_activity_info().strokes = {stroke(kBlue, model::LineStyle::Dotted)};
    graph.edges[1].ensure_activity_info().strokes = {stroke({})};
    graph.edges[2].ensure_activity_info().strokes = {stroke(kBlue)};
    std::vector<diagram::text::WriteNote> notes;
    pu::note_unspelled_arrow_copies(graph, pu::component_arrow_style_text, notes);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].subject, "@relation:r1");
    EXPECT_EQ(notes[1].subject, "@relation:1");
    EXPECT_EQ(notes[0].message, "a copy of the arrow has no spelling in this dialect");
}

TEST(ArrowStyleText, ThicknessCommentRoundTrip) {
    for (const float bad : {0.0f, -1.0f, INFINITY, NAN}) {
        std::string line = "-> yes;";
        pu::append_arrow_thickness_comment(line, bad);
        EXPECT_EQ(line, "-> yes;") << bad;
    }
    std::string line = "-> yes;";
    pu::append_arrow_thickness_comment(line, 2.0f);
    EXPECT_EQ(line, "-> yes; /'!korx thickness=2'/");
    // Taking the comment also cuts it, with the space before it, from the line.
    EXPECT_EQ(pp::take_arrow_thickness_comment(line), 2.0f);
    EXPECT_EQ(line, "-> yes;");
    // The comment is taken only behind a ";" and with a complete, positive number. Otherwise the
    // result is empty and the line stays as it was. The loop copies each text because the call may
    // edit it.
    for (std::string kept : {"-> yes; /'!korx thickness=0'/", "-> yes /'!korx thickness=2'/",
                             " /'!korx thickness=2'/", "-> yes; /'!korx thickness='/", "-> yes; /'!korx thickness=2x'/"}) {
        const std::string before = kept;
        EXPECT_FALSE(pp::take_arrow_thickness_comment(kept)) << before;
        EXPECT_EQ(kept, before);
    }
}

}  // namespace
