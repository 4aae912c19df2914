/*
 * Writes a layout input as an ELK JSON graph and reads ELK's JSON answer back into boxes and
 * routes. Building nests groups as nodes with children, lists the edges at the root and applies
 * the caller's options last. Reading walks the same nesting and adds up parent offsets, since
 * positions in the answer are relative to their container. Two conventions tie the halves
 * together: a children array marks a group, and an edge id is "e" followed by the edge's input
 * index.
 */
#include "layout/engines/elk_graph.hpp"

#include <charconv>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "diagram/geometry/bounds.hpp"
#include "layout/engines/group_frames.hpp"

namespace layout {

namespace {

using nlohmann::json;

// Deeper answers are refused rather than read on the call stack.
constexpr int kMaxAnswerDepth = 256;

// Diagram-wide paddings that GroupWriter uses where a group has no positive value of its own.
struct GroupDefaults {
    float base_padding;
    float side_padding;
    float label_band;
    float top_padding;
};

// Top to bottom, and any value without a case, becomes DOWN.
const char* elk_direction(diagram::Direction direction) {
    switch (direction) {
        case diagram::Direction::left_right: return "RIGHT";
        case diagram::Direction::bottom_top: return "UP";
        case diagram::Direction::right_left: return "LEFT";
        default: return "DOWN";
    }
}

// Toward zero; NaN gives 0 and values beyond the int range stop at its ends.
long long truncated(float value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    // The limit lies a little below 2^63, about 9.22e18, so a value that reaches the cast fits in
    // long long; casting one that does not fit would be undefined.
    if (t >= 9.0e18) return std::numeric_limits<long long>::max();
    if (t <= -9.0e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(t);
}

// Appends only: GCC 12 warns falsely on a literal + a temporary string.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return text;
}

// Left and right share one value: top 30, side 12 and bottom 10 give
// "[top=30,left=12,bottom=10,right=12]".
std::string padding_text(long long top, long long side, long long bottom) {
    const std::string s = std::to_string(side);
    return joined({"[top=", std::to_string(top), ",left=", s, ",bottom=", std::to_string(bottom), ",right=", s, "]"});
}

// "%f" in the "C" locale.
std::string fixed_text(float value) {
    // The largest float has 39 digits before the point; with sign, point and six decimals that is
    // 47 characters, so 64 are enough.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0.000000";
    return std::string(buffer, result.ptr);
}

// Objects and arrays are filled in place: initializer lists would build and
// copy a pair array for every key.
json one_element(json element) {
    json array(json::value_t::array);
    array.push_back(std::move(element));
    return array;
}

// Returns an array holding one label, the form ELK expects under "labels". No size is given, only
// the text.
json label_object(const std::string& text) {
    json label(json::value_t::object);
    label["text"] = text;
    return one_element(std::move(label));
}

// Called for the root and again for each group, so nested levels get the same spacing as the top
// one.
void put_elk_spacing(json& options, const LayoutInput& input) {
    options["elk.spacing.nodeNode"] = static_cast<double>(input.node_spacing);
    options["elk.layered.spacing.nodeNodeBetweenLayers"] = static_cast<double>(input.layer_spacing);
    options["elk.layered.spacing.edgeNodeBetweenLayers"] = static_cast<double>(input.edge_node_spacing);
}

// Writes no "children" key. That absence is what separates a plain node from a group in
// apply_elk_options and when the answer is read.
json elk_node_object(const LayoutNode& node) {
    json object(json::value_t::object);
    object["id"] = node.id;
    object["width"] = static_cast<double>(node.size.x);
    object["height"] = static_cast<double>(node.size.y);
    if (!node.label.empty()) object["labels"] = label_object(node.label);
    // Indexing creates the layoutOptions object on demand, so nodes without this constraint carry
    // no options.
    if (node.first_layer) object["layoutOptions"]["elk.layered.layering.layerChoiceConstraint"] = 0;
    return object;
}

// Writes groups recursively for build_elk_graph. The reference members point at the input and at
// locals of that function, so a writer must not outlive the call. The written set is shared by the
// whole recursion and by the loop over root groups.
struct GroupWriter {
    const LayoutInput& input;
    const std::unordered_map<std::string, const LayoutNode*>& node_index;
    const GroupChildren& children;
    bool separate;
    GroupDefaults defaults;
    std::unordered_set<const LayoutGroup*> written;  // ids may repeat; each group is written once

    json elk_group_object(const LayoutGroup& group) {
        using diagram::geometry::first_positive;
        using diagram::geometry::positive_or;
        // Marked before the children are visited, so a parent chain that leads back to this group
        // ends instead of recursing forever.
        written.insert(&group);

        json object(json::value_t::object);
        object["id"] = group.id;
        if (!group.label.empty()) object["labels"] = label_object(group.label);

        // The group's own side padding comes first, then the side default, then the base padding.
        const float side = first_positive(group.side_padding, defaults.side_padding, defaults.base_padding);
        const float band = group.label.empty() ? 0.0f : positive_or(group.label_band, defaults.label_band);
        // The label band is added to the top padding only. A top padding of 16 and a band of 20
        // give 36 for a labelled group and 16 for one without a label.
        const float top = positive_or(defaults.top_padding, defaults.base_padding) + band;
        json options;
        options["elk.padding"] = padding_text(truncated(top), truncated(side), truncated(defaults.base_padding));
        put_elk_spacing(options, input);
        // A minimum width of 120 is written as "(120.000000, 0.0)", which leaves the height free.
        // The alignment keeps the content centred at the top when the minimum makes the group
        // wider than its members need.
        if (group.min_width > 0.0f) {
            options["elk.nodeSize.constraints"] = "[MINIMUM_SIZE]";
            options["elk.nodeSize.minimum"] = joined({"(", fixed_text(group.min_width), ", 0.0)"});
            options["elk.contentAlignment"] = "[H_CENTER, V_TOP]";
        }
        // A direction of its own is written only when groups are laid out separately; under
        // INCLUDE_CHILDREN the hierarchy is laid out in one run.
        if (separate && group.direction) options["elk.direction"] = elk_direction(*group.direction);
        object["layoutOptions"] = std::move(options);

        json members = json::array();
        // Member ids that match no input node are skipped.
        for (const std::string& id : group.members) {
            const auto it = node_index.find(id);
            if (it != node_index.end()) members.push_back(elk_node_object(*it->second));
        }
        if (const auto it = children.find(group.id); it != children.end()) {
            for (const LayoutGroup* child : it->second) {
                // Tested inside the loop because writing an earlier sibling may already have
                // written this child deeper down.
                if (!written.contains(child)) members.push_back(elk_group_object(*child));
            }
        }
        // Stored even when empty, so that a group without members still counts as a container.
        object["children"] = std::move(members);
        return object;
    }
};

// Whether some edge runs between two different groups, or between a group's
// node and the outside (an end that names a group itself does not count).
bool an_edge_crosses_groups(const LayoutInput& input) {
    std::unordered_map<std::string, const std::string*> group_of;
    for (const LayoutGroup& group : input.groups) {
        // A node listed in several groups belongs to the first one. The map holds pointers into
        // input.groups, which outlive it.
        for (const std::string& member : group.members) group_of.try_emplace(member, &group.id);
    }
    const auto find = [&](const std::string& id) -> const std::string* {
        const auto it = group_of.find(id);
        return it == group_of.end() ? nullptr : it->second;
    };
    for (const LayoutEdge& edge : input.edges) {
        const std::string* source = find(edge.source);
        const std::string* target = find(edge.target);
        if (!source && !target) continue;
        if (source && target) {
            // Ids are compared without regard to nesting, so an edge from a group's node to a node
            // in its subgroup also counts as crossing.
            if (*source != *target) return true;
            continue;
        }
        // Only one end has a group here. An edge from a member to an ungrouped node counts, but
        // one whose other end names a group does not.
        if (source && !edge.target_is_group) return true;
        if (target && !edge.source_is_group) return true;
    }
    return false;
}

json elk_edge_object(const LayoutEdge& edge, std::size_t index, diagram::Direction direction) {
    json object(json::value_t::object);
    // edge_index turns this id back into the position in input.edges, so the two must change
    // together.
    object["id"] = joined({"e", std::to_string(index)});
    object["sources"] = one_element(edge.source);
    object["targets"] = one_element(edge.target);
    const glm::vec2 box = edge.label_box(direction);
    // Both sides must be positive for a sized label; a box of 40 by 0 falls through to the text
    // alone, and an empty text then gives no label.
    if (box.x > 0.0f && box.y > 0.0f) {
        json label(json::value_t::object);
        label["text"] = edge.label;
        label["width"] = static_cast<double>(box.x);
        label["height"] = static_cast<double>(box.y);
        object["labels"] = one_element(std::move(label));
    } else if (!edge.label.empty()) {
        object["labels"] = label_object(edge.label);
    }
    return object;
}

// Writes the options on this object and on each nested container, replacing keys already set.
// Plain nodes are passed over because they have no children.
void apply_elk_options(json& object, const ElkOptions& options) {
    if (options.empty()) return;
    json& layout_options = object["layoutOptions"];
    for (const auto& [key, value] : options) layout_options[key] = value;
    // Checked first because indexing a missing key would insert a null "children".
    if (!object.contains("children")) return;
    for (json& child : object["children"]) {
        if (child.is_object() && child.contains("children")) apply_elk_options(child, options);
    }
}

// A missing key reads as 0; a string in its place makes the json library throw.
float number(const json& object, const char* key) { return object.value(key, 0.0f); }

// Turns a position relative to its container into an absolute one: (10, 20) inside a group at
// (100, 50) gives (110, 70).
glm::vec2 point(const json& object, glm::vec2 offset) {
    return {number(object, "x") + offset.x, number(object, "y") + offset.y};
}

void read_elk_node_boxes(const json& object, LayoutOutput& output, int depth, glm::vec2 offset) {
    // The root is depth 0, so depth 256 is still read and 257 throws. The same limit guards the
    // edge walk.
    if (depth > kMaxAnswerDepth) throw ElkAnswerTooDeep();
    const auto it = object.find("children");
    if (it == object.end() || !it->is_array()) return;
    for (const json& child : *it) {
        const std::string id = child.value("id", std::string());
        if (id.empty()) continue;
        const glm::vec2 position = point(child, offset);
        const glm::vec2 size{number(child, "width"), number(child, "height")};
        // The children array decides the kind, even if it is empty; this is why GroupWriter stores
        // one for each group.
        const auto grandchildren = child.find("children");
        if (grandchildren != child.end() && grandchildren->is_array()) {
            output.groups[id] = GroupBox{position, size, depth};
            // Passes the group's absolute position as the offset for its children. The stored
            // depth is 0 for an outermost group and grows by one per level.
            read_elk_node_boxes(child, output, depth + 1, position);
        } else {
            output.nodes[id] = NodeBox{position, size};
        }
    }
}

// Joins start, bends and end in that order and leaves out parts that are absent, so the route may
// be empty or partial.
Polyline first_section_route(const json& section, glm::vec2 offset) {
    Polyline route;
    if (!section.is_object()) return route;
    if (const auto start = section.find("startPoint"); start != section.end()) route.push_back(point(*start, offset));
    if (const auto bends = section.find("bendPoints"); bends != section.end() && bends->is_array()) {
        for (const json& bend : *bends) route.push_back(point(bend, offset));
    }
    if (const auto end = section.find("endPoint"); end != section.end()) route.push_back(point(*end, offset));
    return route;
}

// The input edge that an answer's edge id names: "e" and its index in
// decimal without leading zeros.
std::optional<std::size_t> edge_index(const std::string& id, std::size_t edge_count) {
    if (id.size() < 2 || id[0] != 'e' || (id[1] == '0' && id.size() > 2)) return std::nullopt;
    std::size_t index = 0;
    for (std::size_t i = 1; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return std::nullopt;
        index = index * 10 + static_cast<std::size_t>(id[i] - '0');
        // Checked after each digit, so a long run of digits is rejected early instead of growing
        // the index. With three edges "e2" gives 2 and "e3" gives nullopt.
        if (index >= edge_count) return std::nullopt;
    }
    return index;
}

// Fills the routes of the input's edges by index; a later route for the same
// edge replaces an earlier one.
void read_elk_edge_routes(const json& object, std::vector<Polyline>& routes, glm::vec2 offset, int depth) {
    if (depth > kMaxAnswerDepth) throw ElkAnswerTooDeep();
    if (const auto edges = object.find("edges"); edges != object.end() && edges->is_array()) {
        for (const json& edge : *edges) {
            const std::string id = edge.value("id", std::string());
            if (id.empty()) continue;
            const auto sections = edge.find("sections");
            if (sections == edge.end() || !sections->is_array() || sections->empty()) continue;
            // Only the first section is read; further sections of an edge are ignored.
            Polyline route = first_section_route(sections->front(), offset);
            // The size of routes serves as the edge count, so the caller must resize it first. Ids
            // that name no input edge are dropped.
            if (const auto index = edge_index(id, routes.size())) routes[*index] = std::move(route);
        }
    }
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    for (const json& child : *children) {
        if (child.is_object() && child.contains("children")) {
            // Edges listed inside a container are read relative to it, so the offset gains the
            // container's position at each level.
            read_elk_edge_routes(child, routes, offset + glm::vec2{number(child, "x"), number(child, "y")}, depth + 1);
        }
    }
}

}  // namespace

// Builds the whole request graph. Groups come before ungrouped nodes in the root's children, and
// both keep their input order.
json build_elk_graph(const LayoutInput& input, std::string_view algorithm, const ElkOptions& options) {
    json root(json::value_t::object);
    root["id"] = "root";

    json root_options;
    root_options["elk.algorithm"] = std::string(algorithm);
    root_options["elk.direction"] = elk_direction(input.direction);
    put_elk_spacing(root_options, input);
    const long long padding = truncated(input.graph_padding);
    root_options["elk.padding"] = padding_text(padding, padding, padding);

    bool separate = true;
    if (input.include_children) {
        root_options["elk.hierarchyHandling"] = "INCLUDE_CHILDREN";
        separate = false;
    } else if (!input.groups.empty()) {
        // Separate layouts let each group have its own direction, but suit only graphs whose edges
        // stay within one group; a crossing edge switches the whole graph to INCLUDE_CHILDREN.
        separate = !an_edge_crosses_groups(input);
        root_options["elk.hierarchyHandling"] = separate ? "SEPARATE_CHILDREN" : "INCLUDE_CHILDREN";
    }
    if (input.depth_first_cycle_breaking) root_options["elk.layered.cycleBreaking.strategy"] = "DEPTH_FIRST";
    root["layoutOptions"] = std::move(root_options);

    std::unordered_map<std::string, const LayoutNode*> node_index;
    // With repeated node ids the last node wins the lookup. The pointers refer to input.nodes.
    for (const LayoutNode& node : input.nodes) node_index[node.id] = &node;
    std::unordered_set<std::string> grouped;
    // Collects members of all groups, so their nodes are not written a second time at the root.
    for (const LayoutGroup& group : input.groups) grouped.insert(group.members.begin(), group.members.end());
    const GroupChildren children = group_children_by_parent(input.groups);
    const std::unordered_set<std::string> roots = root_group_ids(input.groups);

    GroupWriter writer{input,
                       node_index,
                       children,
                       separate,
                       {input.group_base_padding, input.group_side_padding, input.group_label_band,
                        input.group_top_padding},
                       {}};
    json top = json::array();
    for (const LayoutGroup& group : input.groups) {
        // The set of roots holds ids, while written holds group addresses; two root groups with
        // the same id are therefore told apart and each is written.
        if (roots.contains(group.id) && !writer.written.contains(&group)) top.push_back(writer.elk_group_object(group));
    }
    for (const LayoutNode& node : input.nodes) {
        if (!grouped.contains(node.id)) top.push_back(elk_node_object(node));
    }
    root["children"] = std::move(top);

    json edges = json::array();
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        // Edges sit at the root even when both ends lie in one group; their ends are found by id.
        edges.push_back(elk_edge_object(input.edges[i], i, input.direction));
    }
    root["edges"] = std::move(edges);

    // Runs after the children are attached so that it reaches nested groups, and last so that the
    // caller's options override the defaults set above.
    apply_elk_options(root, options);
    return root;
}

LayoutOutput read_elk_layout(const json& answer, int edge_count) {
    LayoutOutput output;
    // An answer that is not a JSON object gives an empty output, without even the route slots.
    if (!answer.is_object()) return output;
    output.size = {number(answer, "width"), number(answer, "height")};
    read_elk_node_boxes(answer, output, 0, {0.0f, 0.0f});

    // Sized before the routes are read, because the size bounds the accepted indices. A negative
    // count becomes 0, and an edge without a route in the answer keeps an empty polyline.
    output.edge_routes.resize(edge_count > 0 ? static_cast<std::size_t>(edge_count) : 0);
    read_elk_edge_routes(answer, output.edge_routes, {0.0f, 0.0f}, 0);
    return output;
}

}  // namespace layout
