#pragma once

// Colours of a state as drawn: its own colour text (one colour or a
// two-colour gradient), its class styles, and the description area.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/statediag/state_model.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::statediag {

std::unordered_set<std::string> collect_composite_names(const StateDiagramModel& model);

enum class PinKind : std::uint8_t { None = 0, Pin = 1, Expansion = 2 };

// Entry and exit points only: Pin for "inputPin" and "outputPin", Expansion
// for "expansionInput" and "expansionOutput".
PinKind pin_kind_of(const StateInfo& state) noexcept;

struct StateGradient {
    glm::vec4 first{0.0f};
    glm::vec4 second{0.0f};
    Gradient direction = Gradient::TopToBottom;  // by the separator: "-", "|", "/", "\"
};

// Two colours joined by "-", "|", "/" or "\", each with an optional "#".
std::optional<StateGradient> state_fill_gradient(const StateInfo& state);
// The single colour, or the first of a gradient.
std::optional<glm::vec4> state_fill_color(const StateInfo& state);

struct StatePaintDefaults {
    glm::vec4 fill{0.0f};
    glm::vec4 stroke{0.0f};
    glm::vec4 text_color{0.0f};
};

struct StatePaint {
    glm::vec4 fill{0.0f};
    glm::vec4 stroke{0.0f};
    glm::vec4 text_color{0.0f};
    float stroke_width = 0.0f;  // 0: the configuration's
    model::StrokePattern border_pattern = model::StrokePattern::Solid;
    std::optional<glm::vec4> gradient_end;
    Gradient gradient_direction = Gradient::None;
};

// The state's colour, else its classes' and own style's fill, else the
// default; its stroke text, else the styles', else the default; the text
// colour against the fill; a bold border doubles the width (1.5 when none).
StatePaint resolve_state_paint(const StateInfo& state, const std::unordered_map<std::string, ClassDef>& class_defs,
                               const StatePaintDefaults& defaults);

inline std::int32_t description_font_size(std::int32_t size) noexcept {
    return static_cast<std::int32_t>(static_cast<float>(size) * 11.0f / 13.0f + 0.5f);
}
ui2::Rect description_area(const ui2::Rect& box) noexcept;
glm::vec2 description_line_origin(const ui2::Rect& area, float line_height, std::size_t line) noexcept;

}  // namespace diagram::statediag
