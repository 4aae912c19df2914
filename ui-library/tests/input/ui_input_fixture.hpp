/*
 * Lets a test act as the user and then read what the UI did. Pointer and key helpers all go
 * through frame, which opens an input frame, applies the events and runs one update with screen
 * and UI coordinates the same. Clicked buttons add their ids to clicks, and cursor requests add up
 * in the platform. One Input lives for the whole test, so a pressed button stays down over later
 * frames until a release is sent. SetUp attaches the platform, so a derived SetUp has to call it.
 */
#pragma once

// A UIInput over a hand-placed element tree, fed frame by frame through the
// window's input record and the in-memory platform.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui_input_test {

using ui2::ElementId;

// Remembers every cursor the input frame asks for.
class CursorPlatform final : public ui2::input::IUIInputPlatform {
public:
    void start_text_input() override { text_input_active = true; }
    void stop_text_input() override { text_input_active = false; }
    bool is_text_input_active() const override { return text_input_active; }
    void set_text_input_rect(int32_t, int32_t, int32_t, int32_t) override {}
    // Drops the text, and clipboard_text returns an empty string, so copying cannot be checked
    // through this platform.
    void set_clipboard_text(std::string_view) override {}
    std::string clipboard_text() const override { return {}; }
    bool handles_paste() const override { return false; }
    void set_cursor(uint32_t kind) override { cursors.push_back(kind); }

    bool text_input_active = false;
    std::vector<uint32_t> cursors;
};

// A drag handler whose state the test sets; counts its updates.
class FakeDrag final : public ui2::IActiveDrag {
public:
    bool is_active() const override { return active; }
    bool is_hovering() const override { return hovering; }
    void update(ui2::UIContext&, int64_t, glm::vec2, float) override {
        ++updates;
        if (end_on_update) active = false;
    }
    std::optional<ui2::input::CursorKind> cursor() const override { return kind; }

    bool active = false;
    bool hovering = false;
    bool end_on_update = false;
    int updates = 0;
    std::optional<ui2::input::CursorKind> kind;
};

class InputFrame : public ::testing::Test {
protected:
    void SetUp() override { ui.set_platform(&platform); }

    // Writes the computed rectangle directly, as x, y, width and height, so the element can be hit
    // without a layout pass.
    ElementId box(const char* name, glm::vec4 rect, ElementId parent = 0, int z = 0, bool interactable = true) {
        ui2::Element e;
        e.name = name;
        e.computed_position = {rect.x, rect.y};
        e.computed_size = {rect.z, rect.w};
        e.computed_z = z;
        e.interactable = interactable;
        return ctx.create(std::move(e), parent);
    }
    ElementId button(const char* name, glm::vec4 rect, ElementId parent = 0) {
        const ElementId id = box(name, rect, parent);
        ui2::ButtonTrait b;
        b.on_click = [this, id] { clicks.push_back(id); };
        ctx.set_trait<ui2::ButtonTrait>(id, std::move(b));
        return id;
    }

    ui2::InputFrameResult frame(const std::function<void(ui2::input::Input&)>& events = {}, float dt = 0.016f) {
        // Has to come before the events, so that they belong to the frame that update reads.
        in.begin_frame();
        if (events) events(in);
        return ui.update(ctx, in, [](const glm::vec2& p) { return p; }, dt);
    }
    ui2::InputFrameResult move(glm::vec2 p) {
        return frame([p](ui2::input::Input& i) { i.mouse_move(p.x, p.y); });
    }
    ui2::InputFrameResult press(glm::vec2 p, float dt = 0.016f) {
        return frame(
            [p](ui2::input::Input& i) {
                i.mouse_move(p.x, p.y);
                i.mouse_button(0, true);
            },
            dt);
    }
    ui2::InputFrameResult release(glm::vec2 p, float dt = 0.016f) {
        return frame(
            [p](ui2::input::Input& i) {
                i.mouse_move(p.x, p.y);
                i.mouse_button(0, false);
            },
            dt);
    }
    ui2::InputFrameResult click(glm::vec2 p, float dt = 0.016f) {
        // Press and release take a frame each, and dt applies to the release alone; the press
        // keeps the default 0.016.
        press(p);
        return release(p, dt);
    }
    void key(uint16_t code, std::initializer_list<uint16_t> mods = {}) {
        // The whole chord goes into one frame, with the modifiers down before the key and up after
        // it. Nothing is held when update runs, so it has to work from the recorded events.
        frame([&](ui2::input::Input& i) {
            for (uint16_t m : mods) i.set_key(m, true);
            i.set_key(code, true);
            i.set_key(code, false);
            for (uint16_t m : mods) i.set_key(m, false);
        });
    }

    ui2_test::LogCapture log;
    ui2::UIContext ctx;
    ui2::UIInput ui;
    ui2::input::Input in;
    CursorPlatform platform;
    std::vector<ElementId> clicks;
};

}  // namespace ui_input_test
