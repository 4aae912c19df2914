/*
 * Hands SDL a copy of the text, because it expects a NUL-terminated string and a string_view need
 * not be one.
 */
#include "app/desktop/clipboard.hpp"

#include <SDL.h>

#include <string>

namespace app {

void set_clipboard_text(std::string_view text) {
    const std::string terminated(text);
    SDL_SetClipboardText(terminated.c_str());
}

}  // namespace app
