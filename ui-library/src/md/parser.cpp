/*
 * Turns Markdown text into blocks in two passes, because a reference may stand before its
 * definition. The first pass cuts the lines into spans and collects the definitions; the second
 * builds each span with the finished map at hand. Functions that take a whole text cut it once and
 * use the spans for both passes, while parse_lines and parse_block_span fill in missing
 * definitions through BuildContext.
 */
#include "ui2/md/parser.hpp"

#include "diagram/parser/line_index.hpp"
#include "ui2/md/block_spans.hpp"

namespace ui2::md {
namespace {

// A cheap filter for the collecting pass: a definition needs "]:" on one line, so spans without it
// are not built. A false hit costs only a build that finds nothing.
bool holds_definition_mark(Lines lines) {
    for (const std::string_view line : lines) {
        if (line.find("]:") != std::string_view::npos) return true;
    }
    return false;
}

Lines lines_of(Lines lines, const BlockSpan& span) {
    return lines.subspan(static_cast<std::size_t>(span.first_line), static_cast<std::size_t>(span.line_count));
}

// What build_blocks gives for the lines, from spans cut already.
std::vector<Block> build_span_blocks(Lines lines, const std::vector<BlockSpan>& spans, const ParseContext* ctx) {
    std::vector<Block> blocks;
    blocks.reserve(spans.size());
    for (const BlockSpan& span : spans) {
        blocks.push_back(build_block(lines_of(lines, span), ScanState::unpack(span.start_state), ctx));
    }
    return blocks;
}

// The context a build uses: the caller's, with definitions collected from
// the lines when the caller has none.
struct BuildContext {
    BuildContext(Lines lines, ScanState state, const ParseContext* caller) {
        if (caller != nullptr) context = *caller;
        // The caller's sink is cut off, so this build adds nothing to it.
        context.definition_sink = nullptr;
        if (context.definitions == nullptr) {
            collected = collect_definitions(lines, state);
            context.definitions = &collected;
        }
    }
    // A copy's context.definitions would still point at the collected map of the object it came
    // from.
    BuildContext(const BuildContext&) = delete;
    BuildContext& operator=(const BuildContext&) = delete;

    ReferenceMap collected;
    ParseContext context;
};

}  // namespace

// Spans in which some line holds "]:" are built with a sink for their
// definitions; the blocks are dropped.
ReferenceMap collect_span_definitions(Lines lines, std::span<const BlockSpan> spans) {
    ReferenceMap found;
    const ReferenceMap none;
    ParseContext ctx;
    // Bound to an empty map, so no reference resolves through parse_link in this pass.
    ctx.definitions = &none;
    ctx.definition_sink = &found;
    for (const BlockSpan& span : spans) {
        const Lines span_lines = lines_of(lines, span);
        if (holds_definition_mark(span_lines)) build_block(span_lines, ScanState::unpack(span.start_state), &ctx);
    }
    return found;
}

ReferenceMap collect_definitions(Lines lines, ScanState state) {
    return collect_span_definitions(lines, collect_block_spans(lines, state));
}

MarkdownDocument parse_document(std::string_view text) {
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    const std::vector<BlockSpan> spans = collect_block_spans(lines, {});
    const ReferenceMap definitions = collect_span_definitions(lines, spans);
    ParseContext ctx;
    ctx.definitions = &definitions;
    return MarkdownDocument{build_span_blocks(lines, spans, &ctx)};
}

std::vector<TaskMarker> collect_task_markers(std::string_view text) {
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    const std::vector<BlockSpan> spans = collect_block_spans(lines, {});
    const ReferenceMap definitions = collect_span_definitions(lines, spans);
    std::vector<TaskMarker> markers;
    ParseContext ctx;
    ctx.definitions = &definitions;
    ctx.task_markers = &markers;
    ctx.source_size = text.size();
    ctx.source_begin = text.data();
    // Run for its effect on markers alone; the blocks are thrown away.
    build_span_blocks(lines, spans, &ctx);
    return markers;
}

std::vector<Block> parse_lines(Lines lines, ScanState state, const ParseContext* ctx) {
    const BuildContext build(lines, state, ctx);
    return build_blocks(lines, state, &build.context);
}

Block parse_block_span(Lines lines, ScanState state, const ParseContext* ctx) {
    // Unlike parse_lines, this takes the lines as one block and does not cut them; state is the
    // scan state at the first of them.
    const BuildContext build(lines, state, ctx);
    return build_block(lines, state, &build.context);
}

}  // namespace ui2::md
