#pragma once

// One change of a canonical document that can be applied and reverted.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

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

}  // namespace model::command
