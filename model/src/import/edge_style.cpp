/*
 * Carries a PlantUML link style through string properties and back, so that an imported edge can
 * be rebuilt later. The reader fills a fresh LinkStyle from the map, and the writer stores fields
 * that differ from empty, zero or false. Both walk the same flag table, which keeps the boolean
 * keys in step.
 */
#include "model/import/edge_style.hpp"

#include <array>

#include "util/json.hpp"

#include "diagram/style/model_text.hpp"
#include "util/json_text.hpp"

namespace model {
namespace {

using diagram::plantuml::LinkStyle;

// Pairs a property key with a pointer to the bool it controls, so one loop can serve reading and
// another writing.
struct FlagKey {
    std::string_view key;
    bool LinkStyle::*member;
};

constexpr std::array<FlagKey, 8> kFlagKeys = {{
    {"edge_dashed", &LinkStyle::dashed},
    {"edge_dotted", &LinkStyle::dotted},
    {"edge_bold", &LinkStyle::bold},
    {"edge_plain", &LinkStyle::plain},
    {"edge_hidden", &LinkStyle::hidden},
    {"edge_norank", &LinkStyle::norank},
    {"edge_single", &LinkStyle::single},
    {"edge_node_label", &LinkStyle::node},
}};

// Takes the front entry of a JSON array such as ["a","b"], giving "a". Exceptions are switched off
// in the parse, so malformed text yields a discarded value that fails the array test and returns
// an empty string.
std::string first_stereotype(std::string_view text) {
    if (text.empty()) return {};
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false, false);
    if (!list.is_array() || list.empty() || !list.front().is_string()) return {};
    return list.front().get<std::string>();
}

}  // namespace

LinkStyle read_edge_style_properties(const PropertyMap& properties) {
    LinkStyle style;
    style.color = std::string(find_property(properties, "edge_color"));
    style.second_text = std::string(find_property(properties, "edge_text_color"));
    style.third_text = first_stereotype(find_property(properties, "stereotypes"));
    const std::string_view width = find_property(properties, "edge_width");
    // Unparsable text falls back to 0, which the writer treats as no width.
    if (!width.empty()) style.thickness = diagram::parse_float_or(width, 0.0f);
    for (const FlagKey& flag : kFlagKeys) style.*flag.member = property_is_true(properties, flag.key);
    return style;
}

void write_edge_style_properties(const LinkStyle& style, PropertyMap& properties) {
    if (!style.color.empty()) insert_or_assign_property(properties, "edge_color", style.color);
    if (!style.second_text.empty()) insert_or_assign_property(properties, "edge_text_color", style.second_text);
    if (style.thickness > 0.0f) {
        insert_or_assign_property(properties, "edge_width", diagram::format_number_g(style.thickness));
    }
    std::string stereotypes;
    if (!style.third_text.empty()) stereotypes = util::dump_json_replacing(nlohmann::json::array({style.third_text}));
    // Called even when the string is empty, unlike the other keys, which are skipped when their
    // field is unset.
    set_property(properties, "stereotypes", stereotypes);
    for (const FlagKey& flag : kFlagKeys) {
        if (style.*flag.member) insert_or_assign_property(properties, flag.key, "true");
    }
}

}  // namespace model
