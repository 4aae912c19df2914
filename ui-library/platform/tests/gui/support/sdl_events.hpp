#pragma once

// Pointer and key events pushed onto SDL's queue for a window, as the user
// would make them; the pointer ones answer whether the queue took them.

#include <SDL.h>

#include <glm/vec2.hpp>

namespace gl_test {

// A mouse button going down or up at (x, y) in the window.
inline bool push_button(SDL_Window* window, Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return SDL_PushEvent(&e) == 1;
}

// The left button going down (or up) at a point of the window.
inline bool push_left_button(SDL_Window* window, glm::vec2 at, bool down) {
    return push_button(window, down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT,
                       static_cast<int>(at.x), static_cast<int>(at.y));
}

// The pointer moving to a point of the window with the buttons of the mask
// held (SDL_BUTTON_LMASK for a drag).
inline bool push_pointer_move(SDL_Window* window, glm::vec2 at, Uint32 buttons = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.state = buttons;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    return SDL_PushEvent(&e) == 1;
}

// The wheel turned by whole notches (positive y away from the user) with the
// pointer wherever it is.
inline bool push_wheel(SDL_Window* window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window);
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.preciseX = static_cast<float>(x);
    e.wheel.preciseY = static_cast<float>(y);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return SDL_PushEvent(&e) == 1;
}

// A key going down or up with the modifier mask of the event.
inline void push_key_event(SDL_Window* window, Uint32 type, SDL_Scancode code, Uint16 mods) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mods;
    SDL_PushEvent(&e);
}

// A key pressed and released, left Ctrl and left Shift held around it when
// the mask has them.
inline void push_key(SDL_Window* window, SDL_Scancode code, Uint16 mods = 0) {
    const SDL_Scancode held[] = {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT};
    const Uint16 held_mods[] = {KMOD_LCTRL, KMOD_LSHIFT};
    for (int k = 0; k < 2; ++k) {
        if (mods & held_mods[k]) push_key_event(window, SDL_KEYDOWN, held[k], mods);
    }
    push_key_event(window, SDL_KEYDOWN, code, mods);
    push_key_event(window, SDL_KEYUP, code, mods);
    for (int k = 0; k < 2; ++k) {
        if (mods & held_mods[k]) push_key_event(window, SDL_KEYUP, held[k], mods);
    }
}

// Text typed into the window, as the keyboard's text events carry it.
inline void push_text(SDL_Window* window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

}  // namespace gl_test
