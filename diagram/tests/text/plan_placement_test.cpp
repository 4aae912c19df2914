/*
 * Exercises how a statement's position is recorded and later restored. A place is a home block
 * plus the key of the anchor that follows, and both may be empty. The tests read places from
 * statement trees or from line spans, split off the statements that have one, check each name
 * against an outline or a document, and put the statements back. Names that cannot be resolved
 * become loss notes while the statement itself stays in the output. The spell helpers turn trees
 * and places into short strings, so one comparison covers order, nesting and content.
 */
#include "diagram/text/plan_placement.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

using K = DiagramType;

// Kind 0 is enough here, and the key doubles as the text so that a statement can be recognised by
// either.
Statement st(std::string key) { return Statement(0, key, key); }

Statement block(std::string key, std::vector<Statement> body) {
    Statement s = st(std::move(key));
    s.opens_block = true;
    s.body = std::move(body);
    return s;
}

// Braces follow opens_block and not the body, so a block without children still shows as G{} and
// differs from a plain G.
std::string spell(const std::vector<Statement>& list) {
    std::string out;
    for (const Statement& s : list) {
        if (!out.empty()) out += ' ';
        out += s.key;
        if (s.opens_block) out += "{" + spell(s.body) + "}";
    }
    return out;
}

// Writes key@home<before; for each place. An empty home means the top level and an empty before
// means that no anchor follows, so p1@<; is a statement at the very end of the top level.
std::string spell(const std::vector<StatementPlace>& places) {
    std::string out;
    for (const StatementPlace& p : places) out += p.key + "@" + p.home + "<" + p.before + ";";
    return out;
}

TEST(AnchorKey, Table) {
    struct Case {
        std::string_view key;
        bool anchor;
    };
    // The colon decides for the @ forms: "@relation:" counts even with nothing after it,
    // "@relation" does not. Settings, directives and members are no anchors although they have a
    // colon, and neither is the empty key.
    const Case cases[] = {{"", false},          {"A", true},           {"@relation:x", true}, {"@relation:", true},
                          {"@relation", false}, {"@stream:3/0", true}, {"@task:t", true},     {"@section:s", true},
                          {"@setting:a", false}, {"@directive:d1", false}, {"@member:a/b", false}, {"@end", false}};
    for (const Case& c : cases) EXPECT_EQ(is_anchor_key(c.key), c.anchor) << c.key;
}

TEST(PlacesOfStatements, BeforeIsTheNextAnchorInTheSameList) {
    std::vector<Statement> body{st("p1"), st("@setting:x"), st("task"),
                                block("G", {st("p2"), st("@directive:d"), block("H", {st("p3")})}), st("p1")};
    // The order of this list does not matter and the repeated p1 adds nothing. Places come out in
    // document order, which is why H precedes p3 in the result although it is listed after it.
    std::vector<std::string> keys{"p1", "p2", "p3", "H", "p1"};
    // The first p1 skips @setting:x and names task, and p2 skips @directive:d and names H. H, p3
    // and the last p1 have no later anchor in their own list, so their before is empty; the p1
    // after G is not offered to the children of G.
    EXPECT_EQ(spell(places_of_statements(body, keys.data(), keys.size())),
              "p1@<task;p2@G<H;H@G<;p3@H<;p1@<;");
    EXPECT_TRUE(places_of_statements(body, nullptr, 0).empty());
    EXPECT_TRUE(places_of_statements({}, keys.data(), keys.size()).empty());
}

TEST(TakeStatementsToPlace, SplitsByEntityThenStoredPlace) {
    std::vector<Statement> list{st("a"), st("b"), st("c"), st("d")};
    // Places are listed out of list order and b has two of them. The result follows the statement
    // list, and the first place of b, G before x, is the one that counts.
    std::vector<StatementPlace> places{{"b", "G", "x"}, {"b", "H", "y"}, {"c", "", ""}, {"a", "K", "z"}};
    // An entity outranks a stored place: a has the place K before z, but it is taken with entity E
    // and an empty home.
    EntityOf entity = [](const Statement& s) -> std::optional<std::string> {
        if (s.key == "a") return std::string("E");
        return std::nullopt;
    };
    auto taken = take_statements_to_place(list, places.data(), places.size(), entity);
    EXPECT_EQ(spell(list), "d");
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].statement.key, "a");
    EXPECT_EQ(taken[0].entity, "E");
    EXPECT_EQ(taken[0].home, "");
    EXPECT_EQ(taken[1].home, "G");
    EXPECT_EQ(taken[1].before, "x");
    EXPECT_EQ(taken[2].statement.key, "c");

    // With no places and an empty entity function the list must stay as it is, and the empty
    // function must not be called, since that would throw.
    std::vector<Statement> untouched{st("a"), st("b")};
    EXPECT_TRUE(take_statements_to_place(untouched, nullptr, 0, {}).empty());
    EXPECT_EQ(spell(untouched), "a b");
}

// A small outline that gives each kind of name something to hit or miss: declared A, block G with
// B in region 0 and C in region 1, plain without a declaration, and a relation from A to B.
struct OutlineFixture {
    TextOutline outline;
    std::vector<StatementToPlace> records;
    std::vector<WriteNote> losses;

    OutlineFixture() {
        OutlineNode a{"A"};
        a.declared = 1;
        OutlineNode g{"G"};
        g.declared = 1;
        outline.nodes = {a, g, {"B", "G", 0}, {"C", "G", 1}, {"plain"}};
        outline.blocks = {{"G", {{"B"}, {"C"}}}};
        outline.relations = {{"@relation:r", "A", "B"}};
    }
    // The reference points into records, so the next add may invalidate it when the vector grows.
    StatementToPlace& add(std::string key, std::string home, std::string before, std::string entity = {}) {
        records.push_back({st(std::move(key)), std::move(home), std::move(before), std::move(entity)});
        return records.back();
    }
};

TEST(PlaceStatementsInPlan, ChecksEveryNameOfAPlace) {
    struct Case {
        const char* name;
        std::string home, before, entity;
        std::string scope, kept_before, after;
        bool no_place_record;
        std::vector<std::string> losses;
        // Defaults to false so that only the row that allows relations inside blocks has to spell
        // it out.
        bool relations_in_blocks = false;
    };
    const std::string prefix = "the place of this statement names ";
    // Each name is checked on its own. With home A, which is no block, the scope falls back to the
    // top level and before is then looked up there, so plain survives and only the home is
    // reported. In G, B is accepted as before but C, which sits in region 1, is not. A known
    // entity that is a block or has no declaration leaves after empty without a loss; only the
    // unknown zz is reported.
    const Case cases[] = {
        {"declared entity", "", "", "A", "", "", "A", true, {}},
        {"block entity", "", "", "G", "", "", "", true, {}},
        {"undeclared entity", "", "", "plain", "", "", "", true, {}},
        {"unknown entity", "", "", "zz", "", "", "", true, {prefix + "an entity the text does not write"}},
        {"home no block", "A", "plain", "", "", "plain", "", false, {prefix + "a block the text does not write"}},
        {"before in region 1", "G", "C", "", "G", "", "", false, {prefix + "an object the text does not write"}},
        {"before in region 0", "G", "B", "", "G", "B", "", false, {}},
        {"relation in block", "G", "@relation:r", "", "G", "", "", false,
         {prefix + "an object the text does not write"}},
        {"relation in block allowed", "G", "@relation:r", "", "G", "@relation:r", "", false, {}, true},
        {"relation at top", "", "@relation:r", "", "", "@relation:r", "", false, {}},
        {"no anchor", "", "", "", "", "", "", false, {}},
    };
    for (const Case& c : cases) {
        OutlineFixture f;
        f.outline.relations_in_blocks = c.relations_in_blocks;
        f.add("s", c.home, c.before, c.entity);
        place_statements_in_plan(f.records, f.outline, f.losses);
        // A bad name never costs the statement: it is placed in every row, whatever the losses
        // say.
        ASSERT_EQ(f.outline.placed.size(), 1u) << c.name;
        const PlacedStatement& p = f.outline.placed[0];
        EXPECT_EQ(p.key, "s") << c.name;
        EXPECT_EQ(p.scope, c.scope) << c.name;
        EXPECT_EQ(p.before, c.kept_before) << c.name;
        // The flags must agree with the strings, so a rejected before has to clear both the name
        // and has_before.
        EXPECT_EQ(bool(p.has_before), !c.kept_before.empty()) << c.name;
        EXPECT_EQ(p.after, c.after) << c.name;
        EXPECT_EQ(bool(p.has_after), !c.after.empty()) << c.name;
        EXPECT_EQ(bool(p.no_place_record), c.no_place_record) << c.name;
        std::vector<std::string> got;
        for (const WriteNote& l : f.losses) {
            EXPECT_EQ(l.subject, "s");
            EXPECT_EQ(l.code, diagram::text::WriteNoteCode::PlannerLoss);
            got.push_back(l.message);
        }
        EXPECT_EQ(got, c.losses) << c.name;
    }
}

// Follows one statement through the whole path: record, outline, body plan, and back to its text
// by key. The records are still needed after placing, because the plan steps refer to kept
// statements and copy_statement_by_key fetches the text from f.records.
TEST(PlaceStatementsInPlan, PlannedStatementsComeBackInTheBody) {
    OutlineFixture f;
    f.add("@setting:x", "", "A");
    place_statements_in_plan(f.records, f.outline, f.losses);
    BodyPlan plan = plan_from_outline(f.outline);
    std::vector<std::string> keys;
    for (const BodyStep& s : plan.steps)
        if (s.kind == body_step_kind::kept_statement) keys.push_back(copy_statement_by_key(f.records, s).text);
    EXPECT_EQ(keys, std::vector<std::string>{"@setting:x"});
    EXPECT_TRUE(list_has_key({"a", "b"}, "b"));
    EXPECT_FALSE(list_has_key({"a", "b"}, "c"));
}

TEST(RestoreStatementPlaces, MovesSettingsIntoTheBody) {
    struct Case {
        const char* name;
        std::vector<StatementPlace> places;
        std::string settings, body, places_after;
        std::vector<std::string> losses;
    };
    const std::string prefix = "the place of this statement names ";
    // When home is t1, which is no block, the top level is used instead; t2 is then missing there
    // too, so one place yields two losses and x goes to the end. For two statements with the same
    // place, x and y both go before G in the order of the places. The recorded place of x then
    // names y, its new next anchor.
    const Case cases[] = {
        {"no places", {}, "x y", "t1 G{t2 t3}", "old@<;", {}},
        {"inside a block", {{"x", "G", "t3"}}, "y", "t1 G{t2 x t3}", "x@G<t3;", {}},
        {"nested block", {{"x", "H", ""}}, "y", "t1 G{t2 t3 H{t4 x}}", "x@H<;", {}},
        {"home is no block", {{"x", "t1", "t2"}}, "y", "t1 G{t2 t3} x", "x@<;",
         {prefix + "a block the text does not write", prefix + "an object the text does not write"}},
        {"before elsewhere", {{"x", "", "t2"}}, "y", "t1 G{t2 t3} x", "x@<;",
         {prefix + "an object the text does not write"}},
        {"same place twice", {{"x", "", "G"}, {"y", "", "G"}}, "", "t1 x y G{t2 t3}", "x@<y;y@<G;", {}},
    };
    for (const Case& c : cases) {
        TextDocument doc;
        doc.parts[document_part::settings] = {st("x"), st("y")};
        doc.parts[document_part::body] = {st("t1"), block("G", {st("t2"), st("t3")})};
        // The row is picked by its name, so renaming "nested block" in the table would silently
        // drop H from the body.
        if (std::string(c.name) == "nested block")
            doc.parts[document_part::body][1].body.push_back(block("H", {st("t4")}));
        if (std::string(c.name) == "nested block") {
            EXPECT_EQ(spell(doc.parts[document_part::body]), "t1 G{t2 t3 H{t4}}");
        }
        // An earlier entry shows what happens to stored places: it survives when there is nothing
        // to restore and is replaced by the new places otherwise.
        doc.string_triples = {{"old", "", ""}};
        doc.notes.push_back(make_write_note("kept", "earlier", 7));
        restore_statement_places(doc, c.places.data(), c.places.size());
        EXPECT_EQ(spell(doc.parts[document_part::settings]), c.settings) << c.name;
        EXPECT_EQ(spell(doc.parts[document_part::body]), c.body) << c.name;
        EXPECT_EQ(spell(doc.string_triples), c.places_after) << c.name;
        ASSERT_GE(doc.notes.size(), 1u);
        EXPECT_EQ(doc.notes[0].subject, "kept");
        std::vector<std::string> got;
        // Starts at 1 because the note that was there before must stay first, with the losses
        // appended behind it.
        for (std::size_t i = 1; i < doc.notes.size(); ++i) got.push_back(doc.notes[i].message);
        EXPECT_EQ(got, c.losses) << c.name;
    }
}

// A one-line span: the same number serves as first and last line, and the key fills both string
// fields.
StatementSpan span(std::int32_t line, std::string key, std::string home = {}, bool closes = false) {
    return {line, line, key, key, std::move(home), closes};
}

TEST(ReadStatementPlaces, FollowsTheRuleTable) {
    // Gantt: class 0 for style blocks, placed after an anchor statement.
    StatementClassifier styles = [](std::string_view key) -> std::optional<std::uint8_t> {
        // substr clamps to the length of the key, so keys shorter than the seven characters of the
        // prefix are harmless here.
        if (key.substr(0, 7) == "@style:") return 0;
        return std::nullopt;
    };
    std::vector<StatementSpan> gantt{span(1, "@style:a"), span(2, "@task:t1"), span(3, "@style:b"),
                                     span(4, "@setting:x"), span(5, "@task:t2"), span(6, "@style:b"),
                                     span(7, "@style:c")};
    EXPECT_EQ(spell(read_statement_places(K::PlantumlGantt, gantt, styles)), "@style:b@<@task:t2;@style:c@<;");

    // Rule 3 (C4 class 5) anchors before the next relation, across blocks.
    StatementClassifier legend = [](std::string_view key) -> std::optional<std::uint8_t> {
        if (key == "@setting:legend") return 5;
        return std::nullopt;
    };
    std::vector<StatementSpan> c4{span(1, "@setting:legend"), span(2, "B"), span(3, "x", "B"),
                                  span(4, "@relation:r", "B"), span(5, "B", "", true)};
    // The home stays empty, the level of the legend itself, although the relation it names stands
    // inside B. The nearer anchors B and x are passed over.
    EXPECT_EQ(spell(read_statement_places(K::PlantumlC4Context, c4, legend)), "@setting:legend@<@relation:r;");

    // A statement in a block whose later siblings are no anchors: empty before.
    StatementClassifier any = [](std::string_view key) -> std::optional<std::uint8_t> {
        // Reads the first character without a check, so the keys given to it must not be empty.
        if (key[0] == '@') return 4;
        return std::nullopt;
    };
    std::vector<StatementSpan> block{span(1, "B"), span(2, "@directive:d1", "B"), span(3, "B", "", true),
                                     span(4, "C")};
    // Neither the closing line of B nor C on the outer level serves as before. The same spans give
    // nothing for State, so the diagram kind decides along with the class.
    EXPECT_EQ(spell(read_statement_places(K::PlantumlClass, block, any)), "@directive:d1@B<;");
    EXPECT_EQ(spell(read_statement_places(K::State, block, any)), "");
}

TEST(ReadStatementPlaces, RuleFourNeedsAHeaderStatementFirst) {
    std::vector<std::pair<std::string, std::uint8_t>> classes{{"@a", 2}, {"@b", 1}, {"@c", 0}, {"@d", 1},
                                                              {"@e", 3}, {"@f", 1}};
    // Captures classes by reference, so the table has to outlive the calls. Keys that are not in
    // it, such as the anchor added below, have no class.
    StatementClassifier classify = [&](std::string_view key) -> std::optional<std::uint8_t> {
        for (auto& [k, c] : classes)
            if (k == key) return c;
        return std::nullopt;
    };
    std::vector<StatementSpan> lines;
    for (std::size_t i = 0; i < classes.size(); ++i) lines.push_back(span(std::int32_t(i + 1), classes[i].first));
    // Kind 21: class 0 is rule 4 (never placed), class 2 rule 5, class 1 rule 4.
    EXPECT_EQ(spell(read_statement_places(K::PlantumlState, lines, classify)), "");
    // Kind 17: class 0 rule 1 (needs an anchor), so nothing gets a place either.
    EXPECT_EQ(spell(read_statement_places(K::PlantumlActivity, lines, classify)), "");
    lines.insert(lines.begin(), span(0, "anchor"));
    // The anchor lets @c through, and @c in turn lets through the later class 1 statements @d and
    // @f. @b has the same class but stands before @c, so it still gets no place. Every before is
    // empty because no anchor follows.
    EXPECT_EQ(spell(read_statement_places(K::PlantumlActivity, lines, classify)), "@c@<;@d@<;@f@<;");
}

TEST(PlacementRule, Table) {
    struct Case {
        K kind;
        std::uint8_t cls, rule;
    };
    // The rule depends on kind and class together: class 0 is rule 1 for PlantumlActivity, 4 for
    // PlantumlState and 0 for Class.
    const Case cases[] = {
        {K::PlantumlActivity, 0, 1},   {K::PlantumlState, 0, 4},      {K::PlantumlC4Context, 0, 0},
        {K::PlantumlGantt, 0, 1},      {K::Class, 0, 0},              {K::PlantumlComponent, 2, 5},
        {K::PlantumlSequence, 2, 0},   {K::PlantumlState, 2, 5},      {K::PlantumlC4Deployment, 5, 3},
        {K::PlantumlC4Context, 6, 2},  {K::PlantumlClass, 7, 4},      {K::PlantumlActivity, 7, 0},
        {K::State, 10, 6},             {K::PlantumlState, 10, 6},     {K::Er, 10, 0},
        {K::PlantumlSequence, 11, 2},  {K::PlantumlClass, 11, 0},     {K::PlantumlClass, 12, 2},
        {K::PlantumlClass, 13, 0},     {K::PlantumlGantt, 9, 4},      {K::PlantumlC4Dynamic, 4, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placement_rule(c.kind, c.cls), c.rule) << diagram_type_id(c.kind) << "/" << int(c.cls);
    }
    EXPECT_TRUE(has_key_head_of("@relation:x", "@relation:"));
    // More than a prefix test: "@relation" is a prefix of "@relation:x" but is refused as a head,
    // and so is the empty string.
    EXPECT_FALSE(has_key_head_of("@relationx", "@relation:"));
    EXPECT_FALSE(has_key_head_of("@relation", "@relation:"));
    EXPECT_FALSE(has_key_head_of("@relation:x", "@relation"));
    EXPECT_FALSE(has_key_head_of("x", ""));
}

// An empty classifier is not treated as one without matches; the exception of std::function
// reaches the caller.
TEST(ReadStatementPlaces, EmptyClassifierThrows) {
    std::vector<StatementSpan> lines{span(1, "@x")};
    EXPECT_THROW(read_statement_places(K::PlantumlActivity, lines, StatementClassifier{}), std::bad_function_call);
}

}  // namespace
}  // namespace diagram::text
