#pragma once

// Commands that create and update elements and relationships.

#include <string>
#include <string_view>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"
#include "model/command/deletion_snapshot.hpp"
#include "model/fields/reference_keys.hpp"

namespace model::command {

// Stands for a change of the name (or a relationship's label) among property
// keys; no real key begins with a zero byte.
inline constexpr std::string_view name_change_key{"\0name", 5};

// The added, removed and changed keys, and name_change_key when the names
// differ.
IdHashSet changed_property_keys(const PropertyMap& before, const PropertyMap& after, bool name_changed);

// Adds the element; when its id is taken, neither apply nor the following
// revert changes anything.
class CreateElementCommand final : public ICanonicalCommand {
public:
    CreateElementCommand(std::string element_id, Element element);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<CreateElementCommand>(*this); }
    std::string label() const override { return "Create element '" + element_.name + "'"; }
    std::string_view type_name() const override { return "create_element"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override { return {element_id_}; }

private:
    std::string element_id_;
    Element element_;
    bool added_ = false;  // by the latest apply
};

// Replaces the element's fields and carries along what refers to it: its
// import name in the views, its members from relationships and notes, and the
// trivia of members it no longer has.
class UpdateElementCommand final : public ICanonicalCommand {
public:
    UpdateElementCommand(std::string element_id, Element before, Element after);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<UpdateElementCommand>(*this); }
    std::string label() const override { return "Update element '" + before_.name + "'"; }
    std::string_view type_name() const override { return "update_element"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Fields; }
    // Updates of the same element and the same keys fold.
    bool can_merge(const ICanonicalCommand& next) const override;
    void merge(ICanonicalCommand& next) override;
    IdSet affected_ids() const override { return {element_id_}; }

    const IdHashSet& changed_keys() const noexcept { return changed_keys_; }

private:
    void park_removed_member_trivia(CanonicalDocument& document);

    std::string element_id_;
    Element before_;
    Element after_;
    IdHashSet changed_keys_;
    ReferenceSnapshot reference_log_;
    std::vector<ViewSnapshot> view_snapshots_;
};

// Adds the relationship; when its id is taken, neither apply nor the
// following revert changes anything.
class CreateRelationshipCommand final : public ICanonicalCommand {
public:
    CreateRelationshipCommand(std::string relationship_id, Relationship relationship);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<CreateRelationshipCommand>(*this);
    }
    std::string label() const override { return "Create relationship '" + relationship_.label + "'"; }
    std::string_view type_name() const override { return "create_relationship"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override { return {relationship_.source, relationship_.target}; }

private:
    std::string relationship_id_;
    Relationship relationship_;
    bool added_ = false;  // by the latest apply
};

class UpdateRelationshipCommand final : public ICanonicalCommand {
public:
    UpdateRelationshipCommand(std::string relationship_id, Relationship before, Relationship after);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<UpdateRelationshipCommand>(*this);
    }
    std::string label() const override { return "Update relationship '" + before_.label + "'"; }
    std::string_view type_name() const override { return "update_relationship"; }
    // Fields while the ends and the kind stay, else structural.
    LayoutImpact layout_impact() const override;
    bool can_merge(const ICanonicalCommand& next) const override;
    void merge(ICanonicalCommand& next) override;
    IdSet affected_ids() const override;

    const IdHashSet& changed_keys() const noexcept { return changed_keys_; }

private:
    std::string relationship_id_;
    Relationship before_;
    Relationship after_;
    IdHashSet changed_keys_;
};

}  // namespace model::command
