#include "ui2/elements/text_input_edit.hpp"

#include <algorithm>
#include <string>

#include "ui2/core/context.hpp"

namespace ui2 {

namespace detail {
bool text_input_editable(const TextInputTrait& input) { return input.editable ? input.editable() : true; }
}  // namespace detail

uint32_t replace_text_range(UIContext& ctx, ElementId id, int32_t start, int32_t end, std::string_view text) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return static_cast<uint32_t>(std::max(start, 0));
    const int64_t length = static_cast<int64_t>(input->buffer.size());
    const int64_t s = std::clamp<int64_t>(start, 0, length);
    const int64_t e = std::clamp<int64_t>(end, s, length);
    if (!detail::text_input_editable(*input)) return static_cast<uint32_t>(s);

    if (!input->pending_edit) {
        input->pending_edit = TextInputTrait::PendingEdit{};
        ctx.add_pending_text_input();
    }
    input->has_pending_change = true;
    TextInputTrait::PendingEdit& edit = *input->pending_edit;
    edit.stamp_a = input->text_stamp;
    edit.stamp_b = input->layout_stamp;
    edit.start = static_cast<uint32_t>(s);
    edit.end = static_cast<uint32_t>(e);
    edit.text.assign(text.data(), text.size());
    return static_cast<uint32_t>(s + static_cast<int64_t>(text.size()));
}

void set_text_input_caret(UIContext& ctx, ElementId id, uint32_t offset) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return;
    input->caret_request = static_cast<int32_t>(offset);
    input->caret_request_pending = true;
}

void set_text_input_caret_at_line(UIContext& ctx, ElementId id, int32_t line, uint32_t column) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return;
    const uint32_t start = line <= 0 ? 0u : text_input_line_start(ctx, id, line);
    input->caret_request = static_cast<int32_t>(start + column);
    input->caret_request_pending = true;
}

int32_t text_input_line_of_offset(UIContext& ctx, ElementId id, int32_t offset) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return 0;
    const std::string& text = input->buffer.text();
    const size_t n = std::min(static_cast<size_t>(std::max(offset, 0)), text.size());
    return static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), '\n'));
}

uint32_t text_input_line_start(UIContext& ctx, ElementId id, int32_t line) {
    if (line <= 0) return 0;
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(id);
    if (!input) return 0;
    const std::string& text = input->buffer.text();
    size_t start = 0;
    for (int32_t k = 0; k < line; ++k) {
        const size_t br = text.find('\n', start);
        if (br == std::string::npos) break;
        start = br + 1;
    }
    return static_cast<uint32_t>(start);
}

}  // namespace ui2
