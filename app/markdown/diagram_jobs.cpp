/*
 * Builds render states for diagrams in two ways: from a list of keyed jobs that can be cancelled,
 * and from a whole chat text that is parsed, scanned and built in one pass. Both hand the building
 * itself to build_render_state.
 */
#include "app/markdown/diagram_jobs.hpp"

#include <memory>
#include <utility>
#include <variant>

#include "app/markdown/block_scan.hpp"
#include "ui2/md/parser.hpp"

namespace diagram::markdown {

std::vector<BuiltDiagram> build_diagram_jobs(const std::vector<DiagramJob>& jobs, const BlockLayoutEnv& env,
                                             const std::function<bool()>& is_cancelled) {
    std::vector<BuiltDiagram> built;
    built.reserve(jobs.size());
    for (const DiagramJob& job : jobs) {
        // Asked before each job, so a cancelled run returns the diagrams finished so far, in job
        // order.
        if (is_cancelled && is_cancelled()) break;
        built.push_back(BuiltDiagram{job.key, build_render_state(job.source, job.language, {}, env)});
    }
    return built;
}

ChatMarkdownState build_chat_markdown_state(std::string_view text, const diagram::layout::MetricsFn& text_measure,
                                            const BlockLayoutEnv& env) {
    ChatMarkdownState state;
    state.blocks = ui2::md::parse_document(text).blocks;
    state.entries = scan_document_blocks(state.blocks).entries;
    for (std::size_t i = 0; i < state.entries.size(); ++i) {
        // Entries and blocks run in parallel, index for index; diagrams holds fences alone, so its
        // positions count fences.
        if (state.entries[i].kind != BlockKind::diagram_fence) continue;
        const auto& code = std::get<ui2::md::CodeBlock>(state.blocks[i].as_variant());
        state.diagrams.push_back(
            std::make_unique<DiagramBlockRenderState>(build_render_state(code.text, code.info, text_measure, env)));
    }
    return state;
}

}  // namespace diagram::markdown
