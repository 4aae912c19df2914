#pragma once

#include <glm/vec2.hpp>

#include "diagram/layout/route_geometry.hpp"

namespace diagram::layout {

struct FacePair {
    BoxSide source = BoxSide::Bottom;
    BoxSide target = BoxSide::Top;

    bool operator==(const FacePair&) const = default;
};

// Chooses the faces an edge between two boxes leaves and enters through.
class IPortFaceStrategy {
public:
    virtual ~IPortFaceStrategy() = default;
    virtual BoxSide exit_face(const NodeBox& source, const NodeBox& target) const = 0;
    virtual BoxSide entry_face(const NodeBox& source, const NodeBox& target) const = 0;
    virtual FacePair face_pair(const NodeBox& source, const NodeBox& target) const = 0;
};

// The process-wide strategy: faces by the offset between the box centres,
// the dominant axis for exit and entry, the vertical order first for a pair.
const IPortFaceStrategy& default_port_face_strategy();

// The middle of the box's face.
glm::vec2 face_anchor(const NodeBox& box, BoxSide face) noexcept;

struct FaceAnchors {
    glm::vec2 exit{0.0f};   // on the from box
    glm::vec2 entry{0.0f};  // on the to box
    FacePair faces;
};
FaceAnchors face_anchors(const IPortFaceStrategy& strategy, const NodeBox& from, const NodeBox& to);

}  // namespace diagram::layout
