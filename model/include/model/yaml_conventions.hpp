#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace model {

// Fixed-point text with one digit after the point, independent of the
// global locale ("10.0", "0.2" for 0.25, "-0.0" for -0.04).
std::string format_one_decimal(float value);

// One warning per key of a map node that is not in known:
// "Unknown <label> field: <key>" plus " (in '<context>')" when context is set.
void warn_unknown_fields(const YAML::Node& node, std::initializer_list<const char*> known,
                         std::string_view label, std::vector<std::string>& warnings,
                         std::string_view context = {});

// The values of several keys of a map, found in one pass over it: slot i
// holds the value of the first entry whose key is keys[i], as node[keys[i]]
// would, and is empty when there is none. Like node[key], a scalar node
// throws and any other non-map node has no fields.
template <std::size_t N>
std::array<std::optional<YAML::Node>, N> map_fields(const YAML::Node& node,
                                                    const std::array<std::string_view, N>& keys) {
    std::array<std::optional<YAML::Node>, N> found;
    if (node.IsScalar() && N > 0) (void)node[std::string(keys[0])];
    if (!node.IsMap()) return found;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it->first.IsScalar()) continue;
        const std::string& key = it->first.Scalar();
        for (std::size_t i = 0; i < N; ++i) {
            if (!found[i] && key == keys[i]) {
                found[i] = it->second;
                break;
            }
        }
    }
    return found;
}

// Size of a text once written in double quotes and read back: the emitter
// reads UTF-8 leniently and writes U+FFFD (3 bytes) for what does not
// decode. Valid UTF-8 without noncharacters keeps its own size.
std::size_t written_text_size(std::string_view text);

// The text itself as it reads back from double quotes.
std::string written_text(std::string_view text);

// Marks short collections of scalars for flow style, innermost first.
void compact_flow_style(YAML::Node node, int indent, int start_column, bool allow);

// The same decision as compact_flow_style, for a collection streamed
// straight into an emitter: add each entry, then ask whether it fits.
class FlowEstimate {
public:
    explicit FlowEstimate(int start_column, bool allow = true)
        : width_(static_cast<long long>(start_column) + 2), eligible_(allow) {}
    // A scalar entry; key is empty for a sequence item.
    void scalar(std::string_view key, std::string_view value);
    // A nested collection: the outer one stays in block style.
    void collection() { eligible_ = false; }
    bool flow() const { return eligible_ && width_ <= 100; }

private:
    long long width_;
    bool eligible_;
};

}  // namespace model
