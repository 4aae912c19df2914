#pragma once

// A UI system over a recording backend and an in-memory glyph atlas, with
// helpers that feed one frame of synthetic events.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "../render_context/recording_backend.hpp"
#include "../support/log_capture.hpp"
#include "../support/test_fonts.hpp"
#include "ui2/core/context.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace system_test {

// Textures that exist only as ids.
class MemoryAtlasBackend : public ui2::text::IGlyphAtlasBackend {
public:
    ui2::TextureHandle create_page_texture(int, int) override { return ui2::TextureHandle{next_++, 1}; }
    void destroy_texture(ui2::TextureHandle) override {}
    bool has_texture(ui2::TextureHandle t) const override { return t.generation == 1 && t.index < next_; }
    bool upload_region(ui2::TextureHandle, int, int, int, int, const void*) override { return true; }

private:
    uint32_t next_ = 1;
};

// Records frame brackets too, and can report GPU statistics of its own.
class FrameBackend : public ui2::render_testing::RecordingBackend {
public:
    void begin_frame() override { record("begin_frame", {}, 0); }
    void end_frame() override { record("end_frame", {}, 0); }
    void reset_frame_stats() override { ++stat_resets; }
    FrameStats frame_stats() const override { return own_stats; }

    FrameStats own_stats;
    int stat_resets = 0;
};

// Empties the process-wide widget hooks when a test ends.
struct HookReset {
    HookReset() = default;
    HookReset(const HookReset&) = delete;
    HookReset& operator=(const HookReset&) = delete;
    ~HookReset() { ui2::runtime::widget_hooks() = {}; }
};

inline constexpr glm::vec2 kViewport{400.0f, 300.0f};
inline constexpr float kFrame = 0.1f;

class SystemTest : public ::testing::Test {
protected:
    using Events = std::function<void(ui2::input::Input&)>;

    // One frame as the platform drives it: events, begin_frame, update.
    ui2::runtime::UISystem::FrameResult frame(const Events& events = {}, float dt = kFrame) {
        if (events) {
            ui.begin_input_frame();
            events(ui.input());
        }
        ui.begin_frame(kViewport);
        return ui.update(dt);
    }
    ui2::runtime::UISystem::FrameResult press_key(uint16_t key, bool ctrl = false) {
        return frame([&](ui2::input::Input& in) {
            if (ctrl) in.set_key(ui2::input::Key::LeftCtrl, true);
            in.set_key(key, true);
            in.set_key(key, false);
            if (ctrl) in.set_key(ui2::input::Key::LeftCtrl, false);
        });
    }
    void move_mouse(glm::vec2 p) {
        frame([&](ui2::input::Input& in) { in.mouse_move(p.x, p.y); });
    }
    // An interactable box at the root.
    ui2::ElementId box(const char* name, glm::vec2 pos, glm::vec2 size, ui2::ElementId parent = 0, int z = 0) {
        ui2::Element e;
        e.name = name;
        e.position = pos;
        e.width = ui2::Size::fixed(size.x);
        e.height = ui2::Size::fixed(size.y);
        e.z_order = z;
        e.interactable = true;
        return ui.context().create(std::move(e), parent);
    }

    // A red panel at the root, drawn by the renderer.
    ui2::ElementId panel() {
        ui2::Element e;
        e.name = "panel";
        e.trait_bits |= ui2::ElementFlag::Panel;
        e.panel_color = {1, 0, 0, 1};
        return ui.context().create(std::move(e), 0);
    }

    HookReset hook_reset;
    ui2_test::LogCapture log;
    FrameBackend backend;
    MemoryAtlasBackend atlas;
    ui2::runtime::UISystem ui{backend, atlas, nullptr};
};

}  // namespace system_test
