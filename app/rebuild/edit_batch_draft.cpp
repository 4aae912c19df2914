/*
 * Resolves the names used by an edit batch into model IDs and gathers the commands that carry the
 * batch out. Draft works on the document it was given: apply runs a command there before storing
 * it, so later lookups see earlier edits. Names go through the references table, which allocate_id
 * fills, and the resulting ID must also be listed in the draft's view. Any broken rule ends in a
 * std::runtime_error.
 */
#include "app/rebuild/edit_batch_draft.hpp"

#include <algorithm>
#include <stdexcept>

#include "model/fields/groups.hpp"

namespace app {
namespace {

// Counted in bytes and inclusive: 128 characters pass, 129 do not.
constexpr std::size_t kMaxReferenceLength = 128;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

bool is_containment_group(const model::CanonicalDocument& document, std::string_view id) {
    return document.is_group(id) && !model::is_orthogonal_category(document, id);
}

}  // namespace

// Plain ASCII ranges keep the result independent of the locale. For example, "node_1-a" passes,
// while "node 1" and the empty string fail.
bool is_edit_reference(std::string_view text) noexcept {
    if (text.empty() || text.size() > kMaxReferenceLength) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

Draft::Draft(model::CanonicalDocument document_in, std::string view_id_in, model::IdGenerator new_id_in,
             bool activity_in)
    : document(std::move(document_in)),
      view_id(std::move(view_id_in)),
      new_id(std::move(new_id_in)),
      activity(activity_in) {}

// Looks the view up by ID on each call, so no view pointer is kept while commands change the
// document.
const model::View& Draft::view() const {
    const model::View* found = document.find_view(view_id);
    if (found == nullptr) fail("Unknown or out-of-view model ID: " + view_id);
    return *found;
}

bool Draft::holds_id(std::string_view id) const {
    return document.find_element(id) != nullptr || document.find_relationship(id) != nullptr;
}

// The command is stored after it has run, so one that throws is not recorded here, and the list
// keeps the order of application.
void Draft::apply(std::unique_ptr<model::command::ICanonicalCommand> command) {
    command->apply(document);
    commands.push_back(std::move(command));
}

std::string Draft::resolve(std::string_view name, DraftTarget target) const {
    const auto reference = references.find(std::string(name));
    // A batch reference wins over a literal ID; a name missing from the table is taken as an ID
    // itself.
    const std::string id = reference != references.end() ? reference->second : std::string(name);
    const model::View& listed = view();
    if (target == DraftTarget::Relationship) {
        const model::Relationship* relationship = document.find_relationship(id);
        if (relationship != nullptr &&
            std::find(listed.relationship_ids.begin(), listed.relationship_ids.end(), id) !=
                listed.relationship_ids.end()) {
            // Composition links carry group membership, so they cannot be edited as ordinary
            // relationships.
            if (relationship->kind == model::RelationshipKind::Composition) {
                fail("Group membership requires a structured group operation");
            }
            return id;
        }
    } else if (document.find_element(id) != nullptr &&
               std::find(listed.element_ids.begin(), listed.element_ids.end(), id) != listed.element_ids.end()) {
        return id;
    }
    fail("Unknown or out-of-view model ID: " + std::string(name));
}

std::string Draft::resolve_group(std::string_view name) const {
    std::string id = resolve(name, DraftTarget::Element);
    if (!is_containment_group(document, id)) fail("The target is not a containment group");
    return id;
}

std::string Draft::generate_id(std::string_view hint) {
    std::string id = new_id(hint);
    // The insert comes last, so just an ID that passed the other tests is remembered. It catches
    // an ID handed out earlier whose command has not yet put it into the document.
    if (id.empty() || holds_id(id) || !generated_ids.insert(id).second) fail("Host generated a duplicate model ID");
    return id;
}

std::string Draft::allocate_id(std::string_view reference, std::string_view hint) {
    const std::string key(reference);
    // A reference spelled like an existing ID is refused because resolve tries references first
    // and would hide that ID.
    if (!is_edit_reference(reference) || references.count(key) != 0 || holds_id(reference)) {
        fail("New command references must be unique identifiers");
    }
    for (const model::Element& element : document.elements()) {
        if (model::has_property(element.properties, "import_name") &&
            model::find_property(element.properties, "import_name") == reference) {
            fail("A node with that reference already exists");
        }
    }
    // Generated after all checks on the reference, so a rejected reference uses up no ID.
    std::string id = generate_id(hint);
    references.emplace(key, id);
    return id;
}

void Draft::move(const std::vector<std::string>& members, std::string_view parent) {
    const std::string target = parent.empty() ? std::string() : resolve_group(parent);
    const model::GroupMembershipIndex links = model::group_membership_index(document, view());
    const auto containing_group = [&links](const std::string& id) {
        const auto link = links.find(id);
        return link != links.end() ? link->second->source : std::string();
    };
    std::vector<std::string> moving;
    for (const std::string& member : members) {
        std::string id = resolve(member, DraftTarget::Element);
        // Compared after resolving, so a reference and the ID it stands for count as the same
        // member.
        if (std::find(moving.begin(), moving.end(), id) != moving.end()) fail("Duplicate group member");
        std::unordered_set<std::string> visited;
        // Climbs from the target through its containing groups; meeting the member on the way
        // means it would end up inside itself. An empty target skips the walk.
        for (std::string current = target; !current.empty(); current = containing_group(current)) {
            if (current == id) fail("A group cannot contain itself or its ancestor");
            // The visited set ends a cyclic chain: with A in B and B in A, the second visit to A
            // fails.
            if (!visited.insert(current).second || visited.size() > kMaxGroupDepth) {
                fail("The target group hierarchy is invalid");
            }
        }
        moving.push_back(std::move(id));
    }
    // Placing members in the view's groups needs the group-move planner of
    // the canvas, which is not there yet.
    fail("Moving elements into or out of groups is not supported yet");
}

}  // namespace app
