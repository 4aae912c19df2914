/*
 * Reads and writes the tag list of a C4 object, kept in the "tags" property as a JSON array with
 * one string that joins the names with '+'. Tags "a" and "b" are stored as ["a+b"]. Writing checks
 * the names strictly, while reading checks only the JSON shape.
 */
#include "model/c4/c4_tags.hpp"

#include <stdexcept>
#include <unordered_set>

#include "util/json.hpp"

#include "model/c4/c4_tables.hpp"

namespace model {
namespace {

constexpr std::size_t kMaxTags = 64;
constexpr std::size_t kMaxTagBytes = 128;

bool is_valid_tag_name(std::string_view name) {
    if (!is_valid_text_value(name, kMaxTagBytes, true)) return false;
    // A '+' inside a name would split it in two on the next read.
    if (name.find_first_of("\t\n\r+") != std::string_view::npos) return false;
    // The first test has already refused empty names, so front and back exist.
    return name.front() != ' ' && name.back() != ' ';
}

}  // namespace

std::vector<std::string> read_c4_tags(const PropertyMap& properties) {
    std::string_view text = find_property(properties, "tags");
    if (text.empty()) return {};
    // Parsing without exceptions yields a discarded value for bad JSON, so it gets the same error
    // as a wrong shape.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false, false);
    if (value.is_discarded() || !value.is_array() || value.size() > 1 ||
        (value.size() == 1 && !value[0].is_string())) {
        throw std::runtime_error("Unsupported C4 tag metadata");
    }
    std::vector<std::string> names;
    if (value.empty()) return names;
    const std::string& joined = value[0].get_ref<const std::string&>();
    if (joined.empty()) return names;
    std::size_t start = 0;
    // A trailing '+' adds no name, since the loop ends there, but "a++b" gives an empty one in the
    // middle.
    while (start < joined.size()) {
        std::size_t plus = joined.find('+', start);
        if (plus == std::string::npos) {
            names.push_back(joined.substr(start));
            break;
        }
        names.push_back(joined.substr(start, plus - start));
        start = plus + 1;
    }
    return names;
}

void write_c4_tags(PropertyMap& properties, const std::vector<std::string>& tags) {
    if (tags.size() > kMaxTags) throw std::runtime_error("C4 supports at most 64 assigned tags per object");
    // The views point into the caller's tags, which outlive this set.
    std::unordered_set<std::string_view> seen;
    std::string joined;
    for (const std::string& name : tags) {
        if (!is_valid_tag_name(name) || !seen.insert(name).second) {
            throw std::runtime_error("Use unique bounded C4 tag names without separators or surrounding whitespace");
        }
        if (!joined.empty()) joined += '+';
        joined += name;
    }
    if (tags.empty()) {
        // An empty value makes set_property erase the entry.
        set_property(properties, "tags", "");
        return;
    }
    // The names are valid UTF-8, so the dump cannot fail.
    set_property(properties, "tags", nlohmann::json::array({joined}).dump());
}

}  // namespace model
