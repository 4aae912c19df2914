#include "diagram/statediag/state_model.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/parser/line_utils.hpp"

namespace diagram::statediag {

std::string terminal_state_id(std::string_view scope, bool is_initial, std::int32_t region) {
    std::string id = is_initial ? "[*]_start_" : "[*]_end_";
    id += scope;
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

std::string_view pseudo_state_scope(std::string_view id) noexcept {
    for (std::string_view prefix : {std::string_view("[*]_start_"), std::string_view("[*]_end_")}) {
        if (!id.starts_with(prefix)) continue;
        std::string_view rest = id.substr(prefix.size());
        const std::size_t mark = rest.rfind("_r");
        if (mark != std::string_view::npos && mark + 2 < rest.size() &&
            rest.find_first_not_of("0123456789", mark + 2) == std::string_view::npos) {
            rest = rest.substr(0, mark);
        }
        return rest;
    }
    for (std::string_view prefix : {std::string_view("[H*]_"), std::string_view("[H]_")}) {
        if (id.starts_with(prefix)) return id.substr(prefix.size());
    }
    return {};
}

bool edge_label_style_is_node(const std::vector<std::string>& lines) {
    bool result = false;
    for (const std::string& line : lines) {
        std::vector<std::string_view> words;
        std::size_t at = 0;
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
        result = parser::iequals_ascii(words[2], "node");
    }
    return result;
}

StateInfo::StateInfo(const StateInfo&) = default;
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
