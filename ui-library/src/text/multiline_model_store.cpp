/*
 * Keeps one layout model per multiline text input in step with that input's buffer, font, size and
 * wrap width. The central path is multiline_model_for: it drops models of elements that are gone,
 * gathers the layout parameters, takes a snapshot of the buffer, chooses which logged edits the
 * model still lacks, and hands it all to the model's sync. The element-id lookups go through the
 * same path, but only once an earlier call has recorded a layout engine in the store. Switching
 * wrap runs that sync before and after the flag changes, so that the same text stays in view.
 */
#include "ui2/text/multiline_model_store.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ui2/core/log.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/utf8.hpp"

namespace ui2::text {

namespace {

// The slots are passed by position, so this order must follow FontFamily's own.
FontFamily family_of(const FontFamilyHandles& h) noexcept {
    return FontFamily{h.regular, h.bold, h.italic, h.bold_italic, h.semibold};
}

// First usable slot of the style's row, else the regular slot (possibly empty).
FontHandle pick(const FontFamily& f, uint8_t font_style) noexcept {
    const auto usable = [](FontHandle h) { return h.generation != 0; };
    switch (font_style) {
        case 1:
            // A semibold request falls back to bold before regular, so emphasis survives in
            // families without a semibold face.
            if (usable(f.semibold)) return f.semibold;
            if (usable(f.bold)) return f.bold;
            break;
        case 2:
            if (usable(f.bold)) return f.bold;
            break;
        case 3:
            if (usable(f.italic)) return f.italic;
            break;
        case 4:
            // Without a bold italic face, weight wins over slant: bold is tried before italic.
            if (usable(f.bold_italic)) return f.bold_italic;
            if (usable(f.bold)) return f.bold;
            if (usable(f.italic)) return f.italic;
            break;
        default:
            break;
    }
    return f.regular;
}

}  // namespace

// ---------------------------------------------------------------- context access

int64_t context_destroy_generation(const UIContext& ctx) noexcept {
    // Moves on every destruction (and on creations, which only costs a purge walk).
    return ctx.element_set_version();
}

// Calls made under the same update count get the same token; multiline_model_for passes it to the
// model's sync.
uintptr_t context_layout_pass_token(const UIContext& ctx) noexcept {
    return static_cast<uintptr_t>(ctx.update_count());
}

const FontFamily* context_theme_fonts(const UIContext& ctx) noexcept {
    const UITheme* theme = find_context_theme(ctx);
    return theme ? &theme->ui_font : nullptr;
}

void set_context_theme_fonts(UIContext& ctx, const FontFamily& fonts) { context_theme(ctx).ui_font = fonts; }

// Fills the snapshot from scratch. The reset matters because records are appended, so a reused
// source would otherwise keep old ones. With a mask set, the display text is the masked form and
// the source is flagged as a password.
void read_text_input(TextInputTrait& input, TextInputSource& src) {
    src = TextInputSource{};
    const std::string& text = input.buffer.text();
    src.has_revision = true;
    src.revision = static_cast<int64_t>(input.buffer.revision);
    src.records.reserve(input.buffer.changes.size());
    for (const GapBufferChange& c : input.buffer.changes) {
        src.records.push_back(TextEditRecord{static_cast<int64_t>(c.revision), c.start, c.old_end, c.new_end, c.whole});
    }
    src.log = src.records;
    src.password = !input.mask.empty();
    if (!src.password) {
        src.display = text;
        return;
    }
    src.masked = mask_text(text, input.mask, input.mask_visible_prefix);
    src.display = src.masked;
}

// Returns a byte offset: the last selection entry if there is one, else a pending caret request
// raised to at least 0, else 0. The result is capped at the text size and moved back to a
// character boundary, so a request of 9 in a 5-byte text gives 5.
int32_t text_input_caret(UIContext& ctx, ElementId id) {
    TextInputTrait* in = ctx.try_trait<TextInputTrait>(id);
    if (!in) return 0;
    int64_t caret = 0;
    if (!in->selection_ranges.empty()) {
        caret = in->selection_ranges.back();
    } else if (in->caret_request_pending) {
        caret = std::max(in->caret_request, 0);
    }
    const std::string& text = in->buffer.text();
    return utf8_floor_boundary(text, static_cast<int>(std::min<int64_t>(caret, static_cast<int64_t>(text.size()))));
}

// ---------------------------------------------------------------- pure steps

EditSlice choose_edit_slice(int64_t model_revision, int64_t buffer_revision, std::span<const TextEditRecord> log,
                            bool password) {
    // Edit records describe the unmasked buffer, so they can't be applied to masked text. A buffer
    // revision behind the model's has no forward edits to offer either.
    if (password || buffer_revision < model_revision) return {};
    // Same revision: an empty list that is still marked usable, meaning there is nothing to apply.
    if (buffer_revision == model_revision) return EditSlice{{}, true};
    // The log must reach back to the first revision the model lacks. With the model at 5, a log
    // starting at 7 has lost edit 6 and can't be used.
    if (log.empty() || log.front().revision > model_revision + 1) return {};
    // Needs the log sorted by revision. With the model at 5 and records 4 to 8, the search lands
    // on 6 and the slice holds 6, 7 and 8.
    const auto it = std::lower_bound(log.begin(), log.end(), model_revision + 1,
                                     [](const TextEditRecord& r, int64_t rev) { return r.revision < rev; });
    return EditSlice{log.subspan(static_cast<std::size_t>(it - log.begin())), true};
}

// The label's own family wins whenever it yields a face, and the theme is consulted only if its
// regular slot is set. Reaching the last return means the label's regular slot is empty, so the
// caller gets an empty handle.
FontHandle resolve_label_font(const FontFamily& label, uint8_t font_style, const FontFamily* theme) noexcept {
    const FontHandle own = pick(label, font_style);
    if (own.generation != 0) return own;
    if (theme && theme->regular.generation != 0) return pick(*theme, font_style);
    return label.regular;
}

// ---------------------------------------------------------------- store

MultilineModelStore& multiline_model_store(UIContext& ctx) {
    return ui2::detail::context_object<MultilineModelStore>(ctx);
}

// Returns true when the stored wrap width changed. With wrap off the width is kept at 0.
bool follow_wrap_width(TextInputTrait& input, float element_width) {
    if (!input.wrap) {
        if (input.wrap_width == 0.0f) return false;
        input.wrap_width = 0.0f;
        return true;
    }
    const float width = element_width - 2.0f * input.padding;
    // An element with no usable width yet, or a NaN width, keeps the old value. Shifts of up to
    // half a pixel are ignored to avoid needless relayout: 200 wide with padding 8 gives 184, and
    // a stored 184.3 stays.
    if (!(width > 0.0f) || std::fabs(width - input.wrap_width) <= 0.5f) return false;
    input.wrap_width = width;
    return true;
}

// The element must carry a multiline TextInputTrait. The engine is remembered in the store, which
// is what lets model_for_element work later from an id alone.
MultilineTextModel& multiline_model_for(UIContext& ctx, Element& element, TextLayoutEngine& engine) {
    MultilineModelStore& store = multiline_model_store(ctx);
    store.engine = &engine;
    const int64_t generation = context_destroy_generation(ctx);
    // The walk over all models runs only when the element set has changed since the last call.
    if (generation != store.seen_destroy_generation) {
        store.seen_destroy_generation = generation;
        std::erase_if(store.models, [&](const auto& kv) { return !ctx.contains(kv.first); });
    }
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(element.id);
    if (!input || !input->multiline) {
        log::assert_fail("multiline_model_for: element must be a multiline TextInput");
    }
    static const LabelTrait kDefaultLabel{};
    const LabelTrait* label_trait = ctx.try_trait<LabelTrait>(element.id);
    const LabelTrait& label = label_trait ? *label_trait : kDefaultLabel;

    MultilineLayoutParams params;
    params.font = resolve_label_font(family_of(label.style.family), static_cast<uint8_t>(label.style.face),
                                     context_theme_fonts(ctx));
    // Rounds to the nearest whole pixel, halves away from zero: size 14 at scale 1.25 is 17.5 and
    // becomes 18.
    params.pixel_size = static_cast<int32_t>(std::lround(static_cast<float>(label.style.size) * label.text_scale));
    params.line_height_factor = label.line_spacing;
    params.wrap = input->wrap ? 1 : 0;
    // Must run before wrap_width is read below, or the model would be laid out at the previous
    // element width.
    follow_wrap_width(*input, element.computed_size.x);
    params.wrap_width = input->wrap_width;
    params.tab_width = 0.0f;

    MultilineTextModel& model = store.model_for(element);
    TextInputSource src;
    read_text_input(*input, src);
    int64_t revision = src.revision;
    EditSlice slice;
    if (src.has_revision) {
        slice = choose_edit_slice(model.revision, src.revision, src.log, src.password);
    } else {
        // Without a revision counter, a changed text is the next revision.
        revision = model.revision + (model.engine != nullptr && model.text == src.display ? 0 : 1);
    }
    model.sync(src.display, revision, params, engine, slice.edits, slice.use_edits, context_layout_pass_token(ctx));
    return model;
}

// Returns null until some multiline_model_for call has stored an engine, or when the element
// doesn't exist. Any other id must belong to a multiline input, as multiline_model_for asserts it.
MultilineTextModel* model_for_element(UIContext& ctx, ElementId id) {
    MultilineModelStore* store = ui2::detail::find_context_object<MultilineModelStore>(ctx);
    if (!store || !store->engine) return nullptr;
    Element* element = ctx.find_element(id);
    if (!element) return nullptr;
    return &multiline_model_for(ctx, *element, *store->engine);
}

MultilineTextModel* wrapping_model_for_element(UIContext& ctx, ElementId id) {
    const TextInputTrait* in = ctx.try_trait<TextInputTrait>(id);
    if (!in || !in->multiline || !in->wrap) return nullptr;
    return model_for_element(ctx, id);
}

void set_text_input_wrap(UIContext& ctx, ElementId id, bool wrap) {
    TextInputTrait* in = ctx.try_trait<TextInputTrait>(id);
    if (!in || !in->multiline || in->wrap == wrap) return;
    // Syncs under the old wrap setting, so the positions read below belong to the layout now on
    // screen.
    MultilineTextModel* model = model_for_element(ctx, id);
    const Element* element = ctx.find_element(id);
    in = ctx.try_trait<TextInputTrait>(id);  // a sync may not move it, but stay safe
    if (!in || !element) return;
    const float pad2 = 2.0f * in->padding;
    const float view_w = element->computed_size.x - pad2;
    const float view_h = element->computed_size.y - pad2;
    if (!model) {
        in->wrap = wrap;
        in->scroll_offset.x = 0.0f;
        in->max_scroll.x = 0.0f;
    } else {
        const float height = model->visual_line_height;
        int anchor = 0;
        glm::vec2 in_view{0.0f, 0.0f};
        if (height > 0.0f) {
            const int caret = text_input_caret(ctx, id);
            const VisualPosition p = model->position_of(caret);
            const glm::vec2 at{p.x - in->scroll_offset.x, static_cast<float>(p.visual_line) * height - in->scroll_offset.y};
            if (at.x >= 0.0f && at.x < view_w && at.y >= 0.0f && at.y + height <= view_h) {
                anchor = caret;
                in_view = at;
            } else {
                const int top_line = static_cast<int>(in->scroll_offset.y / height);
                anchor = model->offset_at(top_line, in->scroll_offset.x);
                in_view = {0.0f, static_cast<float>(top_line) * height - in->scroll_offset.y};
            }
        }
        // Has to change before the next lookup, because that sync reads the flag to build its
        // parameters.
        in->wrap = wrap;
        in->scroll_offset.x = 0.0f;
        in->max_scroll.x = 0.0f;
        model = model_for_element(ctx, id);
        in = ctx.try_trait<TextInputTrait>(id);
        if (model && in) {
            const glm::vec2 max = model->content_overflow(wrap, view_w, view_h, 0.0f);
            in->max_scroll = max;
            const VisualPosition p = model->position_of(anchor);
            const float h = model->visual_line_height;
            const float sy = std::max(static_cast<float>(p.visual_line) * h - in_view.y, 0.0f);
            const float sx = std::max(p.x - in_view.x, 0.0f);
            in->scroll_offset = {std::min(max.x, sx), std::min(max.y, sy)};
        }
    }
    // Comes last, so the scrollbars see the final offset and range.
    ctx.mark_dirty(id, Dirty::Layout);
    ctx.sync_scrollbars(id);
}

}  // namespace ui2::text
