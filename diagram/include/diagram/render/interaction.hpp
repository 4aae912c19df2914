#pragma once

// Selection, hover and search state of a frame, the colours chosen by state,
// and the culling tests against the visible area.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/render/render_cache.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::render {

struct InteractionState {
    std::string first_selected_name;
    std::string highlighted_name;
    std::string second_selected_name;
    std::uint32_t selected_group_id = 0;
    std::uint32_t first_selected_id = 0;
    std::uint32_t second_selected_id = 0;
    std::uint32_t hovered_id = 0;
    glm::vec4 selection_color{0.0f};
    glm::vec4 hover_color{0.0f};
    float selection_stroke_width = 0.0f;
    const std::unordered_set<std::string>* selected_names = nullptr;
    const std::unordered_set<std::uint32_t>* selected_ids = nullptr;
    const std::unordered_set<std::string>* selection_names = nullptr;  // the canvas selection, ringed as selected
};

struct EdgeInteraction {
    glm::vec4 hover_color{0.0f};
    glm::vec4 selection_color{0.0f};
    bool selected = false;
    bool hovered = false;
};

struct SearchHighlight {
    const std::unordered_set<std::string>* names = nullptr;  // null: no search
    glm::vec4 ring_color{0.0f};
    float ring_width = 0.0f;
};

// What the canvas asks to be drawn highlighted: the hovered node and edge,
// the source editor's link, a second highlight and the selected edge, plus
// sets of further highlighted nodes and edges.
struct InteractionHighlight {
    std::string hover_node_id;
    std::string editor_node_id;  // drawn with an extra outline
    std::string theme_node_id;
    int theme_value = 0;
    int hover_edge_index = 0;
    int editor_edge_index = 0;
    int selected_edge_index = 0;
    glm::vec4 highlight_color{0.55f, 0.75f, 1.0f, 1.0f};
    glm::vec4 selection_color{0.95f, 0.7f, 0.1f, 1.0f};
    float highlight_width = 2.5f;  // diagram units
    const std::unordered_set<std::string>* highlighted_node_ids = nullptr;
    const std::unordered_set<std::uint32_t>* highlighted_edge_indices = nullptr;
};

// The renderers' reading of a canvas highlight: the hovered node, the
// secondary node and the highlighted set are ringed in the highlight colour,
// the editor's node gets the extra outline; the hovered, linked and
// highlighted edges are emphasised at the highlight width, and the selected
// edge takes the selection colour at its own width. The selected nodes are
// ringed as the highlighted ones; the group selection is kept from base.
InteractionState interaction_state_for(const InteractionHighlight& highlight, const InteractionState& base,
                                       const std::unordered_set<std::string>* selected_nodes = nullptr);

struct StateColor {
    glm::vec4 color{0.0f};
    float width = 0.0f;
};

// In screen pixels; an area that is not set culls nothing.
struct VisibleArea {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool set = false;
};

bool is_emphasized(const InteractionState& state, std::uint32_t id) noexcept;
EdgeInteraction interaction_state_of(const InteractionState& state, std::uint32_t id) noexcept;
// An empty name is selected only through the selected-name set.
bool is_selected_name(const InteractionState& state, std::string_view name);
bool contains_name(const SearchHighlight& search, std::string_view name);

// Hovered wins over emphasized, and keeps the normal width.
StateColor pick_state_color(bool emphasized, bool hovered, const glm::vec4& normal, const glm::vec4& selection,
                            const glm::vec4& hover, float normal_width, float selection_width) noexcept;

// Strict overlap: rectangles that only touch the area are not visible. A
// degenerate area culls nothing.
bool is_visible_in_viewport(const ui2::Rect& rect, const VisibleArea& area) noexcept;

// The route's screen bounds grown by the margin. A cached box is reused only
// while the route's count, ends and middle point are those it was built from.
ui2::Rect edge_screen_bounds(const glm::vec2* points, std::size_t count, const RenderViewport& viewport,
                             EdgeBoundsCache* cache, std::uint32_t edge_id, float margin);
// The same over one edge's own slot.
ui2::Rect edge_screen_bounds(const glm::vec2* points, std::size_t count, const RenderViewport& viewport,
                             CachedEdgeBounds& slot, float margin);

}  // namespace diagram::render
