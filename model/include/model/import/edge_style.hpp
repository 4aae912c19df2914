#pragma once

#include <string>

#include "model/canonical_document.hpp"

namespace model {

// Drawing style of an imported edge, kept in the relationship's properties.
struct EdgeStyle {
    std::string edge_color;
    std::string edge_text_color;
    bool dashed = false;
    bool dotted = false;
    bool bold = false;
    bool plain = false;
    bool hidden = false;
    bool norank = false;
    bool single = false;
    bool node_label = false;
    float width = 0.0f;      // 0: not set
    std::string stereotype;  // the first of "stereotypes"

    // Never fails: unreadable values read as unset.
    static EdgeStyle from_properties(const PropertyMap& properties);

    // Merges into the map: colours, a positive width and set flags are
    // written, nothing is removed but "stereotypes", which follows the style.
    void store(PropertyMap& properties) const;

    bool operator==(const EdgeStyle&) const = default;
};

}  // namespace model
