/*
 * Checks how the trivia, placements and raw directives of a view are read from YAML and carried
 * through a whole canonical document. read_view_trivia fills three lists of the View and drops bad
 * items one at a time, with warnings, so one faulty item does not end the read. A value of the
 * wrong YAML shape is different: it throws.
 */
#include <gtest/gtest.h>

#include "model/canonical_yaml.hpp"
#include "model/view_trivia.hpp"

namespace model {
namespace {

// The three counts are sizes of the View's lists after the read, and the warnings must match in
// full and in order.
struct TriviaCase {
    const char* name;
    const char* view_yaml;
    std::size_t trivia;
    std::size_t placements;
    std::size_t directives;
    std::vector<std::string> warnings;
};

class TriviaRead : public ::testing::TestWithParam<TriviaCase> {};

TEST_P(TriviaRead, DropsBadItemsWithWarnings) {
    const TriviaCase& c = GetParam();
    View view;
    std::vector<std::string> warnings;
    read_view_trivia(YAML::Load(c.view_yaml), view, warnings);
    EXPECT_EQ(view.trivia.size(), c.trivia);
    EXPECT_EQ(view.placements.size(), c.placements);
    EXPECT_EQ(view.raw_directives.size(), c.directives);
    EXPECT_EQ(warnings, c.warnings);
}

// Words are case-sensitive, so Element and Before are unknown. A trivia item stops at its first
// fault: the odd kind after the bad slot is not reported. A placement checks both its statement
// and its next object, hence two warnings. An unknown dialect costs a directive its place but
// leaves a trivia item in. A placement may lack a scope, but not a statement or a next object.
// Values that are not sequences are passed over silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriviaRead,
    ::testing::Values(
        TriviaCase{"no_target", "trivia: [{text: x}]", 0, 0, 0, {"trivia anchor without a target"}},
        TriviaCase{"capital_target", "trivia: [{target: Element}]", 0, 0, 0, {"unknown trivia target: Element"}},
        TriviaCase{"bad_slot_stops_early", "trivia: [{target: element, slot: Before, kind: odd}]", 0, 0, 0,
                   {"unknown trivia slot: Before"}},
        TriviaCase{"bad_kind", "trivia: [{target: element, kind: odd}]", 0, 0, 0, {"unknown trivia kind: odd"}},
        TriviaCase{"unknown_dialect_kept", "trivia: [{target: element, kind: verbatim, verbatim: markdown}]", 1,
                   0, 0, {"unknown dialect: markdown"}},
        TriviaCase{"placement_scalar", "placements: [plain]", 0, 0, 0, {"placement without a next object"}},
        TriviaCase{"placement_two_warnings",
                   "placements: [{statement: {target: nope}, next: {kind: thing}}]", 0, 0, 0,
                   {"unknown trivia target: nope", "unknown next object kind: thing"}},
        TriviaCase{"placement_missing_statement", "placements: [{next: {kind: none}}]", 0, 0, 0,
                   {"trivia anchor without a target"}},
        TriviaCase{"placement_bad_scope",
                   "placements: [{statement: {target: element}, scope: {kind: room}, next: {kind: none}}]", 0, 0,
                   0, {"unknown scope object kind: room"}},
        TriviaCase{"placement_without_scope", "placements: [{statement: {target: element}, next: {kind: element}}]",
                   0, 1, 0, {}},
        TriviaCase{"directive_without_dialect", "raw_directives: [{id: a}, plain]", 0, 0, 0,
                   {"raw directive without a dialect", "raw directive without a dialect"}},
        TriviaCase{"directive_markdown", "raw_directives: [{dialect: markdown}]", 0, 0, 0,
                   {"unknown dialect: markdown"}},
        TriviaCase{"directive_empty_texts", "raw_directives: [{dialect: plantuml}]", 0, 0, 1, {}},
        TriviaCase{"not_sequences", "{trivia: 1, placements: {a: 1}, raw_directives: ~}", 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriviaRecords, RoundTripThroughADocumentKeepsEveryField) {
    CanonicalDocument doc;
    View view;
    view.id = "v";
    // The two records are opposites: one has a dialect, a scope and text with a line break, the
    // other leaves these empty but names an owner. Empty fields must come back equal as well.
    view.trivia = {
        {{TriviaTarget::end, "", ""}, TriviaSlot::body_end, TriviaKind::verbatim, "keep\nthis",
         diagram::text::Dialect::plantuml, "scope"},
        {{TriviaTarget::class_def, "owner", "part"}, TriviaSlot::before, TriviaKind::gap, "", std::nullopt, ""},
    };
    view.placements = {{{TriviaTarget::member, "c", "m"}, {ObjectKind::stream, "s"}, {ObjectKind::none, ""}}};
    view.raw_directives = {{"", "", diagram::text::Dialect::plantuml}, {"x", "%%{init}%%", diagram::text::Dialect::mermaid}};
    doc.add_view(view);
    const CanonicalReadResult back = read_canonical_yaml(write_canonical_yaml(doc).text);
    // Stop here if the read failed, since the view is fetched from the result below.
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_TRUE(back.warnings.empty());
    EXPECT_EQ(back.document.views().front(), view);
}

TEST(TriviaRecords, UnknownDialectIsWrittenWithoutVerbatimKey) {
    View view;
    std::vector<std::string> warnings;
    read_view_trivia(YAML::Load("trivia: [{target: element, kind: verbatim, verbatim: markdown, owner: ~}]"), view,
                     warnings);
    ASSERT_EQ(view.trivia.size(), 1u);
    // A null is read as the text null and not as an empty owner.
    EXPECT_EQ(view.trivia[0].anchor.owner, "null");
    // The item is kept, but its unknown dialect is not remembered, so there is nothing to write
    // under that key.
    EXPECT_FALSE(trivia_to_yaml(view.trivia[0])["verbatim"].IsDefined());
}

TEST(TriviaRecords, NonTextValueFailsTheRead) {
    View view;
    std::vector<std::string> warnings;
    // A sequence cannot be converted to text, and the error leaves read_view_trivia as an
    // exception, without becoming a warning.
    EXPECT_THROW(read_view_trivia(YAML::Load("trivia: [{target: element, text: [1]}]"), view, warnings),
                 YAML::Exception);
}

}  // namespace
}  // namespace model
