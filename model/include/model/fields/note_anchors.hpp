#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "model/canonical_document.hpp"

namespace model {

// The reference keys in the note's "note_anchors" JSON array, in order;
// unreadable values give none.
std::vector<std::string> note_anchors(const Element& element);

struct NoteReanchor {
    std::string note_id;
    std::string previous_value;  // "note_anchors" as stored before
    std::string new_value;       // compact JSON, or empty to remove the key

    bool operator==(const NoteReanchor&) const = default;
};

// How the surviving notes' anchors change when the elements are deleted: an
// anchor on a deleted note moves to that note's first anchor that survives,
// or is dropped. Notes in document order.
std::vector<NoteReanchor> plan_note_reanchoring(const CanonicalDocument& document,
                                                const std::unordered_set<std::string>& deleted_ids);

}  // namespace model
