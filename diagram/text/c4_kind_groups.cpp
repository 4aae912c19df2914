/*
 * Answers small questions about a C4 diagram: whether a preprocessor flag line sets 1, which
 * parent a name has, which boundaries enclose it, and which note belongs to a relationship. The
 * model is searched by name and left unchanged; returned views and pointers own nothing, so they
 * depend on the model staying in place.
 */
#include "diagram/text/c4_kind_groups.hpp"

#include "diagram/c4/c4_model.hpp"

namespace diagram {

namespace {

std::size_t skip_blanks(std::string_view s, std::size_t i) noexcept {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}

}  // namespace

bool bang_flag_is_one(std::string_view line, std::string_view flag) noexcept {
    std::size_t i = skip_blanks(line, 0);
    if (i >= line.size() || line[i] != '!') return false;
    ++i;
    // The flag must follow the '!' directly, as in "!FLAG = 1". A longer name such as "!FLAGS"
    // fails at the '=' test below.
    if (line.substr(i, flag.size()) != flag) return false;
    i = skip_blanks(line, i + flag.size());
    if (i >= line.size() || line[i] != '=') return false;
    i = skip_blanks(line, i + 1);
    return i < line.size() && line[i] == '1';
}

std::string_view c4_parent_name(const c4::C4DiagramModel& model, std::string_view name) {
    if (const c4::C4Element* element = model.find_element(name)) return element->parent;
    if (const c4::C4Boundary* boundary = model.find_boundary(name)) return boundary->parent;
    return {};
}

// The chain runs from the name outwards and normally ends with an empty entry for the top level.
std::vector<std::string_view> c4_boundary_chain(const c4::C4DiagramModel& model, std::string_view name) {
    std::vector<std::string_view> chain{name};
    if (name.empty()) return chain;
    // The bound stops parents that form a loop: with two boundaries A and B inside each other the
    // chain ends as A, B, A.
    while (chain.size() <= model.boundaries.size()) {
        const c4::C4Boundary* boundary = model.find_boundary(chain.back());
        const std::string_view next = boundary ? std::string_view(boundary->parent) : std::string_view{};
        chain.push_back(next);
        if (next.empty()) break;
    }
    return chain;
}

const c4::C4Note* c4_linked_record(const c4::C4DiagramModel& model, const c4::C4Relationship& relationship) {
    if (!model.plantuml) return nullptr;
    const auto named = [&](std::string_view name) -> const c4::C4Note* {
        if (name.empty()) return nullptr;
        for (const c4::C4Note& note : model.plantuml->notes) {
            if (note.alias == name) return &note;
        }
        return nullptr;
    };
    // The target end wins over the source end.
    if (const c4::C4Note* note = named(relationship.to)) return note;
    return named(relationship.from);
}

}  // namespace diagram
