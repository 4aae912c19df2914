#pragma once

// Property tables as C4-PlantUML writes them: AddProperty lines before the
// element, boundary or relation they belong to, and a heading statement
// only where the heading in force changes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/text/statement.hpp"

namespace diagram::c4 {

// Appends each cell as a quoted argument, ", " between two cells.
void append_quoted_cells(std::string& text, std::span<const std::string> cells);

// The heading in force during one write; it starts as the heading
// C4-PlantUML uses when the text sets none.
class PropertyWriter {
public:
    PropertyWriter();

    // The heading statement (when the table's heading differs from the one
    // in force) and one AddProperty line per row, all under `key`. A table
    // without rows writes nothing and changes nothing.
    std::vector<text::Statement> property_statements(const C4Properties& properties, std::string_view key);

    const std::vector<std::string>& header() const noexcept { return header_; }

private:
    std::vector<std::string> header_;
};

}  // namespace diagram::c4
