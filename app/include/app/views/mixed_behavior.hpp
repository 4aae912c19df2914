#pragma once

// The behaviour of a mixed view: node questions go, by the part of a
// part-qualified id, to the behaviour of that part's diagram; group frames
// are hit by their border and title bar.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/edits/diagram_state.hpp"
#include "app/views/view_behavior.hpp"

namespace model {
class CanonicalDocument;
}

namespace app {

// The part-qualified node of the element, read from its "region_id" and the
// part's node to element map (the smallest node id when several name it);
// empty when none.
std::string mixed_node_id_for_element(const MixedState& mixed, const model::CanonicalDocument& document,
                                      std::string_view element_id);
// The same for the active document; empty when it is no mixed view.
std::string active_mixed_node_id_for_element(AppState& app, std::string_view element_id);
// Both ends carry a "region_id" and the two differ.
bool relationship_crosses_parts(AppState& app, std::string_view relationship_id);
// The key of the first group frame whose title bar (26 high) or 10-unit
// border holds the point, edges included; a collapsed group is hit anywhere.
std::optional<std::string> mixed_group_frame_hit(const MixedState& mixed, glm::vec2 point);

class MixedViewBehavior final : public IDiagramViewBehavior {
public:
    explicit MixedViewBehavior(AppState& app) : app_(&app) {}

    bool supports_connect_handles() const override { return true; }
    bool supports_marquee_selection() const override { return true; }
    bool supports_node_properties() const override { return true; }
    bool supports_remove_from_view() const override { return true; }

    NodeSizeHint node_size_hint(AppState& app, const std::string& id) const override;
    std::optional<NodeBox> node_bounds(const std::string& id) const override;
    // A group's title bar, or the part's own target under the full key.
    std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                          glm::vec2 point) const override;
    // The parts in order, the first that answers; then the group frames.
    std::optional<std::string> hit_test(glm::vec2 point) const override;
    bool is_container_node(const std::string& id) const override;
    // The position edits go to the part's behaviour, then the mixed view is
    // refreshed: the moved nodes' edges, the group frames and the links.
    // The refresh throws std::logic_error for a part without a diagram.
    void set_node_position(const std::string& id, glm::vec2 position, bool make_room) override;
    void snap_node_to_grid(const std::string& id, bool make_room, float cell) override;
    std::optional<ContentBounds> content_bounds() const override;
    std::unordered_map<std::string, NodeBox> all_node_bounds() const override;
    diagram::interaction::AlignmentLines guide_lines(const std::unordered_set<std::string>& skip) const override;
    void snap_dropped_node(const std::string& id, bool make_room, float cell) override;
    void set_node_positions(const std::unordered_map<std::string, glm::vec2>& positions) override;
    // A part without the anchor among its moved ids snaps by the first of
    // them in name order.
    void move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>& dragged, bool make_room,
                            const std::string& anchor, float cell) override;
    // A group's drawn members, or the part's drag set qualified again.
    std::unordered_set<std::string> drag_set_for(const std::string& id) const override;
    void delete_selection(AppState& app, ui2::UIContext& ui) override;
    void connect_nodes(AppState& app, ui2::UIContext& ui, const std::string& from, const std::string& to) override;

private:
    MixedState* mixed() const;

    AppState* app_;
};

}  // namespace app
