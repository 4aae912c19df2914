#include "app/canvas/align_menu.hpp"

#include <algorithm>
#include <memory>
#include <variant>

#include "app/canvas/active_state.hpp"
#include "app/canvas/node_toolbar.hpp"
#include "app/canvas/node_toolbar_menus.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/node_identity.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace app {

namespace {

constexpr float kRowHeight = 26.0f;

bool is_distribution(AlignOperation op) noexcept {
    return op == AlignOperation::DistributeH || op == AlignOperation::DistributeV;
}

// The selected nodes' boxes in diagram units, sorted by name so a move does
// not depend on the set's order.
std::vector<NamedBox> selected_boxes(const AppState& app) {
    std::vector<NamedBox> boxes;
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    if (family == nullptr) return boxes;
    for (const std::string& id : app.canvas.selection.nodes) {
        const std::optional<diagram::layout::NodeBox> box = graph_node_box(family->flowchart, id);
        if (box) boxes.emplace_back(id, glm::vec4{box->x, box->y, box->width, box->height});
    }
    std::sort(boxes.begin(), boxes.end(), [](const NamedBox& a, const NamedBox& b) { return a.first < b.first; });
    return boxes;
}

void distribute(const std::vector<NamedBox>& boxes, int axis, std::unordered_map<std::string, glm::vec2>& out) {
    std::vector<const NamedBox*> order;
    for (const NamedBox& box : boxes) order.push_back(&box);
    std::stable_sort(order.begin(), order.end(),
                     [axis](const NamedBox* a, const NamedBox* b) { return a->second[axis] < b->second[axis]; });
    const float first = order.front()->second[axis];
    const float last = order.back()->second[axis];
    const float step = (last - first) / static_cast<float>(order.size() - 1);
    for (std::size_t i = 1; i + 1 < order.size(); ++i) {
        glm::vec2 p{order[i]->second.x, order[i]->second.y};
        p[axis] = first + step * static_cast<float>(i);
        out[order[i]->first] = p;
    }
}

}  // namespace

std::unordered_map<std::string, glm::vec2> aligned_positions(const std::vector<NamedBox>& boxes,
                                                             AlignOperation operation) {
    std::unordered_map<std::string, glm::vec2> out;
    if (boxes.size() < (is_distribution(operation) ? 3u : 2u)) return out;
    if (operation == AlignOperation::DistributeH || operation == AlignOperation::DistributeV) {
        distribute(boxes, operation == AlignOperation::DistributeH ? 0 : 1, out);
        return out;
    }
    float min_x = boxes.front().second.x, max_x = min_x + boxes.front().second.z;
    float min_y = boxes.front().second.y, max_y = min_y + boxes.front().second.w;
    for (const auto& [id, r] : boxes) {
        min_x = std::min(min_x, r.x);
        max_x = std::max(max_x, r.x + r.z);
        min_y = std::min(min_y, r.y);
        max_y = std::max(max_y, r.y + r.w);
    }
    for (const auto& [id, r] : boxes) {
        glm::vec2 p{r.x, r.y};
        switch (operation) {
            case AlignOperation::Left: p.x = min_x; break;
            case AlignOperation::Right: p.x = max_x - r.z; break;
            case AlignOperation::Top: p.y = min_y; break;
            case AlignOperation::Bottom: p.y = max_y - r.w; break;
            case AlignOperation::CenterH: p.y = (min_y + max_y) / 2.0f - r.w / 2.0f; break;
            case AlignOperation::CenterV: p.x = (min_x + max_x) / 2.0f - r.z / 2.0f; break;
            default: break;
        }
        if (p != glm::vec2{r.x, r.y}) out[id] = p;
    }
    return out;
}

bool can_align_selection(AppState& app, AlignOperation operation) {
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    if (family == nullptr || family->subtype != FlowchartSubtype::mermaid_flowchart || !app.canonical.document ||
        active_view_id_ref(app).empty() || is_active_document_read_only(app)) {
        return false;
    }
    return selected_boxes(app).size() >= (is_distribution(operation) ? 3u : 2u);
}

void store_node_entries(AppState& app, ui2::UIContext& ui, model::command::NodeEntries after) {
    if (after.empty() || !app.canonical.document) return;
    const std::string& view_id = active_view_id_ref(app);
    const model::View* view = app.canonical.document->find_view(view_id);
    if (view == nullptr) return;
    model::command::NodeEntries before;
    for (const auto& [id, entry] : after) {
        if (auto found = view->layout.nodes.find(id); found != view->layout.nodes.end()) before[id] = found->second;
    }
    apply_canonical_change(app, &ui,
                           std::make_unique<model::command::MoveNodesCommand>(view_id, std::move(before), std::move(after)));
}

void align_selection(AppState& app, ui2::UIContext& ui, AlignOperation operation) {
    if (!can_align_selection(app, operation)) return;
    const std::vector<NamedBox> boxes = selected_boxes(app);
    const model::View* view = app.canonical.document->find_view(active_view_id_ref(app));
    model::command::NodeEntries after;
    for (const auto& [node, position] : aligned_positions(boxes, operation)) {
        const std::optional<std::string> element = element_id_for_node(app, node);
        if (!element) continue;
        model::NodeLayout entry;
        if (auto found = view->layout.nodes.find(*element); found != view->layout.nodes.end()) entry = found->second;
        entry.x = position.x;
        entry.y = position.y;
        entry.has_position = true;
        entry.origin = model::GeometryOrigin::Stored;
        after[*element] = entry;
    }
    store_node_entries(app, ui, std::move(after));
}

void build_selection_alignment_tool(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    app.node_toolbar.align_button =
        build_toolbar_icon_button(ui, app, parent, "toolbar_align", "align-start-vertical", "Align / distribute");
    ui.set_active(app.node_toolbar.align_button, false);
    ui2::set_button_action(ui, app.node_toolbar.align_button, [&ui, &app] { open_align_menu(ui, app); });
}

void open_align_menu(ui2::UIContext& ui, AppState& app) {
    NodeToolbarState& bar = app.node_toolbar;
    if (bar.align_popup != 0) {
        ui2::close_popup(ui, std::exchange(bar.align_popup, 0));
        return;
    }
    if (!can_align_selection(app, AlignOperation::Left)) return;
    bar.align_selection_revision = app.canvas.selection.revision;
    bar.align_document_path = app.active_path;
    bar.align_view_id = active_view_id_ref(app);
    ui2::ElementBuilder panel;
    panel.name("align_popup")
        .width(ui2::Size::fixed(208.0f))
        .height(ui2::Size::fixed(kRowHeight * 8.0f))
        .layout(ui2::LayoutDirection::Vertical)
        .corner_radius(4.0f)
        .panel_color({0.161f, 0.18f, 0.22f, 1.0f});
    bar.align_popup = ui2::open_popup(ui, bar.align_button, panel.build(), true, [&app] { app.node_toolbar.align_popup = 0; });
    if (bar.align_popup == 0) return;
    for (const AlignMenuRow& row : kAlignMenuRows) {
        add_popup_menu_item(app, ui, bar.align_popup, std::string(row.id), std::string(row.label), 12, kRowHeight,
                            can_align_selection(app, row.operation),
                            [&app, &ui, op = row.operation, revision = bar.align_selection_revision,
                             path = bar.align_document_path, view = bar.align_view_id] {
                                if (app.canvas.selection.revision == revision && app.active_path == path &&
                                    active_view_id_ref(app) == view && can_align_selection(app, op)) {
                                    align_selection(app, ui, op);
                                }
                            });
    }
}

void update_alignment_tool(ui2::UIContext& ui, AppState& app) {
    NodeToolbarState& bar = app.node_toolbar;
    const bool available = can_align_selection(app, AlignOperation::Left);
    if (const ui2::Element* button = bar.align_button != 0 ? ui.find_element(bar.align_button) : nullptr;
        button != nullptr && button->active != available) {
        ui.set_active(bar.align_button, available);
    }
    if (bar.align_popup == 0) return;
    if (available && app.canvas.selection.revision == bar.align_selection_revision &&
        app.active_path == bar.align_document_path && active_view_id_ref(app) == bar.align_view_id) {
        return;
    }
    ui2::close_popup(ui, std::exchange(bar.align_popup, 0));
}

}  // namespace app
