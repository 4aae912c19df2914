/*
 * Carries class diagram data between the diagram's own structures and the string properties of
 * model elements and relationships. On import, classes, packages and relations become property
 * maps; on the way back, a class is rebuilt from its element, so both directions must agree on the
 * property keys. Many optional values are stored just when they differ from their default, and the
 * reader treats a missing property as that default. The index of together blocks has to be built
 * before packages are added, because adding a package looks up its block number there. The rest
 * finds the class names in scope, builds the layout graph and renames imported elements.
 */
#include "model/bridge/class_properties.hpp"

#include "util/json.hpp"

#include "diagram/layout/marker_lengths.hpp"

#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/plantuml_words.hpp"
#include "model/bridge/style_properties.hpp"
#include "model/command/registry_types.hpp"
#include "model/drawing_names.hpp"
#include "model/fields/regions.hpp"
#include "model/import/edge_style.hpp"
#include "model/structure/class_names.hpp"
#include "model/structure/stored_members.hpp"
#include "util/json_text.hpp"
#include "util/text.hpp"

namespace app::model_bridge {
namespace {

namespace cd = diagram::classdiag;


}  // namespace

// Blocks are numbered from 1 in list order. A name listed in several blocks keeps the first one,
// since try_emplace does not overwrite: blocks {A, B} and {B, C} give A=1, B=1, C=2. Class ids and
// package ids share one map, so a package key equal to an already indexed class id adds nothing.
TogetherIndex build_together_index(const std::vector<cd::TogetherBlock>& blocks) {
    TogetherIndex index;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::uint64_t number = i + 1;
        const cd::TogetherBlock& block = blocks[i];
        for (const std::string& name : block.class_ids) index.block_of_name.try_emplace(name, number);
        for (const std::string& key : block.package_ids) index.block_of_name.try_emplace(key, number);
        // A block with no owner gets no entry here, though its members are still indexed by name.
        // Numbers are appended in rising order for each owner.
        if (!block.owner_id.empty()) index.blocks_of_owner[block.owner_id].push_back(number);
    }
    return index;
}

// Rebuilds a class from the properties that element_from_class_info writes, so a key changed in
// one must be changed in the other. Pass null for notes to skip collecting problems found in the
// stored member list.
cd::ClassInfo class_info_from_element(const model::Element& element, std::string_view class_name,
                                      std::vector<std::string>* notes) {
    const model::PropertyMap& p = element.properties;
    cd::ClassInfo info{std::string(class_name)};
    // The label stays unset when the element name equals the class name. An element named "Order
    // Item" with class name "Order_Item" gets the label "Order Item".
    if (element.name != class_name) info.label = element.name;
    info.stereotype = std::string(model::find_property(p, "stereotype"));
    // A stored figure that yields no value falls back to None, which is also the value the writer
    // leaves out.
    info.figure = cd::parse_class_figure(model::find_property(p, "class_figure")).value_or(cd::ClassFigure::None);
    // Notes are gathered in a local list first so that they can be added to the caller's list with
    // the element id as their subject.
    std::vector<std::string> found;
    info.members = model::parse_stored_members(model::find_property(p, "members"), notes ? &found : nullptr);
    if (notes) model::append_subject_notes(*notes, "element " + element.id, found);
    info.element_label = std::string(model::find_property(p, "element_label"));
    info.link_url = std::string(model::find_property(p, "element_link_url"));
    info.link_tooltip = std::string(model::find_property(p, "element_link_tooltip"));
    info.link_target = std::string(model::find_property(p, "element_link_target"));
    info.callback_name = std::string(model::find_property(p, "element_callback_name"));
    info.callback_args = std::string(model::find_property(p, "element_callback_args"));
    info.raw_suffix = std::string(model::find_property(p, "class_raw_suffix"));
    info.generic_type = std::string(model::find_property(p, "class_generic_type"));
    if (const std::string_view visibility = model::find_property(p, "class_decl_visibility"); !visibility.empty()) {
        info.declared_visibility = model::parse_member_visibility(visibility);
    }
    // The letter decides whether there is a spot at all; a stored colour without a letter is
    // ignored.
    if (const std::string_view letter = model::find_property(p, "class_spot_letter"); !letter.empty()) {
        info.spot = diagram::StereotypeSpot{std::string(letter), std::string(model::find_property(p, "class_spot_color"))};
    }
    info.stereotype_name = std::string(model::find_property(p, "class_stereotype_name"));
    info.tags = model::parse_json_string_array(model::find_property(p, "tags"));
    info.css_classes = model::parse_json_string_array(model::find_property(p, "element_css_classes"));
    info.style = diagram::style_from_json_text(model::find_property(p, "element_style_props"));
    diagram::IncludedStyles included = read_included_styles(p);
    info.included_css_classes = std::move(included.css_classes);
    info.included_style = std::move(included.style);
    return info;
}

// Builds the element but does not add it to the builder, so the caller can still set further
// properties before handing it over.
model::Element element_from_class_info(model::ImportBuilder& builder, const cd::ClassInfo& info) {
    model::Element element =
        builder.make_element(model::ElementKind::Generic, std::string(cd::display_name_of(info)), info.id);
    model::PropertyMap& p = element.properties;
    model::set_property(p, "stereotype", info.stereotype);
    if (info.figure != cd::ClassFigure::None) {
        model::insert_or_assign_property(p, "class_figure", cd::class_figure_name(info.figure));
    }
    if (!info.members.empty()) {
        model::insert_or_assign_property(p, "members", model::write_stored_members(info.members));
    }
    model::set_property(p, "element_label", info.element_label);
    model::set_property(p, "element_css_classes", model::to_json_string_array(info.css_classes));
    if (info.style) model::insert_or_assign_property(p, "element_style_props", diagram::style_to_json_text(*info.style));
    write_included_styles(p, diagram::IncludedStyles{info.included_css_classes, info.included_style});
    // The link target is stored just when there is a URL, because it has no meaning without one.
    if (!info.link_url.empty()) {
        model::insert_or_assign_property(p, "element_link_url", info.link_url);
        model::set_property(p, "element_link_target", info.link_target);
    }
    model::set_property(p, "element_callback_name", info.callback_name);
    model::set_property(p, "element_callback_args", info.callback_args);
    model::set_property(p, "class_raw_suffix", info.raw_suffix);
    model::set_property(p, "class_generic_type", info.generic_type);
    // None is expressed by leaving the property out; the reader then does not touch the field.
    if (info.declared_visibility != structure::MemberVisibility::None) {
        model::insert_or_assign_property(p, "class_decl_visibility",
                                         model::member_visibility_name(info.declared_visibility));
    }
    if (info.spot) {
        model::insert_or_assign_property(p, "class_spot_letter", info.spot->letter);
        model::set_property(p, "class_spot_color", info.spot->colour);
    }
    model::set_property(p, "class_stereotype_name", info.stereotype_name);
    model::set_property(p, "tags", model::to_json_string_array(info.tags));
    // Links and callbacks share a single tooltip property, so it is kept if either is present. A
    // tooltip with neither is dropped.
    if (!info.link_url.empty() || !info.callback_name.empty()) {
        model::set_property(p, "element_link_tooltip", info.link_tooltip);
    }
    return element;
}

// Stores the block number as decimal text, so a name in the second block gets "2". A name in no
// block gets no property, which keeps it apart from every real number because numbering starts at
// 1.
void store_class_together(model::PropertyMap& properties, const TextKeyMap<std::uint64_t>& block_of_name,
                          std::string_view name) {
    const auto it = block_of_name.find(name);
    if (it != block_of_name.end()) model::insert_or_assign_property(properties, "class_together", util::decimal_text(it->second));
}

// The relation kind and the line style are written for every relation, while the other values
// stored directly here are skipped at their default. A relation with min_length 3 gets
// edge_min_length "3"; with 1 it gets no such property.
model::PropertyMap relation_properties(const cd::ClassRelation& relation) {
    model::PropertyMap p;
    const auto store = [&p](std::string_view key, std::string_view value) {
        model::insert_or_assign_property(p, key, value);
    };
    const auto store_if = [&store](std::string_view key, const std::string& value) {
        if (!value.empty()) store(key, value);
    };
    store("relation_type", class_relation_kind_text(relation.kind));
    // Link stands for having no second head kind, so it is not written.
    if (relation.co_head != cd::ClassRelationKind::Link) {
        store("class_rel_co_head", class_relation_kind_text(relation.co_head));
    }
    store_if("multiplicity_from", relation.multiplicity_from);
    store_if("multiplicity_to", relation.multiplicity_to);
    if (relation.bidirectional) store("element_is_bidirectional", "true");
    if (relation.mirrored) store("class_rel_mirrored", "true");
    if (relation.direction_hint != diagram::EdgeDirectionHint::None) {
        store("edge_direction_hint", diagram::plantuml::direction_hint_word(relation.direction_hint));
    }
    if (relation.min_length != 1) store("edge_min_length", std::to_string(relation.min_length));
    store_if("class_role_from", relation.role_from);
    store_if("class_role_to", relation.role_to);
    store_if("class_qualifier_from", relation.qualifier_from);
    store_if("class_qualifier_to", relation.qualifier_to);
    store("edge_line_style", model::line_style_name(relation.line_style));
    model::write_edge_style_properties(relation.link_style, p);
    store_if("class_member_from", relation.member_from);
    store_if("class_member_to", relation.member_to);
    // The cast goes by numeric value, so the diagram's cardinality enum and the model's must list
    // their values in the same order. Reordering one alone would store the wrong word.
    if (relation.crow_foot_from) {
        store("crow_foot_from", model::cardinality_name(static_cast<model::Cardinality>(*relation.crow_foot_from)));
    }
    if (relation.crow_foot_to) {
        store("crow_foot_to", model::cardinality_name(static_cast<model::Cardinality>(*relation.crow_foot_to)));
    }
    store_if("import_name", relation.import_name);
    return p;
}

// Turns a package into a group element and adds it to the builder. The together index must already
// be complete, or the package loses its block number and the list of blocks it owns.
void ClassImportContext::add_package(const cd::ClassNamespace& package) {
    model::Element element = builder.make_element(model::ElementKind::Generic, package.label, package.id);
    model::PropertyMap& p = element.properties;
    model::insert_or_assign_property(p, "class_package_keyword", package.keyword);
    model::set_property(p, "class_package_alias", package.alias);
    model::set_property(p, "stereotype", package.stereotype);
    model::set_property(p, "fill", package.fill);
    if (package.implicit) model::insert_or_assign_property(p, "class_package_implicit", "true");
    model::mark_as_group(element);
    store_class_together(p, together.block_of_name, package.id);
    // The package's own block numbers are stored as a JSON array, for example [1,3] when it owns
    // the first and third blocks. This differs from class_together, which names the block that the
    // package itself sits in.
    if (const auto owned = together.blocks_of_owner.find(package.id); owned != together.blocks_of_owner.end()) {
        std::string text;
        if (!owned->second.empty()) text = nlohmann::json(owned->second).dump();
        model::insert_or_assign_property(p, "class_together_blocks", text);
    }
    // The element id has to be recorded before the element is moved into the builder on the next
    // step. If a package id comes twice, the later element replaces the earlier one in this map.
    package_ids.insert_or_assign(package.id, element.id);
    builder.add_element(std::move(element));
}

// An empty list gives an empty string rather than "[]".
std::string assoc_bindings_json(const std::vector<cd::AssocClassBinding>& bindings) {
    if (bindings.empty()) return {};
    nlohmann::json array = nlohmann::json::array();
    for (const cd::AssocClassBinding& binding : bindings) {
        // The JSON library turns a list of pairs that each start with a string into an object, so
        // each binding becomes one object with four keys.
        array.push_back({{"assoc_class", binding.assoc_class},
                         {"class_a", binding.class_a},
                         {"class_b", binding.class_b},
                         {"link", binding.link}});
    }
    return util::dump_json_replacing(array);
}

// The two relation kind enums are converted by numeric value, here and in the parser that follows,
// so they must stay in step.
std::string class_relation_kind_text(cd::ClassRelationKind kind) {
    return model::class_relation_kind_name(static_cast<model::ClassRelationKind>(kind));
}

cd::ClassRelationKind parse_class_relation_kind_text(std::string_view text) noexcept {
    return static_cast<cd::ClassRelationKind>(model::parse_class_relation_kind(text));
}

// Gives an empty map when the view is unknown, when it is neither a class diagram nor mixed, or
// when the element lies in no class region of a mixed view. For a plain class diagram the element
// id is not consulted.
std::unordered_map<std::string, std::string> class_names_in_scope(const model::CanonicalDocument& document,
                                                                  std::string_view view_id,
                                                                  std::string_view element_id) {
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return {};
    const model::ResolvedView resolved = model::resolve_view(document, view->id, model::ResolveScope{});
    if (view->type == model::ViewType::ClassDiagram) return model::class_diagram_names(resolved);
    if (view->type != model::ViewType::Mixed) return {};
    // A mixed view can hold several class regions, each with names of its own, so the resolved
    // view is narrowed to the first class region that contains the element.
    for (const model::RegionMembers& region : model::collect_view_regions(*view, document.elements())) {
        if (region.view_type != model::ViewType::ClassDiagram) continue;
        for (const std::string& id : region.member_ids) {
            if (id == element_id) return model::class_diagram_names(model::resolve_region_view(resolved, region));
        }
    }
    return {};
}

// The marker length step needs the relation map even if the caller does not want it, so a local
// map takes its place when the pointer is null. The graph has to be built first, since that call
// is what receives the map to fill.
diagram::DiagramGraph build_class_graph(const cd::ClassDiagramModel& model, cd::RelationByEdge* relation_by_edge) {
    cd::RelationByEdge local;
    cd::RelationByEdge& relations = relation_by_edge != nullptr ? *relation_by_edge : local;
    diagram::DiagramGraph graph = cd::build_class_graph(model, &relations);
    diagram::layout::set_class_source_marker_lengths(model, graph, relations);
    return graph;
}

}  // namespace app::model_bridge

namespace model {
namespace {

// Bytes that can stand in a class name; anything else separates segments.
bool is_name_byte(char c) {
    // Plain char may be signed, in which case a comparison with 0x80 would never succeed without
    // this cast. Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as part of a
    // name.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

}  // namespace

// Renames the element and keeps the qualifying prefix of its import name. With the name "Order"
// and import name "shop.Order", renaming to "Invoice" stores "shop.Invoice". With "PreOrder" the
// byte before the match is a letter, so the suffix is not a whole segment and the import name
// becomes just "Invoice". An import name that is empty or equal to the old name is also replaced
// whole.
void rename_element_keeping_import_name(Element& element, std::string new_name) {
    const std::string_view import_name = find_property(element.properties, "import_name");
    const std::string_view old_name = element.name;
    std::string renamed;
    // The strict size comparison guarantees at least one byte before the suffix, so the separator
    // lookup cannot go below index 0.
    const bool qualified_suffix = !old_name.empty() && import_name.size() > old_name.size() &&
                                  import_name.substr(import_name.size() - old_name.size()) == old_name &&
                                  !is_name_byte(import_name[import_name.size() - old_name.size() - 1]);
    if (qualified_suffix) {
        renamed.assign(import_name.substr(0, import_name.size() - old_name.size()));
        renamed += new_name;
    } else {
        renamed = new_name;
    }
    // The new text is complete in its own string by now. This matters because import_name is a
    // view of the stored property, which this call overwrites; new_name is moved last because it
    // was still needed above.
    insert_or_assign_property(element.properties, "import_name", renamed);
    element.name = std::move(new_name);
}

}  // namespace model
