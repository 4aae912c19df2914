#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "diagram/string_hash.hpp"
#include "model/drawing_names.hpp"
#include "model/sequence_content.hpp"
#include "model/view_layout.hpp"
#include "model/view_trivia.hpp"

namespace model {

struct PropertyMap : std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>> {
    using unordered_map::unordered_map;

    // The value under the key, inserted empty when missing.
    std::string& slot(std::string_view key);
};

enum class ElementKind : std::uint8_t {
    Generic = 0, Person = 1, System = 2, Container = 3, Component = 4, Database = 5,
    ExternalSystem = 6, Custom = 7, Boundary = 8, Note = 9, Decision = 11, Queue = 12,
};

enum class RelationshipKind : std::uint8_t {
    Association = 0, Flow = 1, Dependency = 2, Composition = 3, Aggregation = 4,
    Realization = 5, Assignment = 6, Serving = 7, Access = 8, Influence = 9, Custom = 10,
};

enum class ViewType : std::uint8_t {
    Generic = 0, C4Context = 1, C4Container = 2, C4Component = 3, C4Dynamic = 4,
    ArchiMateIntroductory = 5, Custom = 6, ClassDiagram = 7, ERDiagram = 8,
    StateDiagram = 9, C4Deployment = 10, SequenceDiagram = 11, Mixed = 12,
};

std::string element_kind_name(ElementKind kind);
std::string relationship_kind_name(RelationshipKind kind);
std::string view_type_name(ViewType type);

// Exact-name readers: an unknown element name is Generic, an unknown
// relationship name Flow.
ElementKind parse_element_kind(std::string_view name);
RelationshipKind parse_relationship_kind(std::string_view name);

struct ViewTypeParse {
    ViewType type = ViewType::Generic;
    std::uint8_t fragment = 0;
    std::uint8_t unknown = 0;
};
ViewTypeParse parse_view_type(const std::string& name);

struct Element {
    std::string id;
    ElementKind kind = ElementKind::Generic;
    std::string name;
    std::string description;
    std::vector<std::string> tags;
    PropertyMap properties;
    std::string icon;
    std::string colour;
    std::string technology;

    // The name it is written under in diagram text: a non-empty
    // "import_name" property, else its id.
    std::string_view import_name() const noexcept;
    // The shape it has without a "node_shape" property: the one its
    // "component_element_kind" keyword draws, else its kind's.
    NodeShape component_element_kind() const noexcept;

    bool operator==(const Element&) const = default;
};

struct Relationship {
    std::string id;
    RelationshipKind kind = RelationshipKind::Flow;
    std::string source;
    std::string target;
    std::string label;
    std::string direction;
    PropertyMap properties;

    bool operator==(const Relationship&) const = default;
};

struct ViewRegion {
    std::string id;
    ViewType type = ViewType::Generic;

    bool operator==(const ViewRegion&) const = default;
};

// Carried in memory with its view; the YAML form does not store it.
struct ViewAnnotation {
    std::string element_id;
    std::int32_t number = 0;
    std::string label;
    std::string note;

    bool operator==(const ViewAnnotation&) const = default;
};

using ViewPayload = std::variant<std::monostate, ViewContent>;

// A link from an element of a view to another document. Rebuilt from the
// view's kept "@drilldown" comments, never stored.
struct ViewDrilldown {
    std::string element_id;
    std::string target;  // path of the linked document, below the document's folder

    bool operator==(const ViewDrilldown&) const = default;
};

// Copies, moves and comparison are defined in one unit (see ViewContent).
struct View {
    View() = default;
    View(const View&);
    View(View&&) noexcept;
    View& operator=(const View&);
    View& operator=(View&&) noexcept;
    ~View();

    std::string id;
    ViewType type = ViewType::Generic;
    std::string name;
    std::string description;
    std::vector<std::string> element_ids;
    std::vector<std::string> relationship_ids;
    std::vector<ViewRegion> regions;
    std::vector<ViewAnnotation> annotations;
    ViewLayout layout;
    PropertyMap properties;
    std::vector<ViewTrivia> trivia;
    std::vector<RawDirective> raw_directives;
    std::vector<StatementPlacement> placements;
    std::vector<ViewDrilldown> drilldowns;
    ViewPayload content;

    bool operator==(const View&) const;
};

// Property map operations. Readers hash the key straight from the view and
// allocate nothing. An absent key and an empty value read alike through
// find_property; has_property tells them apart.
const std::string* find_property_value(const PropertyMap& properties, std::string_view key);
std::string_view find_property(const PropertyMap& properties, std::string_view key);
bool has_property(const PropertyMap& properties, std::string_view key);
// Exactly "true".
bool property_is_true(const PropertyMap& properties, std::string_view key);
bool erase_property(PropertyMap& properties, std::string_view key);
void insert_or_assign_property(PropertyMap& properties, std::string_view key, std::string_view value);
// Whether the map changed; an empty value removes the key.
bool set_property(PropertyMap& properties, std::string_view key, std::string_view value);
// Copy of the value, or empty when absent.
std::string property_value(const PropertyMap& properties, std::string_view key);

bool is_group_element(const Element& element);
bool mark_as_group(Element& element);

// A record's id and the position it holds or is to take.
struct IdPosition {
    std::string id;
    std::uint64_t index = 0;

    bool operator==(const IdPosition&) const = default;
};

// Elements, relationships and views in order, each with an index from id to
// position that every operation keeps in step.
class CanonicalDocument {
public:
    using IdIndex = std::unordered_map<std::string, std::size_t, diagram::StringHash, std::equal_to<>>;

    CanonicalDocument();
    CanonicalDocument(const CanonicalDocument&);
    CanonicalDocument(CanonicalDocument&&) noexcept;
    CanonicalDocument& operator=(const CanonicalDocument&);
    CanonicalDocument& operator=(CanonicalDocument&&) noexcept;
    ~CanonicalDocument();

    std::int32_t schema_version = 1;
    std::string id;
    std::string title;
    std::string created;
    std::string modified;
    std::string header_extra;  // not stored in YAML

    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<Relationship>& relationships() const { return relationships_; }
    const std::vector<View>& views() const { return views_; }
    std::vector<View>& mutable_views() { return views_; }

    const Element* find_element(std::string_view id) const;
    const Relationship* find_relationship(std::string_view id) const;
    const View* find_view(std::string_view id) const;
    Element* find_mutable_element(std::string_view id);
    Relationship* find_mutable_relationship(std::string_view id);
    View* find_mutable_view(std::string_view id);

    // Append and index; no effect (false) when the id is already indexed,
    // and then the argument is left as it was.
    bool add_element(Element&& element);
    bool add_element(const Element& element);
    bool add_relationship(Relationship&& relationship);
    bool add_relationship(const Relationship& relationship);
    bool add_view(View&& view);
    bool add_view(const View& view);

    // Replace a whole collection and rebuild its index; with duplicate ids
    // the last record is the one found.
    void set_elements(std::vector<Element> elements);
    void set_relationships(std::vector<Relationship> relationships);
    void set_views(std::vector<View> views);

    // Remove every record with the id (or an id of the set), keeping order.
    void remove_element(const std::string& id);
    void remove_relationship(const std::string& id);
    void remove_view(const std::string& id);
    void remove_elements(const std::unordered_set<std::string>& ids);
    void remove_relationships(const std::unordered_set<std::string>& ids);

    // Moves the records of the ids to the positions, in ascending order of
    // position; an id named twice takes its first position, a missing id is
    // skipped. The other records keep their order and fill the gaps; a
    // position past them puts the record right after the last one.
    void place_elements(const std::vector<IdPosition>& positions);
    void place_relationships(const std::vector<IdPosition>& positions);

    // Rewrites a run of relationships in one step: the records marked in
    // `leaving` (by position) are taken out, the others keep their order, and
    // `tail` is appended. A tail entry p below relationships().size() moves
    // the marked record at p there (entries naming an unmarked or an already
    // placed record are skipped); an entry relationships().size() + i appends
    // added[i], unless a record that stays already holds its id or an earlier
    // added record took it. Marked records left out are dropped. Records kept
    // in place keep their index entries; when nothing moves, nothing is
    // touched.
    void rearrange_relationships(const std::vector<char>& leaving, const std::vector<std::size_t>& tail,
                                 std::vector<Relationship> added);

    // More than one record holds some relationship id (set_relationships
    // allows it; the index then finds the last).
    bool has_duplicate_relationship_ids() const { return relationship_index_.size() != relationships_.size(); }
    bool has_duplicate_element_ids() const { return element_index_.size() != elements_.size(); }

    // Makes view, under id, the only view.
    void replace_views(View view, const std::string& id);

    // Rebuild the view index after mutable_views() changed ids or order.
    void reindex_views();

    // Erases the seeded or provisional layout entries of one view, or of all
    // views without an id (modes in fields/layout_rules.hpp).
    void clear_seeded_layout(std::uint8_t mode, const std::optional<std::string>& view_id);

    // An element of that id exists and is a group element.
    bool is_group(std::string_view id) const;

    bool operator==(const CanonicalDocument& other) const;

private:
    std::vector<Element> elements_;
    std::vector<Relationship> relationships_;
    std::vector<View> views_;
    IdIndex element_index_;
    IdIndex relationship_index_;
    IdIndex view_index_;
    // For each record, its position entry in the index, so that a shift
    // rewrites positions without hashing; null for a record whose id a later
    // record holds.
    std::vector<std::size_t*> element_slots_;
    std::vector<std::size_t*> relationship_slots_;
};

}  // namespace model
