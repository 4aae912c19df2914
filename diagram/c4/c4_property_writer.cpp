/*
 * Turns a set of property rows into PlantUML lines, putting a header call before the AddProperty
 * calls when the header differs from the one in force. The writer remembers that header between
 * calls, so one writer must serve the sets in the order in which their lines will stand in the
 * text.
 */
#include "diagram/c4/c4_property_writer.hpp"

#include "diagram/c4/c4_macro_text.hpp"
#include "diagram/c4/c4_plantuml_header.hpp"

namespace diagram::c4 {

void append_quoted_cells(std::string& text, std::span<const std::string> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += ", ";
        text += format_c4_argument(cells[i], C4Notation::PlantUml);
    }
}

PropertyWriter::PropertyWriter() : header_(default_property_header()) {}

std::vector<text::Statement> PropertyWriter::property_statements(const C4Properties& properties,
                                                                 std::string_view key) {
    std::vector<text::Statement> out;
    // header_ stays as it is, since no header call is written here.
    if (properties.has_no_rows()) return out;
    out.reserve(properties.rows.size() + 1);
    // Two sets in a row with equal headers get at most one header call.
    if (properties.header != header_) {
        std::string text;
        if (properties.header.empty()) {
            text = "WithoutPropertyHeader()";
        } else {
            text = "SetPropertyHeader(";
            append_quoted_cells(text, properties.header);
            text += ')';
        }
        out.emplace_back(c4_statement_kind::header_line, std::string(key), std::move(text));
        header_ = properties.header;
    }
    for (const std::vector<std::string>& row : properties.rows) {
        std::string text = "AddProperty(";
        append_quoted_cells(text, row);
        text += ')';
        out.emplace_back(c4_statement_kind::header_line, std::string(key), std::move(text));
    }
    return out;
}

}  // namespace diagram::c4
