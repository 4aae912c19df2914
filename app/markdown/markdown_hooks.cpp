/*
 * Connects the markdown preview to the diagram cards through a set of hooks. The environment,
 * fonts and colours are gathered once in a shared state that the hooks capture, so it lives as
 * long as one of them does. For each block offered, the matching scan entry decides whether a card
 * is built, and the render state comes from either the keyed preview caches or the chat list. The
 * hooks do not build diagrams: without a prepared state they decline the block.
 */
#include "app/markdown/markdown_hooks.hpp"

#include <utility>
#include <variant>

#include "app/markdown/block_scan.hpp"
#include "app/preview/markdown_preview_records.hpp"
#include "diagram/markdown/fence_rules.hpp"
#include "diagram/markdown/link_targets.hpp"
#include "ui2/md/document.hpp"

namespace diagram::markdown {
namespace {

constexpr float kDefaultContentWidth = 1400.0f;

// Filled in make_markdown_hooks and reached as const from then on, so the hooks can share it
// without changing it.
struct HookState {
    MarkdownHookEnv env;
    MarkdownFontConfig font_config;
    MarkdownCardStyle card_style;
};

// Asks on each call, so a resized view is picked up; the constant serves when no width function is
// given.
float content_width_of(const HookState& state) {
    return state.env.content_width ? state.env.content_width() : kDefaultContentWidth;
}

// One callback is enough to install the click handler, which sorts out the kind of target later.
bool has_link_callbacks(const MarkdownHookEnv& env) {
    return env.open_file || env.open_url || env.open_anchor || env.open_element;
}

// The render state of a diagram fence entry; null when the store has none
// built from this very block.
DiagramBlockRenderState* find_fence_state(const HookState& state, const BlockEntry& entry,
                                          const ui2::md::Block& block) {
    const MarkdownHookEnv& env = state.env;
    if (env.state_lookup == StateLookup::by_key) {
        if (env.preview_states == nullptr) return nullptr;
        auto found = env.preview_states->fences.find(entry.key);
        if (found == env.preview_states->fences.end()) return nullptr;
        DiagramBlockRenderState& render = found->second.state;
        // A key match alone is not enough: the stored content must also fit the block, or a card
        // could show the diagram of an earlier text.
        if (!render.content || !content_matches_block(*render.content, block)) return nullptr;
        return &render;
    }
    if (env.state_lookup == StateLookup::by_position) {
        // The ordinal indexes a list that holds diagram fences only. A fence that is block 3 but
        // the second diagram needs ordinal 1, not 3.
        if (env.chat_states == nullptr || entry.ordinal >= env.chat_states->diagrams.size()) return nullptr;
        DiagramBlockRenderState* render = env.chat_states->diagrams[entry.ordinal].get();
        if (render == nullptr || !render->content) return nullptr;
        return render;
    }
    return nullptr;
}

// Returns the id of the new card, or nullopt when this hook has nothing to build for the block.
// The index must refer to the same block list that the entries were scanned from.
std::optional<std::uint32_t> render_custom_block(const std::shared_ptr<const HookState>& shared,
                                                 ui2::UIContext& ui, std::uint32_t parent,
                                                 const ui2::md::Block& block, int index) {
    const HookState& state = *shared;
    const MarkdownHookEnv& env = state.env;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number.
    if (env.entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= env.entries->size()) {
        return std::nullopt;
    }
    const BlockEntry& entry = (*env.entries)[static_cast<std::size_t>(index)];
    MarkdownCardCallbacks callbacks;
    callbacks.copy_text = env.copy_text;
    callbacks.open_full_screen = env.open_full_screen;
    if (env.block_resized) {
        // Holds the shared state, so the callback works even after the hooks themselves are gone.
        callbacks.size_changed = [shared, index] { shared->env.block_resized(index); };
    }
    const float width = content_width_of(state);

    if (entry.kind == BlockKind::diagram_fence) {
        const auto* code = std::get_if<ui2::md::CodeBlock>(&block.as_variant());
        // The entry says fence but the block is no code block, so the two do not belong together.
        if (code == nullptr) return std::nullopt;
        DiagramBlockRenderState* render = find_fence_state(state, entry, block);
        if (render == nullptr) return std::nullopt;
        const DiagramBlockContent& content = *render->content;
        if (content.draw) {
            // Extraction is offered for fences that are not yet in the native YAML form; for the
            // others the callback stays empty and the toolbar leaves its button out.
            if (!is_native_yaml_fence(code->info, code->text)) callbacks.extract = env.extract_fence;
            return create_diagram_block_card(ui, parent, index, *render, state.font_config, state.card_style,
                                             env.card_options, callbacks, width);
        }
        // Content that cannot be drawn is either a note or an error. The note is tested first, and
        // the error card takes what remains.
        if (!content.note.empty()) {
            return create_diagram_empty_card(ui, parent, index, content, state.font_config, state.card_style);
        }
        return create_diagram_error_card(ui, parent, index, content, state.font_config, state.card_style, callbacks);
    }
    if (entry.kind == BlockKind::doc_link) {
        // Link cards live in the keyed preview caches alone, so a lookup by position gives none.
        if (env.state_lookup != StateLookup::by_key || env.preview_states == nullptr) return std::nullopt;
        auto found = env.preview_states->link_cards.find(entry.key);
        if (found == env.preview_states->link_cards.end()) return std::nullopt;
        // Set for link cards only, where it makes the link line clickable and replaces the editor
        // action of the embedded diagram.
        callbacks.open_document = env.open_file;
        return create_doc_link_card(ui, parent, index, found->second, state.font_config, state.card_style, callbacks,
                                    width);
    }
    return std::nullopt;
}

}  // namespace

MarkdownFontConfig card_font_config(const ui2::md::PreviewTheme& theme, ui2::IIconProvider* icons) {
    MarkdownFontConfig config;
    config.fonts = theme.body_family;
    config.code_font = theme.code_font;
    config.font_size = theme.base_px;
    config.icons = icons;
    config.code_bold_font = theme.code_bold_font;
    return config;
}

MarkdownCardStyle card_style_of(const ui2::md::PreviewTheme& theme) {
    MarkdownCardStyle style;
    style.link_color = theme.link_color;
    // Notices and error messages take the colour of code text, so they match the source shown
    // beside them.
    style.notice_color = theme.code_text_color;
    style.card_background = theme.code_background;
    style.code_text_color = theme.code_text_color;
    style.border_color = theme.border_color;
    return style;
}

// Hooks whose callbacks are missing stay unset, so the caller can tell that links or tasks are not
// handled.
ui2::md::BlockBuildHooks make_markdown_hooks(MarkdownHookEnv env) {
    auto state = std::make_shared<HookState>();
    // Fonts and colours are read from the theme before env is moved into the state; the other
    // order would read a moved-from theme.
    state->font_config = card_font_config(env.theme, env.icons);
    state->card_style = card_style_of(env.theme);
    state->env = std::move(env);
    std::shared_ptr<const HookState> shared = state;
    // Refers to the stored copy, because the parameter is moved-from at this point.
    const MarkdownHookEnv& e = state->env;

    ui2::md::BlockBuildHooks hooks;
    hooks.custom_block = [shared](ui2::UIContext& ui, std::uint32_t parent, const ui2::md::Block& block,
                                  int index) { return render_custom_block(shared, ui, parent, block, index); };
    hooks.available_width = [shared] { return content_width_of(*shared); };
    if (has_link_callbacks(e)) {
        hooks.on_link_click = [shared](const std::string& target) {
            const MarkdownHookEnv& env = shared->env;
            LinkAction action = make_link_action(target, env.document_path, env.open_file, env.open_url,
                                                 env.open_element, env.open_anchor);
            // No action results when the target has no fitting handler, so the click is dropped.
            if (action) action();
        };
    }
    if (e.toggle_task) {
        hooks.on_task_toggle = [shared](int index, int task, bool) {
            const MarkdownHookEnv& env = shared->env;
            if (env.entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= env.entries->size()) return;
            // Turns the task number within a block into one for the whole document: 3 tasks before
            // the block and task 1 give 4. The new checked value is not passed on.
            env.toggle_task((*env.entries)[static_cast<std::size_t>(index)].tasks_before + task);
        };
    }
    hooks.on_copy = e.copy_text;
    hooks.highlight_code = e.highlight_code;
    hooks.text_measure = e.text_measure;
    hooks.cached_table_metrics = e.table_metrics;
    hooks.store_table_metrics = e.store_table_metrics;
    return hooks;
}

}  // namespace diagram::markdown
