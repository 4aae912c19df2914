#pragma once

// Statement keys of one text and trivia anchors of the model, both ways,
// through the names that text uses for the model's objects.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "diagram/mermaid/parse_result.hpp"
#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/view_trivia.hpp"

namespace app::bridge {

// The names one text uses for the elements and relationships of a view.
class TextNameIndex {
public:
    using NameMap = std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>>;
    using IdSet = std::unordered_set<std::string, diagram::StringHash, std::equal_to<>>;

    TextNameIndex() = default;
    // The first element or relationship wins every name and id.
    TextNameIndex(std::span<const model::Element* const> elements,
                  std::span<const model::Relationship* const> relationships, bool identity);

    // The text names elements by their model ids.
    bool identity = false;
    NameMap printed_names;       // element id -> printed name
    NameMap element_ids;         // printed name -> element id
    IdSet relationships;
    NameMap edge_names;          // relationship id -> edge name
    NameMap edge_relationships;  // edge name -> relationship id
};

// Identity exactly for sequence views.
TextNameIndex text_names_of(const model::ResolvedView& view);
TextNameIndex text_names_for_view(const model::CanonicalDocument& document, const model::View& view,
                                  const model::ResolveScope& scope);

std::optional<std::string> printed_name_of(const TextNameIndex& index, std::string_view element_id);
std::optional<std::string> element_id_of_name(const TextNameIndex& index, std::string_view printed_name);

// The key of the anchored statement in the text; nothing when the text
// cannot name it.
std::optional<std::string> statement_key_for(const TextNameIndex& index, const model::TriviaAnchor& anchor);
// Nothing when the key names nothing the model can anchor.
std::optional<model::TriviaAnchor> anchor_for_statement_key(const TextNameIndex& index, std::string_view key);

// Digits only, no sign or blanks, at most 2^64 - 1.
std::optional<std::uint64_t> parse_decimal(std::string_view text);

// "@relation:<n>" (also inside "@linkStyle:") becomes "@relation:" and the
// id of link n; every other key comes back unchanged.
std::string resolve_link_ordinal(std::string_view key, std::span<const std::string> relationship_ids);
diagram::text::StatementKeyMap resolve_link_ordinals(const diagram::text::StatementKeyMap& keys,
                                                     std::span<const std::string> relationship_ids);

}  // namespace app::bridge
