#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "layout/engine_kind.hpp"

namespace app {

enum class EngineChoiceSource : std::int32_t { settings = 0, document = 1, override_setting = 2 };

struct EngineChoice {
    layout::LayoutEngineKind engine = layout::LayoutEngineKind::dagre;
    EngineChoiceSource source = EngineChoiceSource::settings;
    // What the document asked for, kept whichever source won.
    std::optional<std::string> requested_name;
    // Only when the document's request won: the setting it beat, and whether
    // the two differ.
    layout::LayoutEngineKind setting_engine = layout::LayoutEngineKind::dagre;
    bool request_differs_from_setting = false;
    std::string unknown_layout;  // a layout the document names that no engine answers to

    bool operator==(const EngineChoice&) const = default;
};

// The engine the active document was last laid out with.
struct DocumentEngineRecord {
    std::string path;
    EngineChoice choice;  // as last resolved for the document
    layout::LayoutEngineKind engine = layout::LayoutEngineKind::dagre;  // in effect, after any fallback
    bool present = false;
};

}  // namespace app
