/*
 * Times compute_sequence_layout on a generated sequence model. The generator derives everything
 * from the participant and message indices, so a given pair of counts yields the same model each
 * time. Model and config are built before the loop and only read inside it, which leaves the
 * layout itself as the measured work.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "layout/sequence/sequence_passes.hpp"

namespace {

namespace sl = diagram::layout::seqdiag;
namespace sq = diagram::sequence;

// Messages between neighbours and across the diagram, a self message every
// seventh, an activation every fifth, a note every tenth and an alt every
// twentieth.
sq::SequenceModel generated_sequence(int participants, int messages) {
    // participants must be at least 1 when there are messages, because it serves as a modulus
    // below.
    sq::SequenceModel m;
    for (int p = 0; p < participants; ++p) {
        sq::ParticipantInfo info;
        info.id = "P" + std::to_string(p);
        info.name = "Service " + std::to_string(p);
        m.participants.push_back(std::move(info));
    }
    for (int i = 0; i < messages; ++i) {
        sq::MessageInfo msg;
        const int from = i % participants;
        // The neighbour wraps round at the end: with 8 participants, message 15 goes from P7 to
        // P0. The other formula reaches further, so message 4 goes from P4 to P7. For an even
        // count it never hits the sender, as 6 * from + 3 is odd.
        const int to = i % 7 == 6 ? from : (i % 3 == 0 ? (from + 1) % participants : (from * 7 + 3) % participants);
        msg.from = "P" + std::to_string(from);
        msg.to = "P" + std::to_string(to);
        msg.label = "call number " + std::to_string(i);
        m.messages.push_back(std::move(msg));
        if (i % 5 == 0) {
            sq::ActivationInfo a;
            // msg has been moved from by now, so the name is read back from the stored message.
            a.participant_id = m.messages.back().to;
            a.start_msg_idx = i;
            // Starts are 5 apart and each span covers 2, so activations do not overlap. The last
            // one for 100 messages runs from 95 to 97.
            a.end_msg_idx = i + 2;
            m.activations.push_back(std::move(a));
        }
        if (i % 10 == 0) {
            sq::NoteInfo note;
            note.position = sq::NotePosition::right;
            note.participants = {m.messages.back().from};
            note.text = "note " + std::to_string(i);
            note.after_msg_idx = i + 1;
            m.notes.push_back(std::move(note));
        }
        // The guard keeps both sections within the messages: for 100 of them the last alt starts
        // at 80 and ends at 89.
        if (i % 20 == 0 && i + 10 < messages) {
            sq::FragmentInfo alt;
            alt.kind = sq::FragmentKind::alt;
            alt.sections = {{"ok", i, i + 4, "", 0}, {"else", i + 5, i + 9, "", 0}};
            m.fragments.push_back(std::move(alt));
        }
    }
    return m;
}

sl::SequenceLayoutConfig thread_config() {
    sl::SequenceLayoutConfig config;
    config.text_metrics = diagram::layout::thread_metrics_fn(ui2::text::FontRole::ui);
    return config;
}

void BM_SequenceLayout(benchmark::State& state) {
    const sq::SequenceModel model =
        generated_sequence(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const sl::SequenceLayoutConfig config = thread_config();
    for (auto _ : state) {
        sl::SequenceLayout layout = sl::compute_sequence_layout(model, config);
        benchmark::DoNotOptimize(layout.bottom);
    }
}
BENCHMARK(BM_SequenceLayout)->Args({8, 100})->Args({50, 1000})->Unit(benchmark::kMillisecond);

}  // namespace
