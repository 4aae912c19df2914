/*
 * Converts a class diagram model into a canonical document and back. ClassDocumentBuilder adds
 * classes and packages first, then package nesting as Composition relationships, relations, view
 * properties and notes, looking up the ids made earlier. In the other direction
 * document_to_class_diagram reads the view settings, then elements, memberships, relations and
 * notes, turning ids back into names. Both leave notes until the relations are known, because a
 * note may link to one. Together blocks are split up: their parents are kept in a view property
 * and their contents in element properties, tied by block numbers counted from 1.
 */
#include "model/bridge/class_bridge.hpp"

#include <charconv>
#include <optional>
#include <unordered_set>

#include "util/json.hpp"

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/classdiag/class_text_plan.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/class_properties.hpp"
#include "model/bridge/plantuml_words.hpp"
#include "model/bridge/raw_directives.hpp"
#include "model/bridge/style_properties.hpp"
#include "model/command/registry_types.hpp"
#include "model/drawing_names.hpp"
#include "model/import/edge_style.hpp"
#include "model/structure/class_names.hpp"

namespace app::model_bridge {
namespace {

namespace cd = diagram::classdiag;
using nlohmann::json;

// A whole decimal integer with an optional minus sign.
std::optional<std::int64_t> parse_whole_integer(std::string_view text) {
    // Gives no value unless the whole text is a number that fits int64: "12a", " 12", "+12" and
    // overflowing digits are refused.
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use without reporting an error, so the end
    // position has to be compared as well.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Stores only the parent number of each block, at the position that stands for the block itself.
// [0,1] means that block 1 has no parent block and block 2 lies in block 1. The members are found
// again through element properties, not through this text.
std::string togethers_json(const std::vector<cd::TogetherBlock>& blocks) {
    if (blocks.empty()) return {};
    json parents = json::array();
    for (const cd::TogetherBlock& block : blocks) parents.push_back(block.parent);
    return parents.dump();
}

// Copies the definitions into the type that write_class_style_defs takes; read_class_view_settings
// makes the opposite copy.
std::vector<diagram::ClassStyleDefinition> style_definitions_of(const std::vector<cd::ClassStyleDef>& defs) {
    std::vector<diagram::ClassStyleDefinition> out;
    out.reserve(defs.size());
    for (const cd::ClassStyleDef& def : defs) out.push_back({def.name, def.style, def.line, def.included});
    return out;
}

// Visits the members of an array, the values of an object, or the value.
template <typename Visit>
void for_each_item(const json& value, Visit&& visit) {
    if (value.is_array() || value.is_object()) {
        for (const json& item : value) {
            // A visitor that returns false ends the walk, which parse_assoc_bindings uses to stop
            // at the first bad entry.
            if (!visit(item)) return;
        }
    } else {
        visit(value);
    }
}

// Returns a pointer into the map, or null for an unknown key. The pointer is good only while that
// entry exists, so callers copy the id before they go on.
const std::string* find_id(const TextKeyMap<std::string>& map, std::string_view key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Holds the state of one import: the model by reference, which must outlive the builder, and the
// ids that later steps look up. It is made for a single build call.
class ClassDocumentBuilder {
public:
    ClassDocumentBuilder(const cd::ClassDiagramModel& model, const model::ImportContext& naming,
                         model::IdRandomSource& random)
        : model_(model),
          builder_(naming, random),
          together_(build_together_index(model.togethers)),
          context_{builder_, together_, {}},
          class_done_(model.classes.size(), false),
          package_done_(model.namespaces.size(), false) {}

    // The order of the steps matters. Containment and relations look up ids that add_elements
    // creates, and add_notes needs the relation ids gathered by add_relations. The optional id
    // list is taken before finish() closes the builder.
    model::CanonicalDocument build(std::vector<std::string>* relationship_ids) {
        add_elements();
        add_containment();
        add_relations();
        store_view_properties();
        add_notes();
        if (relationship_ids != nullptr) *relationship_ids = builder_.relationship_ids();
        return builder_.finish();
    }

private:
    // Safe to call repeatedly for one class: the done flag makes the second call do nothing, and
    // an index outside the list is ignored.
    void add_class(std::size_t index) {
        if (index >= class_done_.size() || class_done_[index]) return;
        class_done_[index] = true;
        const cd::ClassInfo& info = model_.classes[index];
        model::Element element = element_from_class_info(builder_, info);
        // Records the together block of the class in its own properties, looked up by class id in
        // the index built from model.togethers.
        store_class_together(element.properties, together_.block_of_name, info.id);
        builder_.add_class_element(info.id, std::move(element));
    }

    // Works like add_class, with flags of its own. The ids that context_.package_ids later yields
    // come from this step.
    void add_package(std::size_t index) {
        if (index >= package_done_.size() || package_done_[index]) return;
        package_done_[index] = true;
        context_.add_package(model_.namespaces[index]);
    }

    // Classes and packages are added in body order, so that they follow the order of the source
    // text as class_body_order gives it.
    void add_elements() {
        for (const cd::ClassOrderEntry& entry : cd::class_body_order(model_)) {
            const auto index = static_cast<std::size_t>(entry.index);
            if (entry.is_package()) {
                add_package(index);
            } else {
                add_class(index);
            }
        }
        // Picks up whatever the body order did not mention. The done flags keep the entries
        // already added from being added again.
        for (std::size_t i = 0; i < model_.classes.size(); ++i) add_class(i);
        for (std::size_t i = 0; i < model_.namespaces.size(); ++i) add_package(i);
    }

    // Nesting becomes Composition relationships that run from the container to its content.
    // Package B with parent A and class C gives A to B and B to C; split_package_memberships
    // relies on this direction to recognise them later.
    void add_containment() {
        for (const cd::ClassNamespace& package : model_.namespaces) {
            const std::string* id = find_id(context_.package_ids, package.id);
            if (id == nullptr) continue;
            // The id is copied before builder_ is called, so the code does not depend on the
            // pointer staying valid across that call.
            const std::string package_id = *id;
            if (!package.parent_id.empty()) {
                // A parent that is unknown, or that resolves to the package itself, adds no
                // relationship; the package then stays at the top level.
                if (const std::string* parent = find_id(context_.package_ids, package.parent_id);
                    parent != nullptr && *parent != package_id) {
                    const std::string parent_id = *parent;
                    builder_.add_relationship(&parent_id, &package_id, model::RelationshipKind::Composition, {}, {});
                }
            }
            for (const std::string& member : package.class_ids) {
                const std::string* class_id = builder_.find_element_id(member);
                // Member names the builder has no element for are skipped.
                if (class_id == nullptr) continue;
                const std::string member_id = *class_id;
                builder_.add_relationship(&package_id, &member_id, model::RelationshipKind::Composition, {}, {});
            }
        }
    }

    // An element the builder knows under the name wins over a package of the same name. The result
    // is empty when neither exists.
    std::optional<std::string> end_id(std::string_view name) const {
        if (const std::string* id = builder_.find_element_id(name)) return *id;
        if (const std::string* id = find_id(context_.package_ids, name)) return *id;
        return std::nullopt;
    }

    void add_relations() {
        for (const cd::ClassRelation& relation : model_.relations) {
            const std::optional<std::string> source = end_id(relation.from);
            const std::optional<std::string> target = end_id(relation.to);
            const std::optional<std::string> id =
                builder_.add_flow_relationship(source ? &*source : nullptr, target ? &*target : nullptr,
                                               relation.label, relation_properties(relation));
            // Maps the import name to the new id for the notes. When two relations share a name
            // the first one is kept, and a relation without a name cannot be linked to.
            if (id && !relation.import_name.empty()) relation_ids_.try_emplace(relation.import_name, *id);
        }
    }

    // Stores the settings of the whole diagram on the class diagram view, under the keys that
    // read_class_view_settings reads.
    void store_view_properties() {
        model::PropertyMap& p = builder_.view(model::ViewType::ClassDiagram).properties;
        HeaderProperties header;
        header.direction = model_.direction;
        header.title = model_.title;
        header.acc_title = model_.acc_title;
        header.acc_description = model_.acc_descr;
        store_header_properties(p, header);
        store_chrome_properties(p, ChromeProperties{model_.chrome.header, model_.chrome.footer,
                                                    model_.chrome.caption, model_.chrome.legend,
                                                    model_.chrome.legend_placement});
        model::set_property(p, "class_mainframe", model_.mainframe);
        model::set_property(p, "class_separator", model_.separator);
        write_class_style_defs(p, style_definitions_of(model_.class_defs));
        model::set_property(p, "class_assoc_bindings", assoc_bindings_json(model_.assoc_bindings));
        model::set_property(p, "class_togethers", togethers_json(model_.togethers));
    }

    void add_notes() {
        // The keys run parallel to the notes, so keys[i] belongs to notes[i] and the loop must not
        // skip or reorder notes.
        const std::vector<std::string> keys = cd::note_keys(model_.notes);
        for (std::size_t i = 0; i < model_.notes.size(); ++i) {
            const cd::ClassNote& note = model_.notes[i];
            NoteProperties record;
            record.text = note.text;
            // The target goes first and the other anchors follow: target A with anchors B and C is
            // stored as A, B, C. The reading side takes the first entry as the target again.
            if (!note.target.empty()) record.anchors.push_back(note.target);
            record.anchors.insert(record.anchors.end(), note.anchors.begin(), note.anchors.end());
            record.anchors_named_first = note.named_first_anchors;
            if (!note.link.empty()) {
                // A link names a relation by its import name and is stored as the relationship id.
                // A name that was not registered leaves the link unset.
                if (const std::string* link = find_id(relation_ids_, note.link)) record.link = *link;
            }
            record.side = note.position;
            record.member = note.member;
            record.alias = note.alias;
            record.fill = note.fill;
            builder_.add_element(make_note_element(builder_, record, keys[i]));
        }
    }

    const cd::ClassDiagramModel& model_;
    // context_ is initialised from builder_ and together_, and members are initialised in
    // declaration order, so both must stay above it.
    model::ImportBuilder builder_;
    TogetherIndex together_;
    ClassImportContext context_;
    // One flag per entry of model_.classes, set once the class has been added; package_done_ does
    // the same for model_.namespaces.
    std::vector<bool> class_done_;
    std::vector<bool> package_done_;
    // Relation import names and the relationship ids made for them, filled by add_relations and
    // read by add_notes.
    TextKeyMap<std::string> relation_ids_;
};

// Rebuilds a relation from the properties of a relationship. number is the count of relations read
// so far and serves only for a fallback name. named must carry both end names, since they are
// dereferenced without a test.
cd::ClassRelation relation_of(const model::NamedRelationship& named, std::size_t number) {
    const model::Relationship& relationship = *named.relationship;
    const model::PropertyMap& p = relationship.properties;
    cd::ClassRelation relation;
    relation.import_name = std::string(model::find_property(p, "import_name"));
    // A relation without a stored name gets one from its position, "r_0" for the first, so that
    // notes have something to link to.
    if (relation.import_name.empty()) relation.import_name = "r_" + std::to_string(number);
    relation.from = *named.source_name;
    relation.to = *named.target_name;
    relation.label = relationship.label;
    relation.kind = parse_class_relation_kind_text(model::find_property(p, "relation_type"));
    // The second head is set only when its property has text; otherwise the relation keeps its
    // default instead of whatever kind the parser gives for empty text.
    if (const std::string_view co_head = model::find_property(p, "class_rel_co_head"); !co_head.empty()) {
        relation.co_head = parse_class_relation_kind_text(co_head);
    }
    relation.multiplicity_from = std::string(model::find_property(p, "multiplicity_from"));
    relation.multiplicity_to = std::string(model::find_property(p, "multiplicity_to"));
    relation.bidirectional = model::property_is_true(p, "element_is_bidirectional");
    relation.mirrored = model::property_is_true(p, "class_rel_mirrored");
    if (const std::string_view hint = model::find_property(p, "edge_direction_hint"); !hint.empty()) {
        relation.direction_hint = diagram::plantuml::parse_direction_hint_word(hint);
    }
    // The length stays 1 when the property is missing, is not a whole number or does not fit
    // int32. "3" gives 3, while "3000000000" passes parse_whole_integer but fails the range test.
    relation.min_length = 1;
    if (const auto length = parse_whole_integer(model::find_property(p, "edge_min_length"));
        length && *length >= INT32_MIN && *length <= INT32_MAX) {
        relation.min_length = static_cast<std::int32_t>(*length);
    }
    relation.role_from = std::string(model::find_property(p, "class_role_from"));
    relation.role_to = std::string(model::find_property(p, "class_role_to"));
    relation.qualifier_from = std::string(model::find_property(p, "class_qualifier_from"));
    relation.qualifier_to = std::string(model::find_property(p, "class_qualifier_to"));
    relation.line_style = model::parse_line_style(model::find_property(p, "edge_line_style"));
    relation.link_style = model::read_edge_style_properties(p);
    relation.member_from = std::string(model::find_property(p, "class_member_from"));
    relation.member_to = std::string(model::find_property(p, "class_member_to"));
    if (const std::string_view crow = model::find_property(p, "crow_foot_from"); !crow.empty()) {
        // A cardinality word that is not recognised leaves the default in place.
        if (const auto cardinality = model::parse_cardinality(crow)) {
            relation.crow_foot_from = static_cast<std::uint8_t>(*cardinality);
        }
    }
    if (const std::string_view crow = model::find_property(p, "crow_foot_to"); !crow.empty()) {
        if (const auto cardinality = model::parse_cardinality(crow)) {
            relation.crow_foot_to = static_cast<std::uint8_t>(*cardinality);
        }
    }
    // The document's relationship id travels with the relation as its statement name, separate
    // from import_name.
    relation.statement_name = relationship.id;
    return relation;
}

cd::ClassNamespace package_of(const model::Element& element, const std::string& name) {
    const model::PropertyMap& p = element.properties;
    cd::ClassNamespace package;
    package.label = element.name;
    package.id = name;
    // The keyword is kept only if is_package_keyword accepts it; otherwise, also when it is
    // missing, "package" is used. The view name becomes the package id and the element's own name
    // its label.
    const std::string_view keyword = model::find_property(p, "class_package_keyword");
    package.keyword = cd::is_package_keyword(keyword) ? std::string(keyword) : std::string("package");
    package.alias = std::string(model::find_property(p, "class_package_alias"));
    package.stereotype = std::string(model::find_property(p, "stereotype"));
    package.fill = std::string(model::find_property(p, "fill"));
    package.implicit = model::property_is_true(p, "class_package_implicit");
    return package;
}

// A Note flagged as a group is still a note: it never holds members.
bool is_view_group(const model::Element& element) {
    return element.kind != model::ElementKind::Note && model::is_group_element(element);
}

}  // namespace

// If relationship_ids is not null, it is overwritten with the builder's list of relationship ids.
model::CanonicalDocument class_diagram_to_document(const cd::ClassDiagramModel& model,
                                                   const model::ImportContext& naming,
                                                   model::IdRandomSource& random,
                                                   std::vector<std::string>* relationship_ids) {
    return ClassDocumentBuilder(model, naming, random).build(relationship_ids);
}

// Reads a list of non-negative integers, or a single one: "3" gives one entry. Malformed text
// gives an empty list, and negative numbers, floats and texts are left out without an error.
std::vector<std::uint64_t> parse_index_list(std::string_view text) {
    std::vector<std::uint64_t> out;
    if (text.empty()) return out;
    const json value = json::parse(text.begin(), text.end(), nullptr, false, false);
    if (value.is_discarded()) return out;
    for_each_item(value, [&out](const json& item) {
        if (item.is_number_unsigned()) out.push_back(item.get<std::uint64_t>());
        return true;
    });
    return out;
}

// Stops at the first entry that is not an object or has a wrongly typed member, keeping the
// bindings before it. Malformed text gives an empty list.
std::vector<cd::AssocClassBinding> parse_assoc_bindings(std::string_view text) {
    std::vector<cd::AssocClassBinding> out;
    if (text.empty()) return out;
    const json value = json::parse(text.begin(), text.end(), nullptr, false, false);
    if (value.is_discarded()) return out;
    // Puts the fallback into the field when the member is missing, and returns false only when it
    // is present but not a string.
    const auto text_of = [](const json& item, const char* key, const char* fallback, std::string& field) {
        const auto it = item.find(key);
        if (it == item.end()) {
            field = fallback;
            return true;
        }
        if (!it->is_string()) return false;
        field = it->get<std::string>();
        return true;
    };
    for_each_item(value, [&](const json& item) {
        if (!item.is_object()) return false;
        cd::AssocClassBinding binding;
        // A missing link falls back to "..", while the three names fall back to empty text.
        if (!text_of(item, "class_a", "", binding.class_a) || !text_of(item, "class_b", "", binding.class_b) ||
            !text_of(item, "assoc_class", "", binding.assoc_class) || !text_of(item, "link", "..", binding.link)) {
            return false;
        }
        out.push_back(std::move(binding));
        return true;
    });
    return out;
}

// Fills the diagram-wide part of the model. It also creates the together blocks, still without
// members, so it has to run before elements are assigned to blocks.
void read_class_view_settings(cd::ClassDiagramModel& model, const model::ResolvedView& view) {
    const HeaderProperties header = HeaderProperties::from_view(view);
    // A view without a direction is laid out from top to bottom.
    model.direction = header.direction.value_or(diagram::Direction::top_bottom);
    model.title = header.title;
    model.acc_title = header.acc_title;
    model.acc_descr = header.acc_description;
    model.front_matter = front_matter_of(view);
    for (model::RawDirective& directive : app::bridge::copy_raw_directives(view)) {
        diagram::parser::DirectiveRecord record;
        record.id = std::move(directive.id);
        record.text = std::move(directive.text);
        model.config_entries.push_back(std::move(record));
    }
    const ChromeProperties chrome = ChromeProperties::from_view(view);
    model.chrome = {chrome.header, chrome.footer, chrome.caption, chrome.legend, chrome.legend_placement};
    model.mainframe = std::string(view.property("class_mainframe"));
    model.separator = std::string(view.property("class_separator"));
    // The properties pointer may be null, and the style definitions are read through it directly.
    if (view.properties != nullptr) {
        for (diagram::ClassStyleDefinition& def : read_class_style_defs(*view.properties)) {
            model.class_defs.push_back({std::move(def.name), std::move(def.style), def.line, def.included});
        }
    }
    model.assoc_bindings = parse_assoc_bindings(view.property("class_assoc_bindings"));
    const std::vector<std::uint64_t> parents = parse_index_list(view.property("class_togethers"));
    // One block is created per stored parent number, so the length of this list fixes how many
    // blocks exist.
    model.togethers.assign(parents.size(), cd::TogetherBlock{});
    for (std::size_t i = 0; i < parents.size(); ++i) {
        const std::uint64_t number = i + 1;
        // Block numbers start at 1, and a parent past the end or equal to the block's own number
        // is ignored. With [0,1,3,9], block 2 gets parent 1, while blocks 3 and 4 keep the
        // default: 3 names itself and 9 is beyond the four blocks.
        if (parents[i] <= parents.size() && parents[i] != number) model.togethers[i].parent = parents[i];
    }
}

// Separates package nesting from drawn relations. A relationship counts as a membership when it is
// a Composition and its source is a group of this view; a Composition that starts at a class stays
// a relation and is drawn.
PackageMemberships split_package_memberships(const model::ResolvedView& view, const ClassNameMap& names) {
    // The set holds views into the element ids, so the elements must stay in place while it is in
    // use.
    std::unordered_set<std::string_view> groups;
    for (const model::Element* element : view.elements) {
        if (element != nullptr && is_view_group(*element)) groups.insert(element->id);
    }
    PackageMemberships split;
    for (const model::NamedRelationship& named : model::view_relationships_with_names(view, names)) {
        const bool membership = named.relationship->kind == model::RelationshipKind::Composition &&
                                groups.count(named.relationship->source) != 0;
        (membership ? split.memberships : split.relations).push_back(named);
    }
    return split;
}

// Reads a view back into a diagram model. names needs an entry for each class and package in the
// view; notes are set aside before the lookup and need none. read_notes is handed on to the class
// reader for its remarks.
cd::ClassDiagramModel document_to_class_diagram(const model::ResolvedView& view, const ClassNameMap& names,
                                                std::vector<std::string>* read_notes) {
    cd::ClassDiagramModel model;
    read_class_view_settings(model, view);
    // Taken after the settings are read, since they create the blocks. It bounds the block numbers
    // found on elements below.
    const std::uint64_t block_count = model.togethers.size();

    std::vector<const model::Element*> notes;
    // Maps a package's element id to its position in model.namespaces. A position is kept instead
    // of a pointer because push_back may move the entries.
    std::unordered_map<std::string_view, std::size_t> group_index;
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        // Notes are kept back until the relations have been read, so that their links can be
        // resolved.
        if (element->kind == model::ElementKind::Note) {
            notes.push_back(element);
            continue;
        }
        const std::string& name = names.at(element->id);
        const bool group = is_view_group(*element);
        // The number counts from 1, so 1 selects togethers[0]. Zero, negative numbers and numbers
        // above the block count are ignored, and the element then belongs to no block.
        if (const auto k = parse_whole_integer(model::find_property(element->properties, "class_together"));
            k && *k >= 1 && static_cast<std::uint64_t>(*k) <= block_count) {
            cd::TogetherBlock& block = model.togethers[static_cast<std::size_t>(*k - 1)];
            (group ? block.package_ids : block.class_ids).push_back(name);
        }
        if (group) {
            // The size before the push_back is the index the new package is about to get, so this
            // line must come first.
            group_index.insert_or_assign(element->id, model.namespaces.size());
            model.namespaces.push_back(package_of(*element, name));
            for (const std::uint64_t v :
                 parse_index_list(model::find_property(element->properties, "class_together_blocks"))) {
                // The package becomes the owner of the blocks it lists, under the same range rule
                // as above. If two packages list one block, the later one wins.
                if (v != 0 && v <= block_count) model.togethers[static_cast<std::size_t>(v - 1)].owner_id = name;
            }
        } else {
            model.classes.push_back(class_info_from_element(*element, name, read_notes));
        }
    }

    const PackageMemberships split = split_package_memberships(view, names);
    for (const model::NamedRelationship& named : split.memberships) {
        // The target decides the case: a group target is a nested package and gets the source as
        // its parent, while another target is listed among the source's classes. A package with
        // several containers keeps the last one read.
        if (const auto target = group_index.find(named.relationship->target); target != group_index.end()) {
            model.namespaces[target->second].parent_id = *named.source_name;
        } else if (const auto source = group_index.find(named.relationship->source); source != group_index.end()) {
            model.namespaces[source->second].class_ids.push_back(*named.target_name);
        }
    }

    // Maps relationship ids to import names, the reverse of the table used on import. Memberships
    // are not in it.
    std::unordered_map<std::string_view, std::string> relation_ids;
    for (const model::NamedRelationship& named : split.relations) {
        // The current count is passed as the fallback number, so the call must come before the
        // push_back below.
        cd::ClassRelation relation = relation_of(named, model.relations.size());
        relation_ids.try_emplace(named.relationship->id, relation.import_name);
        model.relations.push_back(std::move(relation));
    }

    for (const model::Element* element : notes) {
        NoteProperties record = NoteProperties::from_element(*element);
        cd::ClassNote note;
        note.text = std::move(record.text);
        note.id = element->id;
        note.position = record.side;
        note.alias = std::move(record.alias);
        note.member = std::move(record.member);
        note.fill = std::move(record.fill);
        note.named_first_anchors = std::move(record.anchors_named_first);
        if (!record.anchors.empty()) {
            // Splits the stored list again: A, B, C gives target A and anchors B and C. A note
            // stored with anchors but no target therefore comes back with its first anchor as the
            // target.
            note.target = record.anchors.front();
            note.anchors.assign(record.anchors.begin() + 1, record.anchors.end());
        }
        if (!record.link.empty()) {
            // A link to a relationship that was not read as a relation, such as a package
            // membership, leaves the note's link unset.
            if (const auto it = relation_ids.find(record.link); it != relation_ids.end()) note.link = it->second;
        }
        model.notes.push_back(std::move(note));
    }
    return model;
}

// For callers without a name map: the names are worked out from the same view, so they match the
// elements being read.
cd::ClassDiagramModel class_diagram_of_view(const model::ResolvedView& view, std::vector<std::string>* read_notes) {
    return document_to_class_diagram(view, model::class_diagram_names(view), read_notes);
}

}  // namespace app::model_bridge
