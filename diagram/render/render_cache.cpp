/*
 * Keeps results between frames so that label placement, node order and per-view edge state are
 * recomputed only when their inputs change. Label positions and node order are guarded by a hash
 * of their inputs, edge states by a generation number. The clearing functions differ in reach:
 * some drop whole view states, others only empty the geometry held inside them.
 */
#include "diagram/render/render_cache.hpp"

#include <algorithm>
#include <bit>

namespace diagram::render {

namespace {

// FNV-1a style hash that takes a whole key per step instead of a byte. The count goes in first,
// and the unsigned cast keeps a negative key from spreading its sign into the upper 32 bits.
std::uint64_t keys_signature(std::span<const std::int32_t> keys) {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&](std::uint64_t w) {
        h ^= w;
        h *= 1099511628211ull;
    };
    mix(keys.size());
    for (std::int32_t k : keys) mix(static_cast<std::uint32_t>(k));
    return h;
}

void forget_view(ViewRenderState& state) {
    state.order_scratch.clear();
    state.draw_order.clear();
    state.edge_bounds.clear();
    state.edge_bounds_by_index.clear();
    state.order_signature = 0;
    clear_scene_index(state.scene_index);
}

}  // namespace

// An explicit state wins over the cache's shared one. The fallback belongs to the caller and must
// outlive the returned reference.
ViewRenderState& view_state_or_default(ViewRenderState* state, RenderCache* cache, ViewRenderState& fallback) {
    if (state) return *state;
    if (cache) return cache->view_state;
    return fallback;
}

// Returns null without a generation, so nothing is kept for such a caller. A change from 5 to 6,
// or between some and none, first drops the states of every view, not just this one.
ViewRenderState* edge_state_for(RenderCache& cache, std::uint64_t view_key, std::optional<std::uint64_t> generation) {
    if (generation.has_value() != cache.generation.has_value()) {
        clear_edge_states(cache.view_states);
        cache.generation = generation;
        if (!generation) return nullptr;
    } else if (!generation) {
        return nullptr;
    } else if (*generation != *cache.generation) {
        clear_edge_states(cache.view_states);
        cache.generation = generation;
    }
    // Creates the state on first use. The pointer survives later insertions into the
    // unordered_map, but not the next clear_edge_states.
    return &cache.view_states[view_key];
}

const PlacedEdgeLabels& cached_edge_label_positions(RenderCache& cache, const EdgeLabelSlot* candidates,
                                                    std::size_t count, const LabelObstacle* obstacles,
                                                    std::size_t obstacle_count,
                                                    const EdgeLabelPlacementOptions& options,
                                                    const std::uint32_t* edge_ids, std::size_t id_count) {
    const std::uint64_t key =
        label_placement_key(candidates, count, obstacles, obstacle_count, edge_ids, id_count, options);
    // On a hit nothing is placed again. The returned reference is to the cache's own storage,
    // which the next miss overwrites.
    if (cache.placement_valid && key == cache.placement_hash) return cache.placed_labels;
    const std::vector<SpreadLabel> placed = place_edge_labels(candidates, count, obstacles, obstacle_count, options);
    // Results without an id of their own are not stored.
    store_placed_labels(placed.data(), std::min(placed.size(), id_count), edge_ids, cache.placed_labels);
    cache.placement_hash = key;
    cache.placement_valid = true;
    return cache.placed_labels;
}

void reset_label_cache(RenderCache& cache) {
    cache.repaint_wanted = false;
    cache.labels.begin_generation();
}

void clear_render_cache(RenderCache& cache) {
    clear_edge_states(cache.view_states);
    forget_view(cache.view_state);
    cache.generation.reset();
    cache.labels.clear();
    cache.placed_labels.clear();
    cache.placement_hash = 0;
    cache.placement_valid = false;
}

void clear_edge_states(std::unordered_map<std::uint64_t, ViewRenderState>& states) { states.clear(); }

// Empties the states but keeps their map entries, so pointers from edge_state_for stay valid,
// unlike after clear_edge_states.
void forget_layout_geometry(RenderCache& cache) {
    forget_view(cache.view_state);
    for (auto& [key, state] : cache.view_states) forget_view(state);
}

// Returns node indices sorted by key. Keys {5, 1, 5} give the pairs (1,1), (5,0), (5,2) and so the
// order 1, 0, 2.
const std::vector<std::uint32_t>& node_draw_order(ViewRenderState& state, std::span<const std::int32_t> order_keys) {
    const std::uint64_t signature = keys_signature(order_keys);
    if (state.valid && state.draw_order.size() == order_keys.size() && state.order_signature == signature) {
        return state.draw_order;
    }
    state.order_scratch.clear();
    state.order_scratch.reserve(order_keys.size());
    for (std::size_t i = 0; i < order_keys.size(); ++i) {
        state.order_scratch.emplace_back(order_keys[i], static_cast<std::uint32_t>(i));
    }
    // The index is the second half of each pair, so equal keys keep their input order even though
    // std::sort is not stable.
    std::sort(state.order_scratch.begin(), state.order_scratch.end());
    state.draw_order.clear();
    for (const auto& entry : state.order_scratch) state.draw_order.push_back(entry.second);
    state.order_signature = signature;
    return state.draw_order;
}

}  // namespace diagram::render
