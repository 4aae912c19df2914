#pragma once

// Inline edits asked for by the canvas, the menus and the structure tree,
// left for the frame to open. Each is one slot; a second request before the
// frame replaces the first.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace app {

// The label of the edge drawing a relationship; the mode is handed to the
// relationship property editor.
struct EdgeLabelRequest {
    std::string relationship_id;
    std::int32_t property_mode = 0;
};

// How a node's text edit was asked for.
struct NodeTextRequest {
    bool created = false;  // the node was made by the command just before
    bool has_point = false;
    glm::vec2 point{0.0f, 0.0f};  // diagram units; counts only with has_point
};

// A node's text at the point that was clicked.
struct NodeTextAtPointRequest {
    std::string node_key;
    glm::vec2 point{0.0f, 0.0f};
    bool has_point = false;
};

// The properties form asked for an element or a relationship of the model,
// with the placement it was asked at.
struct PendingElementProps {
    std::string target_id;
    bool relationship = false;
    std::int32_t mode = 0;
    std::optional<glm::vec2> anchor_point;  // diagram units
    std::optional<glm::vec4> anchor_rect;   // x, y, width, height in window pixels

    bool operator==(const PendingElementProps&) const = default;
};

struct CanvasEditRequests {
    std::optional<EdgeLabelRequest> edge_label;
    std::optional<std::string> link_note;  // relationship id of the transition
    std::string node_text;                 // node key; empty: none
    bool node_text_created = false;
    std::optional<NodeTextAtPointRequest> node_text_at;
    std::string class_note;  // "__note_" and the note's element id; empty: none
    std::optional<PendingElementProps> properties;

    bool any() const noexcept {
        return edge_label || link_note || !node_text.empty() || node_text_at || !class_note.empty() || properties;
    }
    void clear() {
        edge_label.reset();
        link_note.reset();
        node_text.clear();
        node_text_created = false;
        node_text_at.reset();
        class_note.clear();
        properties.reset();
    }
};

}  // namespace app
