/*
 * Maps the thing a statement is attached to onto the family of its owner: an element, a
 * relationship, something shared, or none of these.
 */
#include "model/fields/statement_owner.hpp"

namespace model {

StatementOwnerFamily statement_owner_family(TriviaTarget target) noexcept {
    switch (target) {
        case TriviaTarget::class_of:
        case TriviaTarget::style_of:
        case TriviaTarget::css_class:
        case TriviaTarget::click_of:
        case TriviaTarget::element:
        case TriviaTarget::control_branch:
        case TriviaTarget::region:
        case TriviaTarget::member:
        case TriviaTarget::attribute:
            return StatementOwnerFamily::element;
        case TriviaTarget::relation_class_of:
        case TriviaTarget::link_style_of:
        case TriviaTarget::relation:
            return StatementOwnerFamily::relationship;
        case TriviaTarget::config:
        case TriviaTarget::class_def:
        case TriviaTarget::box:
        case TriviaTarget::lane:
        case TriviaTarget::setting:
        case TriviaTarget::stream:
            return StatementOwnerFamily::shared;
        // A target added to the enum without a case above ends up here, so a new one has to be
        // placed deliberately.
        default:
            return StatementOwnerFamily::other;
    }
}

}  // namespace model
