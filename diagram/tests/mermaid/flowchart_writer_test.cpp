/*
 * Checks the Mermaid flowchart writer at two levels: the small functions that build brackets,
 * attribute lists and link style lines, and whole documents passed through write_flowchart_text.
 * Documents are built with node and link, then either rendered to final text and compared as a
 * whole, or examined as statements and notes before rendering. The note checks matter as much as
 * the text, because the writer reports what Mermaid cannot carry instead of refusing the document.
 * Tests share no state, since each builds its own document.
 */
#include "diagram/mermaid/flowchart_writer.hpp"

#include "diagram/text/body_plan.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/statement_keys.hpp"

#include <gtest/gtest.h>

#include "model/drawing_names.hpp"

#include <string>
#include <vector>

namespace {

using namespace diagram::mermaid;
namespace text = diagram::text;

// Plain numbers, because the shape field and node_bracket_text take a std::uint8_t. The last test
// casts model::NodeShape values instead.
constexpr std::uint8_t kRect = 0, kStadium = 4, kAsymmetric = 7, kParallelogramInv = 11, kSubroutine = 13,
                       kBar = 14, kEllipse = 15, kNote = 16, kDocument = 25;

// When id and label are equal and the shape is the default, the writer prints just the name, so
// node("A", "A") gives A while node("B", "Begin") gives B[Begin].
FlowchartNode node(std::string id, std::string label, std::uint8_t shape = kRect) {
    FlowchartNode n;
    n.name = std::move(id);
    n.label = std::move(label);
    n.shape = shape;
    return n;
}

// The default key is built from l.from and l.to because the parameters have already been moved
// from. link("A", "B") gets "@relation:A-B", so two links between the same ends need explicit keys
// to be told apart.
FlowchartLink link(std::string from, std::string to, std::string key = {}) {
    FlowchartLink l;
    l.from = std::move(from);
    l.to = std::move(to);
    l.key = key.empty() ? "@relation:" + l.from + "-" + l.to : std::move(key);
    return l;
}

// Returns only the text and drops the notes, so tests that check notes call write_flowchart_text
// themselves. The same trivia must reach both steps.
std::string render(const FlowchartDocument& doc, const text::Trivia& trivia = {}) {
    text::TextDocument written = write_flowchart_text(doc, trivia);
    return text::render_document_text(written, text::dialect_profile(text::Dialect::mermaid), trivia).text;
}

std::vector<std::string> texts(const std::vector<text::Statement>& statements) {
    std::vector<std::string> out;
    for (const auto& s : statements) out.push_back(s.text);
    return out;
}

// An empty expected string means the shape has no bracket form, which leaves it to the caller to
// choose another way of writing the node.
TEST(FlowchartBracketText, ShapesWithAndWithoutDelimiters) {
    struct Case {
        std::uint8_t shape;
        const char* expected;
    } cases[] = {
        {kRect, "A[Start]"},       {kStadium, "A([Start])"},          {kAsymmetric, "A>Start]"},
        {kParallelogramInv, "A[\\Start\\]"}, {kSubroutine, "A[[Start]]"}, {kEllipse, "A(-Start-)"},
        {kBar, ""},                {kNote, ""},                       {kDocument, ""},
    };
    // The cast to int makes a failure print the shape's number, since a std::uint8_t would be
    // streamed as a character.
    for (const Case& c : cases) EXPECT_EQ(node_bracket_text("A", "Start", c.shape, false), c.expected) << int(c.shape);
    EXPECT_EQ(node_bracket_text("A", "", kRect, false), "A[]");
    // Parentheses inside the label would read as shape delimiters, so the label is put in quotes.
    EXPECT_EQ(node_bracket_text("A", "f(x)", kRect, false), "A[\"f(x)\"]");
}

// Known keys come first in a fixed order, here icon, w, h, and the others follow alphabetically.
// That is why alpha lands after h although it sorts before it by letter.
TEST(FlowchartMetadata, KeyOrderAndValueQuoting) {
    EXPECT_EQ(attribute_list({{"h", "40"}, {"zeta", "z"}, {"icon", "fa:user"}, {"alpha", "a"}, {"w", "120"}}),
              "icon: \"fa:user\", w: 120, h: 40, alpha: \"a\", zeta: \"z\"");
    // Key matching is case-sensitive: "icon" is a known key and "Icon" is not. By byte order alone
    // the capital would come first.
    EXPECT_TRUE(metadata_key_before({"icon", ""}, {"Icon", ""}));
    EXPECT_TRUE(metadata_key_before({"a", ""}, {"ab", ""}));
    // Equal keys must compare as not before each other, as a sort comparison requires. The next
    // check expects such pairs to stay in input order, so pos 2 stays ahead of pos 1.
    EXPECT_FALSE(metadata_key_before({"pos", "1"}, {"pos", "2"}));
    EXPECT_EQ(attribute_list({{"pos", "2"}, {"pos", "1"}}), "pos: 2, pos: 1");
    // A value stays bare if it is true, false, or digits and dots that start with a digit after an
    // optional minus. So 1.2.3 is bare, while .5, 1e3, a lone minus and the empty value are
    // quoted.
    struct Value {
        const char* value;
        const char* written;
    } values[] = {{"true", "true"}, {"false", "false"}, {"12", "12"},     {"-3.5", "-3.5"}, {"1.2.3", "1.2.3"},
                  {"", "\"\""},     {"-", "\"-\""},     {".5", "\".5\""}, {"1e3", "\"1e3\""}};
    for (const Value& v : values) EXPECT_EQ(attribute_list({{"k", v.value}}), std::string("k: ") + v.written) << v.value;
    // The second argument names a key to leave out, so a shape that is written separately does not
    // appear twice.
    EXPECT_EQ(attribute_list({{"shape", "card"}, {"w", "1"}}, "shape"), "w: 1");
}

TEST(FlowchartLinkStyle, LinesAndStatementKeys) {
    diagram::StyleDefinition red;
    red.stroke = "#f00";
    red.stroke_width = "2px";
    EXPECT_EQ(link_style_line("2", "basis", red), "linkStyle 2 interpolate basis stroke:#ff0000,stroke-width:2px");
    EXPECT_EQ(link_style_line("2", "", red), "linkStyle 2 stroke:#ff0000,stroke-width:2px");
    // Line breaks in a curve name are dropped, as they would end the statement early. A curve made
    // only of line breaks still counts as set, so the next check expects "interpolate " with
    // nothing after it, while a truly empty curve and style give no line.
    EXPECT_EQ(link_style_line("0", "linear\r\n", {}), "linkStyle 0 interpolate linear");
    EXPECT_EQ(link_style_line("0", "\r\n", {}), "linkStyle 0 interpolate ");
    EXPECT_EQ(link_style_line("0", "", {}), "");

    FlowchartDocument doc;
    doc.link_curve = "basis";
    std::vector<FlowchartLink> links(4);
    links[0].style = red;
    links[3].style = red;
    // The linkStyle number is an edge's position in this list. doc.links stays empty here, so the
    // numbers 0 and 3 can come only from the emitted edges. The pointers refer into links, which
    // must not be resized after this.
    std::vector<const FlowchartLink*> emitted{&links[0], &links[1], &links[2], &links[3]};
    std::vector<text::Statement> out;
    append_link_style_statements(doc, emitted, out);
    // Stops the test on a wrong count, because the checks below index into out.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, "linkStyle default interpolate basis");
    EXPECT_EQ(out[1].text.rfind("linkStyle 0 ", 0), 0u);
    EXPECT_EQ(out[2].text.rfind("linkStyle 3 ", 0), 0u);
    // Keys count the statements, not the edges: the third statement styles edge 3 but has the key
    // linkStyle2.
    EXPECT_EQ(out[0].key, "@setting:linkStyle0");  // as the reader keys them
    EXPECT_EQ(out[2].key, "@setting:linkStyle2");
}

// A needs no brackets because its label equals its name. B and C carry their label and shape in
// the first edge that mentions them, so the third edge uses bare names.
TEST(FlowchartWriter, NodesDeclaredOnFirstMentionOnly) {
    FlowchartDocument doc;
    doc.nodes = {node("A", "A"), node("B", "Begin"), node("C", "Check", 2)};
    doc.links = {link("A", "B"), link("A", "C"), link("B", "C")};
    EXPECT_EQ(render(doc), "flowchart TD\n    A --> B[Begin]\n    A --> C{Check}\n    B --> C\n");
}

TEST(FlowchartWriter, MetadataFormOfNodes) {
    struct Case {
        FlowchartNode n;
        const char* expected;
    };
    // The label goes in brackets and the shape in the metadata. With a label equal to the name, as
    // in the next node, the brackets are dropped and only the metadata remains.
    FlowchartNode doc_node = node("D", "Doc", kDocument);
    FlowchartNode doc_same = node("D", "D", kDocument);
    // This shape has no bracket form, so even an empty label is written as metadata. Without it
    // the reader would have no sign that the label differs from the name F.
    FlowchartNode bar = node("F", "", kBar);
    FlowchartNode named = node("N", "Name");
    named.mermaid_shape = "cyl";
    FlowchartNode card = node("K", "K");
    // A shape given in shape_data is written as it stands, with quotes, and takes the place of the
    // one derived from the node's shape number.
    card.shape_data = {{"shape", "card"}, {"w", "10"}};
    FlowchartNode icon = node("I", "I");
    // Extra data without a shape makes the writer add shape: rect, and the bracket text is kept
    // although label and name are equal.
    icon.shape_data = {{"icon", "fa:user"}};
    FlowchartNode note_node = node("T", "Text", kNote);
    Case cases[] = {
        {doc_node, "D[Doc]@{ shape: doc }"},
        {doc_same, "D@{ shape: doc }"},
        {bar, "F@{ shape: fork, label: \"\" }"},
        {named, "N[Name]@{ shape: cyl }"},
        {card, "K@{ shape: \"card\", w: 10 }"},
        {icon, "I[I]@{ shape: rect, icon: \"fa:user\" }"},
        {note_node, "T[Text]"},
    };
    for (const Case& c : cases) {
        FlowchartDocument doc;
        doc.nodes = {c.n};
        EXPECT_EQ(render(doc), std::string("flowchart TD\n    ") + c.expected + "\n") << c.n.name;
    }
}

// Length 1 is the shortest form and each further step adds one character to the line, so a thick
// edge of length 3 has four equals signs. The dotted style prints as a solid line, and a label
// with a pipe is quoted because a pipe would end it.
TEST(FlowchartWriter, EdgeArrowsLengthsLabelsAndNames) {
    struct Case {
        model::LineStyle line_style;
        std::int32_t length;
        const char* label;
        const char* expected;
    };
    using S = model::LineStyle;
    const Case cases[] = {
        {S::Solid, 1, "", "A --> B"},      {S::Solid, 1, "yes", "A -->|yes| B"}, {S::Thick, 3, "", "A ====> B"},
        {S::Dashed, 2, "", "A -..-> B"},   {S::Invisible, 2, "", "A ~~~~ B"},    {S::Dotted, 2, "", "A ---> B"},
        {S::Solid, 1, "a|b", "A -->|\"a|b\"| B"},
    };
    for (const Case& c : cases) {
        FlowchartDocument doc;
        doc.nodes = {node("A", "A"), node("B", "B")};
        FlowchartLink l = link("A", "B");
        l.line_style = c.line_style;
        l.min_length = c.length;
        l.label = c.label;
        doc.links = {l};
        EXPECT_EQ(render(doc), std::string("flowchart TD\n    ") + c.expected + "\n") << c.expected;
    }

    FlowchartDocument doc;
    doc.nodes = {node("A", "A"), node("B", "B")};
    FlowchartLink named = link("A", "B", "@relation:r1");
    // The line break is removed and the name becomes e1. The attributes then follow in a statement
    // of their own, which refers to the edge by that cleaned name.
    named.name = "e\n1";
    named.shape_data = {{"animate", "true"}};
    doc.links = {named};
    EXPECT_EQ(render(doc), "flowchart TD\n    A e1@--> B\n    e1@{ animate: true }\n");
    text::TextDocument written = write_flowchart_text(doc, {});
    ASSERT_FALSE(written.notes.empty());
    // The note points at the edge's key, not at its name, which the writer has altered.
    EXPECT_EQ(written.notes.back().subject, "@relation:r1");
    EXPECT_EQ(written.notes.back().message, kEdgeNameLineBreakMessage);
    EXPECT_EQ(written.notes.back().code, diagram::text::WriteNoteCode::NotationLoss);
}

// The direction is written inside the block, but the subgraph's metadata comes after its end line.
// H has a label equal to its name and no members, so it prints without a title and still gets its
// end line.
TEST(FlowchartWriter, SubgraphsWithDirectionAndMetadata) {
    FlowchartDocument doc;
    doc.direction = diagram::Direction::left_right;
    FlowchartNode group = node("G", "Group");
    group.is_subgraph = true;
    group.subgraph_direction = diagram::Direction::top_bottom;
    group.shape_data = {{"w", "3"}};
    FlowchartNode inner = node("X", "X");
    inner.parent = "G";
    FlowchartNode plain_group = node("H", "H");
    plain_group.is_subgraph = true;
    doc.nodes = {group, inner, plain_group};
    EXPECT_EQ(render(doc),
              "flowchart LR\n    subgraph G [Group]\n        direction TB\n        X\n    end\n    G@{ w: 3 }\n"
              "    subgraph H\n    end\n");
}

// Nodes with the same class share one class line. The class on the unnamed edge, the definition
// without any style and the link on the subgraph are all expected to produce no statement.
TEST(FlowchartWriter, StylingAndClicks) {
    FlowchartDocument doc;
    FlowchartNode a = node("A", "A");
    a.css_classes = {"hot"};
    a.style.fill = "#fff";
    a.link_url = "https://example.org";
    // A node with both a link and a callback gets only the link, so this name must not show up in
    // the output.
    a.callback_name = "ignored";
    FlowchartNode b = node("B", "B");
    b.css_classes = {"hot"};
    b.callback_name = "go";
    b.link_tooltip = "tip";
    FlowchartNode c = node("C", "C");
    // Arguments already in the callback are kept, while the plain "go" above gets empty
    // parentheses added.
    c.callback_name = "go(1)";
    FlowchartNode g = node("G", "G");
    g.is_subgraph = true;
    g.link_url = "https://example.org";
    g.css_classes = {"cold"};
    doc.nodes = {a, b, c, g};
    FlowchartLink unnamed = link("A", "B");
    unnamed.css_classes = {"hot"};
    doc.links = {unnamed};
    diagram::ClassStyleDefinition hot{"hot", {}, 0, false};
    hot.style.fill = "red";
    diagram::ClassStyleDefinition empty{"empty", {}, 0, false};
    doc.class_styles = {hot, empty};

    text::TextDocument written = write_flowchart_text(doc, {});
    EXPECT_EQ(texts(text::statements_of_part(written.parts, text::document_part::styles)),
              (std::vector<std::string>{"classDef hot fill:#ff0000", "class A,B hot", "class G cold", "style A fill:#ffffff"}));
    EXPECT_EQ(texts(text::statements_of_part(written.parts, text::document_part::interactions)),
              (std::vector<std::string>{"click A href \"https://example.org\"", "click B call go() \"tip\"",
                                        "click C call go(1)"}));
    EXPECT_EQ(text::statements_of_part(written.parts, text::document_part::styles)[0].key, text::class_def_key("hot"));
}

// The edge to Missing is left out with a note, and the orphan is printed at the top level because
// A is not a subgraph. A needs no line of its own, since its self-edge already mentions it.
TEST(FlowchartWriter, BrokenInputNeverThrowsOrEmptiesTheBody) {
    FlowchartDocument doc;
    doc.nodes = {node("A", "A")};
    FlowchartLink dangling = link("A", "Missing", "@relation:r9");
    doc.links = {dangling, link("A", "A")};
    FlowchartNode orphan = node("O", "O");
    orphan.parent = "A";  // names a plain node
    doc.nodes.push_back(orphan);
    text::TextDocument written;
    ASSERT_NO_THROW(written = write_flowchart_text(doc, {}));
    EXPECT_FALSE(text::write_is_refused(written.notes));
    bool noted = false;
    // Looks through all the notes, so the test does not depend on their order or on what else is
    // noted.
    for (const auto& n : written.notes) noted |= n.subject == "@relation:r9" && n.message == kEdgeWithoutNodeMessage;
    EXPECT_TRUE(noted);
    EXPECT_EQ(render(doc), "flowchart TD\n    A --> A\n    O\n");
}

TEST(FlowchartWriter, KeptCommentsStayBesideTheirStatements) {
    FlowchartDocument doc;
    doc.nodes = {node("A", "Alpha"), node("B", "B")};
    doc.links = {link("A", "B", "@relation:ab")};
    text::TriviaEntry comment;
    // The entry is tied to its statement by this key, which must equal the link's key.
    comment.key = "@relation:ab";
    comment.placement = 0;
    comment.kind = 0;
    comment.text = "%% the only edge";
    text::Trivia trivia({comment});
    const std::string out = render(doc, trivia);
    // The search starts at the comment and runs into the edge line, so nothing may stand between
    // them. The comment's own indentation is not checked.
    EXPECT_NE(out.find("%% the only edge\n    A[Alpha] --> B"), std::string::npos) << out;
}

}  // namespace

namespace {

// Each case holds one node or edge that the text cannot carry as it stands.
TEST(FlowchartWriter, EveryLossyMappingIsNoted) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. They edit
        // links[0] and nodes[1], so the base document in the loop must contain both.
        void (*edit)(FlowchartDocument&);
        std::string_view message;  // empty: nothing may be noted
    };
    // Each loss is paired with a close case that loses nothing, such as attributes on a named
    // edge. The invisible line case sets no arrowhead itself and relies on the head a new link has
    // by default.
    const Case cases[] = {
        {"plain edge", [](FlowchartDocument&) {}, {}},
        {"unnamed edge with attributes",
         [](FlowchartDocument& d) { d.links[0].shape_data = {{"animate", "true"}}; },
         kEdgeAttributesWithoutNameMessage},
        {"named edge with attributes",
         [](FlowchartDocument& d) {
             d.links[0].name = "e1";
             d.links[0].shape_data = {{"animate", "true"}};
         },
         {}},
        {"dotted line",
         [](FlowchartDocument& d) { d.links[0].line_style = model::LineStyle::Dotted; },
         kLinkArrowChangedMessage},
        {"diamond head",
         [](FlowchartDocument& d) { d.links[0].arrow_end = static_cast<std::uint8_t>(model::Arrowhead::HollowDiamond); },
         kLinkArrowChangedMessage},
        {"invisible line with a head",
         [](FlowchartDocument& d) { d.links[0].line_style = model::LineStyle::Invisible; },
         kLinkArrowChangedMessage},
        {"cross and circle heads",
         [](FlowchartDocument& d) {
             d.links[0].arrow_start = static_cast<std::uint8_t>(model::Arrowhead::Cross);
             d.links[0].arrow_end = static_cast<std::uint8_t>(model::Arrowhead::Cross);
         },
         {}},
        {"bar node", [](FlowchartDocument& d) { d.nodes[1].shape = static_cast<std::uint8_t>(model::NodeShape::Bar); },
         kBarAsForkMessage},
        {"note node", [](FlowchartDocument& d) { d.nodes[1].shape = static_cast<std::uint8_t>(model::NodeShape::Note); },
         kShapeAsRectMessage},
        {"note node with a shape in its data",
         [](FlowchartDocument& d) {
             d.nodes[1].shape = static_cast<std::uint8_t>(model::NodeShape::Note);
             // A shape in the data is written directly, so the fallback to a rectangle does not
             // happen and nothing is noted.
             d.nodes[1].shape_data = {{"shape", "doc"}};
         },
         {}},
        {"diamond node",
         [](FlowchartDocument& d) { d.nodes[1].shape = static_cast<std::uint8_t>(model::NodeShape::Diamond); }, {}},
    };
    for (const Case& c : cases) {
        FlowchartDocument doc;
        doc.nodes = {node("A", "A"), node("B", "Bee")};
        doc.links = {link("A", "B", "@relation:r1")};
        c.edit(doc);
        const text::TextDocument written = write_flowchart_text(doc, {});
        EXPECT_FALSE(text::write_is_refused(written.notes)) << c.what;
        std::vector<std::string_view> messages;
        for (const auto& n : written.notes) messages.push_back(n.message);
        // The whole list is compared, so a lossy case must give exactly one note. An unexpected
        // second note fails the test just as a missing one does.
        if (c.message.empty())
            EXPECT_TRUE(messages.empty()) << c.what << ": " << (messages.empty() ? "" : messages.front());
        else
            EXPECT_EQ(messages, std::vector<std::string_view>{c.message}) << c.what;
    }
}

}  // namespace
