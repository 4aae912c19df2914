#pragma once

// Numbering of the interactions of a C4 Dynamic view: imported relationship
// properties merged with the view's "c4_dynamic_sequence" overrides.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagram/c4/c4_model.hpp"
#include "model/fields/resolved_view.hpp"

namespace model {

// number 0 and no call: automatic. A call wins over a number.
struct C4Numbering {
    std::int32_t number = 0;
    std::optional<diagram::c4::C4IndexMacro> index_call;

    bool operator==(const C4Numbering&) const = default;
};


struct C4Interaction {
    std::string relationship_id;
    C4Numbering numbering;
    std::vector<diagram::c4::C4IndexStep> counter_steps;
    bool raw_arrow = false;

    bool operator==(const C4Interaction&) const = default;
};

// Strict readers of the JSON forms; throw std::runtime_error (or the JSON
// library's errors) on any violation.
C4Numbering parse_c4_numbering(const nlohmann::json& value);
std::vector<diagram::c4::C4IndexStep> parse_c4_counter_steps(const nlohmann::json& value);

// One interaction per resolved relationship, in view order. Throws on
// invalid metadata and returns nothing partial.
std::vector<C4Interaction> resolve_c4_sequence_numbering(const ResolvedView& view);

}  // namespace model
