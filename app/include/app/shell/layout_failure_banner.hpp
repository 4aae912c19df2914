#pragma once

// The banner over the canvas when the active diagram could not be laid out
// and there is nothing to draw: the failure, another engine to try, and the
// way to the problems list.

#include <functional>
#include <string>
#include <vector>

#include "layout/engine_kind.hpp"
#include "ui2/core/element_builder.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// The engines that can replace the one in effect for the active view; none
// without a view, for a mixed view, or for a kind without engine choices.
std::vector<layout::LayoutEngineKind> alternative_layout_engines(AppState& app);

// "Lay out with <engine>" for exactly one engine, else "Lay out with...".
std::string banner_engine_label(const std::vector<layout::LayoutEngineKind>& engines);

// A 160 x 36 blue button with a white label.
ui2::ElementBuilder make_banner_button(AppState& app, std::string id, std::string label, std::function<void()> action);

// Built once, inactive, over the canvas area.
void build_layout_failure_banner(ui2::UIContext& ui, AppState& app, unsigned parent);
void update_layout_failure_banner(AppState& app, ui2::UIContext& ui);

}  // namespace app
