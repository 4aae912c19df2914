/*
 * Assembles a canonical document from imported elements and relationships, plus one view that
 * lists them. Ids come from a shared allocator seeded with the ids already taken, and class names
 * are mapped to element ids so that edges can be connected by name. Callers add elements first,
 * then relationships, call view() to give the view its id, name and type, and end with finish(),
 * which moves the document out. The free functions convert layout directions to text and pair a
 * view's relationships with endpoint names.
 */
#include "model/import/import_builder.hpp"

#include <array>
#include <utility>

#include "model/relationship_names.hpp"
#include "model/ulid.hpp"

namespace model {
namespace {

// Indexed by the numeric value of diagram::Direction, so the order here must follow the
// enumerators. Both conversions below depend on it.
constexpr std::array<std::string_view, 4> kDirectionTexts = {"TB", "LR", "BT", "RL"};

}  // namespace

// The document takes its id from the allocator first, before elements or the view can claim the
// title.
ImportBuilder::ImportBuilder(const ImportContext& context, IdRandomSource& random)
    : ids_(context.taken_ids), title_(context.title), now_ms_(context.now_ms), random_(&random) {
    document_.schema_version = 1;
    document_.id = allocate_id(context.title);
}

// An empty preference yields a ULID instead of a readable id. That ULID is generated outside the
// allocator, so it is reserved there to keep later allocations aware of it.
std::string ImportBuilder::allocate_id(std::string_view preferred) {
    if (!preferred.empty()) return ids_.allocate(preferred, "item");
    std::string id = generate_ulid(now_ms_, *random_);
    ids_.reserve(id);
    return id;
}

Element ImportBuilder::make_element(ElementKind kind, std::string name, std::string_view key) {
    Element element;
    // Must run before name is moved into the element. An unnamed element bases its id on the key
    // instead.
    element.id = allocate_id(name.empty() ? key : std::string_view(name));
    element.kind = kind;
    element.name = std::move(name);
    insert_or_assign_property(element.properties, "import_name", key);
    return element;
}

Element ImportBuilder::make_element(ElementKind kind, std::string name) {
    Element element;
    element.id = allocate_id(name);
    element.kind = kind;
    element.name = std::move(name);
    return element;
}

void ImportBuilder::add_element(Element element) { document_.add_element(std::move(element)); }

// A repeated class name redirects the map to the newest element, while the earlier one stays in
// the document. The returned reference points into the map, because the element itself has been
// moved away.
const std::string& ImportBuilder::add_class_element(const std::string& class_name, Element element) {
    auto it = element_ids_by_name_.find(class_name);
    if (it == element_ids_by_name_.end()) {
        it = element_ids_by_name_.emplace(class_name, element.id).first;
    } else {
        it->second = element.id;
    }
    document_.add_element(std::move(element));
    return it->second;
}

// Returns null for an unknown name, which add_relationship accepts as a missing endpoint. Elements
// added through add_element alone are not found here.
const std::string* ImportBuilder::find_element_id(std::string_view class_name) const {
    const auto it = element_ids_by_name_.find(class_name);
    return it == element_ids_by_name_.end() ? nullptr : &it->second;
}

// A missing endpoint adds nothing and returns nullopt. Otherwise the id is based on the label or,
// without one, on the endpoint names: "Order" and "Item" give "Order to Item". The elements should
// already be in the document, or their ids stand in for their names. The stored label stays empty
// in that case.
std::optional<std::string> ImportBuilder::add_relationship(const std::string* source, const std::string* target,
                                                           RelationshipKind kind, std::string label,
                                                           PropertyMap properties) {
    if (source == nullptr || target == nullptr) return std::nullopt;
    Relationship relationship;
    relationship.id = allocate_id(default_relationship_name(document_, *source, *target, label));
    relationship.kind = kind;
    relationship.source = *source;
    relationship.target = *target;
    relationship.label = std::move(label);
    relationship.properties = std::move(properties);
    // Copied before the relationship is moved into the document, since the caller still needs it.
    std::string id = relationship.id;
    document_.add_relationship(std::move(relationship));
    return id;
}

std::optional<std::string> ImportBuilder::add_flow_relationship(const std::string* source,
                                                                const std::string* target, std::string label,
                                                                PropertyMap properties) {
    std::optional<std::string> id =
        add_relationship(source, target, RelationshipKind::Flow, std::move(label), std::move(properties));
    // A failed edge records an empty string, so positions in this list keep matching the order of
    // calls.
    relationship_ids_.push_back(id.value_or(std::string()));
    return id;
}

std::optional<std::string> ImportBuilder::connect_keys(std::string_view source_name,
                                                      std::string_view target_name, std::string label,
                                                      PropertyMap properties) {
    return add_flow_relationship(find_element_id(source_name), find_element_id(target_name), std::move(label),
                                 std::move(properties));
}

// The id and name are set on the first call and kept on later ones, whereas the type is replaced
// each time.
View& ImportBuilder::view(ViewType type) {
    if (view_.id.empty()) {
        view_.id = allocate_id(title_);
        view_.name = title_;
    }
    view_.type = type;
    return view_;
}

// Appends the document's element and relationship ids after those the view already holds. The
// document is moved out, so this must be the last call on the builder.
CanonicalDocument ImportBuilder::finish() {
    view_.element_ids.reserve(view_.element_ids.size() + document_.elements().size());
    for (const Element& element : document_.elements()) view_.element_ids.push_back(element.id);
    view_.relationship_ids.reserve(view_.relationship_ids.size() + document_.relationships().size());
    for (const Relationship& relationship : document_.relationships()) {
        view_.relationship_ids.push_back(relationship.id);
    }
    document_.add_view(std::move(view_));
    view_ = View();
    return std::move(document_);
}

// A value outside the table gives an empty string. A negative one becomes a huge unsigned index
// and fails the same test.
std::string direction_text(diagram::Direction direction) {
    const auto code = static_cast<std::size_t>(direction);
    return code < kDirectionTexts.size() ? std::string(kDirectionTexts[code]) : std::string();
}

// Matching is exact and case-sensitive, so "lr" or empty text falls back to top_bottom.
diagram::Direction parse_direction_text(std::string_view text) {
    for (std::size_t i = 0; i < kDirectionTexts.size(); ++i) {
        if (text == kDirectionTexts[i]) return static_cast<diagram::Direction>(i);
    }
    return diagram::Direction::top_bottom;
}

// Skips a relationship when either endpoint has no entry in names. The results hold pointers into
// names and to the view's relationships, so both must outlive the returned vector.
std::vector<NamedRelationship> view_relationships_with_names(
    const ResolvedView& view, const std::unordered_map<std::string, std::string>& names) {
    std::vector<NamedRelationship> out;
    out.reserve(view.relationships.size());
    for (const Relationship* relationship : view.relationships) {
        const auto source = names.find(relationship->source);
        if (source == names.end()) continue;
        const auto target = names.find(relationship->target);
        if (target == names.end()) continue;
        out.push_back({relationship, &source->second, &target->second});
    }
    return out;
}

}  // namespace model
