#pragma once

// Commands that delete elements and relationships from the document and from
// every view, and put all of it back on undo.

#include <string>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"
#include "model/command/deletion_snapshot.hpp"
#include "model/fields/note_anchors.hpp"

namespace model::command {

// Deletes the elements, the relationships that touch them and the notes
// linked to those relationships (one level), with the relationships of the
// notes; surviving notes anchored on deleted notes move to their anchors.
class DeleteElementsCommand final : public ICanonicalCommand {
public:
    DeleteElementsCommand(IdList element_ids, const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<DeleteElementsCommand>(*this);
    }
    std::string label() const override;
    std::string_view type_name() const override { return "delete_elements"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override;
    IdSet removed_ids() const override { return IdSet(deleted_ids_.begin(), deleted_ids_.end()); }

    const IdList& deleted_ids() const noexcept { return deleted_ids_; }

private:
    IdList deleted_ids_;
    PositionSnapshot positions_;
    std::vector<Element> removed_elements_;
    std::vector<Relationship> removed_relationships_;
    std::vector<ViewSnapshot> view_snapshots_;
    std::vector<NoteReanchor> anchor_changes_;
};

// Deletes a group element and keeps its members: they move to the group's
// own group when it has one, else they become free.
class UngroupCommand final : public ICanonicalCommand {
public:
    UngroupCommand(std::string group_id, const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<UngroupCommand>(*this); }
    std::string label() const override { return "Ungroup '" + group_.name + "'"; }
    std::string_view type_name() const override { return "ungroup"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override;
    IdSet removed_ids() const override { return {group_id_}; }

private:
    std::string group_id_;
    PositionSnapshot positions_;
    Element group_;
    std::string parent_id_;
    std::vector<Relationship> member_links_;
    std::vector<Relationship> removed_relationships_;
    bool frees_members_ = true;
    std::vector<ViewSnapshot> view_snapshots_;
};

// Deletes one relationship and the notes linked to it, with the notes' own
// relationships.
class DeleteRelationshipCommand final : public ICanonicalCommand {
public:
    DeleteRelationshipCommand(std::string relationship_id, const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<DeleteRelationshipCommand>(*this);
    }
    std::string label() const override { return "Delete relationship '" + relationship_.label + "'"; }
    std::string_view type_name() const override { return "delete_relationship"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override;
    IdSet removed_ids() const override;

private:
    std::string relationship_id_;
    PositionSnapshot positions_;
    Relationship relationship_;
    std::vector<Element> removed_notes_;
    // The notes' relationships, in document order.
    std::vector<Relationship> note_relationships_;
    std::vector<ViewSnapshot> view_snapshots_;
};

}  // namespace model::command
