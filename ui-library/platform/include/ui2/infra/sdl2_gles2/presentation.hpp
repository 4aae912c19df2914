#pragma once

#include <cstdint>

#include <SDL.h>

#include "ui2/core/context_services.hpp"

namespace ui2::infra::sdl2_gles2 {

// Why a window wants a new frame; bits of the presentation trace.
namespace PresentReason {
inline constexpr uint32_t Window = 0x01;
inline constexpr uint32_t Context = 0x02;
inline constexpr uint32_t Layout = 0x04;
inline constexpr uint32_t Paint = 0x08;
inline constexpr uint32_t Input = 0x10;
inline constexpr uint32_t Work = 0x20;
inline constexpr uint32_t Caret = 0x40;
inline constexpr uint32_t Continuous = 0x80;
}  // namespace PresentReason

// What the gate reads of one frame.
struct GateFrame {
    PresentationMarks* marks = nullptr;  // null: the context has none yet
    uint32_t change_counters[2] = {0, 0};
    int32_t drawable_width = 1, drawable_height = 1;
    float window_width = 1.0f, window_height = 1.0f;
    bool scale_changed = false;
    bool caret_visible = false;
    bool pending_work = false;
    bool wants_frame = false;  // the UI asks for continuous frames
    bool hidden = false;       // hidden or minimised
    bool force = false;        // a render hook draws every frame
};

// In on-demand mode a frame is presented only when a reason was raised since
// the last present; a run of forced or continuous frames gets one more.
class PresentationGate {
public:
    // `tracking` false: every frame presents and nothing is gathered.
    PresentationGate(bool tracking, bool shadow, uint32_t window_id);

    // The reason bit an event raises (window events 0x01, others 0x10).
    uint32_t record_event(const SDL_Event& event);
    void raise(uint32_t reasons);
    void request_redraw();
    // Consumes the redraw request.
    bool take_redraw_request();
    bool should_present(const GateFrame& frame);
    void presented(bool ok);

    bool tracking() const noexcept { return tracking_; }
    uint64_t wanted() const noexcept { return wanted_; }
    uint64_t presented_count() const noexcept { return presented_; }
    uint32_t decided_reasons() const noexcept { return decided_reasons_; }
    uint32_t pending_input_type() const noexcept { return pending_input_type_; }
    uint32_t pending_input_time() const noexcept { return pending_input_time_; }

private:
    bool tracking_;
    bool shadow_;
    uint32_t window_id_;
    bool redraw_requested_ = false;
    bool continuous_ = false;
    uint32_t pending_input_type_ = 0;
    uint32_t pending_input_time_ = 0;
    uint64_t wanted_ = 1;
    uint64_t presented_ = 0;
    uint32_t reasons_ = PresentReason::Window;
    uint64_t decided_wanted_ = 0;
    uint32_t decided_reasons_ = 0;
    uint32_t last_counters_[2] = {0, 0};
    int32_t last_drawable_[2] = {0, 0};
    float last_window_[2] = {0.0f, 0.0f};
    bool last_caret_ = false;
    bool work_last_frame_ = false;
};

}  // namespace ui2::infra::sdl2_gles2
