// Pins the complete output of the flowchart bridge, both directions, over a
// set of diagrams and edit sequences, as dumps in tests/data/pinned/; any
// change in documents, graphs, overrides or summaries shows there.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "diagram/mermaid/flowchart_reader.hpp"
#include "flow_fixtures.hpp"
#include "model/bridge/flow_carry_over.hpp"
#include "model/bridge/flow_export.hpp"
#include "model/bridge/flow_style.hpp"
#include "tests/support/pinned_dump.hpp"

namespace {

using app::model_bridge::DiagramImportSummary;
using diagram::parser::flowchart::FlowchartExtras;

// Gathers the dump as text. line() adds the newline itself, so format strings carry none.
class Dump {
public:
    template <typename... Args>
    void line(fmt::format_string<Args...> format, Args&&... args) {
        text_ += fmt::format(format, std::forward<Args>(args)...);
        text_ += '\n';
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

std::string vec(const glm::vec4& v) { return fmt::format("({},{},{},{})", v.x, v.y, v.z, v.w); }
std::string vec(const glm::vec2& v) { return fmt::format("({},{})", v.x, v.y); }

// Prints "-" for an unset value, which keeps it apart from a stored zero. Vectors go through vec
// and enums print as their number.
template <typename T>
std::string opt(const std::optional<T>& value) {
    if (!value) return "-";
    if constexpr (std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::vec2>) {
        return vec(*value);
    } else if constexpr (std::is_enum_v<T>) {
        return fmt::format("{}", fmt::underlying(*value));
    } else {
        // The unary plus promotes small types to int, so a bool prints as 1 rather than true and a
        // char as its code.
        return fmt::format("{}", +*value);
    }
}

// Hash maps have no fixed order, so pairs are turned into text and sorted before printing. Numbers
// sort as text here, with 10 before 2; use dump_by_id where numeric order is wanted.
template <typename Map>
std::vector<std::pair<std::string, std::string>> sorted_pairs(const Map& map) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : map) out.emplace_back(fmt::format("{}", key), fmt::format("{}", value));
    std::sort(out.begin(), out.end());
    return out;
}

void dump_properties(Dump& dump, const model::PropertyMap& properties) {
    for (const auto& [key, value] : sorted_pairs(properties)) dump.line("    {}={}", key, value);
}

void dump_style(Dump& dump, const diagram::ResolvedStyle& s) {
    // An unset dash array prints "-", an empty one prints nothing, so the two can be told apart in
    // the dump.
    std::string dashes = "-";
    if (s.stroke_dasharray) dashes = fmt::format("{}", fmt::join(*s.stroke_dasharray, ","));
    dump.line("    style {} {} {} {} {} {} {} {}", opt(s.fill), opt(s.stroke), opt(s.color), opt(s.stroke_width),
              dashes, opt(s.fill_opacity), opt(s.stroke_opacity), opt(s.opacity));
    std::optional<int> family;
    if (s.font.family) family = static_cast<int>(*s.font.family);
    dump.line("    font {} {} {} {}", opt(s.font.size), opt(family), opt(s.font.weight), opt(s.font.style));
}

// Elements, relationships and views print in the document's own order, so a reordering shows as a
// change. Properties and layout entries are sorted, because their order carries no meaning.
void dump_document(Dump& dump, const model::CanonicalDocument& document) {
    dump.line("document {}", document.id);
    for (const model::Element& e : document.elements()) {
        dump.line("element {} {} [{}] [{}] [{}] {} {} {}", e.id, static_cast<int>(e.kind), e.name, e.description,
                  fmt::join(e.tags, ","), e.icon, e.colour, e.technology);
        dump_properties(dump, e.properties);
    }
    for (const model::Relationship& r : document.relationships()) {
        dump.line("relationship {} {} {} -> {} [{}] {}", r.id, static_cast<int>(r.kind), r.source, r.target, r.label,
                  r.direction);
        dump_properties(dump, r.properties);
    }
    for (const model::View& v : document.views()) {
        dump.line("view {} {} [{}]", v.id, static_cast<int>(v.type), v.name);
        dump.line("  elements {}", fmt::join(v.element_ids, ","));
        dump.line("  relationships {}", fmt::join(v.relationship_ids, ","));
        dump_properties(dump, v.properties);
        // Sorts the entries by id without copying them. The pointers refer into the view's layout,
        // so the document must not change while they are in use.
        std::map<std::string, const model::NodeLayout*> nodes;
        for (const auto& [id, node] : v.layout.nodes) nodes.emplace(id, &node);
        for (const auto& [id, n] : nodes) {
            dump.line("  node {} {} {} {} {} {} {} {} {} {} {}", id, n->x, n->y, n->w, n->h, n->locked, n->has_position,
                      n->has_size, static_cast<int>(n->origin), n->z_order, n->lock_seeded);
        }
        std::map<std::string, const model::EdgeLayout*> edges;
        for (const auto& [id, edge] : v.layout.edges) edges.emplace(id, &edge);
        for (const auto& [id, e] : edges) {
            std::string points;
            // Waypoints are left in their order, since that order is the route.
            for (const model::LayoutPoint& p : e->waypoints) points += fmt::format("({},{})", p.x, p.y);
            dump.line("  edge {} {} {} {}", id, e->locked, static_cast<int>(e->origin), points);
        }
    }
}

// Names and removed ids are sorted, but relationship_id_by_edge is not: the position in that list
// is the edge index, and sorting would lose the link.
void dump_summary(Dump& dump, const DiagramImportSummary& summary) {
    dump.line("summary {} {} {} {}", summary.elements_created, summary.elements_removed, summary.elements_updated,
              summary.relationships_created);
    for (const auto& [name, id] : sorted_pairs(summary.element_id_by_name)) dump.line("  name {}={}", name, id);
    std::vector<std::string> removed(summary.removed_element_ids.begin(), summary.removed_element_ids.end());
    std::sort(removed.begin(), removed.end());
    dump.line("  removed {}", fmt::join(removed, ","));
    dump.line("  by edge {}", fmt::join(summary.relationship_id_by_edge, ","));
}

// The legend position as the dumps have always shown it: the horizontal
// alignment in the high byte, the vertical one in the low byte.
int packed(const diagram::LegendPosition& position) {
    // The shift binds tighter than the bitwise or: horizontal 1 and vertical 2 give 256 + 2 = 258.
    // The vertical value must stay below 256, or it would run into the high byte.
    return static_cast<int>(position.horizontal) << 8 | static_cast<int>(position.vertical);
}

// Prints each node, edge and subgraph three ways: its own fields, its resolved style, and the
// properties the bridge would write for it. A new field in one of these types shows in the dumps
// only once it is added here, and adding it changes the pinned text.
void dump_graph(Dump& dump, const diagram::DiagramGraph& graph) {
    // Sprites appear only as a count, so a change inside one of them does not show.
    dump.line("graph {} [{}] [{}] [{}] [{}] [{}] {} {} {} [{}] {} {} {} {} sprites={}",
              fmt::underlying(graph.direction), graph.title, graph.header, graph.footer, graph.caption, graph.legend,
              packed(graph.legend_placement), static_cast<int>(graph.label_format), opt(graph.background_color),
              graph.background_image, graph.vertical_if, graph.next_node_id, graph.next_edge_id, graph.next_subgraph_id,
              graph.sprites.size());
    for (const auto& [name, value] : sorted_pairs(graph.opacity_by_name)) dump.line("  opacity {}={}", name, value);
    for (const diagram::DiagramNode& n : graph.nodes) {
        dump.line("node {} {} {} [{}] {} {} {} {} {} {}", n.id, n.name, static_cast<int>(n.shape), n.label, vec(n.fill),
                  vec(n.stroke), n.stroke_width, vec(n.text_color), static_cast<int>(n.stroke_pattern),
                  n.corner_radius);
        dump.line("    {} {} {} {} {} {} {} [{}] {} {} [{}|{}|{}|{}|{}|{}] {} {}", n.hidden, n.container,
                  n.container_override, n.count_badge, n.box_role, n.is_structural, n.is_markdown, n.icon,
                  n.expanded_group, n.locked, n.link_url, n.link_target, n.callback_name, n.callback_args,
                  n.link_tooltip, n.tag_text, opt(n.class_opacity), n.no_default_class);
        if (n.media) {
            dump.line("    media {} {} {} {} {} {} {}", n.media->source, n.media->is_icon,
                      static_cast<int>(n.media->variant), n.media->show_label, n.media->width, n.media->height,
                      static_cast<int>(n.media->form));
        }
        dump_style(dump, n.style);
        // A new element for each node, so that no key written for an earlier node can appear under
        // this one.
        model::Element scratch;
        app::model_bridge::write_node_properties(scratch, n);
        dump_properties(dump, scratch.properties);
    }
    for (const diagram::DiagramEdge& e : graph.edges) {
        dump.line("edge {} {}->{} [{}] {} {} {} {} {} {} {} {} {} {} [{}] {} {} [{}] {} {} [{}]", e.id, e.from, e.to,
                  e.label, static_cast<int>(e.arrow_start), static_cast<int>(e.arrow_end),
                  static_cast<int>(e.line_style), e.min_length, e.attachment, e.attached_node, e.unrouted,
                  vec(e.color), e.width, vec(e.text_color), e.name, e.animation, e.dash_offset, e.interpolate,
                  e.is_markdown, e.source_port_stub, e.relationship_id);
        // Source port first, then target port; an unset port prints no line.
        for (const auto& port : {e.source_port, e.target_port}) {
            if (port) dump.line("    port {} {}", static_cast<int>(port->axis), port->offset);
        }
        dump_style(dump, e.style);
        // The scratch relationship keeps its default kind. Arrow and line keys are left out when
        // they match the defaults of the kind, so what prints here is relative to that kind and
        // not to the relationship the edge came from.
        model::Relationship scratch;
        app::model_bridge::write_edge_style_properties(scratch, e);
        // Activity data is optional, and its writer takes a reference, so it runs only when the
        // value is set.
        if (e.activity_info) app::model_bridge::write_edge_activity_properties(scratch, *e.activity_info);
        dump_properties(dump, scratch.properties);
    }
    for (const diagram::DiagramSubgraph& s : graph.subgraphs) {
        dump.line("subgraph {} {} [{}] {} {} [{}] {} {} {} {} {} {} {} {} [{}] {} {} {}", s.id, s.name, s.label,
                  s.is_markdown, opt(s.direction), fmt::join(s.members, ","), s.parent_id, vec(s.fill), vec(s.fill2),
                  s.gradient, vec(s.stroke), s.stroke_width, static_cast<int>(s.stroke_pattern), vec(s.text_color),
                  s.link_url, static_cast<int>(s.kind), s.framed, opt(s.class_opacity));
        dump_style(dump, s.style);
        model::Element scratch;
        app::model_bridge::write_subgraph_properties(scratch, s);
        dump_properties(dump, scratch.properties);
    }
}

// Sorts by the numeric id, so 2 comes before 10, unlike in sorted_pairs. The tag starts each line
// and tells the sections apart; format turns one value into text.
template <typename Map, typename Format>
void dump_by_id(Dump& dump, const char* tag, const Map& map, Format format) {
    std::map<std::uint32_t, std::string> sorted;
    for (const auto& [id, value] : map) sorted.emplace(id, format(value));
    for (const auto& [id, text] : sorted) dump.line("  {} {} {}", tag, id, text);
}

// Prints the exported graph, then the layout overrides, then the lookups between names, elements,
// edges and relationships.
void dump_build(Dump& dump, const app::model_bridge::FlowDiagramBuild& build) {
    dump_graph(dump, build.graph);
    const diagram::layout::LayoutOverrides& o = build.overrides;
    dump.line("overrides");
    // vec is overloaded, so its bare name cannot be passed to a template; the lambda picks the
    // two-component version.
    auto point = [](const glm::vec2& p) { return vec(p); };
    dump_by_id(dump, "position", o.positions(), point);
    dump_by_id(dump, "size", o.sizes(), point);
    dump_by_id(dump, "waypoints", o.edge_waypoints(), [](const std::vector<glm::vec2>& points) {
        std::string text;
        for (const glm::vec2& p : points) text += vec(p);
        return text;
    });
    dump_by_id(dump, "group", o.group_overrides(), [](const diagram::layout::GroupOverride& g) {
        return fmt::format("{} {} {} {}", g.has_position, vec(g.position), g.has_size, vec(g.size));
    });
    std::vector<std::uint32_t> pinned(o.pinned().begin(), o.pinned().end());
    std::sort(pinned.begin(), pinned.end());
    dump.line("  pinned {}", fmt::join(pinned, ","));
    for (const auto& [name, id] : sorted_pairs(build.element_of_name)) dump.line("  element {}={}", name, id);
    // Copied into a std::map to print in the order of the edge ids.
    std::map<std::uint32_t, std::string> by_edge(build.edge_index.relationship_by_edge.begin(),
                                                 build.edge_index.relationship_by_edge.end());
    for (const auto& [edge, id] : by_edge) dump.line("  relation {}={}", edge, id);
    // The opposite lookup is printed as well, so the dump shows when the two directions stop
    // agreeing.
    for (const auto& [id, edge] : sorted_pairs(build.edge_index.edge_by_relationship)) {
        dump.line("  edge of {}={}", id, edge);
    }
}

// One import followed by one export.
struct Step {
    diagram::DiagramGraph graph;
    // Unset hands the import a null pointer, which is a different input from an extras object
    // without statements.
    std::optional<FlowchartExtras> extras;
    // This list and the next go to the import unchanged; steps that do not set them pass empty
    // lists.
    std::vector<std::string> order_names;
    std::vector<std::string> taken_ids;
    // Unset hands the export a null pointer, an input of its own beside an empty set.
    std::optional<std::unordered_set<std::string>> collapsed;
    bool seed_layout = false;  // store positions and routes before the export
};

// Uses EXPECT because an ASSERT can only return from a void function. On unreadable text the
// failure is recorded along with the text, and a step is still returned.
Step mermaid_step(const std::string& text) {
    auto parsed = diagram::parser::flowchart::read_flowchart(text, 0, "");
    EXPECT_TRUE(diagram::parser::flowchart::flowchart_reading_ok(parsed)) << text;
    Step step;
    step.graph = std::move(parsed.graph);
    step.extras = std::move(parsed.extras);
    return step;
}

// Needs view "v" to exist, so it can run only after an import. The values differ by position in
// the view's lists, so the dumps can show which layout belongs to which element.
void seed_layout(model::CanonicalDocument& document) {
    model::View& view = *document.find_mutable_view("v");
    float x = 0.0f;
    for (std::size_t i = 0; i < view.element_ids.size(); ++i) {
        model::NodeLayout& node = view.layout.nodes[view.element_ids[i]];
        // Adds before it assigns: the nodes stand at 10, 20, 30 and so on, and none at 0.
        node.x = x += 10.0f;
        node.y = 5.0f;
        node.has_position = true;
        // Every third node has a size, while w and h are filled in for all of them, so both states
        // of the flag occur with the same numbers.
        node.has_size = i % 3 == 0;
        node.w = 40.0f;
        node.h = 20.0f;
        // Every fourth node is locked. With the sizes above this yields all combinations: index 0
        // has both, 1 neither, 3 only a size, 4 only the lock.
        node.locked = i % 4 == 0;
        node.origin = model::GeometryOrigin::Stored;
    }
    // Routes every other relationship and leaves the rest without waypoints. The second point
    // moves with the index: at i = 2 it is (5,4).
    for (std::size_t i = 0; i < view.relationship_ids.size(); i += 2) {
        const model::Relationship* relationship = document.find_relationship(view.relationship_ids[i]);
        // Checked before the lookup below, because indexing the map would create an entry for a
        // relationship that should have none.
        if (relationship == nullptr || relationship->kind != model::RelationshipKind::Flow) continue;
        model::EdgeLayout& edge = view.layout.edges[view.relationship_ids[i]];
        edge.waypoints = {{1.0f, 2.0f}, {3.0f + static_cast<float>(i), 4.0f}};
        edge.origin = model::GeometryOrigin::Stored;
    }
}

// One importer serves all steps, so each import works on the document the step before left behind.
// The order of the steps is therefore part of what is tested, and changing one step can alter the
// dump of those after it.
std::string run_steps(std::vector<Step>& steps) {
    flow_test::Importer importer;
    Dump dump;
    for (Step& step : steps) {
        const DiagramImportSummary summary =
            app::model_bridge::diagram_to_model(step.graph, importer.document, "v", 1700000000000ull, importer.random,
                                                step.extras ? &*step.extras : nullptr, step.order_names,
                                                step.taken_ids);
        dump_summary(dump, summary);
        // Comes after the import, which creates the view, and before the dump and the export, so
        // the stored layout appears in both.
        if (step.seed_layout) seed_layout(importer.document);
        dump_document(dump, importer.document);
        const model::ResolvedView resolved = importer.resolved();
        dump_build(dump, app::model_bridge::view_to_diagram(resolved, step.collapsed ? &*step.collapsed : nullptr, {}));
    }
    return dump.text();
}

// Chains of ten, a subgraph per forty nodes, cross edges and repeated
// labels, so that ids need suffixes and relationships share ends.
diagram::DiagramGraph chain_graph(int count, int label_variety, std::uint32_t seed) {
    // The standard fixes the numbers this generator yields for a seed, but not those of the
    // distributions, hence the plain remainder below. Labels are drawn first, then cross edges; an
    // extra draw would shift all later values and with them the pinned dumps.
    std::mt19937 random(seed);
    diagram::DiagramGraph graph;
    for (int i = 0; i < count; ++i) {
        diagram::DiagramNode node;
        node.name = fmt::format("n{}", i);
        // label_variety must be above zero, as it is a divisor. With 30 nodes and 4 possible
        // labels, repeats are certain.
        node.label = fmt::format("Step {}", static_cast<int>(random() % static_cast<std::uint32_t>(label_variety)));
        // Diamonds fall on indexes 0, 7, 14 and so on, fills on 0, 11, 22; a node has both at 0
        // and 77.
        if (i % 7 == 0) node.shape = model::NodeShape::Diamond;
        if (i % 11 == 0) node.fill = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
        graph.add_node(std::move(node));
    }
    for (int i = 0; i + 1 < count; ++i) {
        diagram::DiagramEdge edge;
        // Counts on node i having received id i + 1 in the loop above, so edge i joins node i to
        // the next one.
        edge.from = static_cast<std::uint32_t>(i + 1);
        edge.to = static_cast<std::uint32_t>(i + 2);
        // Every tenth edge gets a label: i = 9 gives "next 0", 19 gives "next 1", 29 gives "next
        // 2", then it starts over.
        if (i % 10 == 9) edge.label = fmt::format("next {}", i % 3);
        graph.add_edge(std::move(edge));
        if (i % 5 == 0) {
            diagram::DiagramEdge cross;
            cross.from = static_cast<std::uint32_t>(i + 1);
            // The target lies between 1 and count. It may be the source itself or the next node in
            // the chain, so self loops and parallel edges can occur.
            cross.to = static_cast<std::uint32_t>(random() % static_cast<std::uint32_t>(count) + 1);
            cross.line_style = model::LineStyle::Dashed;
            // The index is a multiple of five here, so the arrowheads alternate: filled at 0 and
            // 10, none at 5 and 15.
            cross.arrow_end = i % 2 ? model::Arrowhead::None : model::Arrowhead::Filled;
            graph.add_edge(std::move(cross));
        }
    }
    // One subgraph for each forty nodes begun: 30 nodes give one, 150 give four, 260 give seven.
    for (int g = 0; g * 40 < count; ++g) {
        diagram::DiagramSubgraph subgraph;
        subgraph.name = fmt::format("g{}", g);
        // Odd groups all share the label "Group", so the names are what tells them apart.
        subgraph.label = g % 2 ? "Group" : fmt::format("Group {}", g);
        subgraph.framed = 1;
        // Group 2 gets parent id 2, which is group 1, as subgraph ids also start at 1. Zero means
        // no parent.
        subgraph.parent_id = g % 3 == 2 ? static_cast<std::uint32_t>(g) : 0;
        if (g % 4 == 3) subgraph.kind = diagram::SubgraphKind::ConcurrencyLane;
        // The last group may be short: with 150 nodes, group 3 holds the ids 121 to 150.
        for (int i = g * 40; i < count && i < g * 40 + 40; ++i) subgraph.members.push_back(static_cast<std::uint32_t>(i + 1));
        graph.add_subgraph(std::move(subgraph));
    }
    return graph;
}

// The graph with every third node dropped and some labels changed.
diagram::DiagramGraph edited(const diagram::DiagramGraph& graph) {
    diagram::DiagramGraph out;
    // Maps old node ids to new ones. With node 3 dropped, old node 4 becomes new node 3, so every
    // id taken over from the old graph has to go through this map.
    std::map<std::uint32_t, std::uint32_t> kept;
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.id % 3 == 0) continue;
        diagram::DiagramNode copy = node;
        // Cleared so that the new graph hands out its own id, which add_node returns.
        copy.id = 0;
        // Applies to kept ids such as 5, 10 and 20; 15 is already gone as a multiple of three.
        if (node.id % 5 == 0) copy.label += " changed";
        kept[node.id] = out.add_node(std::move(copy));
    }
    // The new nodes share a label that the chain can also draw, so they differ from older nodes by
    // name only.
    for (int i = 0; i < 5; ++i) {
        diagram::DiagramNode fresh;
        fresh.name = fmt::format("new{}", i);
        fresh.label = "Step 1";
        out.add_node(std::move(fresh));
    }
    for (const diagram::DiagramEdge& edge : graph.edges) {
        // Edges that lost an end are dropped. The check uses count because kept[...] would insert
        // a zero id for a missing node.
        if (kept.count(edge.from) == 0 || kept.count(edge.to) == 0) continue;
        diagram::DiagramEdge copy = edge;
        copy.id = 0;
        copy.from = kept[edge.from];
        copy.to = kept[edge.to];
        out.add_edge(std::move(copy));
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        // Leaves out the second subgraph, g1, while its surviving members stay in the graph.
        if (subgraph.id == 2) continue;
        diagram::DiagramSubgraph copy = subgraph;
        copy.id = 0;
        // The old parent id refers to the old numbering, so the copies all become top-level
        // groups.
        copy.parent_id = 0;
        copy.members.clear();
        for (std::uint32_t member : subgraph.members) {
            if (kept.count(member) != 0) copy.members.push_back(kept[member]);
        }
        out.add_subgraph(std::move(copy));
    }
    return out;
}

// Four imports over one document: the graph, the same graph again with a stored layout, the edited
// graph with g0 collapsed, and the first graph once more. The last step brings back what the edit
// removed.
std::vector<Step> generated_steps(int count, int label_variety, std::uint32_t seed) {
    std::vector<Step> steps(4);
    steps[0].graph = chain_graph(count, label_variety, seed);
    steps[1].graph = steps[0].graph;
    steps[1].seed_layout = true;
    steps[2].graph = edited(steps[0].graph);
    steps[2].collapsed = std::unordered_set<std::string>{"g0"};
    steps[3].graph = steps[0].graph;
    return steps;
}

// Three versions of one diagram. The second drops c, d, e and the inner group and adds f; the
// third also drops f, the group s and the class statements.
std::vector<Step> mermaid_steps() {
    std::vector<Step> steps;
    // Holds two identical edges from b to a and a loop on a, so relationships with the same ends
    // and label must be kept apart.
    steps.push_back(mermaid_step(
        "flowchart LR\n"
        "  a[Start] --> b{Choice}\n"
        "  b -->|yes| c([Done])\n"
        "  b -->|no| a\n"
        "  b -->|no| a\n"
        "  a --> a\n"
        "  subgraph s [Group]\n"
        "    b\n"
        "    subgraph t [Inner]\n"
        "      c\n"
        "    end\n"
        "  end\n"
        "  d[Start] -.-> e[(Store)]\n"
        "  style a fill:#f00,stroke:#00f,stroke-width:3px\n"
        "  classDef hot stroke:#0f0,color:#123456\n"
        "  class b,d hot\n"
        "  linkStyle 1 stroke:#ff0\n"));
    // steps.back() is the step just pushed, so this line has to stay right after its push_back.
    steps.back().seed_layout = true;
    steps.push_back(mermaid_step(
        "flowchart TB\n"
        "  a[Begin] --> b{Choice}\n"
        "  b ==> f[Start]\n"
        "  f --- a\n"
        "  subgraph s [Group]\n"
        "    b\n"
        "  end\n"
        "  classDef hot stroke:#0f0\n"
        "  class f hot\n"));
    steps.back().collapsed = std::unordered_set<std::string>{"s"};
    steps.push_back(mermaid_step("flowchart TB\n  a[Begin] --> b{Choice}\n  b --> a\n"));
    return steps;
}

// Uses names that differ only in case, repeated edges without labels, and ids that are taken
// beforehand, then replaces the graph by a smaller one.
std::vector<Step> named_steps() {
    flow_test::GraphBuilder first;
    first.edge("Api", "api", "call");
    first.edge("api", "Api", "call");
    first.edge("x", "con", "");
    first.edge("x", "con", "");
    first.subgraph("lanes", {"x", "con"}, diagram::SubgraphKind::ConcurrencyLane);
    first.subgraph("outer", {"Api"});
    // The id is copied out at once, because adding another subgraph may move the storage that the
    // found pointer refers to.
    const std::uint32_t outer = first.graph.find_subgraph_by_name("outer")->id;
    first.subgraph("inner", {"api"}, diagram::SubgraphKind::Plain, outer);
    first.proxy("inner");
    std::vector<Step> steps(3);
    steps[0].graph = first.graph;
    // These ids equal node names and an edge label of the graph, so the import meets ids that are
    // already in use.
    steps[0].taken_ids = {"api", "x", "call", "element-2"};
    // Lists con before x, while the graph mentions x first.
    steps[0].order_names = {"con", "x"};
    steps[1].graph = first.graph;
    steps[1].seed_layout = true;
    // The same graph as before with another name order and no taken ids, so only these inputs and
    // the stored layout differ.
    steps[1].order_names = {"inner", "Api"};
    flow_test::GraphBuilder second;
    second.edge("api", "x", "call");
    second.edge("y", "", "");
    second.subgraph("outer", {"api", "y"});
    steps[2].graph = second.graph;
    // Both y and its suffixed form y-2 are taken before the new node y comes in.
    steps[2].taken_ids = {"y", "y-2"};
    return steps;
}

// Steps are built by a plain function pointer, so a lambda in the table below must not capture
// anything.
struct PinCase {
    const char* fixture;
    std::vector<Step> (*steps)();
};

// The arguments are node count, label variety and seed. Each of them shapes the pinned text, so a
// changed number needs a new dump.
const PinCase kCases[] = {
    {"pinned/flow_bridge_small_chains.txt", [] { return generated_steps(30, 4, 1); }},
    {"pinned/flow_bridge_many_repeats.txt", [] { return generated_steps(150, 3, 2); }},
    {"pinned/flow_bridge_varied_labels.txt", [] { return generated_steps(260, 200, 3); }},
    {"pinned/flow_bridge_mermaid_edits.txt", mermaid_steps},
    {"pinned/flow_bridge_names_taken_ids_order.txt", named_steps},
};

TEST(FlowBridgePinned, FullOutputOfEveryStepIsUnchanged) {
    for (const PinCase& c : kCases) {
        std::vector<Step> steps = c.steps();
        // EXPECT lets the loop go on, so one run reports each fixture that differs.
        EXPECT_TRUE(korvane_test::matches_fixture(c.fixture, run_steps(steps)));
    }
}

// Running the same steps twice gives the same text: nothing depends on hash
// order or on state left behind between runs.
TEST(FlowBridgePinned, OutputIsReproducible) {
    // The steps are built twice instead of copied, so the generator is covered by the comparison
    // as well as the bridge.
    std::vector<Step> first = generated_steps(80, 5, 9);
    std::vector<Step> second = generated_steps(80, 5, 9);
    EXPECT_EQ(run_steps(first), run_steps(second));
}

}  // namespace
