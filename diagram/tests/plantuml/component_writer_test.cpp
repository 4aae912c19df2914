/*
 * Tests the PlantUML component writer on small hand-built graphs. The element() and link() helpers
 * fill a DiagramGraph, write() turns it into a text document and renders it, and Written carries
 * the rendered text together with the loss notes. Most tests look for a fragment of the text or a
 * note instead of comparing the whole output. The last test starts from source text instead: it
 * reads, places the trivia, writes and expects the identical text.
 */
#include "diagram/plantuml/component_writer.hpp"

#include "diagram/plantuml/component_reader.hpp"
#include "diagram/text/placement.hpp"

#include "diagram/text/dialect.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace pu = diagram::plantuml;
using diagram::DiagramEdge;
using diagram::DiagramGraph;
using diagram::DiagramNode;

// Returns the id the graph hands out, which links and group members refer to. An empty keyword
// leaves the element info unset, and the writer then falls back to "component" when it has to
// declare the element.
std::uint32_t element(DiagramGraph& g, std::string name, std::string label, std::string keyword = {}) {
    DiagramNode n;
    n.name = std::move(name);
    n.label = std::move(label);
    if (!keyword.empty()) n.ensure_element_info().element_kind = std::move(keyword);
    return g.add_node(std::move(n));
}

// The local edge is moved into the graph, so it is looked up again by its id. The returned
// reference points at the graph's own edge: changes made through it show up in the next write().
DiagramEdge& link(DiagramGraph& g, std::uint32_t from, std::uint32_t to) {
    DiagramEdge e;
    e.from = from;
    e.to = to;
    // The filled head is what gives the plain "-->" in the expected texts.
    e.arrow_end = model::Arrowhead::Filled;
    const std::uint32_t id = g.add_edge(std::move(e));
    return *g.find_edge_mut(id);
}

// Passes empty trivia, so comments from a source text cannot come back through this helper. The
// round trip test therefore calls the renderer itself.
std::string render(const diagram::text::TextDocument& document) {
    return diagram::text::render_document_text(document, diagram::text::dialect_profile(diagram::text::Dialect::plantuml),
                                               {})
        .text;
}

struct Written {
    std::string text;
    std::vector<diagram::text::WriteNote> notes;
};

// The directives are passed on as pointer and count, and the by-value parameter keeps them alive
// for the call. The notes come from the writer's document; of the render result only the text is
// kept.
Written write(const DiagramGraph& g, std::vector<diagram::text::KeptDirective> directives = {}) {
    const diagram::text::TextDocument document =
        pu::write_component_text(g, directives.data(), directives.size(), {}, nullptr, 0);
    return {render(document), document.notes};
}

// Both subject and message must match exactly, in the same note.
bool has_note(const Written& w, std::string_view subject, std::string_view message) {
    for (const auto& n : w.notes)
        if (n.subject == subject && n.message == message) return true;
    return false;
}

// The directive line is written even for an empty graph. Without it the detection would find no
// statement to judge by and could not tell the text is a component diagram.
TEST(ComponentWriter, EmptyGraphIsFrameOnly) {
    const Written w = write(DiagramGraph{});
    EXPECT_EQ(w.text, "@startuml\n'!korx_diagram component\n@enduml\n");
    EXPECT_TRUE(w.notes.empty());
}

TEST(ComponentWriter, LinkWithEndLabels) {
    DiagramGraph g;
    const auto a = element(g, "A", "A");
    const auto b = element(g, "B", "B");
    DiagramEdge& e = link(g, a, b);
    e.label = "uses";
    // This call creates the activity info; the next line and the later flag go straight through
    // the pointer and rely on it.
    e.ensure_activity_info().multiplicity_from = "1";
    e.activity_info->multiplicity_to = "many";
    const Written w = write(g);
    EXPECT_NE(w.text.find("[A] \"1\" --> \"many\" [B] : uses\n"), std::string::npos) << w.text;

    // Only the spelling turns round, not the link. The ends swap places and take their labels
    // along, so "1" stays with A and "many" with B, and the head still points at B.
    e.activity_info->written_backwards = true;
    const Written back = write(g);
    EXPECT_NE(back.text.find("[B] \"many\" <-- \"1\" [A] : uses\n"), std::string::npos) << back.text;
}

TEST(ComponentWriter, DeclarationForms) {
    struct Case {
        const char* name;
        const char* label;
        const char* keyword;
        bool business;
        bool mixing;
        const char* line;
    };
    // The "as" part appears only when label and name differ: S labelled S gives "component S".
    // Quotes come in when the text has a space. An actor takes the colon form, with a slash for
    // business, unless mixing is on, which switches it to the keyword form. An unknown keyword
    // becomes "component".
    const Case cases[] = {
        {"U", "User", "actor", false, false, ":User: as U"},
        {"U", "User", "actor", true, false, ":User:/ as U"},
        {"U", "User", "actor", false, true, "actor User as U"},
        {"I", "Api", "interface", false, false, "() Api as I"},
        {"C", "Cache", "database", false, false, "database Cache as C"},
        {"two words", "two words", "", false, false, "component \"two words\""},
        {"S", "S", "nosuchword", false, false, "component S"},
    };
    for (const Case& c : cases) {
        DiagramNode n;
        n.name = c.name;
        n.label = c.label;
        // Tests the first character, so an empty keyword creates no element info.
        if (*c.keyword) n.ensure_element_info().element_kind = c.keyword;
        if (c.business) n.ensure_element_info().is_business = true;
        const std::vector<std::string> lines = pu::element_declaration_lines(n, c.mixing);
        // Stops the test before front() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.line) << c.name;
    }
}

// The directive value is trimmed but compared with its case intact: "  allowmixing\t" switches the
// actor to its keyword form, "allowMixing" does not. The switch works even for a directive of kind
// 0, which is itself left out of the text; kind 1 is written.
TEST(ComponentWriter, AllowMixingSwitchesActors) {
    DiagramGraph g;
    element(g, "U", "User", "actor");
    for (const auto& [value, actor_word] : std::vector<std::pair<std::string, bool>>{
             {"allowmixing", true}, {"  allowmixing\t", true}, {"allowMixing", false}}) {
        const Written w = write(g, {{"d1", value, 0}});
        EXPECT_EQ(w.text.find("allowmixing") == std::string::npos, true) << "kind 0 is not written: " << w.text;
        EXPECT_EQ(w.text.find("actor User as U") != std::string::npos, actor_word) << value << "\n" << w.text;
    }
    const Written kept = write(g, {{"d1", "allowmixing", 1}});
    EXPECT_NE(kept.text.find("allowmixing\n"), std::string::npos) << kept.text;
}

TEST(ComponentWriter, EmptyDisplayOpensBracket) {
    DiagramGraph g;
    DiagramNode n;
    n.name = "C";
    // An element marked this way must differ from one whose label is just its name, so it gets a
    // bracket with nothing between its two lines.
    n.ensure_element_info().is_unlabelled = true;
    g.add_node(std::move(n));
    const Written w = write(g);
    EXPECT_NE(w.text.find("component C [\n]\n"), std::string::npos) << w.text;
}

TEST(ComponentWriter, StyleAndDirection) {
    DiagramNode n;
    n.name = "A";
    n.label = "A";
    // Colour channels run from 0 to 1, so 1, 0, 0 becomes #FF0000, and the full alpha is not
    // spelled out.
    n.fill = {1, 0, 0, 1};
    n.stroke_pattern = model::StrokePattern::Dashed;
    n.stroke_width = 2;
    EXPECT_EQ(pu::element_declaration_lines(n, false).front(), "component A #FF0000;line.dashed");
    // With no colours, a solid line and zero width the style is empty, so an unstyled element gets
    // no suffix.
    EXPECT_EQ(pu::inline_style_text({}, {}, {}, model::StrokePattern::Solid, 0), "");

    DiagramGraph g;
    g.direction = diagram::Direction::left_right;
    g.title = "T";
    const Written w = write(g);
    // A missing direction line fails here too, because npos is the largest position value.
    EXPECT_LT(w.text.find("left to right direction"), w.text.find("title T")) << w.text;
}

// A dropped quote and a name the text cannot keep are reported, never silent.
TEST(ComponentWriter, LossesNameTheElement) {
    DiagramGraph g;
    // The label loses its inner quotes, giving "say hi", since a quote inside would end the quoted
    // text early.
    element(g, "Q", "say \"hi\"");
    // The name has a space and differs from the label, so it cannot follow "as". The element is
    // written as "database Store" and the name is reported.
    element(g, "my db", "Store", "database");
    diagram::DiagramSubgraph p;
    p.name = "P";
    p.label = "the \"core\"";
    // The element is added to the graph while the member list is built, so its id exists before
    // the group is added.
    p.members = {element(g, "In", "In")};
    g.add_subgraph(std::move(p));
    const Written w = write(g);
    EXPECT_NE(w.text.find("package \"the core\" as P {"), std::string::npos) << w.text;
    EXPECT_TRUE(has_note(w, "P", diagram::kQuotedTextLossMessage));
    EXPECT_NE(w.text.find("component \"say hi\" as Q"), std::string::npos) << w.text;
    EXPECT_TRUE(has_note(w, "Q", diagram::kQuotedTextLossMessage));
    EXPECT_NE(w.text.find("database Store\n"), std::string::npos) << w.text;
    // Only the subject is checked, which leaves the wording of this note free.
    bool named = false;
    for (const auto& n : w.notes) named = named || n.subject == "my db";
    EXPECT_TRUE(named);
}

TEST(ComponentWriter, NotesBesideFloatingAndOnLinks) {
    DiagramGraph g;
    const auto a = element(g, "A", "A");
    const auto b = element(g, "B", "B");
    const std::uint32_t edge = link(g, a, b).id;
    // Returns the note info inside the graph. Each test note is filled in before the next one is
    // added, so no reference has to survive another add_node().
    auto note = [&g](std::string name, std::string text) -> diagram::NoteInfo& {
        DiagramNode n;
        n.name = std::move(name);
        n.label = std::move(text);
        // Called for its effect: it makes the node a note, so note_info() below has something to
        // point to.
        n.ensure_note_info();
        const std::uint32_t id = g.add_node(std::move(n));
        return *g.find_node_mut(id)->note_info();
    };
    diagram::NoteInfo& beside = note("N0", "beside");
    beside.side = diagram::NoteSide::Right;
    beside.anchors = {"A"};
    diagram::NoteInfo& floating = note("N1", "floating");
    floating.anchors = {"A", "B"};
    // An anchor listed here comes first on its dotted line, so B gives "[B] .. N1" while A gives
    // "N1 .. [A]".
    floating.anchors_named_first = {"B"};
    note("N2", "first on link").link_edge = edge;
    // Shares its link with N2. The earlier note wins and directly follows the arrow line, because
    // "note on link" belongs to the link before it; N3 is dropped and reported.
    note("N3", "second on link").link_edge = edge;
    const Written w = write(g);
    EXPECT_NE(w.text.find("note right of [A]\n    beside\nend note\n"), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("N1 .. [A]\n[B] .. N1\n"), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("[A] --> [B]\nnote on link : first on link\n"), std::string::npos) << w.text;
    EXPECT_EQ(w.text.find("second on link"), std::string::npos) << w.text;
    EXPECT_TRUE(has_note(w, "N3", "a second note on one link is not written"));
}

TEST(ComponentWriter, GroupsAndCopies) {
    DiagramGraph g;
    const auto a = element(g, "A", "A");
    const auto b = element(g, "B", "B");
    diagram::DiagramSubgraph p;
    p.name = "P";
    p.label = "P";
    p.members = {a};
    p.ensure_container_info().container_kind = "package";
    g.add_subgraph(std::move(p));
    DiagramEdge& e = link(g, a, b);
    diagram::EdgeStroke copy;
    // Opaque blue: index 2 is the blue channel and index 3 the alpha.
    copy.colour[2] = copy.colour[3] = 1;
    copy.has_line_style = true;
    e.ensure_activity_info().strokes = {copy};
    const Written w = write(g);
    EXPECT_NE(w.text.find("package \"P\" {\n"), std::string::npos) << w.text;
    // A link has no name, so its note uses "@relation:" and a number as the subject.
    EXPECT_TRUE(has_note(w, "@relation:0", "a copy of the arrow has no spelling in this dialect")) << w.text;
}

// Read, write, read again: the text comes back as the user wrote it,
// comments and statement order included.
TEST(ComponentWriter, ReaderRoundTrip) {
    // The sources already use the writer's own layout, with the directive on the second line and
    // four spaces inside a group. Other layouts could not come back unchanged.
    const std::string_view cases[] = {
        "@startuml\n"
        "'!korx_diagram component\n"
        "' the store first\n"
        "database Store as S\n"
        "[Web] --> S : reads\n"
        "' then the user\n"
        ":User: as U\n"
        "U --> [Web]\n"
        "@enduml\n",
        "@startuml\n"
        "'!korx_diagram component\n"
        "package \"Back end\" as BE {\n"
        "    [Api] --> [Db]\n"
        "}\n"
        "[Ui] \"1\" --> \"many\" [Api]\n"
        "[Ui] ..> [Db]\n"
        "@enduml\n",
    };
    for (const std::string_view source : cases) {
        const diagram::parser::ParseResult read = diagram::parser::plantuml::read_component_diagram(source);
        // Records a failure but carries on, so the written text is still compared.
        for (const auto& d : read.diagnostics) ADD_FAILURE() << d.message << "\n" << source;
        diagram::text::TriviaReading kept;
        kept.text = source;
        kept.kept_lines = read.trivia_lines;
        // Points into the parse result, which must stay alive until the trivia is placed.
        kept.spans = &read.statement_keys.spans;
        const diagram::text::Trivia trivia = diagram::text::place_trivia(kept);
        // The same trivia goes to the writer here and to the renderer below.
        const diagram::text::TextDocument document = pu::write_component_text(read.graph, nullptr, 0, trivia, nullptr, 0);
        const std::string written =
            diagram::text::render_document_text(document, diagram::text::dialect_profile(diagram::text::Dialect::plantuml),
                                                trivia)
                .text;
        EXPECT_EQ(written, source);
    }
}

}  // namespace
