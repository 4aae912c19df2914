/*
 * Parses a draw.io file with pugixml and turns each of its diagram pages into a C4 model by way of
 * read_drawio_cells and build_c4_model. Only an XML parse error makes the import fail; a page
 * without a graph or root is left out with a warning.
 */
#include "diagram/drawio/drawio_import.hpp"

#include <utility>

#include <pugixml.hpp>

#include "diagram/drawio/drawio_c4_builder.hpp"
#include "diagram/drawio/drawio_cells.hpp"

namespace diagram::drawio {

DrawioImportResult import_drawio_document(std::string_view text) {
    DrawioImportResult result;
    pugi::xml_document document;
    // An empty view may hold a null pointer, so the parser gets an empty literal instead.
    const char* data = text.empty() ? "" : text.data();
    const pugi::xml_parse_result parsed =
        document.load_buffer(data, text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        result.error = std::string("XML parse error: ") + parsed.description();
        return result;
    }
    result.ok = true;
    const pugi::xml_node file = document.child("mxfile");
    // Well-formed XML without an mxfile counts as a success with no pages.
    if (!file) return result;
    for (const pugi::xml_node& page : file.children("diagram")) {
        std::string name = page.attribute("name").value();
        const pugi::xml_node graph = page.child("mxGraphModel");
        if (!graph) {
            result.warnings.push_back("Page '" + name + "': no mxGraphModel found");
            continue;
        }
        const pugi::xml_node root = graph.child("root");
        if (!root) {
            result.warnings.push_back("Page '" + name + "': no root found");
            continue;
        }
        std::vector<std::string> page_warnings;
        const std::vector<DrawioCell> cells = read_drawio_cells(root, page_warnings);
        C4ImportResult built = build_c4_model(cells);
        // Warnings from reading the cells come ahead of those from building the model, page by
        // page.
        for (std::string& warning : page_warnings) result.warnings.push_back(std::move(warning));
        for (std::string& warning : built.warnings) result.warnings.push_back(std::move(warning));
        result.pages.push_back(DrawioPage{std::move(name), built.c4_kind, std::move(built.model)});
    }
    return result;
}

}  // namespace diagram::drawio
