/*
 * Checks row placement from the inside out: place_in_rows alone, then layout_boundary on a
 * boundary with its children, then place_measured_c4_rows on whole models, and last the ranking by
 * x. Models are completed before sized_tables is called, because placement reads the sizes stored
 * there and fills in positions. The expected numbers follow from the default config: four items
 * per row, 40 between columns and 60 between rows. Elements measure 200 by 150, and boundary
 * content starts at (24, 32) with 24 kept free at the right and bottom.
 */
#include "layout/c4/c4_rows.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "c4_fixtures.hpp"

namespace diagram::layout::c4 {
namespace {

using namespace testing;

// A bare braced list cannot be an argument of EXPECT_EQ, so this function turns the four numbers
// into an expression.
ui2::Rect rect(float x, float y, float w, float h) { return {x, y, w, h}; }

TEST(C4PlaceInRows, WrapsRowsAndUsesGivenColumnGaps) {
    const C4LayoutConfig config;
    struct Case {
        const char* name;
        std::vector<glm::vec2> sizes;
        std::vector<float> gaps;
        std::vector<glm::vec2> positions;
        glm::vec2 block;
    };
    // In the first case the fifth item starts at y = 20 + 80 + 60 = 160, and the block is 4 * 100
    // + 3 * 40 = 520 wide and 80 + 60 + 40 = 180 high. In the second the gaps are 5 and then 40,
    // so x runs 10, 115, 255 and the width is 345. The returned block excludes the origin (10,
    // 20).
    const std::vector<Case> cases = {
        // The fifth item opens a row one row gap below the tallest of the first.
        {"five in rows of four",
         {{100, 50}, {100, 80}, {100, 50}, {100, 50}, {150, 40}},
         {},
         {{10, 20}, {150, 20}, {290, 20}, {430, 20}, {10, 160}},
         {520, 180}},
        // A gap list shorter than the row leaves shape_gap_x after the rest.
        {"short gap list", {{100, 10}, {100, 10}, {100, 10}}, {5}, {{10, 20}, {115, 20}, {255, 20}}, {345, 10}},
        {"nothing", {}, {}, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C4PlacementTables tables;
        std::vector<C4RowItem> items;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) items.push_back({"e" + std::to_string(i), c.sizes[i], false});
        EXPECT_EQ(place_in_rows(items, {10, 20}, config, false, tables, c.gaps), c.block);
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            const ui2::Rect box = tables.elements.at(items[i].alias).box;
            EXPECT_EQ(glm::vec2(box.x, box.y), c.positions[i]) << i;
            EXPECT_EQ(glm::vec2(box.width, box.height), c.sizes[i]) << i;
        }
    }
}

// The true flag sends the result to tables.boundaries instead of tables.elements. The box moves
// from (0, 0) to (5, 6) and keeps the 300 by 90 that it had.
TEST(C4PlaceInRows, BoundaryItemsGetOnlyAPosition) {
    C4PlacementTables tables;
    tables.boundaries["b"].box = {0, 0, 300, 90};
    const std::vector<C4RowItem> items = {{"b", {300, 90}, true}};
    place_in_rows(items, {5, 6}, C4LayoutConfig{}, false, tables, {});
    EXPECT_EQ(tables.boundaries.at("b").box, rect(5, 6, 300, 90));
}

TEST(C4PlaceInRows, RowCountBelowOneStillPlacesEachItemOnItsOwnRow) {
    C4LayoutConfig config;
    // Zero has to act like one item per row, without a division by zero or an endless loop: b
    // lands at y = 10 + 60 = 70 and the block is 70 + 10 = 80 high.
    config.shapes_in_row = 0;
    C4PlacementTables tables;
    const std::vector<C4RowItem> items = {{"a", {10, 10}, false}, {"b", {10, 10}, false}};
    EXPECT_EQ(place_in_rows(items, {0, 0}, config, false, tables, {}), glm::vec2(10, 80));
    EXPECT_EQ(tables.elements.at("a").box.y, 0.0f);
    EXPECT_EQ(tables.elements.at("b").box.y, 70.0f);
}

// One boundary "B" and its expected layout. The entries of positions follow the order of kinds,
// not the order in which the children are placed.
struct BoundaryCase {
    const char* name;
    C4BoundaryKind kind;
    std::vector<C4ElementKind> kinds;  // children e0, e1, ...
    std::vector<glm::vec2> positions;
    glm::vec2 size;
};

TEST(C4LayoutBoundary, StacksPersonsElementsAndChildBoundaries) {
    using K = C4ElementKind;
    // Worked through for the system boundaries: three children stack at y = 32, 32 + 150 + 60 =
    // 242 and 452, so the height is 452 + 150 + 24 = 626. With four, the person has the first row
    // to itself and the containers share the second, so the width is 504 + 200 + 24 = 728. The
    // childless case is 200 + 2 * 24 = 248 wide and 32 + 24 = 56 high.
    const std::vector<BoundaryCase> cases = {
        // Three items of a system boundary go one per row.
        {"system, three", C4BoundaryKind::System, {K::Person, K::Container, K::Container},
         {{24, 32}, {24, 242}, {24, 452}}, {248, 626}},
        // Four of them: rows of shapes_in_row, persons above the others.
        {"system, four", C4BoundaryKind::System, {K::Person, K::Container, K::Container, K::Container},
         {{24, 32}, {24, 242}, {264, 242}, {504, 242}}, {728, 416}},
        {"container boundary, two", C4BoundaryKind::ContainerBoundary, {K::Container, K::Container},
         {{24, 32}, {264, 32}}, {488, 206}},
        // Persons listed after a container still take the first row.
        {"persons first", C4BoundaryKind::Enterprise, {K::Container, K::PersonExt},
         {{24, 242}, {24, 32}}, {248, 416}},
        // A child without members is as wide as padding and min_width.
        {"no children", C4BoundaryKind::Enterprise, {}, {}, {248, 56}},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        C4DiagramModel model;
        add_boundary(model, "B", c.kind);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) add_element(model, "e" + std::to_string(i), c.kinds[i], "B");
        C4PlacementTables tables = sized_tables(model);
        const C4ChildrenIndex index = build_children_index(model);
        // The size is returned and also stored in the boundary's box at (0, 0), so both are
        // compared. A parent needs that size to place the boundary in its own rows.
        EXPECT_EQ(layout_boundary(model, model.boundaries[0], C4LayoutConfig{}, tables, index), c.size);
        EXPECT_EQ(tables.boundaries.at("B").box, rect(0, 0, c.size.x, c.size.y));
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            const ui2::Rect box = tables.elements.at("e" + std::to_string(i)).box;
            EXPECT_EQ(glm::vec2(box.x, box.y), c.positions[i]) << i;
        }
    }
}

// The order is persons, other elements, child boundaries, whatever the order of declaration; here
// the container is added before the person. Inner has no children and measures 248 by 56, so E
// becomes 24 + 248 + 24 = 296 wide and 452 + 56 + 24 = 532 high.
TEST(C4LayoutBoundary, ChildBoundariesComeBelowTheElements) {
    C4DiagramModel model;
    add_boundary(model, "E", C4BoundaryKind::Enterprise);
    add_boundary(model, "Inner", C4BoundaryKind::ContainerBoundary, "E");
    add_element(model, "c", C4ElementKind::Container, "E");
    add_element(model, "p", C4ElementKind::Person, "E");
    C4PlacementTables tables = sized_tables(model);
    const C4ChildrenIndex index = build_children_index(model);
    // Laying out E also lays out Inner, whose size is needed before E can be measured.
    EXPECT_EQ(layout_boundary(model, model.boundaries[0], C4LayoutConfig{}, tables, index), glm::vec2(296, 532));
    EXPECT_EQ(tables.elements.at("p").box, rect(24, 32, 200, 150));
    EXPECT_EQ(tables.elements.at("c").box, rect(24, 242, 200, 150));
    EXPECT_EQ(tables.boundaries.at("Inner").box, rect(24, 452, 248, 56));
}

TEST(C4LayoutBoundary, WideHeaderCentresTheContent) {
    C4DiagramModel model;
    add_boundary(model, "B");
    add_element(model, "e", C4ElementKind::Container, "B");
    C4PlacementTables tables = sized_tables(model);
    // The header minimum counts for the whole boundary, padding included: the width is 400, not
    // 448. The 200 wide element is then centred at x = (400 - 200) / 2 = 100, while its y stays
    // 32.
    tables.boundaries.at("B").header.min_width = 400;
    const C4ChildrenIndex index = build_children_index(model);
    EXPECT_EQ(layout_boundary(model, model.boundaries[0], C4LayoutConfig{}, tables, index), glm::vec2(400, 206));
    EXPECT_EQ(tables.elements.at("e").box, rect(100, 32, 200, 150));
}

// In this notation a childless boundary keeps the 150 by 80 stored in its box beforehand, where
// the default model gives 248 by 56. The stored position (7, 8) is still reset to the origin.
TEST(C4LayoutBoundary, EmptyBoundaryOfPlantUmlKeepsItsMeasuredSize) {
    C4DiagramModel model;
    model.notation = diagram::c4::C4Notation::PlantUml;
    add_boundary(model, "B");
    C4PlacementTables tables = sized_tables(model);
    tables.boundaries.at("B").box = {7, 8, 150, 80};
    const C4ChildrenIndex index = build_children_index(model);
    EXPECT_EQ(layout_boundary(model, model.boundaries[0], C4LayoutConfig{}, tables, index), glm::vec2(150, 80));
    EXPECT_EQ(tables.boundaries.at("B").box, rect(0, 0, 150, 80));
}

// Sizes grow outwards and offsets add up inwards. C is 248 by 206, and each level adds 48 to the
// width and 56 to the height: 296 by 262 for B, 344 by 318 for A. Each level also shifts its
// content by (24, 32), so e ends at (72, 96). Offsets left relative to the parent would put e at
// (24, 32).
TEST(C4PlaceRows, NestedBoundariesEndAtAbsolutePositions) {
    C4DiagramModel model;
    add_boundary(model, "A", C4BoundaryKind::Enterprise);
    add_boundary(model, "B", C4BoundaryKind::ContainerBoundary, "A");
    add_boundary(model, "C", C4BoundaryKind::ContainerBoundary, "B");
    add_element(model, "e", C4ElementKind::Container, "C");
    C4PlacementTables tables = sized_tables(model);
    place_measured_c4_rows(tables, model, C4LayoutConfig{}, {});
    EXPECT_EQ(tables.boundaries.at("A").box, rect(0, 0, 344, 318));
    EXPECT_EQ(tables.boundaries.at("B").box, rect(24, 32, 296, 262));
    EXPECT_EQ(tables.boundaries.at("C").box, rect(48, 64, 248, 206));
    EXPECT_EQ(tables.elements.at("e").box, rect(72, 96, 200, 150));
}

// A gap is the larger of the configured one and the label's extent. Between persons the width
// counts: 200 + 120 = 320 for the wide label, 200 + 40 = 240 for the narrow one. Between the
// person block and the block below it the height counts: 150 + 90 = 240, or 150 + 60 = 210 when
// the label is only 40 high.
TEST(C4PlaceRows, LabelsWidenTheGapsBetweenTopLevelItems) {
    struct Case {
        const char* name;
        C4ElementKind second_kind;
        glm::vec2 label;
        glm::vec2 second_at;
    };
    const std::vector<Case> cases = {
        {"wide label between persons", C4ElementKind::Person, {120, 20}, {320, 0}},
        {"narrow label keeps the gap", C4ElementKind::Person, {30, 20}, {240, 0}},
        // The container is below the person: a tall label pushes it down.
        {"tall label between the blocks", C4ElementKind::Container, {50, 90}, {0, 240}},
        {"short label keeps the row gap", C4ElementKind::Container, {50, 40}, {0, 210}},
        {"empty label changes nothing", C4ElementKind::Person, {0, 90}, {240, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C4DiagramModel model;
        add_element(model, "a", C4ElementKind::Person);
        add_element(model, "b", c.second_kind);
        add_relationship(model, "a", "b");
        C4PlacementTables tables = sized_tables(model);
        // Labels are matched to relationships by index, so the single entry belongs to the
        // relationship from a to b.
        std::vector<C4RelationshipLabel> labels(1);
        labels[0].width = c.label.x;
        labels[0].height = c.label.y;
        place_measured_c4_rows(tables, model, C4LayoutConfig{}, labels);
        const ui2::Rect b = tables.elements.at("b").box;
        EXPECT_EQ(glm::vec2(b.x, b.y), c.second_at);
    }
}

// Gaps are found by rank over all persons and used after the same column
// of every person row.
TEST(C4PlaceRows, WidenedGapRepeatsInEveryPersonRow) {
    // Four persons fill the first row, and e and f open the second. The label widens the gap after
    // the first column to 120, so b is at 320 and c at 320 + 200 + 40 = 560. In the second row f
    // is also at x = 320, although no label lies between e and f.
    C4DiagramModel model;
    for (const char* alias : {"a", "b", "c", "d", "e", "f"}) add_element(model, alias, C4ElementKind::Person);
    add_relationship(model, "a", "b");
    C4PlacementTables tables = sized_tables(model);
    std::vector<C4RelationshipLabel> labels(1);
    labels[0].width = 120;
    labels[0].height = 10;
    place_measured_c4_rows(tables, model, C4LayoutConfig{}, labels);
    EXPECT_EQ(tables.elements.at("b").box.x, 320.0f);
    EXPECT_EQ(tables.elements.at("c").box.x, 560.0f);
    EXPECT_EQ(tables.elements.at("f").box, rect(320, 210, 200, 150));
}

TEST(C4PlaceRows, LabelsInsideBoundariesLeaveTopLevelGaps) {
    C4DiagramModel model;
    add_element(model, "p", C4ElementKind::Person);
    add_element(model, "q", C4ElementKind::Person);
    add_boundary(model, "B");
    add_element(model, "x", C4ElementKind::Container, "B");
    add_element(model, "y", C4ElementKind::Container, "B");
    add_relationship(model, "x", "y");
    C4PlacementTables tables = sized_tables(model);
    std::vector<C4RelationshipLabel> labels(1);
    // The label is large enough to show up if it leaked out: q would move to 200 + 300 = 500 and B
    // to 150 + 300 = 450. The gap between x and y inside B is not widened either and stays 40.
    labels[0].width = 300;
    labels[0].height = 300;
    place_measured_c4_rows(tables, model, C4LayoutConfig{}, labels);
    EXPECT_EQ(tables.elements.at("q").box.x, 240.0f);
    EXPECT_EQ(tables.boundaries.at("B").box.y, 210.0f);
    EXPECT_EQ(tables.elements.at("y").box.x - tables.elements.at("x").box.x, 240.0f);
}

// Two boundaries of 248 by 56 stand side by side, the second at x = 248 + 40 = 288. A third one
// switches to a single column with y = 0, 116 and 232, and the returned height becomes 232 + 56 =
// 288.
TEST(C4PlaceRows, TopLevelBoundariesStackAboveTheThreshold) {
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        C4DiagramModel model;
        for (int i = 0; i < count; ++i) add_boundary(model, "B" + std::to_string(i));
        C4PlacementTables tables = sized_tables(model);
        const float height = place_measured_c4_rows(tables, model, C4LayoutConfig{}, {});
        const ui2::Rect second = tables.boundaries.at("B1").box;
        if (count == 2) {
            EXPECT_EQ(glm::vec2(second.x, second.y), glm::vec2(288, 0));
            EXPECT_EQ(height, 56.0f);
        } else {
            EXPECT_EQ(glm::vec2(second.x, second.y), glm::vec2(0, 116));
            EXPECT_EQ(tables.boundaries.at("B2").box.y, 232.0f);
            EXPECT_EQ(height, 288.0f);
        }
    }
}

// The height ends at the bottom of the last row, without a trailing row gap: 150, not 210. Free
// notes are placed below this value, so an extra gap would push them down.
TEST(C4PlaceRows, RowsHeightOfPersonsOnly) {
    C4DiagramModel model;
    add_element(model, "a", C4ElementKind::Person);
    add_element(model, "b", C4ElementKind::Person);
    C4PlacementTables tables = sized_tables(model);
    EXPECT_EQ(place_measured_c4_rows(tables, model, C4LayoutConfig{}, {}), 150.0f);
}

TEST(C4PlaceRows, EmptyModelPlacesNothing) {
    C4PlacementTables tables;
    EXPECT_EQ(place_measured_c4_rows(tables, C4DiagramModel{}, C4LayoutConfig{}, {}), 0.0f);
    EXPECT_TRUE(tables.elements.empty());
    EXPECT_TRUE(tables.boundaries.empty());
}

// Items whose parent names no boundary, or whose parents run in a circle,
// are placed at the top level instead of being left at (0, 0) unplaced.
TEST(C4PlaceRows, ItemsWithoutAValidParentArePlacedAtTheTopLevel) {
    C4DiagramModel model;
    add_element(model, "p", C4ElementKind::Person);
    add_element(model, "lost", C4ElementKind::Container, "__invalid__");
    add_boundary(model, "Orphan", C4BoundaryKind::Enterprise, "nowhere");
    // X and Y name each other. The circle is cut at X, the first of the two in the model, which
    // becomes top level while Y keeps X as its parent.
    add_boundary(model, "X", C4BoundaryKind::Enterprise, "Y");
    add_boundary(model, "Y", C4BoundaryKind::Enterprise, "X");
    add_element(model, "inY", C4ElementKind::Container, "Y");
    C4PlacementTables tables = sized_tables(model);
    place_measured_c4_rows(tables, model, C4LayoutConfig{}, {});
    // With its parent unknown, lost joins the top-level elements below the person: y = 150 + 60 =
    // 210. The boundaries follow at 210 + 150 + 60 = 420, and since just two of them are top
    // level, Orphan and X share a row.
    EXPECT_EQ(tables.elements.at("lost").box, rect(0, 210, 200, 150));
    const ui2::Rect orphan = tables.boundaries.at("Orphan").box;
    const ui2::Rect x = tables.boundaries.at("X").box;
    const ui2::Rect y = tables.boundaries.at("Y").box;
    const ui2::Rect in_y = tables.elements.at("inY").box;
    EXPECT_EQ(orphan.y, 420.0f);
    EXPECT_EQ(x.y, 420.0f);
    EXPECT_GT(x.x, orphan.x);
    // Y stays inside X, its element inside Y.
    EXPECT_EQ(glm::vec2(y.x, y.y), glm::vec2(x.x + 24, x.y + 32));
    EXPECT_EQ(glm::vec2(in_y.x, in_y.y), glm::vec2(y.x + 24, y.y + 32));

    const C4ChildrenIndex index = build_children_index(model);
    // The parents in the index are the resolved ones, in model order, with an empty string for the
    // top level. They can differ from what the model says: Orphan names "nowhere" and X names Y,
    // yet both come out empty.
    EXPECT_EQ(index.element_parents, (std::vector<std::string>{"", "", "Y"}));
    EXPECT_EQ(index.boundary_parents, (std::vector<std::string>{"", "", "X"}));
}

// A parent equal to the boundary's own alias counts as no parent. That also holds for the second
// D, although an earlier boundary has the same alias, so duplicates cannot make the recursion run
// in a circle.
TEST(C4PlaceRows, BoundaryNamingItselfAsParentIsTopLevel) {
    C4DiagramModel model;
    add_boundary(model, "S", C4BoundaryKind::Enterprise, "S");
    add_boundary(model, "D", C4BoundaryKind::Enterprise);
    add_boundary(model, "D", C4BoundaryKind::Enterprise, "D");
    add_element(model, "e", C4ElementKind::Container, "D");
    C4PlacementTables tables = sized_tables(model);
    place_measured_c4_rows(tables, model, C4LayoutConfig{}, {});
    EXPECT_EQ(build_children_index(model).boundary_parents, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(tables.elements.at("e").box.width, 200.0f);
}

// Six persons in rows of four put f, e, d, c at x = 0, 240, 480, 720 and b, a below at 0 and 240.
// Sorting by x and then alias gives b, f, a, e, d, c. The tie-break by alias keeps the ranks
// independent of the order in which persons are listed.
TEST(C4RankByX, EqualXIsOrderedByAlias) {
    C4DiagramModel model;
    for (const char* alias : {"f", "e", "d", "c", "b", "a"}) add_element(model, alias, C4ElementKind::Person);
    C4PlacementTables tables = sized_tables(model);
    // These pointers refer into model.elements, so no element may be added to the model once they
    // are collected.
    std::vector<const C4Element*> persons;
    for (const C4Element& e : model.elements) persons.push_back(&e);
    const std::vector<C4RowItem> items = measured_row_items(persons, tables);
    // The trial placement comes back as separate tables, and the ranks are read from those,
    // because the measured tables hold no final positions yet.
    const C4PlacementTables trial = trial_top_rows(items, {}, C4LayoutConfig{}, tables);
    const auto ranks = rank_by_x(trial, persons);
    const std::unordered_map<std::string, int> expected = {{"b", 0}, {"f", 1}, {"a", 2},
                                                           {"e", 3}, {"d", 4}, {"c", 5}};
    EXPECT_EQ(ranks, expected);
}

}  // namespace
}  // namespace diagram::layout::c4
