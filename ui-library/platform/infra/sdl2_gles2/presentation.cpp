/*
 * Decides whether a frame has to be presented, by comparing a count of wanted changes with the
 * count last shown. Events, redraw requests and the state passed to should_present raise the
 * wanted count and collect reason bits. should_present fixes the count for this frame, and
 * presented must follow with the outcome, or the same frame stays due. With tracking off, every
 * frame is presented.
 */
#include "ui2/infra/sdl2_gles2/presentation.hpp"

#include <cstdio>

namespace ui2::infra::sdl2_gles2 {
namespace {

bool is_input_event(Uint32 type) {
    switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return true;
    default: return false;
    }
}

}  // namespace

// Shadow mode needs the counters, so it switches tracking on by itself.
PresentationGate::PresentationGate(bool tracking, bool shadow, uint32_t window_id)
    : tracking_(tracking || shadow), shadow_(shadow), window_id_(window_id) {}

void PresentationGate::raise(uint32_t reasons) {
    if (!tracking_) return;
    ++wanted_;
    reasons_ |= reasons;
}

uint32_t PresentationGate::record_event(const SDL_Event& event) {
    uint32_t bit = PresentReason::Input;
    if (event.type == SDL_WINDOWEVENT) {
        bit = PresentReason::Window;
        if (event.window.event == SDL_WINDOWEVENT_HIDDEN || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            pending_input_type_ = pending_input_time_ = 0;
    } else if (pending_input_type_ == 0 && is_input_event(event.type)) {
        pending_input_type_ = event.type;
        pending_input_time_ = event.common.timestamp;
    }
    raise(bit);
    return bit;
}

void PresentationGate::request_redraw() {
    redraw_requested_ = true;
    raise(PresentReason::Work);
}

bool PresentationGate::take_redraw_request() {
    const bool r = redraw_requested_;
    redraw_requested_ = false;
    return r;
}

bool PresentationGate::should_present(const GateFrame& f) {
    if (!tracking_) return true;
    // Returns before the marks and counters are consumed, so changes made while hidden still count
    // once the window is shown.
    if (!f.force && !shadow_ && f.hidden) return false;

    if (f.marks == nullptr) {
        raise(PresentReason::Context);
    } else {
        if (f.marks->paint) raise(PresentReason::Paint);
        if (f.marks->layout) raise(PresentReason::Layout);
        f.marks->paint = f.marks->layout = false;
    }
    if (f.change_counters[0] != last_counters_[0]) raise(PresentReason::Context);
    if (f.change_counters[1] != last_counters_[1]) raise(PresentReason::Layout);
    last_counters_[0] = f.change_counters[0];
    last_counters_[1] = f.change_counters[1];

    if (f.drawable_width != last_drawable_[0] || f.drawable_height != last_drawable_[1] ||
        f.window_width != last_window_[0] || f.window_height != last_window_[1] || f.scale_changed)
        raise(PresentReason::Window);
    last_drawable_[0] = f.drawable_width;
    last_drawable_[1] = f.drawable_height;
    last_window_[0] = f.window_width;
    last_window_[1] = f.window_height;

    if (f.caret_visible != last_caret_) raise(PresentReason::Caret);
    last_caret_ = f.caret_visible;

    if (f.pending_work) {
        raise(PresentReason::Work);
        work_last_frame_ = true;
    } else if (work_last_frame_) {
        raise(PresentReason::Work);
        work_last_frame_ = false;
    }

    // continuous_ still holds the previous frame's value, which gives one extra frame after
    // wants_frame turns false.
    if (f.force || f.wants_frame || continuous_) {
        continuous_ = f.force || f.wants_frame;
        // Changes raised after this point go beyond the decided count: if 7 is decided and
        // rendering raises 8, presented_ becomes 7 and the next frame is due.
        decided_wanted_ = ++wanted_;
        decided_reasons_ = reasons_ | PresentReason::Continuous;
    } else {
        decided_wanted_ = wanted_;
        decided_reasons_ = reasons_;
    }
    reasons_ = 0;

    // Shadow mode only logs the decision and presents regardless.
    if (shadow_) {
        std::fprintf(stderr, "UI2_SHADOW window=%u wanted=%llu presented=%llu reasons=%u\n", window_id_,
                     static_cast<unsigned long long>(decided_wanted_), static_cast<unsigned long long>(presented_),
                     decided_reasons_);
        return true;
    }
    return decided_wanted_ != presented_;
}

void PresentationGate::presented(bool ok) {
    if (!tracking_) return;
    if (ok) {
        presented_ = decided_wanted_;
        pending_input_type_ = pending_input_time_ = 0;
    } else {
        // The failed frame's reasons are put back and the count rises, so the next frame tries
        // again.
        ++wanted_;
        reasons_ |= decided_reasons_ | PresentReason::Window;
    }
}

}  // namespace ui2::infra::sdl2_gles2
