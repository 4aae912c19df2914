// Label HTML sanitising and label Markdown reading: a batch of ordinary
// labels (goal: 1,000 labels in 5 ms or less) and crafted 64 KiB labels
// (goal: 50 ms or less each).

#include "diagram/markdown/html_fragment.hpp"
#include "diagram/markdown/label_markdown.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLabels = 1000;
constexpr std::size_t kCraftedBytes = 64 * 1024;

// Builds the batch once, on first use, from a generator with a fixed seed, so both batch
// benchmarks and every run work on the same labels.
const std::vector<std::string>& labels() {
    static const std::vector<std::string> all = [] {
        // The first four entries are the plain ones, and the selection below depends on that
        // order. Some entries open tags without closing them, so a label can end with elements
        // still open.
        static const char* const kFragments[] = {
            "Order",        "service",      " ",          "user",        "<b>bold</b>",  "<i>it",
            "**strong**",   "*em*",         "a < b",      "&amp;",       "<br/>",        "\n",
            "<a href=\"https://x.org\">link</a>",         "<span onclick=\"x()\">s</span>",
            "<img src=\"javascript:x\">", "`code`",       "caf\xC3\xA9", "<script>x</script>",
            "<table><tr><td>c", "snake_case",  "[l](u)",
        };
        constexpr std::size_t kCount = sizeof(kFragments) / sizeof(kFragments[0]);
        std::uint32_t state = 4242;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            // The low bits of a generator modulo 2^32 repeat in short cycles, so they are shifted
            // out before % is applied to the result.
            return state >> 8;
        };
        std::vector<std::string> out;
        out.reserve(kLabels);
        for (std::size_t i = 0; i < kLabels; ++i) {
            std::string label;
            // Gives 3 to 10 fragments.
            const std::uint32_t fragments = 3 + next() % 8;
            for (std::uint32_t p = 0; p < fragments; ++p) {
                const std::uint32_t r = next() % 100;
                // Sixty of the hundred values of r fall on the four plain entries, the rest on the
                // other 17. r = 22 gives 22 % 4 = 2, a space; r = 72 gives 4 + 72 % 17 = 8, "a <
                // b".
                label += r < 60 ? kFragments[r % 4] : kFragments[4 + r % (kCount - 4)];
            }
            out.push_back(std::move(label));
        }
        return out;
    }();
    return all;
}

// Repeats unit as often as it fits together with tail into kCraftedBytes. "<span>" with the tail
// "x" fits 10,922 times and gives 65,533 bytes. The unit must not be empty, or the loop would not
// end; a tail above the limit comes back alone and uncut.
std::string repeat_to_size(std::string_view unit, std::string_view tail = {}) {
    std::string out;
    while (out.size() + unit.size() + tail.size() <= kCraftedBytes) out += unit;
    out += tail;
    return out;
}

// Fetches the labels before the loop, so building them is not timed. Each f has to pass its own
// result to DoNotOptimize, because nothing it returns is looked at here.
template <typename F>
void run_batch(benchmark::State& state, F f) {
    const auto& all = labels();
    for (auto _ : state) {
        for (const auto& l : all) f(l);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}

void BM_SanitiseLabels(benchmark::State& state) {
    run_batch(state, [](const std::string& l) {
        std::string out = diagram::html::sanitize_if_markup(l);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_SanitiseLabels)->Unit(benchmark::kMillisecond);

void BM_ClassifyLabels(benchmark::State& state) {
    run_batch(state, [](const std::string& l) {
        auto r = diagram::markdown::parse_label_markdown(l);
        benchmark::DoNotOptimize(r.byte_kinds.data());
    });
}
BENCHMARK(BM_ClassifyLabels)->Unit(benchmark::kMillisecond);

const std::vector<std::string>& crafted_html() {
    static const std::vector<std::string> all = {
        repeat_to_size("<span>", "x"),                 // deep nesting
        repeat_to_size("<div><b>x</div>", "TAIL"),     // reconstruction clones
        repeat_to_size("<b><p>1</b>2"),                // adoption agency on every end tag
        repeat_to_size("<i>", std::string(2000, 'x')),  // a long list of formatting entries
        repeat_to_size("<li><dd><p>"),                 // implied end tags
        repeat_to_size("<a href=\"java\nscript:x\" onclick=1 title=\"&quot;\">t</a>"),
    };
    return all;
}

void BM_SanitiseCraftedLabel(benchmark::State& state) {
    const std::string& label = crafted_html()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        // Calls sanitize_fragment directly, whereas the batch of ordinary labels goes through
        // sanitize_if_markup.
        std::string out = diagram::html::sanitize_fragment(label);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * label.size()));
}
// The arguments 0 to 5 index the six entries of crafted_html(). The range must follow any change
// in the length of that list, as the index is not checked.
BENCHMARK(BM_SanitiseCraftedLabel)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

const std::vector<std::string>& crafted_markdown() {
    static const std::vector<std::string> all = {
        repeat_to_size("*"),
        repeat_to_size("*a "),
        repeat_to_size("**a*"),
        repeat_to_size("_a_b"),
        repeat_to_size("[a](b"),
        repeat_to_size("`` ` "),
    };
    return all;
}

void BM_ClassifyCraftedLabel(benchmark::State& state) {
    const std::string& label = crafted_markdown()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        auto r = diagram::markdown::parse_label_markdown(label);
        benchmark::DoNotOptimize(r.byte_kinds.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * label.size()));
}
// Likewise one run per entry of crafted_markdown(), whose one-character first entry fills the
// 65,536 bytes exactly.
BENCHMARK(BM_ClassifyCraftedLabel)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
