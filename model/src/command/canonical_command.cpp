/*
 * Lets a list of commands act as one command. Changes run through the children in order and are
 * undone in reverse, while the queries fold the children's answers into one. The composite owns
 * its children, and append can add more after construction.
 */
#include "model/command/canonical_command.hpp"

#include <algorithm>

namespace model::command {

CompositeCanonicalCommand::CompositeCanonicalCommand(std::vector<std::unique_ptr<ICanonicalCommand>> children,
                                                     std::string label)
    : children_(std::move(children)), own_label_(std::move(label)) {
    // The composite starts with the first child's base_text; append does not change it.
    if (!children_.empty() && children_.front()) base_text = children_.front()->base_text;
}

void CompositeCanonicalCommand::apply(CanonicalDocument& document) {
    for (const auto& child : children_) child->apply(document);
}

void CompositeCanonicalCommand::revert(CanonicalDocument& document) {
    // Later children may build on what earlier ones did, so the last one applied is reverted
    // first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->revert(document);
}

std::unique_ptr<ICanonicalCommand> CompositeCanonicalCommand::clone() const {
    std::vector<std::unique_ptr<ICanonicalCommand>> copies;
    copies.reserve(children_.size());
    for (const auto& child : children_) copies.push_back(child->clone());
    auto copy = std::make_unique<CompositeCanonicalCommand>(std::move(copies), own_label_);
    // The constructor has just taken the first child's base_text; this puts back the composite's
    // own value, which may have been set since.
    copy->base_text = base_text;
    return copy;
}

std::string CompositeCanonicalCommand::label() const {
    if (!own_label_.empty()) return own_label_;
    if (!children_.empty()) return children_.front()->label();
    return "Composite";
}

std::string_view CompositeCanonicalCommand::type_name() const {
    return children_.empty() ? std::string_view("composite") : children_.front()->type_name();
}

LayoutImpact CompositeCanonicalCommand::layout_impact() const {
    auto result = LayoutImpact::Geometry;
    for (const auto& child : children_) {
        const LayoutImpact level = child->layout_impact();
        // Once a child reports Structural, that result sticks. Otherwise the smaller enumerator
        // wins, starting from Geometry, which is also the answer for an empty composite.
        if (result == LayoutImpact::Structural) continue;
        result = level == LayoutImpact::Structural ? level : std::min(result, level);
    }
    return result;
}

bool CompositeCanonicalCommand::edits_model() const {
    return std::any_of(children_.begin(), children_.end(), [](const auto& child) { return child->edits_model(); });
}

IdSet CompositeCanonicalCommand::affected_ids() const {
    IdSet ids;
    for (const auto& child : children_) ids.merge(child->affected_ids());
    return ids;
}

IdSet CompositeCanonicalCommand::removed_ids() const {
    IdSet ids;
    for (const auto& child : children_) ids.merge(child->removed_ids());
    return ids;
}

bool CompositeCanonicalCommand::append(std::unique_ptr<ICanonicalCommand>& child) {
    // Ownership moves here and the caller's pointer becomes null; returning true tells join_step
    // in the history that no new wrapper is needed.
    children_.push_back(std::move(child));
    return true;
}

}  // namespace model::command
