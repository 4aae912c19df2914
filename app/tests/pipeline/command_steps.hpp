#pragma once

// An undo step that touches nothing, for tests of when the history goes.

#include <memory>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "model/command/canonical_command.hpp"

namespace app::testing {

class NoStep final : public model::command::ICanonicalCommand {
public:
    void apply(model::CanonicalDocument&) override {}
    void revert(model::CanonicalDocument&) override {}
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<NoStep>(); }
    std::string label() const override { return "step"; }
    std::string_view type_name() const override { return "no_step"; }
};

inline void record_step(AppState& app) {
    std::unique_ptr<model::command::ICanonicalCommand> step = std::make_unique<NoStep>();
    app.command_history.push(step);
}

}  // namespace app::testing
