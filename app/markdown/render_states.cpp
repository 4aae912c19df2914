/*
 * Builds the render state that a markdown diagram block is drawn from: a holder around shared,
 * immutable block content. The content comes from build_diagram_block or, for the default state,
 * from one empty instance used by every default state. The predicates below tell whether held
 * content can be drawn and whether it still belongs to a given block and revision.
 */
#include <memory>
#include <utility>
#include <variant>

#include "app/markdown/diagram_block.hpp"

namespace diagram::markdown {
namespace {

// The function-local static is created on first use and handed out by reference, so default states
// share one allocation. The pointee is const, so no holder can change it for the others.
const std::shared_ptr<const DiagramBlockContent>& shared_empty_content() {
    static const std::shared_ptr<const DiagramBlockContent> empty = std::make_shared<const DiagramBlockContent>();
    return empty;
}

}  // namespace

DiagramBlockRenderState make_default_render_state() { return make_render_state(shared_empty_content()); }

DiagramBlockRenderState make_render_state(std::shared_ptr<const DiagramBlockContent> content) {
    DiagramBlockRenderState state;
    state.content = std::move(content);
    return state;
}

DiagramBlockRenderState build_render_state(std::string_view body, std::string_view language,
                                           diagram::layout::MetricsFn text_measure, const BlockLayoutEnv& env) {
    return make_render_state(
        std::make_shared<const DiagramBlockContent>(build_diagram_block(body, language, text_measure, env)));
}

DiagramBlockContent build_block_content(std::string_view body, std::string_view language,
                                        const diagram::layout::MetricsFn& text_measure, const BlockLayoutEnv& env) {
    return build_diagram_block(body, language, text_measure, env);
}

bool has_draw(const DiagramBlockContent& content) noexcept { return static_cast<bool>(content.draw); }

// A block that is not a code block yields null from get_if and never matches. Otherwise both the
// text and the info string must be equal, so changing only the language also makes the content
// stale.
bool content_matches_block(const DiagramBlockContent& content, const ui2::md::Block& block) noexcept {
    const auto* code = std::get_if<ui2::md::CodeBlock>(&block.as_variant());
    return code != nullptr && content.source == code->text && content.language == code->info;
}

bool content_is_current(const DiagramBlockContent& content, const ui2::md::Block& block,
                        std::uint64_t revision) noexcept {
    return content_matches_block(content, block) && content.revision == revision;
}

}  // namespace diagram::markdown
