#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/structure/stored_collection.hpp"

namespace {

// A stored member list of n entries, a third each structured, raw and
// dividers, every fifth with a key the program does not model.
std::string member_list(int n) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        const std::string id = "m" + std::to_string(i + 1);
        nlohmann::json entry;
        switch (i % 3) {
            case 0:
                entry = {{"kind", "structured"}, {"visibility", "Private"}, {"type", "int"},
                         {"name", "field" + std::to_string(i)}, {"params", ""}, {"is_method", false},
                         {"is_static", false}, {"is_abstract", false}, {"id", id}};
                break;
            case 1: entry = {{"kind", "raw"}, {"text", "+ raw line " + std::to_string(i)}, {"id", id}}; break;
            default: entry = {{"kind", "divider"}, {"text", "--"}, {"id", id}}; break;
        }
        if (i % 5 == 0) entry["note"] = "kept as written";
        list.push_back(std::move(entry));
    }
    return list.dump();
}

// Read, edit one entry's name, write back: what the member table does on
// every edit. 1,000 entries: at most 5 ms; ten times as many: at most 12
// times as long.
void BM_StoredMembersReadEditWrite(benchmark::State& state) {
    const std::string text = member_list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        model::StoredCollection collection = model::read_stored_collection(model::kStoredMembers, text);
        auto& members = std::get<std::vector<structure::ClassMember>>(collection.entries);
        std::get<structure::ClassMemberStructured>(members.front()).name = "renamed";
        std::string written = model::write_stored_collection(collection, "m1", {"name"});
        benchmark::DoNotOptimize(written);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StoredMembersReadEditWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
