#pragma once

// The one colour picker the canvas keeps open at a time, and what its live
// previews left in the history.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

namespace ui2 {
class UIContext;
struct ColorPickerConfig;
struct ColorPickerCallbacks;
}  // namespace ui2

namespace app {

struct ColorPickerState {
    // Which colour of the nodes the picker edits; stored numbers are kept.
    enum class Target : std::uint8_t { Fill = 0, Stroke = 1, Text = 2, Edge = 3 };

    std::uint32_t picker_id = 0;  // the popup; 0 before the first picker
    bool was_open = false;        // at the last per-frame check
    bool committed = false;       // the open picker reported its commit
    std::int32_t preview_steps = 0;  // history entries the previews made
    // The history's revision right after the previews' last entry, and the
    // document they went into: a revert undoes only while both still hold.
    std::uint64_t preview_revision = 0;
    std::string preview_path;

    // Closes the picker still open, then opens the new one.
    void open(ui2::UIContext& ui, std::uint32_t anchor, const glm::vec4& initial,
              const ui2::ColorPickerConfig& config, ui2::ColorPickerCallbacks callbacks);
};

}  // namespace app
