/*
 * Checks what conversion_report says about one view written in a given dialect, and what a project
 * scope snapshot keeps. The read helper turns diagram text into a document, whose first view is
 * then converted; the name lists, places and groups of the reports are flattened into strings, so
 * that one comparison covers content and order. For an activity view written as PlantUML the
 * report's names come from reading the text back, while the other conversions are held against the
 * plan that write_view_with_trivia returns.
 */
#include "app/printing/conversion_report.hpp"

#include <gtest/gtest.h>

#include <random>

#include "app/app_state.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/reading/read_text.hpp"

namespace app {
namespace {

using diagram::text::Dialect;

// The fixed seed makes each call draw the same random numbers, so a document does not vary between
// runs. ASSERT macros need a function returning void, so a failed reading is recorded with EXPECT
// and an empty document is returned.
model::CanonicalDocument read(const std::string& text, const std::string& path) {
    std::mt19937 random(7);
    ReadingOptions options;
    options.document_path = path;
    TextReading reading = read_and_adopt_text(text, path, options, random, {});
    EXPECT_TRUE(reading.document.has_value()) << text;
    return reading.document ? std::move(*reading.document) : model::CanonicalDocument{};
}

// Ends each name with a semicolon, so a, b gives a;b; and an empty list gives an empty string. The
// order counts in a comparison.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += name + ";";
    return out;
}

TEST(ConversionReport, ListsWhatTheWrittenTextHolds) {
    const model::CanonicalDocument flow = read("flowchart TD\n    A --> B\n    C\n", "doc.mmd");
    // Held by reference, so the document must outlive its use and its views must not change
    // meanwhile.
    const std::string& view = flow.views().front().id;
    for (const Dialect dialect : {Dialect::mermaid, Dialect::plantuml}) {
        const std::optional<ConversionReport> report = conversion_report(flow, view, dialect, {});
        ASSERT_TRUE(report.has_value());
        // The same conversion twice gives the same report.
        const std::optional<ConversionReport> again = conversion_report(flow, view, dialect, {});
        EXPECT_EQ(joined(again->written_elements), joined(report->written_elements));
        EXPECT_EQ(joined(again->written_relationships), joined(report->written_relationships));
    }

    const model::CanonicalDocument er = read("erDiagram\n    CUSTOMER ||--o{ ORDER : places\n", "doc.mmd");
    // The same ER view has a report in Mermaid and none in PlantUML, so the missing report comes
    // from the dialect and not from the document. An unknown view id gives none either.
    EXPECT_TRUE(conversion_report(er, er.views().front().id, Dialect::mermaid, {}).has_value());
    EXPECT_FALSE(conversion_report(er, er.views().front().id, Dialect::plantuml, {}).has_value());
    EXPECT_FALSE(conversion_report(er, "missing", Dialect::mermaid, {}).has_value());
}

// Writes each place as key|home|before; in list order.
std::string places_of(const std::vector<diagram::text::StatementPlace>& places) {
    std::string out;
    for (const auto& p : places) out += p.key + "|" + p.home + "|" + p.before + ";";
    return out;
}

// Closes each region with a slash, which keeps the split between regions visible: a block g with
// regions a, b and c becomes g:a;b;/c;/ and not the same string as one region holding all three.
std::string groups_of(const std::vector<diagram::text::BlockMembers>& groups) {
    std::string out;
    for (const auto& g : groups) {
        out += g.block + ":";
        for (const auto& region : g.regions) out += joined(region) + "/";
    }
    return out;
}

// Seven objects come out of this text: start, Pick, the condition, Ship, Bill, stop and the merge
// that endif stands for. Seven flows join them.
const char* const kActivity =
    "@startuml\n"
    "start\n"
    ":Pick;\n"
    "if (paid?) then (yes)\n"
    "  :Ship;\n"
    "else (no)\n"
    "  :Bill;\n"
    "endif\n"
    "stop\n"
    "@enduml\n";

// An activity view converted to PlantUML reports what its text reads back
// as: the objects that come back alike, by their statement keys; in every
// other conversion the writer's account stands.
TEST(ConversionReport, ActivityViewsReportWhatTheirTextReadsBack) {
    const model::CanonicalDocument activity = read(kActivity, "doc.puml");
    const std::string& view = activity.views().front().id;
    const std::optional<ConversionReport> report = conversion_report(activity, view, Dialect::plantuml, {});
    ASSERT_TRUE(report.has_value());
    // The number in a key is the object's place in the list. The merge takes 3, ahead of the two
    // branch actions, so Ship is action_4 and Bill is action_5.
    EXPECT_EQ(joined(report->written_elements), "start_0;action_1;if_2;merge_3;action_4;action_5;stop_6;");
    // A flow with a label is keyed by it, as yes and no are; the others are keyed by the names of
    // their two ends.
    EXPECT_EQ(joined(report->written_relationships),
              "@relation:start-to-pick;@relation:pick-to-paid;@relation:yes;@relation:ship-to-merge-3;@relation:no;"
              "@relation:bill-to-merge-3;@relation:merge-3-to-stop;");
    const std::optional<ConversionReport> again = conversion_report(activity, view, Dialect::plantuml, {});
    EXPECT_EQ(joined(again->written_elements), joined(report->written_elements));
    EXPECT_EQ(joined(again->written_relationships), joined(report->written_relationships));

    // A description the activity text cannot hold does not come back: the
    // action is left out, its flows and the writer's groups and places stay.
    model::CanonicalDocument described = activity;
    // Walks the unedited document while changing the copy, whose elements have the same ids. The
    // view id taken from the first document fits the copy for the same reason.
    for (const model::Element& e : activity.elements())
        if (e.name == "Ship") described.find_mutable_element(e.id)->description = "by post";
    const std::optional<ConversionReport> fewer = conversion_report(described, view, Dialect::plantuml, {});
    ASSERT_TRUE(fewer.has_value());
    // Just action_4 is missing; the later keys keep their numbers, so a gap in the numbering is
    // expected here.
    EXPECT_EQ(joined(fewer->written_elements), "start_0;action_1;if_2;merge_3;action_5;stop_6;");
    EXPECT_EQ(joined(fewer->written_relationships), joined(report->written_relationships));
    const std::optional<ViewWriting> writing = write_view_with_trivia(described, view, Dialect::plantuml, {});
    ASSERT_TRUE(writing.has_value());
    // Places and groups are the writer's own, not cut down to what came back, so they are compared
    // with the plan of a separate writing of the same view.
    EXPECT_EQ(places_of(fewer->places), places_of(writing->plan.string_triples));
    EXPECT_EQ(groups_of(fewer->grouped_entries), groups_of(writing->plan.grouped_names));

    // No round trip in Mermaid, nor for a flowchart printed as PlantUML.
    const model::CanonicalDocument flow = read("flowchart TD\n    A --> B\n    C\n", "doc.mmd");
    struct Case {
        const model::CanonicalDocument* document;
        Dialect dialect;
    };
    // The described activity in Mermaid still lists Ship if the writer does, because nothing is
    // read back there. The flowchart shows that PlantUML alone does not bring on the round trip.
    for (const Case& c : {Case{&described, Dialect::mermaid}, Case{&flow, Dialect::plantuml}}) {
        const std::string& id = c.document->views().front().id;
        const std::optional<ConversionReport> plain = conversion_report(*c.document, id, c.dialect, {});
        std::optional<ViewWriting> written = write_view_with_trivia(*c.document, id, c.dialect, {});
        ASSERT_TRUE(plain.has_value() && written.has_value());
        // The plan's name_list and second_name_list are what the report calls written elements and
        // written relationships.
        EXPECT_EQ(joined(plain->written_elements), joined(written->plan.name_list));
        EXPECT_EQ(joined(plain->written_relationships), joined(written->plan.second_name_list));
    }
}

TEST(ProjectScopeSnapshot, CopiesWhatTheScopePointsAt) {
    // A scope with both pointers null yields no snapshot at all, rather than an empty one, so
    // callers have to expect a null pointer.
    EXPECT_EQ(make_project_scope_snapshot({}), nullptr);
    // The application keeps no shared model: its documents resolve within
    // themselves, and a snapshot of their scope holds nothing.
    AppState app;
    app.canonical.document = read("flowchart TD\n    A --> B\n", "doc.mmd");
    EXPECT_EQ(snapshot_active_project_scope(app), nullptr);

    model::CanonicalDocument registry;
    registry.id = "registry";
    std::vector<model::ScopeDependency> dependencies(3);
    for (std::size_t i = 0; i < dependencies.size(); ++i) dependencies[i].alias = "dep" + std::to_string(i);

    // The scope merely points at the registry and the dependencies. Both are edited after this
    // call, and the snapshot must go on showing registry and dep0 to dep2, which it can do only by
    // holding copies.
    const auto both = make_project_scope_snapshot({&registry, &dependencies});
    ASSERT_NE(both, nullptr);
    registry.id = "edited";
    dependencies.front().alias = "edited";
    ASSERT_TRUE(both->registry.has_value());
    EXPECT_EQ(both->registry->id, "registry");
    ASSERT_EQ(both->dependencies.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(both->dependencies[i].alias, "dep" + std::to_string(i));

    // One pointer may be null. Missing dependencies then become an empty list, and a missing
    // registry an empty optional.
    const auto registry_only = make_project_scope_snapshot({&registry, nullptr});
    ASSERT_NE(registry_only, nullptr);
    EXPECT_TRUE(registry_only->dependencies.empty());
    const auto dependencies_only = make_project_scope_snapshot({nullptr, &dependencies});
    ASSERT_NE(dependencies_only, nullptr);
    EXPECT_FALSE(dependencies_only->registry.has_value());
}

}  // namespace
}  // namespace app
