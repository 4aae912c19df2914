#pragma once

// One change of a canonical document that can be applied and reverted.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace model {
class CanonicalDocument;
}

namespace model::command {

using IdSet = std::unordered_set<std::string>;

// How much of a view a change asks to rebuild, most first: what it contains
// or how it is connected; its fields, locks or stored layout as a whole; only
// stored geometry or order. Text re-reads that come from no command rebuild
// at the last level.
enum class LayoutImpact : std::int32_t { Structural = 0, Fields = 1, Geometry = 2, TextRead = 3 };

class ICanonicalCommand {
public:
    virtual ~ICanonicalCommand() = default;

    virtual void apply(CanonicalDocument& document) = 0;
    virtual void revert(CanonicalDocument& document) = 0;
    virtual std::unique_ptr<ICanonicalCommand> clone() const = 0;
    virtual std::string label() const = 0;
    virtual std::string_view type_name() const = 0;
    virtual LayoutImpact layout_impact() const { return LayoutImpact::Fields; }
    virtual bool edits_model() const { return true; }
    // Whether next may be folded into this command.
    virtual bool can_merge(const ICanonicalCommand& next) const {
        (void)next;
        return false;
    }
    virtual void merge(ICanonicalCommand& next) { (void)next; }
    virtual bool requires_full_relayout() const { return layout_impact() == LayoutImpact::Structural; }
    virtual IdSet affected_ids() const { return {}; }
    virtual IdSet removed_ids() const { return {}; }
    // True when the command took the child over.
    virtual bool append(std::unique_ptr<ICanonicalCommand>& child) {
        (void)child;
        return false;
    }

    std::string base_text;
};

// Commands applied in order as one step, reverted in reverse order.
class CompositeCanonicalCommand final : public ICanonicalCommand {
public:
    explicit CompositeCanonicalCommand(std::vector<std::unique_ptr<ICanonicalCommand>> children,
                                       std::string label = {});

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override;
    // The label given, else the first child's, else "Composite".
    std::string label() const override;
    std::string_view type_name() const override;
    // Structural when any child is; else the smallest child level, at most
    // Geometry.
    LayoutImpact layout_impact() const override;
    bool edits_model() const override;
    IdSet affected_ids() const override;
    IdSet removed_ids() const override;
    bool append(std::unique_ptr<ICanonicalCommand>& child) override;

    const std::vector<std::unique_ptr<ICanonicalCommand>>& children() const noexcept { return children_; }

private:
    std::vector<std::unique_ptr<ICanonicalCommand>> children_;
    std::string own_label_;
};

// The command as its own class, or a type-mismatch error.
template <class Command>
Command& merged_as(ICanonicalCommand& next) {
    return dynamic_cast<Command&>(next);
}

}  // namespace model::command
