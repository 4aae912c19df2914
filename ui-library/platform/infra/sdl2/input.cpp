/*
 * Connects SDL input to the UI: the pump translates SDL events into calls on the shared input
 * object, while the platform class controls text input, the clipboard and the mouse cursor. Events
 * are handled in queue order, and touch positions are scaled to window coordinates on the way.
 * Cursors are created on first use and kept until the platform object is destroyed.
 */
#include "ui2/infra/sdl2/input.hpp"

namespace ui2::infra::sdl2 {
namespace {

// Indexed by the cursor kind passed to set_cursor, so the order of the entries matters.
constexpr SDL_SystemCursor kSystemCursors[10] = {
    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,     SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZEWE,
    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,  SDL_SYSTEM_CURSOR_CROSSHAIR,
    SDL_SYSTEM_CURSOR_SIZEALL,  SDL_SYSTEM_CURSOR_HAND,      SDL_SYSTEM_CURSOR_NO,
};

// Scancodes outside 1 to kKeyCount - 1 collapse to 0, so the input gets no index beyond its key
// range.
uint16_t scancode_of(const SDL_KeyboardEvent& key) {
    const int code = key.keysym.scancode;
    return code >= 1 && code < input::kKeyCount ? static_cast<uint16_t>(code) : 0;
}

// SDL buttons 1..5 become 0..4; others an index the input ignores.
uint8_t button_of(uint8_t sdl_button) { return sdl_button >= 1 && sdl_button <= 5 ? sdl_button - 1 : 255; }

// Touch ids keep bit 63 clear, which the mouse pointer owns.
uint64_t pointer_id_of(SDL_FingerID finger) { return static_cast<uint64_t>(finger) & ~input::MOUSE_POINTER_ID; }

}  // namespace

// Text input may already be on in SDL, so the flag starts from SDL's state. Starting from false
// would make the first stop_text_input return without stopping it.
SDL2InputPlatform::SDL2InputPlatform() : text_input_active_(SDL_IsTextInputActive() == SDL_TRUE) {}

SDL2InputPlatform::~SDL2InputPlatform() {
    for (SDL_Cursor* cursor : cursors_)
        if (cursor != nullptr) SDL_FreeCursor(cursor);
}

void SDL2InputPlatform::start_text_input() {
    if (text_input_active_) return;
    SDL_StartTextInput();
    text_input_active_ = true;
}

void SDL2InputPlatform::stop_text_input() {
    if (!text_input_active_) return;
    SDL_StopTextInput();
    text_input_active_ = false;
}

void SDL2InputPlatform::set_text_input_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
    SDL_Rect rect{x, y, width, height};
    SDL_SetTextInputRect(&rect);
}

void SDL2InputPlatform::set_clipboard_text(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

// The text belongs to the caller once SDL returns it, so it is copied and then freed with
// SDL_free.
std::string SDL2InputPlatform::clipboard_text() const {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    std::string out(text);
    SDL_free(text);
    return out;
}

void SDL2InputPlatform::set_cursor(uint32_t kind) {
    if (kind == current_cursor_) return;
    // Kinds above 9 use entry 0, the arrow; kind 12, for example, gives index 0.
    const std::size_t index = kind <= 9 ? kind : 0;
    if (cursors_[index] == nullptr) cursors_[index] = SDL_CreateSystemCursor(kSystemCursors[index]);
    // On failure current_cursor_ keeps its old value, so the next call with this kind tries again.
    if (cursors_[index] == nullptr) return;
    SDL_SetCursor(cursors_[index]);
    current_cursor_ = kind;
}

// Calls set_key only when the state differs, so a Ctrl key already held isn't pressed a second
// time.
void SDL2InputPump::sync_ctrl(uint16_t key, bool held) {
    if (input_->key_down(key) != held) input_->set_key(key, held);
}

void SDL2InputPump::handle_event(const SDL_Event& event, bool* quit_requested) {
    input::Input& in = *input_;
    switch (event.type) {
    case SDL_QUIT:
        if (quit_requested != nullptr) *quit_requested = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) break;
        // When a window is set, focus lost by another window is ignored; without one, any focus
        // loss resets the input. The reset matters because key-up events may go elsewhere once
        // focus is gone.
        if (window_ != nullptr && event.window.windowID != SDL_GetWindowID(window_)) break;
        in.reset();
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat != 0)
            in.key_repeat(scancode_of(event.key));
        else
            in.set_key(scancode_of(event.key), true);
        break;
    case SDL_KEYUP:
        in.set_key(scancode_of(event.key), false);
        break;
    case SDL_TEXTEDITING: {
        // The buffer is one byte larger than SDL's field and starts zeroed, so the text is
        // terminated even if the field is full.
        char text[SDL_TEXTEDITINGEVENT_TEXT_SIZE + 1] = {};
        SDL_memcpy(text, event.edit.text, SDL_TEXTEDITINGEVENT_TEXT_SIZE);
        in.set_composition(text);
        break;
    }
    case SDL_TEXTINPUT: {
        char text[SDL_TEXTINPUTEVENT_TEXT_SIZE + 1] = {};
        SDL_memcpy(text, event.text.text, SDL_TEXTINPUTEVENT_TEXT_SIZE);
        in.append_text(text);
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL can also report a finger as a mouse with this id. The finger cases below handle
        // touches, so letting these through would count each touch twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        in.mouse_move(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        // The position is updated first, so the button acts where the click happened even if no
        // motion event came before it.
        in.mouse_move(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        in.mouse_button(button_of(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Each Ctrl key follows its own bit, so a key-up always finds the key it pressed.
        const SDL_Keymod mods = SDL_GetModState();
        sync_ctrl(input::Key::LeftCtrl, (mods & KMOD_LCTRL) != 0);
        sync_ctrl(input::Key::RightCtrl, (mods & KMOD_RCTRL) != 0);
        in.add_wheel(event.wheel.preciseX, event.wheel.preciseY);
        break;
    }
    case SDL_FINGERDOWN:
        in.touch_down(pointer_id_of(event.tfinger.fingerId), touch_to_window_x(event.tfinger.x),
                      touch_to_window_y(event.tfinger.y), event.tfinger.pressure);
        break;
    case SDL_FINGERMOTION:
        in.touch_move(pointer_id_of(event.tfinger.fingerId), touch_to_window_x(event.tfinger.x),
                      touch_to_window_y(event.tfinger.y), event.tfinger.pressure);
        break;
    case SDL_FINGERUP:
        in.touch_up(pointer_id_of(event.tfinger.fingerId), touch_to_window_x(event.tfinger.x),
                    touch_to_window_y(event.tfinger.y));
        break;
    default:
        break;
    }
}

void SDL2InputPump::poll_events(bool* quit_requested) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle_event(event, quit_requested);
}

// SDL gives finger positions as fractions of the window: 0.25 in a window 800 wide becomes 200.
// Without a window the fraction is returned unchanged.
float SDL2InputPump::touch_to_window_x(float nx) const {
    if (window_ == nullptr) return nx;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return nx * static_cast<float>(w);
}

float SDL2InputPump::touch_to_window_y(float ny) const {
    if (window_ == nullptr) return ny;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return ny * static_cast<float>(h);
}

}  // namespace ui2::infra::sdl2
