#pragma once

// draw.io (mxGraph XML) files as C4 diagrams, one model per uncompressed page.

#include <string>
#include <string_view>
#include <vector>

#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_model.hpp"

namespace diagram::drawio {

struct DrawioPage {
    std::string name;
    c4::C4Level c4_kind = c4::C4Level::context;
    c4::C4DiagramModel model;
};

struct DrawioImportResult {
    std::vector<DrawioPage> pages;  // in file order; skipped pages leave no gap
    std::vector<std::string> warnings;
    bool ok = false;  // false only when the text is not XML
    std::string error;
};

// Never throws for the content of the text.
DrawioImportResult import_drawio_document(std::string_view text);

}  // namespace diagram::drawio
