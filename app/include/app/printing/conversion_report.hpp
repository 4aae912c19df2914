#pragma once

// What a view still holds once written in the other notation, and a shared
// copy of a project's scope for work that outlives the project's state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/dialect.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

struct AppState;

// The membership the written text accounts for.
struct ConversionReport {
    std::vector<std::string> written_elements;
    std::vector<std::string> written_relationships;
    std::vector<diagram::text::BlockMembers> grouped_entries;
    std::vector<diagram::text::StatementPlace> places;
};

// No report when the view cannot be written in the dialect.
std::optional<ConversionReport> conversion_report(const model::CanonicalDocument& document,
                                                  const std::string& view_id, diagram::text::Dialect dialect,
                                                  const model::ResolveScope& scope);

// The element and relationship lists of an activity view as its PlantUML text
// keeps them: the objects that read back with the same dump line, by their
// statement keys, in the order read back. The report is left as it is when
// the view prints nothing or its text reads back to no view.
void activity_round_trip_lists(const model::CanonicalDocument& document, const std::string& view_id,
                               const model::ResolveScope& scope, ConversionReport& report);

// Copies of what a scope points at; never changed once built.
struct ProjectScopeSnapshot {
    std::optional<model::CanonicalDocument> registry;
    std::vector<model::ScopeDependency> dependencies;
};

// Empty when the scope points at nothing.
std::shared_ptr<const ProjectScopeSnapshot> make_project_scope_snapshot(const model::ResolveScope& scope);
// The snapshot of the scope the active document resolves in; on the thread
// that owns the application state.
std::shared_ptr<const ProjectScopeSnapshot> snapshot_active_project_scope(const AppState& app);

}  // namespace app
