#pragma once

// What may be done with the active diagram, and where, asked of one view
// behaviour per diagram type. A behaviour is a small value made for one use
// and dropped; it reads the state afresh on every call.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/canvas/canvas_interaction.hpp"
#include "app/views/content_bounds.hpp"

namespace ui2 {
class UIContext;
}
namespace diagram::interaction {
struct AlignmentLines;
}

namespace app {

struct AppState;

// A node's box in diagram units and the stacking order the layout keeps with it.
struct NodeBox {
    glm::vec4 rect{0.0f};  // x, y, width, height
    std::int32_t order = 0;
};

// How small a node may be resized: never below the minimum nor inside the members.
struct NodeSizeHint {
    glm::vec2 min_size{0.0f, 0.0f};
    std::optional<glm::vec4> member_box;
};

// The extent of the given nodes' boxes at the given positions.
struct AlignmentBox {
    float min_x = 0.0f;
    float max_x = 0.0f;
    float min_y = 0.0f;
    float max_y = 0.0f;
};

// What the inline editor edits over a node: the text, the area it covers in
// diagram units and the edit mode.
struct InlineEditTarget {
    std::string node_key;  // a mixed view's is part-qualified
    std::string text;
    glm::vec4 rect{0.0f};
    std::int32_t bounds_tag = 0;
    InlineEditMode mode = InlineEditMode::flowchart_node;
};

class IDiagramViewBehavior {
public:
    virtual ~IDiagramViewBehavior() = default;

    virtual bool supports_node_resize() const { return false; }
    virtual bool supports_connect_handles() const { return false; }
    virtual bool is_framed_container(AppState& app, const std::string& id) const;
    virtual NodeSizeHint node_size_hint(AppState& app, const std::string& id) const;
    virtual bool can_add_nodes() const { return false; }
    virtual bool supports_marquee_selection() const { return false; }
    virtual bool supports_node_properties() const { return false; }
    virtual bool supports_remove_from_view() const { return false; }
    virtual bool supports_node_colors() const { return false; }
    virtual bool supports_shape_change() const { return false; }
    virtual bool supports_c4_kinds() const { return false; }
    virtual bool supports_locking() const { return false; }
    virtual bool supports_grouping() const { return false; }
    virtual std::optional<NodeBox> node_bounds(const std::string& id) const;
    // The point counts only with has_point; only state diagrams look at it.
    virtual std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                                  glm::vec2 point) const = 0;
    virtual std::optional<std::string> hit_test(glm::vec2 point) const = 0;
    virtual bool is_container_node(const std::string& id) const;
    virtual void set_node_position(const std::string& id, glm::vec2 position, bool make_room) = 0;
    virtual void snap_node_to_grid(const std::string& id, bool make_room, float cell) = 0;
    virtual std::vector<std::string> expand_node_ids(const std::string& id) const;
    virtual std::optional<ContentBounds> content_bounds() const = 0;
    virtual std::unordered_map<std::string, NodeBox> all_node_bounds() const;
    virtual diagram::interaction::AlignmentLines guide_lines(const std::unordered_set<std::string>& skip) const;
    virtual AlignmentBox alignment_candidates(const std::unordered_map<std::string, glm::vec2>& positions,
                                              glm::vec2 offset) const;
    virtual void snap_dropped_node(const std::string& id, bool make_room, float cell);
    virtual void set_node_positions(const std::unordered_map<std::string, glm::vec2>& positions);
    virtual void move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>& dragged, bool make_room,
                                    const std::string& anchor, float cell);
    virtual void cancel_interaction(AppState& app);
    virtual void add_node_at(AppState& app, ui2::UIContext& ui, glm::vec2 point);
    virtual bool open_linked_view(AppState& app, ui2::UIContext& ui, const std::string& id);
    virtual std::optional<std::string> link_target_of(const std::string& id) const;
    virtual std::unordered_set<std::string> drag_set_for(const std::string& id) const;
    virtual void delete_selection(AppState& app, ui2::UIContext& ui);
    virtual void connect_nodes(AppState& app, ui2::UIContext& ui, const std::string& from, const std::string& to);
};

}  // namespace app
