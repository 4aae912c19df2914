/*
 * Runs the text editor that opens as a popup over a node, an edge label or a note on the canvas.
 * take_canvas_edit_requests hands queued requests to handlers, which find the target's text and
 * box; begin_inline_edit records the edit in app.canvas.inline_edit, and open_inline_popup creates
 * the popup with its callbacks. While the popup is open, changes go to the model at once, except
 * for a gantt task, which is renamed on closing. Submit, Escape and other ways of closing meet in
 * the close callback, which reads close_state to tell a kept edit from a cancelled one, so
 * close_state has to be set before close_popup is called.
 */
#include "app/canvas/inline_edit.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "app/canvas/active_state.hpp"
#include "app/canvas/gantt_rename.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/history_navigation.hpp"
#include "app/edits/node_identity.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/views/view_behavior.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/edge_markers.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

constexpr glm::vec4 kEditorBackground{0.086f, 0.098f, 0.122f, 1.0f};
constexpr glm::vec4 kEditorCaret{0.463f, 0.667f, 0.941f, 1.0f};
constexpr float kEdgeEditorWidth = 120.0f;
// Keeps the text readable when the canvas is zoomed far out.
constexpr int kMinEditorFontPx = 8;

// The editor's text as the user last left it, shared by its callbacks: the
// element is gone by the time the close step runs.
struct EditorText {
    std::string applied;  // last text handed to the commit
    // Latest text, applied or not; the close step reads it to rename a gantt task.
    std::string current;
};

// These modes get a multi-line editor even when their text has a single line so far.
bool edits_multiline_text(InlineEditMode mode) noexcept {
    return mode == InlineEditMode::class_note || mode == InlineEditMode::state_description ||
           mode == InlineEditMode::link_note;
}

// Marks the edit as over and drops what must not leak into the next one. close_state and
// live_applied keep their values until open_inline_popup resets them.
void end_inline_edit(AppState& app) {
    InlineEditState& edit = app.canvas.inline_edit;
    edit.active = false;
    edit.mode = InlineEditMode::group_title;
    edit.created_just_now = false;
    edit.target_key.clear();
    app.inline_editor_element = 0;
}

// Keeps and closes an editor still open, then starts this edit.
InlineEditState& begin_inline_edit(AppState& app, ui2::UIContext& ui, InlineEditMode mode, const std::string& node_key,
                                   const std::string& start_text) {
    // Edits share one state object, and the close step of the earlier editor reads its mode and
    // then resets it. Closing after the fields below were filled would wipe the new edit.
    commit_open_inline_editor(app, ui);
    InlineEditState& edit = app.canvas.inline_edit;
    edit.active = true;
    edit.mode = mode;
    edit.node_key = node_key;
    edit.start_text = start_text;
    // Callers set target_key or created_just_now through this reference, after the reset done by
    // an earlier editor's close step.
    return edit;
}

int editor_font_px(const AppState& app, float zoom) {
    const int cap = inline_font_cap(app.font_resources.display_scale);
    // The minimum is applied last, so it wins even over a smaller cap.
    return std::max(kMinEditorFontPx, zoomed_font_px(app.render_config.node_font_size, zoom, cap));
}

ui2::Visual solid(glm::vec4 color) {
    ui2::Visual visual;
    visual.kind = ui2::VisualKind::Fill;
    visual.color = color;
    return visual;
}

// Every change goes to the model at once. The text is compared with the one
// last applied, so that a text edited back to its start is applied too.
std::function<void(const std::string&)> make_inline_on_change(AppState& app, ui2::UIContext& ui,
                                                              InlineCommit on_commit,
                                                              std::shared_ptr<EditorText> text) {
    return [&app, &ui, on_commit, text](const std::string& now) {
        text->current = now;
        if (now == text->applied || on_commit == nullptr) return;
        // Recorded before the commit, so the same text is not handed over twice even if the commit
        // changed nothing.
        text->applied = now;
        // The history revision tells whether the commit really changed the model. If it was
        // refused or had no effect, live_applied stays as it was, and Escape does not undo an
        // older, unrelated edit.
        const std::uint64_t before = app.history.revision();
        on_commit(app, ui, now);
        if (app.history.revision() != before) app.canvas.inline_edit.live_applied = true;
    };
}

std::function<void(const std::string&)> make_inline_on_commit(AppState& app, ui2::UIContext& ui,
                                                              std::uint32_t popup_id,
                                                              std::shared_ptr<EditorText> text) {
    // Submitting commits nothing itself: live changes are in the model already, and the close step
    // does the rest.
    return [&app, &ui, popup_id, text](const std::string& now) {
        text->current = now;
        app.canvas.inline_edit.close_state = InlineCloseState::committed;
        ui2::close_popup(ui, popup_id);
    };
}

// Escape takes the live changes back once, with the creation of a node made
// just before, and closes the editor: a second Escape undoes nothing more.
void cancel_inline_edit(AppState& app, ui2::UIContext& ui) {
    InlineEditState& edit = app.canvas.inline_edit;
    // A gantt task is renamed on closing, so there is nothing to take back for it.
    if (edit.mode != InlineEditMode::gantt_task) {
        if (edit.created_just_now) {
            // Creation and typing are separate history entries. Without live changes one undo
            // removes the new node; with them the first undo takes the text back and the second
            // the node, and the second runs only if the first was applied.
            if (!edit.live_applied) {
                undo(app, &ui);
            } else if (undo(app, &ui) == EditResult::Applied) {
                undo(app, &ui);
            }
        } else if (edit.live_applied) {
            // One undo is enough because the live changes of an edit are taken to share one
            // history entry, begun at the boundary set in open_inline_popup.
            undo(app, &ui);
        }
    }
    edit.live_applied = false;
    edit.close_state = InlineCloseState::cancelled;
    if (app.inline_editor_element != 0) ui2::close_popup(ui, app.inline_editor_element);
}

std::function<bool(const ui2::input::IUIInputSource&, ui2::GapBuffer&, int&)> make_inline_on_key_intercept(
    AppState& app, ui2::UIContext& ui) {
    return [&app, &ui](const ui2::input::IUIInputSource& source, ui2::GapBuffer&, int&) {
        // Keys other than Escape return false and leave the buffer as it is.
        if (!source.key_pressed(ui2::input::Key::Escape)) return false;
        cancel_inline_edit(app, ui);
        return true;
    };
}

// Ends every edit, whatever closed the editor: a kept edit with live changes
// gets its history boundary, a gantt task its new name.
std::function<void()> make_inline_on_close(AppState& app, ui2::UIContext& ui, std::shared_ptr<EditorText> text) {
    return [&app, &ui, text] {
        InlineEditState& edit = app.canvas.inline_edit;
        // An edit that has already ended is not finished a second time.
        if (!edit.active) return;
        // Anything but a cancel counts as kept, so an editor closed with close_state still at open
        // keeps its text.
        const bool kept = edit.close_state != InlineCloseState::cancelled;
        if (edit.mode == InlineEditMode::gantt_task) {
            if (kept) commit_gantt_task_rename(app, ui, text->current);
        } else if (kept && edit.live_applied) {
            mark_history_boundary(app);
        }
        end_inline_edit(app);
    };
}

// Edge label requests for other kinds of diagram are dropped without opening an editor.
bool has_inline_edge_editor(DiagramStateIndex index) noexcept {
    return index == DiagramStateIndex::flowchart_family || index == DiagramStateIndex::c4;
}

// False means that this diagram has no such note, so the caller may try another part. True means
// the note was found, even if the edit is blocked or the canvas has no placement, and the search
// should stop.
bool open_link_note_editor_in(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, const StateDiagramState& state,
                              const std::string& relationship_id) {
    const std::optional<std::uint32_t> edge = state.flowchart.edge_index.edge_for_relationship(relationship_id);
    if (!edge) return false;
    const auto box = std::find_if(state.link_note_boxes.begin(), state.link_note_boxes.end(),
                                  [&](const diagram::render::LinkNoteBox& b) { return b.edge_id == *edge; });
    // The note is reached from relationship to edge to transition index. The index is checked
    // against the model's transitions before it is used.
    const auto transition = state.transition_by_edge.find(*edge);
    if (box == state.link_note_boxes.end() || transition == state.transition_by_edge.end() ||
        transition->second >= state.model.transitions.size()) {
        return false;
    }
    const std::optional<diagram::statediag::LinkNote>& note = state.model.transitions[transition->second].note;
    if (!note) return false;
    // Box and text are copied because begin_inline_edit may commit an earlier editor and rebuild
    // the view, after which references into state could dangle.
    const ui2::Rect rect = box->box;
    const std::string text = note->text;
    if (check_edit_blocked(app)) return true;
    const std::optional<CanvasPlacement> placement = canvas_placement(app, ui);
    if (!placement) return true;

    begin_inline_edit(app, ui, InlineEditMode::link_note, {}, text).target_key = relationship_id;
    InlinePopupParams params;
    params.position = placement->offset + glm::vec2{rect.x, rect.y} * placement->zoom;
    params.size = glm::vec2{rect.width, rect.height} * placement->zoom;
    params.element_key = "link_note_edit_overlay";
    params.text = text;
    params.font_px = editor_font_px(app, placement->zoom);
    params.on_commit = &apply_link_note_if_changed;
    open_inline_popup(app, ui, input, params);
    return true;
}

}  // namespace

// Uses the position and size computed by the canvas's last layout. Empty when no canvas element is
// set or it can't be found.
std::optional<CanvasPlacement> canvas_placement(AppState& app, ui2::UIContext& ui) {
    if (app.canvas_element == 0) return std::nullopt;
    const ui2::Element* canvas = ui.find_element(app.canvas_element);
    if (canvas == nullptr) return std::nullopt;
    const ui2::Rect area{canvas->computed_position.x, canvas->computed_position.y, canvas->computed_size.x,
                         canvas->computed_size.y};
    return place_diagram_in_canvas(app, area, &ui);
}

// Largest font size for a display scale: a scale of 2 gives 512 / 5.12, so 100. A scale that is
// zero, negative or not finite gives the upper limit 199999, and the result is at least 2.
int inline_font_cap(float ui_scale) noexcept {
    if (!std::isfinite(ui_scale) || !(ui_scale > 0.0f)) return 199999;
    const double cap = 512.0 / (static_cast<double>(ui_scale) * 2.56);
    // The limit is tested before the cast, as a tiny scale could give a value too large for int.
    return cap >= 199999.0 ? 199999 : std::max(2, static_cast<int>(cap));
}

// Scales a font size by the zoom, then applies the cap. 14 px at zoom 1.5 gives 21, which becomes
// 20; 13 px at zoom 1 stays 13. A zoom that is not finite or not positive counts as 0.001, which
// brings ordinary sizes down to the minimum of 2.
int zoomed_font_px(int px, float zoom, int cap) noexcept {
    const double scale = std::isfinite(zoom) && zoom > 0.0f ? zoom : 0.001;
    const double scaled = std::round(static_cast<double>(std::max(px, 1)) * scale);
    // Both ends are handled before the cast, because converting a double outside the range of int
    // is undefined.
    int size = scaled <= 0.0 ? 2 : scaled >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(scaled);
    size = std::min(size, std::max(cap, 1));
    if (size < 20) return std::max(size, 2);
    // Clears the lowest bit: from 20 up sizes are even, so zooming passes through fewer different
    // font sizes.
    return size & ~1;
}

// Finds where an edge's label sits on the canvas. Empty when the edge or one of its end nodes is
// missing from the graph, when the route has fewer than two points, or when no label position is
// found.
std::optional<EdgeLabelAnchor> edge_label_anchor(const diagram::DiagramGraph& graph,
                                                 const diagram::layout::LayoutResult& layout, std::uint32_t edge_id,
                                                 const CanvasPlacement& placement,
                                                 const diagram::render::RenderCache* labels, float arrow_length) {
    const diagram::DiagramEdge* edge = graph.find_edge(edge_id);
    if (edge == nullptr || graph.find_node(edge->from) == nullptr || graph.find_node(edge->to) == nullptr) {
        return std::nullopt;
    }
    const auto route = layout.edge_routes.find(edge_id);
    if (route == layout.edge_routes.end() || route->second.size() < 2) return std::nullopt;
    diagram::render::EdgeLabelRequest request;
    request.edge_id = edge_id;
    request.route = route->second.data();
    request.route_count = route->second.size();
    // An end with an arrow marker gives up arrow_length of the route; an end without one gives up
    // nothing.
    request.start_margin = diagram::render::marker_kind_of_arrow(edge->arrow_start) ? arrow_length : 0.0f;
    request.end_margin = diagram::render::marker_kind_of_arrow(edge->arrow_end) ? arrow_length : 0.0f;
    request.self_loop = edge->from == edge->to;
    request.placement =
        edge->has_branch() ? diagram::render::AnchorPlacement::NearStart : diagram::render::AnchorPlacement::Middle;
    const std::optional<glm::vec2> at = diagram::render::edge_label_position(request, labels);
    if (!at) return std::nullopt;
    // From diagram to canvas coordinates: with offset 40, zoom 1.5 and x 100 the anchor is at 190.
    return EdgeLabelAnchor{placement.offset + *at * placement.zoom, edge->label};
}

// Replaces the exact spelling in kBreak; other spellings of the tag stay as text. The result is
// never longer than the input, so the one reserve is enough.
std::string br_tags_to_newlines(std::string_view text) {
    constexpr std::string_view kBreak = "<br/>";
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t found = text.find(kBreak, at);
        if (found == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, found - at));
        out.push_back('\n');
        at = found + kBreak.size();
    }
    return out;
}

void take_canvas_edit_requests(AppState& app, ui2::UIContext& ui, ui2::UIInput& input) {
    CanvasEditRequests& requests = app.modals.canvas_edits;
    if (!requests.any()) return;
    // Requests for a read-only document are dropped, not kept for later, so they can't open an
    // editor once the document becomes writable.
    if (is_active_document_read_only(app)) {
        requests.clear();
        return;
    }
    // A request is emptied out of the queue before its handler runs, so it is handled once even if
    // the handler gives up early. If several are waiting, opening one editor keeps and closes the
    // one before it, and the last to open remains.
    if (std::optional<EdgeLabelRequest> edge = std::exchange(requests.edge_label, std::nullopt)) {
        handle_edge_label_request(app, ui, input, *edge);
    }
    if (std::optional<std::string> link = std::exchange(requests.link_note, std::nullopt)) {
        handle_link_note_request(app, ui, input, *link);
    }
    if (!requests.node_text.empty()) {
        const std::string key = std::exchange(requests.node_text, std::string());
        NodeTextRequest request;
        // The created flag is taken together with its key, so it can't stick to a later request
        // for another node.
        request.created = std::exchange(requests.node_text_created, false);
        handle_node_text_request(app, ui, input, key, request);
    }
    if (std::optional<NodeTextAtPointRequest> at = std::exchange(requests.node_text_at, std::nullopt)) {
        NodeTextRequest request;
        request.has_point = at->has_point;
        request.point = at->point;
        handle_node_text_request(app, ui, input, at->node_key, request);
    }
    if (!requests.class_note.empty()) {
        const std::string key = std::exchange(requests.class_note, std::string());
        handle_class_note_request(app, ui, input, key);
    }
}

void handle_edge_label_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                               const EdgeLabelRequest& request) {
    const EdgeRelationIndex* index = active_edge_relation_index(app);
    if (index == nullptr) return;
    // The request names a relationship of the model, while the layout knows edges; the index
    // translates between them, and an edge that is not in the current view ends the request.
    const std::optional<std::uint32_t> edge = index->edge_for_relationship(request.relationship_id);
    if (!edge || !has_inline_edge_editor(diagram_state_index(app.diagram_state))) return;
    const FlowchartState* graph = graph_state_part(app.diagram_state);
    const std::optional<CanvasPlacement> placement = canvas_placement(app, ui);
    if (graph == nullptr || !placement) return;
    const std::optional<EdgeLabelAnchor> anchor = edge_label_anchor(
        graph->graph, graph->layout, *edge, *placement, &app.render_cache, app.render_config.arrow_length);
    if (anchor) open_edge_label_editor(app, ui, input, *edge, anchor->label, anchor->point);
}

void handle_link_note_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                              const std::string& relationship_id) {
    if (!std::holds_alternative<MixedState>(app.diagram_state)) {
        open_link_note_editor(app, ui, input, relationship_id);
        return;
    }
    // Part by part; the parts are looked up again after each try, which may
    // have rebuilt the view.
    for (std::size_t i = 0;; ++i) {
        const auto* mixed = std::get_if<MixedState>(&app.diagram_state);
        if (mixed == nullptr || i >= mixed->parts.size()) return;
        const auto* state = std::get_if<StateDiagramState>(&mixed->parts[i].state);
        if (state != nullptr && open_link_note_editor_in(app, ui, input, *state, relationship_id)) return;
    }
}

void handle_node_text_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, const std::string& node_key,
                              const NodeTextRequest& request) {
    AnyViewBehavior behavior = make_view_behavior(app);
    const IDiagramViewBehavior* view = behavior.get();
    if (view == nullptr) return;
    // The view decides what is edited: key, text, box and mode come from its target, and the key
    // may differ from the one requested.
    const std::optional<InlineEditTarget> target =
        view->node_text_edit_target(node_key, request.has_point, request.point);
    if (!target || check_edit_blocked(app)) return;
    const std::optional<CanvasPlacement> placement = canvas_placement(app, ui);
    if (!placement) return;
    open_node_inline_editor(app, ui, input, target->node_key, target->text, target->rect, *placement, target->mode,
                            request.created);
}

void handle_class_note_request(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, const std::string& node_key) {
    const auto* state = std::get_if<ClassState>(&app.diagram_state);
    if (state == nullptr || !diagram::classdiag::is_note_node_id(node_key)) return;
    // The note is drawn and its element carries the text.
    const std::optional<diagram::layout::NodeBox> box = graph_node_box(state->flowchart, node_key);
    if (!box || !app.canonical.has_model || !app.canonical.document) return;
    const model::Element* element =
        app.canonical.document->find_element(std::string_view(node_key).substr(diagram::classdiag::kNoteNodePrefix.size()));
    if (element == nullptr) return;
    // Break tags in the stored name become real lines for the multi-line editor, and this
    // converted text is also the edit's start text.
    const std::string text = br_tags_to_newlines(element->name);
    if (check_edit_blocked(app)) return;
    const std::optional<CanvasPlacement> placement = canvas_placement(app, ui);
    if (!placement) return;
    open_node_inline_editor(app, ui, input, node_key, text, glm::vec4{box->x, box->y, box->width, box->height},
                            *placement, InlineEditMode::class_note, false);
}

// Opens an editor of fixed width centred on the anchor; its font does not follow the zoom, unlike
// that of the node editor. With a 12 px font it is 120 by 20, so an anchor at 200, 100 puts its
// corner at 140, 90. Returns 0 when the edit is blocked or no popup opens.
std::uint32_t open_edge_label_editor(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, std::uint32_t edge_id,
                                     const std::string& label, glm::vec2 anchor) {
    if (check_edit_blocked(app)) return 0;
    const int px = std::max(kMinEditorFontPx, app.render_config.edge_label_style.font_size);
    const float height = static_cast<float>(px + 8);
    const EdgeRelationIndex* index = active_edge_relation_index(app);
    // The right side of an assignment is evaluated first, so the relationship is looked up before
    // begin_inline_edit can close an earlier editor and rebuild the view. If none is found the key
    // is empty, and the edge commit then does nothing.
    begin_inline_edit(app, ui, InlineEditMode::edge_label, {}, label).target_key =
        index != nullptr ? index->relationship_for_edge(edge_id).value_or(std::string()) : std::string();
    InlinePopupParams params;
    params.position = anchor - glm::vec2{kEdgeEditorWidth * 0.5f, height * 0.5f};
    params.size = {kEdgeEditorWidth, height};
    params.element_key = "edge_label_edit_overlay";
    params.text = label;
    params.font_px = px;
    params.on_commit = &apply_edge_rename_if_changed;
    return open_inline_popup(app, ui, input, params);
}

// rect holds x, y, width and height in diagram units, the last two as z and w. Position and size
// are scaled by the placement, so the editor covers the node as drawn.
std::uint32_t open_node_inline_editor(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                                      const std::string& node_key, const std::string& text, const glm::vec4& rect,
                                      const CanvasPlacement& placement, InlineEditMode mode, bool created_just_now) {
    begin_inline_edit(app, ui, mode, node_key, text).created_just_now = created_just_now;
    app.canvas.selection.select_node(node_key);
    InlinePopupParams params;
    params.position = placement.offset + glm::vec2{rect.x, rect.y} * placement.zoom;
    params.size = glm::vec2{rect.z, rect.w} * placement.zoom;
    params.element_key = "inline_edit_overlay";
    params.text = text;
    params.font_px = editor_font_px(app, placement.zoom);
    params.on_commit = &commit_node_inline_edit;
    return open_inline_popup(app, ui, input, params);
}

// Covers a plain state diagram; for a mixed view this returns false, and handle_link_note_request
// goes through the parts instead.
bool open_link_note_editor(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                           const std::string& relationship_id) {
    const auto* state = std::get_if<StateDiagramState>(&app.diagram_state);
    return state != nullptr && open_link_note_editor_in(app, ui, input, *state, relationship_id);
}

// Expects begin_inline_edit to have run, since the mode chooses the multi-line editor and the
// close step ignores an edit that is not active. Returns the popup's id, or 0 if none opened.
std::uint32_t open_inline_popup(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                                const InlinePopupParams& params) {
    input.blur(ui);
    InlineEditState& edit = app.canvas.inline_edit;
    // These two still hold the outcome of the previous edit; a leftover cancelled state would make
    // the close step discard this one.
    edit.close_state = InlineCloseState::open;
    edit.live_applied = false;
    app.inline_editor_element = 0;
    // The first change of this edit starts a history entry of its own.
    mark_history_boundary(app);

    ui2::ElementBuilder builder;
    builder.name(params.element_key).size(ui2::Size::fixed(params.size.x), ui2::Size::fixed(params.size.y));
    builder.text_input(app.font_resources.regular.regular, params.font_px);
    // A text that already has line breaks gets the multi-line editor whatever the mode.
    if (params.text.find('\n') != std::string::npos || edits_multiline_text(edit.mode)) builder.multiline();
    builder.initial_text(params.text);
    ui2::TextInputTrait& look = *builder.text_input_;
    look.focused_visual = solid(kEditorBackground);
    look.normal_visual = solid(kEditorBackground);
    look.caret_color = kEditorCaret;

    // Both copies start as the opening text, so a change event that repeats it commits nothing.
    auto text = std::make_shared<EditorText>(EditorText{params.text, params.text});
    const std::uint32_t popup = ui2::open_popup_at(ui, app.canvas_element, params.position, builder.build(), true,
                                                   false, make_inline_on_close(app, ui, text));
    // begin_inline_edit has already marked the edit active, so it is ended here when no popup
    // opened.
    if (popup == 0) {
        end_inline_edit(app);
        return 0;
    }
    app.inline_editor_element = popup;
    // Attached after opening because the submit callback needs the popup's id. The three callbacks
    // and the close step work on the one text object where they need the text.
    if (ui2::TextInputTrait* editor = ui.try_trait<ui2::TextInputTrait>(popup)) {
        editor->on_change = make_inline_on_change(app, ui, params.on_commit, text);
        editor->on_submit = make_inline_on_commit(app, ui, popup, text);
        editor->key_filter = make_inline_on_key_intercept(app, ui);
    }
    input.focus_text(ui, popup, 0, 0);
    return popup;
}

// Closes an open editor and keeps its text; returns whether there was one. The element test
// matters too: between begin_inline_edit and the opening of the popup the edit is active but has
// no element to close.
bool commit_open_inline_editor(AppState& app, ui2::UIContext& ui) {
    if (!app.canvas.inline_edit.active || app.inline_editor_element == 0) return false;
    app.canvas.inline_edit.close_state = InlineCloseState::committed;
    ui2::close_popup(ui, app.inline_editor_element);
    return true;
}

}  // namespace app
