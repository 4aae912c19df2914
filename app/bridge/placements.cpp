/*
 * Translates between the statement keys of a diagram's text and the model's objects, in both
 * directions, and tells which section a PlantUML statement belongs to. Reading turns places into
 * placements and writing turns placements back into places, each looking up its keys in a text
 * name index. A statement that can't be resolved is dropped, while an unresolved scope or
 * neighbour is merely left empty.
 */
#include "app/bridge/placements.hpp"

#include <algorithm>
#include <array>

#include "diagram/text/statement_keys.hpp"
#include "model/bridge/flow_import_names.hpp"

namespace app::bridge {

namespace {

using model::ObjectKind;
using model::ObjectRef;
using model::TriviaAnchor;
using model::TriviaTarget;

// Answer for a hide or show line that names an element of the view, in place of the class its
// directive text would give.
constexpr std::uint8_t kHiddenElementSection = 2;

}  // namespace

// Gives an empty string for an object of kind none and for one the index has no key for, so
// callers can't tell the two apart.
std::string statement_key_of_object(const TextNameIndex& index, const ObjectRef& object) {
    std::optional<std::string> key;
    switch (object.kind) {
        case ObjectKind::element:
            key = statement_key_for(index, {TriviaTarget::element, object.id, {}});
            break;
        case ObjectKind::relation:
            key = statement_key_for(index, {TriviaTarget::relation, object.id, {}});
            break;
        case ObjectKind::stream: {
            // A stream id is owner and part joined by a slash and is split at the first one:
            // "s1/a/b" gives owner s1 and part "a/b". Without a slash the whole id is the owner
            // and the part stays empty.
            const std::size_t slash = object.id.find('/');
            TriviaAnchor anchor{TriviaTarget::stream, object.id.substr(0, slash), {}};
            if (slash != std::string::npos) anchor.part = object.id.substr(slash + 1);
            key = statement_key_for(index, anchor);
            break;
        }
        case ObjectKind::none:
            break;
    }
    return key.value_or(std::string());
}

// Reverse of statement_key_of_object. An empty or unknown key gives an empty reference, which
// stands for no object.
ObjectRef object_for_statement_key(const TextNameIndex& index, std::string_view key) {
    if (key.empty()) return {};
    const std::optional<TriviaAnchor> anchor = anchor_for_statement_key(index, key);
    if (!anchor) return {};
    switch (anchor->target) {
        case TriviaTarget::relation: return {ObjectKind::relation, anchor->owner};
        // Joined just as statement_key_of_object splits it, so a stream comes back intact as long
        // as the owner itself has no slash.
        case TriviaTarget::stream: return {ObjectKind::stream, anchor->owner + "/" + anchor->part};
        // Any other target is reduced to the element that owns it, and the anchor's part is lost.
        default: return {ObjectKind::element, anchor->owner};
    }
}

std::optional<model::StatementPlacement> placement_from_keys(const diagram::text::StatementPlace& place,
                                                             const TextNameIndex& index) {
    std::optional<TriviaAnchor> statement = anchor_for_statement_key(index, place.key);
    // Without its own statement a placement has no meaning, whereas home and before may stay
    // unresolved and become empty references.
    if (!statement) return std::nullopt;
    return model::StatementPlacement{std::move(*statement), object_for_statement_key(index, place.home),
                                     object_for_statement_key(index, place.before)};
}

// Keeps the order of the places and leaves out those whose statement is unknown, so the result may
// be shorter than the input.
std::vector<model::StatementPlacement> placements_from_keys(std::span<const diagram::text::StatementPlace> places,
                                                            const TextNameIndex& index) {
    std::vector<model::StatementPlacement> out;
    out.reserve(places.size());
    for (const diagram::text::StatementPlace& place : places) {
        if (auto placement = placement_from_keys(place, index)) out.push_back(std::move(*placement));
    }
    return out;
}

std::vector<diagram::text::StatementPlace> placements_to_keys(const model::ResolvedView& view) {
    std::vector<diagram::text::StatementPlace> out;
    // Checked before the index is built, so a view without placements doesn't pay for gathering
    // names.
    if (view.placements == nullptr || view.placements->empty()) return out;
    const TextNameIndex index = text_names_of(view);
    out.reserve(view.placements->size());
    for (const model::StatementPlacement& placement : *view.placements) {
        std::optional<std::string> key = statement_key_for(index, placement.statement);
        // The index knows no key for this statement, so there is no line it could be placed at.
        if (!key) continue;
        out.push_back({std::move(*key), statement_key_of_object(index, placement.scope),
                       statement_key_of_object(index, placement.next)});
    }
    return out;
}

// Returns a callable that maps a statement key to its section, or to nullopt if it has none. It
// holds pointers to the document and the view, so both must outlive it and stay where they are. It
// is mutable because it caches the import names between calls.
PlacedStatements placed_statements_of(const model::CanonicalDocument& document, const model::View& view) {
    constexpr std::string_view kDirectivePrefix = "@directive:";
    // The names are gathered on the first hide or show line only.
    return [document = &document, view = &view, names = std::optional<model_bridge::ImportNameMap>(),
            kDirectivePrefix](std::string_view key) mutable -> std::optional<std::uint8_t> {
        // Keys without the directive prefix can only be settings, which are judged by the key
        // alone.
        if (!key.starts_with(kDirectivePrefix)) return diagram::plantuml::setting_key_section(key);
        const std::string_view id = key.substr(kDirectivePrefix.size());
        const auto found = std::find_if(view->raw_directives.begin(), view->raw_directives.end(),
                                        [&](const model::RawDirective& d) { return d.id == id; });
        // The id must belong to a directive of this view, and only PlantUML directives have a
        // section here.
        if (found == view->raw_directives.end() || found->dialect != diagram::text::Dialect::plantuml) {
            return std::nullopt;
        }
        // Tested before the general class. A hide or show line whose target is no element name
        // falls through and is classed by its text like other directives.
        if (const auto target = diagram::plantuml::hide_show_target(found->text)) {
            if (!names) names = model_bridge::elements_by_import_name(*document, *view);
            if (names->find(*target) != names->end()) return kHiddenElementSection;
        }
        const auto kind = diagram::plantuml::directive_statement_class(found->text);
        if (!kind) return std::nullopt;
        return static_cast<std::uint8_t>(*kind);
    };
}

}  // namespace app::bridge

namespace diagram::plantuml {

// Recognises the legend key and numbered lay keys. The lay key followed by 12 gives 5, while the
// bare lay key or one followed by 1a gives nullopt.
std::optional<std::uint8_t> setting_key_section(std::string_view key) {
    if (key == diagram::text::setting_key("legend")) return 6;
    const std::string lay = diagram::text::setting_key("lay");
    // The key must be longer than the prefix, because all_of is true for an empty range and would
    // accept the bare lay key.
    if (key.size() > lay.size() && key.starts_with(lay)) {
        const std::string_view digits = key.substr(lay.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 5;
    }
    return std::nullopt;
}

}  // namespace diagram::plantuml
