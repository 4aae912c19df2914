#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lumaret/router/scene.hpp"
#include "util/json.hpp"

// The scene file "lumaret-scene/3": a JSON dump of a router scene and its
// reader. Failures are exceptions: std::runtime_error with fixed texts, or
// the JSON library's own for a document of the wrong shape.
namespace lumaret::router {

inline constexpr const char* kSceneSchema = "lumaret-scene/3";

// The scene document. Refuses, as the reader would, a number that is not
// finite and a routed edge with an end outside the nodes or that is an
// unconstrained loop; every node and edge needs a label entry.
nlohmann::json scene_to_json(const SceneDump& dump);
SceneDump scene_from_json(const nlohmann::json& document);
SceneDump load_scene_file(const std::string& path);

void check_scene_schema(const nlohmann::json& document);
nlohmann::json port_to_json(const std::optional<EndpointPort>& port);
std::optional<EndpointPort> port_from_json(const nlohmann::json& edge, const std::string& member);
nlohmann::json synthesised_edges_to_json(const std::vector<SynthesisedEdge>& edges,
                                         const SceneDump& dump);
std::vector<SynthesisedEdge> synthesised_edges_from_json(const nlohmann::json& list,
                                                         SceneDump& dump);
void edges_from_json(const nlohmann::json& document, SceneDump& dump);
nlohmann::json structure_member_to_json(const SceneStructure& structure,
                                        const std::vector<EdgeLabelSize>& sizes);
const std::string& edge_label_of(const std::map<std::uint32_t, std::string>& edge_labels,
                                 std::uint32_t id);

// The "structure" member without its label sizes.
nlohmann::json structure_to_json(const SceneStructure& structure);
SceneStructure structure_from_json(const nlohmann::json& value);
nlohmann::json box_to_json(const Box& box);
Box box_from_json(const nlohmann::json& value);
// The "direction" member: false (ranks along x) for exactly "LR" or "RL".
bool axis_from_json(const nlohmann::json& object);

}  // namespace lumaret::router
