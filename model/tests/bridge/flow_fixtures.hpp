/*
 * Shared helpers for the import tests: one part builds a diagram graph from names, the other
 * imports such a graph into a document it owns. That document starts with the single view "v", and
 * each run writes to it, so a second run on the same importer acts as a reimport. The random
 * generator also carries on from run to run, from a fixed seed that makes results repeatable.
 */
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "diagram/graph.hpp"
#include "model/bridge/flow_import.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace flow_test {

inline model::CanonicalDocument document_with_view(const std::string& view_id = "v") {
    model::CanonicalDocument document;
    document.id = "doc";
    model::View view;
    view.id = view_id;
    document.add_view(std::move(view));
    return document;
}

// Builds graphs by name: nodes are made on first mention.
struct GraphBuilder {
    diagram::DiagramGraph graph;

    std::uint32_t node(const std::string& name, const std::string& label = {}) {
        // A known name returns the existing node and the label is ignored, so a label must be
        // given at the first mention.
        if (const diagram::DiagramNode* found = graph.find_node_by_name(name)) return found->id;
        diagram::DiagramNode n;
        n.name = name;
        n.label = label;
        return graph.add_node(std::move(n));
    }
    std::uint32_t edge(const std::string& from, const std::string& to, const std::string& label = {}) {
        diagram::DiagramEdge e;
        e.from = node(from);
        e.to = node(to);
        e.label = label;
        return graph.add_edge(std::move(e));
    }
    std::uint32_t subgraph(const std::string& name, const std::vector<std::string>& members,
                           diagram::SubgraphKind kind = diagram::SubgraphKind::Plain, std::uint32_t parent = 0) {
        diagram::DiagramSubgraph s;
        s.name = name;
        s.label = name;
        s.kind = kind;
        s.parent_id = parent;
        s.framed = 1;
        // A name given twice is listed twice as a member, both entries holding the same node id.
        for (const std::string& m : members) s.members.push_back(node(m));
        return graph.add_subgraph(std::move(s));
    }
    // A node standing for the subgraph of that name.
    std::uint32_t proxy(const std::string& name) {
        // Unlike node(), this does no lookup by name first.
        diagram::DiagramNode n;
        n.name = name;
        n.hidden = 1;
        return graph.add_node(std::move(n));
    }
};

struct Importer {
    model::CanonicalDocument document = document_with_view();
    std::mt19937 random{7};

    app::model_bridge::DiagramImportSummary run(const diagram::DiagramGraph& graph,
                                                const diagram::parser::flowchart::FlowchartExtras* extras = nullptr) {
        return app::model_bridge::diagram_to_model(graph, document, "v", 1700000000000ull, random, extras, {}, {});
    }
    const model::View& view() const { return *document.find_view("v"); }
    model::View& mutable_view() { return *document.find_mutable_view("v"); }
    model::ResolvedView resolved() const { return model::resolve_view(document, "v", {}); }
    // Returns the first match in document order. The pointer leads into the document, so copy what
    // you need before the next run.
    const model::Element* element_named(const std::string& import_name) const {
        for (const model::Element& e : document.elements()) {
            if (model::find_property(e.properties, "import_name") == import_name) return &e;
        }
        return nullptr;
    }
};

}  // namespace flow_test
