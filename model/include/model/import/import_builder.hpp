#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/string_hash.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/id_allocator.hpp"

namespace model {

using IdRandomSource = std::mt19937;

// Naming input of one import: the diagram name (source of the document id,
// the view id and the view title), the ids already taken around the new
// document, and the clock for ULIDs.
struct ImportContext {
    std::string title;
    std::vector<std::string> taken_ids;
    std::int64_t now_ms = 0;
};

// Builds one canonical document with a single view from a reading. All ids
// come from one allocator, unique among themselves and the taken ids.
class ImportBuilder {
public:
    // The engine must outlive the builder; the context is copied.
    ImportBuilder(const ImportContext& context, IdRandomSource& random);

    // A slug of the text made unique ("item" when it gives none); a reserved
    // ULID for the empty text.
    std::string allocate_id(std::string_view preferred);

    // An element with an id from the name (the key when the name is empty)
    // and "import_name" = key, stored also when empty. Not yet added.
    Element make_element(ElementKind kind, std::string name, std::string_view key);
    // An element with an id from the name and no "import_name". Not yet added.
    Element make_element(ElementKind kind, std::string name);

    // The document keeps the first element of an id.
    void add_element(Element element);
    // Registers class_name -> element id (replacing an earlier entry) and
    // adds the element; gives the registered id.
    const std::string& add_class_element(const std::string& class_name, Element element);
    const std::string* find_element_id(std::string_view class_name) const;

    // Nothing is made when an end is null. The id comes from the label, else
    // from "<source name> to <target name>".
    std::optional<std::string> add_relationship(const std::string* source, const std::string* target,
                                                RelationshipKind kind, std::string label,
                                                PropertyMap properties);
    // A Flow relationship; records its id, or the empty text, in
    // relationship_ids().
    std::optional<std::string> add_flow_relationship(const std::string* source, const std::string* target,
                                                     std::string label, PropertyMap properties);
    // add_flow_relationship between the elements registered under the two
    // class names; a name never registered makes nothing and records "".
    std::optional<std::string> connect_keys(std::string_view source_name, std::string_view target_name,
                                            std::string label, PropertyMap properties);
    const std::vector<std::string>& relationship_ids() const { return relationship_ids_; }

    // The single view: id and title from the diagram name on first use; the
    // type is set on every call.
    View& view(ViewType type);

    const CanonicalDocument& document() const { return document_; }

    // Lists every element and then every relationship in the view, adds the
    // view and gives the document. The builder is spent afterwards.
    CanonicalDocument finish();

private:
    IdAllocator ids_;
    std::string title_;
    std::int64_t now_ms_ = 0;
    IdRandomSource* random_;
    CanonicalDocument document_;
    View view_;
    std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>> element_ids_by_name_;
    std::vector<std::string> relationship_ids_;
};

// "TB", "LR", "BT", "RL"; empty for any other value.
std::string direction_text(diagram::Direction direction);
// Exactly one of the four codes, else top to bottom.
diagram::Direction parse_direction_text(std::string_view text);

struct NamedRelationship {
    const Relationship* relationship = nullptr;
    const std::string* source_name = nullptr;
    const std::string* target_name = nullptr;
};

// The view's relationships, in view order, whose two ends both have a name.
std::vector<NamedRelationship> view_relationships_with_names(
    const ResolvedView& view, const std::unordered_map<std::string, std::string>& names);

}  // namespace model
