#pragma once

// Planning moves of elements into another group (or out of every group) as
// undoable commands, and the nested order of a view's list after such moves.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"

namespace model {

struct ParentChange {
    std::string element_id;
    std::string old_parent_id;  // empty: none

    bool operator==(const ParentChange&) const = default;
};

struct ReparentPlan {
    std::vector<std::unique_ptr<command::ICanonicalCommand>> commands;
    std::vector<std::string> emptied_groups;  // sorted
};

using ParentLookup = std::function<std::string(const std::string&)>;
using ChildParentMap = std::unordered_map<std::string, std::string>;
using IdGenerator = std::function<std::string(std::string_view)>;

// The elements that really change parent, in request order: none is put
// under itself or its descendants, and none whose ancestor moves too.
std::vector<ParentChange> plan_parent_changes(const std::vector<std::string>& element_ids,
                                              const std::string& new_parent_id, const ParentLookup& parent_of,
                                              std::size_t step_bound);

// Delete, create and add-to-view commands, each built against the state the
// ones before it leave; applied in order they make the move.
ReparentPlan build_reparent_plan(const CanonicalDocument& document, const std::string& view_id,
                                 const std::vector<std::string>& element_ids, const std::string& new_parent_id,
                                 const IdGenerator& generate_id);

bool is_ancestor_or_self(const ChildParentMap& parents, const std::string& id, const std::string& ancestor_id);

// Moves each changed element, with what is nested in it, after its new
// parent's block; updates the map as it goes.
std::vector<std::string> reorder_for_parent_changes(std::vector<std::string> ids, ChildParentMap& parents,
                                                    const std::vector<ParentChange>& changes,
                                                    const std::string& new_parent_id);

}  // namespace model
