/*
 * Gathers what a converted view's text says about its names, and copies a project scope for later
 * use. The name lists come out of the plan made while writing the view. For a PlantUML activity
 * view the text is also written, read back and paired with the original, and the report then names
 * the objects that were paired. The snapshot functions stand apart from this and share no state
 * with it.
 */
#include "app/printing/conversion_report.hpp"

#include <random>

#include "app/bridge/statement_keys.hpp"
#include "app/canvas/active_state.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/reading/read_text.hpp"
#include "model/dumps/document_dump.hpp"

namespace app {

namespace {

// The statement keys the text gives the objects, in order; an object the
// text cannot name is left out.
std::vector<std::string> statement_keys_of(const bridge::TextNameIndex& names, model::TriviaTarget target,
                                           const std::vector<std::string>& ids) {
    std::vector<std::string> keys;
    // The result can be shorter than the ids, so positions in the two lists need not match.
    keys.reserve(ids.size());
    for (const std::string& id : ids) {
        if (std::optional<std::string> key = bridge::statement_key_for(names, {target, id, {}}))
            keys.push_back(std::move(*key));
    }
    return keys;
}

}  // namespace

// The view id must name a view of the document, since the lookup below is dereferenced;
// conversion_report checks this before it calls. When writing or reading fails, the report's lists
// are left as they were.
void activity_round_trip_lists(const model::CanonicalDocument& document, const std::string& view_id,
                               const model::ResolveScope& scope, ConversionReport& report) {
    const std::optional<diagram::text::TextWriteResult> written =
        write_view_text(document, view_id, diagram::text::Dialect::plantuml, scope);
    if (!written) return;
    // A fixed seed: two conversions of one view draw the same ids.
    std::mt19937 random(42);
    const std::string path = "diagram.puml";
    ReadingOptions options;
    options.document_path = path;
    const TextReading reading = read_and_adopt_text(written->text, path, options, random, {});
    // The pairing below takes the first view of the reading, so there must be one.
    if (!reading.document || reading.document->views().empty()) return;

    const diagram::text::PairedObjects paired = diagram::text::pair_view_objects(
        document, view_id, *reading.document, reading.document->views().front().id, scope);
    // The names are built from the original document, not from the one read back, so the keys
    // belong to the view being converted.
    const bridge::TextNameIndex names = bridge::text_names_for_view(document, *document.find_view(view_id), scope);
    report.written_elements = statement_keys_of(names, model::TriviaTarget::element, paired.element_ids);
    report.written_relationships = statement_keys_of(names, model::TriviaTarget::relation, paired.relationship_ids);
}

// Returns nothing when the view cannot be written. A failed activity round trip still yields a
// report, without the written lists.
std::optional<ConversionReport> conversion_report(const model::CanonicalDocument& document,
                                                  const std::string& view_id, diagram::text::Dialect dialect,
                                                  const model::ResolveScope& scope) {
    std::optional<ViewWriting> writing = write_view_with_trivia(document, view_id, dialect, scope);
    if (!writing) return std::nullopt;
    diagram::text::TextDocument& plan = writing->plan;
    // The lists are moved out of the plan, which must not be read for them afterwards.
    ConversionReport report{std::move(plan.name_list), std::move(plan.second_name_list),
                            std::move(plan.grouped_names), std::move(plan.string_triples)};
    const model::View* view = document.find_view(view_id);
    if (dialect == diagram::text::Dialect::plantuml && view != nullptr &&
        model::find_property(view->properties, "puml_subtype") == "activity") {
        activity_round_trip_lists(document, view_id, scope, report);
    }
    return report;
}

// Copies the objects the scope points to, so the snapshot does not depend on how long they live.
// With neither present the result is null; with just one, the other member keeps its default.
std::shared_ptr<const ProjectScopeSnapshot> make_project_scope_snapshot(const model::ResolveScope& scope) {
    if (scope.registry == nullptr && scope.dependencies == nullptr) return nullptr;
    auto snapshot = std::make_shared<ProjectScopeSnapshot>();
    if (scope.registry != nullptr) snapshot->registry = *scope.registry;
    if (scope.dependencies != nullptr) snapshot->dependencies = *scope.dependencies;
    return snapshot;
}

// The copy is taken at the moment of the call, so a caller needing the current scope must ask
// again.
std::shared_ptr<const ProjectScopeSnapshot> snapshot_active_project_scope(const AppState& app) {
    return make_project_scope_snapshot(active_registry_scope(app));
}

}  // namespace app
