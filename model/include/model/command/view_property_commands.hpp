/*
 * Makes changes to one view's properties and list order undoable. The first two commands are given
 * the document at construction to learn the earlier state, so build them against the state they
 * will be applied to; the last one gets both states from its caller. It is also the only one that
 * declares itself no model edit and reports a Geometry rather than a Structural impact.
 */
#pragma once

// Commands that change a view's settings and the order of its lists.

#include <optional>
#include <string>
#include <vector>

#include "model/command/canonical_command.hpp"
#include "model/command/written_order.hpp"

namespace model::command {

// Stores one view property; no value removes it.
class SetViewPropertyCommand final : public ICanonicalCommand {
public:
    SetViewPropertyCommand(std::string view_id, std::string key, std::optional<std::string> new_value,
                           const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<SetViewPropertyCommand>(*this);
    }
    std::string label() const override { return "set view property " + key_; }
    std::string_view type_name() const override { return "set_view_property"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }

private:
    std::string view_id_;
    std::string key_;
    // No value means the view had no such property, which differs from a property stored as an
    // empty string.
    std::optional<std::string> previous_value_;
    std::optional<std::string> new_value_;
};

// Replaces the view's element order with exactly the ids given. Reverting
// leaves a view alone that did not exist when the command was built.
class SetViewElementOrderCommand final : public ICanonicalCommand {
public:
    // Pass the complete list: for a view listing a, b and c, the order c, a leaves b unlisted.
    SetViewElementOrderCommand(std::string view_id, std::vector<std::string> new_order,
                               const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<SetViewElementOrderCommand>(*this);
    }
    std::string label() const override { return "reorder view elements"; }
    std::string_view type_name() const override { return "set_view_element_order"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }

private:
    std::string view_id_;
    // No value stands for a missing view, while an empty vector is the order of a view that listed
    // nothing.
    std::optional<std::vector<std::string>> previous_order_;
    std::vector<std::string> new_order_;
};

// Switches a view between two whole WrittenOrder values, so element order, relationship order and
// statement placements change together and are undone together.
class AdoptWrittenOrderCommand final : public ICanonicalCommand {
public:
    AdoptWrittenOrderCommand(std::string view_id, WrittenOrder before, WrittenOrder written);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<AdoptWrittenOrderCommand>(*this);
    }
    std::string label() const override { return "Adopt the written order"; }
    std::string_view type_name() const override { return "adopt_written_order"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Geometry; }
    bool edits_model() const override { return false; }

private:
    std::string view_id_;
    WrittenOrder before_;
    WrittenOrder written_;
};

}  // namespace model::command
