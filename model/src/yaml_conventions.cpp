#include "model/yaml_conventions.hpp"

#include <array>
#include <charconv>
#include <cstring>

namespace model {

std::string format_one_decimal(float value) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      static_cast<double>(value), std::chars_format::fixed, 1);
    return std::string(buffer.data(), result.ptr);
}

void warn_unknown_fields(const YAML::Node& node, std::initializer_list<const char*> known,
                         std::string_view label, std::vector<std::string>& warnings,
                         std::string_view context) {
    if (!node.IsDefined() || !node.IsMap()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = it->first.IsScalar() ? it->first.Scalar() : std::string();
        bool found = false;
        for (const char* k : known) {
            if (key == k) {
                found = true;
                break;
            }
        }
        if (found) continue;
        std::string warning = "Unknown " + std::string(label) + " field: " + key;
        if (!context.empty()) warning += " (in '" + std::string(context) + "')";
        warnings.push_back(std::move(warning));
    }
}

namespace {

bool has_line_break(std::string_view text) {
    return text.find('\n') != std::string::npos || text.find('\r') != std::string::npos;
}

}  // namespace

void FlowEstimate::scalar(std::string_view key, std::string_view value) {
    width_ += static_cast<long long>(key.size()) + static_cast<long long>(value.size()) + 4;
    if (has_line_break(value)) eligible_ = false;
}

void compact_flow_style(YAML::Node node, int indent, int start_column, bool allow) {
    if (!node.IsMap() && !node.IsSequence()) return;
    long long estimate = static_cast<long long>(start_column) + 2;
    bool eligible = allow;
    if (node.IsSequence()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            YAML::Node item = node[i];
            if (item.IsScalar()) {
                estimate += static_cast<long long>(item.Scalar().size()) + 4;
                if (has_line_break(item.Scalar())) eligible = false;
            } else {
                compact_flow_style(item, indent + 2, indent + 2, true);
                eligible = false;
            }
        }
    } else {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string key = it->first.IsScalar() ? it->first.Scalar() : std::string();
            const auto k = static_cast<long long>(key.size());
            YAML::Node value = it->second;
            if (value.IsScalar()) {
                estimate += k + static_cast<long long>(value.Scalar().size()) + 4;
                if (has_line_break(value.Scalar())) eligible = false;
            } else {
                compact_flow_style(value, indent + 2, indent + static_cast<int>(k) + 2, true);
                eligible = false;
            }
        }
    }
    if (eligible && estimate <= 100) node.SetStyle(YAML::EmitterStyle::Flow);
}

}  // namespace model
