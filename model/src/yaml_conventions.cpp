/*
 * Shared rules for how YAML is written: number format, warnings for unknown keys, text as the
 * emitter will output it, and the choice between one-line and block style. Width estimates go
 * through written_text_size, which counts bytes after bad UTF-8 has been replaced.
 * FlowEstimate::scalar serves code that streams its output, compact_flow_style a finished node
 * tree, and both charge the same for each map entry, so they should be changed together.
 */
#include "model/yaml_conventions.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "util/unicode.hpp"

namespace model {

std::string format_one_decimal(float value) {
    // Ample room: the largest float has 39 digits before the point. to_chars ignores the locale,
    // so the separator stays a point, as in 12.34 giving "12.3".
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      static_cast<double>(value), std::chars_format::fixed, 1);
    return std::string(buffer.data(), result.ptr);
}

// A node that is no map is passed over silently. A key that is not a scalar is treated as an empty
// name.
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

// Walks the text as the emitter decodes it for double quotes: the lead
// byte's high bits give the length (0xF8 and up count as 4), and what does
// not decode, also surrogates and noncharacters, is U+FFFD. Calls put with
// each code point.
template <class Put>
void decode_as_written(std::string_view text, Put put) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80) {
            put(lead);
            continue;
        }
        const int length = lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 0) {
            put(kReplacement);
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07
        // for 4.
        std::uint32_t cp = lead & (0xFFu >> (length + 1));
        bool cut = false;
        for (int k = 1; k < length; ++k, ++i) {
            // The byte that breaks a sequence is not consumed and is decoded next on its own. E2
            // followed by 'A' gives U+FFFD and then 'A', 3 + 1 = 4 bytes.
            if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                cut = true;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        }
        // The 0xFFFE mask catches the last two code points of every plane, such as 0x1FFFE.
        // Overlong forms are not replaced: C0 AF counts as the one byte 0x2F.
        const bool replaced = cut || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp & 0xFFFE) == 0xFFFE ||
                              (cp >= 0xFDD0 && cp <= 0xFDEF);
        put(replaced ? kReplacement : cp);
    }
}

std::size_t utf8_size(std::uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

}  // namespace

std::size_t written_text_size(std::string_view text) {
    std::size_t size = 0;
    decode_as_written(text, [&size](std::uint32_t cp) { size += utf8_size(cp); });
    return size;
}

std::string written_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    decode_as_written(text, [&out](std::uint32_t cp) { util::append_utf8(out, cp); });
    return out;
}

void FlowEstimate::scalar(std::string_view key, std::string_view value) {
    // The 4 stands for ": " and ", ", so x with 10.0 adds 1 + 4 + 4 = 9.
    width_ += static_cast<long long>(written_text_size(key)) + static_cast<long long>(written_text_size(value)) + 4;
    if (has_line_break(value)) eligible_ = false;
}

// Sets flow style on collections that hold scalars alone and whose estimate is at most 100. The
// node is passed by value but is a handle to shared data, so the caller's tree changes. allow
// restricts the outermost node; nested ones are judged on their own.
void compact_flow_style(YAML::Node node, int indent, int start_column, bool allow) {
    if (!node.IsMap() && !node.IsSequence()) return;
    // The 2 covers the brackets. At column 0, {x: 10.0, y: 20.0} comes to 2 + 9 + 9 = 20 and
    // becomes flow.
    long long estimate = static_cast<long long>(start_column) + 2;
    bool eligible = allow;
    if (node.IsSequence()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            YAML::Node item = node[i];
            if (item.IsScalar()) {
                estimate += static_cast<long long>(written_text_size(item.Scalar())) + 4;
                if (has_line_break(item.Scalar())) eligible = false;
            } else {
                compact_flow_style(item, indent + 2, indent + 2, true);
                eligible = false;
            }
        }
    } else {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string key = it->first.IsScalar() ? it->first.Scalar() : std::string();
            const auto k = static_cast<long long>(written_text_size(key));
            YAML::Node value = it->second;
            if (value.IsScalar()) {
                estimate += k + static_cast<long long>(written_text_size(value.Scalar())) + 4;
                if (has_line_break(value.Scalar())) eligible = false;
            } else {
                compact_flow_style(value, indent + 2, indent + static_cast<int>(k) + 2, true);
                // Null values land here as well, so one null keeps its parent in block style.
                eligible = false;
            }
        }
    }
    if (eligible && estimate <= 100) node.SetStyle(YAML::EmitterStyle::Flow);
}

}  // namespace model
