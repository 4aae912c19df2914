/*
 * Translates both ways between the statement keys of diagram text and the model anchors that name
 * the same statements. A TextNameIndex built from one view supplies the names: statement_key_for
 * goes from an anchor through the printed name to a key, and anchor_for_statement_key parses a key
 * and looks the name up again. Both give nullopt when a look-up they need fails, so the caller
 * chooses the fallback. The link ordinal functions need no index; they rewrite relation keys that
 * count positions into keys that hold relationship ids.
 */
#include "app/bridge/statement_keys.hpp"

#include <array>
#include <utility>

#include "diagram/text/statement_keys.hpp"
#include "model/fields/statement_owner.hpp"

namespace app::bridge {

namespace {

using model::TriviaAnchor;
using model::TriviaTarget;
using diagram::text::StatementKeyKind;

// The document-part keys; exactly these eight.
constexpr std::array<std::pair<TriviaTarget, std::string_view>, 8> kDocumentPartKeys{{
    {TriviaTarget::prologue, "@prologue"},
    {TriviaTarget::header, "@header"},
    {TriviaTarget::direction, "@direction"},
    {TriviaTarget::title, "@title"},
    {TriviaTarget::acc, "@acc"},
    {TriviaTarget::legend, "@legend"},
    {TriviaTarget::epilogue, "@epilogue"},
    {TriviaTarget::end, "@end"},
}};

// nullopt means the target is not a document part, and statement_key_for then goes on to the
// targets that carry an owner or a part.
std::optional<std::string_view> document_part_key(TriviaTarget target) {
    for (const auto& [t, key] : kDocumentPartKeys) {
        if (t == target) return key;
    }
    return std::nullopt;
}

// Compares the whole key with its marker, so "@title" matches and "title" does not.
std::optional<TriviaTarget> document_part_target(std::string_view key) {
    for (const auto& [t, k] : kDocumentPartKeys) {
        if (k == key) return t;
    }
    return std::nullopt;
}

// Targets of the prefixed kinds that anchor without a look-up or with an
// element look-up; relation, link style and the kinds without a target are
// handled apart.
std::optional<TriviaTarget> target_of_kind(StatementKeyKind kind) {
    switch (kind) {
        case StatementKeyKind::plain: return TriviaTarget::element;
        case StatementKeyKind::relation: return TriviaTarget::relation;
        case StatementKeyKind::member: return TriviaTarget::member;
        case StatementKeyKind::attr: return TriviaTarget::attribute;
        case StatementKeyKind::region: return TriviaTarget::region;
        case StatementKeyKind::directive: return TriviaTarget::directive;
        case StatementKeyKind::config: return TriviaTarget::config;
        case StatementKeyKind::class_def: return TriviaTarget::class_def;
        case StatementKeyKind::class_: return TriviaTarget::class_of;
        case StatementKeyKind::style: return TriviaTarget::style_of;
        case StatementKeyKind::css_class: return TriviaTarget::css_class;
        case StatementKeyKind::click: return TriviaTarget::click_of;
        case StatementKeyKind::box: return TriviaTarget::box;
        case StatementKeyKind::ctl: return TriviaTarget::control_branch;
        case StatementKeyKind::lane: return TriviaTarget::lane;
        case StatementKeyKind::setting: return TriviaTarget::setting;
        case StatementKeyKind::stream: return TriviaTarget::stream;
        // anchor_for_statement_key turns this into nullopt for the whole key. The special and
        // link_style kinds do not reach this switch, because that function returns for them first.
        default: return std::nullopt;
    }
}

// Both directions ask this same question, so a target whose key is built from a printed name is
// also read back through one.
bool is_element_target(TriviaTarget target) {
    return model::statement_owner_family(target) == model::StatementOwnerFamily::element;
}

// The map must accept a string_view in find. The value is returned as a copy, so the result does
// not depend on the index staying alive.
template <typename Map>
std::optional<std::string> find_in(const Map& map, std::string_view key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// The anchor holds an element id, but the text knows the element by its printed name, so the id is
// translated first and an element without a printed name gets no key.
std::optional<std::string> element_key(const TextNameIndex& index, const TriviaAnchor& anchor) {
    const std::optional<std::string> name = printed_name_of(index, anchor.owner);
    if (!name) return std::nullopt;
    namespace text = diagram::text;
    switch (anchor.target) {
        case TriviaTarget::class_of: return text::class_key(*name, anchor.part);
        case TriviaTarget::style_of: return text::style_key(*name);
        // The class comes before the element here, the reverse of the other keys;
        // anchor_for_statement_key swaps the halves back.
        case TriviaTarget::css_class: return text::css_class_key(anchor.part, *name);
        case TriviaTarget::click_of: return text::click_key(*name);
        // A plain element's key is its name alone, so a leading marker is escaped to keep such a
        // name apart from keys like "@end".
        case TriviaTarget::element: return text::escape_leading_marker(*name);
        case TriviaTarget::control_branch: return text::ctl_key(*name, anchor.part);
        case TriviaTarget::region: return text::region_key(*name, anchor.part);
        case TriviaTarget::member: return text::member_key(*name, anchor.part);
        case TriviaTarget::attribute: return text::attr_key(*name, anchor.part);
        default: return std::nullopt;
    }
}

}  // namespace

// Null pointers are skipped. try_emplace keeps the first entry: if elements a and b both print as
// X, both ids map to X, but X maps back to a alone. The order of the input therefore decides which
// one a shared name means, and the same holds for edge names.
TextNameIndex::TextNameIndex(std::span<const model::Element* const> elements,
                             std::span<const model::Relationship* const> relationships, bool identity_)
    : identity(identity_) {
    for (const model::Element* element : elements) {
        if (element == nullptr) continue;
        const std::string_view import_name = model::find_property(element->properties, "import_name");
        // An empty import_name falls back to the id. The string is local to the loop, so the maps
        // must own their text and not just view it.
        const std::string printed = import_name.empty() ? element->id : std::string(import_name);
        element_ids.try_emplace(printed, element->id);
        printed_names.try_emplace(element->id, printed);
    }
    for (const model::Relationship* relationship : relationships) {
        if (relationship == nullptr) continue;
        // The id is recorded before the edge name is tested, because relation and link style keys
        // need only the id. The two edge maps hold just the relationships that have a name.
        this->relationships.insert(relationship->id);
        const std::string_view edge_name = model::find_property(relationship->properties, "edge_name");
        if (edge_name.empty()) continue;
        edge_names.try_emplace(relationship->id, edge_name);
        edge_relationships.try_emplace(std::string(edge_name), relationship->id);
    }
}

// A sequence view uses ids as printed names, so its index is built in identity mode and element
// look-ups bypass the maps.
TextNameIndex text_names_of(const model::ResolvedView& view) {
    return TextNameIndex(view.elements, view.relationships, view.view_type == model::ViewType::SequenceDiagram);
}

TextNameIndex text_names_for_view(const model::CanonicalDocument& document, const model::View& view,
                                  const model::ResolveScope& scope) {
    return text_names_of(model::resolve_view(document, view.id, scope));
}

std::optional<std::string> printed_name_of(const TextNameIndex& index, std::string_view element_id) {
    // In identity mode the id comes back unchecked, even if the view holds no such element.
    // Otherwise an unknown id gives nullopt.
    if (index.identity) return std::string(element_id);
    return find_in(index.printed_names, element_id);
}

std::optional<std::string> element_id_of_name(const TextNameIndex& index, std::string_view printed_name) {
    if (index.identity) return std::string(printed_name);
    return find_in(index.element_ids, printed_name);
}

std::optional<std::string> statement_key_for(const TextNameIndex& index, const TriviaAnchor& anchor) {
    namespace text = diagram::text;
    // Document parts are settled first because their keys depend on the target alone; owner and
    // part are ignored.
    if (const auto fixed = document_part_key(anchor.target)) return std::string(*fixed);
    switch (anchor.target) {
        // For these targets the owner already is the name used in the text, so no look-up is made.
        case TriviaTarget::config: return text::config_key(anchor.owner);
        case TriviaTarget::class_def: return text::class_def_key(anchor.owner);
        case TriviaTarget::box: return text::box_key(anchor.owner);
        case TriviaTarget::lane: return text::lane_key(anchor.owner);
        case TriviaTarget::setting: return text::setting_key(anchor.owner);
        // A directive is identified by its part and leaves the owner empty;
        // anchor_for_statement_key fills the anchor the same way.
        case TriviaTarget::directive: return text::directive_key(anchor.part);
        // A class on a relationship is written with the edge name in the same key form as a class
        // on an element, so a relationship without an edge name cannot have such a key.
        case TriviaTarget::relation_class_of: {
            const std::optional<std::string> edge = find_in(index.edge_names, anchor.owner);
            if (!edge) return std::nullopt;
            return text::class_key(*edge, anchor.part);
        }
        case TriviaTarget::relation:
        case TriviaTarget::link_style_of: {
            // A relationship outside the indexed view gets no key, for its link style either.
            if (index.relationships.find(anchor.owner) == index.relationships.end()) return std::nullopt;
            std::string key = text::relation_key(anchor.owner);
            // A link style key wraps the complete relation key, which is why that one is built
            // first.
            if (anchor.target == TriviaTarget::link_style_of) return text::link_style_key(key);
            return key;
        }
        // Owner and part carry a line and an ordinal as decimal text. Both must parse, or there is
        // no key.
        case TriviaTarget::stream: {
            const auto line = parse_decimal(anchor.owner);
            const auto ordinal = parse_decimal(anchor.part);
            if (!line || !ordinal) return std::nullopt;
            return text::stream_key(*line, *ordinal);
        }
        default:
            break;
    }
    if (is_element_target(anchor.target)) return element_key(index, anchor);
    return std::nullopt;
}

std::optional<TriviaAnchor> anchor_for_statement_key(const TextNameIndex& index, std::string_view key) {
    const diagram::text::ParsedStatementKey parsed = diagram::text::parse_statement_key(key);
    if (!parsed.ok) return std::nullopt;
    if (parsed.kind == StatementKeyKind::special) {
        // Special keys are matched by their full text, not by the parsed halves.
        const auto target = document_part_target(key);
        if (!target) return std::nullopt;
        return TriviaAnchor{*target, {}, {}};
    }
    if (parsed.kind == StatementKeyKind::link_style) {
        // The first half is itself a key, so it is resolved by recursion. Anything but a relation
        // inside is refused, and the relationship id is taken over as the owner.
        const auto inner = anchor_for_statement_key(index, parsed.first);
        if (!inner || inner->target != TriviaTarget::relation) return std::nullopt;
        return TriviaAnchor{TriviaTarget::link_style_of, inner->owner, {}};
    }
    const std::optional<TriviaTarget> target = target_of_kind(parsed.kind);
    if (!target) return std::nullopt;

    // "@cssClass:" names the class first and the element second.
    const bool swapped = *target == TriviaTarget::css_class;
    const std::string& name = swapped ? parsed.second : parsed.first;
    const std::string& part = swapped ? parsed.first : parsed.second;

    if (*target == TriviaTarget::directive) return TriviaAnchor{*target, {}, name};
    if (is_element_target(*target)) {
        // Elements are tried before edges, so a class key whose name belongs to both goes to the
        // element. In identity mode this look-up always succeeds and the edge branch is not
        // reached.
        if (const auto id = element_id_of_name(index, name)) return TriviaAnchor{*target, *id, part};
        if (*target == TriviaTarget::class_of) {
            // For example, a class key with name e1 and part hot, where no element prints as e1
            // but relationship r7 has that edge name, becomes relation_class_of with owner r7 and
            // part hot.
            if (const auto relationship = find_in(index.edge_relationships, name)) {
                return TriviaAnchor{TriviaTarget::relation_class_of, *relationship, part};
            }
        }
        return std::nullopt;
    }
    if (*target == TriviaTarget::relation) {
        if (index.relationships.find(name) == index.relationships.end()) return std::nullopt;
        return TriviaAnchor{*target, name, {}};
    }
    // The remaining targets keep name and part as parsed, matching the cases that
    // statement_key_for writes without a look-up.
    return TriviaAnchor{*target, name, part};
}

// Takes digits only: a sign, a space or an empty text gives nullopt, while leading zeros are
// accepted, so "007" is 7.
std::optional<std::uint64_t> parse_decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    constexpr std::uint64_t kMax = ~std::uint64_t{0};
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap silently. With value
        // 1844674407370955161, a next digit of 5 gives exactly the largest 64-bit number and
        // passes, while 6 is refused.
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Positions count from zero. With ids {r1, r2}, a relation key holding 1 becomes the key of r2,
// while one holding 5 is returned unchanged. A key that does not parse, a name that is no number
// and a position with an empty id also stay as they are.
std::string resolve_link_ordinal(std::string_view key, std::span<const std::string> relationship_ids) {
    const diagram::text::ParsedStatementKey parsed = diagram::text::parse_statement_key(key);
    if (!parsed.ok) return std::string(key);
    if (parsed.kind == StatementKeyKind::link_style) {
        // Unwraps the link style, resolves the relation key inside and wraps the result again.
        return diagram::text::link_style_key(resolve_link_ordinal(parsed.first, relationship_ids));
    }
    if (parsed.kind == StatementKeyKind::relation) {
        const auto n = parse_decimal(parsed.first);
        if (n && *n < relationship_ids.size() && !relationship_ids[*n].empty()) {
            return diagram::text::relation_key(relationship_ids[*n]);
        }
    }
    return std::string(key);
}

diagram::text::StatementKeyMap resolve_link_ordinals(const diagram::text::StatementKeyMap& keys,
                                                     std::span<const std::string> relationship_ids) {
    // Works on a copy, so the caller's map keeps its ordinals. key and read_key are both
    // rewritten, so that neither is left counting positions while the other holds an id.
    diagram::text::StatementKeyMap out = keys;
    for (diagram::text::StatementSpan& span : out.spans) {
        span.key = resolve_link_ordinal(span.key, relationship_ids);
        span.read_key = resolve_link_ordinal(span.read_key, relationship_ids);
    }
    return out;
}

}  // namespace app::bridge
