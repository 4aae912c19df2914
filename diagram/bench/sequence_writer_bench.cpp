/*
 * Times how a sequence model becomes a text document in two notations. Both benchmarks take their
 * model from the same generator, with the same scales and default trivia, so their times can be
 * set side by side. Generating and completing the model happen before the timed loop, and the
 * writers then read that one model again and again.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/sequence/mermaid_sequence_writer.hpp"
#include "diagram/sequence/plantuml_sequence_writer.hpp"
#include "diagram/sequence/sequence_completion.hpp"

// Writing a model of scale × (1,000 messages, 200 fragments, 50 notes, 100
// activation bars) over 50 participants as Mermaid and as PlantUML: the
// event stream, the introduction planner, the walk and each notation's lines.
namespace {

using namespace diagram::sequence;

SequenceModel model_of(std::int32_t scale) {
    SequenceModel model;
    const std::int32_t messages = 1000 * scale;
    for (std::int32_t p = 0; p < 50; ++p) {
        ParticipantInfo participant;
        participant.id = "P" + std::to_string(p);
        // Only every fifth participant has a name apart from its id, and every seventh is a
        // database; P0 and P35 are both.
        if (p % 5 == 0) participant.name = "Service " + std::to_string(p);
        if (p % 7 == 0) participant.kind = ParticipantKind::database;
        model.participants.push_back(std::move(participant));
    }
    for (std::int32_t i = 0; i < messages; ++i) {
        MessageInfo m;
        m.from = "P" + std::to_string(i % 50);
        // Sender and receiver differ by 6i + 1, which is odd and so never a multiple of 50: no
        // message goes to its own sender. Message 2 runs from P2 to P15.
        m.to = "P" + std::to_string((i * 7 + 1) % 50);
        m.label = "call " + std::to_string(i);
        m.arrow_style = i % 2 == 0 ? ArrowKind::solid : ArrowKind::dashed;
        if (i % 9 == 0) m.decoration.color = "#red";
        model.messages.push_back(std::move(m));
    }
    // Fragments nested four deep in runs of twenty messages.
    for (std::int32_t f = 0; f < 200 * scale; ++f) {
        const std::int32_t run = f / 4 * 20;
        const std::int32_t level = f % 4;
        FragmentInfo fragment;
        fragment.kind = level % 2 == 0 ? FragmentKind::loop : FragmentKind::alt;
        // For f = 5 the run is 20 and the level 1, so the fragment is an alt with a first section
        // from 21 to 29 and an else from 30 to 38. A loop has just the first section.
        fragment.sections.push_back({"when " + std::to_string(f), run + level, run + 9, "", 0});
        if (fragment.kind == FragmentKind::alt) fragment.sections.push_back({"else", run + 10, run + 19 - level, "", 0});
        model.fragments.push_back(std::move(fragment));
    }
    for (std::int32_t n = 0; n < 50 * scale; ++n) {
        NoteInfo note;
        note.position = NotePosition::over;
        note.participants = {"P" + std::to_string(n % 50)};
        note.text = "note " + std::to_string(n);
        // The last note at scale 1 follows message 980, so the index stays below the message
        // count, at larger scales too.
        note.after_msg_idx = n * 20;
        model.notes.push_back(std::move(note));
    }
    for (std::int32_t a = 0; a < 100 * scale; ++a) {
        ActivationInfo bar;
        // This is the receiver formula of the messages with i = a * 10, so a bar starts at a
        // message arriving at its participant: a = 3 gives P11 from 30 to 35. Bars start ten
        // messages apart and end after five, so they never overlap.
        bar.participant_id = "P" + std::to_string((a * 10 * 7 + 1) % 50);
        bar.start_msg_idx = a * 10;
        bar.end_msg_idx = a * 10 + 5;
        model.activations.push_back(std::move(bar));
    }
    // Completed once here, so the writers' times leave this work out.
    complete_model(model);
    return model;
}

void BM_MermaidSequenceWrite(benchmark::State& state) {
    const SequenceModel model = model_of(static_cast<std::int32_t>(state.range(0)));
    const diagram::text::Trivia trivia;
    for (auto _ : state) {
        diagram::text::TextDocument document = build_mermaid_sequence_text(model, trivia);
        benchmark::DoNotOptimize(document.parts.data());
    }
}
BENCHMARK(BM_MermaidSequenceWrite)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_PlantumlSequenceWrite(benchmark::State& state) {
    const SequenceModel model = model_of(static_cast<std::int32_t>(state.range(0)));
    const diagram::text::Trivia trivia;
    for (auto _ : state) {
        diagram::text::TextDocument document = write_plantuml_sequence_text(model, trivia);
        benchmark::DoNotOptimize(document.parts.data());
    }
}
BENCHMARK(BM_PlantumlSequenceWrite)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
