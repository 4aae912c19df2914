// Multiline text models: laying out a 10,000-line text, one keystroke in it,
// and the per-element rich layout cache over 1 MB of mixed text.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/log_message.hpp"
#include "random_source.hpp"
#include "ui2/core/context.hpp"
#include "ui2/text/headless_text_stack.hpp"
#include "ui2/text/multiline_model.hpp"
#include "ui2/text/rich_layout_store.hpp"
#include "ui2/utf8.hpp"

namespace {

using ui2::text::MultilineLayoutParams;
using ui2::text::MultilineTextModel;
using ui2::text::TextEditRecord;

// One stack serves all benchmarks in this program file, so what its layout engine caches carries
// over from one benchmark to the next. If building it throws, the static stays uninitialised and
// the next call tries again.
ui2::text::HeadlessTextStack& stack() {
    static std::unique_ptr<ui2::text::HeadlessTextStack> s = [] {
        app::set_min_log_level(app::kLogError + 1);
        auto made = std::make_unique<ui2::text::HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr);
        made->ensure_coverage_fallback();
        if (!made->font_manager().is_valid(made->resolve(ui2::text::FontRole::ui).regular)) {
            throw std::runtime_error("fonts missing: build the korvane_assets target");
        }
        return made;
    }();
    return *s;
}

// Returns a reference to one static string, so every benchmark works on identical text and no copy
// is made per call.
const std::string& source_text() {
    static const char* const words[] = {"int", "value", "return", "caf\xC3\xA9", "node->next",
                                        "{",   "}",     "// note", "x = 42;"};
    static const std::string text = ui2_bench::random_source(words, 10000, std::string::npos);
    return text;
}

// The font handle belongs to the shared stack, so these parameters must be used with that stack's
// layout engine. Without wrapping the width is set to 0 as well.
MultilineLayoutParams params(bool wrap) {
    MultilineLayoutParams p;
    p.font = stack().resolve(ui2::text::FontRole::monospace).regular;
    p.pixel_size = 14;
    p.wrap = wrap ? 1 : 0;
    p.wrap_width = wrap ? 300.0f : 0.0f;
    return p;
}

void BM_MultilineFullLayout(benchmark::State& state) {
    const bool wrap = state.range(0) != 0;
    for (auto _ : state) {
        // A new model in each iteration has no earlier layout to reuse, so sync must lay out the
        // whole text.
        MultilineTextModel m;
        m.sync(source_text(), 1, params(wrap), stack().layout_engine(), {}, false, 1);
        benchmark::DoNotOptimize(m.visual_line_count());
    }
}
BENCHMARK(BM_MultilineFullLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One character typed and removed again in the middle of the text, with the
// edit log (incremental) or without it (full rescan).
void BM_MultilineOneEdit(benchmark::State& state) {
    const bool with_log = state.range(0) != 0;
    const std::string& base = source_text();
    const int at = static_cast<int>(base.size() / 2);
    const std::string typed = base.substr(0, static_cast<std::size_t>(at)) + "x" + base.substr(static_cast<std::size_t>(at));
    MultilineTextModel m;
    // The first sync lays out everything at revision 1, outside the timing. The counter rev starts
    // at the same value, so the first edit becomes revision 2.
    m.sync(base, 1, params(true), stack().layout_engine(), {}, false, 1);
    int64_t rev = 1;
    for (auto _ : state) {
        // The parity of rev alternates the two edits. At rev 1 the record is {2, at, at, at + 1},
        // an empty range replaced by one byte; at rev 2 it is {3, at, at + 1, at}, which takes
        // that byte out again. The text passed to sync must match the record.
        const bool insert = rev % 2 == 1;
        const TextEditRecord rec = insert ? TextEditRecord{rev + 1, at, at, at + 1} : TextEditRecord{rev + 1, at, at + 1, at};
        ++rev;
        // rev was already raised above, so it equals the revision in the record. With with_log
        // false the same record is passed, but the model is told not to rely on it.
        m.sync(insert ? typed : base, rev, params(true), stack().layout_engine(), std::span(&rec, 1), with_log, 1);
        benchmark::DoNotOptimize(m.position_of(at));
    }
    // A total for the whole run, not a rate. It shows whether the edits really took the
    // incremental path.
    state.counters["full_rescans"] = m.full_rescans;
}
BENCHMARK(BM_MultilineOneEdit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

const std::string& mixed_text() {
    static const std::string text = [] {
        std::mt19937 rng(7);
        const char* words[] = {"layout", "diagram", "caf\xC3\xA9", "na\xC3\xAFve", "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1",
                               "\xD0\xBC\xD0\xB8\xD1\x80", "node", "edge", "\xE2\x94\x80\xE2\x94\x82", "x=42;"};
        std::string out;
        int column = 0;
        // Roughly 3% of the pieces are CJK characters and the rest are words. Each piece counts as
        // 8 columns, so a line holds 11 of them. The size can end slightly above 1 MiB.
        while (out.size() < (1u << 20)) {
            if (rng() % 100 < 3) {
                ui2::utf8_append(0x4E00 + rng() % 6000, out);
            } else {
                out += words[rng() % 10];
            }
            out += ' ';
            column += 8;
            if (column > 80) {
                out += '\n';
                column = 0;
            }
        }
        return out;
    }();
    return text;
}

// 1 MB of rich text through the per-element store: laid out every time
// (cold) or served from the cache (cached: hash and compare only).
void BM_RichLayout1MB(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    ui2::UIContext ctx;
    const ui2::ElementId id = ctx.create(ui2::Element{}, 0);
    // The request below keeps the address of this family and of the span, so both must stay alive
    // until the loop has finished.
    const ui2::text::FontFamily family = stack().resolve(ui2::text::FontRole::ui);
    ui2::text::RichTextSpan span;
    span.start = 0;
    // Only the first 4096 bytes are bold, so the layout has to deal with a change of style within
    // the text.
    span.end = 4096;
    span.font_style = ui2::text::FontStyle::Bold;
    ui2::text::RichLayoutRequest r;
    r.font = family.regular;
    r.family = &family;
    r.text = mixed_text();
    r.spans = &span;
    r.span_count = 1;
    r.size_px = 14;
    r.max_width = 600.0f;
    r.line_spacing = 1.2f;
    for (auto _ : state) {
        // Empties only the per-element store. The shared layout engine keeps its own caches, so
        // the cold case measures a miss in the store and not a cold font stack.
        if (!cached) ui2::text::rich_layout_store(ctx).entries.clear();
        // Takes the address of the returned reference, so no copy of the layout is timed.
        benchmark::DoNotOptimize(&ui2::text::rich_layout_for(ctx, id, r, stack().layout_engine(), nullptr));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(r.text.size()));
}
BENCHMARK(BM_RichLayout1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
