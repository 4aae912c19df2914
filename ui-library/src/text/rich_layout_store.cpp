/*
 * Caches one finished rich text layout per element and rebuilds it only when the request or the
 * engine's state differs from what produced it. A lookup first drops entries of elements that are
 * gone, then compares a 64-bit hash, then the full stored key, and lays the text out again if
 * either differs. The hash, the stored key and the key comparison all cover the same request
 * fields, so a field added to one has to be added to the others.
 */
#include "ui2/text/rich_layout_store.hpp"

#include <cmath>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2::text {

namespace {

// The 64-bit FNV offset basis and prime. Mixer follows the FNV-1a order, XOR then multiply, but
// folds in whole 64-bit values instead of single bytes.
constexpr uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
// Mixed in for an absent font or size, so that an unset field still changes the hash state.
constexpr uint64_t kUnset = ~0ull;

struct Mixer {
    uint64_t h = kFnvBasis;
    void mix(uint64_t v) noexcept { h = (h ^ v) * kFnvPrime; }
    void mix_signed(int64_t v) noexcept { mix(static_cast<uint64_t>(v)); }
    void mix_font(FontHandle f) noexcept {
        mix(f.index);
        mix(f.generation);
    }
};

// Turns a float into a fixed-point integer, so that tiny float noise doesn't cause a rebuild. At a
// factor of 100, widths 120.0 and 120.004 both become 12000 and count as equal.
long scaled(float v, float by) noexcept { return std::lround(v * by); }

// Copies an optional value only when it is present and otherwise leaves the field at its default,
// so two spans that both lack it compare equal.
RichRequestKey::Span span_key(const RichTextSpan& s) {
    RichRequestKey::Span k;
    k.start = s.start;
    k.end = s.end;
    k.has_font = s.font.has_value();
    if (k.has_font) k.font = *s.font;
    k.has_size = s.size_px.has_value();
    if (k.has_size) k.size_px = *s.size_px;
    k.has_style = s.font_style.has_value();
    if (k.has_style) k.font_style = static_cast<uint8_t>(*s.font_style);
    return k;
}

// Guards against two requests sharing a hash. Widths and spacing are scaled as in key_of, or an
// unchanged request would never match. The span counts are compared before the loop indexes the
// stored spans, and the text, usually the longest part, comes last.
bool key_matches(const RichRequestKey& k, const RichLayoutRequest& r, const TextLayoutEngine& engine) {
    if (k.engine != &engine || k.chain_generation != engine.chain_generation()) return false;
    if (!(k.font == r.font) || k.size_px != r.size_px) return false;
    if (k.max_width != scaled(r.max_width, 100.0f) || k.line_spacing != scaled(r.line_spacing, 1024.0f)) return false;
    if (k.has_family != (r.family != nullptr)) return false;
    if (r.family && !(k.family == *r.family)) return false;
    if (k.spans.size() != r.span_count) return false;
    for (std::size_t i = 0; i < r.span_count; ++i) {
        if (!(k.spans[i] == span_key(r.spans[i]))) return false;
    }
    return k.text == r.text;
}

// Copies the text and the family by value, so the key doesn't depend on the request outliving the
// call.
RichRequestKey key_of(const RichLayoutRequest& r, const TextLayoutEngine& engine) {
    RichRequestKey k;
    k.text.assign(r.text.data(), r.text.size());
    k.font = r.font;
    k.has_family = r.family != nullptr;
    if (r.family) k.family = *r.family;
    k.size_px = r.size_px;
    k.max_width = scaled(r.max_width, 100.0f);
    k.line_spacing = scaled(r.line_spacing, 1024.0f);
    k.spans.reserve(r.span_count);
    for (std::size_t i = 0; i < r.span_count; ++i) k.spans.push_back(span_key(r.spans[i]));
    k.chain_generation = engine.chain_generation();
    k.engine = &engine;
    return k;
}

}  // namespace

uint64_t rich_request_hash(const RichLayoutRequest& r, int chain_generation) noexcept {
    Mixer m;
    // The cast keeps bytes above 127 from being sign-extended into large 64-bit values.
    for (const char c : r.text) m.mix(static_cast<unsigned char>(c));
    m.mix_font(r.font);
    m.mix(static_cast<uint32_t>(r.size_px));
    m.mix_signed(scaled(r.max_width, 100.0f));
    m.mix_signed(scaled(r.line_spacing, 1024.0f));
    if (r.family) {
        for (FontHandle f : {r.family->regular, r.family->bold, r.family->italic, r.family->bold_italic,
                             r.family->semibold}) {
            m.mix_font(f);
        }
    }
    for (std::size_t i = 0; i < r.span_count; ++i) {
        const RichTextSpan& s = r.spans[i];
        m.mix(static_cast<uint32_t>(s.start));
        m.mix(static_cast<uint32_t>(s.end));
        if (s.font) {
            m.mix_font(*s.font);
        } else {
            m.mix(kUnset);
        }
        if (s.size_px) {
            m.mix_signed(*s.size_px);
        } else {
            m.mix(kUnset);
        }
        if (s.font_style) {
            m.mix(static_cast<uint64_t>(*s.font_style));
        } else {
            // Gives the same state as mix(kUnset), since XOR with all ones is a complement.
            m.h = (~m.h) * kFnvPrime;
        }
    }
    // The chain generation is part of the hash, so a change in it makes earlier layouts miss.
    m.mix_signed(chain_generation);
    return m.h;
}

RichLayoutStore& rich_layout_store(UIContext& ctx) { return ui2::detail::context_object<RichLayoutStore>(ctx); }

// The returned reference points into the store's entry: a later rebuild for the same id overwrites
// it, and the purge erases it once the element is gone. The hash is handed out on hits and misses
// alike.
const TextLayout& rich_layout_for(UIContext& ctx, ElementId id, const RichLayoutRequest& request,
                                  TextLayoutEngine& engine, uint64_t* request_hash_out) {
    RichLayoutStore& store = rich_layout_store(ctx);
    const int64_t generation = context_destroy_generation(ctx);
    if (generation != store.seen_destroy_generation) {
        store.seen_destroy_generation = generation;
        std::erase_if(store.entries, [&](const auto& kv) { return !ctx.contains(kv.first); });
    }
    const uint64_t h = rich_request_hash(request, engine.chain_generation());
    if (request_hash_out) *request_hash_out = h;
    auto [it, inserted] = store.entries.try_emplace(id);
    RichLayoutEntry& entry = it->second;
    // A freshly inserted entry holds no layout yet, so it must be built whatever its default key
    // contains.
    if (!inserted && entry.request_hash == h && key_matches(entry.key, request, engine)) return entry.layout;

    LayoutStyle base;
    base.family = request.font;
    base.fallbacks.clear();
    base.size_px = quantize_pixel_size(request.size_px);
    base.line_spacing = request.line_spacing;
    base.max_width = request.max_width;
    base.h_align = TextAlign::Start;
    base.v_align = TextAlign::Start;
    base.tab_width = 0.0f;
    base.break_words = 1;
    base.load_flags = 0;
    base.chain_generation = 0;
    // Stands in when the request has no family; spans that ask for a font style then keep the base
    // font.
    static const FontFamily kEmpty{};
    entry.layout = layout_rich_text(engine, base, request.family ? *request.family : kEmpty, request.text,
                                    request.spans, request.span_count);
    // Hash and key are recorded only after the layout has been built, so they describe what the
    // entry really holds.
    entry.request_hash = h;
    entry.key = key_of(request, engine);
    ++store.layouts_built;
    return entry.layout;
}

}  // namespace ui2::text
