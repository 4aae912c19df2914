#pragma once

#include <cstdint>
#include <string>

namespace model::command {

enum class RegistryReferenceKind : std::int32_t { Id = 0, Key = 1 };

// One object of the shared model, named by its id or by the draft key of an
// object created by the same edit.
struct RegistryReference {
    RegistryReferenceKind kind = RegistryReferenceKind::Id;
    std::string value;

    bool operator==(const RegistryReference&) const = default;
};

}  // namespace model::command
