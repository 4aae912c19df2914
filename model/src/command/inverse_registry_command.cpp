/*
 * Wraps a command with its directions swapped, so that applying the wrapper reverts the forward
 * command and reverting it applies the forward command again. Layout impact and affected ids pass
 * through unchanged.
 */
#include "model/command/inverse_registry_command.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace model::command {
namespace {

class InverseRegistryCommand final : public ICanonicalCommand {
public:
    explicit InverseRegistryCommand(std::unique_ptr<ICanonicalCommand> forward) : forward_(std::move(forward)) {}

    void apply(CanonicalDocument& document) override { forward_->revert(document); }
    void revert(CanonicalDocument& document) override { forward_->apply(document); }
    std::unique_ptr<ICanonicalCommand> clone() const override {
        // The forward command is cloned too, because each wrapper is the sole owner of the one it
        // holds.
        return std::make_unique<InverseRegistryCommand>(forward_->clone());
    }
    std::string label() const override { return "Undo " + forward_->label(); }
    std::string_view type_name() const override { return "inverse_registry_edit"; }
    LayoutImpact layout_impact() const override { return forward_->layout_impact(); }
    IdSet affected_ids() const override { return forward_->affected_ids(); }

private:
    std::unique_ptr<ICanonicalCommand> forward_;
};

}  // namespace

// Works on a clone, so the caller keeps forward and may change or destroy it afterwards.
std::unique_ptr<ICanonicalCommand> make_inverse_registry_command(const ICanonicalCommand& forward) {
    return std::make_unique<InverseRegistryCommand>(forward.clone());
}

}  // namespace model::command
