#pragma once

// The user's preferences, and their file "settings.json".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/preview/markdown_page_width.hpp"
#include "app/settings/layout_settings.hpp"
#include "app/shell/sidebar_section.hpp"
#include "app/shell/view_mode.hpp"

namespace app {

// The format of the settings file; files of any other version are not read.
inline constexpr std::int32_t kSettingsVersion = 16;
// What the list of folders that dismissed project setup holds at most.
inline constexpr std::size_t kMaxDismissedRoots = 256;
inline constexpr std::size_t kMaxDismissedRootBytes = 4096;

struct PanelSettings {
    SidebarSection sidebar_section = SidebarSection::Explorer;
    ViewMode view_mode = ViewMode::CodeVisual;
    bool operator==(const PanelSettings&) const = default;
};

struct CanvasSettings {
    bool grid_visible = true;
    bool snap_enabled = true;
    bool smart_guides_enabled = true;
    float grid_cell_size = 20.0f;  // canvas units
    std::int32_t grid_subdivisions = 4;
    bool operator==(const CanvasSettings&) const = default;
};

// Widths in pixels; 0 until a splitter was dragged.
struct PanelSizes {
    float nav_width = 0.0f;
    float editor_width = 0.0f;
    float chat_width = 0.0f;
    bool operator==(const PanelSizes&) const = default;
};

struct AnalyticsSettings {
    bool enabled = true;
    bool operator==(const AnalyticsSettings&) const = default;
};

struct OnboardingSettings {
    bool completed = false;
    bool skipped = false;
    std::int32_t seen_version = 0;  // of the tour last seen
    bool operator==(const OnboardingSettings&) const = default;
};

// Where the preview's expanded window was, when it was moved or resized.
struct ExpandModalSettings {
    bool has_size = false;
    std::pair<float, float> size{0.0f, 0.0f};  // width, height
    bool has_position = false;
    std::pair<float, float> position{0.0f, 0.0f};  // x, y
    bool operator==(const ExpandModalSettings&) const = default;
};

struct MarkdownSettings {
    MarkdownPageWidth page_width = MarkdownPageWidth::full;
    ExpandModalSettings expand_modal;
    bool operator==(const MarkdownSettings&) const = default;
};

// Empty strings: nothing chosen.
struct AgentSettings {
    std::string model;
    std::string reasoning_effort;
    bool show_turn_diagnostics = false;
    bool operator==(const AgentSettings&) const = default;
};

// The label spreading of the layout.
struct LabelPlacementSettings {
    bool enabled = true;
    float padding_px = 4.0f;
    std::int32_t max_iterations = 8;
    float convergence_threshold_px = 0.5f;
    bool operator==(const LabelPlacementSettings&) const = default;
};

struct AppSettings {
    std::int32_t version = kSettingsVersion;
    PanelSettings panels;
    CanvasSettings canvas;
    PanelSizes panel_sizes;
    LayoutSettings layout;
    AnalyticsSettings analytics;
    OnboardingSettings onboarding;
    MarkdownSettings markdown;
    AgentSettings agent;
    std::vector<std::string> project_setup_dismissed_roots;  // at most kMaxDismissedRoots
    bool use_own_key = false;
    LabelPlacementSettings label_placement;

    bool operator==(const AppSettings&) const = default;
};

// The whole file text: members in key order, two spaces a level, no final
// line break; engines written only for the kinds that differ from their
// default. Strings that are not UTF-8 are written with U+FFFD in place of
// the bad bytes.
std::string settings_to_json(const AppSettings& settings);

// A record from a settings document of the current version, else nothing.
// Members that are missing or of another type keep their defaults; out of
// range values are brought back into range.
std::optional<AppSettings> settings_from_json(std::string_view text);

// Sets the pair from the member when it is an array of exactly two numbers.
void read_float_pair(const nlohmann::json& object, std::string_view key, std::pair<float, float>& pair);

}  // namespace app
