/*
 * Holds the document's elements, relationships and views in ordered vectors, each with an index
 * from id to position. Elements and relationships also keep slots, pointers to the position stored
 * in each record's index entry, so that moving or removing records renumbers them without hashing
 * the ids again. Vector, index and slots must therefore change together. When ids repeat or an
 * index entry does not fit, the operations fall back to scanning and rebuilding. The property
 * helpers and the kind name tables serve the code that reads and edits these records.
 */
#include "model/canonical_document.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

namespace model {

View::View(const View&) = default;
View::View(View&&) noexcept = default;
View& View::operator=(const View&) = default;
View& View::operator=(View&&) noexcept = default;
View::~View() = default;
bool View::operator==(const View&) const = default;

namespace {

struct ElementKindName {
    ElementKind kind;
    const char* name;
};
// Pairs each kind with its name, so the order here is free. Generic has no entry: it is the
// fallback of both the name and the parse function.
constexpr std::array<ElementKindName, 11> kElementKinds = {{
    {ElementKind::Person, "Person"}, {ElementKind::System, "System"},
    {ElementKind::Container, "Container"}, {ElementKind::Component, "Component"},
    {ElementKind::Database, "Database"}, {ElementKind::ExternalSystem, "ExternalSystem"},
    {ElementKind::Custom, "Custom"}, {ElementKind::Boundary, "Boundary"},
    {ElementKind::Note, "Note"}, {ElementKind::Decision, "Decision"},
    {ElementKind::Queue, "Queue"},
}};

// Indexed by enum value, as is the view type table below, so the order of both must follow the
// enumerators.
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

// Compares the id again after the lookup, so an entry that points at another record gives null
// instead of the wrong record.
template <class Record>
const Record* find_in(const std::vector<Record>& records, const IdIndex& index, std::string_view id) {
    const auto it = index.find(id);
    if (it == index.end() || it->second >= records.size()) return nullptr;
    const Record& record = records[it->second];
    return record.id == id ? &record : nullptr;
}

using Slots = std::vector<std::size_t*>;

template <class Record>
void rebuild(const std::vector<Record>& records, IdIndex& index) {
    index.clear();
    index.reserve(records.size());
    // The last of several records with one id wins. Ids a, b, a give a at 2 and b at 1, so the
    // index has two entries for three records; that difference in size is how duplicates are
    // noticed elsewhere.
    for (std::size_t i = 0; i < records.size(); ++i) index.insert_or_assign(records[i].id, i);
}

// Points each record at its index entry; a record whose entry names another
// position gets none.
template <class Record>
void relink(const std::vector<Record>& records, IdIndex& index, Slots& slots) {
    // The stored pointers rely on the index keeping its values at a fixed address while other
    // entries come and go, as std::unordered_map does.
    slots.assign(records.size(), nullptr);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto it = index.find(records[i].id);
        if (it != index.end() && it->second == i) slots[i] = &it->second;
    }
}

template <class Record>
void rebuild(const std::vector<Record>& records, IdIndex& index, Slots& slots) {
    rebuild(records, index);
    relink(records, index, slots);
}

// Rewrites the index positions of the records from `first` on.
void renumber(const Slots& slots, std::size_t first) {
    for (std::size_t i = first; i < slots.size(); ++i) {
        // A null slot belongs to a record whose id is held by another one, so there is no entry to
        // update.
        if (slots[i] != nullptr) *slots[i] = i;
    }
}

// Looks at each record, so it also removes duplicates, and works without trusting the old index.
// It leaves slots alone; a caller that has them must relink.
template <class Record, class Drop>
void remove_if_rebuild(std::vector<Record>& records, IdIndex& index, Drop&& drop) {
    records.erase(std::remove_if(records.begin(), records.end(), drop), records.end());
    rebuild(records, index);
}

// Where the records of the ids stand, ascending; nothing when the index
// cannot tell (duplicate ids, or an entry that names another record).
template <class Record, class Ids>
std::optional<std::vector<std::size_t>> indexed_positions(const std::vector<Record>& records, const IdIndex& index,
                                                          const Ids& ids) {
    if (index.size() != records.size()) return std::nullopt;
    std::vector<std::size_t> positions;
    for (const auto& id : ids) {
        const auto it = index.find(id);
        // An unknown id is no error; there is just nothing to remove.
        if (it == index.end()) continue;
        if (it->second >= records.size() || records[it->second].id != id) return std::nullopt;
        positions.push_back(it->second);
    }
    // The ids may come from an unordered set or repeat, while erase_at needs ascending positions
    // without repeats.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// Removes the records at the ascending positions, shifting the rest down.
template <class Record>
void erase_at(std::vector<Record>& records, IdIndex& index, Slots& slots, const std::vector<std::size_t>& positions) {
    if (positions.empty()) return;
    // The entries go first, while the records still hold their ids. Their slots dangle from here
    // on, and the loop below overwrites them or cuts them off without reading through them.
    for (std::size_t p : positions) index.erase(records[p].id);
    std::size_t out = positions.front();
    std::size_t next = 0;
    // With five records and positions 1 and 3, record 2 moves to 1 and record 4 to 2. Then out is
    // 3, the vectors shrink to three, and only positions 1 and 2 are renumbered.
    for (std::size_t in = positions.front(); in < records.size(); ++in) {
        if (next < positions.size() && positions[next] == in) {
            ++next;
            continue;
        }
        records[out] = std::move(records[in]);
        slots[out] = slots[in];
        ++out;
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(out), records.end());
    slots.resize(out);
    renumber(slots, positions.front());
}

// The ids and the predicate must name the same records: the ids drive the quick path through the
// index, the predicate the full scan. Only the scan removes every record of a repeated id.
template <class Record, class Ids, class Drop>
void remove_records(std::vector<Record>& records, IdIndex& index, Slots& slots, const Ids& ids, Drop&& drop) {
    if (const auto positions = indexed_positions(records, index, ids)) {
        erase_at(records, index, slots, *positions);
        return;
    }
    remove_if_rebuild(records, index, drop);
    relink(records, index, slots);
}

// One record to move: the position asked for, which may lie past the end, and the one it holds
// now.
struct Placement {
    std::uint64_t wanted = 0;
    std::size_t from = 0;
};

// The records to move, by the position each asks for; with duplicate ids
// every record of a named id moves.
template <class Record>
std::vector<Placement> placements_of(const std::vector<Record>& records, const IdIndex& index,
                                     const std::vector<IdPosition>& positions) {
    std::unordered_map<std::string_view, std::uint64_t> wanted;
    wanted.reserve(positions.size());
    // If an id is listed twice, emplace keeps the first position. The keys are views into
    // positions, which outlives the map.
    for (const IdPosition& position : positions) wanted.emplace(position.id, position.index);
    std::vector<Placement> moves;
    const auto found_at = [&](std::size_t p) { return p < records.size() && wanted.count(records[p].id) != 0; };
    bool indexed = index.size() == records.size();
    for (const auto& [id, position] : wanted) {
        if (!indexed) break;
        const auto it = index.find(id);
        if (it == index.end()) continue;
        // An entry that names the wrong record ends the indexed path on the next round; the moves
        // gathered so far are then thrown away and the scan starts afresh.
        indexed = it->second < records.size() && records[it->second].id == id;
        moves.push_back(Placement{position, it->second});
    }
    if (!indexed) {
        moves.clear();
        for (std::size_t p = 0; p < records.size(); ++p) {
            if (found_at(p)) moves.push_back(Placement{wanted.find(records[p].id)->second, p});
        }
    }
    // The map gives no fixed order, so sorting decides it. Records that ask for the same position
    // keep their present order.
    std::sort(moves.begin(), moves.end(), [](const Placement& a, const Placement& b) {
        return a.wanted != b.wanted ? a.wanted < b.wanted : a.from < b.from;
    });
    return moves;
}

// Moves the named records to the positions they ask for and keeps the order of the others. Unknown
// ids are ignored. With A B C D E, asking for D at 0 and A at 9 gives D B C E A.
template <class Record>
void place(std::vector<Record>& records, IdIndex& index, Slots& slots, const std::vector<IdPosition>& positions) {
    if (positions.empty()) return;
    const std::vector<Placement> moves = placements_of(records, index, positions);
    if (moves.empty()) return;
    const std::size_t count = records.size();
    const std::size_t others = count - moves.size();
    // Each record takes its position, or the next free one after the one
    // before it, or the end when the others run out.
    std::vector<std::size_t> to(moves.size());
    bool still = true;
    std::size_t first = count;
    for (std::size_t j = 0; j < moves.size(); ++j) {
        const std::uint64_t lowest = j == 0 ? 0 : to[j - 1] + 1;
        // The upper bound leaves room for the moves still to come, so targets rise strictly and
        // stay in range. In the example three records stay put: D gets 0, and A gets min(9, 3 + 1)
        // = 4.
        to[j] = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(moves[j].wanted, lowest), others + j));
        still = still && to[j] == moves[j].from;
        // Nothing below the lowest source or target changes, so the work can start there.
        first = std::min({first, to[j], moves[j].from});
    }
    if (still) return;

    // Take the moving records out and close the gaps, then fill the range
    // again from its end.
    std::vector<Record> taken;
    Slots taken_slots;
    taken.reserve(moves.size());
    taken_slots.reserve(moves.size());
    std::vector<std::size_t> from;
    from.reserve(moves.size());
    for (const Placement& move : moves) {
        taken.push_back(std::move(records[move.from]));
        taken_slots.push_back(slots[move.from]);
        from.push_back(move.from);
    }
    // The moves are ordered by target, but the loop that closes the gaps meets the sources in
    // ascending order.
    std::sort(from.begin(), from.end());
    std::size_t out = first;
    std::size_t next_from = 0;
    for (std::size_t in = first; in < count; ++in) {
        if (next_from < from.size() && from[next_from] == in) {
            ++next_from;
            continue;
        }
        // Skips moving a record onto itself, which could empty it.
        if (out != in) {
            records[out] = std::move(records[in]);
            slots[out] = slots[in];
        }
        ++out;
    }
    std::size_t read = out;  // one past the last record that stays
    std::size_t pending = to.size();
    // Going down from the end, the write position leads the read position by the number of pending
    // records, so no record is overwritten before it has moved. Once none are pending, the rest
    // already stand where they belong. In the example A goes to 4, then E, C and B move up to 3, 2
    // and 1, and D fills 0.
    for (std::size_t write = count; write > first && pending > 0; --write) {
        const std::size_t p = write - 1;
        if (to[pending - 1] == p) {
            --pending;
            records[p] = std::move(taken[pending]);
            slots[p] = taken_slots[pending];
        } else {
            --read;
            records[p] = std::move(records[read]);
            slots[p] = slots[read];
        }
    }
    renumber(slots, first);
}

// Variant for views, which have no slots. The id goes into the index before the record is moved
// from, and a refused record stays intact with the caller.
template <class Record>
bool add_to(std::vector<Record>& records, IdIndex& index, Record&& record) {
    if (index.find(record.id) != index.end()) return false;
    index.emplace(record.id, records.size());
    records.push_back(std::move(record));
    return true;
}

template <class Record>
bool add_to(std::vector<Record>& records, IdIndex& index, Slots& slots, Record&& record) {
    // One lookup both tests for the id and inserts it, and the iterator gives the address for the
    // new slot.
    const auto [it, inserted] = index.try_emplace(record.id, records.size());
    if (!inserted) return false;
    records.push_back(std::move(record));
    slots.push_back(&it->second);
    return true;
}

}  // namespace

std::string element_kind_name(ElementKind kind) {
    for (const auto& entry : kElementKinds) {
        if (entry.kind == kind) return entry.name;
    }
    return "Generic";
}

// An out-of-range value is named Flow, the same fallback that parsing uses for an unknown name.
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

// Tells an unknown name from a known one by a flag. "Flowchart" yields the default result with no
// flag set, and "Fragment" keeps the default type but sets its own flag.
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
    // Both paths give the same iterator; the limit affects only speed. The template serves const
    // and mutable maps alike.
    if (properties.size() > kScanLimit) return properties.find(key);
    auto it = properties.begin();
    while (it != properties.end() && std::string_view(it->first) != key) ++it;
    return it;
}

}  // namespace

// Returns null only for a missing key, so a caller can tell that from an empty value. The pointer
// ends with the entry.
const std::string* find_property_value(const PropertyMap& properties, std::string_view key) {
    const auto it = find_key(properties, key);
    return it == properties.end() ? nullptr : &it->second;
}

// A missing key and an empty value look the same here. The view points into the map, so copy it
// before the entry is changed or erased.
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

// Gives a reference to the value and creates an empty one if the key is missing, so even a mere
// read adds an entry.
std::string& PropertyMap::slot(std::string_view key) {
    const auto it = find_key(*this, key);
    if (it != end()) return it->second;
    return emplace(std::string(key), std::string()).first->second;
}

// Stores an empty value as it is, where set_property would erase the entry.
void insert_or_assign_property(PropertyMap& properties, std::string_view key, std::string_view value) {
    const auto it = find_key(properties, key);
    if (it != properties.end()) {
        it->second.assign(value);
        return;
    }
    properties.emplace(std::string(key), std::string(value));
}

// An empty value means removal. The result tells whether the map changed, so setting an equal
// value or removing a missing key returns false.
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

// Falls back to the id when the property is missing or empty. The view points into this element
// and lasts no longer than the string behind it.
std::string_view Element::import_name() const noexcept {
    const std::string_view name = find_property(properties, "import_name");
    return name.empty() ? std::string_view(id) : name;
}

bool is_group_element(const Element& element) { return property_is_true(element.properties, "is_group"); }

bool mark_as_group(Element& element) { return set_property(element.properties, "is_group", "true"); }

CanonicalDocument::CanonicalDocument() = default;
// The slots are left out of the copied members, since they would point into the other document's
// index; relinking aims them at the copied one. Views need no such step.
CanonicalDocument::CanonicalDocument(const CanonicalDocument& other)
    : schema_version(other.schema_version), id(other.id), title(other.title), created(other.created),
      modified(other.modified), header_extra(other.header_extra), elements_(other.elements_),
      relationships_(other.relationships_), views_(other.views_), element_index_(other.element_index_),
      relationship_index_(other.relationship_index_), view_index_(other.view_index_) {
    relink(elements_, element_index_, element_slots_);
    relink(relationships_, relationship_index_, relationship_slots_);
}
CanonicalDocument::CanonicalDocument(CanonicalDocument&&) noexcept = default;
CanonicalDocument& CanonicalDocument::operator=(const CanonicalDocument& other) {
    // The copy is finished before anything is replaced, so an exception while copying leaves this
    // document as it was.
    if (this != &other) *this = CanonicalDocument(other);
    return *this;
}
CanonicalDocument& CanonicalDocument::operator=(CanonicalDocument&&) noexcept = default;
CanonicalDocument::~CanonicalDocument() = default;

const Element* CanonicalDocument::find_element(std::string_view id) const {
    return find_in(elements_, element_index_, id);
}
const Relationship* CanonicalDocument::find_relationship(std::string_view id) const {
    return find_in(relationships_, relationship_index_, id);
}
// Unlike elements and relationships, views are searched one by one when the index does not fit.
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
// The id must not be changed through this pointer: the index would keep the old one, and the
// element would then be found under neither.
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
    return add_to(elements_, element_index_, element_slots_, std::move(element));
}
bool CanonicalDocument::add_element(const Element& element) {
    // Tests the id before copying, so a duplicate costs no copy.
    if (element_index_.find(element.id) != element_index_.end()) return false;
    return add_element(Element(element));
}
bool CanonicalDocument::add_relationship(Relationship&& relationship) {
    return add_to(relationships_, relationship_index_, relationship_slots_, std::move(relationship));
}
bool CanonicalDocument::add_relationship(const Relationship& relationship) {
    if (relationship_index_.find(relationship.id) != relationship_index_.end()) return false;
    return add_relationship(Relationship(relationship));
}
bool CanonicalDocument::add_view(View&& view) {
    // Differing sizes show that the index no longer matches the vector, and add_to would then test
    // the id and choose the position from outdated entries.
    if (view_index_.size() != views_.size()) reindex_views();
    return add_to(views_, view_index_, std::move(view));
}
bool CanonicalDocument::add_view(const View& view) {
    if (view_index_.size() != views_.size()) reindex_views();
    if (view_index_.find(view.id) != view_index_.end()) return false;
    return add_view(View(view));
}

// Repeated ids are kept in the vector, unlike in add_element; the index then points to the last of
// them.
void CanonicalDocument::set_elements(std::vector<Element> elements) {
    elements_ = std::move(elements);
    rebuild(elements_, element_index_, element_slots_);
}
void CanonicalDocument::set_relationships(std::vector<Relationship> relationships) {
    relationships_ = std::move(relationships);
    rebuild(relationships_, relationship_index_, relationship_slots_);
}
void CanonicalDocument::set_views(std::vector<View> views) {
    views_ = std::move(views);
    rebuild(views_, view_index_);
}

void CanonicalDocument::remove_element(const std::string& id) {
    remove_records(elements_, element_index_, element_slots_, std::array{std::string_view(id)},
                   [&](const Element& r) { return r.id == id; });
}
void CanonicalDocument::remove_relationship(const std::string& id) {
    remove_records(relationships_, relationship_index_, relationship_slots_, std::array{std::string_view(id)},
                   [&](const Relationship& r) { return r.id == id; });
}
void CanonicalDocument::remove_view(const std::string& id) {
    // Scans instead of asking the index, which may be stale for views, and leaves it freshly
    // built.
    remove_if_rebuild(views_, view_index_, [&](const View& r) { return r.id == id; });
}
void CanonicalDocument::remove_elements(const std::unordered_set<std::string>& ids) {
    if (ids.empty()) return;
    remove_records(elements_, element_index_, element_slots_, ids,
                   [&](const Element& r) { return ids.count(r.id) != 0; });
}
void CanonicalDocument::remove_relationships(const std::unordered_set<std::string>& ids) {
    if (ids.empty()) return;
    remove_records(relationships_, relationship_index_, relationship_slots_, ids,
                   [&](const Relationship& r) { return ids.count(r.id) != 0; });
}

void CanonicalDocument::place_elements(const std::vector<IdPosition>& positions) {
    place(elements_, element_index_, element_slots_, positions);
}
void CanonicalDocument::place_relationships(const std::vector<IdPosition>& positions) {
    place(relationships_, relationship_index_, relationship_slots_, positions);
}

// Keeps the unmarked relationships in order and appends what tail lists. An entry below the old
// count names a marked record, a higher one names added[entry - count], and a marked record
// missing from tail is dropped. With four records, 1 and 2 marked, tail {2, 4} and one added, the
// result is 0, 3, 2 and the new one.
void CanonicalDocument::rearrange_relationships(const std::vector<char>& leaving, const std::vector<std::size_t>& tail,
                                                std::vector<Relationship> added) {
    const std::size_t count = relationships_.size();
    // Positions past the end of leaving count as unmarked.
    auto marked = [&](std::size_t p) { return p < leaving.size() && leaving[p] != 0; };
    std::size_t kept = 0;
    for (std::size_t p = 0; p < count; ++p) kept += marked(p) ? 0 : 1;

    // Already in place: the marked records form the end, in tail order.
    bool in_place = tail.size() == count - kept;
    for (std::size_t j = 0; in_place && j < tail.size(); ++j) in_place = tail[j] == kept + j && marked(kept + j);
    if (in_place) return;

    // Asked before anything changes, because the index is edited below and the records are moved
    // out.
    const bool duplicates = has_duplicate_relationship_ids();
    std::vector<char> placed(count, 0);
    for (std::size_t entry : tail) {
        if (entry < count && marked(entry)) placed[entry] = 1;
    }
    // Drops the index entries of the records that do not return. This has to precede the moves,
    // which take the ids away, and the inserts, so that an added relationship can reuse the id of
    // a dropped one.
    for (std::size_t p = 0; p < count; ++p) {
        if (!marked(p) || placed[p] != 0) continue;
        const auto it = relationship_index_.find(relationships_[p].id);
        if (it != relationship_index_.end() && it->second == p) relationship_index_.erase(it);
    }
    // Until here the flags meant "listed in tail"; from now on they mean "already taken", so a
    // repeated entry is not moved twice.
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
    // With repeated ids, erasing an entry may have left another record of that id without one, so
    // everything is built again.
    if (duplicates) {
        rebuild(relationships_, relationship_index_, relationship_slots_);
        return;
    }
    // Records ahead of the first marked one keep their positions, entries and slots. If none is
    // marked, only the appended ones are linked.
    std::size_t first_moved = 0;
    while (first_moved < count && !marked(first_moved)) ++first_moved;
    relationship_slots_.resize(relationships_.size());
    for (std::size_t p = first_moved; p < relationships_.size(); ++p) {
        const auto it = relationship_index_.find(relationships_[p].id);
        relationship_slots_[p] = nullptr;
        if (it == relationship_index_.end()) continue;
        it->second = p;
        relationship_slots_[p] = &it->second;
    }
}

// Leaves the document with exactly one view, stored under the given id whatever id it had before.
void CanonicalDocument::replace_views(View view, const std::string& id) {
    view.id = id;
    views_.clear();
    views_.push_back(std::move(view));
    rebuild(views_, view_index_);
}

void CanonicalDocument::reindex_views() { rebuild(views_, view_index_); }

// Indexes and slots are left out, as they only mirror the vectors. The order of the records
// counts, so two documents with the same records in another order differ.
bool CanonicalDocument::operator==(const CanonicalDocument& other) const {
    return schema_version == other.schema_version && id == other.id && title == other.title &&
           created == other.created && modified == other.modified &&
           header_extra == other.header_extra && elements_ == other.elements_ &&
           relationships_ == other.relationships_ && views_ == other.views_;
}

}  // namespace model
