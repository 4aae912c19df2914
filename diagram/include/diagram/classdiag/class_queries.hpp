#pragma once

// Small queries over a class diagram model that readers, writers, the
// layout and the bridge share: naming, finding and keying things alike.

#include "diagram/classdiag/class_model.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace diagram::classdiag {

// "." when unset; empty for "none" or "null" in any case; else as set.
std::string_view namespace_separator(const ClassDiagramModel& model) noexcept;

// First package whose id equals the name; nullptr when none.
inline const ClassNamespace* find_package(const ClassDiagramModel& model, std::string_view name) noexcept {
    return find_namespace(model, name);
}

// "@setting:together" + (group + 1).
std::string together_key(std::size_t group);

// Class id to class; of two classes with one id the later wins.
std::unordered_map<std::string, const ClassInfo*> index_classes_by_id(const ClassDiagramModel& model);

// True only for Inheritance and Extension: their canonical arrow is written
// with the target first.
bool target_first_of(ClassRelationKind kind) noexcept;

// The target end is written first: the kind's canonical orientation
// (never for a bidirectional relation) flipped by `mirrored`.
bool is_relation_written_reversed(const ClassRelation& relation) noexcept;

// The two ends of a relation in the order they are written.
struct WrittenEnds {
    const std::string* first = nullptr;
    const std::string* second = nullptr;
    const std::string* first_multiplicity = nullptr;
    const std::string* second_multiplicity = nullptr;
    bool swapped = false;
};

WrittenEnds written_ends(const ClassRelation& relation) noexcept;

// "Class" + n for the smallest n from 1 that no class has as its id.
std::string next_class_id(const ClassDiagramModel& model);

// The name of a member in its statement key: the member's id.
std::string_view member_name_of(const structure::ClassMember& member) noexcept;

}  // namespace diagram::classdiag
