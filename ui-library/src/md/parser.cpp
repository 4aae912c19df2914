#include "ui2/md/parser.hpp"

#include "ui2/md/block_spans.hpp"

namespace ui2::md {
namespace {

bool holds_definition_mark(Lines lines) {
    for (const std::string_view line : lines) {
        if (line.find("]:") != std::string_view::npos) return true;
    }
    return false;
}

// The context a build uses: the caller's, with definitions collected from
// the lines when the caller has none.
struct BuildContext {
    BuildContext(Lines lines, ScanState state, const ParseContext* caller) {
        if (caller != nullptr) context = *caller;
        context.definition_sink = nullptr;
        if (context.definitions == nullptr) {
            collected = collect_definitions(lines, state);
            context.definitions = &collected;
        }
    }
    BuildContext(const BuildContext&) = delete;
    BuildContext& operator=(const BuildContext&) = delete;

    ReferenceMap collected;
    ParseContext context;
};

}  // namespace

ReferenceMap collect_definitions(Lines lines, ScanState state) {
    ReferenceMap found;
    const ReferenceMap none;
    ParseContext ctx;
    ctx.definitions = &none;
    ctx.definition_sink = &found;
    BlockSpanIterator spans(lines, 0, state);
    for (BlockSpan span = spans.next(); span.valid; span = spans.next()) {
        const Lines span_lines = lines.subspan(static_cast<std::size_t>(span.first_line),
                                               static_cast<std::size_t>(span.line_count));
        if (!holds_definition_mark(span_lines)) continue;
        build_block(span_lines, ScanState::unpack(span.start_state), &ctx);
    }
    return found;
}

MarkdownDocument parse_document(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    const ReferenceMap definitions = collect_definitions(lines, {});
    ParseContext ctx;
    ctx.definitions = &definitions;
    return MarkdownDocument{build_blocks(lines, {}, &ctx)};
}

std::vector<TaskMarker> collect_task_markers(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    const ReferenceMap definitions = collect_definitions(lines, {});
    std::vector<TaskMarker> markers;
    ParseContext ctx;
    ctx.definitions = &definitions;
    ctx.task_markers = &markers;
    ctx.source_size = text.size();
    ctx.source_begin = text.data();
    build_blocks(lines, {}, &ctx);
    return markers;
}

std::vector<Block> parse_lines(Lines lines, ScanState state, const ParseContext* ctx) {
    const BuildContext build(lines, state, ctx);
    return build_blocks(lines, state, &build.context);
}

Block parse_block_span(Lines lines, ScanState state, const ParseContext* ctx) {
    const BuildContext build(lines, state, ctx);
    return build_block(lines, state, &build.context);
}

}  // namespace ui2::md
