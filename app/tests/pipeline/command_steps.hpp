/*
 * Supplies commands for the undo history that leave the document as it is, so tests can fill, undo
 * and prune the history without real edits. One merely takes up an entry; the other also reports a
 * name and id sets fixed at construction, by which a test recognises it and the history can relate
 * it to ids.
 */
#pragma once

// An undo step that touches nothing, for tests of when the history goes.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

// Touches and removes the ids it is given.
class IdStep final : public model::command::ICanonicalCommand {
public:
    // Removed ids are not added to the affected ones, so a step that removes an id has to name it
    // in both sets.
    IdStep(std::string name, model::command::IdSet affected, model::command::IdSet removed = {})
        : name_(std::move(name)), affected_(std::move(affected)), removed_(std::move(removed)) {}
    void apply(model::CanonicalDocument&) override {}
    void revert(model::CanonicalDocument&) override {}
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<IdStep>(*this); }
    std::string label() const override { return name_; }
    std::string_view type_name() const override { return "id_step"; }
    model::command::IdSet affected_ids() const override { return affected_; }
    model::command::IdSet removed_ids() const override { return removed_; }

private:
    std::string name_;
    model::command::IdSet affected_;
    model::command::IdSet removed_;
};

inline void record_step(AppState& app) {
    // The variable has the interface's pointer type because push is handed a named unique_ptr, and
    // one to NoStep would not convert without a move.
    std::unique_ptr<model::command::ICanonicalCommand> step = std::make_unique<NoStep>();
    app.history.push(step);
}

}  // namespace app::testing
