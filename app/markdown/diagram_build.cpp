/*
 * Turns the text of a diagram fence into a content record that holds either a built diagram or an
 * error text. build_diagram_block copies the input into the record and runs its checks from cheap
 * to costly; run_diagram_builder then calls the builder supplied by the environment. A failed
 * check or a caught std::exception ends in failed(), so the caller still gets the source, language
 * and revision to show beside the error.
 */
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "app/log_message.hpp"
#include "app/markdown/block_scan.hpp"
#include "app/markdown/diagram_block.hpp"
#include "diagram/markdown/fence_rules.hpp"
#include "util/format_placeholder.hpp"

namespace diagram::markdown {
namespace {

// Takes the record by value and hands it back, so what was filled in before the failure is kept.
DiagramBlockContent failed(DiagramBlockContent prepared, std::string error) {
    prepared.error = std::move(error);
    return prepared;
}

void log_build_failure(std::string_view language, const std::exception& e) {
    if (!app::log_enabled(app::kLogError)) return;
    const char* type = typeid(e).name();
    // Some runtimes put a '*' before the type name as a marker; it is not part of the name.
    if (*type == '*') ++type;
    app::log_message(app::kLogError, util::format_placeholders("diagram block build failed ({}): {}: {}", language,
                                                               type, e.what(), nullptr));
}

}  // namespace

DiagramBlockContent build_diagram_block(std::string_view body, std::string_view language,
                                        const diagram::layout::MetricsFn& text_measure, const BlockLayoutEnv& env) {
    DiagramBlockContent prepared;
    prepared.source = std::string(body);
    prepared.language = std::string(language);
    prepared.revision = env.revision;
    if (body.empty()) return failed(std::move(prepared), "Empty diagram source");
    // Native YAML leaves here with its kind unset, ahead of the language check that could turn it
    // down.
    if (is_native_yaml_fence(language, body)) return run_diagram_builder(std::move(prepared), env);
    if (fence_language_kind(language) == FenceLanguage::other) {
        return failed(std::move(prepared), "Unknown diagram language: " + std::string(language));
    }
    const SupportedFenceKind* found = find_supported_fence_kind(language, body);
    if (found == nullptr) return failed(std::move(prepared), "Diagram type not yet supported in inline preview");
    prepared.kind = found->kind;
    if (found->needs_text_measure && !text_measure) {
        return failed(std::move(prepared), "Skipped: no text measure available for this diagram type");
    }
    return run_diagram_builder(std::move(prepared), env);
}

DiagramBlockContent run_diagram_builder(DiagramBlockContent prepared, const BlockLayoutEnv& env) {
    if (!env.build_diagram) return failed(std::move(prepared), "No diagram builder for this preview");
    try {
        DiagramBlockContent built = env.build_diagram(prepared.source, prepared.language);
        // The moves wait until the builder has returned: if it throws, the handler below still
        // needs prepared intact.
        built.source = std::move(prepared.source);
        built.language = std::move(prepared.language);
        built.revision = prepared.revision;
        // A kind found from the fence wins over the builder's; Unknown leaves the builder's own
        // answer in place.
        if (prepared.kind != diagram::DiagramType::Unknown) built.kind = prepared.kind;
        return built;
    } catch (const std::exception& e) {
        log_build_failure(prepared.language, e);
        return failed(std::move(prepared), std::string("Diagram build failed: ") + e.what());
    }
}

}  // namespace diagram::markdown
