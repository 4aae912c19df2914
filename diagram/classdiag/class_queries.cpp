/*
 * Answers questions about a finished class diagram model without changing it: which separator
 * applies, which class has an id, which end of a relation is written first, and which id is still
 * free. Several results are pointers or views into the model or relation passed in, so they must
 * be dropped before that object changes or goes away.
 */
#include "diagram/classdiag/class_queries.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <charconv>
#include <unordered_set>
#include <variant>

namespace diagram::classdiag {
// An unset separator means ".", while "none" or "null" in any case gives an empty view, meaning no
// separator.
std::string_view namespace_separator(const ClassDiagramModel& model) noexcept {
    if (model.separator.empty()) return ".";
    if (parser::iequals_ascii(model.separator, "none") || parser::iequals_ascii(model.separator, "null")) return {};
    return model.separator;
}

// Groups are numbered from zero but named from one, so group 0 passes "together1" to setting_key.
std::string together_key(std::size_t group) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, group + 1);
    (void)ec;
    std::string name = "together";
    name.append(buffer, end);
    return text::setting_key(name);
}

// Starting with one bucket per class at load factor 1 avoids rehashing while the map fills. If two
// classes share an id, the later one replaces the earlier.
std::unordered_map<std::string, const ClassInfo*> index_classes_by_id(const ClassDiagramModel& model) {
    std::unordered_map<std::string, const ClassInfo*> index(model.classes.empty() ? 1 : model.classes.size());
    index.max_load_factor(1.0f);
    for (const ClassInfo& info : model.classes) index[info.id] = &info;
    return index;
}

bool target_first_of(ClassRelationKind kind) noexcept {
    return kind == ClassRelationKind::Inheritance || kind == ClassRelationKind::Extension;
}

// Mirroring flips the usual order. A one-way inheritance is reversed, the same relation mirrored
// is not, and a mirrored relation of a kind that does not put its target first is reversed.
bool is_relation_written_reversed(const ClassRelation& relation) noexcept {
    const bool canonical = !relation.bidirectional && target_first_of(relation.kind);
    return canonical != relation.mirrored;
}

WrittenEnds written_ends(const ClassRelation& relation) noexcept {
    WrittenEnds ends{&relation.from, &relation.to, &relation.multiplicity_from, &relation.multiplicity_to, false};
    // Each multiplicity has to move together with its end, or it would be written beside the wrong
    // class.
    if (is_relation_written_reversed(relation)) {
        std::swap(ends.first, ends.second);
        std::swap(ends.first_multiplicity, ends.second_multiplicity);
        ends.swapped = true;
    }
    return ends;
}

// Finds the lowest free number: with Class1 and Class3 taken, the result is "Class2". The set
// holds views into the model's ids, so nothing is copied to build it.
std::string next_class_id(const ClassDiagramModel& model) {
    std::unordered_set<std::string_view> taken;
    taken.reserve(model.classes.size());
    for (const ClassInfo& c : model.classes) taken.insert(c.id);
    for (std::size_t n = 1;; ++n) {
        std::string id = "Class" + util::decimal_text(n);
        if (!taken.contains(id)) return id;
    }
}

std::string_view member_name_of(const structure::ClassMember& member) noexcept {
    if (const auto* structured = std::get_if<structure::ClassMemberStructured>(&member)) return structured->id;
    if (const auto* raw = std::get_if<structure::ClassMemberRaw>(&member)) return raw->id;
    if (const auto* divider = std::get_if<structure::ClassMemberDivider>(&member)) return divider->id;
    return {};
}

}  // namespace diagram::classdiag
