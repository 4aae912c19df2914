/*
 * Covers the questions a renderer asks before it draws: whether a node or edge is emphasised,
 * which stroke colour and width follow from that, and whether something lies in the visible area.
 * A canvas highlight is first turned into an interaction state, which is then queried by edge id
 * or node name, and the answers feed the colour choice. The last tests cover an edge's bounding
 * box on screen and the cache that must not return an outdated one.
 */
#include "diagram/render/interaction.hpp"

#include "diagram/render/render_config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

using namespace diagram::render;

namespace {

// What each source of a canvas highlight does to a node and an edge.
TEST(InteractionQueries, ACanvasHighlightReachesTheRenderersState) {
    // These sets are handed over by address, so they have to stay alive for as long as the
    // highlight and the state are in use.
    const std::unordered_set<std::string> related = {"near"};
    const std::unordered_set<std::uint32_t> incident = {7};
    const std::unordered_set<std::string> selected = {"picked"};
    InteractionHighlight highlight;
    highlight.hover_node_id = "hovered";
    highlight.theme_node_id = "second";
    highlight.editor_node_id = "linked";
    highlight.hover_edge_index = 2;
    highlight.editor_edge_index = 3;
    highlight.selected_edge_index = 5;
    highlight.highlighted_node_ids = &related;
    highlight.highlighted_edge_indices = &incident;
    InteractionState base = default_interaction_state();
    // The base state shows what carries over: its group id survives, while its selected name is
    // replaced by the highlight's and must no longer match.
    base.selected_group_id = 11;
    base.first_selected_name = "stale";
    const InteractionState state = interaction_state_for(highlight, base, &selected);

    // Four sources end in the same ring: the hovered node, the theme node, the related set and the
    // selected set. The editor's node is kept apart in highlighted_name.
    for (const char* ringed : {"hovered", "second", "near", "picked"}) EXPECT_TRUE(is_selected_name(state, ringed)) << ringed;
    for (const char* plain : {"linked", "stale", "other", ""}) EXPECT_FALSE(is_selected_name(state, plain)) << plain;
    EXPECT_EQ(state.highlighted_name, "linked");
    EXPECT_EQ(state.selected_group_id, 11u);

    struct Edge {
        std::uint32_t id;
        bool emphasized;
        bool selected;
    };
    for (const Edge e : {Edge{2, true, false}, Edge{3, true, false}, Edge{7, true, false}, Edge{5, false, true},
                         Edge{1, false, false}}) {
        const EdgeInteraction drawn = interaction_state_of(state, e.id);
        // The flags are crossed on purpose. Hovered, editor and incident edges come out as
        // selected, because that state is the one that changes the stroke width; the edge that is
        // really selected comes out as hovered, which keeps its width. The two colours in the
        // state are swapped to match.
        EXPECT_EQ(drawn.selected, e.emphasized) << e.id;
        EXPECT_EQ(drawn.hovered, e.selected) << e.id;
    }
    // Emphasised edges take the highlight colour and width, the selected one
    // the selection colour at its own width.
    const StateColor emphasized = pick_state_color(true, false, {0, 0, 0, 1}, state.selection_color, state.hover_color,
                                                   1.5f, state.selection_stroke_width);
    EXPECT_EQ(emphasized.color, highlight.highlight_color);
    EXPECT_FLOAT_EQ(emphasized.width, highlight.highlight_width);
    const StateColor chosen = pick_state_color(false, true, {0, 0, 0, 1}, state.selection_color, state.hover_color,
                                               1.5f, state.selection_stroke_width);
    EXPECT_EQ(chosen.color, highlight.selection_color);
    // 1.5 is the normal width passed in, not the selection width.
    EXPECT_FLOAT_EQ(chosen.width, 1.5f);

    // An empty highlight must not match any edge by its default values. The set of selected names
    // is left out as well, so a name that was ringed above no longer is.
    const InteractionState none = interaction_state_for(InteractionHighlight{}, base);
    for (std::uint32_t id : {1u, 2u, 5u}) {
        EXPECT_FALSE(interaction_state_of(none, id).selected);
        EXPECT_FALSE(interaction_state_of(none, id).hovered);
    }
    EXPECT_FALSE(is_selected_name(none, "picked"));
}

TEST(InteractionQueries, IdsAndNames) {
    const std::unordered_set<std::uint32_t> ids = {9};
    const std::unordered_set<std::string> names = {"", "grouped"};
    InteractionState state;
    state.first_selected_id = 3;
    state.second_selected_id = 4;
    // Edge 4 is both the second selected and the hovered one, which lets a single query return
    // both flags.
    state.hovered_id = 4;
    state.hover_color = {0, 0, 1, 1};
    state.selection_color = {1, 0, 0, 1};
    EXPECT_TRUE(is_emphasized(state, 3));
    EXPECT_TRUE(is_emphasized(state, 4));
    EXPECT_FALSE(is_emphasized(state, 9));
    // Id 9 is known through the set alone, so its answer flips once the pointer is set.
    state.selected_ids = &ids;
    EXPECT_TRUE(is_emphasized(state, 9));

    const EdgeInteraction both = interaction_state_of(state, 4);
    EXPECT_TRUE(both.selected);
    EXPECT_TRUE(both.hovered);
    EXPECT_EQ(both.hover_color, state.hover_color);
    EXPECT_EQ(both.selection_color, state.selection_color);

    // Empty selected names never select the empty name ...
    EXPECT_FALSE(is_selected_name(state, ""));
    state.first_selected_name = "a";
    EXPECT_TRUE(is_selected_name(state, "a"));
    EXPECT_FALSE(is_selected_name(state, "grouped"));
    // ... but the set may.
    state.selected_names = &names;
    EXPECT_TRUE(is_selected_name(state, ""));
    EXPECT_TRUE(is_selected_name(state, "grouped"));

    SearchHighlight search;
    // Without a set of names the search matches nothing.
    EXPECT_FALSE(contains_name(search, "a"));
    const std::unordered_set<std::string> found = {"a"};
    search.names = &found;
    EXPECT_TRUE(contains_name(search, "a"));
    EXPECT_FALSE(contains_name(search, "b"));
}

TEST(PickStateColor, HoverWinsAtTheNormalWidth) {
    const glm::vec4 normal{0, 0, 0, 1}, sel{1, 0, 0, 1}, hover{0, 0, 1, 1};
    struct Case {
        bool emphasized, hovered;
        glm::vec4 color;
        float width;
    };
    // Emphasis alone gives the selection colour at width 3. When both flags are set, hover decides
    // the width as well as the colour, so the stroke goes back to 1.
    const Case cases[] = {
        {false, false, normal, 1}, {true, false, sel, 3}, {false, true, hover, 1}, {true, true, hover, 1}};
    for (const Case& c : cases) {
        const StateColor got = pick_state_color(c.emphasized, c.hovered, normal, sel, hover, 1, 3);
        EXPECT_EQ(got.color, c.color) << c.emphasized << c.hovered;
        EXPECT_EQ(got.width, c.width) << c.emphasized << c.hovered;
    }
}

TEST(IsVisibleInViewport, StrictOverlapAndDegenerateAreas) {
    // Covers x 100 to 300 and y 100 to 200. A rectangle at x 90 with width 10 ends exactly at 100
    // and is out, while width 11 reaches 101 and is in. Areas with the flag off, or with a width
    // or height of zero or less, do not restrict anything, so even a far-off rectangle counts as
    // visible.
    const VisibleArea area{100, 100, 200, 100, true};
    struct Case {
        ui2::Rect rect;
        VisibleArea area;
        bool visible;
    };
    const Case cases[] = {
        {{150, 150, 10, 10}, area, true},
        {{0, 0, 10, 10}, area, false},
        {{90, 150, 10, 10}, area, false},   // right edge touches the left edge
        {{90, 150, 11, 10}, area, true},
        {{300, 150, 10, 10}, area, false},  // starts at the right edge
        {{150, 200, 10, 10}, area, false},
        {{0, 0, 10, 10}, {100, 100, 200, 100, false}, true},
        {{0, 0, 10, 10}, {100, 100, 0, 100, true}, true},
        {{0, 0, 10, 10}, {100, 100, 200, -1, true}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_visible_in_viewport(c.rect, c.area), c.visible)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

TEST(EdgeScreenBounds, TwoPointRoutesAreMappedDirectly) {
    RenderViewport view;
    // The larger point comes first, so the box has to be built from minimum and maximum, not from
    // start to end.
    const glm::vec2 route[] = {{10, 10}, {0, 0}};
    // The last argument is a margin added on every side: 0 to 10 becomes -2 to 12, which is 14
    // wide.
    EXPECT_EQ(edge_screen_bounds(route, 2, view, nullptr, 1, 2), (ui2::Rect{-2, -2, 14, 14}));
    view.zoom = 2;
    view.offset = {5, 0};
    // Points are scaled first and then shifted: x 0 to 10 becomes 0 to 20 at zoom 2, and 5 to 25
    // with the offset.
    EXPECT_EQ(edge_screen_bounds(route, 2, view, nullptr, 1, 0), (ui2::Rect{5, 0, 20, 20}));
}

TEST(EdgeScreenBounds, CachedBoxFollowsAMovedRoute) {
    RenderViewport view;
    EdgeBoundsCache cache;
    std::vector<glm::vec2> route = {{0, 0}, {50, 0}, {50, 40}};
    EXPECT_EQ(edge_screen_bounds(route.data(), 3, view, &cache, 7, 1), (ui2::Rect{-1, -1, 52, 42}));
    // Confirms that the entry for edge 7 exists, so the calls below really run against a filled
    // cache.
    ASSERT_EQ(cache.count(7), 1u);

    // A drag moves the route under the same id: the box follows it.
    for (glm::vec2& p : route) p += glm::vec2(500, 0);
    EXPECT_EQ(edge_screen_bounds(route.data(), 3, view, &cache, 7, 1), (ui2::Rect{499, -1, 52, 42}));
    // A re-route that keeps its ends but bends elsewhere.
    route = {{500, 0}, {500, 90}, {550, 40}};
    EXPECT_EQ(edge_screen_bounds(route.data(), 3, view, &cache, 7, 0), (ui2::Rect{500, 0, 50, 90}));
    // More points, same ends.
    route = {{500, 0}, {500, 90}, {520, 90}, {520, 200}, {550, 40}};
    EXPECT_EQ(edge_screen_bounds(route.data(), 5, view, &cache, 7, 0), (ui2::Rect{500, 0, 50, 200}));
}

TEST(EdgeScreenBounds, EmptyRouteGivesAMarginBoxAtTheOrigin) {
    RenderViewport view;
    view.offset = {3, 4};
    // The origin lands on the offset 3, 4, and the margin of 2 turns that point into a 4 by 4 box
    // starting at 1, 2. The route pointer is null here, so it must not be read when the count is
    // 0.
    EXPECT_EQ(edge_screen_bounds(nullptr, 0, view, nullptr, 1, 2), (ui2::Rect{1, 2, 4, 4}));
}

}  // namespace
