/*
 * Turns a view into text lines that describe its content, and pairs the objects of two views by
 * comparing such lines. Elements and relationships are written with printed names instead of their
 * ids, through one shared context and normalizer per view. document_semantic_lines goes through
 * objects, properties, directives, trivia, placements and sequence content, then adds order lines
 * and sorts the result. pair_view_objects uses the same element and relationship lines as lookup
 * keys, so a change to their format affects both uses.
 */
#include "model/dumps/document_dump.hpp"

#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>

#include "diagram/text/plan_placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "model/dumps/order_groups.hpp"
#include "model/dumps/property_normalizer.hpp"
#include "util/text.hpp"

namespace diagram::text {
namespace {

// These are raw codes: one is passed to placement_rule and the other is compared with its result,
// so both must stay in step with the numbering used there.
constexpr std::uint8_t kUnorderedRule = 5;
constexpr std::uint8_t kDirectionStatement = 2;

std::string_view first_word(std::string_view text) {
    // Leading blanks are not skipped, so text that starts with a space yields an empty word.
    // "header Title" yields "header", and text without blanks is returned whole.
    const std::size_t end = text.find_first_of(" \t\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

bool is_floating_block_directive(std::string_view text) {
    const std::string_view word = first_word(text);
    return word == "header" || word == "footer" || word == "legend" || word == "caption";
}

bool is_direction_statement(std::string_view text) {
    const std::string_view t = util::trim_ascii(text);
    // After trimming, the whole text has to match, including case and single spaces. A longer
    // statement that merely begins this way does not count.
    return t == "left to right direction" || t == "top to bottom direction";
}

// The text-order code of the view's notation, as the placement rules index it.
DiagramType diagram_kind_of_block(const model::View& view) {
    using model::ViewType;
    using K = DiagramType;
    // A mixed view is settled before its subtype property is read, so that property has no effect
    // on it.
    if (view.type == ViewType::Mixed) return K::Flowchart;
    const std::string_view subtype = model::find_property(view.properties, "puml_subtype");
    // These three subtypes decide the result alone, whatever the view's type. The value "plantuml"
    // only selects between the two variants of a type in the switch below.
    if (subtype == "activity") return K::PlantumlActivity;
    if (subtype == "component") return K::PlantumlComponent;
    if (subtype == "class") return K::PlantumlClass;
    const bool plantuml = subtype == "plantuml";
    switch (view.type) {
        case ViewType::C4Context: return plantuml ? K::PlantumlC4Context : K::C4Context;
        case ViewType::C4Container: return plantuml ? K::PlantumlC4Container : K::C4Container;
        case ViewType::C4Component: return plantuml ? K::PlantumlC4Component : K::C4Component;
        case ViewType::C4Dynamic: return plantuml ? K::PlantumlC4Dynamic : K::C4Dynamic;
        case ViewType::C4Deployment: return plantuml ? K::PlantumlC4Deployment : K::C4Deployment;
        case ViewType::StateDiagram: return plantuml ? K::PlantumlState : K::State;
        case ViewType::SequenceDiagram: return plantuml ? K::PlantumlSequence : K::Sequence;
        case ViewType::ClassDiagram: return K::Class;
        case ViewType::ERDiagram: return K::Er;
        default: return K::Flowchart;
    }
}

// Whether the text keeps the directive's place among the others.
bool is_unordered_directive(const model::View& view, const model::RawDirective& directive, DiagramType kind) {
    const bool plantuml = directive.dialect == Dialect::plantuml;
    // The direction statement counts as unordered only where the placement rules for this diagram
    // kind say so. In other kinds it goes on to the checks below.
    if (plantuml && is_direction_statement(directive.text) &&
        placement_rule(kind, kDirectionStatement) == kUnorderedRule) {
        return true;
    }
    for (const model::StatementPlacement& placement : view.placements) {
        // A directive with a placement of its own already has its position written in a P line, so
        // a rank would state it a second time.
        if (placement.statement.target == model::TriviaTarget::directive && placement.statement.part == directive.id) {
            return true;
        }
    }
    return plantuml && is_floating_block_directive(directive.text);
}

std::string concat(std::initializer_list<std::string_view> parts) {
    // Adding up the sizes first lets the string reserve its memory once. The parts are only views,
    // so callers keep computed pieces in named strings until this returns.
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : parts) out.append(part);
    return out;
}

std::string tag_text(const std::vector<std::string>& tags) {
    std::string out;
    // Every tag is followed by a comma, including the last: tags a and b give "a,b,". Tags are not
    // sorted, so a different order gives a different line.
    for (const std::string& tag : tags) out.append(tag).push_back(',');
    return out;
}

std::string trivia_class(const model::ViewTrivia& trivia) {
    switch (trivia.kind) {
        case model::TriviaKind::gap: return "gap";
        case model::TriviaKind::verbatim:
            // Adding one keeps "0" free for trivia without a verbatim value, so a stored value of
            // 0 prints as "1". The sum is made in a wider type and cannot wrap at 255.
            return trivia.verbatim ? decimal_unsigned(static_cast<std::uint8_t>(*trivia.verbatim) + 1u) : "0";
        default: return "0";
    }
}

constexpr std::string_view sep = " | ";

std::string element_line(const model::Element& e, const SemanticContext& context,
                         const PropertyNormalizer& normalizer) {
    // The printed name stands in for the id, so two documents that number the same element
    // differently can still give equal lines.
    const std::string name = printed_name(context.printed_names, e.id);
    const std::string kind_text = decimal_unsigned(static_cast<std::uint8_t>(e.kind));
    const std::string tags = tag_text(e.tags);
    const std::string properties = property_text(normalizer.element_properties(e), context.reference_names);
    return concat({"E ", name, sep, kind_text, sep, e.name, sep, e.description, sep, tags, sep, e.icon, ",", e.colour,
                   ",", e.technology, sep, properties});
}

// The relationship's own id is left out, so parallel relationships with the same ends, kind,
// label, direction and properties give identical lines. Pairing handles this by queueing ids under
// each line.
std::string relationship_line(const model::Relationship& r, const SemanticContext& context,
                              const PropertyNormalizer& normalizer) {
    const std::string source = printed_name(context.printed_names, r.source);
    const std::string target = printed_name(context.printed_names, r.target);
    const std::string kind_text = decimal_unsigned(static_cast<std::uint8_t>(r.kind));
    const std::string properties = property_text(normalizer.relation_properties(r), context.reference_names);
    return concat({"R ", source, " -> ", target, sep, kind_text, sep, r.label, sep, r.direction, sep, properties});
}

// Ids by dump line, each line's ids in view order.
using IdsByLine = std::unordered_map<std::string, std::deque<std::string>>;

// The first unpaired id of A with the line, taken; null when none is left.
std::optional<std::string> take_paired(IdsByLine& ids, const std::string& line) {
    const auto found = ids.find(line);
    // A queue that has been used up stays in the map, so an empty one has to count as no match
    // just like a missing line.
    if (found == ids.end() || found->second.empty()) return std::nullopt;
    std::string id = std::move(found->second.front());
    found->second.pop_front();
    return id;
}

}  // namespace

PairedObjects pair_view_objects(const model::CanonicalDocument& a, const std::string& view_a,
                                const model::CanonicalDocument& b, const std::string& view_b,
                                const model::ResolveScope& scope_a) {
    PairedObjects paired;
    // With either view missing there is nothing to compare, and the result is empty.
    if (a.find_view(view_a) == nullptr || b.find_view(view_b) == nullptr) return paired;
    const SemanticContext context_a(a, view_a, scope_a);
    const SemanticContext context_b(b, view_b, model::ResolveScope{});
    const PropertyNormalizer normalizer_a(context_a.view);
    const PropertyNormalizer normalizer_b(context_b.view);

    IdsByLine elements;
    for (const model::Element* e : context_a.view.elements) {
        if (e != nullptr) elements[element_line(*e, context_a, normalizer_a)].push_back(e->id);
    }
    // The result lists ids of A in the order of B. If A holds a1 with line X and a2 with line Y,
    // and B yields Y, Z, X, the result is a2, a1. Z has no partner and is skipped, and A's
    // unmatched ids are not reported.
    for (const model::Element* e : context_b.view.elements) {
        if (e == nullptr) continue;
        if (auto id = take_paired(elements, element_line(*e, context_b, normalizer_b))) {
            paired.element_ids.push_back(std::move(*id));
        }
    }
    IdsByLine relationships;
    for (const model::Relationship* r : context_a.view.relationships) {
        if (r != nullptr) relationships[relationship_line(*r, context_a, normalizer_a)].push_back(r->id);
    }
    for (const model::Relationship* r : context_b.view.relationships) {
        if (r == nullptr) continue;
        if (auto id = take_paired(relationships, relationship_line(*r, context_b, normalizer_b))) {
            paired.relationship_ids.push_back(std::move(*id));
        }
    }
    return paired;
}

SemanticLines document_semantic_lines(const model::CanonicalDocument& document, const std::string& view_id,
                                      const model::ResolveScope& scope) {
    SemanticLines lines;
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return lines;
    const SemanticContext context(document, view_id, scope);
    const PropertyNormalizer normalizer(context.view);

    for (const model::Element* e : context.view.elements) {
        if (e != nullptr) lines.push_back(element_line(*e, context, normalizer));
    }
    for (const model::Relationship* r : context.view.relationships) {
        if (r != nullptr) lines.push_back(relationship_line(*r, context, normalizer));
    }

    // Keys and values are views into the properties of the document's view, which stays unchanged
    // while the lines are built. Each line gets its own copy of the text.
    const std::map<std::string_view, std::string_view> properties(view->properties.begin(), view->properties.end());
    for (const auto& [key, value] : properties) {
        if (key == "mermaid_front_matter") {
            // Front matter is compared in normalized form, and if nothing is left after that, no
            // line is written, as if the property were not set.
            const std::string front_matter = normalize_front_matter(value);
            if (!front_matter.empty()) lines.push_back("V " + std::string(key) + "=" + front_matter);
        } else {
            lines.push_back("V " + std::string(key) + "=" + std::string(value));
        }
    }

    const DiagramType kind = diagram_kind_of_block(*view);
    // Only ordered directives use up a rank, so an unordered one between two others does not shift
    // their numbers. For x, an unordered u and y, x gets 0 and y gets 1.
    std::uint64_t rank = 0;
    for (const model::RawDirective& directive : view->raw_directives) {
        const std::string dialect = decimal_unsigned(static_cast<std::uint8_t>(directive.dialect));
        if (is_unordered_directive(*view, directive, kind)) {
            lines.push_back("D unordered " + dialect + " " + directive.text);
        } else {
            lines.push_back("D " + decimal_unsigned(rank++) + " " + dialect + " " + directive.text);
        }
    }

    for (const model::ViewTrivia& trivia : view->trivia) {
        const std::string anchor = anchor_text(trivia.anchor, context);
        // Without an anchor text the slot is ignored, and the side depends on the target alone:
        // header trivia counts as before, anything else as after.
        const bool before = anchor.empty() ? trivia.anchor.target == model::TriviaTarget::header
                                           : trivia.slot == model::TriviaSlot::before;
        lines.push_back("C " + trivia_class(trivia) + " " + trivia.text + " @" + (before ? "before " : "after ") +
                        anchor);
    }

    // Each placement names its statement, the scope it sits in and what follows it, so moving a
    // statement changes its line.
    for (const model::StatementPlacement& placement : view->placements) {
        lines.push_back("P " + part_key_text(placement.statement, *view) + " in " +
                        home_text(placement.scope, context) + " before " + home_text(placement.next, context));
    }

    // The content is a variant, and a view holding another alternative simply gets no S line.
    if (const auto* content = std::get_if<model::ViewContent>(&view->content)) {
        lines.push_back("S " + model::sequence_yaml_text(*content));
    }

    append_order_lines(context, lines);
    // Sorting comes last so that it covers the lines of every step above. Order that matters must
    // therefore be part of a line's text, as the directive rank is.
    sort_semantic_lines(lines);
    return lines;
}

// Uses an empty scope, the same choice pair_view_objects makes for its second document.
SemanticLines document_semantic_lines(const model::CanonicalDocument& document, const std::string& view_id) {
    return document_semantic_lines(document, view_id, model::ResolveScope{});
}

}  // namespace diagram::text
