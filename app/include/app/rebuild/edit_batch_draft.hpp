#pragma once

// The working copy behind one edit batch: the document being edited, the
// commands applied to it, and the edit references that name the objects the
// batch created.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/rebuild/edit_batch.hpp"

namespace app {

enum class DraftTarget : std::uint8_t { Element, Relationship };

inline constexpr std::size_t kMaxGroupDepth = 32;

// Every failure is thrown as std::runtime_error.
class Draft {
public:
    Draft(model::CanonicalDocument document, std::string view_id, model::IdGenerator new_id, bool activity);

    // Applies the command to the document and keeps it; a command whose
    // apply throws is not kept.
    void apply(std::unique_ptr<model::command::ICanonicalCommand> command);

    // The model id a command names: an edit reference of this batch, else
    // the name itself, which must be an element or relationship of the view.
    std::string resolve(std::string_view name, DraftTarget target) const;
    std::string resolve_group(std::string_view name) const;
    // The model id for an object created under the reference.
    std::string allocate_id(std::string_view reference, std::string_view hint);
    // A fresh id from the generator, checked against the document and the
    // ids handed out in this batch.
    std::string generate_id(std::string_view hint);
    // Places the members under the group parent, or at the top level for an
    // empty parent.
    void move(const std::vector<std::string>& members, std::string_view parent);

    model::CanonicalDocument document;
    std::string view_id;
    std::vector<std::unique_ptr<model::command::ICanonicalCommand>> commands;
    std::unordered_map<std::string, std::string> references;
    model::IdGenerator new_id;
    std::unordered_set<std::string> generated_ids;
    bool groups_touched = false;
    bool activity = false;

private:
    const model::View& view() const;
    bool holds_id(std::string_view id) const;
};

// 1 to 128 ASCII letters, digits, "_" and "-".
bool is_edit_reference(std::string_view text) noexcept;

}  // namespace app
