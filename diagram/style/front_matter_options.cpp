/*
 * Works out which layout engine, and which ELK settings, a Mermaid diagram asks for through its
 * header, its directives and its front matter. requested_layout_engine_in_text scans the text down
 * to the header and passes what it gathered to requested_layout_engine_from, which can also be
 * called with directives and front matter already in hand. Engine and ELK lookups alike go through
 * front_matter_option, which fixes the precedence between sources. Unrecognised values yield no
 * request and no option rather than an error.
 */
#include "diagram/style/front_matter_options.hpp"

#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"

#include <array>

namespace diagram {

namespace {

using ::layout::LayoutEngineKind;

struct LayoutValue {
    std::string_view name;
    LayoutEngineKind engine;
};

constexpr std::array<LayoutValue, 4> kLayoutValues{{{"elk", LayoutEngineKind::elk_layered},
                                                    {"elk.stress", LayoutEngineKind::elk_stress},
                                                    {"elk.force", LayoutEngineKind::elk_force},
                                                    {"elk.mrtree", LayoutEngineKind::elk_mrtree}}};

constexpr std::array<std::string_view, 2> kBooleans{"true", "false"};
constexpr std::array<std::string_view, 4> kPlacements{"SIMPLE", "NETWORK_SIMPLEX", "LINEAR_SEGMENTS", "BRANDES_KOEPF"};
constexpr std::array<std::string_view, 5> kCycleBreaking{"GREEDY", "DEPTH_FIRST", "INTERACTIVE", "MODEL_ORDER",
                                                         "GREEDY_MODEL_ORDER"};
constexpr std::array<std::string_view, 4> kModelOrder{"NONE", "NODES_AND_EDGES", "PREFER_EDGES", "PREFER_NODES"};

// Maps the short key an author writes to the full ELK option name, with the values accepted for
// it. elk_layout_options_from emits its pairs in this row order, so reordering the rows reorders
// its result.
const std::array<ElkOptionAlias, 5> kElkAliases{{
    {"elk.mergeEdges", "elk.layered.mergeEdges", kBooleans},
    {"elk.nodePlacementStrategy", "elk.layered.nodePlacement.strategy", kPlacements},
    {"elk.cycleBreakingStrategy", "elk.layered.cycleBreaking.strategy", kCycleBreaking},
    {"elk.forceNodeModelOrder", "elk.layered.crossingMinimization.forceNodeModelOrder", kBooleans},
    {"elk.considerModelOrder", "elk.layered.considerModelOrder.strategy", kModelOrder},
}};

// The lookup settles on the winning source before the value is checked. If the last directive sets
// a layout name missing from kLayoutValues, the result is nullopt, even when the front matter says
// elk.
std::optional<LayoutEngineRequest> layout_option_request(std::span<const std::string_view> directives,
                                                         std::optional<std::string_view> front_matter) {
    const auto value = front_matter_option(directives, front_matter, "layout");
    if (!value) return std::nullopt;
    for (const LayoutValue& row : kLayoutValues)
        if (*value == row.name) return LayoutEngineRequest{row.engine, "layout: " + *value};
    return std::nullopt;
}

// Flowchart is absent because requested_layout_engine_from handles it before asking.
bool reads_engine_options(DiagramType type) {
    return type == DiagramType::Class || type == DiagramType::State || type == DiagramType::Er;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) noexcept {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool is_flowchart_elk_header(std::string_view line) noexcept {
    const std::string_view t = trim_blanks(line);
    constexpr std::string_view kHeader = "flowchart-elk";
    if (t.substr(0, kHeader.size()) != kHeader) return false;
    // The name must end there or be followed by a blank: "flowchart-elk TB" passes and
    // "flowchart-elks" does not. The size test comes first so that index 13 is read only when it
    // exists.
    return t.size() == kHeader.size() || t[kHeader.size()] == ' ' || t[kHeader.size()] == '\t';
}

std::vector<std::string_view> directive_texts(std::span<const text::MermaidDirective> entries) {
    std::vector<std::string_view> out;
    out.reserve(entries.size());
    for (const text::MermaidDirective& entry : entries)
        if (!entry.suppressed) out.push_back(entry.text);
    return out;
}

std::optional<std::string> directive_option(std::string_view directive, std::string_view key) {
    // Merging the directive into empty front matter gives it the same form, so one reader serves
    // both sources.
    const auto merged = parser::apply_init_directive({}, directive);
    if (!merged) return std::nullopt;
    return parser::front_matter_config_value(*merged, key);
}

std::optional<std::string> front_matter_option(std::span<const std::string_view> directives,
                                               std::optional<std::string_view> front_matter, std::string_view key) {
    // Walks backwards so that the last directive holding the key wins; the front matter is asked
    // only when none of them has it.
    for (auto it = directives.rbegin(); it != directives.rend(); ++it)
        if (auto value = directive_option(*it, key)) return value;
    if (front_matter) return parser::front_matter_config_value(*front_matter, key);
    return std::nullopt;
}

std::optional<LayoutEngineRequest> requested_layout_engine_in_text(std::string_view text, DiagramType type) {
    const parser::FrontMatter fm = parser::read_front_matter(text);
    const auto skip = static_cast<std::size_t>(fm.line_offset());
    std::optional<std::string_view> front_matter;
    if (skip > 0) front_matter = fm.body;

    std::vector<std::string_view> directives;
    std::string_view header;
    std::size_t line_no = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view line =
            trim_blanks(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        ++line_no;
        // Going one past the end stops the loop after a last line without a newline; setting start
        // to text.size() would satisfy the condition again.
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        if (line_no <= skip || line.empty()) continue;
        if (line.size() > 2 && line.substr(0, 3) == "%%{") {
            // Drops the two percent signs and keeps the brace: "%%{init: ...}%%" is stored as
            // "{init: ...}%%".
            directives.push_back(line.substr(2));
            continue;
        }
        // A plain comment line. The directive test has to come first, as directives also begin
        // with %%.
        if (line.size() >= 2 && line.substr(0, 2) == "%%") continue;
        header = line;
        break;
    }

    if (type == DiagramType::Flowchart) {
        // This header outranks directives and front matter, since it returns before they are
        // consulted.
        if (is_flowchart_elk_header(header)) {
            return LayoutEngineRequest{LayoutEngineKind::elk_layered, "header flowchart-elk"};
        }
    }
    return requested_layout_engine_from(directives, front_matter, type);
}

std::optional<LayoutEngineRequest> requested_layout_engine_from(std::span<const std::string_view> directives,
                                                                std::optional<std::string_view> front_matter,
                                                                DiagramType type) {
    if (type == DiagramType::Flowchart) {
        // An absent value compares unequal to "elk", so control falls through to the layout key.
        // When this key is "elk", the layout key is not read.
        if (front_matter_option(directives, front_matter, "flowchart.defaultRenderer") == "elk")
            return LayoutEngineRequest{LayoutEngineKind::elk_layered, "flowchart.defaultRenderer: elk"};
        return layout_option_request(directives, front_matter);
    }
    if (reads_engine_options(type)) return layout_option_request(directives, front_matter);
    return std::nullopt;
}

std::span<const ElkOptionAlias> elk_option_aliases() noexcept { return kElkAliases; }

std::vector<std::pair<std::string, std::string>> elk_layout_options_from(std::span<const std::string_view> directives,
                                                                        std::optional<std::string_view> front_matter) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ElkOptionAlias& alias : kElkAliases) {
        const auto value = front_matter_option(directives, front_matter, alias.key);
        if (!value) continue;
        // Matching is exact, so "True" for elk.mergeEdges is dropped and the option stays out of
        // the result.
        for (std::string_view allowed : alias.values) {
            if (*value == allowed) {
                out.emplace_back(std::string(alias.option), *value);
                break;
            }
        }
    }
    return out;
}

}  // namespace diagram
