#pragma once

// The hooks the Markdown viewer asks for what the application draws and
// does: diagram fences and document-link paragraphs as cards, link and
// task clicks, code highlighting, content width and table widths.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/markdown/diagram_block.hpp"
#include "app/markdown/diagram_cards.hpp"
#include "ui2/md/preview_theme.hpp"
#include "ui2/md/subtree_builder.hpp"

namespace app {
struct MarkdownPreviewCaches;
}

namespace diagram::markdown {

// How a block finds its render state.
enum class StateLookup : std::uint8_t {
    none = 0,
    by_key = 1,       // in the preview caches, by block key
    by_position = 2,  // in a chat state's diagrams, by fence ordinal
};

struct MarkdownHookEnv {
    const std::vector<BlockEntry>* entries = nullptr;  // one per top-level block of the shown text
    // The render-state store: the preview caches with by_key, a chat state
    // with by_position.
    app::MarkdownPreviewCaches* preview_states = nullptr;
    ChatMarkdownState* chat_states = nullptr;
    StateLookup state_lookup = StateLookup::none;
    ui2::md::PreviewTheme theme;
    ui2::IIconProvider* icons = nullptr;
    DiagramCardOptions card_options;
    std::function<std::optional<std::vector<ui2::text::RichTextSpan>>(std::string_view, const std::string&)>
        highlight_code;
    std::function<void(const std::string&)> open_file;
    std::function<void(const std::string&)> open_url;
    std::function<void(const std::string&, const std::string&)> open_anchor;  // path, anchor
    std::function<void(const std::string&)> open_element;
    std::function<void(const std::string&)> copy_text;
    std::function<void(const std::string&, const std::string&)> extract_fence;  // source, language
    std::function<void(int)> toggle_task;  // document-wide task ordinal
    std::function<void(std::shared_ptr<const DiagramBlockContent>)> open_full_screen;
    std::function<void(int)> block_resized;  // block index
    std::function<float()> content_width;
    ui2::IUITextMeasure* text_measure = nullptr;
    std::function<const ui2::md::TableColumnMetrics*(int, int)> table_metrics;
    std::function<void(int, int, ui2::md::TableColumnMetrics)> store_table_metrics;
    std::string document_path;  // base of relative links; empty in chat and review
};

ui2::md::BlockBuildHooks make_markdown_hooks(MarkdownHookEnv env);

// The fonts and colours the cards take from the viewer's theme.
MarkdownFontConfig card_font_config(const ui2::md::PreviewTheme& theme, ui2::IIconProvider* icons);
MarkdownCardStyle card_style_of(const ui2::md::PreviewTheme& theme);

}  // namespace diagram::markdown
