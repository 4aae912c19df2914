#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"

namespace model {

// One loaded dependency model, referred to as "<alias>/<local id>".
struct ScopeDependency {
    std::string alias;
    CanonicalDocument document;
};

// Where element ids resolve beyond a document. The documents pointed at must
// outlive every resolved view built with the scope.
struct ResolveScope {
    const CanonicalDocument* registry = nullptr;
    const std::vector<ScopeDependency>* dependencies = nullptr;
};

enum class ElementOrigin : std::int32_t {
    Unresolved = 0,
    Local = 1,
    Shared = 2,
    Dependency = 3,
};

struct ResolvedElement {
    const Element* element = nullptr;
    ElementOrigin origin = ElementOrigin::Unresolved;
    std::string alias;  // dependency alias for origin Dependency
};

using IdTextMap = std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>>;
using IdElementMap = std::unordered_map<std::string, const Element*, diagram::StringHash, std::equal_to<>>;

// One view with its elements and relationships resolved. Holds pointers into
// the document and the scope; rebuild it after any change to them.
struct ResolvedView {
    std::string view_id;
    ViewType view_type = ViewType::Generic;
    std::vector<const Element*> elements;
    std::vector<const Relationship*> relationships;
    const std::vector<ViewAnnotation>* labelled_entries = nullptr;
    const ViewLayout* layout = nullptr;
    const PropertyMap* properties = nullptr;
    const std::vector<ViewTrivia>* trivia = nullptr;
    const std::vector<RawDirective>* raw_directives = nullptr;
    const std::vector<StatementPlacement>* placements = nullptr;
    std::vector<std::string> unresolved_element_ids;
    IdTextMap element_aliases;          // element id -> dependency alias
    IdElementMap instance_targets;      // element id -> its "c4_instance_of" target

    // Empty when the key is absent or the view is missing.
    std::string_view property(std::string_view key) const;

    // Whether one of the document's own elements (or an instance target that
    // is one) shown here has one of the ids.
    bool shows_local_element(const CanonicalDocument& document, std::span<const std::string> ids) const;
};

ResolvedElement resolve_element(const CanonicalDocument& document, const std::string& id,
                                const ResolveScope& scope);
ResolvedElement resolve_in_scope(const ResolveScope& scope, const std::string& id);
bool is_resolvable_in_scope(const ResolveScope& scope, const std::string& id);
ResolvedView resolve_view(const CanonicalDocument& document, const std::string& view_id,
                          const ResolveScope& scope);

}  // namespace model
