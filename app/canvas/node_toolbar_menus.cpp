/*
 * Builds the popup menus that change a selected node's shape or C4 kind, and passes the choice on
 * to the model. Opening a menu reads the selection, creates a panel and adds one row per choice,
 * whose callback holds the node ids and the value to set. A click then reaches the apply
 * functions, which find the model elements behind the node ids and hand over the edit. The popup
 * ids in app.node_toolbar are the shared state: nonzero means open, so a second call closes the
 * menu, and the close callback puts the id back to zero.
 */
#include "app/canvas/node_toolbar_menus.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/canvas/active_state.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/canvas_edits.hpp"
#include "app/edits/node_identity.hpp"
#include "model/bridge/c4_vocabulary.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/command/element_commands.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "util/json.hpp"

namespace app {

namespace {

using model::NodeShape;
using structure::C4ElementKind;

// Used both for the panel height and for each row, so the rows fill the panel exactly; changing it
// in only one place would leave a gap or an overflow.
constexpr float kItemHeight = 26.0f;
constexpr glm::vec4 kPanel{0.161f, 0.18f, 0.22f, 1.0f};
constexpr glm::vec4 kItemText{0.757f, 0.78f, 0.816f, 1.0f};
constexpr glm::vec4 kItemTextDisabled{0.435f, 0.471f, 0.529f, 1.0f};
constexpr glm::vec4 kItemHover{0.227f, 0.255f, 0.302f, 1.0f};
constexpr glm::vec4 kItemPressed{0.196f, 0.22f, 0.263f, 1.0f};

// The menu shows the rows in this order. Labels also become part of the popup item names, so two
// equal labels would give two items the same name. A row missing against kFlowchartShapeCount
// would still compile and show up as an entry with an empty label.
constexpr std::array<FlowchartShapeEntry, kFlowchartShapeCount> kShapes{{
    {NodeShape::Rect, "Rect"},
    {NodeShape::RoundedRect, "Rounded"},
    {NodeShape::Diamond, "Diamond"},
    {NodeShape::Circle, "Circle"},
    {NodeShape::Stadium, "Stadium"},
    {NodeShape::Cylinder, "Cylinder"},
    {NodeShape::Hexagon, "Hexagon"},
    {NodeShape::Asymmetric, "Asymmetric"},
    {NodeShape::Trapezoid, "Trapezoid"},
    {NodeShape::TrapezoidInv, "Trapezoid inv."},
    {NodeShape::Parallelogram, "Parallelogram"},
    {NodeShape::ParallelogramInv, "Parallelogram inv."},
    {NodeShape::DoubleCircle, "Double circle"},
    {NodeShape::Subroutine, "Subroutine"},
    {NodeShape::Triangle, "Triangle"},
    {NodeShape::TriangleInv, "Triangle inv."},
    {NodeShape::NotchedRect, "Card"},
    {NodeShape::SlopedRect, "Manual input"},
    {NodeShape::NotchedPentagon, "Loop limit"},
    {NodeShape::HorizontalCylinder, "Horizontal cylinder"},
    {NodeShape::TextBlock, "Text"},
    {NodeShape::Document, "Document"},
    {NodeShape::Documents, "Documents"},
    {NodeShape::Cloud, "Cloud"},
    {NodeShape::BraceLeft, "Brace left"},
    {NodeShape::BraceRight, "Brace right"},
    {NodeShape::Braces, "Braces"},
    {NodeShape::LinedDocument, "Lined document"},
    {NodeShape::TaggedDocument, "Tagged document"},
    {NodeShape::PaperTape, "Paper tape"},
    {NodeShape::LinedProcess, "Lined process"},
    {NodeShape::DividedProcess, "Divided process"},
    {NodeShape::InternalStorage, "Internal storage"},
    {NodeShape::StackedProcesses, "Stacked processes"},
    {NodeShape::TaggedProcess, "Tagged process"},
    {NodeShape::Delay, "Delay"},
    {NodeShape::Display, "Display"},
    {NodeShape::StoredData, "Stored data"},
    {NodeShape::DiskStorage, "Disk storage"},
    {NodeShape::SmallCircle, "Small circle"},
    {NodeShape::FramedCircle, "Framed circle"},
    {NodeShape::FilledCircle, "Junction"},
    {NodeShape::CrossedCircle, "Crossed circle"},
    {NodeShape::ForkJoin, "Fork / join"},
    {NodeShape::Hourglass, "Hourglass"},
    {NodeShape::LightningBolt, "Lightning bolt"},
    {NodeShape::Bang, "Bang"},
    {NodeShape::Browser, "Browser"},
    {NodeShape::Bucket, "Bucket"},
    {NodeShape::Console, "Console"},
    {NodeShape::DataStore, "Data store"},
    {NodeShape::Folder, "Folder"},
    {NodeShape::Person, "Person"},
}};

// Indexed by the numeric value of C4ElementKind, so the order must follow the enum. A kind
// inserted in the middle of the enum without a name at the same place here would shift every later
// name, and the compiler would not notice.
constexpr std::array<std::string_view, structure::kC4ElementKindCount> kKindNames{
    "Person",
    "Person (External)",
    "System",
    "System (External)",
    "System DB",
    "System DB (External)",
    "System Queue",
    "System Queue (External)",
    "Container",
    "Container (External)",
    "Container DB",
    "Container DB (External)",
    "Container Queue",
    "Container Queue (External)",
    "Component",
    "Component (External)",
    "Component DB",
    "Component DB (External)",
    "Component Queue",
    "Component Queue (External)",
    "Container Instance",
    "Container DB Instance",
    "Container Queue Instance",
    "Infrastructure Node",
    "Infrastructure Node (External)",
    "Interface",
    "Component (description)",
    "Use Case",
    "Actor",
};

// The height is worked out up front from the item count, for example 5 items give 5 * 26 = 130.
// The caller must therefore add exactly as many rows as it announced here.
ui2::BuildResult menu_panel(const char* id, float width, std::size_t items) {
    ui2::ElementBuilder panel;
    panel.name(id)
        .width(ui2::Size::fixed(width))
        .height(ui2::Size::fixed(kItemHeight * static_cast<float>(items)))
        .layout(ui2::LayoutDirection::Vertical)
        .corner_radius(4.0f)
        .panel_color(kPanel)
        .active(true)
        .visible(true);
    return panel.build();
}

bool active_is(const AppState& app, bool (*test)(diagram::DiagramType)) {
    return test(app.document_status.kind);
}

bool is_flowchart(diagram::DiagramType type) { return type == diagram::DiagramType::Flowchart; }
bool is_c4(diagram::DiagramType type) { return diagram::is_c4_kind(type); }

// Null when there is no model, when the node has no element id, or when the document holds no
// element with that id. Callers need only this one null test.
const model::Element* node_element(const AppState& app, const std::string& node_id) {
    if (!app.canonical.has_model || !app.canonical.document) return nullptr;
    const std::optional<std::string> id = element_id_for_node(app, node_id);
    return id ? app.canonical.document->find_element(*id) : nullptr;
}

}  // namespace

const std::array<FlowchartShapeEntry, kFlowchartShapeCount>& flowchart_shape_list() noexcept { return kShapes; }

// Returns the id of the new row, or 0 when it could not be created, and then no action is
// attached. A disabled row still gets its action, but is made non-interactable and drawn in the
// dimmer text colour.
std::uint32_t add_popup_menu_item(AppState& app, ui2::UIContext& ui, std::uint32_t popup, std::string id,
                                  std::string text, int font_px, float height, bool enabled,
                                  std::function<void()> action) {
    ui2::ButtonTrait button;
    // Fully transparent in the normal and disabled states, so the panel colour shows through and
    // only hover and press paint a background.
    button.normal.color = glm::vec4{0.0f};
    button.hovered.color = kItemHover;
    button.pressed.color = kItemPressed;
    button.disabled.color = glm::vec4{0.0f};
    ui2::ElementBuilder item;
    item.name(std::move(id))
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fixed(height))
        .interactable(true)
        .button(std::move(button))
        .text(std::move(text))
        .font_size(app.font_resources.scaled_px(font_px))
        .text_color(enabled ? kItemText : kItemTextDisabled);
    const std::uint32_t made = ui.create(std::move(item), popup);
    if (made == 0) return 0;
    // Has to follow ui.create, because it needs the id of the finished element; the builder above
    // makes every row interactable at first.
    if (!enabled) ui2::set_interactable(ui, made, false);
    ui2::set_popup_action(ui, popup, made, std::move(action));
    return made;
}

// Makes "node_shape" the only one of these three properties that names a shape: "mermaid_shape" is
// erased and the "shape" key is cut out of "mermaid_shape_data". Otherwise an older shape name
// would stay beside the new one. Other keys in that JSON are kept.
void set_node_shape_property(model::PropertyMap& properties, model::NodeShape shape) {
    model::set_property(properties, "node_shape", model::node_shape_name(shape));
    model::erase_property(properties, "mermaid_shape");
    const std::string_view data = model::find_property(properties, "mermaid_shape_data");
    if (data.empty()) return;
    // Parsing with exceptions off turns malformed text into a discarded value, which is not an
    // object, so the next test leaves the stored text untouched. The ordered JSON type keeps the
    // remaining keys in their order when they are written back.
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(data, nullptr, false, false);
    if (!value.is_object() || !value.contains("shape")) return;
    value.erase("shape");
    // For example {"shape":"a","w":1} becomes {"w":1}, while {"shape":"a"} becomes an empty string
    // instead of "{}".
    model::set_property(properties, "mermaid_shape_data", value.empty() ? std::string() : value.dump());
}

// A value outside the table, including a negative one that the cast turns into a huge index, gets
// the first name, so the lookup cannot run past the array.
std::string_view c4_kind_display_name(structure::C4ElementKind kind) noexcept {
    const auto index = static_cast<std::size_t>(kind);
    return index < kKindNames.size() ? kKindNames[index] : kKindNames[0];
}

// The result is never empty, because the node's present kind is added if the view type does not
// offer it. A node without an element or without a stored kind counts as System.
std::vector<structure::C4ElementKind> c4_kind_menu_entries(const AppState& app, const std::string& node_id) {
    C4ElementKind present = C4ElementKind::System;
    if (const model::Element* element = node_element(app, node_id)) {
        const std::string_view stored = model::find_property(element->properties, "c4_element_kind");
        if (!stored.empty()) present = model::c4_element_kind_or_system(stored);
    }
    std::vector<C4ElementKind> kinds;
    const model::View* view =
        app.canonical.document ? app.canonical.document->find_view(active_view_id_ref(app)) : nullptr;
    if (view != nullptr) kinds = model::c4_element_kinds_for_view_type(model_bridge::c4_diagram_kind_for_view_type(view->type));
    // Keeps the present kind selectable even where the view type would not offer it. Without an
    // active view the list is empty at this point, so the menu gets this single entry.
    if (std::find(kinds.begin(), kinds.end(), present) == kinds.end()) kinds.push_back(present);
    return kinds;
}

// Works as a toggle. The close branch comes before the selection test, so an open menu can be
// closed even after the selection has become empty.
void open_node_shape_menu(AppState& app, ui2::UIContext& ui) {
    NodeToolbarState& bar = app.node_toolbar;
    if (bar.shape_popup != 0) {
        // The exchange zeroes the field before close_popup runs, so the state already says closed
        // if the close callback fires during the call.
        ui2::close_popup(ui, std::exchange(bar.shape_popup, 0));
        return;
    }
    if (!app.canvas.selection.has_nodes()) return;
    // A copy, so the rows act on the nodes selected when the menu opened, even if the selection
    // changes while it is open.
    const std::vector<std::string> ids(app.canvas.selection.nodes.begin(), app.canvas.selection.nodes.end());
    // The callback resets the id when the popup closes by other means than this function;
    // otherwise the next call would try to close a popup that is gone instead of opening a new
    // one.
    bar.shape_popup = ui2::open_popup(ui, bar.shape_button, menu_panel("shape_popup", 140.0f, kShapes.size()), true,
                                      [&app] { app.node_toolbar.shape_popup = 0; });
    if (bar.shape_popup == 0) return;
    for (const FlowchartShapeEntry& entry : kShapes) {
        const model::NodeShape shape = entry.shape;
        add_popup_menu_item(app, ui, bar.shape_popup, "shape_item_" + std::string(entry.label),
                            std::string(entry.label), 12, kItemHeight, true,
                            [&app, &ui, ids, shape] { apply_node_shape(app, ui, ids, shape); });
    }
}

// Needs a C4 document and exactly one selected node, since the offered kinds depend on that node.
// As in the shape menu, closing is handled first and needs neither condition.
void open_c4_kind_menu(AppState& app, ui2::UIContext& ui) {
    NodeToolbarState& bar = app.node_toolbar;
    if (bar.kind_popup != 0) {
        ui2::close_popup(ui, std::exchange(bar.kind_popup, 0));
        return;
    }
    if (!active_is(app, is_c4) || !app.canvas.selection.has_single()) return;
    const std::string node = app.canvas.selection.single_id();
    const std::vector<C4ElementKind> kinds = c4_kind_menu_entries(app, node);
    bar.kind_popup = ui2::open_popup(ui, bar.kind_button, menu_panel("kind_popup", 200.0f, kinds.size()), true,
                                     [&app] { app.node_toolbar.kind_popup = 0; });
    if (bar.kind_popup == 0) return;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const C4ElementKind kind = kinds[i];
        // Items are named by index rather than by display name, so the names stay distinct even if
        // two kinds were shown with the same text. The callback refers to app and ui by reference,
        // so both must outlive the popup.
        add_popup_menu_item(app, ui, bar.kind_popup, "kind_item_" + std::to_string(i),
                            std::string(c4_kind_display_name(kind)), 11, kItemHeight, true,
                            [&app, &ui, node, kind] { apply_c4_kind(app, ui, node, kind); });
    }
}

// A single node goes through edit_node_element; several nodes are gathered into one composite
// command, so the whole selection changes in one call. Does nothing unless the document is a
// flowchart with a loaded model.
void apply_node_shape(AppState& app, ui2::UIContext& ui, const std::vector<std::string>& node_ids,
                      model::NodeShape shape) {
    if (!active_is(app, is_flowchart) || !app.canonical.has_model || !app.canonical.document) return;
    if (node_ids.size() == 1) {
        edit_node_element(app, &ui, node_ids.front(),
                          [shape](model::Element& element) { set_node_shape_property(element.properties, shape); });
        return;
    }
    std::vector<std::unique_ptr<model::command::ICanonicalCommand>> commands;
    for (const std::string& node : node_ids) {
        const std::optional<std::string> id = element_id_for_node(app, node);
        const model::Element* element = id ? app.canonical.document->find_mutable_element(*id) : nullptr;
        // Nodes with no element behind them are skipped without stopping the rest: three ids of
        // which one is unknown give two commands.
        if (element == nullptr) continue;
        // The edit is made on a copy. The command receives the state before and after, and this
        // loop leaves the document itself unchanged.
        model::Element after = *element;
        set_node_shape_property(after.properties, shape);
        commands.push_back(std::make_unique<model::command::UpdateElementCommand>(*id, *element, std::move(after)));
    }
    // Keeps an empty composite from being submitted when none of the ids led to an element.
    if (commands.empty()) return;
    apply_canonical_change(app, &ui, std::make_unique<model::command::CompositeCanonicalCommand>(std::move(commands)));
}

// Stores the kind by name under the same key that c4_kind_menu_entries reads, so the next menu for
// this node finds it as the present kind.
void apply_c4_kind(AppState& app, ui2::UIContext& ui, const std::string& node_id, structure::C4ElementKind kind) {
    edit_node_element(app, &ui, node_id, [kind](model::Element& element) {
        model::set_property(element.properties, "c4_element_kind", model::c4_element_kind_name(kind));
    });
}

}  // namespace app
