#include <benchmark/benchmark.h>

#include <string>

#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"

namespace {

// A Mermaid text whose front matter holds `keys` keys: a title, a config
// mapping two levels deep, comments above and after keys, quoted and
// number-like values, a block scalar and a list, in no particular order.
std::string front_matter_text(int keys) {
    std::string text = "---\n";
    int written = 0;
    for (int i = 0; written < keys; ++i) {
        const std::string n = std::to_string((i * 7919) % (keys * 2));
        switch (i % 8) {
            case 0: text += "# about k" + n + "\nk" + n + ": value " + n + "\n"; written += 1; break;
            case 1: text += "q" + n + ": 'it''s " + n + "'  # quoted\n"; written += 1; break;
            case 2: text += "num" + n + ": \"" + n + "\"\n"; written += 1; break;
            case 3:
                text += "config:\n  group" + n + ":\n    theme: dark\n    size: " + n + "\n";
                written += 3;
                break;
            case 4: text += "b" + n + ": |\n  line one\n  line two\n"; written += 1; break;
            case 5: text += "list" + n + ":\n- a\n- b\n"; written += 1; break;
            case 6: text += "    off" + n + ": yes\n"; written += 1; break;
            default: text += "t" + n + ": Team: \"Bob's\" view\n"; written += 1; break;
        }
    }
    text += "title: A long <br> title\n---\nflowchart LR\n  A --> B\n";
    return text;
}

void BM_ReadFrontMatter(benchmark::State& state) {
    const std::string text = front_matter_text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        diagram::parser::FrontMatter fm = diagram::parser::read_front_matter(text);
        benchmark::DoNotOptimize(fm.body.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
// Goal: 1,000 keys within 5 ms; 10,000 within twelve times that.
BENCHMARK(BM_ReadFrontMatter)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_NormalizeAgain(benchmark::State& state) {
    const std::string body =
        diagram::parser::read_front_matter(front_matter_text(static_cast<int>(state.range(0)))).body;
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::normalize_front_matter(body));
}
BENCHMARK(BM_NormalizeAgain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
