#include "ui2/core/gap_buffer.hpp"

#include <algorithm>
#include <cstring>

namespace ui2 {

void GapBuffer::move_gap(std::size_t pos) {
    if (pos < gap_start) {
        const std::size_t n = gap_start - pos;
        std::memmove(bytes.data() + gap_end - n, bytes.data() + pos, n);
        gap_start -= n;
        gap_end -= n;
    } else if (pos > gap_start) {
        const std::size_t n = pos - gap_start;
        std::memmove(bytes.data() + gap_start, bytes.data() + gap_end, n);
        gap_start += n;
        gap_end += n;
    }
}

void GapBuffer::reserve_gap(std::size_t n) {
    const std::size_t gap = gap_end - gap_start;
    if (gap >= n) return;
    const std::size_t grow = std::max({2 * gap, n, kMinGrowth});
    const std::size_t tail = bytes.size() - gap_end;
    bytes.resize(bytes.size() + grow);
    std::memmove(bytes.data() + bytes.size() - tail, bytes.data() + gap_end, tail);
    gap_end += grow;
}

void GapBuffer::record(std::size_t start, std::size_t old_end, std::size_t new_end, bool whole) {
    flat_valid = false;
    ++revision;
    changes.push_back(GapBufferChange{revision, static_cast<int32_t>(start), static_cast<int32_t>(old_end),
                                      static_cast<int32_t>(new_end), static_cast<uint8_t>(whole ? 1 : 0)});
    if (changes.size() > kLogLimit) changes.erase(changes.begin(), changes.begin() + kLogLimit / 2);
}

void GapBuffer::insert(std::size_t pos, std::string_view text) {
    if (text.empty()) return;
    pos = std::min(pos, length());
    reserve_gap(text.size());
    move_gap(pos);
    std::memcpy(bytes.data() + gap_start, text.data(), text.size());
    gap_start += text.size();
    record(pos, pos, pos + text.size(), false);
}

void GapBuffer::erase(std::size_t pos, std::size_t count) {
    const std::size_t n = length();
    if (pos >= n) return;
    count = std::min(count, n - pos);
    if (count == 0) return;
    move_gap(pos);
    gap_end += count;
    record(pos, pos + count, pos, false);
}

void GapBuffer::replace(std::size_t start, std::size_t end, std::string_view text) {
    const std::size_t n = length();
    start = std::min(start, n);
    end = std::clamp(end, start, n);
    if (start == end && text.empty()) return;
    move_gap(end);
    gap_start = start;  // the replaced bytes join the gap
    reserve_gap(text.size());
    if (!text.empty()) std::memcpy(bytes.data() + gap_start, text.data(), text.size());
    gap_start += text.size();
    record(start, end, start + text.size(), false);
}

void GapBuffer::replace_all(std::string_view text) {
    const std::size_t old = length();
    const std::size_t size = std::max(text.size() + kMinGrowth, bytes.size());
    if (bytes.size() < size) bytes.resize(size);
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
    gap_start = text.size();
    gap_end = bytes.size();
    record(0, old, text.size(), true);
}

const std::string& GapBuffer::flatten() {
    flat.assign(bytes.data(), gap_start);
    flat.append(bytes.data() + gap_end, bytes.size() - gap_end);
    flat_valid = true;
    return flat;
}

}  // namespace ui2
