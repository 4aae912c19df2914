#include "diagram/plantuml/activity_styles.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/style/css_values.hpp"
#include "util/text.hpp"

namespace diagram::plantuml {

namespace {

using parser::iequals_ascii;

bool starts_with_ci(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && iequals_ascii(text.substr(0, prefix.size()), prefix);
}

// Creates the entry on first use, so a name appears in the table even if the property that follows
// is ignored. The transparent comparator lets the lookup take a view without building a string.
ResolvedStyle& table_entry(std::map<std::string, ResolvedStyle, std::less<>>& table, std::string_view name) {
    auto found = table.find(name);
    if (found == table.end()) found = table.emplace(std::string(name), ResolvedStyle()).first;
    return found->second;
}

const ResolvedStyle* find_entry(const std::map<std::string, ResolvedStyle, std::less<>>& table,
                                std::string_view name) {
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

// The colour fields stored directly on nodes, edges and subgraphs use zero alpha for "not set";
// style fields use an empty optional instead.
bool is_present(const glm::vec4& colour) noexcept { return colour.a > 0.0f; }

// A "<style>" sheet: declarations under an outermost "activityDiagram" or
// "document" selector go to the element named by the innermost selector.
void read_style_sheet(std::string_view sheet, ActivityStyleTables& tables) {
    std::vector<std::string_view> selectors;
    const auto declare = [&](std::string_view piece) {
        if (piece.empty() || selectors.empty()) return;
        // Selector names are compared with exact case, unlike property names. The test is on the
        // outermost selector, so a rule nested several levels deep still counts.
        if (selectors.front() != "activityDiagram" && selectors.front() != "document") return;
        if (piece.back() == ';') piece.remove_suffix(1);
        const std::size_t blank = piece.find_first_of(" \t");
        if (blank == std::string_view::npos) return;
        // A declaration directly under "activityDiagram" is filed under that name, which later
        // serves as the base for all elements.
        apply_style_property(table_entry(tables.elements, selectors.back()), piece.substr(0, blank),
                             util::trim_ascii(piece.substr(blank + 1)));
    };
    // Braces and line ends cut the sheet into pieces. In "activityDiagram { diamond {
    // BackgroundColor red } }" the two opening braces push the selectors, the first closing brace
    // files "BackgroundColor red" under "diamond" and pops it, and the last one finds an empty
    // piece and pops the outer selector.
    std::size_t start = 0;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        const char c = sheet[i];
        if (c != '{' && c != '}' && c != '\n') continue;
        const std::string_view piece = util::trim_ascii(sheet.substr(start, i - start));
        start = i + 1;
        if (c == '{') {
            selectors.push_back(piece);
            continue;
        }
        // Declared before the pop, since the text ahead of a closing brace still belongs to the
        // selector being closed.
        declare(piece);
        if (c == '}' && !selectors.empty()) selectors.pop_back();
    }
    // Text after the last separator counts only if a selector is still open.
    declare(util::trim_ascii(sheet.substr(start)));
}

// The settings after "skinparam activity": a "{" block of lines up to a
// line "}", or one setting.
void read_skinparam_activity(std::string_view rest, ActivityStyleTables& tables) {
    if (rest.empty() || rest.front() != '{') {
        apply_skinparam_activity_line(rest, tables);
        return;
    }
    std::string_view body = rest.substr(1);
    // Text on the same line as the opening brace is read as a setting too; blank lines are skipped
    // by the line reader. A block without a closing line ends with the text.
    while (!body.empty()) {
        const std::size_t lf = body.find('\n');
        const std::string_view line = util::trim_ascii(body.substr(0, lf));
        if (line == "}") return;
        apply_skinparam_activity_line(line, tables);
        if (lf == std::string_view::npos) return;
        body.remove_prefix(lf + 1);
    }
}

bool is_condition_role(ActivityRole role) noexcept {
    return role == ActivityRole::RepeatCond || role == ActivityRole::IfCond || role == ActivityRole::WhileCond ||
           role == ActivityRole::SwitchCond;
}

// Element styles a node can take, each already laid over the base.
enum class NodeElement : std::uint8_t { Note, Diamond, Start, Stop, Bar, Activity };
// Indexed by the enum's value, so the names must stay in the enumerators' order. They are also the
// keys looked up in the element table.
constexpr std::array<std::string_view, 6> kNodeElementNames{"note", "diamond", "start", "stop", "bar", "activity"};

// The order of tests matters: role comes before shape, so a merge already redrawn as a bar still
// takes the "diamond" style, and only other bar-shaped nodes take "bar".
NodeElement node_element(const DiagramNode& node, ActivityRole role) noexcept {
    if (node.is_note()) return NodeElement::Note;
    if (role == ActivityRole::Merge || is_condition_role(role)) return NodeElement::Diamond;
    if (role == ActivityRole::Start) return NodeElement::Start;
    if (role == ActivityRole::Stop) return NodeElement::Stop;
    if (node.shape == model::NodeShape::Bar) return NodeElement::Bar;
    return NodeElement::Activity;
}

ResolvedStyle over_base(const ResolvedStyle& base, const ActivityStyleTables& tables, std::string_view name) {
    ResolvedStyle style = base;
    if (const ResolvedStyle* element = find_entry(tables.elements, name)) style.overlay(*element);
    return style;
}

// An empty string means that no statement set the value; a later statement replaces an earlier
// one.
struct ConditionSettings {
    std::string condition_style;
    std::string condition_end_style;
};

void read_statement(std::string_view statement, DiagramGraph& graph, ActivityStyleTables& tables,
                    ConditionSettings& conditions) {
    const std::string_view text = util::trim_ascii(statement);
    // The prefix is 18 characters with no blank required after it, so "skinparam
    // activityBackgroundColor red" leaves "BackgroundColor red" and the block form leaves text
    // starting with "{".
    if (text.size() >= 18 && starts_with_ci(text, "skinparam activity")) {
        read_skinparam_activity(util::trim_ascii(text.substr(18)), tables);
        return;
    }
    if (text.size() > 7 && text.substr(0, 7) == "<style>") {
        read_style_sheet(text.substr(7), tables);
        return;
    }
    if (text.size() >= 22 && starts_with_ci(text, "!pragma useVerticalIf ")) {
        // Any value other than "on", in any case, turns the setting off. This is written to the
        // graph at once, so it holds even when no style is found.
        graph.vertical_if = iequals_ascii(util::trim_ascii(text.substr(22)), "on") ? 1 : 0;
        return;
    }
    if (const auto values = find_skinparam_values(text, "conditionStyle"); !values.empty()) {
        conditions.condition_style = std::string(values.back());
    } else if (const auto ends = find_skinparam_values(text, "ConditionEndStyle"); !ends.empty()) {
        conditions.condition_end_style = std::string(ends.back());
    }
}

void restyle_nodes(DiagramGraph& graph, const ResolvedStyle& base, const ActivityStyleTables& tables,
                   const ConditionSettings& conditions) {
    // The base and element layers are the same for all nodes of a kind, so they are merged once
    // here and copied per node.
    std::array<ResolvedStyle, kNodeElementNames.size()> element_styles;
    for (std::size_t i = 0; i < kNodeElementNames.size(); ++i) {
        element_styles[i] = over_base(base, tables, kNodeElementNames[i]);
    }
    const bool diamonds = iequals_ascii(conditions.condition_style, "diamond") ||
                          iequals_ascii(conditions.condition_style, "InsideDiamond");
    const bool merge_bars = iequals_ascii(conditions.condition_end_style, "hline");
    for (DiagramNode& node : graph.nodes) {
        const ActivityRole role = node.activity_role();
        if (diamonds && is_condition_role(role)) node.shape = model::NodeShape::Diamond;
        if (merge_bars && role == ActivityRole::Merge) node.shape = model::NodeShape::Bar;
        ResolvedStyle style = element_styles[static_cast<std::size_t>(node_element(node, role))];
        style.overlay(node.style);
        const ActivityNodeInfo* info = node.activity_info();
        if (info != nullptr && !info->stereotypes.empty() && !tables.stereotypes.empty()) {
            // Stereotypes are laid on in the node's order, so a later one overrides an earlier
            // one. Names must match the table key exactly, including case.
            for (const std::string& stereotype : info->stereotypes) {
                if (const ResolvedStyle* tagged = find_entry(tables.stereotypes, stereotype)) style.overlay(*tagged);
            }
            // Laid on again because the stereotypes may have covered values the node sets itself.
            style.overlay(node.style);
        }
        // Explicit node colours come last and beat every layer, but only when their alpha is above
        // zero.
        if (is_present(node.fill)) style.fill = node.fill;
        if (is_present(node.stroke)) style.stroke = node.stroke;
        if (is_present(node.text_color)) style.color = node.text_color;
        node.style = std::move(style);
    }
}

}  // namespace

// Property names match in any case. Size, font name and thickness are handled before the value is
// tried as a colour; a value that is no colour, or an unknown property, leaves the style
// unchanged.
void apply_style_property(ResolvedStyle& style, std::string_view property, std::string_view value) {
    if (iequals_ascii(property, "FontSize")) {
        style.font.size = parse_font_size_px(value);
        return;
    }
    if (iequals_ascii(property, "FontName")) {
        style.font.family = parse_font_family(value);
        return;
    }
    if (iequals_ascii(property, "LineThickness")) {
        style.stroke_width = util::parse_float(value);
        return;
    }
    std::optional<glm::vec4> colour;
    if (iequals_ascii(value, "transparent")) {
        // A set colour with zero alpha, not an unset one, so it can override a fill from a lower
        // layer.
        colour = glm::vec4(0.0f);
    } else {
        colour = parser::plantuml::parse_plantuml_color(value);
    }
    if (!colour) return;
    if (iequals_ascii(property, "BackgroundColor")) {
        style.fill = colour;
    } else if (iequals_ascii(property, "FontColor")) {
        style.color = colour;
    } else if (iequals_ascii(property, "BorderColor") || iequals_ascii(property, "LineColor")) {
        style.stroke = colour;
    }
}

void apply_skinparam_activity_line(std::string_view setting, ActivityStyleTables& tables) {
    if (setting.empty()) return;
    // For "BackgroundColor<<Green>> red" the marks are at 15 and 22, giving property
    // "BackgroundColor", stereotype "Green" and value "red". A setting with an unclosed mark is
    // dropped.
    if (const std::size_t open = setting.find("<<"); open != std::string_view::npos) {
        const std::size_t close = setting.find(">>", open + 2);
        if (open + 2 >= setting.size() || close == std::string_view::npos) return;
        const std::string_view property = util::trim_ascii(setting.substr(0, open));
        const std::string_view stereotype = util::trim_ascii(setting.substr(open + 2, close - open - 2));
        const std::string_view value = util::trim_ascii(setting.substr(close + 2));
        apply_style_property(table_entry(tables.stereotypes, stereotype), property, value);
        return;
    }
    const std::size_t blank = setting.find_first_of(" \t");
    if (blank == std::string_view::npos) return;
    const std::string_view property = setting.substr(0, blank);
    const std::string_view value = util::trim_ascii(setting.substr(blank + 1));
    // These three names each stand for the background of another element: "StartColor green" fills
    // "start", not "activity".
    if (iequals_ascii(property, "StartColor")) {
        apply_style_property(table_entry(tables.elements, "start"), "BackgroundColor", value);
    } else if (iequals_ascii(property, "EndColor")) {
        apply_style_property(table_entry(tables.elements, "stop"), "BackgroundColor", value);
    } else if (iequals_ascii(property, "BarColor")) {
        apply_style_property(table_entry(tables.elements, "bar"), "BackgroundColor", value);
    } else {
        apply_style_property(table_entry(tables.elements, "activity"), property, value);
    }
}

void apply_activity_style_statements(DiagramGraph& graph, std::span<const std::string> statements) {
    ActivityStyleTables tables;
    ConditionSettings conditions;
    for (const std::string& statement : statements) read_statement(statement, graph, tables, conditions);
    // With no styles and no condition settings, the graph's existing styles are left untouched.
    if (tables.elements.empty() && tables.stereotypes.empty() && conditions.condition_style.empty() &&
        conditions.condition_end_style.empty()) {
        return;
    }
    // Only the fill of "document" is used, as the canvas background; its other properties do not
    // feed the base.
    if (const ResolvedStyle* document = find_entry(tables.elements, "document"); document && document->fill) {
        graph.background_color = document->fill;
    }
    ResolvedStyle base;
    if (const ResolvedStyle* diagram_style = find_entry(tables.elements, "activityDiagram")) base = *diagram_style;
    restyle_nodes(graph, base, tables, conditions);
    // Edges and subgraphs have one element name each, so a single prepared style serves as the
    // lower layer for all of them.
    const ResolvedStyle arrow = over_base(base, tables, "arrow");
    for (DiagramEdge& edge : graph.edges) {
        ResolvedStyle style = arrow;
        style.overlay(edge.style);
        // An edge's line colour goes to the stroke and its label colour to the text colour, both
        // above the edge's own style.
        if (is_present(edge.color)) style.stroke = edge.color;
        if (is_present(edge.text_color)) style.color = edge.text_color;
        edge.style = std::move(style);
    }
    const ResolvedStyle partition = over_base(base, tables, "partition");
    for (DiagramSubgraph& subgraph : graph.subgraphs) {
        ResolvedStyle style = partition;
        style.overlay(subgraph.style);
        if (is_present(subgraph.fill)) style.fill = subgraph.fill;
        if (is_present(subgraph.stroke)) style.stroke = subgraph.stroke;
        subgraph.style = std::move(style);
    }
}

}  // namespace diagram::plantuml
