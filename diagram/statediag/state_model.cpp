/*
 * Builds and takes apart the ids that stand for start, end and history states, and answers small
 * queries over a parsed model. An id is a fixed prefix, then the scope it belongs to, then for
 * start and end states an optional region suffix. The builders and the readers below share those
 * prefixes as literals, so a prefix changed in one place has to change in the tests, the substr
 * offsets and the label lookup too. The queries take the model by const reference and leave it
 * unchanged.
 */
#include "diagram/statediag/state_model.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "diagram/parser/line_utils.hpp"

namespace diagram::statediag {

std::string terminal_state_id(std::string_view scope, bool is_initial, std::int32_t region) {
    std::string id = is_initial ? "[*]_start_" : "[*]_end_";
    id += scope;
    // Region 0 gets no suffix, so a scope with a single region keeps the short id. Scope "A" with
    // region 2 gives "[*]_start_A_r2", which strip_region_suffix cuts back to "A".
    if (region > 0) {
        id += "_r";
        id += std::to_string(region);
    }
    return id;
}

std::string history_state_id(std::string_view scope, bool deep) {
    std::string id = deep ? "[H*]_" : "[H]_";
    id += scope;
    return id;
}

std::string note_id(std::uint64_t position) { return "__note_" + std::to_string(position); }

bool is_terminal_state_id(std::string_view id) noexcept {
    return id.starts_with("[*]_start_") || id.starts_with("[*]_end_");
}

bool is_history_state_id(std::string_view id) noexcept {
    return id.starts_with("[H*]_") || id.starts_with("[H]_");
}

bool is_pseudo_state_id(std::string_view id) noexcept { return is_terminal_state_id(id) || is_history_state_id(id); }

// Both the kind and the id have to agree: a state of kind Start whose id lacks the prefix is
// treated as an ordinary state.
bool is_pseudo_state(const StateInfo& state) noexcept {
    switch (state.kind) {
        case StateKind::Start:
        case StateKind::End:
        case StateKind::History:
        case StateKind::DeepHistory: return is_pseudo_state_id(state.id);
        default: return false;
    }
}

// Cuts a trailing "_r" plus digits. "Foo_r2" gives "Foo", while "Foo_r" (no digits) and "Foo_rx2"
// (not all digits) come back whole. The result is a view into the argument.
std::string_view strip_region_suffix(std::string_view text) noexcept {
    if (text.size() < 2) return text;
    const std::size_t mark = text.rfind("_r", text.size() - 2);
    if (mark == std::string_view::npos || mark + 2 == text.size()) return text;
    if (text.find_first_not_of("0123456789", mark + 2) != std::string_view::npos) return text;
    return text.substr(0, mark);
}

std::string_view pseudo_state_scope(std::string_view id) noexcept {
    // The offsets are the prefix lengths: 10, 8, 5 and 4. History ids carry no region suffix, so
    // their scope is returned uncut.
    if (id.starts_with("[*]_start_")) return strip_region_suffix(id.substr(10));
    if (id.starts_with("[*]_end_")) return strip_region_suffix(id.substr(8));
    if (id.starts_with("[H*]_")) return id.substr(5);
    if (id.starts_with("[H]_")) return id.substr(4);
    return {};
}

std::string_view pseudo_state_label(std::string_view id) noexcept {
    if (is_terminal_state_id(id)) return "[*]";
    if (id.starts_with("[H*]_")) return "[H*]";
    if (id.starts_with("[H]_")) return "[H]";
    return id;
}

std::string next_default_state_name(const StateDiagramModel& model) {
    // The views point into the ids of the model, which stays unchanged while the set lives. With
    // State1 and State3 present the result is "State2".
    std::unordered_set<std::string_view> taken;
    taken.reserve(model.states.size());
    for (const StateInfo& state : model.states) {
        if (state.id.starts_with("State")) taken.insert(state.id);
    }
    // At most one candidate per state is taken, so the walk ends.
    for (std::size_t n = 1;; ++n) {
        std::string candidate = "State" + std::to_string(n);
        if (!taken.contains(candidate)) return candidate;
    }
}

// The returned pointers refer to entries inside the model, so they are valid only while those
// entries stay in place. Sorting by line, then by name, makes the order independent of how the map
// iterates.
std::vector<const ClassDef*> ordered_style_classes(const StateDiagramModel& model) {
    std::vector<const ClassDef*> defs;
    for (const auto& [name, def] : model.class_defs) {
        if (!def.included) defs.push_back(&def);
    }
    std::sort(defs.begin(), defs.end(), [](const ClassDef* a, const ClassDef* b) {
        return a->line != b->line ? a->line < b->line : a->name < b->name;
    });
    return defs;
}

bool edge_label_style_is_node(const std::vector<std::string>& lines) {
    bool result = false;
    for (const std::string& line : lines) {
        std::vector<std::string_view> words;
        std::size_t at = 0;
        // Reads up to four words, so that a line with a fourth word is told apart from one with
        // exactly three and is passed over.
        while (words.size() <= 3) {
            at = line.find_first_not_of(" \t", at);
            if (at == std::string::npos) break;
            const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
            words.push_back(std::string_view(line).substr(at, end - at));
            at = end;
        }
        if (words.size() != 3 || !parser::iequals_ascii(words[0], "skinparam") ||
            !parser::iequals_ascii(words[1], "stateDiagramEdgeLabelStyle")) {
            continue;
        }
        // The last matching line wins: a later value other than "node" turns the result back to
        // false.
        result = parser::iequals_ascii(words[2], "node");
    }
    return result;
}

StateInfo::StateInfo(const StateInfo&) = default;
// The noexcept matters for growth: std::vector moves copyable elements when it reallocates only if
// their move constructor cannot throw, and copies them otherwise.
StateInfo::StateInfo(StateInfo&&) noexcept = default;
StateInfo& StateInfo::operator=(const StateInfo&) = default;
StateInfo& StateInfo::operator=(StateInfo&&) noexcept = default;
StateInfo::~StateInfo() = default;

CompositeInfo::CompositeInfo(const CompositeInfo&) = default;
CompositeInfo::CompositeInfo(CompositeInfo&&) noexcept = default;
CompositeInfo& CompositeInfo::operator=(const CompositeInfo&) = default;
CompositeInfo& CompositeInfo::operator=(CompositeInfo&&) noexcept = default;
CompositeInfo::~CompositeInfo() = default;

StateDiagramModel::StateDiagramModel(const StateDiagramModel&) = default;
StateDiagramModel::StateDiagramModel(StateDiagramModel&&) noexcept = default;
StateDiagramModel& StateDiagramModel::operator=(const StateDiagramModel&) = default;
StateDiagramModel& StateDiagramModel::operator=(StateDiagramModel&&) noexcept = default;
StateDiagramModel::~StateDiagramModel() = default;

}  // namespace diagram::statediag
