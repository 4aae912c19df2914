#pragma once

#include <string>
#include <string_view>

#include "layout/engines/layout_engine.hpp"

namespace layout {

// Runs the primary engine, and the fallback on the same input when the
// primary fails. Remembers the primary's last status so the caller can tell
// which engine drew the picture. Neither engine is owned.
class FallbackLayoutEngine final : public ILayoutEngine {
public:
    FallbackLayoutEngine(const ILayoutEngine* primary, const ILayoutEngine* fallback);

    LayoutOutput layout(const LayoutInput& input, const NodeOverrideMap& overrides) const override;
    // The primary's name, "->", the fallback's.
    std::string_view name() const override { return name_; }
    // The fallback's after a failed run, else the primary's.
    EngineClass engine_class() const override;

    bool used_fallback() const { return state_ == LayoutStatus::failed; }
    bool pending() const { return state_ == LayoutStatus::pending; }
    std::string_view active_name() const;
    const ILayoutEngine* primary_engine() const { return primary_; }

private:
    const ILayoutEngine* primary_;
    const ILayoutEngine* fallback_;
    std::string name_;
    mutable LayoutStatus state_ = LayoutStatus::complete;
};

}  // namespace layout
