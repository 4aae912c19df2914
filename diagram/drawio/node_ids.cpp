/*
 * Derives lower-case ASCII ids from display names and keeps them unique through the counters and
 * used ids in the caller's NodeIdGenerator, so one generator must serve all names of a diagram.
 */
#include "diagram/drawio/node_ids.hpp"

#include "util/text.hpp"

namespace diagram::drawio {

std::string make_node_id(NodeIdGenerator& ids, const std::string& name) {
    std::string slug;
    bool non_ascii = false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\t') {
            if (!slug.empty() && slug.back() != '_') slug.push_back('_');
        } else if (c == '_' || util::is_ascii_alnum(c)) {
            slug.push_back(util::ascii_lower(c));
        } else if (byte >= 0x80) {
            non_ascii = true;
        }
    }
    while (!slug.empty() && slug.back() == '_') slug.pop_back();
    // One non-ASCII byte discards the whole slug in favour of a counted "node_" id.
    if (slug.empty() || non_ascii) {
        slug = "node_" + util::decimal_text(++ids.anonymous_count);
    } else if (util::is_ascii_digit(slug.front())) {
        // "2nd DB" becomes "_2nd_db".
        slug.insert(slug.begin(), '_');
    }
    return make_unique_id(ids, slug);
}

std::string make_unique_id(NodeIdGenerator& ids, const std::string& base) {
    const auto found = ids.used_ids.find(base);
    if (found == ids.used_ids.end()) {
        ids.used_ids.emplace(base, 1);
        return base;
    }
    std::string candidate;
    do {
        // The count is kept per base and starts at 1, so a second "db" becomes "db_2"; a suffix
        // already taken is stepped over.
        candidate = base + "_" + util::decimal_text(++ids.used_ids[base]);
    } while (ids.used_ids.contains(candidate));
    ids.used_ids.emplace(candidate, 1);
    return candidate;
}

}  // namespace diagram::drawio
