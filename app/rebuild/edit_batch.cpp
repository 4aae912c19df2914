/*
 * Applies a batch of edit commands to a working copy of a diagram, all or nothing. For each
 * command in turn, check_command tests its fields and carry_out performs it through the Draft,
 * which holds the edited document and the list of model commands, so later commands build on
 * earlier ones. After the last one the result is checked for group structure, real change, size
 * and printable text, then returned with one composite command. A failure anywhere is thrown by
 * fail and becomes an outcome with just an error, while the caller's document stays as it was.
 */
#include "app/rebuild/edit_batch.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "app/printing/canonical_print.hpp"
#include "app/rebuild/edit_batch_draft.hpp"
#include "app/rebuild/edit_batch_fields.hpp"
#include "diagram/mermaid/shape_metadata.hpp"
#include "model/canonical_yaml.hpp"
#include "model/command/deletion_commands.hpp"
#include "model/command/element_commands.hpp"
#include "model/command/view_membership_commands.hpp"
#include "model/command/view_property_commands.hpp"
#include "model/drawing_names.hpp"
#include "model/fields/groups.hpp"
#include "model/relationship_names.hpp"

namespace app {
namespace {

using model::command::DiagramEditCommand;
using model::command::DiagramEditOp;

// Both limits are held against the finished document and not the batch, so a document that is
// already over them can be edited only if the batch brings it back under.
constexpr std::size_t kMaxResultElements = 1000;
constexpr std::size_t kMaxResultRelationships = 2000;

// Helpers report errors by throwing, so none needs a failure result, and half-done work is dropped
// together with the Draft.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// ---- checks that come before a command's effect ----

bool gives_field_it_cannot_apply(const DiagramEditCommand& command) {
    // An optional field counts as given even if it holds an empty string, so delete_node with an
    // empty label is refused. Style and members count only if they have entries.
    const bool label = command.label.has_value();
    const bool shape = command.shape.has_value();
    const bool role = command.role.has_value();
    const bool source = command.source.has_value();
    const bool target = command.target.has_value();
    const bool branch = command.branch.has_value();
    const bool matching = command.matching.has_value();
    const bool direction = command.direction.has_value();
    const bool style = !command.style.empty();
    const bool parent = command.parent.has_value();
    const bool mode = command.mode.has_value();
    const bool members = !command.members.empty();
    const bool edge_fields = source || target || branch;
    const bool group_fields = parent || mode || members;
    // Each case lists the fields that the operation has no use for, and one of them is enough to
    // refuse the command. A shape on UpdateEdge fails here, for example, instead of being silently
    // ignored. Required fields that are missing are mostly left to the effect functions.
    switch (command.op) {
        case DiagramEditOp::AddNode:
        case DiagramEditOp::UpdateNode: return edge_fields || direction || group_fields;
        case DiagramEditOp::DeleteNode:
        case DiagramEditOp::DeleteEdge:
            return label || shape || role || edge_fields || matching || direction || style || group_fields;
        case DiagramEditOp::AddEdge:
        case DiagramEditOp::UpdateEdge: return shape || role || matching || direction || group_fields;
        case DiagramEditOp::SetDirection:
            // The direction belongs to the view, so an id is refused as well.
            return !command.id.empty() || label || shape || role || edge_fields || matching || style || group_fields;
        case DiagramEditOp::AddGroup: return shape || role || edge_fields || matching || direction || mode;
        case DiagramEditOp::UpdateGroup:
            // Parent and members are refused too: an existing group changes these through
            // MoveElements.
            return shape || role || edge_fields || matching || direction || group_fields;
        case DiagramEditOp::MoveElements:
            return !command.id.empty() || label || shape || role || edge_fields || matching || direction || style ||
                   mode;
        case DiagramEditOp::DeleteGroup:
            return label || shape || role || edge_fields || matching || direction || style || parent || members;
    }
    // An operation outside the enum is refused here, before it can reach carry_out.
    return true;
}

bool bounded_string(const std::optional<std::string>& text) {
    // An absent string passes. The limit counts bytes, not characters, and a string of exactly
    // that size is still accepted.
    return !text || (text->size() <= model::command::kDiagramEditMaxStringBytes &&
                     text->find('\0') == std::string::npos);
}

// Throws if the command must not run. It comes before the effect, so the effect functions can rely
// on a known shape, on fields that fit the operation and, for a new node, on a label that is
// present.
void check_command(Draft& draft, const DiagramEditCommand& command, DiagramEditFormat format,
                   const std::vector<std::string>& shapes) {
    if (command.shape && std::find(shapes.begin(), shapes.end(), *command.shape) == shapes.end()) {
        fail("Shape " + *command.shape + " cannot be preserved in " + std::string(diagram_format_name(format)) +
             "; choose a shape advertised for this format or use korvane_yaml");
    }
    if (model::command::is_group_op(command.op)) {
        if (draft.activity) fail("Group commands currently require a flowchart view");
        // Makes run_batch check the group structure once the whole batch is done.
        draft.groups_touched = true;
    }
    if (gives_field_it_cannot_apply(command)) fail("The command contains fields that it cannot apply");
    // The label has to be present but may be empty; add_node then falls back on the command's id.
    if (command.op == DiagramEditOp::AddNode && !command.label) fail("A new node needs a label");
    for (const auto* text : {&command.label, &command.shape, &command.role, &command.source, &command.target,
                             &command.branch, &command.matching, &command.direction, &command.parent,
                             &command.mode}) {
        if (!bounded_string(*text)) fail("A command string exceeds its limit or contains NUL");
    }
    if (command.members.size() > model::command::kDiagramEditMaxMembers) fail("Too many group members");
}

// ---- effects, by kind ----

void add_node(Draft& draft, const DiagramEditCommand& command) {
    model::Element element;
    element.kind = model::ElementKind::Generic;
    // The label serves as the hint for the new id. With the id "n1" and an empty label, the hint
    // is "n1".
    element.id = draft.allocate_id(command.id, command.label->empty() ? std::string_view(command.id) : *command.label);
    // Keeps the id that the caller used beside the one allocated for the document;
    // set_matching_target reads it back.
    model::insert_or_assign_property(element.properties, "import_name", command.id);
    apply_node_fields(element, command, draft.activity);
    if (command.matching) fail("Set matching targets with update_node after creating both nodes");
    // Copied because the element is moved away in the next statement while its id is still needed
    // for the view.
    const std::string id = element.id;
    draft.apply(std::make_unique<model::command::CreateElementCommand>(id, std::move(element)));
    // The view refers to the element by id, so the element has to be created first.
    draft.apply(std::make_unique<model::command::AddElementToViewCommand>(draft.view_id, id));
}

// Links an opening activity node to the node that closes it. The opening node's role decides the
// key: a fork or split stores join_id, a condition stores merge_id, and other roles are refused.
void set_matching_target(Draft& draft, model::Element& after, const std::string& matching) {
    if (!draft.activity) fail("Matching targets require an activity view");
    const std::string target = draft.resolve(matching, DraftTarget::Element);
    // This is only a view of the text, so it must not be read again once the insert below has
    // changed the properties.
    const std::string_view role = model::find_property(after.properties, "activity_role");
    std::string_view key;
    if (role == "fork" || role == "split") {
        key = "join_id";
    } else if (role == "if-cond" || role == "switch-cond") {
        key = "merge_id";
    } else {
        fail("Only a condition or fork has a matching target");
    }
    const model::Element* closing = draft.document.find_element(target);
    // The link holds the closing node's import_name and not its document id.
    model::insert_or_assign_property(after.properties, key, model::find_property(closing->properties, "import_name"));
}

void update_node(Draft& draft, const DiagramEditCommand& command) {
    const std::string id = draft.resolve(command.id, DraftTarget::Element);
    // A copy and not a reference: the update command needs the old value, and applying it changes
    // the document.
    const model::Element before = *draft.document.find_element(id);
    if (model::is_group_element(before)) fail("Use update_group to edit a group");
    model::Element after = before;
    apply_node_fields(after, command, draft.activity);
    // Follows apply_node_fields so that it sees the role as this same command leaves it.
    if (command.matching) set_matching_target(draft, after, *command.matching);
    // A command without effect adds nothing to the batch and is no error by itself; a batch made
    // up only of such commands fails in run_batch.
    if (after == before) return;
    draft.apply(std::make_unique<model::command::UpdateElementCommand>(id, before, std::move(after)));
}

void delete_node(Draft& draft, const DiagramEditCommand& command) {
    const std::string id = draft.resolve(command.id, DraftTarget::Element);
    // A group has members whose fate must be chosen, which delete_group does through its mode.
    if (draft.document.is_group(id)) fail("Deleting a group requires a structured group operation");
    draft.apply(std::make_unique<model::command::DeleteElementsCommand>(std::vector<std::string>{id}, draft.document));
}

void add_edge(Draft& draft, const DiagramEditCommand& command) {
    if (!command.source || !command.target) fail("An edge needs source and target IDs");
    model::Relationship relationship;
    relationship.kind = model::RelationshipKind::Flow;
    // Resolving against the draft lets an edge join nodes that earlier commands in the batch
    // added.
    relationship.source = draft.resolve(*command.source, DraftTarget::Element);
    relationship.target = draft.resolve(*command.target, DraftTarget::Element);
    relationship.label = command.label.value_or(std::string());
    // The name is built from both ends and the label, so these are filled in before the id is
    // allocated.
    const std::string hint = model::default_relationship_name(draft.document, relationship.source,
                                                              relationship.target, relationship.label);
    relationship.id = draft.allocate_id(command.id, hint);
    apply_activity_branch(relationship, command, draft.activity);
    apply_style(relationship.properties, command, true);
    // Copies for the view command, because the relationship itself is moved into the first
    // command.
    const std::string id = relationship.id;
    const std::string source = relationship.source;
    const std::string target = relationship.target;
    draft.apply(std::make_unique<model::command::CreateRelationshipCommand>(id, std::move(relationship)));
    draft.apply(std::make_unique<model::command::AddRelationshipToViewCommand>(draft.view_id, id, source, target));
}

void update_edge(Draft& draft, const DiagramEditCommand& command) {
    const std::string id = draft.resolve(command.id, DraftTarget::Relationship);
    const model::Relationship before = *draft.document.find_relationship(id);
    model::Relationship after = before;
    // Only fields that are given change. A label that is given but empty clears the old one, while
    // an absent label keeps it.
    if (command.label) after.label = *command.label;
    if (command.source) after.source = draft.resolve(*command.source, DraftTarget::Element);
    if (command.target) after.target = draft.resolve(*command.target, DraftTarget::Element);
    apply_activity_branch(after, command, draft.activity);
    apply_style(after.properties, command, true);
    if (after == before) return;
    draft.apply(std::make_unique<model::command::UpdateRelationshipCommand>(id, before, std::move(after)));
}

void delete_edge(Draft& draft, const DiagramEditCommand& command) {
    const std::string id = draft.resolve(command.id, DraftTarget::Relationship);
    draft.apply(std::make_unique<model::command::DeleteRelationshipCommand>(id, draft.document));
}

void set_direction(Draft& draft, const DiagramEditCommand& command) {
    // The match is exact, so "lr" is refused, and so is "TD".
    static constexpr std::string_view kDirections[] = {"TB", "LR", "BT", "RL"};
    if (!command.direction ||
        std::find(std::begin(kDirections), std::end(kDirections), *command.direction) == std::end(kDirections)) {
        fail("Direction must be TB, LR, BT or RL");
    }
    draft.apply(std::make_unique<model::command::SetViewPropertyCommand>(draft.view_id, "direction",
                                                                         *command.direction, draft.document));
}

void add_group(Draft& draft, const DiagramEditCommand& command) {
    if (!command.label) fail("A new group needs a label");
    model::Element group;
    group.kind = model::ElementKind::Generic;
    group.id = draft.allocate_id(command.id, *command.label);
    group.name = *command.label;
    model::insert_or_assign_property(group.properties, "import_name", command.id);
    model::mark_as_group(group);
    // The last argument sets groups apart from edges, which pass true here.
    apply_style(group.properties, command, false);
    const std::string id = group.id;
    // The group must exist and be in the view before the moves below can use it as a member or as
    // a parent.
    draft.apply(std::make_unique<model::command::CreateElementCommand>(id, std::move(group)));
    draft.apply(std::make_unique<model::command::AddElementToViewCommand>(draft.view_id, id));
    // An empty parent is treated like an absent one: the group is left where it was created.
    if (command.parent && !command.parent->empty()) draft.move({id}, *command.parent);
    if (!command.members.empty()) draft.move(command.members, id);
}

void update_group(Draft& draft, const DiagramEditCommand& command) {
    const std::string id = draft.resolve_group(command.id);
    const model::Element before = *draft.document.find_element(id);
    model::Element after = before;
    if (command.label) after.name = *command.label;
    // Apart from the label, style is all that can change here, since check_command has refused the
    // other fields.
    apply_style(after.properties, command, false);
    if (after == before) return;
    draft.apply(std::make_unique<model::command::UpdateElementCommand>(id, before, std::move(after)));
}

void move_elements(Draft& draft, const DiagramEditCommand& command) {
    // An absent parent is refused, but an empty string counts as explicit and is passed on to the
    // move.
    if (command.members.empty() || !command.parent) fail("A move needs members and an explicit parent");
    draft.move(command.members, *command.parent);
}

void delete_group(Draft& draft, const DiagramEditCommand& command) {
    const std::string id = draft.resolve_group(command.id);
    // The mode is optional; if it is absent it equals neither word and the command ends in the
    // failure below, so there is no default way to delete a group.
    if (command.mode == "ungroup") {
        draft.apply(std::make_unique<model::command::UngroupCommand>(id, draft.document));
    } else if (command.mode == "cascade") {
        // The subtree is collected while the membership links still exist, then deleted in one
        // command.
        std::vector<std::string> subtree = model::collect_group_subtree(draft.document, draft.view_id, id);
        draft.apply(std::make_unique<model::command::DeleteElementsCommand>(std::move(subtree), draft.document));
    } else {
        fail("Deleting a group requires mode ungroup or cascade");
    }
}

void carry_out(Draft& draft, const DiagramEditCommand& command) {
    switch (command.op) {
        case DiagramEditOp::AddNode: add_node(draft, command); return;
        case DiagramEditOp::UpdateNode: update_node(draft, command); return;
        case DiagramEditOp::DeleteNode: delete_node(draft, command); return;
        case DiagramEditOp::AddEdge: add_edge(draft, command); return;
        case DiagramEditOp::UpdateEdge: update_edge(draft, command); return;
        case DiagramEditOp::DeleteEdge: delete_edge(draft, command); return;
        case DiagramEditOp::SetDirection: set_direction(draft, command); return;
        case DiagramEditOp::AddGroup: add_group(draft, command); return;
        case DiagramEditOp::UpdateGroup: update_group(draft, command); return;
        case DiagramEditOp::MoveElements: move_elements(draft, command); return;
        case DiagramEditOp::DeleteGroup: delete_group(draft, command); return;
    }
    fail("Unknown diagram operation");
}

// ---- checks of the edited document ----

void check_group_structure(const Draft& draft) {
    // Walks from each element of the view up through its parents. With A inside B and B inside A,
    // the walk from A visits A, B and A again, and the second insert of A reports the cycle.
    // Without that test the loop would not end.
    const model::View& view = *draft.document.find_view(draft.view_id);
    const model::GroupMembershipIndex links = model::group_membership_index(draft.document, view);
    for (const std::string& start : view.element_ids) {
        std::unordered_set<std::string> walked;
        std::size_t depth = 0;
        for (std::string current = start; !current.empty();) {
            if (!walked.insert(current).second) fail("Group membership contains a cycle");
            // Only groups add to the depth, the starting element included if it is one. A plain
            // node inside exactly kMaxGroupDepth groups passes; one more group fails.
            if (draft.document.is_group(current) && ++depth > kMaxGroupDepth) {
                fail("Group nesting exceeds the diagram depth limit");
            }
            const auto link = links.find(current);
            // The source of a membership link is the parent. An element without a link yields an
            // empty string, which ends the walk.
            current = link != links.end() ? link->second->source : std::string();
        }
    }
}

std::string canonical_text(const model::CanonicalDocument& document) {
    model::CanonicalWriteResult written = model::write_canonical_yaml(document);
    // A writer failure ends the batch with the writer's own message.
    if (!written.ok) fail(written.message);
    return std::move(written.text);
}

bool same_note(const diagram::text::WriteNote& a, const diagram::text::WriteNote& b) {
    return a.subject == b.subject && a.message == b.message && a.code == b.code;
}

// The working copy's text in the notation; a note the caller's own print
// does not carry fails the batch.
std::string printed_text(const model::CanonicalDocument& original, const Draft& draft, DiagramEditFormat format) {
    // Any format but PlantUML is printed as Mermaid here; run_batch deals with YAML itself and
    // does not call this for it.
    const bool plantuml = format == DiagramEditFormat::PlantumlActivity;
    const diagram::text::Dialect dialect = plantuml ? diagram::text::Dialect::plantuml : diagram::text::Dialect::mermaid;
    PrintScope scope;
    scope.document_path = plantuml ? "diagram.puml" : "diagram.mmd";
    // Both documents are printed with the same scope so that their notes can be compared. If the
    // original already carried a note about something the notation cannot express, that note does
    // not count against the batch.
    const diagram::text::TextWriteResult before = print_canonical_text(original, draft.view_id, dialect, scope);
    diagram::text::TextWriteResult after = print_canonical_text(draft.document, draft.view_id, dialect, scope);
    if (after.text.empty()) fail("The selected format cannot write this diagram");
    for (const diagram::text::WriteNote& note : after.notes) {
        const bool known = std::any_of(before.notes.begin(), before.notes.end(),
                                       [&note](const diagram::text::WriteNote& old) { return same_note(old, note); });
        if (!known) fail(note.message);
    }
    return std::move(after.text);
}

bool accepts_batch(const model::CanonicalDocument& document, const std::string& view_id,
                   const std::vector<DiagramEditCommand>& commands, const model::IdGenerator& new_id) {
    // The size test must come first, because front() below needs a view to exist. A generator that
    // holds no function is refused too, as new nodes and edges need ids.
    if (document.views().size() != 1 || commands.empty() || commands.size() > model::command::kDiagramEditMaxCommands ||
        !new_id) {
        return false;
    }
    const model::View& view = document.views().front();
    return view.id == view_id && view.type == model::ViewType::Generic;
}

DiagramEditOutcome run_batch(const model::CanonicalDocument& document, const std::string& view_id,
                             DiagramEditFormat format, const std::vector<DiagramEditCommand>& commands,
                             const model::IdGenerator& new_id) {
    // The one message stands for each reason to refuse, a wrong view id or a missing generator
    // included.
    if (!accepts_batch(document, view_id, commands, new_id)) {
        fail("A flowchart view and between 1 and 256 operations are required");
    }
    // The view's own subtype decides this, not the requested format.
    const bool activity = model::find_property(document.views().front().properties, "puml_subtype") == "activity";
    Draft draft(document, view_id, new_id, activity);
    const std::vector<std::string> shapes = advertised_shapes(format);
    // Checking and carrying out alternate, so a failure in the third command comes after two have
    // changed the draft; the throw discards them.
    for (const DiagramEditCommand& command : commands) {
        check_command(draft, command, format, shapes);
        carry_out(draft, command);
    }
    // Skipped if no group command ran, so that nesting the document already had cannot fail an
    // unrelated edit.
    if (draft.groups_touched) check_group_structure(draft);

    DiagramEditOutcome outcome;
    outcome.before = canonical_text(document);
    std::string edited = canonical_text(draft.document);
    // Compares YAML whatever the format, so that commands which cancel each other out, such as
    // adding a node and deleting it again, are refused.
    if (edited == outcome.before) fail("The command batch does not change the diagram");
    if (draft.document.elements().size() > kMaxResultElements ||
        draft.document.relationships().size() > kMaxResultRelationships) {
        fail("Diagram review exceeds the node or edge limit");
    }
    // The YAML text may be moved only now that the comparison is done. Printing reads the draft's
    // document, so it has to come before the move below.
    outcome.after = format == DiagramEditFormat::KorvaneYaml ? std::move(edited) : printed_text(document, draft, format);
    outcome.document = std::move(draft.document);
    // Bundles the recorded commands in their order, so that the caller can treat the batch as one
    // edit.
    outcome.command =
        std::make_unique<model::command::CompositeCanonicalCommand>(std::move(draft.commands), "Edit diagram");
    return outcome;
}

}  // namespace

std::string_view diagram_format_name(DiagramEditFormat format) noexcept {
    switch (format) {
        case DiagramEditFormat::MermaidFlowchart: return "mermaid_flowchart";
        case DiagramEditFormat::PlantumlActivity: return "plantuml_activity";
        case DiagramEditFormat::KorvaneYaml: return "korvane_yaml";
    }
    // Only a value outside the enum gets here.
    return "";
}

// Lists the shape names that a command may use in this format; check_command compares against
// them. For Mermaid flowcharts a shape is kept only if the parser has a name for it, while the
// other formats list them all.
std::vector<std::string> advertised_shapes(DiagramEditFormat format) {
    std::vector<std::string> names;
    // Relies on the shape values running from 0 to kNodeShapeCount - 1 without gaps.
    for (int i = 0; i < model::kNodeShapeCount; ++i) {
        const bool kept = format != DiagramEditFormat::MermaidFlowchart ||
                          diagram::parser::shape_name_of(static_cast<std::uint32_t>(i)).has_value();
        if (kept) names.push_back(model::node_shape_name(static_cast<model::NodeShape>(i)));
    }
    return names;
}

// The entry point, which turns exceptions into an error text. The failed outcome is built afresh,
// so nothing from a half-finished batch reaches the caller.
DiagramEditOutcome apply_diagram_edit(const model::CanonicalDocument& document, const std::string& view_id,
                                      DiagramEditFormat format, const std::vector<DiagramEditCommand>& commands,
                                      const model::IdGenerator& new_id) {
    try {
        return run_batch(document, view_id, format, commands, new_id);
    } catch (const std::exception& error) {
        DiagramEditOutcome failed;
        failed.error = error.what();
        return failed;
    } catch (...) {
        // Covers thrown values that do not derive from std::exception and so carry no message to
        // pass on.
        DiagramEditOutcome failed;
        failed.error = "The command batch failed";
        return failed;
    }
}

}  // namespace app
