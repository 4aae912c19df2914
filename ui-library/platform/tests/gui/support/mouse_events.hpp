#pragma once

// Mouse events pushed onto SDL's queue for a window, as the platform would
// deliver them; each answers whether the queue took it.

#include <SDL.h>

#include <glm/vec2.hpp>

namespace gl_test {

inline bool push_mouse_button(SDL_Window* window, glm::vec2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return SDL_PushEvent(&e) == 1;
}

// A move with the left button held.
inline bool push_mouse_drag(SDL_Window* window, glm::vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    return SDL_PushEvent(&e) == 1;
}

}  // namespace gl_test
