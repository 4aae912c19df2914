#pragma once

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

// Faces by the offset between the box centres: the dominant axis for exit
// and entry, the vertical order first for a pair.
class DefaultPortFaceStrategy final : public IPortFaceStrategy {
public:
    BoxSide exit_face(const NodeBox& source, const NodeBox& target) const override;
    BoxSide entry_face(const NodeBox& source, const NodeBox& target) const override;
    FacePair face_pair(const NodeBox& source, const NodeBox& target) const override;
};

}  // namespace diagram::layout
