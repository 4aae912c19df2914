#pragma once

#include <cstdint>
#include <string>

#include "layout/engine_kind.hpp"

namespace app {

enum class EngineChoiceSource : std::int32_t { settings = 0, document = 1, override_setting = 2 };

struct EngineChoice {
    layout::LayoutEngineKind kind = layout::LayoutEngineKind::dagre;
    EngineChoiceSource source = EngineChoiceSource::settings;
    std::string reason;          // the document's request as written, when it chose
    std::string unknown_layout;  // a layout the document names that no engine answers to

    bool operator==(const EngineChoice&) const = default;
};

}  // namespace app
