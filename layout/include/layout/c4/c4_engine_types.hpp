#pragma once

// What a C4 layout hands to an engine: the engine's input and, beside it,
// the records the run needs to read the answer back.

#include <cstddef>
#include <string>
#include <vector>

#include "diagram/layout/note_link.hpp"
#include "layout/layout_input.hpp"

namespace diagram::layout::c4 {

// A relationship's own ends; reversed when its edge was entered from the
// end to the start.
struct EdgeEnd {
    std::string from;
    std::string to;
    bool reversed = false;
    std::size_t relationship = 0;  // index in the model
};

struct NoteAttachment {
    std::string note;    // note key
    std::string target;  // target alias
    ::layout::NotePlacementSide side = ::layout::NotePlacementSide::floating;
};

struct C4EngineInput {
    ::layout::LayoutInput input;
    std::vector<NoteAttachment> note_attachments;
    std::vector<EdgeEnd> edge_ends;  // one per relationship edge, in edge order
};

}  // namespace diagram::layout::c4
