/*
 * Checks the size and shape of C4 interaction metadata: a JSON object whose entries have nonempty
 * names and object values.
 */
#include "model/c4_sequence_check.hpp"

#include <stdexcept>

#include "util/json.hpp"

namespace model {

void check_c4_dynamic_sequence(std::string_view text) {
    if (text.size() > 524288) throw std::runtime_error("The C4 interaction metadata exceeds its limit");
    if (text.empty()) return;
    // Malformed JSON throws the library's parse_error, which is not a std::runtime_error like the
    // others here.
    const nlohmann::json overrides = nlohmann::json::parse(text.begin(), text.end());
    if (!overrides.is_object() || overrides.size() > 2000) {
        throw std::runtime_error("Use bounded C4 sequence metadata");
    }
    for (const auto& [name, value] : overrides.items()) {
        if (name.empty() || name.size() > 4096 || !value.is_object()) {
            throw std::runtime_error("Invalid C4 interaction override");
        }
    }
}

}  // namespace model
