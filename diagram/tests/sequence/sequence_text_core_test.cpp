/*
 * Checks how a sequence model is turned back into text: box runs, activation bars carried by
 * messages, the sorted event stream, the walk that nests events into statements, the choice of
 * participants to declare up front, and the declaration block. Small builders make a model, the
 * tests then set fields on it directly, and helpers flatten each result into one string, so a
 * single comparison covers content, order and nesting. The stages feed each other: the walker and
 * the introduction plan both take the events that build_event_stream returns for the same model.
 */
#include "diagram/sequence/activation_tests.hpp"
#include "diagram/sequence/box_runs.hpp"
#include "diagram/sequence/sequence_text_core.hpp"

#include "diagram/text/trivia.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::sequence {
namespace {

using namespace sequence_text_detail;
using text::Statement;

// With the defaults, key 0 and an empty box_id, the participant counts as standing outside any box
// and shows as "-" in runs_of. Key 0 with a box_id still finds its box by name.
ParticipantInfo participant(std::string id, std::int32_t box_key = 0, std::string box_id = {}) {
    ParticipantInfo p;
    p.id = std::move(id);
    p.box_key = box_key;
    p.box_id = std::move(box_id);
    return p;
}

MessageInfo message(std::string from, std::string to) {
    MessageInfo m;
    m.from = std::move(from);
    m.to = std::move(to);
    return m;
}

// The order of ids becomes the model's participant order, which the introduction tests compare
// with the order of first mention. Messages refer to participants by id, and their index is their
// place in the list.
SequenceModel with_messages(std::vector<std::string> ids, std::vector<std::pair<std::string, std::string>> messages) {
    SequenceModel m;
    for (std::string& id : ids) m.participants.push_back(participant(std::move(id)));
    for (auto& [from, to] : messages) m.messages.push_back(message(from, to));
    return m;
}

// ---- box runs ----

std::string runs_of(const SequenceModel& model) {
    const BoxRuns runs = collect_box_runs(model);
    std::string out;
    for (const BoxRun& r : runs.runs) {
        // Prints inclusive participant indices, then the box name, "?" for a run that is in a box
        // the model does not have, or "-" for a run outside boxes. The null check must come first,
        // since only a found box has a name to read.
        out += std::to_string(r.first) + ".." + std::to_string(r.last) + " " +
               (r.box != nullptr ? r.box->name : (r.in_box ? "?" : "-")) + "; ";
    }
    out += "empty:";
    for (const BoxInfo* b : runs.empty_boxes) out += " " + b->name;
    return out;
}

TEST(BoxRuns, GroupConsecutiveParticipantsOfOneBox) {
    SequenceModel m;
    m.boxes = {make_box("one", "", 1), make_box("two", "", 2)};
    // With no participants there are no runs, so both boxes are reported as empty.
    EXPECT_EQ(runs_of(m), "empty: one two");

    m.participants = {participant("A", 1), participant("B", 1), participant("C"), participant("D", 1)};
    // C stands between B and D, so box "one" yields two runs, 0..1 and 3..3. It has members and is
    // therefore not listed as empty.
    EXPECT_EQ(runs_of(m), "0..1 one; 2..2 -; 3..3 one; empty: two");

    // A name finds the box without a key; a key no box has forms a run of its own.
    m.participants = {participant("A", 0, "two"), participant("B", 7), participant("C", 7, "x")};
    // B and C share the unknown key 7 but differ in box_id, and they stay two separate runs.
    EXPECT_EQ(runs_of(m), "0..0 two; 1..1 ?; 2..2 ?; empty: one");

    // A created participant neither ends nor extends a run.
    m.participants = {participant("A", 1), participant("N"), participant("B", 1)};
    // Without this, N would be an unboxed participant and split the run as C did above. As a
    // created one it is passed over, though its index 1 still lies inside 0..2.
    m.participants[1].created_at = 0;
    EXPECT_EQ(runs_of(m), "0..2 one; empty: two");
}

// ---- activation tests ----

TEST(ActivationTests, AutoactivationInForce) {
    SequenceModel m = with_messages({"A", "B"}, {{"A", "B"}, {"A", "B"}, {"A", "B"}, {"A", "B"}, {"A", "B"}});
    // The values are the on flag, the message index and the order. Two directives stand at message
    // 2; the one with order 7 follows the one with order 5, so "off" holds from there until
    // message 4 switches it on again.
    m.autoactivate_directives = {{true, 2, 5}, {false, 2, 7}, {true, 4, 1}};
    EXPECT_EQ(autoactivation_at(m, 1), nullptr);
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(autoactivation_at(m, 3), nullptr);
    EXPECT_FALSE(autoactivation_at(m, 3)->on);
    EXPECT_TRUE(autoactivation_at(m, 4)->on);
    EXPECT_TRUE(autoactivation_activates_target(m, 4));
    EXPECT_FALSE(autoactivation_activates_target(m, 3));
}

TEST(ActivationTests, MessagesCarryBars) {
    SequenceModel m = with_messages({"A", "B"}, {{"A", "B"}, {"B", "A"}});
    m.messages[0].activate_after = true;
    m.messages[1].is_return = true;
    ActivationInfo bar;
    bar.participant_id = "B";
    // The fourth argument asks about a bar's start when false and its end when true. Message 0
    // goes to B and has activate_after, so it carries the start of B's bar but, below, not that of
    // its sender A.
    EXPECT_TRUE(message_carries_activation(m, 0, bar, false, false));
    EXPECT_TRUE(message_carries_activation(m, 1, bar, true, false));  // a return ends its sender's bar
    bar.participant_id = "A";
    EXPECT_FALSE(message_carries_activation(m, 0, bar, false, false));
    // Indices just outside the two messages, -1 and 2, must give false rather than read past the
    // list.
    EXPECT_FALSE(message_carries_activation(m, -1, bar, false, false));
    EXPECT_FALSE(message_carries_activation(m, 2, bar, true, false));

    // Autoactivation counts for PlantUML only.
    SequenceModel autoactive = with_messages({"A", "B"}, {{"A", "B"}});
    autoactive.autoactivate_directives = {{true, 0, 1}};
    bar.participant_id = "B";
    EXPECT_TRUE(message_carries_activation(autoactive, 0, bar, false, true));
    EXPECT_FALSE(message_carries_activation(autoactive, 0, bar, false, false));
}

TEST(ActivationTests, CreationUnderAutoactivation) {
    SequenceModel m = with_messages({"A", "C"}, {{"A", "C"}});
    m.participants[1].created_at = 0;
    m.autoactivate_directives = {{true, 0, 1}};
    // Message 0 creates C while autoactivation is on, yet the model holds no bar for C. The two
    // facts conflict in the text, so autoactivation is suppressed there, and the creation
    // introduces C only when the last argument is true.
    EXPECT_TRUE(creation_without_autoactivation(m, 0));
    EXPECT_TRUE(autoactivation_suppressed(m, 0));
    EXPECT_FALSE(introduced_by_creation(m, m.participants[1], false));
    EXPECT_TRUE(introduced_by_creation(m, m.participants[1], true));
    ActivationInfo bar;
    bar.participant_id = "C";
    bar.start_msg_idx = 0;
    // Once C has a bar starting at message 0, creation and autoactivation agree, and the answers
    // with false flip.
    m.activations.push_back(bar);
    EXPECT_FALSE(creation_without_autoactivation(m, 0));
    EXPECT_TRUE(introduced_by_creation(m, m.participants[1], false));
}

// ---- event stream ----

std::string stream_of(const SequenceModel& model, bool mermaid = true) {
    // Each event prints as position:kind#index, and items add their source number after a slash.
    // In the expected strings 0 is a divider, 3 a note, 7 a bar's start and 8 its end.
    std::string out;
    for (const SequenceEvent& e : build_event_stream(model, mermaid)) {
        // Indexed by the numeric value of SequenceEventKind, so the names must stay in the order
        // of that enum.
        static const char* kinds[] = {"item", "start", "branch", "end", "empty", "msg"};
        out += std::to_string(e.position) + ":" + kinds[static_cast<int>(e.kind)];
        if (e.kind == SequenceEventKind::item) out += "/" + std::to_string(static_cast<int>(e.source));
        out += "#" + std::to_string(e.index) + " ";
    }
    return out;
}

TEST(EventStream, ItemsStandAtTheirPlaces) {
    SequenceModel m = with_messages({"A", "B"}, {{"A", "B"}, {"B", "A"}});
    // The divider listed first stands at position 2, after the last message, and the second at 0.
    // The #1 before #0 in the result shows that sorting goes by position while the index still
    // points into the model's list.
    m.dividers = {{"end", 2, 3}, {"start", 0, 1}};
    m.notes.resize(1);
    m.notes[0].after_msg_idx = 0;
    m.notes[0].order = 1;  // equal keys keep model order: the divider first
    EXPECT_EQ(stream_of(m), "0:item/0#1 0:item/3#0 0:msg#0 1:msg#1 2:item/0#0 ");
    // Places far outside the messages sort the same way.
    SequenceModel far = m;
    // The position is kept as given, far beyond the two messages, and so is -3 for the note below.
    far.dividers.push_back({"far", 1'000'000, 0});
    far.notes.push_back(NoteInfo{});
    far.notes.back().after_msg_idx = -3;
    EXPECT_EQ(stream_of(far), "-3:item/3#1 0:item/0#1 0:item/3#0 0:msg#0 1:msg#1 2:item/0#0 1000000:item/0#2 ");

    // Without messages a fragment with no recorded order is empty.
    SequenceModel bare;
    FragmentInfo f;
    // The section runs from 0 to -1 and so covers no message. The second fragment is
    // default-constructed and gives the same kind of event.
    f.sections = {{"", 0, -1, "", 0}};
    bare.fragments = {f, FragmentInfo{}};
    EXPECT_EQ(stream_of(bare), "0:empty#0 0:empty#1 ");
}

TEST(EventStream, BarsCarriedByMessagesGetNoEvent) {
    SequenceModel m = with_messages({"A", "B"}, {{"A", "B"}, {"B", "A"}});
    m.messages[0].activate_after = true;
    ActivationInfo first;
    first.participant_id = "B";
    first.start_msg_idx = 0;
    first.end_msg_idx = 1;
    // Copies the start as well, so two bars compete for the single mark on message 0.
    ActivationInfo second = first;
    second.end_order = -1;  // never ends in the text
    ActivationInfo late;
    late.participant_id = "A";
    late.start_msg_idx = 1;  // after the last message
    // The end at message 5 lies beyond the two messages; its event comes at position 3, not 6.
    late.end_msg_idx = 5;
    m.activations = {first, second, late};
    // The first start rides on message 0, the second gets its own line; the
    // end of the first is not carried by message 1 (no mark), the second
    // never ends; without orders a start sorts before an end.
    EXPECT_EQ(stream_of(m), "0:msg#0 1:item/7#1 1:msg#1 2:item/7#2 2:item/8#0 3:item/8#2 ");
}

TEST(EventStream, TheMessageCarriesTheBarOfItsOwnMark) {
    // "activate B" read before the message's "+": the mark's bar has no order.
    SequenceModel m = with_messages({"A", "B"}, {{"A", "B"}});
    m.messages[0].activate_after = true;
    ActivationInfo stated;
    stated.participant_id = "B";
    stated.start_msg_idx = 0;
    stated.start_order = 2;
    stated.end_order = -1;
    // Both bars start at message 0 and inherit end_order -1, so neither produces an end event.
    // They differ only in start_order: the bar with 0 rides on the message, and the one with 2 is
    // written at position 1 although it comes first in the list.
    ActivationInfo marked = stated;
    marked.start_order = 0;
    m.activations = {stated, marked};
    EXPECT_EQ(stream_of(m), "0:msg#0 1:item/7#0 ");
}

TEST(EventStream, NestedFragmentsOpenOutermostFirst) {
    SequenceModel m = with_messages({"A", "B"}, {{"A", "B"}, {"A", "B"}, {"A", "B"}});
    FragmentInfo inner;
    inner.sections = {{"", 0, 0, "", 0}};
    FragmentInfo outer;
    outer.sections = {{"", 0, 1, "", 0}, {"", 2, 2, "", 0}};
    // The inner fragment is listed first on purpose: both start at message 0, and the wider one
    // must still open first. An end takes the position after the last covered message, so inner,
    // covering 0..0, ends at 1 before message 1.
    m.fragments = {inner, outer};
    EXPECT_EQ(stream_of(m), "0:start#1 0:start#0 0:msg#0 1:end#0 1:msg#1 2:branch#1 2:msg#2 3:end#1 ");
}

// ---- stream walker ----

StreamEmitters test_emitters() {
    StreamEmitters e;
    e.item_statement = [](const SequenceEvent& event, StreamWriter& w) -> std::optional<Statement> {
        // No value means the item is not written. Returning before make_stream_statement also
        // leaves the key counter untouched.
        if (event.source == SequenceEventSource::delay) return std::nullopt;
        return make_stream_statement(w, 8, "item");
    };
    e.fragment_header = [](const FragmentInfo& f) { return std::string(f.condition); };
    e.branch_header = [](const FragmentInfo&, const FragmentSection& s) { return s.condition; };
    e.message_statements = [](std::vector<Statement>& out, const SequenceEvent& event, StreamWriter& w) {
        out.push_back(make_stream_statement(w, 3, "m" + std::to_string(event.index)));
    };
    return e;
}

std::string shape(const std::vector<Statement>& list, int depth = 0) {
    std::string out;
    for (const Statement& s : list) {
        // Two spaces of indent per level, then kind, key, text and, if set, the closing line after
        // a slash. A statement without a key shows as two adjacent spaces.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(s.kind) + " " + s.key + " " +
               s.text + (s.closing.empty() ? "" : " /" + s.closing) + "\n";
        out += shape(s.body, depth + 1);
    }
    return out;
}

TEST(StreamWalker, NestsSectionsAsSiblingBlocks) {
    SequenceModel m = with_messages({"A", "B"}, {{"A", "B"}, {"A", "B"}, {"A", "B"}});
    FragmentInfo inner;
    inner.condition = "inner";
    inner.sections = {{"", 2, 2, "", 0}};
    FragmentInfo outer;
    outer.condition = "alt";
    outer.sections = {{"", 0, 0, "", 0}, {"else", 1, 2, "", 0}};
    m.fragments = {inner, outer};
    // The delay at position 1 is dropped by the emitter, so the keys there run 1/0 for else and
    // 1/1 for m1 with no gap. The divider at -1 is keyed under position 0 and takes 0/0.
    m.delays = {{"", 1, 0}};
    m.dividers = {{"", -1, 0}};
    const std::vector<SequenceEvent> events = build_event_stream(m, true);
    std::vector<Statement> body;
    StreamWriter writer;
    walk_event_stream(body, m, events.data(), events.size(), writer, test_emitters());
    EXPECT_EQ(shape(body),
              "8 @stream:0/0 item\n"
              "4 @stream:0/1 alt\n"
              "  3 @stream:0/2 m0\n"
              "5 @stream:1/0 else /end\n"
              "  3 @stream:1/1 m1\n"
              "  4 @stream:2/0 inner /end\n"
              "    3 @stream:2/1 m2\n");
    // The alt section opens a block but has no closing of its own, because else continues it as a
    // sibling; the single "end" belongs to the last section.
    EXPECT_TRUE(body[1].opens_block);
    EXPECT_TRUE(body[1].closing.empty());
}

TEST(StreamWalker, StrayEndsAndBranchesDoNotBreakTheBody) {
    std::vector<Statement> body;
    // The stack writes into body, so body has to be declared first and outlive it.
    ContainerStack stack(body);
    stack.close("end");
    EXPECT_TRUE(body.empty());
    // With nothing open there is no block to replace, so else simply opens one. Later statements
    // go into its body, and the next close gives it the "end".
    stack.replace_innermost(Statement(5, "k", "else"));
    stack.current_list().emplace_back(3, "m", "inside");
    stack.close("end");
    EXPECT_EQ(shape(body), "5 k else /end\n  3 m inside\n");
}

// ---- introductions ----

std::string plan_of(const SequenceModel& model, const text::Trivia& trivia = {}) {
    const std::vector<SequenceEvent> events = build_event_stream(model, true);
    const ParticipantIntroductions plan =
        plan_participant_introductions(model, true, events.data(), events.size(), trivia);
    // Lists up-front declarations after "up:", then id@k for an introduction before message k and
    // id@end for one after the last message.
    std::string out = "up:";
    for (std::size_t j = 0; j < plan.declared_up_front.size(); ++j) {
        if (plan.declared_up_front[j]) out += " " + model.participants[j].id;
    }
    for (std::size_t k = 0; k < plan.introduced_before_message.size(); ++k) {
        for (std::size_t j : plan.introduced_before_message[k]) {
            out += " | " + model.participants[j].id + "@" + std::to_string(k);
        }
    }
    for (std::size_t j : plan.introduced_after_last_message) out += " | " + model.participants[j].id + "@end";
    return out;
}

TEST(ParticipantIntroductions, DeclareOnlyWhatTheOrderNeeds) {
    SequenceModel m = with_messages({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    EXPECT_EQ(plan_of(m), "up:");

    // The display name forces a declaration of B. A must then be declared too, or B would come
    // first; C can wait for message 1, where its first mention already falls in the right place.
    m.participants[1].name = "Bob";
    EXPECT_EQ(plan_of(m), "up: A B");

    // B before A, A used first: B is declared so that A comes second.
    SequenceModel swapped = with_messages({"B", "A"}, {{"A", "B"}});
    EXPECT_EQ(plan_of(swapped), "up: B");

    // A participant the user declared keeps its declaration.
    const text::Trivia knows_c({text::TriviaEntry{"C", 0, 0, "c", std::nullopt, {}}});
    SequenceModel declared = with_messages({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    // Only C is known to the trivia, but declaring it alone would put it ahead of A and B, so
    // these are declared as well.
    EXPECT_EQ(plan_of(declared, knows_c), "up: A B C");

    // Boxed participants are declared in the block.
    SequenceModel boxed = with_messages({"A", "B"}, {{"A", "B"}});
    boxed.participants[1].box_key = 1;
    EXPECT_EQ(plan_of(boxed), "up: A B");
}

TEST(ParticipantIntroductions, CreationsAndUnwrittenMentions) {
    // A created participant is introduced by its creation, also after the last message.
    SequenceModel m = with_messages({"A", "B", "C"}, {{"A", "B"}});
    // The model has one message, index 0, so a creation at 1 falls after the last message. The
    // name does not force an up-front declaration here, unlike Bob's above.
    m.participants[2].created_at = 1;
    m.participants[2].name = "Carl";
    EXPECT_EQ(plan_of(m), "up: | C@end");

    // A reference is not written in Mermaid, so it mentions nobody.
    SequenceModel ref = with_messages({"A", "B"}, {{"A", "B"}});
    // The reference stands before message 0 and names B. If it counted as a mention, B would
    // precede A and A would need a declaration.
    ref.refs.push_back({{"B"}, "r", 0, 0});
    EXPECT_EQ(plan_of(ref), "up:");

    // An empty note is written, so it is a first mention.
    SequenceModel note = with_messages({"A", "B"}, {{"B", "A"}});
    note.notes.resize(1);
    // Message 0 mentions B first, which would reverse the model order A, B. The note mentions A
    // earlier, so no declaration is needed.
    note.notes[0].participants = {"A"};
    EXPECT_EQ(plan_of(note), "up:");
}

// ---- declaration block ----

std::string box_header(std::string_view color, std::string_view title) {
    return "box " + std::string(color) + "|" + std::string(title);
}
Statement declaration(const ParticipantInfo& p) { return Statement(1, p.id, "participant " + p.id); }

std::string declarations_of(const SequenceModel& model, bool nested) {
    ParticipantIntroductions plan;
    // Marks each participant as declared, which tests the block on its own, independent of the
    // planner.
    plan.declared_up_front.assign(model.participants.size(), true);
    std::vector<Statement> body;
    emit_declarations(body, model, DeclarationStyle{box_header, nested ? "end box" : "end", declaration, nested},
                      plan);
    return shape(body);
}

TEST(DeclarationBlock, BoxesAroundRuns) {
    SequenceModel m;
    m.boxes = {make_box("outer", "#fff", 1), make_box("inner", "", 2), make_box("lone", "", 3)};
    m.boxes[1].parent_key = 1;
    m.participants = {participant("A", 1, "outer"), participant("B", 2, "inner"), participant("C", 1, "outer"),
                      participant("D"), participant("E", 9, "ghost")};
    // Without nesting, outer is closed before inner opens and opened again for C, so the same
    // @box:1 key appears twice. E's key 9 matches no box, so its header takes the name from box_id
    // and has no key. The box without participants comes last.
    EXPECT_EQ(declarations_of(m, false),
              "4 @box:1 box #fff|outer /end\n"
              "  1 A participant A\n"
              "4 @box:2 box |inner /end\n"
              "  1 B participant B\n"
              "4 @box:1 box #fff|outer /end\n"
              "  1 C participant C\n"
              "1 D participant D\n"
              "4  box |ghost /end\n"
              "  1 E participant E\n"
              "4 @box:3 box |lone /end\n");
    // Nested: the inner box closes and the outer one stays open.
    EXPECT_EQ(declarations_of(m, true),
              "4 @box:1 box #fff|outer /end box\n"
              "  1 A participant A\n"
              "  4 @box:2 box |inner /end box\n"
              "    1 B participant B\n"
              "  1 C participant C\n"
              "1 D participant D\n"
              "4  box |ghost /end box\n"
              "  1 E participant E\n"
              "4 @box:3 box |lone /end box\n");

    // A cycle of parents ends.
    m.boxes[0].parent_key = 2;
    // The first two boxes are now each other's parent. Following parents must stop within four
    // entries for three boxes; without following them the chain is just the box itself.
    EXPECT_LE(box_chain(m, &m.boxes[1], true).size(), m.boxes.size() + 1);
    EXPECT_EQ(box_chain(m, &m.boxes[1], false).size(), 1u);
}

}  // namespace
}  // namespace diagram::sequence
