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

class ICanonicalCommand {
public:
    virtual ~ICanonicalCommand() = default;

    virtual void apply(CanonicalDocument& document) = 0;
    virtual void revert(CanonicalDocument& document) = 0;
    virtual std::unique_ptr<ICanonicalCommand> clone() const = 0;
    virtual std::string label() const = 0;
    virtual std::string_view type_name() const = 0;
    // 0 structural, 1 fields or the stored layout as a whole, 2 geometry only.
    virtual std::int32_t layout_impact() const { return 1; }
    virtual bool edits_model() const { return true; }
    // Whether next may be folded into this command.
    virtual bool can_merge(const ICanonicalCommand& next) const {
        (void)next;
        return false;
    }
    virtual void merge(ICanonicalCommand& next) { (void)next; }
    virtual bool requires_full_relayout() const { return layout_impact() == 0; }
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
