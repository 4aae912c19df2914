#pragma once

// Reading Mermaid flowchart text ("graph", "flowchart", "flowchart-elk")
// into a diagram graph, with what the adoption needs to keep the user's text:
// diagnostics, kept comments, statement spans, line maps and the style,
// class, linkStyle, click and metadata statements beside the graph.

#include "diagram/mermaid/parse_result.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/mermaid/statement_text.hpp"
#include "diagram/text/label_text.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::flowchart {

struct FlowchartClassDef {
    std::string name;
    std::vector<StyleDeclaration> declarations;
    int line = 0;
    bool included = false;
};

struct FlowchartStyleStatement {
    std::string node;
    std::vector<StyleDeclaration> declarations;
    std::string text;  // as written, trimmed, without trailing semicolons
    int line = 0;
    bool included = false;
};

struct FlowchartClassAssignment {
    std::vector<std::string> nodes;
    std::string class_name;
    int line = 0;
    bool included = false;
};

struct FlowchartLinkStyle {
    std::int64_t index = 0;  // 0 in a default record
    bool is_default = false;
    std::vector<StyleDeclaration> declarations;
    std::string curve;
    std::string text;
    int line = 0;
    std::uint64_t statement = 0;  // which linkStyle statement, from 0
    bool included = false;
};

template <typename V>
using NameMap = std::map<std::string, V, std::less<>>;

struct FlowchartExtras {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    FlowchartExtras() = default;
    FlowchartExtras(const FlowchartExtras&);
    FlowchartExtras(FlowchartExtras&&) noexcept;
    FlowchartExtras& operator=(const FlowchartExtras&);
    FlowchartExtras& operator=(FlowchartExtras&&) noexcept;
    ~FlowchartExtras();

    std::vector<FlowchartClassDef> class_defs;
    std::vector<FlowchartStyleStatement> styles;
    std::vector<FlowchartLinkStyle> link_styles;
    NameMap<std::vector<std::string>> node_classes;
    std::vector<FlowchartClassAssignment> class_assignments;
    std::uint64_t link_style_count = 0;
    NameMap<std::string> node_shape_names;
    NameMap<std::string> node_metadata;  // entries as written, joined by ", "
    NameMap<std::string> edge_metadata;
    std::set<std::string, std::less<>> markdown_subgraphs;
    std::vector<std::string> element_order;
    std::set<std::uint64_t> markdown_edges;  // edge positions from 0
    std::string header;
    std::string acc_title;
    std::string acc_descr;
};

struct FlowchartParseResult : ParseResult {
    FlowchartExtras extras;
};

// skip: leading line ends passed over before the first token (the front
// matter lines); default_title becomes the title when the text gives none.
// front, lines: the text's front matter and lines when the caller has read
// them already.
FlowchartParseResult read_flowchart(std::string_view text, int skip, std::string_view default_title,
                                    const FrontMatter* front = nullptr, const LineIndex* lines = nullptr);
bool flowchart_reading_ok(const FlowchartParseResult& result) noexcept;

struct InterpolateSplit {
    std::string curve;
    std::string_view rest;
};
InterpolateSplit split_interpolate(std::string_view text);

// A node, edge or subgraph label as shown.
struct ShapeLabel {
    std::string text;
    bool is_markdown = false;
    bool reads_back = true;
};
// markdown for node labels and subgraph titles, markdown_variant_2 for edge
// labels.
ShapeLabel decode_shape_label(std::string_view text, LabelTextMode mode);
std::string normalise_label_lines(std::string_view text);

}  // namespace diagram::parser::flowchart

namespace diagram::mermaid {

// Backslash-n and backslash-quote, then the entity codes of the label.
std::string decode_flowchart_label(std::string_view text);

}  // namespace diagram::mermaid
