#pragma once

// The activity bar: the narrow rail at the window's left edge with the brand
// button (the application menu's anchor), a button per sidebar section, the
// AI Chat button with its badge, and the feedback and help buttons. What the
// buttons do is wired afterwards; here they get empty click actions.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;
struct FontResources;

// A section button and its selection strip.
using RailButtonIds = std::pair<std::uint32_t, std::uint32_t>;

struct ActivityBarIds {
    std::uint32_t bar = 0;
    std::uint32_t brand = 0;
    RailButtonIds project_model{0, 0};
    RailButtonIds files{0, 0};
    RailButtonIds structure{0, 0};
    RailButtonIds problems{0, 0};
    RailButtonIds ai_chat{0, 0};
    std::uint32_t ai_badge = 0;
    bool ai_badge_pending = false;  // cleared when the AI Chat section is selected
    std::uint32_t feedback_button = 0;
    std::uint32_t feedback_hint = 0;  // 0 while none exists

    enum class HintPhase : int { Idle = 0, Shown = 1, Hiding = 2 };
    HintPhase hint_phase = HintPhase::Idle;
    float hint_deadline = 0.0f;  // seconds on the application clock
    bool hint_deadline_set = false;
    float next_hint_time = 0.0f;
    bool next_hint_time_known = false;

    std::uint32_t help_button = 0;
};

inline constexpr float kActivityBarWidth = 46.0f;
inline constexpr float kFeedbackHintFirstDelay = 2.0f;
inline constexpr float kFeedbackHintInterval = 300.0f;

void build_activity_bar(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
std::uint32_t build_brand(ui2::UIContext& ui, const AppState& app, std::uint32_t bar);
// A full-width spacer of distance - 4, so that with the bar's gap of 2 on
// either side the visible space is the distance.
std::uint32_t add_rail_gap(ui2::UIContext& ui, std::uint32_t parent, const std::string& id, float distance);
std::uint32_t build_rail_button(ui2::UIContext& ui, const AppState& app, std::uint32_t parent, const std::string& id,
                                const std::string& label, const std::string& icon);
RailButtonIds build_section_rail_button(ui2::UIContext& ui, const AppState& app, std::uint32_t parent,
                                        const std::string& id, const std::string& label, const std::string& icon);
// Nothing for an unknown button.
void set_rail_button_selected(ui2::UIContext& ui, RailButtonIds button, bool selected);

void show_feedback_hint(ui2::UIContext& ui, const FontResources& fonts, ActivityBarIds& ids);
// The hint's timer, once per frame with the application clock's time.
void update_feedback_hint(ui2::UIContext& ui, AppState& app, float now);
// Ends a showing hint; the next one comes 300 s after the current time.
void dismiss_feedback_hint(ui2::UIContext& ui, AppState& app);

// The buttons' click actions: the section buttons leave a request for the
// next frame, feedback opens the form in the browser, help starts the tour.
void wire_activity_bar_actions(ui2::UIContext& ui, AppState& app);
// Opens the feedback form with the opener (the system browser by default);
// when it cannot start, the status line says so.
void open_feedback_form(ui2::UIContext& ui, AppState& app, const std::function<bool()>& open_form = {});

}  // namespace app
