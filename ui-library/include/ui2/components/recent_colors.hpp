#pragma once

// Recently committed colours, most recent first, written to a file after
// every addition as a JSON array of "#RRGGBBAA" strings.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace ui2::fs {
class IFileSystem;
}

namespace ui2 {

inline constexpr std::size_t kMaxRecentColors = 8;

struct RecentColors {
    fs::IFileSystem* file_system = nullptr;  // not owned; null: nothing is written
    std::string path;
    std::vector<glm::vec4> colors;  // at most kMaxRecentColors, most recent first

    // Puts the colour in front, dropping the first entry with the same hex
    // text and any beyond the limit, then saves.
    void add(const glm::vec4& color);
    // Writes the list through the file system (which replaces the file as a
    // whole); a failed write is logged and the list stays as it is.
    void save();
};

// The file text: ["#RRGGBBAA",...] without blanks; "[]" when empty.
std::string recent_colors_json(const std::vector<glm::vec4>& colors);

}  // namespace ui2
