/*
 * Checks how an activity graph turns into PlantUML text, from single keys and action texts up to
 * whole documents. Some tests call the writing functions directly with a fresh context and look at
 * the statements; others write a whole graph, render it and compare the body, and where something
 * cannot be spelled they look for a note reported beside the text. Edges link nodes by id, while
 * merges, joins and note anchors are linked by node name. Towards the end, random graphs check
 * that node statements are not lost, and source texts are parsed and written twice to show that
 * reader and writer agree.
 */
#include "diagram/plantuml/activity_writer.hpp"

#include "diagram/plantuml/activity_reader.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"

#include "diagram/text/dialect.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace pu = diagram::plantuml;
namespace text = diagram::text;
using diagram::ActivityRole;
using diagram::DiagramEdge;
using diagram::DiagramGraph;
using diagram::DiagramNode;
using diagram::DiagramSubgraph;
using diagram::EdgeBranch;

// A small activity graph built by hand, as the reader would leave it.
struct Flow {
    DiagramGraph g;

    // The name becomes the statement key and the label the visible text. Start and stop also get
    // their usual shapes; other roles keep the default shape, and a test that needs another one
    // sets it afterwards.
    std::uint32_t node(std::string name, std::string label = {}, ActivityRole role = ActivityRole::None) {
        DiagramNode n;
        n.name = std::move(name);
        n.label = std::move(label);
        if (role == ActivityRole::Start) n.shape = model::NodeShape::Circle;
        if (role == ActivityRole::Stop) n.shape = model::NodeShape::DoubleCircle;
        n.ensure_activity_info().role = role;
        return g.add_node(std::move(n));
    }
    std::uint32_t action(std::string name) { return node(name, name); }
    DiagramNode& at(std::uint32_t id) { return *g.find_node_mut(id); }
    // The node must have activity info, which node() creates and note() does not.
    diagram::ActivityNodeInfo& info(std::uint32_t id) { return *at(id).activity_info(); }

    // Returns the stored edge so that a test can go on changing it. Where further edges follow,
    // the tests keep the id instead of the reference and look the edge up again.
    DiagramEdge& edge(std::uint32_t from, std::uint32_t to, EdgeBranch branch = EdgeBranch::None,
                      std::string label = {}) {
        DiagramEdge e;
        e.from = from;
        e.to = to;
        e.label = std::move(label);
        // A plain edge gets no activity info at all, so the writer is also tested on edges where
        // that info is absent.
        if (branch != EdgeBranch::None) e.ensure_activity_info().branch = branch;
        return *g.find_edge_mut(g.add_edge(std::move(e)));
    }
    void chain(std::initializer_list<std::uint32_t> ids) {
        // Zero marks that there is no previous node yet, which works because node ids start at 1.
        // Three ids give two plain edges.
        std::uint32_t previous = 0;
        for (const std::uint32_t id : ids) {
            if (previous != 0) edge(previous, id);
            previous = id;
        }
    }
    std::uint32_t note(std::string name, std::string text, std::string anchor, diagram::NoteSide side) {
        DiagramNode n;
        n.name = std::move(name);
        n.label = std::move(text);
        diagram::NoteInfo& info = n.ensure_note_info();
        // An empty anchor leaves the list empty instead of storing an empty name.
        if (!anchor.empty()) info.anchors.push_back(std::move(anchor));
        info.side = side;
        return g.add_node(std::move(n));
    }
    // A swimlane needs both its role and the lane flag; partitions and groups leave the flag off
    // and keep the default kind.
    std::uint32_t subgraph(std::string name, std::string label, ActivityRole role, std::vector<std::uint32_t> members,
                           bool lane = false) {
        DiagramSubgraph s;
        s.name = std::move(name);
        s.label = std::move(label);
        s.members = std::move(members);
        s.ensure_activity_info().role = role;
        if (lane) s.kind = diagram::SubgraphKind::ConcurrencyLane;
        return g.add_subgraph(std::move(s));
    }
};

std::string render(const text::TextDocument& document) {
    return text::render_document_text(document, text::dialect_profile(text::Dialect::plantuml), {}).text;
}

// The body between the directive line and "@enduml".
std::string body_of(const DiagramGraph& g) {
    const std::string all = render(pu::write_activity_text(g, nullptr, 0, nullptr, 0));
    const std::string head = "@startuml\n'!korx_diagram activity\n";
    // If the text does not open with the expected frame it is kept whole, so the failing
    // comparison shows what was written instead of a cut piece.
    std::string body = all.starts_with(head) ? all.substr(head.size()) : all;
    const std::string tail = "@enduml\n";
    if (body.ends_with(tail)) body.resize(body.size() - tail.size());
    return body;
}

// Writes the graph anew, so the notes are those of a single run and do not add up over several
// calls.
std::vector<text::WriteNote> notes_of(const DiagramGraph& g) {
    return pu::write_activity_text(g, nullptr, 0, nullptr, 0).notes;
}

// Subject and message must both match exactly.
bool has_note(const std::vector<text::WriteNote>& notes, std::string_view subject, std::string_view message) {
    for (const text::WriteNote& n : notes)
        if (n.subject == subject && n.message == message) return true;
    return false;
}

// ---- keys and text functions ----

TEST(ActivityWriterKeys, KeysEscapeMarkersAndSlashes) {
    DiagramNode n;
    struct Case {
        std::string name;
        std::string key;
        std::string break_key;
    };
    // A leading @ is escaped in a statement key, because keys such as "@ctl:" begin with it, and a
    // leading backslash is doubled so that it cannot be mistaken for that escape. In a control key
    // the name follows "@ctl:", so its @ stays as it is, but a slash is escaped because a slash
    // separates the name from the part.
    for (const Case& c : std::vector<Case>{{"@start", "\\@start", "@ctl:@start/break"},
                                           {"\\x", "\\\\x", "@ctl:\\\\x/break"},
                                           {"a@b", "a@b", "@ctl:a@b/break"},
                                           {"a/b", "a/b", "@ctl:a\\/b/break"},
                                           {"", "", "@ctl:/break"}}) {
        n.name = c.name;
        EXPECT_EQ(pu::node_statement_key(n), c.key) << c.name;
        EXPECT_EQ(pu::node_control_key(n, "break"), c.break_key) << c.name;
    }
    n.name = "sw1";
    EXPECT_EQ(pu::branch_key(n, "case", 3), "@ctl:sw1/case3");
}

TEST(ActivityWriterKeys, TextFunctions) {
    EXPECT_EQ(pu::label_name_text("loop1"), "loop1");
    // A name with a space has to be quoted, and an empty one too, since nothing would be left to
    // read otherwise. Quotes inside a text are dropped, not escaped.
    EXPECT_EQ(pu::label_name_text("my label"), "\"my label\"");
    EXPECT_EQ(pu::label_name_text(""), "\"\"");
    EXPECT_EQ(pu::quoted_escaped_text("In\"put"), "\"Input\"");
    EXPECT_EQ(pu::keyword_with_text("then", ""), "then");
    EXPECT_EQ(pu::keyword_with_text("then", "yes"), "then (yes)");

    pu::StatementList list;
    // With an empty list there is no statement to close, and the call leaves it empty.
    pu::set_closing_text(list, "endif");
    EXPECT_TRUE(list.empty());
    list.emplace_back(1, "a", ":a;");
    list.back().closing = "old";
    pu::set_closing_text(list, "endif");
    EXPECT_EQ(list.back().closing, "endif");
    // Setting a closing text also marks the last statement as one that opens a block.
    EXPECT_TRUE(list.back().opens_block);
}

TEST(ActivityWriterKeys, ArrowStyleNeedsColourLineThicknessOrCopies) {
    DiagramEdge e;
    e.label = "yes";
    // A label is not a style, so it does not count here.
    EXPECT_FALSE(pu::edge_has_arrow_style(e));
    e.width = 1.0f;
    EXPECT_TRUE(pu::edge_has_arrow_style(e));
    // Width goes back to 0, and the line style back to solid further down, so that each setting is
    // tested alone.
    e.width = 0.0f;
    e.line_style = model::LineStyle::Dotted;
    EXPECT_TRUE(pu::edge_has_arrow_style(e));
    e.line_style = model::LineStyle::Solid;
    e.ensure_activity_info().strokes.push_back({});
    EXPECT_TRUE(pu::edge_has_arrow_style(e));
}

// ---- actions, style tags and arrows ----

struct ActionCase {
    const char* what;
    std::string label;
    std::string prefix;
    // All zeros means that no fill was given, and no tag is written for it.
    glm::vec4 fill{0.0f};
    bool backward = false;
    std::string bullet;
    std::string text;
    // Lines after the first one, for actions that span several lines of source.
    std::vector<std::string> continuation;
};

TEST(ActivityWriterActions, ActionTexts) {
    // Without a prefix a line feed is written as a backslash and n on one line; with a colour
    // prefix the action is split into real lines. The fill 1.0, 0.75, 0.8 becomes FFBFCC, since
    // 0.75 * 255 = 191.25 gives BF and 0.8 * 255 = 204 gives CC. A bullet is followed by a space
    // unless the label itself begins with a bullet, where the two must join into "**".
    const std::vector<ActionCase> cases{
        {"plain", "Read", "", {}, false, "", ":Read;", {}},
        {"line feed without prefix", "a\nb", "", {}, false, "", ":a\\nb;", {}},
        {"line feed with prefix", "a\nb", "#FFC0CB", {}, false, "", "#FFC0CB:a", {"b;"}},
        {"prefix and fill", "x", "#FFC0CB", {1.0f, 0.75f, 0.8f, 1.0f}, false, "", "#FFC0CB:x; <<#FFBFCC>>", {}},
        {"unreadable prefix dropped", "x", "#nocolour", {}, false, "", ":x;", {}},
        {"backward", "retry", "", {}, true, "", "backward:retry;", {}},
        {"backward with prefix", "retry", "#FF0000", {}, true, "", "#FF0000:backward:retry;", {}},
        {"bullet", "step", "", {}, false, "*", "* step", {}},
        {"bullet before a bullet", "*sub", "", {}, false, "*", "**sub", {}},
        {"bullet without label", "", "", {}, false, "*", "* ", {}},
        {"stereotype prefix", "in", "<<input>>", {}, false, "", "<<input>>:in;", {}},
    };
    for (const ActionCase& c : cases) {
        Flow f;
        const std::uint32_t id = f.node("n", c.label);
        f.at(id).fill = c.fill;
        f.info(id).statement_prefix = c.prefix;
        f.info(id).backward = c.backward;
        f.info(id).list_marker = c.bullet;
        const pu::ActivityWriter writer{&f.g, nullptr};
        // A new context for each case, because the context remembers which nodes are written and
        // would suppress later ones.
        pu::ActivityWriteContext context(writer);
        pu::StatementList out;
        pu::write_action(context, out, f.at(id), {});
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].text, c.text) << c.what;
        EXPECT_EQ(out[0].continuation, c.continuation) << c.what;
        EXPECT_EQ(out[0].key, "n") << c.what;
        EXPECT_EQ(out[0].kind, pu::activity_kind::action) << c.what;
    }
}

TEST(ActivityWriterActions, ActionWithoutActivityInfoKeepsColourTags) {
    DiagramGraph g;
    DiagramNode n;
    n.name = "n";
    n.label = "Read";
    // Only the line colour is set and the node has no activity info, so the tag has to come from
    // the node's own fields.
    n.stroke = {0.0f, 0.0f, 1.0f, 1.0f};
    g.add_node(std::move(n));
    const pu::ActivityWriter writer{&g, nullptr};
    pu::ActivityWriteContext context(writer);
    pu::StatementList out;
    pu::write_action(context, out, g.nodes[0], {});
    EXPECT_EQ(out.at(0).text, ":Read; <<##0000FF>>");
}

TEST(ActivityWriterActions, StyleTags) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*set)(DiagramNode&);
        std::string tags;
    };
    // The number of hash signs tells the colours apart: one for the fill, two for the line, three
    // for the text. In a gradient the sign between the colours gives the direction and the second
    // colour loses its hash sign.
    const std::vector<Case> cases{
        {"transparent fill wins over the fill",
         [](DiagramNode& n) {
             n.fill = {1, 0, 0, 1};
             // The resolved style holds an explicit transparent value, which outranks the red
             // fill. An unset optional would have let the red through.
             n.style.fill = glm::vec4(0.0f);
         },
         " <<#transparent>>"},
        {"transparent line", [](DiagramNode& n) { n.style.stroke = glm::vec4(0.0f); }, " <<##transparent>>"},
        {"gradient with bar",
         [](DiagramNode& n) {
             n.fill = {1, 0, 0, 1};
             n.ensure_activity_info().fill2 = "#0000FF";
             n.ensure_activity_info().gradient = diagram::Gradient::LeftToRight;
         },
         " <<#FF0000|0000FF>>"},
        {"gradient without direction takes a backslash",
         [](DiagramNode& n) {
             n.fill = {1, 0, 0, 1};
             n.ensure_activity_info().fill2 = "#0000FF";
         },
         " <<#FF0000\\0000FF>>"},
        {"line then text colour",
         [](DiagramNode& n) {
             n.stroke = {0, 0, 1, 1};
             n.text_color = {1, 1, 1, 1};
         },
         " <<##0000FF>> <<###FFFFFF>>"},
        {"stereotypes and link",
         [](DiagramNode& n) {
             n.ensure_activity_info().stereotypes = {"input", "x"};
             // The line feed at the end must not reach the text, where it would break the link
             // apart.
             n.link_url = "page1\n";
         },
         " <<input>> <<x>> [[page1]]"},
    };
    for (const Case& c : cases) {
        DiagramNode n;
        c.set(n);
        std::string out;
        pu::append_style_tags(out, n, true);
        EXPECT_EQ(out, c.tags) << c.what;
    }
}

TEST(ActivityWriterActions, StyleAgainstAnotherNodeLeavesAnEqualFillOut) {
    DiagramNode a;
    a.fill = {1, 0, 0, 1};
    a.stroke = {0, 0, 1, 1};
    DiagramNode b = a;
    std::string out;
    pu::append_style_tags_against(out, a, b);
    // The fill is equal on both nodes and is left out, but the line colour is written although it
    // is equal too.
    EXPECT_EQ(out, " <<##0000FF>>");
    // The two fills now differ in gradient direction alone, and that is enough for the fill to be
    // written again. There is no second colour, so the tag shows a single one.
    a.ensure_activity_info().gradient = diagram::Gradient::TopToBottom;
    b.ensure_activity_info().gradient = diagram::Gradient::LeftToRight;
    out.clear();
    pu::append_style_tags_against(out, a, b);
    EXPECT_EQ(out, " <<#FF0000>> <<##0000FF>>");
}

TEST(ActivityWriterActions, ArrowTexts) {
    struct Case {
        const char* what;
        void (*set)(DiagramEdge&);
        std::string label;
        std::string arrow;  // empty: no statement
    };
    // Thickness has no arrow syntax, so it travels in a block comment that other PlantUML readers
    // skip. It still needs an arrow statement to hang on, hence the bare arrow in front.
    const std::vector<Case> cases{
        {"nothing to say", [](DiagramEdge&) {}, "", ""},
        {"thickness only", [](DiagramEdge& e) { e.width = 2.0f; }, "", "->; /'!korx thickness=2'/"},
        {"label", [](DiagramEdge&) {}, "yes", "-> yes;"},
        {"colour and dashes",
         [](DiagramEdge& e) {
             e.color = {1, 0, 0, 1};
             e.line_style = model::LineStyle::Dashed;
         },
         "no", "-[#FF0000,dashed]-> no;"},
        {"label line feed", [](DiagramEdge&) {}, "a\nb", "-> a\\nb;"},
    };
    for (const Case& c : cases) {
        DiagramEdge e;
        c.set(e);
        pu::StatementList out;
        // The label is passed in beside the edge, whose own label stays empty here, so the text
        // must come from the argument.
        pu::write_arrow(out, e, c.label);
        if (c.arrow.empty()) {
            EXPECT_TRUE(out.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].text, c.arrow) << c.what;
        EXPECT_EQ(out[0].kind, pu::activity_kind::arrow) << c.what;
    }
    DiagramEdge labelled;
    labelled.label = "yes";
    pu::StatementList out;
    // An edge that has a label but no arrow style adds nothing here, and neither does a null edge.
    pu::write_plain_arrow(out, &labelled);
    pu::write_plain_arrow(out, nullptr);
    EXPECT_TRUE(out.empty());
}

TEST(ActivityWriterActions, ContainerFillColours) {
    DiagramSubgraph s;
    s.fill = {1, 0, 0, 1};
    EXPECT_EQ(pu::fill_color_text(s), "#FF0000");
    s.fill2 = {0, 0, 1, 1};
    // Here the gradient is a number on the container, not the enum used for nodes: 2 gives a bar
    // and 0 a slash between the colours.
    s.gradient = 2;
    EXPECT_EQ(pu::fill_color_text(s), "#FF0000|0000FF");
    s.gradient = 0;
    EXPECT_EQ(pu::fill_color_text(s), "#FF0000/0000FF");
}

// ---- the walk ----

TEST(ActivityWriterWalk, SequenceIsOneChainWithoutArrows) {
    Flow f;
    // Elements of a braced list are evaluated from left to right, so the nodes are created in the
    // order they are chained.
    f.chain({f.node("s", "", ActivityRole::Start), f.action("A"), f.action("B"), f.node("e", "", ActivityRole::Stop)});
    EXPECT_EQ(body_of(f.g), "start\n:A;\n:B;\nstop\n");
}

TEST(ActivityWriterWalk, RolesAndShapes) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t round = f.node("c1", "", ActivityRole::None);
    // The circle shape alone makes this node a start, although it has no role.
    f.at(round).shape = model::NodeShape::Circle;
    const std::uint32_t conn = f.node("k", "A", ActivityRole::None);
    f.at(conn).shape = model::NodeShape::Connector;
    const std::uint32_t red = f.node("k2", "B", ActivityRole::None);
    f.at(red).shape = model::NodeShape::Connector;
    f.at(red).fill = {1, 0, 0, 1};
    const std::uint32_t lbl = f.node("l", "loop1", ActivityRole::LabelAnchor);
    const std::uint32_t go = f.node("g", "my label", ActivityRole::Goto);
    const std::uint32_t kill = f.node("x", "", ActivityRole::Kill);
    // The goto is not the end of the walk: the kill joined to it by a plain edge is still written
    // below it.
    f.chain({a, round, conn, red, lbl, go});
    f.edge(go, kill);
    EXPECT_EQ(body_of(f.g), ":a;\nstart\n(A)\n#FF0000:(B)\nlabel loop1\ngoto \"my label\"\nkill\n");
}

TEST(ActivityWriterWalk, TwoFlowsAndAnUnreachedCycle) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t b = f.action("b");
    const std::uint32_t c = f.action("c");
    const std::uint32_t d = f.action("d");
    // Nodes a and b are flows of their own. Both c and d have an incoming edge, so this pair has
    // no natural first node; the writer begins with c, the earlier one, and the edge back from d
    // becomes a note.
    f.edge(c, d);
    f.edge(d, c);
    (void)a;
    (void)b;
    const std::string body = body_of(f.g);
    EXPECT_EQ(body, ":a;\n:b;\n:c;\n:d;\n");
    EXPECT_TRUE(has_note(notes_of(f.g), "d", "Unresolved back-edge from 'd' to 'c'"));
}

TEST(ActivityWriterWalk, BreakAndBackEdgeNotes) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t b = f.action("b");
    const std::uint32_t m = f.node("merge_1", "", ActivityRole::Merge);
    f.edge(a, b);
    f.edge(b, a);
    // A break edge is written as a statement even outside a loop and gives no note. The edge from
    // b back to a has no statement, so it accounts for the single note counted below.
    f.edge(b, m, EdgeBranch::Break);
    const std::string body = body_of(f.g);
    EXPECT_EQ(body, ":a;\n:b;\nbreak\n");
    const auto notes = notes_of(f.g);
    EXPECT_TRUE(has_note(notes, "b", "Unresolved back-edge from 'b' to 'a'"));
    EXPECT_EQ(notes.size(), 1u);
}

TEST(ActivityWriterWalk, CollectPositions) {
    Flow f;
    const std::uint32_t s = f.node("s", "", ActivityRole::Start);
    const std::uint32_t a = f.action("A");
    const std::uint32_t b = f.action("B");
    f.chain({s, a, b});
    const auto positions = pu::collect_activity_statements(f.g);
    ASSERT_EQ(positions.size(), 3u);
    // A position starts with the key of the statement before it, which is empty for the first one.
    EXPECT_EQ(positions.at("s"), (pu::FlowPosition{"", true}));
    EXPECT_EQ(positions.at("A"), (pu::FlowPosition{"s", true}));
    EXPECT_EQ(positions.at("B"), (pu::FlowPosition{"A", true}));
}

// ---- frame, directives and write notes ----

TEST(ActivityWriterDocument, FrameDirectivesAndDirection) {
    Flow f;
    f.g.title = "Orders";
    f.g.direction = diagram::Direction::left_right;
    f.action("Read");
    // The directive ending in 0 leaves no text, while the one ending in 1 is written. Its two
    // lines stay together as one statement under a single key.
    const std::vector<text::KeptDirective> directives{{"d1", "skinparam x 1", 0}, {"d2", "!pragma a\n!pragma b", 1}};
    const text::TextDocument plan = pu::write_activity_text(f.g, directives.data(), directives.size(), nullptr, 0);
    // The title comes before the directives, and a blank line separates the settings from the
    // flow.
    EXPECT_EQ(render(plan), "@startuml\n'!korx_diagram activity\ntitle Orders\n!pragma a\n!pragma b\n\n:Read;\n@enduml\n");
    ASSERT_EQ(plan.notes.size(), 1u);
    // The direction cannot be expressed in this grammar, so it is reported instead of being
    // dropped silently.
    EXPECT_EQ(plan.notes[0].subject, "@direction");
    EXPECT_EQ(plan.notes[0].message, "the activity grammar has no direction statement");
    EXPECT_EQ(text::statements_of_part(plan.parts, text::document_part::settings).at(0).key, "@directive:d2");
    for (const text::DocumentPart p : {text::document_part::notes, text::document_part::styles,
                                       text::document_part::interactions})
        EXPECT_TRUE(text::statements_of_part(plan.parts, p).empty());
}

TEST(ActivityWriterDocument, EmptyGraphKeepsTheFrame) {
    DiagramGraph g;
    // A caption belongs to the frame, so it is written although there is no flow; no blank line
    // follows it.
    g.caption = "c";
    EXPECT_EQ(render(pu::write_activity_text(g, nullptr, 0, nullptr, 0)),
              "@startuml\n'!korx_diagram activity\ncaption c\n@enduml\n");
}

TEST(ActivityWriterDocument, UnspelledArrowCopiesAreNoted) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t b = f.action("b");
    DiagramEdge& e = f.edge(a, b);
    e.name = "r1";
    e.ensure_activity_info().strokes.push_back({});
    // The subject is built from the edge's name, which is why the edge is named here.
    EXPECT_TRUE(has_note(notes_of(f.g), "@relation:r1", "a copy of the arrow has no spelling in this dialect"));
}

// ---- notes ----

TEST(ActivityWriterNotes, AttachedFloatingAndLeftOverNotes) {
    Flow f;
    const std::uint32_t a = f.action("A");
    f.note("n1", "check", "A", diagram::NoteSide::Right);
    const std::uint32_t coloured = f.note("n2", "hot", "A", diagram::NoteSide::Left);
    f.at(coloured).fill = {1, 0.5f, 0, 1};
    f.note("n3", "top level", "", diagram::NoteSide::Floating);
    // No node has this anchor name, so the note finds no place beside a statement.
    f.note("n4", "lost", "nobody", diagram::NoteSide::Right);
    (void)a;
    // A note without an anchor comes before the flow, attached notes follow their action, and the
    // leftover one comes last, turned into a floating note that keeps its side and text.
    EXPECT_EQ(body_of(f.g),
              "floating note\n    top level\nend note\n:A;\nnote right : check\nnote left #FF8000 : hot\n"
              "floating note right : lost\n");
}

TEST(ActivityWriterNotes, BlockFormsAndOneWrite) {
    Flow f;
    const std::uint32_t two_lines = f.note("n1", "two\nlines", "A", diagram::NoteSide::Right);
    const std::uint32_t unplaced = f.note("n2", "one line", "A", diagram::NoteSide::Floating);
    const pu::ActivityWriter writer{&f.g, nullptr};
    pu::ActivityWriteContext context(writer);
    pu::StatementList out;
    pu::write_note(context, out, f.at(two_lines), "");
    // The context remembers that this note is written, so the second call adds nothing and three
    // calls give two statements.
    pu::write_note(context, out, f.at(two_lines), "");
    pu::write_note(context, out, f.at(unplaced), "");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, "note right");
    EXPECT_EQ(out[0].inner_lines, (std::vector<std::string>{"two", "lines"}));
    EXPECT_EQ(out[0].closing, "end note");
    // An anchored note with the floating side has no side word to write, and it takes the block
    // form even for one line.
    EXPECT_EQ(out[1].text, "note");
    EXPECT_EQ(out[1].inner_lines, (std::vector<std::string>{"one line"}));
    EXPECT_EQ(out[1].kind, pu::activity_kind::note);
}

// ---- lanes ----

TEST(ActivityWriterLanes, LaneStatementsKeysAndWarnings) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t b = f.action("b");
    const std::uint32_t c = f.action("c");
    const std::uint32_t d = f.action("d");
    // This node belongs to no lane. It stays under the lane written last, so no lane statement
    // precedes it.
    const std::uint32_t free = f.action("free");
    f.chain({a, b, free, c, d});
    f.subgraph("L1", "Sales", ActivityRole::Swimlane, {a, c}, true);
    f.subgraph("L2", "a|b", ActivityRole::Swimlane, {b, d}, true);
    EXPECT_EQ(body_of(f.g), "|Sales|\n:a;\n|ab|\n:b;\n:free;\n|Sales|\n:c;\n|ab|\n:d;\n");
    const text::TextDocument plan = pu::write_activity_text(f.g, nullptr, 0, nullptr, 0);
    const auto& body = text::statements_of_part(plan.parts, text::document_part::body);
    EXPECT_EQ(body.at(0).key, "@lane:Sales");
    EXPECT_EQ(body.at(2).key, "@lane:a|b");
    // A lane that is entered again needs a key of its own, so the second visit gets a number. The
    // index is 5 because |Sales|, a, the second lane, b and free come first.
    EXPECT_EQ(body.at(5).key, "@lane:Sales#2");
    std::size_t warnings = 0;
    for (const text::WriteNote& n : plan.notes)
        if (n.subject == "L2" && n.message == "Lane name 'a|b' cannot be written between pipes") ++warnings;
    // The name is checked each time the lane is written. Nodes b and d enter it separately, so the
    // same warning appears twice; the key keeps the bar that the text loses.
    EXPECT_EQ(warnings, 2u);
}

TEST(ActivityWriterLanes, AliasAndColour) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t b = f.action("b");
    const std::uint32_t c = f.action("c");
    f.chain({a, b, c});
    const std::uint32_t lane = f.subgraph("L1", "Long name", ActivityRole::Swimlane, {a, c}, true);
    f.g.find_subgraph_mut(lane)->ensure_activity_info().lane_alias = "S";
    f.g.find_subgraph_mut(lane)->fill = {1, 0, 0, 1};
    f.subgraph("L2", "Other", ActivityRole::Swimlane, {b}, true);
    // The first use of the lane introduces colour, alias and label together; when the flow returns
    // to it, the alias alone is enough.
    EXPECT_EQ(body_of(f.g), "|#FF0000|S|Long name\n:a;\n|Other|\n:b;\n|S|\n:c;\n");
}

// ---- blocks ----

struct IfFlow : Flow {
    // The basic if with two branches that meet in a merge and go on to a stop. The ids are
    // members, so a test can change a single node.
    std::uint32_t start, cond, yes_action, no_action, merge, after;
    IfFlow() {
        start = node("s", "", ActivityRole::Start);
        cond = node("if_0", "c", ActivityRole::IfCond);
        merge = node("merge_1", "", ActivityRole::Merge);
        // The condition finds its merge by name, not by id, and the name must match that of the
        // merge node.
        info(cond).merge_id = "merge_1";
        yes_action = action("x");
        no_action = action("y");
        after = node("e", "", ActivityRole::Stop);
        edge(start, cond);
        edge(cond, yes_action, EdgeBranch::Yes, "yes");
        edge(cond, no_action, EdgeBranch::No, "no");
        edge(yes_action, merge);
        edge(no_action, merge);
        edge(merge, after);
    }
};

TEST(ActivityWriterBlocks, IfElse) {
    IfFlow f;
    EXPECT_EQ(body_of(f.g), "start\nif (c) then (yes)\n    :x;\nelse (no)\n    :y;\nendif\nstop\n");
    const text::TextDocument plan = pu::write_activity_text(f.g, nullptr, 0, nullptr, 0);
    const auto& body = text::statements_of_part(plan.parts, text::document_part::body);
    // The start is statement 0. The else part is a statement beside the if, with the branch
    // contents nested in each body, so it is found at index 2.
    EXPECT_EQ(body.at(1).key, "if_0");
    EXPECT_EQ(body.at(2).key, "@ctl:if_0/no");
}

TEST(ActivityWriterBlocks, IfWithoutElseAndWithLabelledSkip) {
    Flow f;
    const std::uint32_t cond = f.node("if_0", "c", ActivityRole::IfCond);
    const std::uint32_t merge = f.node("merge_1", "", ActivityRole::Merge);
    f.info(cond).merge_id = "merge_1";
    const std::uint32_t x = f.action("x");
    f.edge(cond, x, EdgeBranch::Yes);
    // Keeps the id, because another edge is added before this one is changed.
    const std::uint32_t no = f.edge(cond, merge, EdgeBranch::No).id;
    f.edge(x, merge);
    // The no branch leads straight to the merge and has no label, so an else would say nothing and
    // is left out.
    EXPECT_EQ(body_of(f.g), "if (c) then\n    :x;\nendif\n");
    f.g.find_edge_mut(no)->label = "skip";
    // The label alone brings the else back, with an empty body, since dropping it would lose the
    // text.
    EXPECT_EQ(body_of(f.g), "if (c) then\n    :x;\nelse (skip)\nendif\n");
}

TEST(ActivityWriterBlocks, ElseifChain) {
    Flow f;
    const std::uint32_t c1 = f.node("if_0", "a?", ActivityRole::IfCond);
    const std::uint32_t c2 = f.node("if_2", "retry?", ActivityRole::IfCond);
    const std::uint32_t merge = f.node("merge_1", "", ActivityRole::Merge);
    f.info(c1).merge_id = "merge_1";
    // Both conditions name the same merge and the second is flagged as elseif, so the chain closes
    // with a single endif.
    f.info(c2).merge_id = "merge_1";
    f.info(c2).elseif = true;
    const std::uint32_t x = f.action("x");
    const std::uint32_t y = f.action("y");
    const std::uint32_t z = f.action("z");
    f.edge(c1, x, EdgeBranch::Yes, "yes");
    // The label of this edge is written in front of the elseif word. The last no edge has no label
    // and becomes a bare else.
    f.edge(c1, c2, EdgeBranch::No, "no");
    f.edge(c2, y, EdgeBranch::Yes, "yes");
    f.edge(c2, z, EdgeBranch::No);
    f.edge(x, merge);
    f.edge(y, merge);
    f.edge(z, merge);
    EXPECT_EQ(body_of(f.g),
              "if (a?) then (yes)\n    :x;\n(no) elseif (retry?) then (yes)\n    :y;\nelse\n    :z;\nendif\n");
}

TEST(ActivityWriterBlocks, IfWithLoneBreak) {
    Flow f;
    const std::uint32_t loop = f.node("while_0", "more?", ActivityRole::WhileCond);
    const std::uint32_t cond = f.node("if_1", "c", ActivityRole::IfCond);
    const std::uint32_t merge = f.node("merge_2", "", ActivityRole::Merge);
    const std::uint32_t done = f.action("done");
    f.info(cond).merge_id = "merge_2";
    f.edge(loop, cond, EdgeBranch::Yes);
    // The condition has no yes edge. The break takes its place, and the label moves into the then
    // part.
    f.edge(cond, done, EdgeBranch::Break, "stop now");
    f.edge(cond, merge, EdgeBranch::No);
    // The way back from the merge to the loop is what endwhile expresses, so no text is written
    // for it.
    f.edge(merge, loop, EdgeBranch::BackEdge);
    f.edge(loop, done, EdgeBranch::No);
    EXPECT_EQ(body_of(f.g), "while (more?)\n    if (c) then (stop now)\n        break\n    endif\nendwhile\n:done;\n");
}

TEST(ActivityWriterBlocks, Switch) {
    Flow f;
    const std::uint32_t sw = f.node("sw1", "x", ActivityRole::SwitchCond);
    const std::uint32_t merge = f.node("merge_1", "", ActivityRole::Merge);
    f.info(sw).merge_id = "merge_1";
    const std::uint32_t a = f.action("A");
    const std::uint32_t b = f.action("B");
    // This edge is added first but written last, because outgoing edges are ordered with cases
    // before breaks. It becomes a case without a label, and its key counts on as case3.
    f.edge(sw, merge, EdgeBranch::Break);
    f.edge(sw, a, EdgeBranch::Case, "a");
    // The lower-case word as a label selects the default keyword; other labels are written as a
    // case.
    f.edge(sw, b, EdgeBranch::Case, "default");
    f.edge(a, merge);
    f.edge(b, merge);
    EXPECT_EQ(body_of(f.g),
              "switch (x)\ncase (a)\n    :A;\ndefault\n    :B;\ncase ()\n    break\nendswitch\n");
    const text::TextDocument plan = pu::write_activity_text(f.g, nullptr, 0, nullptr, 0);
    const auto& body = text::statements_of_part(plan.parts, text::document_part::body);
    EXPECT_EQ(body.at(1).key, "@ctl:sw1/case1");
    EXPECT_EQ(body.at(2).key, "@ctl:sw1/case2");
    EXPECT_EQ(body.at(3).key, "@ctl:sw1/case3");
}

TEST(ActivityWriterBlocks, While) {
    Flow f;
    const std::uint32_t loop = f.node("while_0", "more?", ActivityRole::WhileCond);
    const std::uint32_t a = f.action("work");
    const std::uint32_t next = f.action("next");
    f.edge(loop, a, EdgeBranch::Yes, "yes");
    f.edge(a, loop, EdgeBranch::BackEdge);
    DiagramEdge& exit = f.edge(loop, next, EdgeBranch::No, "no");
    EXPECT_EQ(body_of(f.g), "while (more?) is (yes)\n    :work;\nendwhile (no)\n:next;\n");
    // The first edge added is the one into the body, so both labels are now gone. The "is" part
    // and the parentheses after endwhile must disappear with them.
    exit.label.clear();
    f.g.edges[0].label.clear();
    EXPECT_EQ(body_of(f.g), "while (more?)\n    :work;\nendwhile\n:next;\n");
}

TEST(ActivityWriterBlocks, WhileWithoutExitUsesTheEndLabel) {
    Flow f;
    const std::uint32_t loop = f.node("while_0", "more?", ActivityRole::WhileCond);
    const std::uint32_t a = f.action("work");
    // There is no exit edge that could carry the label, so it is kept on the loop node.
    f.info(loop).loop_exit_label = "no";
    f.edge(loop, a, EdgeBranch::Yes);
    f.edge(a, loop, EdgeBranch::BackEdge);
    EXPECT_EQ(body_of(f.g), "while (more?)\n    :work;\nendwhile (no)\n");
}

TEST(ActivityWriterBlocks, RepeatWithEntryOnTheRepeatLine) {
    Flow f;
    const std::uint32_t first = f.action("read line");
    // The flag puts the first action on the repeat line itself instead of into the body.
    f.info(first).repeat_start = true;
    const std::uint32_t work = f.action("work");
    const std::uint32_t cond = f.node("repeat_1", "more?", ActivityRole::RepeatCond);
    const std::uint32_t done = f.action("done");
    f.edge(first, work);
    f.edge(work, cond);
    DiagramEdge& back = f.edge(cond, first, EdgeBranch::BackEdge);
    // The "is" text is stored on the back edge's activity info, while the "not" text is the
    // ordinary label of the exit edge.
    back.ensure_activity_info().repeat_is_label = "yes";
    f.edge(cond, done, EdgeBranch::No, "no");
    EXPECT_EQ(body_of(f.g), "repeat :read line;\n    :work;\nrepeat while (more?) is (yes) not (no)\n:done;\n");
}

TEST(ActivityWriterBlocks, RepeatWithBackwardActions) {
    Flow f;
    const std::uint32_t entry = f.node("repeat_entry_0", "", ActivityRole::RepeatEntry);
    const std::uint32_t work = f.action("work");
    const std::uint32_t cond = f.node("repeat_1", "again?", ActivityRole::RepeatCond);
    const std::uint32_t b1 = f.action("undo");
    const std::uint32_t b2 = f.action("log");
    f.info(b1).backward = true;
    f.info(b2).backward = true;
    f.edge(entry, work);
    f.edge(work, cond);
    // The way back runs through two backward actions before it reaches the entry. They are written
    // inside the loop, before the closing line, in the order of that path. The entry node has no
    // text of its own and gives a bare repeat.
    f.edge(cond, b1, EdgeBranch::BackEdge);
    f.edge(b1, b2);
    f.edge(b2, entry);
    EXPECT_EQ(body_of(f.g), "repeat\n    :work;\n    backward:undo;\n    backward:log;\nrepeat while (again?)\n");
}

TEST(ActivityWriterBlocks, BackwardCycleEnds) {
    // Backward actions that lead into each other never reach an entry.
    Flow f;
    const std::uint32_t cond = f.node("repeat_1", "again?", ActivityRole::RepeatCond);
    const std::uint32_t b1 = f.action("b1");
    const std::uint32_t b2 = f.action("b2");
    f.info(b1).backward = true;
    f.info(b2).backward = true;
    // Keeps the id, since two more edges follow before the edge is used.
    const std::uint32_t back = f.edge(cond, b1, EdgeBranch::BackEdge).id;
    f.edge(b1, b2);
    f.edge(b2, b1);
    {
        const pu::ActivityWriter writer{&f.g, nullptr};
        pu::ActivityWriteContext context(writer);
        pu::StatementList out;
        // The chain goes from b1 to b2 and would return to b1. It ends there, so each action is
        // written once.
        pu::write_backward_chain(writer, context, out, f.g.find_edge(back));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].text, "backward:b1;");
        EXPECT_EQ(out[1].text, "backward:b2;");
    }
    // A whole write ends as well. Nothing leads into the loop, so the two backward steps are its
    // entire body.
    EXPECT_EQ(body_of(f.g), "repeat\n    backward:b1;\n    backward:b2;\nrepeat while (again?)\n");
}

TEST(ActivityWriterBlocks, Fork) {
    Flow f;
    const std::uint32_t fork = f.node("f1", "", ActivityRole::Fork);
    const std::uint32_t join = f.node("join_2", "", ActivityRole::Join);
    // The join is found by name, in the same way as the merge of an if.
    f.info(fork).join_id = "join_2";
    const std::uint32_t a = f.action("A");
    const std::uint32_t b = f.action("B");
    const std::uint32_t c = f.action("C");
    const std::uint32_t after = f.action("after");
    f.edge(fork, a);
    f.edge(fork, b);
    f.edge(fork, c);
    f.edge(a, join);
    // The label sits on the edge into the join, so it is written as the last line of its branch,
    // before the next one begins.
    f.edge(b, join, EdgeBranch::None, "done");
    f.edge(c, join);
    f.edge(join, after);
    EXPECT_EQ(body_of(f.g), "fork\n    :A;\nfork again\n    :B;\n    -> done;\nfork again\n    :C;\nend fork\n:after;\n");
    f.info(join).join_spec = "or";
    EXPECT_EQ(body_of(f.g),
              "fork\n    :A;\nfork again\n    :B;\n    -> done;\nfork again\n    :C;\nend fork {or}\n:after;\n");
    // The line feed and the closing brace would end the braces early, so both are removed and
    // "and" is left. The loss is reported under the join's name.
    f.info(join).join_spec = "a\nnd}";
    EXPECT_NE(body_of(f.g).find("end fork {and}\n"), std::string::npos);
    EXPECT_TRUE(has_note(notes_of(f.g), "join_2", pu::kJoinSpecBraceMessage));
    // The spec is cleared as well, so the end line shows the merge form alone.
    f.info(join).end_merge = true;
    f.info(join).join_spec.clear();
    EXPECT_EQ(body_of(f.g), "fork\n    :A;\nfork again\n    :B;\n    -> done;\nfork again\n    :C;\nend merge\n:after;\n");
    const text::TextDocument plan = pu::write_activity_text(f.g, nullptr, 0, nullptr, 0);
    const auto& body = text::statements_of_part(plan.parts, text::document_part::body);
    // Counting starts at 2 because the first branch belongs to the fork statement itself, at index
    // 0.
    EXPECT_EQ(body.at(1).key, "@ctl:f1/again2");
    EXPECT_EQ(body.at(2).key, "@ctl:f1/again3");
}

TEST(ActivityWriterBlocks, SplitAndForkWithoutJoin) {
    Flow f;
    const std::uint32_t split = f.node("s1", "", ActivityRole::Split);
    const std::uint32_t join = f.node("sj_2", "", ActivityRole::SplitJoin);
    f.info(split).join_id = "sj_2";
    // The join has no statement of its own; its colour goes onto the closing line.
    f.at(join).fill = {1, 0, 0, 1};
    const std::uint32_t a = f.action("A");
    const std::uint32_t b = f.action("B");
    f.edge(split, a);
    f.edge(split, b);
    f.edge(a, join);
    f.edge(b, join);
    EXPECT_EQ(body_of(f.g), "split\n    :A;\nsplit again\n    :B;\nend split <<#FF0000>>\n");

    Flow g;
    const std::uint32_t fork = g.node("f1", "", ActivityRole::Fork);
    // Without a join the branch simply runs out, and the block still has to be closed.
    g.edge(fork, g.action("A"));
    EXPECT_EQ(body_of(g.g), "fork\n    :A;\nend fork\n");
}

TEST(ActivityWriterBlocks, Containers) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t b = f.action("b");
    const std::uint32_t c = f.action("c");
    f.chain({a, b, c});
    const std::uint32_t p = f.subgraph("P", "Input", ActivityRole::Partition, {a, b});
    EXPECT_EQ(body_of(f.g), "partition \"Input\" {\n    :a;\n    :b;\n}\n:c;\n");
    f.g.find_subgraph_mut(p)->fill = {1, 0, 0, 1};
    // For a partition the link goes inside the quoted name, together with the label.
    f.g.find_subgraph_mut(p)->link_url = "page1";
    f.g.find_subgraph_mut(p)->label = "Docs";
    EXPECT_EQ(body_of(f.g), "partition #FF0000 \"[[page1 Docs]]\" {\n    :a;\n    :b;\n}\n:c;\n");
    // A group has no place for the link and writes the label alone, while the colour stays.
    f.g.find_subgraph_mut(p)->ensure_activity_info().role = ActivityRole::Group;
    EXPECT_EQ(body_of(f.g), "group #FF0000 \"Docs\" {\n    :a;\n    :b;\n}\n:c;\n");
}

TEST(ActivityWriterBlocks, FloatingNoteInsideAGroup) {
    Flow f;
    const std::uint32_t a = f.action("a");
    // The note has no anchor but is a member of the group, so it goes inside the group, ahead of
    // the first action, and not to the top of the document.
    const std::uint32_t n = f.note("n1", "inside", "", diagram::NoteSide::Floating);
    f.subgraph("G", "G", ActivityRole::Group, {a, n});
    EXPECT_EQ(body_of(f.g), "group \"G\" {\n    floating note\n        inside\n    end note\n    :a;\n}\n");
}

TEST(ActivityWriterBlocks, NestedRepeatsRestoreTheGuard) {
    Flow f;
    const std::uint32_t outer_first = f.action("o1");
    const std::uint32_t inner_first = f.action("i1");
    const std::uint32_t inner_cond = f.node("repeat_2", "inner?", ActivityRole::RepeatCond);
    const std::uint32_t outer_last = f.action("o2");
    const std::uint32_t outer_cond = f.node("repeat_1", "outer?", ActivityRole::RepeatCond);
    // No node is flagged as a repeat start, so the loops are recognised by their back edges, and
    // the first actions go into the bodies. After the inner loop closes, o2 must still land in the
    // outer body, with the outer condition ending it.
    f.chain({outer_first, inner_first, inner_cond});
    f.edge(inner_cond, inner_first, EdgeBranch::BackEdge);
    f.edge(inner_cond, outer_last, EdgeBranch::No);
    f.edge(outer_last, outer_cond);
    f.edge(outer_cond, outer_first, EdgeBranch::BackEdge);
    EXPECT_EQ(body_of(f.g), "repeat\n    :o1;\n    repeat\n        :i1;\n    repeat while (inner?)\n    :o2;\n"
                            "repeat while (outer?)\n");
}

TEST(ActivityWriterBlocks, UnpairedParenthesesAreLeftOut) {
    // Read back, "(a" would take the closing ")" into the text and "b)c"
    // would end it early.
    bool changed = false;
    EXPECT_EQ(pu::paired_parentheses("f(x) (a", changed), "f(x) a");
    EXPECT_TRUE(changed);
    EXPECT_EQ(pu::paired_parentheses("f(g(x))", changed), "f(g(x))");
    // The flag was true after the first call, so the function has to reset it and not merely set
    // it.
    EXPECT_FALSE(changed);
    EXPECT_EQ(pu::paired_parentheses(")b)c(", changed), "bc");

    Flow f;
    const std::uint32_t loop = f.node("while_0", "more (of it", ActivityRole::WhileCond);
    const std::uint32_t a = f.action("work");
    // Condition and branch label each hold one unpaired parenthesis, opening in one and closing in
    // the other; both lose it.
    f.edge(loop, a, EdgeBranch::Yes, "y)es");
    f.edge(a, loop, EdgeBranch::BackEdge);
    EXPECT_EQ(body_of(f.g), "while (more of it) is (yes)\n    :work;\nendwhile\n");
    EXPECT_TRUE(has_note(notes_of(f.g), "while_0", pu::kUnpairedParenthesisMessage));
}

// Read back, an apostrophe inside "(...)" would start a comment.
TEST(ActivityWriterBlocks, ConnectorApostrophesAreLeftOut) {
    Flow f;
    const std::uint32_t c = f.node("connector_0", "it's");
    // The shape makes the label appear in parentheses, which is the one form where the apostrophe
    // matters.
    f.g.find_node_mut(c)->shape = model::NodeShape::Connector;
    EXPECT_EQ(body_of(f.g), "(its)\n");
    EXPECT_TRUE(has_note(notes_of(f.g), "connector_0", pu::kConnectorApostropheMessage));
}

TEST(ActivityWriterBlocks, SwitchCaseWordsAreExact) {
    Flow f;
    const std::uint32_t sw = f.node("sw1", "x", ActivityRole::SwitchCond);
    const std::uint32_t merge = f.node("merge_1", "", ActivityRole::Merge);
    f.info(sw).merge_id = "merge_1";
    // The capital letter keeps this from being the default keyword. The edge goes straight to the
    // merge, so the case has an empty body.
    f.edge(sw, merge, EdgeBranch::Case, "Default");
    EXPECT_EQ(body_of(f.g), "switch (x)\ncase (Default)\nendswitch\n");
}

TEST(ActivityWriterBlocks, LineBreakInsideLatexConditionStaysOnTheLine) {
    Flow f;
    const std::uint32_t cond = f.node("if_0", "<latex>a\nb</latex>", ActivityRole::IfCond);
    const std::uint32_t merge = f.node("merge_1", "", ActivityRole::Merge);
    f.info(cond).merge_id = "merge_1";
    f.edge(cond, f.action("x"), EdgeBranch::Yes);
    // The action x was created inside the call above and its id was not kept, so it is fetched as
    // the node added last.
    f.edge(f.g.nodes.back().id, merge);
    // A line feed would normally be written as backslash and n; inside a formula it becomes a
    // space instead, and the change is reported.
    EXPECT_EQ(body_of(f.g), "if (<latex>a b</latex>) then\n    :x;\nendif\n");
    EXPECT_TRUE(has_note(notes_of(f.g), "if_0", pu::kLineBreakAsSpaceMessage));
}

TEST(ActivityWriterWalk, GotoNamesItsTargetLabel) {
    Flow f;
    const std::uint32_t label = f.node("l1", "retry here", ActivityRole::LabelAnchor);
    const std::uint32_t go = f.node("g1", "own", ActivityRole::Goto);
    f.edge(label, go);
    // The goto takes its text from the label this edge leads to. Its own label "own" would name a
    // place that does not exist.
    f.edge(go, label, EdgeBranch::Goto);
    EXPECT_EQ(body_of(f.g), "label \"retry here\"\ngoto \"retry here\"\n");
}

TEST(ActivityWriterLanes, AliasWithABarIsCleaned) {
    Flow f;
    const std::uint32_t a = f.action("a");
    const std::uint32_t lane = f.subgraph("L1", "Sales", ActivityRole::Swimlane, {a}, true);
    f.g.find_subgraph_mut(lane)->ensure_activity_info().lane_alias = "S|1";
    EXPECT_EQ(body_of(f.g), "|S1|Sales\n:a;\n");
    // The message quotes the alias, as that is the text with the bar; the label is written
    // unchanged.
    EXPECT_TRUE(has_note(notes_of(f.g), "L1", "Lane name 'S|1' cannot be written between pipes"));
}

TEST(ActivityWriterDocument, KeptDirectivesReturnToTheirPlaces) {
    Flow f;
    f.chain({f.action("A"), f.action("B")});
    const std::vector<text::KeptDirective> directives{{"d1", "skinparam x 1", 1}};
    // The last field names the statement that follows, so the directive returns to its place in
    // front of B instead of going to the settings.
    const std::vector<text::StatementPlace> places{{"@directive:d1", "", "B"}};
    const std::string all =
        render(pu::write_activity_text(f.g, directives.data(), directives.size(), places.data(), places.size()));
    EXPECT_EQ(all, "@startuml\n'!korx_diagram activity\n:A;\nskinparam x 1\n:B;\n@enduml\n");
}

TEST(ActivityWriterBlocks, MergeNameOfAnActionClosesNothing) {
    Flow f;
    const std::uint32_t cond = f.node("if_0", "c", ActivityRole::IfCond);
    const std::uint32_t x = f.action("x");
    const std::uint32_t after = f.action("after");
    // This name belongs to an action, not to a merge. Ending the branch there would treat the
    // action as a closing node, so it is written inside the branch instead.
    f.info(cond).merge_id = "after";
    f.edge(cond, x, EdgeBranch::Yes);
    f.edge(x, after);
    EXPECT_EQ(body_of(f.g), "if (c) then\n    :x;\n    :after;\nendif\n");
}

// ---- bounds ----

TEST(ActivityWriterBounds, DeepNestingIsWrittenWithoutOverflow) {
    // Two hundred ifs nested in their yes branches, as a canvas could build.
    Flow f;
    constexpr int depth = 200;
    std::uint32_t previous = 0;
    std::vector<std::uint32_t> merges;
    for (int i = 0; i < depth; ++i) {
        const std::uint32_t cond = f.node("if_" + std::to_string(i), "c", ActivityRole::IfCond);
        const std::uint32_t merge = f.node("merge_" + std::to_string(i), "", ActivityRole::Merge);
        f.info(cond).merge_id = "merge_" + std::to_string(i);
        f.edge(cond, merge, EdgeBranch::No);
        // From the second condition on, each one hangs on the yes branch of the one before, while
        // its no branch leads straight to its own merge.
        if (previous != 0) f.edge(previous, cond, EdgeBranch::Yes);
        previous = cond;
        merges.push_back(merge);
    }
    const std::uint32_t leaf = f.action("leaf");
    f.edge(previous, leaf, EdgeBranch::Yes);
    f.edge(leaf, merges.back());
    // Joins each merge to the next one outwards, from 199 to 198 and so on down to 0, so the
    // blocks close from the inside out.
    for (int i = depth - 1; i > 0; --i) f.edge(merges[i], merges[i - 1]);
    const text::TextDocument plan = pu::write_activity_text(f.g, nullptr, 0, nullptr, 0);
    const std::string all = render(plan);
    EXPECT_NE(all.find(":leaf;"), std::string::npos);
    std::size_t ifs = 0;
    for (std::size_t at = all.find("if (c)"); at != std::string::npos; at = all.find("if (c)", at + 1)) ++ifs;
    // The conditions and the leaf must all be present even where the nesting cannot be kept, and
    // that loss has to appear among the notes.
    EXPECT_EQ(ifs, static_cast<std::size_t>(depth));
    bool noted = false;
    for (const text::WriteNote& n : plan.notes) noted = noted || n.message == pu::kBlockDepthLossMessage;
    EXPECT_TRUE(noted);
}

}  // namespace

namespace {

void collect_keys(const pu::StatementList& list, std::multiset<std::string>& keys) {
    for (const text::Statement& s : list) {
        // Statements can hold others both in front of them and in their body, so both lists are
        // searched as well. Keys that are empty carry no name to check and are skipped.
        collect_keys(s.leading, keys);
        if (!s.key.empty()) keys.insert(s.key);
        collect_keys(s.body, keys);
    }
}

TEST(ActivityWriterBounds, EveryNodeWithAStatementIsWritten) {
    // Graphs as a canvas could leave them: any roles, any edges.
    std::mt19937 random(7);
    // The generator has a fixed seed, so a failing round comes back on the next run. The role None
    // is listed twice to make plain actions more frequent.
    const std::vector<ActivityRole> roles{
        ActivityRole::None,      ActivityRole::None,       ActivityRole::Merge,      ActivityRole::Join,
        ActivityRole::IfCond,    ActivityRole::Fork,       ActivityRole::Split,      ActivityRole::WhileCond,
        ActivityRole::SwitchCond, ActivityRole::RepeatCond, ActivityRole::Kill,      ActivityRole::Start,
        ActivityRole::Stop,      ActivityRole::LabelAnchor, ActivityRole::Goto,      ActivityRole::RepeatEntry,
        ActivityRole::SplitJoin};
    const std::vector<EdgeBranch> branches{EdgeBranch::None, EdgeBranch::None, EdgeBranch::Yes,     EdgeBranch::No,
                                           EdgeBranch::Case, EdgeBranch::BackEdge, EdgeBranch::Break, EdgeBranch::Goto};
    for (int round = 0; round < 400; ++round) {
        Flow f;
        // Between 2 and 15 nodes.
        const int count = 2 + static_cast<int>(random() % 14);
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < count; ++i) {
            const ActivityRole role = roles[random() % roles.size()];
            const std::uint32_t id = f.node("n" + std::to_string(i), "n" + std::to_string(i), role);
            ids.push_back(id);
            if (random() % 3 == 0) f.info(id).backward = true;
            if (random() % 5 == 0) f.info(id).repeat_start = true;
        }
        for (const std::uint32_t id : ids) {
            // The names are drawn from all the nodes, so a merge or join may point at an ordinary
            // action or at the node itself.
            f.info(id).merge_id = "n" + std::to_string(random() % count);
            f.info(id).join_id = "n" + std::to_string(random() % count);
        }
        // From none up to twice as many edges as nodes; self-loops and parallel edges can occur.
        const int edges = static_cast<int>(random() % (2 * count + 1));
        for (int e = 0; e < edges; ++e)
            f.edge(ids[random() % ids.size()], ids[random() % ids.size()], branches[random() % branches.size()]);
        if (random() % 2 == 0) {
            std::vector<std::uint32_t> members;
            for (const std::uint32_t id : ids)
                if (random() % 2 == 0) members.push_back(id);
            f.subgraph("G", "G", random() % 2 == 0 ? ActivityRole::Group : ActivityRole::Partition, members);
        }
        if (random() % 3 == 0) f.note("note1", "text", "n0", diagram::NoteSide::Right);

        const text::TextDocument plan = pu::write_activity_text(f.g, nullptr, 0, nullptr, 0);
        std::multiset<std::string> keys;
        collect_keys(text::statements_of_part(plan.parts, text::document_part::body), keys);
        for (const DiagramNode& node : f.g.nodes) {
            const ActivityRole role = node.activity_role();
            // Nodes of these roles open or close a block that another statement may stand for, so
            // no statement under their own name is demanded.
            if (role == ActivityRole::Merge || role == ActivityRole::Join || role == ActivityRole::SplitJoin ||
                role == ActivityRole::RepeatEntry || role == ActivityRole::RepeatCond)
                continue;
            // At least one, not exactly one, is asked for: the test is about nodes that get lost.
            EXPECT_GE(keys.count(node.name), 1u) << "round " << round << " node " << node.name;
        }
    }
}

}  // namespace

// ---- read, write, read again ----

namespace {

// The two texts and the messages of both parses, so that a test can check them together.
struct RoundTrip {
    std::string written;
    std::string written_again;
    std::vector<diagram::parser::ParseError> diagnostics;
};

RoundTrip round_trip(std::string_view source) {
    const diagram::parser::plantuml::ActivityParseResult first = diagram::parser::plantuml::parse_activity(source);
    RoundTrip out;
    out.diagnostics = first.result.diagnostics;
    out.written = render(pu::write_activity_text(first.result.graph, nullptr, 0, nullptr, 0));
    // The second parse reads what was just written, not the source, so it shows whether the reader
    // understands the writer's output.
    const diagram::parser::plantuml::ActivityParseResult second =
        diagram::parser::plantuml::parse_activity(out.written);
    out.diagnostics.insert(out.diagnostics.end(), second.result.diagnostics.begin(),
                           second.result.diagnostics.end());
    out.written_again = render(pu::write_activity_text(second.result.graph, nullptr, 0, nullptr, 0));
    return out;
}

// The same opening lines that body_of cuts off; the sources need them for an exact comparison with
// a written document.
const char* const kHead = "@startuml\n'!korx_diagram activity\n";

TEST(ActivityWriterRoundTrip, BlocksReadBackAsWritten) {
    // The bodies have to be in the writer's own form, with four spaces for each level and its
    // choice of quotes and labels, because the first write must give back the source character by
    // character.
    const std::vector<std::string> bodies{
        "start\n:Read;\n:a\\nb;\n* step\n:x; <<#FFBFCC>> <<input>>\nstop\n",
        "if (c) then (yes)\n    :x;\nelse (no)\n    :y;\nendif\n:after;\n",
        "if (a?) then (yes)\n    :x;\n(no) elseif (retry?) then (yes)\n    :y;\nelse\n    :z;\nendif\n:after;\n",
        "switch (x)\ncase (a)\n    :A;\ncase (b)\n    :B;\ndefault\n    :C;\nendswitch\n:after;\n",
        "while (more?) is (yes)\n    :work;\nendwhile (no)\n:next;\n",
        "repeat :read line;\n    :work;\nrepeat while (more?) is (yes) not (no)\n:done;\n",
        "repeat\n    :work;\n    backward:undo;\nrepeat while (again?)\n:done;\n",
        "fork\n    :A;\nfork again\n    :B;\nend fork {or}\n:after;\n",
        "fork\n    :A;\nfork again\n    :B;\nend merge\n:after;\n",
        "split\n    :A;\nsplit again\n    :B;\nend split\n:after;\n",
        "partition \"Input\" {\n    :a;\n    :b;\n}\n:c;\n",
        "|Sales|\n:a;\n|Stock|\n:b;\n|Sales|\n:c;\n",
        ":a;\n-> yes;\n:b;\n-[#FF0000,dashed]-> no;\n:c;\n->; /'!korx thickness=2'/\n:d;\n",
        ":A;\nnote right : check\n:B;\n",
        "while (more?) is (yes)\n    if (done?) then (yes)\n        break\n    endif\n    :work;\nendwhile (no)\n:next;\n",
        "start\nif (a) then (yes)\n    while (w?)\n        :loop;\n    endwhile\nelse (no)\n    fork\n        :p;\n"
        "    fork again\n        :q;\n    end fork\nendif\nstop\n",
        "switch (s)\ncase (1)\n    :one;\ncase (2)\n    :two;\nendswitch\nkill\n",
        "group \"G\" {\n    :a;\n    :b;\n}\n:c;\n",
        "label top\n:a;\ngoto top\n",
        ":a;\n(A)\n:b;\ndetach\n",
        "floating note\n    about\nend note\n:a;\nend\n",
        "|#FF0000|Sales|\n:a;\n|Stock|\n:b;\n",
        "repeat\n    if (c) then (yes)\n        :x;\n    endif\nrepeat while (again?) is (yes) not (no)\n:done;\n",
        "fork\n    :A;\n    -> ok;\nfork again\n    :B;\nend fork\n:after;\n",
        "package \"P\" {\n    card \"C\" {\n        :a;\n    }\n}\n:b;\n",
        "if (c) then (yes)\n    :x;\nendif\nif (d) then (yes)\n    :y;\nendif\n",
    };
    for (const std::string& body : bodies) {
        const std::string source = kHead + body + "@enduml\n";
        const RoundTrip trip = round_trip(source);
        EXPECT_EQ(trip.written, source);
        // If the first write differs from the source, this still tells whether the text has
        // settled after one pass.
        EXPECT_EQ(trip.written_again, trip.written);
        for (const diagram::parser::ParseError& d : trip.diagnostics)
            ADD_FAILURE() << body << "\n" << d.line << ": " << d.message;
    }
}

TEST(ActivityWriterRoundTrip, NoteOfABareRepeatStaysWithIt) {
    // The reader ties a note at the start of a bare repeat's body to the
    // loop's entry; written there, it reads back to the same node.
    const std::string source = std::string(kHead) + "repeat\n    note right : hi\n    :a;\nrepeat while (x)\n@enduml\n";
    const RoundTrip trip = round_trip(source);
    EXPECT_EQ(trip.written, source);
    EXPECT_EQ(trip.written_again, trip.written);
    // Other messages would fail here; this one is expected because the note stands at the opening
    // of a loop body.
    for (const diagram::parser::ParseError& d : trip.diagnostics)
        EXPECT_EQ(d.message, "a note opening a loop body or a fork branch is written after its block");
}

TEST(ActivityWriterRoundTrip, ColourPrefixIsKept) {
    // The prefix and the fill tag are both kept on the first action, and the second one keeps its
    // real line break, as actions with a prefix do.
    const std::string source = std::string(kHead) + "#FFC0CB:x; <<#FFBFCC>>\n#FF0000:two\nlines;\n@enduml\n";
    const RoundTrip trip = round_trip(source);
    EXPECT_EQ(trip.written, source);
    EXPECT_EQ(trip.written_again, trip.written);
    for (const diagram::parser::ParseError& d : trip.diagnostics)
        EXPECT_EQ(d.message, "deprecated Activity statement prefix");
}

}  // namespace
