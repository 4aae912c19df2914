#pragma once

// Editing a label, name, note or description in place on the canvas: a
// popup with one text input over the text, every change applied to the
// model at once as an undoable command. Enter or a click elsewhere keeps the
// edit, Escape takes it back and closes the editor.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_state.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "app/canvas/inline_edit_requests.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2
namespace diagram {
class DiagramGraph;
}
namespace diagram::layout {
struct LayoutResult;
}
namespace diagram::render {
struct RenderCache;
}
namespace model {
struct Element;
}

namespace app {

// ---- placement

// Where the canvas paints the active diagram, in window units; none without
// a canvas element or a diagram to place.
std::optional<CanvasPlacement> canvas_placement(AppState& app, ui2::UIContext& ui);

// The largest editor font for the UI scale: max(2, 512 / (scale x 2.56)),
// or no practical limit for a scale that is not a positive number.
int inline_font_cap(float ui_scale) noexcept;
// A label font size at a zoom: rounded, at least 2, at most the cap, and
// even from 20 on.
int zoomed_font_px(int px, float zoom, int cap) noexcept;

struct EdgeLabelAnchor {
    glm::vec2 point{0.0f, 0.0f};  // window units
    std::string label;
};

// Where the edge's label was last drawn (from the paint's placed labels),
// else where the renderer would put it on the route; none without both end
// nodes or a route of two points.
std::optional<EdgeLabelAnchor> edge_label_anchor(const diagram::DiagramGraph& graph,
                                                 const diagram::layout::LayoutResult& layout, std::uint32_t edge_id,
                                                 const CanvasPlacement& placement,
                                                 const diagram::render::RenderCache* labels, float arrow_length);

// Every exact "<br/>" becomes a line break.
std::string br_tags_to_newlines(std::string_view text);

// ---- requests

// Opens the editor each pending request asks for, in a fixed order; on a
// read-only document the requests are dropped.
void take_canvas_edit_requests(AppState& app, ui2::UIContext& ui, ui2::UIInput& input);

void handle_edge_label_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                               const EdgeLabelRequest& request);
void handle_link_note_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                              const std::string& relationship_id);
// Asks the diagram's view behaviour what the node offers for editing.
void handle_node_text_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, const std::string& node_key,
                              const NodeTextRequest& request);
void handle_class_note_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, const std::string& node_key);

// ---- openers; each returns the editor's element id, 0 when none opened. An
// editor still open is kept and closed first: one is open at a time.

// A box 120 wide centred on the label.
std::uint32_t open_edge_label_editor(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, std::uint32_t edge_id,
                                     const std::string& label, glm::vec2 anchor);
// Covers rect (diagram units) as the canvas paints it, and selects the node.
std::uint32_t open_node_inline_editor(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                                      const std::string& node_key, const std::string& text, const glm::vec4& rect,
                                      const CanvasPlacement& placement, InlineEditMode mode, bool created_just_now);
// Whether the active state diagram has a note on that transition.
bool open_link_note_editor(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                           const std::string& relationship_id);

using InlineCommit = void (*)(AppState& app, ui2::UIContext& ui, const std::string& text);

struct InlinePopupParams {
    glm::vec2 position{0.0f, 0.0f};  // top-left corner, window units
    glm::vec2 size{0.0f, 0.0f};
    const char* element_key = "inline_edit_overlay";
    std::string text;  // the editor starts with
    int font_px = 8;
    InlineCommit on_commit = nullptr;  // called with the text on every change
};

// Opens the editor over the canvas with the text focused; the state's mode
// is set first. A failed open resets the edit.
std::uint32_t open_inline_popup(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                                const InlinePopupParams& params);

// Keeps and closes an open editor, as the canvas does before a click, a pan
// or a wheel step; true when one was open.
bool commit_open_inline_editor(AppState& app, ui2::UIContext& ui);

// ---- commits: each applies one command when the model does not hold the text yet

// Name of the element behind the edited node; an empty text is ignored.
void apply_rename_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text);
// The class name, with the end of its import name; an empty text is ignored.
void apply_class_rename_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text);
// An empty description is applied and removes it.
void apply_state_description_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text);
// Label of the edited relationship; an empty text clears it.
void apply_edge_rename_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text);
void apply_link_note_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text);
// The note's name takes the text as it is, line breaks included.
void apply_class_note_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text);
// The node editor's commit, chosen by the edit's mode; gantt tasks are
// renamed when the editor closes.
void commit_node_inline_edit(AppState& app, ui2::UIContext& ui, const std::string& text);

// A non-empty text is the "state_description" property; an empty one removes it.
void set_state_description(model::Element& element, std::string_view text);

}  // namespace app
