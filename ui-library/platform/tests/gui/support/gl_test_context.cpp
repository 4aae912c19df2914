/*
 * Sets up one hidden window and GL context for the whole program, and reads, compares, prints and
 * saves pixels. The first ensure_context call does the set-up; later calls repeat its result, a
 * failure included, without another try. The read helpers need a current context and turn GL's
 * bottom-up rows into the top-down order that write_png takes.
 */
#include "gl_test_context.hpp"

#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>

namespace gl_test {

namespace {

struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::string error;

    Context() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL_Init failed: ") + SDL_GetError();
            return;
        }
        // The attributes must be set before the window is created, since SDL chooses its pixel
        // format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("gl test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
            return;
        }
        gl = SDL_GL_CreateContext(window);
        if (gl == nullptr) {
            error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window, gl);
    }
};

}  // namespace

bool ensure_context(std::string* error) {
    // Kept until the process ends: unloading the GL driver before the leak
    // check would leave its allocations without a module to name.
    static Context* context = new Context;
    // On success this replaces the caller's string with an empty one.
    if (error) *error = context->error;
    return context->gl != nullptr;
}

std::vector<Rgba> read_block(int x, int y, int width, int height, int target_height) {
    std::vector<Rgba> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: one pixel at y = 85 in a target 100 high is read at 100 - 85
    // - 1 = 14. Rgba is four bytes in r, g, b, a order, so the data lands straight in the vector.
    glReadPixels(x, target_height - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<Rgba> rows(raw.size());
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // With a height of 3, rows 0, 1 and 2 come from raw rows 2, 1 and 0.
            rows[static_cast<std::size_t>(r * width + c)] = raw[static_cast<std::size_t>((height - 1 - r) * width + c)];
        }
    }
    return rows;
}

Rgba read_pixel(int x, int y, int target_height) { return read_block(x, y, 1, 1, target_height)[0]; }

bool near(const Rgba& a, const Rgba& b, int tolerance) {
    // Channels widen to int before the subtraction, so 3 - 5 gives -2 and not a wrapped byte.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string to_string(const Rgba& c) {
    char text[48];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

bool write_png(const std::string& path, const std::vector<Rgba>& pixels, int width, int height) {
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace gl_test
