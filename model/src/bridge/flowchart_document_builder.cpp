/*
 * Converts a resolved view into a flowchart document ready for writing. view_to_flowchart_document
 * fills the header values and the default link style, then maps element ids to exported names,
 * then adds nodes and finally links. That order matters, because nodes and links refer to each
 * other by those names and each link's style starts from the default. Compositions out of a
 * container become the parent of a node instead of a link. Nodes are emitted with containers ahead
 * of their members, and a note is added where that changes the view's order.
 */
#include "model/bridge/flowchart_document_builder.hpp"

#include "diagram/style/resolved_style.hpp"
#include "diagram/style/style_json.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/label_text.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/flow_export.hpp"
#include "model/bridge/flow_style.hpp"
#include "model/bridge/view_styling.hpp"
#include "diagram/css_color.hpp"
#include "util/json_text.hpp"
#include "util/text.hpp"

#include "util/json.hpp"

namespace app::model_bridge {

namespace {

using diagram::mermaid::FlowchartDocument;
using diagram::mermaid::FlowchartLink;
using diagram::mermaid::FlowchartNode;

std::string_view prop(const model::PropertyMap& properties, std::string_view key) {
    return model::find_property(properties, key);
}

int parse_int_or(std::string_view text, int fallback) {
    const auto value = util::parse_int(text);
    return value ? *value : fallback;
}

// Removes all pairs with the key, since the list itself does not prevent duplicates.
void erase_key(diagram::mermaid::AttributePairs& pairs, std::string_view key) {
    std::erase_if(pairs, [&](const auto& p) { return p.first == key; });
}

bool has_key(const diagram::mermaid::AttributePairs& pairs, std::string_view key) {
    for (const auto& p : pairs)
        if (p.first == key) return true;
    return false;
}

// Ids in view order with every container ahead of its members, depth first.
// A container placed at the position of a member listed before it goes to
// `moved`.
std::vector<std::string> container_order(const std::vector<std::string>& ids,
                                         const std::unordered_map<std::string, std::string>& container_of,
                                         const ContainerIndex& index, std::vector<std::string>& moved) {
    std::unordered_set<std::string> listed(ids.begin(), ids.end());
    std::unordered_set<std::string> placed;
    std::vector<std::string> out;
    out.reserve(ids.size());
    std::unordered_map<std::string, std::vector<std::string>> children;
    // Members keep their view order under each container. An id whose container is not in the list
    // gets no entry and is later treated as a root.
    for (const std::string& id : ids) {
        auto it = container_of.find(id);
        if (it != container_of.end() && listed.count(it->second)) children[it->second].push_back(id);
    }
    // Depth-first walk with an explicit stack, so deep nesting does not use up the call stack. The
    // stack holds pointers to strings in the containers above, which is why those must not change
    // during the walk.
    auto place_subtree = [&](const std::string& root) {
        std::vector<const std::string*> stack{&root};
        while (!stack.empty()) {
            const std::string& id = *stack.back();
            stack.pop_back();
            // The insert both marks the id and detects a repeat, so duplicates and containment
            // cycles are emitted once and end.
            if (!placed.insert(id).second) continue;
            out.push_back(id);
            auto kids = children.find(id);
            if (kids == children.end()) continue;
            // Pushed in reverse because the stack pops the last entry first: for children a, b it
            // pushes b, then a, and a comes out first.
            for (auto it = kids->second.rbegin(); it != kids->second.rend(); ++it)
                if (!placed.count(*it)) stack.push_back(&*it);
        }
    };
    (void)index;
    // Starts each unplaced id from its outermost listed container. With ids m, g and m inside g,
    // the climb from m reaches g, g is recorded as moved, and the result is g, m.
    for (const std::string& id : ids) {
        if (placed.count(id)) continue;
        const std::string* top = &id;
        // The step limit ends the climb when containers contain each other; without it such a
        // cycle would loop forever.
        for (std::size_t steps = 0; steps < ids.size(); ++steps) {
            auto up = container_of.find(*top);
            if (up == container_of.end() || !listed.count(up->second) || placed.count(up->second)) break;
            top = &up->second;
        }
        if (top != &id) moved.push_back(*top);
        place_subtree(*top);
    }
    return out;
}

}  // namespace

std::unordered_set<std::string> view_element_ids(const model::ResolvedView& view) {
    std::unordered_set<std::string> ids;
    ids.reserve(view.elements.size());
    for (const model::Element* e : view.elements)
        if (e) ids.insert(e->id);
    return ids;
}

// Containers must be collected completely before the relationships are read, because a Composition
// counts as membership only if its source is already known as a container.
ContainerIndex build_container_index(const model::ResolvedView& view, const std::unordered_set<std::string>& ids) {
    ContainerIndex index;
    for (const model::Element* e : view.elements) {
        if (!e) continue;
        // The property's presence is enough to make a container, even with empty text.
        if (model::is_group_element(*e) || e->properties.find(std::string_view("component_container_kind")) != e->properties.end())
            index.containers.insert(e->id);
    }
    for (const model::Relationship* r : view.relationships) {
        if (!r) continue;
        if (r->kind == model::RelationshipKind::Composition) {
            // Both ends must be in the view, so members never lists an element that is not shown.
            if (index.containers.count(r->source) && ids.count(r->target) && ids.count(r->source))
                index.members[r->source].push_back(r->target);
        } else {
            // Both ends are recorded without testing ids, so linked may also hold ids from outside
            // the view.
            index.linked.insert(r->source);
            index.linked.insert(r->target);
        }
    }
    return index;
}

// Malformed JSON and non-objects give an empty list. The ordered JSON type keeps the members in
// written order, and members that are not strings are skipped: {"w":"60","h":40} yields only w.
diagram::mermaid::AttributePairs shape_data_from_properties(const model::PropertyMap& properties) {
    diagram::mermaid::AttributePairs out;
    const std::string_view text = prop(properties, "mermaid_shape_data");
    if (text.empty()) return out;
    // The first false turns off exceptions, so bad text comes back as a discarded value that the
    // next line tests.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false, false);
    if (doc.is_discarded() || !doc.is_object()) return out;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.value().is_string()) out.emplace_back(it.key(), it.value().get<std::string>());
    return out;
}

std::vector<std::string> css_classes_from_properties(const model::PropertyMap& properties) {
    std::vector<std::string> out = model::parse_json_string_array(prop(properties, "element_css_classes"));
    for (std::string& name : out) name = diagram::strip_line_breaks(name);
    return out;
}

// Merges the media properties into shape data that is already on the node, so shape_data and label
// must be filled before the call. Properties win over the existing pairs, and an "img" pair is
// preferred to an "icon" pair as the current media.
void apply_media_properties(FlowchartNode& node, const model::PropertyMap& properties) {
    auto& pairs = node.shape_data;
    const std::string_view src = prop(properties, "media_src");
    const std::string_view kind = prop(properties, "media_kind");
    // Points into pairs, so whatever is needed from it has to be read before the erase further
    // down, which may move or destroy the element.
    const std::pair<std::string, std::string>* media = nullptr;
    for (const auto& p : pairs)
        if (p.first == "img") {
            media = &p;
            break;
        }
    if (!media)
        for (const auto& p : pairs)
            if (p.first == "icon") {
                media = &p;
                break;
            }
    if (!media && src.empty()) return;

    bool replace = true;
    std::string key, value;
    if (!src.empty()) {
        value = std::string(src);
        // With a new source but no kind, the present key decides: an existing "icon" stays an
        // icon, and anything else becomes "img".
        if (kind == "icon") key = "icon";
        else if (kind.empty()) key = media && media->first == "icon" ? "icon" : "img";
        else key = "img";
    } else if (kind.empty()) {
        // Neither source nor kind was given, so the existing pair stays exactly as written.
        replace = false;
    } else {
        // Only the kind was given, so the old source moves to the new key. media is not null here,
        // because having neither media nor source returned earlier.
        value = media->second;
        key = kind == "icon" ? "icon" : "img";
    }
    if (replace) {
        const bool media_was_icon = media && media->first == "icon";
        // Icon names without a prefix get one: "home" becomes "lucide:home", while a name that
        // already has a colon is kept.
        if (key == "icon" && (value.empty() || value.find(':') == std::string::npos)) value = "lucide:" + value;
        // Clearing both keys first leaves just one media pair. When an icon turns into an image,
        // its "form" goes as well, because it describes an icon.
        std::erase_if(pairs, [&](const auto& p) {
            return p.first == "img" || p.first == "icon" || (key == "img" && media_was_icon && p.first == "form");
        });
        pairs.emplace_back(key, value);
    }

    const std::string_view form = prop(properties, "media_icon_form");
    // Runs after the replacement so that has_key sees the final media key. The old form is removed
    // in each case, and a new one is added only for an icon and only if it is neither "none" nor
    // "node".
    if (!form.empty()) {
        erase_key(pairs, "form");
        if (form != "none" && form != "node" && has_key(pairs, "icon")) pairs.emplace_back("form", std::string(form));
    }
    static constexpr std::pair<std::string_view, std::string_view> kSizes[] = {
        {"media_width", "w"}, {"media_height", "h"}, {"media_label_position", "pos"}};
    for (const auto& [property, attribute] : kSizes) {
        const std::string_view v = prop(properties, property);
        if (v.empty()) continue;
        // "none" is not written as a position. The label is emptied instead and an earlier "pos"
        // removed.
        if (attribute == "pos" && v == "none") {
            node.label.clear();
            erase_key(pairs, "pos");
            continue;
        }
        bool set = false;
        // An existing pair is changed in place to keep its position in the list; otherwise a new
        // one goes at the end.
        for (auto& p : pairs)
            if (p.first == attribute) {
                p.second = std::string(v);
                set = true;
                break;
            }
        if (!set) pairs.emplace_back(std::string(attribute), std::string(v));
    }
}

// Each node names its parent, so containers have to precede their members in document.nodes.
void append_flowchart_nodes(const model::ResolvedView& view, const NodeNameMap& names, FlowchartDocument& document) {
    const std::unordered_set<std::string> ids = view_element_ids(view);
    const ContainerIndex index = build_container_index(view, ids);

    std::unordered_map<std::string, std::string> container_of;
    // The first Composition into a target decides its parent; try_emplace ignores later ones, so a
    // node has one parent at most.
    for (const model::Relationship* r : view.relationships)
        if (r && r->kind == model::RelationshipKind::Composition && index.containers.count(r->source))
            container_of.try_emplace(r->target, r->source);

    std::vector<std::string> order;
    std::unordered_map<std::string, const model::Element*> by_id;
    for (const model::Element* e : view.elements) {
        if (!e) continue;
        order.push_back(e->id);
        by_id.try_emplace(e->id, e);
    }
    // An id missing from names stands for itself.
    auto name_of = [&](const std::string& id) -> std::string {
        auto it = names.find(id);
        return it != names.end() ? it->second : id;
    };

    std::vector<std::string> moved;
    const std::vector<std::string> placed = container_order(order, container_of, index, moved);
    for (const std::string& id : moved) {
        document.notes.push_back({name_of(id), std::string(diagram::mermaid::kSubgraphAheadOfMemberMessage),
                                  diagram::text::WriteNoteCode::NotationLoss});
    }
    for (const std::string& id : placed) {
        // at() finds each id, because container_order returns only ids from order, and by_id has
        // an entry for all of those.
        const model::Element& element = *by_id.at(id);
        const model::PropertyMap& p = element.properties;
        FlowchartNode node;
        if (auto up = container_of.find(id); up != container_of.end()) node.parent = name_of(up->second);
        node.is_subgraph = index.containers.count(id) != 0;
        node.name = name_of(id);
        node.label = element.name;
        const std::string_view shape = prop(p, "node_shape");
        // Explicit shape text wins. When it is empty, the element's own default applies, which
        // matches how write_node_style_properties leaves default shapes out.
        node.shape = static_cast<std::uint8_t>(shape.empty() ? element.component_element_kind()
                                                             : model::parse_node_shape(shape));
        node.mermaid_shape = std::string(prop(p, "mermaid_shape"));
        node.is_markdown = prop(p, "node_is_markdown") == "true";
        if (node.is_subgraph) {
            const std::string_view direction = prop(p, "sg_direction");
            if (!direction.empty()) node.subgraph_direction = model::parse_direction_text(direction);
        }
        node.shape_data = shape_data_from_properties(p);
        // Comes after label and shape_data because it edits both. Subgraphs keep their shape data
        // as it is.
        if (!node.is_subgraph) apply_media_properties(node, p);
        node.css_classes = css_classes_from_properties(p);
        node.style = derived_style(p, node_style_rules(), style_from_property(p, "included_style_props"));
        node.link_url = std::string(prop(p, "element_link_url"));
        node.link_target = std::string(prop(p, "element_link_target"));
        node.callback_name = std::string(prop(p, "element_callback_name"));
        node.callback_args = std::string(prop(p, "element_callback_args"));
        node.link_tooltip = std::string(prop(p, "element_link_tooltip"));
        document.nodes.push_back(std::move(node));
    }
}

FlowchartDocument view_to_flowchart_document(const model::ResolvedView& view) {
    FlowchartDocument doc;
    doc.direction = model::parse_direction_text(view.property("direction"));
    doc.title = std::string(view.property("title"));
    doc.front_matter = std::string(view.property("mermaid_front_matter"));
    doc.trivia_entries = diagram::header_entries_of(view);

    // The background colour travels as an init directive merged into the front matter. For #fff
    // the text is {init: {"themeVariables":{"background":"#fff"}}}%%. A value that does not parse
    // as a CSS colour is left out, and a failed merge keeps the front matter unchanged.
    const std::string_view background = view.property("canvas_background");
    if (!background.empty() && diagram::parse_css_color(background, diagram::CssColorMode::Css)) {
        nlohmann::json object;
        object["themeVariables"]["background"] = std::string(background);
        const std::string directive = "{init: " + util::dump_json_replacing(object) + "}%%";
        if (auto merged = diagram::parser::apply_init_directive(doc.front_matter, directive)) doc.front_matter = *merged;
    }
    doc.acc_title = std::string(view.property("acc_title"));
    doc.acc_description = std::string(view.property("acc_description"));
    doc.class_styles = diagram::class_styles_from_json_text(view.property("class_style_defs"));
    const std::string_view default_style = view.property("link_style_default");
    if (!default_style.empty()) doc.link_style_default = diagram::style_from_json_text(default_style).value_or(diagram::StyleDefinition{});
    doc.link_curve = std::string(view.property("link_style_default_curve"));

    // Null elements get no name, so the lookup below also filters out links to elements that are
    // not in the view.
    NodeNameMap names;
    for (const model::Element* e : view.elements)
        if (e) names[e->id] = std::string(e->import_name());
    append_flowchart_nodes(view, names, doc);

    for (const model::Relationship* r : view.relationships) {
        // Containment has already been expressed through node.parent, so a Composition is not
        // drawn as a link as well.
        if (!r || r->kind == model::RelationshipKind::Composition) continue;
        auto from = names.find(r->source);
        auto to = names.find(r->target);
        if (from == names.end() || to == names.end()) continue;
        const model::PropertyMap& p = r->properties;
        FlowchartLink link;
        // The prefix and the relationship id form the key: r1 gives "@relation:r1".
        link.key = "@relation:" + r->id;
        link.from = from->second;
        link.to = to->second;
        link.label = r->label;
        link.is_markdown = prop(p, "edge_is_markdown") == "true";
        // The kind's defaults go in first and explicit properties replace them one by one. A
        // Dependency with only edge_arrow_start set stays dashed and keeps its default end.
        const model::EdgeStyleDefaults defaults = model::default_edge_style(r->kind);
        link.line_style = defaults.line_style;
        link.arrow_start = static_cast<std::uint8_t>(defaults.arrow_start);
        link.arrow_end = static_cast<std::uint8_t>(defaults.arrow_type);
        if (auto v = prop(p, "edge_line_style"); !v.empty()) link.line_style = model::parse_line_style(v);
        if (auto v = prop(p, "edge_arrow_start"); !v.empty()) link.arrow_start = static_cast<std::uint8_t>(model::parse_arrowhead(v));
        if (auto v = prop(p, "edge_arrow_type"); !v.empty()) link.arrow_end = static_cast<std::uint8_t>(model::parse_arrowhead(v));
        link.min_length = parse_int_or(prop(p, "edge_min_length"), 1);
        link.name = std::string(prop(p, "edge_name"));
        // Mermaid attaches edge attributes and classes through an edge's id, so an unnamed link
        // has nothing to carry them.
        if (!link.name.empty()) {
            link.shape_data = shape_data_from_properties(p);
            link.css_classes = css_classes_from_properties(p);
        }
        // Styles build up in order: the document's default, then the included style laid over it,
        // then the relationship's own properties. base is a copy, so one link does not alter the
        // default for the next.
        diagram::StyleDefinition base = doc.link_style_default;
        base.overlay(style_from_property(p, "included_style_props"));
        link.style = derived_style(p, link_style_rules(), base);
        link.curve = std::string(prop(p, "edge_interpolate"));
        doc.links.push_back(std::move(link));
    }
    return doc;
}

}  // namespace app::model_bridge
