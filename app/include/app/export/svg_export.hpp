#pragma once

#include <cstdint>
#include <string>

#include "app/app_state.hpp"
#include "diagram/parser/parse_error.hpp"

namespace app::export_utils {

// How an SVG export ended; each failure is one cause, the numbers are those
// callers already tell apart.
enum class SvgExportStatus : std::int32_t {
    ok = 0,
    no_diagram = 1,    // nothing is active to draw, or a Markdown document
    empty_layout = 2,  // the laid-out diagram has no extent
    image_failed = 4,  // an image could not be embedded
};

struct SvgExportResult {
    SvgExportStatus status = SvgExportStatus::ok;
    std::string svg;      // empty unless ok
    std::string message;  // empty on success
    // Images that are not drawn (missing, outside the document's folder and
    // the project, unreadable or undecodable), one each, in drawing order.
    std::vector<diagram::parser::ParseError> image_warnings;

    bool ok() const { return status == SvgExportStatus::ok; }
};

// The active diagram as one SVG document, with a margin of 20 on every side.
// embed_remote_images: http(s) images are read and embedded too, and the
// first that fails fails the export; otherwise they stay links. Any other
// image that cannot be drawn is left out with a warning.
SvgExportResult export_diagram_to_svg_string(const AppState& app, bool embed_remote_images);

struct SvgFileExport {
    bool ok = false;
    std::string message;
};

// Empty path: beside the document, under its name with ".svg".
SvgFileExport export_svg_file(const AppState& app, const std::string& path);

// The path in the document's folder with its stem and the extension;
// "untitled" and the extension for an empty path.
std::string default_export_path(const std::string& document_path, const std::string& extension);

}  // namespace app::export_utils
