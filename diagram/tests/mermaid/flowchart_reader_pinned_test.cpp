/*
 * Pins the full result of reading flowcharts against stored fixture texts. dump_of flattens a
 * FlowchartParseResult into records through a Dump, with small helpers for styles, declarations
 * and line maps. Its input is either one large fixture diagram or 400 texts that generated_texts
 * draws from a fixed pseudo-random sequence. Because the comparison is on text, the order of the
 * records, the field names and the order of the random draws are all part of what is pinned, and
 * changing one of them calls for new fixtures even if the reader is unchanged.
 */
#include "diagram/mermaid/flowchart_reader.hpp"
#include "tests/mermaid/large_flowchart_text.hpp"
#include "tests/support/pinned_dump.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace diagram::parser::flowchart {
namespace {

using korvane_test::Dump;

// An unset colour is passed on as nullopt and not as four zeros, so it stays distinct from a
// colour that was set to transparent black.
std::optional<std::vector<float>> colour(const std::optional<glm::vec4>& v) {
    if (!v) return std::nullopt;
    return std::vector<float>{v->r, v->g, v->b, v->a};
}

// Adds fields to the record that is open, so the caller has to start a node, edge or subgraph
// record first. The font is reduced to whether it differs from a default FontSpec.
void add_style(Dump& d, const ResolvedStyle& s) {
    d("fill", colour(s.fill))("stroke", colour(s.stroke))("color", colour(s.color));
    d("stroke_width", s.stroke_width)("stroke_dasharray", s.stroke_dasharray);
    d("fill_opacity", s.fill_opacity)("stroke_opacity", s.stroke_opacity)("opacity", s.opacity);
    d("font_set", !(s.font == FontSpec{}));
}

// Opens a new record for each declaration. The owner's own fields must therefore be written before
// this call, or they would land on the last declaration.
void add_declarations(Dump& d, const std::vector<StyleDeclaration>& decls) {
    for (const StyleDeclaration& s : decls) {
        d.record("    declaration");
        d.value(s.property).value(s.value);
    }
}

// Copies the map into a vector and sorts it by line, then key, so the pinned text does not depend
// on the iteration order of the map.
template <typename Map>
void add_line_map(Dump& d, std::string_view head, const Map& m) {
    std::vector<std::pair<int, std::string>> sorted(m.begin(), m.end());
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [line, key] : sorted) d.record(head).value(line).value(key);
}

// Everything one reading hands back, one record a line.
std::string dump_of(const FlowchartParseResult& r) {
    // The sections follow a fixed order: graph, diagnostics, line maps, trivia, spans, comments,
    // directives, front matter, then the extras. A new field of the result is not covered until it
    // is written here.
    Dump d;
    const DiagramGraph& g = r.graph;
    for (const DiagramNode& n : g.nodes) {
        d.record("node").value(n.id).value(n.name);
        d("shape", n.shape)("label", n.label)("stroke_width", n.stroke_width)("stroke_pattern", n.stroke_pattern);
        add_style(d, n.style);
        d("corner_radius", n.corner_radius)("hidden", n.hidden)("container", n.container);
        d("container_override", n.container_override)("box_role", n.box_role)("is_structural", n.is_structural);
        d("is_markdown", n.is_markdown)("expanded_group", n.expanded_group)("locked", n.locked);
        d("no_default_class", n.no_default_class)("count_badge", n.count_badge)("icon", n.icon);
        // The media fields are read under this check because the optional may be empty. The
        // "media" flag records that it was present, whatever its fields hold.
        if (n.media) {
            d("media", true)("media_source", n.media->source)("media_is_icon", n.media->is_icon);
            d("media_variant", n.media->variant)("media_show_label", n.media->show_label);
            d("media_width", n.media->width)("media_height", n.media->height);
        }
        d("link_url", n.link_url)("link_target", n.link_target)("callback_name", n.callback_name);
        d("callback_args", n.callback_args)("link_tooltip", n.link_tooltip)("tag_text", n.tag_text);
        d("class_opacity", n.class_opacity)("display_label", n.display_label());
    }
    for (const DiagramEdge& e : g.edges) {
        d.record("edge").value(e.id).value(e.from).value(e.to);
        d("arrow_start", e.arrow_start)("arrow_end", e.arrow_end)("line_style", e.line_style);
        d("min_length", e.min_length)("attachment", e.attachment)("attached_node", e.attached_node);
        d("unrouted", e.unrouted)("is_markdown", e.is_markdown)("label", e.label)("width", e.width)("name", e.name);
        add_style(d, e.style);
        d("animation", e.animation)("dash_offset", e.dash_offset)("interpolate", e.interpolate);
        d("source_port_stub", e.source_port_stub)("relationship_id", e.relationship_id);
        if (e.source_port) d("source_port", true)("source_axis", e.source_port->axis)("source_offset", e.source_port->offset);
        if (e.target_port) d("target_port", true)("target_axis", e.target_port->axis)("target_offset", e.target_port->offset);
    }
    for (const DiagramSubgraph& s : g.subgraphs) {
        d.record("subgraph").value(s.id).value(s.name);
        d("label", s.label)("is_markdown", s.is_markdown)("direction", s.direction)("members", s.members);
        d("parent_id", s.parent_id)("gradient", s.gradient)("stroke_width", s.stroke_width);
        d("stroke_pattern", s.stroke_pattern);
        add_style(d, s.style);
        d("link_url", s.link_url)("kind", s.kind)("framed", s.framed);
    }
    for (const ParseError& e : r.diagnostics) {
        d.record("diagnostic").value(e.line).value(e.column).value(e.message);
        d("severity", e.severity)("end_line", e.end_line)("kind", e.kind)("from_include", e.from_include);
    }
    add_line_map(d, "element_line", r.element_lines);
    add_line_map(d, "relationship_line", r.relationship_lines);
    for (const text::TriviaLine& t : r.trivia_lines) {
        d.record("trivia").value(t.line).value(t.text);
        d("kind", t.kind)("dialect", t.dialect)("statement_bound", t.statement_bound);
    }
    for (const text::StatementSpan& s : r.statement_keys.spans) {
        d.record("span").value(s.first_line).value(s.last_line).value(s.key);
        d("read_key", s.read_key)("parent_key", s.parent_key)("closes_block", s.closes_block);
    }
    // An empty list gets no record at all, so a text without repeated lines leaves nothing in the
    // dump. The empty checks further down work the same way.
    if (!r.statement_keys.repeated_lines.empty()) d.record("repeated_lines").value(r.statement_keys.repeated_lines);
    for (const CommentRecord& c : r.comments) d.record("comment").value(c.line).value(c.text)("trailing", c.trailing);
    for (const DirectiveRecord& c : r.directives)
        d.record("directive").value(c.id).value(c.text)("skip_header_merge", c.skip_header_merge);
    if (!r.front_matter.empty()) d.record("front_matter").value(r.front_matter);

    const FlowchartExtras& x = r.extras;
    for (const FlowchartClassDef& c : x.class_defs) {
        d.record("class_def").value(c.name)("line", c.line)("included", c.included);
        add_declarations(d, c.declarations);
    }
    for (const FlowchartStyleStatement& s : x.styles) {
        d.record("style").value(s.node)("text", s.text)("line", s.line)("included", s.included);
        add_declarations(d, s.declarations);
    }
    for (const FlowchartLinkStyle& s : x.link_styles) {
        d.record("link_style").value(s.index)("is_default", s.is_default)("curve", s.curve)("text", s.text);
        d("line", s.line)("statement", s.statement)("included", s.included);
        add_declarations(d, s.declarations);
    }
    // Unlike the line maps, these entries are not sorted: they are written in the order the
    // container yields them, which makes that order part of the pinned text.
    for (const auto& [node, classes] : x.node_classes) d.record("node_classes").value(node).value(classes);
    for (const FlowchartClassAssignment& a : x.class_assignments)
        d.record("class_assignment").value(a.nodes).value(a.class_name)("line", a.line)("included", a.included);
    if (x.link_style_count != 0) d.record("link_style_count").value(x.link_style_count);
    for (const auto& [k, v] : x.node_shape_names) d.record("node_shape_name").value(k).value(v);
    for (const auto& [k, v] : x.node_metadata) d.record("node_metadata").value(k).value(v);
    for (const auto& [k, v] : x.edge_metadata) d.record("edge_metadata").value(k).value(v);
    if (!x.markdown_subgraphs.empty()) d.record("markdown_subgraphs").value(x.markdown_subgraphs);
    if (!x.element_order.empty()) d.record("element_order").value(x.element_order);
    if (!x.markdown_edges.empty()) d.record("markdown_edges").value(x.markdown_edges);
    if (!x.header.empty()) d.record("header").value(x.header);
    if (!x.acc_title.empty()) d.record("acc_title").value(x.acc_title);
    if (!x.acc_descr.empty()) d.record("acc_descr").value(x.acc_descr);
    return d.str();
}

// Texts stitched together from pieces of statements, good and broken.
std::vector<std::string> generated_texts() {
    // Whole statements are mixed with lone brackets, quotes and bars, so joined pieces give both
    // valid and broken input. Repeated entries are weights: "\n" is listed four times and is drawn
    // about four times as often as a single entry. Adding, removing or moving a piece changes what
    // the later draws select, and with it the generated fixture.
    static const char* const kPieces[] = {
        "A", "B1", "c_d", "é", "[label]", "(round)", "((circle))", "{rhombus}", "{{hex}}", "[/para/]", "[\\alt\\]",
        ">flag]", "[(db)]", "([stadium])", "[[sub]]", "[\"`**md** _x_`\"]", "[\"q &amp; #quot;\"]", " --> ", " --- ",
        " -.-> ", " ==> ", " <--> ", " o--o ", " x--x ", " ~~~ ", " --text--> ", " -->|edge| ", "|\"`md`\"|", " & ",
        "@{ shape: rect, label: \"m\" }", "e1@", "@{ animate: true }", ":::hot", ";", "\n", "\n", "\n", "\n",
        "subgraph S1 [Title]\n", "subgraph \"quoted\"\n", "direction TB\n", "end\n", "end\n", "%% comment\n",
        "%%{init: {\"theme\": \"dark\"}}%%\n", "classDef hot fill:#f00,stroke-width:2px\n", "class A,B1 hot\n",
        "style A fill:#0f0,stroke-dasharray: 5 5\n", "linkStyle 0,1 stroke:blue,interpolate basis\n",
        "linkStyle default color:red\n", "click A \"https://x.test\" \"tip\" _blank\n", "click B1 call cb(\"a\")\n",
        "accTitle: Title\n", "accDescr { many\nlines }\n", "\"", "[", "]", "(", "{", "|", "-", ">", " ",
        "\t", "\\n", "<br>", "#35;", "\r\n",
    };
    constexpr std::size_t kCount = sizeof kPieces / sizeof kPieces[0];
    static const char* const kHeaders[] = {"flowchart TD\n", "graph LR\n", "flowchart-elk RL\n", "graph\n",
                                           "flowchart BT;\n"};
    std::vector<std::string> texts;
    // A xorshift generator with a fixed start gives the same sequence on each run and platform, as
    // unsigned 64-bit shifts are fully defined. The start must not be zero: shifting and xoring
    // zero gives zero again, and the same piece would be picked for ever.
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int t = 0; t < 400; ++t) {
        // The header is drawn first, then the number of pieces, then the pieces, and this order
        // fixes the texts. The 5 has to match the number of entries in kHeaders. The count runs
        // from 0 to 59, so a text may be a bare header.
        std::string text = kHeaders[next() % 5];
        const int pieces = static_cast<int>(next() % 60);
        for (int i = 0; i < pieces; ++i) text += kPieces[next() % kCount];
        texts.push_back(std::move(text));
    }
    return texts;
}

// What the reader hands back is pinned, so that work on its speed cannot
// change what it reads.
TEST(FlowchartReaderPinned, LargeTextReadsAsPinned) {
    // The same diagram is read twice. The second reading has two blank lines in front and gets 2
    // as its line offset, which pins the numbering of shifted lines in a fixture of its own.
    const std::string text = diagram::fixtures::make_large_flowchart();
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/flowchart_reader_large.txt", dump_of(read_flowchart(text, 0, ""))));
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/flowchart_reader_large_shifted.txt",
                                              dump_of(read_flowchart("\n\n" + text, 2, "Fallback"))));
}

TEST(FlowchartReaderPinned, GeneratedTextsReadAsPinned) {
    // The results of all texts go into one string and one fixture. A record with the index and the
    // text itself precedes each result, so a difference can be traced back to the input that
    // caused it.
    std::string all;
    int index = 0;
    for (const std::string& text : generated_texts()) {
        all += Dump().record("text").value(index++).value(text).str();
        all += dump_of(read_flowchart(text, 0, "T"));
    }
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/flowchart_reader_generated.txt", all));
}

}  // namespace
}  // namespace diagram::parser::flowchart
