#pragma once

// One multiline text model per multiline text-input element of a context,
// synced from the element's text input, label style and size.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui2/core/element.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/multiline_model.hpp"

namespace ui2 {
class UIContext;
struct TextInputTrait;
}  // namespace ui2

namespace ui2::text {

// ---- what the stores read of the context and of a text input

// Grows whenever elements of the context were destroyed.
int64_t context_destroy_generation(const UIContext& ctx) noexcept;
// 0 before the first layout pass, a new value after every pass.
uintptr_t context_layout_pass_token(const UIContext& ctx) noexcept;

// The UI font faces of the context's theme; null when the context has no theme.
const FontFamily* context_theme_fonts(const UIContext& ctx) noexcept;
void set_context_theme_fonts(UIContext& ctx, const FontFamily& fonts);

// The text of an input as a model reads it.
struct TextInputSource {
    std::string_view display;  // the buffer's text, or `masked` for a password input
    std::string masked;
    bool password = false;
    bool has_revision = false;  // the buffer counts revisions and keeps an edit log
    int64_t revision = 0;
    std::span<const TextEditRecord> log;
    std::vector<TextEditRecord> records;  // what `log` views: the buffer's change log
};
// Fills `out`; its view stays valid while the input's buffer and `out` are
// unchanged (it may point into `out.masked`).
void read_text_input(TextInputTrait& input, TextInputSource& out);
// The caret (selection end) of an input, on a character boundary.
int32_t text_input_caret(UIContext& ctx, ElementId id);

// ---- pure steps, exposed for their callers' tests

struct EditSlice {
    std::span<const TextEditRecord> edits;
    bool use_edits = false;
};
// The log entries newer than the model's revision, when the log reaches back far enough.
EditSlice choose_edit_slice(int64_t model_revision, int64_t buffer_revision, std::span<const TextEditRecord> log,
                            bool password);
// The face of a label style: its family's slots for the style, then its
// regular slot, then the theme's in the same order.
FontHandle resolve_label_font(const FontFamily& label, uint8_t font_style, const FontFamily* theme) noexcept;

// ---- the store

struct MultilineModelStore {
    MultilineModelStore() {
        models.max_load_factor(1.0f);
    }

    std::unordered_map<ElementId, MultilineTextModel> models{1};
    TextLayoutEngine* engine = nullptr;  // of the latest call; not owned
    int64_t seen_destroy_generation = 0;

    MultilineTextModel& model_for(const Element& element) { return models[element.id]; }
};

MultilineModelStore& multiline_model_store(UIContext& ctx);
// The element's model, synced for this frame; the element must carry a
// multiline text input.
MultilineTextModel& multiline_model_for(UIContext& ctx, Element& element, TextLayoutEngine& engine);
// With the engine the store remembers; null without store, engine or element.
MultilineTextModel* model_for_element(UIContext& ctx, ElementId id);
// Only for a multiline input that wraps; null otherwise.
MultilineTextModel* wrapping_model_for_element(UIContext& ctx, ElementId id);
// The width a multiline input's lines wrap at follows its text area (the
// element's width less the padding) only when that moved by more than half
// a pixel, so that sub-pixel size changes do not lay a long text out again;
// 0 when the input does not wrap. True when the kept width changed.
bool follow_wrap_width(TextInputTrait& input, float element_width);
// Switches wrapping, keeping the caret (or the view's top-left text) in place.
void set_text_input_wrap(UIContext& ctx, ElementId id, bool wrap);

}  // namespace ui2::text
