#pragma once

// The text of a text input: bytes before and after the gap, and a cached
// contiguous copy.

#include <cstddef>
#include <string>

namespace ui2 {

struct GapBuffer {
    std::string before;  // bytes before the gap
    std::string after;   // bytes after the gap
    std::string flat;    // cached contiguous text
    bool flat_valid = true;

    size_t size() const noexcept { return before.size() + after.size(); }
    // Rebuilds the contiguous copy.
    const std::string& flatten() {
        flat = before;
        flat += after;
        flat_valid = true;
        return flat;
    }
    // The whole text, rebuilding the copy when it is stale.
    const std::string& text() { return flat_valid ? flat : flatten(); }
    void assign(std::string text) {
        before = std::move(text);
        after.clear();
        flatten();
    }
};

}  // namespace ui2
