#pragma once

// Id-free line dumps of what a document means, their comparison, and the
// printed names and anchor texts the dumps are written with.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace diagram::text {

using SemanticLines = std::vector<std::string>;
using OrdinalCounter = std::map<std::string, std::int32_t, std::less<>>;

struct OrderGroup {
    std::string header;
    std::vector<std::string> member_texts;
    std::vector<std::vector<std::string>> member_keys;

    void add_member(const std::string& name);
    void add_link(const std::string& from, const std::string& to);
    // The header, then a blank and each member text.
    std::string line() const;
};

// The resolved view of one view with the names every dump prints its
// elements under. A relationship end outside the view keeps its id as its
// printed name.
struct SemanticContext {
    model::ResolvedView view;
    model::IdTextMap printed_names;
    model::IdTextMap reference_names;

    SemanticContext(const model::CanonicalDocument& document, const std::string& view_id,
                    const model::ResolveScope& scope);
};

// Printed name -> element id, the first element in view order winning.
model::IdTextMap ids_by_printed_name(const SemanticContext& context);

// ---- values and comparison ----

std::string decimal(std::int64_t value);
std::string decimal_unsigned(std::uint64_t value);
// "%f": six decimals.
std::string fixed_six(double value);

// Ascending byte order; equal lines all stay.
void sort_semantic_lines(SemanticLines& lines);
// "- line\n" per removed line, then "+ line\n" per added line; both sorted.
std::string diff_semantic_lines(const SemanticLines& first, const SemanticLines& second);

std::string printed_name(const model::IdTextMap& names, std::string_view id);
std::string property_or_empty(const model::PropertyMap& properties, std::string_view key);
std::string element_display_name(const model::Element& element);
std::string element_role_text(const model::Element& element);
std::string relationship_branch(const model::Relationship& relationship);
// Items of ["a","b"]; no escapes; anything else gives no items.
std::vector<std::string> parse_quoted_list(std::string_view value);
// Fields of an "E " or "R " line after its two-character prefix.
std::vector<std::string_view> split_line_fields(std::string_view line);
std::string normalize_front_matter(std::string_view text);

// ---- anchors, identities, property texts ----

std::string anchor_text(const model::TriviaAnchor& key, const SemanticContext& context);
std::string home_text(const model::ObjectRef& home, const SemanticContext& context);
std::string part_key_text(const model::TriviaAnchor& key, const model::View& view);

// (identity key, relationship id) in view order.
std::vector<std::pair<std::string, std::string>> relationship_identity_keys(const SemanticContext& context);
void assign_ordinal_key(model::IdTextMap& names, OrdinalCounter& counter, const model::Element& element,
                        const std::string& base);
std::string property_text(const model::PropertyMap& properties, const model::IdTextMap& names);

std::string anchor_text_in_document(const model::CanonicalDocument& document, const std::string& view_id,
                                    const model::TriviaAnchor& key);

struct WrittenOrder {
    std::vector<std::string> element_ids;
    std::vector<std::string> relationship_ids;
};

WrittenOrder match_written_order(const model::CanonicalDocument& printed, const std::string& printed_view,
                                 const model::CanonicalDocument& reread, const std::string& reread_view,
                                 const model::ResolveScope& scope);

// ---- filters ----

SemanticLines drop_excused_lines(const std::vector<std::string>& lines, const std::vector<std::string>& keys);
// Element and relation lines cut to their first and third fields, order lines
// as they are; everything else dropped. Sorted.
SemanticLines reduce_dump_lines(const std::string* lines, std::size_t count);

}  // namespace diagram::text
