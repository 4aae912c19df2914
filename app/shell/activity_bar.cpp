/*
 * Builds a vertical bar of icon buttons and runs a timed hint beside its feedback button.
 * build_activity_bar comes first, since it stores the element ids in app.activity_bar that the
 * hint functions and the click wiring read. update_feedback_hint then needs to be called
 * repeatedly with the current time, and moves the hint from Idle to Shown to Hiding and back.
 * dismiss_feedback_hint changes the same phase and deadline from outside that loop and leaves
 * destroying the hint to the next update.
 */
#include "app/shell/activity_bar.hpp"

#include <string_view>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/anim/animation.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/text/text_measure.hpp"

namespace app {

namespace {

constexpr glm::vec4 kBarBackground{0.09f, 0.102f, 0.125f, 1.0f};
constexpr glm::vec4 kBarEdge{0.153f, 0.169f, 0.204f, 1.0f};
constexpr glm::vec4 kBrandTopLeft{0.157f, 0.212f, 0.306f, 1.0f};
constexpr glm::vec4 kBrandBottomRight{0.09f, 0.125f, 0.196f, 1.0f};
constexpr glm::vec4 kBrandBorder{0.204f, 0.267f, 0.373f, 1.0f};
constexpr glm::vec4 kBrandHovered{0.165f, 0.184f, 0.224f, 1.0f};
constexpr glm::vec4 kBrandPressed{0.141f, 0.157f, 0.196f, 1.0f};
constexpr glm::vec4 kBrandText{0.875f, 0.914f, 0.973f, 1.0f};
constexpr glm::vec4 kRailHovered{0.141f, 0.157f, 0.196f, 1.0f};
constexpr glm::vec4 kRailPressed{0.122f, 0.165f, 0.227f, 1.0f};
constexpr glm::vec4 kRailIcon{0.557f, 0.588f, 0.651f, 1.0f};
constexpr glm::vec4 kRailIconHovered{0.843f, 0.859f, 0.898f, 1.0f};
constexpr glm::vec4 kRailSelected{0.153f, 0.196f, 0.267f, 1.0f};
constexpr glm::vec4 kRailSelectedIcon{0.898f, 0.929f, 0.976f, 1.0f};
constexpr glm::vec4 kAccent{0.29f, 0.561f, 0.906f, 1.0f};
constexpr glm::vec4 kHintBackground{0.153f, 0.196f, 0.267f, 1.0f};
constexpr glm::vec4 kHintHovered{0.157f, 0.212f, 0.306f, 1.0f};
constexpr glm::vec4 kHintPressed{0.122f, 0.165f, 0.227f, 1.0f};
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr float kRailButton = 36.0f;
constexpr float kStripInset = 6.0f;
constexpr float kHintHeight = 28.0f;
constexpr float kHintGrow = 0.25f;
constexpr float kHintShown = 5.0f;
constexpr std::string_view kFeedbackLabel = "Send feedback";
constexpr std::string_view kProductName = "Korvane";

constexpr std::uint8_t kRightSide = 2;

ui2::Visual fill(glm::vec4 color) { return ui2::Visual{ui2::VisualKind::Fill, {}, {1.0f, 1.0f}, color}; }

ui2::TooltipTrait rail_tooltip(std::string text) {
    ui2::TooltipTrait tip;
    tip.text = std::move(text);
    tip.placement = ui2::PopupPlacement::Right;
    return tip;
}

bool hovered_or_pressed(const ui2::UIContext& ui, std::uint32_t id) {
    // An element without a button trait counts as neither hovered nor pressed.
    const auto* button = ui.try_trait<ui2::ButtonTrait>(id);
    return button != nullptr &&
           (button->state == ui2::ControlState::Hovered || button->state == ui2::ControlState::Pressed);
}

void set_tooltip_text(ui2::UIContext& ui, std::uint32_t id, std::string_view text) {
    if (auto* tip = ui.try_trait<ui2::TooltipTrait>(id)) tip->text = std::string(text);
}

std::string_view tooltip_text(const ui2::UIContext& ui, std::uint32_t id) {
    const auto* tip = ui.try_trait<ui2::TooltipTrait>(id);
    // The view refers to the text inside the trait, so use it before the tooltip is changed or its
    // element destroyed.
    return tip != nullptr ? std::string_view(tip->text) : std::string_view{};
}

void destroy_hint(ui2::UIContext& ui, ActivityBarIds& ids) {
    // The element may already be gone while its id is still stored, hence the contains check.
    // Clearing the id afterwards makes a second call harmless.
    if (ids.feedback_hint != 0 && ui.contains(ids.feedback_hint)) ui.destroy(ids.feedback_hint);
    ids.feedback_hint = 0;
}

void take_next_hint_time(ActivityBarIds& ids) {
    ids.hint_deadline = ids.next_hint_time;
    // If no next time is known yet, this clears the flag too, and the Idle phase then picks a new
    // deadline from the first delay.
    ids.hint_deadline_set = ids.next_hint_time_known;
}

float hint_width(const FontResources& fonts) {
    // With no measurer the label's width can't be found, so a fixed width stands in for it.
    if (fonts.text_measurer == nullptr) return 112.0f;
    const ui2::text::SizedFont font = ui2::text::make_sized_font(fonts.regular.regular, fonts.scaled_px(12), 1.0f);
    // The label is centred in this width, so the extra 20 leaves about 10 on either side.
    return fonts.text_measurer->measure(font, kFeedbackLabel, {}).first + 20.0f;
}

}  // namespace

std::uint32_t add_rail_gap(ui2::UIContext& ui, std::uint32_t parent, const std::string& id, float distance) {
    ui2::ElementBuilder b;
    // The bar's layout already puts 2 above and 2 below this element, so those 4 are taken off. A
    // distance of 9 gives an element 5 high and 9 in total between its neighbours. Pass at least
    // 4, or the height goes negative, and change the 4 if the bar's spacing changes.
    b.name(id).width(ui2::Size::fill()).height(ui2::Size::fixed(distance - 4.0f));
    return ui.create(std::move(b), parent);
}

std::uint32_t build_brand(ui2::UIContext& ui, const AppState& app, std::uint32_t bar) {
    // The action is empty here, so a click does nothing until other code sets on_click.
    ui2::ButtonTrait button([] {});
    button.normal = ui2::Visual{ui2::VisualKind::LinearGradient, kBrandBottomRight, {1.0f, 1.0f}, kBrandTopLeft,
                                {0.0f, 0.0f, 1.0f, 1.0f}};
    button.hovered = fill(kBrandHovered);
    button.pressed = fill(kBrandPressed);
    ui2::ElementBuilder b;
    b.name("brand")
        .size(ui2::Size::fixed(32.0f), ui2::Size::fixed(32.0f))
        .anchor(ui2::Anchor::TopCenter)
        .corner_radius(8.0f)
        .border(1.0f, kBrandBorder)
        .interactable(true)
        .button(std::move(button));
    b.tooltip_ = rail_tooltip("Korvane menu");
    const std::uint32_t brand = ui.create(std::move(b), bar);

    const ui2::TextStyle letter{ui2::style_family(app.font_resources.regular), ui2::TextFace::Regular,
                                app.font_resources.scaled_px(13), kBrandText};
    // Neither the letter nor the chevron is interactable, which leaves hovering and clicking to
    // the button that holds them.
    ui2::ElementBuilder text;
    text.name("brand_letter")
        .size(ui2::Size::fill(), ui2::Size::fill())
        .text(std::string(kProductName.substr(0, 1)))
        .text_style(letter)
        .text_color(kBrandText)
        .text_align(ui2::TextAlign::Centre, ui2::TextAlign::Centre)
        .interactable(false);
    ui.create(std::move(text), brand);

    ui2::IconTrait icon;
    icon.provider = app.icon_registry;
    icon.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(app.icon_registry, "chevron-down"));
    icon.tint = kBrandText;
    icon.width = 10.0f;
    icon.height = 10.0f;
    ui2::ElementBuilder chevron;
    chevron.name("brand_menu_chevron")
        .size(ui2::Size::fixed(10.0f), ui2::Size::fixed(10.0f))
        .anchor(ui2::Anchor::BottomRight)
        .offset({-2.0f, -2.0f})
        .interactable(false)
        .icon(std::move(icon));
    ui.create(std::move(chevron), brand);
    return brand;
}

std::uint32_t build_rail_button(ui2::UIContext& ui, const AppState& app, std::uint32_t parent, const std::string& id,
                                const std::string& label, const std::string& icon) {
    // The action starts empty; for the bar's own buttons, wire_activity_bar_actions puts the real
    // one in later.
    ui2::ButtonTrait button([] {});
    button.normal = fill(kClear);
    button.hovered = fill(kRailHovered);
    button.pressed = fill(kRailPressed);
    button.icon_provider = app.icon_registry;
    button.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(app.icon_registry, icon));
    button.icon_size = {18.0f, 18.0f};
    button.icon_tint = kRailIcon;
    button.icon_hover_tint = kRailIconHovered;
    button.use_hover_tint = 1;
    ui2::ElementBuilder b;
    b.name(id)
        .size(ui2::Size::fixed(kRailButton), ui2::Size::fixed(kRailButton))
        .anchor(ui2::Anchor::TopCenter)
        .corner_radius(6.0f)
        .interactable(true)
        .button(std::move(button));
    b.tooltip_ = rail_tooltip(label);
    return ui.create(std::move(b), parent);
}

RailButtonIds build_section_rail_button(ui2::UIContext& ui, const AppState& app, std::uint32_t parent,
                                        const std::string& id, const std::string& label, const std::string& icon) {
    const std::uint32_t button = build_rail_button(ui, app, parent, id, label, icon);
    // The accent strip is a child of the button, so it shares the button's place in the bar. Its
    // height is 36 - 2 * 6 = 24. The button is centred, so half the spare width lies to its left,
    // and the negative x moves the strip out to the bar's edge: in a bar 48 wide that would be -6.
    ui2::ElementBuilder b;
    b.name("strip_" + id)
        .size(ui2::Size::fixed(2.0f), ui2::Size::fixed(kRailButton - 2.0f * kStripInset))
        .corner_radius(1.0f)
        .panel_color(kAccent)
        .position({-(kActivityBarWidth - kRailButton) / 2.0f, kStripInset})
        .interactable(false);
    const std::uint32_t strip = ui.create(std::move(b), button);
    // The strip stays hidden until set_rail_button_selected shows it.
    ui.set_active(strip, false);
    return {button, strip};
}

// Takes the pair from build_section_rail_button, with the button first and its strip second. A
// strip id of 0 is accepted, so a button without a strip can be selected too. If the first id has
// no button trait, nothing changes.
void set_rail_button_selected(ui2::UIContext& ui, RailButtonIds ids, bool selected) {
    auto* button = ui.try_trait<ui2::ButtonTrait>(ids.first);
    if (button == nullptr) return;
    // When selected, the normal and hovered looks are the same, so moving the pointer over the
    // button does not make it seem unselected. The pressed look is left alone.
    button->normal = fill(selected ? kRailSelected : kClear);
    button->hovered = fill(selected ? kRailSelected : kRailHovered);
    button->icon_tint = selected ? kRailSelectedIcon : kRailIcon;
    button->icon_hover_tint = selected ? kRailSelectedIcon : kRailIconHovered;
    // The colours were written straight into the trait, so the repaint is requested here.
    ui.mark_dirty(ids.first, ui2::Dirty::Paint);
    if (ids.second != 0 && ui.contains(ids.second)) ui.set_active(ids.second, selected);
}

// Children are created in the order they appear from top to bottom, so moving a call moves its
// button. The ids are overwritten without destroying an earlier bar, so a caller that rebuilds it
// must remove the old one itself.
void build_activity_bar(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    ActivityBarIds& ids = app.activity_bar;
    ui2::ElementBuilder b;
    b.name("activity_bar")
        .width(ui2::Size::fixed(kActivityBarWidth))
        .height(ui2::Size::fill())
        .layout(ui2::LayoutDirection::Vertical, 2.0f)
        .padding(glm::vec4{0.0f, 6.0f, 0.0f, 6.0f})
        .panel_color(kBarBackground)
        .border(1.0f, kBarEdge, kRightSide);
    ids.bar = ui.create(std::move(b), parent);

    ids.brand = build_brand(ui, app, ids.bar);
    add_rail_gap(ui, ids.bar, "activity_bar_brand_gap", 9.0f);
    ids.files = build_section_rail_button(ui, app, ids.bar, "btn_explorer", "Files", "folder");
    ids.project_model = build_section_rail_button(ui, app, ids.bar, "btn_project", "Project model", "network");
    ids.structure = build_section_rail_button(ui, app, ids.bar, "btn_structure", "Structure", "list-tree");
    ids.problems = build_section_rail_button(ui, app, ids.bar, "btn_problems", "Problems", "triangle-alert");
    add_rail_gap(ui, ids.bar, "activity_bar_section_gap", 10.0f);
    ids.ai_chat = build_section_rail_button(ui, app, ids.bar, "btn_ai", "AI Chat", "sparkles");

    ui2::ElementBuilder badge;
    badge.name("btn_ai_badge")
        .size(ui2::Size::fixed(7.0f), ui2::Size::fixed(7.0f))
        .corner_radius(3.5f)
        .panel_color(kAccent)
        .anchor(ui2::Anchor::TopRight)
        .offset({-6.0f, 6.0f})
        .interactable(false);
    // The badge hangs on the AI button rather than the bar, so it takes no row of its own.
    ids.ai_badge = ui.create(std::move(badge), ids.ai_chat.first);
    ui.set_active(ids.ai_badge, false);

    // This flexible element takes up the height left over, which pushes the feedback and help
    // buttons to the bottom.
    ui2::ElementBuilder spacer;
    spacer.name("activity_bar_spacer").width(ui2::Size::fill()).height(ui2::Size::flex());
    ui.create(std::move(spacer), ids.bar);

    ids.feedback_button = build_rail_button(ui, app, ids.bar, "btn_feedback", std::string(kFeedbackLabel), "send");
    ids.help_button = build_rail_button(ui, app, ids.bar, "btn_help", "Help / Show tour", "circle-question-mark");
}

// Creates the hint with no width and animates it open. The label has its full width from the start
// and is clipped by the hint, so it is uncovered as the hint grows instead of being laid out again
// at each step.
void show_feedback_hint(ui2::UIContext& ui, const FontResources& fonts, ActivityBarIds& ids) {
    const float width = hint_width(fonts);
    const std::uint32_t feedback = ids.feedback_button;
    // The handler holds the feedback button's id and looks up its action at click time, so it
    // follows later rewiring and does nothing if the button has gone. It also holds ui by
    // reference, so ui must outlive the hint.
    ui2::ButtonTrait button([&ui, feedback] {
        // As if the feedback button itself had been clicked.
        if (auto* target = ui.try_trait<ui2::ButtonTrait>(feedback); target != nullptr && target->on_click) {
            // Calling a copy keeps the action alive even if it replaces on_click or removes the
            // button while it runs.
            const auto action = target->on_click;
            action();
        }
    });
    button.normal = fill(kHintBackground);
    button.hovered = fill(kHintHovered);
    button.pressed = fill(kHintPressed);
    ui2::ElementBuilder b;
    b.name("feedback_hint")
        .size(ui2::Size::fixed(0.0f), ui2::Size::fixed(kHintHeight))
        .corner_radius(6.0f)
        .border(1.0f, kBrandBorder)
        .clip_children(true)
        .interactable(true)
        .button(std::move(button))
        .anchor_to(feedback, ui2::AnchorSide::Right, 2.0f, {0.5f, 0.5f});
    // The hint is not made a child of the bar, whose vertical layout would give it a row;
    // anchor_to places it beside the button instead.
    ids.feedback_hint = ui.create(std::move(b), 0);

    const ui2::TextStyle style{ui2::style_family(fonts.regular), ui2::TextFace::Regular, fonts.scaled_px(12),
                               kBrandText};
    ui2::ElementBuilder text;
    text.name("feedback_hint_text")
        .size(ui2::Size::fixed(width), ui2::Size::fill())
        .text(std::string(kFeedbackLabel))
        .text_style(style)
        .text_color(kBrandText)
        .text_align(ui2::TextAlign::Centre, ui2::TextAlign::Centre)
        .interactable(false);
    ui.create(std::move(text), ids.feedback_hint);
    ui2::animate_width_to(ui, ids.feedback_hint, width, kHintGrow, ui2::Easing::Kind::EaseOutCubic);
}

// Uses hint_deadline for all three phases: when to show in Idle, when to start closing in Shown,
// and when to destroy in Hiding. If the hint appears at time 100 and is left alone, it starts to
// close at 105.25 and can be destroyed from 105.5.
void update_feedback_hint(ui2::UIContext& ui, AppState& app, float now) {
    ActivityBarIds& ids = app.activity_bar;
    // A zero id means the bar has not been built.
    if (ids.feedback_button == 0) return;
    // A running tour or an open modal removes the hint at once, without the closing animation.
    // next_hint_time is kept, so a known schedule still holds afterwards; with none, the first
    // delay starts again.
    if (app.onboarding_tour_state != 0 || ui2::open_modal_count(ui) > 0) {
        destroy_hint(ui, ids);
        ids.hint_phase = ActivityBarIds::HintPhase::Idle;
        ids.hint_deadline_set = false;
        return;
    }
    // This comes before the Idle branch so that a finished hint goes on to Idle within the same
    // call.
    if (ids.hint_phase == ActivityBarIds::HintPhase::Hiding && now >= ids.hint_deadline) {
        destroy_hint(ui, ids);
        ids.hint_phase = ActivityBarIds::HintPhase::Idle;
        take_next_hint_time(ids);
    }
    const bool button_hovered = hovered_or_pressed(ui, ids.feedback_button);
    if (ids.hint_phase == ActivityBarIds::HintPhase::Idle) {
        // The tooltip was emptied while the hint was up. It comes back once the pointer has left,
        // so it does not pop up under a pointer already resting there.
        if (!button_hovered && tooltip_text(ui, ids.feedback_button).empty()) {
            set_tooltip_text(ui, ids.feedback_button, kFeedbackLabel);
        }
        if (!ids.hint_deadline_set) {
            ids.hint_deadline = ids.next_hint_time_known ? ids.next_hint_time : now + kFeedbackHintFirstDelay;
            ids.hint_deadline_set = true;
        }
        if (now < ids.hint_deadline) return;
        // The next time is set before the hover test, so a hint skipped because the pointer is on
        // the button also waits a full interval instead of appearing as soon as the pointer
        // leaves.
        ids.next_hint_time = now + kFeedbackHintInterval;
        ids.next_hint_time_known = true;
        if (button_hovered) {
            take_next_hint_time(ids);
            return;
        }
        // The hint carries the same words as the tooltip, so the tooltip is emptied to avoid
        // showing both.
        set_tooltip_text(ui, ids.feedback_button, "");
        show_feedback_hint(ui, app.font_resources, ids);
        ids.hint_phase = ActivityBarIds::HintPhase::Shown;
        // The opening time is added so that the 5 seconds count from when the hint is fully open.
        ids.hint_deadline = now + kHintGrow + kHintShown;
        return;
    }
    if (ids.hint_phase == ActivityBarIds::HintPhase::Shown) {
        const bool hint_hovered = ids.feedback_hint != 0 && hovered_or_pressed(ui, ids.feedback_hint);
        // Hovering or pressing either the button or the hint closes it early.
        if (button_hovered || hint_hovered || now >= ids.hint_deadline) {
            if (ids.feedback_hint != 0 && ui.contains(ids.feedback_hint)) {
                ui2::animate_width_to(ui, ids.feedback_hint, 0.0f, kHintGrow, ui2::Easing::Kind::EaseInCubic);
            }
            ids.hint_phase = ActivityBarIds::HintPhase::Hiding;
            // This matches the length of the closing animation, so the hint is not destroyed
            // before it has had time to shrink.
            ids.hint_deadline = now + kHintGrow;
        }
    }
}

void dismiss_feedback_hint(ui2::UIContext& ui, AppState& app) {
    ActivityBarIds& ids = app.activity_bar;
    // The deadline is set from app.ui_clock, so update_feedback_hint must be given times from the
    // same clock.
    const float now = app.ui_clock;
    ids.next_hint_time = now + kFeedbackHintInterval;
    ids.next_hint_time_known = true;
    // The hint is hidden but not destroyed, because this can run from inside the hint's own click
    // handler, through the feedback button's action. The Hiding phase with a deadline of now lets
    // the next update destroy it safely outside that call.
    if (ids.feedback_hint != 0 && ui.contains(ids.feedback_hint)) ui.set_active(ids.feedback_hint, false);
    ids.hint_phase = ActivityBarIds::HintPhase::Hiding;
    ids.hint_deadline = now;
    ids.hint_deadline_set = true;
}

}  // namespace app
