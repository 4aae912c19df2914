#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "diagram/graph.hpp"
#include "model/canonical_document.hpp"

namespace app::model_bridge {

// Natural width and height of an image source; values that are not both
// above 0 mean no size is known.
using MeasureImage = std::function<std::pair<float, float>(const std::string& source)>;

// Fills the node's media from the element's media properties and Mermaid
// shape data (in an activity view also from a label that is one image or
// icon tag). Leaves the node unchanged when no media source is found.
void apply_node_media(diagram::DiagramNode& node, const model::Element& element, bool activity_view,
                      const MeasureImage& measure_image);

// The string held by the named member of a JSON object; empty when the value
// is no object, has no such member, or the member is no string.
std::string_view json_string_member(const nlohmann::json& value, const char* name);

}  // namespace app::model_bridge
