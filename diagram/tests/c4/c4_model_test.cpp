#include "diagram/c4/c4_model.hpp"
#include "diagram/c4/c4_writing_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;

c4::C4DiagramModel model_of(std::vector<std::pair<std::string, std::string>> elements,
                            std::vector<std::pair<std::string, std::string>> boundaries) {
    c4::C4DiagramModel model;
    for (auto& [alias, parent] : elements) {
        c4::C4Element e;
        e.alias = alias;
        e.parent = parent;
        model.elements.push_back(std::move(e));
    }
    for (auto& [alias, parent] : boundaries) {
        c4::C4Boundary b;
        b.alias = alias;
        b.parent = parent;
        model.boundaries.push_back(std::move(b));
    }
    return model;
}

// "e0" for element 0, "b1" for boundary 1.
std::vector<std::string> order_names(const c4::C4DiagramModel& model) {
    std::vector<std::string> out;
    for (const auto& item : c4::c4_items_in_writing_order(model)) {
        out.push_back((item.kind == c4::C4WritingItemKind::Element ? "e" : "b") + std::to_string(item.index));
    }
    return out;
}

TEST(C4WritingOrder, BoundariesOpenBeforeTheirFirstElement) {
    struct Case {
        const char* name;
        c4::C4DiagramModel model;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"flat", model_of({{"a", ""}, {"b", ""}}, {}), {"e0", "e1"}},
        {"nested", model_of({{"a", ""}, {"x", "inner"}}, {{"outer", ""}, {"inner", "outer"}}),
         {"e0", "b0", "b1", "e1"}},
        {"empty boundaries go before the next group or last",
         model_of({{"a", "full"}}, {{"empty", ""}, {"full", ""}, {"tail", ""}}), {"b0", "b1", "e0", "b2"}},
        {"cyclic parents terminate", model_of({{"a", "p"}}, {{"p", "q"}, {"q", "p"}}), {"b0", "b1", "e0"}},
        {"parent naming no boundary", model_of({{"a", "nowhere"}}, {{"b", ""}}), {"e0", "b0"}},
        {"empty model", model_of({}, {}), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(order_names(c.model), c.expected) << c.name;
}

TEST(C4ModelHelpers, NoteKeysAndDirections) {
    EXPECT_EQ(c4::note_key({"", "t", "", diagram::NoteSide::Floating}, 3), "__c4_note_3");
    EXPECT_EQ(c4::note_key({"n", "t", "", diagram::NoteSide::Floating}, 3), "n");

    c4::C4Relationship relationship;
    relationship.direction = structure::C4LayoutDirection::Down;
    EXPECT_TRUE(c4::has_layout_direction(relationship));
    relationship.arrow.emplace();
    EXPECT_FALSE(c4::has_layout_direction(relationship));
}

TEST(C4ModelHelpers, BoxStyleFromLines) {
    struct Case {
        std::vector<std::string> lines;
        c4::C4BoxStyle expected;
    };
    const Case cases[] = {
        {{"!ROUNDED_STYLE=1", "  !NEW_C4_STYLE = 1"}, c4::C4BoxStyle::NewStyle},
        {{"\t!ROUNDED_STYLE\t=\t1", "!NEW_C4_STYLE=0"}, c4::C4BoxStyle::Rounded},
        {{"! NEW_C4_STYLE=1"}, c4::C4BoxStyle::Default},
        {{}, c4::C4BoxStyle::Default},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::box_style_from_lines(c.lines), c.expected);
}

TEST(C4ModelHelpers, LookupsFindTheFirstAlias) {
    auto model = model_of({{"a", "p1"}, {"a", "p2"}}, {{"b", ""}});
    ASSERT_NE(model.find_element("a"), nullptr);
    EXPECT_EQ(model.find_element("a")->parent, "p1");
    EXPECT_EQ(model.find_element("b"), nullptr);
    EXPECT_NE(model.find_boundary_mut("b"), nullptr);
}

}  // namespace
