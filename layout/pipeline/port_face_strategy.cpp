#include "layout/pipeline/port_face_strategy.hpp"

#include <cmath>

namespace diagram::layout {

namespace {

glm::vec2 centre(const NodeBox& b) noexcept { return {b.x + b.width * 0.5f, b.y + b.height * 0.5f}; }

BoxSide face_toward(glm::vec2 d) noexcept {
    if (std::fabs(d.x) + std::fabs(d.y) < 0.001f) return BoxSide::Bottom;
    if (std::fabs(d.x) > std::fabs(d.y)) return d.x > 0 ? BoxSide::Right : BoxSide::Left;
    return d.y > 0 ? BoxSide::Bottom : BoxSide::Top;
}

class AngularPortFaceStrategy final : public IPortFaceStrategy {
public:
    BoxSide exit_face(const NodeBox& source, const NodeBox& target) const override;
    BoxSide entry_face(const NodeBox& source, const NodeBox& target) const override;
    FacePair face_pair(const NodeBox& source, const NodeBox& target) const override;
};

BoxSide AngularPortFaceStrategy::exit_face(const NodeBox& source, const NodeBox& target) const {
    return face_toward(centre(target) - centre(source));
}

BoxSide AngularPortFaceStrategy::entry_face(const NodeBox& source, const NodeBox& target) const {
    return face_toward(centre(source) - centre(target));
}

FacePair AngularPortFaceStrategy::face_pair(const NodeBox& source, const NodeBox& target) const {
    const glm::vec2 d = centre(target) - centre(source);
    if (std::fabs(d.x) + std::fabs(d.y) < 0.001f || d.y > 0) return {BoxSide::Bottom, BoxSide::Top};
    if (d.y < 0) return {BoxSide::Top, BoxSide::Bottom};
    return d.x > 0 ? FacePair{BoxSide::Right, BoxSide::Left} : FacePair{BoxSide::Left, BoxSide::Right};
}

}  // namespace

const IPortFaceStrategy& default_port_face_strategy() {
    static const AngularPortFaceStrategy strategy;
    return strategy;
}

glm::vec2 face_anchor(const NodeBox& box, BoxSide face) noexcept {
    switch (face) {
        case BoxSide::Top: return {box.x + box.width * 0.5f, box.y};
        case BoxSide::Bottom: return {box.x + box.width * 0.5f, box.y + box.height};
        case BoxSide::Left: return {box.x, box.y + box.height * 0.5f};
        case BoxSide::Right: break;
    }
    return {box.x + box.width, box.y + box.height * 0.5f};
}

FaceAnchors face_anchors(const IPortFaceStrategy& strategy, const NodeBox& from, const NodeBox& to) {
    const FacePair faces = strategy.face_pair(from, to);
    return {face_anchor(from, faces.source), face_anchor(to, faces.target), faces};
}

}  // namespace diagram::layout
