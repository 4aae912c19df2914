#pragma once

#include <string_view>

namespace model {

// True when an unindented line "korvane_document: diagram" (value quoted or
// not) declares the text a native diagram document.
bool is_native_diagram_text(std::string_view text) noexcept;

}  // namespace model
