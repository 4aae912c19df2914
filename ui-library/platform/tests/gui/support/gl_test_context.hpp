#pragma once

// A hidden SDL window with an OpenGL ES 3.0 context, current for the whole
// test program, and pixel read-back helpers.

#include <cstdint>
#include <string>
#include <vector>

#include "ui2/infra/gles2/gl.hpp"

namespace gl_test {

// Opens the window on first use; fails the calling test when it cannot.
bool ensure_context(std::string* error = nullptr);

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Pixels of the bound read framebuffer, top row first, for a target of
// height `target_height`; (x, y) is the top-left pixel of the block.
std::vector<Rgba> read_block(int x, int y, int width, int height, int target_height);
Rgba read_pixel(int x, int y, int target_height);

// Each channel within tolerance.
bool near(const Rgba& a, const Rgba& b, int tolerance = 2);
std::string to_string(const Rgba& c);

// Writes RGBA rows (top first) as a PNG; false on failure.
bool write_png(const std::string& path, const std::vector<Rgba>& pixels, int width, int height);

}  // namespace gl_test
