/*
 * Checks the conversions between drawing enums and their names, and the comma joining of strings.
 * Each name goes through four independent parsers, so one word can mean something to several of
 * them or to none. Parsing is exact and falls back to a default instead of failing, whereas naming
 * a value outside its table gives an empty string. The round trip test ties both directions
 * together, and a few pinned numbers fix the order.
 */
#include "model/drawing_names.hpp"
#include "model/join_with_commas.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Holds one name and the numeric value expected from each of the four parsers.
struct ParseCase {
    const char* name;
    int shape, stroke, line, arrow;
};

TEST(DrawingNames, ParseCaseTable) {
    // An unknown name gives shape 1 but 0 for the other three kinds. Letter case and surrounding
    // spaces count, so "rect" falls back to 1 while "Rect" is 0. "Circle" is both shape 3 and
    // arrowhead 5.
    const ParseCase cases[] = {
        {"Rect", 0, 0, 0, 0},
        {"rect", 1, 0, 0, 0},
        {" Rect", 1, 0, 0, 0},
        {"Rect ", 1, 0, 0, 0},
        {"", 1, 0, 0, 0},
        {"Person", 56, 0, 0, 0},
        {"Circle", 3, 0, 0, 5},
        {"FilledCircle", 45, 0, 0, 7},
        {"Dotted", 1, 2, 4, 0},
        {"Dashed", 1, 1, 1, 0},
        {"dashed", 1, 0, 0, 0},
        {"Thick", 1, 0, 2, 0},
        {"Invisible", 1, 0, 3, 0},
        {"HalfArrowRight", 1, 0, 0, 16},
        {"BallSocket", 1, 0, 0, 14},
        {"Arrow", 1, 0, 0, 0},
        {"none", 1, 0, 0, 0},
        {"RectX", 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(model::parse_node_shape(c.name)), c.shape);
        EXPECT_EQ(static_cast<int>(model::parse_stroke_pattern(c.name)), c.stroke);
        EXPECT_EQ(static_cast<int>(model::parse_line_style(c.name)), c.line);
        EXPECT_EQ(static_cast<int>(model::parse_arrowhead(c.name)), c.arrow);
    }
}

TEST(DrawingNames, NamesOfValuesOutsideTablesAreEmpty) {
    // These are the first values past each table, one above the last valid value; they must grow
    // when an enum does.
    const std::tuple<int, int, int, int> counts[] = {{57, 3, 5, 17}};
    for (const auto& [shapes, strokes, lines, arrows] : counts) {
        for (int v : {shapes, 255}) EXPECT_EQ(model::node_shape_name(static_cast<model::NodeShape>(v)), "");
        EXPECT_EQ(model::stroke_pattern_name(static_cast<model::StrokePattern>(strokes)), "");
        EXPECT_EQ(model::line_style_name(static_cast<model::LineStyle>(lines)), "");
        EXPECT_EQ(model::arrowhead_name(static_cast<model::Arrowhead>(arrows)), "");
    }
}

// Walks the values 0 to count - 1, so the enum must be numbered without gaps.
template <typename E>
void expect_round_trip(int count, std::string (*name)(E), E (*parse)(std::string_view)) {
    std::set<std::string> seen;
    for (int v = 0; v < count; ++v) {
        std::string n = name(static_cast<E>(v));
        SCOPED_TRACE(n);
        EXPECT_FALSE(n.empty());
        EXPECT_EQ(n.find(' '), std::string::npos);
        // Two values sharing a name could not both parse back; the set reports that cause
        // directly.
        EXPECT_TRUE(seen.insert(n).second) << "duplicate name";
        EXPECT_EQ(static_cast<int>(parse(n)), v);
    }
}

TEST(DrawingNames, EveryValueRoundTrips) {
    expect_round_trip<model::NodeShape>(model::kNodeShapeCount, model::node_shape_name,
                                        model::parse_node_shape);
    expect_round_trip<model::StrokePattern>(3, model::stroke_pattern_name,
                                            model::parse_stroke_pattern);
    expect_round_trip<model::LineStyle>(5, model::line_style_name, model::parse_line_style);
    expect_round_trip<model::Arrowhead>(17, model::arrowhead_name, model::parse_arrowhead);
}

// Swapping two table entries would still round trip, so these rows fix which number belongs to
// which name.
TEST(DrawingNames, NodeShapeTableSpotChecks) {
    const std::pair<int, const char*> rows[] = {
        {0, "Rect"},          {6, "Hexagon"},         {12, "DoubleCircle"},
        {23, "HorizontalCylinder"}, {24, "TextBlock"}, {37, "StackedProcesses"},
        {43, "SmallCircle"},  {47, "ForkJoin"},       {55, "Folder"},
    };
    for (const auto& [v, n] : rows) EXPECT_EQ(model::node_shape_name(static_cast<model::NodeShape>(v)), n);
}

TEST(JoinWithCommas, CaseTable) {
    // A separator stands between items only, so two empty strings give a single comma, and no
    // space is added.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"a", "b", "c"}, "a,b,c"},
        {{"", ""}, ","},
        {{"a b", "c"}, "a b,c"},
    };
    for (const auto& [items, joined] : cases) EXPECT_EQ(model::join_with_commas(items), joined);
}

}  // namespace
