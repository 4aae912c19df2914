#pragma once

// Which line of a diagram text holds which statement, and the reading of a
// text's statement keys that the table is built from.

#include <string>
#include <unordered_map>

#include "app/reading/text_reading.hpp"
#include "diagram/parser/include_expansion.hpp"

namespace diagram {
class DiagramGraph;
}

namespace app {

// The statement keys of a text by 0-based line of the document.
struct SourceKeyReading {
    LineMap line_keys;            // statements on the document's own lines
    LineMap secondary_line_keys;  // the first statement each include line brings in
    bool expanded = false;        // includes were expanded for the reading
};

// Reads the text in the notation its path names, expanding its includes
// first when there is a reader and the text has include lines.
SourceKeyReading read_source_keys(const std::string& text, const std::string& path,
                                  const diagram::parser::IncludeResolver& reader);

// Lines to statement keys and keys to the first line naming them.
struct SourceIndex {
    LineMap line_keys;
    std::unordered_map<std::string, int> key_lines;

    void clear();
    bool empty() const noexcept { return line_keys.empty() && key_lines.empty(); }

    static SourceIndex from_line_keys(LineMap line_keys);
    // Keys naming a label anchor node of the graph stand for the node the
    // anchor labels; the second map adds keys the first lacks.
    static SourceIndex from_line_keys_and_graph(LineMap line_keys, const LineMap& secondary,
                                                const diagram::DiagramGraph& graph);
};

}  // namespace app
