#pragma once

// The cells of one draw.io page: C4 shapes (an `object` carrying c4Type and
// its texts around an `mxCell`) and edges, flattened into records.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

namespace diagram::drawio {

struct DrawioCell {
    std::string id;
    std::string name;
    std::string type;  // c4Type as written; "Relationship" for plain edges
    std::string technology;
    std::string description;
    std::string parent;  // empty for the root cell "0" and the layer "1"
    std::string source;
    std::string target;
    std::string shape;  // "cylinder3", "cylinder3_south" or empty
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The seven c4Type values the reader accepts; exact and case-sensitive.
extern const std::unordered_set<std::string_view> known_c4_types;

// Reads the direct children of a page's `root` in document order. Unknown
// c4Type values and dropped label markup become warnings.
std::vector<DrawioCell> read_drawio_cells(const pugi::xml_node& root, std::vector<std::string>& warnings);

// Parent, database/queue shape and mxGeometry of an `mxCell`.
void read_cell_geometry(const pugi::xml_node& cell_element, DrawioCell& cell);

// Value of `key` in a ";"-separated "key=value" style; empty when absent.
std::string style_value(std::string_view style, std::string_view key);

// A label that may hold HTML as plain text: tags dropped, "<br>" (any case)
// as one space, character references decoded, blanks and line ends trimmed
// at both ends. A "<" that opens no tag is kept. A tag that is no known HTML
// element (and so may well have been text) is dropped with a warning.
std::string strip_label_markup(std::string_view label, std::vector<std::string>* warnings = nullptr);

}  // namespace diagram::drawio
