#pragma once
// The application's two Markdown themes: the light document preview and the
// dark one of chat bubbles and the review window.

#include "diagram/markdown/font_config.hpp"
#include "ui2/md/preview_theme.hpp"

namespace app {

ui2::md::PreviewTheme make_document_preview_theme(const diagram::markdown::MarkdownFontConfig& fonts);
ui2::md::PreviewTheme make_chat_preview_theme(const diagram::markdown::MarkdownFontConfig& fonts);

}  // namespace app
