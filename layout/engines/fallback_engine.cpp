/*
 * Runs a primary layout engine and, when that run fails, a second one on the same input. The
 * primary's status is kept in state_ after each layout. The class and active name reported come
 * from whichever engine used_fallback() points to.
 */
#include "layout/engines/fallback_engine.hpp"

#include "app/log_message.hpp"
#include "util/json.hpp"

namespace layout {

// Both pointers are dereferenced here, so neither may be null.
FallbackLayoutEngine::FallbackLayoutEngine(const ILayoutEngine* primary, const ILayoutEngine* fallback)
    : primary_(primary), fallback_(fallback) {
    name_.append(primary_->name());
    name_.append("->");
    name_.append(fallback_->name());
}

LayoutOutput FallbackLayoutEngine::layout(const LayoutInput& input, const NodeOverrideMap& overrides) const {
    LayoutOutput output;
    try {
        output = primary_->layout(input, overrides);
    } catch (const nlohmann::json::exception& e) {
        // An unreadable server answer is a failed run, not the end of the rebuild.
        app::log_message(app::kLogWarn, std::string("layout answer not readable: ") + e.what());
        output = LayoutOutput::empty(LayoutStatus::failed);
    }
    state_ = output.status;
    // A pending primary result is returned as it is; only failed starts the fallback.
    if (state_ == LayoutStatus::failed) return fallback_->layout(input, overrides);
    return output;
}

EngineClass FallbackLayoutEngine::engine_class() const {
    return used_fallback() ? fallback_->engine_class() : primary_->engine_class();
}

std::string_view FallbackLayoutEngine::active_name() const {
    return used_fallback() ? fallback_->name() : primary_->name();
}

}  // namespace layout
