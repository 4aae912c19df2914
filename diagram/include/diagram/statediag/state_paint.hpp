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

#include "diagram/render/style_values.hpp"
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

// The state renderer's defaults.
struct StatePaintDefaults {
    glm::vec4 fill{0.0f};
    glm::vec4 stroke{0.0f};
    glm::vec4 text_color{0.0f};
    float stroke_width = 1.5f;
};

// The colours a state is drawn with.
struct StateDrawStyle {
    glm::vec4 fill{0.0f};
    glm::vec4 stroke{0.0f};
    glm::vec4 text_color{0.0f};
    float stroke_width = 0.0f;  // 0: the renderer's default width
    model::StrokePattern stroke_pattern = model::StrokePattern::Solid;
    glm::vec4 gradient_end{0.0f};  // zero without a gradient
    Gradient gradient = Gradient::None;

    bool operator==(const StateDrawStyle&) const = default;
};

// Entry and exit points drawn as pins (either PinKind but None).
inline bool is_pin_state(const StateInfo& state) noexcept { return pin_kind_of(state) != PinKind::None; }
// The class's declarations over `colors`; a class the table lacks changes nothing.
void apply_style_class(const std::unordered_map<std::string, ClassDef>& class_defs, std::string_view name,
                       render::StyleColors& colors);
// The class "default", included classes, own classes, the state's colour
// text, included style, own style: later ones win field by field.
render::StyleColors resolve_state_style(const StateInfo& state,
                                        const std::unordered_map<std::string, ClassDef>& class_defs);
StateDrawStyle state_draw_style(const StateInfo& state, const std::unordered_map<std::string, ClassDef>& class_defs,
                                const StatePaintDefaults& defaults);

// What the renderer draws with: the state's draw style.
struct StatePaint {
    glm::vec4 fill{0.0f};
    glm::vec4 stroke{0.0f};
    glm::vec4 text_color{0.0f};
    float stroke_width = 0.0f;  // 0: the configuration's
    model::StrokePattern border_pattern = model::StrokePattern::Solid;
    std::optional<glm::vec4> gradient_end;
    Gradient gradient_direction = Gradient::None;
};

StatePaint resolve_state_paint(const StateInfo& state, const std::unordered_map<std::string, ClassDef>& class_defs,
                               const StatePaintDefaults& defaults);

inline std::int32_t description_font_size(std::int32_t size) noexcept {
    return static_cast<std::int32_t>(static_cast<float>(size) * 11.0f / 13.0f + 0.5f);
}
glm::vec2 description_line_origin(const ui2::Rect& area, float line_height, std::size_t line) noexcept;

}  // namespace diagram::statediag
