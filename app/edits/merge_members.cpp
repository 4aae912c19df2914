/*
 * Carries the ids of an element's members over from an existing list to a freshly read one, so
 * that a member keeps its id through edits of the text. Both lists are parsed from JSON
 * properties, paired in passes from the strictest test to the loosest, and the fresh list is
 * written back with the chosen ids. The passes share one Matching and have to run in order, since
 * each works on what the earlier ones left over. A map from fresh ids to chosen ids lets callers
 * follow the renames.
 */
#include "app/edits/merge_members.hpp"

#include <deque>
#include <set>
#include <vector>

#include "model/id_allocator.hpp"
#include "model/structure/stored_members.hpp"
#include "model/ulid.hpp"
#include "util/json_text.hpp"

namespace app {

namespace {

using nlohmann::json;

constexpr std::size_t kUnmatched = static_cast<std::size_t>(-1);

// An absent field reads as null, so a member without params and one whose params is null get the
// same signature.
json member_field(const json& member, const char* key) {
    const auto found = member.find(key);
    return found == member.end() ? json(nullptr) : *found;
}

// Which existing member each fresh member continues, and which existing
// members are taken.
struct Matching {
    std::vector<std::size_t> existing_of;  // per fresh member; kUnmatched when none
    std::vector<char> claimed;             // per existing member

    Matching(std::size_t fresh, std::size_t existing) : existing_of(fresh, kUnmatched), claimed(existing, 0) {}

    bool matched(std::size_t j) const { return existing_of[j] != kUnmatched; }
    // Checks nothing itself: j must be unmatched and i unclaimed, or two fresh members would end
    // up with one id.
    void match(std::size_t j, std::size_t i) {
        existing_of[j] = i;
        claimed[i] = 1;
    }
};

// Members of identical content pair up in their order of appearance.
void match_by_content(const json& existing, const json& fresh, Matching& matching) {
    // Looks at neither claimed nor matched, so it has to be the first pass over a new Matching.
    std::unordered_map<std::string, std::deque<std::size_t>> by_content;
    by_content.reserve(existing.size());
    for (std::size_t i = 0; i < existing.size(); ++i) by_content[member_content_key(existing[i])].push_back(i);
    for (std::size_t j = 0; j < fresh.size(); ++j) {
        const auto found = by_content.find(member_content_key(fresh[j]));
        if (found == by_content.end() || found->second.empty()) continue;
        // With existing A, A, B and fresh A, A, A, the first two fresh members take 0 and 1, and
        // the third finds an empty queue and stays unmatched.
        matching.match(j, found->second.front());
        found->second.pop_front();
    }
}

// A signature held by exactly one unmatched member on each side pairs them.
void match_by_signature(const json& existing, const json& fresh, bool with_parameters, Matching& matching) {
    std::unordered_map<std::string, std::vector<std::size_t>> old_by_signature;
    std::unordered_map<std::string, std::vector<std::size_t>> new_by_signature;
    for (std::size_t i = 0; i < existing.size(); ++i) {
        if (!matching.claimed[i]) old_by_signature[member_signature(existing[i], with_parameters)].push_back(i);
    }
    for (std::size_t j = 0; j < fresh.size(); ++j) {
        if (!matching.matched(j)) new_by_signature[member_signature(fresh[j], with_parameters)].push_back(j);
    }
    // The map's iteration order does not affect the result, as each member is filed under one
    // signature and a pairing under one takes nothing from another.
    for (const auto& [signature, fresh_members] : new_by_signature) {
        // An empty signature means a member without a name. A signature held twice on either side
        // is left alone, since nothing here tells which member continues which.
        if (signature.empty() || fresh_members.size() != 1) continue;
        const auto old = old_by_signature.find(signature);
        if (old == old_by_signature.end() || old->second.size() != 1) continue;
        matching.match(fresh_members.front(), old->second.front());
    }
}

// A lone unmatched member between matched neighbours (or a neighbour and an
// end of the list) takes the one unclaimed existing member between theirs.
void match_by_position(std::size_t existing_size, std::size_t fresh_size, Matching& matching) {
    std::set<std::size_t> unclaimed;
    for (std::size_t i = 0; i < existing_size; ++i) {
        if (!matching.claimed[i]) unclaimed.insert(unclaimed.end(), i);
    }
    std::size_t j = 0;
    while (j < fresh_size) {
        if (matching.matched(j)) {
            ++j;
            continue;
        }
        std::size_t k = j + 1;
        while (k < fresh_size && !matching.matched(k)) ++k;
        // A run of two or more unmatched members is passed over, as its order gives no certain
        // pairing.
        if (k == j + 1) {
            // With three members on each side and 0 and 2 matched to 0 and 2, fresh member 1 gets
            // lo 1 and hi 2, and existing member 1 is its one candidate. If the neighbours are
            // crossed, to 2 and 0, lo is 3 and hi 0, so nothing fits. A run starts right after a
            // matched member, so existing_of[j - 1] is always a real index.
            const std::size_t lo = j == 0 ? 0 : matching.existing_of[j - 1] + 1;
            const std::size_t hi = k == fresh_size ? existing_size : matching.existing_of[k];
            const auto first = unclaimed.lower_bound(lo);
            if (first != unclaimed.end() && *first < hi) {
                const auto second = std::next(first);
                if (second == unclaimed.end() || *second >= hi) {
                    matching.match(j, *first);
                    unclaimed.erase(first);
                }
            }
        }
        j = k;
    }
}

std::string name_of(const json& member) {
    const auto name = member.find("name");
    // A name that is not text counts as no name.
    return name != member.end() && name->is_string() ? name->get<std::string>() : std::string();
}

}  // namespace

// Empty text is a valid empty list, while nullopt means that the text could not be used: not JSON,
// not an array, or with a member that is no object or has an id that is not text. In a returned
// list each member has a text id.
std::optional<json> parse_member_list(std::string_view text, std::string_view prefix) {
    if (text.empty()) return json::array();
    // The last two arguments turn off exceptions and comment skipping, so malformed text comes
    // back as a discarded value.
    json list = json::parse(text.begin(), text.end(), nullptr, false, false);
    if (list.is_discarded() || !list.is_array()) return std::nullopt;
    std::vector<std::string> ids;
    ids.reserve(list.size());
    for (const json& member : list) {
        if (!member.is_object()) return std::nullopt;
        const auto id = member.find("id");
        if (id == member.end()) {
            // The blank entry keeps ids in step with list, as the loop below assigns them back by
            // index.
            ids.emplace_back();
        } else if (id->is_string()) {
            ids.push_back(id->get<std::string>());
        } else {
            return std::nullopt;
        }
    }
    model::uniquify_member_ids(ids, prefix);
    for (std::size_t i = 0; i < ids.size(); ++i) list[i]["id"] = std::move(ids[i]);
    return list;
}

// Two members with equal keys differ at most in their id and in a key_spelling that adds nothing.
// With keys ["PK"], a key_spelling of ["PK"] is dropped and the member equals one without it,
// while ["pk"] stays and sets them apart.
std::string member_content_key(const json& member) {
    json content = member;
    if (!content.is_object()) return util::dump_json_replacing(content);
    content.erase("id");
    const auto spelling = content.find("key_spelling");
    if (spelling != content.end() && spelling->is_array()) {
        const auto keys = content.find("keys");
        if (spelling->empty() || (keys != content.end() && *keys == *spelling)) content.erase(spelling);
    }
    return util::dump_json_replacing(content);
}

// A method named save of kind "method" without an is_method field gives the array "method",
// "save", null, with its params as a fourth entry when asked for. A member without a name gives an
// empty string, which match_by_signature skips.
std::string member_signature(const json& member, bool with_parameters) {
    if (!member.is_object()) return {};
    json name = member_field(member, "name");
    if (name.is_null()) return {};
    json signature = json::array({member_field(member, "kind"), std::move(name), member_field(member, "is_method")});
    if (with_parameters) signature.push_back(member_field(member, "params"));
    return util::dump_json_replacing(signature);
}

void reconcile_member_list(const model::Element& existing, model::Element& fresh, std::string_view key,
                           std::string_view prefix, std::uint64_t time_ms, std::mt19937& random,
                           MemberIdMap& map) {
    const std::string_view old_text = model::find_property(existing.properties, key);
    const std::string_view new_text = model::find_property(fresh.properties, key);
    // The same text on both sides: every member continues itself, under its
    // own id, and the text the document holds already stays.
    if (!new_text.empty() && new_text == old_text) return;
    const std::optional<json> old_list = parse_member_list(old_text, prefix);
    std::optional<json> new_list = parse_member_list(new_text, prefix);
    // Leaves fresh and the map as they are when either side cannot be parsed or there is no fresh
    // member to give an id.
    if (!old_list || !new_list || new_list->empty()) return;
    const json& old_members = *old_list;
    json& new_members = *new_list;

    Matching matching(new_members.size(), old_members.size());
    match_by_content(old_members, new_members, matching);
    // Parameters count in the first round so that overloads find each other: save(a) and save(b)
    // have distinct signatures here, but would be ambiguous in the round without parameters.
    match_by_signature(old_members, new_members, true, matching);
    match_by_signature(old_members, new_members, false, matching);
    match_by_position(old_members.size(), new_members.size(), matching);

    // Every id of both lists is taken before a new one is made.
    model::IdAllocator ids;
    // The unchecked lookups hold because parse_member_list has given each member a text id.
    for (const json& member : old_members) ids.reserve(member["id"].get_ref<const std::string&>());
    for (const json& member : new_members) ids.reserve(member["id"].get_ref<const std::string&>());
    for (std::size_t j = 0; j < new_members.size(); ++j) {
        json& member = new_members[j];
        std::string chosen;
        if (matching.matched(j)) {
            chosen = old_members[matching.existing_of[j]]["id"].get<std::string>();
        } else if (const std::string name = name_of(member); name.empty()) {
            // A member without a name has nothing to build a readable id from. The new id is
            // reserved so that a later allocate call in this loop cannot hand it out again.
            chosen = std::string(prefix) + model::generate_ulid(static_cast<std::int64_t>(time_ms), random);
            ids.reserve(chosen);
        } else {
            // For prefix "m" and name "save" the allocator is asked for an id based on "m-save".
            chosen = ids.allocate(std::string(prefix) + "-" + name, "item");
        }
        // The fresh id must be recorded before the next line overwrites it. An id already in the
        // map keeps its first entry, which can come from the other list.
        map.try_emplace(member["id"].get<std::string>(), chosen);
        member["id"] = std::move(chosen);
    }
    model::insert_or_assign_property(fresh.properties, key, util::dump_json_replacing(new_members));
}

MemberIdMap reconcile_member_ids(const model::Element& existing, model::Element& fresh, std::uint64_t time_ms,
                                 std::mt19937& random) {
    MemberIdMap map;
    // Both lists fill one map, and members goes first, so its entry stands if the same fresh id
    // occurs in both.
    reconcile_member_list(existing, fresh, "members", "m", time_ms, random, map);
    reconcile_member_list(existing, fresh, "attributes", "a", time_ms, random, map);
    return map;
}

}  // namespace app
