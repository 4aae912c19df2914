#pragma once

// Commands that change what a view lists, and how a Mixed view is divided
// into regions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"
#include "model/command/deletion_snapshot.hpp"

namespace model::command {

// Removes every entry equal to the id, keeping the order of the rest.
void erase_id(std::vector<std::string>& ids, const std::string& id);
// An empty region id removes the element's "region_id".
void set_region_assignment(Element& element, const std::string& region_id);

// Appends the id; reverting takes off only that entry, the last one.
class AddElementToViewCommand final : public ICanonicalCommand {
public:
    AddElementToViewCommand(std::string view_id, std::string element_id);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<AddElementToViewCommand>(*this);
    }
    std::string label() const override { return "Add element to view"; }
    std::string_view type_name() const override { return "add_element_to_view"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override { return {element_id_}; }

private:
    std::string view_id_;
    std::string element_id_;
};

// Appends the id; reverting takes off only that entry, the last one.
class AddRelationshipToViewCommand final : public ICanonicalCommand {
public:
    AddRelationshipToViewCommand(std::string view_id, std::string relationship_id, std::string source_id,
                                 std::string target_id);
    // The endpoints come from the document's relationship, when it has one.
    AddRelationshipToViewCommand(std::string view_id, std::string relationship_id,
                                 const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<AddRelationshipToViewCommand>(*this);
    }
    std::string label() const override { return "Add relationship to view"; }
    std::string_view type_name() const override { return "add_relationship_to_view"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override;

private:
    std::string view_id_;
    std::string relationship_id_;
    std::string source_id_;
    std::string target_id_;
};

// Reverting puts the id back where it stood, with its layout entry; it does
// nothing when the view did not list the element at construction.
class RemoveElementFromViewCommand final : public ICanonicalCommand {
public:
    RemoveElementFromViewCommand(std::string view_id, std::string element_id, const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<RemoveElementFromViewCommand>(*this);
    }
    std::string label() const override { return "Remove element from view"; }
    std::string_view type_name() const override { return "remove_element_from_view"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override { return {element_id_}; }

private:
    std::string view_id_;
    std::string element_id_;
    std::optional<std::uint64_t> position_;
    std::optional<NodeLayout> layout_;
};

// The state of one element before a SetViewElementCommand.
struct ElementPlacement {
    Element element;
    std::uint64_t position = 0;
    std::optional<NodeLayout> layout;
};

// Creates, edits or (without a next state) deletes one element through a
// view. Deleting takes the relationships of the element along, from the
// document and from every view; reverting brings them back.
class SetViewElementCommand final : public ICanonicalCommand {
public:
    SetViewElementCommand(std::string view_id, std::string element_id, std::optional<Element> next,
                          const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<SetViewElementCommand>(*this);
    }
    std::string label() const override;
    std::string_view type_name() const override { return "set_view_element"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    bool can_merge(const ICanonicalCommand& next) const override;
    void merge(ICanonicalCommand& next) override;
    IdSet affected_ids() const override { return {element_id_}; }
    IdSet removed_ids() const override;

private:
    void remove_element(CanonicalDocument& document, View& view) const;
    void restore_positions_and_relationships(CanonicalDocument& document) const;

    std::string view_id_;
    std::string element_id_;
    std::optional<ElementPlacement> previous_;
    std::optional<Element> next_;
    // The relationships that touch the element, and where they and the
    // element stood.
    std::vector<Relationship> relationships_;
    PositionSnapshot positions_;
    std::vector<ViewSnapshot> relationship_views_;
};

// Reverting takes off only the region it appended, the last of that id.
class AddRegionToViewCommand final : public ICanonicalCommand {
public:
    AddRegionToViewCommand(std::string view_id, ViewRegion region);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<AddRegionToViewCommand>(*this);
    }
    std::string label() const override { return "add region"; }
    std::string_view type_name() const override { return "add_region"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }

private:
    std::string view_id_;
    ViewRegion region_;
};

// Reverting does nothing when the view held no such region at construction.
class RemoveRegionFromViewCommand final : public ICanonicalCommand {
public:
    RemoveRegionFromViewCommand(std::string view_id, std::string region_id, const CanonicalDocument& document);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<RemoveRegionFromViewCommand>(*this);
    }
    std::string label() const override { return "remove region"; }
    std::string_view type_name() const override { return "remove_region"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }

private:
    std::string view_id_;
    std::string region_id_;
    std::optional<std::uint64_t> position_;
    ViewRegion removed_;
};

class SetViewTypeCommand final : public ICanonicalCommand {
public:
    SetViewTypeCommand(std::string view_id, ViewType old_type, ViewType new_type);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<SetViewTypeCommand>(*this); }
    std::string label() const override { return "change view type"; }
    std::string_view type_name() const override { return "set_view_type"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }

private:
    std::string view_id_;
    ViewType old_type_;
    ViewType new_type_;
};

// The element's region holds in every view that lists it.
class ReassignElementRegionCommand final : public ICanonicalCommand {
public:
    ReassignElementRegionCommand(std::string element_id, std::string old_region_id, std::string new_region_id);

    void apply(CanonicalDocument& document) override;
    void revert(CanonicalDocument& document) override;
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<ReassignElementRegionCommand>(*this);
    }
    std::string label() const override { return "move to region"; }
    std::string_view type_name() const override { return "reassign_element_region"; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    IdSet affected_ids() const override { return {element_id_}; }

private:
    std::string element_id_;
    std::string old_region_id_;
    std::string new_region_id_;
};

}  // namespace model::command
