#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/string_hash.hpp"

namespace model {

class CanonicalDocument;

// Readable slug of a name: lower case, hyphen-separated, at most 80 bytes.
std::string slugify_id(std::string_view text);

// Slug of preferred, else of fallback, else "item"; never a device name.
std::string make_id_stem(std::string_view preferred, std::string_view fallback);

bool is_reserved_device_name(std::string_view text);

// 1 to 128 bytes of letters, numbers, "-" and "_"; no device name.
bool is_valid_object_id(std::string_view id);

// Identifiers taken in one document, compared after case folding.
class IdAllocator {
public:
    IdAllocator() = default;
    explicit IdAllocator(const std::vector<std::string>& ids);

    static IdAllocator from_document(const CanonicalDocument& document);

    void reserve(std::string_view id);
    void reserve_document_ids(const CanonicalDocument& document);
    // The same, except the ends of the relationships marked by position in
    // skip_ends: records about to leave the document.
    void reserve_document_ids(const CanonicalDocument& document, const std::vector<char>& skip_ends);
    bool contains(std::string_view id) const;

    // A new identifier, taken before it is returned.
    std::string allocate(std::string_view preferred, std::string_view fallback);

private:
    std::unordered_set<std::string, diagram::StringHash, std::equal_to<>> taken_;
    // Per stem, the first suffix not known to be taken: every lower one is,
    // and ids are never released.
    std::unordered_map<std::string, unsigned long long> next_suffix_;
};

// A generator over one allocator seeded with the ids of both documents.
std::function<std::string(std::string_view)> make_id_generator(const CanonicalDocument& document,
                                                               const CanonicalDocument* other);

}  // namespace model
