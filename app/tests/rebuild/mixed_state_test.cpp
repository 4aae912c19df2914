/*
 * Checks how element ids lead to graph nodes and boxes across the parts of a mixed diagram. The
 * tests push parts into a MixedState and let element_node_maps turn it into one map per part;
 * those maps then feed element_part_index or find_element_box. A map belongs to a part by its
 * position in the list, so the maps hold good while the parts keep their order. A part without a
 * graph still takes a position, with an empty map.
 */
#include "app/rebuild/mixed_state.hpp"

#include <stdexcept>
#include <variant>

#include <gtest/gtest.h>

#include "mixed_fixture.hpp"

namespace app::detail {
namespace {

using testing::DrawnNode;
using testing::flowchart_part;

// A part state that a failed replacement left without a value.
void make_valueless(MixedPartState& state) {
    struct Failing {
        operator ClassState() const { throw std::runtime_error("no class state"); }
    };
    try {
        // emplace gives up the held alternative before the new one exists, so the throwing
        // conversion leaves the variant without a value. The callers assert valueless_by_exception
        // to be sure of it.
        state.emplace<ClassState>(Failing{});
    } catch (const std::runtime_error&) {
    }
}

TEST(MixedState, ElementMapsPerPartInPartOrder) {
    MixedState mixed;
    mixed.parts.push_back(flowchart_part("a", {{"A1", "e1", {0, 0, 80, 40}}, {"A2", "e2", {0, 100, 80, 40}}}));
    mixed.parts.push_back({"empty", std::monostate{}, {}});
    ClassState classes;
    const std::uint32_t c1 = testing::add_drawn_node(classes.flowchart, {"C1", "e1", {300, 0, 80, 40}});
    // Two keys of one element: the smaller key's node, whatever the map's order.
    testing::add_drawn_node(classes.flowchart, {"z-key", "e3", {300, 100, 80, 40}});
    // Added after "z-key" but sorting before it, so taking the first inserted key would pick the
    // wrong node. The e6 pair below is added the other way round, which rules out taking the last
    // one.
    const std::uint32_t low = testing::add_drawn_node(classes.flowchart, {"a-key", "e3", {300, 200, 80, 40}});
    const std::uint32_t first = testing::add_drawn_node(classes.flowchart, {"a6", "e6", {300, 300, 80, 40}});
    testing::add_drawn_node(classes.flowchart, {"z6", "e6", {300, 400, 80, 40}});
    classes.flowchart.node_elements["unindexed"] = "e4";  // a key without a graph node
    mixed.parts.push_back({"c", std::move(classes), {}});

    const std::vector<ElementNodeMap> maps = element_node_maps(mixed);
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0], (ElementNodeMap{{"e1", testing::node_id_of(mixed.parts[0], "A1")},
                                       {"e2", testing::node_id_of(mixed.parts[0], "A2")}}));
    EXPECT_TRUE(maps[1].empty());
    EXPECT_EQ(maps[2], (ElementNodeMap{{"e1", c1}, {"e3", low}, {"e6", first}}));

    const ElementPartIndex index = element_part_index(maps);
    // e1 is in maps 0 and 2 and keeps 0. The empty part adds no entry, yet it still counts, so e3
    // and e6 give 2 and not 1.
    EXPECT_EQ(index, (ElementPartIndex{{"e1", 0}, {"e2", 0}, {"e3", 2}, {"e6", 2}})) << "an element of two parts is the first's";
}

TEST(MixedState, AValuelessPartRaisesTheStandardError) {
    MixedState mixed;
    mixed.parts.push_back(flowchart_part("a", {{"A1", "e1", {0, 0, 80, 40}}}));
    mixed.parts.push_back({"b", FlowchartFamilyState{}, {}});
    make_valueless(mixed.parts[1].state);
    ASSERT_TRUE(mixed.parts[1].state.valueless_by_exception());
    try {
        element_node_maps(mixed);
        FAIL() << "no error";
    } catch (const std::bad_variant_access& error) {
        // The exact text is compared, so a standard library that words its std::visit error
        // differently fails here even with the right exception type.
        EXPECT_STREQ(error.what(), "std::visit: variant is valueless");
    }
}

TEST(MixedState, ElementBoxOnlyWhereThePartDrawsIt) {
    MixedState mixed;
    mixed.parts.push_back(flowchart_part("a", {{"A1", "e1", {10, 20, 80, 40}}, {"A2", "e2", {0, 100, 80, 40}}}));
    mixed.parts.push_back({"empty", std::monostate{}, {}});
    std::vector<ElementNodeMap> maps = element_node_maps(mixed);
    // Erased after the maps were made: e2 still resolves to a node id, but that id has no box in
    // the layout any more.
    graph_state_part(mixed.parts[0].state)->layout.nodes.erase(testing::node_id_of(mixed.parts[0], "A2"));
    maps[1]["e1"] = 0;  // a map that names a node of a part without a graph
    struct Case {
        std::size_t part;
        const char* element;
        std::optional<ui2::Rect> box;
    };
    // Each way to miss gives nullopt and no exception: e9 is in no map, and part 7 lies past the
    // two parts and their two maps.
    const Case cases[] = {
        {0, "e1", ui2::Rect{10, 20, 80, 40}},
        {0, "e2", std::nullopt},  // not in the drawn layout
        {0, "e9", std::nullopt},
        {1, "e1", std::nullopt},
        {7, "e1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + " " + c.element);
        EXPECT_EQ(find_element_box(mixed, maps, c.part, c.element), c.box);
    }
}

}  // namespace
}  // namespace app::detail
