/*
 * Times command edits on generated documents and weighs the heap that an undo history holds. A
 * chain document is built once per benchmark, then the timed loop builds a command from it,
 * applies it and reverts it, so the next pass starts from the same content. The history benchmark
 * works differently: it applies and pushes its transitions before the loop, reads the heap around
 * that work, and times copies of the finished history. Heap figures are differences between two
 * readings, so the order of readings and allocations matters there.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "model/command/command_history.hpp"
#include "model/command/deletion_commands.hpp"
#include "model/command/document_transition.hpp"
#include "model/command/element_commands.hpp"
#include "model/command/view_geometry_commands.hpp"

namespace {

using namespace model;
using namespace model::command;

// Uses one number for both coordinates, so an entry's position tells which element it was made
// for: chain gives e5000 the point (5000, 5000).
NodeLayout stored_at(float x) {
    NodeLayout node;
    node.x = x;
    node.y = x;
    node.has_position = true;
    node.origin = GeometryOrigin::Stored;
    return node;
}

// The prefix with the number appended; GCC 12 warns falsely on a literal
// plus std::to_string once inlined.
std::string numbered(std::string prefix, int number) {
    prefix += std::to_string(number);
    return prefix;
}

// A chain of elements e0 -> e1 -> ..., spread over the views, each view
// listing its share with layout entries.
CanonicalDocument chain(int elements, int views) {
    CanonicalDocument doc;
    doc.id = "bench";
    for (int i = 0; i < elements; ++i) {
        const std::string id = numbered("e", i);
        doc.add_element({id, ElementKind::Generic, numbered("Element ", i), "", {}, {{"fill", "red"}}, "", "", ""});
        // Relationship r5 joins e4 to e5. Numbering starts at r1 because e0 has no predecessor, so
        // there is one relationship fewer than elements.
        if (i > 0) doc.add_relationship({numbered("r", i), RelationshipKind::Flow, numbered("e", i - 1), id, "", "", {}});
    }
    for (int v = 0; v < views; ++v) {
        View view;
        view.id = numbered("v", v);
        // The stride puts an element in exactly one view. With 20 views, v3 lists e3, e23, e43 and
        // so on, and with them r3, r23, r43. A relationship goes with its target, so the source of
        // r3, e2, is listed in v2.
        for (int i = v; i < elements; i += views) {
            const std::string id = numbered("e", i);
            view.element_ids.push_back(id);
            view.layout.nodes[id] = stored_at(static_cast<float>(i));
            if (i > 0) view.relationship_ids.push_back(numbered("r", i));
        }
        doc.add_view(std::move(view));
    }
    return doc;
}

// Applying and undoing one command; building it is part of the edit.
template <class Make>
void apply_and_undo(benchmark::State& state, CanonicalDocument& doc, Make&& make) {
    for (auto _ : state) {
        // The maker runs on every pass and sees the reverted document, so a command never carries
        // over state from an earlier pass.
        std::unique_ptr<ICanonicalCommand> command = make(doc);
        CommandHistory::apply_command(*command, doc);
        command->revert(doc);
        benchmark::DoNotOptimize(doc);
    }
}

void BM_MoveNode(benchmark::State& state) {
    CanonicalDocument doc = chain(10000, 1);
    apply_and_undo(state, doc, [](const CanonicalDocument& d) {
        // The old entry is read from the document itself, so the command's before state matches
        // what is stored. The calls to at and front rely on chain having put e5000 into its single
        // view.
        const NodeLayout& entry = d.views().front().layout.nodes.at("e5000");
        return std::make_unique<MoveNodesCommand>("v0", NodeEntries{{"e5000", entry}}, NodeEntries{{"e5000", stored_at(1)}});
    });
}

void BM_UpdateElement(benchmark::State& state) {
    CanonicalDocument doc = chain(10000, 1);
    apply_and_undo(state, doc, [](const CanonicalDocument& d) {
        const Element& before = *d.find_element("e5000");
        // A copy, because before refers to the element inside the document and must keep the old
        // name and fill. The unchecked dereference above holds since chain(10000, 1) makes e0 to
        // e9999.
        Element after = before;
        after.name = "Renamed";
        after.properties.slot("fill") = "blue";
        return std::make_unique<UpdateElementCommand>("e5000", before, std::move(after));
    });
}

void BM_DeleteElement(benchmark::State& state) {
    CanonicalDocument doc = chain(10000, 1);
    apply_and_undo(state, doc, [](const CanonicalDocument& d) {
        return std::make_unique<DeleteElementsCommand>(std::vector<std::string>{"e5000"}, d);
    });
}

void BM_DeleteThousandAcrossTwentyViews(benchmark::State& state) {
    CanonicalDocument doc = chain(10000, 20);
    std::vector<std::string> ids;
    // Gives the 1,000 ids e0, e10, up to e9990, built once outside the timed loop. No two are
    // neighbours in the chain, so no relationship loses both ends: deleting e10 concerns r10 and
    // r11, deleting e20 concerns r20 and r21.
    for (int i = 0; i < 10000; i += 10) ids.push_back(numbered("e", i));
    apply_and_undo(state, doc, [&ids](const CanonicalDocument& d) {
        return std::make_unique<DeleteElementsCommand>(ids, d);
    });
}

// Bytes in use, the mapped large blocks included.
std::size_t heap_in_use() {
    // The allocator counts blocks from its arenas and blocks mapped on their own separately, so
    // both fields are needed. The fields of mallinfo2 are size_t and do not wrap at 2 GiB as the
    // int fields of mallinfo do.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A history of 100 transitions on 5,000 elements, each renaming one element
// and moving its node: the heap the history holds, and the time to copy it.
void BM_HundredTransitionsHistory(benchmark::State& state) {
    CanonicalDocument doc = chain(5000, 1);
    const std::size_t before_copy = heap_in_use();
    // Must stay alive until the next reading, since the growth between the two readings is the
    // size of one document.
    const CanonicalDocument one_copy = doc;
    const std::size_t document_bytes = heap_in_use() - before_copy;
    // A new baseline after the copy, so that one_copy is not counted as part of the history.
    const std::size_t start = heap_in_use();
    CommandHistory history;
    for (int i = 0; i < 100; ++i) {
        // The edit goes into a full copy while doc keeps the state before it; the transition needs
        // both.
        CanonicalDocument after = doc;
        // Steps of 50 give e0 to e4950, all inside the 5,000 elements and all different. Step 3,
        // for example, renames e150 and moves it from (150, 150) to (-3, -3).
        const std::string id = numbered("e", i * 50);
        after.find_mutable_element(id)->name = numbered("Edited ", i);
        after.mutable_views().front().layout.nodes[id] = stored_at(-1.0f * static_cast<float>(i));
        std::unique_ptr<ICanonicalCommand> command =
            std::make_unique<DocumentTransitionCommand>(doc, std::move(after), "Edit groups", "edit_view_groups");
        // Advances doc, so the next transition starts from the result of this one.
        CommandHistory::apply_command(*command, doc);
        history.push(command);
    }
    // Read before the timed loop, so the copies made there do not count.
    const std::size_t held = heap_in_use() - start;
    for (auto _ : state) {
        CommandHistory copy = history;
        benchmark::DoNotOptimize(copy);
    }
    // Both figures come from the same byte count: 10 MiB held by 100 steps shows as 102.4 KiB per
    // step. The size of one document stands beside them for comparison.
    state.counters["history_MiB"] = static_cast<double>(held) / (1024.0 * 1024.0);
    state.counters["per_step_KiB"] = static_cast<double>(held) / 100.0 / 1024.0;
    state.counters["document_KiB"] = static_cast<double>(document_bytes) / 1024.0;
}

}  // namespace

BENCHMARK(BM_MoveNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateElement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteElement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteThousandAcrossTwentyViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredTransitionsHistory)->Unit(benchmark::kMillisecond);
