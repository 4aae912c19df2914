#pragma once

// The text of a text input: one byte array with a movable gap at the editing
// position, a revision counter, a bounded log of the latest changes and a
// cached contiguous copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui2 {

// The change that produced `revision`: [start, old_end) of the old text became
// [start, new_end) of the new one.
struct GapBufferChange {
    uint64_t revision = 0;
    int32_t start = 0;
    int32_t old_end = 0;
    int32_t new_end = 0;
    uint8_t whole = 0;  // the whole text was replaced
};

struct GapBuffer {
    static constexpr std::size_t kMinGrowth = 4096;
    static constexpr std::size_t kLogLimit = 32;  // past it the oldest half is dropped

    std::vector<char> bytes;  // before the gap, the gap, after the gap
    std::size_t gap_start = 0;
    std::size_t gap_end = 0;
    uint64_t revision = 0;  // one more on every change
    std::vector<GapBufferChange> changes;  // oldest first
    std::string flat;                      // cached contiguous text
    bool flat_valid = true;

    std::size_t length() const noexcept { return gap_start + (bytes.size() - gap_end); }
    std::size_t size() const noexcept { return length(); }
    bool empty() const noexcept { return length() == 0; }

    // Positions past the end are clamped; empty edits change nothing.
    void insert(std::size_t pos, std::string_view text);
    void erase(std::size_t pos, std::size_t count);
    // [start, end) replaced by text as one change.
    void replace(std::size_t start, std::size_t end, std::string_view text);
    // The whole text replaced; the array never shrinks.
    void replace_all(std::string_view text);

    // Rebuilds the contiguous copy.
    const std::string& flatten();
    // The whole text, rebuilding the copy when it is stale.
    const std::string& text() { return flat_valid ? flat : flatten(); }

private:
    void move_gap(std::size_t pos);
    void reserve_gap(std::size_t n);
    void record(std::size_t start, std::size_t old_end, std::size_t new_end, bool whole);
};

}  // namespace ui2
