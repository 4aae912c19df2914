/*
 * Checks the lookup tables that turn PlantUML keywords into element kinds, group kinds and shapes.
 * One case table runs each word through all the lookups, since a word may be an element, a
 * container and a group at once, or a container with no shape. The second test walks the tables by
 * enum value and back by keyword, and the third covers the words that need no caption or are drawn
 * as circles.
 */
#include "diagram/plantuml/keyword_tables.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace pu = diagram::plantuml;
using Shape = std::optional<model::NodeShape>;

struct KeywordCase {
    const char* word;
    // Held as a number, so reordering the enum makes the test fail even if the names still match.
    std::optional<std::uint32_t> element_kind;
    // Must be set whenever element_kind is, because the test dereferences both once a row is
    // found.
    Shape element_shape;
    bool container;
    Shape container_shape;
    std::optional<int> group;
    Shape figure_shape;
    Shape shape_of_element;
    // The widest lookup. In this table it differs from shape_of_element for "package" alone, which
    // gets Rect here and nothing there.
    Shape shape_of_any;
};

TEST(PlantumlKeywords, CaseTable) {
    const auto no = std::nullopt;
    using enum model::NodeShape;
    // Keywords match exactly: "Actor" and "actor " find nothing. "component" is in three tables at
    // once, as element 0, a container and group 7. "queue" is a container too, but its shape comes
    // from the element table, so its container shape is empty. "together" is a container with
    // neither shape nor group.
    const KeywordCase cases[] = {
        {"actor", 2, Circle, false, no, no, no, Circle, Circle},
        {"Actor", no, no, false, no, no, no, no, no},
        {"ACTOR", no, no, false, no, no, no, no, no},
        {"actor ", no, no, false, no, no, no, no, no},
        {"component", 0, Rect, true, Rect, 7, no, Rect, Rect},
        {"package", no, no, true, no, 0, no, no, Rect},
        {"cloud", no, no, true, RoundedRect, 5, no, RoundedRect, RoundedRect},
        {"database", no, no, true, Cylinder, 4, no, Cylinder, Cylinder},
        {"together", no, no, true, no, no, no, no, no},
        {"stack", no, no, true, no, no, Rect, Rect, Rect},
        {"usecase", 5, Ellipse, false, no, no, no, Ellipse, Ellipse},
        {"queue", 10, Parallelogram, true, no, no, no, Parallelogram, Parallelogram},
        {"hexagon", 11, Hexagon, true, no, no, no, Hexagon, Hexagon},
        {"storage", 6, Stadium, true, no, no, no, Stadium, Stadium},
        {"port", 14, Rect, false, no, no, no, Rect, Rect},
        {"portin", 15, Rect, false, no, no, no, Rect, Rect},
        {"portout", 16, Rect, false, no, no, no, Rect, Rect},
        {"action", no, no, false, no, no, Asymmetric, Asymmetric, Asymmetric},
        {"person", no, no, false, no, no, RoundedRect, RoundedRect, RoundedRect},
        {"node", no, no, true, Rect, 6, no, Rect, Rect},
        {"", no, no, false, no, no, no, no, no},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const pu::ElementKindInfo* row = pu::element_kind_of_keyword(c.word);
        // Both must agree on presence before the block below dereferences the row and the expected
        // values.
        ASSERT_EQ(row != nullptr, c.element_kind.has_value());
        if (row) {
            EXPECT_EQ(static_cast<std::uint32_t>(row->kind), *c.element_kind);
            EXPECT_EQ(row->shape, *c.element_shape);
            EXPECT_EQ(row->keyword, c.word);
            EXPECT_EQ(pu::parse_element_kind(c.word), row->kind);
        } else {
            EXPECT_FALSE(pu::parse_element_kind(c.word).has_value());
        }
        EXPECT_EQ(pu::is_container_keyword(c.word), c.container);
        EXPECT_EQ(pu::container_shape_of_keyword(c.word), c.container_shape);
        auto group = pu::parse_group_kind(c.word);
        // Stops here on a mismatch, so the expected group is not dereferenced while empty.
        ASSERT_EQ(group.has_value(), c.group.has_value());
        if (group) {
            EXPECT_EQ(static_cast<int>(*group), *c.group);
        }
        EXPECT_EQ(pu::figure_shape_of_keyword(c.word), c.figure_shape);
        EXPECT_EQ(pu::shape_of_element_keyword(c.word), c.shape_of_element);
        EXPECT_EQ(pu::shape_of_keyword(c.word), c.shape_of_any);
    }
}

TEST(PlantumlKeywords, TablesRoundTripByValue) {
    ASSERT_EQ(pu::element_kind_table().size(), 17u);
    // Kinds must run from 0 to 16 without gaps. A new kind needs this bound, the size above and
    // the value 17 below raised together.
    for (std::uint32_t k = 0; k < 17; ++k) {
        auto kind = static_cast<pu::ElementKind>(k);
        const pu::ElementKindInfo* row = pu::element_kind_info(kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, kind);
        // Compares row addresses, so two kinds sharing one keyword would fail here.
        EXPECT_EQ(pu::element_kind_of_keyword(pu::element_keyword(kind)), row);
    }
    // 17 is the first value past the table: the lookup gives null and the keyword is empty, with
    // no out-of-range read.
    EXPECT_EQ(pu::element_kind_info(static_cast<pu::ElementKind>(17)), nullptr);
    EXPECT_EQ(pu::element_keyword(static_cast<pu::ElementKind>(17)), "");

    ASSERT_EQ(pu::group_kind_table().size(), 8u);
    for (int g = 0; g < 8; ++g) {
        // The checked conversion from a plain integer. It gives nothing for -1 and 8, the values
        // just outside the range.
        auto kind = pu::group_kind_from_int(g);
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(pu::parse_group_kind(pu::group_keyword(*kind)), kind);
    }
    EXPECT_EQ(pu::group_keyword(static_cast<pu::GroupKind>(8)), "");
    EXPECT_FALSE(pu::group_kind_from_int(-1).has_value());
    EXPECT_FALSE(pu::group_kind_from_int(8).has_value());
    EXPECT_EQ(pu::default_group_keyword(), "package");

    EXPECT_EQ(pu::container_keywords().size(), 16u);
    // The order matters here, not just the contents: "package" comes first, and it is also the
    // default group keyword.
    EXPECT_EQ(pu::container_keywords().front(), "package");
    EXPECT_EQ(pu::figure_keywords().size(), 7u);
}

TEST(PlantumlKeywords, CaptionAndCircleSets) {
    // The first flag is for needing no caption, the second for circles. An empty keyword needs no
    // caption, and "Interface" fails both because case counts.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"", true, false},          {"component", true, false}, {"interface", true, true},
        {"circle", true, true},     {"actor", true, false},     {"usecase", true, false},
        {"database", true, false},  {"hexagon", true, false},   {"node", false, false},
        {"Interface", false, false},
    };
    for (const auto& [word, no_caption, circle] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(pu::keyword_needs_no_caption(word), no_caption);
        EXPECT_EQ(pu::is_circle_keyword(word), circle);
    }
}

}  // namespace
