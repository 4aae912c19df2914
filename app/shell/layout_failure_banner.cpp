/*
 * Puts up a centred panel when a document could not be laid out, with buttons to try another
 * engine or see the details. The elements are built once, hidden, and their ids kept in
 * app.diagnostics_ui. The button callbacks only record what was asked for in that same state;
 * update_layout_failure_banner later opens the menu, applies the chosen engine and shows or hides
 * the panel. The update does nothing until the banner has been built.
 */
#include "app/shell/layout_failure_banner.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "app/app_state.hpp"
#include "app/editor/diagnostics_toasts.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/shell/layout_engine_menu.hpp"
#include "app/views/layout_reset.hpp"
#include "model/fields/resolved_view.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr glm::vec4 kButtonFill{0.165f, 0.384f, 0.627f, 1.0f};

glm::vec4 scaled_rgb(glm::vec4 colour, float factor) {
    return {std::min(colour.r * factor, 1.0f), std::min(colour.g * factor, 1.0f), std::min(colour.b * factor, 1.0f),
            colour.a};
}

// Kinds outside this list and the C4 family get no alternatives, which in turn hides the engine
// button on the banner.
bool has_engine_choices(diagram::DiagramType kind) {
    using diagram::DiagramType;
    switch (kind) {
        case DiagramType::Flowchart:
        case DiagramType::Class:
        case DiagramType::State:
        case DiagramType::Er:
        case DiagramType::PlantumlActivity:
        case DiagramType::PlantumlComponent:
        case DiagramType::PlantumlClass:
        case DiagramType::PlantumlState: return true;
        default: return diagram::is_c4_kind(kind);
    }
}

ui2::TextStyle ui_text(AppState& app, int px, glm::vec4 colour) {
    return {ui2::style_family(app.font_resources.regular), ui2::TextFace::Regular, app.font_resources.scaled_px(px),
            colour};
}

}  // namespace

// Lists the engines that could be tried in place of the one in effect, in menu order. The result
// is empty if there is no document, no matching active view, a mixed view or a kind without engine
// choices.
std::vector<layout::LayoutEngineKind> alternative_layout_engines(AppState& app) {
    if (!app.canonical.document) return {};
    const std::string view_id = active_view_id(app);
    // The view is looked up before resolve_view is called, so an id that the document does not
    // know ends here.
    if (view_id.empty() || app.canonical.document->find_view(view_id) == nullptr) return {};
    const model::ResolvedView view = model::resolve_view(*app.canonical.document, view_id, model::ResolveScope{});
    if (view.view_type == model::ViewType::Mixed) return {};
    const diagram::DiagramType kind = diagram_kind_of_block(view);
    if (!has_engine_choices(kind)) return {};
    const layout::LayoutEngineKind in_effect = active_layout_engine(app, kind);
    std::vector<layout::LayoutEngineKind> engines;
    for (const std::optional<layout::LayoutEngineKind>& engine : layout_engine_options(kind).ids) {
        // Empty entries are menu separators, and the engine in effect is left out because it is
        // the one already in use.
        if (engine && *engine != in_effect) engines.push_back(*engine);
    }
    return engines;
}

// A single alternative is named on the button because a click applies it directly; with several,
// the click opens a menu instead.
std::string banner_engine_label(const std::vector<layout::LayoutEngineKind>& engines) {
    if (engines.size() == 1) return "Lay out with " + std::string(layout::engine_display_name(engines.front()));
    return "Lay out with...";
}

// Returns the builder without creating the element, so the caller can still add to it, as the
// engine button does with its context menu.
ui2::ElementBuilder make_banner_button(AppState& app, std::string id, std::string label, std::function<void()> action) {
    ui2::ButtonTrait button(std::move(action));
    button.normal.color = kButtonFill;
    button.hovered.color = scaled_rgb(kButtonFill, 1.2f);
    button.pressed.color = scaled_rgb(kButtonFill, 0.8f);
    button.disabled.color = {kButtonFill.r, kButtonFill.g, kButtonFill.b, kButtonFill.a * 0.5f};
    button.label = std::move(label);
    button.label_style = ui_text(app, 13, glm::vec4{1.0f});
    ui2::ElementBuilder element;
    element.name(std::move(id))
        .width(ui2::Size::fixed(160.0f))
        .height(ui2::Size::fixed(36.0f))
        .corner_radius(6.0f)
        .interactable(true)
        .button(std::move(button));
    return element;
}

void build_layout_failure_banner(ui2::UIContext& ui, AppState& app, unsigned parent) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    ui2::ElementBuilder banner;
    // Excluded from its parent's layout and centred by anchor and pivot, so the banner does not
    // push other elements aside. It starts inactive and is shown by the update function.
    banner.name("layout_failure_banner")
        .width(ui2::Size::fixed(520.0f))
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 12.0f)
        .anchor(ui2::Anchor::Center)
        .pivot({0.5f, 0.5f})
        .layout_excluded(true)
        .padding(20.0f)
        .corner_radius(8.0f)
        .panel_color({0.96f, 0.96f, 0.97f, 1.0f})
        .active(false);
    // Created before its children, since the title, reason and button row need its id as their
    // parent.
    state.banner_id = ui.create(std::move(banner), parent);

    ui2::ElementBuilder title;
    title.name("layout_failure_banner_title")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .text("The diagram could not be laid out")
        .text_style(ui_text(app, 20, {0.12f, 0.14f, 0.18f, 1.0f}))
        .text_align(ui2::TextAlign::Centre, ui2::TextAlign::Start);
    ui.create(std::move(title), state.banner_id);

    ui2::ElementBuilder reason;
    reason.name("layout_failure_banner_reason")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fit())
        .text("")
        .text_style(ui_text(app, 13, {0.3f, 0.32f, 0.36f, 1.0f}))
        .text_align(ui2::TextAlign::Start, ui2::TextAlign::Start);
    // The text starts empty; the id is kept so that the reason can be filled in for each new
    // failure.
    state.banner_reason_id = ui.create(std::move(reason), state.banner_id);

    ui2::ElementBuilder buttons;
    buttons.name("layout_failure_banner_buttons")
        .width(ui2::Size::fit())
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Horizontal, 12.0f)
        .anchor(ui2::Anchor::TopCenter);
    const std::uint32_t row = ui.create(std::move(buttons), state.banner_id);

    // The callbacks hold a reference to app.diagnostics_ui, so app must outlive these elements.
    // They only set fields, leaving the layout and the menu to the next update, outside the click
    // handler.
    ui2::ElementBuilder engine = make_banner_button(app, "layout_failure_banner_engine", "Lay out with...", [&state] {
        if (state.banner_engine_choices.size() == 1) {
            state.chosen_engine = state.banner_engine_choices.front();
            state.engine_choice_pending = true;
        } else {
            state.engine_menu_requested = true;
        }
    });
    // The item list starts empty and is refilled for each new failure in the order of
    // banner_engine_choices, which is why path[0] can be used as an index into it.
    engine.context_menu({}, [&state](std::span<const int> path, const std::string&, int) {
        // Guards against an empty path and a position outside the current choices; with two
        // choices, only 0 and 1 pass.
        if (path.empty() || path[0] < 0 || static_cast<std::size_t>(path[0]) >= state.banner_engine_choices.size()) {
            return;
        }
        state.chosen_engine = state.banner_engine_choices[static_cast<std::size_t>(path[0])];
        state.engine_choice_pending = true;
    });
    state.banner_engine_button_id = ui.create(std::move(engine), row);
    ui.create(make_banner_button(app, "layout_failure_banner_details", "Details",
                                 [&state] { state.problems_requested = true; }),
              row);
}

void update_layout_failure_banner(AppState& app, ui2::UIContext& ui) {
    DiagnosticsUiState& state = app.diagnostics_ui;
    if (state.banner_id == 0) return;
    // The exchange clears the request even if the button cannot be found, so it is not tried again
    // on later calls.
    if (std::exchange(state.engine_menu_requested, false) && state.banner_engine_button_id != 0) {
        if (const ui2::Element* button = ui.find_element(state.banner_engine_button_id)) {
            // Opens the menu at the button's lower edge: a button at x 100, y 200 with height 36
            // gives the point 100, 236.
            ui2::open_context_menu(ui, state.banner_engine_button_id,
                                   {button->computed_position.x, button->computed_position.y + button->computed_size.y});
        }
    }
    // Runs before the failure is read below, so the banner is judged on the state after the new
    // layout was requested.
    if (std::exchange(state.engine_choice_pending, false)) apply_layout_engine_choice(app, ui, state.chosen_engine);

    const std::optional<LayoutFailure>& failure = app.document_status.layout_failure;
    // A failure alone is not enough: nothing may be on display and a document must be open. If a
    // diagram is still shown, the banner stays away.
    const bool wanted = failure && std::holds_alternative<std::monostate>(app.diagram_state) && !app.active_path.empty();
    if (!wanted) {
        if (state.bannered_layout_failure) {
            ui.set_active(state.banner_id, false);
            // Forgetting the failure lets the same one bring the banner up again later; otherwise
            // the equality test below would stop it.
            state.bannered_layout_failure.reset();
        }
        return;
    }
    // The banner already shows this failure, so the text, choices and menu are left alone instead
    // of being rebuilt on each call.
    if (state.bannered_layout_failure == failure) return;
    ui.set_active(state.banner_id, true);
    state.bannered_layout_failure = failure;
    ui.set_label_text(state.banner_reason_id, layout_failure_text(*failure));
    state.banner_engine_choices = alternative_layout_engines(app);
    const std::uint32_t engine_button = state.banner_engine_button_id;
    // Without alternatives only the engine button disappears; the banner and its Details button
    // remain.
    ui.set_active(engine_button, !state.banner_engine_choices.empty());
    if (state.banner_engine_choices.empty()) return;
    if (ui2::ButtonTrait* button = ui.try_trait<ui2::ButtonTrait>(engine_button)) {
        button->label = banner_engine_label(state.banner_engine_choices);
    }
    if (ui2::ContextMenuTrait* menu = ui.try_trait<ui2::ContextMenuTrait>(engine_button)) {
        // The old items have to go first, or positions in the menu would no longer match positions
        // in banner_engine_choices.
        menu->items.clear();
        for (layout::LayoutEngineKind engine : state.banner_engine_choices) {
            menu->items.emplace_back(std::string(layout::engine_display_name(engine)));
        }
    }
    // The label and menu were changed in place through their traits, so the repaint is requested
    // by hand.
    ui.mark_dirty(engine_button, ui2::Dirty::Paint);
}

}  // namespace app
