/*
 * Checks when RenderCache reuses its stored work and when it throws it away. Per-view states live
 * until the generation changes, label placement is rerun when the key of its inputs differs, and
 * draw orders are resorted when the sort keys do. Many tests plant a value that the real
 * computation would not give and look whether it survives the next call, since reuse cannot be
 * seen from correct output alone. The placement and storing steps behind the label cache are also
 * tested directly.
 */
#include "diagram/render/render_cache.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/render/interaction.hpp"

using namespace diagram::render;

namespace {

// The size is 10 x 5, so two candidates whose anchors are 4 apart on x overlap, which gives the
// placer something to do.
EdgeLabelSlot candidate(std::uint64_t id, glm::vec2 anchor) {
    EdgeLabelSlot c;
    c.edge_id = id;
    c.anchor = anchor;
    c.size = {10, 5};
    return c;
}

TEST(EdgeStateFor, GenerationChangesStartEveryViewAfresh) {
    RenderCache cache;
    // Without a generation there is nothing to tie a state to, so the result is null and callers
    // must check for it.
    EXPECT_EQ(edge_state_for(cache, 1, std::nullopt), nullptr);

    ViewRenderState* first = edge_state_for(cache, 1, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->valid);
    // This order serves as a mark: it is still there while the state is reused and gone once a
    // fresh one is made.
    first->draw_order = {2, 0, 1};
    EXPECT_EQ(edge_state_for(cache, 1, 7), first);
    EXPECT_EQ(edge_state_for(cache, 1, 7)->draw_order.size(), 3u);
    EXPECT_NE(edge_state_for(cache, 2, 7), first);
    EXPECT_EQ(cache.view_states.size(), 2u);

    // A new generation drops both views before view 1 is created again, hence the count of 1
    // below. The pointer in first must not be read after this call.
    ViewRenderState* fresh = edge_state_for(cache, 1, 8);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->draw_order.empty());
    EXPECT_EQ(cache.view_states.size(), 1u);

    // Losing the generation drops every view.
    EXPECT_EQ(edge_state_for(cache, 1, std::nullopt), nullptr);
    EXPECT_TRUE(cache.view_states.empty());
}

TEST(EdgeStateFor, ClearStartsFromEmptyViews) {
    RenderCache cache;
    // Every field starts with a value other than its cleared one, so a field that
    // clear_render_cache forgets would show.
    edge_state_for(cache, 1, 3)->draw_order = {0};
    cache.placed_labels[4] = {1, 2, 3, 4};
    cache.placement_valid = true;
    cache.placement_hash = 99;
    clear_render_cache(cache);
    EXPECT_TRUE(cache.view_states.empty());
    EXPECT_FALSE(cache.generation);
    EXPECT_TRUE(cache.placed_labels.empty());
    EXPECT_FALSE(cache.placement_valid);
    EXPECT_EQ(cache.placement_hash, 0u);
    EXPECT_TRUE(edge_state_for(cache, 1, 3)->draw_order.empty());
}

TEST(ViewStateOrDefault, GivenThenCacheThenFallback) {
    RenderCache cache;
    ViewRenderState own, fallback;
    EXPECT_EQ(&view_state_or_default(&own, &cache, fallback), &own);
    EXPECT_EQ(&view_state_or_default(nullptr, &cache, fallback), &cache.view_state);
    EXPECT_EQ(&view_state_or_default(nullptr, nullptr, fallback), &fallback);
}

TEST(CachedEdgeLabelPositions, RunsThePlacerOnlyWhenAnInputChanges) {
    RenderCache cache;
    EdgeLabelPlacementOptions options;
    // Placement is off by default, and then the labels would stay at their anchors and still
    // overlap.
    options.enabled = 1;
    std::vector<EdgeLabelSlot> cands = {candidate(1, {0, 0}), candidate(2, {4, 0})};
    std::vector<std::uint32_t> ids = {1, 2};

    const PlacedEdgeLabels& placed =
        cached_edge_label_positions(cache, cands.data(), cands.size(), nullptr, 0, options, ids.data(), ids.size());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(cache.placement_valid);
    // The overlapping labels were pushed apart.
    EXPECT_NE(glm::vec2(placed.at(1)), glm::vec2(placed.at(2)));

    // Same inputs: the stored map is returned untouched.
    cache.placed_labels[1].x = 1234.0f;
    cached_edge_label_positions(cache, cands.data(), cands.size(), nullptr, 0, options, ids.data(), ids.size());
    EXPECT_EQ(cache.placed_labels.at(1).x, 1234.0f);

    struct Change {
        const char* what;
        void (*apply)(std::vector<EdgeLabelSlot>&, std::vector<std::uint32_t>&, EdgeLabelPlacementOptions&);
    };
    // The changes add up: each row differs from the call just before it, not from the first call.
    // Swapping the ids changes no coordinate, yet it must rerun the placer because ids are matched
    // to results by index.
    const Change changes[] = {
        {"candidate coordinate", [](auto& c, auto&, auto&) { c[0].anchor.x += 0.5f; }},
        {"gap", [](auto&, auto&, auto& o) { o.gap = 6.0f; }},
        {"id order", [](auto&, auto& i, auto&) { std::swap(i[0], i[1]); }},
    };
    for (const Change& change : changes) {
        cache.placed_labels[1].x = 1234.0f;
        cache.placed_labels[2].x = 1234.0f;
        change.apply(cands, ids, options);
        cached_edge_label_positions(cache, cands.data(), cands.size(), nullptr, 0, options, ids.data(), ids.size());
        // A rerun overwrites both entries, so the check fails only if both marks are left.
        EXPECT_FALSE(cache.placed_labels.at(1).x == 1234.0f && cache.placed_labels.at(2).x == 1234.0f)
            << change.what;
    }
}

TEST(CachedEdgeLabelPositions, FirstCallAfterClearRunsEvenWithNoCandidates) {
    RenderCache cache;
    cache.placed_labels[5] = {1, 1, 1, 1};
    // The key of empty inputs could collide with a stale hash of 0.
    cache.placement_hash = label_placement_key(nullptr, 0, nullptr, 0, nullptr, 0, {});
    // The hash above already equals the key of these empty inputs, so only the valid flag can
    // force the run. If the hash alone decided, the old entry 5 would be returned.
    cache.placement_valid = false;
    EXPECT_TRUE(cached_edge_label_positions(cache, nullptr, 0, nullptr, 0, {}, nullptr, 0).empty());
}

TEST(PlaceEdgeLabels, OffLeavesLabelsAtTheirAnchors) {
    const EdgeLabelSlot cands[] = {candidate(1, {0, 0}), candidate(2, {4, 0})};
    EdgeLabelPlacementOptions off;  // disabled by default
    const std::vector<SpreadLabel> placed = place_edge_labels(cands, 2, nullptr, 0, off);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].position, glm::vec2(0, 0));
    EXPECT_EQ(placed[1].position, glm::vec2(4, 0));
    EdgeLabelPlacementOptions no_passes;
    no_passes.enabled = 1;
    // Zero passes must act like placement being off, even with enabled set.
    no_passes.max_passes = 0;
    EXPECT_EQ(place_edge_labels(cands, 2, nullptr, 0, no_passes)[1].position, glm::vec2(4, 0));
}

TEST(StorePlacedLabels, RepeatedIdKeepsItsFirstEntry) {
    // The first two results share id 7, and the first one wins. Its position and size are packed
    // into one vector, giving (1, 2, 3, 4). The entry for 99 has to go because the map is emptied
    // before it is filled.
    const SpreadLabel results[] = {{1, {1, 2}, {3, 4}, 0}, {1, {9, 9}, {9, 9}, 0}, {2, {5, 6}, {7, 8}, 0}};
    const std::uint32_t ids[] = {7, 7, 8};
    PlacedEdgeLabels out;
    out[99] = {};
    store_placed_labels(results, 3, ids, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.at(7), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(out.at(8), glm::vec4(5, 6, 7, 8));
}

TEST(ResetLabelCache, EndsTheAnimationFrame) {
    RenderCache cache;
    cache.repaint_wanted = true;
    const auto before = cache.labels.generation();
    // Only a change of generation is required, not a particular next value.
    reset_label_cache(cache);
    EXPECT_FALSE(cache.repaint_wanted);
    EXPECT_NE(cache.labels.generation(), before);
}

TEST(NodeDrawOrder, SortsByKeyThenIndexAndResortsWhenKeysChange) {
    ViewRenderState state;
    std::vector<std::int32_t> keys = {3, -1, 3, 0};
    // Index 1 has key -1 and index 3 has key 0; indices 0 and 2 tie at 3 and keep index order,
    // giving 1, 3, 0, 2.
    EXPECT_EQ(node_draw_order(state, keys), (std::vector<std::uint32_t>{1, 3, 0, 2}));

    // A z-order change with the same node count takes effect.
    keys = {0, 5, 1, 2};
    EXPECT_EQ(node_draw_order(state, keys), (std::vector<std::uint32_t>{0, 2, 3, 1}));

    // Unchanged keys reuse the stored order.
    state.draw_order = {3, 2, 1, 0};
    EXPECT_EQ(node_draw_order(state, keys), (std::vector<std::uint32_t>{3, 2, 1, 0}));
    // An invalid state is rebuilt.
    state.valid = false;
    EXPECT_EQ(node_draw_order(state, keys), (std::vector<std::uint32_t>{0, 2, 3, 1}));
    // Empty keys give an empty order even though four entries are stored.
    EXPECT_TRUE(node_draw_order(state, {}).empty());
}

TEST(ForgetLayoutGeometry, DropsOrdersAndBoundsOfEveryView) {
    RenderCache cache;
    ViewRenderState* view = edge_state_for(cache, 1, 1);
    const std::int32_t keys[] = {1, 0};
    node_draw_order(*view, keys);
    view->edge_bounds[3] = {};
    cache.view_state.edge_bounds[4] = {};
    forget_layout_geometry(cache);
    EXPECT_TRUE(view->draw_order.empty());
    EXPECT_TRUE(view->edge_bounds.empty());
    EXPECT_TRUE(cache.view_state.edge_bounds.empty());
    // The same address comes back because the state is emptied in place and the generation is
    // kept; pointers held to a view stay usable.
    EXPECT_EQ(edge_state_for(cache, 1, 1), view);
}

}  // namespace
