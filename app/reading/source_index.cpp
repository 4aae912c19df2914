/*
 * Ties source lines to statement keys and keys back to their first line. read_source_keys reads
 * the text and spreads each statement span over its lines, keeping the document's own lines apart
 * from included ones. SourceIndex is built from such maps; when a graph is given, names of label
 * anchors are first replaced by the nodes they label. Spans count lines from one, the maps from
 * zero.
 */
#include "app/reading/source_index.hpp"

#include <algorithm>
#include <random>

#include "app/reading/read_text.hpp"
#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"

namespace app {

namespace {

// Gantt keys come straight from read_gantt_text; other types go through a full finish_reading, of
// which only the keys are kept. Either way they count in expanded lines.
diagram::text::StatementKeyMap statement_keys_of(const std::string& text, const std::string& path,
                                                 const PreparedSource& source) {
    const bool gantt = source.diagram_type == diagram::DiagramType::Gantt;
    if (gantt || source.diagram_type == diagram::DiagramType::PlantumlGantt) {
        const std::string& as_read = source.expanded ? source.text : text;
        const diagram::text::Dialect dialect = gantt ? diagram::text::Dialect::mermaid : diagram::text::Dialect::plantuml;
        return read_gantt_text(as_read, dialect, &source.front_matter, &source.lines).statement_keys;
    }
    // Seeded and without ids in use: the keys do not depend on the ids.
    const ReadingOptions options{0, "Imported View", path, {}};
    std::mt19937 random(0);
    return std::move(finish_reading(text, source, options, random).statement_keys);
}

void add_first_lines(std::unordered_map<std::string, int>& key_lines, const LineMap& line_keys) {
    for (const auto& [line, key] : line_keys) {
        auto [it, inserted] = key_lines.try_emplace(key, line);
        if (!inserted) it->second = std::min(it->second, line);
    }
}

// Label anchor name to the name of the node it labels.
std::unordered_map<std::string, std::string> label_anchor_targets(const diagram::DiagramGraph& graph) {
    std::unordered_map<std::string, std::string> targets;
    // The activity structure is built only if there is an anchor to resolve.
    const bool any = std::any_of(graph.nodes.begin(), graph.nodes.end(), [](const diagram::DiagramNode& node) {
        return node.activity_role() == diagram::ActivityRole::LabelAnchor;
    });
    if (!any) return targets;
    const diagram::ActivityStructure structure(graph);
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.activity_role() != diagram::ActivityRole::LabelAnchor || node.name.empty()) continue;
        const diagram::DiagramNode* labelled = structure.resolve_label_anchor(node);
        // An anchor that leads to no named node gets no entry, so its lines keep the anchor's own
        // name.
        if (labelled != nullptr && !labelled->name.empty()) targets.emplace(node.name, labelled->name);
    }
    return targets;
}

// Changes keys and leaves lines alone. Each key is looked up once, so a target is not followed
// further.
void redirect_keys(LineMap& line_keys, const std::unordered_map<std::string, std::string>& targets) {
    if (targets.empty()) return;
    for (auto& [line, key] : line_keys) {
        if (auto it = targets.find(key); it != targets.end()) key = it->second;
    }
}

}  // namespace

SourceKeyReading read_source_keys(const std::string& text, const std::string& path,
                                  const diagram::parser::IncludeResolver& reader) {
    SourceKeyReading reading;
    if (text.empty()) return reading;
    const PreparedSource source = prepare_reading_source(text, path, reader);
    reading.expanded = source.expanded;
    const diagram::text::StatementKeyMap keys = statement_keys_of(text, path, source);
    // Spans are sorted by their first line: a statement inside a block
    // claims its lines after the block did.
    for (const diagram::text::StatementSpan& span : keys.spans) {
        if (span.key.empty() || span.first_line < 1) continue;
        for (int line = span.first_line; line <= std::max(span.first_line, span.last_line); ++line) {
            const auto index = static_cast<std::size_t>(line - 1);
            if (!source.expanded) {
                reading.line_keys.insert_or_assign(line - 1, span.key);
                continue;
            }
            // Later lines of the span would lie outside too, so the whole span ends here.
            if (index >= source.document_lines.size() || index >= source.line_origins.size()) break;
            const int document_line = source.document_lines[index] - 1;
            if (source.line_origins[index] == -1) {
                reading.line_keys.insert_or_assign(document_line, span.key);
            } else {
                // Several included lines can share one document line, and the first key to reach
                // it stays. Own lines do the opposite and keep the last.
                reading.secondary_line_keys.try_emplace(document_line, span.key);
            }
        }
    }
    return reading;
}

// key_lines is derived from line_keys, so the two are emptied together.
void SourceIndex::clear() {
    line_keys.clear();
    key_lines.clear();
}

SourceIndex SourceIndex::from_line_keys(LineMap line_keys) {
    SourceIndex index;
    index.line_keys = std::move(line_keys);
    // Reads the map from the index, as the parameter has been moved from.
    add_first_lines(index.key_lines, index.line_keys);
    return index;
}

SourceIndex SourceIndex::from_line_keys_and_graph(LineMap line_keys, const LineMap& secondary,
                                                  const diagram::DiagramGraph& graph) {
    const std::unordered_map<std::string, std::string> targets = label_anchor_targets(graph);
    // Comes before the index is built, so that key_lines holds the final names.
    redirect_keys(line_keys, targets);
    SourceIndex index = from_line_keys(std::move(line_keys));
    LineMap further = secondary;
    redirect_keys(further, targets);
    std::unordered_map<std::string, int> further_lines;
    add_first_lines(further_lines, further);
    index.key_lines.merge(further_lines);  // keys the first map has stay as they are
    return index;
}

}  // namespace app
