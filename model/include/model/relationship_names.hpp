#pragma once

#include <string>
#include <string_view>

namespace model {

class CanonicalDocument;

// The explicit name, or "<source> to <target>" from the ends' names (an end
// that names no element, or one without a name, contributes its id).
std::string default_relationship_name(const CanonicalDocument& document, std::string_view source_id,
                                      std::string_view target_id, std::string_view explicit_name);

}  // namespace model
