#include "model/canonical_yaml.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_set>

#include "model/c4_sequence_check.hpp"
#include "model/canonical_records.hpp"
#include "model/yaml_conventions.hpp"
#include "util/write_file_atomic.hpp"

namespace model {
namespace {

YAML::Node id_list(const std::vector<std::string>& ids) {
    YAML::Node seq(YAML::NodeType::Sequence);
    for (const std::string& id : ids) seq.push_back(id);
    return seq;
}

YAML::Node view_to_yaml(const View& view) {
    YAML::Node map(YAML::NodeType::Map);
    map["id"] = view.id;
    map["type"] = view_type_name(view.type);
    if (!view.name.empty()) map["name"] = view.name;
    if (!view.description.empty()) map["description"] = view.description;
    if (const auto* content = std::get_if<ViewContent>(&view.content)) {
        const YAML::Node seq = sequence_to_yaml(*content);
        for (auto it = seq.begin(); it != seq.end(); ++it) {
            const std::string key = it->first.Scalar();
            if (key == "id" || key == "type" || key == "name" || key == "description") continue;
            map[key] = it->second;
        }
    } else {
        if (!view.element_ids.empty()) map["element_ids"] = id_list(view.element_ids);
        if (!view.relationship_ids.empty()) map["relationship_ids"] = id_list(view.relationship_ids);
    }
    const YAML::Node layout = layout_to_yaml(view.layout, view.type == ViewType::Mixed);
    if (layout.size() > 0) map["layout"] = layout;
    if (!view.raw_directives.empty()) {
        YAML::Node seq(YAML::NodeType::Sequence);
        for (const RawDirective& d : view.raw_directives) seq.push_back(raw_directive_to_yaml(d));
        map["raw_directives"] = seq;
    }
    if (!view.properties.empty()) map["properties"] = write_property_map(view.properties);
    if (!view.regions.empty()) {
        YAML::Node seq(YAML::NodeType::Sequence);
        for (const ViewRegion& region : view.regions) {
            YAML::Node r(YAML::NodeType::Map);
            r["id"] = region.id;
            r["type"] = view_type_name(region.type);
            seq.push_back(r);
        }
        map["regions"] = seq;
    }
    if (!view.trivia.empty()) {
        YAML::Node seq(YAML::NodeType::Sequence);
        for (const ViewTrivia& t : view.trivia) seq.push_back(trivia_to_yaml(t));
        map["trivia"] = seq;
    }
    if (!view.placements.empty()) {
        YAML::Node seq(YAML::NodeType::Sequence);
        for (const StatementPlacement& p : view.placements) seq.push_back(placement_to_yaml(p));
        map["placements"] = seq;
    }
    return map;
}

bool present(const YAML::Node& node) { return node.IsDefined(); }

std::string text_of(const YAML::Node& node) { return node.as<std::string>(); }

}  // namespace

std::string view_count_message(std::size_t count) {
    return "canonical document must have exactly one view (has " + std::to_string(count) + ")";
}

CanonicalWriteResult write_canonical_yaml(const CanonicalDocument& document) {
    CanonicalWriteResult result;
    if (document.views().size() > 1) {
        result.message = view_count_message(document.views().size());
        return result;
    }
    YAML::Node root(YAML::NodeType::Map);
    root["schema_version"] = document.schema_version;
    root["korvane_document"] = "diagram";
    YAML::Node meta(YAML::NodeType::Map);
    if (!document.id.empty()) meta["id"] = document.id;
    if (!document.title.empty()) meta["title"] = document.title;
    if (!document.created.empty()) meta["created"] = document.created;
    if (!document.modified.empty()) meta["modified"] = document.modified;
    if (meta.size() > 0) root["meta"] = meta;
    if (!document.elements().empty()) {
        YAML::Node seq(YAML::NodeType::Sequence);
        for (const Element& e : document.elements()) seq.push_back(element_to_yaml(e));
        root["elements"] = seq;
    }
    if (!document.relationships().empty()) {
        YAML::Node seq(YAML::NodeType::Sequence);
        for (const Relationship& r : document.relationships()) seq.push_back(relationship_to_yaml(r));
        root["relationships"] = seq;
    }
    if (!document.views().empty()) root["view"] = view_to_yaml(document.views().front());

    for (auto it = root.begin(); it != root.end(); ++it) {
        const int start = static_cast<int>(it->first.Scalar().size()) + 2;
        compact_flow_style(it->second, 2, start, false);
    }
    YAML::Emitter emitter;
    emitter << root;
    result.text = emitter.c_str();
    result.ok = true;
    return result;
}

void read_view_trivia(const YAML::Node& view_map, View& view, std::vector<std::string>& warnings) {
    if (const YAML::Node list = view_map["trivia"]; present(list) && list.IsSequence()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node item = list[i];
            const auto anchor = trivia_anchor_from_yaml(item, warnings);
            if (!anchor) continue;
            ViewTrivia trivia;
            trivia.anchor = *anchor;
            if (const YAML::Node v = item["slot"]; present(v)) {
                const std::string s = text_of(v);
                if (s == "before") trivia.slot = TriviaSlot::before;
                else if (s == "after") trivia.slot = TriviaSlot::after;
                else if (s == "body_end") trivia.slot = TriviaSlot::body_end;
                else {
                    warnings.push_back("unknown trivia slot: " + s);
                    continue;
                }
            }
            if (const YAML::Node v = item["kind"]; present(v)) {
                const std::string s = text_of(v);
                if (s == "comment") trivia.kind = TriviaKind::comment;
                else if (s == "gap") trivia.kind = TriviaKind::gap;
                else if (s == "verbatim") trivia.kind = TriviaKind::verbatim;
                else {
                    warnings.push_back("unknown trivia kind: " + s);
                    continue;
                }
            }
            trivia.text = optional_string_field(item, "text");
            if (const YAML::Node v = item["verbatim"]; present(v)) trivia.verbatim = parse_dialect(v, warnings);
            trivia.read_scope = optional_string_field(item, "read_scope");
            view.trivia.push_back(std::move(trivia));
        }
    }
    if (const YAML::Node list = view_map["placements"]; present(list) && list.IsSequence()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node item = list[i];
            if (!item.IsMap() || !item["next"].IsDefined() || !item["next"].IsMap() ||
                !item["next"]["kind"].IsDefined()) {
                warnings.push_back("placement without a next object");
                continue;
            }
            const YAML::Node next = item["next"];
            const auto anchor = trivia_anchor_from_yaml(item["statement"], warnings);
            const auto next_kind = parse_object_kind(next["kind"], "next object kind", warnings);
            if (!anchor || !next_kind) continue;
            StatementPlacement placement;
            placement.statement = *anchor;
            if (const YAML::Node scope = item["scope"];
                present(scope) && scope.IsMap() && scope["kind"].IsDefined()) {
                const auto kind = parse_object_kind(scope["kind"], "scope object kind", warnings);
                if (!kind) continue;
                placement.scope = {*kind, optional_string_field(scope, "id")};
            }
            placement.next = {*next_kind, optional_string_field(next, "id")};
            view.placements.push_back(std::move(placement));
        }
    }
    if (const YAML::Node list = view_map["raw_directives"]; present(list) && list.IsSequence()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const YAML::Node item = list[i];
            if (!item.IsMap() || !item["dialect"].IsDefined()) {
                warnings.push_back("raw directive without a dialect");
                continue;
            }
            const auto dialect = parse_dialect(item["dialect"], warnings);
            if (!dialect) continue;
            view.raw_directives.push_back(
                {optional_string_field(item, "id"), optional_string_field(item, "text"), *dialect});
        }
    }
}

CanonicalReadResult read_canonical_yaml(const std::string& text) {
    CanonicalReadResult result;
    auto fail = [&result](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return std::move(result);
    };
    try {
        const YAML::Node root = YAML::Load(text);
        if (!root.IsMap()) return fail("not a canonical document (missing korvane_document marker)");
        const YAML::Node marker = root["korvane_document"];
        if (!marker.IsDefined() || marker.IsNull() || !marker.IsScalar() || marker.Scalar() != "diagram") {
            return fail("not a canonical document (missing korvane_document marker)");
        }
        if (root["views"].IsDefined()) {
            return fail("unsupported 'views:' array \xE2\x80\x94 canonical documents use a singular 'view:'");
        }
        auto& warnings = result.warnings;
        warn_unknown_fields(root,
                            {"korvane_document", "schema_version", "meta", "elements", "relationships", "view"},
                            "top-level", warnings);
        CanonicalDocument& doc = result.document;
        if (const YAML::Node v = root["schema_version"]; present(v)) doc.schema_version = v.as<std::int32_t>();
        if (const YAML::Node meta = root["meta"]; present(meta)) {
            warn_unknown_fields(meta, {"id", "title", "created", "modified"}, "meta", warnings);
            if (const YAML::Node v = meta["id"]; present(v)) doc.id = text_of(v);
            if (const YAML::Node v = meta["title"]; present(v)) doc.title = text_of(v);
            if (const YAML::Node v = meta["created"]; present(v)) doc.created = text_of(v);
            if (const YAML::Node v = meta["modified"]; present(v)) doc.modified = text_of(v);
        }

        std::unordered_set<std::string> element_ids;
        if (const YAML::Node list = root["elements"]; present(list) && list.IsSequence()) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const YAML::Node item = list[i];
                Element element = element_from_yaml(item);
                if (!element_ids.insert(element.id).second) return fail("Duplicate element id: " + element.id);
                warn_unknown_fields(item, {"id", "type", "name", "description", "tags", "properties", "style"},
                                    "element", warnings, element.id);
                doc.add_element(std::move(element));
            }
        }
        std::unordered_set<std::string> relationship_ids;
        if (const YAML::Node list = root["relationships"]; present(list) && list.IsSequence()) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const YAML::Node item = list[i];
                Relationship rel = relationship_from_yaml(item);
                if (!relationship_ids.insert(rel.id).second) {
                    return fail("Duplicate relationship id: " + rel.id);
                }
                warn_unknown_fields(item,
                                    {"id", "type", "source", "target", "label", "direction", "properties"},
                                    "relationship", warnings, rel.id);
                const std::pair<const std::string*, bool> ends[] = {{&rel.source, true}, {&rel.target, false}};
                for (const auto& [end, is_source] : ends) {
                    if (end->empty()) {
                        warnings.push_back("Relationship '" + rel.id + "' has no " +
                                           (is_source ? "source" : "target"));
                    } else if (element_ids.count(*end) == 0) {
                        result.unresolved_endpoints.push_back({rel.id, *end, is_source});
                    }
                }
                doc.add_relationship(std::move(rel));
            }
        }

        if (const YAML::Node vnode = root["view"]; present(vnode)) {
            if (!vnode.IsMap()) {
                warnings.push_back("The 'view' field is not a map \xE2\x80\x94 the document has no view and its "
                                   "elements/relationships are orphaned");
                result.ok = true;
                return result;
            }
            warn_unknown_fields(vnode,
                                {"id", "type", "name", "description", "element_ids", "relationship_ids", "layout",
                                 "raw_directives", "properties", "regions", "trivia", "placements",
                                 "participants", "messages", "notes", "boxes", "fragments",
                                 "autonumber_directives", "autoactivate_directives", "dividers", "delays",
                                 "refs", "spacers", "activations", "title", "header", "footer", "caption",
                                 "legend", "legend_placement", "hide_footbox", "hide_unlinked", "mainframe",
                                 "acc_title", "acc_descr"},
                                "view", warnings);
            View view;
            if (const YAML::Node v = vnode["id"]; present(v)) view.id = text_of(v);
            if (const YAML::Node v = vnode["name"]; present(v)) view.name = text_of(v);
            if (const YAML::Node v = vnode["description"]; present(v)) view.description = text_of(v);
            std::string type_text = "Generic";
            if (const YAML::Node v = vnode["type"]; present(v)) type_text = text_of(v);
            const ViewTypeParse parsed = parse_view_type(type_text);
            view.type = parsed.type;
            if (parsed.unknown) warnings.push_back("Unknown canonical view type: " + type_text);
            if (parsed.fragment) {
                warnings.push_back("Fragment view '" + view.id +
                                   "' loaded as Generic \xE2\x80\x94 full Fragment support in Phase 2");
            }
            if (const YAML::Node v = vnode["layout"]; present(v)) view.layout = layout_from_yaml(v, warnings);
            if (view.type == ViewType::SequenceDiagram) {
                view.content = sequence_from_yaml(vnode);
            } else {
                for (const char* key : {"element_ids", "relationship_ids"}) {
                    auto& out = key[0] == 'e' ? view.element_ids : view.relationship_ids;
                    if (const YAML::Node list = vnode[key]; present(list) && list.IsSequence()) {
                        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(text_of(list[i]));
                    }
                }
            }
            read_property_map(vnode["properties"], view.properties);
            if (view.type == ViewType::C4Dynamic) {
                if (const auto it = view.properties.find("c4_dynamic_sequence"); it != view.properties.end()) {
                    try {
                        check_c4_dynamic_sequence(it->second);
                    } catch (const std::exception& e) {
                        throw YAML::RepresentationException(vnode.Mark(),
                                                            std::string("Invalid C4 Dynamic sequence: ") + e.what());
                    }
                }
            }
            read_view_trivia(vnode, view, warnings);
            if (const YAML::Node list = vnode["regions"]; present(list) && list.IsSequence()) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const YAML::Node item = list[i];
                    if (!item.IsMap()) continue;
                    ViewRegion region;
                    if (const YAML::Node v = item["id"]; present(v)) region.id = text_of(v);
                    if (const YAML::Node v = item["type"]; present(v)) region.type = parse_view_type(text_of(v)).type;
                    view.regions.push_back(std::move(region));
                }
            }
            doc.add_view(std::move(view));
        }
        result.ok = true;
        return result;
    } catch (const YAML::Exception& e) {
        return fail(std::string("YAML parse error: ") + e.what());
    } catch (const std::exception& e) {
        return fail(std::string("YAML parse error: ") + e.what());
    }
}

CanonicalReadResult read_canonical_yaml_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CanonicalReadResult result;
        result.error = "Cannot open file: " + path;
        return result;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read_canonical_yaml(text);
}

CanonicalSaveResult save_canonical_yaml(const CanonicalDocument& document, const std::string& path) {
    CanonicalSaveResult result;
    if (document.views().size() != 1) {
        result.message = view_count_message(document.views().size());
        return result;
    }
    const CanonicalWriteResult written = write_canonical_yaml(document);
    if (!written.ok) {
        result.message = written.message;
        return result;
    }
    const util::FileWriteOutcome outcome = util::write_file_atomic(path, written.text, util::keep);
    result.ok = outcome.ok;
    result.message = outcome.error;
    return result;
}

}  // namespace model
