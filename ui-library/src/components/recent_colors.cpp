/*
 * Keeps a list of colours, newest first and without repeats, and writes it out as a JSON array of
 * hex strings after each addition.
 */
#include "ui2/components/recent_colors.hpp"

#include <algorithm>

#include "ui2/assets/file_system.hpp"
#include "ui2/components/color_model.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

// No escaping is done, so format_hex_rgba must not return quotes or backslashes; an empty list
// gives [].
std::string recent_colors_json(const std::vector<glm::vec4>& colors) {
    std::string text = "[";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i != 0) text.push_back(',');
        text.push_back('"');
        text += format_hex_rgba(colors[i]);
        text.push_back('"');
    }
    text.push_back(']');
    return text;
}

// With A, B, C stored, adding B again gives B, A, C; a new colour drops the oldest once the limit
// is passed.
void RecentColors::add(const glm::vec4& color) {
    const auto same = std::find_if(colors.begin(), colors.end(),
                                   [&color](const glm::vec4& c) { return hex_matches(c, color); });
    if (same != colors.end()) colors.erase(same);
    colors.insert(colors.begin(), color);
    if (colors.size() > kMaxRecentColors) colors.resize(kMaxRecentColors);
    save();
}

void RecentColors::save() {
    if (file_system == nullptr) return;
    const std::string text = recent_colors_json(colors);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    std::string error;
    // A failed write is only logged; the list in memory keeps the new colour.
    if (file_system->write_file(path, bytes, &error)) return;
    log::write_line(log::Level::Warn, "RecentColors: could not save '{}': {}", path,
                    error.empty() ? std::string("write failed") : error);
}

}  // namespace ui2
