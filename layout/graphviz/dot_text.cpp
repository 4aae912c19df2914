/*
 * Writes DOT text for Graphviz in two forms: one for placing the free nodes, and one that pins
 * placed nodes so that edges can be routed around them. The first declares nodes, then nested
 * clusters, then edges. Since dot ranks nodes and not clusters, a group at the end of a linked
 * edge gets an invisible anchor node before its first leaves or after its last ones, and the edge
 * runs to that anchor. Node names go through the same quoting wherever they appear, because
 * Graphviz matches them by text.
 */
#include "layout/graphviz/dot_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "layout/engines/group_frames.hpp"
#include "layout/engines/node_overrides.hpp"
#include "layout/graphviz/dot_edges.hpp"

namespace layout {

namespace {

// DOT takes widths, heights and separations in inches of 72 points, but pos and the cluster margin
// in points.
constexpr float points_to_inches = 1.0f / 72.0f;

// Whole points, capped far beyond any drawing so the conversion stays defined.
std::string ceil_integer(float value) {
    return std::to_string(static_cast<long long>(std::ceil(std::min(value, 1.0e7f))));
}

void append_quoted_id(std::string& out, std::string_view id) {
    out += '"';
    // Runs between quotes at once, each quote after a backslash.
    for (std::size_t start = 0;;) {
        const std::size_t quote = id.find('"', start);
        out.append(id.substr(start, quote == std::string_view::npos ? std::string_view::npos : quote - start));
        if (quote == std::string_view::npos) break;
        out += "\\\"";
        start = quote + 1;
    }
    out += '"';
}

// A size in inches, in quotes.
void append_quoted_inches(std::string& out, float points) {
    char buffer[34];
    buffer[0] = '"';
    // One byte at each end is kept for a quote, and the shortest form of a float fits between
    // them. 36 points give "0.5".
    const auto result = std::to_chars(buffer + 1, buffer + sizeof buffer - 1, points * points_to_inches);
    *result.ptr = '"';
    out.append(buffer, result.ptr + 1);
}

void append_rank_anchor_name(std::string& out, const std::string& prefix, const std::string& group_id, bool first) {
    std::string name;
    // The 5 covers min__ or max__.
    name.reserve(prefix.size() + 5 + group_id.size());
    name += prefix;
    name += first ? "min__" : "max__";
    name += group_id;
    append_quoted_id(out, name);
}

}  // namespace

std::string_view graphviz_rankdir(diagram::Direction direction) {
    switch (direction) {
        case diagram::Direction::left_right: return "LR";
        case diagram::Direction::bottom_top: return "BT";
        case diagram::Direction::right_left: return "RL";
        // Covers top to bottom and any value without a case of its own.
        default: return "TB";
    }
}

// to_chars gives the shortest text that reads back as the same float and ignores the locale, so
// the decimal sign is always a point.
std::string format_dot_number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string format_dot_inches(float points) {
    const float inches = points * points_to_inches;
    return format_dot_number(inches);
}

std::string quote_dot_id(std::string_view id) {
    std::string out;
    out.reserve(id.size() + 2);
    append_quoted_id(out, id);
    return out;
}

// Reserves room for a label without writing its text: an empty table of fixed size takes its
// place. Sizes are rounded up, so a width of 40.2 reserves 41.
void append_dot_edge_label(std::string& out, const LayoutEdge& edge, diagram::Direction direction) {
    const glm::vec2 box = edge.label_box(direction);
    // Written as a negation so that NaN is rejected too, before it reaches the integer conversion.
    if (!(box.x > 0.0f) || !(box.y > 0.0f)) return;
    out += " [label=<<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" FIXEDSIZE=\"TRUE\" "
           "WIDTH=\"";
    out += ceil_integer(box.x);
    out += "\" HEIGHT=\"";
    out += ceil_integer(box.y);
    out += "\"><TR><TD></TD></TR></TABLE>>]";
}

// Lengthens the prefix until no node id starts with it, so an anchor cannot share a node's name.
// With base x_ and a node x_1 the first try fails and x_x_ is used. The loop ends because the
// prefix outgrows the longest id, which needs a base that is not empty.
std::string make_rank_anchor_prefix(const LayoutInput& input, std::string_view base) {
    std::string prefix(base);
    const auto taken = [&] {
        for (const auto& node : input.nodes) {
            if (node.id.starts_with(prefix)) return true;
        }
        return false;
    };
    while (taken()) prefix += base;
    return prefix;
}

// Must build the same name as append_rank_anchor_name, which adds the quotes.
std::string rank_anchor_name(const std::string& prefix, const std::string& group_id, bool first) {
    return prefix + (first ? "min__" : "max__") + group_id;
}

void append_rank_anchor_node(std::string& out, const std::string& indent, const RankAnchors& anchors,
                             const LayoutGroup& group, bool first) {
    out += indent;
    append_rank_anchor_name(out, anchors.prefix, group.id, first);
    // An invisible point of 0.01 inch takes part in the ranking but needs next to no room; its
    // attributes override the box default for nodes.
    out += " [style=invis, shape=point, width=\"0.01\", height=\"0.01\"];\n";
}

// Works depth first. Inside each subgraph come the first anchor, the free members, the nested
// groups and then the last anchor. Members appear by name alone, because build_layout_dot has
// already declared their sizes.
void append_dot_cluster(std::string& out, const LayoutGroup& group, const LayoutInput& input,
                        const IdSet& free_nodes, const GroupIndex& index,
                        const RankAnchors& anchors, std::unordered_set<std::string>& written,
                        const std::string& indent) {
    // Explicit stack: nesting comes from the document and can be deep.
    struct Frame {
        const LayoutGroup* group;
        std::string indent;
        std::size_t next_child;
    };
    std::vector<Frame> stack;
    const auto open = [&](const LayoutGroup& g, const std::string& at) {
        // A group already written gets no frame, which also stops endless nesting if groups
        // contain each other.
        if (!written.insert(g.id).second) return;
        const std::string inner = at + "  ";
        out += at;
        out += "subgraph ";
        // Graphviz treats a subgraph as a cluster because its name starts with "cluster".
        out += quote_dot_id("cluster_" + g.id);
        out += " {\n";
        out += inner;
        out += "margin=";
        out += format_dot_number(input.group_padding(g).x);
        out += ";\n";
        if (anchors.first_anchor_groups.count(g.id)) append_rank_anchor_node(out, inner, anchors, g, true);
        for (const auto& member : g.members) {
            if (!free_nodes.contains(member)) continue;
            out += inner;
            append_quoted_id(out, member);
            out += ";\n";
        }
        stack.push_back({&g, at, 0});
    };
    open(group, indent);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto kids = index.children_by_parent.find(top.group->id);
        if (kids != index.children_by_parent.end() && top.next_child < kids->second.size()) {
            // The index moves on before open is called, since open may grow the stack and leave
            // top dangling. inner is a separate string for the same reason.
            const LayoutGroup* child = kids->second[top.next_child++];
            const std::string inner = top.indent + "  ";
            open(*child, inner);
            continue;
        }
        const std::string inner = top.indent + "  ";
        if (anchors.last_anchor_groups.count(top.group->id)) {
            append_rank_anchor_node(out, inner, anchors, *top.group, false);
        }
        out += top.indent;
        out += "}\n";
        stack.pop_back();
    }
}

// Nodes in the locked set stay out of the text, and so do edges that end at one.
std::string build_layout_dot(const LayoutInput& input, const NodeOverrideMap& overrides) {
    const LockedNodes fixed = collect_locked_nodes(input, overrides);
    const IdSet free = free_node_ids(input, fixed);
    const GroupIndex index = build_group_index(input.groups);

    std::string out;
    out.reserve(128 + input.nodes.size() * 64 + input.edges.size() * 48);
    out += "digraph {\n  rankdir=";
    out += graphviz_rankdir(input.direction);
    out += ";\n  nodesep=";
    append_quoted_inches(out, input.node_spacing);
    out += ";\n  ranksep=";
    append_quoted_inches(out, input.layer_spacing);
    out += ";\n  splines=spline;\n  compound=true;\n";
    // Without the empty label Graphviz would show each node's name; fixedsize holds the box to the
    // given width and height.
    out += "  node [shape=box, fixedsize=true, label=\"\"];\n";
    out += "  edge [dir=none];\n";

    for (const auto& node : input.nodes) {
        if (!free.contains(node.id)) continue;
        out += "  ";
        append_quoted_id(out, node.id);
        out += " [width=";
        append_quoted_inches(out, node.size.x);
        out += ", height=";
        append_quoted_inches(out, node.size.y);
        out += "];\n";
    }

    FreeLeafMap leaves;
    const auto plan = plan_dot_edge_shapes(input, index, free, leaves);
    RankAnchors anchors;
    anchors.prefix = make_rank_anchor_prefix(input, rank_anchor_base);
    // Planning comes before the clusters because each subgraph must contain its anchors. An edge
    // leaves a group at its last anchor and enters one at its first, so a link from A to B runs
    // from the max__ anchor of A to the min__ anchor of B.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!plan[i].linked) continue;
        if (plan[i].tail_is_cluster) anchors.last_anchor_groups.insert(input.edges[i].source);
        if (plan[i].head_is_cluster) anchors.first_anchor_groups.insert(input.edges[i].target);
    }

    const auto roots = root_group_ids(input.groups);
    std::unordered_set<std::string> written;
    for (const auto& group : input.groups) {
        // Groups that are not roots are left to the walk from their parents.
        if (roots.count(group.id)) append_dot_cluster(out, group, input, free, index, anchors, written, "  ");
    }

    for (const auto& group : input.groups) {
        const bool first = anchors.first_anchor_groups.count(group.id) != 0;
        const bool last = anchors.last_anchor_groups.count(group.id) != 0;
        if (!first && !last) continue;
        const auto cached = leaves.find(group.id);
        if (cached == leaves.end()) continue;
        // Ties the anchors to the content: the first one to each source, and each sink to the last
        // one. Using just these boundary leaves avoids an extra edge for every leaf.
        const auto boundary = cluster_boundary_nodes(cached->second, input.edges);
        if (first) {
            for (const auto& source : boundary.sources) {
                out += "  ";
                append_rank_anchor_name(out, anchors.prefix, group.id, true);
                out += " -> ";
                append_quoted_id(out, source);
                out += " [style=invis];\n";
            }
        }
        if (last) {
            for (const auto& sink : boundary.sinks) {
                out += "  ";
                append_quoted_id(out, sink);
                out += " -> ";
                append_rank_anchor_name(out, anchors.prefix, group.id, false);
                out += " [style=invis];\n";
            }
        }
    }

    // Edges that touch one of these nodes get no minlen of their own. The set points into input,
    // which lives through this call.
    IdSet minlen_exempt;
    for (const auto& node : input.nodes) {
        if (node.rank_exempt) minlen_exempt.insert(node.id);
    }
    for (const auto& pair : input.node_pairs) minlen_exempt.insert(pair.first);

    for (std::size_t i = 0; i < plan.size(); ++i) {
        const DotEdgeShape& record = plan[i];
        const LayoutEdge& edge = input.edges[i];
        const bool cluster_edge = record.kind == DotEdgeKind::through_cluster;
        // Omitted edges and cluster edges without a link get no line.
        if (record.kind != DotEdgeKind::direct && !(cluster_edge && record.linked)) continue;
        out += "  ";
        if (cluster_edge && record.tail_is_cluster) {
            append_rank_anchor_name(out, anchors.prefix, edge.source, false);
        } else {
            append_quoted_id(out, edge.source);
        }
        out += " -> ";
        if (cluster_edge && record.head_is_cluster) {
            append_rank_anchor_name(out, anchors.prefix, edge.target, true);
        } else {
            append_quoted_id(out, edge.target);
        }
        append_dot_edge_label(out, edge, input.direction);
        // Graphviz assumes 1, so that value needs no text. The size test spares two lookups per
        // edge when no node is exempt.
        if (edge.minlen != 1 && (minlen_exempt.size() == 0 ||
                                 (!minlen_exempt.contains(edge.source) && !minlen_exempt.contains(edge.target)))) {
            out += " [minlen=";
            out += std::to_string(edge.minlen);
            out += "]";
        }
        // A cluster edge shapes the ranking but is not drawn. DOT accepts several attribute lists
        // in a row, so label, minlen and style can each be added separately.
        if (cluster_edge) out += " [style=invis]";
        out += ";\n";
    }

    for (const auto& constraint : input.rank_constraints) {
        if (constraint.kind != RankConstraintKind::before || constraint.from == constraint.to) continue;
        // Naming a node that was not declared would make Graphviz create it, so both ends must be
        // free. The invisible edge then asks for from to be ranked ahead of to.
        if (!free.contains(constraint.from) || !free.contains(constraint.to)) continue;
        out += "  ";
        append_quoted_id(out, constraint.from);
        out += " -> ";
        append_quoted_id(out, constraint.to);
        out += " [style=invis];\n";
    }
    out += "}\n";
    return out;
}

// An edge counts when both ends are nodes of the input that have a position. A position stored for
// an id that is not a node does not help.
std::vector<bool> positioned_edge_mask(const std::vector<LayoutEdge>& edges, const std::vector<LayoutNode>& nodes,
                                       const NodePositions& positions) {
    std::unordered_set<std::string> placed;
    for (const auto& node : nodes) {
        if (positions.count(node.id)) placed.insert(node.id);
    }
    std::vector<bool> written(edges.size(), false);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        written[i] = placed.count(edges[i].source) && placed.count(edges[i].target);
    }
    return written;
}

RouteOnlyDot build_route_only_dot(const LayoutInput& input, const NodePositions& positions) {
    RouteOnlyDot dot;
    std::string& out = dot.text;
    out += "digraph {\n  splines=ortho;\n";
    out += "  node [shape=box, fixedsize=true, label=\"\"];\n";
    out += "  edge [dir=none];\n";
    for (const auto& node : input.nodes) {
        const auto found = positions.find(node.id);
        if (found == positions.end()) continue;
        // Positions are top left corners with y growing downwards, while Graphviz wants centres
        // with y growing upwards. A node at (10, 20) of size 40 by 30 has its centre at (30, 35)
        // and is written as 30,-35.
        const float cx = found->second.x + 0.5f * node.size.x;
        const float cy = found->second.y + 0.5f * node.size.y;
        out += "  ";
        out += quote_dot_id(node.id);
        out += " [pos=";
        out += quote_dot_id(format_dot_number(cx) + "," + format_dot_number(-cy));
        // pin holds the node where pos puts it; without it a layout engine could move the node
        // before routing.
        out += ", pin=true, width=";
        out += quote_dot_id(format_dot_inches(node.size.x));
        out += ", height=";
        out += quote_dot_id(format_dot_inches(node.size.y));
        out += "];\n";
    }
    // Returned along with the text, so that routes can be matched to input edges although some
    // edges were skipped.
    dot.written = positioned_edge_mask(input.edges, input.nodes, positions);
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        if (!dot.written[i]) continue;
        out += "  " + quote_dot_id(input.edges[i].source) + " -> " + quote_dot_id(input.edges[i].target) + ";\n";
    }
    out += "}\n";
    return dot;
}

}  // namespace layout
