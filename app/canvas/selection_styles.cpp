/*
 * Changes CSS classes and local style overrides on several selected flowchart nodes at once
 * through a popup menu. selection_style_menu turns the selection into menu items plus a target
 * that records its nodes and elements; the popup draws one row per item, and a click hands the
 * target to apply_selection_style_change. The selection or document can change while the popup is
 * open, so each row also carries a stamp, and a click that no longer matches it does nothing. The
 * edits of one click are collected first and applied together as one composite command.
 */
#include "app/canvas/selection_styles.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "app/canvas/active_state.hpp"
#include "app/canvas/node_toolbar_menus.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/node_identity.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/style_properties.hpp"
#include "model/command/element_commands.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "util/json.hpp"

namespace app {

namespace {

constexpr float kRowHeight = 30.0f;

// The property holds a JSON array of class names as text.
constexpr std::string_view kClassesKey = "element_css_classes";
// This one list decides both what counts as an override and what a reset erases. A style key added
// here is thereby counted in the menu and removed by the reset.
constexpr std::array<std::string_view, 5> kLocalStyleKeys{"element_style_props", "fill", "stroke", "text_color",
                                                          "stroke_width"};

// The element's own style overrides as compact JSON; "{}" without any.
std::string local_style_text(const model::Element& element) {
    // Ordered JSON keeps insertion order, so keys come out in the order of kLocalStyleKeys,
    // whatever order the properties have. Elements with equal overrides therefore give equal
    // strings, which the mixed test of the menu relies on.
    nlohmann::ordered_json style = nlohmann::ordered_json::object();
    for (std::string_view key : kLocalStyleKeys) {
        const std::string_view value = model::find_property(element.properties, key);
        // An override with an empty value counts as none.
        if (!value.empty()) style[std::string(key)] = std::string(value);
    }
    return style.dump();
}

std::vector<std::string> classes_of(const model::Element& element) {
    return model::parse_json_string_array(model::find_property(element.properties, kClassesKey));
}

// Null without a document, and also when the active id names no view in it.
const model::View* active_view(const AppState& app) {
    return app.canonical.document ? app.canonical.document->find_view(active_view_id_ref(app)) : nullptr;
}

// What a click checks before it changes anything.
struct MenuStamp {
    std::string view_id;
    std::string path;
    // Compared only for equality: any other revision makes the open menu stale.
    std::uint64_t history_revision = 0;
};

bool still_current(const AppState& app, const SelectionStyleTarget& target, const MenuStamp& stamp) {
    if (!can_open_flowchart_selection_styles(app) || app.active_path != stamp.path ||
        active_view_id_ref(app) != stamp.view_id) {
        return false;
    }
    const auto& nodes = app.canvas.selection.nodes;
    // Equal sizes plus membership of each node mean the same set. With a target of A and B, a
    // selection of A and C passes the size test but fails on C.
    if (nodes.size() != target.node_ids.size()) return false;
    if (!std::all_of(nodes.begin(), nodes.end(), [&](const std::string& id) { return target.node_ids.count(id); })) {
        return false;
    }
    return app.history.revision() == stamp.history_revision;
}

}  // namespace

// Checked when the menu is built and again on each click, so a document that turns read-only while
// the popup is open is not changed by it.
bool can_open_flowchart_selection_styles(const AppState& app) {
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    return family != nullptr && family->subtype == FlowchartSubtype::mermaid_flowchart &&
           app.canonical.document && !active_view_id_ref(app).empty() && app.canvas.selection.has_multiple() &&
           !app.editor.read_only && !is_active_document_read_only(app);
}

std::optional<SelectionStyleMenu> selection_style_menu(const AppState& app) {
    if (!can_open_flowchart_selection_styles(app)) return std::nullopt;
    const model::View* view = active_view(app);
    if (view == nullptr) return std::nullopt;
    std::map<std::string, std::size_t> tally;
    // Seeding with zero offers classes that the view defines but no selected node uses, as in
    // "Assign hot (0/3)". Classes found on nodes without a definition join the tally below, and
    // the map keeps the rows sorted by name.
    for (const diagram::ClassStyleDefinition& def : model_bridge::read_class_style_defs(view->properties)) {
        tally.emplace(def.name, 0);
    }
    auto target = std::make_shared<SelectionStyleTarget>();
    std::size_t overridden = 0;
    bool mixed = false;
    std::optional<std::string> first_style;
    for (const std::string& node : app.canvas.selection.nodes) {
        const std::optional<std::string> id = element_id_for_node(app, node);
        const model::Element* element = id ? app.canonical.document->find_element(*id) : nullptr;
        // One node without an element cancels the whole menu, since the counts and the later
        // change must cover the full selection.
        if (element == nullptr) return std::nullopt;
        target->element_ids.push_back(*id);
        std::vector<std::string> classes = classes_of(*element);
        std::sort(classes.begin(), classes.end());
        // A class listed twice on one element must count once. Otherwise, with two elements
        // selected, a single one could bring the count to 2/2 and turn Assign into Remove.
        classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
        for (const std::string& name : classes) ++tally[name];
        std::string style = local_style_text(*element);
        if (style != "{}") ++overridden;
        // Comparing each later style with the first is enough to find a difference. An element
        // without overrides takes part as "{}", so one styled and one plain node are mixed.
        if (!first_style) {
            first_style = std::move(style);
        } else if (style != *first_style) {
            mixed = true;
        }
    }
    target->node_ids = app.canvas.selection.nodes;
    SelectionStyleMenu menu;
    const std::string of = "/" + std::to_string(target->element_ids.size());
    for (const auto& [name, count] : tally) {
        // Remove is offered only when all selected elements have the class. With three selected, a
        // class on two of them reads "Assign hot (2/3)" and on three "Remove hot (3/3)".
        const bool all = count == target->element_ids.size();
        menu.items.push_back({"selection_style_class_" + name,
                              std::string(all ? "Remove " : "Assign ") + name + " (" + std::to_string(count) + of + ")",
                              all ? SelectionStyleChange::remove : SelectionStyleChange::assign, name, true});
    }
    // The reset row comes last and is present even with nothing to reset, but then disabled. One
    // styled node out of three reads "Reset local overrides (1/3, mixed)".
    menu.items.push_back({"selection_style_reset",
                          "Reset local overrides (" + std::to_string(overridden) + of + (mixed ? ", mixed)" : ")"),
                          SelectionStyleChange::reset, {}, overridden > 0});
    menu.target = std::move(target);
    return menu;
}

void open_flowchart_selection_styles(ui2::UIContext& ui, AppState& app) {
    std::optional<SelectionStyleMenu> menu = selection_style_menu(app);
    if (!menu) return;
    const MenuStamp stamp{active_view_id_ref(app), app.active_path, app.history.revision()};
    const float rows = static_cast<float>(menu->items.size()) * kRowHeight;
    // The popup is as tall as its rows up to 55 percent of the viewport, but that limit never
    // falls below one row. At a viewport height of 800 the limit is 440: 5 rows take 150, while 20
    // rows would need 600 and scroll within 440.
    const float height = std::min(rows, std::max(kRowHeight, 0.55f * ui.viewport_size().y));
    ui2::ElementBuilder panel;
    panel.name("selection_style_menu")
        .width(ui2::Size::fixed(268.0f))
        .height(ui2::Size::fixed(height))
        .layout(ui2::LayoutDirection::Vertical)
        .corner_radius(4.0f)
        .panel_color({0.161f, 0.18f, 0.22f, 1.0f})
        .scroll(1)
        .clip_children(true);
    const std::uint32_t popup = ui2::open_popup(ui, app.node_toolbar.props_button, panel.build(), true, {});
    if (popup == 0) return;
    for (SelectionStyleItem& row : menu->items) {
        // The callback outlives the local menu, so it shares ownership of the target and copies
        // the stamp, change and name. app and ui are held by reference and must outlive the popup.
        add_popup_menu_item(app, ui, popup, row.id, row.label, 12, kRowHeight, row.enabled,
                            [&app, &ui, target = menu->target, stamp, change = row.change, name = row.css_class] {
                                if (still_current(app, *target, stamp)) {
                                    apply_selection_style_change(app, ui, *target, change, name);
                                }
                            });
    }
}

void apply_selection_style_change(AppState& app, ui2::UIContext& ui, const SelectionStyleTarget& target,
                                  SelectionStyleChange change, const std::string& css_class) {
    if (!app.canonical.document) return;
    std::vector<std::unique_ptr<model::command::ICanonicalCommand>> commands;
    for (const std::string& id : target.element_ids) {
        const model::Element* element = app.canonical.document->find_mutable_element(id);
        // A missing element abandons the change for all of them; nothing has been applied yet, as
        // the loop only collects commands.
        if (element == nullptr) return;
        // The edit is made on a copy, so the command gets both the state before and the state
        // after.
        model::Element after = *element;
        if (change == SelectionStyleChange::reset) {
            if (local_style_text(after) == "{}") continue;
            for (std::string_view key : kLocalStyleKeys) model::erase_property(after.properties, key);
        } else {
            std::vector<std::string> classes = classes_of(after);
            if (change == SelectionStyleChange::assign) {
                // A new class goes to the end and the existing order stays.
                if (std::find(classes.begin(), classes.end(), css_class) == classes.end()) classes.push_back(css_class);
            } else {
                classes.erase(std::remove(classes.begin(), classes.end(), css_class), classes.end());
            }
            // When the last class goes, the property is set to an empty string and not to the text
            // of an empty array.
            model::set_property(after.properties, kClassesKey,
                                classes.empty() ? std::string() : model::to_json_string_array(classes));
        }
        // Elements that already have the wanted state add no command: assigning a class that two
        // of three nodes have yields one command.
        if (after == *element) continue;
        commands.push_back(std::make_unique<model::command::UpdateElementCommand>(id, *element, std::move(after)));
    }
    if (commands.empty()) return;
    apply_canonical_change(app, &ui, std::make_unique<model::command::CompositeCanonicalCommand>(std::move(commands)),
                           ReadBackRule::Strict);
}

}  // namespace app
