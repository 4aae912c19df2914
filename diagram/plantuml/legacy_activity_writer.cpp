#include "diagram/plantuml/legacy_activity.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "diagram/text/plantuml_label_text.hpp"

namespace diagram::plantuml {

namespace {

constexpr std::uint8_t kLegacyDocumentKind = 13;

using GuardEdges = std::vector<const DiagramEdge*>;  // guard index -> the edge it labels

std::optional<std::size_t> guard_index(const nlohmann::json& record) {
    if (record.size() < 2) return std::nullopt;
    const nlohmann::json& index = record[1];
    if (index.is_number_unsigned()) return index.get<std::size_t>();
    if (index.is_number_integer() && index.get<std::int64_t>() >= 0) {
        return static_cast<std::size_t>(index.get<std::int64_t>());
    }
    return std::nullopt;
}

// Appends the current text of one record; false when the record does not fit
// the graph or is not of a known shape.
bool append_record(const nlohmann::json& record, const DiagramGraph& graph, const GuardEdges& guards,
                   std::string& out) {
    if (!record.is_array() || record.empty() || !record[0].is_string()) return false;
    const std::string& kind = record[0].get_ref<const std::string&>();
    if (kind == "title") {
        out += graph.title;
        return true;
    }
    if (record.size() == 1) return false;
    if (kind == "guard") {
        if (const std::optional<std::size_t> index = guard_index(record)) {
            if (*index >= guards.size() || guards[*index] == nullptr) return false;
            out += escape_line_text(guards[*index]->label);
            return true;
        }
    }
    if (!record[1].is_string()) return false;
    const std::string& name = record[1].get_ref<const std::string&>();
    if (kind == "partition") {
        const DiagramSubgraph* subgraph = graph.find_subgraph_by_name(name);
        if (subgraph == nullptr) return false;
        out += subgraph->label;
        return true;
    }
    const DiagramNode* node = graph.find_node_by_name(name);
    if (node == nullptr) return false;
    const bool raw = record.size() == 3 && record[2].is_boolean() && record[2].get<bool>();
    const std::string text = raw ? node->label : escape_line_text(node->label);
    if (kind == "action") {
        out.push_back('"');
        out += text;
        out.push_back('"');
        return true;
    }
    if (kind == "note" || kind == "condition") {
        out += text;
        return true;
    }
    return false;
}

std::optional<std::string> fill_map(const nlohmann::json& map, const DiagramGraph& graph, const GuardEdges& guards) {
    std::string out;
    for (const nlohmann::json& element : map) {
        if (element.is_string()) {
            out += element.get_ref<const std::string&>();
        } else if (!append_record(element, graph, guards, out)) {
            return std::nullopt;
        }
    }
    return out;
}

std::string_view node_name(const DiagramGraph& graph, std::uint32_t id) noexcept {
    const DiagramNode* node = graph.find_node(id);
    return node != nullptr ? std::string_view(node->name) : std::string_view();
}

// For each edge of the text's own reading, the graph's edge between the same
// two nodes (parallel edges in order); empty when some edge has no partner or
// the graph has edges the text does not write.
std::optional<GuardEdges> match_edges(const DiagramGraph& written, const DiagramGraph& graph) {
    if (written.edges.size() != graph.edges.size()) return std::nullopt;
    using Ends = std::pair<std::string_view, std::string_view>;
    std::map<Ends, std::vector<const DiagramEdge*>> by_ends;
    for (auto it = graph.edges.rbegin(); it != graph.edges.rend(); ++it) {
        by_ends[{node_name(graph, it->from), node_name(graph, it->to)}].push_back(&*it);
    }
    GuardEdges matched;
    matched.reserve(written.edges.size());
    for (const DiagramEdge& edge : written.edges) {
        const auto found = by_ends.find({node_name(written, edge.from), node_name(written, edge.to)});
        if (found == by_ends.end() || found->second.empty()) return std::nullopt;
        matched.push_back(found->second.back());
        found->second.pop_back();
    }
    return matched;
}

bool carries_own_text(const DiagramNode& node) noexcept {
    const ActivityRole role = node.activity_role();
    return role == ActivityRole::None || role == ActivityRole::IfCond;
}

// The text's reading holds the graph: the same nodes, subgraphs and title,
// and every label the text carries equal to the graph's.
bool reproduces(const DiagramGraph& written, const DiagramGraph& graph, const GuardEdges& matched) {
    if (written.nodes.size() != graph.nodes.size() || written.subgraphs.size() != graph.subgraphs.size()) return false;
    if (written.title != graph.title) return false;
    for (const DiagramNode& node : written.nodes) {
        const DiagramNode* own = graph.find_node_by_name(node.name);
        if (own == nullptr) return false;
        if (carries_own_text(node) && own->label != node.label) return false;
    }
    for (std::size_t i = 0; i < written.edges.size(); ++i) {
        if (matched[i]->label != written.edges[i].label) return false;
    }
    for (const DiagramSubgraph& subgraph : written.subgraphs) {
        const DiagramSubgraph* own = graph.find_subgraph_by_name(subgraph.name);
        if (own == nullptr || own->label != subgraph.label) return false;
    }
    return true;
}

bool is_empty_graph(const DiagramGraph& graph) noexcept {
    return graph.nodes.empty() && graph.edges.empty() && graph.subgraphs.empty();
}

text::TextDocument refused() {
    text::TextDocument document;
    document.notes.push_back(text::WriteNote{std::string(), std::string(kLegacyWriteRefused),
                                             text::WriteNoteCode::WriteRefused});
    return document;
}

struct ReadBack {
    DiagramGraph written;  // the text's own reading
    GuardEdges guards;     // per edge of it, the graph's edge between the same two nodes
};

// None when the text does not read, or its edges and the graph's do not pair up.
std::optional<ReadBack> read_back(const std::string& text, const DiagramGraph& graph) {
    parser::plantuml::LegacyActivityReading reading = parser::plantuml::read_legacy_activity(text);
    if (!reading.result.diagnostics.empty()) return std::nullopt;
    std::optional<GuardEdges> guards = match_edges(reading.result.graph, graph);
    if (!guards) return std::nullopt;
    return ReadBack{std::move(reading.result.graph), std::move(*guards)};
}

// The text the map gives for the graph, with each guard written from the
// edge between the guard's own two nodes; empty when the text would not read
// back as this graph.
std::optional<std::string> reproduce(const nlohmann::json& map, const DiagramGraph& graph) {
    GuardEdges guards;
    guards.reserve(graph.edges.size());
    for (const DiagramEdge& edge : graph.edges) guards.push_back(&edge);
    std::optional<std::string> text = fill_map(map, graph, guards);
    if (!text) return std::nullopt;
    if (text->empty() && is_empty_graph(graph)) return text;
    std::optional<ReadBack> back = read_back(*text, graph);
    if (!back || back->guards != guards) {
        // The edges moved in the list, or a label taken by position broke
        // the text: find the guards' edges from the arrows alone (written
        // with every guard empty; labels never move arrows).
        static const DiagramEdge unlabelled;
        const std::optional<std::string> bare = fill_map(map, graph, GuardEdges(graph.edges.size(), &unlabelled));
        if (!bare) return std::nullopt;
        const std::optional<ReadBack> arrows = read_back(*bare, graph);
        if (!arrows) return std::nullopt;
        guards = arrows->guards;
        text = fill_map(map, graph, guards);
        if (!text) return std::nullopt;
        back = read_back(*text, graph);
        if (!back || back->guards != guards) return std::nullopt;
    }
    return reproduces(back->written, graph, back->guards) ? text : std::nullopt;
}

}  // namespace

text::TextDocument write_legacy_activity_text(const DiagramGraph& graph, std::string_view statements_text) {
    const nlohmann::json map = nlohmann::json::parse(statements_text, nullptr, false);
    if (map.is_discarded() || !map.is_array()) return refused();
    std::optional<std::string> text = reproduce(map, graph);
    if (!text) return refused();
    text::TextDocument document;
    text::statements_of_part(document.parts, text::document_part::body)
        .push_back(text::make_multiline_statement(kLegacyDocumentKind, std::string(), *text));
    return document;
}

}  // namespace diagram::plantuml
