#include "app/printing/conversion_report.hpp"

#include "app/printing/canonical_print.hpp"

namespace app {

std::optional<ConversionReport> conversion_report(const model::CanonicalDocument& document,
                                                  const std::string& view_id, diagram::text::Dialect dialect,
                                                  const model::ResolveScope& scope) {
    std::optional<ViewWriting> writing = write_view_with_trivia(document, view_id, dialect, scope);
    if (!writing) return std::nullopt;
    diagram::text::TextDocument& plan = writing->plan;
    return ConversionReport{std::move(plan.name_list), std::move(plan.second_name_list),
                            std::move(plan.grouped_names), std::move(plan.string_triples)};
}

std::shared_ptr<const ProjectScopeSnapshot> make_project_scope_snapshot(const model::ResolveScope& scope) {
    if (scope.registry == nullptr && scope.dependencies == nullptr) return nullptr;
    auto snapshot = std::make_shared<ProjectScopeSnapshot>();
    if (scope.registry != nullptr) snapshot->registry = *scope.registry;
    if (scope.dependencies != nullptr) snapshot->dependencies = *scope.dependencies;
    return snapshot;
}

}  // namespace app
