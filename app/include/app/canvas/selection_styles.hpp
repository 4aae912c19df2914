#pragma once

// The style-class menu of a multi-node flowchart selection: assign or
// remove a class on every selected element, or drop their local style
// overrides, each as one undo step.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

enum class SelectionStyleChange : std::uint32_t { assign = 0, remove = 1, reset = 2 };

// What the menu was opened for; shared by its items.
struct SelectionStyleTarget {
    std::vector<std::string> element_ids;  // in the selection's order
    std::unordered_set<std::string> node_ids;
};

struct SelectionStyleItem {
    std::string id;
    std::string label;
    SelectionStyleChange change = SelectionStyleChange::assign;
    std::string css_class;  // empty for the reset item
    bool enabled = true;
};

// The menu's rows and target: one row per class (byte order of names),
// the reset row last. None when a selected node has no element or the
// view is missing.
struct SelectionStyleMenu {
    std::shared_ptr<const SelectionStyleTarget> target;
    std::vector<SelectionStyleItem> items;
};

// A Mermaid flowchart with an active view, several nodes selected, and an
// editable document.
bool can_open_flowchart_selection_styles(const AppState& app);
std::optional<SelectionStyleMenu> selection_style_menu(const AppState& app);
void open_flowchart_selection_styles(ui2::UIContext& ui, AppState& app);
// Nothing at all when one of the elements is gone.
void apply_selection_style_change(AppState& app, ui2::UIContext& ui, const SelectionStyleTarget& target,
                                  SelectionStyleChange change, const std::string& css_class);

}  // namespace app
