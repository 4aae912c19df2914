/*
 * Links the colour picker popup to colour edits on flowchart nodes that the history can undo. An
 * opener finds the selected nodes, chooses a start colour and passes open_picker a preview
 * callback, which then edits the model whenever the popup reports a new colour. The session's
 * state sits in app.color_picker: note_preview counts the history entries that previews opened,
 * and poll_color_picker has them undone once the popup is gone without a commit. The callbacks
 * hold app and ui by reference, so both must outlive the open popup.
 */
#include "app/rebuild/color_pickers.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "app/edits/canonical_change.hpp"
#include "app/edits/canvas_edits.hpp"
#include "app/edits/history_navigation.hpp"
#include "app/edits/node_identity.hpp"
#include "app/rebuild/state_access.hpp"
#include "diagram/style/model_text.hpp"
#include "model/command/element_commands.hpp"
#include "ui2/components/color_picker.hpp"

namespace app {

namespace {

using Target = ColorPickerState::Target;

constexpr glm::vec4 kDefaultColor{0.5f, 0.5f, 0.5f, 1.0f};

// Counts a preview that opened a history entry, and keeps where the
// history stood after it. Only previews that follow each other at the
// history's tip count: after other work only the newest one does.
void note_preview(AppState& app, std::uint64_t revision_before) {
    ColorPickerState& picker = app.color_picker;
    if (app.history.revision() == revision_before) return;
    // Previews that move the revision from 7 to 8 and then from 8 to 9 count as 2 steps. If other
    // work then moves it to 10, a preview from 10 to 11 starts again at 1, so a revert cannot undo
    // that other work.
    const bool follows = picker.preview_steps > 0 && revision_before == picker.preview_revision;
    picker.preview_steps = follows ? picker.preview_steps + 1 : 1;
    picker.preview_revision = app.history.revision();
}

// The steps both openers share once they know what to colour.
void open_picker(AppState& app, ui2::UIContext& ui, std::uint32_t anchor, const glm::vec4& initial,
                 ColorPreview preview) {
    ColorPickerState& picker = app.color_picker;
    // Closed before the reset: its commit lands in the old session.
    ui2::close_color_picker(ui, picker.picker_id);
    // Steps counted for an earlier popup must not carry over, or cancelling this one would undo
    // edits that it did not make.
    picker.picker_id = 0;
    picker.was_open = false;
    picker.committed = false;
    picker.preview_steps = 0;
    picker.preview_revision = 0;
    // Kept so that a revert does nothing if another document has become active in the meantime.
    picker.preview_path = app.active_path;
    mark_history_boundary(app);

    ui2::ColorPickerConfig config;
    config.font = app.font_resources.regular.regular;
    config.recent_colors = nullptr;
    ui2::ColorPickerCallbacks callbacks;
    // Without a model the popup still opens but gets no callbacks, so picking a colour edits
    // nothing and a later close finds no steps to undo.
    if (app.canonical.has_model) {
        callbacks.on_change = std::move(preview);
        // The commit writes no colour itself; it relies on the previews having done so and only
        // stops the poll from reverting them.
        callbacks.on_commit = [&app](const glm::vec4&, const glm::vec4&) { app.color_picker.committed = true; };
    }
    picker.open(ui, anchor, initial, config, std::move(callbacks));
}

// Gives null both when no flowchart is active and when the graph has no node of that name.
const diagram::DiagramNode* active_node(AppState& app, std::string_view name) {
    FlowchartFamilyState* family = active_flowchart_state(app);
    return family != nullptr ? family->flowchart.graph.find_node_by_name(name) : nullptr;
}

}  // namespace

void ColorPickerState::open(ui2::UIContext& ui, std::uint32_t anchor, const glm::vec4& initial,
                            const ui2::ColorPickerConfig& config, ui2::ColorPickerCallbacks callbacks) {
    // open_picker has already zeroed the id when it gets here, so this close matters to callers
    // that use open directly.
    ui2::close_color_picker(ui, picker_id);
    picker_id = ui2::open_color_picker(ui, anchor, initial, config, std::move(callbacks));
}

std::string_view color_property_key(Target target) noexcept {
    switch (target) {
        case Target::Fill: return "fill";
        case Target::Stroke: return "stroke";
        case Target::Text: return "text_color";
        case Target::Edge: return "edge_color";
    }
    // Reached only by a value outside the enum, which is treated as Fill.
    return "fill";
}

glm::vec4 initial_node_color(const diagram::DiagramNode* node, Target target) noexcept {
    if (node == nullptr) return kDefaultColor;
    glm::vec4 color{0.0f};
    switch (target) {
        case Target::Fill: color = node->fill; break;
        case Target::Stroke: color = node->stroke; break;
        case Target::Text: color = node->text_color; break;
        // A node has no edge colour to offer, so alpha stays 0 and the default is returned.
        case Target::Edge: break;
    }
    // A fully transparent colour counts as unset: a fill of {1, 0, 0, 0} starts the popup on
    // opaque grey, not on an invisible red.
    return color.a > 0.0f ? color : kDefaultColor;
}

ColorPreview node_color_preview(AppState& app, ui2::UIContext& ui, std::string node, Target target) {
    // The callback owns its copies of the name and key because it runs long after the opener has
    // returned.
    return [&app, &ui, node = std::move(node), key = std::string(color_property_key(target))](const glm::vec4& color) {
        const std::string text = diagram::css_color_text(color);
        // Must be read before the edit, since note_preview tells from the difference whether an
        // entry was opened.
        const std::uint64_t before = app.history.revision();
        edit_node_element(app, &ui, node, [&key, &text](model::Element& element) { element.properties.slot(key) = text; });
        note_preview(app, before);
    };
}

// Colours several nodes with one composite command, so that a preview is a single change in the
// history however many nodes it touches. The ids are looked up again on each call, and nodes that
// no longer lead to an element are passed over.
ColorPreview multi_node_color_preview(AppState& app, ui2::UIContext& ui, std::vector<std::string> nodes,
                                      Target target) {
    return [&app, &ui, nodes = std::move(nodes), key = std::string(color_property_key(target))](const glm::vec4& color) {
        if (!app.canonical.document) return;
        const std::string text = diagram::css_color_text(color);
        std::vector<std::unique_ptr<model::command::ICanonicalCommand>> children;
        for (const std::string& node : nodes) {
            const std::optional<std::string> element_id = element_id_for_node(app, node);
            if (!element_id) continue;
            const model::Element* element = app.canonical.document->find_mutable_element(*element_id);
            if (element == nullptr) continue;
            model::Element after = *element;
            after.properties.slot(key) = text;
            // Elements that already have the colour are left out; if that holds for all of them,
            // the callback returns below without touching the history.
            if (after.properties == element->properties) continue;
            children.push_back(std::make_unique<model::command::UpdateElementCommand>(*element_id, *element, after));
        }
        if (children.empty()) return;
        ColorPickerState& picker = app.color_picker;
        // Later previews fold into the session's entry while it is the newest.
        std::optional<std::uint64_t> merge;
        // Merging needs an entry of this session that is still the newest. If previews left the
        // history at revision 8 and something else has moved it to 9, merge stays empty and this
        // preview gets its own entry.
        if (picker.preview_steps > 0 && app.history.is_tip_at_revision(picker.preview_revision)) {
            merge = picker.preview_revision;
        }
        const std::uint64_t before = app.history.revision();
        apply_canonical_change(app, &ui,
                               std::make_unique<model::command::CompositeCanonicalCommand>(std::move(children)),
                               ReadBackRule::Default, merge);
        note_preview(app, before);
    };
}

void open_node_color_picker(AppState& app, ui2::UIContext& ui, std::uint32_t anchor, Target target) {
    if (active_flowchart_state(app) == nullptr) return;
    // An empty id means that there is no single selected node, and the opener then does nothing.
    std::string name = app.canvas.selection.single_id();
    const diagram::DiagramNode* node = name.empty() ? nullptr : active_node(app, name);
    if (node == nullptr) return;
    const glm::vec4 initial = initial_node_color(node, target);
    open_picker(app, ui, anchor, initial, node_color_preview(app, ui, std::move(name), target));
}

void open_multi_node_color_picker(AppState& app, ui2::UIContext& ui, std::uint32_t anchor, Target target) {
    if (active_flowchart_state(app) == nullptr || !app.canvas.selection.has_multiple()) return;
    // In graph order, so that the first colour does not depend on the set's
    // order; ids the graph does not know follow by name.
    const CanvasSelection& selection = app.canvas.selection;
    std::vector<std::string> nodes;
    nodes.reserve(selection.nodes.size());
    for (const diagram::DiagramNode& node : active_flowchart_state(app)->flowchart.graph.nodes) {
        if (selection.contains(node.name)) nodes.push_back(node.name);
    }
    std::vector<std::string> unknown;
    for (const std::string& id : selection.nodes) {
        // This catches the ids that the graph loop could not find. As has_multiple has ruled out
        // an empty selection, the combined list has a first entry for front() below.
        if (active_node(app, id) == nullptr) unknown.push_back(id);
    }
    std::sort(unknown.begin(), unknown.end());
    nodes.insert(nodes.end(), unknown.begin(), unknown.end());
    // Worked out before the list is moved into the callback. If the first id is unknown to the
    // graph, the node is null and the default colour is used.
    const glm::vec4 initial = initial_node_color(active_node(app, nodes.front()), target);
    open_picker(app, ui, anchor, initial, multi_node_color_preview(app, ui, std::move(nodes), target));
}

void revert_color_preview(AppState& app, ui2::UIContext& ui) {
    ColorPickerState& picker = app.color_picker;
    // Undo acts on whatever is newest in the active document, so it may run only while that is
    // still this session's last preview in the document where the session began.
    const bool ours = picker.preview_steps > 0 && app.active_path == picker.preview_path &&
                      app.history.is_tip_at_revision(picker.preview_revision);
    for (std::int32_t step = 0; ours && step < picker.preview_steps; ++step) {
        // A failed undo ends the loop, since further ones would no longer match the counted steps.
        if (undo(app, &ui) != EditResult::Applied) break;
    }
    // Cleared even if nothing was undone, so that a second call cannot undo anything more.
    picker.preview_steps = 0;
}

void poll_color_picker(AppState& app, ui2::UIContext& ui) {
    ColorPickerState& picker = app.color_picker;
    const bool open = picker.picker_id != 0 && ui2::is_color_picker_open(ui, picker.picker_id);
    // Acts on the change from open to closed. Storing the new state below makes the revert run
    // once per closing, not on each later poll.
    if (picker.was_open && !open && !picker.committed) revert_color_preview(app, ui);
    picker.was_open = open;
}

}  // namespace app
