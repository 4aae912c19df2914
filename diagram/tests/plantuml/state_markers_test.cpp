/*
 * Checks the small readers and writers behind border specs and the style, class and click marker
 * lines, together with the functions that tell a link line from other statements. Marker readers
 * take the text after the marker word, so a round trip cuts that prefix from the written line
 * first. What could not be read back is left out by the writer and reported as a note under the
 * key the caller passed.
 */
#include "diagram/plantuml/state_markers.hpp"
#include "diagram/plantuml/class_markers.hpp"
#include "diagram/plantuml/statement_tests.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace diagram::parser::plantuml;

TEST(StateBorderSpec, ReadsColourLineAndBold) {
    struct Case {
        std::string_view text;
        std::string color;
        std::uint8_t line;
        bool bold;
        std::vector<std::string_view> unknown;
    };
    // line is 1 for dashed, 2 for dotted and 0 for no pattern. The last pattern wins but the first
    // colour does: "##[#red,#blue]green" keeps red and lists the other two as unknown. Empty items
    // are skipped, and an unclosed bracket makes the whole rest unknown.
    const Case cases[] = {
        {"##[dashed,bold]#red", "#FF0000", 1, true, {}},
        {"##", "", 0, false, {}},
        {"#red", "", 0, false, {"#red"}},
        {"##[dashed", "", 0, false, {"[dashed"}},
        {"##[#red,#blue]green", "#FF0000", 0, false, {"#blue", "green"}},
        {"##[dashed;dotted]", "", 2, false, {}},
        {"##[ , bold ]", "", 0, true, {}},
        {"##[plain]", "", 0, false, {"plain"}},
        {"##blue", "#0000FF", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const diagram::plantuml::StateBorderSpec spec = parse_state_border_spec(c.text);
        EXPECT_EQ(spec.color, c.color);
        EXPECT_EQ(spec.line, c.line);
        EXPECT_EQ(spec.bold, c.bold);
        EXPECT_EQ(spec.unknown_items, c.unknown);
    }
}

TEST(StateBorderSpec, WritesWhatItReads) {
    namespace pu = diagram::plantuml;
    struct Case {
        std::string color;
        std::uint8_t line;
        bool bold;
        std::string_view text;
    };
    // The # of a colour is not repeated after "##". A colour that begins with a bracket gets an
    // empty "[]" before it, because "##[x]" would be read as an option list.
    const Case cases[] = {
        {"#FF0000", 1, true, "##[dashed,bold]FF0000"},
        {"", 0, true, "##[bold]"},
        {"#red", 0, false, "##red"},
        {"", 2, false, "##[dotted]"},
        {"", 0, false, ""},
        {"#[x]", 0, false, "##[][x]"},
    };
    for (const Case& c : cases) {
        pu::StateBorderSpec spec;
        spec.color = c.color;
        spec.line = c.line;
        spec.bold = c.bold;
        spec.unknown_items.push_back("hidden");  // never written
        const std::string text = pu::state_border_spec_text(spec);
        EXPECT_EQ(text, c.text);
        if (text.empty()) continue;
        const pu::StateBorderSpec back = parse_state_border_spec(text);
        EXPECT_EQ(back.line, c.line) << text;
        EXPECT_EQ(back.bold, c.bold) << text;
        // Only the presence of a colour is compared: "#red" is written as red and reads back as
        // hex digits, so the strings would differ.
        EXPECT_EQ(back.color.empty(), c.color.empty()) << text;
    }
}

TEST(StateMarkerBodies, ClassDefinitionBodies) {
    struct Case {
        std::string_view body;
        bool ok;
        std::string name;
        std::string fill;
        std::string stroke_width;
    };
    // A bad property costs only itself: the blank in "fill =red" loses the fill, but the
    // stroke-width after it is still read. The value starts after the first "=", so "a=b" stays
    // whole. A body without a name returns false.
    const Case cases[] = {
        {"hot fill=red", true, "hot", "#ff0000", ""},
        {"hot stroke-width=\"1 2\"", true, "hot", "", "1 2"},
        {"hot fill =red stroke-width=3", true, "hot", "", "3"},
        {"hot fill=", true, "hot", "", ""},
        {"hot stroke-width=2 fill=\"never closed", true, "hot", "", "2"},
        {"hot stroke-width=a=b", true, "hot", "", "a=b"},
        {"   ", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string name;
        diagram::StyleDefinition style;
        EXPECT_EQ(parse_style_class_body(c.body, name, style), c.ok);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(style.fill, c.fill);
        EXPECT_EQ(style.stroke_width, c.stroke_width);
    }
}

TEST(StateMarkerBodies, AssignmentAndClickBodies) {
    std::string id, name;
    EXPECT_FALSE(parse_state_class_marker("A", id, name));
    EXPECT_TRUE(id.empty());
    EXPECT_TRUE(parse_state_class_marker("A hot extra", id, name));
    EXPECT_EQ(id, "A");
    EXPECT_EQ(name, "hot");

    struct Case {
        std::string_view body;
        bool ok;
        std::string url;
        std::string tooltip;
    };
    // This reader is stricter than the one above: a word after the quoted parts refuses the body,
    // whereas "A hot extra" is accepted. The url must be quoted but may be empty.
    const Case cases[] = {
        {"A \"docs/a.html\"", true, "docs/a.html", ""},
        {"A \"docs/a.html\" \"Open\"", true, "docs/a.html", "Open"},
        {"A \"\"", true, "", ""},
        {"A \"u\" word", false, "", ""},
        {"A docs/a.html", false, "", ""},
        {"A", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto click = parse_state_click_marker(c.body);
        ASSERT_EQ(click.has_value(), c.ok);
        if (!click) continue;
        EXPECT_EQ(click->id, "A");
        EXPECT_EQ(click->url, c.url);
        EXPECT_EQ(click->tooltip, c.tooltip);
    }
}

// What a marker writer puts on a line, its reader must take back the same;
// what it cannot is left out and named in a note.
TEST(MarkerLines, WrittenLinesReadBack) {
    namespace pu = diagram::plantuml;
    diagram::classdiag::ClassStyleDef def;
    def.name = "name";
    def.style.set_property("fill", "red");
    def.style.set_property("stroke-width", "1 2");
    def.style.set_property("rx", "4");
    std::vector<diagram::text::WriteNote> notes;
    const std::optional<std::string> line = pu::classdef_marker(def, "@classdef:name", &notes);
    ASSERT_TRUE(line);
    // Colour names are written as hex, and only the value with a blank gets quotes.
    EXPECT_EQ(*line, "'!korx_classdef name fill=#ff0000 stroke-width=\"1 2\" rx=4");
    EXPECT_TRUE(notes.empty());
    diagram::classdiag::ClassStyleDef back;
    ASSERT_TRUE(parse_classdef_marker(std::string_view(*line).substr(pu::kClassDefMarker.size()), back));
    EXPECT_EQ(back.name, def.name);
    EXPECT_EQ(back.style, def.style);

    diagram::statediag::StateClick click{"S1", "http://x", "tip"};
    EXPECT_EQ(pu::state_click_marker(click), "'!korx_state_click S1 \"http://x\" \"tip\"");
    EXPECT_EQ(parse_state_click_marker(pu::state_click_marker(click)->substr(pu::kStateClickMarker.size())), click);
    // A quote would end the url early, so quotes inside it are dropped. An empty tooltip writes no
    // second pair.
    EXPECT_EQ(pu::state_click_marker({"S1", "say \"hi\"", ""}), "'!korx_state_click S1 \"say hi\"");
    EXPECT_EQ(pu::state_class_marker("S1", "hot"), "'!korx_state_class S1 hot");
    EXPECT_EQ(pu::class_marker("Order", "hot"), "'!korx_class Order hot");

    // Names that are not one word give no line at all.
    struct Refused {
        std::optional<std::string> line;
        std::string_view word;
    };
    notes.clear();
    diagram::statediag::ClassDef blank_name{"hot pink", {}, 0, false};
    // Each call adds a note to the same list. A braced list is evaluated from first to last, so
    // notes[i] belongs to refused[i], which the keys k1 to k5 confirm. The refused word can be the
    // id or the class name.
    const Refused refused[] = {
        {pu::class_marker("Foo Bar", "cls", "k1", &notes), "Foo Bar"},
        {pu::class_marker("Foo", "c\nls", "k2", &notes), "c\nls"},
        {pu::state_class_marker("", "hot", "k3", &notes), ""},
        {pu::state_classdef_marker(blank_name, "k4", &notes), "hot pink"},
        {pu::state_click_marker({"S 1", "u", ""}, "k5", &notes), "S 1"},
    };
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(notes.size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_FALSE(refused[i].line) << i;
        EXPECT_EQ(notes[i].subject, "k" + std::to_string(i + 1));
        EXPECT_NE(notes[i].message.find("'" + std::string(refused[i].word) + "'"), std::string::npos) << i;
    }

    // A value that would not read back drops only its own declaration.
    struct Value {
        std::string_view value;
        bool written;
    };
    const Value values[] = {
        {"1", true},       {"1 2", true},     {"a=b", true},     {"say \"hi\" now", false},
        {"\"x", false},    {"a\nb", false},   {"x\"", true},     {"a\tb", true},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.value);
        diagram::StyleDefinition style;
        style.set_property("stroke-width", v.value);
        // This second property is writable in each row, so it shows that dropping stroke-width
        // leaves the rest of the line intact.
        style.set_property("stroke", "blue");
        notes.clear();
        const std::optional<std::string> written = pu::write_style_definition("'!korx_classdef ", "c", style, "k", &notes);
        ASSERT_TRUE(written);
        EXPECT_EQ(notes.size(), v.written ? 0u : 1u);
        std::string name;
        diagram::StyleDefinition read;
        // 16 is the length of the prefix passed to the writer above, its blank included, so the
        // two must change together.
        ASSERT_TRUE(parse_style_class_body(std::string_view(*written).substr(16), name, read));
        EXPECT_EQ(read.stroke, style.stroke);
        EXPECT_EQ(read.stroke_width, v.written ? std::string(v.value) : "");
        if (!v.written) {
            EXPECT_NE(notes[0].message.find("'stroke-width'"), std::string::npos);
        }
    }
}

TEST(StatementTests, LinkLines) {
    struct Case {
        std::string_view line;
        bool link;
    };
    // A leading name must be followed by an arrow, with at most a quoted text between them. That
    // separates "header --> footer" from "header page 1", and it is why "title A -> B" fails: the
    // word after title is no arrow.
    const Case cases[] = {
        {"header --> footer", true},
        {"A \"1\" *-- B", true},
        {"A-->B", true},
        {"Alice -> Bob : hi", true},
        {"S1 -[#red]up-> S2", true},
        {"S1 <-- S2", true},
        {"header page 1", false},
        {"title A -> B", false},
        {"\"A b\" -> C", false},  // no leading name
        {"1st --> B", false},
        {"", false},
        {"A", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_link_line(c.line), c.link) << c.line;

    struct Rest {
        std::string_view rest;
        LinkArrowKind kind;
        bool link;
    };
    // The name is already cut off here, and the kind decides what may follow. Quoted text before
    // the arrow suits relation and link but not sequence, and "-0)-" is an arrow for link but not
    // for relation.
    const Rest rests[] = {
        {"  -> Bob", LinkArrowKind::sequence, true},
        {"  \"x\" -> Bob", LinkArrowKind::sequence, false},
        {" -[#red]-> S2", LinkArrowKind::state, true},
        {" <--> S2", LinkArrowKind::state, false},
        {" \"1\" *-- B", LinkArrowKind::relation, true},
        {" : label", LinkArrowKind::relation, false},
        {" \"1\" -0)- B", LinkArrowKind::link, true},
        {" -0)- B", LinkArrowKind::relation, false},
        {"", LinkArrowKind::link, false},
    };
    for (const Rest& r : rests) EXPECT_EQ(line_has_link(r.rest, r.kind), r.link) << r.rest;
}

}  // namespace
