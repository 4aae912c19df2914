#include "model/canonical_document.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace model {

View::View(const View&) = default;
View::View(View&&) noexcept = default;
View& View::operator=(const View&) = default;
View& View::operator=(View&&) noexcept = default;
View::~View() = default;
bool View::operator==(const View&) const = default;

CanonicalDocument::CanonicalDocument() = default;
CanonicalDocument::CanonicalDocument(const CanonicalDocument&) = default;
CanonicalDocument::CanonicalDocument(CanonicalDocument&&) noexcept = default;
CanonicalDocument& CanonicalDocument::operator=(const CanonicalDocument&) = default;
CanonicalDocument& CanonicalDocument::operator=(CanonicalDocument&&) noexcept = default;
CanonicalDocument::~CanonicalDocument() = default;

namespace {

struct ElementKindName {
    ElementKind kind;
    const char* name;
};
constexpr std::array<ElementKindName, 11> kElementKinds = {{
    {ElementKind::Person, "Person"}, {ElementKind::System, "System"},
    {ElementKind::Container, "Container"}, {ElementKind::Component, "Component"},
    {ElementKind::Database, "Database"}, {ElementKind::ExternalSystem, "ExternalSystem"},
    {ElementKind::Custom, "Custom"}, {ElementKind::Boundary, "Boundary"},
    {ElementKind::Note, "Note"}, {ElementKind::Decision, "Decision"},
    {ElementKind::Queue, "Queue"},
}};

constexpr std::array<const char*, 11> kRelationshipNames = {
    "Association", "Flow", "Dependency", "Composition", "Aggregation", "Realization",
    "Assignment", "Serving", "Access", "Influence", "Custom",
};

constexpr std::array<const char*, 13> kViewTypeNames = {
    "Generic", "C4Context", "C4Container", "C4Component", "C4Dynamic",
    "ArchiMateIntroductory", "Custom", "ClassDiagram", "ERDiagram", "StateDiagram",
    "C4Deployment", "SequenceDiagram", "Mixed",
};

using IdIndex = CanonicalDocument::IdIndex;

template <class Record>
const Record* find_in(const std::vector<Record>& records, const IdIndex& index, std::string_view id) {
    const auto it = index.find(id);
    if (it == index.end() || it->second >= records.size()) return nullptr;
    const Record& record = records[it->second];
    return record.id == id ? &record : nullptr;
}

template <class Record>
void rebuild(const std::vector<Record>& records, IdIndex& index) {
    index.clear();
    index.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) index.insert_or_assign(records[i].id, i);
}

template <class Record, class Drop>
void remove_if_rebuild(std::vector<Record>& records, IdIndex& index,
                       Drop&& drop) {
    records.erase(std::remove_if(records.begin(), records.end(), drop), records.end());
    rebuild(records, index);
}

template <class Record>
bool add_to(std::vector<Record>& records, IdIndex& index,
            Record&& record) {
    if (index.find(record.id) != index.end()) return false;
    index.emplace(record.id, records.size());
    records.push_back(std::move(record));
    return true;
}

}  // namespace

std::string element_kind_name(ElementKind kind) {
    for (const auto& entry : kElementKinds) {
        if (entry.kind == kind) return entry.name;
    }
    return "Generic";
}

std::string relationship_kind_name(RelationshipKind kind) {
    const auto v = static_cast<std::size_t>(kind);
    return v < kRelationshipNames.size() ? kRelationshipNames[v] : "Flow";
}

std::string view_type_name(ViewType type) {
    const auto v = static_cast<std::size_t>(type);
    return v < kViewTypeNames.size() ? kViewTypeNames[v] : "Generic";
}

ElementKind parse_element_kind(std::string_view name) {
    for (const auto& entry : kElementKinds) {
        if (name == entry.name) return entry.kind;
    }
    return ElementKind::Generic;
}

RelationshipKind parse_relationship_kind(std::string_view name) {
    for (std::size_t i = 0; i < kRelationshipNames.size(); ++i) {
        if (name == kRelationshipNames[i]) return static_cast<RelationshipKind>(i);
    }
    return RelationshipKind::Flow;
}

ViewTypeParse parse_view_type(const std::string& name) {
    ViewTypeParse out;
    if (name == "Flowchart") return out;
    if (name == "Fragment") {
        out.fragment = 1;
        return out;
    }
    for (std::size_t i = 0; i < kViewTypeNames.size(); ++i) {
        if (name == kViewTypeNames[i]) {
            out.type = static_cast<ViewType>(i);
            return out;
        }
    }
    out.unknown = 1;
    return out;
}

namespace {

// Small maps are searched in order: cheaper than hashing the key.
template <class Map>
auto find_key(Map& properties, std::string_view key) {
    constexpr std::size_t kScanLimit = 6;
    if (properties.size() > kScanLimit) return properties.find(key);
    auto it = properties.begin();
    while (it != properties.end() && std::string_view(it->first) != key) ++it;
    return it;
}

}  // namespace

const std::string* find_property_value(const PropertyMap& properties, std::string_view key) {
    const auto it = find_key(properties, key);
    return it == properties.end() ? nullptr : &it->second;
}

std::string_view find_property(const PropertyMap& properties, std::string_view key) {
    const std::string* value = find_property_value(properties, key);
    return value ? std::string_view(*value) : std::string_view();
}

bool has_property(const PropertyMap& properties, std::string_view key) {
    return find_key(properties, key) != properties.end();
}

bool property_is_true(const PropertyMap& properties, std::string_view key) {
    return find_property(properties, key) == "true";
}

bool erase_property(PropertyMap& properties, std::string_view key) {
    const auto it = find_key(properties, key);
    if (it == properties.end()) return false;
    properties.erase(it);
    return true;
}

std::string& PropertyMap::slot(std::string_view key) {
    const auto it = find_key(*this, key);
    if (it != end()) return it->second;
    return emplace(std::string(key), std::string()).first->second;
}

void insert_or_assign_property(PropertyMap& properties, std::string_view key, std::string_view value) {
    const auto it = find_key(properties, key);
    if (it != properties.end()) {
        it->second.assign(value);
        return;
    }
    properties.emplace(std::string(key), std::string(value));
}

bool set_property(PropertyMap& properties, std::string_view key, std::string_view value) {
    const auto it = find_key(properties, key);
    if (value.empty()) {
        if (it == properties.end()) return false;
        properties.erase(it);
        return true;
    }
    if (it != properties.end()) {
        if (it->second == value) return false;
        it->second.assign(value);
        return true;
    }
    properties.emplace(std::string(key), std::string(value));
    return true;
}

std::string property_value(const PropertyMap& properties, std::string_view key) {
    return std::string(find_property(properties, key));
}

bool is_group_element(const Element& element) { return property_is_true(element.properties, "is_group"); }

bool mark_as_group(Element& element) { return set_property(element.properties, "is_group", "true"); }

const Element* CanonicalDocument::find_element(std::string_view id) const {
    return find_in(elements_, element_index_, id);
}
const Relationship* CanonicalDocument::find_relationship(std::string_view id) const {
    return find_in(relationships_, relationship_index_, id);
}
const View* CanonicalDocument::find_view(std::string_view id) const {
    const auto it = view_index_.find(id);
    if (it == view_index_.end()) return nullptr;
    if (it->second < views_.size() && views_[it->second].id == id) return &views_[it->second];
    // A stale entry: mutable_views() reordered or shrank the vector.
    for (const View& v : views_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}
Element* CanonicalDocument::find_mutable_element(std::string_view id) {
    return const_cast<Element*>(std::as_const(*this).find_element(id));
}
Relationship* CanonicalDocument::find_mutable_relationship(std::string_view id) {
    return const_cast<Relationship*>(std::as_const(*this).find_relationship(id));
}
View* CanonicalDocument::find_mutable_view(std::string_view id) {
    return const_cast<View*>(std::as_const(*this).find_view(id));
}

bool CanonicalDocument::add_element(Element&& element) {
    return add_to(elements_, element_index_, std::move(element));
}
bool CanonicalDocument::add_element(const Element& element) {
    if (element_index_.find(element.id) != element_index_.end()) return false;
    return add_element(Element(element));
}
bool CanonicalDocument::add_relationship(Relationship&& relationship) {
    return add_to(relationships_, relationship_index_, std::move(relationship));
}
bool CanonicalDocument::add_relationship(const Relationship& relationship) {
    if (relationship_index_.find(relationship.id) != relationship_index_.end()) return false;
    return add_relationship(Relationship(relationship));
}
bool CanonicalDocument::add_view(View&& view) {
    if (view_index_.size() != views_.size()) reindex_views();
    return add_to(views_, view_index_, std::move(view));
}
bool CanonicalDocument::add_view(const View& view) {
    if (view_index_.size() != views_.size()) reindex_views();
    if (view_index_.find(view.id) != view_index_.end()) return false;
    return add_view(View(view));
}

void CanonicalDocument::set_elements(std::vector<Element> elements) {
    elements_ = std::move(elements);
    rebuild(elements_, element_index_);
}
void CanonicalDocument::set_relationships(std::vector<Relationship> relationships) {
    relationships_ = std::move(relationships);
    rebuild(relationships_, relationship_index_);
}
void CanonicalDocument::set_views(std::vector<View> views) {
    views_ = std::move(views);
    rebuild(views_, view_index_);
}

void CanonicalDocument::remove_element(const std::string& id) {
    remove_if_rebuild(elements_, element_index_, [&](const Element& r) { return r.id == id; });
}
void CanonicalDocument::remove_relationship(const std::string& id) {
    remove_if_rebuild(relationships_, relationship_index_, [&](const Relationship& r) { return r.id == id; });
}
void CanonicalDocument::remove_view(const std::string& id) {
    remove_if_rebuild(views_, view_index_, [&](const View& r) { return r.id == id; });
}
void CanonicalDocument::remove_elements(const std::unordered_set<std::string>& ids) {
    if (ids.empty()) return;
    remove_if_rebuild(elements_, element_index_, [&](const Element& r) { return ids.count(r.id) != 0; });
}
void CanonicalDocument::remove_relationships(const std::unordered_set<std::string>& ids) {
    if (ids.empty()) return;
    remove_if_rebuild(relationships_, relationship_index_,
                      [&](const Relationship& r) { return ids.count(r.id) != 0; });
}

void CanonicalDocument::rearrange_relationships(const std::vector<char>& leaving, const std::vector<std::size_t>& tail,
                                                std::vector<Relationship> added) {
    const std::size_t count = relationships_.size();
    auto marked = [&](std::size_t p) { return p < leaving.size() && leaving[p] != 0; };
    std::size_t kept = 0;
    for (std::size_t p = 0; p < count; ++p) kept += marked(p) ? 0 : 1;

    // Already in place: the marked records form the end, in tail order.
    bool in_place = tail.size() == count - kept;
    for (std::size_t j = 0; in_place && j < tail.size(); ++j) in_place = tail[j] == kept + j && marked(kept + j);
    if (in_place) return;

    const bool duplicates = has_duplicate_relationship_ids();
    std::vector<char> placed(count, 0);
    for (std::size_t entry : tail) {
        if (entry < count && marked(entry)) placed[entry] = 1;
    }
    for (std::size_t p = 0; p < count; ++p) {
        if (!marked(p) || placed[p] != 0) continue;
        const auto it = relationship_index_.find(relationships_[p].id);
        if (it != relationship_index_.end() && it->second == p) relationship_index_.erase(it);
    }
    std::fill(placed.begin(), placed.end(), 0);

    std::vector<Relationship> records;
    records.reserve(kept + tail.size());
    for (std::size_t p = 0; p < count; ++p) {
        if (!marked(p)) records.push_back(std::move(relationships_[p]));
    }
    for (std::size_t entry : tail) {
        if (entry < count) {
            if (!marked(entry) || placed[entry] != 0) continue;
            placed[entry] = 1;
            records.push_back(std::move(relationships_[entry]));
            continue;
        }
        const std::size_t i = entry - count;
        if (i >= added.size()) continue;
        // The position is set below; a failed insert means the id is held.
        if (!relationship_index_.try_emplace(added[i].id, records.size()).second) continue;
        records.push_back(std::move(added[i]));
    }
    relationships_ = std::move(records);
    if (duplicates) {
        rebuild(relationships_, relationship_index_);
        return;
    }
    std::size_t first_moved = 0;
    while (first_moved < count && !marked(first_moved)) ++first_moved;
    for (std::size_t p = first_moved; p < relationships_.size(); ++p) {
        const auto it = relationship_index_.find(relationships_[p].id);
        if (it != relationship_index_.end()) it->second = p;
    }
}

void CanonicalDocument::replace_views(View view, const std::string& id) {
    view.id = id;
    views_.clear();
    views_.push_back(std::move(view));
    rebuild(views_, view_index_);
}

void CanonicalDocument::reindex_views() { rebuild(views_, view_index_); }

bool CanonicalDocument::operator==(const CanonicalDocument& other) const {
    return schema_version == other.schema_version && id == other.id && title == other.title &&
           created == other.created && modified == other.modified &&
           header_extra == other.header_extra && elements_ == other.elements_ &&
           relationships_ == other.relationships_ && views_ == other.views_;
}

}  // namespace model
