/*
 * Drives the state model builder by hand, with the calls a grammar would make: open a block, name
 * states, place them in the current block, close it, finish. While blocks are open, the member and
 * region lists are provisional; finish() settles them by the recorded placements, drops what no
 * longer belongs and sorts the statement records, so many checks come after it. The tests run with
 * the default options, where the latest block to mention a state takes it, and with PlantUML
 * options, where the first naming holds. Refused placements and odd input must leave a usable
 * model plus a diagnostic.
 */
#include "diagram/statediag/state_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::statediag {
namespace {

using parser::ParseErrorKind;
using parser::Severity;
using Strings = std::vector<std::string>;

// The pointer leads into the model's list and is good only until that list changes. Null means
// that no record exists, which some tests expect for blocks that were dropped or refused.
const CompositeInfo* composite(const StateDiagramModel& model, std::string_view id) {
    for (const CompositeInfo& c : model.composites) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

std::vector<std::string> messages(const StateDiagramModel& model) {
    std::vector<std::string> out;
    for (const parser::ParseError& e : model.diagnostics) out.push_back(e.message);
    return out;
}

// A builder over twenty numbered lines "l1" ... "l20".
struct Fixture {
    explicit Fixture(StateBuilderOptions options = {}) : builder(model, text(), options) {}

    // The text is a static string because callers get only a view of it. The two blanks before
    // each line are there for the diagnostics: a warning on one of these lines points at column 3,
    // its first visible character.
    static std::string_view text() {
        static const std::string lines = [] {
            std::string out;
            for (int i = 1; i <= 20; ++i) out += "  l" + std::to_string(i) + "\n";
            return out;
        }();
        return lines;
    }

    // Opens a block for id, mentions the children, closes it.
    void block(std::string_view id, const Strings& children, std::int32_t line = 1) {
        builder.open_composite(id, 0, line);
        for (const std::string& child : children) mention(child, line);
        builder.close_composite(false);
    }
    // The state is created first and then placed. The false marks a plain mention as opposed to an
    // explicit placement, a difference that matters under the PlantUML options.
    void mention(std::string_view id, std::int32_t line = 1) {
        builder.state(id, line);
        builder.place_in_current_block(id, false, line);
    }

    // The model must stay declared before the builder: members are constructed in this order, and
    // the builder works on the model it is given.
    StateDiagramModel model;
    StateModelBuilder builder;
};

// With these options the first naming keeps a state's place, blocks left without children or
// regions lose their record, and "." splits qualified names. The default options differ in all
// three.
constexpr StateBuilderOptions kPlantUml{true, true, "."};

Transition arrow(std::string from, std::string to) {
    Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

TEST(StateModelBuilderPlacement, LastMentionMovesAStateIntoItsLatestBlock) {
    Fixture f;
    f.mention("A");     // top level first
    f.block("B", {"A"});  // then in B
    f.mention("C");
    f.block("D", {"C"});
    f.mention("C");  // at the top again: stays in D
    f.block("E", {"F"});
    f.block("G", {"F"});  // E loses F
    f.builder.finish();
    EXPECT_EQ(composite(f.model, "B")->members, Strings{"A"});
    EXPECT_EQ(f.builder.placement_of("A")->parent, "B");
    EXPECT_EQ(composite(f.model, "D")->members, Strings{"C"});
    // E keeps its record although its only child moved on to G, because the default options do not
    // drop empty blocks.
    EXPECT_EQ(composite(f.model, "E")->members, Strings{});
    EXPECT_EQ(composite(f.model, "G")->members, Strings{"F"});
    EXPECT_EQ(composite(f.model, "G")->parent, "root");
    EXPECT_TRUE(f.model.diagnostics.empty());
}

TEST(StateModelBuilderPlacement, AStateCannotStandInsideItself) {
    Fixture f;
    f.mention("A", 1);
    f.builder.open_composite("A", 0, 1);
    f.mention("B", 2);
    f.builder.open_composite("B", 0, 2);
    // B already stands in A, so placing A in B would close a loop. The mention is refused with a
    // warning on its own line: A stays at the top level and B ends up without members.
    f.mention("A", 3);
    f.builder.close_composite(false);
    f.builder.close_composite(false);
    f.builder.finish();
    ASSERT_EQ(messages(f.model), Strings{"state 'A' cannot stand inside itself"});
    EXPECT_EQ(f.model.diagnostics[0].line, 3);
    EXPECT_EQ(f.model.diagnostics[0].column, 3);
    EXPECT_EQ(f.model.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
    EXPECT_EQ(f.builder.placement_of("A")->parent, "root");
    EXPECT_EQ(composite(f.model, "B")->parent, "A");
    EXPECT_EQ(composite(f.model, "B")->members, Strings{});
}

// A block reopened inside itself closes first; the members keep the order
// they were written in, as a rewrite in one block reads them.
TEST(StateModelBuilderPlacement, ABlockReopenedInsideItselfKeepsItsMemberOrder) {
    Fixture f;
    f.builder.open_composite("S", 0, 1);
    f.mention("b", 1);
    f.mention("a", 1);
    f.builder.open_composite("S", 0, 2);
    f.mention("c", 3);
    f.mention("b", 3);
    f.builder.close_composite(false);
    f.builder.close_composite(false);
    f.block("S", {"d"}, 4);
    f.builder.finish();
    // The second mention of b adds nothing and does not move it to the back. The three blocks give
    // b and a, then c, then d.
    EXPECT_EQ(composite(f.model, "S")->members, (Strings{"b", "a", "c", "d"}));
}

TEST(StateModelBuilderPlacement, AStateNamedLikeTheTopLevelMovesIntoABlock) {
    Fixture f;
    f.mention("root", 1);
    f.mention("X", 2);
    // The top level's scope also has the id "root", and X stands in it. A loop check that compared
    // ids alone would find "root" above X and refuse the move, so the state and the top level have
    // to be told apart.
    f.block("X", {"root"}, 3);
    f.builder.finish();
    EXPECT_TRUE(f.model.diagnostics.empty());
    EXPECT_EQ(f.builder.placement_of("root")->parent, "X");
}

TEST(StateModelBuilderPlacement, QualifiedNamesCannotCloseALoop) {
    Fixture f(kPlantUml);
    f.builder.resolve_qualified_name("A.B", 1, false);
    // The first name put B under A, so this one would put A under B. The placement is refused, but
    // the last part is still returned, so the statement that used the name can go on with A.
    EXPECT_EQ(f.builder.resolve_qualified_name("B.A", 2, true), "A");
    EXPECT_EQ(messages(f.model), Strings{"state 'A' cannot stand inside itself"});
    EXPECT_EQ(f.builder.placement_of("A")->parent, "root");
    f.builder.place_under("C", "C", 3, true);
    EXPECT_EQ(f.model.diagnostics.size(), 2u);
    // Refusing a state as its own parent leaves no placement at all, since C had none before. A,
    // by contrast, keeps the place at the top level that it got from the first name.
    EXPECT_EQ(f.builder.placement_of("C"), nullptr);
    f.builder.finish();
    EXPECT_EQ(composite(f.model, "B"), nullptr);  // the refused placement made none
    EXPECT_EQ(composite(f.model, "A")->members, Strings{"B"});
}

TEST(StateModelBuilderPlacement, PseudoStatesStayInEveryListThatHoldsThem) {
    Fixture f;
    f.builder.open_composite("A", 0, 1);
    const std::string start = f.builder.terminal_state(true, 1);
    f.builder.place_in_current_block(start, false, 1);
    f.builder.close_composite(false);
    f.builder.open_composite("B", 0, 2);
    f.builder.place_in_current_block(start, false, 2);
    f.builder.close_composite(false);
    f.builder.finish();
    EXPECT_EQ(start, "[*]_start_A");
    EXPECT_EQ(composite(f.model, "A")->members, Strings{start});
    EXPECT_EQ(composite(f.model, "B")->members, Strings{start});
    // No placement is recorded for a pseudo-state, so finish() has nothing that would take it out
    // of either block. An ordinary state would end in B alone.
    EXPECT_EQ(f.builder.placement_of(start), nullptr);
    EXPECT_TRUE(is_pseudo_or_history_id("[*]"));
    EXPECT_TRUE(is_pseudo_or_history_id("[H*]_A"));
    // A history marker counts only with its owner suffix, whereas the bare "[*]" above is accepted
    // as it is.
    EXPECT_FALSE(is_pseudo_or_history_id("[H]"));
}

TEST(StateModelBuilderPlacement, HistoryOfACompositeNamedRootStaysApartFromTheTopLevel) {
    Fixture f(kPlantUml);
    const std::string top = f.builder.history_state(false, 1, "");
    f.builder.open_composite("root", 0, 2);
    // The natural id for this state would be "[H]_root", which the top level's history already
    // holds. The composite's history therefore gets another id and one warning. Asking again,
    // inside the block or by the owner's name, must return that same id and warn no more.
    const std::string inner = f.builder.history_state(false, 3, "");
    EXPECT_EQ(f.builder.history_state(false, 4, ""), inner);  // one owner, one id
    f.builder.close_composite(false);
    EXPECT_EQ(f.builder.history_state(false, 5, "root"), inner);  // named owner: the composite
    EXPECT_EQ(f.builder.history_state(false, 6, ""), top);
    EXPECT_EQ(top, "[H]_root");
    EXPECT_NE(inner, top);
    EXPECT_TRUE(is_history_state_id(inner));
    EXPECT_EQ(messages(f.model), Strings{"pseudo-state id '[H]_root' already names another state; this one is '" +
                                         inner + "'"});
    EXPECT_EQ(f.model.diagnostics[0].line, 3);
}

TEST(StateModelBuilderPlacement, FirstNamingKeepsTheFirstExplicitPlace) {
    Fixture f(kPlantUml);
    // A plain mention never moves a placed state.
    f.mention("A", 1);
    f.block("X", {"A"}, 2);
    EXPECT_EQ(f.builder.placement_of("A")->parent, "root");
    // The first explicit placement in region 0 moves it; later ones are ignored.
    f.builder.open_composite("Y", 0, 3);
    // The true marks an explicit placement. A was first only mentioned at the top level, so this
    // one may move it to Y; after that its place is settled and the explicit placement in Z does
    // nothing, without a warning.
    f.builder.place_in_current_block("A", true, 3);
    f.builder.close_composite(false);
    f.builder.open_composite("Z", 0, 4);
    f.builder.place_in_current_block("A", true, 4);
    f.builder.close_composite(false);
    EXPECT_EQ(f.builder.placement_of("A")->parent, "Y");
    // A later region refuses the move with a warning.
    f.mention("B", 5);
    f.builder.open_composite("W", 0, 6);
    // The separator puts the following placement into the second region. That is what makes the
    // difference for B: the same call in the first region would have moved it, as it did with A.
    f.builder.start_region(RegionAxis::Stacked);
    f.builder.place_in_current_block("B", true, 7);
    f.builder.close_composite(false);
    EXPECT_EQ(f.builder.placement_of("B")->parent, "root");
    f.builder.finish();
    EXPECT_EQ(messages(f.model), Strings{"state 'B' named elsewhere first cannot move into a later region"});
    // X and Z lost every child and had no regions: dropped.
    EXPECT_EQ(composite(f.model, "X"), nullptr);
    EXPECT_EQ(composite(f.model, "Z"), nullptr);
    ASSERT_NE(composite(f.model, "Y"), nullptr);
    // W has no children either, since B was refused, but its separator gave it regions and so its
    // record is kept.
    EXPECT_EQ(composite(f.model, "W")->region_axis, RegionAxis::Stacked);
}

TEST(StateModelBuilderPlacement, EmptyBlocksKeepARecordOnlyInMermaid) {
    Fixture mermaid;
    mermaid.block("A", {});
    EXPECT_NE(composite(mermaid.model, "A"), nullptr);
    Fixture plantuml(kPlantUml);
    plantuml.block("A", {});
    EXPECT_EQ(composite(plantuml.model, "A"), nullptr);
}

TEST(StateModelBuilderRegions, SeparatorsMakeRegionsSettledByPlacement) {
    Fixture f;
    f.builder.open_composite("C", 0, 1);
    // Region keys count from 1, and the first region has its key before any separator is seen.
    EXPECT_EQ(f.builder.current_region_key(), "@region:C/r1");
    f.mention("a");
    f.mention("b");
    f.builder.start_region(RegionAxis::None);
    EXPECT_EQ(f.builder.current_region_key(), "@region:C/r2");
    f.mention("c");
    f.builder.close_composite(false);
    // The later block takes b away from C. C's lists still hold b until finish() compares them
    // with the placements and removes it from the members and from the first region.
    f.block("D", {"b"});
    f.builder.finish();
    EXPECT_EQ(f.builder.current_region_key(), "");
    const CompositeInfo* c = composite(f.model, "C");
    EXPECT_EQ(c->members, (Strings{"a", "c"}));
    EXPECT_EQ(c->regions, (std::vector<Strings>{{"a"}, {"c"}}));
}

TEST(StateModelBuilderRegions, ChildMentionedAgainAfterASeparatorEndsInItsPlacedRegion) {
    Fixture f;
    f.builder.open_composite("C", 0, 1);
    f.mention("a");
    f.builder.start_region(RegionAxis::None);
    f.mention("b");
    f.builder.start_region(RegionAxis::None);
    f.mention("a");  // its placement moves to the third region
    f.builder.close_composite(false);
    // Before the closing pass the first region holds a, the third a too.
    EXPECT_EQ(composite(f.model, "C")->regions, (std::vector<Strings>{{"a"}, {"b"}, {"a"}}));
    f.builder.finish();
    // The emptied first region keeps its slot, so the others do not change their numbers.
    EXPECT_EQ(composite(f.model, "C")->regions, (std::vector<Strings>{{}, {"b"}, {"a"}}));
    // Members follow the regions, as the writers write them.
    EXPECT_EQ(composite(f.model, "C")->members, (Strings{"b", "a"}));
}

TEST(StateModelBuilderRegions, ASecondBlockNumbersItsRegionsOn) {
    Fixture f;
    for (const auto& [first, second] : {std::pair{"a", "b"}, std::pair{"c", "d"}}) {
        f.builder.open_composite("C", 0, 1);
        f.mention(first);
        f.builder.start_region(RegionAxis::None);
        f.mention(second);
        f.builder.close_composite(false);
    }
    // Placements count regions from 0 and across all blocks of the same id. The first block used 0
    // and 1, so the second starts at 2 instead of adding to the regions already there.
    EXPECT_EQ(f.builder.placement_of("c")->region, 2);
    EXPECT_EQ(f.builder.placement_of("d")->region, 3);
    f.builder.finish();
    EXPECT_EQ(f.model.composites.size(), 1u);
    EXPECT_EQ(composite(f.model, "C")->regions, (std::vector<Strings>{{"a"}, {"b"}, {"c"}, {"d"}}));
}

TEST(StateModelBuilderBlocks, BlocksOfOneIdMergeIntoTheFirstRecord) {
    Fixture f;
    f.block("A", {"a", "b"}, 1);
    f.builder.open_composite("A", 0, 5);
    f.mention("b", 6);
    f.mention("c", 6);
    f.builder.set_direction(Direction::left_right);
    f.builder.close_composite(false);
    f.block("A", {"d"}, 9);  // the diagram's direction: the block's own stays
    f.builder.finish();
    ASSERT_EQ(f.model.composites.size(), 1u);
    const CompositeInfo& merged = f.model.composites[0];
    // The second mention of b adds no second entry. The record keeps the line of the first block,
    // 1, and takes its direction from the second block, the only one that set it.
    EXPECT_EQ(merged.members, (Strings{"a", "b", "c", "d"}));
    EXPECT_EQ(merged.line, 1);
    EXPECT_EQ(merged.direction, Direction::left_right);
    EXPECT_EQ(merged.parent, "root");
}

TEST(StateModelBuilderRegions, UnlistedChildGoesToTheNearestRegion) {
    Fixture f;
    CompositeInfo c;
    c.id = "C";
    c.members = {"x", "y"};
    c.regions = {{}, {}};
    f.builder.add_composite(c);
    // Region 5 does not exist, as C has only regions 0 and 1, so finishing puts x into the last
    // one. The record is entered by hand because opening and closing blocks would not produce such
    // a mismatch here.
    f.builder.record_placement("x", StatePlacement{"C", 0, 5, false}, 1);
    f.builder.finish_composites();
    const CompositeInfo* result = composite(f.model, "C");
    // y has no placement: it is no child of C any more.
    EXPECT_EQ(result->members, Strings{"x"});
    EXPECT_EQ(result->regions, (std::vector<Strings>{{}, {"x"}}));
}

TEST(StateModelBuilderBlocks, NinthNestedBlockIsRefusedAndItsBraceClosesNothingElse) {
    Fixture f;
    for (int depth = 1; depth <= 8; ++depth) {
        const std::string id = "S" + std::to_string(depth);
        // Mentioning the state before opening its block places it in the block around it, which
        // makes a chain eight deep. S1 is opened directly at the top level.
        if (depth > 1) f.mention(id, depth);
        EXPECT_TRUE(f.builder.open_composite(id, 0, depth)) << depth;
    }
    // Eight open blocks are the limit. A refused block still creates its state, but it opens no
    // scope; the builder counts it so that its closing brace can be matched later.
    EXPECT_FALSE(f.builder.open_composite("S9", 0, 9));
    EXPECT_FALSE(f.builder.open_composite("S10", 0, 10));  // inside the refused one: no second warning
    ASSERT_EQ(f.model.diagnostics.size(), 1u);
    const parser::ParseError& e = f.model.diagnostics[0];
    EXPECT_EQ(e.message, "state nesting depth limit exceeded");
    EXPECT_EQ(e.line, 9);
    EXPECT_EQ(e.column, 0);
    EXPECT_EQ(e.kind, ParseErrorKind::PartiallyRead);
    EXPECT_NE(f.builder.find_state("S9"), nullptr);
    // These two closes only use up the count of refused blocks. If they closed real ones, S8 and
    // S7 would end here and "inner" would land in the wrong block.
    f.builder.close_composite(false);  // S10's brace
    f.builder.close_composite(false);  // S9's brace
    EXPECT_EQ(f.builder.current_scope().id, "S8");
    f.mention("inner", 11);
    while (f.builder.has_open_blocks()) f.builder.close_composite(false);
    f.builder.finish();
    EXPECT_EQ(composite(f.model, "S9"), nullptr);
    EXPECT_EQ(composite(f.model, "S8")->members, Strings{"inner"});
    EXPECT_EQ(f.model.composites.size(), 8u);
    // Records are added as blocks close, so the innermost one comes first.
    EXPECT_EQ(f.model.composites.front().id, "S8");  // nested first
    EXPECT_TRUE(f.builder.has_composite("S1"));
    EXPECT_FALSE(f.builder.has_composite("S9"));
}

TEST(StateModelBuilderBlocks, TextEndingInsideBlocksWarnsOnceAtTheOuterBlock) {
    StateDiagramModel model;
    const std::string text = "stateDiagram-v2\nx\n  state A {\n  y\n    state B {\n    z";
    StateModelBuilder builder(model, text);
    builder.open_composite("A", 0, 3);
    builder.open_composite("B", 0, 5);
    while (builder.has_open_blocks()) builder.close_composite(true);
    builder.finish();
    ASSERT_EQ(model.diagnostics.size(), 1u);
    const parser::ParseError& e = model.diagnostics[0];
    EXPECT_EQ(e.message, "unclosed state block: state A {");
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.end_line, 6);
    EXPECT_EQ(e.kind, ParseErrorKind::SwallowedBlock);
    EXPECT_NE(composite(model, "A"), nullptr);
    EXPECT_NE(composite(model, "B"), nullptr);
}

TEST(StateModelBuilderBlocks, AnnotatedStateOpeningABlockIsAnError) {
    Fixture f;
    // The fork settings have to be in place before the block opens, since opening is what detects
    // the clash. The block wins: it opens, while kind and stereotype are reset and the state
    // becomes framed. The diagnostic is an error, so the model no longer counts as read without
    // errors.
    StateInfo& fork = f.builder.state("F", 2);
    fork.kind = StateKind::Fork;
    fork.stereotype = "fork";
    EXPECT_TRUE(f.builder.open_composite("F", 1, 2));
    f.builder.close_composite(false);
    ASSERT_EQ(f.model.diagnostics.size(), 1u);
    EXPECT_EQ(f.model.diagnostics[0].message, "State 'F' declared as annotation and compound simultaneously");
    EXPECT_EQ(f.model.diagnostics[0].severity, Severity::Error);
    EXPECT_EQ(f.model.diagnostics[0].kind, ParseErrorKind::Syntax);
    EXPECT_FALSE(f.model.read_without_errors());
    const StateInfo* state = f.builder.find_state("F");
    EXPECT_EQ(state->kind, StateKind::Normal);
    EXPECT_EQ(state->stereotype, "");
    EXPECT_TRUE(state->framed);
}

TEST(StateModelBuilderBlocks, DirectionsOfTheTopAndOfABlock) {
    Fixture f;
    f.builder.set_direction(Direction::left_right);
    f.builder.open_composite("A", 0, 1);
    EXPECT_EQ(f.builder.current_scope().direction, Direction::left_right);
    // The block starts with the diagram's direction and this call changes only the block, so the
    // model's own direction must still be left to right at the end.
    f.builder.set_direction(Direction::bottom_top);
    f.builder.close_composite(false);
    f.builder.open_composite("A", 0, 2);  // same as the diagram: the stored one stays
    f.builder.close_composite(false);
    EXPECT_EQ(f.model.direction, Direction::left_right);
    EXPECT_EQ(composite(f.model, "A")->direction, Direction::bottom_top);
}

TEST(StateModelBuilderNames, QualifiedNamesPlaceEachPartUnderTheOneBefore) {
    Fixture f(kPlantUml);
    EXPECT_EQ(f.builder.resolve_qualified_name("A.B.C", 2, false), "C");
    for (const char* id : {"A", "B", "C"}) EXPECT_NE(f.builder.find_state(id), nullptr) << id;
    EXPECT_EQ(composite(f.model, "A")->members, Strings{"B"});
    EXPECT_EQ(composite(f.model, "B")->members, Strings{"C"});
    // Only the first part of the name joins the block where the name was written. B and C appear
    // there no more, as they stand under A and B.
    EXPECT_EQ(f.builder.current_scope().children, Strings{"A"});
    // B stands in A: naming it under X is refused.
    EXPECT_EQ(f.builder.resolve_qualified_name("X.B", 3, false), "B");
    EXPECT_EQ(messages(f.model), Strings{"state 'B' already stands outside 'X'"});
    EXPECT_EQ(f.builder.placement_of("B")->parent, "A");
    // The last part may take a state only mentioned so far.
    f.mention("M", 4);
    EXPECT_EQ(f.builder.resolve_qualified_name("A.M", 4, true), "M");
    EXPECT_EQ(f.builder.placement_of("M")->parent, "A");
    EXPECT_EQ(f.model.diagnostics.size(), 1u);
    // A history endpoint may name its composite.
    using parser::statediag::Endpoint;
    using parser::statediag::EndpointKind;
    EXPECT_EQ(f.builder.resolve_endpoint(Endpoint{EndpointKind::History, {}, "A.B"}, false, 5), "[H]_B");
    EXPECT_EQ(f.builder.find_state("[H]_B")->kind, StateKind::History);
    // Without a separator a name is itself.
    Fixture mermaid;
    EXPECT_EQ(mermaid.builder.resolve_qualified_name("A.B", 1, false), "A.B");
    EXPECT_TRUE(mermaid.model.states.empty());
}

TEST(StateModelBuilderNames, PlaceUnderAnOpenBlockAddsTheChildThere) {
    Fixture f(kPlantUml);
    f.builder.open_composite("P", 0, 1);
    f.builder.open_composite("Q", 0, 2);
    f.builder.state("k", 3);
    f.builder.place_under("P", "k", 3, false);
    // Index 0 is the top level, so index 1 is P. The child must go to P's still open scope and
    // carry P's block serial, not those of Q, which is the innermost block at this moment.
    EXPECT_EQ(f.builder.open_scopes()[1].children, Strings{"k"});
    EXPECT_EQ(f.builder.placement_of("k")->block_serial, 1);
    EXPECT_TRUE(f.builder.placement_of("k")->explicit_);
}

TEST(StateModelBuilderEndpoints, MarkersMakeTheBlocksPseudoStates) {
    Fixture f;
    using parser::statediag::Endpoint;
    using parser::statediag::EndpointKind;
    // The same marker makes an end or a start depending on the flag: false stands for the target
    // side of an arrow, true for the source side.
    EXPECT_EQ(f.builder.resolve_endpoint(Endpoint{EndpointKind::Terminal, {}, {}}, false, 1), "[*]_end_root");
    EXPECT_EQ(f.builder.find_state("[*]_end_root")->kind, StateKind::End);
    f.builder.open_composite("A", 0, 2);
    f.builder.start_region(RegionAxis::None);
    // In a later region the start id gets the region's index counted from 0, so the second region
    // gives "_r1". The history id below has no such suffix: a composite has one deep history
    // whatever the region.
    EXPECT_EQ(f.builder.resolve_endpoint(Endpoint{EndpointKind::Terminal, {}, {}}, true, 3), "[*]_start_A_r1");
    EXPECT_EQ(f.builder.find_state("[*]_start_A_r1")->kind, StateKind::Start);
    EXPECT_EQ(f.builder.resolve_endpoint(Endpoint{EndpointKind::DeepHistory, {}, {}}, true, 3), "[H*]_A");
    EXPECT_EQ(f.builder.find_state("[H*]_A")->kind, StateKind::DeepHistory);
    EXPECT_EQ(f.builder.resolve_endpoint(Endpoint{EndpointKind::Named, "S", {}}, true, 4), "S");
    EXPECT_NE(f.builder.find_state("S"), nullptr);
    // Pseudo-states own no line.
    EXPECT_EQ(f.model.state_line_ids.size(), 2u);
}

TEST(StateModelBuilderLines, StatementRecordsClaimLinesAndSortStably) {
    Fixture f;
    f.builder.record_statement(5, 5, "five", false);
    f.builder.record_statement(3, 3, "three-a", false);
    f.builder.record_statement(3, 4, "three-b", false);  // line 3 claimed: no record
    f.builder.record_statement(4, 6, "four", false);
    f.builder.record_statement(0, 2, "none", false);
    // A statement over several lines gives two records with one key, for the first and the last
    // line, and only the second is marked as closing a block.
    f.builder.record_multiline_statement(10, 12, "multi");
    f.builder.open_composite("A", 0, 14);
    f.builder.record_statement(15, 15, "inner", false);
    f.builder.close_block_line(16);
    f.builder.close_block_line(16);
    f.builder.close_composite(false);
    f.builder.close_block_line(17);  // at the top: nothing
    f.builder.finish();
    std::vector<std::pair<int, std::string>> got;
    for (const text::StatementSpan& s : f.model.statement_lines) got.emplace_back(s.first_line, s.key);
    const std::vector<std::pair<int, std::string>> want{{3, "three-a"}, {4, "four"},  {5, "five"}, {10, "multi"},
                                                        {12, "multi"},  {15, "inner"}, {16, "A"}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(f.builder.is_line_accounted(6));
    EXPECT_FALSE(f.builder.is_line_accounted(7));
    EXPECT_FALSE(f.model.statement_lines[3].closes_block);
    EXPECT_TRUE(f.model.statement_lines[4].closes_block);
    EXPECT_EQ(f.model.statement_lines[5].parent_key, "A");
    EXPECT_TRUE(f.model.statement_lines[6].closes_block);
    EXPECT_EQ(f.model.statement_lines[6].parent_key, "");
}

TEST(StateModelBuilderLines, EqualFirstLinesKeepTheirOrder) {
    StateDiagramModel model;
    model.statement_lines = {{5, 5, "a", "a", "", false}, {3, 3, "b", "b", "", false}, {3, 3, "c", "c", "", false}};
    StateModelBuilder builder(model, "");
    builder.finish();
    std::vector<std::string> keys;
    for (const text::StatementSpan& s : model.statement_lines) keys.push_back(s.key);
    EXPECT_EQ(keys, (Strings{"b", "c", "a"}));
}

TEST(StateModelBuilderLines, LineOwnersOfStatesAndBlocks) {
    Fixture f;
    f.builder.state("A", 2);
    f.builder.state("B", 2);  // line 2 has its owner
    f.builder.state("A", 3);  // known: nothing
    f.builder.state("C", 0);
    { LineOwnerGuard at_root = f.builder.line_owner_guard(4); }
    f.builder.open_composite("K", 0, 5);
    { LineOwnerGuard guard = f.builder.line_owner_guard(6); }
    { LineOwnerGuard none = f.builder.line_owner_guard(0); }
    {
        // A guard does its work when it goes out of scope, hence the braces around each one. A
        // disarmed guard leaves its line without an owner.
        LineOwnerGuard disarmed = f.builder.line_owner_guard(7);
        disarmed.disarm();
    }
    const std::unordered_map<std::int32_t, std::string> want{{1, "A"}, {4, "K"}, {5, "K"}};
    EXPECT_EQ(f.model.state_line_ids, want);
}

TEST(StateModelBuilderLines, WarningColumns) {
    StateDiagramModel model;
    StateModelBuilder builder(model, "  x\n\t \nb");
    for (int line : {1, 2, 3, 0, 9}) builder.add_warning(line, "m");
    std::vector<int> columns;
    for (const parser::ParseError& e : model.diagnostics) {
        columns.push_back(e.column);
        EXPECT_EQ(e.kind, ParseErrorKind::PartiallyRead);
        EXPECT_EQ(e.end_line, 0);
    }
    EXPECT_EQ(columns, (std::vector<int>{3, 0, 1, 0, 0}));
}

TEST(StateModelBuilderLines, PartiallyReadOncePerCoveredLine) {
    StateDiagramModel model;
    StateModelBuilder builder(model, "A x y\nB");
    builder.add_partially_read_warning(1, 3);
    builder.add_partially_read_warning(1, 5);
    ASSERT_EQ(model.diagnostics.size(), 1u);
    EXPECT_EQ(model.diagnostics[0].message, "statement not fully read: A x y");
}

TEST(StateModelBuilderTransitions, LineKeysAndNotesOnLinks) {
    Fixture f;
    // There is no transition yet that could take the note, so the call reports failure.
    EXPECT_FALSE(f.builder.attach_link_note(LinkNote{"early", NoteSide::Floating, ""}, 1, 1));
    EXPECT_EQ(f.builder.add_transition(arrow("A", "B"), 4), 0u);
    EXPECT_EQ(f.builder.add_transition(arrow("B", "C"), 4), 1u);
    f.builder.add_transition(arrow("C", "D"), 0);
    EXPECT_EQ(f.model.transition_line_keys, (std::unordered_map<std::int32_t, std::string>{{3, "A->B"}}));
    EXPECT_EQ(f.builder.last_transition_info(), (std::pair<std::size_t, bool>{2, true}));
    // The three notes go to the same, latest transition, and each replaces the one before. The
    // warning points at the lines of the lost note, 5 to 6, and names the line of its successor;
    // three notes give two warnings, and "n9" remains.
    for (int line : {5, 7, 9}) {
        EXPECT_TRUE(f.builder.attach_link_note(LinkNote{"n" + std::to_string(line), NoteSide::Floating, ""}, line,
                                               line + 1));
    }
    EXPECT_EQ(f.model.transitions[2].note->text, "n9");
    ASSERT_EQ(f.model.diagnostics.size(), 2u);
    EXPECT_EQ(f.model.diagnostics[0].message, "note on link replaced by the note on line 7");
    EXPECT_EQ(f.model.diagnostics[0].line, 5);
    EXPECT_EQ(f.model.diagnostics[0].end_line, 6);
    EXPECT_EQ(f.model.diagnostics[1].message, "note on link replaced by the note on line 9");
}

TEST(StateModelBuilderNotes, NotesAreStampedAndFoundByAlias) {
    Fixture f;
    for (const char* id : {"a", "b", "c"}) f.builder.state(id, 0);
    StateNote note;
    note.alias = "N";
    const std::size_t first = f.builder.add_note(note);
    EXPECT_EQ(first, 0u);
    // The note remembers how many states existed when it was added, here the three created above.
    EXPECT_EQ(f.model.notes[0].state_count, 3u);
    const std::size_t second = f.builder.add_note(note);
    f.builder.register_note_alias("N", first);
    f.builder.register_note_alias("N", second);
    EXPECT_TRUE(f.builder.has_note_alias("N"));
    // The alias was registered for both notes and the later registration holds, so only the second
    // note gets the target. The unknown alias in the next call is ignored.
    f.builder.set_note_target("N", "a");
    f.builder.set_note_target("missing", "b");
    EXPECT_EQ(f.model.notes[0].target, "");
    EXPECT_EQ(f.model.notes[1].target, "a");
    f.builder.note_read_line(8);
    EXPECT_TRUE(f.builder.is_line_accounted(8));
    EXPECT_EQ(f.model.consumed_lines, (std::vector<std::int32_t>{8}));
}

TEST(StateModelBuilderComments, DirectivesCommentsAndTrailingNotes) {
    StateDiagramModel model;
    const std::string text = "%%{init: {\"theme\": \"dark\"}}%%\nA %% tail\n%%{wrap}%%";
    StateModelBuilder builder(model, text);
    parser::statediag::StateCursor cursor(text, parser::statediag::StateLexMode::Mermaid);
    // Only comment tokens reach the builder; the other tokens just move the cursor on. The builder
    // also needs the cursor's mode, because the same characters are treated differently in the two
    // languages.
    for (auto t = parser::statediag::next_token(cursor); t.kind != parser::statediag::TokenKind::End;
         t = parser::statediag::next_token(cursor)) {
        if (t.kind == parser::statediag::TokenKind::Comment) builder.record_comment(t, cursor.mode());
    }
    std::vector<std::pair<int, std::string>> lines;
    for (const text::StatementSpan& s : model.statement_lines) lines.emplace_back(s.first_line, s.key);
    EXPECT_EQ(lines, (std::vector<std::pair<int, std::string>>{{1, "@header"}, {3, "@directive:d1"}}));
    EXPECT_NE(model.front_matter.find("dark"), std::string::npos);
    ASSERT_EQ(model.config_entries.size(), 1u);
    ASSERT_EQ(model.comments.size(), 1u);
    EXPECT_EQ(model.comments[0].line, 2);
    EXPECT_EQ(model.comments[0].text, "tail");
    EXPECT_TRUE(model.comments[0].statement_bound);
    EXPECT_TRUE(model.diagnostics.empty());

    // PlantUML: a trailing comment gets a note; a block comment loses its marks.
    StateDiagramModel plantuml;
    // The cursor and the builder both work on views of this string, so it must outlive them.
    const std::string uml = "A %% x\n/' y '/";
    StateModelBuilder puml(plantuml, uml);
    parser::statediag::StateCursor pc(uml, parser::statediag::StateLexMode::PlantUml);
    for (auto t = parser::statediag::next_token(pc); t.kind != parser::statediag::TokenKind::End;
         t = parser::statediag::next_token(pc)) {
        if (t.kind == parser::statediag::TokenKind::Comment) puml.record_comment(t, pc.mode());
    }
    ASSERT_EQ(plantuml.diagnostics.size(), 1u);
    EXPECT_EQ(plantuml.diagnostics[0].kind, ParseErrorKind::Note);
    ASSERT_EQ(plantuml.comments.size(), 2u);
    EXPECT_EQ(plantuml.comments[1].text, " y ");
}

TEST(StateModelBuilder, NewModelReadsWithoutErrors) {
    StateDiagramModel model;
    EXPECT_TRUE(model.read_without_errors());
    StateModelBuilder builder(model, "");
    EXPECT_TRUE(builder.at_root());
    EXPECT_EQ(builder.current_scope().id, "root");
    builder.close_composite(false);  // nothing open: nothing happens
    builder.finish();
    EXPECT_TRUE(model.states.empty());
    EXPECT_TRUE(model.composites.empty());
    EXPECT_TRUE(model.diagnostics.empty());
}

}  // namespace
}  // namespace diagram::statediag
