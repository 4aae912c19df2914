/*
 * Checks how facts read from diagram text are written into a stored view: drill-down links, the
 * PlantUML diagram name, raw directives, placements and trivia. The tests take a one-view document
 * from the shared fixture, often seed it with stale values, call an app::bridge function and
 * compare what the view holds afterwards. The adoption tests describe the reading in a
 * ReadingSource, whose text, statement spans and kept lines must agree on line numbers. The seeded
 * values matter: they show that adopting replaces the view's contents and does not add to them.
 */
#include "app/bridge/adoption.hpp"

#include <gtest/gtest.h>

#include "bridge_fixture.hpp"

namespace {

using namespace bridge_test;

// Anchors the trivia at the end target, which needs no owner. The drill-down tests find the
// element through the name inside the text, so the anchor plays no part in which element gets a
// link.
model::ViewTrivia comment(std::string text, model::TriviaKind kind = model::TriviaKind::comment) {
    model::ViewTrivia t;
    t.anchor.target = model::TriviaTarget::end;
    t.kind = kind;
    t.text = std::move(text);
    return t;
}

TEST(DrilldownStatement, Parses) {
    using Pair = std::pair<std::string, std::string>;
    struct Case {
        const char* text;
        std::optional<Pair> result;
    };
    // The rows fix the grammar. White space must follow the keyword, which is case-sensitive, but
    // it is optional around the arrow. The first arrow splits the statement, so "api -> a->b"
    // gives the target "a->b". Quotes are taken off the target and a trailing carriage return is
    // dropped, while an empty name or an empty target, even a quoted one, gives nullopt.
    for (const Case& c : std::vector<Case>{
             {"@drilldown api -> docs/api.md", Pair{"api", "docs/api.md"}},
             {"  @drilldown\tapi->\"x y.md\"\r", Pair{"api", "x y.md"}},
             {"@drilldown api -> a->b", Pair{"api", "a->b"}},
             {"@drilldownapi -> x", std::nullopt},
             {"@drilldown", std::nullopt},
             {"@drilldown api", std::nullopt},
             {"@drilldown -> x", std::nullopt},
             {"@drilldown api -> \"\"", std::nullopt},
             {"@Drilldown api -> x", std::nullopt},
         }) {
        EXPECT_EQ(app::parse_drilldown_statement(c.text), c.result) << c.text;
    }
}

TEST(Drilldowns, RebuiltFromCommentsAndConfined) {
    // E2 has no import name, so the statement for Web can reach it only through its name. The
    // other rows are reached by import name.
    auto document = make_document({{"E1", "api"}, {"E2", "", "Web"}, {"E3", "db"}, {"E4", "up"}, {"E5", "abs"}});
    model::View& view = document.mutable_views().front();
    // This old link must vanish. The statement for db below is verbatim trivia, not a comment, so
    // nothing puts a link for E3 back.
    view.drilldowns = {{"E3", "old.md"}};
    // Two statements name api, and the later one wins. Its target docs/../api.md is normalised
    // against the directory of main.mmd, giving /work/project/diagrams/api.md.
    view.trivia = {comment("@drilldown api -> first.md"), comment("@drilldown api -> docs/../api.md"),
                   comment("@drilldown Web -> web.md"), comment("@drilldown db -> db.md", model::TriviaKind::verbatim),
                   comment("@drilldown up -> ../../etc/passwd"), comment("@drilldown abs -> /etc/passwd"),
                   comment("@drilldown nobody -> x.md")};

    const auto refused = app::bridge::apply_drilldown_statements(document, "v", "/work/project/diagrams/main.mmd");
    // The refused names come back sorted, although "up" was written before "abs". One target
    // climbs out of the diagram's directory and the other is absolute. The name "nobody" matches
    // no element and is skipped without being listed as refused.
    EXPECT_EQ(refused, (std::vector<std::string>{"abs", "up"}));
    // In name order, byte-wise.
    const std::vector<model::ViewDrilldown> expected = {{"E2", "/work/project/diagrams/web.md"},
                                                        {"E1", "/work/project/diagrams/api.md"}};
    // Web sorts before api because the byte for 'W' (0x57) is lower than the one for 'a' (0x61),
    // so E2 comes first even though the ids and the comments have the other order.
    EXPECT_EQ(document.views().front().drilldowns, expected);

    // No drill-down comment leaves no link; a missing view is left alone.
    document.mutable_views().front().trivia.clear();
    app::bridge::apply_drilldown_statements(document, "v", "main.mmd");
    EXPECT_TRUE(document.views().front().drilldowns.empty());
    EXPECT_TRUE(app::bridge::apply_drilldown_statements(document, "missing", "main.mmd").empty());
}

TEST(Adoption, PlantumlDiagramNameAndDirectiveDialect) {
    auto document = make_document({{"E1", "a"}});
    model::View& view = document.mutable_views().front();
    model::insert_or_assign_property(view.properties, "plantuml_diagram_name", "Old");
    app::bridge::ReadingSource source;
    // The start line is found after a blank line and behind an indent, and the spaces around the
    // name are trimmed.
    source.text = "\n  @startuml Billing \nA\n";
    source.dialect = diagram::text::Dialect::plantuml;
    app::bridge::adopt_plantuml_diagram_name(view, source);
    EXPECT_EQ(model::find_property(view.properties, "plantuml_diagram_name"), "Billing");
    // A start line without a name erases the property, so an earlier "Billing" does not outlive
    // the text it came from.
    source.text = "@startuml\n";
    app::bridge::adopt_plantuml_diagram_name(view, source);
    EXPECT_FALSE(model::has_property(view.properties, "plantuml_diagram_name"));
    model::insert_or_assign_property(view.properties, "plantuml_diagram_name", "Old");
    // With the Mermaid dialect the same start line yields no name, and the old property is still
    // removed.
    source.dialect = diagram::text::Dialect::mermaid;
    source.text = "@startuml Billing\n";
    app::bridge::adopt_plantuml_diagram_name(view, source);
    EXPECT_FALSE(model::has_property(view.properties, "plantuml_diagram_name"));

    // The ids skip from d1 to d3 on purpose of the check: the ids must be carried over as they
    // are, not renumbered by position. Only the dialect changes.
    const std::vector<model::RawDirective> in = {{"d1", "a", diagram::text::Dialect::mermaid},
                                                 {"d3", "b", diagram::text::Dialect::mermaid}};
    const auto out = app::bridge::raw_directives_with_dialect(in, diagram::text::Dialect::plantuml);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].id, "d3");
    EXPECT_EQ(out[1].text, "b");
    EXPECT_EQ(out[1].dialect, diagram::text::Dialect::plantuml);
    EXPECT_TRUE(app::bridge::raw_directives_with_dialect({}, diagram::text::Dialect::mermaid).empty());
}

TEST(Adoption, TriviaAndPlacementsReplaceWhatTheViewHeld) {
    auto document = make_document({{"E1", "A"}, {"E2", "B"}}, {{"R1"}});
    model::View& view = document.mutable_views().front();
    view.trivia = {comment("stale")};
    // E9 is not in the document, so this placement can be present later only if the old list was
    // kept.
    view.placements = {{{model::TriviaTarget::element, "E9", ""}, {}, {}}};

    const std::string text = "flowchart TD\n%% about A\nA\nB\n%% edge\nA --> B\n";
    diagram::text::StatementKeyMap keys;
    keys.spans = {{1, 1, "@header", "@header", "", false}, {3, 3, "A", "A", "", false},
                  {4, 4, "B", "B", "", false}, {6, 6, "@relation:R1", "@relation:R1", "", false}};
    diagram::text::TriviaLine about;
    about.line = 2;
    about.text = "about A";
    diagram::text::TriviaLine edge = about;
    edge.line = 5;
    edge.text = "edge";
    const std::vector<diagram::text::TriviaLine> kept = {about, edge};
    app::bridge::ReadingSource source;
    source.text = text;
    source.statement_keys = &keys;
    source.trivia_lines = kept;
    source.diagram_kind = diagram::DiagramType::Flowchart;

    // The second round starts from a view that already holds the adopted data. Still finding two
    // entries shows that adopting the same reading again does not pile up duplicates.
    for (int round = 0; round < 2; ++round) {
        app::bridge::adopt_placements(document, view, source);
        app::bridge::adopt_trivia(document, view, source);
        ASSERT_EQ(view.trivia.size(), 2u);
        EXPECT_EQ(view.trivia[0].text, "about A");
        EXPECT_EQ(view.trivia[0].anchor, (model::TriviaAnchor{model::TriviaTarget::element, "E1", ""}));
        EXPECT_EQ(view.trivia[1].anchor, (model::TriviaAnchor{model::TriviaTarget::relation, "R1", ""}));
        for (const auto& p : view.placements) EXPECT_NE(p.statement.owner, "E9");
    }

    // A reading that keeps no line leaves the view no trivia either.
    view.trivia = {comment("stale")};
    source.text = "flowchart TD\nA\nB\nA --> B\n";
    keys.spans = {{1, 1, "@header", "@header", "", false}, {2, 2, "A", "A", "", false},
                  {3, 3, "B", "B", "", false}, {4, 4, "@relation:R1", "@relation:R1", "", false}};
    const std::vector<diagram::text::TriviaLine> none;
    source.trivia_lines = none;
    app::bridge::adopt_trivia(document, view, source);
    EXPECT_TRUE(view.trivia.empty());
}

}  // namespace
