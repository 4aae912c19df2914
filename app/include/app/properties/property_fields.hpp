#pragma once

// One row of the element properties form and the choices of a choice row.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace app {

struct PropertyFieldOption {
    std::string_view value;  // stored in the model
    std::string_view label;  // shown
};

// The editor the form builds for a row.
enum class PropertyEditorKind : std::uint8_t {
    ReadOnlyList = 0,
    Text = 1,
    MarkupStrip = 2,
    Choice = 3,
    Colour = 4,
    NumericText = 5,
    Bool = 6,
    Reference = 7,
    Members = 8,
    Collection = 9,
    ClassSet = 10,
    LongText = 11,
};

// The model attribute a row edits; Property rows name their property key.
enum class PropertyBinding : std::uint8_t {
    Property = 0,
    Label = 2,
    Description = 4,
    Technology = 5,
    InstanceOf = 6,
    ParentBoundary = 7,
    Tags = 8,
    SourceEvidence = 20,
};

enum class PropertyColourRole : std::uint8_t { None = 0, Fill = 1, Border = 2, Text = 3 };

struct PropertyFieldSpec {
    std::uint16_t field = 0;  // identifies the row to the form's edit handlers
    std::uint8_t section = 0;
    std::string_view label;
    PropertyEditorKind editor = PropertyEditorKind::ReadOnlyList;
    PropertyBinding binding = PropertyBinding::Property;
    std::string_view property_key;
    const PropertyFieldOption* options = nullptr;
    std::size_t option_count = 0;
    float minimum = 0;
    float maximum = 0;
    bool bounded = false;
    std::uint8_t value_code = 0;  // read by the form: 3 reference rows, 2 the width row
    bool label_row = false;
    PropertyColourRole colour_role = PropertyColourRole::None;
};

}  // namespace app
