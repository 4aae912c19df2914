#pragma once

// The style record of a bracketed PlantUML arrow style list ("-[#red,dashed]->").

#include "diagram/graph_codes.hpp"

#include <optional>
#include <string>
#include <vector>

namespace diagram::plantuml {

// One ";"-separated group of the list.
struct LinkCopyStyle {
    std::string color;
    std::optional<model::LineStyle> line_style;
    bool hidden = false;

    bool operator==(const LinkCopyStyle&) const = default;
};

struct LinkStyle {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    LinkStyle() = default;
    LinkStyle(const LinkStyle&);
    LinkStyle(LinkStyle&&) noexcept;
    LinkStyle& operator=(const LinkStyle&);
    LinkStyle& operator=(LinkStyle&&) noexcept;
    ~LinkStyle();

    std::string color;  // colour items joined by ";"
    std::string second_text;  // class and state edges: the label's text colour
    std::string third_text;   // class and state edges: the first stereotype
    bool dashed = false;
    bool dotted = false;
    bool bold = false;
    bool plain = false;
    bool hidden = false;
    bool norank = false;
    bool single = false;
    bool node = false;
    float thickness = 0.0f;
    std::vector<LinkCopyStyle> copies;
    bool all_known = true;
    bool any_known = false;

    // bold gives Thick, else dotted Dotted, else dashed Dashed.
    std::optional<model::LineStyle> edge_line_style() const noexcept;
    // False when norank, single or node is set.
    bool ranks_layout() const noexcept;
    // Fills empty texts, a thickness not above 0 and unset flags from
    // `other`; copies and the known flags stay.
    void fill_from(const LinkStyle& other);

    bool operator==(const LinkStyle&) const = default;
};

}  // namespace diagram::plantuml
