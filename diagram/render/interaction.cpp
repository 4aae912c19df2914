/*
 * Decides how nodes and edges are highlighted and whether they are on screen.
 * interaction_state_for turns a highlight description into the flat InteractionState that the name
 * and id tests read; pick_state_color then maps the resulting flags to a colour and stroke width.
 * Independently of that, edge_screen_bounds gives a route's screen rectangle, which has the form
 * is_visible_in_viewport tests. Bounds are cached in diagram coordinates, so panning or zooming
 * leaves the cached boxes usable.
 */
#include "diagram/render/interaction.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::render {

namespace {

glm::vec2 to_screen(glm::vec2 p, const RenderViewport& viewport) { return p * viewport.zoom + viewport.offset; }

// Compares the count and three sample points, so a hit costs the same for a long route as for a
// short one; a 5-point route is compared at 0, 2 and 4. The count must not be zero, which the
// callers rule out first.
bool same_route(const CachedEdgeBounds& cached, const glm::vec2* points, std::size_t count) {
    return cached.count == count && cached.first == points[0] && cached.middle == points[count / 2] &&
           cached.last == points[count - 1];
}

ui2::Rect screen_box(glm::vec2 a, glm::vec2 b, float margin) {
    return {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::abs(b.x - a.x) + 2.0f * margin,
            std::abs(b.y - a.y) + 2.0f * margin};
}

}  // namespace

// The field names do not line up: the highlight's selected edge goes into hovered_id and its
// selection colour into hover_color, while the hovered edge becomes first_selected_id. Id and
// colour move together, so change both or neither. The selected_nodes set is held by pointer and
// must outlive the returned state.
InteractionState interaction_state_for(const InteractionHighlight& highlight, const InteractionState& base,
                                       const std::unordered_set<std::string>* selected_nodes) {
    InteractionState state;
    state.selection_names = selected_nodes;
    state.selected_group_id = base.selected_group_id;
    state.first_selected_name = highlight.hover_node_id;
    state.second_selected_name = highlight.theme_node_id;
    state.selected_names = highlight.highlighted_node_ids;
    state.highlighted_name = highlight.editor_node_id;
    // Clamping before the cast keeps an index of -1 from becoming 4294967295.
    state.first_selected_id = static_cast<std::uint32_t>(std::max(highlight.hover_edge_index, 0));
    state.second_selected_id = static_cast<std::uint32_t>(std::max(highlight.editor_edge_index, 0));
    state.selected_ids = highlight.highlighted_edge_indices;
    state.hovered_id = static_cast<std::uint32_t>(std::max(highlight.selected_edge_index, 0));
    state.selection_color = highlight.highlight_color;
    state.hover_color = highlight.selection_color;
    state.selection_stroke_width = highlight.highlight_width;
    return state;
}

bool is_emphasized(const InteractionState& state, std::uint32_t id) noexcept {
    if (id == state.first_selected_id || id == state.second_selected_id) return true;
    return state.selected_ids && state.selected_ids->contains(id);
}

EdgeInteraction interaction_state_of(const InteractionState& state, std::uint32_t id) noexcept {
    return {state.hover_color, state.selection_color, is_emphasized(state, id), id == state.hovered_id};
}

bool is_selected_name(const InteractionState& state, std::string_view name) {
    // An empty name is kept from matching the two single-name fields, which may be empty
    // themselves.
    if (!name.empty() && (name == state.first_selected_name || name == state.second_selected_name)) return true;
    if (state.selected_names == nullptr && state.selection_names == nullptr) return false;
    // The string key is built only once a set exists to search, which spares the allocation
    // otherwise.
    const std::string key(name);
    return (state.selected_names && state.selected_names->contains(key)) ||
           (state.selection_names && state.selection_names->contains(key));
}

bool contains_name(const SearchHighlight& search, std::string_view name) {
    return search.names && search.names->contains(std::string(name));
}

// Hover beats emphasis, but it changes the colour alone: the wider stroke goes to emphasized items
// that are not hovered.
StateColor pick_state_color(bool emphasized, bool hovered, const glm::vec4& normal, const glm::vec4& selection,
                            const glm::vec4& hover, float normal_width, float selection_width) noexcept {
    if (hovered) return {hover, normal_width};
    if (emphasized) return {selection, selection_width};
    return {normal, normal_width};
}

bool is_visible_in_viewport(const ui2::Rect& rect, const VisibleArea& area) noexcept {
    if (!area.set) return true;
    // The negated tests also catch NaN. An unset or degenerate area counts as showing everything,
    // so nothing is culled by mistake.
    if (!(area.width > 0.0f) || !(area.height > 0.0f)) return true;
    // Strict comparisons: a rectangle that merely touches the border of the area is not visible.
    return rect.x < area.x + area.width && area.x < rect.x + rect.width && rect.y < area.y + area.height &&
           area.y < rect.y + rect.height;
}

// The margin is in screen units, as it is added after the transform. With zoom 2, offset (10,0)
// and margin 4, points (0,0) and (50,20) give x 6, y -4, width 108, height 48.
ui2::Rect edge_screen_bounds(const glm::vec2* points, std::size_t count, const RenderViewport& viewport,
                             EdgeBoundsCache* cache, std::uint32_t edge_id, float margin) {
    if (count == 0) {
        const glm::vec2 o = viewport.offset;
        return screen_box(o, o, margin);
    }
    if (count == 2) return screen_box(to_screen(points[0], viewport), to_screen(points[1], viewport), margin);
    if (cache) return edge_screen_bounds(points, count, viewport, (*cache)[edge_id], margin);
    const geometry::Bounds box = points_bounds(points, count);
    return screen_box(to_screen({box.min_x, box.min_y}, viewport), to_screen({box.max_x, box.max_y}, viewport), margin);
}

ui2::Rect edge_screen_bounds(const glm::vec2* points, std::size_t count, const RenderViewport& viewport,
                             CachedEdgeBounds& slot, float margin) {
    if (count == 0) {
        const glm::vec2 o = viewport.offset;
        return screen_box(o, o, margin);
    }
    // Two points already are the extent of the route, so the cache is neither read nor filled.
    if (count == 2) return screen_box(to_screen(points[0], viewport), to_screen(points[1], viewport), margin);
    if (!same_route(slot, points, count)) {
        slot = {points_bounds(points, count), count, points[0], points[count / 2], points[count - 1]};
    }
    const geometry::Bounds& box = slot.box;
    // Transforming two corners is enough because the viewport only scales and shifts.
    return screen_box(to_screen({box.min_x, box.min_y}, viewport), to_screen({box.max_x, box.max_y}, viewport), margin);
}

}  // namespace diagram::render
