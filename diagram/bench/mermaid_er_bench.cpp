/*
 * Measures how fast parse_er_diagram reads a generated diagram, both unchanged and with one
 * character altered before each reading. The text comes from fixed index arithmetic, so it is the
 * same in every run, and it is built before timing starts.
 */
#include "diagram/mermaid/er_reader.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// 500 entities with 4 to 8 typed attributes (keys, some quoted comments),
// a few comment lines, and 700 relationships with mixed cardinalities,
// solid and dotted lines, bare and quoted labels.
std::string make_er_diagram() {
    constexpr int kEntities = 500;
    constexpr int kRelationships = 700;
    const char* const types[] = {"int", "string", "varchar(255)", "float", "date", "bool"};
    const char* const keys[] = {"", " PK", " FK", " UK", "", " PK, FK", "", " FK"};
    const char* const lefts[] = {"||", "|o", "}o", "}|", "o|"};
    const char* const rights[] = {"||", "o|", "o{", "|{", "|o"};

    std::string text = "erDiagram\n";
    for (int e = 0; e < kEntities; ++e) {
        const std::string id = std::to_string(e);
        if (e % 25 == 0) text += "  %% block " + id + "\n";
        text += "  ENTITY_" + id + " {\n";
        const int attributes = 4 + e % 5;
        for (int a = 0; a < attributes; ++a) {
            text += "    ";
            text += types[(e + a) % 6];
            text += " field_" + std::to_string(a);
            // The factor 3 moves the key pattern at another pace than the type pattern from one
            // entity to the next, so their pairings vary.
            text += keys[(e * 3 + a) % 8];
            if ((e + a) % 3 == 0) text += " \"column " + std::to_string(a) + " of " + id + "\"";
            text += "\n";
        }
        text += "  }\n";
    }
    for (int r = 0; r < kRelationships; ++r) {
        const int from = r % kEntities;
        // For r = 7 the line reads ENTITY_7 }o..o| ENTITY_62 : "refers to 7". The pairs repeat
        // after 500: r = 500 writes the same line as r = 0, so the text holds duplicate
        // relationships.
        const int to = (r * 7 + 13) % kEntities;
        text += "  ENTITY_" + std::to_string(from) + " ";
        text += lefts[r % 5];
        text += r % 4 == 3 ? ".." : "--";
        // r / 5 moves on once lefts has been gone through, so 25 relationships cover all 25
        // pairings of the two ends.
        text += rights[(r / 5) % 5];
        text += " ENTITY_" + std::to_string(to) + " : ";
        text += r % 2 == 0 ? "holds" : "\"refers to " + std::to_string(r) + "\"";
        text += "\n";
    }
    return text;
}

void BM_ReadErDiagram(benchmark::State& state) {
    const std::string text = make_er_diagram();
    for (auto _ : state) {
        auto result = diagram::parser::erdiag::parse_er_diagram(text, 0, "", {});
        benchmark::DoNotOptimize(result.relationships.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadErDiagram)->Unit(benchmark::kMillisecond);

// Every edit is followed by a full reading: the reader keeps nothing between calls.
void BM_ReadErAfterOneCharacterEdit(benchmark::State& state) {
    std::string text = make_er_diagram();
    // Entity 250 has 4 + 250 % 5 = 4 attributes, so its field_2 exists and at is the position of
    // its first letter. Overwriting that letter keeps the length, so at stays valid.
    const std::size_t at = text.find("field_2", text.find("ENTITY_250 {"));
    char c = 'a';
    for (auto _ : state) {
        text[at] = c;
        // Wraps after z, so two passes in a row never read the same text.
        c = c == 'z' ? 'a' : static_cast<char>(c + 1);
        auto result = diagram::parser::erdiag::parse_er_diagram(text, 0, "", {});
        benchmark::DoNotOptimize(result.entities.data());
    }
}
BENCHMARK(BM_ReadErAfterOneCharacterEdit)->Unit(benchmark::kMillisecond);

}  // namespace
