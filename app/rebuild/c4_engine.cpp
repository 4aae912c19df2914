/*
 * Chooses the engine for a C4 layout and later reports what really placed the boxes. The holder
 * keeps either the provider's selection or an engine of its own, and the usage report compares
 * that choice with the flags of the finished layout result.
 */
#include "app/rebuild/c4_engine.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "app/rebuild/rebuild_frame.hpp"

namespace app::detail {

namespace {

// What a layout that placed by rows reports as its engine.
constexpr std::string_view kRowsEngineName = "grid-band";

}  // namespace

// Asks the provider without fallback; when it has no engine, a null engine is held, so engine() is
// not null after this constructor.
C4EngineHolder::C4EngineHolder(const pipeline::BuildContext& build) {
    const diagram::layout::C4EngineMode mode = diagram::layout::c4_engine_mode(build.engine_kind);
    if (build.engine_provider != nullptr && mode != diagram::layout::C4EngineMode::NullEngine) {
        pipeline::EngineSelection handle = build.engine_provider->engine_without_fallback(engine_request_of(build));
        if (handle.engine_ptr() != nullptr) {
            engine_class_ = mode;
            handle_ = std::move(handle);
            return;
        }
    }
    own_ = std::make_unique<layout::NullLayoutEngine>();
}

C4EngineHolder::C4EngineHolder(diagram::layout::C4EngineMode engine_class, pipeline::EngineSelection&& handle)
    : engine_class_(engine_class), handle_(std::move(handle)) {}

C4EngineHolder::C4EngineHolder(std::unique_ptr<layout::ILayoutEngine>&& own) : own_(std::move(own)) {}

const layout::ILayoutEngine* C4EngineHolder::engine() const noexcept {
    if (const layout::ILayoutEngine* engine = handle_.engine_ptr()) return engine;
    return own_.get();
}

// When a chosen engine was not used and nothing is pending, the rows name goes into engine, the
// engine's own name into requested, and used_fallback is set. A pending result is not counted as a
// fallback.
void record_c4_engine_usage(pipeline::EngineReport& usage, const C4EngineHolder& holder,
                            const diagram::layout::LayoutResult& result) {
    const layout::ILayoutEngine* engine = holder.engine();
    const std::string name = engine != nullptr ? std::string(engine->name()) : std::string(kRowsEngineName);
    const bool has_engine = holder.engine_class() != diagram::layout::C4EngineMode::NullEngine;
    usage.engine = result.engine_used ? name : std::string(kRowsEngineName);
    usage.requested = has_engine ? name : std::string(kRowsEngineName);
    usage.pending = result.engine_pending;
    usage.used_fallback = !result.engine_pending && has_engine && !result.engine_used;
}

}  // namespace app::detail
