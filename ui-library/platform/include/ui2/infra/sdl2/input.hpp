#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui2/runtime/ui_system_input.hpp"

namespace ui2::infra::sdl2 {

// Text input, IME rectangle, clipboard and system cursors through SDL.
class SDL2InputPlatform final : public input::IUIInputPlatform {
public:
    SDL2InputPlatform();
    ~SDL2InputPlatform() override;
    SDL2InputPlatform(const SDL2InputPlatform&) = delete;
    SDL2InputPlatform& operator=(const SDL2InputPlatform&) = delete;

    void start_text_input() override;
    void stop_text_input() override;
    bool is_text_input_active() const override { return text_input_active_; }
    void set_text_input_rect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void set_clipboard_text(std::string_view text) override;
    std::string clipboard_text() const override;
    bool handles_paste() const override { return false; }
    // Kinds outside CursorKind show the arrow; a kind already shown costs nothing.
    void set_cursor(uint32_t kind) override;

    uint32_t current_cursor() const noexcept { return current_cursor_; }

private:
    std::array<SDL_Cursor*, 10> cursors_{};
    uint32_t current_cursor_ = 0;
    bool text_input_active_ = false;
};

// Turns the SDL events of one window into calls on its Input.
class SDL2InputPump {
public:
    // `window` may be null: no window-id check, touch stays normalised.
    SDL2InputPump(input::Input& input, SDL_Window* window) : input_(&input), window_(window) {}

    void handle_event(const SDL_Event& event, bool* quit_requested);
    void poll_events(bool* quit_requested);

    // Touch positions in window points, like the mouse's.
    float touch_to_window_x(float nx) const;
    float touch_to_window_y(float ny) const;

    // Drawable pixels per window point; written by the frame.
    float content_scale = 1.0f;

private:
    void sync_ctrl(uint16_t key, bool held);

    input::Input* input_;
    SDL_Window* window_;
};

}  // namespace ui2::infra::sdl2
