#pragma once

// An edit worked out on a copy of the whole document, recorded as the
// document before and after it.

#include <memory>
#include <string>
#include <string_view>

#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"

namespace model::command {

// Merges the change from -> to into live by ids, live being the third side:
// records the change touched take the version of to, the others keep what
// live holds. Elements and relationships come in the order of to, then the
// ones only live holds. Views are neither added nor removed; each shared
// view takes the fields of to, its layout merged entry by entry, and keeps
// the listings live added that neither from nor to knows.
void transition_document(CanonicalDocument& live, const CanonicalDocument& from, const CanonicalDocument& to);

class DocumentTransitionCommand final : public ICanonicalCommand {
public:
    DocumentTransitionCommand(CanonicalDocument before, CanonicalDocument after, std::string label,
                              std::string type_name);

    void apply(CanonicalDocument& document) override { transition_document(document, before_, after_); }
    void revert(CanonicalDocument& document) override { transition_document(document, after_, before_); }
    std::unique_ptr<ICanonicalCommand> clone() const override {
        return std::make_unique<DocumentTransitionCommand>(*this);
    }
    std::string label() const override { return label_text_; }
    std::string_view type_name() const override { return type_text_; }
    LayoutImpact layout_impact() const override { return LayoutImpact::Structural; }
    // Elements of before that after lacks; relationships are not reported.
    IdSet removed_ids() const override;
    // Every element listed in a view of after.
    IdSet affected_ids() const override;

    const CanonicalDocument& before() const noexcept { return before_; }
    const CanonicalDocument& after() const noexcept { return after_; }

private:
    CanonicalDocument before_;
    CanonicalDocument after_;
    std::string label_text_;
    std::string type_text_;
};

}  // namespace model::command
