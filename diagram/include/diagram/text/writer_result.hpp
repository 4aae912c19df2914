#pragma once

#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace diagram::text {

// The outcome of writing a document as text.
struct TextWriteResult {
    std::string text;
    std::vector<WriteNote> notes;     // the document's notes, then the renderer's
    std::vector<StatementSpan> spans;  // one per keyed statement and per closing line written
    std::vector<std::int32_t> key_lines;  // not filled by the renderer
    std::vector<std::string> name_list;
    std::vector<std::string> second_name_list;
    std::vector<BlockMembers> grouped_names;
    std::vector<StatementPlace> string_triples;
};

}  // namespace diagram::text
