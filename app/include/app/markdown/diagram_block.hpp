#pragma once

// The records shared by diagram fence builds and the cards that show them:
// the built content of a fence, its render state, the classification of the
// top-level blocks of a Markdown text and the state of a document-link card.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/diagram_type.hpp"
#include "diagram/layout/layout_engine_kind.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/md/document.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::markdown {

// Draws a built diagram. The rectangle (x, y, width, height) limits drawing
// only when its width and height are both positive.
using DiagramDrawFn = std::function<void(ui2::IUIRenderContext&, const diagram::render::RenderViewport&, int,
                                         glm::vec4)>;

// What the build of one diagram fence yields. Shared read-only once built.
struct DiagramBlockContent {
    std::string error;     // failure text; empty when built
    std::string note;      // set by the builder when there is nothing to draw
    std::string source;    // the fence body passed in
    std::string language;  // the fence's info word passed in
    diagram::DiagramType kind = diagram::DiagramType::Unknown;
    DiagramDrawFn draw;                   // empty when there is nothing to draw
    std::array<float, 4> bounds{};        // left, top, right, bottom in diagram units
    std::string title;
    std::uint64_t revision = 0;           // of the environment it was built under
};

// Zoom, pan, pending fit and the recorded drawing of a card's canvas.
struct DiagramBlockViewport {
    float zoom = 1.0f;
    glm::vec2 pan{0.0f, 0.0f};
    bool needs_fit = true;
    glm::vec2 fitted_size{0.0f, 0.0f};
    std::vector<ui2::DrawCommand> commands;  // the last recording
    std::vector<glm::vec2> side_list;        // replay scratch kept beside commands
    float cached_scale = -1.0f;
    glm::vec2 cached_origin{0.0f, 0.0f};
    int cached_layer = 0;
    bool cache_valid = false;
    int record_count = 0;
};

// One per diagram block; must stay at one address while its card exists.
struct DiagramBlockRenderState {
    std::shared_ptr<const DiagramBlockContent> content;  // never null once made
    DiagramBlockViewport viewport;
    bool show_source = false;
    std::uint32_t canvas_clip_id = 0;
    std::uint32_t source_panel_id = 0;
};

// Render states: the viewport at its defaults, source hidden, ids 0. The
// default one shares one empty content made once for the process.
DiagramBlockRenderState make_default_render_state();
DiagramBlockRenderState make_render_state(std::shared_ptr<const DiagramBlockContent> content);

bool has_draw(const DiagramBlockContent& content) noexcept;
// Built from this code block: same source and language, byte for byte.
bool content_matches_block(const DiagramBlockContent& content, const ui2::md::Block& block) noexcept;
// content_matches_block and built under the revision.
bool content_is_current(const DiagramBlockContent& content, const ui2::md::Block& block,
                        std::uint64_t revision) noexcept;

// What a top-level block is drawn as; stored by number.
enum class BlockKind : std::uint8_t { other = 0, diagram_fence = 1, doc_link = 2, image = 3 };

// One per top-level block of a Markdown text.
struct BlockEntry {
    BlockKind kind = BlockKind::other;
    std::uint64_t key = 0;      // the block's stable id; 0 for a plain parsed document
    std::uint64_t ordinal = 0;  // earlier entries of the same kind
    std::int32_t tasks_before = 0;  // task items in all earlier blocks, nested ones included
    std::int32_t task_count = 0;    // task items in this block, nested ones included
    std::string target;  // doc_link and image: the link destination or image source
    std::string text;    // doc_link and image: the link's or image's text
    std::string spare_text;
};

struct BlockScan {
    std::vector<BlockEntry> entries;
    std::vector<std::uint64_t> code_keys;  // every code block, nested ones included, in document order
};

// The environment every fence build runs in; copied into background jobs.
struct BlockLayoutEnv {
    // The layout engine per diagram type; the built-in defaults when empty.
    std::optional<std::array<::layout::LayoutEngineKind, 29>> engines;
    // The engine the fence's own text asks for, or none.
    std::function<std::optional<::layout::LayoutEngineKind>(std::string_view, diagram::DiagramType)> engine_request;
    // Whether a fence laid out on the ELK server may be built on the calling thread.
    bool allow_network_layout = false;
    std::uint64_t revision = 0;
    // Lays out and draws a fence text (body, language); may be empty. Must be
    // callable from several threads at once.
    std::function<DiagramBlockContent(std::string_view, std::string_view)> build_diagram;
};

// One fence queued for a background build.
struct DiagramJob {
    std::uint64_t key = 0;
    std::string language;
    std::string source;
};

struct BuiltDiagram {
    std::uint64_t key = 0;
    DiagramBlockRenderState state;
};

// A Markdown text shown once (chat bubbles, proposal previews) with all its
// diagrams built.
struct ChatMarkdownState {
    std::vector<ui2::md::Block> blocks;
    std::vector<BlockEntry> entries;  // one per block
    // The diagram fence entry with ordinal i has its state at index i.
    std::vector<std::unique_ptr<DiagramBlockRenderState>> diagrams;
};

// The state of one document-link card.
struct DocLinkRenderState {
    bool loaded = false;
    bool missing = false;
    bool self_reference = false;
    bool plain_link = false;
    bool not_canonical = false;
    std::string path;  // the resolved target
    std::string name;  // file-name part of path
    DiagramBlockRenderState diagram = make_default_render_state();
    std::uint64_t file_time = 0;      // file-clock ticks when read; 0 when not read
    std::uint64_t last_seen = 0;      // generation of the last refresh that met the link
};

// Fence text to content. Refusals and builder failures are contents with
// `error` set; only exceptions outside std::exception pass.
DiagramBlockContent build_diagram_block(std::string_view body, std::string_view language,
                                        const diagram::layout::MetricsFn& text_measure, const BlockLayoutEnv& env);
// The one call of env.build_diagram; `prepared` carries source, language,
// kind and revision.
DiagramBlockContent run_diagram_builder(DiagramBlockContent prepared, const BlockLayoutEnv& env);
// build_diagram_block wrapped in a fresh render state.
DiagramBlockRenderState build_render_state(std::string_view body, std::string_view language,
                                           diagram::layout::MetricsFn text_measure, const BlockLayoutEnv& env);
DiagramBlockContent build_block_content(std::string_view body, std::string_view language,
                                        const diagram::layout::MetricsFn& text_measure, const BlockLayoutEnv& env);

// Reads a file the document may reach: its text, or nothing.
using BoundaryReadFn = std::function<std::optional<std::string>(const std::string&)>;
// Renders a native YAML diagram document as a block.
using CanonicalRenderFn = std::function<DiagramBlockRenderState(std::string_view)>;

}  // namespace diagram::markdown
