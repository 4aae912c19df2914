/*
 * Builds a CanonicalReadResult from the tree that parse_fast_yaml makes, and returns nothing as
 * soon as the input holds something this reader will not interpret itself. The class walks the
 * tree from the root in a fixed order: marker, version, meta, elements, relationships, view. Nodes
 * refer to their children by index into one shared tree, and a map's children alternate between
 * key and value. Refusal at any depth is thrown as GiveUp and caught once at the entry point, so a
 * half-filled result and its warnings are dropped together. Elements have to be read before
 * relationships, because the ends of each relationship are checked against the element ids.
 */
#include <charconv>
#include <initializer_list>
#include <unordered_set>

#include "model/yaml_fast.hpp"
#include "model/yaml_fast_write.hpp"

namespace model {
namespace {

using Node = FastYamlNode;

// Deliberately not derived from std::exception, so a handler for library errors does not swallow
// it and only the entry point at the bottom turns it into an empty result.
struct GiveUp {};

[[noreturn]] void give_up() { throw GiveUp{}; }

// An empty string counts as no number, which is what makes the callers refuse "-", "1." and ".5".
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Only the number forms every YAML reader converts alike.
float to_float(const Node& node) {
    if (!node.is_scalar()) give_up();
    std::string_view s = node.text;
    std::string_view digits = s;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    // The text is checked by hand before from_chars, which alone would also take forms such as
    // "1e3", "inf" or "nan". For "-12.5" the sign is dropped, then "12" and "5" are each tested;
    // without a point, substr(0, npos) tests the whole rest.
    const std::size_t point = digits.find('.');
    if (!all_digits(digits.substr(0, point))) give_up();
    if (point != std::string_view::npos && !all_digits(digits.substr(point + 1))) give_up();
    float value = 0.0f;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Both tests are needed: the error code catches values out of range, and the end pointer
    // catches text that was only partly consumed.
    if (error != std::errc() || end != s.data() + s.size()) give_up();
    return value;
}

std::int32_t to_int32(const Node& node) {
    if (!node.is_scalar()) give_up();
    const std::string_view s = node.text;
    std::string_view digits = s;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    // Leading zeros are refused because YAML readers disagree on them: "010" may be ten or octal
    // eight. So "0", "7" and "-12" pass, while "-", "+7", "007" and "-0" give up. The size test
    // comes before front(), and all_digits has already ruled out an empty string.
    if (!all_digits(digits) || (digits.size() > 1 && digits.front() == '0') || s == "-0") give_up();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A digit string can still be too large: "2147483648" passes the checks above but fails here
    // with an out of range error.
    if (error != std::errc() || end != s.data() + s.size()) give_up();
    return value;
}

// Other spellings such as "yes" or "True" give up instead of counting as false.
bool to_bool(const Node& node) {
    if (node.is_scalar() && node.text == "true") return true;
    if (node.is_scalar() && node.text == "false") return false;
    give_up();
}

std::string to_text(const Node& node) {
    if (!node.is_scalar()) give_up();
    return std::string(node.text);
}

class Reader {
public:
    explicit Reader(const FastYamlTree& tree) : tree_(tree) {}

    CanonicalReadResult read() {
        CanonicalReadResult result;
        const Node& root = tree_.root();
        if (!root.is_map()) give_up();
        const Node* marker = find(root, "korvane_document");
        if (!marker || !marker->is_scalar() || marker->text != "diagram") give_up();
        // Only a document with a single "view" map is handled here; a "views" key hands the whole
        // document back.
        if (find(root, "views")) give_up();
        auto& warnings = result.warnings;
        warn_unknown(root, {"korvane_document", "schema_version", "meta", "elements", "relationships", "view"},
                     "top-level", warnings);
        CanonicalDocument& doc = result.document;
        if (const Node* v = find(root, "schema_version")) doc.schema_version = to_int32(*v);
        if (const Node* meta = find(root, "meta")) {
            if (!meta->is_map()) give_up();
            warn_unknown(*meta, {"id", "title", "created", "modified"}, "meta", warnings);
            read_text(*meta, "id", doc.id);
            read_text(*meta, "title", doc.title);
            read_text(*meta, "created", doc.created);
            read_text(*meta, "modified", doc.modified);
        }
        // Holds views of the tree's text, not of element.id, because the element is moved into the
        // document below and its string would no longer be there to look at. The tree outlives
        // both id sets.
        std::unordered_set<std::string_view> element_ids;
        if (const Node* list = find(root, "elements")) {
            if (!list->is_sequence()) give_up();
            for (const std::uint32_t index : list->items) {
                const Node& item = tree_.node(index);
                // Reading the record first guarantees that a present id is a scalar by the time
                // item_id takes its text. One element without an id passes with an empty id; a
                // second one counts as a duplicate.
                Element element = read_element(item);
                // A duplicate fails the read: the full reader words the error.
                if (!element_ids.insert(item_id(item)).second) give_up();
                warn_unknown(item, {"id", "type", "name", "description", "tags", "properties", "style"}, "element",
                             warnings, element.id);
                doc.add_element(std::move(element));
            }
        }
        std::unordered_set<std::string_view> relationship_ids;
        if (const Node* list = find(root, "relationships")) {
            if (!list->is_sequence()) give_up();
            for (const std::uint32_t index : list->items) {
                const Node& item = tree_.node(index);
                Relationship rel = read_relationship(item);
                if (!relationship_ids.insert(item_id(item)).second) give_up();
                warn_unknown(item, {"id", "type", "source", "target", "label", "direction", "properties"},
                             "relationship", warnings, rel.id);
                // Needs the complete element_ids set, so the elements loop has to finish first,
                // whatever order the two lists have in the text. It must also run before rel is
                // moved away.
                note_relationship_ends(rel, element_ids, result);
                doc.add_relationship(std::move(rel));
            }
        }
        if (const Node* view = find(root, "view")) {
            if (!view->is_map()) give_up();
            doc.add_view(read_view(*view, warnings));
        }
        result.ok = true;
        return result;
    }

private:
    const FastYamlTree& tree_;

    const Node* find(const Node& map, std::string_view key) const { return tree_.find(map, key); }

    // Leaves out untouched when the key is missing, so a default set by the caller survives. A key
    // whose value is a map or sequence gives up.
    void read_text(const Node& map, std::string_view key, std::string& out) const {
        if (const Node* v = find(map, key)) out = to_text(*v);
    }

    // The id as the element or relationship holds it; empty when missing.
    std::string_view item_id(const Node& item) const {
        const Node* id = find(item, "id");
        return id ? id->text : std::string_view();
    }

    void warn_unknown(const Node& map, std::initializer_list<std::string_view> known, std::string_view label,
                      std::vector<std::string>& warnings, std::string_view context = {}) const {
        // Steps by two because even positions in items are keys and odd positions are their
        // values. An unknown key "foo" in element "a" gives "Unknown element field: foo (in 'a')";
        // with an empty context the part in brackets is left out.
        for (std::size_t i = 0; i < map.items.size(); i += 2) {
            const std::string_view key = tree_.node(map.items[i]).text;
            bool found = false;
            for (const std::string_view k : known) {
                if (key == k) {
                    found = true;
                    break;
                }
            }
            if (found) continue;
            std::string warning = "Unknown " + std::string(label) + " field: " + std::string(key);
            if (!context.empty()) warning += " (in '" + std::string(context) + "')";
            warnings.push_back(std::move(warning));
        }
    }

    void read_properties(const Node* node, PropertyMap& properties) const {
        // A missing value or one that is not a map counts as no properties, but a nested map or
        // list inside the map gives up through to_text. If a key came twice, the last value would
        // win.
        if (!node || !node->is_map()) return;
        for (std::size_t i = 0; i < node->items.size(); i += 2) {
            std::string value = to_text(tree_.node(node->items[i + 1]));
            properties.insert_or_assign(to_text(tree_.node(node->items[i])), std::move(value));
        }
        // The full reader words the refusal.
        if (keys_read_back_alike(properties)) give_up();
    }

    Element read_element(const Node& node) const {
        if (!node.is_map()) give_up();
        Element element;
        read_text(node, "id", element.id);
        if (const Node* type = find(node, "type")) element.kind = parse_element_kind(to_text(*type));
        read_text(node, "name", element.name);
        read_text(node, "description", element.description);
        if (const Node* tags = find(node, "tags"); tags && tags->is_sequence()) {
            for (const std::uint32_t tag : tags->items) element.tags.push_back(to_text(tree_.node(tag)));
        }
        read_properties(find(node, "properties"), element.properties);
        // Has to follow read_properties, since it looks at the finished map. An is_group property
        // that is already present, whatever its value, keeps the element from being marked here.
        if (!property_value(element.properties, "component_container_kind").empty() &&
            !has_property(element.properties, "is_group")) {
            mark_as_group(element);
        }
        if (const Node* style = find(node, "style"); style && style->is_map()) {
            read_text(*style, "icon", element.icon);
            read_text(*style, "color", element.colour);
            read_text(*style, "tech", element.technology);
        }
        return element;
    }

    Relationship read_relationship(const Node& node) const {
        if (!node.is_map()) give_up();
        Relationship rel;
        read_text(node, "id", rel.id);
        if (const Node* type = find(node, "type")) rel.kind = parse_relationship_kind(to_text(*type));
        read_text(node, "source", rel.source);
        read_text(node, "target", rel.target);
        read_text(node, "label", rel.label);
        read_text(node, "direction", rel.direction);
        read_properties(find(node, "properties"), rel.properties);
        return rel;
    }

    // Views with parts beyond the common ones go through the full reader's
    // view code on a node tree built from ours.
    View read_view(const Node& node, std::vector<std::string>& warnings) const {
        // This scan and the type check below both run before anything of the view is read, so no
        // warning for it has been recorded yet when the whole view goes over the bridge.
        for (std::size_t i = 0; i < node.items.size(); i += 2) {
            const std::string_view key = tree_.node(node.items[i]).text;
            if (key != "id" && key != "type" && key != "name" && key != "description" && key != "element_ids" &&
                key != "relationship_ids" && key != "layout" && key != "properties" && key != "regions") {
                return bridged_view(node, warnings);
            }
        }
        // Stays in force when the view has no "type" key, because read_text then does not write to
        // it.
        std::string type_text = "Generic";
        read_text(node, "type", type_text);
        const ViewTypeParse parsed = parse_view_type(type_text);
        // Unknown types, types that parse with a fragment, and sequence or dynamic diagrams need
        // more than the plain fields below can hold.
        if (parsed.unknown || parsed.fragment || parsed.type == ViewType::SequenceDiagram ||
            parsed.type == ViewType::C4Dynamic) {
            return bridged_view(node, warnings);
        }
        View view;
        view.type = parsed.type;
        read_text(node, "id", view.id);
        read_text(node, "name", view.name);
        read_text(node, "description", view.description);
        if (const Node* layout = find(node, "layout")) view.layout = read_layout(*layout, warnings);
        for (const char* key : {"element_ids", "relationship_ids"}) {
            // The first letter tells the two keys apart: "element_ids" fills one list,
            // "relationship_ids" the other.
            auto& out = key[0] == 'e' ? view.element_ids : view.relationship_ids;
            if (const Node* list = find(node, key); list && list->is_sequence()) {
                out.reserve(list->items.size());
                for (const std::uint32_t id : list->items) out.push_back(to_text(tree_.node(id)));
            }
        }
        read_properties(find(node, "properties"), view.properties);
        if (const Node* list = find(node, "regions"); list && list->is_sequence()) {
            for (const std::uint32_t index : list->items) {
                const Node& item = tree_.node(index);
                if (!item.is_map()) continue;
                ViewRegion region;
                read_text(item, "id", region.id);
                // Only the type is kept; unlike for the view itself, the unknown and fragment
                // results of the parse are not looked at.
                if (const Node* v = find(item, "type")) region.type = parse_view_type(to_text(*v)).type;
                view.regions.push_back(std::move(region));
            }
        }
        return view;
    }

    View bridged_view(const Node& node, std::vector<std::string>& warnings) const {
        // Recovers the node's index by pointer distance, so node must be a reference into
        // tree_.nodes. A copy of a node would give a meaningless index.
        const auto index = static_cast<std::uint32_t>(&node - tree_.nodes.data());
        try {
            return read_view_map(to_yaml_node(tree_, index), warnings);
        } catch (const std::exception&) {
            // Translates any standard exception from the conversion or the view code into GiveUp,
            // the only type the entry point catches.
            give_up();
        }
    }

    ViewLayout read_layout(const Node& node, std::vector<std::string>& warnings) const {
        if (!node.is_map()) give_up();
        ViewLayout layout;
        warn_unknown(node, {"version", "nodes", "edges"}, "layout", warnings);
        if (const Node* v = find(node, "version")) layout.version = to_int32(*v);
        if (const Node* nodes = find(node, "nodes"); nodes && nodes->is_map()) {
            layout.nodes.reserve(nodes->items.size() / 2);
            for (std::size_t i = 0; i < nodes->items.size(); i += 2) {
                const Node& entry = tree_.node(nodes->items[i + 1]);
                if (!entry.is_map()) continue;
                const std::string id = to_text(tree_.node(nodes->items[i]));
                warn_unknown(entry, {"x", "y", "w", "h", "z_order", "lock_seeded", "locked"}, "layout node",
                             warnings, id);
                NodeLayout record;
                const Node* x = find(entry, "x");
                const Node* y = find(entry, "y");
                const Node* w = find(entry, "w");
                const Node* h = find(entry, "h");
                // A position counts only when both halves are there; a lone x is ignored without a
                // warning.
                if (x && y) {
                    record.x = to_float(*x);
                    record.y = to_float(*y);
                    record.has_position = true;
                }
                if (w && h) {
                    const float wv = to_float(*w);
                    const float hv = to_float(*h);
                    // A zero or negative width or height drops the size but keeps the position.
                    // With w 0 and h 40, has_size stays as it was and w and h keep their defaults.
                    if (wv > 0.0f && hv > 0.0f) {
                        record.w = wv;
                        record.h = hv;
                        record.has_size = true;
                    }
                }
                if (const Node* v = find(entry, "locked")) record.locked = to_bool(*v);
                if (const Node* v = find(entry, "z_order")) record.z_order = to_int32(*v);
                if (const Node* v = find(entry, "lock_seeded")) record.lock_seeded = to_bool(*v);
                if (record.has_position || record.has_size) record.origin = GeometryOrigin::Stored;
                // Runs last because it judges the whole record; one that fails is left out of the
                // layout and the remaining nodes are still read.
                if (is_valid_node_geometry(record)) layout.nodes[id] = record;
            }
        }
        if (const Node* edges = find(node, "edges"); edges && edges->is_map()) {
            layout.edges.reserve(edges->items.size() / 2);
            for (std::size_t i = 0; i < edges->items.size(); i += 2) {
                const Node& entry = tree_.node(edges->items[i + 1]);
                if (!entry.is_map()) continue;
                const std::string id = to_text(tree_.node(edges->items[i]));
                warn_unknown(entry, {"waypoints", "locked"}, "layout edge", warnings, id);
                EdgeLayout record;
                if (const Node* points = find(entry, "waypoints"); points && points->is_sequence()) {
                    for (const std::uint32_t p : points->items) {
                        const Node& item = tree_.node(p);
                        // A point with fewer than two numbers is skipped, and items after the
                        // second are ignored, so [1, 2, 3] becomes the point (1, 2).
                        if (!item.is_sequence() || item.items.size() < 2) continue;
                        record.waypoints.push_back(
                            {to_float(tree_.node(item.items[0])), to_float(tree_.node(item.items[1]))});
                    }
                }
                if (const Node* v = find(entry, "locked")) record.locked = to_bool(*v);
                if (!record.waypoints.empty()) record.origin = GeometryOrigin::Stored;
                if (is_valid_edge_route(record)) layout.edges[id] = std::move(record);
            }
        }
        return layout;
    }
};

}  // namespace

// An empty result means that this reader declined the text, not that the text is wrong. A returned
// result has ok set, because read() either reaches its end or throws.
std::optional<CanonicalReadResult> read_canonical_yaml_fast(const std::string& text) {
    const std::optional<FastYamlTree> tree = parse_fast_yaml(text);
    if (!tree) return std::nullopt;
    try {
        return Reader(*tree).read();
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}

}  // namespace model
