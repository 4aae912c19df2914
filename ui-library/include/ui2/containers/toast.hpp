#pragma once

// Notification cards that float over the window in a corner, stack with
// their siblings at the same spot and count down unless persistent.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
struct InputState;

enum class ToastKind : int32_t { Info = 0, Success = 1, Warning = 2, Error = 3 };
enum class ToastPosition : int32_t {
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
    TopCenter = 4,
    Center = 5,
};
enum class ToastDismissReason : int32_t { Expired = 0, Closed = 1, Dismissed = 2 };

inline constexpr int32_t kToastZ = 1958432;

struct ToastConfig {
    std::string message;
    ToastKind kind = ToastKind::Info;
    float duration_ms = 0.0f;  // <= 0 or NaN: the theme's toast.duration_ms
    ToastPosition position = ToastPosition::BottomRight;
    bool persistent = false;
    bool closable = false;
    std::string action_label;  // empty: no action row
};

struct ToastCallbacks {
    std::function<void(ToastDismissReason)> on_dismiss;
    std::function<void()> on_action;
};

struct ToastEntry {
    uint32_t toast_id = 0;
    uint32_t message_id = 0;
    float remaining_ms = 0.0f;
    ToastPosition position = ToastPosition::BottomRight;
    bool persistent = false;
    std::function<void(ToastDismissReason)> on_dismiss;
    std::function<void()> on_action;
    glm::vec2 measured_size{0.0f};
};

struct ToastManagerState {
    std::vector<ToastEntry> entries;  // creation order
    glm::vec2 last_viewport{0.0f};
};

uint32_t show_toast(UIContext& ctx, const ToastConfig& config, ToastCallbacks callbacks);
void dismiss_toast(UIContext& ctx, uint32_t toast_id);
void dismiss_toast_with_reason(UIContext& ctx, uint32_t toast_id, ToastDismissReason reason);
void update_toast_message(UIContext& ctx, uint32_t toast_id, std::string_view text);
void dismiss_all_toasts(UIContext& ctx);
int toast_count(UIContext& ctx);
bool has_running_toasts(const UIContext& ctx);
// Per frame: counts down (frame.frame_time seconds), expires, and places
// the toasts again when the viewport or a toast's size changed.
void update_toasts(UIContext& ctx, const InputState& frame);
void layout_toasts(UIContext& ctx);
// Fills the runtime's toast hooks with the functions above.
void install_toast_hooks();

}  // namespace ui2
