#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "ui2/assets/asset_provider.hpp"
#include "ui2/infra/sdl2/frame_pacing.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2::runtime {
class UISystem;
}

namespace ui2::infra::sdl2 {

// Asset ids of a font family's faces; an empty id is an absent face.
struct FontFamilyAssets {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string bold_italic;
    std::string semibold;
};

// The loaded faces, in the order of FontFamilyAssets; an invalid handle was
// not loaded.
struct FontFamilyHandles {
    FontHandle regular;
    FontHandle bold;
    FontHandle italic;
    FontHandle bold_italic;
    FontHandle semibold;
};

// base_path + stem + extension for each of the four styled faces (no
// separator added); warns when the base path is empty.
FontFamilyAssets font_family_paths(std::string_view base_path, std::string_view regular, std::string_view bold,
                                   std::string_view italic, std::string_view bold_italic,
                                   std::string_view extension);

// Quit handling, the cross-thread wake-up and the idle wait of the main loop.
class StandaloneAppCore {
public:
    struct ServiceEvent {
        std::mutex mutex;
        uint32_t type = UINT32_MAX;
        bool shut_down = false;
    };
    using Wakeup = std::function<void()>;

    StandaloneAppCore(PacingConfig pacing, const PacingClock& clock = system_pacing_clock());
    ~StandaloneAppCore();
    StandaloneAppCore(const StandaloneAppCore&) = delete;
    StandaloneAppCore& operator=(const StandaloneAppCore&) = delete;

    // SDL video and the wake-up event type; false with init_error set.
    bool init_sdl();
    // Stops wake-ups and quits SDL; safe to call twice.
    void shutdown();

    // Runs `frame` until the loop quits; a quit request is answered after the
    // frame it arrived in.
    void run_loop(const std::function<void()>& frame);
    void request_quit();
    void quit_now();
    void handle_quit_request();
    void set_close_request_handler(std::function<bool()> handler) { close_request_handler_ = std::move(handler); }
    bool quitting() const noexcept { return quitting_; }

    // Any thread may call the result, also after shutdown; it queues at most
    // one wake-up event. Empty when no event type was registered.
    Wakeup service_wakeup() const;
    // The registered type, or -1.
    int64_t wakeup_event_type() const;

    // The idle policy's wait, then the frame cap; prints the pacing trace.
    WakeReason wait_for_next_frame(FrameActivity activity);

    IdlePolicy& pacing() noexcept { return pacing_; }
    WakeReason last_wake_reason() const noexcept { return last_wake_reason_; }

    // Fonts from asset ids, through `asset_provider`; without one every
    // result is empty or invalid. An id that does not resolve is reported on
    // standard error and leaves its handle invalid. A family whose regular
    // face loads makes it the UI system's default font unless it has one.
    std::string resolve_asset(std::string_view id) const;
    FontHandle load_font_asset(runtime::UISystem& ui, std::string_view id) const;
    FontHandle load_named_font_asset(runtime::UISystem& ui, const std::string& name, std::string_view id,
                                     int32_t size) const;
    // Every face by path, semibold included, without style names.
    FontFamilyHandles load_font_faces(runtime::UISystem& ui, const FontFamilyAssets& faces) const;
    // The four styled faces as `family`, `family.bold`, `family.italic` and
    // `family.bold_italic`; an empty family loads as load_font_faces.
    FontFamilyHandles load_font_family(runtime::UISystem& ui, const std::string& family,
                                       const FontFamilyAssets& faces, int32_t size) const;
    FontFamilyHandles load_font_family(runtime::UISystem& ui, const std::string& family, int32_t size,
                                       std::string_view base_path, std::string_view regular,
                                       std::string_view bold, std::string_view italic,
                                       std::string_view bold_italic, std::string_view extension) const;

    // The provider in use; not owned.
    const assets::IAssetProvider* asset_provider = nullptr;
    ServiceDeadline service_deadline;
    bool frame_requested = false;
    bool trace_pacing = false;
    std::string init_error;

private:
    IdlePolicy pacing_;
    const PacingClock* clock_;
    std::shared_ptr<ServiceEvent> service_event_;
    std::function<bool()> close_request_handler_;
    bool sdl_initialised_ = false;
    bool quitting_ = false;
    bool quit_requested_ = false;
    WakeReason last_wake_reason_ = WakeReason::Running;
};

}  // namespace ui2::infra::sdl2
