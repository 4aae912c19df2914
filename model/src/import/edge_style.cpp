#include "model/import/edge_style.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "diagram/style/model_text.hpp"
#include "util/json_text.hpp"

namespace model {
namespace {

struct FlagKey {
    std::string_view key;
    bool EdgeStyle::*member;
};

constexpr std::array<FlagKey, 8> kFlagKeys = {{
    {"edge_dashed", &EdgeStyle::dashed},
    {"edge_dotted", &EdgeStyle::dotted},
    {"edge_bold", &EdgeStyle::bold},
    {"edge_plain", &EdgeStyle::plain},
    {"edge_hidden", &EdgeStyle::hidden},
    {"edge_norank", &EdgeStyle::norank},
    {"edge_single", &EdgeStyle::single},
    {"edge_node_label", &EdgeStyle::node_label},
}};

std::string first_stereotype(std::string_view text) {
    if (text.empty()) return {};
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false, false);
    if (!list.is_array() || list.empty() || !list.front().is_string()) return {};
    return list.front().get<std::string>();
}

}  // namespace

EdgeStyle EdgeStyle::from_properties(const PropertyMap& properties) {
    EdgeStyle style;
    style.edge_color = std::string(find_property(properties, "edge_color"));
    style.edge_text_color = std::string(find_property(properties, "edge_text_color"));
    style.stereotype = first_stereotype(find_property(properties, "stereotypes"));
    const std::string_view width = find_property(properties, "edge_width");
    if (!width.empty()) style.width = diagram::parse_float_or(width, 0.0f);
    for (const FlagKey& flag : kFlagKeys) style.*flag.member = property_is_true(properties, flag.key);
    return style;
}

void EdgeStyle::store(PropertyMap& properties) const {
    if (!edge_color.empty()) insert_or_assign_property(properties, "edge_color", edge_color);
    if (!edge_text_color.empty()) insert_or_assign_property(properties, "edge_text_color", edge_text_color);
    if (width > 0.0f) insert_or_assign_property(properties, "edge_width", diagram::format_number_g(width));
    std::string stereotypes;
    if (!stereotype.empty()) stereotypes = util::dump_json_replacing(nlohmann::json::array({stereotype}));
    set_property(properties, "stereotypes", stereotypes);
    for (const FlagKey& flag : kFlagKeys) {
        if (this->*flag.member) insert_or_assign_property(properties, flag.key, "true");
    }
}

}  // namespace model
