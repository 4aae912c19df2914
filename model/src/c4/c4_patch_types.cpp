/*
 * Decides whether a C4 patch holds changes and whether two element style patches are equal. The
 * tests look at whether a member is set, not at its content, so a member that resets a value still
 * counts as a change. The apply functions refuse an empty patch, so a new member must be added to
 * these tests.
 */
#include "model/c4/c4_patch_types.hpp"

namespace model {

bool C4ElementStylePatch::empty() const noexcept {
    return !fill && !text_color && !stroke && !border_style && !border_thickness;
}

bool C4ElementStylePatch::operator==(const C4ElementStylePatch& other) const noexcept {
    if (fill != other.fill || text_color != other.text_color || stroke != other.stroke ||
        border_style != other.border_style) {
        return false;
    }
    if (border_thickness.has_value() != other.border_thickness.has_value()) return false;
    if (!border_thickness) return true;
    const std::optional<double>& a = *border_thickness;
    const std::optional<double>& b = *other.border_thickness;
    // Both patches touch the width here; one that resets it differs from one that sets a number.
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b;
}

bool C4RelationshipPatch::empty() const noexcept {
    return !technology && !description && !kind && !direction && !bidirectional && !tags && !style;
}

bool C4ElementPatch::empty() const noexcept {
    return !kind && !boundary_kind && !technology && !description && !parent_boundary && !tags &&
           !style && !instance_of;
}

}  // namespace model
