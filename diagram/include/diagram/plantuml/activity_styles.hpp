#pragma once

// Activity style statements ("skinparam activity…", "<style>" sheets,
// "skinparam conditionStyle", "skinparam ConditionEndStyle",
// "!pragma useVerticalIf") applied to an activity graph.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "diagram/graph.hpp"
#include "diagram/style/resolved_style.hpp"

namespace diagram::plantuml {

// Styles by exact element name ("activityDiagram", "activity", "start", …)
// and by stereotype name.
struct ActivityStyleTables {
    std::map<std::string, ResolvedStyle, std::less<>> elements;
    std::map<std::string, ResolvedStyle, std::less<>> stereotypes;
};

// "FontSize", "FontName", "LineThickness", or a colour property
// ("BackgroundColor", "FontColor", "BorderColor", "LineColor"); names ignore
// case, unreadable values change nothing (an unreadable size or font unsets).
void apply_style_property(ResolvedStyle& style, std::string_view property, std::string_view value);

// One setting after "skinparam activity": "BackgroundColor red",
// "BackgroundColor<<tag>> red", "StartColor green".
void apply_skinparam_activity_line(std::string_view setting, ActivityStyleTables& tables);

// Restyles every node, edge and subgraph from the statements; the graph's own
// colours and styles win. Without any style setting nothing changes but the
// vertical-if flag.
void apply_activity_style_statements(DiagramGraph& graph, std::span<const std::string> statements);

}  // namespace diagram::plantuml
