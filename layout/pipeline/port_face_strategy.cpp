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

}  // namespace

BoxSide DefaultPortFaceStrategy::exit_face(const NodeBox& source, const NodeBox& target) const {
    return face_toward(centre(target) - centre(source));
}

BoxSide DefaultPortFaceStrategy::entry_face(const NodeBox& source, const NodeBox& target) const {
    return face_toward(centre(source) - centre(target));
}

FacePair DefaultPortFaceStrategy::face_pair(const NodeBox& source, const NodeBox& target) const {
    const glm::vec2 d = centre(target) - centre(source);
    if (std::fabs(d.x) + std::fabs(d.y) < 0.001f || d.y > 0) return {BoxSide::Bottom, BoxSide::Top};
    if (d.y < 0) return {BoxSide::Top, BoxSide::Bottom};
    return d.x > 0 ? FacePair{BoxSide::Right, BoxSide::Left} : FacePair{BoxSide::Left, BoxSide::Right};
}

}  // namespace diagram::layout
