#pragma once

// yaml-cpp's classes for headers that only name them; units that build or
// read nodes include <yaml-cpp/yaml.h> themselves.
namespace YAML {
class Emitter;
class Node;
}  // namespace YAML
