#include "diagram/mermaid/flowchart_reader.hpp"
#include "tests/mermaid/large_flowchart_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace diagram::parser::flowchart {
namespace {

// A pinned fingerprint of everything one reading hands back, so that work on
// the reader's speed cannot change what it reads.
class Digest {
public:
    void add(std::string_view s) {
        num(s.size());
        for (unsigned char c : s) byte(c);
    }
    void num(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
    }
    void real(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        num(bits);
    }
    template <typename T>
    void opt(const std::optional<T>& v) {
        num(v.has_value());
        if (v) real(static_cast<double>(*v));
    }
    void colour(const std::optional<glm::vec4>& v) {
        num(v.has_value());
        if (v)
            for (int i = 0; i < 4; ++i) real((*v)[i]);
    }
    std::uint64_t value() const { return hash_; }

private:
    void byte(unsigned char c) {
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
    std::uint64_t hash_ = 14695981039346656037ull;
};

void add_style(Digest& d, const ResolvedStyle& s) {
    d.colour(s.fill);
    d.colour(s.stroke);
    d.colour(s.color);
    d.opt(s.stroke_width);
    d.num(s.stroke_dasharray.has_value());
    if (s.stroke_dasharray)
        for (float f : *s.stroke_dasharray) d.real(f);
    d.opt(s.fill_opacity);
    d.opt(s.stroke_opacity);
    d.opt(s.opacity);
    d.num(s.font == FontSpec{});
}

void add_declarations(Digest& d, const std::vector<StyleDeclaration>& decls) {
    d.num(decls.size());
    for (const StyleDeclaration& s : decls) {
        d.add(s.property);
        d.add(s.value);
    }
}

template <typename Map>
void add_line_map(Digest& d, const Map& m) {
    std::vector<std::pair<int, std::string>> sorted(m.begin(), m.end());
    std::sort(sorted.begin(), sorted.end());
    d.num(sorted.size());
    for (const auto& [line, key] : sorted) {
        d.num(static_cast<std::uint64_t>(line));
        d.add(key);
    }
}

std::uint64_t digest_of(const FlowchartParseResult& r) {
    Digest d;
    const DiagramGraph& g = r.graph;
    d.num(g.nodes.size());
    for (const DiagramNode& n : g.nodes) {
        d.num(n.id);
        d.add(n.name);
        d.num(static_cast<std::uint64_t>(n.shape));
        d.add(n.label);
        d.real(n.stroke_width);
        d.num(static_cast<std::uint64_t>(n.stroke_pattern));
        add_style(d, n.style);
        d.real(n.corner_radius);
        for (std::uint64_t v : {n.hidden, n.container, n.container_override, n.box_role, n.is_structural,
                                n.is_markdown, n.aux_flag, n.locked, n.no_default_class})
            d.num(v);
        d.num(static_cast<std::uint64_t>(n.count_badge));
        d.add(n.icon);
        d.num(n.media.has_value());
        if (n.media) {
            d.add(n.media->source);
            d.num(n.media->is_icon);
            d.num(n.media->variant);
            d.num(n.media->show_label);
            d.real(n.media->width);
            d.real(n.media->height);
        }
        for (const std::string* s : {&n.link_url, &n.link_target, &n.callback_name, &n.callback_args,
                                     &n.link_tooltip, &n.tag_text})
            d.add(*s);
        d.opt(n.class_opacity);
        d.add(n.display_label());
    }
    d.num(g.edges.size());
    for (const DiagramEdge& e : g.edges) {
        for (std::uint64_t v : {std::uint64_t{e.id}, std::uint64_t{e.from}, std::uint64_t{e.to},
                                static_cast<std::uint64_t>(e.arrow_start), static_cast<std::uint64_t>(e.arrow_end),
                                static_cast<std::uint64_t>(e.line_style), static_cast<std::uint64_t>(e.min_length),
                                std::uint64_t{e.attachment}, std::uint64_t{e.attached_node}, std::uint64_t{e.unrouted},
                                std::uint64_t{e.is_markdown}})
            d.num(v);
        d.add(e.label);
        d.real(e.width);
        d.add(e.name);
        add_style(d, e.style);
        d.real(e.animation);
        d.real(e.dash_offset);
        d.add(e.interpolate);
        d.real(e.source_port_stub);
        d.add(e.aux_text);
        for (const auto* p : {&e.source_port, &e.target_port}) {
            d.num(p->has_value());
            if (*p) {
                d.num((*p)->axis);
                d.real((*p)->offset);
            }
        }
    }
    d.num(g.subgraphs.size());
    for (const DiagramSubgraph& s : g.subgraphs) {
        d.num(s.id);
        d.add(s.name);
        d.add(s.label);
        d.num(s.is_markdown);
        d.num(s.direction.has_value());
        if (s.direction) d.num(*s.direction);
        d.num(s.members.size());
        for (std::uint32_t m : s.members) d.num(m);
        d.num(s.parent_id);
        d.num(s.gradient);
        d.real(s.stroke_width);
        d.num(static_cast<std::uint64_t>(s.stroke_pattern));
        add_style(d, s.style);
        d.add(s.link_url);
        d.num(static_cast<std::uint64_t>(s.kind));
        d.num(s.framed);
    }
    d.num(r.diagnostics.size());
    for (const ParseError& e : r.diagnostics) {
        d.num(static_cast<std::uint64_t>(e.line));
        d.num(static_cast<std::uint64_t>(e.column));
        d.add(e.message);
        d.num(static_cast<std::uint64_t>(e.severity));
        d.num(static_cast<std::uint64_t>(e.end_line));
        d.num(static_cast<std::uint64_t>(e.kind));
        d.num(static_cast<std::uint64_t>(e.from_include));
    }
    add_line_map(d, r.element_lines);
    add_line_map(d, r.relationship_lines);
    d.num(r.trivia_lines.size());
    for (const text::TriviaLine& t : r.trivia_lines) {
        d.num(static_cast<std::uint64_t>(t.line));
        d.add(t.text);
        d.num(t.kind);
        d.num(t.dialect.has_value());
        if (t.dialect) d.num(static_cast<std::uint64_t>(*t.dialect));
        d.num(t.statement_bound);
    }
    d.num(r.statement_keys.spans.size());
    for (const text::StatementSpan& s : r.statement_keys.spans) {
        d.num(static_cast<std::uint64_t>(s.first_line));
        d.num(static_cast<std::uint64_t>(s.last_line));
        d.add(s.key);
        d.add(s.read_key);
        d.add(s.parent_key);
        d.num(s.closes_block);
    }
    d.num(r.statement_keys.repeated_lines.size());
    for (int l : r.statement_keys.repeated_lines) d.num(static_cast<std::uint64_t>(l));
    d.num(r.comments.size());
    for (const CommentRecord& c : r.comments) {
        d.num(static_cast<std::uint64_t>(c.line));
        d.add(c.text);
        d.num(c.trailing);
    }
    d.num(r.directives.size());
    for (const DirectiveRecord& c : r.directives) {
        d.add(c.id);
        d.add(c.text);
        d.num(c.skip_header_merge);
    }
    d.add(r.front_matter);

    const FlowchartExtras& x = r.extras;
    d.num(x.class_defs.size());
    for (const FlowchartClassDef& c : x.class_defs) {
        d.add(c.name);
        add_declarations(d, c.declarations);
        d.num(static_cast<std::uint64_t>(c.line));
        d.num(c.flag);
    }
    d.num(x.styles.size());
    for (const FlowchartStyleStatement& s : x.styles) {
        d.add(s.node);
        add_declarations(d, s.declarations);
        d.add(s.text);
        d.num(static_cast<std::uint64_t>(s.line));
        d.num(s.flag);
    }
    d.num(x.link_styles.size());
    for (const FlowchartLinkStyle& s : x.link_styles) {
        d.num(static_cast<std::uint64_t>(s.index));
        d.num(s.is_default);
        add_declarations(d, s.declarations);
        d.add(s.curve);
        d.add(s.text);
        d.num(static_cast<std::uint64_t>(s.line));
        d.num(s.statement);
        d.num(s.flag);
    }
    d.num(x.node_classes.size());
    for (const auto& [node, classes] : x.node_classes) {
        d.add(node);
        d.num(classes.size());
        for (const std::string& c : classes) d.add(c);
    }
    d.num(x.class_assignments.size());
    for (const FlowchartClassAssignment& a : x.class_assignments) {
        d.num(a.nodes.size());
        for (const std::string& n : a.nodes) d.add(n);
        d.add(a.class_name);
        d.num(static_cast<std::uint64_t>(a.line));
        d.num(a.flag);
    }
    d.num(x.link_style_count);
    for (const NameMap<std::string>* m : {&x.node_shape_names, &x.node_metadata, &x.edge_metadata}) {
        d.num(m->size());
        for (const auto& [k, v] : *m) {
            d.add(k);
            d.add(v);
        }
    }
    d.num(x.markdown_subgraphs.size());
    for (const std::string& s : x.markdown_subgraphs) d.add(s);
    d.num(x.element_order.size());
    for (const std::string& s : x.element_order) d.add(s);
    d.num(x.markdown_edges.size());
    for (std::uint64_t e : x.markdown_edges) d.num(e);
    d.add(x.header);
    d.add(x.acc_title);
    d.add(x.acc_descr);
    return d.value();
}

// Texts stitched together from pieces of statements, good and broken.
std::vector<std::string> generated_texts() {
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
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int t = 0; t < 400; ++t) {
        std::string text = kHeaders[next() % 5];
        const int pieces = static_cast<int>(next() % 60);
        for (int i = 0; i < pieces; ++i) text += kPieces[next() % kCount];
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(FlowchartReadDigest, LargeTextReadsAsPinned) {
    const std::string text = diagram::fixtures::make_large_flowchart();
    EXPECT_EQ(digest_of(read_flowchart(text, 0, "")), 10505815729575557193ull);
    EXPECT_EQ(digest_of(read_flowchart("\n\n" + text, 2, "Fallback")), 9231215275248797532ull);
}

TEST(FlowchartReadDigest, GeneratedTextsReadAsPinned) {
    Digest all;
    for (const std::string& text : generated_texts()) all.num(digest_of(read_flowchart(text, 0, "T")));
    EXPECT_EQ(all.value(), 15614267511449135468ull);
}

}  // namespace
}  // namespace diagram::parser::flowchart
