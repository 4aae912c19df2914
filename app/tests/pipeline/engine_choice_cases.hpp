/*
 * Builds the expected EngineChoice for a case table, with defaults for everything but the engine,
 * so that a row spells out only what differs.
 */
#pragma once

// An expected engine choice in one line of a case table.

#include <optional>
#include <string>

#include "app/pipeline/engine_choice.hpp"

namespace app::testing {

// The setting stays dagre unless given, whatever the engine is, so a row whose setting differs has
// to pass it.
inline EngineChoice chose(layout::LayoutEngineKind engine, EngineChoiceSource source = EngineChoiceSource::settings,
                          std::optional<std::string> requested = std::nullopt,
                          layout::LayoutEngineKind setting = layout::LayoutEngineKind::dagre, bool differs = false) {
    EngineChoice choice;
    choice.engine = engine;
    choice.source = source;
    choice.requested_name = std::move(requested);
    choice.setting_engine = setting;
    choice.request_differs_from_setting = differs;
    return choice;
}

}  // namespace app::testing
